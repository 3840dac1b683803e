// Tests of VCOContext: ranges and tuning voltage per law, output dividers, bands, halves, copies and the
// design check.
#include <gtest/gtest.h>

#include "design/PLLContext.h"
#include "design/VCOContext.h"

namespace {

// Builds small VCOContext records with known tuning data, asks them for ranges, voltages, dividers
// and bands, and compares the answers with values worked out by hand. Helpers set up the record
// for one tuning law, and the parameterized cases pair such a record or its inputs with the
// expected answer. Frequencies are in Hz, and tuning tables are flat lists that alternate volts
// and hertz. Several tests preload an output with a marker such as -99 or -7 to show whether a
// failed call wrote it. Steps within one test often build on the state left by earlier ones, so
// their order matters.
Vector<double> Numbers(std::initializer_list<double> values) {
  Vector<double> v(static_cast<int>(values.size()));
  int i = 0;
  for (double x : values) v[i++] = x;
  return v;
}

// The table lists voltage and frequency in pairs: {0, 1e9, 3, 1.5e9} is 0 V at 1 GHz and 3 V at
// 1.5 GHz. Limits of 0 mean that none are given, and the band is then judged by its table.
VCOContext::VCOTuningBand Band(const char* name, double fmin, double fmax,
                               std::initializer_list<double> table) {
  VCOContext::VCOTuningBand b;
  b.name = name;
  b.BandFmin = fmin;
  b.BandFmax = fmax;
  b.table = Numbers(table);
  return b;
}

void SetBands(VCOContext& vco, std::initializer_list<VCOContext::VCOTuningBand> bands) {
  // The size must be set first because the loop writes by index. A second call on the same record
  // replaces the earlier set, which the band selection test relies on.
  vco.TuningBands.dimension(static_cast<int>(bands.size()));
  int i = 0;
  for (const VCOContext::VCOTuningBand& b : bands) vco.TuningBands[i++] = b;
}

// A two-point VCO from (0 V, 100 MHz) to (5 V, 200 MHz) whose limits are not given.
VCOContext TwoPoint(int law) {
  VCOContext vco(nullptr);
  vco.tuningLaw = law;
  vco.V1.SetValue(0);
  vco.V2.SetValue(5);
  vco.F1.SetValue(100e6);
  vco.F2.SetValue(200e6);
  // This slope differs on purpose from the 20 MHz/V of the line through the points, so the laws
  // can be told apart: at 175 MHz law 3 gives (175 - 87.5) / 25 = 3.5 V, where the line would give
  // 3.75 V.
  vco.Kv.SetValue(25e6);
  // Limits left at their reset value of 0 count as given, so both are unset here to let F1 and F2
  // decide the range.
  vco.Fmin.SetUnset(true);
  vco.Fmax.SetUnset(true);
  return vco;
}

// F1 and F2 keep their reset values, which is why a table from 50 to 300 MHz still reports a range
// of 100 to 200 MHz.
VCOContext Table(std::initializer_list<double> table) {
  VCOContext vco(nullptr);
  vco.tuningLaw = VCOContext::kTable;
  vco.TuningTable = Numbers(table);
  return vco;
}

// A multi-band VCO from 0.5 to 3 GHz over its polynomial list, without tuning bands.
VCOContext Multiband(std::initializer_list<double> numbers) {
  VCOContext vco(nullptr);
  vco.tuningLaw = VCOContext::kMultiband;
  // The first number picks the form of the list. Other than 0, each band takes six numbers, three
  // voltage and frequency pairs; with 0, the last three of the six are slope, frequency and
  // voltage.
  vco.Multiband = Numbers(numbers);
  vco.Fmin.SetValue(0.5e9);
  vco.Fmax.SetValue(3e9);
  return vco;
}

TEST(VCOContext, ResetRecord) {
  VCOContext vco(nullptr);
  EXPECT_EQ(vco.kind, 1);
  EXPECT_EQ(vco.tuningLaw, 0);
  EXPECT_EQ(vco.Kv.value, 1e7);
  EXPECT_EQ(vco.F2.value, 2e8);
  EXPECT_TRUE(vco.DividerN.IsNotUsed());
  EXPECT_EQ(vco.LextNom.value, 1e-9);
  EXPECT_EQ(vco.SlewRate, 1e9);
  EXPECT_EQ(vco.phaseNoise.floor.value, -160);
  // Defaulted limits count as given.
  EXPECT_EQ(vco.GetMinFrequency(), 0);
  EXPECT_EQ(vco.GetMaxFrequency(), 0);
  // Only the unset mark changes, not the stored 0, yet the maximum moves from 0 to the open-ended
  // 1e12 Hz.
  vco.Fmax.SetUnset(true);
  EXPECT_EQ(vco.GetMaxFrequency(), 1e12);
}

// One record, the frequency asked for and the expected outcome. The voltage v is ignored when ok
// is false, so those cases simply carry 0.
struct VoltageCase {
  const char* name;
  VCOContext vco;
  double f;
  bool ok;
  double v;
};

class TuningVoltage : public ::testing::TestWithParam<VoltageCase> {};

TEST_P(TuningVoltage, PerLaw) {
  const VoltageCase& c = GetParam();
  double v = -99;
  EXPECT_EQ(c.vco.TuningVoltageAt(c.f, &v), c.ok) << c.name;
  // A refused frequency may still write a voltage, as the multi-band fallbacks do, so v is
  // compared only on success.
  if (c.ok) {
    EXPECT_NEAR(v, c.v, 1e-9) << c.name;
  }
}

// Uses the reset law 0, where V = V0 + (f - F0) / Kv: 150 MHz at 10 MHz/V gives 1 + 50 / 10 = 6 V.
// A slope of 0 has no solution and must be refused instead of divided by.
VCOContext IdealKv(double kv) {
  VCOContext vco(nullptr);
  vco.Kv.SetValue(kv);
  vco.F0.SetValue(100e6);
  vco.V0.SetValue(1);
  return vco;
}

// Starts from a complete two-point record, so that a refusal of law -1 or 9 comes from the law
// number alone and not from absent points.
VCOContext WithLaw(int law) {
  VCOContext vco = TwoPoint(1);
  vco.tuningLaw = law;
  return vco;
}

// Voltages by hand: the line through the points, or (f - ((F1 + F2) - (V1 + V2) Kv) / 2) / Kv.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Laws, TuningVoltage, ::testing::Values(
    VoltageCase{"Kv", IdealKv(10e6), 150e6, true, 6},
    VoltageCase{"Kv zero", IdealKv(0), 150e6, false, 0},
    VoltageCase{"two-point", TwoPoint(1), 150e6, true, 2.5},
    VoltageCase{"two-point above", TwoPoint(1), 250e6, false, 0},
    VoltageCase{"datasheet Kv", TwoPoint(3), 150e6, true, 2.5},
    VoltageCase{"datasheet Kv high", TwoPoint(3), 175e6, true, 3.5},
    VoltageCase{"table", Table({0, 100e6, 5, 200e6}), 150e6, true, 2.5},
    VoltageCase{"table first point", Table({0, 100e6, 5, 200e6}), 100e6, true, 0},
    VoltageCase{"table strict upper end", Table({0, 100e6, 5, 200e6}), 200e6, false, 0},
    VoltageCase{"descending table", Table({0, 200e6, 5, 100e6}), 150e6, true, 2.5},
    VoltageCase{"descending strict end", Table({0, 200e6, 5, 100e6}), 100e6, false, 0},
    VoltageCase{"flat segment skipped", Table({0, 100e6, 1, 100e6, 5, 200e6}), 100e6, true, 1},
    VoltageCase{"five numbers", Table({0, 100e6, 5, 200e6, 7}), 150e6, false, 0},
    VoltageCase{"no law", WithLaw(-1), 150e6, false, 0},
    VoltageCase{"unknown law", WithLaw(9), 150e6, false, 0},
    // Three-point bands (a first number other than 0): lines of 400 MHz/V from 0.5 V, 1 to 2 GHz and 1.8 to 2.8 GHz.
    VoltageCase{"multi-band first band", Multiband({0.5, 1.0e9, 1.75, 1.5e9, 3, 2.0e9, 0.5, 1.8e9, 1.75, 2.3e9, 3, 2.8e9}), 1.5e9, true, 1.75},
    VoltageCase{"multi-band second band", Multiband({0.5, 1.0e9, 1.75, 1.5e9, 3, 2.0e9, 0.5, 1.8e9, 1.75, 2.3e9, 3, 2.8e9}), 2.5e9, true, 2.25},
    VoltageCase{"multi-band outside the range", Multiband({0.5, 1.0e9, 1.75, 1.5e9, 3, 2.0e9}), 0.4e9, false, 0},
    // Line bands: Kv 100 MHz/V, 1.2 GHz at 2 V.
    VoltageCase{"line band", Multiband({0, 0, 0, 1e8, 1.2e9, 2}), 1.1e9, true, 1.0},
    VoltageCase{"line band below 0 V", Multiband({0, 0, 0, 1e8, 1.2e9, 2}), 0.9e9, false, 0}));
// clang-format on

TEST(VCOContext, MultibandFallbacksWriteTheirVoltage) {
  double v = -99;
  VCOContext negative = Multiband({0, 0, 0, 1e8, 1.2e9, 2});
  // The line asks for 2 + (0.9 - 1.2) / 0.1 = -1 V. The call fails, but writes 0 over the marker.
  EXPECT_FALSE(negative.TuningVoltageAt(0.9e9, &v));
  EXPECT_EQ(v, 0);
  // Here the line asks for 3 V, above the 2 V that ends the band.
  EXPECT_FALSE(negative.TuningVoltageAt(1.3e9, &v));  // no band reaches: the last number
  EXPECT_EQ(v, 2);
  VCOContext polynomial = Multiband({0.5, 1.0e9, 1.75, 1.5e9, 3, 2.0e9});
  v = -99;
  // 2.5 GHz lies within Fmin to Fmax but past the band's 2 GHz end. The call fails and writes the
  // last number of the list, so a caller must go by the return value before using v.
  EXPECT_FALSE(polynomial.TuningVoltageAt(2.5e9, &v));
  EXPECT_EQ(v, 2.0e9);
}

TEST(VCOContext, MultibandWithTuningBandsAsksTheBand) {
  VCOContext vco = Multiband({});
  // The bands overlap from 1.4 to 1.5 GHz. At 1.45 GHz the low band gives 3 * 0.45 / 0.5 = 2.7 V,
  // while the high one would give 1.25 V, so the result shows which was asked.
  SetBands(vco, {Band("low", 1e9, 1.5e9, {0, 1e9, 3, 1.5e9}), Band("high", 1.4e9, 2e9, {1, 1.4e9, 4, 2e9})});
  double v = 0;
  ASSERT_TRUE(vco.TuningVoltageAt(1.45e9, &v));  // the first band that contains it
  EXPECT_NEAR(v, 2.7, 1e-12);
  ASSERT_TRUE(vco.TuningVoltageAt(1.7e9, &v));
  EXPECT_NEAR(v, 2.5, 1e-12);
  EXPECT_FALSE(vco.TuningVoltageAt(2.5e9, &v));
}

struct RangeCase {
  const char* name;
  VCOContext vco;
  double min;
  double max;
};

class FrequencyRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(FrequencyRange, PerLaw) {
  EXPECT_EQ(GetParam().vco.GetMinFrequency(), GetParam().min) << GetParam().name;
  EXPECT_EQ(GetParam().vco.GetMaxFrequency(), GetParam().max) << GetParam().name;
}

VCOContext Limited(VCOContext vco, double fmin, double fmax) {
  vco.Fmin.SetValue(fmin);
  vco.Fmax.SetValue(fmax);
  return vco;
}

// With F1 and F2 unset the range comes from the table's lowest and highest frequency, whichever
// way it runs. An empty table then reports 10 MHz for both ends.
VCOContext TableWithoutPoints(std::initializer_list<double> table) {
  VCOContext vco = Table(table);
  vco.F1.SetUnset(true);
  vco.F2.SetUnset(true);
  return vco;
}

// The range must be the union of the bands, and neither source is in ascending order. The limits
// span 100 to 250 MHz and the tables 110 to 240 MHz, so the result tells which source was used.
VCOContext TableWithBands(bool limits) {
  VCOContext vco = Table({});
  SetBands(vco, {Band("a", limits ? 150e6 : 0, limits ? 250e6 : 0, {0, 160e6, 5, 240e6}),
                 Band("b", limits ? 100e6 : 0, limits ? 200e6 : 0, {0, 110e6, 5, 190e6})});
  vco.Fmin.SetUnset(true);
  vco.Fmax.SetUnset(true);
  return vco;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Laws, FrequencyRange, ::testing::Values(
    RangeCase{"two-point", TwoPoint(1), 100e6, 200e6},
    RangeCase{"two-point limited", Limited(TwoPoint(1), 120e6, 250e6), 120e6, 200e6},
    RangeCase{"datasheet Kv limited", Limited(TwoPoint(3), 90e6, 180e6), 100e6, 180e6},
    RangeCase{"table without points", TableWithoutPoints({0, 200e6, 5, 100e6}), 100e6, 200e6},
    RangeCase{"table within F1 and F2", Table({0, 50e6, 5, 300e6}), 100e6, 200e6},
    RangeCase{"empty table", TableWithoutPoints({}), 1e7, 1e7},
    RangeCase{"bands by limits", TableWithBands(true), 100e6, 250e6},
    RangeCase{"bands by tables", TableWithBands(false), 110e6, 240e6},
    RangeCase{"bands with given limits", Limited(TableWithBands(true), 1, 2), 1, 2},
    RangeCase{"multi-band", Multiband({}), 0.5e9, 3e9}));
// clang-format on

TEST(VCOContext, VoltageSpan) {
  VCOContext two = TwoPoint(1);
  EXPECT_EQ(two.GetMinTuningVoltage(), 0);
  EXPECT_EQ(two.GetMaxTuningVoltage(), 5);
  VCOContext table = Table({0.5, 100e6, 4.5, 200e6});
  EXPECT_EQ(table.GetMinTuningVoltage(), 0.5);
  EXPECT_EQ(table.GetMaxTuningVoltage(), 4.5);
  // Once bands exist, their tables take the place of the record's own TuningTable, which still
  // spans 0.5 to 4.5 V.
  SetBands(table, {Band("a", 0, 0, {1, 1e8, 3, 2e8})});
  EXPECT_EQ(table.GetMinTuningVoltage(), 1);
  EXPECT_EQ(table.GetMaxTuningVoltage(), 3);
  // For a multi-band list the span runs from 0 to the last number, here 2.75.
  VCOContext multi = Multiband({0, 0, 0, 1e8, 1.2e9, 2.75});
  EXPECT_EQ(multi.GetMinTuningVoltage(), 0);
  EXPECT_EQ(multi.GetMaxTuningVoltage(), 2.75);
  VCOContext none(nullptr);
  EXPECT_EQ(none.GetMaxTuningVoltage(), 0);
}

struct DividerCase {
  double f;
  int divider;
};

class OutputDivider : public ::testing::TestWithParam<DividerCase> {};

// A frequency already in range needs no division and gives 1, even though 1 is not listed.
// Otherwise the dividers are tried in list order, and 0 means that none fits. The bounds count as
// inside: 50 MHz times 2 is exactly 100 MHz.
TEST_P(OutputDivider, FirstListedDividerThatFits) {
  VCOContext vco = TwoPoint(1);  // 100 to 200 MHz
  vco.DividerN.SetTable(Numbers({2, 4}));
  EXPECT_EQ(vco.FindOutputDivider(GetParam().f), GetParam().divider);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Frequencies, OutputDivider, ::testing::Values(
    DividerCase{150e6, 1},
    DividerCase{50e6, 2},
    DividerCase{20e6, 0},    // 40 and 80 MHz are both below the range
    DividerCase{30e6, 4}));  // 60 MHz no, 120 MHz yes
// clang-format on

TEST(VCOContext, OutputDividerNeedsAListInUse) {
  VCOContext vco = TwoPoint(1);
  // A single value is not a list: 50 MHz times 2 would reach the range, but the search still
  // returns 0.
  vco.DividerN.SetValue(2);
  EXPECT_EQ(vco.FindOutputDivider(50e6), 0);
  vco.DividerN.SetTable(Numbers({2}));
  // The list {2} would fit, so it is the unset mark alone that switches the search off.
  vco.DividerN.SetUnset(true);
  EXPECT_EQ(vco.FindOutputDivider(50e6), 0);
}

TEST(VCOContext, BandSelectionByFrequencyMargin) {
  VCOContext vco = Table({});
  EXPECT_EQ(vco.SelectBand(145e6, 148e6), -1);
  SetBands(vco, {Band("a", 100e6, 150e6, {}), Band("b", 140e6, 200e6, {})});
  // The margin is the smaller distance from the asked range to a band edge: min(45, 2) for a and
  // min(5, 52) for b. The larger margin wins, and a band that does not hold the whole range drops
  // out.
  EXPECT_EQ(vco.SelectBand(145e6, 148e6), 1);  // margins 2 and 5 MHz
  EXPECT_EQ(vco.SelectBand(105e6, 110e6), 0);
  EXPECT_EQ(vco.SelectBand(250e6, 260e6), -1);
  SetBands(vco, {Band("a", 100e6, 200e6, {}), Band("b", 100e6, 200e6, {})});
  EXPECT_EQ(vco.SelectBand(140e6, 150e6), 0);  // a tie keeps the first
}

TEST(VCOContext, BandSelectionByVoltageMargin) {
  VCOContext vco = Table({});
  // Without frequency limits the margin is measured in volts. Band a tunes 160 to 170 MHz at 3 to
  // 3.5 V, leaving 1.5 V to its 5 V end; band b uses 0.5 to 1 V, leaving 0.5 V.
  SetBands(vco, {Band("a", 0, 0, {0, 100e6, 5, 200e6}), Band("b", 0, 0, {0, 150e6, 5, 250e6})});
  EXPECT_EQ(vco.SelectBand(160e6, 170e6), 0);  // margins 1.5 V and 0.5 V
  EXPECT_EQ(vco.SelectBand(210e6, 220e6), 1);  // off the first table
  EXPECT_EQ(vco.SelectBand(300e6, 310e6), -1);
  EXPECT_EQ(vco.TuningBands[0].VoltageMargin(160e6, 170e6), 1.5);
}

TEST(VCOContext, BandHelpers) {
  VCOContext::VCOTuningBand b = Band("x", 0, 0, {1, 100e6, 2, 150e6, 4, 200e6});
  EXPECT_TRUE(b.Contains(200e6));
  EXPECT_FALSE(b.Contains(99e6));
  EXPECT_EQ(b.GetVmin(), 1);
  EXPECT_EQ(b.GetVmax(), 4);
  EXPECT_EQ(b.TuningVoltageAt(175e6), 3);
  EXPECT_EQ(b.TuningVoltageAt(300e6), 2.5);  // off the table: the middle of the voltages
  // The flag makes the band's own Vmin and Vmax replace those of the table, so the middle voltage
  // moves from (1 + 4) / 2 to (0.5 + 3.5) / 2.
  b.flags = VCOContext::VCOTuningBand::kOwnVoltageLimits;
  b.Vmin = 0.5;
  b.Vmax = 3.5;
  EXPECT_EQ(b.TuningVoltageAt(300e6), 2);
  // Own phase noise is bit 0x2; setting and clearing it must leave the voltage limit bit 0x1
  // alone.
  b.SetOwnPhaseNoise(true);
  EXPECT_EQ(b.flags, 0x3u);
  b.SetOwnPhaseNoise(false);
  EXPECT_EQ(b.flags, 0x1u);
  VCOContext::VCOTuningBand two = Band("y", 0, 0, {1, 100e6, 4, 200e6});
  EXPECT_EQ(two.GetVmax(), 0);  // the table's own Vmax needs more than four numbers
}

TEST(VCOContext, BandDivider) {
  VCOContext vco = Table({});
  SetBands(vco, {Band("a", 100e6, 200e6, {})});
  EXPECT_TRUE(vco.FitBandDivider(0, 120e6, 150e6));
  EXPECT_EQ(vco.lastDivider, 1);
  vco.DividerN.SetTable(Numbers({2, 4}));
  // Both ends must fit with the same divider: times 2 gives 60 to 90 MHz, below the band, and
  // times 4 gives 120 to 180 MHz.
  EXPECT_TRUE(vco.FitBandDivider(0, 30e6, 45e6));
  EXPECT_EQ(vco.lastDivider, 4);
  // The list {2, 4} stays in place and the single value is tried after it. Even times 8 only
  // reaches 80 to 96 MHz.
  vco.DividerN.value = 8;
  EXPECT_FALSE(vco.FitBandDivider(0, 10e6, 12e6));
  EXPECT_EQ(vco.lastDivider, 8);  // the value tried last
  vco.DividerN.SetValue(3);
  EXPECT_TRUE(vco.FitBandDivider(0, 40e6, 60e6));
  // Only band 0 exists, so index 1 throws.
  EXPECT_THROW(vco.FitBandDivider(1, 40e6, 60e6), XError);
}

TEST(VCOContext, FindTuningBandIsCaseSensitive) {
  VCOContext vco = Table({});
  SetBands(vco, {Band("Low", 0, 0, {}), Band("low", 0, 0, {})});
  EXPECT_EQ(vco.FindTuningBand("low"), 1);
  EXPECT_EQ(vco.FindTuningBand("LOW"), -1);
}

TEST(VCOContext, NoiseOffsetFromTheBandThatHasATable) {
  VCOContext vco = Multiband({});
  VCOContext::VCOTuningBand own = Band("b", 1e9, 2e9, {});
  own.phaseNoise.kind = PhaseNoiseData::kTable;
  own.phaseNoise.pointTable = Numbers({1e3, -80, 1e5, -120});
  // Both bands contain the 1.5 GHz carrier, but the first has no noise table, so the search must
  // pass over it to reach the second.
  SetBands(vco, {Band("a", 1e9, 2e9, {}), own});
  vco.phaseNoise.kind = PhaseNoiseData::kCornerFloor;
  vco.phaseNoise.floor.SetValue(-170);
  vco.phaseNoise.corner.SetValue(1e5);
  double offset = 0;
  // The band's table, linear in frequency, reaches -97 at 1000 + 99000 * 17 / 40 = 43075 Hz.
  ASSERT_TRUE(vco.FindNoiseOffset(1.5e9, -97, &offset));
  EXPECT_NEAR(offset, 43075, 1e-6);
  // A carrier outside both bands: the record's own model (10056.656 Hz, as in the phase-noise tests).
  ASSERT_TRUE(vco.FindNoiseOffset(3e9, -150, &offset));
  EXPECT_NEAR(offset, 10056.656071914, 1e-6);
}

// firstKept is the original index of the band that ends up first, and lextAfter the LextType left
// afterwards. Bit 0x100 marks a doubled set; either half clears it, and the lower half leaves a
// record without it alone.
struct HalfCase {
  int bands;
  bool upper;
  int lextType;
  int firstKept;
  int kept;
  int lextAfter;
};

class BandHalf : public ::testing::TestWithParam<HalfCase> {};

TEST_P(BandHalf, KeepsOneSet) {
  const HalfCase& c = GetParam();
  VCOContext vco = TwoPoint(1);
  vco.TuningBands.dimension(c.bands);
  // Each band is named by its original index, which identifies the survivors after the array has
  // been cut.
  for (int i = 0; i < c.bands; ++i) vco.TuningBands[i].name = std::to_string(i);
  vco.LextType = c.lextType;
  vco.F1.SetTable(Numbers({1, 2}));
  vco.SelectBandHalf(c.upper);
  ASSERT_EQ(vco.TuningBands.n, c.kept);
  if (c.kept > 0) {
    EXPECT_EQ(vco.TuningBands[0].name, std::to_string(c.firstKept));
  }
  EXPECT_EQ(vco.LextType, c.lextAfter);
  if (c.upper) {
    // The upper half takes its limits from F1 and F2. Fmin receives the whole of F1, flags and
    // table included, not just its value.
    EXPECT_EQ(vco.Fmin.flags, vco.F1.flags);
    EXPECT_EQ(vco.Fmin.table.n, 2);
    EXPECT_EQ(vco.Fmax.value, 200e6);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Halves, BandHalf, ::testing::Values(
    HalfCase{6, true, 0x102, 3, 3, 0},
    HalfCase{5, true, 0, 2, 3, 0},          // n / 2 = 2
    HalfCase{6, false, 0x102, 0, 3, 0x02},
    HalfCase{5, false, 0x101, 0, 2, 0x01},
    HalfCase{6, false, 0x002, 0, 6, 0x02},  // one set only: nothing changes
    HalfCase{0, true, 0x100, 0, 0, 0}));
// clang-format on

TEST(VCOContext, CopiesDeeply) {
  VCOContext source = Table({0, 1e8, 5, 2e8});
  SetBands(source, {Band("a", 1e8, 2e8, {0, 1e8, 5, 2e8})});
  source.TuningBands[0].phaseNoise.pointTable = Numbers({1, 2});
  source.DividerN.SetTable(Numbers({2, 4}));
  VCOContext copy(nullptr);
  copy = source;
  // Changes one item at each level of nesting in the copy: band table, noise table, name, divider
  // list and tuning table. Shared storage at any of them would show up in the source below.
  copy.TuningBands[0].table[1] = 7;
  copy.TuningBands[0].phaseNoise.pointTable[0] = 9;
  copy.TuningBands[0].name = "changed";
  copy.DividerN.table[0] = 3;
  copy.TuningTable[1] = 5;
  EXPECT_EQ(source.TuningBands[0].table[1], 1e8);
  EXPECT_EQ(source.TuningBands[0].phaseNoise.pointTable[0], 1);
  EXPECT_EQ(source.TuningBands[0].name, "a");
  EXPECT_EQ(source.DividerN.table[0], 2);
  EXPECT_EQ(source.TuningTable[1], 1e8);
}

TEST(VCOContext, LawQueries) {
  VCOContext vco(nullptr);
  EXPECT_FALSE(vco.HasNoTuningLaw());
  vco.ClearTuningLaw();
  EXPECT_TRUE(vco.HasNoTuningLaw());
  vco.tuningLaw = 4;
  EXPECT_TRUE(vco.IsMultiband());
  vco.LextType = 0x102;
  EXPECT_TRUE(vco.HasDoubledBands());
  vco.options = 0x2;
  // Bit 0x2 alone is not enough; the query turns true once 0x100 is set as well.
  EXPECT_FALSE(vco.IsVCXOWithLimits());
  vco.options = 0x102;
  EXPECT_TRUE(vco.IsVCXOWithLimits());
}

// The two-point VCO above against designs of various output ranges; voltages
// by hand from V = 5 V * (f - 100 MHz) / 100 MHz. A limit that cannot be
// reached leaves its voltage as it was (-7 here); stale bits are cleared.
struct CheckCase {
  // Flag 0x1 reports the minimum out of reach and 0x2 the maximum. The output frequencies are
  // multiplied by vcoDivider before the check: 60 to 90 MHz with divider 2 is 120 to 180 MHz at
  // the VCO.
  const char* label;
  double minOutput, maxOutput;
  int vcoDivider;  // 1: none
  int law;
  std::uint32_t flags;
  double vtAtMin, vtAtMax;
};

class TuningVoltageCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(TuningVoltageCheck, WritesTheDesignsCheckFields) {
  const CheckCase& c = GetParam();
  VCOContext vco = TwoPoint(c.law);
  PLLContext design;
  design.minOutputFrequency = c.minOutput;
  design.maxOutputFrequency = c.maxOutput;
  if (c.vcoDivider > 1) design.SetVCODivider(c.vcoDivider, 1, 1);
  // Bits the check does not use are set beforehand, so the comparison fails if the result is
  // merely added to the old flags.
  design.vcoCheckFlags = 0xF0;
  design.vtAtMinVCOFrequency = design.vtAtMaxVCOFrequency = -7;
  EXPECT_EQ(vco.CheckTuningVoltages(design), c.flags);
  EXPECT_EQ(design.vcoCheckFlags, c.flags);
  EXPECT_DOUBLE_EQ(design.vtAtMinVCOFrequency, c.vtAtMin);
  EXPECT_DOUBLE_EQ(design.vtAtMaxVCOFrequency, c.vtAtMax);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Designs, TuningVoltageCheck, testing::Values(
    CheckCase{"Inside", 120e6, 180e6, 1, VCOContext::kTwoPoint, 0, 1.0, 4.0},
    CheckCase{"AtTheEdges", 100e6, 200e6, 1, VCOContext::kTwoPoint, 0, 0.0, 5.0},
    CheckCase{"MinimumBelow", 50e6, 180e6, 1, VCOContext::kTwoPoint, 0x1, -7, 4.0},
    CheckCase{"MaximumAbove", 120e6, 250e6, 1, VCOContext::kTwoPoint, 0x2, 1.0, -7},
    CheckCase{"BothOutside", 50e6, 250e6, 1, VCOContext::kTwoPoint, 0x3, -7, -7},
    CheckCase{"DividedDesignAtTheVCO", 60e6, 90e6, 2, VCOContext::kTwoPoint, 0, 1.0, 4.0},
    CheckCase{"DividedDesignAbove", 60e6, 110e6, 2, VCOContext::kTwoPoint, 0x2, 1.0, -7},
    CheckCase{"NoTuningLaw", 120e6, 180e6, 1, VCOContext::kNoLaw, 0x3, -7, -7}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.label); });
// clang-format on

}  // namespace
