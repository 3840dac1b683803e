// Numeric parameter: definition, the value and the user's changes, limits, steps and allowed values.
#include "dataflow/ELDouble.h"

#include <cmath>

#include "dataflow/ELStringView.h"
#include "dataflow/EdListRow.h"
#include "dataflow/YAComputation.h"

using namespace ELDoubleFlags;

ELDouble::ELDouble() = default;

// An icon cell that went with its row has told the parameter already; one still
// in a row is unbound, so that the row never reports its end to a dead parameter.
ELDouble::~ELDouble() { ForgetIcon(); }

void ELDouble::Init(const char* name, YAUpdateSource* owner, int id, const char* units, double value,
                    std::uint32_t flags, int helpId) {
  SetName(name ? name : "");
  SetId(id);
  SetOwner(owner);
  flags_ = flags;
  // An owner that is a window makes the parameter editable whatever flags the caller passed.
  if (owner && owner->IsWindow()) flags_ |= Editable;
  format_ = 3;
  reference_ = value;
  units_ = units ? units : "";
  DetachAllViews();
  // Comes after the flags, format and units are in place, since SetValue formats the text. The
  // views are detached by then and notify is 0, so no view sees the initial value.
  SetValue(value, 0);
  helpId_ = helpId;
}

// Limits, step settings and the list of allowed values remain this parameter's own, while the
// flags that put limits and lists in force come from the source. An id of -1 takes the source's
// id; with setValue 0 the current value and text stay.
void ELDouble::CopyFrom(const ELDouble& source, int id, int setValue) {
  SetName(source.GetName().c_str());
  SetOwner(source.GetOwner());
  flags_ = source.flags_;
  format_ = source.format_;
  units_ = source.units_;
  helpId_ = source.helpId_;
  SetId(id == -1 ? source.GetId() : id);
  DetachAllViews();
  if (setValue) SetValue(source.value_, 0);
}

void ELDouble::Rename(const char* name) {
  SetName(name ? name : "");
  if (GetRow()) GetRow()->SetText(GetName(), 1);
}

void ELDouble::SetHelpId(int id) {
  helpId_ = id;
  if (GetRow()) GetRow()->helpId = id;
}

// Visibility lives in the row alone; without a row the request is dropped.
void ELDouble::SetVisible(int show) {
  if (GetRow()) GetRow()->SetVisible(show);
}

void ELDouble::Refresh() {
  FormatText();
  UpdateViews();
}

int ELDouble::GetValue(double* out) const {
  if (out) *out = value_;
  return 1;
}

int ELDouble::GetNumericValue(double* out) const { return GetValue(out); }

void ELDouble::SetValue(double value, int notify) {
  // A computation that yields no number leaves the last value (and says so); outside one, a
  // non-finite value is the caller's to refuse.
  if (!YAComputation::Accepts(*this, value)) return;
  flags_ |= Valid;
  // While the switch is off, value_ and the text keep showing the off state and the new number
  // waits in savedOn_. Valid is set in either case.
  if (Has(SwitchedOff)) {
    savedOn_ = value;
    return;
  }
  value_ = value;
  FormatText();
  if (notify) UpdateViews();
}

// Without allowed values in force the number passes through unchanged.
void ELDouble::SetValueRounded(double value, int notify) { SetValue(NearestAllowedValue(value), notify); }

int ELDouble::SetValueChecked(double value, int notify, int askOwner) {
  // Setting the same valid number again without asking the owner is no user change, so
  // UserOverride is not set and the colour stays.
  if (Has(Valid) && std::isfinite(value_) && value == value_ && !askOwner && !Has(NotUsed)) {
    SetValue(value_, notify);
    return 1;
  }
  // Everything the attempt may alter is saved first, including the text as it stood, so a refusal
  // can put it back without formatting it anew.
  const std::uint32_t oldFlags = flags_;
  const double oldValue = value_;
  const std::string oldText = GetText();
  const double oldReference = reference_;

  flags_ &= ~NotUsed;
  flags_ |= UserOverride;
  // The proposed value and its text are stored before the owner is asked, so that the owner can
  // read them from this parameter during CheckUpdate.
  value_ = value;
  FormatText();
  if (Has(Computed)) reference_ = value;

  if (GetOwner() && askOwner) {
    if (!GetOwner()->CheckUpdate(GetId())) {
      flags_ = oldFlags;
      value_ = oldValue;
      StoreText(oldText);
      reference_ = oldReference;
      return 0;
    }
    if (Has(Computed)) {
      // Read from value_ again because the owner may have adjusted it while checking: if 5 was
      // proposed and the owner set 4.7, the reference becomes 4.7. The final SetValue uses value_
      // for the same reason.
      reference_ = value_;
      SetTextColor(ELColours::Blue);
    }
  }
  SetValue(value_, notify);
  return 1;
}

// A parameter without an owner passes. A refusal clears Valid but keeps the value; the next
// SetValue that is accepted sets the bit again.
int ELDouble::ValidateWithOwner() {
  if (GetOwner() && !GetOwner()->CheckUpdate(GetId())) {
    flags_ &= ~Valid;
    return 0;
  }
  return 1;
}

void ELDouble::SetPrecision(int digits, int notify) {
  // Digits outside 1 to 10 leave the format alone. A digit count in range replaces the whole
  // format word, including any maximum set by SetDisplayFormat.
  if (digits >= 1 && digits <= 10) format_ = static_cast<std::uint32_t>(digits);
  SetValue(value_, notify);
}

void ELDouble::SetUnits(const char* units, int notify) {
  units_ = units ? units : "";
  SetValue(value_, notify);
}

void ELDouble::SetDisplayFormat(int autoPrecision, unsigned digits, int maxDigits) {
  SetFlag(AutoPrecision, autoPrecision != 0);
  // Packs digits into bits 0 to 3 and maxDigits into bits 4 to 9: 4 and 6 give 4 + 96 = 100.
  // Higher bits of either are cut off, and the text is not formatted again here.
  format_ = (digits & 0xF) | ((static_cast<unsigned>(maxDigits) << 4) & 0x3F0);
}

void ELDouble::SetEngineeringMultipliers(int on, int update) {
  // An unchanged setting returns early, without formatting or touching the views.
  if (Has(EngMultipliers) == (on != 0)) return;
  SetFlag(EngMultipliers, on != 0);
  SetValue(value_, 1);
  if (update) UpdateViews();
}

void ELDouble::SetInteger(int on) { SetFlag(Integer, on != 0); }

void ELDouble::SetLimits(const double pair[2]) {
  minimum_ = pair[0];
  maximum_ = pair[1];
  // Each bound is either inclusive or exclusive, so setting one kind clears the other.
  flags_ = (flags_ | MinInclusive | MaxInclusive) & ~(MinExclusive | MaxExclusive);
}

void ELDouble::SetMinLimit(double x) {
  minimum_ = x;
  flags_ = (flags_ | MinInclusive) & ~MinExclusive;
}

void ELDouble::SetMaxLimit(double x) {
  maximum_ = x;
  flags_ = (flags_ | MaxInclusive) & ~MaxExclusive;
}

void ELDouble::SetMinExclusive(double x) {
  minimum_ = x;
  flags_ = (flags_ | MinExclusive) & ~MinInclusive;
}

// Clears just the bits that put the limit in force; GetMinimum still returns the old number.
void ELDouble::ClearMinLimits() { flags_ &= ~(MinInclusive | MinExclusive); }

void ELDouble::ClearMaxLimits() { flags_ &= ~(MaxInclusive | MaxExclusive); }

// Also switches the step mode, so a separate SetStepMode call is not needed. The increment is kept
// as a float and loses digits beyond that precision.
void ELDouble::SetStepIncrement(double x) {
  stepMode_ = ELStepMode::Increment;
  increment_ = static_cast<float>(x);
}

void ELDouble::SetStepRatio(double x) {
  stepMode_ = ELStepMode::Ratio;
  ratio_ = static_cast<float>(x);
}

namespace {

// Index of the entry nearest to x, the first on ties; -1 for an empty list.
int NearestIndex(const Vector<double>& list, double x) {
  int best = -1;
  double bestDistance = 0;
  for (int i = 0; i < list.n; ++i) {
    const double d = std::fabs(list.data[i] - x);
    // The strict comparison keeps the earlier entry on a tie: for 1 and 2, x = 1.5 gives index 0.
    // A NaN x also gives 0, because no later comparison succeeds.
    if (best < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

double ELDouble::NearestAllowedValue(double x) const {
  if (!ListInForce()) return x;
  // ListInForce has made sure of at least one entry, so the index cannot be -1 here.
  return allowed_.data[NearestIndex(allowed_, x)];
}

int ELDouble::GetNearestAllowedIndex() const { return ListInForce() ? NearestIndex(allowed_, value_) : -1; }

int ELDouble::GetAllowedValueCount() const { return Has(HasChoices) ? allowed_.n : 0; }

double ELDouble::GetAllowedValue(int i) const {
  // Falls back to the current value for a bad index or with no list; TryGetAllowedValue returns 0
  // instead, for callers that must tell the cases apart.
  return (ListInForce() && i >= 0 && i < allowed_.n) ? allowed_.data[i] : value_;
}

int ELDouble::TryGetAllowedValue(int i, double* out) const {
  if (!ListInForce() || i < 0 || i >= allowed_.n) return 0;
  if (out) *out = allowed_.data[i];
  return 1;
}

double ELDouble::GetMaxAllowedValue() const {
  if (!ListInForce()) return value_;
  // Starts from the first entry rather than 0 so that lists of negative numbers work: -5 and -2
  // give -2.
  double best = allowed_.data[0];
  for (int i = 1; i < allowed_.n; ++i) best = std::max(best, allowed_.data[i]);
  return best;
}

int ELDouble::GetAllowedValues(Vector<double>* out) const {
  if (!Has(HasChoices)) return 0;
  if (out) *out = allowed_;
  return 1;
}

void ELDouble::SelectAllowedValue(int i) {
  // Sets the value and updates the views without asking the owner, unlike SetValueChecked.
  if (ListInForce() && i >= 0 && i < allowed_.n) SetValue(allowed_.data[i], 1);
}

void ELDouble::SetAllowedValueCount(int n) {
  if (n > 0) {
    // The list is in force as soon as it is sized, so the entries should be filled through
    // SetAllowedValue before anything looks a value up.
    allowed_.dimension(n);
    flags_ |= HasChoices;
  } else {
    allowed_.dimension(0);
    flags_ &= ~HasChoices;
  }
}

void ELDouble::SetAllowedValue(int i, double v) {
  if (i >= 0 && i < allowed_.n) allowed_.data[i] = v;
}

void ELDouble::SetAllowedValues(const Vector<double>& values) {
  if (values.n <= 0) {
    SetAllowedValueCount(0);
    return;
  }
  allowed_ = values;
  // The flag and a filled list go together; an empty list takes the branch above, which clears
  // both.
  flags_ |= HasChoices;
}

void ELDouble::SetChoiceRange(int first, int last) {
  if (last < first) return;  // an empty range would set HasChoices without a list
  // Both ends are included: 2 to 5 gives four entries, 2, 3, 4 and 5.
  allowed_.dimension(last - first + 1);
  for (int i = 0; i < allowed_.n; ++i) allowed_.data[i] = first + i;
  flags_ |= HasChoices;
}

void ELDouble::SetChoiceList(const Vector<int>& values) {
  if (values.n <= 0) {
    SetAllowedValueCount(0);
    return;
  }
  allowed_.dimension(values.n);
  // Copied one by one because the integers have to be converted to the list's doubles.
  for (int i = 0; i < values.n; ++i) allowed_.data[i] = values.data[i];
  flags_ |= HasChoices;
}

void ELDouble::SetViewAttached(ELStringView* view, int attach) {
  if (!view) return;
  if (attach)
    AttachView(view);
  else
    RemoveView(view);
}
