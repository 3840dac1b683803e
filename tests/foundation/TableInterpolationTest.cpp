// Tests of linear interpolation in pair tables and row tables.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "foundation/TableInterpolation.h"

namespace {

Vector<double> Table(std::initializer_list<double> values) {
  Vector<double> t(static_cast<int>(values.size()));
  int i = 0;
  for (double v : values) t[i++] = v;
  return t;
}

struct YAtXCase {
  double x;
  int outside;
  bool ok;
  double y;
};

class InterpolateYAtXTable : public testing::TestWithParam<YAtXCase> {};

// Points (0, 0), (10, 100), (20, 50): a rising and a falling segment.
TEST_P(InterpolateYAtXTable, InsideAndOutside) {
  const auto& c = GetParam();
  const Vector<double> t = Table({0, 0, 10, 100, 20, 50});
  double y = -999;
  EXPECT_EQ(InterpolateYAtX(t, &y, c.x, c.outside), c.ok);
  EXPECT_DOUBLE_EQ(y, c.y);
}

// Expected values by hand from the two straight segments.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, InterpolateYAtXTable, testing::Values(
    YAtXCase{5, 0, true, 50},
    YAtXCase{10, 0, true, 100},     // a shared point belongs to the first segment
    YAtXCase{15, 0, true, 75},
    YAtXCase{25, 0, false, -999},   // outside 0 leaves y
    YAtXCase{25, 1, true, 25},      // last segment extended: slope -5
    YAtXCase{-5, 1, true, -50},     // first segment extended: slope 10
    YAtXCase{25, 2, true, 50},
    YAtXCase{-5, 2, true, 0},
    YAtXCase{25, 3, false, -999}));
// clang-format on

TEST(InterpolateYAtX, TwoPointExamples) {
  const Vector<double> t = Table({0, 0, 10, 100});
  double y = 0;
  ASSERT_TRUE(InterpolateYAtX(t, &y, 15, 1));
  EXPECT_DOUBLE_EQ(y, 150);
  ASSERT_TRUE(InterpolateYAtX(t, &y, 15, 2));
  EXPECT_DOUBLE_EQ(y, 100);
  y = 7;
  EXPECT_FALSE(InterpolateYAtX(t, &y, 15, 0));
  EXPECT_EQ(y, 7);
}

TEST(InterpolateYAtX, DescendingXAndVerticalSegments) {
  // x falls from 10 to 0: the segment brackets in either order.
  const Vector<double> down = Table({10, 1, 0, 3});
  double y = 0;
  ASSERT_TRUE(InterpolateYAtX(down, &y, 2.5, 0));
  EXPECT_DOUBLE_EQ(y, 2.5);
  int seg = -1;
  EXPECT_TRUE(FindXSegment(down, 10, &seg));
  EXPECT_EQ(seg, 0);

  // A vertical segment at x = 5 answers its first y, inside and when extended.
  const Vector<double> step = Table({5, 1, 5, 9});
  ASSERT_TRUE(InterpolateYAtX(step, &y, 5, 0));
  EXPECT_EQ(y, 1);
  ASSERT_TRUE(InterpolateYAtX(step, &y, 8, 1));
  EXPECT_EQ(y, 1);
}

TEST(TableInterpolation, TooShortTablesGiveFalseOrZero) {
  const Vector<double> three = Table({0, 1, 2});
  double y = 5, x = 5;
  int seg = 5;
  EXPECT_FALSE(FindXSegment(three, 0, &seg));
  EXPECT_FALSE(InterpolateYAtX(three, &y, 0, 1));
  EXPECT_FALSE(InterpolateXAtY(three, 1, &x));
  EXPECT_EQ(InterpolateInSegment(three, 0, &seg), 0);
  const double raw[] = {0, 1, 2};
  EXPECT_FALSE(InterpolatePoints(raw, 3, &y, 0));
  EXPECT_EQ(y, 5);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(seg, 5);
}

TEST(FindXSegment, FirstBracketingSegmentOrNone) {
  const Vector<double> t = Table({0, 0, 10, 100, 20, 50, 30, 0});
  int seg = -1;
  ASSERT_TRUE(FindXSegment(t, 20, &seg));
  EXPECT_EQ(seg, 1);
  ASSERT_TRUE(FindXSegment(t, 29, &seg));
  EXPECT_EQ(seg, 2);
  seg = -1;
  EXPECT_FALSE(FindXSegment(t, 31, &seg));
  EXPECT_EQ(seg, -1);
}

TEST(InterpolateInSegment, UsesTheGivenSegmentWithoutSearching) {
  const Vector<double> t = Table({0, 0, 10, 100, 20, 50});
  const int first = 0, second = 1, bad = 2, negative = -1;
  EXPECT_DOUBLE_EQ(InterpolateInSegment(t, 15, &first), 150);  // extended beyond its end
  EXPECT_DOUBLE_EQ(InterpolateInSegment(t, 15, &second), 75);
  EXPECT_DOUBLE_EQ(InterpolateInSegment(t, 15, &bad), 0);  // y0
  EXPECT_DOUBLE_EQ(InterpolateInSegment(t, 15, &negative), 0);
}

TEST(InterpolateXAtY, InverseInRisingAndFallingTables) {
  double x = 0;
  ASSERT_TRUE(InterpolateXAtY(Table({0, 0, 10, 100}), 25, &x));
  EXPECT_DOUBLE_EQ(x, 2.5);
  // Falling y: 100 at x = 0 to 0 at x = 10.
  ASSERT_TRUE(InterpolateXAtY(Table({0, 100, 10, 0}), 25, &x));
  EXPECT_DOUBLE_EQ(x, 7.5);
  // A flat segment answers its first x.
  ASSERT_TRUE(InterpolateXAtY(Table({3, 4, 8, 4}), 4, &x));
  EXPECT_EQ(x, 3);
  x = -1;
  EXPECT_FALSE(InterpolateXAtY(Table({0, 0, 10, 100}), 101, &x));
  EXPECT_EQ(x, -1);
}

TEST(InterpolatePoints, PlainArrayWithoutExtrapolation) {
  const double pts[] = {0, 0, 10, 100, 20, 50};
  double y = -1;
  ASSERT_TRUE(InterpolatePoints(pts, 6, &y, 12));
  EXPECT_DOUBLE_EQ(y, 90);
  // Only the first 4 values count: x = 12 lies beyond them.
  y = -1;
  EXPECT_FALSE(InterpolatePoints(pts, 4, &y, 12));
  EXPECT_FALSE(InterpolatePoints(pts, 6, &y, 21));
  EXPECT_EQ(y, -1);
}

struct RowCase {
  double x;
  double column;
  bool extrapolate;
  bool ok;
  double y;
};

class InterpolateTableRows : public testing::TestWithParam<RowCase> {};

// Rows (x; c0, c1, c2): (0; 0, 10, 20) and (10; 100, 110, 130), then a repeated x = 10 row.
TEST_P(InterpolateTableRows, BlendsColumns) {
  const auto& c = GetParam();
  const Vector<double> t = Table({0, 0, 10, 20, 10, 100, 110, 130, 10, 0, 0, 0});
  double y = -999;
  EXPECT_EQ(InterpolateTable(t, &y, c.x, 3, c.column, c.extrapolate), c.ok);
  EXPECT_DOUBLE_EQ(y, c.y);
}

// Expected values from python3: linear in x inside each column at x = 2.5 gives
// c0 25, c1 35, c2 47.5; blends c1 + (c2 - c1) * f for f = 0.5 -> 41.25 and 1.5 -> 53.75,
// c0 + (c1 - c0) * (-0.5) -> 20.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, InterpolateTableRows, testing::Values(
    RowCase{2.5, 1.5, false, true, 41.25},
    RowCase{2.5, 1.5, true, true, 41.25},
    RowCase{2.5, 0, false, true, 25},
    RowCase{2.5, 2.5, false, true, 47.5},   // clamped to the last column
    RowCase{2.5, 7, false, true, 47.5},
    RowCase{2.5, -0.5, false, true, 25},    // clamped to the first column
    RowCase{2.5, 2.5, true, true, 53.75},   // the last column pair extended
    RowCase{2.5, -0.5, true, true, 20},     // the first column pair extended
    RowCase{10, 1, false, true, 110},       // first bracketing pair: rows 0 and 1
    RowCase{11, 1, false, false, -999},     // no pair brackets x
    RowCase{-1, 1, true, false, -999}));
// clang-format on

TEST(InterpolateTable, EqualRowXAndBadShapesGiveFalse) {
  double y = -1;
  // The first bracketing pair has equal x: false, even though a later pair would do.
  const Vector<double> t = Table({5, 1, 5, 2, 9, 3});
  EXPECT_FALSE(InterpolateTable(t, &y, 5, 1, 0, false));
  const Vector<double> ok = Table({0, 0, 10, 100});
  EXPECT_FALSE(InterpolateTable(ok, &y, 5, 0, 0, false));
  EXPECT_FALSE(InterpolateTable(ok, &y, 5, 1, std::nan(""), false));
  EXPECT_EQ(y, -1);
  // One y column with column extrapolation asked for still reads that column.
  ASSERT_TRUE(InterpolateTable(ok, &y, 5, 1, 3, true));
  EXPECT_DOUBLE_EQ(y, 50);
}

}  // namespace
