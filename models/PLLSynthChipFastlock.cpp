// Full chip model: the fastlock schedule of a time-domain run and the phase detector it hands the integrator.
#include <algorithm>
#include <cmath>

#include "design/PLLSpecifications.h"
#include "foundation/CheckedInt.h"
#include "models/ChipModelHost.h"
#include "models/FastlockContext.h"
#include "models/IntegrationContext.h"
#include "models/PLLSynthChip.h"

namespace {

// Plans and runs the change from fastlock to normal charge pump current in a time simulation, and
// fills the context the integrator works from. SetupFastlock turns the timeout settings into cycle
// numbers, and StepFastlock counts one cycle per call against them, lowering the gain and
// reporting the end. Both share the fastlock schedule and the fastlockActive flag.
// SetupIntegrationContext takes its starting gain from that flag, so the flag must be settled
// first.
bool Unused(const ELDouble& p) { return (p.GetStateFlags() & ELDoubleFlags::NotUsed) != 0; }
int Whole(const ELDouble& p) { return CheckedInt(p.Value()); }

// The run may fix the loop sign (the divider settings); 0 leaves it to the chip.
double RunSign(const IntegrationContext& ic, int chipPolarity) {
  // An override of 2 forces a negative sign and any other nonzero value a positive one, whatever
  // the chip's polarity.
  if (ic.polarityOverride == 0) return chipPolarity < 0 ? -1.0 : 1.0;
  return ic.polarityOverride == 2 ? -1.0 : 1.0;
}

enum TimeoutKind { kRefCounter = 0, kExtTimer = 1, kBinary = 2, kLinear = 3 };

}  // namespace

// A schedule is made only for mode 0 with a speed-up mode and start state 0. Otherwise the
// function returns early and the schedule fields keep their old contents.
FastlockContext& PLLSynthChip::SetupFastlock(FastlockContext& context, int startState) {
  if (mode != 0 || speedupMode == 0) {
    context.enabled = 0;
    fastlockActive = 0;
    return context;
  }
  context.enabled = startState == 0 ? 1 : 0;
  if (startState != 0) {
    fastlockActive = 0;
    return context;
  }
  FastlockSchedule& f = fastlock;
  // The fraction of the fastlock current in use, starting at 64/64, the full current.
  f.stepNumerator = 64;
  f.stepDivisor = 64.0;
  int count = 0;
  switch (timeoutKind) {
    case kBinary:
    case kLinear: {
      const int s = Whole(swTimeout), c = Whole(icpTimeout);
      const int k = timeoutKind == kBinary ? Whole(stepCycles) : 1;
      f.endCycle = 4 * s;
      f.stepStart = 4 * c;
      f.stepPeriod = 4 * k;
      // The earlier of the two events, before which StepFastlock has nothing to do. Binary with s
      // = 10, c = 6 and k = 2 gives endCycle 40, stepStart and firstCycle 24, stepPeriod 8 and a
      // count of 81.
      f.firstCycle = 4 * std::min(s, c);
      // Binary halves the current at most seven times; linear takes up to 64 steps of 4 cycles.
      count = std::max(4 * c + (timeoutKind == kBinary ? 28 * k : 256), 4 * s) + 1;
      break;
    }
    default: {
      int n = Whole(refIntervals);
      if (timeoutKind == kExtTimer) {
        PLLSpecifications* specs = owner ? owner->GetSpecifications() : nullptr;
        const double fPD = specs ? specs->GetPDFrequency() : 0;
        // The time is rounded up to whole detector cycles: 12.6 us at 200 kHz is 2.52 cycles, so n
        // is 3.
        n = CheckedInt(std::ceil(fPD * timeoutPeriod.Value()));
      }
      // With these timers the current drops and fastlock ends in the same cycle.
      f.firstCycle = f.stepStart = f.endCycle = n;
      f.stepPeriod = 1;
      count = n + 1;
      break;
    }
  }
  // A step period of zero cycles (Step Cycles 0) would never advance: step every cycle instead.
  if (f.stepPeriod < 1) f.stepPeriod = 1;
  context.SetCycleCount(count);
  f.cycleCounter = 0;
  f.stepCounter = 0;
  f.stage = 1;
  // Every speed-up mode this model offers switches the loop filter.
  if (speedupMode == 1 || speedupMode == 3 || speedupMode == 4 || speedupMode == 5) fastlockActive = 1;
  return context;
}

void PLLSynthChip::SetChargeTransfer(FastlockContext& context) {
  if (mode == 0) context.SetChargeTransfer(chargeTxfr.Value());
}

int PLLSynthChip::StartFastlock(FastlockContext&) {
  // For mode 0 this clears the flag and stage that SetupFastlock set, so calling it afterwards
  // cancels the current steps. Modes above 2 change nothing and return a positive number, 1 for
  // mode 3.
  switch (mode) {
    case 0:
    case 1:
      fastlockActive = 0;
      fastlock.stage = 0;
      return 0;
    case 2:
      fastlockActive = 1;
      fastlock.stage = 1;
      return 0;
    default:
      return mode - 2;
  }
}

int PLLSynthChip::StepFastlock(IntegrationContext& ic) {
  FastlockSchedule& f = fastlock;
  const int n = ++f.cycleCounter;
  if (n < f.firstCycle) return 0;
  if (n >= f.stepStart) {
    // Stage 1 waits, 2 steps the current down and 0 is finished.
    if (f.stage == 1) f.stage = 2;
    if (f.stage == 2) {
      // The counter is still 0 at stepStart, so the first step comes at once. In the example above
      // the steps fall at cycles 24, 32 and so on up to 64.
      if (f.stepCounter % f.stepPeriod == 0) {
        const double s = RunSign(ic, GetPolarity());
        if (timeoutKind == kBinary || timeoutKind == kLinear) {
          if (f.stepNumerator >= 2)
            f.stepNumerator = timeoutKind == kBinary ? f.stepNumerator / 2 : f.stepNumerator - 1;
          // The last step goes to the normal current instead of 1/64 of the fastlock current.
          if (f.stepNumerator == 1) {
            ic.pdGain = s * icp.Value();
            f.stage = 0;
          } else {
            ic.pdGain = f.stepNumerator / f.stepDivisor * s * fastlockIcp.Value();
          }
        } else {
          ic.pdGain = s * icp.Value();
          f.stage = 0;
        }
      }
      ++f.stepCounter;
    }
  }
  // Independent of the current steps: in the example fastlock ends at cycle 40 while the current
  // keeps falling until 64.
  if (n == f.endCycle) {
    fastlockActive = 0;
    return 1;
  }
  return 0;
}

void PLLSynthChip::SetupIntegrationContext(IntegrationContext& ic) {
  const double s = RunSign(ic, GetPolarity());
  ic.pdType = pdTypeIndex;
  ic.biasStart = 0;
  ic.negativePolarity = s < 0 ? 1 : 0;
  const double hiKR = hiKResistor.value;
  // A zero resistor value stands for no path, so its conductance is 0 rather than a division by
  // zero.
  const double hiKConductance = hiKR != 0 ? 1 / hiKR : 0;
  switch (pdTypeIndex) {
    case 0: {
      ic.outputIsCurrent = 1;
      ic.pdGain = s * (fastlockActive ? fastlockIcp.Value() : icp.Value());
      if (Unused(vmin)) {
        ic.upperRail = 1e6;
        ic.lowerRail = -1e6;
        ic.midSupplyVoltage = 0;
      } else {
        ic.upperRail = vmax.Value();
        ic.lowerRail = vmin.Value();
        if (pdTypes & PD_HAS_CPCHILO) {
          // The charge pump's compliance shrinks by 0.9 V at the side the option names.
          if (cpChiLo.IsSelection("CPCHI") || cpChiLo.IsSelection("Both")) ic.upperRail -= 0.9;
          if (cpChiLo.IsSelection("CPCLO") || cpChiLo.IsSelection("Both")) ic.lowerRail += 0.9;
        }
        // Taken after the rails have shrunk: limits of 4.5 and 0.5 V with CPCHI give 3.6 and 0.5,
        // hence 2.05 V.
        ic.midSupplyVoltage = (ic.upperRail + ic.lowerRail) / 2;
      }
      ic.leakageCurrent = GetLeakageCurrent();
      const bool hiK = (chipFlags & kHiKAvailable) && hiKMode.IsSelection("ON");
      ic.resistivePathOn = hiK ? 1 : 0;
      ic.resistivePathConductance = hiK ? hiKConductance : 0;
      if ((pdTypes & PD_HAS_VCPMID) && cpMid.GetCurrentIndex() == 1) {
        ic.biasStart = 1;
        ic.biasVoltage = Unused(vpreset) ? ic.midSupplyVoltage : vpreset.Value();
      }
      break;
    }
    case 1:
      ic.outputIsCurrent = 0;
      ic.outputOneHigh = ic.outputTwoHigh = vmax.Value();
      ic.outputOneLow = ic.outputTwoLow = vmin.Value();
      break;
    case 3:
    case 4:
      ic.outputIsCurrent = 1;
      ic.outputOneHigh = vp.Value();
      ic.outputTwoHigh = ic.outputOneLow = ic.outputTwoLow = 0;
      ic.pdGain = s * iSink.Value();
      break;
    default:
      break;
  }
  ic.cycleLimit = csrValue;
  ic.ResetPDCycleCount();
  // Switched off first, so only csrState 2 or 3 turns it on, with tPass or cspThreshold as the
  // threshold.
  ic.SetCycleSlipReduction(0, 0, 0);
  if (pdTypes & PD_CSR_ORLANE) {
    if (csrState == 2) {
      ic.resistivePathConductance = hiKConductance;
      ic.SetCycleSlipReduction(1, tPass.Value(), 1);
    } else if (csrState == 3) {
      ic.resistivePathConductance = hiKConductance;
      ic.SetCycleSlipReduction(1, cspThreshold, 1);
    }
  }
  ic.lockDetectType = lockDetectKind;
  // Kind 4 has inverted levels: low means locked.
  const bool pType = lockDetectKind == 4;
  ic.lockDetectLockedLevel = pType ? vlow.Value() : vhigh.Value();
  ic.lockDetectUnlockedLevel = pType ? vhigh.Value() : vlow.Value();
  ic.lockWindow = tPass.Value();
  ic.unlockWindow = (ldTypes & LD_NO_TFAIL) ? tPass.Value() : tFail.Value();
  ic.lockCount = Whole(nPass);
  if (ldTypes & LD_LOW_START_TRANSIENT)
    ic.options |= IntegrationContext::kStartsUnlocked;
  else
    ic.options &= ~IntegrationContext::kStartsUnlocked;
}

double PLLSynthChip::GetSwitchResistance(int which) {
  if (which == 1) return sw12Res.Value();
  if (which == 3) return sw3Res.Value();
  return 0;
}

double PLLSynthChip::GetDeviationResolution() {
  PLLSpecifications* specs = owner ? owner->GetSpecifications() : nullptr;
  if (!specs) return 0;
  switch (chipType.GetCode()) {
    case 26:
      return specs->GetPDFrequency() / 65536;
    case 300:
      return specs->GetPDFrequency() / 16777216;
    default:
      return specs->GetChannelSpacing();
  }
}

// For code 300 this is 2^23, half the 2^24 divisor in GetDeviationResolution, so the largest
// deviation is half the detector frequency.
int PLLSynthChip::GetMaxDeviationWord() { return chipType.GetCode() == 300 ? 8388608 : 65535; }
