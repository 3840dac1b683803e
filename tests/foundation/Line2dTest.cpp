// Tests of the normalised plane line and point distances.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/Line2d.h"

namespace {

struct Pt {
  int x, y;
};

struct DistanceCase {
  Pt p1, p2, p;
  double distance;
};

class Line2dDistance : public testing::TestWithParam<DistanceCase> {};

TEST_P(Line2dDistance, IsThePerpendicularDistance) {
  const auto& c = GetParam();
  Line2d line;
  ASSERT_TRUE(line.SetThroughPoints(c.p1, c.p2));
  EXPECT_NEAR(line.a * line.a + line.b * line.b, 1.0, 1e-15);
  EXPECT_NEAR(line.Distance(c.p), c.distance, 1e-12);
  // The same line drawn the other way round.
  ASSERT_TRUE(line.SetThroughPoints(c.p2, c.p1));
  EXPECT_NEAR(line.Distance(c.p), c.distance, 1e-12);
}

// Distances by the closed form |cross(p2 - p1, p - p1)| / |p2 - p1|.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Line2dDistance, testing::Values(
    DistanceCase{{0, 0}, {10, 0}, {5, 3}, 3},
    DistanceCase{{0, 0}, {3, 4}, {4, -3}, 5},
    DistanceCase{{0, 0}, {3, 4}, {6, 8}, 0},         // on the line beyond the segment
    DistanceCase{{2, 1}, {2, 9}, {-3, 100}, 5},      // vertical
    DistanceCase{{1, 1}, {4, 5}, {0, 0}, 0.2},       // |3 * -1 - 4 * -1| / 5
    DistanceCase{{-1000, 20}, {1000, 21}, {0, 0}, 20.5 / std::sqrt(1.0 + 0.25e-6)}));
// clang-format on

TEST(Line2d, HorizontalLineCoefficients) {
  Line2d line;
  ASSERT_TRUE(line.SetThroughPoints(Pt{0, 0}, Pt{10, 0}));
  EXPECT_EQ(line.a, 0);
  EXPECT_EQ(line.b, -1);
  EXPECT_EQ(line.c, 0);
}

TEST(Line2d, EqualPointsGiveNoLine) {
  Line2d line;
  ASSERT_TRUE(line.SetThroughPoints(Pt{0, 0}, Pt{3, 4}));
  EXPECT_FALSE(line.SetThroughPoints(Pt{7, 7}, Pt{7, 7}));
  EXPECT_EQ(line.a, 0);
  EXPECT_EQ(line.b, 0);
  EXPECT_EQ(line.c, 0);
  EXPECT_EQ(line.Distance(Pt{100, -50}), 0);
  Line2d fresh;
  EXPECT_EQ(fresh.Distance(Pt{1, 2}), 0);
}

}  // namespace
