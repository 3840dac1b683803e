// Tests of the interpolating table: linear and spline values and slopes, ends, inverse lookup,
// and its stored form.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YAInterpolatingTable.h"
#include "platform/core/Archive.h"

namespace {

Vector<double> Pairs(std::initializer_list<double> values) {
  Vector<double> v(static_cast<int>(values.size()));
  int i = 0;
  for (double d : values) v[i++] = d;
  return v;
}

std::vector<std::uint8_t> Stored(YAInterpolatingTable& t) {
  platform::Archive ar = platform::Archive::ForStoring("table.pll");
  t.Serialize(ar);
  return ar.Bytes();
}

struct Sample {
  double x, value, slope;
};

class LinearTable : public testing::TestWithParam<Sample> {};

// Points (0, 0), (1, 2), (3, 3): slopes 2 and 0.5; values by hand on those lines.
TEST_P(LinearTable, ValueAndSlope) {
  const auto& s = GetParam();
  YAInterpolatingTable t("T", nullptr);
  ASSERT_EQ(t.SetFromPairs(Pairs({0, 0, 1, 2, 3, 3}), YAInterpolatingTable::kLinear), 1);
  double slope = -99;
  EXPECT_DOUBLE_EQ(t.Evaluate(s.x, &slope), s.value);
  EXPECT_DOUBLE_EQ(slope, s.slope);
  slope = -99;
  EXPECT_DOUBLE_EQ(t.EvaluateNear(s.x, &slope), s.value);
  EXPECT_DOUBLE_EQ(slope, s.slope);
  // Twice the values give twice the value and slope everywhere, the ends included.
  t.ScaleValues(2);
  EXPECT_DOUBLE_EQ(t.Evaluate(s.x, &slope), 2 * s.value);
  EXPECT_DOUBLE_EQ(slope, 2 * s.slope);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, LinearTable, testing::Values(
    Sample{0.5, 1, 2},
    Sample{1, 2, 0.5},      // a point found by bisection belongs to the upper interval
    Sample{2, 2.5, 0.5},
    Sample{3, 3, 0.5},
    Sample{0, 0, 2},
    Sample{-1, -2, 2},      // start slope extended
    Sample{5, 4, 0.5}));    // end slope extended
// clang-format on

class SplineTable : public testing::TestWithParam<Sample> {};

// Points (0, 1), (1, 3), (3, 2), (4, 5), (7, 0). Expected values from python3 with exact
// fractions: the natural-spline moment equations h[i-1] M[i-1] + 2 (h[i-1] + h[i]) M[i]
// + h[i] M[i+1] = 6 (d[i] - d[i-1]) solved by Gaussian elimination (M = 0, -4.388, 5.664,
// -4.208, 0), then the textbook cubic in moment form and its derivative.
TEST_P(SplineTable, ValueAndSlope) {
  const auto& s = GetParam();
  YAInterpolatingTable t("T", nullptr);
  ASSERT_EQ(t.SetFromPairs(Pairs({0, 1, 1, 3, 3, 2, 4, 5, 7, 0}), YAInterpolatingTable::kSpline), 1);
  double slope = 0;
  EXPECT_NEAR(t.Evaluate(s.x, &slope), s.value, 1e-12);
  EXPECT_NEAR(slope, s.slope, 1e-12);
  EXPECT_NEAR(t.EvaluateNear(s.x, &slope), s.value, 1e-12);
  EXPECT_NEAR(slope, s.slope, 1e-12);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, SplineTable, testing::Values(
    Sample{0.5, 2.27425, 2.1828333333333334},
    Sample{2.2, 1.932928, -1.1095466666666667},
    Sample{5.5, 4.867, -2.1926666666666668},
    Sample{4, 5, 2.541333333333333},
    Sample{-1, -1, 2},                           // outside: the start slope, not the cubic's
    Sample{8, -5.0 / 3.0, -5.0 / 3.0}));         // end slope (0 - 5) / 3
// clang-format on

TEST(YAInterpolatingTable, SplineMomentsAndTwoPointSpline) {
  // Unit spacing, y = 0, 1, 0, 1: 4 M1 + M2 = -12 and M1 + 4 M2 = 12 give M = 0, -4, 4, 0.
  YAInterpolatingTable t("T", nullptr);
  t.SetFromPairs(Pairs({0, 0, 1, 1, 2, 0, 3, 1}), YAInterpolatingTable::kSpline);
  ASSERT_EQ(t.curvatures.n, 4);
  const double moments[] = {0, -4, 4, 0};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(t.curvatures[i], moments[i], 1e-12);

  YAInterpolatingTable two("T", nullptr);
  two.SetFromPairs(Pairs({1, 10, 3, 20}), YAInterpolatingTable::kSpline);
  double slope = 0;
  EXPECT_DOUBLE_EQ(two.Evaluate(2.5, &slope), 17.5);
  EXPECT_DOUBLE_EQ(slope, 5);
}

TEST(YAInterpolatingTable, EqualAbscissaeAtAnEndMakeTheTableUnusable) {
  for (auto pairs : {Pairs({1, 0, 1, 5, 2, 7}), Pairs({1, 0, 2, 5, 2, 7})}) {
    YAInterpolatingTable t("T", nullptr);
    ASSERT_EQ(t.SetFromPairs(pairs, YAInterpolatingTable::kSpline), 1);
    EXPECT_EQ(t.mode, YAInterpolatingTable::kUnusable);
    double slope = 42;
    EXPECT_EQ(t.Evaluate(1.5, &slope), 0);
    EXPECT_EQ(t.Evaluate(1, &slope), 0);
    EXPECT_EQ(t.EvaluateNear(1.9, &slope), 0);
    EXPECT_EQ(slope, 42);
  }
}

TEST(YAInterpolatingTable, SetFromPairsNeedsTwoWholePairs) {
  YAInterpolatingTable t("T", nullptr);
  ASSERT_EQ(t.SetFromPairs(Pairs({0, 1, 2, 3}), YAInterpolatingTable::kLinear), 1);
  EXPECT_EQ(t.SetFromPairs(Pairs({5, 6, 7}), YAInterpolatingTable::kSpline), 0);
  EXPECT_EQ(t.n, 2);
  EXPECT_EQ(t.mode, YAInterpolatingTable::kLinear);
  Vector<double> out;
  t.GetPairs(out);
  ASSERT_EQ(out.n, 4);
  EXPECT_EQ(out[2], 2);
  EXPECT_EQ(out[3], 3);
  // Five values hold two whole pairs; the odd one is dropped.
  EXPECT_EQ(t.SetFromPairs(Pairs({0, 0, 4, 8, 99}), YAInterpolatingTable::kLinear), 1);
  EXPECT_EQ(t.n, 2);
  EXPECT_DOUBLE_EQ(t.Evaluate(1, nullptr), 2);
}

TEST(YAInterpolatingTable, EmptyTableAnswersZero) {
  YAInterpolatingTable t("T", nullptr);
  double slope = 3, x = 3;
  EXPECT_EQ(t.Evaluate(1, &slope), 0);
  EXPECT_EQ(t.EvaluateNear(1, &slope), 0);
  EXPECT_EQ(t.InverseLookup(1, &x), 0);
  EXPECT_EQ(slope, 3);
  EXPECT_EQ(x, 3);
  t.ScaleValues(2);
  EXPECT_EQ(t.mode, YAInterpolatingTable::kUnusable);
}

TEST(YAInterpolatingTable, HeldEndsHaveZeroSlope) {
  YAInterpolatingTable t("T", nullptr);
  t.SetFromPairs(Pairs({0, 1, 1, 3, 3, 2}), YAInterpolatingTable::kSpline);
  t.holdEnds = 1;
  double slope = 9;
  EXPECT_EQ(t.Evaluate(-5, &slope), 1);
  EXPECT_EQ(slope, 0);
  slope = 9;
  EXPECT_EQ(t.EvaluateNear(10, &slope), 2);
  EXPECT_EQ(slope, 0);
}

TEST(YAInterpolatingTable, StepwiseEvaluationAgreesWithBisection) {
  YAInterpolatingTable t("T", nullptr);
  t.SetFromPairs(Pairs({0, 1, 1, 3, 3, 2, 4, 5, 7, 0}), YAInterpolatingTable::kSpline);
  // Up through the table and beyond, then back down: every value and slope as bisection gives.
  std::vector<double> xs;
  for (double x = -1; x <= 8; x += 0.25) xs.push_back(x);
  for (double x = 8; x >= -1; x -= 0.3) xs.push_back(x);
  YAInterpolatingTable ref("R", nullptr);
  ref.SetFromPairs(Pairs({0, 1, 1, 3, 3, 2, 4, 5, 7, 0}), YAInterpolatingTable::kSpline);
  for (double x : xs) {
    double s1 = 0, s2 = 0;
    const double v1 = t.EvaluateNear(x, &s1);
    const double v2 = ref.Evaluate(x, &s2);
    EXPECT_DOUBLE_EQ(v1, v2) << x;
    EXPECT_DOUBLE_EQ(s1, s2) << x;
  }
}

struct InverseCase {
  double y;
  int inside;
  double x;
};

class InverseLookupRising : public testing::TestWithParam<InverseCase> {};
class InverseLookupFalling : public testing::TestWithParam<InverseCase> {};

// y = 0, 10, 30 at x = 0, 1, 2; expected x on those straight segments by hand.
TEST_P(InverseLookupRising, Finds) {
  const auto& c = GetParam();
  YAInterpolatingTable t("T", nullptr);
  t.SetFromPairs(Pairs({0, 0, 1, 10, 2, 30}), YAInterpolatingTable::kSpline);  // inverse is linear
  double x = 0;
  EXPECT_EQ(t.InverseLookup(c.y, &x), c.inside);
  EXPECT_DOUBLE_EQ(x, c.x);
}

// y = 10, 6, 2 at x = 0, 1, 2.
TEST_P(InverseLookupFalling, Finds) {
  const auto& c = GetParam();
  YAInterpolatingTable t("T", nullptr);
  t.SetFromPairs(Pairs({0, 10, 1, 6, 2, 2}), YAInterpolatingTable::kLinear);
  double x = 0;
  EXPECT_EQ(t.InverseLookup(c.y, &x), c.inside);
  EXPECT_DOUBLE_EQ(x, c.x);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, InverseLookupRising, testing::Values(
    InverseCase{5, 1, 0.5},
    InverseCase{20, 1, 1.5},
    InverseCase{30, 1, 2},
    InverseCase{-5, 0, -0.5},   // below y0: first segment extended
    InverseCase{40, 0, 2.5}));  // beyond the end: last segment extended
INSTANTIATE_TEST_SUITE_P(Cases, InverseLookupFalling, testing::Values(
    InverseCase{4, 1, 1.5},
    InverseCase{10, 1, 0},
    InverseCase{8, 1, 0.5},
    InverseCase{12, 0, -0.5},   // above y0 of a falling table: first segment extended
    InverseCase{0, 0, 2.5}));
// clang-format on

TEST(YAInterpolatingTable, InverseLookupOnAFlatSegmentGivesItsFirstPoint) {
  YAInterpolatingTable t("T", nullptr);
  t.SetFromPairs(Pairs({1, 5, 2, 5, 3, 9}), YAInterpolatingTable::kLinear);
  double x = 0;
  EXPECT_EQ(t.InverseLookup(5, &x), 1);
  EXPECT_EQ(x, 1);
}

TEST(YAInterpolatingTable, StoredFormGoldenBytes) {
  // Hand-laid with python3 struct.pack('<...'): x {0, 2}, y {1, 5}, no curvatures, hold ends 0,
  // end slope 2, start slope 2, reserved 0, mode 1, n 2.
  const std::vector<std::uint8_t> golden = {
      0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x40, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x3f,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x14, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40,
      0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00};
  YAInterpolatingTable t("T", nullptr);
  t.SetFromPairs(Pairs({0, 1, 2, 5}), YAInterpolatingTable::kLinear);
  EXPECT_EQ(Stored(t), golden);

  YAInterpolatingTable loaded("T", nullptr);
  platform::Archive in = platform::Archive::FromBytes(golden, "table.pll");
  loaded.Serialize(in);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(Stored(loaded), golden);
  double slope = 0;
  EXPECT_DOUBLE_EQ(loaded.EvaluateNear(1.5, &slope), 4);
  EXPECT_DOUBLE_EQ(slope, 2);
}

TEST(YAInterpolatingTable, SplineRoundTripKeepsStoredSlopesAndCurvatures) {
  YAInterpolatingTable t("T", nullptr);
  t.SetFromPairs(Pairs({0, 1, 1, 3, 3, 2, 4, 5, 7, 0}), YAInterpolatingTable::kSpline);
  t.holdEnds = 1;
  t.reserved = 7;
  const auto bytes = Stored(t);

  YAInterpolatingTable loaded("T", nullptr);
  platform::Archive in = platform::Archive::FromBytes(bytes, "table.pll");
  loaded.Serialize(in);
  EXPECT_EQ(Stored(loaded), bytes);
  EXPECT_EQ(loaded.reserved, 7);
  for (double x : {-1.0, 0.5, 2.2, 5.5, 9.0}) {
    double s1 = 0, s2 = 0;
    EXPECT_EQ(loaded.EvaluateNear(x, &s1), t.Evaluate(x, &s2)) << x;
    EXPECT_EQ(s1, s2) << x;
  }
}

TEST(YAInterpolatingTable, BadStoredFormsAreRefusedAndChangeNothing) {
  YAInterpolatingTable source("T", nullptr);
  source.SetFromPairs(Pairs({0, 1, 1, 3, 3, 2}), YAInterpolatingTable::kSpline);
  const auto good = Stored(source);

  auto withN = [&](std::int32_t n) {
    auto b = good;
    for (int i = 0; i < 4; ++i) b[b.size() - 4 + i] = static_cast<std::uint8_t>(n >> (8 * i));
    return b;
  };
  auto withoutCurvatures = [&] {
    YAInterpolatingTable lin("T", nullptr);
    lin.SetFromPairs(Pairs({0, 1, 1, 3, 3, 2}), YAInterpolatingTable::kLinear);
    auto b = Stored(lin);
    b[b.size() - 8] = YAInterpolatingTable::kSpline;  // mode 2 without curvatures
    return b;
  };
  const std::vector<std::vector<std::uint8_t>> bad = {
      std::vector<std::uint8_t>(good.begin(), good.end() - 1),  // truncated
      std::vector<std::uint8_t>(good.begin(), good.begin() + 10), withN(4), withN(-1), withoutCurvatures(),
  };
  for (const auto& bytes : bad) {
    YAInterpolatingTable t("T", nullptr);
    t.SetFromPairs(Pairs({5, 6, 7, 8}), YAInterpolatingTable::kLinear);
    const auto before = Stored(t);
    platform::Archive in = platform::Archive::FromBytes(bytes, "design.pll");
    try {
      t.Serialize(in);
      ADD_FAILURE() << "accepted " << bytes.size() << " bytes";
    } catch (const platform::ArchiveError& e) {
      EXPECT_EQ(e.File(), "design.pll");
    }
    EXPECT_EQ(Stored(t), before);
  }
}

TEST(YAInterpolatingTable, SitsInTheSymbolTreeOfItsWorkbook) {
  CYAWorkbookDoc doc;
  auto* table = new YAInterpolatingTable("TuningTable", &doc);
  doc.AddChild(table);  // owned: deleted with the document, before its manager
  EXPECT_EQ(table->GetManager(), doc.GetRecalcManager());
  EXPECT_EQ(table->GetName(), "TuningTable");
  EXPECT_EQ(table->IsResultsSource(), 1);
  table->SetFromPairs(Pairs({0, 1, 2, 5}), YAInterpolatingTable::kLinear);
  EXPECT_DOUBLE_EQ(table->Evaluate(1, nullptr), 3);
}

}  // namespace
