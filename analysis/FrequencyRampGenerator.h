// FrequencyRampGenerator: the chip's ramp generator in the time simulation: two ramp stages stepping the
// divide value every so many reference cycles, the mode machine joining them, and the window that marks
// one ramp for the chirp analysis.
#pragma once

#include <cstdint>

class FrequencyRampGenerator;

// One stage of a ramp. All counts are reference cycles; values are divide values.
struct RampStage {
  int delayedFirstStep = 1;  // 0: the first step is applied when the stage starts
  int continuing = 0;        // 1: the stage ends one step after its N steps
  int steps = 0;
  double step = 0.1;
  int cyclesPerStep = 10;
  int resetAtEnd = 0;
  int fskOn = 0;
  int fskCycle = 5;
  double fskDeviation = 0.01;
  int fskRemoval = 0;
  double pdFrequency = 0;
  int cycleCounter = 0;
  int stepsDone = 0;
  int pulseApplied = 0;
  int ended = 0;
  double startValue = 0;
  double timeOrigin = 0;
  double slope = 0;  // divide value per second
  double lineStartValue = 0;
  FrequencyRampGenerator* generator = nullptr;
  int countsStarts = 1;

  // 1 when the first step was applied at once (value changed).
  int Start(double& value, double t);
  // One reference cycle; 1 when value changed.
  int Step(double& value);
  // The straight line the stage follows, for the ideal frequency.
  double GetValue(double t) const { return (t - timeOrigin) * slope + lineStartValue; }
  // In 64 bits: the longest ramps the words allow pass an int.
  std::int64_t TotalCycles() const {
    return (std::int64_t{steps} - 1 + (delayedFirstStep ? 1 : 0) + (continuing ? 1 : 0)) * cyclesPerStep;
  }

 private:
  void RemovePulse(double& value);
};

class FrequencyRampGenerator {
 public:
  enum Mode {
    kIdle = 0,
    kStageA = 1,
    kDelayBeforeB = 2,
    kStageB = 3,
    kDelayBeforeA = 4,
    kStartDelay = 5,
    kStopped = 6
  };
  enum Window { kWindowOff = 0, kWindowArmed = 1, kWindowOpen = 2, kWindowClosed = 3 };

  FrequencyRampGenerator();

  void Reset(double N, double fPD);
  // 1 when stage A applied an immediate first step.
  int Start(double N, int startDelay);
  // One reference cycle at time t; nonzero when the value changed.
  int Step(double t);
  double GetValue(double t) const;
  // A stage has ended: an open window closes there.
  void StageDone();

  int mode = kIdle;
  int windowState = kWindowOff;
  RampStage a, b;
  int delayBeforeA = 0;
  int delayBeforeB = 0;
  int startDelay = 0;
  int stopAfterA = 0;
  double value = 0;
  int stageStarts = 0;
  int fastlockOnDelay = 0;
  int fastlockRequest = 0;
  int analysisOn = 0;
  int rampNumber = 0, skipStart = 0, skipEnd = 0;
  int windowOpen = 0;
  double time = 0;
  double windowStart = 0, windowEnd = 0;
  RampStage* analysedStage = nullptr;
  double slopeAtWindow = 0;
  int delayCounter = 0;

 private:
  // Starts a stage and reports whether it changed the value.
  int StartStage(RampStage& s, double t) { return s.Start(value, t); }
  // Stage A ran out: the delay, stage B, the stop or A again.
  int AfterStageA(int r, double t);
};
