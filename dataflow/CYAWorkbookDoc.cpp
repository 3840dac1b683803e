// Headless workbook document: modified flag, recalculation commands, message window attachment.
#include "dataflow/CYAWorkbookDoc.h"

#include "dataflow/YARecalcManager.h"

CYAWorkbookDoc::CYAWorkbookDoc(const char* name) : YASymbol(name) {
  SetWorkbook(this);
  SetFlags(kEmbedded | kPathRoot);
  manager_ = std::make_unique<YARecalcManager>(this);
}

CYAWorkbookDoc::~CYAWorkbookDoc() {
  // Members are destroyed before base classes, so leaving the children to the YASymbol base would
  // let them outlive manager_.
  ReleaseChildren();
  manager_.reset();
}

void CYAWorkbookDoc::SetModifiedFlag(bool modified) { modified_ = modified; }

void CYAWorkbookDoc::OnRecalcComplete() {}

int CYAWorkbookDoc::PostToWindow(unsigned, std::uintptr_t, std::intptr_t) { return 0; }

void CYAWorkbookDoc::SetMessageWindow(YAMessageLog* window) { manager_->SetErrorSink(window); }

void CYAWorkbookDoc::OnAutoRecalc() {
  // The flag is flipped first, so the recalculation already runs with AutoRecalc on. Switching it
  // off starts no recalculation.
  manager_->autoRecalc = manager_->autoRecalc ? 0 : 1;
  if (manager_->autoRecalc) manager_->Recalc(0);
}

bool CYAWorkbookDoc::IsAutoRecalcChecked() const { return manager_->autoRecalc != 0; }

void CYAWorkbookDoc::OnManualRecalc() { manager_->Recalc(0); }

// Argument 1 asks for everything, where the 0 of the manual command limits the work to what
// changed.
void CYAWorkbookDoc::OnRecalcAll() { manager_->Recalc(1); }

int CYAWorkbookDoc::OnDumpGraph(const std::string& path) { return manager_->DumpGraph(path); }
