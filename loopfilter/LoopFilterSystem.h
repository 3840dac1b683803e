// What the loop-filter manager asks of the system that owns it, beyond what its filters ask.
#pragma once

#include "loopfilter/LoopFilterHost.h"

class YADataSource;

// The system manager implements it.
class LoopFilterSystem : public LoopFilterHost {
 public:
  // Makes VCO slope x filter sign x chip polarity positive; 0 when the chip
  // refuses the polarity it would need.
  virtual int FixLoopPolarity() = 0;
  // The node to which the specifications, the VCO, the chip and the prescaler
  // report: a change of the loop's gain outside the filter.
  virtual YADataSource* GetLoopGainSource() = 0;
  // The report's note that the filter was designed from targets (1) or is
  // given by its components (0).
  virtual void SetLoopFilterDesignNote(int designed) = 0;
};
