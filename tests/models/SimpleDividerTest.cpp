// Tests of the divider noise model: division, own noise, referral back, spurs, jitter tables and archive.
#include <gtest/gtest.h>

#include <cmath>

#include "dataflow/YARange.h"
#include "dataflow/YARealResult.h"
#include "design/ParamValue.h"
#include "design/PrescalerData.h"
#include "models/SimpleDivider.h"
#include "platform/core/Archive.h"

namespace {

// Works out the expected noise in linear power and compares it in dB with what the divider
// returns. One rule runs through the tests: the excess over the floor falls by N squared, the
// floor by N, and the divider's own noise is added on top. Multiplying must undo this for curves
// and for whole results with spurs. Ratio, input frequency and noise source together set the added
// noise, so the tests set them before asking for a level.
const double kPi = 3.14159265358979323846;

Vector<double> Values(std::initializer_list<double> v) {
  Vector<double> out;
  out.Assign(static_cast<int>(v.size()), v.begin());
  return out;
}

// Takes a power ratio above zero: 1e-10 gives -100.
double Db(double p) { return 10 * std::log10(p); }

TEST(SimpleDivider, DividesExcessByNSquaredAndFloorByN) {
  SimpleDivider d;
  ASSERT_TRUE(d.SetRatio(4));
  YALinearRange range(1e3, 2e3, 2);
  Vector<double> curve = Values({-100, -150});
  double floor = -160;
  d.DivideCurve(range, curve, &floor, 0);
  EXPECT_NEAR(Db((1e-10 - 1e-16) / 16 + 1e-16 / 4), curve[0], 1e-9);
  EXPECT_NEAR(-112.04, curve[0], 0.005);
  // The excess 9e-16 / 16 is 5.625e-17 and the floor adds 2.5e-17, about -160.9 dB: near the floor
  // the curve falls by less than the 12.04 dB of a pure N squared division.
  EXPECT_NEAR(Db((1e-15 - 1e-16) / 16 + 1e-16 / 4), curve[1], 1e-9);
  // The floor is rewritten through the pointer, here to about -166.02, so it has to be set again
  // before each further call.
  EXPECT_NEAR(-160 - Db(4), floor, 1e-12);

  // A floor at or above 0 dBc/Hz is no floor: the whole curve falls by 20 log10 N.
  curve = Values({-100, -150});
  floor = 0;
  d.DivideCurve(range, curve, &floor, 0);
  EXPECT_NEAR(-100 - 20 * std::log10(4.0), curve[0], 1e-9);

  // A new divider has ratio 1, which leaves both the curve and the floor as they were.
  SimpleDivider unit;
  curve = Values({-100, -150});
  floor = -160;
  unit.DivideCurve(range, curve, &floor, 0);
  EXPECT_NEAR(-100, curve[0], 1e-9);
  EXPECT_NEAR(-160, floor, 1e-12);
}

TEST(SimpleDivider, RatioZeroIsRefused) {
  SimpleDivider d;
  d.SetRatio(8);
  // A refused ratio returns false and leaves the earlier 8 in force.
  EXPECT_FALSE(d.SetRatio(0));
  EXPECT_FALSE(d.SetRatio(-2));
  EXPECT_EQ(8, d.GetRatio());
}

TEST(SimpleDivider, JitterNoiseAndItsTable) {
  SimpleDivider d;
  ParamValue p;
  p.SetValue(1e-12);
  d.SetNoiseFromParam(p);
  d.SetInputFrequency(1e9);
  // Jitter J at input frequency f adds 2 pi² J² f: with 1 ps and 1 GHz that is 1.974e-14, about
  // -137.05 dB.
  const double A = 2 * kPi * kPi * 1e-24 * 1e9;
  EXPECT_NEAR(A, d.GetAddedNoisePower(), 1e-20);
  EXPECT_NEAR(-137, Db(d.GetAddedNoisePower()), 0.1);
  // The point level: floor / N + excess / N² + A.
  EXPECT_NEAR(Db(1e-16 + (1e-10 - 1e-16) + A), d.LevelAt(1e4, -100, -160), 1e-9);

  ParamValue table;
  table.SetTable(Values({1, 1e-12, 4, 2e-12}));
  d.SetNoiseFromParam(table);
  EXPECT_EQ(1, d.HasUnitRatioTable());
  d.SetRatio(2);
  // The table holds pairs of ratio and jitter. Ratio 2 lies a third of the way from 1 to 4, so J
  // is 1e-12 + 1e-12 / 3; ratio 8 is past the last pair and takes its value.
  EXPECT_NEAR(1.333333e-12, d.J, 1e-17);
  d.SetRatio(8);
  EXPECT_NEAR(2e-12, d.J, 1e-24);
  ParamValue unset;
  unset.SetUnset(true);
  // An unset parameter switches the noise off even though the ratio and input frequency are still
  // set.
  d.SetNoiseFromParam(unset);
  EXPECT_EQ(SimpleDivider::kNoNoise, d.mode);
  EXPECT_EQ(0, d.GetAddedNoisePower());
}

TEST(SimpleDivider, MeasuredNoiseFromAPrescalerRecord) {
  PrescalerData r;
  r.divN.SetValue(2);
  r.PNFlickerCorner.SetValue(1e4);
  r.PNFloor.SetValue(-150);
  r.PN_MeasFreq.SetValue(2e9);
  r.measuredAtInput = 1;
  SimpleDivider d;
  d.SetFromPrescalerData(r);
  EXPECT_EQ(SimpleDivider::kMeasured, d.mode);
  EXPECT_EQ(2, d.N);
  EXPECT_EQ(1, d.k);
  EXPECT_EQ(1e9, d.fmeas);  // given at the input: divided by N
  d.SetInputFrequency(1e9);
  // The output frequency, 1 GHz / 2, over the frequency of the measurement. The added power
  // without flicker is then 1e-15 times 0.5.
  const double h = 0.5e9 / 1e9;
  EXPECT_NEAR(0.5e9 * 1e-15 / 1e9, d.GetAddedNoisePower(), 1e-25);
  // The curve takes the full form: Pf h (1 + h (f1 / f)^k).
  const double A = 1e-15 * h * (1 + h * 1e4 / 1e3);
  // At 1 kHz the corner term is 10, so A is 1e-15 * 0.5 * (1 + 0.5 * 10) = 3e-15.
  EXPECT_NEAR(Db(1e-16 / 2 + (1e-12 - 1e-16) / 4 + A), d.LevelAt(1e3, -120, -160), 1e-9);
  // One missing figure is enough to drop the measured noise altogether.
  r.PNFlickerCorner.SetUnset(true);
  d.SetFromPrescalerData(r);
  EXPECT_EQ(SimpleDivider::kNoNoise, d.mode);
}

struct ReferralCase {
  int N;
  double floor;
  bool jitter;
};

class Referral : public ::testing::TestWithParam<ReferralCase> {};

TEST_P(Referral, MultiplyUndoesDivide) {
  const ReferralCase& c = GetParam();
  SimpleDivider d;
  if (c.jitter) {
    ParamValue p;
    p.SetValue(1e-13);
    d.SetNoiseFromParam(p);
    d.SetInputFrequency(2e9);
  }
  d.SetRatio(c.N);
  YALogarithmicRange range(100, 1e7, 10, 1);
  Vector<double> in(range.GetCount());
  YARangeIterator it;
  // Falls from -80 at 100 Hz toward -155 at 10 MHz, below the -150 floor of one case, so the
  // referral must also hold where the excess is negative.
  for (range.First(it); it.more; range.Next(it)) in[it.index] = -80 - 15 * std::log10(it.x / 100);
  Vector<double> divided = in;
  double floor = c.floor;
  d.DivideCurve(range, divided, &floor, 0);
  Vector<double> back;
  // Takes the floor at the input, not the divided one, which is why the division worked on a copy.
  d.MultiplyPhaseNoise(range, back, c.floor, divided, 0);
  for (int i = 0; i < in.n; ++i) EXPECT_NEAR(in[i], back[i], 1e-6) << i;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Referral, ::testing::Values(
    ReferralCase{4, -160, false},
    ReferralCase{2, -150, true},
    ReferralCase{16, -170, true},
    ReferralCase{3, 0, false}));
// clang-format on

TEST(SimpleDivider, SpurTriplesFollowTheCurve) {
  SimpleDivider d;
  d.SetRatio(2);
  YARealResult r("PhaseNoise", nullptr, 2, 0, 0);
  r.SetXRange(new YALinearRange(1e3, 3e3, 3));
  r.values = Values({-100, -110, -120, 1.5e3, 0, -60});
  r.flags |= YAResult::kExtraTriples;
  ASSERT_EQ(1, SimpleDivider::SpurCountOf(r));
  d.DividePhaseNoise(r, 0);
  EXPECT_NEAR(-106.0206, r.values[0], 1e-4);
  EXPECT_EQ(1.5e3, r.values[3]);
  // The middle number of a triple is replaced by the curve's level at the spur's offset; 1.5 kHz
  // lies halfway between the first two points.
  EXPECT_NEAR((r.values[0] + r.values[1]) / 2, r.values[4], 1e-9);
  EXPECT_NEAR(-60 - 20 * std::log10(2.0), r.values[5], 1e-9);
  d.MultiplyResult(r, 0);
  EXPECT_NEAR(-100, r.values[0], 1e-9);
  EXPECT_NEAR(-60, r.values[5], 1e-9);

  // More than 20 triples: treated as none.
  r.values.Resize(3 + 3 * 25, 0);
  EXPECT_EQ(0, SimpleDivider::SpurCountOf(r));
  // Without the flag, extra values are not counted as spurs, even when they would make exactly one
  // triple.
  r.flags &= ~YAResult::kExtraTriples;
  r.values.Resize(6, 0);
  EXPECT_EQ(0, SimpleDivider::SpurCountOf(r));
}

TEST(SimpleDivider, RealRatioIgnoresOwnNoise) {
  SimpleDivider d;
  ParamValue p;
  p.SetValue(1e-12);
  d.SetNoiseFromParam(p);
  d.SetInputFrequency(1e9);
  YALinearRange range(1e3, 2e3, 2);
  Vector<double> curve = Values({-100, -120});
  double floor = -160;
  d.DivideByRatio(2.5, range, curve, &floor, 0);
  // The ratio in the call is used, not the divider's own 1. The jitter set above would add about
  // 2e-14 and shift this level well beyond the tolerance.
  EXPECT_NEAR(Db((1e-10 - 1e-16) / 6.25 + 1e-16 / 2.5), curve[0], 1e-9);
  EXPECT_NEAR(-160 - Db(2.5), floor, 1e-12);
}

TEST(SimpleDivider, ArchiveFormAndVersionOne) {
  SimpleDivider d;
  d.SetRatio(3);
  d.SetInputFrequency(1e9);
  platform::Archive out = platform::Archive::ForStoring("t");
  d.Serialize(out);
  std::vector<std::uint8_t> bytes = out.Bytes();
  // version, N, fin, J, mode, four doubles, an empty table.
  ASSERT_EQ(2u + 4 + 8 + 8 + 4 + 32 + 4, bytes.size());
  EXPECT_EQ(2, bytes[0]);
  EXPECT_EQ(3, bytes[2]);

  // Version 1 with a table: jitter mode, k = 1.
  platform::Archive v1 = platform::Archive::ForStoring("t");
  // This form ends with the table and stores neither a mode nor measured figures, so the reader
  // has to supply those.
  v1.WriteInt16(1);
  v1.WriteInt32(2);
  v1.WriteDouble(1e9);
  v1.WriteDouble(1e-12);
  Values({1, 1e-12, 4, 2e-12}).Serialize(v1);
  SimpleDivider old;
  platform::Archive in = platform::Archive::FromBytes(v1.Bytes(), "t");
  old.Serialize(in);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(SimpleDivider::kJitter, old.mode);
  EXPECT_EQ(2, old.N);
  EXPECT_EQ(1, old.k);
  EXPECT_EQ(4, old.jitterTable.n);

  // A stored ratio of 0 is refused.
  std::vector<std::uint8_t> zero = bytes;
  // Byte 2 is the low byte of the ratio, after the two bytes of the version; 3 fits in it, so
  // clearing it stores 0.
  zero[2] = 0;
  platform::Archive bad = platform::Archive::FromBytes(zero, "t");
  EXPECT_THROW(old.Serialize(bad), platform::ArchiveError);
  EXPECT_EQ(2, old.N);
}

}  // namespace
