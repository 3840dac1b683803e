// Headless parameter list: rows in a tree by parent id, added, found, removed and laid out.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "dataflow/EdListRow.h"

// What a parameter list window shows; the window derives from it and draws.
// Row ids start at 1; parent 0 (or any id below 1) is the top level.
class EdListRows {
 public:
  EdListRows() = default;
  EdListRows(const EdListRows&) = delete;
  EdListRows& operator=(const EdListRows&) = delete;
  virtual ~EdListRows();

  // `after` for a row that goes before its siblings.
  static constexpr int kFirst = -3;

  // A new row under parent, after the sibling with id `after` (at the end when
  // no sibling has it; kFirst puts it first); height -2 is the list's
  // default. Null when the parent is unknown.
  EdListRow* AddRow(const char* text, int parent, int after = -1, int height = -2);
  EdListRow* FindRow(int id) const;
  // Removes and deletes the row and its sub-rows; a null row is accepted (result 1).
  // Parameters bound to those rows must have released their cells first.
  int RemoveRow(EdListRow* row);
  // Lays the list out again after rows were shown, hidden or changed.
  virtual void RecalcLayout() { ++layoutCount_; }

  int GetParentId(int id) const;
  // The ids of a row's sub-rows (the top level for 0), in list order; no copy.
  const std::vector<int>& ChildIds(int parent) const;
  // The sub-rows of a row (0 for the top level) in list order.
  std::vector<EdListRow*> GetChildren(int parent) const;
  // Listed, and every row above it listed too.
  bool IsShown(int id) const;
  int CountRows() const { return static_cast<int>(rows_.size()); }
  int GetLayoutCount() const { return layoutCount_; }

  // Levels for rows added member by member: a row goes under the last row of
  // the level above it. Level 0 starts under `parent`.
  void BeginLevels(int parent);
  // Step 1 goes one level deeper, under the last row added at the current
  // level; 0 stays; -1 goes one up (never above 0). The row is added empty at
  // the end of its parent's rows. Any other step adds nothing (null).
  EdListRow* AddRowAtStep(int step);
  // Step 1 goes deeper only when a row stands at the current level; -1 goes
  // up (never above 0). Both forget the last row of the level below.
  void StepLevel(int step);
  // Makes `level` current and forgets the last row of the level below it.
  void SetLevel(int level, int parent = -1);
  int GetLevel() const { return level_; }

 protected:
  // A row was made (before it is returned) or is about to go with its sub-rows.
  virtual void OnRowAdded(EdListRow*, int /*height*/) {}
  virtual void OnRowRemoving(EdListRow*) {}
  // Deletes every row; a derived list calls it from its destructor, while it can still hear of the cells.
  void RemoveAllRows();

 private:
  struct Entry {
    std::unique_ptr<EdListRow> row;
    int parent = 0;
    std::vector<int> children;
  };
  std::vector<int>& ChildrenOf(int parent);

  std::map<int, Entry> rows_;
  std::vector<int> topLevel_;
  int nextId_ = 1;
  int layoutCount_ = 0;
  // levelParents_[k]: the row that rows of level k go under (-1: the top).
  std::vector<int> levelParents_{-1};
  int level_ = 0;
  int& LevelParent(int level);
};
