// Drop-down editor logic: filling, selecting the entry of the text, committing a picked entry.
#include "dataflow/ELModelEditCore.h"

#include <vector>

#include "dataflow/YAStringSource.h"

// Fills a drop-down list from its source, selects the entry equal to the source's text and offers
// a picked entry back through CheckUpdate. While that call runs, kActiveEdit makes SetText return
// at once, so updates from the source cannot move the selection being read.
int ELModelEditCore::FindEntry(const std::string& text) const {
  for (int i = 0; i < window_.Count(); ++i)
    if (window_.ItemText(i) == text) return i;
  // An unknown text falls back to the first entry.
  return 0;
}

void ELModelEditCore::SetText(const std::string& text) {
  if (GetFlags() & kActiveEdit) return;
  YAStringSource* source = GetSource();
  // Entries are loaded once, while the list is empty, and only from a source with options.
  if (window_.Count() == 0 && source && source->GetEditKind() == 2) {
    std::vector<std::string> texts;
    source->GetChoiceTexts(&texts);
    for (const std::string& t : texts) window_.AddString(t);
  }
  if (window_.Count() > 0) window_.SetCurrentIndex(FindEntry(text));
}

void ELModelEditCore::GetText(std::string* out) {
  if (!out) return;
  const int i = window_.CurrentIndex();
  *out = i >= 0 ? window_.ItemText(i) : window_.WindowText();
}

void ELModelEditCore::SetEditable(int editable) {
  ELStringView::SetEditable(editable);
  window_.Enable(editable != 0);
}

void ELModelEditCore::SelectionChanged() {
  YAStringSource* source = GetSource();
  if (!source) return;
  SetFlags(GetFlags() | kActiveEdit);
  const int accepted = source->CheckUpdate(GetTag());
  SetFlags(GetFlags() & ~kActiveEdit);
  // A refused pick updates no view; the list must not go on showing it.
  if (!accepted) window_.SetCurrentIndex(FindEntry(source->GetText()));
}

void ELModelEditCore::FocusLost() {
  // Only after Escape does leaving the field drop the pick.
  if (!escapePressed_ || window_.Count() == 0) return;
  if (YAStringSource* source = GetSource()) window_.SetCurrentIndex(FindEntry(source->GetText()));
}
