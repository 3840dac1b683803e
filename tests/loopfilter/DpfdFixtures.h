// A system and a filter maker for the tests of the differential active filter.
#pragma once

#include <memory>

#include "design/LoopFilterContext.h"
#include "design/LoopFilterType.h"
#include "loopfilter/LoopFilterA_DPFD.h"
#include "tests/loopfilter/LoopFilterFakes.h"

// The fake system with a phase-detector load and a VCO input capacitance.
class DpfdHost : public FakeHost {
 public:
  double GetPDLoadParameter(int id) override { return id == 100 ? rLoad : id == 101 ? fixedLoad : 0.0; }
  double GetVCOInputCapacitance() override { return vcoCapacitance; }
  double rLoad = 0;
  double fixedLoad = 0;
  double vcoCapacitance = 0;
};

struct DpfdWorld : FilterWorld {
  std::unique_ptr<LoopFilterA_DPFD> Make(int subtype) {
    LoopFilterType entry;
    entry.family = 4;
    entry.subtype = subtype;
    entry.helpId = 20230 + subtype;
    return std::make_unique<LoopFilterA_DPFD>(ctx, entry, &source, &dpfd);
  }
  DpfdHost dpfd;
  LoopFilterContext ctx;
};
