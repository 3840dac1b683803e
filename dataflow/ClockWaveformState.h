// Walks the edges of one clock waveform in time order, from any starting time.
#pragma once

#include "dataflow/ClockWaveform.h"

class ClockWaveformState {
 public:
  enum State {
    kNoEdges = -1,  // a frequency that is not positive and finite: the level never changes
    kBeforeStartLow = 0,
    kBeforeStartHigh = 1,
    kLow = 2,
    kHigh = 3,
  };

  virtual ~ClockWaveformState() = default;

  // Positions the walk at time x: the current edge is the last one at or before x.
  void StartAt(const ClockWaveform& w, double x);
  // The current time and level; returns the level.
  int GetTimeAndLevel(double* t, int* level) const;
  // Advances to the next edge and returns 1; 0 when the waveform has no edges.
  int NextEdge(double* t, int* level);

  int state = kBeforeStartLow;
  double time = 0.0;
  double firstEdge = 0.0;
  double highDuration = 0.0;
  double lowDuration = 0.0;
  int initialLevel = 0;
};
