// FrequencyAnalysis: the recalculation pass, its report figures, the single-offset row and the results.
#include <cmath>

#include "analysis/AnalysisFlags.h"
#include "analysis/FrequencyAnalysis.h"
#include "analysis/FrequencyAnalysisHost.h"
#include "analysis/FrequencyResults.h"
#include "analysis/ReportFigureSink.h"
#include "dataflow/YADataLink.h"
#include "dataflow/YARange.h"
#include "dataflow/YARealResult.h"
#include "dataflow/YARecalcManager.h"
#include "design/PLLSpecifications.h"
#include "foundation/CheckedInt.h"
#include "foundation/Exceptions.h"
#include "models/PLLSynthChipI.h"

// Runs the frequency-domain pass and serves its curves to the report, the plots and the noise
// integrals. Calculate snaps the operating point, collects the settings, runs the pass and then
// writes the report figures, while result objects are filled separately by CalculateResult from
// pointers into the same pass. The flag passValid_ links the two: as long as it is false, results
// get empty inputs. The integrals and the single-offset row read the pass as it stands and so
// depend on a completed run.
void FrequencyAnalysis::Calculate(YARecalcManager* run, int force) {
  if (GetOutputMask() == 0 && !force) return;
  PLLSpecifications* spec = host_ ? host_->GetSpecifications() : nullptr;
  if (!spec) throw XRecalc(kErrorCode, " No design specifications");
  FrequencyPassSettings s;
  s.minFreq = minFreq.Value();
  s.maxFreq = maxFreq.Value();
  s.pointsPerDecade = pointsPerDecade.Value();
  // Snapped again here because SetAnalysisFrequency changes the frequency without touching
  // dividers_.
  spec->SnapToChannel(analysisAt.Value(), &dividers_);
  s.dividers = dividers_;
  const bool bandFlags = (flags_ & (AnalysisFlags::kBandKvNote | AnalysisFlags::kBandNote)) != 0;
  // A band choice counts only inside a transition region. Elsewhere the pass gets 0, even if a
  // side is remembered.
  s.band = bandFlags && bandTransition_ ? GetBandChoiceId() : 0;
  s.bandKv = (flags_ & AnalysisFlags::kBandKvNote) && bandTransition_;
  s.modulus = modulus_;
  // Cleared first so that an exception from Run leaves it false, and ResultInputs does not hand
  // out half-filled curves.
  passValid_ = false;
  pass_.Run(s, *host_);
  passValid_ = true;
  WriteFigures(run);
}

// A view made of pointers into pass_, built anew for each use. It must not be kept across a later
// run, which would change the curves behind it.
NoiseSpectrum FrequencyAnalysis::Spectrum() const {
  NoiseSpectrum s;
  s.grid = &pass_.Grid();
  s.total = &pass_.total;
  s.vcoFloorDb = pass_.VCOFloor();
  s.spurFrequencies = &pass_.spurFrequency;
  s.spurPowers = &pass_.leakage.spurPower;
  return s;
}

double FrequencyAnalysis::IntegratePhaseNoise(double a, double b, int& status, int mode) const {
  // The leading :: selects the free function; without it the name would find this member.
  return ::IntegratePhaseNoise(Spectrum(), a, b, status, mode);
}

double FrequencyAnalysis::ResidualFM(double a, double b, int& status) const {
  return ::ResidualFM(Spectrum(), a, b, status);
}

double FrequencyAnalysis::CarrierRecoveryJitter(double bandwidth, double zeta, double cutoff, int order,
                                                int& status) const {
  return ::CarrierRecoveryJitter(Spectrum(), bandwidth, zeta, cutoff, order, status);
}

int FrequencyAnalysis::IsReportItemShown(int item) const { return ::IsReportItemShown(flags_, item); }

// Walks the users linked to each created result of that type and stops at the first one that shows
// the mask.
bool FrequencyAnalysis::IsMaskShown() const {
  for (const std::unique_ptr<YAResult>& r : CreatedResults()) {
    if (r->typeCode != FrequencyResultId::kOutputPhaseNoise) continue;
    for (YADataLink* link = r->FirstUserLink(); link; link = link->next)
      if (link->user && link->user->UsesSource(MaskTraceCode())) return true;
  }
  return false;
}

void FrequencyAnalysis::WriteFigures(YARecalcManager* run) {
  // host_ needs no null test: Calculate has already thrown if it could not get specifications from
  // a host.
  ReportFigureSink* report = host_->GetReport();
  if (!report) return;
  // The margins are measured against the mask only while a plot shows it.
  maskInUse_ = IsMaskShown();
  ReportFigureInputs in;
  in.noise = Spectrum();
  in.analysisFrequency = analysisAt.Value();
  in.analysisFlags = flags_;
  in.vcoNotes = host_->GetVCONotes();
  in.inBandTransition = bandTransition_;
  in.vcoBandSelText = bandSel.GetCurrentText();
  in.kvout = pass_.Loop().kvout;
  in.vcoAlternativeBandName = host_->GetVCOAlternativeBandName();
  // The report writer calls this once it runs, and EvaluateNoiseAtOffset picks the mask by
  // maskInUse_, so that flag has to be settled before WriteReportFigures.
  in.evaluateEntry = [this](double offset) {
    PhaseNoiseEntry e;
    e.offset = offset;
    EvaluateNoiseAtOffset(e);
    return e;
  };
  in.spurs.grid = &pass_.Grid();
  in.spurs.total = &pass_.total;
  in.spurs.closedLoopGainDb = &pass_.closedLoopGainDb;
  in.spurs.dividers = &dividers_;
  in.spurs.analysisModulus = modulus_;
  in.spurs.fracWord = fracF.Value();
  // Without an active chip these fields keep their defaults. Both spur figures come with a flag
  // telling whether the chip supplied a value, and the number counts only together with it.
  if (PLLSynthChipI* chip = host_->GetActiveChip()) {
    ChipSpurData& c = in.spurs.chip;
    c.phaseDetectorType = chip->GetPhaseDetectorType();
    c.fracSpurBaseKnown = chip->GetFracNSpurBase(&c.fracSpurBase);
    c.inBandSpurKnown = chip->GetInBandSpur(&c.inBandSpur);
    c.noiseModeName = chip->GetNoiseModeName();
  }
  WriteReportFigures(in, *report, run, spurFigures_);
}

// Only the offset is read from the entry; everything else in it is replaced by the evaluated row.
void FrequencyAnalysis::EvaluateNoiseAtOffset(PhaseNoiseEntry& entry) const {
  entry = pass_.EvaluateAt(entry.offset, *host_, maskInUse_ ? &mask_ : nullptr);
}

YAResult* FrequencyAnalysis::CreateResult(int typeCode, int) {
  // Min above Max is accepted when typed (the pass then says "Fmin must be < Fmax"): the placeholder's axis
  // spans the same decades the right way round until the pass gives it its grid.
  const double low = std::fmin(minFreq.Value(), maxFreq.Value());
  const double high = std::fmax(minFreq.Value(), maxFreq.Value());
  YAResult* r =
      MakeFrequencyResult(this, typeCode, low, high,
                          CheckedInt(pointsPerDecade.Value(), kMinPointsPerDecade, kMaxPointsPerDecade));
  // KeepCreatedResult takes charge of the object, which also puts it among the created results
  // that IsMaskShown searches. An unknown type code gives null.
  return r ? KeepCreatedResult(r) : nullptr;
}

// Returns default inputs until a pass has succeeded. After that the curves are passed by pointer,
// not copied, so the inputs serve one immediate fill.
FrequencyResultInputs FrequencyAnalysis::ResultInputs() const {
  FrequencyResultInputs in;
  if (!passValid_) return in;
  in.grid = &pass_.Grid();
  in.analysisFrequency = analysisAt.Value();
  in.analysisFlags = flags_;
  in.translationLoop = pass_.TranslationLoop();
  in.loopGain = &pass_.loopGain;
  in.closedLoop = &pass_.closedLoop;
  in.total = &pass_.total;
  in.vco = &pass_.vco;
  in.reference = &pass_.reference;
  in.lo = &pass_.lo;
  in.chip = &pass_.chip;
  in.sigmaDelta = &pass_.sigmaDelta;
  in.loopFilter = &pass_.loopFilter;
  in.prescaler = &pass_.prescaler;
  in.sigmaDeltaActive = pass_.SigmaDeltaActive();
  in.prescalerInUse = pass_.PrescalerInUse();
  in.spurs = &spurFigures_;
  in.leakage = &pass_.leakage;
  in.pdFrequency = pass_.Loop().pdFrequency;
  in.mask = &mask_;
  // The prefixes tell the two outputs' traces apart and are set only while the auxiliary output is
  // active.
  if (host_ && host_->IsAuxOutputActive()) {
    in.auxOutputActive = true;
    in.phaseNoisePrefix = host_->GetAuxOutputName(1) + " - ";
    in.auxPhaseNoisePrefix = host_->GetAuxOutputName(2) + " - ";
  }
  return in;
}

namespace {

// Keeps start, stop and count by value, so an axis can be compared after the result's own range
// has been replaced or changed. A missing range counts as 0, 0, 0 and so differs from a filled
// one.
struct RangeShape {
  double start = 0, stop = 0;
  int count = 0;
  explicit RangeShape(const YARange* r) {
    if (r) {
      start = r->GetStart();
      stop = r->GetStop();
      count = r->GetCount();
    }
  }
  bool operator==(const RangeShape&) const = default;
};

}  // namespace

int FrequencyAnalysis::CalculateResult(YAResult* result, int) {
  auto* real = dynamic_cast<YARealResult*>(result);
  // Has to be taken before the fill, which may give the result a new axis.
  const RangeShape before(real ? real->xRange.get() : nullptr);
  const int filled = FillFrequencyResult(ResultInputs(), result);
  if (!filled || !real) return filled;
  // The result has been filled at this point; the host then converts it in place to the auxiliary
  // output, using the VCO floor of the same pass.
  if (real->typeCode == FrequencyResultId::kAuxOPPhaseNoise && host_)
    host_->CarryToAuxOutput(*real, pass_.VCOFloor(), analysisAt.Value());
  // The spurs' axis follows the PD frequency: a plot drawn on the old axis must read the result again.
  if (real->typeCode == FrequencyResultId::kReferenceSpurs && !(RangeShape(real->xRange.get()) == before) &&
      GetManager())
    GetManager()->NotifySourceChanged(real);
  return filled;
}
