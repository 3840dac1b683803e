// The reference page's rules: valid reference frequencies, snapping, divider advice and the page's texts.
#include "wizard/PLLWizReferenceRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "foundation/ValueWithUnits.h"
#include "library/LibraryObject.h"

namespace {

bool Given(const ParamValue& p) { return !p.IsNotUsed() && !p.IsDefaulted(); }

std::string Hz(double x) {
  ValueWithUnits v(x);
  return v.Text();
}

// Ratios closer than this to a valid one count as that ratio; an entered
// frequency in Hz divided by the PD frequency carries rounding of that order.
constexpr double kRatioTolerance = 1e-9;

}  // namespace

PLLWizReferenceRules::PLLWizReferenceRules(PLLContext& design)
    : design_(design), group_(std::make_unique<DividerGroup>(1, 2147483647.0, 0, 0)) {}

void PLLWizReferenceRules::ReadDesign() {
  pdFrequency_ = design_.pdFrequency;
  double chipMaximum = 1e12;
  halfInteger_ = false;
  divideBy2_ = false;
  group_ = std::make_unique<DividerGroup>(1, 2147483647.0, 0, 0);
  if (const PLLChipData* chip = design_.GetLibraryChip()) {
    if (chip->Rvalues.HasTable()) {
      group_ = std::make_unique<DividerGroup>(chip->Rvalues.table);
      halfInteger_ = chip->Rvalues.GetTableMin() < 1;
    } else {
      const bool rMinSet = Given(chip->RMin);
      const double minimum = std::max(1.0, rMinSet ? chip->RMin.value : 1.0);
      halfInteger_ = rMinSet && chip->RMin.value < 1;
      divideBy2_ = chip->HasRefDivide2();
      group_ = std::make_unique<DividerGroup>(minimum, chip->GetMaxRDivider(), halfInteger_ ? 1 : 0,
                                              divideBy2_ ? 1 : 0);
    }
    if (Given(chip->FMax_R)) chipMaximum = chip->FMax_R.value;
  }
  if (SnapsToDesign())
    maximumReference_ = design_.referenceFrequency;
  else
    maximumReference_ = group_->ChooseLargestRatio(pdFrequency_, chipMaximum);
}

// A fixed reference, or a converter clock configuration that set the reference, leaves no choice.
bool PLLWizReferenceRules::SnapsToDesign() const {
  return design_.IsReferenceFixed() || (design_.configMarks & 1) != 0;
}

bool PLLWizReferenceRules::ReferenceApplies() const { return design_.HasLockedReferenceMode(); }

bool PLLWizReferenceRules::IsValidRatio(double b) {
  const double down = group_->RoundDownToValidRatio(b * (1 + kRatioTolerance));
  return down > 0 && std::fabs(down - b) <= b * kRatioTolerance;
}

double PLLWizReferenceRules::NearestValidReference(double x, int direction) {
  if (SnapsToDesign()) return design_.referenceFrequency;
  x = std::min(x, maximumReference_);
  const double b = x / pdFrequency_;
  double up = group_->RoundUpToValidRatio(b * (1 - kRatioTolerance));
  double down = group_->RoundDownToValidRatio(b * (1 + kRatioTolerance));
  const auto reachable = [this](double ratio) {
    return ratio * pdFrequency_ > 0 && ratio * pdFrequency_ <= maximumReference_ * (1 + kRatioTolerance);
  };
  if (direction < 0) {
    if (IsValidRatio(b)) down = group_->RoundDownToValidRatio(b - 0.1);
    return down == 0 ? x : down * pdFrequency_;
  }
  if (direction > 0) {
    if (IsValidRatio(b)) up = group_->RoundUpToValidRatio(b + 0.1);
    return reachable(up) ? up * pdFrequency_ : b * pdFrequency_;
  }
  if ((down == 0 || (up - b) < (b - down)) && reachable(up)) return up * pdFrequency_;
  return down * pdFrequency_;
}

bool PLLWizReferenceRules::IsValidReference(double x, double* nearest) {
  const double n = NearestValidReference(x, 0);
  if (nearest) *nearest = n;
  return x != 0 && std::fabs(n - x) / std::fabs(x) <= 1e-6;
}

PLLWizReferenceRules::Advice PLLWizReferenceRules::MakeAdvice(double x) {
  Advice advice;
  if (!ReferenceApplies()) {
    advice.text = "For custom, no need to enter frequency, phase noise can\r\nbe entered later";
    return advice;
  }
  if (design_.IsTranslationLoop() || design_.GetCustomContext()) return advice;
  double nearest = 0;
  advice.forwardEnabled = IsValidReference(x, &nearest);
  char text[200];
  if (advice.forwardEnabled) {
    group_->RoundDownToValidRatio(x / pdFrequency_ * (1 + kRatioTolerance));
    const int r = group_->GetRegisterValue();
    if (group_->GetHalfFlag()) {
      std::snprintf(text, sizeof text, "Enable doubler, %sSet R = %d",
                    divideBy2_ ? "Disable divide by 2, " : "", r);
    } else {
      std::string s = halfInteger_ ? "Disable doubler, " : "";
      if (divideBy2_) s += group_->GetDivideBy2Used() ? "Enable divide by 2, " : "Disable divide by 2, ";
      std::snprintf(text, sizeof text, "%s Set R = %d", s.c_str(), r);
    }
    advice.text = text;
  } else {
    advice.text = "INVALID - nearest valid freq = " + Hz(nearest);
    advice.colour = kRed;
  }
  return advice;
}

std::string PLLWizReferenceRules::Instruction() const {
  if (ReferenceApplies())
    return "To use a crystal oscillator choose 'custom' and enter the crystal frequency.  For an external "
           "reference oscillator select it from the library,  or use custom and enter the frequency.  Phase "
           "noise for 'custom' sources can be entered later.";
  return "This design needs a Reference that is characterized over a range of frequencies. Either choose a "
         "Library oscillator that covers the needed range, or choose 'custom' and specify the phase noise "
         "later.";
}

std::string PLLWizReferenceRules::Requirement() {
  const double minimum = pdFrequency_ * group_->GetMinRatio();
  if (SnapsToDesign())
    return "You have specified that the reference frequency should be " + Hz(maximumReference_);
  if (design_.HasReferenceRange()) {
    double range[2] = {0, 0};
    design_.GetReferenceRange(range);
    return "Reference frequency can vary from " + Hz(range[0]) + " to " + Hz(range[1]);
  }
  if (halfInteger_)
    return "Reference frequency must be:\n  between " + Hz(minimum) + " and " + Hz(maximumReference_) +
           " and a multiple of " + Hz(pdFrequency_) + "\n  or a multiple of " + Hz(pdFrequency_ / 2) +
           " using the internal doubler";
  return "Reference frequency must be between " + Hz(minimum) + " and " + Hz(maximumReference_) +
         "\n  and a multiple of " + Hz(pdFrequency_);
}

double PLLWizReferenceRules::ProposedFrequency(int situation) const {
  if (situation != 3 && situation != 7) return design_.referenceFrequency;
  if (design_.configMarks & 1) return design_.referenceFrequency;
  double fref = 0;
  if (design_.wizardDefaults && design_.wizardDefaults->GetDouble("Fref", fref)) return fref;
  return 0;
}

const char* PLLWizReferenceRules::CheckFrequency(double value, double* stored) {
  if (!(value > 0)) return "Reference Frequency must be > 0";
  *stored = NearestValidReference(value, 0);
  return nullptr;
}

std::string PLLWizReferenceRules::CheckChipLimits(double x) const {
  const PLLChipData* chip = design_.GetLibraryChip();
  if (!ReferenceApplies() || !chip || design_.IsTranslationLoop()) return {};
  if (x > chip->FMax_R.value) return "Reference frequency too high for PLL Chip";
  if (Given(chip->FMin_R) && x < chip->FMin_R.value) return "Reference frequency too low for PLL Chip";
  return {};
}

int PLLWizReferenceRules::GetNextPageId() const {
  const int code = design_.chipType.GetCode();
  return code >= 76 && code <= 78 ? kChipFamilySetupPageId : kSetupPageId;
}
