// Tests of the simulation-step sampler in thinning and min/max-interval mode.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/Exceptions.h"
#include "foundation/Vector.h"
#include "foundation/VectorSampler.h"

namespace {

// An x vector and two channels of the given size, registered with a sampler.
class VectorSamplerTest : public testing::Test {
 protected:
  void Attach(int size) {
    x.dimension(size);
    y0.dimension(size);
    y1.dimension(size);
    x.Fill(-1.0);
    y0.Fill(-1.0);
    y1.Fill(-1.0);
    sampler.SetXVector(&x);
    ASSERT_EQ(sampler.AddChannel(&y0), 0);
    ASSERT_EQ(sampler.AddChannel(&y1), 1);
  }

  // One thinning step: x, channel 0 gets y, channel 1 gets 10 y.
  int Step(double at, double y, bool keep = false) {
    const int r = keep ? sampler.AddXKeep(at) : sampler.AddX(at);
    sampler.SetY(0, y);
    sampler.SetY(1, 10 * y);
    return r;
  }

  void MinMaxStep(double at, double a, double b) {
    sampler.AddMinMaxX(at);
    sampler.AddMinMaxY(0, a);
    sampler.AddMinMaxY(1, b);
  }

  std::vector<double> Head(const Vector<double>& v, int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) out.push_back(v[i]);
    return out;
  }

  Vector<double> x, y0, y1;
  VectorSampler sampler;
};

using Values = std::vector<double>;

TEST_F(VectorSamplerTest, ThinningMergesStepsWithinTheMinimumStep) {
  Attach(10);
  sampler.capacity = 10;
  sampler.SetMinStep(1.0);
  sampler.Reset();
  EXPECT_EQ(sampler.index, -1);
  // 0 and 0.5 each open a slot (first two after Reset); 1.2 is more than 1 beyond 0, the x of the
  // slot before; 1.4 is within 1 of 0.5 and replaces 1.2; 3 opens the next slot.
  const double steps[] = {0, 0.5, 1.2, 1.4, 3};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Step(steps[i], i + 1), 1);
  EXPECT_EQ(sampler.index, 3);
  EXPECT_EQ(Head(x, 5), (Values{0, 0.5, 1.4, 3, -1}));
  EXPECT_EQ(Head(y0, 4), (Values{1, 2, 4, 5}));  // the last step merged into a slot wins
  EXPECT_EQ(Head(y1, 4), (Values{10, 20, 40, 50}));
}

TEST_F(VectorSamplerTest, KeepForcesTheNextStepIntoANewSlot) {
  Attach(10);
  sampler.capacity = 10;
  sampler.SetMinStep(1.0);
  sampler.Reset();
  Step(0, 1);
  Step(0.5, 2);
  Step(0.7, 3, true);  // within 1 of 0: merges into slot 1, and stays there
  Step(0.8, 4);        // opens slot 2 although it is within the minimum step
  Step(1.5, 5);        // within 1 of 0.7: merges
  Step(1.8, 6);        // 1.1 beyond 0.7: new slot
  EXPECT_EQ(Head(x, 4), (Values{0, 0.7, 1.5, 1.8}));
  EXPECT_EQ(Head(y0, 4), (Values{1, 3, 5, 6}));
}

TEST_F(VectorSamplerTest, FullVectorsDropStepsAndKeepTheLastPoint) {
  Attach(2);
  sampler.capacity = 2;
  sampler.SetMinStep(1.0);
  sampler.Reset();
  EXPECT_EQ(Step(0, 1), 1);
  EXPECT_EQ(Step(0.5, 2), 1);
  EXPECT_EQ(Step(3, 3), 0);
  EXPECT_EQ(sampler.index, 1);
  EXPECT_EQ(Step(5, 4), 0);
  EXPECT_EQ(Head(x, 2), (Values{0, 0.5}));
  // The dropped steps' values do not land beside the x of slot 1.
  EXPECT_EQ(Head(y0, 2), (Values{1, 2}));
  EXPECT_EQ(Head(y1, 2), (Values{10, 20}));
}

TEST_F(VectorSamplerTest, IntervalClosesWithItsMinimumAndMaximum) {
  Attach(10);  // n = 4 needs 2 (n + 1)
  sampler.Configure(4, 0.0, 8.0);
  EXPECT_EQ(sampler.index, 0);
  EXPECT_EQ(sampler.halfWidth, 1.0);
  MinMaxStep(0.5, 3, -1);
  MinMaxStep(1.5, 5, -7);
  MinMaxStep(1.9, 4, 2);
  MinMaxStep(2.5, 1, 0);  // closes interval 0 = [0, 2)
  EXPECT_EQ(Head(x, 2), (Values{0, 1}));
  EXPECT_EQ(Head(y0, 2), (Values{3, 5}));
  EXPECT_EQ(Head(y1, 2), (Values{-7, 2}));
  EXPECT_EQ(sampler.index, 2);
  EXPECT_EQ(sampler.currentInterval, 1);
  // Interval 1 holds the empty markers until it closes.
  EXPECT_EQ(y0[2], 1e300);
  EXPECT_EQ(y0[3], -1e300);
}

TEST_F(VectorSamplerTest, JumpWritesSkippedIntervalsWithTheLastValue) {
  Attach(10);
  sampler.Configure(4, 0.0, 8.0);
  MinMaxStep(0.5, 3, 30);
  MinMaxStep(7, 4, 40);  // interval 0 closes, 1 and 2 were skipped, 7 lies in interval 3
  EXPECT_EQ(sampler.currentInterval, 3);
  EXPECT_EQ(sampler.index, 6);
  EXPECT_EQ(Head(x, 6), (Values{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(Head(y0, 6), (Values{3, 3, 3, 3, 3, 3}));
  EXPECT_EQ(Head(y1, 6), (Values{30, 30, 30, 30, 30, 30}));

  // Steps at and far beyond x max stay within the 2 (n + 1) values.
  MinMaxStep(8, 9, 90);
  EXPECT_EQ(Head(x, 8), (Values{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(y0[6], 4);
  EXPECT_EQ(y0[7], 4);
  MinMaxStep(100, 1, 10);
  EXPECT_EQ(sampler.currentInterval, 4);
  EXPECT_EQ(x[8], 8);
  EXPECT_EQ(x[9], 9);
  EXPECT_EQ(y0[8], 9);
  EXPECT_EQ(y0[9], 9);
}

TEST_F(VectorSamplerTest, IntervalVectorsTooShortThrow) {
  Attach(3);
  sampler.Configure(4, 0.0, 8.0);
  MinMaxStep(0.5, 1, 1);
  try {
    MinMaxStep(7, 2, 2);
    FAIL() << "no exception";
  } catch (const XError& e) {
    EXPECT_STREQ(e.message, "Vector subscript out of range");
  }
}

TEST_F(VectorSamplerTest, ThinningAfterAnIntervalRunStartsAtSlotZero) {
  Attach(10);
  sampler.Configure(4, 0.0, 8.0);
  MinMaxStep(0.5, 1, 1);
  MinMaxStep(2.5, 1, 1);
  sampler.capacity = 10;
  sampler.SetMinStep(1.0);
  sampler.Reset();
  EXPECT_EQ(sampler.index, -1);
  Step(42, 7);
  EXPECT_EQ(x[0], 42);
  EXPECT_EQ(y0[0], 7);
}

TEST(VectorSamplerChannelsTest, TenChannelsAtMost) {
  VectorSampler sampler;
  Vector<double> v(1);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(sampler.AddChannel(&v), i);
  EXPECT_EQ(sampler.AddChannel(&v), -1);
  EXPECT_EQ(sampler.channelCount, 10);
}

}  // namespace
