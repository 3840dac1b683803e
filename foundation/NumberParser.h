// Tokenizer for short texts of numbers: numbers with optional SI letters, separators, line ends.
#pragma once

#include <cstddef>
#include <string>

// Splits a text such as a list of frequency and level pairs into tokens. Line ends are
// carriage returns (line feeds count as white space), as an edit control delivers them.
// Errors throw NPSyntaxErr with the line number and the offending line; after a throw the
// parser is only destroyed.
class NumberParser {
 public:
  enum TokenType { kNumber = 1, kEnd = 2, kLineEnd = 3 };  // else the character: , ; { }

  // Copies the text and reads the first token.
  NumberParser(const char* text, bool engineeringSuffixes);
  NumberParser(const NumberParser&) = delete;
  NumberParser& operator=(const NumberParser&) = delete;
  virtual ~NumberParser() = default;

  int NextToken();
  // The value of the last number; with advance, the next token is read too.
  double GetNumber(bool advance);
  void SkipNewlines();
  void SetEngineeringSuffixes(bool on) { engineeringSuffixes = on; }
  // The current line, at most 255 characters, up to its line end.
  std::string GetCurrentLine() const;

  int tokenPosition = 0;
  int lineStart = 0;
  int lineNumber = 1;
  int tokenType = kLineEnd;
  bool engineeringSuffixes;
  double value = 0;

 private:
  [[noreturn]] void Fail(const char* format, char c) const;
  void ReadNumber();

  std::string text_;
  std::size_t pos_ = 0;
};
