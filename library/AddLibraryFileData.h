// What the add-library-file dialog collects: the chosen file and whether an existing one is backed up first.
#pragma once

#include <string>

#include "platform/core/FileChooser.h"

// The caller sets backup (normally 1) before showing the dialog and reads
// both fields after OK. Checking, copying and backing up are the caller's.
class AddLibraryFileData {
 public:
  static constexpr const char* kFilter = "Library Files (*.lib, *.lix)|*.lib;*.lix|";

  // Browse: the box's text becomes the path and the chooser opens on it; a
  // confirmed choice replaces the path and true tells the box to show it.
  bool Browse(const std::string& boxText, platform::FileChooser& chooser);

  std::string path;
  int backup = 0;
};
