// The shipped chip with an integrated VCO in a transient: the run starts and settles whatever output
// divider follows the VCO outside the loop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/PLLTimeSimulation.h"
#include "analysis/SystemFrequencyHost.h"
#include "design/PLLChipData.h"
#include "library/EncChipLibManager.h"
#include "tests/analysis/HeadlessSystem.h"

namespace {

// What data/libraries/Chip5.80/Veltronic.lib.chipsrc states of the chip's VCO: 3.4 GHz at 0.5 V to
// 6.8 GHz at 2.8 V.
constexpr const char* kChip = "HVL-1560";
constexpr double kF1 = 3.4e9, kV1 = 0.5, kF2 = 6.8e9, kV2 = 2.8;

PLLManagerParts WithAnalyses() {
  PLLManagerParts parts;
  parts.frequencyAnalysis = MakeSystemFrequencyAnalysis;
  parts.timeSimulation = MakeSystemTimeSimulation;
  return parts;
}

class IntegratedVCOTransient : public ::testing::TestWithParam<int> {};

// The VCO runs from 4.0 to 4.4 GHz and the divider outside the loop gives the output; the transient
// jumps from the lowest to the highest output.
TEST_P(IntegratedVCOTransient, StartsOnTheVCOsTuningLineAndReachesTheNewFrequency) {
  const int divider = GetParam();
  SystemWorld world{WithAnalyses()};
  PLLContext design;
  design.chipLibraryFile = "Veltronic";
  design.chipKind = 0;
  design.chipName = kChip;
  EncChipLibManager library;
  ASSERT_EQ(1, library.Open("Veltronic"));
  ASSERT_EQ(1, library.ReadChip(kChip, *design.GetOrCreateChipData()));
  design.chipType.SetFromChipData(*design.GetOrCreateChipData());
  design.lockDetectType = 0;
  design.minOutputFrequency = 4.0e9 / divider;
  design.maxOutputFrequency = 4.4e9 / divider;
  design.channelSpacing = design.enteredSpacing = 1e6 / divider;
  design.referenceFrequency = design.pdFrequency = 20e6;
  design.SetFractionalN(1);
  design.modulus = 20;
  // The chip's own VCO, as the chip page stores it.
  design.vcoKind = 0;
  design.SetVCODivider(divider, 1, 1);
  design.analysisFrequency = design.timeDomainStartFrequency = design.minOutputFrequency;
  design.timeDomainNewFrequency = design.maxOutputFrequency;
  design.loopFilterType = FindLoopFilterType("CPP_2C");
  design.loopFilter.loopBandwidth = 10e3;
  design.loopFilter.phaseMargin = 45;
  design.loopFilter.designMode = LoopFilterContext::kPhaseMargin;
  design.SetResetLoopFilter(1);
  design.SetResetOtherParameters(1);
  design.freqDomainMinFrequency = 100;
  design.freqDomainMaxFrequency = 10e6;
  PLLManager& s = world.system;
  s.ApplyContext(&design);
  s.ConnectDataSources();
  // The larger prescaler keeps its output below 1 GHz for a 4.4 GHz input, as the chip page picks it.
  s.GetFullChip()->prescalerP.SetValue(8, 0);
  world.doc.GetRecalcManager()->Recalc(1);
  ASSERT_EQ(std::string::npos, world.Log().find("Error")) << world.Log();
  auto* transient = dynamic_cast<PLLTimeSimulation*>(s.FindChild("TimeDomain"));
  ASSERT_NE(nullptr, transient);
  const TimeSimulationInputs& in = transient->LastInputs();
  EXPECT_DOUBLE_EQ(4.0e9, in.startVCOFrequency);
  EXPECT_DOUBLE_EQ(4.4e9, in.newVCOFrequency);
  EXPECT_DOUBLE_EQ(divider, in.vcoToOutput);
  // The start on the line through the VCO's two points.
  const double kv = (kF2 - kF1) / (kV2 - kV1);
  VCO* vco = s.GetVCO();
  double v = 0;
  ASSERT_TRUE(vco->GetVoltageAtFrequency(4.0e9, &v));
  EXPECT_NEAR(kV1 + (4.0e9 - kF1) / kv, v, 1e-6);
  const TimeSimulationRun& run = transient->Run();
  ASSERT_GT(run.frequency.n, 1);
  EXPECT_GT(run.endTime, 0);
  // From the lowest output to the highest, ending on the tuning line at the new VCO frequency.
  EXPECT_NEAR(4.0e9 / divider, run.frequency[0], 1);
  EXPECT_NEAR(4.4e9 / divider, run.frequency[run.frequency.n - 1], 1e3);
  EXPECT_NEAR(kV1 + (4.4e9 - kF1) / kv, run.finalOutputVoltage, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(OutsideDividers, IntegratedVCOTransient, ::testing::Values(1, 2, 4));

}  // namespace
