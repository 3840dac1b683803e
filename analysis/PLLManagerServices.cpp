// PLLManager: what the components ask of the system: loop gain, in-band floor, polarity and the plain
// queries.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "analysis/AuxiliaryOutputs.h"
#include "analysis/FrequencyAnalysis.h"
#include "analysis/PLLManager.h"
#include "analysis/ReportFigureSink.h"
#include "analysis/SystemDialogs.h"
#include "dataflow/YARecalcManager.h"
#include "design/ChipType.h"
#include "design/DividerSettings.h"
#include "design/OpAmpData.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/PLLSpecifications.h"
#include "design/TranslationLoopConfig.h"
#include "design/VCOContext.h"
#include "foundation/CheckedInt.h"
#include "library/ChipLibraryIndex.h"
#include "library/EncChipLibManager.h"
#include "library/OpAmpLibManager.h"
#include "library/RefLibManager.h"
#include "loopfilter/LoopFilter.h"
#include "loopfilter/LoopFilterManager.h"
#include "models/ChipProgrammingRecord.h"
#include "models/PLLSynthChip.h"
#include "models/Prescaler.h"
#include "models/ReferenceOscillator.h"
#include "models/VCO.h"

namespace {

// Only the first string is lowered, so the second must already be lower case or the two can never
// match. The cast to unsigned char is needed because tolower is undefined for negative char
// values.
bool EqualsNoCase(const std::string& a, const char* b) {
  std::string lower = a;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == b;
}

}  // namespace

// Returns (kd / N) * (-j * kv / x), a purely imaginary value, so x must not be zero. With kd
// 0.005, N 100, kv 20e6 and x 1e6 the result is -0.001j. The call also has a side effect: it
// refreshes the loop filter's VCO gain record, if there is one, with the kv just used.
std::complex<double> PLLManager::GetOpenLoopGainFactor(double x) {
  const double kd = activeChip_->GetNormalPhaseDetectorGain();
  VCOGainRecord* record = loopFilter_->GetVCOGainRecord();
  DividerSettings s;
  const TranslationLoopConfig* loop = specifications_->translationLoop.get();
  // The flag and the configuration must both be present; with either one lacking, the ordinary
  // loop calculation below applies.
  if ((flags_ & kTranslationLoop) && loop) {
    const double kv = loop->GetDesignKv([this](double f) { return vco_->GetKv(f, 0); });
    specifications_->GetDesignFrequencySettings(&s);
    if (record) {
      // Mode 1 has a fixed VCO frequency, so the record can hold kv together with the frequency it
      // belongs to. In other modes only kv is written and the record's frequency keeps its earlier
      // value. The two flags exclude each other, which is why each branch sets one and clears the
      // other.
      if (loop->mode == 1) {
        record->flags = (record->flags | VCOGainRecord::kValid) & ~VCOGainRecord::kKvOnly;
        record->kv = kv;
        record->vcoFrequency = loop->fixedVCOFrequency;
      } else {
        record->flags = (record->flags | VCOGainRecord::kKvOnly) & ~VCOGainRecord::kValid;
        record->kv = kv;
      }
    }
    return std::complex<double>(0.0, kd / s.totalN) * (-kv / x);
  }
  specifications_->GetDesignFrequencySettings(&s);
  const double kv = vco_->GetKv(s.vcoFrequency, 0);
  const std::complex<double> v(0.0, -kv / x);
  if (record) {
    record->flags = (record->flags | VCOGainRecord::kValid) & ~VCOGainRecord::kKvOnly;
    record->kv = kv;
    record->vcoFrequency = s.vcoFrequency;
  }
  // Here N comes from the two frequencies rather than from totalN: a VCO at 2 GHz with a 200 kHz
  // phase detector gives 10000.
  const double n = s.vcoFrequency / s.pdFrequency;
  return (kd / n) * v;
}

// Adds 20 log10(N) and 10 log10(phase detector frequency) to the chip's floor. A floor of -220
// with N 1000 and 1 MHz gives -220 + 60 + 60 = -100. The kv goes out through the pointer only when
// the caller passes one.
double PLLManager::GetInBandNoiseFloor(double* kvOut) {
  const double floor = activeChip_->GetPNFloor();
  const TranslationLoopConfig* loop = specifications_->translationLoop.get();
  if ((flags_ & kTranslationLoop) && loop) {
    if (kvOut) *kvOut = loop->GetDesignKv([this](double f) { return vco_->GetKv(f, 0); });
    // The largest of the single frequency and both range ends is taken, which makes the last term
    // as high as the configuration allows.
    const double pd = std::max({loop->pdFrequency, loop->pdRange.low, loop->pdRange.high});
    return floor + 20 * std::log10(loop->GetLoopN()) + 10 * std::log10(pd);
  }
  DividerSettings s;
  specifications_->GetDesignFrequencySettings(&s);
  if (kvOut) *kvOut = vco_->GetKv(s.vcoFrequency, 0);
  return floor + 20 * std::log10(s.vcoFrequency / s.pdFrequency) + 10 * std::log10(s.pdFrequency);
}

// Multiplies the signs of VCO tuning, loop filter and phase detector; -1 means the polarity must
// flip. With signs +1, -1 and +1 the product is -1, so the polarity is set to -1 and the product
// becomes +1. Returns 0 only when the chip does not take the new polarity.
int PLLManager::FixLoopPolarity() {
  const int polarity = activeChip_->GetPolarity();
  const int s = vco_->GetTuningSign() * loopFilter_->GetSign() * polarity;
  if (s != -1) return 1;
  return activeChip_->SetPolarity(-polarity) ? 1 : 0;
}

double PLLManager::GetPDFrequency() { return specifications_->GetPDFrequency(); }

double PLLManager::GetReferenceFrequency() { return reference_->GetFrequency(); }

std::string PLLManager::GetReferenceLibraryName() { return referenceLibrary_->GetLibraryName(); }
YADataSource* PLLManager::GetReferenceSource() { return reference_; }
YADataSource* PLLManager::GetPrescalerSource() { return prescaler_; }

double PLLManager::GetVCOInputCapacitance() { return vco_->inputCap.Value(); }

// Converts the design output frequency back to the VCO: 1 GHz behind a divider of 2 with a
// multiplier of 1 means 2 GHz. With multiple ranges the design frequency is returned unconverted.
double PLLManager::GetVCODesignFrequency() {
  const double f = specifications_->GetDesignFrequency();
  if (specifications_->HasMultipleRanges()) return f;
  return f * specifications_->GetVCODividerAt(f) / specifications_->GetVCOMultiplierAt(f);
}

// A prescaler that is not in use counts as 1, so it drops out of products such as
// GetFeedbackPrescale.
double PLLManager::GetPrescalerDivide() { return prescaler_->IsInUse() ? prescaler_->GetDivideRatio() : 1.0; }

double PLLManager::GetFeedbackPrescale() {
  return activeChip_->GetFixedPrescaler() * GetPrescalerDivide() * specifications_->feedbackPathDivider;
}

double PLLManager::GetPDOutputCapacitance() { return activeChip_->GetPDOutputCapacitance(); }

// Id 100 asks for the load resistance and 101 whether it is fixed, as 1 or 0. Other ids also give
// 0, so a caller cannot tell an unknown id from a "not fixed" answer.
double PLLManager::GetPDLoadParameter(int id) {
  if (id == 100) return activeChip_->GetRLoad();
  if (id == 101) return activeChip_->HasFixedRLoad() ? 1.0 : 0.0;
  return 0.0;
}

double PLLManager::GetLoopBandwidth() { return loopFilter_->GetLoopBandwidth(); }
double PLLManager::GetPhaseMargin() { return loopFilter_->GetPhaseMargin(); }
YAOpAmp* PLLManager::GetOpAmp() { return loopFilter_->GetOpAmp(); }

// Unlike the overload without arguments, this one tells a missing filter (0, bandwidth set to 0)
// from a real bandwidth (1). The pointer may be null when only that answer is wanted.
int PLLManager::GetLoopBandwidth(double* bandwidth) {
  if (!loopFilter_->GetFilter()) {
    if (bandwidth) *bandwidth = 0;
    return 0;
  }
  if (bandwidth) *bandwidth = loopFilter_->GetLoopBandwidth();
  return 1;
}

int PLLManager::IsLoopFilterInverting() {
  // While a context is being applied, its filter type answers instead of the loop filter manager.
  // IsActiveFilter follows the same rule, so the two answers describe the same design.
  if (applyingContext_) return (applyingContext_->loopFilterType.flags & LoopFilterType::kInverting) ? 1 : 0;
  return loopFilter_->IsInverting();
}

int PLLManager::IsActiveFilter() {
  return (applyingContext_ ? applyingContext_->loopFilterType.active : loopFilter_->GetType().active) ? 1 : 0;
}

YADataSource* PLLManager::GetLoopFilterSource() { return loopFilter_; }

int PLLManager::IsFastlockActive() { return activeChip_->IsFastlockActive(); }
double PLLManager::GetSwitchResistance(int which) { return activeChip_->GetSwitchResistance(which); }
double PLLManager::GetFastlockFactor() { return activeChip_->GetFastlockFactor(); }

// Some topologies take their input resistor from the full chip model even while the simple one is active.
double PLLManager::GetChargePumpCurrent(int fullChip) {
  // The cast gives both arms of the conditional a common pointer type.
  PLLSynthChipI* chip = fullChip ? static_cast<PLLSynthChipI*>(fullChip_) : activeChip_;
  return chip->GetChargePumpCurrent();
}

std::vector<std::string> PLLManager::GetOpAmpModelNames() { return opAmpLibrary_->GetModelNames(); }

bool PLLManager::LoadOpAmpModel(const std::string& name, OpAmpData& record) {
  return opAmpLibrary_->LoadModel(name, record, 0);
}

void PLLManager::SetLoopFilterDesignNote(int designed) {
  // Without a report the note is dropped silently.
  if (report_) report_->SetLoopFilterDesignNote(designed);
}

// Null means either that there is no such part or that it is of another type, so callers check the
// result and supply their own default.
FrequencyAnalysis* PLLManager::GetFrequencyAnalysis() const {
  return dynamic_cast<FrequencyAnalysis*>(frequencyAnalysis_);
}

AuxiliaryOutputs* PLLManager::GetAuxiliaryOutputs() const {
  return dynamic_cast<AuxiliaryOutputs*>(auxOutputs_);
}

YADataSource* PLLManager::GetAnalysisSettingsSource() {
  FrequencyAnalysis* analysis = GetFrequencyAnalysis();
  return analysis ? analysis->GetSettingsSource() : nullptr;
}

// Without a frequency analysis the design frequency is the operating point.
double PLLManager::GetAnalysisFrequency() {
  if (FrequencyAnalysis* analysis = GetFrequencyAnalysis()) return analysis->GetAnalysisFrequency();
  return specifications_->GetDesignFrequency();
}

void PLLManager::GetAnalysisDividerSettings(DividerSettings* out) {
  // A null target is ignored. Otherwise the frequency analysis supplies the settings, with the
  // design frequency's settings as the fallback.
  if (!out) return;
  if (FrequencyAnalysis* analysis = GetFrequencyAnalysis()) {
    *out = analysis->GetDividerSettings();
    return;
  }
  specifications_->GetDesignFrequencySettings(out);
}

int PLLManager::GetAuxNoiseMode(int output) {
  AuxiliaryOutputs* aux = GetAuxiliaryOutputs();
  return aux ? aux->GetNoiseMode(output) : 0;
}

std::string PLLManager::GetAuxOutputName(int output) {
  AuxiliaryOutputs* aux = GetAuxiliaryOutputs();
  return aux ? aux->GetOutputName(output) : std::string();
}

bool PLLManager::HasAuxOutputs() {
  AuxiliaryOutputs* aux = GetAuxiliaryOutputs();
  return aux && aux->IsAvailable();
}

int PLLManager::IsMainOutputEnabled() {
  AuxiliaryOutputs* aux = GetAuxiliaryOutputs();
  // Without auxiliary outputs the main output counts as enabled, whereas the neighbouring queries
  // fall back to 0, false or an empty name.
  return aux ? (aux->IsOutputEnabled() ? 1 : 0) : 1;
}

int PLLManager::GetAuxOutputDividerN() {
  AuxiliaryOutputs* aux = GetAuxiliaryOutputs();
  return aux ? aux->GetOutputDividerN() : 0;
}

int PLLManager::GetAuxDivide2Setting() {
  AuxiliaryOutputs* aux = GetAuxiliaryOutputs();
  return aux ? aux->GetDivideBy2Setting() : 0;
}

std::vector<std::string> PLLManager::GetChipModelNames() { return chipLibrary_->GetChipNames(); }

void PLLManager::OpenChipLibrary(const std::string& file) {
  // The mode is set on every open, on or off, and before the file is opened, so no earlier setting
  // carries over.
  chipLibrary_->SetNDAMode((flags_ & kRestrictedChip) ? 1 : 0);
  chipLibrary_->Open(file);
}

std::string PLLManager::GetChipLibraryFileName() { return chipLibrary_->LibraryName(); }

// A restricted chip is read from the restricted libraries' index (built once), else from the open library.
bool PLLManager::ReadChipData(const std::string& name, PLLChipData& out) {
  if (!(flags_ & kRestrictedChip)) return chipLibrary_->ReadChip(name, out) == 1;
  // The index passes the record's archive to the lambda, which reads it straight into the caller's
  // object. Any result other than 1 falls through to the open library.
  if (RestrictedIndex().ReadChip(name, [&out](platform::Archive& payload) { out.Serialize(payload, 0); }) == 1)
    return true;
  return chipLibrary_->ReadChip(name, out) == 1;
}

void PLLManager::UpdateChipPages() {
  const std::string name = activeChip_->GetModelName();
  if (!EqualsNoCase(name, "custom")) {
    // A chip whose record cannot be read has no notes and no data sheet.
    PLLChipData chip;
    ReadChipData(name, chip);
    // An empty name tells the hook that this chip has no notes.
    if (showChipNotes) showChipNotes(chip.NotesFile.empty() ? std::string() : name);
    if (findProgrammingTool) findProgrammingTool(name);
    chipWebPage_ = chip.OnlineDatasheet;
  }
  const VCOContext* library = vco_->GetLibraryRecord();
  if (library)
    vcoWebPage_ = library->Webpage;
  else
    vcoWebPage_.clear();
}

// Needs a library record to edit, and a VCO that is not the one integrated in the chip.
bool PLLManager::CanEditVCO() { return vco_->GetLibraryRecord() && !activeChip_->UsesIntegratedVCO(); }

bool PLLManager::CanEditReference() { return reference_->custom == 0; }

int PLLManager::EditCurrentVCO() { return CanEditVCO() ? vco_->EditInLibraryEditor() : 0; }

int PLLManager::EditCurrentReference() { return CanEditReference() ? reference_->EditInLibraryEditor() : 0; }

void PLLManager::HandlePostedCommand(int code) {
  // Only code 3 is acted on, and only while a sweep exists; other codes are ignored.
  if (code == 3 && sweep_) sweep_->RefreshIfWaiting();
}

bool PLLManager::ShowReportOptions() {
  ReportOptionsSheet sheet(reportNode_, specifications_->IsFractionalN());
  // Cancel leaves before the recalculation.
  if (!sheet.DoModal()) return false;
  // The options are stored with the document.
  RecalcAll(1);
  return true;
}

void PLLManager::ShowProgrammingAssistant() {
  if (flags_ & kTranslationLoop) return;
  ChipProgrammingRecord record;
  // Must run before the record is read below, where the divider, doubler and divide-by-2 values
  // are copied from it.
  FillProgramDetails(record);
  ProgrammingAssistantValues v;
  PLLSpecifications& spec = *specifications_;
  v.specifications = &spec;
  v.chipType = fullChip_->GetChipType().GetCode();
  v.pdFrequency = GetPDFrequency();
  v.referenceFrequency = GetReferenceFrequency();
  v.translationLoop = spec.translationLoop != nullptr;
  v.fractionalN = spec.IsFractionalN();
  // The moduli are converted to integers only for a fractional design; otherwise these fields keep
  // their defaults.
  if (v.fractionalN) {
    v.modulus = CheckedInt(spec.modulus.Value());
    v.modulus2 = CheckedInt(spec.modulus2.Value());
    v.secondModulus = (spec.frequencyOptions & PLLSpecifications::kSecondModulus) != 0;
  }
  v.prescalerP = fullChip_->GetPrescalerP();
  DividerSettings snapped;
  // Only the returned channel frequency is used; the divider settings filled in alongside it are
  // not passed on.
  v.analysisFrequency = spec.SnapToChannel(GetAnalysisFrequency(), &snapped);
  v.maxOutputFrequency = spec.GetMaxFrequency();
  v.minOutputFrequency = spec.GetMinFrequency();
  v.feedbackPrescale = GetFeedbackPrescale();
  // The cast cuts off the fraction, so 4.5 becomes 4; the exact value stays in feedbackPrescale.
  v.feedbackPrescaleInteger = static_cast<int>(v.feedbackPrescale);
  v.vcoDividerMode = record.vcoDividerMode;
  v.outsideDivider = record.outsideDivider;
  v.insideDivider = record.insideDivider;
  v.doublerPresent = record.doublerAvailable != 0;
  v.divideBy2Present = record.divide2Available != 0;
  v.doublerUsed = record.referenceDoubler != 0;
  v.divideBy2Used = record.useDivide2 != 0;
  ProgrammingAssistant::Show(v);
}

void PLLManager::BuildLoopFilter() { loopFilter_->Build(); }
void PLLManager::ForceFilterComponentsMode() { loopFilter_->ForceComponentsMode(); }

void PLLManager::TuneToFrequency(double f, int recalc) {
  DividerSettings s;
  // The requested frequency is first snapped to a channel, and everything set below comes from
  // that channel's settings, not from f itself.
  specifications_->SnapToChannel(f, &s);
  specifications_->pdFreq.SetValue(s.pdFrequency, 1);
  // A 10 MHz reference with a 200 kHz phase detector gives 50. The reference is read here before
  // the next line sets it, so the order of the two matters.
  specifications_->refDivider.SetValue(GetReferenceFrequency() / s.pdFrequency, 1);
  reference_->SetFrequency(s.refFrequency, 0);
  localOscillator_->SetFrequency(s.loFrequency, 0);
  // With recalc 0 the new values are set but the full recalculation is left to the caller.
  if (recalc) RecalcAll(1);
}
