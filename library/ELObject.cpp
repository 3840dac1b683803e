// Linking, listing, library values and model lines of the editable model object.
#include "library/ELObject.h"

#include <cmath>
#include <ostream>

#include "dataflow/ELVariable.h"
#include "dataflow/EdListRows.h"
#include "dataflow/YARecalcManager.h"
#include "foundation/FormatValue.h"
#include "foundation/TextForms.h"
#include "library/ELObjTemplate.h"
#include "library/ELParameterBinding.h"
#include "library/ELTemplate.h"
#include "library/ELTemplateLink.h"
#include "library/LibVariable.h"
#include "library/LibraryHost.h"
#include "library/LibraryObject.h"
#include "library/ObjectTemplates.h"

// Ties a model's parameters to an object template, to list rows and to library text. SetTemplate
// picks the template and RebuildLinks builds the link tree from it; the rows exist only while both
// a tree and a view are present, and the two may arrive in either order. Library values flow in
// through the child parameters, and the Write methods send them out as model lines under the
// template's library names.
ELObject::ELObject(const char* name, YAWorkbookDocObject* parent)
    : YAResultsSource(name, parent), YAWorkbookDocObject(parent) {}

// The parameters are children and go with the symbol; the links only point at them.
ELObject::~ELObject() { AttachView(nullptr, 0); }

int ELObject::SwitchChanged(int, int code, int) {
  if (code == 1 && view_ && links_) {
    links_->ShowRows(1);
    view_->RecalcLayout();
  }
  return 0;
}

// The hook runs even when no template was found, so an override cannot count on GetTemplate or
// GetLinks being non-null.
void ELObject::SetTemplate(ELObjTemplate* objectTemplate) {
  template_ = objectTemplate ? objectTemplate : FindObjectTemplate(GetName().c_str());
  RebuildLinks();
  OnTemplateApplied();
}

void ELObject::RebuildLinks() {
  // The old tree has to take back its rows before the reset destroys it, or the view would keep
  // rows that no tree manages.
  if (view_ && links_) links_->RemoveRows(view_);
  linkErrors_.clear();
  links_.reset();
  // Without a template links_ stays null, which is why the other methods test it before use.
  if (!template_) {
    ReportLinkError("No object template \"" + GetName() + "\"");
    return;
  }
  links_ = std::make_unique<ELTemplateBlockLink>();
  links_->BuildForObject(template_, this, -1);
  if (view_) {
    // The new rows go under the same parent row that AttachView was given.
    view_->BeginLevels(parentRow_);
    links_->CreateRows(view_);
    links_->ShowRows(1);
    view_->RecalcLayout();
  }
}

void ELObject::ReportLinkError(const std::string& text) {
  linkErrors_ += text + "\n";
  GetLibraryHost().ShowMessage("Model \"" + GetName() + "\": " + text);
}

void ELObject::Register(ELVariable& parameter, const char* name, int id) {
  parameter.Register(name, this, this, id);
}

void ELObject::SetLibraryEditable(int editable) {
  flags_ = editable ? (flags_ | kLibraryEditable) : (flags_ & ~kLibraryEditable);
}

void ELObject::AttachView(EdListRows* view, int parentRow) {
  if (view) {
    // A second view is ignored, even with another parent row; detach with null first to move the
    // rows.
    if (view_) return;
    view_ = view;
    parentRow_ = parentRow;
    view->BeginLevels(parentRow);
    // With no tree yet, only the view and row are remembered, and RebuildLinks creates the rows
    // later.
    if (links_) {
      links_->CreateRows(view);
      links_->ShowRows(1);
    }
    return;
  }
  if (!view_) return;
  if (links_) links_->RemoveRows(view_);
  view_ = nullptr;
}

// Matches through the template member's libraryName, so children without a template member are
// skipped. With a null library no value changes, but the hook, the rows and the optional
// recalculation still run.
void ELObject::TakeValuesFromLibrary(LibraryObject* library, int recalc) {
  if (library) {
    for (YASymbol* child = FirstChild(); child; child = NextChild(child)) {
      auto* parameter = dynamic_cast<ELVariable*>(child);
      ELTemplate* member = parameter ? parameter->GetTemplate() : nullptr;
      if (!member) continue;
      if (auto* value = dynamic_cast<LibVariable*>(library->FindChild(member->libraryName.c_str())))
        SetFromLibrary(*parameter, value, IsLibraryEditable());
    }
  }
  OnTemplateApplied();
  // Rows are refreshed after the hook so that they reflect whatever it changed, and the
  // recalculation comes last, on the final values.
  if (links_) links_->ShowRows(1);
  if (view_) view_->RecalcLayout();
  if (recalc)
    if (YARecalcManager* manager = GetRecalcManager()) manager->Recalc(1);
}

void ELObject::OnLibraryVariables(LibraryObject* library) {
  if (!library) return;
  for (YASymbol* child = FirstChild(); child; child = NextChild(child)) {
    auto* parameter = dynamic_cast<ELVariable*>(child);
    if (!parameter) continue;
    // Here the parameter's own name is the key, not the member's libraryName, so parameters
    // without a template member are reached too.
    if (auto* value = dynamic_cast<LibVariable*>(library->FindChild(parameter->GetName().c_str()))) {
      // The record is a local, so the parameter may use the pointer only during the call.
      const ELLibraryValue record = LibraryValueOf(*value);
      parameter->OnLibraryVariable(&record);
    }
  }
}

ELVariable* ELObject::FindVariable(const char* name) const {
  return dynamic_cast<ELVariable*>(FindChild(name ? name : ""));
}

int ELObject::GetValueText(const char* name, std::string* out) {
  ELVariable* parameter = FindVariable(name);
  return parameter ? parameter->GetValueText(out) : 0;
}

int ELObject::SetValueText(const char* name, const char* text) {
  ELVariable* parameter = FindVariable(name);
  return parameter ? parameter->SetValueText(text) : 0;
}

int ELObject::RefuseWrite(const std::string& text) {
  GetLibraryHost().ShowMessage(text);
  return 0;
}

int ELObject::WriteNumber(const char* name, std::ostream& out, double scale) {
  ELVariable* parameter = FindVariable(name);
  if (!parameter) return 0;
  // Omission is tested before the template member, so an omitted parameter counts as success even
  // without one.
  if (parameter->IsOmitted()) return 1;
  double value = 0;
  parameter->GetNumericValue(&value);
  return WriteNumberAs(name, value, out, scale);
}

int ELObject::WriteNumberAs(const char* name, double value, std::ostream& out, double scale) {
  ELVariable* parameter = FindVariable(name);
  if (!parameter) return 0;
  const ELTemplate* member = parameter->GetTemplate();
  if (!member) return 0;
  // The finite test follows the division, so a scale of 0 is refused as well.
  value /= scale;
  if (!std::isfinite(value))
    return RefuseWrite("The value of \"" + parameter->GetName() +
                       "\" is not a finite number and cannot be written.");
  unsigned options = FormatValueFlags::AutoDigits;
  // An SI prefix is allowed only for unscaled values. With scale 0.001, a value of 0.005 is
  // written as 5 and the prefix stays off, since the key already implies the unit.
  if (scale == 1) options |= FormatValueFlags::SIPrefix;
  std::string text;
  FormatValue(text, value, 1, nullptr, options);
  // The blanks that align columns on screen have no place in a model line.
  out << member->libraryName << " = " << WithoutPadding(text) << '\n';
  return 1;
}

int ELObject::WriteText(const char* name, std::ostream& out) {
  ELVariable* parameter = FindVariable(name);
  if (!parameter) return 0;
  if (parameter->IsOmitted()) return 1;
  std::string text;
  parameter->GetValueText(&text);
  const ELTemplate* member = parameter->GetTemplate();
  if (!member) return 0;
  // Model texts are quoted without escapes: a quote or a line break would end the text early.
  if (text.find_first_of("\"\r\n") != std::string::npos || text.find('\0') != std::string::npos)
    return RefuseWrite("The text of \"" + parameter->GetName() +
                       "\" holds a double quote or a line break and cannot be written into a library model.");
  // An empty text still produces a line, with nothing between the quotes.
  out << member->libraryName << " = \"" << text << "\"\n";
  return 1;
}
