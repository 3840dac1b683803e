// Tests of the guard over a node's computation: a computed parameter that comes out non-finite keeps its
// last value and the message window names it, its node and the node's inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "DataFlowNodes.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/ELDouble.h"
#include "dataflow/YARecalcManager.h"
#include "dataflow/YAResultsSource.h"
#include "dataflow/YATextMessageLog.h"
#include "foundation/Exceptions.h"

namespace {

using Lines = std::vector<std::string>;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const char* const kHelpHint =
    "\t\tFor help on messages, right click on the message and select 'Message Help'";

// A named model whose one value is entered, not computed.
class Gain : public YAResultsSource {
 public:
  explicit Gain(YAWorkbookDocObject* doc) : YAResultsSource("Gain", doc) {
    k.Init("K", this, 1, "", 1, 0x30, 0);
  }
  void Calculate(YARecalcManager*, int) override {}
  ELDouble k;
};

// A named node with no parameters of its own.
class Reference : public YAResultsSource {
 public:
  explicit Reference(YAWorkbookDocObject* doc) : YAResultsSource("Reference", doc) {}
  void Calculate(YARecalcManager*, int) override {}
};

// Computes R1 = 1000 / K and C1 = K nF from the gain, the way a loop filter sizes its parts.
class Filter : public YAResultsSource {
 public:
  Filter(YAWorkbookDocObject* doc, const Gain& gain) : YAResultsSource("Filter", doc), gain_(gain) {
    r1.Init("R1", this, 1, "", 1, 0x30, 0);
    c1.Init("C1", this, 2, "F", 1e-9, 0x30, 0);
  }
  void Calculate(YARecalcManager*, int) override {
    r1.SetValue(1000.0 / gain_.k.Value(), 1);
    c1.SetValue(gain_.k.Value() * 1e-9, 1);
    if (fail) throw XRecalc(1503, "Unable to fit R2");
  }
  ELDouble r1;
  ELDouble c1;
  bool fail = false;

 private:
  const Gain& gain_;
};

// Gain reaches the filter through a helper without a name; Reference feeds it directly.
class Computation : public ::testing::Test {
 protected:
  Computation() {
    doc.SetMessageWindow(&window);
    gain.AddUser(&relay, -1, 1);
    relay.AddUser(&filter, -1, 1);
    reference.AddUser(&filter, -1, 1);
    Recalc(2);
  }
  void Recalc(double k) {
    gain.k.SetValue(k, 0);
    doc.GetRecalcManager()->Recalc(1);
  }

  YATextMessageLog window;
  CYAWorkbookDoc doc{"Design1"};
  Gain gain{&doc};
  Reference reference{&doc};
  LoggingSource relay{&doc, "relay", nullptr};
  Filter filter{&doc, gain};
};

struct NonFiniteCase {
  const char* what;
  double k;
  Lines warnings;  // written by hand: R1 = 1000 / K and C1 = K nF, each kept at its value for K = 2
};

// clang-format off
const NonFiniteCase kNonFinite[] = {
    {"R1 overflows",       1e-310, {"\tThe computed \"R1\" of Filter came out +infinity from its inputs Reference, Gain; it keeps its last value 500"}},
    {"R1 below every number", -1e-310, {"\tThe computed \"R1\" of Filter came out -infinity from its inputs Reference, Gain; it keeps its last value 500"}},
    {"both from no number", kNaN, {"\tThe computed \"R1\" of Filter came out not a number from its inputs Reference, Gain; it keeps its last value 500",
                                   "\tThe computed \"C1\" of Filter came out not a number from its inputs Reference, Gain; it keeps its last value 2.00nF"}},
};
// clang-format on

class ComputedNonFinite : public Computation, public ::testing::WithParamInterface<NonFiniteCase> {};

TEST_P(ComputedNonFinite, KeepsTheLastValueAndNamesTheParameterAndItsInputs) {
  const NonFiniteCase& c = GetParam();
  ASSERT_EQ(500, filter.r1.Value());
  ASSERT_EQ(2e-9, filter.c1.Value());
  Recalc(c.k);
  EXPECT_EQ(500, filter.r1.Value());
  EXPECT_EQ(std::isfinite(c.k) ? c.k * 1e-9 : 2e-9, filter.c1.Value());
  Lines expected = c.warnings;
  expected.push_back(
      "\t\t" + std::to_string(c.warnings.size()) +
      (c.warnings.size() == 1 ? " warning,  processing complete " : " warnings,  processing complete "));
  expected.push_back(kHelpHint);
  EXPECT_EQ(expected, window.Lines());
  // A finite result is taken again, and the warning goes with the next pass.
  Recalc(4);
  EXPECT_EQ(250, filter.r1.Value());
  EXPECT_EQ(4e-9, filter.c1.Value());
  EXPECT_TRUE(window.Lines().empty()) << window.Lines().front();
}

INSTANTIATE_TEST_SUITE_P(Cases, ComputedNonFinite, ::testing::ValuesIn(kNonFinite));

// A computation that fails after its parameter came out non-finite still keeps the value and says
// so, before the error that ended the pass; outside every computation a parameter takes what it is
// given (readers and writers that refuse non-finite values with their own messages see it).
TEST_F(Computation, AFailedComputationStillKeepsItAndOutsideOneTheValueIsTaken) {
  filter.fail = true;
  Recalc(0);
  EXPECT_EQ(500, filter.r1.Value());
  EXPECT_EQ((Lines{"\tThe computed \"R1\" of Filter came out +infinity from its inputs Reference, Gain; it "
                   "keeps its last value 500",
                   "\tError 503: Loop Filter - Unable to fit R2", "\tProcessing Terminated due to error",
                   "\t\t1 warning,  processing complete ", kHelpHint}),
            window.Lines());
  filter.r1.SetValue(kNaN, 0);
  EXPECT_TRUE(std::isnan(filter.r1.Value()));
}

}  // namespace
