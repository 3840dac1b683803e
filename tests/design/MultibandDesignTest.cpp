// Tests of the multi-band design: the split, prescaler bands, N checks, queries and archive forms.
#include <gtest/gtest.h>

#include "design/MultibandDesign.h"
#include "tests/design/TestBytes.h"

namespace {

// VCO 2 to 4 GHz with dividers 1, 2 and 4.
VCOOutputOptions Dividers124() {
  VCOOutputOptions row;
  row.vcoMin = 2e9;
  row.vcoMax = 4e9;
  // Each option reads ratio, divider, multiplier; a doubler is therefore {0.5, 1, 2}.
  row.options = {{1, 1, 1}, {2, 2, 1}, {4, 4, 1}};
  return row;
}

struct Expected {
  double fmin, fmax;
  int divider;
};

void ExpectBands(const MultibandDesign& m, const std::vector<Expected>& bands) {
  // The fatal assertion leaves this helper when the counts differ, so the walk below cannot run
  // past the end of the list.
  ASSERT_EQ(m.count, static_cast<int>(bands.size()));
  const FreqBand* b = m.head;
  for (const Expected& e : bands) {
    // Band edges are computed, hence the tolerance of 1 Hz; the divider in the message tells which
    // band failed.
    EXPECT_NEAR(b->fmin, e.fmin, 1) << e.divider;
    EXPECT_NEAR(b->fmax, e.fmax, 1) << e.divider;
    EXPECT_EQ(b->vcoDivider, e.divider);
    b = b->next;
  }
}

TEST(MultibandDesign, SplitWithAbuttingBands) {
  MultibandDesign m;
  EXPECT_TRUE(m.Split(0.6e9, 3.5e9, 1e6, Dividers124()));
  // Each divider maps 2 to 4 GHz down: 2 to 4, 1 to 2 and 0.5 to 1 GHz, trimmed to the requested
  // 0.6 to 3.5 GHz. Where two bands meet, the lower edge of the upper one is raised by 1e-7 of its
  // value, 200 Hz at 2 GHz.
  ExpectBands(m, {{2.0000002e9, 3.5e9, 1}, {1.0000001e9, 2e9, 2}, {0.6e9, 1e9, 4}});
  EXPECT_DOUBLE_EQ(m.vcoMax, 4e9);
  // The first two bands both start at this VCO frequency, 1.0000001 GHz × 2 being the same; the
  // third needs only 0.6 × 4 = 2.4 GHz.
  EXPECT_NEAR(m.vcoMin, 2.0000002e9, 1);
  EXPECT_EQ(m.smallestDivider, 1);
  // Coverage keeps the option's full range, while fmax was trimmed to 3.5 GHz.
  EXPECT_DOUBLE_EQ(m.head->coverageHigh, 4e9);
  EXPECT_DOUBLE_EQ(m.head->coverageLow, 2e9);
  EXPECT_DOUBLE_EQ(m.head->fPD, 1e6);
}

TEST(MultibandDesign, SplitWithoutAbuttingBands) {
  MultibandDesign m;
  m.abuttingBands = 0;
  EXPECT_TRUE(m.Split(0.6e9, 3.5e9, 1e6, Dividers124()));
  // Here the gap is taken from the top of the lower band instead, 2 GHz less 200 Hz.
  ExpectBands(m, {{2e9, 3.5e9, 1}, {1e9, 1.9999998e9, 2}, {0.6e9, 0.9999999e9, 4}});
}

TEST(MultibandDesign, SplitThatCannotReachTheLowEndKeepsItsBands) {
  MultibandDesign m;
  // Divider 4 reaches down to 2 GHz / 4 = 0.5 GHz, short of 0.3 GHz.
  EXPECT_FALSE(m.Split(0.3e9, 3.5e9, 1e6, Dividers124()));
  ExpectBands(m, {{2.0000002e9, 3.5e9, 1}, {1.0000001e9, 2e9, 2}, {0.5e9, 1e9, 4}});
}

// A divider of 0 (a library's DividerN list holding 0) would give a plan that cannot be reopened.
TEST(MultibandDesign, SplitRefusesAnOptionWithoutADivider) {
  for (const VCOOutputOptions::Option& bad :
       {VCOOutputOptions::Option{0, 0, 1}, VCOOutputOptions::Option{8, 8, 0}}) {
    VCOOutputOptions row = Dividers124();
    row.options.push_back(bad);
    MultibandDesign m;
    // A successful split comes first, so that the checks below show the refused one leaving no
    // earlier bands or limits behind.
    m.Split(0.6e9, 3.5e9, 1e6, Dividers124());
    EXPECT_FALSE(m.Split(0.3e9, 3.5e9, 1e6, row));
    EXPECT_EQ(m.count, 0);
    EXPECT_EQ(m.vcoMax, 0);
    EXPECT_EQ(m.smallestDivider, 0);
  }
}

TEST(MultibandDesign, SplitSkipsOptionsTheNextOneCovers) {
  // A doubler in front: the doubled output (4 to 8 GHz) is not needed for a
  // top of 3.5 GHz, which the plain output reaches.
  VCOOutputOptions row = Dividers124();
  // The doubler goes in front because the options run from the smallest ratio to the largest, so
  // from the highest output down.
  row.options.insert(row.options.begin(), {0.5, 1, 2});
  MultibandDesign m;
  EXPECT_TRUE(m.Split(0.6e9, 3.5e9, 1e6, row));
  EXPECT_EQ(m.count, 3);
  EXPECT_FALSE(m.HasMultiplier());
  EXPECT_TRUE(m.Split(0.6e9, 7e9, 1e6, row));
  EXPECT_EQ(m.count, 4);
  EXPECT_TRUE(m.HasMultiplier());
  EXPECT_EQ(m.GetVCODividerAt(6e9), 1);
  EXPECT_EQ(m.GetCoverageMultiplierAt(6e9), 2);
  EXPECT_DOUBLE_EQ(m.head->GetMaxVCOFrequency(), 3.5e9);  // 7 GHz from a doubled 3.5 GHz
}

TEST(MultibandDesign, Queries) {
  MultibandDesign m;
  m.Split(0.6e9, 3.5e9, 1e6, Dividers124());
  EXPECT_EQ(m.GetVCODividerAt(3e9), 1);
  EXPECT_EQ(m.GetVCODividerAt(1.5e9), 2);
  EXPECT_EQ(m.GetVCODividerAt(0.7e9), 4);
  // Above the highest band the query still answers, with divider 1.
  EXPECT_EQ(m.GetVCODividerAt(5e9), 1);
  // 0.55 GHz lies below the trimmed band, which starts at 0.6 GHz, but inside the 0.5 to 1 GHz
  // that divider 4 covers.
  EXPECT_EQ(m.GetCoverageDividerAt(0.55e9), 4);
  EXPECT_EQ(m.GetMaxDivider(), 4);
  EXPECT_EQ(m.FindBandForVCOFrequency(2.8e9)->vcoDivider, 1);  // the first band whose VCO range holds it
  EXPECT_EQ(m.FindBandForVCOFrequency(5e9), nullptr);
  EXPECT_DOUBLE_EQ(m.ClampVCOFrequency(5e9), 4e9);
  EXPECT_NEAR(m.ClampVCOFrequency(1e9), 2.0000002e9, 1);
  EXPECT_FALSE(m.UsesPrescaler());

  // The copy has to own its bands: it is read again after the original is cleared.
  MultibandDesign copy(m);
  EXPECT_EQ(copy.count, 3);
  EXPECT_NE(copy.head, m.head);
  m.Clear();
  EXPECT_EQ(m.count, 0);
  EXPECT_EQ(m.GetMaxDivider(), 1);
  EXPECT_EQ(copy.tail->vcoDivider, 4);
}

TEST(FreqBand, PrescalerAndNChecks) {
  FreqBand b;
  b.fmin = 2e9;
  b.fmax = 4e9;
  b.fPD = 1e6;
  b.vcoDivider = 1;
  std::vector<std::string> messages;
  EXPECT_FALSE(b.CheckMaxN(2000, &messages));  // N = 4000
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], " 2GHz to  4GHz band, cannot achieve N value of   4000.0");
  // N at the bottom of the band is 2 GHz / 1 MHz = 2000, and a limit equal to it passes.
  EXPECT_TRUE(b.CheckMinN(2000, nullptr));

  b.ApplyPrescaler(1e9, 2);  // the limit lies below the band: the prescaler always divides
  EXPECT_EQ(b.flags, FreqBand::kPrescalerEvaluated | FreqBand::kPrescalerDivides);
  EXPECT_EQ(b.GetPrescaler(), 2);
  EXPECT_TRUE(b.CheckMaxN(2000, nullptr));     // N = 2000
  EXPECT_FALSE(b.CheckMinN(1001, &messages));  // N = 1000
  // Messages are appended to the caller's list, so this failure is the second entry.
  EXPECT_EQ(messages[1], " 2GHz to  4GHz band, cannot achieve N value of 1000.00");

  b.ApplyPrescaler(3e9, 4);  // inside the band: N runs to 3000 below it, 1000 above
  EXPECT_EQ(b.flags, 0x7);
  // The limit is kept in kHz as a whole number: 3 GHz becomes 3000000.
  EXPECT_EQ(b.prescalerLimit, 3000000);
  EXPECT_TRUE(b.CheckMaxN(3000, nullptr));
  EXPECT_FALSE(b.CheckMaxN(2999, nullptr));
  EXPECT_TRUE(b.CheckMinN(750, nullptr));  // 3 GHz / 4 / 1 MHz
  EXPECT_FALSE(b.CheckMinN(751, nullptr));

  b.ApplyPrescaler(5e9, 2);  // above the band: no division, the limit cleared
  EXPECT_EQ(b.flags, FreqBand::kPrescalerEvaluated);
  EXPECT_EQ(b.GetPrescaler(), 1);
  EXPECT_EQ(b.prescalerLimit, 0);
}

TEST(MultibandDesign, NChecksStopAtTheFirstFailingBand) {
  MultibandDesign m;
  m.Split(0.6e9, 3.5e9, 1e6, Dividers124());
  std::vector<std::string> messages;
  // The first band already needs 3500, so two bands exceed 3000, yet there is one message.
  EXPECT_FALSE(m.CheckMaxN(3000, &messages));  // band 2 needs 4000 (VCO 4 GHz)
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_TRUE(m.CheckMaxN(4000, nullptr));
  EXPECT_TRUE(m.CheckMinN(2000, nullptr));
  // 1 GHz lies below the whole VCO range, so N is halved everywhere and the largest falls from
  // 4000 to 2000.
  m.ApplyVCOPrescaler(1e9, 2);
  EXPECT_TRUE(m.UsesPrescaler());
  EXPECT_TRUE(m.CheckMaxN(2000, nullptr));
}

TEST(MultibandDesign, ArchiveRoundTrip) {
  MultibandDesign m;
  m.Split(0.6e9, 3.5e9, 1e6, Dividers124());
  m.ApplyVCOPrescaler(3e9, 4);
  // A band's 62 bytes are the 58 of its version 1 form (2 + 4 + 5 × 8 + 3 × 4) and 4 more for the
  // multiplier.
  std::vector<std::uint8_t> bytes = StoreBytes(m);
  // version, count, 3 bands of 62 bytes, two doubles and an int
  EXPECT_EQ(bytes.size(), 2u + 4 + 3 * 62 + 8 + 8 + 4);
  MultibandDesign back;
  back.abuttingBands = 0;
  ASSERT_TRUE(LoadBytes(back, bytes));
  EXPECT_EQ(back.count, 3);
  EXPECT_EQ(back.abuttingBands, 0);  // not stored
  EXPECT_EQ(back.tail->prescalerLimit, m.tail->prescalerLimit);
  EXPECT_EQ(StoreBytes(back), bytes);
}

TEST(FreqBand, VersionOneHasMultiplierOne) {
  platform::Archive out = platform::Archive::ForStoring("old.pll");
  out.WriteInt16(1);
  out.WriteInt32(0);
  // The fourth double is fmax, and the last of the three integers that follow is the divider.
  for (double v : {4e9, 2e9, 2e9, 3.5e9, 1e6}) out.WriteDouble(v);
  for (int v : {0, 0, 1}) out.WriteInt32(v);
  FreqBand b;
  // Preset so that the load has to put back 1, not merely leave a default in place.
  b.vcoMultiplier = 4;
  ASSERT_TRUE(LoadBytes(b, out.Bytes()));
  EXPECT_EQ(b.vcoMultiplier, 1);
  EXPECT_EQ(b.vcoDivider, 1);
  EXPECT_DOUBLE_EQ(b.fmax, 3.5e9);
}

TEST(FreqBand, ZeroDividerIsRefused) {
  FreqBand b;
  b.vcoDivider = 0;
  // Storing accepts the 0; it is the reader that refuses it.
  std::vector<std::uint8_t> bytes = StoreBytes(b);
  FreqBand back;
  EXPECT_THROW(LoadBytes(back, bytes), platform::ArchiveError);
}

}  // namespace
