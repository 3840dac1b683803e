// Tests of the design record: defaults, copies, sub-record slots, derived values, setters and the tutorial.
#include <gtest/gtest.h>

#include <memory>

#include "design/DesignApplication.h"
#include "design/MultibandDesign.h"
#include "design/OpAmpData.h"
#include "design/OscillatorData.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/PLLContext_KDV764x.h"
#include "design/PrescalerData.h"
#include "design/TranslationLoopConfig.h"
#include "design/VCOContext.h"
#include "design/VCOShortformSource.h"

namespace {

// Pins what the default constructor leaves. The tests below start from the same record (100 to 130
// MHz, 25 kHz channels, 5 V supply), so a changed default also shifts their expected numbers.
TEST(PLLContext, DefaultsOfANewRecord) {
  PLLContext c;
  EXPECT_EQ(c.flags, 0x18u);
  EXPECT_EQ(c.analysisFlags, 0xEu);
  EXPECT_EQ(c.maxOutputFrequency, 130e6);
  EXPECT_EQ(c.minOutputFrequency, 100e6);
  EXPECT_EQ(c.channelSpacing, 25000);
  EXPECT_EQ(c.pdFrequency, 25000);
  EXPECT_EQ(c.enteredSpacing, 25000);
  EXPECT_EQ(c.referenceFrequency, 10e6);
  EXPECT_EQ(c.chargePumpSupply, 5.0);
  EXPECT_EQ(c.opAmpPositiveRail, 15);
  EXPECT_EQ(c.opAmpNegativeRail, -15);
  for (int kind : {c.chipKind, c.vcoKind, c.referenceKind, c.loKind, c.prescalerKind}) EXPECT_EQ(kind, 1);
  // The op amp differs from the other parts: 0 is neither of the kinds its own records carry,
  // which are 2 for library and 1 for custom.
  EXPECT_EQ(c.opAmpKind, 0);
  EXPECT_EQ(c.ownsSubRecords, 1);
  // A single filled slot makes the whole OR true, so this one check proves that a new record
  // starts without sub-records and callers must expect null from the getters.
  EXPECT_FALSE(c.libraryChipData || c.customChipData || c.vcoLibraryData || c.vcoCustomData ||
               c.referenceLibraryData || c.referenceCustomData || c.loLibraryData || c.loCustomData ||
               c.opAmpLibraryData || c.opAmpCustomData || c.prescalerLibraryData || c.prescalerCustomData ||
               c.multibandDesign || c.customContext || c.translationLoop || c.wizardDefaults ||
               c.vcoShortformCache);
  EXPECT_EQ(c.vcoCheckFlags, 0u);
  EXPECT_EQ(c.timeDomainNewFrequency, 150e6);
  EXPECT_EQ(c.sweepPointsPerDecade, 20);
  EXPECT_EQ(c.loopFilter.loopBandwidth, 1000);
  EXPECT_EQ(c.loopFilterType.family, -1);
  EXPECT_EQ(c.GetDesignType(), 4);  // flag 0x8, range design, integer-N
  EXPECT_EQ(c.IsNewDesign(), 0);
}

TEST(PLLContext, NewDesignTakesTheApplicationsLibraries) {
  DesignApplication app;
  app.chipLibraryFile = "Veltronic";
  app.vcoLibraryFile = "VCOs";
  app.referenceLibraryFile = "Refs";
  // The second argument adds flag 0x1 to the default 0x18, giving 0x19. The application is held by
  // address, so it has to outlive the record; here it is declared first and destroyed last.
  PLLContext c(&app, 1);
  EXPECT_EQ(c.flags, 0x19u);
  EXPECT_EQ(c.chipLibraryFile, "Veltronic");
  EXPECT_EQ(c.vcoLibraryFile, "VCOs");
  EXPECT_EQ(c.referenceLibraryFile, "Refs");
  EXPECT_EQ(c.app, &app);
  // Without an argument the record attaches itself to the running application, whose chip library
  // is expected to be empty here.
  PLLContext running;
  EXPECT_EQ(running.app, &DesignApplication::Running());
  EXPECT_TRUE(running.chipLibraryFile.empty());
}

// Both destruction orders are tried because a copy points at the same sub-records as its source:
// neither may free them while the other is alive.
TEST(PLLContext, CopySharesSubRecordsAndSurvivesEitherOrder) {
  auto source = std::make_unique<PLLContext>();
  source->vcoKind = 0;
  VCOContext* vco = source->GetOrCreateLibraryVCOData();
  source->GetOrCreateChipData()->modelName = "KSX5331";
  // The raw pointer is handed over to the record; nothing in the test deletes it.
  source->SetCustomContext(new PLLContext_KDV764x);
  source->SetTranslationLoopMode(2);
  source->loopFilter.phaseMargin = 50;

  auto copy = std::make_unique<PLLContext>(*source);
  // The copy is marked 0, yet further down it keeps the sub-records alive after the source is
  // gone. The mark therefore does not mean that a copy merely borrows them.
  EXPECT_EQ(copy->ownsSubRecords, 0);
  EXPECT_EQ(copy->GetVCOData(), vco);
  EXPECT_EQ(copy->loopFilter.phaseMargin, 50);
  copy->vcoDivider = 4;  // scalars are the copy's own
  EXPECT_EQ(source->vcoDivider, 1);
  copy->GetVCOData()->modelName = "V1";  // sub-records are shared
  EXPECT_EQ(source->GetVCOData()->modelName, "V1");

  copy.reset();
  EXPECT_EQ(source->GetVCOData()->modelName, "V1");
  EXPECT_EQ(source->GetTranslationLoopMode(), 2);

  copy = std::make_unique<PLLContext>(*source);
  source.reset();  // the source dies first: the copy still holds everything
  EXPECT_EQ(copy->GetVCOData()->modelName, "V1");
  EXPECT_EQ(copy->GetLibraryChip(), nullptr);  // chip kind is still 1
  // Reads the slot directly, because GetLibraryChip answers null while chipKind is 1 even though
  // the library record exists.
  EXPECT_EQ(copy->libraryChipData->modelName, "KSX5331");
  EXPECT_EQ(copy->GetCustomContext()->GetType(), 1);
  EXPECT_EQ(copy->GetTranslationLoopMode(), 2);
}

// Each part has a library and a custom slot, and the record's kind field only chooses which one
// the getter returns. Switching the kind back and forth must bring back the same objects, not new
// ones.
TEST(PLLContext, GetOrCreateSetsTheSlotKindAndKeepsBothSlots) {
  PLLContext c;
  EXPECT_EQ(c.GetVCOData(), nullptr);  // getters never create
  VCOContext* custom = c.GetOrCreateCustomVCOData();
  EXPECT_EQ(custom->kind, 1);
  c.vcoKind = 0;
  VCOContext* library = c.GetOrCreateLibraryVCOData();
  EXPECT_EQ(library->kind, 0);
  EXPECT_EQ(c.vcoKind, 0);  // the record's kind is not changed by creation
  EXPECT_EQ(c.GetVCOData(), library);
  c.vcoKind = 1;
  EXPECT_EQ(c.GetVCOData(), custom);
  c.vcoKind = 0;
  EXPECT_EQ(c.GetVCOData(), library);
  // A kind that names neither slot yields null, although both records still exist.
  c.vcoKind = 5;
  EXPECT_EQ(c.GetVCOData(), nullptr);

  EXPECT_EQ(c.GetOrCreateLibraryReferenceData()->kind, 0);
  EXPECT_EQ(c.GetOrCreateCustomReferenceData()->kind, 1);
  EXPECT_EQ(c.GetOrCreateLibraryLOData()->kind, 0);
  EXPECT_EQ(c.GetOrCreateCustomLOData()->kind, 1);
  // The library op amp is kind 2, where the other library records are kind 0.
  EXPECT_EQ(c.GetOrCreateLibraryOpAmpData()->kind, 2);
  OpAmpData* opAmp = c.GetOrCreateCustomOpAmpData();
  EXPECT_EQ(opAmp->kind, 1);
  EXPECT_EQ(opAmp->modelName, "custom");
  // The name "custom" is given at creation only. A second call returns the existing record, so a
  // changed name must survive it.
  opAmp->modelName = "mine";
  EXPECT_EQ(c.GetOrCreateCustomOpAmpData()->modelName, "mine");
  // This fills the library slot, with recordKind 0, even though chipKind is still 1. That is why
  // GetCustomChipData stays null at the end of the test.
  EXPECT_EQ(c.GetOrCreateChipData()->recordKind, 0);

  // The prescaler has one creating method for both slots and goes by prescalerKind: 1 makes a
  // custom record, 0 a library record, and another value such as 3 creates nothing and returns
  // null.
  EXPECT_EQ(c.GetOrCreatePrescalerData()->kind, 1);  // prescalerKind 1
  c.prescalerKind = 0;
  EXPECT_EQ(c.GetOrCreatePrescalerData()->kind, 0);
  c.prescalerKind = 3;
  EXPECT_EQ(c.GetOrCreatePrescalerData(), nullptr);
  EXPECT_EQ(c.GetCustomChipData(), nullptr);
}

TEST(PLLContext, IntegratedVCOOfTheChip) {
  PLLContext c;
  c.chipKind = 0;
  PLLChipData* chip = c.GetOrCreateChipData();
  chip->modelName = "KSX5331";
  chip->RX.SetValue(75);
  EXPECT_FALSE(c.HasChipIntegratedVCO());
  EXPECT_EQ(c.GetChipModelName(), "KSX5331");
  EXPECT_EQ(c.GetChipRX(), 75);

  // Creating the VCO on the chip record is enough to switch the design over to it; no field of the
  // design record is set for this.
  VCOContext& integrated = chip->GetOrCreateIntegratedVCO();
  EXPECT_TRUE(c.UsesIntegratedVCO());
  EXPECT_EQ(c.GetIntegratedVCO(), &integrated);
  // While the chip's VCO is in use it stands in for the library VCO, so the call hands out the
  // chip's object and leaves the library slot empty.
  EXPECT_EQ(c.GetOrCreateLibraryVCOData(), &integrated);
  EXPECT_EQ(c.vcoLibraryData, nullptr);  // nothing was created
  EXPECT_FALSE(c.ChipIntegratedVCOHasDivider());
  integrated.DividerN.SetValue(2);
  EXPECT_TRUE(c.ChipIntegratedVCOHasDivider());

  // Disabling the option separates two questions: the chip still has an integrated VCO, but the
  // design no longer uses it, and GetIntegratedVCO returns null.
  chip->EnableOption(PLLContext::kIntegratedVCODisabled, true);
  EXPECT_FALSE(c.UsesIntegratedVCO());
  EXPECT_TRUE(c.HasChipIntegratedVCO());
  EXPECT_EQ(c.GetIntegratedVCO(), nullptr);
  c.vcoKind = 0;
  VCOContext* library = c.GetOrCreateLibraryVCOData();
  EXPECT_NE(library, &integrated);
  // The integrated VCO has had DividerN 2 since above, so false here shows that the new library
  // record is asked and not the chip's VCO.
  EXPECT_FALSE(c.LibraryVCOHasDivider());
  library->DividerN.SetValue(4);
  EXPECT_TRUE(c.LibraryVCOHasDivider());

  // The chip record with RX 75 is still in its slot, but with chipKind 1 it no longer answers: the
  // name becomes "custom" and RX reads 0. With kind 2 even the name is empty.
  c.chipKind = 1;
  EXPECT_EQ(c.GetChipModelName(), "custom");
  EXPECT_EQ(c.GetChipRX(), 0);
  EXPECT_FALSE(c.HasChipIntegratedVCO());
  EXPECT_EQ(c.GetLibraryChip(), nullptr);
  c.chipKind = 2;
  EXPECT_EQ(c.GetChipModelName(), "");
}

// The first six fields are inputs and the last three the expected results. Rows are filled by
// position, so a reordered field changes the meaning of each row.
struct InputRangeRow {
  bool prescaler;
  int prescalerKind;
  int ratio;
  int feedbackPath;
  int legacyLoop;
  double lo;
  double max, min, divider;
};

class ChipInputRange : public testing::TestWithParam<InputRangeRow> {};

// With prescaler ratio 2 and path divider 3 the division is 6, so 130 MHz becomes 21.67 MHz. With
// the prescaler off its ratio is ignored, and a prescaler of kind 0 without a library record
// counts as 1. In the legacy loop the 50 MHz LO turns 130 and 100 MHz into 80 and 50 MHz.
TEST_P(ChipInputRange, FollowsTheFeedbackDivision) {
  const InputRangeRow& row = GetParam();
  PLLContext c;
  c.SetExternalPrescaler(row.prescaler);
  c.prescalerKind = row.prescalerKind;
  c.prescalerRatio = row.ratio;
  c.feedbackPathDivider = row.feedbackPath;
  c.legacyTranslationLoop = row.legacyLoop;
  c.loFrequency = row.lo;
  double max = 0, min = 0, divider = 0;
  c.GetChipInputFrequencyRange(&max, &min, &divider);
  // The expected frequencies are rounded to a tenth of a hertz, hence the tolerance of 1 Hz. The
  // divider is a whole number and is compared exactly.
  EXPECT_NEAR(max, row.max, 1);
  EXPECT_NEAR(min, row.min, 1);
  EXPECT_EQ(divider, row.divider);
  // The legacy row reports divider 1 despite ratio 4 and path divider 3, so GetFeedbackDivider is
  // compared only for the rows without that loop.
  if (!row.legacyLoop) {
    EXPECT_EQ(c.GetFeedbackDivider(), row.divider);
  }
}

// 130 and 100 MHz divided by the prescaler ratio times the feedback-path divider; a legacy
// translation loop subtracts the LO instead.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, ChipInputRange, testing::Values(
    InputRangeRow{false, 1, 2, 1, 0, 0,    130e6,        100e6,        1},
    InputRangeRow{true,  1, 2, 3, 0, 0,    21.6666667e6, 16.6666667e6, 6},
    InputRangeRow{true,  0, 2, 1, 0, 0,    130e6,        100e6,        1},   // no library record
    InputRangeRow{false, 1, 2, 3, 0, 0,    43.3333333e6, 33.3333333e6, 3},
    InputRangeRow{true,  1, 4, 3, 1, 50e6, 80e6,         50e6,         1}));
// clang-format on

TEST(PLLContext, VCOFrequenciesAndDividerSetters) {
  PLLContext c;
  c.vcoDivider = 4;
  // Mode 1 makes the divider count: the output range of 100 to 130 MHz times 4 gives 400 to 520
  // MHz, with the centre at 460 MHz. In mode 0 the stored 4 has no effect.
  c.vcoDividerMode = 1;
  EXPECT_EQ(c.GetMaxVCOFrequency(), 520e6);
  EXPECT_EQ(c.GetMinVCOFrequency(), 400e6);
  EXPECT_EQ(c.GetVCOCentreFrequency(), 460e6);
  c.vcoDividerMode = 0;
  EXPECT_EQ(c.GetMaxVCOFrequency(), 130e6);
  c.vcoMultiplier = 2;  // without a divider bit the multiplier does not apply
  EXPECT_EQ(c.GetMaxVCOFrequency(), 130e6);

  Slist<FreqBand> bands;
  bands.Append(new FreqBand);
  // The mode is a set of bits: 0x1 for a divider inside the loop, 0x2 for one outside, 0x4 for
  // multiband. The second argument picks the place, so 1 gives 4 + 2 = 6 and 0 gives 4 + 1 = 5.
  c.SetMultibandDesign(bands, 1);
  EXPECT_EQ(c.vcoDividerMode, 6u);
  ASSERT_TRUE(c.HasMultibandDesign());
  EXPECT_EQ(c.multibandDesign->count, 1);
  c.SetMultibandDesign(bands, 0);
  EXPECT_EQ(c.vcoDividerMode, 5u);
  // Arguments are the divider, whether it lies outside the loop, and the multiplier. The mode
  // falls from 5 to 2, so the multiband bit goes together with the bands.
  c.SetVCODivider(8, 1, 2);  // deletes the bands first
  EXPECT_EQ(c.multibandDesign, nullptr);
  EXPECT_EQ(c.vcoDividerMode, 2u);
  EXPECT_EQ(c.GetMaxVCOFrequency(), 520e6);  // 8 × 130 MHz / 2
  EXPECT_TRUE(c.IsVCODividerOutsideLoop());
  c.SetVCODivider(2, 0, 1);
  EXPECT_EQ(c.vcoDividerMode, 1u);
  EXPECT_TRUE(c.HasVCODivider());

  // The same list is passed again after the record has dropped its multiband design, so dropping
  // it must leave the caller's list usable.
  c.SetMultibandDesign(bands, 0);
  // A feedback-path divider displaces the VCO divider: the setter removes the bands, clears the
  // mode and puts divider and multiplier back to 1, so no old division is left in the frequency
  // calculation.
  c.SetFeedbackPathDivider(3);
  EXPECT_EQ(c.multibandDesign, nullptr);
  EXPECT_EQ(c.vcoDividerMode, 0u);
  EXPECT_EQ(c.vcoDivider, 1);
  EXPECT_EQ(c.vcoMultiplier, 1);
  EXPECT_TRUE(c.HasFeedbackPathDivider());
  EXPECT_TRUE(c.HasFeedbackDivision());
  c.SetMultibandDesign(bands, 1);
  c.ClearMultibandDesign();
  EXPECT_FALSE(c.HasMultibandDesign());
  EXPECT_EQ(c.vcoDividerMode, 0u);
}

// A passive filter tunes from 0 V to the charge pump supply, an active one between the op amp
// rails. Centre and required Kv start at 0 V or at the negative rail, whichever is higher.
TEST(PLLContext, TuningVoltages) {
  PLLContext c;
  EXPECT_EQ(c.GetMinTuningVoltage(), 0);
  EXPECT_EQ(c.GetMaxTuningVoltage(), 5);
  EXPECT_EQ(c.GetTuningVoltageCentre(), 2.5);
  EXPECT_EQ(c.GetRequiredKv(), 30e6 / 5);  // (130 - 100 MHz) / 5 V
  c.loopFilterType.active = 1;
  EXPECT_EQ(c.GetMinTuningVoltage(), -15);
  EXPECT_EQ(c.GetMaxTuningVoltage(), 15);
  EXPECT_EQ(c.GetTuningVoltageCentre(), 7.5);
  EXPECT_EQ(c.GetRequiredKv(), 2e6);  // from 0 V, not from the negative rail
  // With a negative rail of 2 V the usable span is 2 to 15 V: the centre is 17 / 2 = 8.5 V and the
  // Kv is 30 MHz over 13 V.
  c.opAmpNegativeRail = 2;
  EXPECT_EQ(c.GetTuningVoltageCentre(), 8.5);
  EXPECT_EQ(c.GetRequiredKv(), 30e6 / 13);
  // A fixed frequency needs no tuning range, so the required Kv is 0 although the rails still
  // leave a span.
  c.SetFixedFrequency(1);
  EXPECT_EQ(c.GetRequiredKv(), 0);
  EXPECT_EQ(c.GetTuningVoltageAtMaxFrequency(), 0);  // no VCO record
}

// Rails that leave no span (or a reversed one) propose no Kv at all.
TEST(PLLContext, RequiredKvWithoutATuningSpanIsZero) {
  PLLContext c;
  c.loopFilterType.active = 1;
  for (double rails : {2.0, 3.0}) {
    c.opAmpPositiveRail = 2;
    // The loop value goes to the negative rail against a positive rail of 2 V. The span is then 0
    // V or -1 V, where a plain division would give infinity or a Kv of -30 MHz/V.
    c.opAmpNegativeRail = rails;
    EXPECT_EQ(c.GetRequiredKv(), 0) << rails;
  }
  // The same rule on the passive path, where a supply of 0 V leaves no span.
  c.loopFilterType.active = 0;
  c.chargePumpSupply = 0;
  EXPECT_EQ(c.GetRequiredKv(), 0);
}

// The fields are the channel spacing, the band limits, the requested frequency and the expected
// channel, in the order the rows use.
struct ChannelRow {
  double spacing, min, max, f, expected;
};

class NearestChannel : public testing::TestWithParam<ChannelRow> {};

TEST_P(NearestChannel, CountsChannelsFromZero) {
  const ChannelRow& row = GetParam();
  PLLContext c;
  c.channelSpacing = row.spacing;
  c.minOutputFrequency = row.min;
  c.maxOutputFrequency = row.max;
  EXPECT_NEAR(c.NearestChannelFrequency(row.f), row.expected, 1e-3);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, NearestChannel, testing::Values(
    ChannelRow{25e3, 100e6,     130e6, 115.0123e6, 115.0e6},
    ChannelRow{25e3, 100e6,     130e6, 115.0125e6, 115.025e6},
    ChannelRow{25e3, 100e6,     130e6, 90e6,       100e6},
    ChannelRow{25e3, 100e6,     130e6, 1e9,        130e6},
    ChannelRow{30e3, 100e6,     130e6, 100e6,      100.02e6},     // 3334 × 30 kHz
    ChannelRow{30e3, 100e6,     130.01e6, 130.01e6, 129.99e6},    // 4334 × 30 kHz lies above
    ChannelRow{30e3, 100.005e6, 100.01e6, 100.007e6, 100.005e6})); // no channel inside: the minimum
// clang-format on

struct AnalysisRangeRow {
  double bandwidth, min;
};

class AnalysisRange : public testing::TestWithParam<AnalysisRangeRow> {};

// 5000 / 50 + 0.01 = 100.01 falls in the decade of 100, while 4999 gives 99.99 and drops to 10.
// The added 0.01 also keeps the logarithm defined for a bandwidth of 0, where the result is 0.01.
TEST_P(AnalysisRange, DecadeBelowAFiftiethOfTheBandwidth) {
  PLLContext c;
  c.SetFrequencyDomainRangeForBandwidth(GetParam().bandwidth);
  EXPECT_DOUBLE_EQ(c.freqDomainMinFrequency, GetParam().min);
  // The upper end stays at 100 MHz whatever the bandwidth; only the lower end follows it.
  EXPECT_EQ(c.freqDomainMaxFrequency, 1e8);
}

// 10^floor(log10(|B / 50| + 0.01)), at most 1000.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, AnalysisRange, testing::Values(
    AnalysisRangeRow{20e3,  100},
    AnalysisRangeRow{200e3, 1000},
    AnalysisRangeRow{1e8,   1000},
    AnalysisRangeRow{4999,  10},
    AnalysisRangeRow{5000,  100},
    AnalysisRangeRow{-20e3, 100},
    AnalysisRangeRow{0,     0.01}));
// clang-format on

TEST(PLLContext, DesignTypeAndOptionBits) {
  PLLContext c;
  // The checks read the designType field itself, without calling GetDesignType, so each setter has
  // to refresh it: from 4 to 6, then 7, then 2 once the flag word is replaced.
  c.SetFractionalN(1);
  EXPECT_EQ(c.designType, 6);
  c.SetFixedFrequency(1);
  EXPECT_EQ(c.designType, 7);
  c.SetFlagWord(0x1);
  EXPECT_EQ(c.designType, 2);
  EXPECT_EQ(c.IsPDFrequencyEntry(), 0);

  // The result is 0 when the defaults had to be put in, here by adding 0x10 to 0x1, and 1 when the
  // flag word already had them.
  EXPECT_EQ(c.EnsureRangeDefaults(), 0);
  EXPECT_EQ(c.flags, 0x11u);  // 0x8 is not touched
  EXPECT_FALSE(c.IsFractionalN());
  c.SetFlagWord(0x18);
  EXPECT_EQ(c.EnsureRangeDefaults(), 1);

  // A bit that none of the setters below handles. It must come through them unchanged, which shows
  // that they alter only their own bits in the shared flag word.
  const std::uint32_t preserved = 0x40000000;
  c.flags |= preserved;
  c.SetNDAChip(1);
  c.SetVantoVCO(1);
  c.SetTimeDomainDisabled(1);
  c.SetLowBandwidthChanged(1);
  EXPECT_EQ(c.flags, 0x18u | preserved | 0x10000000 | 0x80000 | 0x10000 | 0x1000);
  c.SetVantoVCO(0);
  EXPECT_EQ(c.IsVantoVCO(), 0);
  EXPECT_EQ(c.IsNDAChip(), 1);

  // SetResetAll handles just the three bits 0xE. Clearing them leaves 0, the two analysis switches
  // then make 0x21, and setting them again gives 0x21 + 0xE = 0x2F with the switches kept.
  c.SetResetAll(0);
  EXPECT_EQ(c.analysisFlags, 0u);
  c.SetJitterIntegrationEnabled(1);
  c.SetModulationEnabled(1);
  EXPECT_EQ(c.analysisFlags, 0x21u);
  c.SetResetAll(1);
  EXPECT_EQ(c.analysisFlags, 0x2Fu);

  c.pdOutputType = 3;
  EXPECT_TRUE(c.IsDifferentialPD());
  c.pdOutputType = 2;
  EXPECT_FALSE(c.IsDifferentialPD());
  c.SetConfigMarks(true, false);
  EXPECT_EQ(c.configMarks, 1);
  c.SetExactFrequencyMode(1, 1e6, 5);
  // Switching the mode off has to clear the modulus too, so that a later calculation cannot pick
  // up the value from the earlier call.
  c.SetExactFrequencyMode(0, 0, 0);
  EXPECT_EQ(c.exactFrequencyMode + c.exactModulus, 0);
}

// Once a translation loop configuration exists, its mode decides whether the reference is fixed;
// flag 0x2 decides only without one. The test keeps flag and mode in disagreement to show which of
// them answers.
TEST(PLLContext, TranslationLoopModeAndReference) {
  PLLContext c;
  EXPECT_TRUE(c.HasLockedReferenceMode());
  c.SetReferenceFixed(1);
  c.SetTranslationLoopMode(2);
  ASSERT_NE(c.GetTranslationLoopConfig(), nullptr);
  EXPECT_TRUE(c.IsTranslationLoop());
  EXPECT_FALSE(c.HasLockedReferenceMode());
  EXPECT_FALSE(c.IsReferenceFixed());   // the configuration answers, not flag 0x2
  EXPECT_FALSE(c.HasReferenceRange());  // flag 0x2 set
  // HasReferenceRange needs both a suitable mode and a cleared flag 0x2, so the same mode 2 now
  // answers true.
  c.SetReferenceFixed(0);
  EXPECT_TRUE(c.HasReferenceRange());
  // The reference range is taken from the configuration's pdRange; element 1 of the output array
  // receives the upper end.
  c.GetTranslationLoopConfig()->pdRange = Interval(1e6, 2e6);
  double range[2] = {0, 0};
  c.GetReferenceRange(range);
  EXPECT_EQ(range[1], 2e6);

  // In mode 3 the reference counts as fixed although flag 0x2 was cleared above.
  c.SetTranslationLoopMode(3);
  EXPECT_EQ(c.GetTranslationLoopMode(), 3);
  EXPECT_TRUE(c.IsReferenceFixed());
  EXPECT_TRUE(c.HasLockedReferenceMode());

  // Mode 0 means no translation loop, so the configuration is removed and not kept with a mode of
  // 0.
  c.SetTranslationLoopMode(0);
  EXPECT_EQ(c.GetTranslationLoopMode(), 0);
  EXPECT_EQ(c.translationLoop, nullptr);
  EXPECT_FALSE(c.IsReferenceFixed());  // back to flag 0x2
  c.SetReferenceFixed(1);
  EXPECT_TRUE(c.IsReferenceFixed());

  TranslationLoopConfig source;
  source.SetModeOnly(4);
  c.CopyTranslationLoopConfig(&source);
  // Changing the source afterwards must not reach the record, which keeps mode 4: the
  // configuration is duplicated here, unlike the sub-records that copied designs share. A null
  // source removes it.
  source.SetModeOnly(1);
  EXPECT_EQ(c.GetTranslationLoopMode(), 4);
  c.CopyTranslationLoopConfig(nullptr);
  EXPECT_EQ(c.translationLoop, nullptr);
}

TEST(PLLContext, ChipNameAndSpecialContext) {
  PLLContext c;
  EXPECT_FALSE(c.IsChipChanged());  // both names empty
  c.SetChipName("ksx5331");
  EXPECT_TRUE(c.IsChipChanged());  // case-sensitive
  // The fill name now equals the text passed to SetChipName, so the true result after
  // SetNewDesign(1) comes from the new-design flag: a new design counts as changed whatever the
  // names are.
  c.chipNameAtFill = "ksx5331";
  c.SetNewDesign(1);
  EXPECT_TRUE(c.IsChipChanged());
  // An unknown name is reported by 0 and leaves type code 0, so no type of an earlier chip
  // remains.
  EXPECT_EQ(c.SetChipName("not a part"), 0);
  EXPECT_EQ(c.chipType.GetCode(), 0);

  EXPECT_EQ(c.GetCustomContextFlag(), 0);
  c.SetCustomContext(new PLLContext_KDV764x);
  EXPECT_EQ(c.GetCustomContextFlag(), 1);
  c.SetCustomContext(nullptr);
  EXPECT_EQ(c.GetCustomContext(), nullptr);
}

TEST(PLLContext, TutorialDesignOnADefaultRecord) {
  PLLContext c;
  // Both fields are moved off the tutorial's values first, so the checks below prove that the
  // tutorial writes them and does not just find them right.
  c.timeDomainNewFrequency = 1;
  c.loKind = 0;
  int result = c.SetTutorialDesign();
  // Either result is accepted; the fields checked below must hold in both cases.
  EXPECT_TRUE(result == 0 || result == 1);
  EXPECT_EQ(c.flags & 0x1, 0x1u);
  EXPECT_EQ(c.tutorialDataLoaded, 1);
  EXPECT_EQ(c.referenceLibraryFile, "User");
  EXPECT_EQ(c.vcoLibraryFile, "User");
  EXPECT_EQ(c.chipLibraryFile, "Veltronic");
  EXPECT_EQ(c.chipName, "KSX5331");
  // The chip's type by its name, as a record filled from an open design has it.
  EXPECT_EQ(c.chipType.GetCode(), 7);
  EXPECT_EQ(c.chipKind, 0);
  EXPECT_EQ(c.lockDetectType, 2);
  EXPECT_EQ(c.customVCOKv, 12e6);
  EXPECT_EQ(c.pdFrequency, 25000);
  EXPECT_EQ(c.timeDomainNewFrequency, 130e6);
  EXPECT_EQ(c.loKind, 1);
  EXPECT_EQ(c.loopFilter.loopBandwidth, 2500);
  EXPECT_EQ(c.loopFilter.phaseMargin, 45);
  EXPECT_EQ(c.loopFilter.pole2Present, 1);
  EXPECT_EQ(c.loopFilter.pole2, 75000);
}

// Each check compares its fields with the tutorial's values, writes those that differ and returns
// 0, or returns 1 when there is nothing to correct. Calling it twice shows that the first call
// repaired everything it tests.
TEST(PLLContext, TutorialChecksWriteOnceThenHold) {
  PLLContext c;
  c.maxOutputFrequency = 140e6;
  c.SetReferenceFixed(1);
  c.SetExternalPrescaler(1);
  c.referenceFrequency = 13e6;
  c.vcoKind = 0;
  EXPECT_EQ(c.CheckTutorialFrequencies(), 0);
  EXPECT_EQ(c.CheckTutorialFrequencies(), 1);
  // The mask includes flag 0x2, which SetReferenceFixed(1) set above, so the frequency check has
  // to clear flags as well as write frequencies.
  EXPECT_EQ(c.flags & 0x402, 0u);
  EXPECT_EQ(c.CheckTutorialChip(), 0);
  EXPECT_EQ(c.CheckTutorialChip(), 1);
  EXPECT_EQ(c.CheckTutorialVCO(), 0);
  EXPECT_EQ(c.CheckTutorialVCO(), 1);
  c.referenceKind = 0;
  EXPECT_EQ(c.CheckTutorialReference(), 0);
  EXPECT_EQ(c.CheckTutorialReference(), 1);
  EXPECT_EQ(c.referenceLibraryFile, "User");
  // Disturbing the record after a passed check makes it return 0 again: the comparison is made
  // anew on each call and no earlier success is remembered.
  c.lockDetectFilter = 1;
  c.lockDetectType = 1;
  EXPECT_EQ(c.CheckTutorialChip(), 0);
  EXPECT_EQ(c.lockDetectFilter, 0);
}

TEST(PLLContext, TutorialFilterTypeTakesTheLastMatch) {
  LoopFilterType a;
  a.name = "TutorialA";
  a.family = 1;
  a.pdOutputType = 0;
  a.speedupType = 0;
  a.poles = 2;
  // Differs from the tutorial's filter in the number of poles alone, as activeType below does in
  // being active. Both are appended after b, so a search that ignored either field would end on
  // the wrong type.
  LoopFilterType wrongOrder = a;
  wrongOrder.name = "TutorialThird";
  wrongOrder.poles = 3;
  // Differs from a only in name, subtype and description, which the search does not compare. Both
  // types match, and b wins because it comes later in the list.
  LoopFilterType b = a;
  b.name = "TutorialB";
  b.subtype = 7;
  b.description = "two capacitors";
  LoopFilterType activeType = a;
  activeType.name = "TutorialActive";
  activeType.active = 1;
  // The braced list holds temporary copies that end with the loop, so the type list must not keep
  // references to them. Nothing here removes the entries again, so tests that run later in the
  // same process still see them.
  for (const LoopFilterType& t : {a, b, wrongOrder, activeType}) AppendLoopFilterType(t);

  PLLContext c;
  EXPECT_EQ(c.CheckTutorialLoopFilterType(), 0);
  EXPECT_EQ(c.loopFilterType.name, "TutorialB");
  EXPECT_EQ(c.loopFilterType.subtype, 7);
  EXPECT_EQ(c.loopFilterType.description, "two capacitors");
  EXPECT_EQ(c.CheckTutorialLoopFilterType(), 1);
  c.speedupType = 1;  // nothing matches: the type stays, the result is 0
  EXPECT_EQ(c.CheckTutorialLoopFilterType(), 0);
  EXPECT_EQ(c.loopFilterType.name, "TutorialB");
}

// The catalogue's list type is library/'s and stays incomplete here: the fake hands out lists
// that only stand for themselves (never looked into), each with its own use count.
class FakeCatalogue : public VCOShortformSource {
 public:
  std::shared_ptr<VCOShortformSelList> BuildList(PLLContext& design) override {
    lastDesign = &design;
    // A null list is how a catalogue reports that no VCO suits the design.
    if (!suitable) return nullptr;
    auto owner = std::make_shared<int>(0);
    // This shared_ptr uses the count of the int but carries a pointer of the list type. When the
    // last owner lets go, the int is deleted, so the incomplete list type never has to be
    // destroyed.
    built = std::shared_ptr<VCOShortformSelList>(owner, reinterpret_cast<VCOShortformSelList*>(owner.get()));
    return built;
  }
  bool suitable = false;
  PLLContext* lastDesign = nullptr;
  // A second owner beside the record's cache: a list lives until both have let go of it.
  std::shared_ptr<VCOShortformSelList> built;
};

TEST(PLLContext, VCOCatalogueCacheIsReplacedOrDropped) {
  PLLContext c;
  EXPECT_EQ(c.BuildVCOShortformCache(), 0);  // no catalogue registered
  FakeCatalogue catalogue;
  // SetCurrent returns the previous source. It is put back at the end, because the fake lives on
  // this test's stack and must not stay registered after it.
  VCOShortformSource* before = VCOShortformSource::SetCurrent(&catalogue);
  catalogue.suitable = true;
  EXPECT_EQ(c.BuildVCOShortformCache(), 1);
  EXPECT_EQ(catalogue.lastDesign, &c);
  EXPECT_EQ(c.vcoShortformCache, catalogue.built);
  // A weak pointer watches the first list without keeping it alive.
  std::weak_ptr<VCOShortformSelList> first = catalogue.built;
  // The second build replaces the list both in the fake and in the record, the two owners of the
  // first one, so that one expires.
  EXPECT_EQ(c.BuildVCOShortformCache(), 1);
  // Leaves the record's cache as the sole owner of the second list.
  catalogue.built.reset();
  EXPECT_TRUE(first.expired());  // the earlier cache was released
  catalogue.suitable = false;    // a build that finds no VCO leaves no cache at all
  EXPECT_EQ(c.BuildVCOShortformCache(), 0);
  EXPECT_EQ(c.vcoShortformCache, nullptr);
  catalogue.suitable = true;
  c.BuildVCOShortformCache();
  c.ClearVCOShortformCache();
  EXPECT_EQ(c.vcoShortformCache, nullptr);
  VCOShortformSource::SetCurrent(before);
}

}  // namespace
