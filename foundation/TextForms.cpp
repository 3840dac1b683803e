// Text forms of points and rectangles, and quoting of names.
#include "foundation/TextForms.h"

#include <cstdio>

namespace {

// ASCII only: the names are written to library files, whatever the user's locale.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string FormatPoint(const int* xy) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "(%d, %d)", xy[0], xy[1]);
  return buffer;
}

std::string FormatRect(const int* ltrb) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "(%d, %d, %d, %d)", ltrb[0], ltrb[1], ltrb[2], ltrb[3]);
  return buffer;
}

std::string QuoteIfNotIdentifier(const char* name) {
  std::string text = name ? name : "";
  bool identifier = !text.empty() && IsLetter(text[0]);
  for (char c : text) identifier = identifier && (IsLetter(c) || IsDigit(c));
  return identifier ? text : "\"" + text + "\"";
}

std::string WithoutPadding(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
