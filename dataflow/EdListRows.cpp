// Row tree of the headless parameter list.
#include "dataflow/EdListRows.h"

#include <algorithm>

// Keeps the rows of the list in a map from id to entry, while their order lives apart in lists of
// child ids, one for each parent and one for the top level. AddRow and RemoveRow change the map
// and the sibling list together, so the two must stay in step. The level functions remember, for
// each depth, the row that new rows go under, and AddRowAtStep turns that record into an AddRow
// call.
EdListRows::~EdListRows() = default;

std::vector<int>& EdListRows::ChildrenOf(int parent) {
  // Throws from at() for an unknown parent, so callers check that the parent exists first.
  if (parent < 1) return topLevel_;
  return rows_.at(parent).children;
}

EdListRow* EdListRows::AddRow(const char* text, int parent, int after, int height) {
  if (parent >= 1 && !rows_.count(parent)) return nullptr;
  if (parent < 1) parent = 0;
  const int id = nextId_++;
  Entry entry;
  entry.row = std::make_unique<EdListRow>();
  entry.row->id = id;
  entry.row->SetText(text ? text : "", 0);
  entry.parent = parent;
  entry.row->parent = FindRow(parent);
  EdListRow* row = entry.row.get();
  // The row sits on the heap, so the pointer taken above stays good when the entry moves into the
  // map.
  rows_.emplace(id, std::move(entry));
  std::vector<int>& siblings = ChildrenOf(parent);
  if (after == kFirst) {
    siblings.insert(siblings.begin(), id);
  } else {
    auto at = std::find(siblings.begin(), siblings.end(), after);
    siblings.insert(at == siblings.end() ? siblings.end() : at + 1, id);
  }
  // The row is already in the map and among its siblings here, so an override can find it.
  OnRowAdded(row, height);
  return row;
}

EdListRow* EdListRows::FindRow(int id) const {
  auto it = rows_.find(id);
  return it == rows_.end() ? nullptr : it->second.row.get();
}

int EdListRows::RemoveRow(EdListRow* row) {
  if (!row) return 1;
  auto it = rows_.find(row->id);
  // Comparing the pointer as well as the id refuses a row of another list that happens to have the
  // same id.
  if (it == rows_.end() || it->second.row.get() != row) return 0;
  // Runs while the whole subtree still stands; each sub-row then gets its own call, parent before
  // child.
  OnRowRemoving(row);
  // Sub-rows first; the list is copied because removal edits it.
  const std::vector<int> children = it->second.children;
  for (int child : children) RemoveRow(FindRow(child));
  std::vector<int>& siblings = ChildrenOf(it->second.parent);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), row->id), siblings.end());
  rows_.erase(row->id);
  return 1;
}

void EdListRows::RemoveAllRows() {
  while (!topLevel_.empty()) RemoveRow(FindRow(topLevel_.back()));
}

int EdListRows::GetParentId(int id) const {
  auto it = rows_.find(id);
  return it == rows_.end() ? -1 : it->second.parent;
}

const std::vector<int>& EdListRows::ChildIds(int parent) const {
  static const std::vector<int> kNone;
  if (parent < 1) return topLevel_;
  auto it = rows_.find(parent);
  return it == rows_.end() ? kNone : it->second.children;
}

std::vector<EdListRow*> EdListRows::GetChildren(int parent) const {
  std::vector<EdListRow*> out;
  const std::vector<int>* ids = &topLevel_;
  if (parent >= 1) {
    auto it = rows_.find(parent);
    if (it == rows_.end()) return out;
    ids = &it->second.children;
  }
  for (int id : *ids) out.push_back(FindRow(id));
  return out;
}

bool EdListRows::IsShown(int id) const {
  // Walks up to the top level; an unknown id ends the loop at once and counts as not shown.
  for (auto it = rows_.find(id); it != rows_.end(); it = rows_.find(it->second.parent)) {
    if (!it->second.row->IsListed()) return false;
    if (it->second.parent < 1) return true;
  }
  return false;
}

int& EdListRows::LevelParent(int level) {
  if (level < 0) level = 0;
  const std::size_t at = static_cast<std::size_t>(level);
  // Growing may move the storage, so a returned reference holds only until the next call.
  if (at >= levelParents_.size()) levelParents_.resize(at + 1, -1);
  return levelParents_[at];
}

void EdListRows::BeginLevels(int parent) {
  levelParents_.assign(1, parent);
  level_ = 0;
}

EdListRow* EdListRows::AddRowAtStep(int step) {
  if (step < -1 || step > 1) return nullptr;
  level_ = std::max(0, level_ + step);
  // A parent that has gone since it was recorded puts the row at the top.
  const int parent = LevelParent(level_);
  EdListRow* row = AddRow("", FindRow(parent) ? parent : 0);
  // After BeginLevels(5), step 0 adds say row 6 under 5 and records it for level 1; step 1 then
  // adds row 7 under 6.
  LevelParent(level_ + 1) = row->id;
  return row;
}

void EdListRows::StepLevel(int step) {
  if (step == 1) {
    // Leaves level and records untouched when no row has been added to go under.
    if (LevelParent(level_ + 1) == -1) return;
    ++level_;
  } else if (step == -1) {
    level_ = std::max(0, level_ - 1);
  } else {
    return;
  }
  LevelParent(level_ + 1) = -1;
}

void EdListRows::SetLevel(int level, int) {
  level_ = std::max(0, level);
  LevelParent(level_ + 1) = -1;
}
