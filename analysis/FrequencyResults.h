// The frequency-domain results: their catalogue, the objects made on demand and how each is filled.
#pragma once

#include <complex>
#include <cstdint>
#include <string>

#include "foundation/Vector.h"

class PlotMask;
class YARange;
class YARealResult;
class YAResult;
class YAResultsSource;
struct LeakageSpurs;
struct SpurFigures;

// Result ids under "FreqDomain".
namespace FrequencyResultId {
constexpr int kLoopGain = 0;
constexpr int kVCOToOutput = 1;
constexpr int kRefToOutput = 2;
constexpr int kOutputPhaseNoise = 3;
constexpr int kReferenceSpurs = 4;
constexpr int kModulationResponse = 5;
// Sub-results of "OutputPhaseNoise".
constexpr int kVCO = 6;
constexpr int kRef = 7;
constexpr int kChip = 8;
constexpr int kSDM = 9;
constexpr int kLoopFilter = 10;
constexpr int kPrescaler = 11;
constexpr int kLO = 12;
constexpr int kAuxOPPhaseNoise = 13;
constexpr int kMask = 14;
constexpr int kOffsetOscPhaseNoise = 15;
constexpr int kOffsetOscModulationResponse = 16;
}  // namespace FrequencyResultId

// Bits of a result's flag word that these results set.
namespace FrequencyResultFlags {
constexpr std::uint32_t kBit0 = 1u << 0;
constexpr std::uint32_t kFixedY = 1u << 3;
constexpr std::uint32_t kBit17 = 1u << 17;
constexpr std::uint32_t kSpurTriples = 1u << 18;
constexpr std::uint32_t kBit21 = 1u << 21;
constexpr std::uint32_t kBit22 = 1u << 22;
constexpr std::uint32_t kTitleSet = 1u << 24;
constexpr std::uint32_t kNoData = 1u << 25;
}  // namespace FrequencyResultFlags

struct FrequencyResultEntry {
  int id;
  const char* name;
};

// The nine placeholders, in the order the analysis adds them.
extern const FrequencyResultEntry kFrequencyResults[9];

// The y limits of a phase-noise plot from the smallest of the first n values:
// -160/-60, or -170/-70 below -160, or -180/-80 below -170. False, and the
// limits untouched, when there is no value.
bool FitPhaseNoiseAxisLimits(const Vector<double>& values, int n, double& ymin, double& ymax);

// The object for a placeholder id, with its grid from "Min Freq" to "Max Freq"
// at "Pts per Decade", flags, limits and linked results; null for any other id.
// The caller keeps it and announces it.
YAResult* MakeFrequencyResult(YAResultsSource* owner, int id, double minFreq, double maxFreq,
                              int pointsPerDecade);

// The vectors of the last pass that the fillers read; the analysis fills it.
struct FrequencyResultInputs {
  const YARange* grid = nullptr;  // null before the first pass
  double analysisFrequency = 0;
  std::uint32_t analysisFlags = 0;
  bool translationLoop = false;
  const Vector<std::complex<double>>* loopGain = nullptr;    // LG on the grid
  const Vector<std::complex<double>>* closedLoop = nullptr;  // T on the grid
  // Linear phase-noise densities on the grid.
  const Vector<double>* total = nullptr;
  const Vector<double>* vco = nullptr;
  const Vector<double>* reference = nullptr;
  const Vector<double>* lo = nullptr;
  const Vector<double>* chip = nullptr;
  const Vector<double>* sigmaDelta = nullptr;
  const Vector<double>* loopFilter = nullptr;
  const Vector<double>* prescaler = nullptr;
  bool sigmaDeltaActive = false;
  bool prescalerInUse = false;
  // "<name of auxiliary output 1> - " while the auxiliary outputs are active, else empty; the same
  // with output 2 for the auxiliary output's own plot.
  std::string phaseNoisePrefix;
  std::string auxPhaseNoisePrefix;
  bool auxOutputActive = false;
  // The analysis's phase-noise mask, published with "OutputPhaseNoise".
  const PlotMask* mask = nullptr;
  const SpurFigures* spurs = nullptr;
  const LeakageSpurs* leakage = nullptr;
  double pdFrequency = 0;
};

// Each answers 1 when it wrote data, 0 when the result stays without.
int FillLoopGainResult(const FrequencyResultInputs& in, YARealResult& r);
int FillRefToOutputResult(const FrequencyResultInputs& in, YARealResult& r);
int FillModulationResponseResult(const FrequencyResultInputs& in, YARealResult& r);
int FillOffsetOscResult(const FrequencyResultInputs& in, YARealResult& r);
int FillOutputPhaseNoiseResult(const FrequencyResultInputs& in, YARealResult& r);
int FillReferenceSpursResult(const FrequencyResultInputs& in, YARealResult& r);
// The main output's total as the auxiliary output's plot starts from it; the analysis then carries it
// through the auxiliary output's multiplier and dividers.
int FillAuxPhaseNoiseResult(const FrequencyResultInputs& in, YARealResult& r);
// Dispatches on the result's id; "VCOToOutput" and unknown ids answer 0.
int FillFrequencyResult(const FrequencyResultInputs& in, YAResult* r);
