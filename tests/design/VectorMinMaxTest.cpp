// Tests of VectorMinMax over part of a vector.
#include <gtest/gtest.h>

#include "design/VectorMinMax.h"

namespace {

struct MinMaxCase {
  int from;
  int to;
  bool found;
  double min;
  double max;
};

class MinMax : public ::testing::TestWithParam<MinMaxCase> {};

TEST_P(MinMax, SearchesTheRange) {
  Vector<double> v(5);
  const double values[5] = {4, -1, 9, 2, 9};
  for (int i = 0; i < 5; ++i) v[i] = values[i];
  double lo = 123;
  double hi = 456;
  EXPECT_EQ(VectorMinMax(v, &lo, &hi, GetParam().from, GetParam().to), GetParam().found);
  EXPECT_EQ(lo, GetParam().min);
  EXPECT_EQ(hi, GetParam().max);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ranges, MinMax, ::testing::Values(
    MinMaxCase{0, -1, true, -1, 9},      // to the end
    MinMaxCase{2, 4, true, 2, 9},        // end excluded
    MinMaxCase{3, 99, true, 2, 9},       // past the end: to the end
    MinMaxCase{0, 1, true, 4, 4},
    MinMaxCase{5, -1, false, 123, 456}));  // from equal to the size: nothing written
// clang-format on

}  // namespace
