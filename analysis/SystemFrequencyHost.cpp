// SystemFrequencyHost: answers the frequency-domain analysis from the system's VCO, chip, filter,
// oscillators and prescaler.
#include "analysis/SystemFrequencyHost.h"

#include <memory>

#include "analysis/AuxiliaryOutputs.h"
#include "analysis/FrequencyAnalysis.h"
#include "analysis/PLLManager.h"
#include "design/DividerSettings.h"
#include "design/PLLSpecifications.h"
#include "loopfilter/LoopFilterManager.h"
#include "models/PLLSynthChipI.h"
#include "models/Prescaler.h"
#include "models/ReferenceOscillator.h"
#include "models/VCO.h"

namespace {

// Answers the frequency analysis's questions by looking up the component concerned in the system
// manager at each call, so nothing is cached here. A missing component gets a neutral answer:
// null, an empty string, ratio 1, -300 dB or zero linear power. Most calls only read, but
// SelectVCOBand, GetBandKv and RetuneOscillators change the state of the VCO or oscillators, so
// their order relative to the noise calls matters.
AuxiliaryOutputs* AuxOf(PLLManager& system) {
  return dynamic_cast<AuxiliaryOutputs*>(system.FindChild("AuxOutputs"));
}

// The main output's mode for the VCO noise: the auxiliary outputs' output 1, 0 without them.
int MainOutputMode(PLLManager& system) {
  AuxiliaryOutputs* aux = AuxOf(system);
  return aux ? aux->GetNoiseMode(1) : 0;
}

}  // namespace

PLLSpecifications* SystemFrequencyHost::GetSpecifications() { return system_.GetSpecifications(); }
PLLSynthChipI* SystemFrequencyHost::GetActiveChip() { return system_.GetActiveChip(); }

std::vector<YADataSource*> SystemFrequencyHost::GetInputSources() {
  std::vector<YADataSource*> out;
  YADataSource* sources[] = {
      system_.GetVCO(),           system_.GetReference(),         system_.GetLocalOscillator(),
      system_.GetActiveChip(),    system_.GetLoopFilterManager(), AuxOf(system_),
      system_.GetSpecifications()};
  // Absent components are dropped, so the list holds no null pointers and its length varies; an
  // index does not identify a kind of source.
  for (YADataSource* s : sources)
    if (s) out.push_back(s);
  return out;
}

LoopFilter* SystemFrequencyHost::GetLoopFilter() {
  LoopFilterManager* m = system_.GetLoopFilterManager();
  // Null can mean either no filter manager or a manager without a filter.
  return m ? m->GetFilter() : nullptr;
}

int SystemFrequencyHost::GetSpurCount() { return system_.GetOptions().referenceSpurs; }
ReportFigureSink* SystemFrequencyHost::GetReport() { return system_.GetReportSink(); }
PLLContext* SystemFrequencyHost::GetArchiveContext() { return system_.GetArchiveContext(); }

double SystemFrequencyHost::SelectVCOBand(const DividerSettings& s, int band) {
  VCO* vco = system_.GetVCO();
  if (!vco) return 0;
  // Besides returning the gain, this call leaves the VCO switched to the given band. The selection
  // must come before the divider settings are applied, or the VCO's recalculation would replace
  // them.
  vco->SelectBand(s.vcoFrequency, band);
  // The VCO's own recalculation sets its divider for the design frequency; the noise the pass reads
  // must be divided and multiplied as at the analysis frequency, which may lie in another band.
  vco->ApplyDividerSettings(s);
  return vco->GetTuningLawKv(s.vcoFrequency, band);
}

double SystemFrequencyHost::GetBandKv(const DividerSettings& s, int band) {
  VCO* vco = system_.GetVCO();
  if (!vco) return 0;
  const double kv = vco->GetTuningLawKv(s.vcoFrequency, band);
  // Unlike SelectVCOBand, this does not call SelectBand; it reads the gain of the band and then
  // sets the VCO's transition noise frequency for it. It is therefore not a pure query.
  vco->SetTransitionNoiseFrequency(s.vcoFrequency, band);
  return kv;
}

bool SystemFrequencyHost::IsInVCOBandTransition(double f, std::string& lowerName, std::string& upperName) {
  VCO* vco = system_.GetVCO();
  return vco && vco->IsInBandTransition(f, lowerName, upperName);
}

bool SystemFrequencyHost::HasNominalBandChoice() {
  VCO* vco = system_.GetVCO();
  // Without a VCO the answer is true, the opposite default to the band-transition query above.
  return !vco || vco->HasNominalBandChoice();
}

std::string SystemFrequencyHost::GetVCONotes() {
  std::string text;
  if (VCO* vco = system_.GetVCO()) vco->AppendSelectionText(text, false);
  return text;
}

std::string SystemFrequencyHost::GetVCOAlternativeBandName() {
  VCO* vco = system_.GetVCO();
  return vco ? vco->GetBandName(101) : std::string();
}

std::uint32_t SystemFrequencyHost::GetVCOOptions() {
  VCO* vco = system_.GetVCO();
  // The option word is passed on only for a multiband VCO; any other VCO reports 0 whatever its
  // mbOptions holds.
  return vco && vco->IsMultiband() ? vco->mbOptions : 0;
}

void SystemFrequencyHost::VCONoise(const YARange& grid, Vector<double>& dbc, double* floor) {
  if (VCO* vco = system_.GetVCO()) {
    vco->GetPhaseNoiseCurve(grid, dbc, floor, MainOutputMode(system_));
    return;
  }
  // Without a VCO the curve must still match the grid, since callers index both together. As a
  // power level, -300 dB is 1e-30, so it adds practically nothing to a sum. The floor pointer must
  // be valid.
  dbc.dimension(grid.GetCount());
  dbc.Fill(-300);
  *floor = -300;
}

double SystemFrequencyHost::VCONoiseAt(double f) {
  VCO* vco = system_.GetVCO();
  return vco ? vco->GetPhaseNoiseAt(f, MainOutputMode(system_)) : -300;
}

void SystemFrequencyHost::OscillatorNoise(int which, const YARange& grid, Vector<double>& dbc) {
  // Zero picks the reference and any other value the local oscillator; OscillatorNoiseAt uses the
  // same rule, so curve and single point come from the same source.
  ReferenceOscillator* osc = which ? system_.GetLocalOscillator() : system_.GetReference();
  if (osc) {
    osc->EvaluateNoise(grid, dbc);
    return;
  }
  dbc.dimension(grid.GetCount());
  dbc.Fill(-300);
}

double SystemFrequencyHost::OscillatorNoiseAt(int which, double f) {
  ReferenceOscillator* osc = which ? system_.GetLocalOscillator() : system_.GetReference();
  return osc ? osc->LevelAt(f) : -300;
}

void SystemFrequencyHost::RetuneOscillators(const DividerSettings& s) {
  // Each oscillator is moved to its own frequency from the divider settings; one that is absent is
  // skipped without affecting the other.
  if (ReferenceOscillator* ref = system_.GetReference()) ref->SetFrequency(s.refFrequency, 1);
  if (ReferenceOscillator* lo = system_.GetLocalOscillator()) lo->SetFrequency(s.loFrequency, 1);
}

bool SystemFrequencyHost::IsPrescalerInUse() {
  Prescaler* p = system_.GetPrescaler();
  return p && p->IsInUse();
}

double SystemFrequencyHost::GetPrescalerRatio() {
  Prescaler* p = system_.GetPrescaler();
  // Ratio 1 leaves a frequency or level unchanged when there is no prescaler to divide by.
  return p ? p->GetDivideRatio() : 1;
}

void SystemFrequencyHost::PrescalerNoise(const YARange& grid, Vector<double>& linear) {
  if (Prescaler* p = system_.GetPrescaler()) {
    p->EvaluatePower(grid, linear);
    return;
  }
  // This curve is linear power, not dB like the VCO and oscillator curves, so an absent prescaler
  // contributes exactly 0. Filling it with -300 here would put negative power into the sum.
  linear.dimension(grid.GetCount());
  linear.Fill(0);
}

double SystemFrequencyHost::PrescalerNoiseAt(double f) {
  Prescaler* p = system_.GetPrescaler();
  // The single-point form is in dB again, hence -300 rather than 0.
  return p ? p->LevelAt(f) : -300;
}

bool SystemFrequencyHost::IsAuxOutputActive() {
  AuxiliaryOutputs* aux = AuxOf(system_);
  return aux && aux->IsActive();
}

std::string SystemFrequencyHost::GetAuxOutputName(int output) {
  AuxiliaryOutputs* aux = AuxOf(system_);
  return aux ? aux->GetOutputName(output) : std::string();
}

void SystemFrequencyHost::CarryToAuxOutput(YARealResult& result, double vcoFloor, double outputFrequency) {
  AuxiliaryOutputs* aux = AuxOf(system_);
  if (!aux) return;
  // Local copies, because GetPhaseNoiseResult takes both by address and can update them. When that
  // step is skipped, the output starts from the caller's floor and frequency unchanged.
  double level = vcoFloor, f = outputFrequency;
  // A cascaded output divides the main output itself, so the main output's divider and multiplier
  // stay in; every other kind starts from the VCO.
  if (aux->AddsOwnDividerNoise())
    if (VCO* vco = system_.GetVCO()) vco->GetPhaseNoiseResult(result, &level, &f, aux->GetNoiseMode(1));
  // Mode 1 above describes the main output and mode 2 the auxiliary one. This step must come last,
  // as it works on the result and the level and frequency left by the step before.
  aux->AddOutputPhaseNoise(result, level, f, aux->GetNoiseMode(2));
}

YAResultsSource* MakeSystemFrequencyAnalysis(PLLManager& system) {
  // The analysis receives the host through a unique_ptr and so owns it, while the host only refers
  // to the system, which must outlive both.
  return new FrequencyAnalysis("FreqDomain", &system, std::make_unique<SystemFrequencyHost>(system));
}
