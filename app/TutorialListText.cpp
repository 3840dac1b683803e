// The tutorial page list text, joined and split at ";".
#include "app/TutorialListText.h"

// Converts between a list of page names and one line of text with semicolons between them.
std::string JoinTutorialPages(const std::vector<std::string>& pages) {
  std::string text;
  for (std::size_t i = 0; i < pages.size(); ++i) text += (i ? ";" : "") + pages[i];
  return text;
}

std::vector<std::string> SplitTutorialPages(const std::string& text) {
  if (text.size() < 2 || text.find(';', 1) == std::string::npos) return {text};
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t next = text.find(';', start); next != std::string::npos && next > start;
       next = text.find(';', start)) {
    pieces.push_back(text.substr(start, next - start));
    start = next + 1;
  }
  // The loop leaves the last piece to this line: "a;b;c" adds "c" here, and "a;b;" adds an empty
  // piece.
  pieces.push_back(text.substr(text.rfind(';') + 1));
  return pieces;
}
