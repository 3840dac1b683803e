// The figures step: units, warnings and their details, FM SNR, ACP, reference spurs and notes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RecordingReportSink.h"
#include "analysis/AnalysisFlags.h"
#include "analysis/ReportFigures.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YARange.h"
#include "dataflow/YARecalcManager.h"
#include "dataflow/YATextMessageLog.h"
#include "design/DividerSettings.h"
#include "foundation/Exceptions.h"

namespace {

const double kPi = 3.14159265358979323846;

struct UnitCase {
  int units;
  double radians;
  double expected;
};

class JitterUnitTest : public ::testing::TestWithParam<UnitCase> {};

// The tolerance is relative because the expected values run from about 1e-12 to 1. The seconds
// case is 1e-3 / (2 * pi * 100e6) = 1.59e-12.
TEST_P(JitterUnitTest, Scale) {
  EXPECT_NEAR(GetParam().radians * JitterScale(GetParam().units, 100e6), GetParam().expected,
              1e-6 * std::fabs(GetParam().expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, JitterUnitTest, ::testing::Values(
    UnitCase{1, 1e-3, 1.5915494e-12},       // 1 mrad at 100 MHz is about 1.59 ps
    UnitCase{0, kPi / 180, 1.0},            // degrees
    UnitCase{2, 0.01, 1.0},                 // EVM per cent
    UnitCase{3, 1.0, 0.70710678}));         // shown as 20 log10 of this
// clang-format on

// The analysis grid 1 Hz .. 1 MHz with the published curve and a 70 MHz carrier.
class FiguresFixture : public ::testing::Test {
 protected:
  FiguresFixture() : grid(1, 1e6, 10, 1), total(grid.GetCount()), gain(grid.GetCount()) {
    for (int i = 0; i < total.n; ++i) {
      total[i] = Golden(grid.ValueAt(i));
      gain[i] = 0;
    }
    // Routes the warnings raised during a run into the log that the tests compare.
    doc.SetMessageWindow(&log);
    // The inputs hold pointers to the fixture's own members, so a test can alter the curve or the
    // dividers in place before it calls Run.
    in.noise.grid = &grid;
    in.noise.total = &total;
    in.noise.vcoFloorDb = -160;
    in.analysisFrequency = 70e6;
    in.spurs.grid = &grid;
    in.spurs.total = &total;
    in.spurs.closedLoopGainDb = &gain;
    in.spurs.dividers = &dividers;
    // Everything off unless a test wants it.
    ReportOptions& o = report.options;
    // With these off, a test finds in the report only what it switched on itself.
    o.phaseNoiseTable = o.jitter = o.acp1 = o.refSpurs = o.fracSpurs = o.integerBoundarySpur = 0;
  }

  // Interpolates the level in dB along a straight line over log frequency, then turns it into a
  // power ratio. At 100 Hz, halfway in log terms between 10 Hz and 1 kHz, this gives -73 - 49 / 2
  // = -97.5 dB, or 10^-9.75.
  static double Golden(double f) {
    const double fs[] = {1, 10, 1e3, 1e4, 1e6};
    const double ls[] = {-39, -73, -122, -131, -149};
    // The slight margin on each corner frequency absorbs rounding in the grid values, and the last
    // segment also serves for anything above 1 MHz.
    for (int i = 1; i < 5; ++i)
      if (f <= fs[i] * (1 + 1e-12) || i == 4)
        return std::pow(10.0, (ls[i - 1] + (ls[i] - ls[i - 1]) * std::log10(f / fs[i - 1]) /
                                               std::log10(fs[i] / fs[i - 1])) /
                                  10);
    // Not reached, since the loop returns at i == 4 at the latest.
    return 0;
  }

  // Neither the log nor the report's maps are emptied here, so results of several runs in one test
  // pile up unless the test clears them.
  void Run() { WriteReportFigures(in, report, doc.GetRecalcManager(), out); }

  CYAWorkbookDoc doc{"Book"};
  YATextMessageLog log;
  // Must stay declared before total and gain: members are initialised in declaration order, and
  // both take their size from the grid.
  YALogarithmicRange grid;
  Vector<double> total;
  Vector<double> gain;
  DividerSettings dividers;
  ReportFigureInputs in;
  RecordingReportSink report;
  SpurFigures out;
};

TEST_F(FiguresFixture, PublishedJitterFigure) {
  report.options.jitter = 1;
  report.options.jitterStart = 1;
  report.options.jitterStop = 1e6;
  Run();
  ASSERT_TRUE(report.Has("jitter"));
  // The figure is stored in seconds, so the factor brings it to picoseconds.
  EXPECT_NEAR(report.figures["jitter"] * 1e12, 23.32, 0.005);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FiguresFixture, StartBelowTheGridWarnsAndStoresNothing) {
  report.options.jitter = 1;
  // The grid begins at 1 Hz, so the band's lower end has no data.
  report.options.jitterStart = 0.5;
  report.options.jitterStop = 1e5;
  Run();
  EXPECT_FALSE(report.Has("jitter"));
  EXPECT_EQ(log.Lines(),
            std::vector<std::string>{
                "\tWarning 622: Brick Wall Phase Jitter calculation aborted -  channel not within "
                "limits of frequency domain analysis"});
}

TEST_F(FiguresFixture, BandOutsideTheGridGivesNeitherValueNorWarning) {
  report.options.jitter = 1;
  // The whole band lies above the 1 MHz end of the grid. Unlike a start below the grid, this
  // passes without a message for jitter and residual FM alike.
  report.options.jitterStart = 2e6;
  report.options.jitterStop = 3e6;
  report.options.residualFm = 1;
  report.options.fmStart = 2e6;
  report.options.fmStop = 3e6;
  Run();
  EXPECT_TRUE(report.figures.empty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FiguresFixture, AdjacentChannels) {
  report.options.acp1 = 1;
  // The lower edge is 5000 - 7500 = -2500 Hz, so this channel is dropped, while the second one is
  // still worked out.
  report.options.acp1Offset = 5000;  // 15 kHz wide: reaches below the carrier
  report.options.acp2 = 1;
  report.options.acp2Offset = 2e4;
  report.options.acp2Bandwidth = 2e4;  // 10 kHz .. 30 kHz
  Run();
  EXPECT_FALSE(report.Has("acp1"));
  ASSERT_TRUE(report.Has("acp2"));
  // -131 dBc/Hz at 10 kHz falling 9 dB a decade: the power law c f^k over 10k .. 30k.
  const double k = -0.9, c = std::pow(10.0, -13.1) / std::pow(1e4, k);
  // Closed-form integral of c f^k over the channel. The tight tolerance holds because the
  // fixture's curve is itself a pure power law between 10 kHz and 1 MHz.
  const double p = c * (std::pow(3e4, k + 1) - std::pow(1e4, k + 1)) / (k + 1);
  EXPECT_NEAR(report.figures["acp2"], 10 * std::log10(p), 1e-6);
  EXPECT_EQ(log.Lines(),
            std::vector<std::string>{"\tWarning 624: ACI Calculation aborted -  channel 1 overlaps carrier"});
}

TEST_F(FiguresFixture, AChannelStartingAtTheCarrierOverlapsIt) {
  report.options.acp1 = 1;
  // An edge exactly on the carrier already counts as overlap, so the limit is inclusive.
  report.options.acp1Offset = 7500;  // 15 kHz wide: the lower edge is 0 Hz
  Run();
  EXPECT_FALSE(report.Has("acp1"));
  EXPECT_EQ(log.Lines(),
            std::vector<std::string>{"\tWarning 624: ACI Calculation aborted -  channel 1 overlaps carrier"});
}

TEST_F(FiguresFixture, AdjacentChannelOutsideTheGrid) {
  report.options.acp2 = 1;
  report.options.acp2Offset = 1e6;  // reaches past the grid
  Run();
  EXPECT_TRUE(report.Has("acp2"));  // past the top the floor stands in: no warning
  report.options.acp2Offset = 10;
  // The edge is above 0 Hz, so this is not a carrier overlap and calls for the other warning text.
  report.options.acp2Bandwidth = 19;  // 0.5 Hz .. 19.5 Hz: the lower edge lies below the 1 Hz grid
  // The first run stored acp2, and without clearing it the check for its absence would fail. The
  // log is left alone, so its single line also proves that the first run gave no warning.
  report.figures.clear();
  Run();
  EXPECT_FALSE(report.Has("acp2"));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(
      log.Lines()[0],
      "\tWarning 624: ACI Calculation aborted -  channel 2 not within limits of frequency domain analysis");
}

TEST_F(FiguresFixture, ResidualFmAndSignalToNoise) {
  report.options.residualFm = 1;
  report.options.fmSnr = 1;
  report.options.fmStart = 1e4;
  report.options.fmStop = 1e6;
  Run();
  // f^2 L = c f^(k+2) with k = -0.9 from 10 kHz to 1 MHz.
  const double k = -0.9, c = std::pow(10.0, -13.1) / std::pow(1e4, k);
  // Residual FM is the square root of twice the integral of f^2 L(f), where the 2 counts both
  // sidebands. Integrating f^(k+2) gives f^(k+3) / (k+3).
  const double fm = std::sqrt(2 * c * (std::pow(1e6, k + 3) - std::pow(1e4, k + 3)) / (k + 3));
  ASSERT_TRUE(report.Has("fm"));
  EXPECT_NEAR(report.figures["fm"], fm, 1e-6 * fm);
  EXPECT_NEAR(report.figures["fmsnr"], 20 * std::log10(0.7071 * 10000 / fm), 1e-6);
}

TEST_F(FiguresFixture, ResidualFmWarnings) {
  report.options.residualFm = 1;
  report.options.fmSnr = 1;
  report.options.fmStart = 5000;
  // This stop lies below the start, which fails the order check; the second run has a proper order
  // but starts under the grid. The signal-to-noise figure depends on residual FM, so it is missing
  // too, without a warning of its own.
  report.options.fmStop = 300;
  Run();
  report.options.fmStart = 0.5;
  report.options.fmStop = 100;
  Run();
  EXPECT_FALSE(report.Has("fm"));
  EXPECT_FALSE(report.Has("fmsnr"));
  EXPECT_EQ(
      log.Lines(),
      (std::vector<std::string>{
          "\tWarning 621: Residual FM calculation aborted -  stop frequency must be greater than start "
          "frequency",
          "\tWarning 621: Residual FM calculation aborted -  channel not within limits of frequency domain "
          "analysis"}));
}

TEST_F(FiguresFixture, ReferenceSpursAndTheSimplePfd) {
  Vector<double> f(3), s(3);
  for (int i = 0; i < 3; ++i) {
    f[i] = (i + 1) * 1e5;
    // Powers of 1e-7, 1e-8 and 1e-9 are -70, -80 and -90 dB. The vector counts from 0, but the
    // report numbers its spurs from 1.
    s[i] = std::pow(10.0, -7 - i);
  }
  in.noise.spurFrequencies = &f;
  in.noise.spurPowers = &s;
  report.options.refSpurs = 1;
  Run();
  EXPECT_NEAR(report.figures["ref1"], -70, 1e-9);
  EXPECT_NEAR(report.figures["ref3"], -90, 1e-9);

  in.spurs.chip.phaseDetectorType = 2;
  report.options.fracSpurs = 1;
  // With a modulus of 0 no fractional spur message is sent at all, and the last check would then
  // prove nothing.
  in.spurs.analysisModulus = 10;
  // Reset because the first run may have left a message here.
  report.fracMessage = "(none)";
  // Caught by hand so that both the code and the message can be checked.
  try {
    Run();
    FAIL() << "no error";
  } catch (const XRecalc& e) {
    EXPECT_EQ(e.code, 1401);
    EXPECT_EQ(e.message, "Simple PFD spurs calc");
  }
  EXPECT_EQ(report.fracMessage, "(none)");  // the pass ended before the fractional spurs
}

TEST_F(FiguresFixture, SpursInTheJitterBand) {
  Vector<double> f(2), s(2);
  f[0] = 1e3;
  // This spur lies beyond the band's 1 MHz end, so only the one at 1 kHz may add its 1e-10 to the
  // jitter.
  f[1] = 2e6;
  s[0] = s[1] = 1e-10;
  in.noise.spurFrequencies = &f;
  in.noise.spurPowers = &s;
  report.options.jitter = 1;
  report.options.jitterStart = 1;
  report.options.jitterStop = 1e6;
  report.options.jitterUnits = ReportOptions::kDegrees;
  Run();
  int status = 0;
  NoiseSpectrum bare = in.noise;
  // Taking the spurs out of the copy leaves the integral with the noise alone. The expected figure
  // adds the one spur by hand, doubles the sum for both sidebands and converts radians to degrees.
  bare.spurFrequencies = bare.spurPowers = nullptr;
  const double noise = IntegratePhaseNoise(bare, 1, 1e6, status, 0);
  EXPECT_NEAR(report.figures["jitter"], std::sqrt(2 * (noise + 1e-10)) * 180 / kPi, 1e-9);
}

TEST_F(FiguresFixture, PhaseNoiseTableAtTheReportOffsets) {
  report.options.phaseNoiseTable = 1;
  std::vector<double> asked;
  // Records each offset that the step asks for. The list is captured by reference, so it must
  // outlive the call to Run.
  in.evaluateEntry = [&](double x) {
    asked.push_back(x);
    PhaseNoiseEntry e;
    e.offset = x;
    e.total = -100;
    return e;
  };
  Run();
  // These are the offsets that RecordingReportSink sets up in its constructor, asked for once each
  // and in order.
  EXPECT_EQ(asked, (std::vector<double>{100, 1000, 10000}));
  EXPECT_EQ(report.entries.size(), 3u);
  EXPECT_EQ(report.entries[2].offset, 10000);
}

TEST_F(FiguresFixture, NotesOfTheBandTransition) {
  // Leftover text that must vanish, showing that the notes are cleared before new ones are added.
  report.notes = "old";
  in.vcoNotes = "VCO note.";
  // Both flags are set, so both sentences appear, the one with the Kv first.
  in.analysisFlags = AnalysisFlags::kBandKvNote | AnalysisFlags::kBandNote;
  in.inBandTransition = 1;
  in.vcoBandSelText = "Band 3";
  in.kvout = 1.5e6;
  in.vcoAlternativeBandName = "Band 4";
  Run();
  EXPECT_EQ(report.analysisFrequency, 70e6);
  EXPECT_EQ(report.notes,
            "VCO note.  Analysis in VCO band transition region - Band 3 Kv used with Kv = 1.5MHz/V"
            "  Analysis in VCO band transition region - Band 4 used");
  // The flags stay set, yet outside the transition region neither sentence is written and only the
  // VCO note remains.
  in.inBandTransition = 0;
  Run();
  EXPECT_EQ(report.notes, "VCO note.");
}

}  // namespace
