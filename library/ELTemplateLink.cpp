// Link trees of editable and library objects: building them, their list rows, resolving case blocks.
#include "library/ELTemplateLink.h"

#include "dataflow/ELVariable.h"
#include "dataflow/EdListRows.h"
#include "library/ELObjTemplate.h"
#include "library/ELObject.h"
#include "library/ELParameterBinding.h"
#include "library/ELTemplate.h"
#include "library/LibVariable.h"
#include "library/LibraryObject.h"

namespace {

// Toward zero; 0 for a value no int holds.
int IntegerPart(double x) {
  // The bounds are one beyond the int range because the fraction is dropped first: 2.9 gives 2 and
  // -0.5 gives 0. NaN fails the comparisons and gives 0.
  if (!(x > -2147483649.0 && x < 2147483648.0)) return 0;
  return static_cast<int>(x);
}

}  // namespace

ELTemplateLink::ELTemplateLink() = default;
ELTemplateLink::~ELTemplateLink() = default;

// Flags are added and never cleared here, so a link is set up once. The variable may be null when
// binding was refused or the kind has no value.
void ELTemplateLink::SetVariable(ELVariable* variable, ELTemplate* m) {
  flags |= kParameter;
  parameter = variable;
  member = m;
  if (m && m->Has(ELTemplate::kHidden)) flags |= kHidden;
}

void ELTemplateLink::SetLibVariable(LibVariable* value, ELTemplate* m) {
  flags |= kLibraryValue;
  libraryValue = value;
  member = m;
}

// The variable here is the controlling parameter, which has a link and a row of its own elsewhere.
// This link only reads it to choose among the case blocks.
void ELTemplateLink::SetSwitchVariable(ELVariable* variable, ELTemplate* m) {
  flags |= kParameter | kSwitch | kCasesDeeper;
  parameter = variable;
  member = m;
}

void ELTemplateLink::SetSwitchLibVariable(LibVariable* value, ELTemplate* m) {
  flags |= kLibraryValue | kSwitch | kCasesDeeper;
  libraryValue = value;
  member = m;
}

void ELTemplateLink::BuildCases(ELObject* object) {
  BuildCaseBlocks(object, &ELTemplateBlockLink::BuildForObject);
}

void ELTemplateLink::BuildLibraryCases(LibraryObject* object) {
  BuildCaseBlocks(object, &ELTemplateBlockLink::BuildForLibraryObject);
}

template <class Object>
void ELTemplateLink::BuildCaseBlocks(Object* object,
                                     void (ELTemplateBlockLink::*build)(ELObjTemplate*, Object*, int)) {
  // Earlier case links are dropped first, so building again replaces them and does not add to
  // them.
  cases.clear();
  if (!member || !member->cases) return;
  int index = 0;
  for (ELObjTemplate* c = member->cases->head; c; c = c->next, ++index) {
    // The block link is stored before it is built. Building it may meet further switches, which
    // come back here for their own cases, so the tree grows depth first.
    cases.push_back(std::make_unique<ELTemplateBlockLink>());
    (cases.back().get()->*build)(c, object, index);
  }
}

void ELTemplateLink::CreateRows(EdListRows* view) {
  if (!view) return;
  if (!IsSwitch()) {
    row = view->AddRowAtStep(member ? member->indentStep : 0);
    // The id is kept beside the pointer so that RemoveRows can ask the view about the row without
    // touching it.
    rowId_ = row ? row->id : -1;
    return;
  }
  // The controlling member has the row; the case rows go under it.
  const int remembered = view->GetLevel();
  if (flags & kCasesDeeper) view->StepLevel(1);
  const int caseLevel = view->GetLevel();
  for (auto& c : cases) {
    // Every block starts from the same level, whatever level the one before it left behind.
    view->SetLevel(caseLevel);
    c->CreateRows(view);
  }
  view->SetLevel(remembered);
}

void ELTemplateLink::RemoveRows(EdListRows* view) {
  if (IsSwitch()) {
    // Rows go in the reverse of the order in which they were created.
    for (auto it = cases.rbegin(); it != cases.rend(); ++it) (*it)->RemoveRows(view);
    return;
  }
  if (!row) return;
  // The same parameter can serve links in several case blocks, so its cells are released only if
  // they sit in this link's row, and before that row is removed.
  if (parameter && parameter->GetRow() == row) parameter->ReleaseCells();
  // The row is removed only if the view still has this very row under the remembered id; otherwise
  // only the link's own record of it is cleared.
  if (view && view->FindRow(rowId_) == row) view->RemoveRow(row);
  row = nullptr;
  rowId_ = -1;
}

void ELTemplateLink::ShowRows(int show) {
  if (IsSwitch()) {
    // Without a controlling parameter there is no choice: no case block is shown.
    const int choice = parameter ? parameter->GetOptionIndex() : -1;
    for (auto& c : cases) c->ShowRows(parameter && c->caseIdentifier == choice);
    return;
  }
  if (!parameter) {
    if (row) row->SetVisible(show);
    return;
  }
  if (!show) {
    // Hiding leaves the parameter's member and cells alone, as another block may be showing the
    // same parameter in its own row.
    if (row) row->SetVisible(0);
    return;
  }
  // The parameter may last have served a member of the same name in another block, so it takes
  // this member's settings before any cells are made. This happens even if the link has no row or
  // a hidden one.
  BindTemplate(*parameter, member);
  if (!row) return;
  if (flags & kHidden) {
    row->SetVisible(0);
    return;
  }
  // A shared parameter has its cells in one row at a time. When another block is chosen they are
  // released there and made anew here; if they are already in this row they stay.
  if (parameter->GetRow() != row) {
    parameter->ReleaseCells();
    parameter->CreateCells(row);
  }
  row->SetVisible(1);
}

void ELTemplateLink::Resolve(SymbolParser& parser, std::string& errors) {
  if (!IsSwitch()) {
    if (!libraryValue) return;
    // Building binds a shared value to each member of that library name in turn, so it ends up
    // with the last one. It is given this link's member again before that member's rules are
    // applied.
    libraryValue->SetTemplate(member);
    libraryValue->Resolve(parser, errors);
    return;
  }
  // The cast gives null both for a missing value and for one that is not a number, and both are
  // reported as a switch without a controlling value.
  auto* control = dynamic_cast<LibDouble*>(libraryValue);
  const ELTemplate* controlMember = control ? control->GetTemplate() : nullptr;
  if (!controlMember) {
    errors += "Switch \"" + (member ? member->name : std::string()) + "\" has no controlling value\n";
    return;
  }
  // An omitted controlling value selects nothing; what its blocks hold came from another model, so
  // nothing of it may be read as this model's.
  if (control->flags & LibVariable::kOmitted) {
    for (auto& c : cases) c->Omit();
    return;
  }
  const int v = IntegerPart(control->value);
  // A selector's value is the identifier of one selection, so a value of 2.0 resolves the first
  // block with identifier 2 and no other.
  if (controlMember->kind == ELTemplate::kSelector) {
    for (auto& c : cases)
      if (c->caseIdentifier == v) {
        c->Resolve(parser, errors);
        break;
      }
    return;
  }
  // For other kinds the value is a set of bits and several blocks may apply: 5 resolves the blocks
  // 1 and 4 but not 2. A block of identifier 0 never matches.
  for (auto& c : cases)
    if ((v & c->caseIdentifier) != 0) c->Resolve(parser, errors);
}

void ELTemplateLink::Omit() {
  // Clears what an earlier resolve left behind and then sets the omitted mark, in that order so
  // that the mark survives. On a switch link this also marks the controlling value.
  if (libraryValue)
    libraryValue->flags = (libraryValue->flags & ~LibVariable::kResolveBits) | LibVariable::kOmitted;
  for (auto& c : cases) c->Omit();
}

ELTemplateBlockLink::ELTemplateBlockLink() = default;
ELTemplateBlockLink::~ELTemplateBlockLink() = default;

void ELTemplateBlockLink::BuildForObject(ELObjTemplate* b, ELObject* object, int) {
  block = b;
  caseIdentifier = b ? b->identifier : -1;
  links.clear();
  if (!b || !object) return;
  YAUpdateSource* owner = object;
  // Members are taken in list order, and a switch finds its controlling parameter by its own name
  // among the object's children. A controlling member that has yet to be created must therefore
  // come before its switch.
  for (ELTemplate* m = b->head; m; m = m->next) {
    links.push_back(std::make_unique<ELTemplateLink>());
    ELTemplateLink& link = *links.back();
    YASymbol* child = object->FindChild(m->name.c_str());
    if (m->kind == ELTemplate::kSwitch) {
      auto* control = dynamic_cast<ELVariable*>(child);
      if (control)
        control->Mark(1);
      else
        object->ReportLinkError("Switch \"" + m->name + "\" has no controlling parameter");
      // The link is set even without a controlling parameter, so the case links exist and ShowRows
      // can keep their blocks hidden.
      link.SetSwitchVariable(control, m);
      link.BuildCases(object);
    } else {
      ELVariable* variable = nullptr;
      if (child) {
        // An existing child is adopted, so members of one name in different case blocks share a
        // variable. A child of the wrong type gives null, and no second variable is made in its
        // place.
        variable = m->BindVariable(child, owner);
      } else if ((variable = m->CreateVariable(owner)) != nullptr) {
        // Once added, the variable is found by later members and switches of the same name.
        object->AddChild(variable);
        variable->SetId(object->NextVariableId());
      }
      link.SetVariable(variable, m);
    }
    if (object->IsLibraryEditable()) link.MarkLibraryEditable();
  }
}

void ELTemplateBlockLink::BuildForLibraryObject(ELObjTemplate* b, LibraryObject* object, int) {
  block = b;
  caseIdentifier = b ? b->identifier : -1;
  links.clear();
  if (!b || !object) return;
  for (ELTemplate* m = b->head; m; m = m->next) {
    links.push_back(std::make_unique<ELTemplateLink>());
    ELTemplateLink& link = *links.back();
    // The search goes by library name here, where the editable side uses the member's name.
    YASymbol* child = object->FindChild(m->libraryName.c_str());
    if (m->kind == ELTemplate::kSwitch) {
      // A missing controlling value is not reported at this point; Resolve adds the error text
      // when it reaches the switch.
      link.SetSwitchLibVariable(dynamic_cast<LibVariable*>(child), m);
      link.BuildLibraryCases(object);
      continue;
    }
    LibVariable* value = nullptr;
    if (child) {
      value = m->BindLibVariable(child);
    } else if ((value = m->CreateLibVariable()) != nullptr) {
      object->AddChild(value);
    }
    link.SetLibVariable(value, m);
  }
}

void ELTemplateBlockLink::CreateRows(EdListRows* view) {
  for (auto& link : links) link->CreateRows(view);
}

void ELTemplateBlockLink::RemoveRows(EdListRows* view) {
  for (auto it = links.rbegin(); it != links.rend(); ++it) (*it)->RemoveRows(view);
}

void ELTemplateBlockLink::ShowRows(int show) {
  for (auto& link : links) link->ShowRows(show);
}

void ELTemplateBlockLink::Resolve(SymbolParser& parser, std::string& errors) {
  // List order matters: a controlling value listed before its switch is resolved by the time the
  // switch reads it.
  for (auto& link : links) link->Resolve(parser, errors);
}

void ELTemplateBlockLink::Omit() {
  // Reaches nested switches too, since each link passes the call on to its own case blocks.
  for (auto& link : links) link->Omit();
}
