// Option lists, selection, switches, list cells and the archive form of the model choice parameter.
#include "dataflow/ELModel.h"

#include <memory>
#include <stdexcept>

#include "dataflow/ELDouble.h"
#include "dataflow/ELStringView.h"
#include "dataflow/EdListRow.h"
#include "dataflow/YAShell.h"
#include "platform/core/Archive.h"

using namespace ELModelFlags;

// Holds one selected text and its index in the option list that the mode bits name: text list,
// string array or identifier choices. Typed or picked texts come in through CheckUpdate and page
// keys through Notify; both reach SelectWholeText, which applies the choice, asks the owner and
// puts index and text back on refusal. SelectText and SelectIndex set a choice without asking. The
// flag word carries mode, switch, tick and Not Used state and is archived with the lists.
// CreateCells and ReleaseCells bind the parameter to a row and carry the icon's state over.
ELModel::ELModel() = default;

// An icon cell that went with its row has told the parameter already; one still
// in a row is unbound, so that the row never reports its end to a dead parameter.
ELModel::~ELModel() { ForgetIcon(); }

void ELModel::Init(const char* name, YAUpdateSource* owner, int id, const std::vector<std::string>* options,
                   std::uint32_t flags, int helpId) {
  SetName(name ? name : "");
  SetOwner(owner);
  SetId(id);
  // The flags must be in place before the rebuild, which reads the custom and ideal bits from
  // them.
  flags_ = flags;
  helpId_ = helpId;
  if (Has(TextList)) RebuildOptions(options, 0);
}

// The first mode bit that is set wins, in the order tested here. Without one the result is empty,
// which stands for free text.
std::vector<std::string> ELModel::GetOptionTexts() const {
  if (Has(TextList)) return list_;
  if (Has(StringArray)) return array_;
  std::vector<std::string> out;
  if (Has(IdChoices))
    for (const CStringWithID& c : choices_) out.push_back(c.text);
  return out;
}

void ELModel::RebuildOptions(const std::vector<std::string>* options, int notify) {
  SetFlag(UserChoice, false);
  list_ = options ? *options : std::vector<std::string>();
  // Both fixed entries go to the front, custom before ideal, so options A, B with both bits become
  // ideal, custom, A, B.
  if (Has(WithCustom)) list_.insert(list_.begin(), "custom");
  if (Has(WithIdeal)) list_.insert(list_.begin(), "ideal");
  // A current text that is still an option stays selected and only its index moves. Otherwise the
  // first entry is taken, or an empty text when the list is empty.
  for (std::size_t i = 0; i < list_.size(); ++i)
    if (list_[i] == GetText()) {
      index_ = static_cast<int>(i);
      return;
    }
  index_ = 0;
  TakeText(list_.empty() ? std::string() : list_[0]);
  if (notify) UpdateViews();
}

// Keeps the mode and the fixed entries, and leaves index and text as they are until something is
// selected again.
void ELModel::ResetOptions() {
  if (Has(TextList)) {
    list_.clear();
    if (Has(WithCustom)) list_.insert(list_.begin(), "custom");
    if (Has(WithIdeal)) list_.insert(list_.begin(), "ideal");
  } else if (Has(StringArray)) {
    array_.clear();
  }
}

void ELModel::ClearOptions() {
  if (!Has(TextList)) return;
  list_.clear();
  // Dropping the mode bit as well turns the parameter into free text unless another mode is set;
  // the current text stays.
  flags_ &= ~(TextList | WithCustom | WithIdeal);
}

void ELModel::AddOption(const char* text) {
  if (Has(TextList)) list_.push_back(text ? text : "");
}

void ELModel::SetArrayOptionCount(int n) {
  if (Has(StringArray) && n >= 0) array_.resize(static_cast<std::size_t>(n));
}

void ELModel::SetArrayOption(int i, const char* text) {
  if (!Has(StringArray)) return;
  if (i < 0 || i >= GetArrayOptionCount()) throw std::invalid_argument("ELModel::SetArrayOption");
  array_[static_cast<std::size_t>(i)] = text ? text : "";
}

// The index must lie inside the choices unless they are empty; both callers pass a found position
// or 0. A single choice leaves nothing to pick, so the parameter is editable only from two choices
// on.
void ELModel::SelectChoiceAt(int i) {
  index_ = i;
  TakeText(choices_.empty() ? std::string() : choices_[static_cast<std::size_t>(i)].text);
  UpdateViews();
  SetEditable(choices_.size() > 1 ? 1 : 0);
}

void ELModel::SetChoices(const CStringWithID* pairs, int count, int selectId) {
  flags_ = (flags_ & ~(TextList | StringArray)) | IdChoices;
  // A negative count is taken as 0 here and skips the loop below, which leaves no choices and an
  // empty text.
  choices_.assign(pairs, pairs + (count > 0 ? count : 0));
  int chosen = 0;
  for (int i = 0; i < count; ++i) {
    // With identifiers 5, 7, 9 a selectId of 7 gives position 1. A negative selectId keeps the
    // present text, but only when the user chose it. Without a match position 0 stays, and of
    // several matches the last one counts.
    const bool match =
        selectId >= 0 ? choices_[i].id == selectId : (Has(UserChoice) && choices_[i].text == GetText());
    if (match) chosen = i;
  }
  SelectChoiceAt(chosen);
}

void ELModel::SetChoicesFromStrings(const std::vector<std::string>& texts) {
  if (texts.empty()) return;
  std::vector<CStringWithID> pairs;
  // The position serves as identifier, and the -1 below lets a choice made by the user survive the
  // new list.
  for (std::size_t i = 0; i < texts.size(); ++i) pairs.emplace_back(static_cast<int>(i), texts[i]);
  SetChoices(pairs.data(), static_cast<int>(pairs.size()), -1);
}

void ELModel::SetOnOffChoices(int type, int selectId) {
  flags_ = (flags_ & ~(TextList | StringArray)) | IdChoices;
  if (type == 1)
    choices_ = {CStringWithID(0, "OFF"), CStringWithID(1, "ON")};
  else if (type == 2)
    choices_ = {CStringWithID(0, "disabled"), CStringWithID(1, "enabled")};
  // A negative or unknown selectId selects the first choice, so type 1 then shows OFF.
  int chosen = 0;
  for (std::size_t i = 0; i < choices_.size(); ++i)
    if (selectId >= 0 && choices_[i].id == selectId) chosen = static_cast<int>(i);
  SelectChoiceAt(chosen);
}

int ELModel::SetSelectionText(const char* text, int notify) { return SelectText(text ? text : "", notify); }

// Whole strings: a stored text may hold a NUL, and one cut short there would name no option (or another).
int ELModel::SelectText(const std::string& t, int notify) {
  // The mark is cleared even when the text is refused below, so callers that need it save the
  // flags first.
  SetFlag(UserChoice, false);
  // With options the text must equal one of them, and the first match gives the index; an unknown
  // text leaves index and text untouched. Free text is accepted as it is and does not move the
  // index.
  if (Has(Modes)) {
    const std::vector<std::string> options = GetOptionTexts();
    int found = -1;
    for (std::size_t i = 0; i < options.size() && found < 0; ++i)
      if (options[i] == t) found = static_cast<int>(i);
    if (found < 0) return 0;
    index_ = found;
  }
  TakeText(t);
  if (notify) UpdateViews();
  return 1;
}

void ELModel::TakeText(const std::string& text) {
  StoreText(text);
  UpdateViews();
}

int ELModel::SelectIndex(int index, int notify) {
  SetFlag(UserChoice, false);
  const std::vector<std::string> options = GetOptionTexts();
  if (!Has(Modes) || index < 0 || index >= static_cast<int>(options.size())) return 0;
  index_ = index;
  TakeText(options[static_cast<std::size_t>(index)]);
  if (notify) UpdateViews();
  return 1;
}

// Turns the identifier into a position, since index_ counts positions: with identifiers 5 and 7,
// asking for 7 selects index 1. An unknown identifier returns 0.
int ELModel::SelectById(int id) {
  for (std::size_t i = 0; i < choices_.size(); ++i)
    if (choices_[i].id == id) return SelectIndex(static_cast<int>(i), 1);
  return 0;
}

int ELModel::SelectByText(const char* text, int notify) { return SelectWholeText(text ? text : "", notify); }

// Whole strings, as a stored text is compared: an option holding a NUL is reached by stepping and from its
// view as well.
int ELModel::SelectWholeText(const std::string& text, int notify) {
  // The new choice has to be in place while the owner is asked, so the old one is kept here for
  // the way back.
  const int oldIndex = index_;
  const std::string oldText = GetText();
  const std::uint32_t oldFlags = flags_;
  if (!SelectText(text, 0)) {
    index_ = oldIndex;
    StoreText(oldText);
    return 0;
  }
  // SelectText has just cleared the user-choice mark; restoring the flags keeps the one that
  // StepSelection or CheckUpdate set before calling.
  flags_ = oldFlags;
  YAUpdateSource* owner = GetOwner();
  if (owner) {
    if (Has(TemplateSwitch)) owner->SwitchChanged(GetId(), 1, 0);
    if (!owner->CheckUpdate(GetId())) {
      index_ = oldIndex;
      StoreText(oldText);
      return 0;
    }
  }
  if (notify) UpdateViews();
  return 1;
}

int ELModel::StepSelection(int next) {
  if (!Has(Modes)) return 0;
  const std::vector<std::string> options = GetOptionTexts();
  // Steps do not wrap around: with three options, stepping on from index 2 gives 3 and is refused,
  // as is stepping back from 0.
  const int to = index_ + (next ? 1 : -1);
  if (to < 0 || to >= static_cast<int>(options.size())) return 0;
  SetFlag(UserChoice, true);
  return SelectWholeText(options[static_cast<std::size_t>(to)], 1);
}

// With identifiers 5 and 7 and index_ at 1 this returns 7, where GetCurrentIndex returns 1.
int ELModel::GetOptionIndex() const {
  if (Has(IdChoices)) {
    if (index_ >= 0 && index_ < static_cast<int>(choices_.size())) return choices_[index_].id;
    return -1;
  }
  return index_;
}

int ELModel::GetIconImage() const {
  if (Has(NoiseSwitch)) return Has(NoiseOff) ? ELIconImage::NoiseOff : ELIconImage::NoiseOn;
  if (Has(OnOffSwitch)) return Has(SwitchedOff) ? ELIconImage::SwitchOff : ELIconImage::SwitchOn;
  return ELIconImage::None;
}

void ELModel::SetNoiseSwitch(int on, int redraw) {
  // The flag stores the off state, so equality with !on means nothing changes, and the owner is
  // not notified again.
  if (Has(NoiseOff) == !on) return;
  // Set before the owner is notified, so that an owner reading the flags back sees the new state.
  SetFlag(NoiseOff, !on);
  if (GetOwner()) GetOwner()->Notify(GetId(), on ? 1 : 2, 0);
  if (icon_) icon_->SetImage(GetIconImage(), redraw);
}

void ELModel::SetOnOffSwitch(int on, int redraw) {
  if (Has(SwitchedOff) == !on) return;
  SetFlag(SwitchedOff, !on);
  if (GetOwner()) GetOwner()->Notify(GetId(), on ? 3 : 4, 0);
  if (icon_) icon_->SetImage(GetIconImage(), redraw);
}

void ELModel::SetChecked(int on) {
  SetFlag(Ticked, on != 0);
  UpdateViews();
}

void ELModel::AttachView(ELStringView* view) {
  if (!view) return;
  YAStringSource::AttachView(view);
  view->SetEditable(Has(Editable) ? 1 : 0);
}

int ELModel::SetUnused(int notUsed, int update) {
  if (notUsed && !Has(NotUsed)) {
    SetFlag(NotUsed, true);
    // index_ is left alone while the text reads Not Used; leaving the state selects that index
    // again.
    SetText(kNotUsedText);
    if (update) UpdateViews();
  } else if (!notUsed && Has(NotUsed)) {
    SetFlag(NotUsed, false);
    SelectIndex(index_, update);
  }
  return 1;
}

void ELModel::SetHelpId(int id) {
  // Kept here too, because the parameter may have no row now; CreateCells hands it to the next
  // one.
  helpId_ = id;
  if (GetRow()) GetRow()->helpId = id;
}

void ELModel::SetVisible(int show) {
  if (GetRow()) GetRow()->SetVisible(show);
}

void ELModel::SetEditable(int editable) {
  // The flag is kept for views attached later, which take it in AttachView.
  SetFlag(Editable, editable != 0);
  for (ELStringView* v = FirstView(); v; v = v->next) v->SetEditable(editable);
}

int ELModel::GetValueText(std::string* out) {
  if (out) *out = GetText();
  return 1;
}

void ELModel::Mark(int mark) {
  if (mark == 1) SetFlag(TemplateSwitch, true);
}

void ELModel::Broadcast(int code, int arg) {
  // A hidden parameter ignores broadcasts, so its switches keep their state.
  if (!IsVisible()) return;
  // Shown and active, hidden, or shown and not active; redrawn.
  auto icon = [this](int shown, int active) {
    if (!icon_) return;
    icon_->SetShown(shown);
    icon_->SetActive(active);
    icon_->Redraw();
  };
  switch (code) {
    case ELBroadcast::SwitchIcons:
      if (!Has(NoiseSwitch)) break;
      // The switch goes back to on whether the icon is being shown or hidden. Redraw is 0 because
      // the icon is redrawn once below, after its shown and active states are set.
      SetNoiseSwitch(1, 0);
      icon(arg ? 1 : 0, arg ? 1 : 0);
      break;
    case ELBroadcast::SwitchesEnable:
      if (!Has(NoiseSwitch)) break;
      SetNoiseSwitch(arg ? 1 : 0, 0);
      icon(1, arg ? 1 : 0);
      break;
    case ELBroadcast::OnOffIcons:
      if (!Has(OnOffSwitch)) break;
      SetOnOffSwitch(1, 0);
      icon(arg ? 1 : 0, arg ? 1 : 0);
      break;
    default:
      break;
  }
}

void ELModel::CreateCells(EdListRow* row) {
  if (!row) return;
  BeginCells(row);
  auto cell = std::make_unique<ELStringSubItem>(1);
  // The row takes ownership of the cell, so the plain pointer is fetched before the move and used
  // only if the row accepted the cell.
  ELStringSubItem* view = cell.get();
  if (row->AddSubItem(std::move(cell))) {
    view->SetSource(this, 1);
    view->SetCellFlags(view->GetCellFlags() | EdListSubItem::kValueCell);
    view->SetEditable(Has(Editable));
    AttachView(view);
  }
  if (Has(NoiseSwitch | OnOffSwitch)) {
    auto icon = std::make_unique<ELIconSubItem>(2);
    icon->Bind(this, 2, row);
    icon->SetImage(GetIconImage(), 0);
    // These bits come from ReleaseCells or from the archive; they are cleared below once they have
    // been applied.
    icon->SetShown(Has(IconWasShown));
    icon->SetActive(Has(IconWasActive));
    icon_ = icon.get();
    row->AddSubItem(std::move(icon));
  }
  flags_ &= ~(IconWasShown | IconWasActive);
  row->helpId = helpId_;
}

void ELModel::ReleaseCells() {
  if (icon_) {
    // The icon's state must be read before the row deletes its cells, and the row pointer is
    // dropped last because the steps between still need it.
    SetFlag(IconWasShown, icon_->IsShown());
    SetFlag(IconWasActive, icon_->IsActive());
    ForgetIcon();
  }
  ReleaseCellViews();
  if (EdListRow* row = GetRow()) {
    row->DeleteSubItems();
    row->helpId = 0;
  }
  SetRow(nullptr);
}

int ELModel::GetEditKind() { return Has(Modes) ? 2 : 1; }

// Appends to the list without emptying it, and returns the current index, or -1 for free text.
int ELModel::GetChoiceTexts(std::vector<std::string>* list) {
  if (!Has(Modes)) return -1;
  if (list)
    for (const std::string& t : GetOptionTexts()) list->push_back(t);
  return index_;
}

int ELModel::CheckUpdate(int tag) {
  if (tag != 1) return 1;
  ELStringView* view = FindActiveView();
  if (!view) return 0;
  std::string text;
  view->GetText(&text);
  // An unchanged text counts as accepted without asking the owner.
  if (text == GetText()) return 1;
  const std::uint32_t before = flags_;
  // Set before the selection so that SelectWholeText saves and restores it with the other flags; a
  // refusal puts back the earlier flags below.
  SetFlag(UserChoice, true);
  if (SelectWholeText(text, 1)) {
    if (GetRow()) GetRow()->SetExpanded(1);
    return 1;
  }
  flags_ = before;
  return 0;
}

int ELModel::Notify(int tag, int kind, int arg) {
  if (tag == 1 && kind == 1) {
    if (arg == ELKey::PageUp) return StepSelection(0);
    if (arg == ELKey::PageDown) return StepSelection(1);
    return 0;
  }
  if (tag == 1 && kind == 3) {
    SetFlag(Ticked, arg != 0);
    if (GetOwner()) GetOwner()->Notify(GetId(), 3, arg);
    return 0;
  }
  if (tag == 2 && kind == 2) {
    if (Has(NoiseSwitch)) {
      // A click toggles: with the off bit set the argument is 1, which switches on.
      SetNoiseSwitch(Has(NoiseOff) ? 1 : 0, 1);
      return 1;
    }
    if (Has(OnOffSwitch)) {
      SetOnOffSwitch(Has(SwitchedOff) ? 1 : 0, 1);
      return 1;
    }
  }
  return 0;
}

void ELModel::Serialize(platform::Archive& ar, std::string* stray) {
  if (ar.IsStoring()) {
    ar.WriteUInt16(kArchiveVersion);
    ar.WriteUInt32(flags_);
    ar.WriteString(GetText());
    ar.WriteString(GetName());
    ar.WriteInt32(index_);
    ar.WriteInt32(helpId_);
    ar.WriteString(GetLabel());
    ar.WriteStringList(list_);
    ar.WriteStringList(array_);
    // The pairs are written only in this mode, so reading has to know the flags before it decides
    // whether to expect them.
    if (Has(IdChoices)) {
      ar.WriteInt32(static_cast<std::int32_t>(choices_.size()));
      for (CStringWithID& c : choices_) c.Serialize(ar);
    }
    return;
  }
  if (stray) stray->clear();
  const int version = ar.ReadUInt16();
  const std::uint32_t flags = ar.ReadUInt32();
  std::string text = ar.ReadString();
  std::string name = ar.ReadString();
  const int index = ar.ReadInt32();
  const int helpId = ar.ReadInt32();
  // The version tells which fields exist: a version 2 record has the string array but neither
  // label nor pairs. Reading must follow the order of writing above.
  std::string label = version >= 3 ? ar.ReadString() : std::string();
  std::vector<std::string> list = ar.ReadStringList();
  std::vector<std::string> array = version >= 2 ? ar.ReadStringList() : std::vector<std::string>();
  std::vector<CStringWithID> choices;
  if (version >= 4 && (flags & IdChoices)) {
    // Each pair takes at least its identifier and a length byte.
    const std::size_t n = ar.CheckCount(ar.ReadInt32(), 5);
    choices.resize(n);
    for (CStringWithID& c : choices) c.Serialize(ar);
  }
  // Nothing changes until the whole record was read.
  flags_ = flags;
  SetName(name.c_str());
  index_ = index;
  helpId_ = helpId;
  SetLabel(label.c_str());
  list_ = std::move(list);
  array_ = std::move(array);
  // Older records hold no pairs, so the choices already present stay and the stored text is looked
  // up among them.
  if (version >= 4) choices_ = std::move(choices);
  const std::uint32_t keep = flags_ & NotUsed;
  if (!Has(NotUsed)) {
    // With options the text decides and the index follows it: a stored index 3 with a text found
    // at position 1 ends as 1.
    if (!SelectText(text, 0)) FallBackToDefaultChoice("\"" + text + "\"", stray);
  } else {
    StoreText(text);
    // The text is "Not Used"; the index is the choice shown again on leaving it.
    const int count = CountOptions();
    if (Has(Modes) && count > 0 && (index_ < 0 || index_ >= count))
      FallBackToDefaultChoice("number " + std::to_string(index_), stray);
  }
  flags_ = (flags_ & ~NotUsed) | keep;
}

// A stored text that is no option (or a stored index outside the options) would
// leave index and text naming different choices, and the next save and reopen
// would flip the setting: the first option, the one a fresh parameter shows,
// is taken instead, and the user is told.
namespace {

// The stored part arrives already quoted, or as a phrase such as number 7, so no quotes are added
// around it.
std::string StrayChoiceText(const std::string& stored, const std::string& name, const std::string& used) {
  return "The stored choice " + stored + " of \"" + name + "\" is not one of its options; \"" + used +
         "\" is used instead.";
}

}  // namespace

void ELModel::FallBackToDefaultChoice(const std::string& stored, std::string* stray) {
  const std::vector<std::string> options = GetOptionTexts();
  const std::string fallback = options.empty() ? std::string() : options.front();
  index_ = 0;
  // While Not Used is shown only the remembered index is reset, and the text stays.
  if (!Has(NotUsed)) StoreText(fallback);
  SetFlag(UserChoice, false);
  // The options come from the same record: with none there was nothing to
  // choose, and a text left over from an earlier option list says nothing.
  if (options.empty()) return;
  if (stray)
    *stray = stored;
  else
    ShowTextMessage(StrayChoiceText(stored, GetName(), fallback));
}

// Texts arrive in quotes and are compared that way; a stray index such as number 7 has none and is
// therefore reported. An empty string is not filtered out here, so the caller tests for it first.
void ELModel::ReportStrayChoice(const std::string& stray) const {
  // The owner's own options may hold the stored text after all (only the stored list was damaged): the
  // choice is then the one stored, and there is nothing to tell.
  if (stray == "\"" + GetText() + "\"") return;
  ShowTextMessage(StrayChoiceText(stray, GetName(), GetText()));
}
