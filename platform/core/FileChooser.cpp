// Splitting the bar-separated file filter into named pattern lists.
#include "platform/core/FileChooser.h"

namespace platform {

namespace {

// A trailing separator adds no empty part, but two in a row leave one between them: "a||b" gives
// "a", "" and "b".
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  for (char ch : text) {
    if (ch == separator) {
      parts.push_back(part);
      part.clear();
    } else {
      part += ch;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

}  // namespace

std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter) {
  std::vector<FileFilterEntry> entries;
  const std::vector<std::string> parts = Split(filter, '|');
  // Parts are taken in pairs of name and patterns; the bound i + 1 drops a last name with nothing
  // after it, so "A|*.a|B" gives only A.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    FileFilterEntry entry;
    entry.name = parts[i];
    for (const std::string& pattern : Split(parts[i + 1], ';'))
      if (!pattern.empty()) entry.patterns.push_back(pattern);
    if (!entry.patterns.empty()) entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace platform
