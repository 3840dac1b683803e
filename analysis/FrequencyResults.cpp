// Creation and filling of the frequency-domain results from the vectors of the last pass.
#include "analysis/FrequencyResults.h"

#include <algorithm>
#include <cmath>

#include "analysis/AnalysisFlags.h"
#include "analysis/LeakageSpurs.h"
#include "analysis/PlotMask.h"
#include "analysis/SpurEstimates.h"
#include "dataflow/YADualRealResult.h"
#include "dataflow/YAMaskResult.h"
#include "dataflow/YARange.h"
#include "dataflow/YARealResult.h"
#include "dataflow/YAResultsSource.h"
#include "foundation/FormatValue.h"
#include "foundation/MathConstants.h"
#include "foundation/PhaseUnwrap.h"

namespace F = FrequencyResultFlags;
namespace Id = FrequencyResultId;

// Creates the frequency-domain result objects and fills them from a finished pass.
// MakeFrequencyResult builds an object with its range, axis limits and companion curves by id;
// FillFrequencyResult later picks the filler by the same id. The grid-based fillers go through
// StartOnGrid, which copies the grid and sizes the values, then convert the data to dB and set
// titles and flags. A filler returns 1 when it has filled the result and 0 when an input is absent
// or the plot does not apply. Phase and noise companions are filled together with their parent.
const FrequencyResultEntry kFrequencyResults[9] = {
    {Id::kLoopGain, "LoopGain"},
    {Id::kVCOToOutput, "VCOToOutput"},
    {Id::kRefToOutput, "RefToOutput"},
    {Id::kOutputPhaseNoise, "OutputPhaseNoise"},
    {Id::kReferenceSpurs, "ReferenceSpurs"},
    {Id::kModulationResponse, "ModulationResponse"},
    {Id::kAuxOPPhaseNoise, "AuxOPPhaseNoise"},
    {Id::kOffsetOscPhaseNoise, "OffsetOscPhaseNoise"},
    {Id::kOffsetOscModulationResponse, "OffsetOscModulationResponse"},
};

namespace {

// The word the plot trace of a phase result copies.
constexpr int kPhaseTraceOption = 1;

// Gives null for an id outside the table, which MakeFrequencyResult passes on to its caller.
const char* NameOf(int id) {
  for (const FrequencyResultEntry& e : kFrequencyResults)
    if (e.id == id) return e.name;
  return nullptr;
}

YARealResult* OnGrid(YAResultsSource* owner, const char* name, int id, double minFreq, double maxFreq,
                     int ppd) {
  auto* r = new YARealResult(name, owner, id, -1, 0);
  r->SetXRange(new YALogarithmicRange(minFreq, maxFreq, ppd, 1));
  return r;
}

void AddPhaseCompanion(YARealResult* gain, YAResultsSource* owner, int id) {
  auto* phase = new YARealResult("", owner, id, 0, 0);
  phase->curveLabel = "Phase";
  phase->intValue = kPhaseTraceOption;
  // The plots put the phase on their second y axis.
  phase->secondary = 1;
  gain->SetCompanion(phase);
}

// tiny sets the floor for a zero input: 1e-30 gives -300 dB and 1e-200 gives -2000 dB. fabs keeps
// a negative input from producing NaN.
double Db10(double x, double tiny) { return 10 * std::log10(std::fabs(x) + tiny); }

std::string FrequencyText(double f) {
  std::string text;
  FormatValue(text, f, 3, "Hz", 1);
  return text;
}

// Title, a copy of the grid and n values sized; x titles.
int StartOnGrid(const FrequencyResultInputs& in, YARealResult& r, const std::string& title) {
  r.caption = title;
  // The present range is reused if it accepts the copy. Otherwise the result gets a clone, so that
  // it does not hold the pass's own grid. Callers have already checked that in.grid is not null.
  if (!r.xRange || !r.xRange->CopyFrom(in.grid)) r.SetXRange(in.grid->Clone());
  const int n = in.grid->GetCount();
  r.values.dimension(n);
  r.xTitle = "Frequency";
  r.xUnits = "Hz";
  return n;
}

void SetY(YARealResult& r, const char* title, const char* units) {
  r.yTitle = title;
  r.yUnits = units;
}

// Looks at the first companion alone, which is enough because MakeFrequencyResult gives the gain
// results just one. On null the fillers skip the phase.
YARealResult* PhaseOf(YARealResult& r) {
  return r.nextCompanion ? dynamic_cast<YARealResult*>(r.nextCompanion) : nullptr;
}

// |x| in dB and the unwrapped phase in degrees into the phase companion.
int FillGainAndPhase(const FrequencyResultInputs& in, YARealResult& r, const std::string& title,
                     const Vector<std::complex<double>>& x) {
  const int n = StartOnGrid(in, r, title);
  YARealResult* phase = PhaseOf(r);
  if (phase) phase->values.dimension(n);
  for (int i = 0; i < n; ++i) {
    // x is an amplitude, hence the factor 20: a magnitude of 10 gives 20 dB. A zero gives -6000
    // dB.
    r.values[i] = 20 * std::log10(std::abs(x[i]) + 1e-300);
    if (phase) phase->values[i] = std::arg(x[i]) * 180 / kPi;
  }
  SetY(r, "Gain", "dB");
  r.flags |= F::kBit0 | F::kBit21 | F::kBit22 | F::kTitleSet;
  r.flags &= ~F::kNoData;
  if (phase) {
    // arg stays within 180 degrees of zero, so a move of 2 degrees from -179 to 179 would plot as
    // a jump of 358. Unwrapping works on neighbouring points and so follows the loop.
    UnwrapPhaseDegrees(phase->values);
    // Filled with its parent, which alone is computed by the owner.
    phase->computed = 1;
    SetY(*phase, "Phase", "deg");
    phase->flags |= F::kBit0 | F::kFixedY;
    phase->yMin = -180;
    phase->yMax = 0;
  }
  return 1;
}

// Writes the first n values and leaves the rest, where the phase noise results keep their spur
// triples. r.values must already hold n.
void FillNoiseCurve(const Vector<double>& noise, int n, YARealResult& r) {
  for (int i = 0; i < n; ++i) r.values[i] = Db10(noise[i], 1e-30);
}

}  // namespace

// The lowest level alone moves a window of 100 dB: a minimum of -160 or more keeps -160 to -60,
// -165 and also -170 give -170 to -70, and -175 gives -180 to -80. n is cut to the vector's
// length; with no values the limits stay untouched and the result is false.
bool FitPhaseNoiseAxisLimits(const Vector<double>& values, int n, double& ymin, double& ymax) {
  n = std::min(n, values.n);
  if (n <= 0) return false;
  ymin = -160;
  ymax = -60;
  double m = values[0];
  for (int i = 1; i < n; ++i) m = std::min(m, values[i]);
  if (m < -160) {
    if (m < -170) {
      ymin = -180;
      ymax = -80;
    } else {
      ymin = -170;
      ymax = -70;
    }
  }
  return true;
}

// Sets up the layout; the values come from the fillers. An id outside kFrequencyResults gives
// null.
YAResult* MakeFrequencyResult(YAResultsSource* owner, int id, double minFreq, double maxFreq, int ppd) {
  const char* name = NameOf(id);
  if (!name) return nullptr;
  switch (id) {
    case Id::kLoopGain:
    case Id::kRefToOutput:
    case Id::kModulationResponse: {
      YARealResult* r = OnGrid(owner, name, id, minFreq, maxFreq, ppd);
      r->curveLabel = "Amplitude";
      r->flags |= F::kBit17;
      // The phase of the modulation response carries the loop gain's id, so the id does not tell
      // those two phases apart.
      AddPhaseCompanion(r, owner, id == Id::kRefToOutput ? Id::kRefToOutput : Id::kLoopGain);
      return r;
    }
    case Id::kVCOToOutput: {
      auto* r = new YADualRealResult(name, owner, id, -1, 0);
      r->SetXRange(new YALogarithmicRange(minFreq, maxFreq, ppd, 1));
      return r;
    }
    case Id::kOutputPhaseNoise: {
      YARealResult* r = OnGrid(owner, name, id, minFreq, maxFreq, ppd);
      r->curveLabel = "Total";
      r->flags |= F::kFixedY | F::kBit17 | F::kBit21;
      r->yMin = -160;
      r->yMax = -60;
      // Linked in reverse, so the chain reads in this order.
      static const std::pair<const char*, int> kParts[] = {{"VCO", Id::kVCO},
                                                           {"Ref", Id::kRef},
                                                           {"LO", Id::kLO},
                                                           {"Chip", Id::kChip},
                                                           {"SDM", Id::kSDM},
                                                           {"Loop Filter", Id::kLoopFilter},
                                                           {"Prescaler", Id::kPrescaler}};
      // Added before the others, so the mask ends up last in the chain, behind the prescaler.
      r->AddCompanion(new YAMaskResult("Mask", owner, Id::kMask, 0, 0));
      for (auto it = std::rbegin(kParts); it != std::rend(kParts); ++it)
        r->AddCompanion(new YARealResult(it->first, owner, it->second, 0, 0));
      return r;
    }
    case Id::kReferenceSpurs: {
      auto* r = new YARealResult(name, owner, id, -1, 0);
      // A starting range: FillReferenceSpursResult sets new ends and a new count from the leakage
      // data.
      r->SetXRange(new YALinearRange(-10, 10, 21));
      r->flags |= F::kFixedY | F::kBit21;
      r->yMin = -100;
      r->yMax = 0;
      return r;
    }
    case Id::kAuxOPPhaseNoise: {
      YARealResult* r = OnGrid(owner, name, id, minFreq, maxFreq, ppd);
      r->flags |= F::kFixedY | F::kBit21;
      r->yMin = -160;
      r->yMax = -60;
      return r;
    }
    // Reached by the two offset oscillator ids, which get a curve without companions or fixed
    // limits.
    default:
      return OnGrid(owner, name, id, minFreq, maxFreq, ppd);
  }
}

int FillLoopGainResult(const FrequencyResultInputs& in, YARealResult& r) {
  if (!in.grid || !in.loopGain) return 0;
  return FillGainAndPhase(in, r, "Open Loop Gain at " + FrequencyText(in.analysisFrequency), *in.loopGain);
}

// Plots T = LG / (1 + LG), which sits near 0 dB where the loop gain is large: LG 9 gives 0.9,
// about -0.9 dB.
int FillRefToOutputResult(const FrequencyResultInputs& in, YARealResult& r) {
  if (!in.grid || !in.closedLoop) return 0;
  return FillGainAndPhase(in, r, "Closed Loop Gain at " + FrequencyText(in.analysisFrequency),
                          *in.closedLoop);
}

int FillModulationResponseResult(const FrequencyResultInputs& in, YARealResult& r) {
  if (in.translationLoop || (in.analysisFlags & AnalysisFlags::kHideFmResponse)) {
    r.flags |= F::kNoData;
    return 0;
  }
  if (!in.grid || !in.loopGain) return 0;
  const int n = StartOnGrid(in, r, "FM Response at " + FrequencyText(in.analysisFrequency));
  YARealResult* phase = PhaseOf(r);
  if (phase) phase->values.dimension(n);
  for (int i = 0; i < n; ++i) {
    const std::complex<double> d = 1.0 + (*in.loopGain)[i];
    // The minus signs here and in the phase turn 1 + LG into its reciprocal: LG 9 gives a squared
    // magnitude of 100 and so -20 dB. The addend caps the curve at 200 dB where 1 + LG vanishes.
    r.values[i] = -10 * std::log10(std::norm(d) + 1e-20);
    if (phase) phase->values[i] = -std::arg(d) * 180 / kPi;
  }
  SetY(r, "Modulation Response", "dB");
  r.flags |= F::kTitleSet | F::kBit21;
  r.flags &= ~F::kNoData;
  if (phase) {
    phase->computed = 1;
    SetY(*phase, "Phase", "deg");
    phase->flags |= F::kBit0;
  }
  return 1;
}

// Serves both offset oscillator ids with the squared magnitude of the closed loop and no phase:
// |T| of 1 gives 0 dB.
int FillOffsetOscResult(const FrequencyResultInputs& in, YARealResult& r) {
  if (!in.grid || !in.closedLoop) return 0;
  const int n =
      StartOnGrid(in, r, "Offset Osc Mod Response at VCO Freq = " + FrequencyText(in.analysisFrequency));
  for (int i = 0; i < n; ++i) r.values[i] = Db10(std::norm((*in.closedLoop)[i]), 1e-200);
  SetY(r, "Gain", "dB");
  r.flags |= F::kBit0 | F::kBit21 | F::kTitleSet;
  return 1;
}

int FillOutputPhaseNoiseResult(const FrequencyResultInputs& in, YARealResult& r) {
  if (!in.grid || !in.total) return 0;
  const int n = in.grid->GetCount();
  const int count = in.spurs ? in.spurs->plottedCount : 0;
  r.thirdText.clear();
  if (count > 1) {
    r.flags |= F::kSpurTriples;
    r.thirdText = "Worst case Fractional-N spurs shown";
  } else if (count == 1) {
    r.flags |= F::kSpurTriples;
    if (in.spurs->integerBoundary.aboveNoise) r.thirdText = "Integer Boundary Spur shown";
  } else {
    r.flags &= ~F::kSpurTriples;
  }
  StartOnGrid(in, r, in.phaseNoisePrefix + "Phase Noise at " + FrequencyText(in.analysisFrequency));
  // The noise levels come first, then three numbers per plotted spur: 51 points and 2 spurs make
  // 57 values, with the triples from index 51. The curve is written after this second sizing, so
  // it does not rely on dimension keeping contents.
  r.values.dimension(n + 3 * count);
  FillNoiseCurve(*in.total, n, r);
  for (int i = 0; i < 3 * count; ++i) r.values[n + i] = in.spurs->triples[static_cast<std::size_t>(i)];
  SetY(r, "Phase Noise", "dBc/Hz");
  // Passing n keeps the appended spur numbers out of the search for the lowest level.
  if (FitPhaseNoiseAxisLimits(r.values, n, r.yMin, r.yMax)) r.flags |= F::kFixedY;
  r.flags |= F::kTitleSet;
  r.flags |= F::kBit0 | F::kBit21;
  r.flags &= ~F::kNoData;

  struct Part {
    int id;
    const Vector<double>* noise;
    bool applies;
  };
  // LO, SDM and prescaler apply only in some configurations; the other four sources always do.
  const Part parts[] = {{Id::kVCO, in.vco, true},
                        {Id::kRef, in.reference, true},
                        {Id::kLO, in.lo, in.translationLoop},
                        {Id::kChip, in.chip, true},
                        {Id::kSDM, in.sigmaDelta, in.sigmaDeltaActive},
                        {Id::kLoopFilter, in.loopFilter, true},
                        {Id::kPrescaler, in.prescaler, in.prescalerInUse}};
  for (const Part& part : parts) {
    auto* sub = dynamic_cast<YARealResult*>(r.FindCompanion(part.id));
    if (!sub) continue;
    // The length test also catches a vector left empty. Emptying the companion keeps a curve of an
    // earlier configuration from lingering.
    if (!part.applies || !part.noise || part.noise->n < n) {
      sub->computed = 0;
      sub->values.dimension(0);
      sub->flags |= F::kNoData;
      continue;
    }
    sub->values.dimension(n);
    FillNoiseCurve(*part.noise, n, *sub);
    sub->computed = 1;
    sub->flags &= ~F::kNoData;
  }
  if (in.mask)
    if (auto* mask = dynamic_cast<YAMaskResult*>(r.FindCompanion(Id::kMask))) in.mask->FillResult(*mask);
  return 1;
}

// Draws the same total as the main output, but considers the integer boundary spur alone and fills
// no companions.
int FillAuxPhaseNoiseResult(const FrequencyResultInputs& in, YARealResult& r) {
  if (!in.auxOutputActive || !in.grid || !in.total) return 0;
  const int n =
      StartOnGrid(in, r, in.auxPhaseNoisePrefix + "Phase Noise at " + FrequencyText(in.analysisFrequency));
  FillNoiseCurve(*in.total, n, r);
  const SpurLevel* spur = in.spurs ? &in.spurs->integerBoundary : nullptr;
  r.thirdText.clear();
  r.flags &= ~F::kSpurTriples;
  if (spur && spur->shownOnPlot) {
    // Interpolated while values still holds just the n grid points. The triple is then appended
    // with Resize, since the curve written above has to survive.
    const double noise = r.xRange->InterpolateLinear(spur->offset, &r.values);
    r.values.Resize(n + 3, 0);
    r.values[n] = spur->offset;
    r.values[n + 1] = noise;
    r.values[n + 2] = spur->level;
    if (in.spurs->plottedCount > 0 && spur->aboveNoise) {
      r.flags |= F::kSpurTriples;
      r.thirdText = "Integer Boundary Spur shown";
    }
  }
  SetY(r, "Phase Noise", "dBc/Hz");
  if (FitPhaseNoiseAxisLimits(r.values, n, r.yMin, r.yMax)) r.flags |= F::kFixedY;
  r.flags |= F::kBit0 | F::kBit21 | F::kTitleSet;
  r.flags &= ~F::kNoData;
  return 1;
}

int FillReferenceSpursResult(const FrequencyResultInputs& in, YARealResult& r) {
  // Title and axes are set before the leakage test, so a result without data still has its labels.
  r.caption = "Leakage Spurs at " + FrequencyText(in.analysisFrequency);
  r.xTitle = "Offset Frequency";
  r.xUnits = "Hz";
  SetY(r, "Spur Level", "dBc");
  r.flags |= F::kTitleSet;
  if (!in.leakage || !in.leakage->enabled) {
    // Zeros over the present range replace the spurs of an earlier fill.
    r.values.dimension(r.xRange ? r.xRange->GetCount() : 0);
    for (int i = 0; i < r.values.n; ++i) r.values[i] = 0;
    r.flags |= F::kNoData;
    return 0;
  }
  r.flags |= F::kBit21;
  r.flags &= ~F::kNoData;
  double start = 0, stop = 0;
  // Has to run before the range is set, which needs the start, the stop and the number of values.
  ReferenceSpurValues(*in.leakage, in.pdFrequency, r.values, start, stop);
  if (r.xRange)
    r.xRange->Set(start, stop, r.values.n, 0);
  else
    r.SetXRange(new YALinearRange(start, stop, r.values.n));
  return 1;
}

// Dispatches on typeCode. A null or differently typed result gives 0, and so does a missing grid,
// even for the reference spurs, whose filler does not read it. kVCOToOutput has no case here and
// also gives 0.
int FillFrequencyResult(const FrequencyResultInputs& in, YAResult* result) {
  auto* r = dynamic_cast<YARealResult*>(result);
  if (!r || !in.grid) return 0;
  switch (r->typeCode) {
    case Id::kLoopGain:
      return FillLoopGainResult(in, *r);
    case Id::kRefToOutput:
      return FillRefToOutputResult(in, *r);
    case Id::kOutputPhaseNoise:
      return FillOutputPhaseNoiseResult(in, *r);
    case Id::kReferenceSpurs:
      return FillReferenceSpursResult(in, *r);
    case Id::kModulationResponse:
      return FillModulationResponseResult(in, *r);
    case Id::kAuxOPPhaseNoise:
      return FillAuxPhaseNoiseResult(in, *r);
    case Id::kOffsetOscPhaseNoise:
    case Id::kOffsetOscModulationResponse:
      return FillOffsetOscResult(in, *r);
    default:
      return 0;
  }
}
