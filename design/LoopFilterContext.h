// LoopFilterContext: the loop-filter design inputs carried by the design record and the filter manager.
#pragma once

#include "platform/core/Archive.h"

// Copied field by field in both directions between the design record and the
// filter manager.
class LoopFilterContext {
 public:
  static constexpr int kVersion = 3;

  // Values of designMode.
  static constexpr int kPhaseMargin = 0;
  static constexpr int kPoleZero = 1;
  static constexpr int kComponents = 2;

  virtual ~LoopFilterContext() = default;

  // Groups that an older record lacks keep their current values.
  void Serialize(platform::Archive& ar);

  double loopBandwidth = 1000;
  int designMode = kPhaseMargin;
  double phaseMargin = 45.0;
  double zero = 300;
  double pole = 3000;
  double pole2 = 30000;
  int pole2Present = 0;
  double pole3 = 300000;
  int pole3Present = 0;
  double q = 1.0;
  int qPresent = 0;
  int wizardWord = 0;       // carried for the new-design wizard
  int bandwidthChoice = 0;  // the wizard's choice of bandwidth; never stored
};
