// The converter clock PLL's reachable settings: the exclusion band, the merge of equal ratios, the
// prescaler a division is given by, and the step bound.
#include <gtest/gtest.h>

#include <cmath>

#include "wizard/KDV764xSearch.h"

namespace {

KDV764xSearchLimits Limits(double vcoLow, double vcoHigh, double pdLow, double pdHigh, bool exclusion) {
  KDV764xSearchLimits l;
  l.vcoLow = vcoLow;
  l.vcoHigh = vcoHigh;
  l.pdLow = pdLow;
  l.pdHigh = pdHigh;
  l.exclusion = exclusion;
  return l;
}

}  // namespace

TEST(KDV764xSearch, TheExclusionBandRefusesHighPDFrequenciesInsideItOnly) {
  const KDV764xSearchLimits l = Limits(8e9, 12.5e9, 20e6, 310e6, true);
  EXPECT_FALSE(l.Passes(10e9, 250e6));
  EXPECT_TRUE(l.Passes(10e9, 200e6));
  EXPECT_TRUE(l.Passes(10e9, 225e6));    // the threshold itself is allowed
  EXPECT_TRUE(l.Passes(9.96e9, 250e6));  // the band's ends are outside it
  EXPECT_TRUE(l.Passes(11e9, 250e6));
  KDV764xSearchLimits off = l;
  off.exclusion = false;
  EXPECT_TRUE(off.Passes(10e9, 250e6));
  EXPECT_FALSE(l.Passes(12.6e9, 100e6));
  EXPECT_FALSE(l.Passes(10e9, 19e6));
}

// A 10 GHz converter clock with D 1 and R 1 on the fixed-8 structure: every 8 k for k = 2..50 whose PD
// frequency lies in range, except 8 x 5 = 40 (250 MHz), which falls in the exclusion band.
TEST(KDV764xSearch, AtTenGigahertzTheExcludedSettingIsNeverOffered) {
  KDV764xSearch search(2, Limits(8e9, 12.5e9, 20e6, 310e6, true));
  std::vector<KDV764xCandidate> found;
  search.Search(KDV764xSearch::kConverterClockGiven, 10e9, {1}, {1}, found);
  std::vector<int> expected;
  for (int k = 2; k <= 50; ++k) {
    const double pd = 10e9 / (8.0 * k);
    if (pd >= 20e6 && pd <= 310e6 && !(pd > 225e6)) expected.push_back(k);
  }
  ASSERT_EQ(found.size(), expected.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].N, expected[i]);
    EXPECT_EQ(found[i].P, 8);
    EXPECT_EQ(found[i].R, 1);
    EXPECT_DOUBLE_EQ(found[i].pd, 10e9 / (8.0 * expected[i]));
    EXPECT_DOUBLE_EQ(found[i].reference, found[i].pd);
    EXPECT_DOUBLE_EQ(found[i].converterClock, 10e9);
  }
  EXPECT_EQ(expected.front(), 6);  // 208.3 MHz, the highest allowed
}

// A 100 MHz reference with R 1 or 2 on the prescaler structure, VCO 4.9 to 5.1 GHz. Worked by hand:
// R 1 (PD 100 MHz) reaches 49 = 7 x 7 and 50 = 5 x 10; R 2 (PD 50 MHz) reaches 98 = 7 x 14,
// 99 = 11 x 9 and 100 = 5 x 20. The 4.9 GHz and 5 GHz clocks come twice with one ratio each: the
// settings with the 100 MHz phase detector stay.
TEST(KDV764xSearch, EqualRatiosMergeIntoTheSettingWithTheHigherPDFrequency) {
  KDV764xSearch search(1, Limits(4.9e9 - 1, 5.1e9 + 1, 10e6, 200e6, false));
  std::vector<KDV764xCandidate> found;
  search.Search(KDV764xSearch::kReferenceGiven, 100e6, {1}, {1, 2}, found);
  ASSERT_EQ(found.size(), 5u);
  KDV764xSearch::SortAndMerge(KDV764xSearch::kReferenceGiven, found);
  const auto visible = KDV764xSearch::Visible(found);
  struct Row {
    double clock, pd;
    int r, n, p;
  };
  const Row rows[] = {{4.9e9, 100e6, 1, 7, 7}, {4.95e9, 50e6, 2, 9, 11}, {5.0e9, 100e6, 1, 10, 5}};
  ASSERT_EQ(visible.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(visible[i]->converterClock, rows[i].clock) << i;
    EXPECT_DOUBLE_EQ(visible[i]->pd, rows[i].pd) << i;
    EXPECT_EQ(visible[i]->R, rows[i].r) << i;
    EXPECT_EQ(visible[i]->N, rows[i].n) << i;
    EXPECT_EQ(visible[i]->P, rows[i].p) << i;
  }
  // The hidden ones stay in the array.
  int hidden = 0;
  for (const auto& c : found) hidden += c.IsHidden() ? 1 : 0;
  EXPECT_EQ(hidden, 2);
}

// On equal PD frequencies the later setting survives; a different ratio starts a new survivor.
TEST(KDV764xSearch, MergeOnEqualPDFrequenciesHidesTheEarlierSetting) {
  KDV764xCandidate a, b, c;
  a.R = 1, a.N = 10, a.P = 8, a.D = 2, a.pd = 100e6, a.reference = 100e6, a.converterClock = 4e9;
  b.R = 1, b.N = 16, b.P = 5, b.D = 2, b.pd = 100e6, b.reference = 100e6, b.converterClock = 4e9;
  c.R = 1, c.N = 11, c.P = 8, c.D = 2, c.pd = 100e6, c.reference = 100e6, c.converterClock = 4.4e9;
  std::vector<KDV764xCandidate> list{c, a, b};
  KDV764xSearch::SortAndMerge(KDV764xSearch::kReferenceGiven, list);
  EXPECT_TRUE(list[0].IsHidden());   // a: 8 x 10 = 5 x 16, same PD
  EXPECT_FALSE(list[1].IsHidden());  // b
  EXPECT_FALSE(list[2].IsHidden());  // c
  EXPECT_EQ(list[1].N, 16);
}

// A division that several prescalers give records the largest: 40 = 5 x 8 = 8 x 5 and 88 = 8 x 11 = 11 x 8.
TEST(KDV764xSearch, ADivisionSeveralPrescalersGiveTakesTheLargest) {
  KDV764xSearch search(1, Limits(1, 1e12, 1, 1e12, false));
  std::vector<KDV764xCandidate> found;
  search.Search(KDV764xSearch::kReferenceGiven, 1e6, {1}, {1}, found);
  auto at = [&](int product) -> const KDV764xCandidate* {
    for (const auto& c : found)
      if (std::lround(c.vco / 1e6) == product) return &c;
    return nullptr;
  };
  ASSERT_NE(at(40), nullptr);
  EXPECT_EQ(at(40)->P, 8);
  EXPECT_EQ(at(40)->N, 5);
  ASSERT_NE(at(88), nullptr);
  EXPECT_EQ(at(88)->P, 11);
  EXPECT_EQ(at(88)->N, 8);
  EXPECT_EQ(at(41), nullptr);  // a prime beyond every prescaler's reach
  EXPECT_EQ(at(10)->P, 5);
}

// The D and R steps together stop at the bound, so a very fine list cannot make the search hang.
TEST(KDV764xSearch, AFineListStopsTheSearchAfterTheStepBound) {
  std::vector<double> fine;
  for (int i = 1; i <= 6000; ++i) fine.push_back(i);
  KDV764xSearch search(2, Limits(8e9, 12.5e9, 20e6, 310e6, true));
  std::vector<KDV764xCandidate> found;
  // No D reaches the VCO range with a 1 Hz clock: only the D steps count, the first past 4000 stops it.
  search.Search(KDV764xSearch::kConverterClockGiven, 1, fine, {1}, found);
  EXPECT_TRUE(found.empty());
  EXPECT_EQ(search.StepsTaken(), KDV764xSearch::kMaxSteps + 1);
  // Every R step of a reachable setting counts too; the list of R values is cut where the bound falls.
  search.Search(KDV764xSearch::kConverterClockGiven, 10e9, {1}, fine, found);
  EXPECT_EQ(found.size(), static_cast<std::size_t>(KDV764xSearch::kMaxSteps - 1));
  EXPECT_EQ(search.StepsTaken(), KDV764xSearch::kMaxSteps + 1);
  // No list of allowed D values, no settings.
  search.Search(KDV764xSearch::kConverterClockGiven, 10e9, {}, {1, 2}, found);
  EXPECT_TRUE(found.empty());
}
