// The loop as a frequency-domain pass computed it, measured from its loop gain: what the wizard's runs and
// the new-design journeys hold against the bandwidth and margin the setup page was given.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>

#include "analysis/FrequencyPass.h"

namespace wizardtest {

struct MeasuredLoop {
  double bandwidth = std::nan("");
  double phaseMargin = std::nan("");
};

// Where the loop gain's magnitude falls through 1 (interpolated on the logarithmic grid) and the phase
// margin there.
inline MeasuredLoop Measure(const FrequencyPass& pass) {
  MeasuredLoop m;
  // A pass that did not run (its recalculation failed) holds no values: nothing is measured.
  const int count = std::min({pass.Count(), pass.frequency.n, pass.loopGain.n});
  for (int i = 1; i < count; ++i) {
    const double a = std::abs(pass.loopGain[i - 1]), b = std::abs(pass.loopGain[i]);
    if (!(a >= 1 && b < 1)) continue;
    const double t = std::log(a) / (std::log(a) - std::log(b));
    m.bandwidth = std::exp(std::log(pass.frequency[i - 1]) +
                           t * (std::log(pass.frequency[i]) - std::log(pass.frequency[i - 1])));
    // The loop gain is -1 at the edge of stability: the margin is how far its phase stays from there.
    const std::complex<double> at = pass.loopGain[i - 1] + t * (pass.loopGain[i] - pass.loopGain[i - 1]);
    m.phaseMargin = 180.0 - std::abs(std::arg(at)) * 180.0 / M_PI;
    break;
  }
  return m;
}

}  // namespace wizardtest
