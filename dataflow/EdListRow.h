// Headless model of a parameter-list row and its cells; a list window draws them and forwards input.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dataflow/ELStringView.h"
#include "dataflow/YAContextMenuHandler.h"

class CEdListView;
class EdListRow;
class YAStringSource;

// A rectangle of the list in list units (one a pixel), y growing downward;
// right and bottom lie just outside it.
struct EdListRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const EdListRect&) const = default;
};

// Where a cell's text stands in its rectangle.
namespace EdListAlign {
constexpr unsigned Left = 0x0;
constexpr unsigned Centre = 0x1;
constexpr unsigned Right = 0x2;
constexpr unsigned HorizontalMask = 0x3;
}  // namespace EdListAlign

// One cell of a row, at a fixed column.
class EdListSubItem {
 public:
  static constexpr unsigned kValueCell = 0x1;  // the value cell of a parameter
  static constexpr unsigned kReadOnly = 0x10;
  static constexpr unsigned kTypingStartsEdit = 0x100;  // a digit typed on the cell opens its editor
  static constexpr unsigned kCompact = 0x200;           // placed in the compact part of its column
  static constexpr unsigned kTruncated = 0x400;         // the text did not fit at the last paint
  static constexpr unsigned kHasTip = 0x800;            // the source has a tooltip text for the cell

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
  void SetCellFlag(unsigned flag, bool on) { cellFlags_ = on ? (cellFlags_ | flag) : (cellFlags_ & ~flag); }
  void SetReadOnly(int readOnly);

  // Faces the list uses; a plain cell has no tip, takes no keys, starts no editor.
  virtual int HasTip() { return 0; }
  virtual std::string GetTipText() { return std::string(); }
  // The row's help id, 0 without a row.
  virtual int GetHelpId() const;
  virtual void OnKey(int virtualKey);
  // 1 when something was started (an editor, a click's effect).
  virtual int BeginEdit(CEdListView* view);
  virtual int ActivatesOnClick() { return 0; }
  virtual int IsSelectable() { return 1; }
  virtual YAContextMenuHandler* GetMenuHandler() { return nullptr; }

  const EdListRect& GetRect() const { return rect_; }
  void SetRect(const EdListRect& r) { rect_ = r; }
  unsigned GetFormat() const { return format_; }
  void SetFormat(unsigned format) { format_ = format; }
  // 0 for none; the row copies its column's compact width when it takes the cell.
  int GetCompactWidth() const { return compactWidth_; }
  void SetCompactWidth(int width) { compactWidth_ = width; }

 private:
  int column_;
  EdListRow* ownerRow_ = nullptr;  // not owned: the row owns the cell
  unsigned cellFlags_ = 0;
  EdListRect rect_;
  unsigned format_ = EdListAlign::Centre;
  int compactWidth_ = 0;
};

// The text cell of a row: a view of a text face. The flag bits it uses of
// ELStringView: kActiveEdit while it hands a text to its source, kErrorPrompt
// while an in-place editor of it is open.
class ELStringSubItem : public EdListSubItem, public ELStringView {
 public:
  // Rows of an option editor's drop-down list.
  static constexpr int kDropRows = 10;

  explicit ELStringSubItem(int column) : EdListSubItem(column) {}
  // Tells the source it showed, while the whole cell is still there.
  ~ELStringSubItem() override;

  void SetSource(YAStringSource* source, int tag) override;
  void SetText(const std::string& text) override { text_ = text; }
  void GetText(std::string* out) override {
    if (out) *out = text_;
  }
  const std::string& Text() const { return text_; }
  // The source's message goes up as a tip under the cell.
  void ShowMessage(const ViewMessage& message, int arg) override;
  void ClearMessage() override;
  // The source accepted a text: the tip goes and the editor is no longer open.
  void Refresh() override;
  void SetTextColor(std::uint32_t colour) override;
  void Redraw() override;

  // Takes an edited text: 1 when unchanged or accepted; on refusal the old
  // text comes back and the answer is 0. Either way the cell is no longer
  // the sender afterwards.
  int CommitText(const std::string& text);

  int HasTip() override;
  std::string GetTipText() override;
  void OnKey(int virtualKey) override;
  int BeginEdit(CEdListView* view) override;
  YAContextMenuHandler* GetMenuHandler() override;

  std::uint32_t GetTextColor() const { return textColor_; }
  void SetBackColor(std::uint32_t colour);
  std::uint32_t GetBackColor() const { return backColor_; }
  int GetDropRows() const { return dropRows_; }
  bool IsEditorOpen() const { return (GetFlags() & kErrorPrompt) != 0; }
  // The editor that was open has closed (committed or cancelled).
  void EditorClosed() { SetFlags(GetFlags() & ~kErrorPrompt); }

 private:
  CEdListView* ListView() const;

  std::string text_;
  std::uint32_t textColor_ = ELColours::WindowText;
  std::uint32_t backColor_ = 0x00FFFFFF;
  int dropRows_ = kDropRows;
  bool* goneFlag_ = nullptr;  // set while a call into the source runs, which may delete the cell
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

  // A click on the cell toggles it.
  int BeginEdit(CEdListView* view) override;
  int ActivatesOnClick() override { return 1; }

 private:
  YAStringSource* source_ = nullptr;  // not owned
  int tag_ = 0;
  EdListRow* row_ = nullptr;  // not owned
  int image_ = -1;
  bool shown_ = false;
  bool active_ = false;
};

// One row of the parameter list; it owns its cells. Its geometry is the list's
// last layout; its menu face offers "What's this" while it has a help id.
class EdListRow : public YAContextMenuHandler {
 public:
  // Style bits, copied from the list's style when the row is made.
  static constexpr int kTreeLines = 0x1;
  static constexpr int kBoldTopLevel = 0x2;
  static constexpr int kGridRows = 0x4;     // read from the list at paint time
  static constexpr int kGridColumns = 0x8;  // read from the list at paint time
  static constexpr int kFrameEditable = 0x10;
  static constexpr int kSpaceAboveTopLevel = 0x20;
  static constexpr int kBold = 0x10000;
  static constexpr int kSpaceAbove = 0x20000;
  static constexpr int kBand = 0x40000;

  EdListRow() = default;
  EdListRow(const EdListRow&) = delete;
  EdListRow& operator=(const EdListRow&) = delete;
  ~EdListRow() override = default;

  void DeleteSubItems();
  // Takes the cell; refuses (and frees) a cell whose column is occupied, or
  // outside the list's columns 1 .. count - 1 when the row is in a list.
  int AddSubItem(std::unique_ptr<EdListSubItem> cell);
  EdListSubItem* GetSubItem(int column) const;
  int CountSubItems() const { return static_cast<int>(cells_.size()); }
  const std::vector<std::unique_ptr<EdListSubItem>>& Cells() const { return cells_; }

  virtual void SetText(const std::string& text, int redraw);
  const std::string& GetText() const { return text_; }
  // Whether the row is listed; returns the former state.
  int SetVisible(int show);
  int IsListed() const { return listed_; }
  // Lays the list out again when the row is in one.
  void SetExpanded(int expand);
  int IsExpanded() const { return expanded_; }
  int ToggleExpanded();
  // The list window repaints the cell; nothing to do without one.
  virtual void RedrawCell(EdListSubItem* cell);

  // 0 outside the row (or not listed), 1 on its expander box, 2 on its label, 3 elsewhere in it.
  int HitTest(int x, int y) const;
  // This row's face on the menu while it has a help id, else null.
  YAContextMenuHandler* GetMenuHandler() { return helpId != 0 ? this : nullptr; }
  void ShowContextMenu(int x, int y, platform::MenuHost* host) override;
  int OnContextCommand(unsigned number, int code, platform::CommandState* state, void* handlerInfo) override;

  void SetBackColor(std::uint32_t colour) { backColor = colour; }
  void SetTextColor(std::uint32_t colour) { textColor = colour; }
  void SetIcon(int image) { icon = image; }
  CEdListView* GetView() const { return view_; }
  void SetView(CEdListView* view) { view_ = view; }

  int id = -1;
  int helpId = 0;
  int style = 0;
  int icon = -1;    // index into the list's row images, -1 none
  int height = 18;  // the list's row height when the row was made
  std::uint32_t textColor = ELColours::WindowText;
  std::uint32_t backColor = 0x00FFFFFF;

  // The last layout, in list units.
  bool laidOut = false;
  bool labelTruncated = false;  // at the last paint
  EdListRect rect, labelRect, boxRect;
  bool hasBox = false;
  int lineX = 0, boxCentreX = 0, lastChildCentreY = 0, childIndent = 0, centreY = 0, textX = 0;
  int iconX = 0, iconY = 0;
  EdListRow* parent = nullptr;  // not owned; null for a top-level row

 private:
  std::vector<std::unique_ptr<EdListSubItem>> cells_;
  std::string text_;
  bool listed_ = true;
  bool expanded_ = false;
  CEdListView* view_ = nullptr;  // not owned
};
