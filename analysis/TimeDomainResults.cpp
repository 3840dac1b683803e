// Filling the transient results from the run's vectors: data, x range, titles, limits and highlight.
#include "analysis/TimeDomainResults.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "analysis/RampProgram.h"
#include "analysis/TimeSimulationRun.h"
#include "dataflow/YARange.h"
#include "dataflow/YARealResult.h"

namespace {

namespace Flag {
// Turns the vectors of a finished transient run into plot results. FillTimeDomainResult picks a
// filler by type code; the filler sets titles, lets Fill copy the time axis and size the values,
// then sets limits and flags. Result objects may be filled again for a later run, so fillers also
// clear flags or attachments that an earlier fill left behind. A filler without usable data ends
// in NoData, which marks the result but leaves its vectors alone.
constexpr std::uint32_t kXRange = 0x1 | 0x4;
constexpr std::uint32_t kAutoScaleAgain = 0x2;
constexpr std::uint32_t kFixedY = 0x8;
constexpr std::uint32_t kLogY = 0x40;
constexpr std::uint32_t kNoData = 0x2000000;
}  // namespace Flag

constexpr std::uint32_t kModel6Module = 0x40, kHidePD = 0x10000, kHideLD = 0x20000;
constexpr std::uint32_t kFamily10 = 0x10;

int Count(const Vector<double>* v) { return v ? v->n : 0; }

void Titles(YARealResult& r, const char* yTitle, const char* yUnits) {
  r.xTitle = "Time";
  r.xUnits = "s";
  r.yTitle = yTitle;
  r.yUnits = yUnits;
}

int NoData(YARealResult& r) {
  r.flags |= Flag::kNoData;
  return 0;
}

// The time axis and the values of y, or room for them when the caller computes them from y; false
// when the run left no samples, and then the result keeps what it had.
bool Fill(YARealResult& r, const TimeDomainRunView& v, const Vector<double>* y, bool copy = true) {
  const int n = Count(v.time);
  // A value vector shorter than the time axis is refused too, since n values are read from it:
  // 1000 times with 999 samples gives no data.
  if (n == 0 || Count(y) < n) return false;
  auto range = std::make_unique<YAVectorRange>(n);
  std::copy(v.time->data, v.time->data + n, range->data);
  // After release the range belongs to the result and must not be touched here.
  r.SetXRange(range.release());
  r.values.dimension(n);
  // With copy false the values are sized but not written, so the caller must assign all n of them.
  if (copy) std::copy(y->data, y->data + n, r.values.data);
  // Taking the ends as limits relies on the times being in ascending order.
  r.xMin = v.time->data[0];
  r.xMax = v.time->data[n - 1];
  r.flags |= Flag::kXRange;
  // Clears the mark of an earlier fill that had no data.
  r.flags &= ~Flag::kNoData;
  return true;
}

// The sample at from is read before the loop, so from must be below y.n.
void MinMax(const Vector<double>& y, int from, double* lo, double* hi) {
  *lo = *hi = y.data[from];
  for (int i = from + 1; i < y.n; ++i) {
    *lo = std::min(*lo, y.data[i]);
    *hi = std::max(*hi, y.data[i]);
  }
}

int TransientResponse(YARealResult& r, const TimeDomainRunView& v) {
  Titles(r, "Frequency", "Hz");
  if (!Fill(r, v, v.frequency)) return NoData(r);
  r.flags |= Flag::kAutoScaleAgain;
  // Drops the fixed limits of an earlier fill, so the axis scales itself unless the block below
  // sets new ones.
  r.flags &= ~Flag::kFixedY;
  // The band search is a staircase of trial bands far from the target: scale to what follows.
  if (v.autocalPreRoll && v.endTime > v.autocalTime) {
    const Vector<double>& t = *v.time;
    int first = 0;
    while (first < t.n && t.data[first] < v.autocalTime) ++first;
    // If no sample reaches autocalTime there is nothing to scale to, and automatic scaling stays.
    // With times 0, 10, 20 and 30 us and a search of 15 us, first is 2 and the limits come from
    // the last two samples.
    if (first < r.values.n) {
      MinMax(r.values, first, &r.yMin, &r.yMax);
      r.flags |= Flag::kFixedY;
    }
  }
  return 1;
}

int StepFrequencyError(YARealResult& r, const TimeDomainRunView& v) {
  r.caption = "|Freq Error|";
  Titles(r, "Abs Frequency Error", "Hz");
  const bool worstCase =
      (v.simulationFlags & kModel6Module) && (v.vcoAutocalFlags & kFamily10) && v.autocalEnabled;
  r.thirdText = worstCase ? "Worst case autocal time shown" : "";
  if (!Fill(r, v, v.frequency, false)) return NoData(r);
  // A ramp run fills the same result type and attaches a highlight, which would be wrong on a step
  // curve.
  r.attachment.reset();
  double m = 0;
  for (int i = 0; i < r.values.n; ++i) {
    // The offset keeps a logarithmic axis defined where the loop hits the target exactly.
    r.values.data[i] = std::fabs(v.frequency->data[i] - v.targetOutputFrequency) + 1e-14;
    m = std::max(m, r.values.data[i]);
  }
  // The lower limit is the smaller of 0.1 Hz and a hundredth of the peak: a peak of 1 MHz gives
  // 0.1, a peak of 5 Hz gives 0.05. The offset added above keeps m, and so this limit, above 0 as
  // a logarithmic axis needs.
  r.yMin = m > 10 ? 0.1 : m / 100;
  r.yMax = m;
  r.flags |= Flag::kLogY | Flag::kFixedY | Flag::kXRange;
  return 1;
}

int RampFrequencyError(YARealResult& r, const TimeDomainRunView& v) {
  const int kind = v.modulationKind;
  // Other modulation kinds have no ideal ramp to compare with; returning before the titles leaves
  // the result's texts as they were.
  if (kind != kSingleRamp && kind != kSingleSawtooth && kind != kFastRamp) return NoData(r);
  r.caption = "Frequency Error";
  Titles(r, "Frequency Error", "Hz");
  // The ideal curve's length is checked before Fill, so a short one leaves the old vectors in
  // place and the loop below cannot read past its end.
  if (Count(v.idealFrequency) < Count(v.time) || !Fill(r, v, v.frequency, false)) return NoData(r);
  const int n = r.values.n;
  // The sign is kept here, unlike in the step error, so lag and overshoot can be told apart.
  for (int i = 0; i < n; ++i) r.values.data[i] = v.frequency->data[i] - v.idealFrequency->data[i];
  MinMax(r.values, 0, &r.yMin, &r.yMax);
  r.flags |= Flag::kFixedY;
  const Vector<double>& t = *v.time;
  int first = 0;
  while (first < n && !(t.data[first] > v.windowStart - 1e-12)) ++first;
  // When no sample reaches the window, the highlight starts at the first sample instead of
  // pointing past the end.
  if (first == n) first = 0;
  // last is one past the final highlighted sample and starts at first + 1, so at least one sample
  // is marked. With samples at 0, 1, 2, 3 and 4 ms and a window of 1 to 3 ms, first is 1 and last
  // is 4. The 1e-12 s margins keep samples on the window's edges inside despite rounding.
  int last = first + 1;
  while (last < n && !(t.data[last] > v.windowEnd + 1e-12)) ++last;
  if (!r.attachment) r.attachment = std::make_unique<YAResultAttachment>();
  r.attachment->words[0] = static_cast<std::uint32_t>(first);
  r.attachment->words[1] = static_cast<std::uint32_t>(std::min(last, n));
  r.attachment->words[2] = kChirpHighlightColour;
  return 1;
}

int PhaseDetectorOutput(YARealResult& r, const TimeDomainRunView& v) {
  if (v.simulationFlags & kHidePD) return NoData(r);
  Titles(r, "PD Out", v.pdOutputIsCurrent ? "A" : "V");
  return Fill(r, v, v.pdOutput) ? 1 : NoData(r);
}

int NodeOutput(YARealResult& r, const TimeDomainRunView& v) {
  Titles(r, "Node Voltage", "V");
  return Fill(r, v, v.nodeVoltage) ? 1 : NoData(r);
}

int OutputPhaseError(YARealResult& r, const TimeDomainRunView& v) {
  const bool psk = v.type == TimeSimulationInputs::kModulation && v.modulationKind == kPSK;
  r.caption = psk ? "Output Phase" : "Output Phase Error";
  Titles(r, "Phase Error", "deg");
  if (!Fill(r, v, v.phaseError)) return NoData(r);
  // For PSK the phase itself is the signal, so a full turn is shown; otherwise the limits are 50
  // degrees either way, whatever the data.
  r.yMin = psk ? -180 : -50;
  r.yMax = psk ? 180 : 50;
  r.flags |= Flag::kFixedY;
  return 1;
}

int LockDetectOutput(YARealResult& r, const TimeDomainRunView& v) {
  // Modulation runs have no lock-detect curve, whatever the hide flag says.
  if (v.type == TimeSimulationInputs::kModulation || (v.simulationFlags & kHideLD)) return NoData(r);
  Titles(r, "LD Output", "V");
  return Fill(r, v, v.lockDetectOutput) ? 1 : NoData(r);
}

}  // namespace

const TimeDomainResultEntry kTimeDomainResults[6] = {
    {TimeDomainResultType::kTransientResponse, "TransientResponse"},
    {TimeDomainResultType::kFrequencyError, "FrequencyError"},
    {TimeDomainResultType::kPhaseDetectorOutput, "PhaseDetectorOutput"},
    {TimeDomainResultType::kNodeOutput, "NodeOutput"},
    {TimeDomainResultType::kOutputPhaseError, "OutputPhaseError"},
    {TimeDomainResultType::kLockDetectOutput, "LockDetectOutput"},
};

// The view points into the run's vectors without copying them, so the run must outlive it.
TimeDomainRunView::TimeDomainRunView(const TimeSimulationRun& run, const TimeSimulationInputs& in)
    : time(&run.time),
      frequency(&run.frequency),
      pdOutput(&run.pdOutput),
      nodeVoltage(&run.nodeVoltage),
      phaseError(&run.phaseError),
      lockDetectOutput(&run.lockDetectOutput),
      idealFrequency(&run.idealFrequency),
      type(in.type),
      modulationKind(in.modulationKind),
      targetOutputFrequency(in.targetOutputFrequency),
      pdOutputIsCurrent(run.context.outputIsCurrent ? 1 : 0),
      endTime(run.endTime),
      autocalPreRoll(in.autocal.active),
      autocalTime(in.autocal.time),
      windowStart(run.generator.windowStart),
      windowEnd(run.generator.windowEnd) {}

int FillTimeDomainResult(YAResult& result, int type, const TimeDomainRunView& v) {
  auto* r = dynamic_cast<YARealResult*>(&result);
  // A result of another class is left untouched and answers 0, without the no-data flag.
  if (!r) return 0;
  switch (type) {
    case TimeDomainResultType::kTransientResponse:
      return TransientResponse(*r, v);
    case TimeDomainResultType::kFrequencyError:
      // One type code serves two curves: modulation runs compare with the ideal ramp, all others
      // with the fixed target frequency.
      return v.type == TimeSimulationInputs::kModulation ? RampFrequencyError(*r, v)
                                                         : StepFrequencyError(*r, v);
    case TimeDomainResultType::kPhaseDetectorOutput:
      return PhaseDetectorOutput(*r, v);
    case TimeDomainResultType::kNodeOutput:
      return NodeOutput(*r, v);
    case TimeDomainResultType::kOutputPhaseError:
      return OutputPhaseError(*r, v);
    case TimeDomainResultType::kLockDetectOutput:
      return LockDetectOutput(*r, v);
    default:
      return 0;
  }
}
