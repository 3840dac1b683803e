// The editable parameters and library values a template member makes or adopts.
#include "dataflow/ELDouble.h"
#include "dataflow/ELModel.h"
#include "library/ELParameterBinding.h"
#include "library/ELTemplate.h"
#include "library/LibVariable.h"

namespace {

// The symbol type an object must report to stand for a member of `kind`; 0 for none.
int ParameterTypeFor(int kind) {
  // The makers use this type to choose a class and the binders to check one, so both accept the
  // same kinds. A switch gets 0 because it has no value of its own.
  if (kind == ELTemplate::kDouble) return YASymbol::kNumericParameter;
  if (kind == ELTemplate::kString || kind == ELTemplate::kOptions || kind == ELTemplate::kSelector)
    return YASymbol::kModelChoice;
  return 0;
}

// Options and selectors part ways with strings here: a library keeps them as numbers, while on the
// parameter side all three are model choices.
int LibraryTypeFor(int kind) {
  if (kind == ELTemplate::kDouble || kind == ELTemplate::kOptions || kind == ELTemplate::kSelector)
    return YASymbol::kLibraryNumber;
  if (kind == ELTemplate::kString) return YASymbol::kLibraryText;
  return 0;
}

}  // namespace

ELVariable* ELTemplate::CreateVariable(YAUpdateSource* owner) {
  ELVariable* made = nullptr;
  if (kind == kDouble)
    made = new ELDouble;
  else if (ParameterTypeFor(kind) == YASymbol::kModelChoice)
    made = new ELModel;
  // This is the free function of ELParameterBinding, which also hands over a copy of the member's
  // settings.
  if (made) AttachTemplate(*made, this, owner);
  return made;
}

ELVariable* ELTemplate::BindVariable(YASymbol* symbol, YAUpdateSource* owner) {
  auto* variable = dynamic_cast<ELVariable*>(symbol);
  const int type = ParameterTypeFor(kind);
  // A null symbol fails the cast and ends here too. Testing for type 0 separately keeps a switch
  // from adopting a variable that happens to report 0. All tests come before the attachment, so a
  // refused variable keeps the member it had.
  if (!variable || type == 0 || variable->GetSymbolType() != type) return nullptr;
  AttachTemplate(*variable, this, owner);
  return variable;
}

LibVariable* ELTemplate::CreateLibVariable() {
  LibVariable* made = nullptr;
  const int type = LibraryTypeFor(kind);
  // The value is made under the library name, which is also the name the link tree searches for
  // among a library object's children.
  if (type == YASymbol::kLibraryNumber)
    made = new LibDouble(libraryName.c_str());
  else if (type == YASymbol::kLibraryText)
    made = new LibString(libraryName.c_str());
  if (made) made->SetTemplate(this);
  return made;
}

LibVariable* ELTemplate::BindLibVariable(YASymbol* symbol) {
  auto* value = dynamic_cast<LibVariable*>(symbol);
  const int type = LibraryTypeFor(kind);
  if (!value || type == 0 || value->GetSymbolType() != type) return nullptr;
  // Rebinding replaces the value's earlier member, so for a value shared by several members the
  // last binding counts.
  value->SetTemplate(this);
  return value;
}
