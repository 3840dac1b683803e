// Numeric parameter: library values, template members, overrides, switches, Not Used, broadcasts and list
// cells.
#include <memory>

#include "dataflow/ELDouble.h"
#include "dataflow/ELStringView.h"
#include "dataflow/EdListRow.h"

using namespace ELDoubleFlags;

// Takes one of three routes: a non-empty list becomes the choices, a defaulted or omitted entry
// falls back to memberDefault_, and anything else supplies the library's scalar. A null or
// non-numeric entry leaves the parameter untouched. Each route sets reference_ too, because
// SetOverride(0) later restores the value from it.
void ELDouble::SetFromLibrary(const ELLibraryValue* lib, int editable) {
  if (!lib || !lib->isNumber) return;
  flags_ &= ~(NotUsed | UserOverride | Editable | FromLibrary | HasChoices);

  if ((lib->flags & ELLibraryValue::kList) && lib->list.n > 0) {
    flags_ |= HasChoices | FromLibrary | Editable;
    SetEditable(1);
    // The list must be in place before the default is chosen, since both the lookup and data[0]
    // read allowed_. The n > 0 test above is what makes data[0] valid.
    allowed_ = lib->list;
    // Without the default flag the library's scalar is stale: the list's head wins.
    const double chosen =
        (lib->flags & ELLibraryValue::kListHasDefault) ? NearestAllowedValue(lib->value) : allowed_.data[0];
    reference_ = chosen;
    SetValue(chosen, 1);
    return;
  }
  if (lib->flags & (ELLibraryValue::kDefaultTaken | ELLibraryValue::kOmitted)) {
    reference_ = value_ = memberDefault_;
    // Where omission is allowed the parameter turns Not Used and the member default waits in
    // value_. Otherwise control falls through and the same default is set as an ordinary value,
    // without FromLibrary.
    if (Has(OmitAllowed)) {
      SetUnused(1, 1, 0);
      SetEditable(editable & 1);
      return;
    }
  } else {
    reference_ = lib->value;
    flags_ |= FromLibrary;
  }
  SetValue(reference_, 1);
  SetEditable(editable & 1);
}

// Old choices and origin flags go first, because SetFromOptionRecord may set them again from the
// record. The unset state is applied last, so it decides whether the value just stored shows as
// Not Used.
void ELDouble::SetFromParamValue(const ELValueRecord* record, int notify) {
  if (!record) return;
  if (Has(HasChoices)) allowed_.dimension(0);
  flags_ &= ~(NotUsed | FromLibrary | HasChoices);
  if (record->flags & ELValueRecord::kHoldsValue) {
    SetFromOptionRecord(record, notify);
  } else {
    SetValue(record->value, notify);
    if (!Has(Editable)) SetEditable(1);
  }
  if (Has(OmitAllowed)) SetUnused((record->flags & ELValueRecord::kUnset) ? 1 : 0, 1, 0);
}

// A filled table makes the parameter an editable choice, while a single value makes it read-only.
// In both cases the result goes through reference_, so an override can be undone later.
void ELDouble::SetFromOptionRecord(const ELValueRecord* record, int notify) {
  if (!record) return;
  // An empty table offers nothing to pick: the record's value stands alone.
  if ((record->flags & ELValueRecord::kTable) && record->table.n > 0) {
    flags_ &= ~NotUsed;
    flags_ |= Editable | FromLibrary | HasChoices;
    SetEditable(1);
    allowed_ = record->table;
    reference_ =
        (record->flags & ELValueRecord::kSelected) ? NearestAllowedValue(record->selected) : allowed_.data[0];
  } else {
    reference_ = record->value;
    if (Has(Editable)) SetEditable(0);
    flags_ &= ~Editable;
    flags_ |= FromLibrary;
  }
  SetValue(reference_, notify);
}

// Rebuilds the whole flag word from the member's attributes, so earlier state such as NotUsed,
// UserOverride or SwitchedOff is lost. The flags must be stored before TakeMemberValue runs,
// because SetUnused does nothing until OmitAllowed is set.
void ELDouble::InitFlagsFromTemplate(const ELMemberSettings& m) {
  namespace A = ELMemberAttr;
  SetName(m.name.c_str());
  const unsigned a = m.attributes;
  std::uint32_t f = 0;
  if (a & A::Int) f |= Integer;
  if (a & A::NonZero) f |= NonZero;
  if (a & A::Min) f |= MinInclusive;
  if (a & A::GtMin) f |= MinExclusive;
  if (a & A::Max) f |= MaxInclusive;
  if (a & A::LtMax) f |= MaxExclusive;
  if (a & A::EngMult) f |= EngMultipliers | PrefixInUnits;
  if (a & A::OmitOk) f |= OmitAllowed;
  if (a & A::Multiples) f |= StepToMultiples;
  if (a & A::Noise) f |= NoiseSwitch;
  if (a & A::OnOff) f |= OnOffSwitch;
  if (a & A::AutoPrec) f |= AutoPrecision;
  if (a & A::Input) f |= Editable;
  flags_ = f;
  minimum_ = m.minimum;
  maximum_ = m.maximum;
  // Increment and ratio both come from m.step; the attribute bits decide which rule receives it.
  if (a & A::Inc) SetStepIncrement(m.step);
  if (a & A::Ratio) SetStepRatio(m.step);
  format_ = static_cast<std::uint32_t>(m.precision);
  units_ = m.units;
  helpId_ = m.helpId;
  reference_ = m.defaultValue;
  memberDefault_ = m.defaultValue;
  DetachAllViews();
  SetEditable(Has(Editable));
  TakeMemberValue(m);
}

// A lighter change than InitFlagsFromTemplate: limits, units and step rule stay, and only
// editability, omission, precision and help follow the new member. Binding the same member again
// returns at once, which keeps the current value.
void ELDouble::BindTemplate(ELTemplate* member, const ELMemberSettings& m) {
  namespace A = ELMemberAttr;
  if (member == GetTemplate()) return;
  SetTemplate(member);
  memberDefault_ = m.defaultValue;
  flags_ &= ~(Editable | OmitAllowed | NotUsed);
  if (m.attributes & A::OmitOk) flags_ |= OmitAllowed;
  if (m.attributes & A::Input) flags_ |= Editable;
  if (m.attributes & A::AutoPrec) flags_ |= AutoPrecision;
  helpId_ = m.helpId;
  SetEditable(Has(Editable));
  // The member's default must not replace a value that came from the library or the user.
  if (!Has(FromLibrary | UserOverride)) TakeMemberValue(m);
}

// An omittable member starts as Not Used with its default already in value_, so a later
// SetUnused(0, ...) brings that default into use.
void ELDouble::TakeMemberValue(const ELMemberSettings& m) {
  if (m.attributes & ELMemberAttr::OmitOk) {
    value_ = m.defaultValue;
    SetUnused(1, 0, 0);
  } else {
    SetValue(m.defaultValue, 0);
  }
}

// Besides Not Used, a library value counts as omitted under OmitUnlessOverridden until the user
// overrides it.
int ELDouble::IsOmitted() const {
  return Has(NotUsed) || (Has(OmitUnlessOverridden) && Has(FromLibrary) && !Has(UserOverride));
}

// While OverrideActive is set, a choice parameter is typed and stepped like a free number, as
// GetEditKind and StepTarget both test the flag. Example: with reference_ 50 and an override of
// 75, switching off puts value_ back to 50.
void ELDouble::SetOverride(int on, int update) {
  if (Has(OverrideActive) == (on != 0)) return;
  if (on) {
    flags_ |= OverrideActive;
    // A choice may have been picked since reference_ was last set, so the current pick is saved as
    // the value to return to.
    if (Has(HasChoices)) reference_ = value_;
    SetEditable(1);
    SetTextColor(ELColours::Blue);
  } else {
    flags_ &= ~OverrideActive;
    value_ = reference_;
    SetEditable(Has(HasChoices) ? 1 : 0);
    SetTextColor(ELColours::WindowText);
    // The owner is told after value_ is restored, so it sees the reference value and not the
    // override.
    if (GetOwner()) GetOwner()->CheckUpdate(GetId());
    FormatText();
  }
  if (update) UpdateViews();
}

// The computed value takes over from a user override: OverrideActive goes and the text turns red,
// but UserOverride stays, so ApplyUserOverride can put reference_ back in force.
void ELDouble::SetComputedValue(double value, int notify) {
  flags_ |= Computed;
  if (Has(UserOverride)) {
    flags_ &= ~OverrideActive;
    SetTextColor(ELColours::Red);
  }
  SetValue(value, notify);
}

void ELDouble::ApplyUserOverride(int notify) {
  flags_ |= Computed;
  if (Has(UserOverride)) {
    flags_ |= OverrideActive;
    SetTextColor(ELColours::Blue);
    SetValue(reference_, notify);
  }
}

// Drops only the flags and the colour; value_ is not changed here. The owner's CheckUpdate is the
// one signal that the override has gone.
void ELDouble::ClearUserOverride(int notify) {
  if (!Has(Computed) || !Has(UserOverride)) return;
  flags_ &= ~(UserOverride | OverrideActive);
  SetTextColor(ELColours::WindowText);
  if (notify && GetOwner()) GetOwner()->CheckUpdate(GetId());
}

void ELDouble::MarkUserOverride() {
  flags_ &= ~NotUsed;
  flags_ |= UserOverride;
}

// Swaps value_ between the on value and offValue_. Example: with value 5 and off value 0,
// switching off saves 5 in savedOn_ and sets 0, and switching on brings 5 back. Asking for the
// current state does nothing, which keeps the off value from being saved as the on value.
void ELDouble::SwitchOnOff(int on, int update) {
  if (Has(SwitchedOff) == (on == 0)) return;
  const std::uint32_t oldFlags = flags_;
  const double oldValue = value_;
  if (on) {
    value_ = savedOn_;
    flags_ &= ~SwitchedOff;
  } else {
    savedOn_ = value_;
    value_ = offValue_;
    flags_ |= SwitchedOff;
  }
  // The owner judges the new state, so flags and value change before the call and are both put
  // back if it refuses. Text, views and icon are touched only after it agrees.
  if (GetOwner() && !GetOwner()->CheckUpdate(GetId())) {
    flags_ = oldFlags;
    value_ = oldValue;
    return;
  }
  FormatText();
  if (update) UpdateViews();
  if (icon_) SetIconImage(1);
}

// value_ survives while the parameter is Not Used, since only the flag and the text change. On the
// way back NotUsed is cleared before SetValue, because FormatText keeps writing the Not Used text
// while the flag is set.
int ELDouble::SetUnused(int notUsed, int update, int notifyOwner) {
  if (!Has(OmitAllowed)) return 0;
  if (notUsed) {
    flags_ |= NotUsed;
    StoreText(kNotUsedText);
    SetEditable(Has(Editable));
    if (update) UpdateViews();
  } else {
    flags_ &= ~NotUsed;
    SetEditable(Has(Editable));
    SetValue(value_, update);
  }
  if (notifyOwner && GetOwner()) {
    GetOwner()->Notify(GetId(), 4, notUsed ? 1 : 0);
    return GetOwner()->CheckUpdate(GetId());
  }
  return 0;
}

void ELDouble::SetOmitAllowed(int allowed) {
  if (Has(OmitAllowed) && !allowed) {
    // SetUnused must run while OmitAllowed is still set. In the other order it would return early
    // and leave NotUsed stuck.
    SetUnused(0, 0, 0);
    flags_ &= ~OmitAllowed;
  } else if (!Has(OmitAllowed) && allowed) {
    flags_ |= OmitAllowed;
  }
}

int ELDouble::GetIconImage() const {
  if (Has(NoiseSwitch)) return Has(NoiseOff) ? ELIconImage::NoiseOff : ELIconImage::NoiseOn;
  if (Has(SourceSwitch | OnOffSwitch))
    return Has(SwitchedOff) ? ELIconImage::SwitchOff : ELIconImage::SwitchOn;
  return ELIconImage::None;
}

void ELDouble::SetIconImage(int redraw) {
  if (icon_) icon_->SetImage(GetIconImage(), redraw);
}

void ELDouble::ToggleNoise() {
  flags_ ^= NoiseOff;
  ValidateWithOwner();
  SetIconImage(1);
}

void ELDouble::SetNoiseOn(bool on) {
  if (Has(NoiseOff) == !on) return;
  SetFlag(NoiseOff, !on);
  ValidateWithOwner();
}

// Applies a broadcast to the switches this parameter has; an invisible parameter ignores it. In
// the helper, an active argument of -1 leaves the icon's active state alone.
void ELDouble::Broadcast(int code, int arg) {
  if (!IsVisible()) return;
  ELIconSubItem* icon = icon_;
  auto show = [icon](int shown, int active, bool redraw) {
    if (!icon) return;
    icon->SetShown(shown);
    if (active >= 0) icon->SetActive(active);
    if (redraw) icon->Redraw();
  };
  switch (code) {
    case ELBroadcast::SwitchIcons:
      if (Has(NoiseSwitch)) {
        if (arg) {
          show(1, 1, true);
        } else {
          show(0, -1, true);
          // Hiding the icon also turns the noise on, so it cannot stay off with no icon left to
          // click.
          SetNoiseOn(true);
          SetIconImage(1);
        }
      }
      if (Has(SourceSwitch)) {
        if (arg) {
          show(1, 1, false);
          SetIconImage(1);
        } else {
          SwitchOnOff(1, 1);
          SetIconImage(0);
          show(0, -1, true);
        }
      }
      break;
    case ELBroadcast::SwitchesEnable:
      if (Has(NoiseSwitch)) {
        SetNoiseOn(arg != 0);
        show(1, arg ? 1 : 0, false);
        SetIconImage(1);
      }
      if (Has(SourceSwitch)) {
        SwitchOnOff(arg ? 1 : 0, 1);
        show(1, arg ? 1 : 0, arg == 0);
        // The image is taken from the flags afterwards, so it stays right even if the owner
        // refused the switch.
        SetIconImage(1);
      }
      break;
    case ELBroadcast::OnOffIcons:
      if (Has(OnOffSwitch)) show(arg ? 1 : 0, arg ? 1 : -1, true);
      break;
    case ELBroadcast::DropOverrides:
      if (Has(UserOverride)) {
        if (Has(FromLibrary)) SetOverride(0, 1);
        if (Has(Computed)) ClearUserOverride(1);
      }
      break;
    default:
      break;
  }
}

void ELDouble::SetEditable(int editable) {
  SetFlag(Editable, editable != 0);
  for (ELStringView* v = FirstView(); v; v = v->next) v->SetEditable(editable);
}

// The row owns the cells and icon_ is only a borrowed pointer. The shown and active bits saved by
// ReleaseCells are given to the new icon and then cleared, as they are meant for one rebuild.
void ELDouble::CreateCells(EdListRow* row) {
  if (!row) return;
  BeginCells(row);
  AddValueCell(row, 1);
  if (Has(AnyIcon)) {
    auto icon = std::make_unique<ELIconSubItem>(2);
    icon->Bind(this, 2, row);
    icon->SetImage(GetIconImage(), 0);
    icon->SetShown(Has(IconWasShown));
    icon->SetActive(Has(IconWasActive));
    icon_ = icon.get();
    row->AddSubItem(std::move(icon));
  }
  flags_ &= ~(IconWasShown | IconWasActive);
  row->helpId = helpId_;
}

void ELDouble::AddValueCell(EdListRow* row, int column) {
  if (!row) return;
  SetRow(row);
  auto cell = std::make_unique<ELStringSubItem>(column);
  ELStringSubItem* view = cell.get();
  // The cell has been moved into the call, so view must not be used when the row declines it.
  if (!row->AddSubItem(std::move(cell))) return;
  view->SetSource(this, 1);
  // Typing a digit on a number's cell starts editing it.
  view->SetCellFlags(view->GetCellFlags() | EdListSubItem::kValueCell | EdListSubItem::kTypingStartsEdit);
  view->SetEditable(Has(Editable));
  AttachView(view);
}

// The icon's state is read and icon_ forgotten before the row deletes its sub-items; later, icon_
// would point at a destroyed object.
void ELDouble::ReleaseCells() {
  if (icon_) {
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
