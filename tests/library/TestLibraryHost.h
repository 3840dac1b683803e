// A library host over a temporary folder tree that records what the library code shows.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "library/LibraryFileErrorDlg.h"
#include "library/LibraryHost.h"

// Stands in for the program's host during a test: it builds a private folder tree, answers folder
// queries with paths inside it and registers itself through SetLibraryHost. What the library code
// shows or opens lands in the public vectors, which tests compare and clear. The destructor
// unregisters by setting null, not by restoring an earlier host, so lifetimes of two hosts should
// not overlap.
class TestLibraryHost : public LibraryHost {
 public:
  TestLibraryHost() {
    // The process id keeps parallel test runs apart and the counter keeps successive hosts of one
    // process apart.
    root_ = std::filesystem::temp_directory_path() /
            ("ostrel-lib-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    // A crashed run with the same process id may have left files here; a test would find them as
    // libraries.
    std::filesystem::remove_all(root_);
    for (const char* sub : {"Libs/VCO", "Libs/Ref", "Libs/Chip", "Libs/ChipX", "Libs/Prescaler", "Libs/OpAmp",
                            "Libs/Mask", "Program/rsr", "Program/VCOTxt", "Elsewhere"})
      std::filesystem::create_directories(root_ / sub);
    SetLibraryHost(this);
  }
  ~TestLibraryHost() override {
    SetLibraryHost(nullptr);
    std::filesystem::remove_all(root_);
  }

  std::string GetAppPath(int kind) override {
    switch (kind) {
      case kChipLibraryFolder:
        return Folder("Libs/Chip");
      case kVCOLibraryFolder:
        return Folder("Libs/VCO");
      case kReferenceLibraryFolder:
        return Folder("Libs/Ref");
      case kPrescalerLibraryFolder:
        return Folder("Libs/Prescaler");
      case kOpAmpLibraryFolder:
        return Folder("Libs/OpAmp");
      case kMaskLibraryFolder:
        return Folder("Libs/Mask");
      case kVCOTextFolder:
        return Folder("Program/VCOTxt");
      case kRestrictedChipFolder:
        return Folder("Libs/ChipX");
      case kProgramDataFolder:
        return Folder("Program/rsr");
      default:
        return {};
    }
  }
  void ShowMessage(const std::string& text, const std::string& caption) override {
    // An empty caption adds no ": ", so expected texts can be written bare.
    messages.push_back(caption.empty() ? text : caption + ": " + text);
  }
  int ShowLibraryFileError(LibraryFileErrorDlg& dialog) override {
    errorFiles.push_back(dialog.fileName);
    errorTexts.push_back(dialog.errorText);
    // Set errorDialogResult before the load that fails; it is the answer the library code acts on.
    return errorDialogResult;
  }
  void OpenTextEditorAtLine(const std::string& path, int position) override {
    editorCalls.push_back({path, position});
  }

  // The trailing slash lets callers append a file name directly.
  std::string Folder(const std::string& sub) const { return (root_ / sub).string() + "/"; }

  // Writes bytes to a file below the root and returns its full path.
  std::string Write(const std::string& relative, const std::string& bytes) const {
    std::string path = (root_ / relative).string();
    // The temporary stream closes at the end of this statement, so the bytes can be read back once
    // the path is returned.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::vector<std::string> messages;
  std::vector<std::string> errorFiles;
  std::vector<std::string> errorTexts;
  std::vector<std::pair<std::string, int>> editorCalls;
  int errorDialogResult = LibraryFileErrorDlg::kOk;

 private:
  std::filesystem::path root_;
  static inline int counter_ = 0;
};
