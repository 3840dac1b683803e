// The "RampAnalysis" text: window, set chirp rate, fitted rate and the deviation from a straight line.
#include "analysis/ChirpAnalysis.h"

#include <string>

#include "analysis/TimeSimulationRun.h"
#include "dataflow/YAFormattedTextResult.h"
#include "foundation/LinearFit.h"
#include "foundation/ValueWithUnits.h"

namespace {

// Turns the straight-line regression gathered by a ramp run into eight fixed lines of text. The
// constructor takes the window and the set rate from a finished run. The writer then completes the
// fit and prints the slope, its error against the set rate and the scatter, or advice when a fit
// would mean nothing. Rates are held in Hz/s and divided by 1e6 for display in Hz/us.
constexpr std::uint32_t kNoData = 0x2000000;
constexpr int kLines = 8;

std::string Text(double value, const char* units, unsigned minDigits, int maxDigits) {
  ValueWithUnits v(value);
  v.units = units;
  v.SetAutoDigits(minDigits, maxDigits);
  return v.Text();
}

}  // namespace

// Dividing by vcoToOutput refers the rate to the output: a slope of 1e4 with fPD 1e8 and a ratio
// of 2 gives 5e11 Hz/s.
ChirpAnalysisInputs::ChirpAnalysisInputs(const TimeSimulationRun& run, const TimeSimulationInputs& in)
    : on(in.type == TimeSimulationInputs::kModulation && in.rampAnalysis),
      windowStart(run.generator.windowStart),
      windowEnd(run.generator.windowEnd),
      setChirpRate(run.generator.slopeAtWindow * in.fPD / in.vcoToOutput) {}

int WriteChirpAnalysis(YAFormattedTextResult& text, const ChirpAnalysisInputs& in, LinearFit& fit) {
  if (!in.on) {
    text.lines.dimension(0);
    text.flags |= kNoData;
    text.computed = 0;
    return 0;
  }
  text.lines.dimension(kLines);
  text.ClearLines();
  text.SetHeadingLine(0, "Chirp Analysis", 0);
  const std::string window =
      "Tstart = " + Text(in.windowStart, "s", 1, 3) + ",  Tstop = " + Text(in.windowEnd, "s", 1, 3);
  text.SetTextLine(1, window.c_str(), 0);
  const double c = in.setChirpRate;
  text.SetTextLine(2, ("Set Chirp Rate: " + Text(c / 1e6, "Hz/us", 2, 5)).c_str(), 0.5);
  // A single sample (a window of one reference cycle) has no slope; a fit would print "nan".
  if (in.windowEnd > 0 && fit.count >= 2) {
    text.SetTextLine(3, "Results of Linear Regression:", 0);
    // The fit must come before slope and Deviation() are read. It works on the caller's regression
    // object.
    fit.Fit();
    const std::string rate = "  Chirp Rate: " + Text(fit.slope / 1e6, "Hz/us", 2, 5) +
                             ",  error: " + Text((fit.slope - c) / 1e6, "Hz/us", 2, 3);
    text.SetTextLine(4, rate.c_str(), 0);
    text.SetTextLine(5, "  Freq. Deviation from linear:", 0);
    double rms = 0, peak = 0;
    fit.Deviation(&rms, &peak);
    const std::string dev = "  RMS: " + Text(rms, "Hz", 2, 3) + "  Peak: " + Text(peak, "Hz", 2, 3);
    text.SetTextLine(6, dev.c_str(), 0);
  } else {
    text.SetTextLine(3, "Increase Stop Time to include complete ramp", 0);
    text.SetTextLine(4, "or choose different Ramp No.", 0);
  }
  // The advice text counts as data too, so both branches clear the flag.
  text.flags &= ~kNoData;
  text.computed = 1;
  return 1;
}
