// Source list with constant-time membership and removal, and walks that survive changes.
#include "dataflow/YASourceList.h"

// Keeps order in a linked list and finds entries through a map of iterators, so the two must
// change together. Walks in progress register their next position in cursors_, which PushBack and
// Remove adjust. Entries are plain pointers that the list does not own.
bool YASourceList::PushFront(YADataSource* source) {
  if (index_.count(source)) return false;
  items_.push_front(source);
  index_[source] = items_.begin();
  return true;
}

bool YASourceList::PushBack(YADataSource* source) {
  if (index_.count(source)) return false;
  items_.push_back(source);
  auto added = std::prev(items_.end());
  index_[source] = added;
  // A walk that had reached the end goes on with the new source.
  for (Items_::iterator* cursor : cursors_)
    if (*cursor == items_.end()) *cursor = added;
  return true;
}

// Cursors standing on the item step past it before the erase, which would invalidate them.
bool YASourceList::Remove(YADataSource* source) {
  auto found = index_.find(source);
  if (found == index_.end()) return false;
  Items_::iterator at = found->second;
  for (Items_::iterator* cursor : cursors_)
    if (*cursor == at) ++*cursor;
  items_.erase(at);
  index_.erase(found);
  return true;
}

bool YASourceList::Contains(const YADataSource* source) const { return index_.count(source) != 0; }

void YASourceList::ForEach(const std::function<void(YADataSource*)>& visit) {
  Items_::iterator nextItem = items_.begin();
  cursors_.push_back(&nextItem);
  // Popping in a destructor unregisters the cursor even when visit throws; nested walks end in
  // reverse order, so the last entry is the right one.
  struct Pop {
    std::vector<Items_::iterator*>& cursors;
    ~Pop() { cursors.pop_back(); }
  } pop{cursors_};
  while (nextItem != items_.end()) {
    YADataSource* source = *nextItem;
    // Advancing before the visit lets visit remove the current source.
    ++nextItem;
    visit(source);
  }
}

void YASourceList::RemoveIf(const std::function<bool(YADataSource*)>& drop) {
  ForEach([&](YADataSource* source) {
    if (drop(source)) Remove(source);
  });
}
