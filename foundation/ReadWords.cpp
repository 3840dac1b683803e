// Reading the words of a text file.
#include "foundation/ReadWords.h"

#include <cstdio>
#include <memory>
#include <utility>

namespace {

bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

bool ReadWords(const char* path, std::vector<std::string>& out) {
  out.clear();
  if (!path) return false;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), &std::fclose);
  if (!file) return false;
  std::string word;
  for (int c = std::fgetc(file.get());; c = std::fgetc(file.get())) {
    if (c != EOF && !IsSpace(c)) {
      word.push_back(static_cast<char>(c));
      continue;
    }
    if (!word.empty()) out.push_back(std::move(word));
    word.clear();
    if (c == EOF) break;
  }
  // A folder opens on this platform, and its first read fails: that is a file that
  // could not be read, not an empty one.
  if (std::ferror(file.get())) {
    out.clear();
    return false;
  }
  return true;
}
