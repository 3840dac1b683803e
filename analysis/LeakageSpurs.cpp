// Leakage-spur factors and powers.
#include "analysis/LeakageSpurs.h"

#include <cmath>

#include "analysis/AnalysisFlags.h"

// Turns charge-pump leakage and the filter's DC error into spur powers, then lays them out as a
// symmetric dB spectrum. ComputeLeakageSpurs has to fill the struct before ReferenceSpurValues
// reads it. One flag both hides the spur report item and disables the calculation, and an unknown
// report item is answered with 0.
int IsReportItemShown(std::uint32_t analysisFlags, int item) {
  if (item == kReportItemRefSpurs) return (analysisFlags & AnalysisFlags::kHideRefSpurs) ? 0 : 1;
  if (item == kReportItemAcp) return (analysisFlags & AnalysisFlags::kHideAcp) ? 0 : 1;
  return 0;
}

void ComputeLeakageSpurs(const LeakageInputs& in, LeakageSpurs& out) {
  out.enabled = in.phaseDetectorType == 0 ? 1 : 0;
  if (in.analysisFlags & AnalysisFlags::kHideRefSpurs) out.enabled = 0;
  out.factor = 0;
  out.gain = 0;
  if (out.enabled) {
    const double icp = in.chargePumpCurrent;
    const double error = std::fabs(in.leakageCurrent) + std::fabs(in.dcErrorVoltage);
    // A zero pump current gives factor 0 instead of a division by zero. An error sum of 1e-9 over
    // 1e-3 gives 1e-12.
    out.factor = icp != 0 ? (error / icp) * (error / icp) : 0;
    out.gain = icp;
  }
  const int k = in.spurForwardPath ? in.spurForwardPath->n : 0;
  out.pathPower.dimension(k);
  out.spurPower.dimension(k);
  for (int i = 0; i < k; ++i) {
    const double p = std::norm(out.gain * (*in.spurForwardPath)[i]);
    out.pathPower[i] = p;
    out.spurPower[i] = out.factor * p;
  }
}

bool ReferenceSpurValues(const LeakageSpurs& spurs, double pdFrequency, Vector<double>& values, double& start,
                         double& stop) {
  const int k = spurs.spurPower.n;
  values.dimension(2 * k + 1);
  for (int i = 0; i < values.n; ++i) values[i] = 0;
  start = -k * pdFrequency;
  stop = k * pdFrequency;
  if (!spurs.enabled) return false;
  for (int i = 0; i < k; ++i) {
    const double db = 10 * std::log10(std::fabs(spurs.spurPower[i]) + 1e-30);
    // With K = 3, spur 0 lands at indices 4 and 2, spur 2 at 6 and 0. The 1e-30 makes zero power
    // plot as -300 dB.
    values[k + i + 1] = db;
    values[k - i - 1] = db;
  }
  values[k] = 0;
  return true;
}
