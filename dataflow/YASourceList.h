// An ordered list of data sources without duplicates, safe to change while it is being walked.
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <vector>

class YADataSource;

class YASourceList {
 public:
  YASourceList() = default;
  YASourceList(const YASourceList&) = delete;
  YASourceList& operator=(const YASourceList&) = delete;

  // Each adds source unless it is present; false when it was.
  bool PushFront(YADataSource* source);
  bool PushBack(YADataSource* source);
  bool Remove(YADataSource* source);
  bool Contains(const YADataSource* source) const;
  std::size_t Size() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  std::vector<YADataSource*> Items() const { return {items_.begin(), items_.end()}; }

  // Calls visit on every source in list order. A source removed during the walk
  // is not visited afterwards; one added at the back is, one added at the front is not.
  void ForEach(const std::function<void(YADataSource*)>& visit);
  // A walk that changes nothing.
  void ForEachConst(const std::function<void(const YADataSource*)>& visit) const {
    for (const YADataSource* source : items_) visit(source);
  }
  // Removes every source for which drop answers true.
  void RemoveIf(const std::function<bool(YADataSource*)>& drop);

 private:
  using Items_ = std::list<YADataSource*>;
  Items_ items_;
  std::unordered_map<const YADataSource*, Items_::iterator> index_;
  std::vector<Items_::iterator*> cursors_;  // the next item of every walk in progress
};
