// Shared operations of the editable parameters.
#include "dataflow/ELVariable.h"

#include "dataflow/EdListRow.h"

ELVariable::ELVariable() : YASymbol("") {}

int ELVariable::SetValueText(const char*) { return 0; }

int ELVariable::GetValueText(std::string*) { return 0; }

int ELVariable::GetNumericValue(double*) const { return 0; }

void ELVariable::AttachTemplate(ELTemplate* member, const ELMemberSettings& settings, YAUpdateSource* owner) {
  template_ = member;
  owner_ = owner;
  InitFlagsFromTemplate(settings);
}

void ELVariable::Register(const char* name, YASymbol* parent, YAUpdateSource* owner, int id) {
  SetName(name ? name : "");
  owner_ = owner;
  id_ = id;
  if (parent) parent->AddEmbeddedChild(this);
}

void ELVariable::SetLabel(const char* text) {
  label_ = text ? text : "";
  if (row_) row_->SetText(GetRowText(), 1);
}

std::string ELVariable::GetRowText() const { return label_.empty() ? GetName() : label_; }

int ELVariable::IsVisible() const { return row_ && row_->IsListed(); }

void ELVariable::ForgetIcon() {
  if (icon_) icon_->Unbind();
  icon_ = nullptr;
}

void ELVariable::BeginCells(EdListRow* row) {
  if (icon_ && row == GetRow())
    icon_ = nullptr;
  else
    ForgetIcon();
  // Emptied before it is made this parameter's: deleting the old cells tells
  // their parameters, this one included, that the row is no longer theirs.
  row->DeleteSubItems();
  SetRow(row);
  row->SetText(GetRowText(), 0);
}

void ELVariable::ForgetDeletedCell(EdListSubItem* cell) {
  if (!cell) return;
  if (cell == icon_) icon_ = nullptr;
  if (cell->GetOwnerRow() && cell->GetOwnerRow() == row_) row_ = nullptr;
}
