// FrequencyAnalysis: settings, their checks and the divider values shown with "Analysis at".
#include "analysis/FrequencyAnalysis.h"

#include <cmath>
#include <memory>

#include "analysis/AnalysisFlags.h"
#include "analysis/FrequencyAnalysisHost.h"
#include "analysis/FrequencyResults.h"
#include "design/PLLSpecifications.h"
#include "foundation/CheckedInt.h"
#include "foundation/Exceptions.h"
#include "platform/core/MessageSink.h"

namespace {

// Holds the settings of the frequency-domain analysis and keeps the analysis frequency, the
// divider words and the VCO band list in step. An edit enters through CheckUpdate, which first
// reconciles frequency and dividers, then validates, and only then triggers a recalculation or
// signals the settings source. The divider settings in dividers_ are derived from the analysis
// frequency and are refreshed after each successful sync. The moduli and flags decide which words
// take part, so they have to be set before limits, rows or bands are refreshed.
constexpr int kHelp = 20239;

bool Marked(const ELDouble& p) { return (p.GetStateFlags() & ELDoubleFlags::UserOverride) != 0; }

}  // namespace

// A bandwidth of 20 kHz gives 400, whose decade is 100 Hz; 5 MHz gives 1e5 and is capped at 1000
// Hz. The added 0.01 keeps the logarithm finite: a bandwidth of zero yields 0.01 Hz.
double NewDesignMinFrequency(double loopBandwidth) {
  const double d = std::pow(10.0, std::floor(std::log10(std::fabs(loopBandwidth / 50) + 0.01)));
  return std::fmin(d, 1000);
}

FrequencyAnalysis::FrequencyAnalysis(const char* name, YAWorkbookDocObject* owner,
                                     FrequencyAnalysisHost* host)
    : YAResultsSource(name, owner),
      YAWorkbookDocObject(owner),
      host_(host),
      settingsSource_(static_cast<YADataSource*>(this)) {
  minFreq.Init("Min Freq", this, kMinFreq, "Hz", 10, 0x30, kHelp);
  maxFreq.Init("Max Freq", this, kMaxFreq, "Hz", 1e6, 0x30, kHelp);
  for (ELDouble* p : {&minFreq, &maxFreq}) {
    p->SetStepMode(ELStepMode::Ratio);
    p->SetStepRatio(10);
  }
  pointsPerDecade.Init("Pts per Decade", this, kPointsPerDecade, nullptr, 10, 1, kHelp);
  analysisAt.Init("Analysis at", this, kAnalysisAt, "Hz", 1e8, 0x30, kHelp);
  analysisAt.SetDisplayFormat(1, 3, 7);
  intN.Init("  Int (N)", this, kInt, nullptr, 100, 1, kHelp);
  fracF.Init("  Frac (F)", this, kFrac, nullptr, 0, 1, kHelp);
  frac2.Init("  Frac2 ", this, kFrac2, nullptr, 0, 1, kHelp);
  for (ELDouble* p : {&intN, &fracF, &frac2}) {
    p->SetStepMode(ELStepMode::Increment);
    p->SetStepIncrement(1);
  }
  fracF.SetMinLimit(0);
  frac2.SetMinLimit(0);
  bandSel.Init("VCO Band Sel", this, kBandSel, nullptr, ELModelFlags::IdChoices, 20283);
  mask_.SetOwner(this);
  // flags_ is still 0 here, so this fills the list with the lone "N/A" and locks it. ApplyContext
  // forces another update once the band flags are known.
  UpdateVCOBandChoice(1);
  for (const FrequencyResultEntry& e : kFrequencyResults) AddPlaceholder(e.name, e.id);
}

// The delegated constructor stores the raw pointer while the argument still owns the host. Moving
// it into ownedHost_ afterwards leaves that pointer valid.
FrequencyAnalysis::FrequencyAnalysis(const char* name, YAWorkbookDocObject* owner,
                                     std::unique_ptr<FrequencyAnalysisHost> host)
    : FrequencyAnalysis(name, owner, host.get()) {
  ownedHost_ = std::move(host);
}

FrequencyAnalysis::~FrequencyAnalysis() = default;

// Returns 1 when the edit is accepted and 0 when it is refused or the id is unknown. The range
// tests rely on the order of ParamId, so a new id must not be put in the middle of a group.
int FrequencyAnalysis::CheckUpdate(int id) {
  if (id >= kMinFreq && id <= kPointsPerDecade) {
    if (!ValidateInputs(id)) return 0;
    RecalcAll(1);
    return 1;
  }
  if (id >= kAnalysisAt && id <= kFrac2) {
    std::string message;
    // Syncing comes before validation because an edited divider word moves the analysis frequency,
    // and that frequency is what ValidateInputs then tests.
    if (!SyncDividerParameters(id, message)) {
      platform::ShowMessageBox(message);
      return 0;
    }
    if (!ValidateInputs(id)) return 0;
    // In a translation loop both oscillators follow the operating point, so they are retuned with
    // the new dividers_ before everything is recalculated. Other loops only announce a changed
    // setting.
    if (flags_ & AnalysisFlags::kTranslationLoop) {
      if (host_) host_->RetuneOscillators(dividers_);
      RecalcAll(1);
    } else {
      settingsSource_.Changed(1);
    }
    return 1;
  }
  if (id == kBandSel) {
    settingsSource_.Changed(1);
    return 1;
  }
  return 0;
}

// The checks do not stop at the first error: result is passed through each report, so several
// faulty settings can be reported in one call. Without specifications the range check on the
// analysis frequency is skipped.
int FrequencyAnalysis::ValidateInputs(int id) {
  int result = 1;
  if (minFreq.Value() <= 0) result = ReportParamError(id, kMinFreq, kErrorCode, "Fmin must be > 0", result);
  if (maxFreq.Value() <= 0) result = ReportParamError(id, kMaxFreq, kErrorCode, "Fmax must be > 0", result);
  const double p = pointsPerDecade.Value();
  // Written as a negated range so that a NaN, which fails both comparisons, is reported as well.
  if (!(p >= kMinPointsPerDecade && p <= kMaxPointsPerDecade))
    result = ReportParamError(id, kPointsPerDecade, kErrorCode, "Pts per Decade must be in range 1 to 200",
                              result);
  PLLSpecifications* spec = host_ ? host_->GetSpecifications() : nullptr;
  if (spec && !spec->IsInOutputRange(analysisAt.Value()))
    result = ReportParamError(id, kAnalysisAt, kErrorCode, "Analysis Freq must be in PLL range", result);
  return result;
}

void FrequencyAnalysis::SetChecked(ELDouble& p, double v) { p.SetValueChecked(v, 1, 0); }

// The fraction words are written only when their modulus is in use, and the second one only when
// the first modulus is too. An integer-N design therefore changes N alone.
void FrequencyAnalysis::ApplyDividerValues(const DividerSettings& s, bool checked) {
  auto set = [&](ELDouble& p, double v) { checked ? SetChecked(p, v) : p.SetValue(v, 1); };
  set(intN, s.intPart);
  if (modulus_ > 0) {
    set(fracF, s.frac);
    if (modulus2_ > 0) set(frac2, s.frac2);
  }
}

// Works in two directions: an edited frequency sets the divider words, and an edited word sets the
// frequency. Without specifications there is nothing to reconcile and the edit is accepted.
int FrequencyAnalysis::SyncDividerParameters(int id, std::string& message) {
  PLLSpecifications* spec = host_ ? host_->GetSpecifications() : nullptr;
  if (!spec) return 1;
  DividerSettings s;
  spec->SnapToChannel(analysisAt.Value(), &s);
  // Here the words never drive the frequency, whatever id was edited. A user-set frequency is
  // moved onto its channel; otherwise just N follows it.
  if (flags_ & AnalysisFlags::kTranslationLoop) {
    if (Marked(analysisAt))
      SetChecked(analysisAt, s.outputFrequency);
    else
      intN.SetValue(s.intPart, 1);
    spec->SnapToChannel(analysisAt.Value(), &dividers_);
    return 1;
  }
  if (id == kAnalysisAt) {
    if (Marked(analysisAt)) {
      // With no modulus a typed frequency is moved to the channel's output frequency. With a
      // modulus it stays as typed and only the words follow.
      if (modulus_ == 0) SetChecked(analysisAt, s.outputFrequency);
      ApplyDividerValues(s, true);
    } else {
      ApplyDividerValues(s, false);
    }
  } else if (id == kInt || ((id == kFrac || id == kFrac2) && modulus_ > 0)) {
    const ELDouble& edited = id == kInt ? intN : id == kFrac ? fracF : frac2;
    // The settings snapped from the present frequency serve as the base for converting the three
    // shown words. The range is tested before anything is written, so a refusal leaves the
    // analysis frequency and dividers_ as they were.
    const double f =
        s.GetOutputFrequency(CheckedInt(intN.Value()), CheckedInt(fracF.Value()), CheckedInt(frac2.Value()));
    if (!spec->IsInOutputRange(f)) {
      message = id == kInt ? "Invalid N value - PLL Frequency out of range"
                           : "Invalid FRAC value - PLL Frequency out of range";
      return 0;
    }
    DividerSettings s2;
    const double snapped = spec->SnapToChannel(f, &s2);
    // A word set by the user is written back together with the others from the snapped settings,
    // so all of them describe one channel. Otherwise only the frequency moves.
    if (Marked(edited)) {
      SetChecked(analysisAt, s2.outputFrequency);
      ApplyDividerValues(s2, true);
    } else {
      analysisAt.SetValue(snapped, 1);
    }
  }
  // Taken again from the final frequency, since the branches above may have moved it. The same
  // move can enter or leave a band transition, hence the band update.
  spec->SnapToChannel(analysisAt.Value(), &dividers_);
  if (flags_ & (AnalysisFlags::kBandKvNote | AnalysisFlags::kBandNote)) UpdateVCOBandChoice(0);
  return 1;
}

// Gives the id, not the list position: without "Nominal" the list starts with id 1 at index 0. No
// valid selection counts as 0.
int FrequencyAnalysis::GetBandChoiceId() const {
  const int i = bandSel.GetCurrentIndex();
  if (i < 0 || i >= static_cast<int>(bandChoices_.size())) return 0;
  return bandChoices_[i].id;
}

void FrequencyAnalysis::UpdateVCOBandChoice(int force) {
  if (!(flags_ & (AnalysisFlags::kBandKvNote | AnalysisFlags::kBandNote)) || !host_) {
    bandTransition_ = 0;
    if (bandChoices_.empty() || force) {
      bandChoices_ = {CStringWithID(0, "N/A")};
      bandSel.SetChoices(bandChoices_.data(), 1, 0);
      bandSel.SetEditable(0);
    }
    return;
  }
  const int t = host_->IsInVCOBandTransition(analysisAt.Value(), lowerBandName_, upperBandName_) ? 1 : 0;
  // Moving within the same region leaves the list, and with it the user's selection, alone.
  if (t == bandTransition_ && !force) return;
  bandTransition_ = t;
  if (t) {
    const bool nominal = host_->HasNominalBandChoice();
    bandChoices_.clear();
    if (nominal) bandChoices_.emplace_back(0, "Nominal");
    bandChoices_.emplace_back(1, lowerBandName_.empty() ? "LF VCO" : lowerBandName_);
    bandChoices_.emplace_back(2, upperBandName_.empty() ? "HF VCO" : upperBandName_);
    int select;
    // A remembered side wins over the defaults. A remembered 0 or the initial -1 falls through to
    // "Nominal", or to the side given by kBandLowSide when there is no such entry.
    if (storedBandChoice_ == 1 || storedBandChoice_ == 2)
      select = storedBandChoice_;
    else if (nominal)
      select = 0;
    else
      select = (flags_ & AnalysisFlags::kBandLowSide) ? 1 : 2;
    // select is an id: without "Nominal", id 2 stands at index 1.
    bandSel.SetChoices(bandChoices_.data(), static_cast<int>(bandChoices_.size()), select);
    bandSel.SetEditable(1);
  } else {
    // Remember the user's side while the list only says "N/A".
    if (bandChoices_.size() > 1) {
      // The lone "N/A" has id 0, and storing that on a repeated update would wipe the remembered
      // side.
      const int id = GetBandChoiceId();
      if (id >= 0 && id <= 2) storedBandChoice_ = id;
    }
    bandChoices_ = {CStringWithID(0, "N/A")};
    bandSel.SetChoices(bandChoices_.data(), 1, 0);
    bandSel.SetEditable(0);
  }
}

void FrequencyAnalysis::RefreshDividerLimits() {
  // Fraction words run from 0 to one below the modulus, so a modulus of 1000 allows at most 999.
  if (modulus_ > 0) fracF.SetMaxLimit(modulus_ - 1);
  if (modulus2_ > 0) frac2.SetMaxLimit(modulus2_ - 1);
  if (PLLSpecifications* spec = host_ ? host_->GetSpecifications() : nullptr) {
    analysisAt.SetMaxLimit(spec->GetMaxFrequency());
    analysisAt.SetMinLimit(spec->GetMinFrequency());
    analysisAt.SetStepMode(ELStepMode::Increment);
    analysisAt.SetStepIncrement(spec->GetChannelSpacing());
  }
  UpdateRowStates();
  std::string ignored;
  // Syncing from the frequency cannot be refused, so the message stays empty and the result needs
  // no check.
  SyncDividerParameters(kAnalysisAt, ignored);
}

// Changes nothing and returns 0 when the frequency is out of range or there are no specifications.
// Only the value is set; dividers_ follows at the next sync or pass.
int FrequencyAnalysis::SetAnalysisFrequency(double f) {
  PLLSpecifications* spec = host_ ? host_->GetSpecifications() : nullptr;
  if (!spec || !spec->IsInOutputRange(f)) return 0;
  analysisAt.SetValue(f, 1);
  return 1;
}

void FrequencyAnalysis::ConnectDataSources() {
  if (host_)
    for (YADataSource* s : host_->GetInputSources()) s->AddUser(this, 0xFFFFFFFFu, 2);
  // Subscribing to its own source is what brings the Changed calls made in CheckUpdate back to
  // this analysis.
  settingsSource_.AddUser(this, 0xFFFFFFFFu, 2);
}

void FrequencyAnalysis::Broadcast(int code, int arg) {
  for (ELDouble* p : {&minFreq, &maxFreq, &pointsPerDecade, &analysisAt, &intN, &fracF})
    p->Broadcast(code, arg);
}
