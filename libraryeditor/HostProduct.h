// The programs beside the library editor: which installed product it serves.
#pragma once

#include <string>

// Each program installs "<program>.version" beside itself: lines
// "InternalName=<name>" and "ProductVersion=<version>". The editor reads
// these files and never runs the programs.
struct ProgramVersion {
  std::string internalName;    // empty when absent or longer than 99 characters
  std::string productVersion;  // likewise
};

constexpr const char* kVersionFileSuffix = ".version";

// False when the file cannot be read; a line that is not one of the two keys is ignored.
bool ReadProgramVersion(const std::string& path, ProgramVersion& version);

// True for the internal names of the products whose libraries the editor edits (case matters).
bool IsHostProductName(const std::string& internalName);

// The first host among the version files of `folder` in sorted order; false when there is none.
bool FindHostInFolder(const std::string& folder, ProgramVersion& host);
