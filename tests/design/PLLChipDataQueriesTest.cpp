// Tests of the chip-record queries: prescaler options, reference-divider limits, supported types.
#include <gtest/gtest.h>

#include <climits>

#include "design/PLLChipData.h"
#include "design/PLLDefaults.h"
#include "design/VCOContext.h"

namespace {

// The vector gets its full size before the loop and is filled by index, so its count is exactly
// the number of values in the braces and its order is theirs.
Vector<double> Table(std::initializer_list<double> values) {
  Vector<double> v(static_cast<int>(values.size()));
  int i = 0;
  for (double x : values) v[i++] = x;
  return v;
}

// The checks are EXPECT, not ASSERT, so one call reports every field that differs instead of
// stopping at the first. A zero passed for NMinFrac, NMaxFrac or fMaxOut is checked like any other
// number; it doesn't mean "skip this field".
void ExpectConfig(const PrescalerConfig& c, int P, int minCtgs, int nMin, int nMax, int nMinFrac,
                  int nMaxFrac, double fMaxOut) {
  EXPECT_EQ(c.PrescalerN, P);
  EXPECT_EQ(c.MinCtgsDivideRatio, minCtgs);
  EXPECT_EQ(c.NMin, nMin);
  EXPECT_EQ(c.NMax, nMax);
  EXPECT_EQ(c.NMinFrac, nMinFrac);
  EXPECT_EQ(c.NMaxFrac, nMaxFrac);
  EXPECT_EQ(c.FMax_PrescalerOut, fMaxOut);
}

class ChipQueries : public ::testing::Test {
 protected:
  // The defaults must stay declared before the chip: members are initialized in declaration order,
  // and the chip's initializer takes their address and reads from them.
  PLLDefaults defaults;
  PLLChipData chip{&defaults};
};

// A scalar parameter next to a ratio table applies to each ratio, so both configurations get NMin
// 56. NMax is derived from the counter bits and the ratio: 16 × 2^13 - 1 = 131071 for the second
// one.
TEST_F(ChipQueries, PrescalerTableWithCounterBits) {
  chip.PrescalerN.SetTable(Table({8, 16}));
  chip.NBits.SetValue(13);
  chip.NMin.SetValue(56);
  Vector<PrescalerConfig> out;
  ASSERT_EQ(chip.BuildPrescalerConfigs(out), 2);
  ASSERT_EQ(out.n, 2);
  ExpectConfig(out[0], 8, 1, 56, 65535, 0, 0, 0);  // 8 × 2^13 - 1
  ExpectConfig(out[1], 16, 1, 56, 131071, 0, 0, 0);
}

// Tables are paired with the ratio table by index: ratio 4 takes 1000, 12 and 5e8, ratio 5 takes
// 2000, 20 and 6e8. The scalars 240 and 23 are repeated for both.
TEST_F(ChipQueries, PrescalerTableWithPerOptionTables) {
  chip.PrescalerN.SetTable(Table({4, 5}));
  chip.NMax.SetTable(Table({1000, 2000}));
  chip.NMin.SetTable(Table({12, 20}));
  chip.MinCtgsDivideRatio.SetValue(240);
  chip.NMinFrac.SetValue(23);
  chip.FMax_PrescalerOut.SetTable(Table({5e8, 6e8}));
  Vector<PrescalerConfig> out;
  ASSERT_EQ(chip.BuildPrescalerConfigs(out), 2);
  ExpectConfig(out[0], 4, 240, 12, 1000, 23, 0, 5e8);
  ExpectConfig(out[1], 5, 240, 20, 2000, 23, 0, 6e8);

  // NMax is marked unset and also loses its table flag, so the limits below come from NBits and no
  // longer from the 1000 and 2000 set above.
  chip.NMax.SetUnset(true);
  chip.NMax.flags &= ~ParamValue::kTableValued;
  chip.NBits.SetTable(Table({10, 50}));  // bits above 40 stop at 40
  ASSERT_EQ(chip.BuildPrescalerConfigs(out), 2);
  EXPECT_EQ(out[0].NMax, 4095);     // 4 × 2^10 - 1
  EXPECT_EQ(out[1].NMax, INT_MAX);  // 5 × 2^40 - 1 does not fit: held at the int limit

  // The second ratio has no NMin entry to pair with, and the call throws instead of reusing the
  // first entry or falling back to a default.
  chip.NMin.SetTable(Table({12}));  // shorter than the ratio table
  EXPECT_THROW(chip.BuildPrescalerConfigs(out), XError);
}

// The result is capped at ten configurations, taken from the front of the table. The ratios start
// at 2, so index 9 holds 11, while 12 and 13 are dropped without an error.
TEST_F(ChipQueries, TwelveRatiosGiveTen) {
  chip.PrescalerN.SetTable(Table({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  Vector<PrescalerConfig> out;
  EXPECT_EQ(chip.BuildPrescalerConfigs(out), 10);
  EXPECT_EQ(out.n, 10);
  EXPECT_EQ(out[9].PrescalerN, 11);
}

// With no ratio table the answer is one configuration. The same vector is passed to each call,
// which shows that earlier results are replaced and not added to.
TEST_F(ChipQueries, SingleRatio) {
  Vector<PrescalerConfig> out;
  // Fresh from the defaults: ratio not used, NMax and NBits defaulted.
  ASSERT_EQ(chip.BuildPrescalerConfigs(out), 1);
  ExpectConfig(out[0], 1, 1, 1, 0, 0, 0, 0);

  chip.PrescalerN.SetValue(32);
  chip.NBits.SetValue(18);
  chip.NMaxFrac.SetValue(4000);
  chip.FMax_PrescalerOut.SetValue(3e8);
  ASSERT_EQ(chip.BuildPrescalerConfigs(out), 1);
  ExpectConfig(out[0], 32, 1, 1, 8388607, 0, 4000, 3e8);  // 32 × 2^18 - 1

  // The cap for a scalar NBits is 30, unlike the 40 that applies to table entries.
  chip.NBits.SetValue(31);  // counter bits stop at 30
  chip.BuildPrescalerConfigs(out);
  EXPECT_EQ(out[0].NMax, INT_MAX);  // 32 × 2^30 - 1 held at the int limit
  // A ratio of 1 makes the cap itself visible. With 31 bits the result would be 2^31 - 1, equal to
  // INT_MAX, while the expected 1073741823 can only come from 30 bits.
  chip.PrescalerN.SetValue(1);
  chip.BuildPrescalerConfigs(out);
  EXPECT_EQ(out[0].NMax, 1073741823);  // 2^30 - 1
  // NBits is still 31 here, so this shows that an explicit NMax wins over the counter bits.
  chip.NMax.SetValue(500);
  chip.BuildPrescalerConfigs(out);
  EXPECT_EQ(out[0].NMax, 500);
}

struct RDividerCase {
  bool fixed;
  double rMin;
  double rMax;   // negative: defaulted
  double rBits;  // negative: defaulted
  double expected;
};

class MaxRDivider : public ::testing::TestWithParam<RDividerCase> {};

// The rows follow the order of precedence: the fixed-divider flag answers RMin, then a given RMax
// counts, then 2^RBits - 1, and with neither given the limit is 2^31 - 1.
TEST_P(MaxRDivider, Branches) {
  PLLDefaults defaults;
  PLLChipData chip(&defaults);
  const RDividerCase& c = GetParam();
  if (c.fixed) chip.infoFlags |= PLLChipData::FIXED_REF_DIVIDER;
  chip.RMin.SetValue(c.rMin);
  // A negative number in the row skips the setter, so the parameter keeps its defaulted state;
  // setting it to any value would select a different branch.
  if (c.rMax >= 0) chip.RMax.SetValue(c.rMax);
  if (c.rBits >= 0) chip.RBits.SetValue(c.rBits);
  EXPECT_EQ(chip.GetMaxRDivider(), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, MaxRDivider, ::testing::Values(
    RDividerCase{true,  4, 1023, 10, 4},            // fixed at RMin even with RMax given
    RDividerCase{false, 1, 1023, 10, 1023},         // RMax given
    RDividerCase{false, 1, -1,   14, 16383},        // 2^14 - 1
    RDividerCase{false, 1, -1,   -1, 2147483647}));  // both defaulted
// clang-format on

TEST_F(ChipQueries, ReferenceQueries) {
  EXPECT_FALSE(chip.HasRMinBelowOne());  // defaulted
  chip.RMin.SetValue(0.5);
  EXPECT_TRUE(chip.HasRMinBelowOne());
  EXPECT_EQ(chip.GetRMin(), 0.5);
  EXPECT_FALSE(chip.HasRefDivide2());
  // Plain assignment replaces all the flags, which is harmless here because no other flag matters
  // to the query.
  chip.infoFlags = PLLChipData::HAS_REF_DIVIDE2;
  EXPECT_TRUE(chip.HasRefDivide2());
}

// The first field is a bit mask of what the chip supports, the second a type code that is no bit
// position: code 101 is matched with bit 0x8, and code 1 with either 0x1 or 0x2. Code 0 is
// supported even with an empty mask, and codes 4 and 5 are refused even when the bits are all set.
struct SpeedupCase {
  int speedupTypes;
  unsigned code;
  bool supported;
};

class SpeedupSupport : public ::testing::TestWithParam<SpeedupCase> {};

TEST_P(SpeedupSupport, Table) {
  PLLDefaults defaults;
  PLLChipData chip(&defaults);
  // This overwrites the mask that construction took from the defaults, so each row depends on its
  // own number alone.
  chip.SpeedupTypes = GetParam().speedupTypes;
  EXPECT_EQ(chip.SupportsSpeedupType(GetParam().code), GetParam().supported);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Codes, SpeedupSupport, ::testing::Values(
    SpeedupCase{0,    0,   true},
    SpeedupCase{0x2,  1,   true},   // FL_SWR1_4xBW alone
    SpeedupCase{0x1,  1,   true},
    SpeedupCase{0x1c, 1,   false},
    SpeedupCase{0x10, 2,   true},   // FL_SWR1R2_MAX_ICP
    SpeedupCase{0x0f, 2,   false},
    SpeedupCase{0x4,  3,   true},   // FL_PHI
    SpeedupCase{0x1b, 3,   false},
    SpeedupCase{0x8,  101, true},   // FL_DIFF_SWR1_8xBW
    SpeedupCase{0x17, 101, false},
    SpeedupCase{0x1f, 5,   false},
    SpeedupCase{-1,   4,   false}));
// clang-format on

TEST_F(ChipQueries, PhaseDetectorTypes) {
  chip.PD_Types = PLLChipData::PD_TRISTATE;
  EXPECT_TRUE(chip.SupportsPDType(2));
  EXPECT_FALSE(chip.SupportsPDType(0));
  // The five low bits answer for codes 0 to 4. The invert bit is set as well, to show that it
  // makes no further code valid. Code 40 lies beyond the width of a 32-bit word, where a shift by
  // the code would be undefined.
  chip.PD_Types = 0x1f | PLLChipData::PD_CAN_INVERT;
  for (unsigned code = 0; code <= 4; ++code) EXPECT_TRUE(chip.SupportsPDType(code)) << code;
  EXPECT_FALSE(chip.SupportsPDType(5));
  EXPECT_FALSE(chip.SupportsPDType(8));  // PD_CAN_INVERT is not a detector type
  EXPECT_FALSE(chip.SupportsPDType(40));
}

TEST_F(ChipQueries, IntegratedVCODivider) {
  EXPECT_FALSE(chip.IntegratedVCOHasDivider());
  VCOContext& vco = chip.GetOrCreateIntegratedVCO();
  // A VCO alone isn't enough: its divider must also be in use. The query is therefore false
  // without a VCO, false with an unset divider, and true once SetValue has given the divider a
  // value.
  vco.DividerN.SetUnset(true);
  EXPECT_FALSE(chip.IntegratedVCOHasDivider());
  vco.DividerN.SetValue(4);
  EXPECT_TRUE(chip.IntegratedVCOHasDivider());
}

}  // namespace
