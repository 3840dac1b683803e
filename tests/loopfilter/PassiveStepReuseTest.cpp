// The passive filters keep their step coefficients from one step to the next: a step after any of the
// inputs changed must be the step a filter that never stepped before takes, to the bit.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "loopfilter/LoopFilterP2C.h"
#include "loopfilter/LoopFilterP3C.h"
#include "loopfilter/LoopFilterP4C.h"
#include "models/IntegrationContext.h"
#include "tests/loopfilter/PassiveFixtures.h"

namespace {

// Steps two filters of one type from the same state and requires identical results, where one has
// already taken three steps and the other none. A table entry supplies a factory and an accessor
// to C2, so a single test body serves all filter types. For each kind of change the warm filter
// first fills its kept coefficients, then one input changes, and both take the compared step.
struct ReuseCase {
  const char* name;
  std::function<std::unique_ptr<LoopFilter>(FilterWorld&)> make;
  std::function<ELDouble&(LoopFilter&)> c2;
};

// C2 belongs to the concrete filter, so the accessor casts down. The cast is valid because the
// same entry's factory built the object.
template <class Filter>
ReuseCase Case(const char* name, int family, int subtype = 0) {
  return {name,
          [family, subtype](FilterWorld& w) -> std::unique_ptr<LoopFilter> {
            return passive::Make<Filter>(w, family, subtype);
          },
          [](LoopFilter& f) -> ELDouble& { return static_cast<Filter&>(f).C2; }};
}

void PrintTo(const ReuseCase& c, std::ostream* os) { *os << c.name; }

// What changes between the warm filter's last step and the compared one.
enum Change { kStepLength, kDetectorCurrent, kDetectorConductance, kCapacitor };

class PassiveStepReuse : public ::testing::TestWithParam<ReuseCase> {};

TEST_P(PassiveStepReuse, AStepAfterAChangeIsTheStepOfAFreshFilter) {
  // Worlds and filters are new in each round, so one change can't hide the effect of another.
  for (Change change : {kStepLength, kDetectorCurrent, kDetectorConductance, kCapacitor}) {
    SCOPED_TRACE(change);
    FilterWorld warmWorld, freshWorld;
    std::unique_ptr<LoopFilter> warm = GetParam().make(warmWorld), fresh = GetParam().make(freshWorld);
    int n = 0;
    for (LoopFilter* f : {warm.get(), fresh.get()}) {
      f->SetDesignMode(LoopFilter::kComponents);
      f->Synthesize(nullptr);
      // Each filter counts its state from 0, so both use the same indices and n ends as the size
      // for one filter.
      n = 0;
      f->AllocateState(&n);
    }
    IntegrationContext c;
    Vector<double> a(n), b(n);
    warm->InitState(c, a, 2.5);
    c.stepLength = 1e-8;
    c.outputCurrent = 1e-4;
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(1, warm->TimeStep(c, b, a));
      // The newest state is always in a, which both filters later start from.
      std::swap(a, b);
    }
    switch (change) {
      case kStepLength:
        c.stepLength = 2.5e-8;
        break;
      case kDetectorCurrent:
        c.outputCurrent = -1e-4;
        break;
      case kDetectorConductance:
        c.outputConductance = 1e-4;
        break;
      case kCapacitor:
        // Both filters get the new C2, otherwise they would be different circuits.
        for (LoopFilter* f : {warm.get(), fresh.get()}) {
          ELDouble& c2 = GetParam().c2(*f);
          c2.SetValue(2 * c2.Value(), 0);
        }
        break;
    }
    Vector<double> fromWarm(n), fromFresh(n);
    // Copied after the change and before the compared steps, so neither filter sees what the other
    // writes to its context.
    IntegrationContext freshContext = c;
    // Prepares the fresh filter only; the step below reads a and overwrites fromFresh.
    fresh->InitState(freshContext, fromFresh, 2.5);
    ASSERT_EQ(1, warm->TimeStep(c, fromWarm, a));
    ASSERT_EQ(1, fresh->TimeStep(freshContext, fromFresh, a));
    for (int i = 0; i < n; ++i) EXPECT_EQ(fromFresh[i], fromWarm[i]) << "node " << i;
    EXPECT_EQ(freshContext.tuningVoltage, c.tuningVoltage);
  }
}

// P3C runs twice because its reversed form is a separate subtype. The names become test name
// suffixes, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Filters, PassiveStepReuse,
                         ::testing::Values(Case<LoopFilterP2C>("P2C", 1), Case<LoopFilterP3C>("P3C", 2),
                                           Case<LoopFilterP3C>("P3CReversed", 2, LoopFilterP3C::kReversed),
                                           Case<LoopFilterP4C>("P4C", 5)),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
