// The shipped fractional-N chip in a System: a fractional-N design gets the chip's own fractional floor
// and the sigma-delta noise of its modulator order; an integer-N design of the same chip its integer
// floor and no sigma-delta noise.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/FrequencyAnalysis.h"
#include "analysis/SystemFrequencyHost.h"
#include "design/PLLContext.h"
#include "loopfilter/LoopFilterManager.h"
#include "models/PLLSynthChip.h"
#include "models/Prescaler.h"
#include "models/ReferenceOscillator.h"
#include "models/VCO.h"
#include "tests/analysis/HeadlessSystem.h"
#include "tests/analysis/RecordingReportSink.h"

namespace {

// What data/libraries/Chip5.80/Veltronic.lib.chipsrc states of the chip.
constexpr const char* kChip = "TPL-6420F";
constexpr double kIntegerFloor = -229;     // PDNoiseFloor
constexpr double kFractionalFloor = -226;  // PDNoiseFloorFrac
constexpr double kFlicker = -124;          // PD_PN10kHz
constexpr int kOrder = 3;                  // SigDeltaOrder

// 2.4 to 2.5 GHz in 1 MHz channels from a 20 MHz reference, analysed at 2.451 GHz: fractional-N at
// 20 MHz with modulus 20 (N = 122 + 11/20), or integer-N at 1 MHz (N = 2451).
struct DesignCase {
  const char* name;
  bool fractional;
  double pdFrequency;
  double n;
  double floor;
  int order;
};

PLLManagerParts WithFrequencyAnalysis() {
  PLLManagerParts parts;
  parts.frequencyAnalysis = MakeSystemFrequencyAnalysis;
  return parts;
}

class ShippedFractionalChip : public ::testing::TestWithParam<DesignCase> {
 protected:
  void SetUp() override {
    const DesignCase& c = GetParam();
    design.SetTutorialDesign();
    design.chipLibraryFile = "Veltronic";
    design.chipKind = 0;
    design.chipName = kChip;
    design.lockDetectType = 0;
    design.minOutputFrequency = 2.4e9;
    design.maxOutputFrequency = 2.5e9;
    design.channelSpacing = design.enteredSpacing = 1e6;
    design.referenceFrequency = 20e6;
    design.pdFrequency = c.pdFrequency;
    design.SetFractionalN(c.fractional ? 1 : 0);
    design.modulus = c.fractional ? 20 : 0;
    design.customVCOKv = 50e6;
    design.analysisFrequency = 2.451e9;
    design.loopFilterType = FindLoopFilterType("CPP_2C");
    design.loopFilter.loopBandwidth = 50e3;
    design.loopFilter.phaseMargin = 45;
    design.loopFilter.designMode = LoopFilterContext::kPhaseMargin;
    design.SetResetLoopFilter(1);
    design.SetResetOtherParameters(0);
    design.freqDomainMinFrequency = 100;
    design.freqDomainMaxFrequency = 10e6;
    std::string messages;
    PLLManager& s = world.system;
    s.GetSpecifications()->ApplyContext(design);
    s.GetReference()->ApplyContext(design, messages);
    s.GetPrescaler()->ApplyContext(design, messages);
    s.GetFullChip()->ApplyContext(design, messages);
    s.GetLoopFilterManager()->ApplyContext(design, messages);
    s.GetVCO()->kv.SetValue(design.customVCOKv, 0);
    s.ConnectDataSources();
    s.SetReportSink(&report);
    report.offsets = {1e3, 1e6};
    fa = dynamic_cast<FrequencyAnalysis*>(s.FindChild("FreqDomain"));
    ASSERT_NE(nullptr, fa);
    fa->ApplyContext(design);
    world.doc.GetRecalcManager()->Recalc(1);
    ASSERT_EQ(std::string::npos, world.Log().find("Error")) << world.Log();
    ASSERT_TRUE(world.libraries.messages.empty()) << world.libraries.messages.front();
    ASSERT_EQ(kChip, s.GetFullChip()->GetModelName());
    ASSERT_EQ(2u, report.entries.size());
  }

  // The chip term of the single-offset evaluation without the loop's shaping H: the floor term plus
  // the flicker coefficient over f.
  double ChipTerm(double f) const {
    const double fpd = GetParam().pdFrequency;
    const double floorTerm = std::pow(10, GetParam().floor / 10) * fpd;
    const double flicker = std::pow(10, kFlicker / 10) * fpd * fpd / 1e18 * 10000;
    return flicker / f + floorTerm;
  }

  SystemWorld world{WithFrequencyAnalysis()};
  PLLContext design;
  RecordingReportSink report;
  FrequencyAnalysis* fa = nullptr;
};

TEST_P(ShippedFractionalChip, TheChipGivesItsOwnFloorAndModulatorOrder) {
  PLLSynthChip* chip = world.system.GetFullChip();
  EXPECT_EQ(GetParam().floor, chip->GetPNFloor());
  EXPECT_EQ(GetParam().order, chip->GetSDMOrder());
  const DividerSettings& d = fa->GetDividerSettings();
  EXPECT_NEAR(GetParam().n, d.totalN, 1e-9);
}

// Well inside the 50 kHz loop the shaping is Ntot^2: the chip contribution is its own term there.
TEST_P(ShippedFractionalChip, InBandChipNoiseIsItsFloorAndFlickerTimesNSquared) {
  const PhaseNoiseEntry& e = report.entries.at(0);
  ASSERT_EQ(1e3, e.offset);
  const double expected = 10 * std::log10(ChipTerm(1e3)) + 20 * std::log10(GetParam().n);
  EXPECT_NEAR(expected, e.chip, 0.05);
}

// Both contributions share the loop's shaping H, so their ratio at one offset is the ratio of their
// source terms: c (2 sin(pi f / fPD))^(2 order - 2) with c = (2 pi)^2 / (12 fPD Ndiv^2) against the
// chip term. An integer-N design has none.
TEST_P(ShippedFractionalChip, SigmaDeltaNoiseFollowsTheModulatorOrder) {
  const PhaseNoiseEntry& e = report.entries.at(1);
  ASSERT_EQ(1e6, e.offset);
  if (!GetParam().fractional) {
    EXPECT_EQ(0.0, e.sigmaDelta);
    return;
  }
  const double f = 1e6, fpd = GetParam().pdFrequency, ndiv = GetParam().n;
  const double c = 4 * M_PI * M_PI / (12 * fpd * ndiv * ndiv);
  const double sdm = c * std::pow(2 * std::sin(M_PI * f / fpd), 2 * kOrder - 2);
  EXPECT_NEAR(10 * std::log10(sdm / ChipTerm(f)), e.sigmaDelta - e.chip, 0.01);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Designs, ShippedFractionalChip, ::testing::Values(
    DesignCase{"FractionalN", true,  20e6, 122.55, kFractionalFloor, kOrder},
    DesignCase{"IntegerN",    false, 1e6,  2451,   kIntegerFloor,    kOrder}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
