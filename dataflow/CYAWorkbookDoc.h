// The workbook document without a display: root of the symbol tree, owner of the recalculation manager.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dataflow/YASymbol.h"
#include "dataflow/YAWorkbookDocObject.h"

class DocDelegate;
class YAMessageLog;
class YARecalcManager;

// The application's document derives from this and adds its windows.
class CYAWorkbookDoc : public YAWorkbookDocObject, public YASymbol {
 public:
  // Command ids of the recalculation menu.
  static constexpr unsigned kCommandAutoRecalc = 32804;
  static constexpr unsigned kCommandManualRecalc = 32805;
  static constexpr unsigned kCommandRecalcAll = 32806;
  static constexpr unsigned kCommandDumpGraph = 33067;

  explicit CYAWorkbookDoc(const char* name = "");
  // Deletes the tree (whose sources leave the manager) before the manager.
  ~CYAWorkbookDoc() override;

  int GetSymbolType() const override { return kWorkbookDocument; }

  YARecalcManager* GetRecalcManager() const { return manager_.get(); }
  virtual void SetModifiedFlag(bool modified = true);
  bool IsModified() const { return modified_; }
  // Called at the end of every recalculation report.
  virtual void OnRecalcComplete();
  // Posts a message to the document's window; 0 when it has none (as here).
  virtual int PostToWindow(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
  // Attaches the message window to the manager; the desktop workbook also records it.
  virtual void SetMessageWindow(YAMessageLog* window);

  // True from construction until the workbook has built or read its
  // worksheets; meanwhile worksheet objects defer their result look-ups.
  bool IsInitialising() const { return initialising_; }
  void SetInitialising(bool on) { initialising_ = on; }
  // The container of the worksheet being read, which objects read from the
  // file take as theirs; null outside reading.
  DocDelegate* GetSheetBeingRead() const { return sheetBeingRead_; }
  void SetSheetBeingRead(DocDelegate* sheet) { sheetBeingRead_ = sheet; }

  // "&AutoRecalc": toggles AutoRecalc; switching it on recalculates what changed.
  void OnAutoRecalc();
  // The check mark of the AutoRecalc menu item.
  bool IsAutoRecalcChecked() const;
  // "&Manual Recalc\tF9".
  void OnManualRecalc();
  // "&Recalc All\tCtrl+F9".
  void OnRecalcAll();
  // The graph dump, to a path the caller chose (the user, or a temporary file made safely).
  int OnDumpGraph(const std::string& path);

 private:
  std::unique_ptr<YARecalcManager> manager_;
  bool modified_ = false;
  bool initialising_ = true;
  DocDelegate* sheetBeingRead_ = nullptr;
};
