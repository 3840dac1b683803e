// The prescaler page's arithmetic: the frequency the chip sees, the phase-detector frequency or spacing that
// results.
#include "wizard/PLLWizPrescalerRules.h"

#include <cmath>
#include <cstdio>

#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/ParamValueBinding.h"
#include "design/PrescalerData.h"
#include "foundation/FormatValue.h"
#include "platform/core/MessageSink.h"
#include "wizard/FreqReqtsPlan.h"

namespace {

std::string Hz(double x, int digits) {
  std::string text;
  FormatValue(text, x, digits, "Hz", FormatValueFlags::SIPrefix);
  return text;
}

bool Confirmed(const std::string& text, const char* caption) {
  platform::MessageBox box;
  box.text = text;
  box.caption = caption;
  box.buttons = platform::MessageButtons::OkCancel;
  box.icon = platform::MessageIcon::Warning;
  return platform::ShowMessageBox(box) == platform::MessageAnswer::Ok;
}

}  // namespace

PLLWizPrescalerRules::PLLWizPrescalerRules(PLLContext& design) : design_(design) {
  customRatio_.Init("Division Ratio", this, kCustomRatioId, "", 2, ELDoubleFlags::Integer, 0);
  customRatio_.SetStepMode(ELStepMode::Increment);
  customRatio_.SetStepIncrement(1);
  customRatio_.SetValue(2, 0);
  divN_.Init("Div N", this, kDivNId, "", 2, ELDoubleFlags::Integer, 0);
  divN_.SetValue(2, 0);
}

int PLLWizPrescalerRules::CheckUpdate(int id) {
  if (id == kCustomRatioId) {
    // Written so that a ratio that is not a number is refused too.
    const double ratio = std::trunc(customRatio_.Value());
    if (!(ratio >= 2)) {
      platform::ShowMessageBox("Prescaler divide ratio must be >= 2", platform::MessageButtons::Ok);
      return 0;
    }
    if (ratio > kMaxRatio) {
      platform::ShowMessageBox("Prescaler divide ratio must be <= 65536", platform::MessageButtons::Ok);
      return 0;
    }
  }
  if (onChange) onChange();
  return 1;
}

bool PLLWizPrescalerRules::Admits(const PrescalerData& model, double ratio) {
  const ParamValue& n = model.divN;
  if (n.value == ratio) return true;
  if (n.IsTableValued())
    for (int i = 0; i < n.table.n; ++i)
      if (n.table[i] == ratio) return true;
  return false;
}

void PLLWizPrescalerRules::TakeModelRatio(const PrescalerData& model, bool keepRecordRatio) {
  SetFromParamValue(divN_, model.divN, 0);
  const double ratio =
      keepRecordRatio && Admits(model, design_.prescalerRatio) ? design_.prescalerRatio : model.divN.GetMin();
  divN_.SetValue(ratio, 1);
}

int PLLWizPrescalerRules::Ratio() const {
  return static_cast<int>(LibraryMode() ? divN_.Value() : customRatio_.Value());
}

std::string PLLWizPrescalerRules::Description(const PrescalerData& model) const {
  std::string text = model.Notes;
  if (!text.empty()) text += "\n";
  char line[120];
  if (model.divN.HasTable())
    std::snprintf(line, sizeof line, "%d - %d", static_cast<int>(model.divN.GetMin()),
                  static_cast<int>(model.divN.GetMax()));
  else
    std::snprintf(line, sizeof line, "%d", static_cast<int>(divN_.Value()));
  text += std::string("Divide by ") + line + " prescaler\n";
  text += "   can operate with input from " + Hz(model.FMin.value, 3) + " to " + Hz(model.FMax.value, 3);
  const PLLChipData* chip = design_.libraryChipData.get();
  if (design_.IsChipPreselected() && chip && chip->FMax_V.value > 0) {
    const double k = std::ceil(design_.maxOutputFrequency / chip->FMax_V.value);
    if (k >= 3) {
      std::snprintf(line, sizeof line, "\nDivN > %d for %s", static_cast<int>(k), design_.chipName.c_str());
      text += line;
    }
  }
  return text;
}

std::string PLLWizPrescalerRules::FrequencyPlan(int n) const {
  if (n < 1) n = 1;
  const int type = design_.GetDesignType() & 7;
  std::string text;
  if (type & 1)
    text = "Frequency to PLL chip will be " + Hz(design_.minOutputFrequency / n, 3);
  else
    text = "Frequency to PLL chip will be from " + Hz(design_.minOutputFrequency / n, 3) + " to " +
           Hz(design_.maxOutputFrequency / n, 3);
  char line[200];
  if (type == 0) {
    std::snprintf(line, sizeof line, "\nPD Frequency will be %s (= %s / %d)",
                  Hz(design_.channelSpacing / n, 3).c_str(), Hz(design_.channelSpacing, 3).c_str(), n);
    text += line;
  } else if (type == 4 || type == 5) {
    std::snprintf(line, sizeof line, "\nChannel spacing will be %s (= %d x %s)",
                  Hz(n * design_.pdFrequency, 4).c_str(), n, Hz(design_.pdFrequency, 4).c_str());
    text += line;
  }
  return text;
}

int PLLWizPrescalerRules::RangeCheck() {
  if (design_.channelSpacing <= design_.maxOutputFrequency - design_.minOutputFrequency) return 1;
  platform::MessageBox box;
  box.text = "Fmax - Fmin must be >= channel spacing (" + Hz(design_.channelSpacing, 5) + ")";
  box.caption = "Invalid Frequency Range";
  platform::ShowMessageBox(box);
  return 0;
}

int PLLWizPrescalerRules::OutputCheck() {
  const double step = design_.GetExternalPrescalerRatio() * design_.pdFrequency;
  const double output = design_.minOutputFrequency;
  const double e = FreqReqtsPlan::NearestNonZeroMultiple(output, step);
  if (std::fabs(e - output) / output >= 1e-6) {
    const std::string text = std::string(
                                 "Output frequency must be a multiple of the the phase detector frequency "
                                 "times the prescaler ratio.") +
                             " Press OK to adjust frequency to nearest valid value of" + Hz(e, 8) +
                             " or press CANCEL then BACK to adjust the phase detector frequency";
    if (!Confirmed(text, "Unachievable Output Frequency")) return 0;
  }
  design_.maxOutputFrequency = design_.minOutputFrequency = e;
  return 1;
}

int PLLWizPrescalerRules::Validate(PrescalerData* model) {
  if (LibraryMode()) {
    design_.prescalerKind = 0;
    design_.prescalerRatio = static_cast<int>(divN_.Value());
    if (model && model->divN.HasTable()) model->divN.SetSelected(divN_.Value());
  } else {
    design_.prescalerKind = 1;
    design_.prescalerRatio = static_cast<int>(customRatio_.Value());
  }
  const int n = design_.GetExternalPrescalerRatio();
  int ok = 1;
  switch (design_.GetDesignType() & 7) {
    case 0:
      design_.pdFrequency = design_.channelSpacing / n;
      // This page's message names the phase-detector frequency.
      if (design_.flags & PLLContext::kReferenceFixed)
        ok = FreqReqtsPlan::ReferenceCheck(
            design_.referenceFrequency, design_.pdFrequency,
            std::string(FreqReqtsPlan::kReferenceProblem) + " (" + Hz(design_.pdFrequency, 5) + ").");
      break;
    case 4:
      design_.channelSpacing = n * design_.pdFrequency;
      ok = RangeCheck();
      break;
    case 5:
      design_.channelSpacing = n * design_.pdFrequency;
      ok = OutputCheck();
      break;
    default:
      break;
  }
  if (design_.IsChipPreselected() && !FreqReqtsPlan::CompatibilityCheck(design_)) ok = 0;
  return ok;
}

void PLLWizPrescalerRules::Store() {
  if (design_.prescalerRatio < 2) design_.prescalerRatio = 2;
}
