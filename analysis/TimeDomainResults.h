// The six curves of a finished transient run, filled into their result objects on demand.
#pragma once

#include <cstdint>

#include "foundation/Vector.h"

class TimeSimulationRun;
class YAResult;
struct TimeSimulationInputs;

// Type codes of the transient results under "TimeDomain".
namespace TimeDomainResultType {
constexpr int kTransientResponse = 1;
constexpr int kFrequencyError = 2;
constexpr int kPhaseDetectorOutput = 3;
constexpr int kNodeOutput = 4;
constexpr int kOutputPhaseError = 5;
constexpr int kLockDetectOutput = 6;
}  // namespace TimeDomainResultType

struct TimeDomainResultEntry {
  int type;
  const char* name;
};

// The six results in type order.
extern const TimeDomainResultEntry kTimeDomainResults[6];

// Colour of the analysed ramp in the frequency-error curve of a ramp run.
constexpr std::uint32_t kChirpHighlightColour = 0xC8009B;

// What the fillers read: the run's vectors (not owned; null counts as empty) and the few settings
// that shape the curves. TimeDomainRunView(run, inputs) fills everything a run knows; the caller
// adds the flag words and the autocal switch from its settings.
struct TimeDomainRunView {
  const Vector<double>* time = nullptr;
  const Vector<double>* frequency = nullptr;
  const Vector<double>* pdOutput = nullptr;
  const Vector<double>* nodeVoltage = nullptr;
  const Vector<double>* phaseError = nullptr;
  const Vector<double>* lockDetectOutput = nullptr;
  const Vector<double>* idealFrequency = nullptr;
  int type = 1;            // TimeSimulationInputs::Type
  int modulationKind = 0;  // ModulationKind of RampProgram.h
  double targetOutputFrequency = 0;
  int pdOutputIsCurrent = 0;              // "A" rather than "V"
  double endTime = 0;                     // the time actually simulated
  int autocalPreRoll = 0;                 // the run began with the band search
  double autocalTime = 0;                 // s
  double windowStart = 0, windowEnd = 0;  // the analysed ramp, s
  // The simulation's flag word (0x40 model-6 module, 0x10000 phase-detector plot hidden,
  // 0x20000 lock-detect plot hidden) and the VCO's autocal flag word (module family).
  std::uint32_t simulationFlags = 0;
  std::uint32_t vcoAutocalFlags = 0;
  int autocalEnabled = 0;  // "VCO Autocal." is "enable"

  TimeDomainRunView() = default;
  TimeDomainRunView(const TimeSimulationRun& run, const TimeSimulationInputs& in);
};

// Fills `result` (a YARealResult) by its type code from the view: 1 filled, 0 no data (the
// result then carries the no-data flag and keeps its previous vectors; titles are refreshed
// except where the kind has no data by design). Any other type code answers 0 untouched.
int FillTimeDomainResult(YAResult& result, int type, const TimeDomainRunView& view);
