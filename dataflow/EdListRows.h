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

  // A new row under parent, after the sibling with id `after` (at the end when
  // there is none); height -2 is the list's default. Null when the parent is unknown.
  EdListRow* AddRow(const char* text, int parent, int after = -1, int height = -2);
  EdListRow* FindRow(int id) const;
  // Removes and deletes the row and its sub-rows; a null row is accepted (result 1).
  // Parameters bound to those rows must have released their cells first.
  int RemoveRow(EdListRow* row);
  // Lays the list out again after rows were shown, hidden or changed.
  virtual void RecalcLayout() { ++layoutCount_; }

  int GetParentId(int id) const;
  // The sub-rows of a row (0 for the top level) in list order.
  std::vector<EdListRow*> GetChildren(int parent) const;
  // Listed, and every row above it listed too.
  bool IsShown(int id) const;
  int CountRows() const { return static_cast<int>(rows_.size()); }
  int GetLayoutCount() const { return layoutCount_; }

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
};
