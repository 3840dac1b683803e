// Base of every object a workbook document owns: knows its document and its recalculation manager.
#pragma once

class CYAWorkbookDoc;
class YARecalcManager;

class YAWorkbookDocObject {
 public:
  // Leaves the owner unset; SetWorkbook gives it later (the document names itself).
  YAWorkbookDocObject() = default;
  // Takes the owning document from another workbook object (a parent or the document).
  explicit YAWorkbookDocObject(const YAWorkbookDocObject* parent);
  YAWorkbookDocObject(const YAWorkbookDocObject&) = default;
  YAWorkbookDocObject& operator=(const YAWorkbookDocObject&) = default;
  virtual ~YAWorkbookDocObject();

  void SetWorkbook(CYAWorkbookDoc* workbook) { workbook_ = workbook; }
  CYAWorkbookDoc* GetWorkbook() const { return workbook_; }
  // The document's manager; null while no document is set.
  YARecalcManager* GetRecalcManager() const;
  // Recalculates everything, then (only then) marks the document modified when asked.
  void RecalcAll(int markModified);

 private:
  CYAWorkbookDoc* workbook_ = nullptr;  // not owned
};
