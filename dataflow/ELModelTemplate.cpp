// The model choice parameter bound to a text, options or selector member, and its library values.
#include <string>

#include "dataflow/ELModel.h"

using namespace ELModelFlags;

namespace {

// Fills a model choice from its bound member's settings and from library values. The member kind
// that InitFlagsFromTemplate or BindTemplate stores later decides what SetFromLibrary accepts:
// texts for a text member, numbers for the two kinds with a choice list. Choices, index and text
// are shared by these paths, and each path puts its choice list in place before it sets a text.
constexpr int kTextMember = 2;
constexpr int kOptionsMember = 3;
constexpr int kSelectorMember = 4;

bool HasChoices(int kind) { return kind == kOptionsMember || kind == kSelectorMember; }

// The value of a library number as a choice identifier; 0 for one no int holds.
int IdentifierOf(double value) {
  // Converting a double outside int's range is undefined, so the bounds come first. They are
  // exclusive because the cast truncates: 2147483647.9 still fits as 2147483647. The negated test
  // also sends NaN to 0.
  if (!(value > -2147483649.0 && value < 2147483648.0)) return 0;
  return static_cast<int>(value);
}

}  // namespace

void ELModel::TakeMemberChoices(const ELMemberSettings& settings) {
  // Only the list mode changes; other bits, such as Editable, stay as they are.
  flags_ = (flags_ & ~(TextList | StringArray)) | IdChoices;
  choices_ = settings.choices;
}

void ELModel::InitFlagsFromTemplate(const ELMemberSettings& settings) {
  SetName(settings.name.c_str());
  memberKind_ = settings.kind;
  flags_ = 0;
  if (settings.attributes & ELMemberAttr::Noise) flags_ |= NoiseSwitch;
  if (settings.attributes & ELMemberAttr::OnOff) flags_ |= OnOffSwitch;
  if (settings.attributes & ELMemberAttr::Input) flags_ |= Editable;
  SetHelpId(settings.helpId);
  if (settings.kind == kTextMember) {
    choices_.clear();
    index_ = 0;
    SetText(settings.defaultText.c_str());
  } else if (HasChoices(settings.kind)) {
    TakeMemberChoices(settings);
    index_ = 0;
    SetText(choices_.empty() ? "" : choices_.front().text.c_str());
  }
  UpdateViews();
}

void ELModel::BindTemplate(ELTemplate* member, const ELMemberSettings& settings) {
  // Binding the same member again changes nothing, even when the settings differ.
  if (member == GetTemplate()) return;
  SetTemplate(member);
  memberKind_ = settings.kind;
  SetFlag(Editable, true);
  if (HasChoices(settings.kind)) {
    TakeMemberChoices(settings);
    // The present text is looked up before SetText replaces it. The last equal entry wins, and
    // without a match entry 0 is taken.
    int chosen = 0;
    for (std::size_t i = 0; i < choices_.size(); ++i)
      if (choices_[i].text == GetText()) chosen = static_cast<int>(i);
    index_ = chosen;
    SetText(choices_.empty() ? "" : choices_[static_cast<std::size_t>(chosen)].text.c_str());
  } else if (settings.kind == kTextMember && !Has(UserChoice)) {
    // Reached only while UserChoice is clear, so a text marked that way outlives the rebinding.
    SetText(settings.defaultText.c_str());
  }
  UpdateViews();
}

void ELModel::SetFromLibrary(const ELLibraryValue* value, int editable) {
  if (!value) return;
  const bool list = (value->flags & ELLibraryValue::kList) != 0;
  if (memberKind_ == kTextMember) {
    // A number leaves a text member wholly unchanged, its editable state included.
    if (value->isNumber) return;
    if (list && !value->textList.empty()) {
      // The texts carry no identifiers of their own, so each gets its position, counted from 0.
      std::vector<CStringWithID> pairs;
      for (std::size_t i = 0; i < value->textList.size(); ++i)
        pairs.emplace_back(static_cast<int>(i), value->textList[i]);
      flags_ = (flags_ & ~(TextList | StringArray)) | IdChoices;
      choices_ = pairs;
      const bool withDefault = (value->flags & ELLibraryValue::kListHasDefault) != 0;
      SetSelectionText(withDefault ? value->text.c_str() : value->textList.front().c_str(), 1);
    } else {
      // A single text is free text, whatever list an earlier model gave.
      flags_ &= ~Modes;
      choices_.clear();
      const bool omitted = (value->flags & ELLibraryValue::kOmitted) != 0;
      SetSelectionText(omitted ? value->memberDefaultText.c_str() : value->text.c_str(), 1);
    }
    // Only the lowest bit counts: 2 gives 0 here.
    SetEditable(editable & 1);
    return;
  }
  if (!HasChoices(memberKind_) || !value->isNumber) return;
  flags_ = (flags_ & ~(TextList | StringArray)) | IdChoices;
  choices_ = value->memberChoices;
  // A selector's value picks the last choice of that identifier, an options
  // value the first choice.
  std::size_t chosen = 0;
  if (memberKind_ == kSelectorMember) {
    // For identifiers 3, 5, 3 a value of 3 ends at index 2. Without a match the first choice
    // stays.
    const int id = IdentifierOf(value->value);
    for (std::size_t i = 0; i < choices_.size(); ++i)
      if (choices_[i].id == id) chosen = i;
  }
  SetSelectionText(choices_.empty() ? "" : choices_[chosen].text.c_str(), 1);
  // The editable argument has no say for a numeric value.
  SetEditable(1);
}
