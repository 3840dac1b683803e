// PLLTimeSimulation: results, edits, checks, warnings and the recalculation chain up to the run.
#include "analysis/PLLTimeSimulation.h"

#include <cmath>
#include <cstdio>

#include "analysis/ChirpAnalysis.h"
#include "analysis/PLLManager.h"
#include "analysis/ReportFigureSink.h"
#include "analysis/TimeDomainResults.h"
#include "analysis/TransientReportSink.h"
#include "analysis/VCOModuleTiming.h"
#include "dataflow/YAFormattedTextResult.h"
#include "dataflow/YARange.h"
#include "dataflow/YARealResult.h"
#include "dataflow/YARecalcManager.h"
#include "design/PLLSpecifications.h"
#include "loopfilter/LoopFilter.h"
#include "loopfilter/LoopFilterManager.h"
#include "models/PLLSynthChipI.h"
#include "models/VCO.h"

namespace {

// The type code given to the ramp text when the constructor creates it. That text is written
// directly by Calculate, not through CreateResult.
constexpr int kRampAnalysisKind = 7;
constexpr int kRampAnalysisLines = 8;
// Shared by the X range of a freshly created result and by the placeholder curve, so both cover
// the same 10 points.
constexpr int kPlaceholderPoints = 10;

// True when the parameter carries the user's own value. SetDefault and ApplyStopTimeDefault ask
// this first, so a recalculation does not replace that value.
bool Overridden(const ELDouble& p) { return (p.GetStateFlags() & ELDoubleFlags::UserOverride) != 0; }

}  // namespace

PLLTimeSimulation::PLLTimeSimulation(const char* name, YAWorkbookDocObject* document, PLLManager* system)
    : YAWorkbookDocObject(document),
      YAResultsSource(name, document),
      system_(system),
      settings_(document, this) {
  rampText_ = new YAFormattedTextResult("RampAnalysis", this, kRampAnalysisKind, 0, 0);
  rampText_->lines.dimension(kRampAnalysisLines);
  AddChild(rampText_);
  // CreateResult searches this same table by type code, so an entry added to the table gets both a
  // placeholder here and a name there.
  for (const TimeDomainResultEntry& e : kTimeDomainResults) AddPlaceholder(e.name, e.type);
  // Both lists are filled before any design is applied. They accept a system without
  // specifications and then offer the choices for an adjustable frequency.
  RebuildTypeChoices();
  RebuildModulationChoices();
}

PLLTimeSimulation::~PLLTimeSimulation() = default;

// Looks the type code up in the result table and returns null for a code that is not there. The
// new result is noted in results_ and passed to KeepCreatedResult, so the vector must not be used
// to delete it.
YAResult* PLLTimeSimulation::CreateResult(int typeCode, int) {
  const char* name = nullptr;
  for (const TimeDomainResultEntry& e : kTimeDomainResults)
    if (e.type == typeCode) name = e.name;
  if (!name) return nullptr;
  auto* r = new YARealResult(name, this, typeCode, -1, 0);
  r->SetXRange(new YAVectorRange(kPlaceholderPoints));
  results_.push_back(r);
  return KeepCreatedResult(r);
}

// Runs no simulation: it fills the result from the last run and the inputs kept with it. The
// settings' flags, the VCO options and the autocal choice are read now, so they follow edits made
// since that run.
int PLLTimeSimulation::CalculateResult(YAResult* result, int) {
  if (!result) return 0;
  TimeDomainRunView view(run_, lastInputs_);
  view.simulationFlags = settings_.flags;
  VCO* vco = system_ ? system_->GetVCO() : nullptr;
  view.vcoAutocalFlags = vco ? vco->mbOptions : 0;
  view.autocalEnabled = settings_.autocal.IsSelection("enable") ? 1 : 0;
  return FillTimeDomainResult(*result, result->ResultTypeCode(), view);
}

TransientReportSink* PLLTimeSimulation::Report() const {
  return system_ ? dynamic_cast<TransientReportSink*>(system_->GetReportSink()) : nullptr;
}

// Gives 0 when there is no system or no specifications, so callers must expect a zero frequency.
double PLLTimeSimulation::PDFrequency() const {
  PLLSpecifications* spec = system_ ? system_->GetSpecifications() : nullptr;
  return spec ? spec->GetPDFrequency() : 0;
}

// Without specifications the typed frequency comes back unchanged and the divider settings keep
// their initial values. That is why callers test the PD frequency and the output ratio before
// using them.
double PLLTimeSimulation::SnapNewFrequency(DividerSettings* s) const {
  PLLSpecifications* spec = system_ ? system_->GetSpecifications() : nullptr;
  return spec ? spec->SnapToChannel(settings_.newFrequency.Value(), s) : settings_.newFrequency.Value();
}

void PLLTimeSimulation::SetDefault(ELDouble& p, double value, int notify) {
  if (!Overridden(p)) p.SetValue(value, notify);
}

int PLLTimeSimulation::ReadSimulationType() {
  const int id = settings_.typeChoice.GetOptionIndex();
  // An id outside the range from power on to modulation is taken as a frequency change, so the
  // switches on the type always get a known value.
  settings_.type =
      id >= TimeDomainSettings::kPowerOn && id <= TimeDomainSettings::kModulation ? id : TimeDomainSettings::kFreqChange;
  settings_.NameNewFrequency();
  return settings_.type;
}

int PLLTimeSimulation::AutocalChoiceId() const { return settings_.autocal.GetOptionIndex(); }

// Returns 0 for no preference: when the VCO has no transition bands, when the band list is empty,
// or when the selected id is not positive.
int PLLTimeSimulation::BandChoiceId() const {
  if (!(settings_.flags & kBandTransition) || settings_.bandChoiceCount <= 0) return 0;
  const int id = settings_.bandSel.GetOptionIndex();
  return id > 0 ? id : 0;
}

// ---- Edits and checks.

int PLLTimeSimulation::CheckUpdate(int id) {
  // The settings keep their own copies of these figures, renewed before any check below runs.
  // Without an active chip the chip's two figures stay as they were.
  settings_.pdFrequency = PDFrequency();
  if (PLLSynthChipI* chip = system_ ? system_->GetActiveChip() : nullptr) {
    settings_.deviationResolution = chip->GetDeviationResolution();
    settings_.maxDeviationWord = chip->GetMaxDeviationWord();
  }
  PLLSpecifications* spec = system_ ? system_->GetSpecifications() : nullptr;
  // Moves a frequency onto the nearest channel the specifications allow, and leaves it alone when
  // there are none.
  auto snap = [&](ELDouble& p) {
    DividerSettings s;
    if (spec) p.SetValue(spec->SnapToChannel(p.Value(), &s), 0);
  };
  // Changed is called only after the check has passed, so a refused edit returns 0 and announces
  // nothing.
  auto validated = [&](int which) {
    if (!settings_.ValidateInputs(which)) return 0;
    settings_.Changed(1);
    return 1;
  };
  switch (id) {
    case 0:
      // A negative start is refused. Zero is accepted and not snapped, because PrepareInputs reads
      // it as having no start frequency.
      if (settings_.startFrequency.Value() < 0) return 0;
      if (settings_.startFrequency.Value() > 0) snap(settings_.startFrequency);
      return validated(0);
    case 1: {
      // Snapped before the check, so it is the channel frequency that is validated and kept.
      snap(settings_.newFrequency);
      if (!validated(1)) return 0;
      VCO* vco = system_ ? system_->GetVCO() : nullptr;
      // The band list depends on the VCO frequency, so a new output frequency needs a new list,
      // and the rows must follow because an empty list hides the band selection.
      if (vco && (settings_.flags & (kBandTransition | kBandOverlap))) {
        DividerSettings d;
        SnapNewFrequency(&d);
        RebuildBandChoices(settings_, *vco, d.vcoFrequency, 0);
        UpdateParameterRows();
      }
      return 1;
    }
    case 2:
    case 3:
    case 8:
    case 23:
    case 25:
    case 26:
    case 27:
    case 28:
    case 30:
    case 47:
      return validated(id);
    case 5:
      // Must come before the row update, which chooses the visible rows by settings_.type.
      ReadSimulationType();
      UpdateParameterRows();
      settings_.Changed(1);
      return 1;
    case 6:
      UpdateModulationRows();
      // FSK and PSK are not described by ramp words, so there is nothing to derive for them.
      if (settings_.ModulationKind() != kFSK && settings_.ModulationKind() != kPSK) UpdateRampDerivedValues();
      settings_.Changed(1);
      return 1;
    case 7:
      // The base class is named on purpose: a plain call would go through OwnedSettings back to
      // this method and never end.
      return settings_.TimeDomainSettings::CheckUpdate(7);
    case 41: {
      // The phase value must also fit the chip's signed word, both ends included: with -2048 to
      // 2047, a value of 2047 passes and 2048 is refused.
      const double v = settings_.phaseValue.Value();
      if (!settings_.ValidateInputs(41) || v < devMin_ || v > devMax_) return 0;
      settings_.Changed(1);
      return 1;
    }
    case 43:
      UpdateParameterRows();
      settings_.Changed(1);
      return 1;
    default:
      break;
  }
  // The ids handled alike: check the value, derive the ramp figures again, then announce the
  // change. An id that is neither here nor in the switch is refused with 0.
  const bool word = (id >= 14 && id <= 22) || (id >= 31 && id <= 33) || (id >= 35 && id <= 38) || id == 40 ||
                    (id >= 44 && id <= 46);
  if (!word) return 0;
  if (!settings_.ValidateInputs(id)) return 0;
  UpdateRampDerivedValues();
  // For these two ids the edit can also change which rows are shown, so the visibility is worked
  // out again.
  if (id == 31 || id == 36) UpdateModulationRows();
  settings_.Changed(1);
  return 1;
}

// The settings are a source of their own, which the manager checks in the same pass: checking them here
// as well wrote every failure to the log twice. Edits reach them through CheckUpdate.
int PLLTimeSimulation::ValidateInputs(int) { return 1; }

// Switching a warning off only clears its bit. Switching it on also registers this source with the
// manager, taken from the running recalculation or, failing that, from GetManager.
void PLLTimeSimulation::Warn(std::uint32_t bit, bool on, YARecalcManager* run) {
  if (!on) {
    warnings_ &= ~bit;
    return;
  }
  warnings_ |= bit;
  if (YARecalcManager* m = run ? run : GetManager()) m->AddPostRecalcSource(this);
}

// Adds a message for each bit set and leaves the bits alone; Calculate clears them at the start of
// its next full pass. Without a manager only the return value tells that something is pending.
int PLLTimeSimulation::ReportWarnings() {
  YARecalcManager* m = GetManager();
  if (!m) return warnings_ != 0;
  if (warnings_ & kWarnFrequencyStep)
    m->AddWarning(kMessageCode, "Frequency Step exceeds limit for no VCO Autocal", 0);
  if (warnings_ & kWarnBandSelectDivider) {
    VCO* vco = system_ ? system_->GetVCO() : nullptr;
    char text[160];
    std::snprintf(text, sizeof text,
                  "For this PD frequency the Band Select Clock divider cannot be less than %i",
                  vco ? vco->GetMinBandSelectClockDivider() : 0);
    m->AddWarning(kMessageCode, text, 0);
  }
  if (warnings_ & kWarnFastRamp)
    m->AddWarning(kMessageCode, "Fast Ramp - Up Ramp deviation not equal to Down Ramp deviation", 0);
  return warnings_ != 0;
}

// ---- The recalculation.

void PLLTimeSimulation::Calculate(YARecalcManager* run, int force) {
  if (!IsEnabled()) return;
  TransientReportSink* report = Report();
  // BuildAutocalRecord appends to these notes, so without clearing they would pile up from one
  // recalculation to the next.
  if (report) report->ClearTransientNotes();
  // The output mask is a copy of the input mask, so zero means that no input changed. A forced
  // call goes on regardless.
  if (outputMask_ == 0 && !force) return;
  warnings_ = 0;
  settings_.pdFrequency = PDFrequency();
  // The order matters from here on: the frequency defaults depend on the type, the autocal record
  // on the new frequency, and the stop time on the type, the frequencies and the record.
  ReadSimulationType();
  ApplyAutocalDefaults(run);
  ApplyFrequencyDefaults();
  double step = 0;
  const bool autocalStep = BuildAutocalRecord(&step);
  ApplyStopTimeDefault(autocalStep, step);
  LoopFilterManager* filters = system_ ? system_->GetLoopFilterManager() : nullptr;
  // RunSimulation uses the loop filter without testing it, so this condition is its precondition.
  if (filters && filters->GetFilter()) {
    RunSimulation(2);
    // Known only after the run, unlike the autocal warnings, which are set before it.
    if (run_.fastRampWarning) Warn(kWarnFastRamp, true, run);
    WriteChirpAnalysis(*rampText_, ChirpAnalysisInputs(run_, lastInputs_), run_.chirp);
  } else {
    FillPlaceholderCurve();
  }
}

// Without a loop filter the plots still get vectors of equal length: a settling curve 1 - exp(-i)
// that goes from 0 through 0.632 at i = 1 to about 0.9999 at i = 9, and zeros for the other
// quantities.
void PLLTimeSimulation::FillPlaceholderCurve() {
  Vector<double>* zeros[] = {&run_.pdOutput, &run_.phaseError, &run_.nodeVoltage, &run_.lockDetectOutput,
                             &run_.idealFrequency};
  run_.time.dimension(kPlaceholderPoints);
  run_.frequency.dimension(kPlaceholderPoints);
  for (Vector<double>* v : zeros) v->dimension(kPlaceholderPoints);
  for (int i = 0; i < kPlaceholderPoints; ++i) {
    run_.time[i] = i;
    run_.frequency[i] = 1 - std::exp(-static_cast<double>(i));
    for (Vector<double>* v : zeros) (*v)[i] = 0;
  }
}

void PLLTimeSimulation::ApplyAutocalDefaults(YARecalcManager* run) {
  VCO* vco = system_ ? system_->GetVCO() : nullptr;
  if (!(settings_.flags & kAutocalPresent) || !vco) return;
  DividerSettings d;
  SnapNewFrequency(&d);
  LoopFilterManager* filters = system_->GetLoopFilterManager();
  LoopFilter* filter = filters ? filters->GetFilter() : nullptr;
  // A ratio of zero, as from divider settings that were never filled, is replaced by 1 in the call
  // below.
  const double ratio = d.GetVCOToOutputRatio();
  const int w =
      ApplyAutocalTimingDefaults(settings_, *vco, settings_.pdFrequency,
                                 filter ? filter->GetLargestCapacitor() : 0, ratio != 0 ? ratio : 1);
  // Both bits are passed whether set or not, so a warning whose cause has gone is cleared.
  Warn(kWarnFrequencyStep, (w & AutocalWarning::kFrequencyStep) != 0, run);
  Warn(kWarnBandSelectDivider, (w & AutocalWarning::kBandSelectDivider) != 0, run);
}

// Offers starting values that give way to the user's. With a range of 100 to 200 MHz, a frequency
// change goes from 100 to 200, power on heads for 200, and modulation sits at 100.
void PLLTimeSimulation::ApplyFrequencyDefaults() {
  PLLSpecifications* spec = system_ ? system_->GetSpecifications() : nullptr;
  if (!spec) return;
  TimeDomainSettings& s = settings_;
  const double fmin = spec->GetMinFrequency(), fmax = spec->GetMaxFrequency();
  if (spec->IsFixedFrequency()) SetDefault(s.startFrequency, 0);
  switch (s.type) {
    case TimeDomainSettings::kPowerOn:
      SetDefault(s.newFrequency, fmax);
      break;
    case TimeDomainSettings::kFreqChange:
      SetDefault(s.newFrequency, fmax);
      SetDefault(s.startFrequency, fmin);
      break;
    default:
      SetDefault(s.newFrequency, fmin);
      break;
  }
}

// Returns true only when a band search decides the step, and only then writes it. The early
// returns leave the caller's step untouched.
bool PLLTimeSimulation::BuildAutocalRecord(double* step) {
  // Cleared first so that an early return does not leave the previous design's record for the stop
  // time and the run.
  autocal_.Reset();
  VCO* vco = system_ ? system_->GetVCO() : nullptr;
  TransientReportSink* report = Report();
  if (!vco || !vco->IsMultiband()) return false;
  TimeDomainSettings& s = settings_;
  const std::uint32_t f = s.flags;
  DividerSettings d;
  // This model selects its band here, whether or not the VCO has autocal; the code below then
  // still decides about the search.
  if (vco->GetMultibandModel() == 9) {
    SnapNewFrequency(&d);
    const int preference = (f & kBandOverlap) ? settings_.bandSel.GetOptionIndex() : 0;
    vco->SelectBand(d.vcoFrequency, preference > 0 ? preference : 0);
    if ((f & kBandOverlap) && s.bandChoiceCount > 0 && report) {
      char text[200];
      std::snprintf(text, sizeof text, "  New Freq in VCO band overlap: %s used",
                    vco->GetBandName(100).c_str());
      report->AppendTransientNotes(text);
    }
  }
  const int steps = vco->GetMultibandModelArg1();
  if (!(f & kAutocalPresent) || steps <= 0) return false;
  SnapNewFrequency(&d);
  const int preference = BandChoiceId();
  // The band is selected before its name is asked for, so the note names the band chosen for the
  // new frequency.
  vco->SelectBand(d.vcoFrequency, preference);
  if ((f & kBandTransition) && s.bandChoiceCount > 0 && report) {
    char text[200];
    std::snprintf(text, sizeof text, "  New Freq in VCO band transition region - %s%s used",
                  vco->GetBandName(100).c_str(), s.bandSel.GetCurrentIndex() == 0 ? " Kv" : "");
    report->AppendTransientNotes(text);
  }
  double fa = 0, fb = 0;
  vco->GetAdjacentBandFrequencies(d.vcoFrequency, preference, &fa, &fb);
  // The adjacent frequencies are at the VCO, while the stop time works at the output: bands 40 MHz
  // apart with a ratio of 2 give a step of 20 MHz.
  const double ratio = d.GetVCOToOutputRatio();
  *step = std::fabs(fb - fa) / (ratio != 0 ? ratio : 1);

  ComputeAutocalRecord(autocal_, settings_, *vco, d.pdFrequency > 0 ? d.pdFrequency : s.pdFrequency,
                       static_cast<int>(d.refDivider));
  return true;
}

void PLLTimeSimulation::ApplyStopTimeDefault(bool autocalStep, double autocalStepHz) {
  TimeDomainSettings& s = settings_;
  if (Overridden(s.stopTime)) return;
  if (s.type == TimeDomainSettings::kModulation) {
    const int kind = s.ModulationKind();
    double T = s.stopTime.Value();
    if (kind == kFSK || kind == kPSK) {
      // Five data periods: at 10 kbit/s the run lasts 0.5 ms.
      T = 5 / s.dataRate.Value();
      // Turns the phase word into degrees: 1024 of a modulus of 4096 is 90 degrees.
      if (kind == kPSK) s.phaseDeviation.SetValue(s.phaseValue.Value() / phaseModulus_ * 360, 1);
    } else if (kind == kSingleRamp || kind == kSingleSawtooth) {
      // Twice the ramp time, so the run also shows what follows a single ramp; the periodic kinds
      // below get two periods.
      T = 2 * s.rampTime.Value();
    } else {
      T = 2 * s.modPeriod.Value();
    }
    s.stopTime.SetValue(T, 1);
    return;
  }
  LoopFilterManager* filters = system_ ? system_->GetLoopFilterManager() : nullptr;
  if (!filters || !filters->GetFilter()) return;
  DividerSettings d;
  const double fNew = SnapNewFrequency(&d);
  const double fPD = d.pdFrequency > 0 ? d.pdFrequency : s.pdFrequency;
  double fOld = s.startFrequency.Value();
  if (s.type == TimeDomainSettings::kPowerOn) {
    VCO* vco = system_->GetVCO();
    const double ratio = d.GetVCOToOutputRatio();
    // At power on the loop starts from the VCO frequency at 0 V, divided down to the output so
    // that it compares with the new frequency.
    fOld = vco ? vco->GetFrequencyAtVoltage(0) / (ratio != 0 ? ratio : 1) : 0;
  }
  // With a band search the loop only has to pull in across one band.
  if (autocalStep) fOld = fNew - autocalStepHz;
  const double T =
      TimeDomainSettings::DefaultStepStopTime(filters->GetLoopBandwidth(), filters->GetPhaseMargin(), fPD,
                                              fNew, fOld, autocal_.active ? autocal_.time : 0);
  s.stopTime.SetValue(T, 1);
}
