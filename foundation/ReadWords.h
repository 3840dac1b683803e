// Reading the whitespace-separated words of a text file.
#pragma once

#include <string>
#include <vector>

// Empties out and appends every word of the file in order; false, with out
// empty, when the file cannot be opened or read (a folder, for one). Words are
// kept whole, however long.
bool ReadWords(const char* path, std::vector<std::string>& out);
