// Creation of a passive loop filter from its catalogue record.
#include "loopfilter/PassiveLoopFilters.h"

#include "loopfilter/LoopFilterP2C.h"
#include "loopfilter/LoopFilterP3C.h"
#include "loopfilter/LoopFilterP3CL.h"
#include "loopfilter/LoopFilterP4C.h"

// Chooses the concrete passive filter class by the family in the catalogue record and passes the
// whole record on to its constructor; the caller owns the result.
std::unique_ptr<LoopFilter> CreatePassiveLoopFilter(LoopFilterContext& ctx, const LoopFilterType& type,
                                                    YADataSource* source, LoopFilterHost* system) {
  switch (type.family) {
    case LoopFilterP2C::kFamily:
      return std::make_unique<LoopFilterP2C>(ctx, type, source, system);
    case LoopFilterP3C::kFamily:
      return std::make_unique<LoopFilterP3C>(ctx, type, source, system);
    case LoopFilterP4C::kFamily:
      return std::make_unique<LoopFilterP4C>(ctx, type, source, system);
    case LoopFilterP3CL::kFamily:
      return std::make_unique<LoopFilterP3CL>(ctx, type, source, system);
    // The active families 3 and 4 of the catalogue end here, so the caller must test for null.
    default:
      return nullptr;
  }
}
