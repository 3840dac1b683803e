// Tests of the VCO divider coverage plan: assignment, needed VCO ranges, lookup, text and archive.
#include <gtest/gtest.h>

#include "design/VCOplusDivider.h"
#include "tests/design/TestBytes.h"

namespace {

VCOplusDivider Plan(double vcoLow, double vcoHigh, std::vector<double> options, double outLow,
                    double outHigh) {
  VCOplusDivider p;
  p.SetVCORange(Interval(vcoLow, vcoHigh));
  EXPECT_TRUE(p.SetDividerOptions(static_cast<int>(options.size()), options.data()));
  p.SetOutputRange(outHigh, outLow);  // given in either order
  return p;
}

void ExpectInterval(const Interval& r, double low, double high) {
  EXPECT_NEAR(r.low, low, 1e-3);
  EXPECT_NEAR(r.high, high, 1e-3);
}

TEST(VCOplusDivider, WideRangeFromTheLargestDividerDown) {
  VCOplusDivider p = Plan(4e9, 8e9, {1, 2, 4, 8, 16, 32, 64}, 0.9e9, 3e9);
  EXPECT_TRUE(p.Compute(1));
  EXPECT_EQ(p.CountUsedBands(), 3);
  Interval part;
  int divider = 0;
  EXPECT_TRUE(p.GetBand(3, &part, &divider));
  EXPECT_EQ(divider, 8);
  ExpectInterval(part, 0.9e9, 1e9);
  ExpectInterval(p.bands[3].vcoPart, 7.2e9, 8e9);
  EXPECT_TRUE(p.GetBand(2, &part, &divider));
  ExpectInterval(part, 1e9, 2e9);
  EXPECT_TRUE(p.GetBand(1, &part, &divider));
  ExpectInterval(part, 2e9, 3e9);
  ExpectInterval(p.bands[1].vcoPart, 4e9, 6e9);
  EXPECT_FALSE(p.GetBand(0, &part, &divider));
  EXPECT_FALSE(p.GetBand(7, &part, &divider));

  Interval first, second;
  EXPECT_FALSE(p.GetVCORanges(&first, &second));
  ExpectInterval(first, 4e9, 8e9);
  EXPECT_DOUBLE_EQ(p.GetMaxVCOFrequency(), 8e9);
  EXPECT_DOUBLE_EQ(p.GetMinVCOFrequency(), 4e9);
  EXPECT_NEAR(p.GetDesignVCOFrequency(), 5.656854249e9, 1);  // sqrt(32) GHz
  EXPECT_NEAR(p.GetSmallestDividerMidpoint(), 2.5e9, 1e-3);  // divider 2: 2 to 3 GHz

  std::vector<std::string> lines;
  p.Describe(&lines);
  const std::vector<std::string> expected = {"VCO / Divider Specification",
                                             "VCO Tuning Range: ( 4GHz,  8GHz)",
                                             "Divider Options = {1, 2, 4, 8, 16, 32, 64}",
                                             "",
                                             "Output Frequency range is achieved as follows:",
                                             "Output from 900MHz to  3GHz needs multiple divider settings:",
                                             "  For:  2GHz to  3GHz  Div: 2  VCO:  4GHz to  6GHz",
                                             "  For:  1GHz to  2GHz  Div: 4  VCO:  4GHz to  8GHz",
                                             "  For: 900MHz to  1GHz  Div: 8  VCO: 7.2GHz to  8GHz",
                                             "",
                                             "Total VCO range needed:  4GHz to  8GHz"};
  // Bands are listed in band order, not in visiting order.
  EXPECT_EQ(lines, expected);
}

TEST(VCOplusDivider, GapStaysUnassigned) {
  VCOplusDivider p = Plan(4e9, 6e9, {1, 2}, 2.5e9, 5e9);
  EXPECT_FALSE(p.Compute(2));
  ExpectInterval(p.bands[0].outputPart, 4e9, 5e9);
  ExpectInterval(p.bands[1].outputPart, 2.5e9, 3e9);
  Interval first;
  EXPECT_FALSE(p.GetVCORanges(&first, nullptr));
  ExpectInterval(first, 4e9, 6e9);
  EXPECT_EQ(p.vcoRangeCount, 1);
}

TEST(VCOplusDivider, ReachableRangesInsideTheOutputRangeAreNotUsed) {
  VCOplusDivider p = Plan(4e9, 6e9, {1, 2}, 1e9, 8e9);
  EXPECT_FALSE(p.Compute(1));
  EXPECT_EQ(p.CountUsedBands(), 0);
  EXPECT_EQ(p.vcoRangeCount, 0);
  EXPECT_EQ(p.GetSmallestDividerMidpoint(), 0);
  std::vector<std::string> lines;
  p.Describe(&lines);
  EXPECT_EQ(lines[5], "Output from  1GHz to  8GHz needs multiple divider settings:");
  EXPECT_EQ(lines.back(), "");
}

TEST(VCOplusDivider, SingleDividerAndTwoSeparateVCORanges) {
  VCOplusDivider single = Plan(4e9, 8e9, {1, 2}, 4.5e9, 5e9);
  EXPECT_TRUE(single.Compute(2));
  EXPECT_EQ(single.CountUsedBands(), 1);
  std::vector<std::string> lines;
  single.Describe(&lines);
  EXPECT_EQ(lines[5], "Output from 4.5GHz to  5GHz uses a single divider setting:");
  EXPECT_EQ(lines.back(), "Total VCO range needed: 4.5GHz to  5GHz");

  // 3 to 5 GHz: divider 1 takes 4 to 5 GHz (VCO 4 to 5), divider 2 takes 3 to
  // 4 GHz (VCO 6 to 8): two VCO ranges that do not meet. Visited from the
  // last option, the first range found is the upper one and they are swapped.
  for (int order : {1, 2}) {
    VCOplusDivider two = Plan(4e9, 8e9, {1, 2}, 3e9, 5e9);
    EXPECT_TRUE(two.Compute(order));
    Interval first, second;
    EXPECT_TRUE(two.GetVCORanges(&first, &second));
    ExpectInterval(first, 4e9, 5e9);
    ExpectInterval(second, 6e9, 8e9);
    EXPECT_TRUE(two.IsInVCORanges(6.5e9));
    EXPECT_FALSE(two.IsInVCORanges(5.5e9));
    EXPECT_DOUBLE_EQ(two.GetMaxVCOFrequency(), 8e9);
    EXPECT_DOUBLE_EQ(two.GetMinVCOFrequency(), 4e9);
    lines.clear();
    two.Describe(&lines);
    EXPECT_EQ(lines.back(), "Two VCO ranges needed:  4GHz to  5GHz and  6GHz to  8GHz");
  }
}

TEST(VCOplusDivider, NeededRangeInsideTheFirstLeavesIt) {
  // Divider 1 needs 4 to 8 GHz; divider 2's 5 to 8 GHz lies inside.
  VCOplusDivider p = Plan(4e9, 8e9, {1, 2}, 2.5e9, 8e9);
  EXPECT_TRUE(p.Compute(2));
  EXPECT_EQ(p.vcoRangeCount, 1);
  ExpectInterval(p.vcoRange1, 4e9, 8e9);
  ExpectInterval(p.bands[1].vcoPart, 5e9, 8e9);
}

TEST(VCOplusDivider, FindDividerFollowsTheSearchOrder) {
  VCOplusDivider p = Plan(4e9, 8e9, {1, 2, 4}, 1e9, 2e9);
  p.Compute(1);
  double vco = 0, divider = 0;
  EXPECT_TRUE(p.FindDivider(2e9, &vco, &divider));  // 2 and 4 fit (bounds included); the last is tried first
  EXPECT_EQ(divider, 4);
  EXPECT_DOUBLE_EQ(vco, 8e9);
  p.Compute(2);
  EXPECT_TRUE(p.FindDivider(2e9, &vco, &divider));
  EXPECT_EQ(divider, 2);
  EXPECT_DOUBLE_EQ(vco, 4e9);
  EXPECT_FALSE(p.FindDivider(9e9, &vco, &divider));
  EXPECT_FALSE(p.Compute(3));
  EXPECT_EQ(p.CountUsedBands(), 0);
  EXPECT_FALSE(p.FindDivider(1.9e9, &vco, &divider));
}

TEST(VCOplusDivider, ZeroDividerOptionIsRefused) {
  VCOplusDivider p;
  const double good[] = {1, 2};
  const double bad[] = {1, 0};
  EXPECT_TRUE(p.SetDividerOptions(2, good));
  EXPECT_FALSE(p.SetDividerOptions(2, bad));
  EXPECT_EQ(p.dividerOptions.n, 2);
  EXPECT_EQ(p.dividerOptions[1], 2);
  const double negative[] = {-4};
  EXPECT_FALSE(p.SetDividerOptions(1, negative));
}

TEST(VCOplusDivider, ArchiveRoundTrip) {
  VCOplusDivider p = Plan(4e9, 8e9, {1, 2, 4, 8, 16, 32, 64}, 0.9e9, 3e9);
  p.Compute(1);
  std::vector<std::uint8_t> bytes = StoreBytes(p);
  EXPECT_EQ(bytes.size(), 2u + 16 + 16 + 4 + 4 + 16 + 16 + 4 + 7 * 8 + 4 + 7 * 59);
  VCOplusDivider back;
  ASSERT_TRUE(LoadBytes(back, bytes));
  EXPECT_EQ(back.CountUsedBands(), 3);
  EXPECT_EQ(back.vcoRangeCount, 1);
  EXPECT_EQ(StoreBytes(back), bytes);

  // A zero divider option in a stored plan is refused: the first option's two
  // high bytes (1.0 is 0x3FF0000000000000) cleared.
  bytes[2 + 16 + 16 + 4 + 4 + 16 + 16 + 4 + 8 - 1] = 0;
  bytes[2 + 16 + 16 + 4 + 4 + 16 + 16 + 4 + 8 - 2] = 0;
  VCOplusDivider damaged;
  EXPECT_THROW(LoadBytes(damaged, bytes), platform::ArchiveError);
}

TEST(VCOplusDivider, NegativeDividerOptionCountIsACorruptFile) {
  // A plan laid out by hand: version 1, output and VCO ranges, search order 1,
  // one VCO range, the two needed ranges, then a divider-option count of -1 and
  // no bands. Loaded, -1 would become the band count of the next Compute and
  // the plan saved from it could not be reopened.
  platform::Archive out = platform::Archive::ForStoring("plan.pll");
  out.WriteInt16(1);
  for (double v : {0.9e9, 3e9, 4e9, 8e9}) out.WriteDouble(v);
  out.WriteInt32(1);
  out.WriteInt32(1);
  for (double v : {4e9, 8e9, 0.0, 0.0}) out.WriteDouble(v);
  out.WriteInt32(-1);
  out.WriteInt32(0);
  VCOplusDivider plan;
  try {
    LoadBytes(plan, out.Bytes());
    FAIL() << "a divider-option count of -1 was read";
  } catch (const platform::ArchiveError& e) {
    EXPECT_NE(e.Message().find("negative count -1"), std::string::npos) << e.Message();
  }
  EXPECT_GE(plan.dividerOptions.n, 0);
  plan.Compute(1);
  EXPECT_GE(plan.bands.n, 0);
}

}  // namespace
