// Workbook object base: the link from a model object to its document.
#include "dataflow/YAWorkbookDocObject.h"

#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YARecalcManager.h"

// Copies the document pointer from the parent once, so a later SetWorkbook on the parent does not
// reach this object; without a document, the manager lookup answers null and RecalcAll does
// nothing.
YAWorkbookDocObject::YAWorkbookDocObject(const YAWorkbookDocObject* parent)
    : workbook_(parent ? parent->GetWorkbook() : nullptr) {}

YAWorkbookDocObject::~YAWorkbookDocObject() = default;

YARecalcManager* YAWorkbookDocObject::GetRecalcManager() const {
  return workbook_ ? workbook_->GetRecalcManager() : nullptr;
}

void YAWorkbookDocObject::RecalcAll(int markModified) {
  if (YARecalcManager* manager = GetRecalcManager()) manager->Recalc(1);
  if (markModified && workbook_) workbook_->SetModifiedFlag(true);
}
