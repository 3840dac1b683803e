// A library host for the tests of the library-editor re-read: it records every program start and may
// save a library as the editor would.
#pragma once

#include <string>
#include <vector>

#include "tests/library/TestLibraryHost.h"

class RecordingEditorHost : public TestLibraryHost {
 public:
  bool RunProgram(const std::vector<std::string>& argv) override {
    runs.push_back(argv);
    if (!saveAs.empty()) Write(savePath, saveAs);
    return true;
  }
  std::vector<std::vector<std::string>> runs;
  // Below the host's root; nothing is saved while saveAs is empty.
  std::string savePath;
  std::string saveAs;
};
