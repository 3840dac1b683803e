// Reduces the steps of a time-domain simulation to the points its result vectors keep: either
// thinning to one point per minimum step, or the minimum and maximum of each channel over a fixed
// number of equal intervals.
#pragma once

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/Vector.h"

class VectorSampler {
 public:
  static constexpr int kMaxChannels = 10;

  VectorSampler();
  virtual ~VectorSampler() = default;

  void SetXVector(Vector<double>* x);
  // The channel's number (0 ... 9), or -1 when ten channels are registered already.
  int AddChannel(Vector<double>* v);
  // Thinning: steps within step of the previous slot's x merge into one output point.
  void SetMinStep(double step);
  // Interval mode: n equal intervals over [xMin, xMax]; resets the sampler.
  void Configure(int n, double xMin, double xMax);
  void Reset();

  // Thinning, per step: AddX (or AddXKeep), then SetY for every channel. AddX returns 0 when the
  // vectors are full and the step was dropped; SetY then writes nothing until the next AddX.
  int AddX(double x);
  // As AddX, and the point written now stays: the next step always opens a new slot.
  int AddXKeep(double x);
  void SetY(int channel, double y);
  // AddX (or, with keep, AddXKeep), then SetY(c, y[c]) for the first K channels, in one call.
  template <int K>
  int AddRow(double x, bool keep, const double (&y)[K]) {
    const int added = keep ? AddXKeep(x) : AddX(x);
    if (dropped) return added;
    const int n = std::min(K, channelCount);
    for (int c = 0; c < n; ++c) (*channels[c])[index] = y[c];
    return added;
  }

  // Interval mode, per step: AddMinMaxX, then AddMinMaxY for every channel. The vectors must hold
  // 2 · (n + 1) values. Both run on every step of a long simulation, so the step inside the open
  // interval is inline; only the close of an interval is a call.
  void AddMinMaxX(double x) {
    lastX = x;
    if (!(x < intervalEnd)) CloseIntervals(x);
  }
  void AddMinMaxY(int channel, double y) {
    if (channel >= 0 && channel < channelCount) TakeMinMaxY(channel, y);
  }
  // AddMinMaxX(x), then AddMinMaxY(c, y[c]) for the first K channels.
  template <int K>
  void AddMinMaxRow(double x, const double (&y)[K]) {
    static_assert(K <= kMaxChannels);
    AddMinMaxX(x);
    // A count known when compiling, for the usual case of every channel in use.
    if (channelCount < K) {
      for (int c = 0; c < channelCount; ++c) TakeMinMaxY(c, y[c]);
      return;
    }
    // Two channels at a time: the minimum and maximum of a pair are one instruction each, and pick
    // exactly what TakeMinMaxY picks, a NaN included. The pair is made of the two values rather than
    // loaded as one, so a row the caller has just written is not read back through memory.
    int c = 0;
#if defined(__SSE2__)
    for (; c + 2 <= K; c += 2) {
      const __m128d v = _mm_set_pd(y[c + 1], y[c]);
      _mm_storeu_pd(lastValues + c, v);
      _mm_storeu_pd(minimum + c, _mm_min_pd(v, _mm_loadu_pd(minimum + c)));
      _mm_storeu_pd(maximum + c, _mm_max_pd(v, _mm_loadu_pd(maximum + c)));
    }
#endif
    for (; c < K; ++c) TakeMinMaxY(c, y[c]);
  }

  Vector<double>* xVector;
  double previousSlotX;
  int openNewSlot;
  int index;
  int capacity;  // thinning: slots the output vectors hold; set by the owner
  double minimumStep;
  int channelCount;
  Vector<double>* channels[kMaxChannels];
  double lastValues[kMaxChannels];
  int intervalMode;
  int intervalCount;
  int currentInterval;
  double lastX;
  double minimum[kMaxChannels];
  double maximum[kMaxChannels];
  double intervalStart;
  double intervalEnd;
  double halfWidth;
  double xMin;
  double xMax;

 private:
  // Opens the next slot when due; false when that would pass the capacity.
  bool OpenSlotIfDue(double x, bool clearFlag);
  // Writes the intervals that x has passed and opens the one it lies in.
  void CloseIntervals(double x);
  void ResetMinMax(int c);
  void TakeMinMaxY(int c, double y) {
    lastValues[c] = y;
    minimum[c] = std::min(minimum[c], y);
    maximum[c] = std::max(maximum[c], y);
  }

  bool dropped;  // the last AddX found the vectors full
};
