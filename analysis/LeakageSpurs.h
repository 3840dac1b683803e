// Reference spurs from charge-pump leakage and the loop filter's DC error, and their plotted form.
#pragma once

#include <complex>
#include <cstdint>

#include "foundation/Vector.h"

struct LeakageInputs {
  int phaseDetectorType = 0;  // 0 is the charge pump
  std::uint32_t analysisFlags = 0;
  double chargePumpCurrent = 0;  // A
  double leakageCurrent = 0;     // A, the chip's
  double dcErrorVoltage = 0;     // the filter's error term, in the same scale as the leakage current
  // Z(fk) j Kvout / fk at the spur frequencies fk = (k+1) fPD.
  const Vector<std::complex<double>>* spurForwardPath = nullptr;
};

struct LeakageSpurs {
  int enabled = 0;
  double factor = 0;  // ((|Il| + |Vdc|) / Icp)^2
  double gain = 0;    // Icp when enabled, else 0
  Vector<double> pathPower;
  Vector<double> spurPower;  // linear relative to the carrier
};

void ComputeLeakageSpurs(const LeakageInputs& in, LeakageSpurs& out);

// The plotted spectrum: 2K+1 points over -K fPD .. K fPD, the carrier (0 dBc)
// at index K, spur k at K+k+1 and mirrored at K-k-1. False (values all 0)
// when leakage is not enabled.
bool ReferenceSpurValues(const LeakageSpurs& spurs, double pdFrequency, Vector<double>& values, double& start,
                         double& stop);
