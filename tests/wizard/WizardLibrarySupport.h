// What the wizard's library-backed page tests share: a library host over a temporary tree that also
// holds the build's object templates, installed for the test.
#pragma once

#include <filesystem>
#include <string>

#include "library/ELObjTemplate.h"
#include "library/ObjectTemplates.h"
#include "tests/library/TestLibraryHost.h"

namespace wizardtest {

// The shipped files as the build's data folder holds them.
inline std::string Built(const std::string& relative) {
  return std::string(OSTREL_BINARY_DIR) + "/data/" + relative;
}

class LibraryFixtureHost : public TestLibraryHost {
 public:
  LibraryFixtureHost() {
    std::filesystem::copy_file(Built("templates.dat"), Folder("Program/rsr") + "templates.dat");
    templates_.Load("templates.dat");
    SetObjectTemplates(&templates_);
  }
  ~LibraryFixtureHost() override { SetObjectTemplates(nullptr); }
  LibraryFixtureHost(const LibraryFixtureHost&) = delete;
  LibraryFixtureHost& operator=(const LibraryFixtureHost&) = delete;

  // Copies a shipped file into a folder of the tree (such as "Libs/VCO").
  void Install(const std::string& shipped, const std::string& folder) const {
    const std::filesystem::path from = Built(shipped);
    std::filesystem::copy_file(from, Folder(folder) + from.filename().string(),
                               std::filesystem::copy_options::overwrite_existing);
  }

 private:
  ELObjTemplateManager templates_;
};

}  // namespace wizardtest
