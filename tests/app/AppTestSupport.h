// What the application tests share: a private profile and data folder, the build's data as the installation.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/platform/gui/GuiTestSupport.h"

namespace apptest {

// XDG_CONFIG_HOME and XDG_DATA_HOME in a fresh folder per test, and the
// build folder (whose "data/" holds templates, defaults, libraries and help)
// as the installation.
class IsolatedFolders {
 public:
  IsolatedFolders() {
    root_ = std::filesystem::temp_directory_path() /
            ("ostrel-app-" + std::to_string(::getpid()) + "-" + std::to_string(++counter_));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "config");
    std::filesystem::create_directories(root_ / "share");
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ / "share").c_str(), 1);
    setenv("OSTREL_INSTALL_DIR", OSTREL_BINARY_DIR, 1);
  }
  ~IsolatedFolders() {
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    unsetenv("OSTREL_INSTALL_DIR");
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  IsolatedFolders(const IsolatedFolders&) = delete;
  IsolatedFolders& operator=(const IsolatedFolders&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  std::string Path(const std::string& relative) const { return (root_ / relative).string(); }

 private:
  std::filesystem::path root_;
  static inline int counter_ = 0;
};

}  // namespace apptest
