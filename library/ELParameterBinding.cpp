// Filling the parameters' member and library-value records from the library classes.
#include "library/ELParameterBinding.h"

#include <vector>

#include "dataflow/ELVariable.h"
#include "library/ELTemplate.h"
#include "library/LibVariable.h"

namespace {

// Copies in index order, so the choices keep the order in which the member lists them; an empty
// Vector gives an empty result.
std::vector<CStringWithID> ToVector(const Vector<CStringWithID>& choices) {
  std::vector<CStringWithID> out;
  for (int i = 0; i < choices.n; ++i) out.push_back(choices[i]);
  return out;
}

// Options read with `mask`, or the selections; nothing for other kinds.
std::vector<CStringWithID> ChoicesOf(const ELTemplate& member, unsigned mask) {
  Vector<CStringWithID> choices;
  // Each call does nothing unless the member is of its own kind, so at most one of them fills the
  // list and the second cannot disturb the first.
  member.GetOptionChoices(choices, &mask);
  member.GetSelectorChoices(choices);
  return ToVector(choices);
}

// The value of a library number as an option mask; 0 for one no int holds.
unsigned MaskOf(double value) {
  // The open bounds lie one beyond the int range because the cast drops the fraction: 2147483647.5
  // still fits as 2147483647. NaN fails both comparisons and gives 0. A negative value keeps its
  // bit pattern, so -1.0 becomes a mask with all 32 bits set.
  if (!(value > -2147483649.0 && value < 2147483648.0)) return 0;
  return static_cast<unsigned>(static_cast<int>(value));
}

}  // namespace

ELMemberSettings MemberSettingsOf(const ELTemplate& member) {
  ELMemberSettings s;
  s.kind = member.kind;
  s.name = member.name;
  s.attributes = static_cast<unsigned>(member.flags);
  s.helpId = member.helpId;
  s.step = member.step;
  s.units = member.units;
  s.minimum = member.minimum;
  s.maximum = member.maximum;
  s.precision = member.precision;
  s.defaultValue = member.defaultValue;
  s.defaultText = member.defaultText;
  s.choices = ChoicesOf(member, static_cast<unsigned>(member.optionMask));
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
  if (const auto* text = dynamic_cast<const LibString*>(&value)) {
    out.text = text->text;
    for (int i = 0; i < text->list.n; ++i) out.textList.push_back(text->list[i]);
  }
  if (const ELTemplate* member = value.GetTemplate()) {
    out.memberKind = member->kind;
    out.memberDefaultText = member->defaultText;
    // Here the value itself is the mask, not the member's optionMask. A text value passes 0, which
    // leaves out an option of identifier 0.
    out.memberChoices = ChoicesOf(*member, number ? MaskOf(number->value) : 0);
  }
  return out;
}

namespace {

// Lets a null member through as a default record, so the callers need no test of their own.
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
  // The record is a local, so the pointer is good only for the duration of this call.
  variable.SetFromLibrary(&record, editable);
}
