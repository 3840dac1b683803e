// The tutorial design in a System that has its time simulation, over the shipped libraries: shared by
// the transient tests and the transient benchmarks.
#pragma once

#include <string>

#include "analysis/PLLTimeSimulation.h"
#include "design/PLLContext.h"
#include "loopfilter/LoopFilterManager.h"
#include "tests/analysis/HeadlessSystem.h"

inline PLLManagerParts WithTimeSimulation() {
  PLLManagerParts parts;
  parts.timeSimulation = MakeSystemTimeSimulation;
  return parts;
}

// The tutorial design with the loop filter type named, its filter and other parameters reset.
inline PLLContext TutorialDesign(const char* filter) {
  PLLContext design;
  design.SetTutorialDesign();
  design.loopFilterType = FindLoopFilterType(filter);
  design.SetResetLoopFilter(1);
  design.SetResetOtherParameters(1);
  return design;
}

// The design applied and connected, with the chip library the tutorial names; td is its "TimeDomain".
struct TutorialTimeDomain {
  explicit TutorialTimeDomain(const char* filter) : design(TutorialDesign(filter)) {
    world.system.chipLibraryLookup = [](const std::string&) { return std::string("Veltronic"); };
    world.system.ApplyContext(&design);
    world.system.ConnectDataSources();
    td = dynamic_cast<PLLTimeSimulation*>(world.system.FindChild("TimeDomain"));
  }
  bool Complete() const { return td && world.system.GetLoopFilterManager()->GetFilter(); }

  SystemWorld world{WithTimeSimulation()};  // registers the filter types the design names
  PLLContext design;
  PLLTimeSimulation* td = nullptr;
};
