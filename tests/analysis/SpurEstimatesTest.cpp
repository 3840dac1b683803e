// Fractional-N spacing, the modulus limit, integer-boundary offsets and the spurs handed to report and plot.
#include <gtest/gtest.h>

#include <cmath>

#include "RecordingReportSink.h"
#include "analysis/SpurEstimates.h"
#include "dataflow/YARange.h"
#include "design/DividerSettings.h"

namespace {

struct SpacingCase {
  int dividerModulus;
  int analysisModulus;
  double frac;
  double expected;  // Hz at fPD = 1 MHz
};

class SpacingTest : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(SpacingTest, Spacing) {
  const SpacingCase& c = GetParam();
  EXPECT_DOUBLE_EQ(FractionalSpurSpacing(1e6, c.dividerModulus, c.analysisModulus, c.frac), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, SpacingTest, ::testing::Values(
    SpacingCase{12, 12, 5, 1e6 / (12 * 6)},  // even and a multiple of 3
    SpacingCase{7, 7, 2, 1e6 / 7},           // odd
    SpacingCase{8, 8, 1, 1e6 / 16},          // even
    SpacingCase{9, 9, 4, 1e6 / 27},          // odd, a multiple of 3
    SpacingCase{8, 8, 0, 0},                 // no fraction
    SpacingCase{8, 8, 0.9, 0}));             // the word as an integer is 0
// clang-format on

struct BoundaryCase {
  double vco;
  double expected;
};

class BoundaryOffsetTest : public ::testing::TestWithParam<BoundaryCase> {};

TEST_P(BoundaryOffsetTest, NearestMultiple) {
  EXPECT_NEAR(IntegerBoundaryOffset(GetParam().vco, 1e6), GetParam().expected, 1e-3);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, BoundaryOffsetTest, ::testing::Values(
    BoundaryCase{1000.3e6, 300e3},
    BoundaryCase{999.7e6, 300e3},
    BoundaryCase{1000.6e6, 400e3},
    BoundaryCase{1000e6, 0}));
// clang-format on

// Flat -100 dBc/Hz noise and a flat -3 dB closed-loop gain on 10 Hz .. 10 MHz; a
// 1 MHz phase detector, modulus 100 (spacing 5 kHz), VCO 300 kHz above a multiple.
class SpurFixture : public ::testing::Test {
 protected:
  SpurFixture() : grid(10, 1e7, 10, 1), total(grid.GetCount()), gain(grid.GetCount()) {
    for (int i = 0; i < total.n; ++i) {
      total[i] = 1e-10;
      gain[i] = -3;
    }
    dividers.pdFrequency = 1e6;
    dividers.modulus = 100;
    dividers.fixedPrescaler = 1;
    dividers.dividerPlacement = DividerSettings::kDividerInsideLoop;
    dividers.vcoDivider = 1;
    dividers.vcoFrequency = 1000.3e6;
    dividers.outputFrequency = 1000.3e6;
    in.grid = &grid;
    in.total = &total;
    in.closedLoopGainDb = &gain;
    in.dividers = &dividers;
    in.analysisModulus = 100;
    in.fracWord = 3;
    in.chip.fracSpurBaseKnown = 1;
    in.chip.fracSpurBase = -60;
    in.chip.inBandSpurKnown = 1;
    in.chip.inBandSpur = -50;
  }

  YALogarithmicRange grid;
  Vector<double> total;
  Vector<double> gain;
  DividerSettings dividers;
  SpurEstimateInputs in;
  RecordingReportSink report;
  SpurFigures out;
};

TEST_F(SpurFixture, SpursAboveTheNoiseFillThePlot) {
  EstimateSpurs(in, report, out);
  ASSERT_EQ(report.fracSpurs.size(), 3u);
  for (int j = 0; j < 3; ++j) {
    EXPECT_DOUBLE_EQ(report.fracSpurs[j].offset, 5e3 * (j + 1));
    EXPECT_NEAR(report.fracSpurs[j].level, -63, 1e-9);
  }
  EXPECT_EQ(report.fracMessage, "");
  EXPECT_EQ(out.plottedCount, 3);
  ASSERT_EQ(out.triples.size(), 9u);
  EXPECT_DOUBLE_EQ(out.triples[3], 10e3);
  EXPECT_NEAR(out.triples[4], -100, 1e-9);
  EXPECT_NEAR(out.triples[5], -63, 1e-9);
  // The boundary spur is valid and reported, but the plot has no room left.
  ASSERT_TRUE(report.boundarySet);
  EXPECT_NEAR(report.boundary.offset, 300e3, 1e-3);
  EXPECT_NEAR(report.boundary.level, -53, 1e-9);
  EXPECT_EQ(report.boundary.valid, 1);
  EXPECT_EQ(report.boundary.shownOnPlot, 1);
  EXPECT_EQ(report.boundary.aboveNoise, 0);
}

TEST_F(SpurFixture, SpursUnderTheNoiseLeaveRoomForTheBoundarySpur) {
  in.chip.fracSpurBase = -120;
  EstimateSpurs(in, report, out);
  EXPECT_EQ(report.fracSpurs.size(), 3u);  // all handed to the report
  ASSERT_EQ(out.plottedCount, 1);
  EXPECT_NEAR(out.triples[0], 300e3, 1e-3);
  EXPECT_NEAR(out.triples[1], -100, 1e-9);
  EXPECT_NEAR(out.triples[2], -53, 1e-9);
  EXPECT_EQ(out.integerBoundary.aboveNoise, 1);
}

TEST_F(SpurFixture, DividerAndPrescalerCorrections) {
  dividers.dividerPlacement = DividerSettings::kDividerOutsideLoop;
  dividers.vcoDivider = 4;
  dividers.fixedPrescaler = 2;
  dividers.outputFrequency = dividers.vcoFrequency / 4;
  EstimateSpurs(in, report, out);
  EXPECT_NEAR(report.fracSpurs[0].level, -63 - 20 * std::log10(4.0) + 20 * std::log10(2.0), 1e-9);
  EXPECT_NEAR(report.boundary.level, -53 - 20 * std::log10(4.0), 1e-9);
}

// The VCO divider corrects the level only when it sits outside the loop; the
// prescaler always does.
TEST_F(SpurFixture, InsideTheLoopTheVcoDividerAddsNothing) {
  dividers.vcoDivider = 4;
  dividers.fixedPrescaler = 2;
  EstimateSpurs(in, report, out);
  EXPECT_NEAR(report.fracSpurs[0].level, -63 + 20 * std::log10(2.0), 1e-9);
}

// Spacing 5 Hz (modulus 100000, even): the first spur lies below the 10 Hz grid,
// so it reaches the report but not the plot, and the boundary spur takes the
// third place.
TEST_F(SpurFixture, SpursOffTheGridAreReportedButNotPlotted) {
  dividers.modulus = 100000;
  EstimateSpurs(in, report, out);
  ASSERT_EQ(report.fracSpurs.size(), 3u);
  EXPECT_DOUBLE_EQ(report.fracSpurs[0].offset, 5);
  ASSERT_EQ(out.plottedCount, 3);
  EXPECT_DOUBLE_EQ(out.triples[0], 10);
  EXPECT_DOUBLE_EQ(out.triples[3], 15);
  EXPECT_NEAR(out.triples[6], 300e3, 1e-3);
}

struct MessageCase {
  int modulus;
  int baseKnown;
  const char* mode;
  const char* message;
  bool list;
};

class FracMessageTest : public SpurFixture, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(FracMessageTest, NoteAndList) {
  in.analysisModulus = GetParam().modulus;
  dividers.modulus = GetParam().modulus;
  in.chip.fracSpurBaseKnown = GetParam().baseKnown;
  in.chip.noiseModeName = GetParam().mode;
  EstimateSpurs(in, report, out);
  EXPECT_EQ(report.fracMessage, GetParam().message);
  EXPECT_EQ(report.fracSpurs.empty(), !GetParam().list);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FracMessageTest, ::testing::Values(
    MessageCase{4097, 1, "", "No significant spurs", false},
    MessageCase{4096, 1, "", "", true},
    MessageCase{100, 0, "", "No significant spurs", false},
    MessageCase{100, 0, "Low Noise", "Phase Detector mode is Low Noise, no significant spurs", false},
    MessageCase{100, 1, "Low Spur", "Phase Detector mode is Low Spur", true},
    MessageCase{0, 1, "", "(none)", false}));
// clang-format on

TEST_F(SpurFixture, BoundaryOnAMultipleIsNotReported) {
  dividers.vcoFrequency = dividers.outputFrequency = 1000e6;
  EstimateSpurs(in, report, out);
  EXPECT_FALSE(report.boundarySet);
  EXPECT_EQ(report.boundaryNotApplicable, 0);
  EXPECT_EQ(out.integerBoundary.valid, 0);
}

TEST_F(SpurFixture, BoundaryWithoutChipDataIsNotApplicable) {
  in.chip.inBandSpurKnown = 0;
  EstimateSpurs(in, report, out);
  EXPECT_EQ(report.boundaryNotApplicable, 1);
  EXPECT_FALSE(report.boundarySet);
  report.boundaryNotApplicable = -1;
  in.chip.inBandSpurKnown = 1;
  in.analysisModulus = 0;
  EstimateSpurs(in, report, out);
  EXPECT_EQ(report.boundaryNotApplicable, 1);
}

TEST_F(SpurFixture, NothingPlottedWhenShowOnPlotIsOff) {
  report.options.fracSpursOnPlot = 0;
  report.options.integerBoundaryOnPlot = 0;
  EstimateSpurs(in, report, out);
  EXPECT_EQ(out.plottedCount, 0);
  EXPECT_EQ(report.fracSpurs.size(), 3u);
  EXPECT_EQ(report.boundary.shownOnPlot, 0);
  EXPECT_TRUE(report.boundarySet);
}

}  // namespace
