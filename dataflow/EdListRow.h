// Headless model of a parameter-list row and its cells; a list window draws them and forwards input.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dataflow/ELStringView.h"

class EdListRow;
class YAStringSource;

// One cell of a row, at a fixed column.
class EdListSubItem {
 public:
  static constexpr unsigned kValueCell = 0x1;  // the value cell of a parameter
  static constexpr unsigned kReadOnly = 0x10;

  explicit EdListSubItem(int column) : column_(column) {}
  EdListSubItem(const EdListSubItem&) = delete;
  EdListSubItem& operator=(const EdListSubItem&) = delete;
  virtual ~EdListSubItem() = default;

  int GetColumn() const { return column_; }
  // The row that owns the cell; null until a row takes it.
  EdListRow* GetOwnerRow() const { return ownerRow_; }
  void SetOwnerRow(EdListRow* row) { ownerRow_ = row; }
  unsigned GetCellFlags() const { return cellFlags_; }
  void SetCellFlags(unsigned flags) { cellFlags_ = flags; }
  void SetReadOnly(int readOnly);

 private:
  int column_;
  EdListRow* ownerRow_ = nullptr;  // not owned: the row owns the cell
  unsigned cellFlags_ = 0;
};

// The text cell of a row: a view of a text face.
class ELStringSubItem : public EdListSubItem, public ELStringView {
 public:
  explicit ELStringSubItem(int column) : EdListSubItem(column) {}
  // Tells the source it showed, while the whole cell is still there.
  ~ELStringSubItem() override;

  void SetText(const std::string& text) override { text_ = text; }
  void GetText(std::string* out) override {
    if (out) *out = text_;
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// The switch icon of a parameter's row. The list hands clicks to the bound
// source (tag 2) only while the cell is active; it draws the cell only while
// shown. Deleted while bound (its row went), it tells the source, which then
// forgets it.
class ELIconSubItem : public EdListSubItem {
 public:
  explicit ELIconSubItem(int column) : EdListSubItem(column) {}
  ~ELIconSubItem() override;

  // The source says whether the cell is read-only.
  void Bind(YAStringSource* source, int tag, EdListRow* row);
  void Unbind();
  // Shown and active / neither / shown but not clickable.
  void ShowIcon(int redraw);
  void HideIcon(int redraw);
  void ShowInactive(int redraw);
  // Redraws when the active state changes.
  void MakeActive(int active);
  // A click on the cell: reaches the source (tag, 2, 0) only while active; its answer, or 0.
  int Click();
  // The cell shows only its image; asked for a text it answers its source's icon text.
  std::string GetText() const;
  // -1 for none; otherwise an index into the list's image list.
  void SetImage(int image, int redraw);
  int GetImage() const { return image_; }
  void SetShown(int shown) { shown_ = shown != 0; }
  void SetActive(int active) { active_ = active != 0; }
  int IsShown() const { return shown_; }
  int IsActive() const { return active_; }
  void Redraw();
  YAStringSource* GetSource() const { return source_; }
  int GetTag() const { return tag_; }

 private:
  YAStringSource* source_ = nullptr;  // not owned
  int tag_ = 0;
  EdListRow* row_ = nullptr;  // not owned
  int image_ = -1;
  bool shown_ = false;
  bool active_ = false;
};

// One row of the parameter list; it owns its cells.
class EdListRow {
 public:
  EdListRow() = default;
  EdListRow(const EdListRow&) = delete;
  EdListRow& operator=(const EdListRow&) = delete;
  virtual ~EdListRow() = default;

  void DeleteSubItems();
  // Takes the cell; refuses (and frees) a cell whose column is occupied.
  int AddSubItem(std::unique_ptr<EdListSubItem> cell);
  EdListSubItem* GetSubItem(int column) const;
  int CountSubItems() const { return static_cast<int>(cells_.size()); }

  virtual void SetText(const std::string& text, int redraw);
  const std::string& GetText() const { return text_; }
  // Whether the row is listed; returns the former state.
  int SetVisible(int show);
  int IsListed() const { return listed_; }
  void SetExpanded(int expand) { expanded_ = expand != 0; }
  int IsExpanded() const { return expanded_; }
  // The list window repaints the cell; nothing to do without one.
  virtual void RedrawCell(EdListSubItem* cell);

  int id = -1;
  int helpId = 0;

 private:
  std::vector<std::unique_ptr<EdListSubItem>> cells_;
  std::string text_;
  bool listed_ = true;
  bool expanded_ = false;
};
