// What a real run hands to the results and the chirp analysis: the band-search staircase of the
// autocal pre-roll, and the regression over a ramp of known slope.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TransientTestLoop.h"
#include "analysis/ChirpAnalysis.h"
#include "analysis/RampProgram.h"
#include "analysis/TimeDomainResults.h"
#include "dataflow/YAFormattedTextResult.h"
#include "dataflow/YARealResult.h"
#include "dataflow/YAResultsSource.h"

namespace {

using namespace transient_test;

class Owner : public YAResultsSource {
 public:
  explicit Owner(YAWorkbookDocObject* doc) : YAResultsSource("TimeDomain", doc) {}
};

struct SearchCase {
  int steps, cycles, extra, alternateSteps, alternateCycles;
};

// Model 1 with eight straight bands 100 MHz apart from 1 GHz; the loop locks at 1.7 GHz in band 7.
class BandSearch : public Transient, public ::testing::WithParamInterface<SearchCase> {
 protected:
  void SetUp() override {
    Transient::SetUp();
    vco.record.Multiband = Vector<double>();
    for (int i = 0; i < 8; ++i) {
      const int at = vco.record.Multiband.n;
      vco.record.Multiband.Resize(at + 6, 0);
      vco.record.Multiband[at + 3] = 10e6;
      vco.record.Multiband[at + 4] = 1e9 + 1e8 * i;
      vco.record.Multiband[at + 5] = kV0;
    }
    vco.record.tuningLaw = VCOContext::kMultiband;
    vco.record.MultibandModel.SetTable(vco_test::Values({1, 5, 1e6}));
    vco.tuningLaw = VCO::kMultiband;
    vco.LoadTuningData(vco.record);
    vco.LoadMultibandModel(vco.record);
    vco.RebuildTuningLawOptions();
    vco.SetTuningLaw(VCO::kMultiband);
    vco.SelectBand(1.7e9, 0);
    ASSERT_EQ(vco.GetSelectedBand(), 7);
    in.nTotal = 1700;
    in.newVCOFrequency = in.targetOutputFrequency = 1.7e9;
    in.startVCOFrequency = 1.699e9;
  }
};

TEST_P(BandSearch, PreRollIsAStaircaseOfTheTrialBands) {
  const SearchCase& c = GetParam();
  AutocalTiming& a = in.autocal;
  a.active = 1;
  a.steps = c.steps;
  a.cyclesPerStep = c.cycles;
  a.extraCycles = c.extra;
  a.alternateSteps = c.alternateSteps;
  a.alternateCycles = c.alternateCycles;
  a.ComputeTime(kFpd);
  in.stopTime = a.time + 20 / kFpd;
  run.Run(in);
  // The search of model 1 for band 7 tries bands 3, 3, 5, 6 and 7.
  const int tried[5] = {3, 3, 5, 6, 7};
  double t = 0;
  ASSERT_GE(run.time.n, 2 * c.steps + 1);
  for (int i = 0; i < c.steps; ++i) {
    const int cycles =
        (i >= c.steps - c.alternateSteps ? c.alternateCycles : c.cycles) + (i == 0 ? c.extra : 0);
    const double f = 1e9 + 1e8 * tried[i];
    EXPECT_DOUBLE_EQ(run.time[2 * i], t) << i;
    EXPECT_EQ(run.frequency[2 * i], f) << i;
    EXPECT_EQ(run.idealFrequency[2 * i], f) << i;
    t += cycles / kFpd;
    EXPECT_NEAR(run.time[2 * i + 1], t, 1e-15) << i;
    EXPECT_EQ(run.frequency[2 * i + 1], f) << i;
  }
  EXPECT_NEAR(t, a.time, 1e-15);
  // The loop takes over where the search ends, from the start frequency.
  EXPECT_NEAR(run.time[2 * c.steps], a.time, 1e-15);
  EXPECT_NEAR(run.frequency[2 * c.steps], in.startVCOFrequency, 1);
  EXPECT_NEAR(run.endTime, in.stopTime, 1 / kFpd);

  // The response is scaled to what follows the search.
  CYAWorkbookDoc book{"Book"};
  Owner owner{&book};
  YARealResult r("TransientResponse", &owner, 1, 0, 0);
  ASSERT_EQ(FillTimeDomainResult(r, TimeDomainResultType::kTransientResponse, TimeDomainRunView(run, in)), 1);
  double lo = 1e300, hi = -1e300;
  for (int i = 0; i < run.time.n; ++i) {
    if (run.time[i] < a.time) continue;
    lo = std::min(lo, run.frequency[i]);
    hi = std::max(hi, run.frequency[i]);
  }
  EXPECT_TRUE(r.flags & 0x8);
  EXPECT_EQ(r.yMin, lo);
  EXPECT_EQ(r.yMax, hi);
  EXPECT_GT(lo, 1.4e9);  // the trial bands below the last one are left out
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Records, BandSearch, ::testing::Values(
    SearchCase{5, 4, 0, 0, 0},
    SearchCase{5, 4, 6, 0, 0},       // the first step waits for the extra cycles
    SearchCase{5, 4, 6, 2, 1},       // the last two steps count the alternate cycles
    SearchCase{3, 7, 0, 0, 0}));
// clang-format on

TEST_F(BandSearch, AStopTimeInsideTheSearchEndsTheRunThere) {
  AutocalTiming& a = in.autocal;
  a.active = 1;
  a.steps = 5;
  a.cyclesPerStep = 4;
  a.extraCycles = 6;
  a.ComputeTime(kFpd);
  in.stopTime = 12 / kFpd;  // the first step ends at 10 us, the second at 14 us
  run.Run(in);
  // The second step's first point is still open when the run ends, so it is not kept.
  ASSERT_EQ(run.time.n, 2);
  EXPECT_DOUBLE_EQ(run.time[1], 10 / kFpd);
  EXPECT_EQ(run.frequency[1], 1.3e9);
  EXPECT_NEAR(run.endTime, 14 / kFpd, 1e-15);
  EXPECT_EQ(run.passes, 0);
}

struct ChirpCase {
  int kind, rampNumber, skipStart;
  double stop;        // reference cycles
  double sign;        // of the analysed stage's slope
  double open, span;  // window, reference cycles
};

class RampRun : public Transient, public ::testing::WithParamInterface<ChirpCase> {};

TEST_P(RampRun, ChirpRegressionRecoversTheRampSlope) {
  const ChirpCase& c = GetParam();
  // One step of 2^8 x 1024 / 2^25 = 1/128 of the divide value every CLK1 x CLK2 = 10 reference
  // cycles: (1/128) x fPD / 10 x fPD = 781.25 MHz/s at the output.
  in.type = TimeSimulationInputs::kModulation;
  in.modulationKind = c.kind;
  in.ramp.clk1 = 1;
  in.ramp.clk2 = 10;
  in.ramp.nSteps = 200;
  in.ramp.dev = 1024;
  in.ramp.devOffset = 8;
  in.rampAnalysis = 1;
  in.rampNumber = c.rampNumber;
  in.skipStart = c.skipStart;
  in.skipEnd = 0;
  in.stopTime = c.stop / kFpd;
  const double rate = c.sign * std::ldexp(1.0, 8) * 1024 / std::ldexp(1.0, 25) * kFpd / 10 * kFpd;
  run.Run(in);
  const ChirpAnalysisInputs chirp(run, in);
  EXPECT_EQ(chirp.on, 1);
  EXPECT_DOUBLE_EQ(chirp.setChirpRate, rate);
  EXPECT_NEAR(chirp.windowStart, c.open / kFpd, 2 / kFpd);
  EXPECT_NEAR(chirp.windowEnd - chirp.windowStart, c.span / kFpd, 2 / kFpd);
  EXPECT_NEAR(run.chirp.count, c.span, 2);

  CYAWorkbookDoc book{"Book"};
  Owner owner{&book};
  YAFormattedTextResult text("RampAnalysis", &owner, 7, 0, 0);
  ASSERT_EQ(WriteChirpAnalysis(text, chirp, run.chirp), 1);
  EXPECT_NEAR(run.chirp.slope, rate, 0.005 * std::fabs(rate));  // the loop follows the staircase
  EXPECT_EQ(text.lines[2].text,
            c.sign > 0 ? "Set Chirp Rate: 781.25 Hz/us" : "Set Chirp Rate: -781.25 Hz/us");
  EXPECT_EQ(text.lines[3].text, "Results of Linear Regression:");
  // The residuals, against the line at the reference edges, stay within one step of 7.8125 kHz.
  double rms = 0, peak = 0;
  ASSERT_TRUE(run.chirp.Deviation(&rms, &peak));
  EXPECT_LT(peak, 7812.5);
  EXPECT_GT(rms, 0);
  if (c.kind != kSingleRamp) return;

  // The frequency error of a single ramp marks the analysed ramp.
  YARealResult error("FrequencyError", &owner, 2, 0, 0);
  ASSERT_EQ(FillTimeDomainResult(error, TimeDomainResultType::kFrequencyError, TimeDomainRunView(run, in)),
            1);
  ASSERT_TRUE(error.HasAttachment());
  const int first = static_cast<int>(error.attachment->words[0]);
  const int last = static_cast<int>(error.attachment->words[1]);
  ASSERT_GT(first, 0);
  ASSERT_LT(last, run.time.n);
  EXPECT_GE(run.time[first], chirp.windowStart - 1e-12);
  EXPECT_LT(run.time[first - 1], chirp.windowStart - 1e-12);
  EXPECT_GT(run.time[last], chirp.windowEnd + 1e-12);
  EXPECT_LE(run.time[last - 1], chirp.windowEnd + 1e-12);
}

// Single ramp: steps at cycles 10, 20, ...; the window opens on the cycle after step 100 and closes
// after step 201 (the continuing step). Triangle, ramp 2: the down ramp starts at cycle 2000, opens
// after its step 20 and closes when its 200 steps end at cycle 4000.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Kinds, RampRun, ::testing::Values(
    ChirpCase{kSingleRamp, 2, 100, 2200, 1, 1001, 1010},   // a single ramp is always ramp 1
    ChirpCase{kTriangle, 2, 20, 4200, -1, 2201, 1799}));
// clang-format on

}  // namespace
