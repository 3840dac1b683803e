// The plain half of the "Select Device" dialog: column specification, text rows, filling, selection.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/ListTable.h"

namespace platform {

// The modeless two-line progress window shown while a list fills.
class StatusBox {
 public:
  virtual ~StatusBox() = default;
  // The second line; the window repaints it at once.
  virtual void SetStatusText(const std::string& text) = 0;
  virtual void SetWindowText(const std::string& text) = 0;
};

// Opens progress windows; a list filled without a screen gets none.
class StatusBoxFactory {
 public:
  virtual ~StatusBoxFactory() = default;
  virtual std::unique_ptr<StatusBox> OpenStatusBox() = 0;
};

// A list of rows to pick one from. A caller with plain rows sets the columns
// and rows and reads back the chosen row's identifier; a catalogue derives
// and fills the list with its own rows.
class SelectorGuide {
 public:
  static constexpr const char* kCaption = "Select Device";
  static constexpr const char* kHint =
      "Click on column headers to sort by column\nDouble click on links to access online data\n"
      "Click on row to select device";

  SelectorGuide() = default;
  SelectorGuide(const SelectorGuide&) = delete;
  SelectorGuide& operator=(const SelectorGuide&) = delete;
  virtual ~SelectorGuide() = default;

  // n columns, each 50 pixels wide.
  void SetColumnCount(int n);
  // Tab-separated fields, one per column (the last column takes every field
  // from its own on): "$Title" a number column, "~Title" or an empty field a
  // hidden one, any other text a text column.
  void SetColumnTitles(const std::string& specification);
  void SetColumnTooltips(const std::string& tooltips);
  // Appends the tab-separated row texts (null: none) and sets the row to preselect.
  void SetRows(const std::vector<std::string>* texts, int preselect);
  int GetSelection() const { return selectedRowId; }

  // Fills the list once while the dialog opens.
  virtual int FillList(ListTable& list, StatusBoxFactory* status);
  // The dialog is being accepted with the list as it stands.
  virtual void Accept(const ListTable& list);

  int listFilled = 0;
  int columnCount = 0;
  std::vector<ColumnData> columns;
  int selectedItem = -1;
  int selectedRowId = -1;
  std::vector<std::string> rows;
  std::vector<ListCtrlRowExtras> rowExtras;
  std::string caption;  // empty keeps "Select Device"
  int helpContextId = 0;
  int hideOk = 0;

 protected:
  // Column sizing and the sort on the part column that every fill ends with.
  static void FinishFill(ListTable& list);
  // Selects and focuses the row; the dialog shows it.
  static void SelectRow(ListTable& list, int item) { list.Select(item); }
  // Index of the column entry the field i of a specification describes.
  int FieldColumn(std::size_t field) const;
};

// Client rectangles of the dialog's controls after a resize.
struct Rect {
  int left, top, right, bottom;
  bool operator==(const Rect&) const = default;
};
struct SelectorLayout {
  Rect cancel, help, ok, hint, status, list;
};
// The controls for a client area cx x cy, with buttons w x h, the hint H and
// the status line S high; nothing when the area is too small to lay out
// (cy < 3 H or cx < 4 w), and the controls then stay where they were.
std::optional<SelectorLayout> LayOutSelectorGuide(int cx, int cy, int w, int h, int H, int S);

// Splits at tab characters; an empty text gives one empty field.
std::vector<std::string> SplitTabs(const std::string& text);

}  // namespace platform
