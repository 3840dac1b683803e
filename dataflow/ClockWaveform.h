// One clock waveform as a clock-waveform result holds it: frequency, cycle counts, start and level.
#pragma once

#include <string>

struct ClockWaveform {
  virtual ~ClockWaveform() = default;

  std::string name;
  std::string label;
  int enabled = 0;
  double frequency = 0.0;  // Hz
  double startTime = 0.0;  // s
  int highCycles = 0;      // below 1: a 50 % square wave
  int lowCycles = 0;
  int delayCycles = 0;
  int initialLevel = 0;
};
