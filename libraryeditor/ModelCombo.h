// The model combo of the model bar as the library document sees it: sorted names and one selection.
#pragma once

#include <string>
#include <vector>

// Entries keep the system's case-insensitive order, so navigation follows
// the alphabet and not the order of the file. A window showing the combo
// mirrors this state and reports the user's choice back through the document.
class ModelCombo {
 public:
  void Clear();
  // Inserts after every entry that sorts equal or lower; returns the index.
  int Add(const std::string& name);
  int Count() const { return static_cast<int>(entries_.size()); }
  const std::string& Text(int index) const { return entries_[static_cast<std::size_t>(index)]; }
  // -1 when nothing is selected.
  int Selection() const { return selection_; }
  std::string SelectedText() const;
  // -1 clears the selection; an index out of range too.
  void SetSelection(int index);
  // The first entry that begins with `prefix`, ignoring case; -1 when none.
  int FindPrefix(const std::string& prefix) const;
  // The first entry equal to `text`, ignoring case; -1 when none.
  int FindExact(const std::string& text) const;

  // Counts every change, so that a window knows when to refill itself.
  unsigned Generation() const { return generation_; }

 private:
  std::vector<std::string> entries_;
  int selection_ = -1;
  unsigned generation_ = 0;
};

// The system's case-insensitive comparison of two names: <0, 0 or >0.
int CompareNoCase(const std::string& a, const std::string& b);
