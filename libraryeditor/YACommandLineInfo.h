// The command line of the library editor: the library to open, the mode and the model to show.
#pragma once

#include <string>
#include <vector>

// Parameters count from 0, plain ones and flags alike. Only '-' starts a
// flag: a leading '/' begins a path on this system.
class YACommandLineInfo {
 public:
  // `referenceLetter` is the flag letter that selects reference-oscillator libraries.
  explicit YACommandLineInfo(char referenceLetter) : referenceLetter_(referenceLetter) {}

  // Parses the program's arguments (without the program's own name).
  void Parse(const std::vector<std::string>& arguments);
  // One parameter; a flag's text arrives without its leading '-'.
  void ParseParam(const std::string& text, bool isFlag, bool isLast);

  const std::string& FileName() const { return fileName_; }
  // The first character of a flag of two or more characters at position 1; 0 when none.
  char CommandLetter() const { return commandLetter_; }
  const std::string& ModelName() const { return modelName_; }
  bool IsReferenceMode() const { return referenceMode_; }

 private:
  char referenceLetter_;
  std::string fileName_;
  char commandLetter_ = 0;
  std::string modelName_;
  bool referenceMode_ = false;
  int position_ = 0;
};
