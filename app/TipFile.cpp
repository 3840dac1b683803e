// Reading the tip lines and stepping through them.
#include "app/TipFile.h"

#include <fstream>
#include <sstream>

#include "platform/core/ReadFile.h"

// Turns the file's bytes into a list of tips, dropping comment lines, and hands them out by
// number. Each load replaces the earlier list, and a failed read leaves it empty.
bool TipFile::Load(const std::string& path) {
  tips_.clear();
  std::string bytes;
  if (!platform::ReadFileBytes(path, bytes)) return false;
  SetText(bytes);
  return true;
}

void TipFile::SetText(const std::string& text) {
  tips_.clear();
  std::size_t pos = 0;
  while (pos < text.size()) {
    // One read: up to the line end (kept) or kReadLength characters.
    std::size_t end = text.find('\n', pos);
    end = end == std::string::npos ? text.size() : end + 1;
    if (end - pos > kReadLength) end = pos + kReadLength;
    const std::string piece = text.substr(pos, end - pos);
    pos = end;
    // The piece holds at least one character, since end lies past pos.
    const char first = piece[0];
    if (first == '\t' || first == '\n' || first == '\r' || first == ' ' || first == ';') continue;
    tips_.push_back(piece);
  }
}

std::string TipFile::Read(int& n) const {
  if (tips_.empty()) return {};
  if (n <= 0) n = 1;
  if (n > LastIndex()) n = 1;
  // With only the heading loaded, n becomes 1, which is past the end, so the result is empty.
  return n < static_cast<int>(tips_.size()) ? tips_[n] : std::string();
}
