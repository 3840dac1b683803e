// The phase detector's output, its clamping at the rails, the rejected-step bookkeeping and lock detect.
#include "models/IntegrationContext.h"

#include "foundation/Exceptions.h"
#include "platform/core/NumberText.h"

// Models the phase detector's output during a time simulation. Initialize resets the run, then
// SetPDState turns each detector state into a current, a conductance and output levels, and passes
// the change on to lock detect and cycle slip reduction, which time pulses by stepStartTime. The
// rail functions share clampState: one accepts, clamps or rejects a voltage, another releases the
// clamp once the current reverses. A rejection is reported through stepRejected and retryStep.
void IntegrationContext::Initialize(double startVoltage) {
  stepStartTime = 0;
  lockDetectPulseStart = 0;
  consecutiveRejections = 0;
  railTolerance = 0.001;
  if (lockDetectType == 3 || lockDetectType == 5) {
    digitalLockDetectOn = 1;
    const bool locked = StartsLocked() != 0;
    DriveLockDetect(locked);
    lockDetectState = locked ? kLocked : kUnlocked;
  } else {
    digitalLockDetectOn = 0;
  }
  cycleSlipPulseActive = 0;
  cycleSlipActive = (options & kCycleSlipReduction) ? 1 : 0;
  cycleSlipCount = 0;
  stepRejected = 0;
  cycleCount = 0;
  lockDetectPulseActive = 0;
  // Needs the cleared cycle count, which enters the current, and the cleared pulse flags, or a
  // pulse left from an earlier run would be judged here.
  SetPDState(kOff);
  if (pdType == 0) {
    clampState = kLinear;
    lastOutputVoltage = startVoltage;
    midSupplyVoltage = (upperRail + lowerRail) / 2;
    // Written so that a NaN start voltage fails too.
    if (!(startVoltage >= lowerRail && startVoltage <= upperRail))
      throw XRecalc(kErrorStartOutOfRange,
                    platform::FormatC("%12.6f Volts is out of Phase Detector Range", startVoltage).c_str());
  }
}

int IntegrationContext::StartsLocked() const {
  return startOutOfLock == 0 && (options & kStartsUnlocked) == 0;
}

// Sets only the option bit; Initialize copies it into cycleSlipActive, so switching it on or off
// takes effect at the next start.
void IntegrationContext::SetCycleSlipReduction(int enable, double threshold, int releaseCount) {
  if (enable)
    options |= kCycleSlipReduction;
  else
    options &= ~kCycleSlipReduction;
  cycleSlipThreshold = threshold;
  cycleSlipReleaseCount = releaseCount;
}

void IntegrationContext::DriveLockDetect(bool locked) {
  lockDetectLevel = locked ? lockDetectLockedLevel : lockDetectUnlockedLevel;
  lockDetectPinActive = locked ? 0 : 1;
}

// The current is the whole-cycle count times the gain plus leakage, with one gain added for up or
// taken off for down. With cycleCount 2 and no leakage, up gives 3 gains, down 1 and off 2. A
// resistive path adds its conductance, and also G * upperRail when it leads to the upper rail.
void IntegrationContext::SetPDState(int state) {
  pdState = state;
  const double g = pdGain;
  const double base = cycleCount * g + leakageCurrent;
  const double G = resistivePathConductance;
  const double railTerm = G * upperRail;
  switch (state) {
    case kUp:
      outputCurrent = base + g;
      outputConductance = resistivePathOn ? G : 0;
      if (resistivePathOn && !negativePolarity) outputCurrent += railTerm;
      outputOneLevel = negativePolarity ? outputOneHigh : outputOneLow;
      outputTwoLevel = negativePolarity ? outputTwoLow : outputTwoHigh;
      DriveLockDetect(false);
      break;
    case kDown:
      outputCurrent = base - g;
      outputConductance = resistivePathOn ? G : 0;
      if (resistivePathOn && negativePolarity) outputCurrent += railTerm;
      outputOneLevel = negativePolarity ? outputOneLow : outputOneHigh;
      outputTwoLevel = negativePolarity ? outputTwoHigh : outputTwoLow;
      DriveLockDetect(false);
      break;
    case kResetPulse:
      // Both sources conduct: the path to the rail is switched in from either side.
      outputCurrent = base;
      outputConductance = resistivePathOn ? 2 * G : 0;
      if (resistivePathOn) outputCurrent += railTerm;
      outputOneLevel = outputOneHigh;
      outputTwoLevel = outputTwoHigh;
      // An absolute time, so stepStartTime must already be that of the step in which the pulse
      // begins.
      resetPulseEnd = stepStartTime + resetPulseWidth;
      DriveLockDetect(false);
      break;
    default:
      outputConductance = 0;
      outputCurrent = base;
      outputOneLevel = outputOneHigh;
      outputTwoLevel = outputTwoHigh;
      DriveLockDetect(true);
      break;
  }
  // Runs last so that the digital detector's level replaces the one driven in the switch. A
  // resistive path switched below reaches the output with the next state.
  if (digitalLockDetectOn) UpdateLockDetect();
  if (cycleSlipActive) UpdateCycleSlipReduction();
}

// A limit of zero or less turns cycle counting off. With limit 3 and count 2, adding 2 stops at 3,
// and in the up state the current becomes 4 gains plus leakage.
int IntegrationContext::AddPDCycles(int delta) {
  if (cycleLimit <= 0) return cycleCount;
  cycleCount += delta;
  if (cycleCount > cycleLimit) cycleCount = cycleLimit;
  if (cycleCount < -cycleLimit) cycleCount = -cycleLimit;
  const int s = pdState == kUp ? 1 : pdState == kDown ? -1 : 0;
  outputCurrent = (cycleCount + s) * pdGain + leakageCurrent;
  return cycleCount;
}

// Pulse widths are measured between step start times: the loop moves the detector at step boundaries.
void IntegrationContext::UpdateLockDetect() {
  // During a pulse the pin keeps showing the state reached so far; the width is judged at the
  // first state that is neither up nor down.
  if (pdState == kUp || pdState == kDown) {
    lockDetectPulseStart = stepStartTime;
    lockDetectPulseActive = 1;
    DriveLockDetect(lockDetectState == kLocked);
    return;
  }
  if (!lockDetectPulseActive) {
    DriveLockDetect(lockDetectState == kLocked);
    return;
  }
  lockDetectPulseActive = 0;
  const double w = stepStartTime - lockDetectPulseStart;
  switch (lockDetectState) {
    case kLocked:
      if (w > unlockWindow) lockDetectState = kUnlocked;
      break;
    case kUnlocked:
      if (w < lockWindow) {
        lockDetectCount = 1;
        // A lockCount of 1 must lock here, since the locking branch increments before comparing
        // and would start at 2.
        lockDetectState = lockCount == 1 ? kLocked : kLocking;
      }
      break;
    default:
      // The short pulses must be consecutive: with lockCount 5, four more after the first give
      // lock, while one at or above lockWindow starts over.
      if (w >= lockWindow) {
        lockDetectState = kUnlocked;
      } else if (++lockDetectCount == lockCount) {
        lockDetectState = kLocked;
      }
      break;
  }
  DriveLockDetect(lockDetectState == kLocked);
}

void IntegrationContext::UpdateCycleSlipReduction() {
  if (pdState == kUp || pdState == kDown) {
    cycleSlipPulseStart = stepStartTime;
    cycleSlipPulseActive = 1;
    return;
  }
  if (!cycleSlipPulseActive) return;
  cycleSlipPulseActive = 0;
  // A long pulse switches the resistive path on and restarts the count. Short pulses count only
  // while the path is on, and cycleSlipReleaseCount of them in a row release it.
  if (stepStartTime - cycleSlipPulseStart >= cycleSlipThreshold) {
    cycleSlipCount = 0;
    resistivePathOn = 1;
  } else if (resistivePathOn && ++cycleSlipCount == cycleSlipReleaseCount) {
    // Once released it stays off for the rest of the run.
    cycleSlipActive = 0;
    resistivePathOn = 0;
  }
}

// Returns 1 when the voltage is accepted, possibly now clamped, and 0 when it overshoots a rail by
// the tolerance or more. With rails 0 and 5, 4.9995 is held as it is, not moved to 5.
int IntegrationContext::CheckOutputVoltageNearRails(double v, int mayShorten) {
  if (clampState != kLinear) return 1;
  const double L = lowerRail, U = upperRail, e = railTolerance;
  if (L + e < v && v < U - e) {
    lastOutputVoltage = v;
    return 1;
  }
  if (U - e <= v && v < U + e) {
    clampState = kAtUpperRail;
    clampedVoltage = v;
    return 1;
  }
  if (L - e < v && v <= L + e) {
    clampState = kAtLowerRail;
    clampedVoltage = v;
    return 1;
  }
  if (!mayShorten) return 0;
  // Avoids dividing by zero below.
  if (v == lastOutputVoltage) return 1;
  const double rail = v >= U ? U : L;
  // Linear interpolation to the rail: from 4 V to 6 V with the rail at 5 V gives half the step.
  double r = (rail - lastOutputVoltage) / (v - lastOutputVoltage) * stepLength;
  // The estimate is zero when the last voltage lay exactly on the rail; a NaN also ends up here.
  if (!(r > 0)) r = stepLength / 2;
  // Repeated rejections shrink the estimate further, every other attempt, until halving takes over.
  const int c = consecutiveRejections;
  // The third rejection in a row scales the estimate by 0.85 and the 19th by 0.05; even counts use
  // it unscaled.
  if (c > 2 && c % 2 == 1) r = c <= 19 ? r * (1 - c / 20.0) : stepLength / 2;
  retryStep = r;
  stepRejected = 1;
  return 0;
}

// Unlike the check above, this sets the exact rail value without tolerance and never asks for a
// shorter step; 0 means clamped.
int IntegrationContext::SetOutputVoltage(double v) {
  if (v > upperRail) {
    clampState = kAtUpperRail;
    lastOutputVoltage = clampedVoltage = upperRail;
    return 0;
  }
  if (v < lowerRail) {
    clampState = kAtLowerRail;
    lastOutputVoltage = clampedVoltage = lowerRail;
    return 0;
  }
  clampState = kLinear;
  lastOutputVoltage = v;
  return 1;
}

// Returns 1 while the current still pushes into the rail or is zero, and 0 once the output is
// free.
int IntegrationContext::CheckLeaveClamp(double current) {
  if (clampState == kAtUpperRail) {
    if (current >= 0) return 1;
  } else if (clampState == kAtLowerRail) {
    if (current <= 0) return 1;
  } else {
    return 0;
  }
  clampState = kLinear;
  return 0;
}

// Zero can also be a real clamp at a 0 V rail, so clampState has to tell the two apart.
double IntegrationContext::GetClampedVoltage() const { return clampState == kLinear ? 0.0 : clampedVoltage; }
