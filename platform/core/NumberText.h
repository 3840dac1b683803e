// Number text under C-locale rules, whatever locale the process runs in.
#pragma once

#include <string>

namespace platform {

// printf-style formatting with '.' as the decimal point and no grouping, for
// every number that is stored or shown.
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

// strtod with C-locale rules: skips leading blanks, reads the longest number
// it can and, when `end` is given, sets it to the first character not read
// (to `text` when there was no number, and then returns 0).
double ParseDoubleC(const char* text, const char** end = nullptr);

}  // namespace platform
