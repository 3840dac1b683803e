// Thinning and min/max-interval sampling of simulation steps into result vectors.
#include "foundation/VectorSampler.h"

#include <algorithm>

namespace {

// Markers of an interval that has received no value yet.
constexpr double kEmptyMinimum = 1e300;
constexpr double kEmptyMaximum = -1e300;

}  // namespace

VectorSampler::VectorSampler()
    : xVector(nullptr),
      previousSlotX(0.0),
      openNewSlot(0),
      index(0),
      capacity(0),
      minimumStep(0.0),
      channelCount(0),
      channels{},
      lastValues{},
      intervalMode(0),
      intervalCount(0),
      currentInterval(0),
      lastX(0.0),
      minimum{},
      maximum{},
      intervalStart(0.0),
      intervalEnd(0.0),
      halfWidth(0.0),
      xMin(0.0),
      xMax(0.0),
      dropped(false) {
  Reset();
}

void VectorSampler::SetXVector(Vector<double>* x) { xVector = x; }

int VectorSampler::AddChannel(Vector<double>* v) {
  if (channelCount >= kMaxChannels) return -1;
  channels[channelCount] = v;
  return channelCount++;
}

void VectorSampler::SetMinStep(double step) {
  minimumStep = step;
  // A sampler reused after an interval-mode run must not keep that mode's slot numbering.
  intervalMode = 0;
}

void VectorSampler::Configure(int n, double low, double high) {
  intervalMode = 1;
  intervalCount = n;
  xMin = low;
  xMax = high;
  Reset();
}

void VectorSampler::ResetMinMax(int c) {
  minimum[c] = kEmptyMinimum;
  maximum[c] = kEmptyMaximum;
}

void VectorSampler::Reset() {
  previousSlotX = -1e300;
  openNewSlot = 1;
  index = intervalMode ? 0 : -1;
  dropped = false;
  currentInterval = 0;
  lastX = -1e300;
  for (int c = 0; c < kMaxChannels; ++c) {
    lastValues[c] = 0.0;
    ResetMinMax(c);
  }
  halfWidth = intervalCount > 0 ? (xMax - xMin) / (2.0 * intervalCount) : 0.0;
  intervalStart = xMin;
  intervalEnd = xMin + 2.0 * halfWidth;
}

bool VectorSampler::OpenSlotIfDue(double x, bool clearFlag) {
  if (!openNewSlot && !(x - previousSlotX > minimumStep)) return true;
  if (clearFlag) openNewSlot = 0;
  const int old = index;
  if (index >= 0) {
    previousSlotX = (*xVector)[index];
  } else {
    openNewSlot = 1;  // the first two steps after Reset each get a slot
  }
  if (++index == capacity) {
    index = old;
    return false;
  }
  return true;
}

int VectorSampler::AddX(double x) {
  dropped = !OpenSlotIfDue(x, true);
  if (dropped) return 0;
  (*xVector)[index] = x;
  return 1;
}

int VectorSampler::AddXKeep(double x) {
  dropped = !OpenSlotIfDue(x, false);
  if (dropped) return 0;
  (*xVector)[index] = x;
  openNewSlot = 1;
  return 1;
}

void VectorSampler::SetY(int channel, double y) {
  // After a dropped step the slot at index belongs to an earlier x; overwriting its value would
  // pair that x with a later step's value.
  if (dropped || channel < 0 || channel >= channelCount) return;
  (*channels[channel])[index] = y;
}

void VectorSampler::CloseIntervals(double x) {
  const int k = currentInterval;
  index = 2 * k;
  (*xVector)[index] = intervalStart;
  (*xVector)[index + 1] = intervalStart + halfWidth;
  for (int c = 0; c < channelCount; ++c) {
    (*channels[c])[index] = minimum[c];
    (*channels[c])[index + 1] = maximum[c];
    ResetMinMax(c);
  }

  // Walks only over the intervals the step jumped past; each gets the channels' last values.
  while (x >= intervalEnd) {
    if (currentInterval >= intervalCount) break;
    ++currentInterval;
    index += 2;
    intervalStart = 2.0 * currentInterval * halfWidth + xMin;
    intervalEnd = intervalStart + 2.0 * halfWidth;
    if (x < intervalEnd) {
      // Placeholders, overwritten when this interval closes.
      for (int c = 0; c < channelCount; ++c) {
        (*channels[c])[index] = minimum[c];
        (*channels[c])[index + 1] = maximum[c];
        ResetMinMax(c);
      }
    } else {
      (*xVector)[index] = intervalStart;
      (*xVector)[index + 1] = intervalStart + halfWidth;
      for (int c = 0; c < channelCount; ++c) {
        (*channels[c])[index] = lastValues[c];
        (*channels[c])[index + 1] = lastValues[c];
        ResetMinMax(c);
      }
    }
  }
}
