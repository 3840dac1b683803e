// Edge walk of a clock waveform: high and low phases of whole periods after a delayed start.
#include "dataflow/ClockWaveformState.h"

#include <algorithm>
#include <cmath>

void ClockWaveformState::StartAt(const ClockWaveform& w, double x) {
  initialLevel = w.initialLevel;
  time = x;
  // Written as a negated comparison so that NaN is caught along with zero and negative
  // frequencies.
  if (!(w.frequency > 0) || !std::isfinite(w.frequency)) {
    // No period to walk by: the waveform stays at its initial level.
    state = kNoEdges;
    return;
  }
  const double period = 1.0 / w.frequency;
  const bool square = w.highCycles < 1;
  // A negative low count would run the walk backwards in time.
  const int lowCycles = std::max(0, w.lowCycles);
  double cycle;
  // Phase lengths are whole periods. At 1 MHz with 2 high and 3 low cycles they are 2 us and 3 us,
  // and cycle is 5 periods.
  if (!square) {
    highDuration = w.highCycles * period;
    lowDuration = lowCycles * period;
    cycle = w.highCycles + lowCycles;
    firstEdge = w.delayCycles * period + w.startTime;
  } else {
    // A square wave takes neither lowCycles nor delayCycles into account: one period is one cycle,
    // split in half.
    highDuration = lowDuration = period / 2;
    cycle = 1;
    firstEdge = w.startTime;
  }
  // A square wave skips this wait. For x before firstEdge the floor below gives a negative k,
  // which extends the pattern backwards in time.
  if (x < firstEdge && w.highCycles > 0) {
    state = initialLevel ? kBeforeStartHigh : kBeforeStartLow;
    return;
  }
  // u is the distance from the first edge in periods and k the number of whole cycles in it. With
  // 2 high and 3 low cycles of 1 us, firstEdge 0 and x = 8.5 us, k is 1, cycleStart 5 us and p
  // 3.5; starting low, the current edge is the fall at 7 us.
  const double u = (x - firstEdge) / period;
  const double k = std::floor(u / cycle);
  const double cycleStart = firstEdge + k * cycle * period;
  time = cycleStart;
  const double p = u - k * cycle;
  if (!initialLevel) {
    const double highPart = square ? 0.5 : w.highCycles;
    if (p > highPart) {
      time = cycleStart + (square ? period / 2 : highPart * period);
      state = kLow;
    } else {
      state = kHigh;
    }
  } else {
    // With a high initial level the first edge falls, so each cycle opens with its low part and
    // the roles are swapped.
    const double lowPart = square ? 0.5 : lowCycles;
    if (p > lowPart) {
      time = cycleStart + (square ? period / 2 : lowPart * period);
      state = kHigh;
    } else {
      state = kLow;
    }
  }
}

int ClockWaveformState::GetTimeAndLevel(double* t, int* level) const {
  int l;
  switch (state) {
    case kLow:
      l = 0;
      break;
    case kHigh:
      l = 1;
      break;
    default:
      l = initialLevel;
      break;
  }
  if (t) *t = time;
  if (level) *level = l;
  return l;
}

int ClockWaveformState::NextEdge(double* t, int* level) {
  switch (state) {
    case kBeforeStartLow:
      time = firstEdge;
      state = kHigh;
      break;
    case kBeforeStartHigh:
      time = firstEdge;
      state = kLow;
      break;
    // The length added belongs to the phase being left, which is why time must hold the start of
    // that phase. A low phase of zero length gives two edges at the same time.
    case kLow:
      time += lowDuration;
      state = kHigh;
      break;
    case kHigh:
      time += highDuration;
      state = kLow;
      break;
    default:
      return 0;
  }
  if (t) *t = time;
  if (level) *level = state == kHigh ? 1 : 0;
  return 1;
}
