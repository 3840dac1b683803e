// The help tables: context identifiers and keywords to pages of the help folder.
#include "app/HelpTopics.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/ReadFile.h"

namespace {

// Loads two tab-separated tables into maps and answers look-ups from them. ReadTable splits the
// lines and hands each pair to a callback, which decides how to store it; a later line with the
// same key replaces an earlier one.
template <typename Add>
bool ReadTable(const std::string& path, Add add) {
  std::string bytes;
  if (!platform::ReadFileBytes(path, bytes)) return false;
  std::istringstream in(bytes);
  std::string line;
  while (std::getline(in, line)) {
    // getline removes only the line feed, so a file with CRLF endings would leave a carriage
    // return on the page name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    // The first tab divides the line, and both sides must hold text.
    if (tab == std::string::npos || tab == 0 || tab + 1 == line.size()) continue;
    add(line.substr(0, tab), line.substr(tab + 1));
  }
  return true;
}

}  // namespace

bool HelpTopics::Load(const std::string& folder) {
  contexts_.clear();
  keywords_.clear();
  // Both results are taken before they are combined, so a missing first table does not stop the
  // second from loading.
  const bool contexts =
      ReadTable(folder + "contexts.txt", [this](const std::string& id, const std::string& page) {
        errno = 0;
        char* end = nullptr;
        // Base 0 lets the prefix choose the base: "0x1F" gives 31. Text such as "12ab" is refused
        // because end stops at the "a".
        const long v = std::strtol(id.c_str(), &end, 0);
        if (errno == 0 && *end == '\0' && v > 0 && v <= 0x7fffffff) contexts_[static_cast<int>(v)] = page;
      });
  const bool keywords =
      ReadTable(folder + "keywords.txt",
                [this](const std::string& keyword, const std::string& page) { keywords_[keyword] = page; });
  return contexts && keywords;
}

std::optional<std::string> HelpTopics::PageOf(int contextId) const {
  if (contextId == 0) return std::string(kIndexPage);
  const auto it = contexts_.find(contextId);
  if (it == contexts_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> HelpTopics::PageOfKeyword(const std::string& keyword) const {
  const auto it = keywords_.find(keyword);
  if (it == keywords_.end()) return std::nullopt;
  return it->second;
}
