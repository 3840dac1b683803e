/*
 * Builds a ChipConfigGuide from a design, a chip, the chip's configuration summary and display
 * options, then checks the column settings and the text of the rows. The fixture supplies a 1.0 to
 * 1.2 GHz design at 25 kHz with three configurations. Each test alters those inputs before
 * constructing the guide, because the rows are read straight after construction with no further
 * call. Cells are compared as formatted strings, so units, decimals and leading spaces count.
 */
#include <gtest/gtest.h>

#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "library/PLLChipShortform.h"
#include "platform/core/SelectorGuide.h"
#include "wizard/ChipConfigGuide.h"

namespace {

struct GuideFixture : ::testing::Test {
  GuideFixture() {
    design.maxOutputFrequency = 1.2e9;
    design.minOutputFrequency = 1.0e9;
    design.pdFrequency = 25e3;  // an integer-N range design with phase-detector entry
    chip.PDNoiseFloor.SetValue(-220);
    summary.defaultConfigOnly = 0;
    summary.configCount = 3;
    summary.configs[0].MakeDefault();
    // This entry leaves the outside flag clear, so its divider of 2 counts as inside the loop.
    summary.configs[1].vcoDivider = 2;
    summary.configs[2].flags = ChipConfigEntry::kDividerOutside;
    summary.configs[2].vcoDivider = 4;
    summary.configs[2].inductor = 2.2e-9;
    input.showOutput = true;
    input.dividedOutput = "RFOUT_DIV";
    input.undividedOutput = "RFOUT";
    input.hasLext = true;
    // A zero-based index: the third configuration starts out selected, which GetSelection()
    // reports back.
    input.current = 2;
  }
  // Splits one row at its tabs so that field k lines up with columns[k]. The index is not checked,
  // so i must be below rows.size().
  std::vector<std::string> Row(const platform::SelectorGuide& guide, int i) {
    return platform::SplitTabs(guide.rows[static_cast<std::size_t>(i)]);
  }
  PLLContext design;
  PLLChipData chip;
  PLLChipShortform summary;
  ChipConfigGuideInput input;
};

TEST_F(GuideFixture, OneRowPerConfigurationUnderTheHeaderOfWhatIsShown) {
  ChipConfigGuide guide(design, chip, summary, input);
  EXPECT_EQ(guide.caption, "Select Configuration");
  EXPECT_EQ(guide.helpContextId, 20070);
  ASSERT_EQ(guide.columns.size(), 8u);
  const char* titles[] = {"Output", "DivN",    "Config", "VCO Frequency",
                          "Lext",   "PD Freq", "Ch Spc", "PN Floor"};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(guide.columns[i].title, titles[i]);
    EXPECT_EQ(guide.columns[i].shown, 1) << titles[i];
  }
  EXPECT_EQ(guide.columns[1].kind, platform::ColumnData::kNumber);
  EXPECT_EQ(guide.columns[0].tooltip, "The Output teminal");
  EXPECT_EQ(guide.columns[7].tooltip, "In Band Phase Noise Floor");
  EXPECT_EQ(guide.GetSelection(), 2);
  ASSERT_EQ(guide.rows.size(), 3u);
  // The bypassed divider, the divider inside the loop, and outside with its inductor.
  const std::vector<std::string> bypassed = Row(guide, 0);
  ASSERT_EQ(bypassed.size(), 8u);
  EXPECT_EQ(bypassed[0], "RFOUT");
  EXPECT_EQ(bypassed[1], " - ");
  EXPECT_EQ(bypassed[2], " - ");
  EXPECT_EQ(bypassed[3], "1.0GHz-1.2GHz");
  EXPECT_EQ(bypassed[4], " - ");
  EXPECT_EQ(bypassed[5], "25.0kHz");
  EXPECT_EQ(bypassed[6], "25.0kHz");
  const std::vector<std::string> inside = Row(guide, 1);
  EXPECT_EQ(inside[0], "RFOUT_DIV");
  EXPECT_EQ(inside[1], "2");
  EXPECT_EQ(inside[2], " inside");
  EXPECT_EQ(inside[3], "2.0GHz-2.4GHz");
  const std::vector<std::string> outside = Row(guide, 2);
  EXPECT_EQ(outside[2], " outside");
  // Both ends of the output range times the divider: 4 x 1.0 GHz and 4 x 1.2 GHz.
  EXPECT_EQ(outside[3], "4.0GHz-4.8GHz");
  EXPECT_EQ(outside[4], "2.20nH");
  // Outside the loop the divider divides the spacing too.
  EXPECT_EQ(outside[6], "6.25kHz");
  // 20 log10(sqrt(1.0e9 x 1.2e9) / 25e3) - 220 + 10 log10(25e3) = 92.83 - 220 + 43.98 = -83.19.
  EXPECT_EQ(outside[7], " -83.2 dBc/Hz");
}

// Hidden columns stay in the guide with shown at 0, so column and field indices are the same as in
// the full table. With both ends at 1.1 GHz, the divider of 2 gives one VCO figure, 2.2 GHz,
// instead of a range.
TEST_F(GuideFixture, ASingleFrequencyHidesTheSpacingAndShowsTheLowerVCOEnd) {
  design.SetFixedFrequency(1);
  design.minOutputFrequency = design.maxOutputFrequency = 1.1e9;
  input.showOutput = false;
  input.hasLext = false;
  ChipConfigGuide guide(design, chip, summary, input);
  EXPECT_EQ(guide.columns[0].shown, 0);
  EXPECT_EQ(guide.columns[4].shown, 0);
  EXPECT_EQ(guide.columns[6].shown, 0);
  const std::vector<std::string> inside = Row(guide, 1);
  EXPECT_EQ(inside[0], "") << "the hidden column keeps its field";
  EXPECT_EQ(inside[3], "2.2GHz");
}

TEST_F(GuideFixture, AMultibandEntryShowsItsDividerSpanAndBandRange) {
  ChipConfigEntry& multi = summary.configs[1];
  multi.flags = ChipConfigEntry::kMultiband | ChipConfigEntry::kDividerOutside;
  // The largest divider is deliberately not last: "2-8" needs the smallest and largest of the
  // bands, while first and last would give "2-4".
  for (int d : {2, 8, 4}) {
    auto* band = new FreqBand;
    band->vcoDivider = d;
    multi.bands.Append(band);
  }
  // The bands' own limits are shown as they stand. Multiplying the output range by the dividers
  // would give 2.0 to 9.6 GHz instead.
  multi.bands.vcoMin = 3.4e9;
  multi.bands.vcoMax = 6.8e9;
  ChipConfigGuide guide(design, chip, summary, input);
  const std::vector<std::string> row = Row(guide, 1);
  EXPECT_EQ(row[1], "2-8");
  EXPECT_EQ(row[2], " outside");
  EXPECT_EQ(row[3], "3.4GHz-6.8GHz");
}

}  // namespace
