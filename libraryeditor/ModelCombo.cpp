// Sorted entries and selection of the model combo.
#include "libraryeditor/ModelCombo.h"

#include <cctype>

// Keeps a sorted list of names with at most one selected. Names are compared by their lower-cased
// bytes, and when one is the beginning of the other the shorter sorts first. Add relies on that
// order to find its place, while both searches scan from the front. Clear, Add and SetSelection
// each raise generation_.
int CompareNoCase(const std::string& a, const std::string& b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const int x = std::tolower(static_cast<unsigned char>(a[i]));
    const int y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void ModelCombo::Clear() {
  entries_.clear();
  selection_ = -1;
  ++generation_;
}

int ModelCombo::Add(const std::string& name) {
  std::size_t at = 0;
  while (at < entries_.size() && CompareNoCase(entries_[at], name) <= 0) ++at;
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), name);
  // An entry inserted at or before the selected one pushes it down, so the index moves along to
  // keep the same name selected.
  if (selection_ >= static_cast<int>(at)) ++selection_;
  ++generation_;
  return static_cast<int>(at);
}

std::string ModelCombo::SelectedText() const { return selection_ < 0 ? std::string() : Text(selection_); }

void ModelCombo::SetSelection(int index) {
  selection_ = index >= 0 && index < Count() ? index : -1;
  ++generation_;
}

int ModelCombo::FindPrefix(const std::string& prefix) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string& e = Text(i);
    if (e.size() >= prefix.size() && CompareNoCase(e.substr(0, prefix.size()), prefix) == 0) return i;
  }
  return -1;
}

int ModelCombo::FindExact(const std::string& text) const {
  for (int i = 0; i < Count(); ++i)
    if (CompareNoCase(Text(i), text) == 0) return i;
  return -1;
}
