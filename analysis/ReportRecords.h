// Records the analyses hand to the design report: one phase-noise table row and one spur.
#pragma once

#include <cstdint>
#include <string>

struct PhaseNoiseEntry {
  static constexpr double kNoMargin = 9999;

  double offset = 0;  // Hz
  // dBc/Hz
  double total = 0;
  double vco = 0;
  double reference = 0;
  double chip = 0;
  double sigmaDelta = 0;
  double prescaler = 0;
  double lo = 0;
  double loopFilter = 0;
  double margin = 0;  // dB to the phase-noise mask; kNoMargin when none is known
};

struct SpurLevel {
  double offset = 0;  // Hz
  double level = 0;   // dBc
  std::string text;
  std::uint8_t shownOnPlot = 0;
  std::uint8_t valid = 0;
  std::uint8_t aboveNoise = 0;
};
