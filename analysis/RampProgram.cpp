// Ramp register words into generator stages and display values.
#include "analysis/RampProgram.h"

#include <cmath>

#include "analysis/FrequencyRampGenerator.h"

namespace {

// Turns ramp register words into the generator's two stages, and separately into the deviations
// and times shown to the user. ProgramRampGenerator resets the generator, fills stage A, then lets
// the modulation kind decide its shape, the delays and whether stage B runs.
// ComputeRampDerivedValues repeats the same word arithmetic in Hz and seconds without touching a
// generator, so a change to how a word is interpreted has to be made in both functions.
constexpr double kTwo25 = 33554432.0;  // 2^25
constexpr double kTwo24 = 16777216.0;  // 2^24

// Reference cycles of the ramp delay word.
int DelayCycles(const RampWords& w) {
  if (!w.rampDelay) return 0;
  return w.clockSource == 1 ? w.delayStartWord * w.clk1 : w.delayStartWord;
}

void Shape(RampStage& s, int delayed, int continuing, int reset, int fskRemoval) {
  s.delayedFirstStep = delayed;
  s.continuing = continuing;
  s.resetAtEnd = reset;
  s.fskRemoval = fskRemoval;
}

}  // namespace

RampProgramResult ProgramRampGenerator(FrequencyRampGenerator& g, int kind, const RampWords& w, double N,
                                       double fPD, double r) {
  RampProgramResult out;
  g.Reset(N, fPD);
  // The reset has already happened, so these kinds leave no earlier ramp behind.
  if (kind == kFSK || kind == kPSK) return out;
  RampStage& A = g.a;
  RampStage& B = g.b;
  A.steps = w.nSteps;
  // The single ramps and the fast ramp exist only in the 25-bit family.
  const bool form24 = w.family24 && kind != kSingleRamp && kind != kSingleSawtooth && kind != kFastRamp;
  if (form24) {
    A.cyclesPerStep = 1;
    A.step = w.dev / kTwo24 * r;
  } else {
    A.cyclesPerStep = w.clk2 * w.clk1;
    // The step is a multiple of the detector frequency, scaled by r. DEV 1024 with offset 8 gives
    // 2^18 / 2^25 = 0.0078125, before r.
    A.step = std::ldexp(1.0, w.devOffset) * w.dev / kTwo25 * r;
  }
  A.fskOn = 0;
  B.fskOn = 0;
  B.steps = 0;
  if (w.rampFsk) {
    A.fskOn = 1;
    A.fskDeviation = r * w.fskDeviation / fPD;
    A.fskCycle = A.cyclesPerStep / 2;
  }
  const int delay = DelayCycles(w);
  switch (kind) {
    case kSingleRamp:
    case kSingleSawtooth:
      Shape(A, 1, 1, kind == kSingleSawtooth, 1);
      g.stopAfterA = 1;
      break;
    case kSawtooth:
      Shape(A, 1, 1, 1, 1);
      if (w.rampDelay) {
        g.delayBeforeB = delay;
        if (w.chipRampFastlock && w.enableFastlock) {
          g.fastlockOnDelay = 1;
          out.rampFastlock = 1;
        }
      }
      break;
    case kTriangle: {
      Shape(A, 1, 0, 0, 1);
      // Copied after A is complete, including its FSK settings, so the way down mirrors the way up
      // with only the sign changed.
      B = A;
      B.step = -A.step;
      if (w.rampDelay) {
        g.delayBeforeA = delay;
        g.delayBeforeB = (w.triangleDelay || w.family24) ? delay : 0;
      }
      break;
    }
    case kFastRamp: {
      Shape(A, 1, 1, 0, 1);
      B.steps = w.nStepsB;
      B.cyclesPerStep = w.clk2B * w.clk1;
      B.step = -(std::ldexp(1.0, w.devOffsetB) * w.devB / kTwo25 * r);
      Shape(B, 0, 0, 0, 1);
      B.fskOn = 0;
      if (w.rampDelay) {
        g.delayBeforeA = delay;
        g.delayBeforeB = 0;
      }
      const double up = A.steps * A.step;
      const double down = -(B.steps * B.step);
      // The tolerance of one part in a million absorbs rounding. The default words give 128 *
      // 0.0078125 = 1 up and 4 * 0.25 = 1 down, so the flag stays 0.
      out.deviationsUnequal = (up < down * 0.999999 || up > down * 1.000001) ? 1 : 0;
      break;
    }
    default:
      break;
  }
  return out;
}

RampDerivedValues ComputeRampDerivedValues(int kind, const RampWords& w, double f) {
  RampDerivedValues v;
  const double T = 1.0 / f;
  const double d = w.family24 ? f / kTwo24 : std::ldexp(1.0, w.devOffset) * f / kTwo25;
  const double n = w.nSteps;
  const double c = static_cast<double>(w.clk2) * w.clk1;
  const double tr = w.family24 ? n * T : n * c * T;
  // The sawtooth period holds one step more than the ramp itself. With 128 steps of 40 cycles at
  // 25 MHz, the ramp takes 204.8 us and the period 206.4 us.
  const double tp = w.family24 ? n * T : (n + 1) * c * T;
  double td = 0;
  if (w.rampDelay)
    td = w.clockSource == 1 ? w.delayStartWord * static_cast<double>(w.clk1) * T : w.delayStartWord * T;
  v.rampDev = n * w.dev * d;
  if (w.rampFsk) v.fskDeviation = std::ldexp(1.0, w.fskDevOffset) * f / kTwo25 * w.fskDev;
  switch (kind) {
    case kSingleRamp:
    case kSingleSawtooth:
      v.rampTime = tr;
      v.hasRampTime = 1;
      return v;
    case kSawtooth:
      v.modPeriod = tp + td;
      break;
    case kTriangle:
      // The delay counts twice under the same condition that makes ProgramRampGenerator delay
      // stage B as well.
      v.modPeriod = (w.triangleDelay || w.family24) ? 2 * tr + 2 * td : 2 * tr + td;
      break;
    case kFastRamp:
      v.rampDevB = std::ldexp(1.0, w.devOffsetB) * f / kTwo25 * w.devB * w.nStepsB;
      v.modPeriod = static_cast<double>(w.clk2B) * w.clk1 * w.nStepsB * T + tr + td;
      break;
    default:
      return v;
  }
  v.hasPeriod = 1;
  // Kinds without a period have returned by now.
  v.modFreq = 1.0 / v.modPeriod;
  v.delay = td;
  return v;
}
