// The frequency-domain pass on a System built from the tutorial's design: the loop gain crosses 0 dB at
// the designed bandwidth with the designed phase margin, the reference tends to its in-band level and
// the total is the power sum.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <string>

#include "analysis/FrequencyAnalysis.h"
#include "analysis/SystemFrequencyHost.h"
#include "dataflow/YADataLink.h"
#include "design/PLLContext.h"
#include "design/PLLSpecifications.h"
#include "loopfilter/LoopFilter.h"
#include "loopfilter/LoopFilterManager.h"
#include "loopfilter/LoopFilterP2C.h"
#include "models/PLLSynthChip.h"
#include "models/Prescaler.h"
#include "models/ReferenceOscillator.h"
#include "models/VCO.h"
#include "tests/analysis/HeadlessSystem.h"
#include "tests/analysis/RecordingReportSink.h"

namespace {

// Checks the frequency-domain analysis of a headless System for two loop designs, with phase
// margins of 45 and 60 degrees. SetUp pushes one design through the components, recalculates once
// and keeps pointers to the filter and the analysis that the System built. A test then either
// inspects that state or changes component settings and calls Pass, which runs the analysis again
// on a chosen grid. The results are read back as parallel arrays indexed by grid point, in linear
// power, so tests convert to dB themselves. The factory set here supplies the analysis that SetUp
// looks up as "FreqDomain".
PLLManagerParts WithFrequencyAnalysis() {
  PLLManagerParts parts;
  parts.frequencyAnalysis = MakeSystemFrequencyAnalysis;
  return parts;
}

class FrequencySystem : public ::testing::TestWithParam<double> {
 protected:
  void SetUp() override {
    // Must come first: the lines below override parts of the tutorial design.
    design.SetTutorialDesign();
    // The loop-filter manager designs the passive two-capacitor filter for 2.5 kHz and the case's margin.
    design.loopFilterType = FindLoopFilterType("CPP_2C");
    design.loopFilter.loopBandwidth = 2500;
    design.loopFilter.phaseMargin = GetParam();
    design.loopFilter.designMode = LoopFilterContext::kPhaseMargin;
    design.SetResetLoopFilter(1);
    design.SetResetOtherParameters(1);
    std::string messages;
    PLLManager& s = world.system;
    s.GetSpecifications()->ApplyContext(design);
    s.GetReference()->ApplyContext(design, messages);
    s.GetPrescaler()->ApplyContext(design, messages);
    s.GetFullChip()->ApplyContext(design, messages);
    s.GetLoopFilterManager()->ApplyContext(design, messages);
    // Only Kv is given to the VCO, not the whole design, and it is set before Recalc so that the
    // filter is designed with it.
    s.GetVCO()->kv.SetValue(design.customVCOKv, 0);
    s.ConnectDataSources();
    s.SetReportSink(&report);
    // The cast yields null both for a missing child and for one of another type, so the one
    // assertion below covers both.
    fa = dynamic_cast<FrequencyAnalysis*>(s.FindChild("FreqDomain"));
    ASSERT_NE(nullptr, fa);
    fa->ApplyContext(design);
    // SystemWorld switches automatic recalculation off, so nothing is designed until this explicit
    // call; the filter checks below depend on it.
    world.doc.GetRecalcManager()->Recalc(1);
    ASSERT_EQ(std::string::npos, world.Log().find("Error")) << world.Log();
    filter = s.GetLoopFilterManager()->GetFilter();
    // A fatal failure anywhere in SetUp makes GoogleTest skip the test body, so tests may use
    // filter and fa without checking them.
    ASSERT_NE(nullptr, dynamic_cast<LoopFilterP2C*>(filter));
    ASSERT_NEAR(2500, filter->loopBandwidth.Value(), 1e-6);
    ASSERT_NEAR(GetParam(), filter->phaseMargin.Value(), 1e-6);
  }
  // Runs the pass over a fine grid around the loop bandwidth.
  void Pass(double fmin, double fmax, double perDecade) {
    fa->minFreq.SetValue(fmin, 0);
    fa->maxFreq.SetValue(fmax, 0);
    fa->pointsPerDecade.SetValue(perDecade, 0);
    // Calls the analysis directly, without another Recalc, so what a test sets on a component just
    // before Pass has to be picked up from the component itself.
    fa->Calculate(nullptr, 1);
  }

  // Borrowed from the loop-filter manager inside world; not to be deleted here.
  LoopFilter* filter = nullptr;
  SystemWorld world{WithFrequencyAnalysis()};
  PLLContext design;
  RecordingReportSink report;
  FrequencyAnalysis* fa = nullptr;
};

TEST_P(FrequencySystem, TheAnalysisRunsAtTheDesignFrequency) {
  EXPECT_EQ(world.system.GetSpecifications()->GetDesignFrequency(), fa->GetAnalysisFrequency());
  // The dividers can only reach a grid of frequencies, so the synthesised output is compared
  // within 12.5 kHz and not exactly.
  EXPECT_NEAR(fa->GetAnalysisFrequency(), fa->GetDividerSettings().outputFrequency, 12.5e3);
  EXPECT_EQ(fa->GetAnalysisFrequency(), report.analysisFrequency);
  EXPECT_EQ(10, fa->minFreq.Value());  // 2.5 kHz / 50 = 50: the decade below
}

TEST_P(FrequencySystem, LoopGainCrossesZeroDbAtTheBandwidthWithTheDesignedMargin) {
  const double bandwidth = filter->loopBandwidth.Value();
  const double margin = filter->phaseMargin.Value();
  // One decade either side of the bandwidth, 250 Hz to 25 kHz, finely enough for interpolation
  // between neighbours.
  Pass(bandwidth / 10, bandwidth * 10, 100);
  const FrequencyPass& p = fa->Pass();
  // Stops with i as the last point before the gain falls to 1 or less; testing i + 1 first keeps
  // the index inside the array.
  int i = 0;
  while (i + 1 < p.Count() && std::abs(p.loopGain[i + 1]) > 1) ++i;
  // Fails when the gain stays above 1 up to the end of the grid, as there would be no point i + 1
  // to interpolate with.
  ASSERT_LT(i + 1, p.Count());
  // Interpolate the crossing in log |LG| against log f, and the phase linearly in log f.
  const double a = std::log(std::abs(p.loopGain[i])), b = std::log(std::abs(p.loopGain[i + 1]));
  // With a > 0 and b <= 0, t is the fraction of the step at which the log gain reaches 0. Gains of
  // 1.02 and 0.98 give a = 0.0198, b = -0.0202 and t = 0.495.
  const double t = a / (a - b);
  const double f =
      std::exp(std::log(p.frequency[i]) + t * (std::log(p.frequency[i + 1]) - std::log(p.frequency[i])));
  EXPECT_NEAR(bandwidth, f, 0.01 * bandwidth);
  // std::arg returns values from -pi to pi, so the interpolation relies on the phase not wrapping
  // between these two points.
  const double phase0 = std::arg(p.loopGain[i]), phase1 = std::arg(p.loopGain[i + 1]);
  const double phase = (phase0 + t * (phase1 - phase0)) * 180 / M_PI;
  // The 720 keeps the argument of fmod positive, since fmod takes the sign of its first argument.
  // A phase of -120 degrees gives 780, hence a margin of 60.
  const double pm = std::fmod(180 + phase + 720, 360);
  EXPECT_NEAR(margin, pm, 0.01 * margin);
}

TEST_P(FrequencySystem, ReferenceTendsToItsLevelPlus20LogNOverR) {
  ReferenceOscillator* ref = world.system.GetReference();
  ref->phaseNoise.SetModel(2);  // a point and a floor
  ref->phaseNoise.level.SetValue(-140, 0);
  ref->phaseNoise.offset.SetValue(1000, 0);
  ref->phaseNoise.floor.SetValue(-165, 0);
  ASSERT_GT(ref->LevelAt(1), -300);
  // Starts at 1 Hz, far below the 2.5 kHz bandwidth, so that point 0 shows the in-band limit.
  Pass(1, 1e6, 10);
  const FrequencyPass& p = fa->Pass();
  const DividerSettings& d = fa->GetDividerSettings();
  // In band the loop multiplies the reference phase by N/R and so its power by the square: a ratio
  // of 100 adds 40 dB.
  const double expected = ref->LevelAt(1) + 20 * std::log10(d.totalN / d.refDivider);
  EXPECT_NEAR(expected, 10 * std::log10(p.reference[0]), 0.05);
}

TEST_P(FrequencySystem, TheVCONoiseIsDividedAsAtTheAnalysisFrequency) {
  VCO* vco = world.system.GetVCO();
  vco->phaseNoise.SetModel(2);
  vco->phaseNoise.level.SetValue(-90, 0);
  vco->phaseNoise.offset.SetValue(1000, 0);
  vco->phaseNoise.floor.SetValue(-200, 0);
  // An output divider left at another band's ratio (8, 18 dB) by the VCO's own recalculation; the
  // analysis frequency's settings have none.
  vco->dividerPresent = 1;
  ASSERT_TRUE(vco->divider.SetRatio(8));
  ASSERT_EQ(1, fa->GetDividerSettings().vcoDivider);
  Pass(100, 1e5, 10);
  const FrequencyPass& p = fa->Pass();
  ASSERT_EQ(31, p.Count());  // three decades at ten points each, both ends included
  for (int i = 0; i < p.Count(); ++i) {
    const double undivided = vco->phaseNoise.LevelAt(p.frequency[i]);
    // vcoNoise is the oscillator's noise before the loop shapes it, hence the tight match even in
    // band; applying the stale ratio of 8 would put it 18 dB off.
    EXPECT_NEAR(undivided, 10 * std::log10(p.vcoNoise[i]), 1e-9) << p.frequency[i];
  }
}

TEST_P(FrequencySystem, TotalIsThePowerSumOfTheContributions) {
  Pass(10, 1e8, 50);
  const FrequencyPass& p = fa->Pass();
  // Seven decades at 50 points each, plus the end point.
  ASSERT_EQ(351, p.Count());
  for (int i = 0; i < p.Count(); ++i) {
    const double sum =
        p.vco[i] + p.reference[i] + p.chip[i] + p.sigmaDelta[i] + p.loopFilter[i] + p.prescaler[i];
    EXPECT_NEAR(sum, p.total[i], 1e-12 * sum) << p.frequency[i];
    EXPECT_TRUE(std::isfinite(p.total[i]));
  }
  // The report's table was filled from the same numbers.
  ASSERT_FALSE(report.entries.empty());
}

// True only for a link to this user whose value is 2; a link with another value does not count,
// and an empty list gives false.
bool Hears(const YADataSource& source, const YADataUser* user) {
  for (YADataLink* l = source.FirstUserLink(); l; l = l->next)
    if (l->user == user && l->value == 2) return true;
  return false;
}

TEST_P(FrequencySystem, SubscribesToEveryInputOfThePass) {
  fa->ConnectDataSources();
  PLLManager& s = world.system;
  const YADataSource* inputs[] = {s.GetVCO(),
                                  s.GetReference(),
                                  s.GetLocalOscillator(),
                                  s.GetActiveChip(),
                                  s.GetLoopFilterManager(),
                                  s.GetSpecifications(),
                                  fa->GetSettingsSource()};
  for (const YADataSource* in : inputs) EXPECT_TRUE(Hears(*in, fa));
  EXPECT_EQ(fa->GetSettingsSource(), s.GetAnalysisSettingsSource());
}

INSTANTIATE_TEST_SUITE_P(Margins, FrequencySystem, ::testing::Values(45.0, 60.0));

}  // namespace
