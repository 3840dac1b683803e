// Filling the parameters' member and library-value records from the library classes.
#include "library/ELParameterBinding.h"

#include "dataflow/ELVariable.h"
#include "library/ELTemplate.h"
#include "library/LibVariable.h"

ELMemberSettings MemberSettingsOf(const ELTemplate& member) {
  ELMemberSettings s;
  s.name = member.name;
  s.attributes = static_cast<unsigned>(member.flags);
  s.helpId = member.helpId;
  s.step = member.step;
  s.units = member.units;
  s.minimum = member.minimum;
  s.maximum = member.maximum;
  s.precision = member.precision;
  s.defaultValue = member.defaultValue;
  return s;
}

ELLibraryValue LibraryValueOf(const LibVariable& value) {
  ELLibraryValue out;
  out.flags = static_cast<unsigned>(value.flags);
  const auto* number = dynamic_cast<const LibDouble*>(&value);
  out.isNumber = number != nullptr;
  if (number) {
    out.value = number->value;
    out.list = number->list;
  }
  return out;
}

namespace {

ELMemberSettings SettingsOrNone(const ELTemplate* member) {
  return member ? MemberSettingsOf(*member) : ELMemberSettings{};
}

}  // namespace

void AttachTemplate(ELVariable& variable, ELTemplate* member, YAUpdateSource* owner) {
  variable.AttachTemplate(member, SettingsOrNone(member), owner);
}

void BindTemplate(ELVariable& variable, ELTemplate* member) {
  variable.BindTemplate(member, SettingsOrNone(member));
}

void SetFromLibrary(ELVariable& variable, const LibVariable* value, int editable) {
  if (!value) return;
  const ELLibraryValue record = LibraryValueOf(*value);
  variable.SetFromLibrary(&record, editable);
}
