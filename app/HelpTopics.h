// HelpTopics: which help page answers a context identifier or a keyword.
#pragma once

#include <map>
#include <optional>
#include <string>

// Read from the help folder: "contexts.txt" lines "<id><TAB><page>" (the id
// decimal or 0x hexadecimal) and "keywords.txt" lines "<keyword><TAB><page>";
// "#" starts a comment line. Context 0 is the table of contents, "index.html".
class HelpTopics {
 public:
  static constexpr const char* kIndexPage = "index.html";

  // Replaces the tables with those of the folder; lines that cannot be read
  // are skipped. False when a table file is missing.
  bool Load(const std::string& folder);

  void AddContext(int id, const std::string& page) { contexts_[id] = page; }
  void AddKeyword(const std::string& keyword, const std::string& page) { keywords_[keyword] = page; }

  // The page of a context; the index for 0; nothing when there is none.
  std::optional<std::string> PageOf(int contextId) const;
  // The page of a keyword, matched exactly; nothing when there is none.
  std::optional<std::string> PageOfKeyword(const std::string& keyword) const;

 private:
  std::map<int, std::string> contexts_;
  std::map<std::string, std::string> keywords_;
};
