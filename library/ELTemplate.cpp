// Template members: their records, kind names, choice lists, option texts and selection tests.
#include "library/ELTemplate.h"

#include <cmath>
#include <string_view>

#include "foundation/SymbolParser.h"
#include "library/ELObjTemplate.h"
#include "library/TemplateRecordError.h"
#include "platform/core/Archive.h"

namespace {

// The fewest bytes a record can take (every string empty, every count 0),
// which bounds a count before anything is built for it.
constexpr std::size_t kMinOptionRecord = 2 + 4 + 4 + 1 + 1;
// One byte more than an option record, 13 against 12, because a selection carries three strings
// where an option has two.
constexpr std::size_t kMinSelectionRecord = 2 + 4 + 4 + 1 + 1 + 1;

// A value of a library text or an option word as an integer bit set; values
// outside the int range (and NaN) keep no bits rather than wrap.
std::int64_t Truncated(double value) {
  // The limit lies just under 2^63 (about 9.223e18), so the cast below cannot overflow. The test
  // is negated so that NaN, which fails the comparison, also ends here.
  if (!(std::fabs(value) < 9.2e18)) return 0;
  return static_cast<std::int64_t>(value);
}

// Calls f with each ';'-separated piece in order, up to the first empty one;
// stops early when f answers true, and says whether it did.
template <class F>
bool AnyPiece(const std::string& names, F&& f) {
  std::string_view rest(names);
  while (!rest.empty()) {
    const std::size_t cut = rest.find(';');
    const std::string_view piece = rest.substr(0, cut);
    // "A;;B" therefore visits only A, and a list starting with ';' visits nothing. A trailing ';'
    // does no harm: after "A;" the rest is empty and the loop ends.
    if (piece.empty()) return false;
    if (f(std::string(piece))) return true;
    if (cut == std::string_view::npos) return false;
    rest.remove_prefix(cut + 1);
  }
  return false;
}

}  // namespace

// Storing and loading must go through the fields in the same order, since the record has no field
// tags. The identifier comes before the index here, while a selection starts with its index.
void ELOption::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kTemplateRecordVersion);
    ar.WriteInt32(identifier);
    ar.WriteInt32(index);
    ar.WriteString(valueName);
    ar.WriteString(text);
    return;
  }
  ar.ReadInt16();  // version: not checked
  identifier = ar.ReadInt32();
  index = ar.ReadInt32();
  valueName = ar.ReadString();
  text = ar.ReadString();
}

// valueIdentifier is not part of the record; ELTemplate::Serialize sets it after this returns.
void ELSelection::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kTemplateRecordVersion);
    ar.WriteInt32(index);
    ar.WriteInt32(searchOrder);
    ar.WriteString(requiredNames);
    ar.WriteString(text);
    ar.WriteString(excludedNames);
    return;
  }
  ar.ReadInt16();  // version: not checked
  index = ar.ReadInt32();
  searchOrder = ar.ReadInt32();
  requiredNames = ar.ReadString();
  text = ar.ReadString();
  excludedNames = ar.ReadString();
}

// Each test looks for a single counterexample and stops at the first. With required "A;B" and
// excluded "C", a defined C or an undefined A or B gives 0. An empty list yields no
// counterexample, so a selection with both lists empty holds for every model.
int ELSelection::ConditionsHold(SymbolParser& parser) const {
  if (AnyPiece(excludedNames, [&](const std::string& n) { return parser.IsDefined(n.c_str()); })) return 0;
  if (AnyPiece(requiredNames, [&](const std::string& n) { return !parser.IsDefined(n.c_str()); })) return 0;
  return 1;
}

ELTemplate::ELTemplate() = default;
ELTemplate::~ELTemplate() = default;

void ELTemplate::Serialize(platform::Archive& ar) { Serialize(ar, 0); }

// Storing and loading mirror each other field by field, and each list follows its own count.
// Loading appends to the option and selection lists without clearing them, so it expects a newly
// made member. The depth grows by one for each level of case blocks.
void ELTemplate::Serialize(platform::Archive& ar, int depth) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kTemplateRecordVersion);
    ar.WriteDouble(defaultValue);
    ar.WriteDouble(step);
    ar.WriteDouble(maximum);
    ar.WriteDouble(minimum);
    ar.WriteInt32(flags);
    ar.WriteInt32(optionMask);
    ar.WriteInt32(helpId);
    ar.WriteInt32(icon);
    ar.WriteInt32(precision);
    ar.WriteInt32(kind);
    ar.WriteString(defaultText);
    ar.WriteString(libraryName);
    ar.WriteString(name);
    ar.WriteString(units);
    ar.WriteInt32(options.count);
    for (ELOption* o = options.head; o; o = o->next) o->Serialize(ar);
    ar.WriteInt32(selections.count);
    for (ELSelection* s = selections.head; s; s = s->next) s->Serialize(ar);
    // A member without case blocks stores a count of 0, and loading turns that back into a null
    // list.
    ar.WriteInt32(cases ? cases->Count() : 0);
    if (cases)
      for (ELObjTemplate* c = cases->head; c; c = c->next) c->Serialize(ar, depth + 1);
    return;
  }
  ar.ReadInt16();  // version: not checked
  defaultValue = ar.ReadDouble();
  step = ar.ReadDouble();
  maximum = ar.ReadDouble();
  minimum = ar.ReadDouble();
  flags = ar.ReadInt32();
  optionMask = ar.ReadInt32();
  helpId = ar.ReadInt32();
  icon = ar.ReadInt32();
  precision = ar.ReadInt32();
  kind = ar.ReadInt32();
  defaultText = ar.ReadString();
  libraryName = ar.ReadString();
  name = ar.ReadString();
  units = ar.ReadString();

  const std::size_t optionCount = ar.CheckCount(ar.ReadInt32(), kMinOptionRecord);
  for (std::size_t i = 0; i < optionCount; ++i) {
    // Appended before it is read, so the list already holds it if reading throws. The error label
    // counts from 1 and uses the value name, which is still empty if the failure came before that
    // string.
    ELOption* option = options.Append(new ELOption);
    try {
      option->Serialize(ar);
    } catch (const platform::ArchiveError& e) {
      RethrowInRecord(e, RecordLabel("option", static_cast<int>(i) + 1, option->valueName));
    }
  }

  const std::size_t selectionCount = ar.CheckCount(ar.ReadInt32(), kMinSelectionRecord);
  for (std::size_t i = 0; i < selectionCount; ++i) {
    ELSelection* selection = selections.Append(new ELSelection);
    try {
      selection->Serialize(ar);
    } catch (const platform::ArchiveError& e) {
      RethrowInRecord(e, RecordLabel("selection", static_cast<int>(i) + 1, {}));
    }
    // The file has no value identifiers; a selection stands for its position,
    // which is what the case blocks of a selector switch are written against.
    selection->valueIdentifier = static_cast<std::int32_t>(i);
  }

  const std::size_t caseCount = ar.CheckCount(ar.ReadInt32(), ELObjTemplate::kMinRecordBytes);
  // Returning before the depth test lets a member at the deepest permitted level load as long as
  // it has no case blocks of its own.
  if (caseCount == 0) return;
  // Tested before any block is made, so a file with endless nesting is stopped by the limit and
  // not by running out of stack.
  if (depth + 1 > kMaxTemplateNesting)
    ar.Fail("case blocks nested more than " + std::to_string(kMaxTemplateNesting) + " deep");
  cases = std::make_unique<SimpleNameList<ELObjTemplate>>();
  for (std::size_t i = 0; i < caseCount; ++i) {
    ELObjTemplate* block = cases->Append(new ELObjTemplate);
    try {
      block->Serialize(ar, depth + 1);
    } catch (const platform::ArchiveError& e) {
      RethrowInRecord(e, RecordLabel("case block", static_cast<int>(i) + 1, block->name));
    }
  }
}

const char* ELTemplate::KindName(int kind) {
  switch (kind) {
    case kDouble:
      return "double";
    case kString:
      return "string";
    case kOptions:
      return "options";
    case kSelector:
      return "selector";
    case kSwitch:
      return "switch";
    default:
      return "UNKNOWN - ERROR";
  }
}

std::string ELTemplate::KindName() const { return KindName(kind); }

void ELTemplate::GetOptionChoices(Vector<CStringWithID>& choices, const unsigned* mask) const {
  if (kind != kOptions) return;
  const bool anyMask = mask && *mask != 0;
  int included = 0;
  // The choices are counted first because the vector is sized before it is filled. This condition
  // and the one in the second loop must stay exact opposites, or the entries and the size
  // disagree. Identifiers 0, 1 and 2 give two choices with mask 0 and three with mask 1.
  for (const ELOption* o = options.head; o; o = o->next)
    if (o->identifier != 0 || anyMask) ++included;
  choices.dimension(included);
  int at = 0;
  for (const ELOption* o = options.head; o; o = o->next) {
    if (o->identifier == 0 && !anyMask) continue;
    choices[at].text = o->text;
    choices[at].id = o->identifier;
    ++at;
  }
}

void ELTemplate::GetSelectorChoices(Vector<CStringWithID>& choices) const {
  if (kind != kSelector) return;
  // The size comes from the stored count while the loop follows the links, so the two must agree.
  choices.dimension(selections.count);
  int at = 0;
  for (const ELSelection* s = selections.head; s; s = s->next, ++at) {
    choices[at].text = s->text;
    choices[at].id = s->valueIdentifier;
  }
}

ELSelection* ELTemplate::FindSelection(int searchOrder) const {
  // If two selections share a search order, the one earlier in the list is returned; null means
  // that no selection has it.
  for (ELSelection* s = selections.head; s; s = s->next)
    if (s->searchOrder == searchOrder) return s;
  return nullptr;
}

// Builds the text in list order, not bit order. With options A=1, B=2 and C=4, the value 3 gives
// "A + B" and returns 1. The value 9 gives "A" and returns 0, because no option accounts for bit
// 8.
int ELTemplate::OptionsText(std::string& text, double value) const {
  if (kind != kOptions) return 0;
  const std::int64_t v = Truncated(value);
  text.clear();
  std::int64_t collected = 0;
  for (const ELOption* o = options.head; o; o = o->next) {
    // Zero has no bits to match, so an option of identifier 0 is named here. The result is 1 for
    // zero even when there is no such option, as nothing is left unaccounted for.
    if (v == 0 && o->identifier == 0) text += o->valueName;
    // Going through the unsigned type keeps an identifier that uses bit 31 from spreading its sign
    // into the upper half of the 64-bit value.
    const std::int64_t bits = static_cast<std::uint32_t>(o->identifier);
    if ((v & bits) != 0) {
      if (collected != 0) text += " + ";
      text += o->valueName;
      // All bits of the option are collected, even if the value shares only some of them. An
      // option of identifier 3 is named for the value 1, but the result is then 0 because 3
      // differs from 1.
      collected |= bits;
    }
  }
  return collected == v ? 1 : 0;
}
