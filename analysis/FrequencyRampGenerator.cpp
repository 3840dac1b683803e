// The ramp stages' step rule and the generator's mode machine.
#include "analysis/FrequencyRampGenerator.h"

// Steps a divide value through two ramp stages, one call per reference cycle. The generator's Step
// forwards to the running stage, which changes the shared value in place and raises ended when it
// is finished; the generator then chooses a delay, the other stage, a stop or stage A again.
// Return values tell the caller whether the value changed. Delays and window settings go in after
// Reset, which clears them, and before Start.
int RampStage::Start(double& value, double t) {
  cycleCounter = 0;
  stepsDone = 0;
  pulseApplied = 0;
  ended = 0;
  startValue = value;
  lineStartValue = value;
  // A step of 0.1, fPD 10 MHz and 10 cycles per step give a slope of 1e5 per second and an origin
  // 0.5 us after t.
  slope = step * pdFrequency / cyclesPerStep;
  // The line passes through the middle of each step period.
  timeOrigin = (cyclesPerStep / pdFrequency) / 2 + t;
  if (countsStarts && generator) {
    generator->stageStarts += 1;
    generator->analysedStage = this;
  }
  if (delayedFirstStep) return 0;
  value += step;
  stepsDone = 1;
  lineStartValue = value;
  return 1;
}

void RampStage::RemovePulse(double& value) {
  if (!pulseApplied) return;
  value -= fskDeviation;
  pulseApplied = 0;
}

int RampStage::Step(double& value) {
  cycleCounter += 1;
  // With fskCycle 5 and cyclesPerStep 10 the pulse goes on at the fifth cycle and comes off with
  // the step at the tenth.
  if (fskOn && cycleCounter == fskCycle) {
    value += fskDeviation;
    pulseApplied = 1;
    return 1;
  }
  if (cycleCounter < cyclesPerStep) return 0;
  stepsDone += 1;
  cycleCounter = 0;
  if (stepsDone == steps) {
    value += step;
    RemovePulse(value);
    if (!continuing) {
      ended = 1;
      if (generator) generator->StageDone();
    }
    return 1;
  }
  // A continuing stage gets here one step period after its last step: 3 delayed steps of 10 cycles
  // end at cycle 40 instead of 30.
  if (stepsDone > steps) {
    ended = 1;
    if (generator) generator->StageDone();
    if (resetAtEnd) {
      value = startValue;
      return 1;
    }
    if (fskRemoval && pulseApplied) {
      value -= fskDeviation;
      return 1;
    }
    return 0;
  }
  value += step;
  RemovePulse(value);
  return 1;
}

FrequencyRampGenerator::FrequencyRampGenerator() {
  a.generator = this;
  b.generator = this;
  Reset(0, 1);
}

// The stages keep their step sizes and counts; their progress is cleared and their reference
// frequency replaced.
void FrequencyRampGenerator::Reset(double N, double fPD) {
  mode = kIdle;
  value = N;
  delayBeforeA = delayBeforeB = startDelay = 0;
  stopAfterA = 0;
  stageStarts = 0;
  delayCounter = 0;
  a.cycleCounter = a.stepsDone = a.pulseApplied = a.ended = 0;
  b.cycleCounter = b.stepsDone = b.pulseApplied = b.ended = 0;
  fastlockOnDelay = fastlockRequest = 0;
  analysisOn = 0;
  rampNumber = skipStart = skipEnd = 0;
  windowState = kWindowOff;
  windowOpen = 0;
  windowStart = windowEnd = 0;
  analysedStage = nullptr;
  slopeAtWindow = 0;
  time = 0;
  a.pdFrequency = fPD;
  b.pdFrequency = fPD;
}

int FrequencyRampGenerator::Start(double N, int delay) {
  windowState = analysisOn ? kWindowArmed : kWindowOff;
  value = N;
  if (delay == 0) {
    mode = kStageA;
    return StartStage(a, 0.0);
  }
  startDelay = delay;
  mode = kStartDelay;
  return 0;
}

void FrequencyRampGenerator::StageDone() {
  if (windowOpen) {
    windowState = kWindowClosed;
    windowOpen = 0;
    windowEnd = time;
  }
  analysedStage = nullptr;
}

// r is handed on so that a change made by the stage's last step is still reported when the next
// stage changes nothing at its start.
int FrequencyRampGenerator::AfterStageA(int r, double t) {
  if (delayBeforeB > 0) {
    delayCounter = 0;
    mode = kDelayBeforeB;
    if (fastlockOnDelay) fastlockRequest = 1;
    return r;
  }
  if (b.steps > 0) {
    mode = kStageB;
    return StartStage(b, t) ? 1 : r;
  }
  if (stopAfterA) {
    mode = kStopped;
    return r;
  }
  return StartStage(a, t) ? 1 : r;
}

int FrequencyRampGenerator::Step(double t) {
  // Set before the stage steps, because StageDone takes windowEnd from it.
  time = t;
  if (windowState == kWindowArmed) {
    if (analysedStage && stageStarts == rampNumber && analysedStage->stepsDone == skipStart) {
      windowState = kWindowOpen;
      windowOpen = 1;
      windowStart = t;
      slopeAtWindow = analysedStage->slope;
    }
  } else if (windowState == kWindowOpen) {
    // With 100 steps and skipEnd 10 the window closes once stepsDone is 91.
    if (analysedStage && analysedStage->stepsDone + skipEnd > analysedStage->steps) {
      windowState = kWindowClosed;
      windowOpen = 0;
      windowEnd = t;
    }
  }
  switch (mode) {
    case kStageA: {
      const int r = a.Step(value);
      if (!a.ended) return r;
      return AfterStageA(r, t);
    }
    case kDelayBeforeB:
      // A delay of 3 starts the next stage on the third call.
      if (++delayCounter < delayBeforeB) return 0;
      delayCounter = 0;
      if (b.steps > 0) {
        mode = kStageB;
        return StartStage(b, t);
      }
      mode = kStageA;
      return StartStage(a, t);
    case kStageB: {
      const int r = b.Step(value);
      if (!b.ended) return r;
      delayCounter = 0;
      if (delayBeforeA > 0) {
        mode = kDelayBeforeA;
        return r;
      }
      mode = kStageA;
      return StartStage(a, t) ? 1 : r;
    }
    case kDelayBeforeA:
    case kStartDelay: {
      const int limit = mode == kDelayBeforeA ? delayBeforeA : startDelay;
      if (++delayCounter < limit) return 0;
      delayCounter = 0;
      mode = kStageA;
      return StartStage(a, t);
    }
    default:
      return 0;
  }
}

// Within a stage this is the ideal straight line, not the stepped value.
double FrequencyRampGenerator::GetValue(double t) const {
  if (mode == kStageA) return a.GetValue(t);
  if (mode == kStageB) return b.GetValue(t);
  return value;
}
