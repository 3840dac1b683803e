// Tests of the checked conversion of whole-number values to int.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/CheckedInt.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Every double has an answer inside the range; static_cast<int> has none for most of these.
TEST(CheckedInt, TruncatesInsideTheRangeAndHoldsEverythingElseToItsEnds) {
  struct Case {
    double x;
    int low, high, expected;
    bool fits;
  };
  const Case cases[] = {
      {7.9, 5, 100, 7, true},
      {5, 5, 100, 5, true},
      {100, 5, 100, 100, true},
      {100.5, 5, 100, 100, false},
      {4.99, 5, 100, 5, false},
      {-1, 5, 100, 5, false},
      {1e300, 5, 100, 100, false},
      {-1e300, 5, 100, 5, false},
      {kInf, 5, 100, 100, false},
      {-kInf, 5, 100, 5, false},
      {std::nan(""), 5, 100, 5, false},
      {4294967301.0, 0, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), false},
      {-2147483648.0, std::numeric_limits<int>::min(), 0, std::numeric_limits<int>::min(), true},
      {-0.5, -3, 3, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(c.expected, CheckedInt(c.x, c.low, c.high));
    EXPECT_EQ(c.fits, FitsIntRange(c.x, c.low, c.high));
  }
  // Without a range: the whole of int.
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  EXPECT_EQ(kMax, CheckedInt(1e300));
  EXPECT_EQ(kMin, CheckedInt(-1e300));
  EXPECT_EQ(kMin, CheckedInt(std::nan("")));
  EXPECT_EQ(kMax, CheckedInt(2147483647.9));
  EXPECT_EQ(-7, CheckedInt(-7.9));
}

}  // namespace
