// A rectangular table of numeric parameters shown in a parameter list under a title and column headings.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dataflow/CEdListView.h"
#include "dataflow/ELDouble.h"
#include "dataflow/ELModel.h"
#include "dataflow/YAContextMenuHandler.h"
#include "dataflow/YAUpdateSource.h"
#include "foundation/Vector.h"

// The owner sets the prototypes up (units, format, limits, steps) before the
// cells are made; every cell is a copy of its column's prototype with the
// table as owner and id index + 100. Whatever cell the user changes, the
// owner hears of the table as a whole (its table id).
class ELTable : public YAUpdateSource, public YAContextMenuHandler {
 public:
  static constexpr std::uint32_t kShown = 0x1;
  static constexpr int kCellIdBase = 100;

  ELTable();
  ELTable(const ELTable&) = delete;
  ELTable& operator=(const ELTable&) = delete;
  ~ELTable() override;

  void Init(const char* title, YAUpdateSource* owner, int id, int reserved);
  void SetTitle(const char* title);
  // Stores the count only; the cells follow with the next SetRows or SetValues.
  void SetColumns(int n) { columns_ = n; }
  // A count other than the current one re-makes every title empty first.
  void SetColumnTitle(const char* text, int column, int count);
  void SetRowGranularity(int n) { granularity_ = n; }
  void SetRows(int n, int keepValues);
  // rows = values / columns; the cells are kept while the size stays.
  void SetValues(const Vector<double>& values, int columns, int notify);
  // Every value in cell order; returns the column count.
  int GetValues(Vector<double>* out) const;
  // Row -1: that column of every row; column -1: every column of that row.
  void SetCellValue(int row, int column, double value, int notify);
  // The plain cell texts, row by row, each row ending with a line feed.
  void GetText(std::string* out, char separator, int separatorAtEnd) const;

  void AttachView(CEdListView* view, int parentRow);
  void SetShown(int shown);
  void ExpandTitle(int expand);
  int NotifyOwner();

  ELDouble& FirstColumnPrototype() { return firstPrototype_; }
  ELDouble& OtherColumnPrototype() { return otherPrototype_; }
  ELDouble* GetCell(int row, int column);
  int GetRows() const { return rows_; }
  int GetColumns() const { return columns_; }
  int GetId() const { return id_; }
  int GetReserved() const { return reserved_; }
  std::uint32_t GetFlags() const { return flags_; }
  const std::string& GetTitle() const { return title_; }
  const std::vector<std::string>& GetColumnTitles() const { return columnTitles_; }
  // Kept for the owner; the table's operations do not use them.
  std::vector<std::string>& SecondTexts() { return secondTexts_; }
  std::vector<std::unique_ptr<ELModel>>& ModelChoices() { return modelChoices_; }

  EdListRow* GetTitleRow() const { return titleRow_; }
  EdListRow* GetHeaderRow() const { return headerRow_; }
  const std::vector<EdListRow*>& GetDataRows() const { return dataRows_; }

  // A cell's change reaches the owner as a change of the table.
  int CheckUpdate(int id) override;
  int Notify(int, int, int) override { return 0; }
  int SwitchChanged(int, int, int) override { return 0; }

  // No menu of its own.
  void ShowContextMenu(int, int, platform::MenuHost*) override {}
  int OnContextCommand(unsigned, int, platform::CommandState*, void*) override { return 0; }
  int OnContextQuery(int, int) override { return 0; }

 private:
  void DropRows();
  void CreateTitleRows(int parentRow);
  void RebuildHeader();
  void RebuildCells(int refreshRows);
  void RebuildRows();

  YAUpdateSource* owner_ = nullptr;  // not owned
  int id_ = -1;
  std::uint32_t flags_ = kShown;
  std::string title_;
  int reserved_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  int granularity_ = 0;
  std::vector<std::string> columnTitles_;
  std::vector<std::string> secondTexts_;
  std::vector<std::unique_ptr<ELModel>> modelChoices_;
  ELDouble firstPrototype_;
  ELDouble otherPrototype_;
  std::vector<std::unique_ptr<ELDouble>> cells_;
  CEdListView* view_ = nullptr;       // not owned
  EdListRow* titleRow_ = nullptr;     // not owned: the view's
  EdListRow* headerRow_ = nullptr;    // not owned: the view's
  std::vector<EdListRow*> dataRows_;  // the view's; may outnumber the rows
};
