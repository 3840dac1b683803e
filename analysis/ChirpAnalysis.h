// The chirp analysis of a ramp run: the set chirp rate against a straight-line fit over the analysed
// ramp, written as the "RampAnalysis" text.
#pragma once

class LinearFit;
class TimeSimulationRun;
class YAFormattedTextResult;
struct TimeSimulationInputs;

struct ChirpAnalysisInputs {
  int on = 0;               // a Modulation run with "Ramp Analysis" "ON"
  double windowStart = 0;   // s
  double windowEnd = 0;     // s; 0 when the analysed ramp never ended within the run
  double setChirpRate = 0;  // Hz/s at the output: output ratio x ramp slope x fPD

  ChirpAnalysisInputs() = default;
  // From a finished run; `on` from the run's inputs (a Modulation run with rampAnalysis set).
  ChirpAnalysisInputs(const TimeSimulationRun& run, const TimeSimulationInputs& in);
};

// Rewrites `text` (8 lines, C-locale numbers) from the regression the run filled, fitting it; a
// window that never closed, or that holds fewer than two samples, asks for a longer run instead.
// 1 written, 0 when the analysis is off (the text is then emptied and marked as having no data).
int WriteChirpAnalysis(YAFormattedTextResult& text, const ChirpAnalysisInputs& in, LinearFit& regression);
