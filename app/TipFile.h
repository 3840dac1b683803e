// The tips of "tips.txt": one HTML text a line, numbered from 0 (a heading that is never shown).
#pragma once

#include <string>
#include <vector>

// Lines that begin with a tab, a blank, ";" or end at once are comments. A
// line longer than a read holds is cut into reads, each counting as a tip.
class TipFile {
 public:
  static constexpr std::size_t kReadLength = 9998;

  // False, and no tips, when the file cannot be read.
  bool Load(const std::string& path);
  void SetText(const std::string& text);

  bool Empty() const { return tips_.empty(); }
  // The number of the last tip; 0 when there is none.
  int LastIndex() const { return tips_.empty() ? 0 : static_cast<int>(tips_.size()) - 1; }
  // Tip n: below 1 counts as 1, past the last starts again at 1; `n` becomes the tip read.
  std::string Read(int& n) const;
  // The tip numbers the buttons step to.
  int NextIndex(int current) const { return current >= LastIndex() ? 1 : current + 1; }
  int PreviousIndex(int current) const { return current < 2 ? LastIndex() : current - 1; }

 private:
  std::vector<std::string> tips_;
};
