// File names of rich-text pages that come from library data or a stored list.
#pragma once

#include <string>

// True for a bare file name: not empty, no folder separator, no "..".
bool IsBarePageFileName(const std::string& name);

// The file of a page shipped in `folder`: the page name with ".rtf" appended.
// Empty when the name is not a bare file name, so data can never point the
// program at a file outside its folder.
std::string PageFilePath(const std::string& folder, const std::string& pageName);
