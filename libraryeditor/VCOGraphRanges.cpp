// Checks of the graph ranges.
#include "libraryeditor/VCOGraphRanges.h"

std::string GraphRangeProblems(double startVolts, double stopVolts, double points, double phaseNoiseStart,
                               double phaseNoiseStop) {
  std::string text;
  // Written so that a NaN in any value fails its check.
  if (!(startVolts < stopVolts)) text += "Start volts must be < Stop volts\n";
  if (!(points <= 201 && points >= 10)) text += "Maximum number of points is 201";
  if (!(phaseNoiseStart < phaseNoiseStop)) text += "Phase Noise Stop must be greater than Phase Noise Start";
  if (!(phaseNoiseStart >= 0.01 && phaseNoiseStop <= 1e10))
    text += "Phase Noise limits must be between 0.01Hz and 10GHz";
  return text;
}
