// YAOpAmp: the output and its rails in the time simulation: start, clamping, release and shorter steps.
#include <cmath>

#include "foundation/Exceptions.h"
#include "loopfilter/YAOpAmp.h"
#include "models/IntegrationContext.h"
#include "platform/core/NumberText.h"

int YAOpAmp::InitOutput(double v) {
  // Crossed rails (a design record can bring them) would leave no linear range to clamp into.
  if (!RailsInOrder()) throw XRecalc(kRecalcCode, kRailOrderText);
  UpdateThresholds();
  clampState = kLinear;
  lastOutput = 0;
  if (!(vMin.Value() < v && v < vMax.Value())) ClampToRails(v);
  return 1;
}

void YAOpAmp::StartOutput(double v) {
  InitOutput(v);
  if (!(v >= vMin.Value() && v <= vMax.Value()))
    throw XRecalc(kErrorOutOfRange, platform::FormatC("%12.6f Volts is out of OpAmp Range", v).c_str());
}

int YAOpAmp::ClampToRails(double v) {
  if (v > vMax.Value()) {
    clampState = kAtUpperRail;
    clampVoltage = vMax.Value();
    return 0;
  }
  if (v < vMin.Value()) {
    clampState = kAtLowerRail;
    clampVoltage = vMin.Value();
    return 0;
  }
  clampState = kLinear;
  return 1;
}

// The linear estimate of the time to reach the rail, reduced after repeated
// rejections. The linear check halves it at the first rejection and from the
// 21st on; the clamped check keeps it at the first.
int YAOpAmp::RequestShorterStep(double rail, double x, IntegrationContext& context, bool halveFirst) {
  if (x == lastOutput) return 1;
  const double h = context.stepLength;
  double r = (rail - lastOutput) / (x - lastOutput) * h;
  if (r <= 0) r = h / 2;
  const int c = context.consecutiveRejections;
  if (c % 2 == 1) {
    if (c >= 3 && c <= 19)
      r *= 1.0 - c / 20.0;
    else if (c >= 21 || halveFirst)
      r /= 2;
  }
  context.stepRejected = 1;
  context.retryStep = r;
  return 0;
}

int YAOpAmp::CheckLinear(double x, IntegrationContext* context) {
  const double upperHigh = thresholds[0], upperLow = thresholds[1], lowerHigh = thresholds[2],
               lowerLow = thresholds[3];
  double rail;
  if (x < upperLow) {
    if (x > lowerHigh) return 1;
    if (x > lowerLow) {
      clampState = kAtLowerRail;
      clampVoltage = x;
      return 1;
    }
    rail = vMin.Value();
  } else {
    if (x < upperHigh) {
      clampState = kAtUpperRail;
      clampVoltage = x;
      return 1;
    }
    rail = vMax.Value();
  }
  if (!context) return 0;
  return RequestShorterStep(rail, x, *context, true);
}

int YAOpAmp::CheckClamped(double x, IntegrationContext& context) {
  const int c = context.consecutiveRejections;
  const double vc = clampVoltage, e = railTolerance;
  if (clampState == kAtUpperRail) {
    if (x > vMax.Value()) return 1;
    if ((c == 0 && vc - e < x && x < vc) || (c != 0 && std::fabs(x - vc) < e)) {
      clampState = kLinear;
      return 1;
    }
  } else if (clampState == kAtLowerRail) {
    if (x < vMin.Value()) return 1;
    if ((c == 0 && vc < x && x < vc + e) || (c != 0 && std::fabs(x - vc) < e)) {
      clampState = kLinear;
      return 1;
    }
  } else {
    return 0;
  }
  return RequestShorterStep(vc, x, context, false);
}
