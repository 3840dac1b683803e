// VCOLibWBDoc: the library document of VCO or reference-oscillator libraries, the one the editor registers.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "libraryeditor/LibraryWBDoc.h"
#include "libraryeditor/VCO_ELObject.h"

class CEdListView;
class LibraryTextPage;

// The clipboard as the document uses it: plain text in and out.
class LibraryClipboard {
 public:
  virtual ~LibraryClipboard() = default;
  virtual void SetText(const std::string& text) = 0;
  // False when the clipboard holds no text.
  virtual bool GetText(std::string& text) = 0;
};

// Asks the unit of pasted tuning-table frequencies (the paste dialog); false on Cancel.
class TuningPasteAsker {
 public:
  virtual ~TuningPasteAsker() = default;
  virtual bool AskUnit(const std::vector<double>& values, int& unit) = 0;
};

class VCOLibWBDoc : public LibraryWBDoc {
 public:
  enum Mode { kVCOMode = 1, kReferenceMode = 2 };

  VCOLibWBDoc(LibraryDocPrompts* prompts, bool referenceMode);
  ~VCOLibWBDoc() override;

  int Mode() const { return mode_; }
  VCO_ELObject& ModelObject() { return *model_; }
  const std::string& TemplateName() const { return templateName_; }

  // The page that shows the current model's text (not owned; may be null).
  void SetTextPage(LibraryTextPage* page) { textPage_ = page; }
  // Called after every model load and every change the window must show.
  void SetChangeObserver(std::function<void()> observer) { observer_ = std::move(observer); }

  int GetInitialEditedState() override { return 0; }
  int ValidateCurrentModel() override;
  void LoadCurrentModel() override;
  int StoreCurrentModel() override;
  int TextPageModified() const override;
  // After every recalculation the "Text" page shows what saving would write for the object's values.
  void OnRecalcComplete() override;
  int EditModelInfo(LibraryModel* model) override;
  // The main program's VCO or reference reader over one model's text.
  std::string CheckModelText(const std::string& text, int& position) override;
  // New graph ranges redraw the graphs without counting as a change of the library.
  void OnGraphRanges(const VCOGraphRanges& ranges);
  static constexpr const char* kTextModelTables =
      "This model holds keys the library editor does not write, so it is edited on its Text page.\n"
      "Its tables are shown here only to be read.";
  static constexpr const char* kTuningTableHint =
      "To enter a tuning table either:\n - paste in data from a spreadsheet\n - manually enter data into the "
      "table.  You must set the\n   number of rows correctly using the menu item\n   Tuning Table / "
      "Properties";
  // The editor's shorter initialisation: the "Text" page, then the pages of CreatePages.
  void InitDocument() override;
  using LibraryWBDoc::CreatePages;
  // The "Tuning Table" and "Phase Noise Table" list pages, the "Graphs" sheet, then the first model.
  void CreatePages(char commandLetter, const std::string& commandModel) override;
  // The list pages of the two tables; null until the pages exist in a workbook view.
  CEdListView* TuningTableView() const { return tuningView_; }
  CEdListView* PhaseNoiseTableView() const { return noiseView_; }
  // Ends any in-place edit in the parameter list and the table pages, so that typed values count.
  void FlushEdits() override;
  // The table pages' views are going: the tables let them go first.
  void DetachTableViews();
  // The worksheet of the model's plots: phase noise and, for VCOs, the tuning law.
  CYADoc* BuildGraphs();
  CYADoc* GraphsSheet() const { return graphs_; }

  // Clipboard tables: tab-separated cells, a line feed after every row.
  void OnCopyTuningTable(LibraryClipboard& clipboard);
  void OnCopyPhaseNoiseTable(LibraryClipboard& clipboard);
  // 1 when the table took the pasted text; failures show their message and change nothing.
  int OnPasteTuningTable(LibraryClipboard& clipboard, TuningPasteAsker& asker);
  int OnPastePhaseNoiseTable(LibraryClipboard& clipboard);
  bool CanPasteTuningTable() const { return mode_ == kVCOMode; }
  // What the table properties dialogs chose: a new unit (tuning table only), and with changeRows a new
  // row count and what becomes of the cells (0 keep, 1 zero the second column, 2 zero all).
  void ApplyTuningTableProperties(int unit, int headingOnly, int changeRows, int rows, int dataOption);
  void ApplyPhaseNoiseTableProperties(int changeRows, int rows, int dataOption);
  void OnInitialised() override;

 private:
  // Parses the text page into the model object and checks it; 0 after showing why it cannot be stored.
  int CheckPageText();
  // Checks the model object's values; 0 after showing the lines of its checks.
  int CheckModelObject();
  CEdListView* CreateTablePage(const char* name, int kind, const char* hint);

  int mode_;
  std::string templateName_;
  std::unique_ptr<VCO_ELObject> model_;
  LibraryTextPage* textPage_ = nullptr;
  CYADoc* graphs_ = nullptr;           // the workbook's
  CEdListView* tuningView_ = nullptr;  // the workbook view's
  CEdListView* noiseView_ = nullptr;
  std::function<void()> observer_;
};
