// Whole-file reads that refuse what is not a regular file.
#include "platform/core/ReadFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform {

ReadResult ReadFileBytes(const std::string& path, std::string& bytes) {
  std::error_code ec;
  // The error_code form reports failure without throwing. It follows symbolic links, so a link to
  // a regular file passes the checks below.
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return {false, "Could not read " + path + ": no such file"};
  if (std::filesystem::is_directory(status)) return {false, "Could not read " + path + ": it is a folder"};
  if (!std::filesystem::is_regular_file(status))
    return {false, "Could not read " + path + ": it is not a regular file"};
  std::ifstream in(path, std::ios::in | std::ios::binary);
  if (!in.is_open()) return {false, "Could not read " + path + ": it cannot be opened"};
  try {
    // Reads into a local string and swaps only after the bad() check, so `bytes` keeps its old
    // content on failure. The catch also covers running out of memory. The extra parentheses keep
    // this from being parsed as a function declaration.
    std::string read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return {false, "Could not read " + path + ": a read error occurred"};
    bytes.swap(read);
  } catch (const std::exception&) {
    return {false, "Could not read " + path + ": a read error occurred"};
  }
  return {true, {}};
}

}  // namespace platform
