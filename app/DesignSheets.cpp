// The worksheets of a new design. The prescaler and local-oscillator plots share one frame and the ramp
// text lies over the lock-detect plot: the objects themselves decide which of them shows.
#include "app/DesignSheets.h"

namespace {

using K = DesignSheetObject;

}  // namespace

// Returns one constant table that is built on the first call and lives until the program ends, so
// callers may keep the reference. Frames are left, top, right, bottom with y upward, so positions
// down the sheet are negative: {100, -100, 900, -800} starts 10 mm in and 10 mm down and is 80 mm
// wide and 70 mm high. Values follow the member order of DesignSheet, and omitted ones keep their
// defaults. FreqDomain therefore has to write false for the schematic flag to reach its size, 2600
// by 2000, and Schematic gives an empty object list to reach its true.
const std::vector<DesignSheet>& DesignSheets() {
  // clang-format off
  static const std::vector<DesignSheet> sheets = {
      {"Components", 0, 20700, {
          {K::kPlot, "System.VCO.PhaseNoise", "VCO Phase Noise", {100, -100, 900, -800}},
          {K::kPlot, "System.VCO.TuningLaw", "VCO Freq vs Volts", {1000, -100, 1600, -800}},
          {K::kPlot, "System.VCO.TuningSensitivity", "VCO Kv vs Volts", {1600, -100, 2200, -800}},
          {K::kPlot, "System.Reference.PhaseNoise", "Ref Phase Noise", {100, -900, 900, -1500}},
          {K::kPlot, "System.Prescaler.PhaseNoise", "Prescaler Phase Noise", {1000, -900, 1800, -1500}},
          {K::kPlot, "System.Local Osc.PhaseNoise", "Local Osc Phase Noise", {1000, -900, 1800, -1500}}}},
      {"FreqDomain", 0, 20701, {
          {K::kPlot, "System.FreqDomain.LoopGain", "Open Loop Gain and Phase", {0, 0, 1000, -600}},
          {K::kPlot, "System.FreqDomain.RefToOutput", "Closed Loop Gain", {1000, 0, 1900, -600}},
          {K::kPlot, "System.FreqDomain.OutputPhaseNoise", "Output Phase Noise", {0, -600, 1800, -1500}},
          {K::kPlot, "System.FreqDomain.ReferenceSpurs", "Reference Spurs", {0, -1500, 900, -2000}},
          {K::kPlot, "System.FreqDomain.ModulationResponse", "FM Response", {1000, -1500, 1900, -2000}}},
       false, 2600, 2000},
      {"TimeDomain", 103, 20702, {
          {K::kPlot, "System.TimeDomain.TransientResponse", "Frequency", {0, -100, 800, -600}},
          {K::kPlot, "System.TimeDomain.FrequencyError", "|Freq Error|", {0, -600, 800, -1100}},
          {K::kPlot, "System.TimeDomain.PhaseDetectorOutput", "Phase Detector Output", {0, -1100, 800, -1500}},
          {K::kPlot, "System.TimeDomain.OutputPhaseError", "Output Phase Error", {800, -100, 1500, -600}},
          {K::kPlot, "System.TimeDomain.LockDetectOutput", "Lock Detect Output", {800, -600, 1500, -1100}},
          {K::kResultText, "System.TimeDomain.RampAnalysis", "", {850, -650, 1600, -1100}}}},
      {"Schematic", 0, 20706, {}, true},
      {"Aux", 100, 20703, {
          {K::kPlot, "System.FreqDomain.AuxOPPhaseNoise", "Output Phase Noise", {0, -400, 1600, -1300}}}},
      {"JitterSweep", 102, 20705, {
          {K::kPlot, "System.Sweep.Jitter", "Integrated Jitter", {100, -100, 1000, -800}},
          {K::kResultText, "System.Sweep.JitterAnalysis", "", {100, -850, 1000, -1150}}}},
  };
  // clang-format on
  return sheets;
}
