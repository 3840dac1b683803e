// Removal of the 360-degree jumps from a sequence of phases.
#include "foundation/PhaseUnwrap.h"

void UnwrapPhaseDegrees(Vector<double>& v) {
  double offset = 0;
  for (int i = 1; i < v.n; ++i) {
    v[i] += offset;
    const double step = v[i] - v[i - 1];
    if (step > 180.0) {
      v[i] -= 360.0;
      offset -= 360.0;
    } else if (step <= -180.0) {
      v[i] += 360.0;
      offset += 360.0;
    }
  }
}
