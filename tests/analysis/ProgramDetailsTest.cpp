// The chip-programming assistant's arithmetic: registers from a frequency and back, the summary,
// warnings, channel steps and the reference divider, with figures worked by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/ProgramDetails.h"

namespace {

// Integer-N with an 8/9 prescaler at 200 kHz, no VCO divider.
void IntegerN(ProgramDetails& d) {
  // With a 10 MHz reference, 200 kHz gives the R of 50 that the first test expects.
  d.pdFrequency = 200e3;
  d.referenceFrequency = 10e6;
  d.prescalerP = 8;
  d.lowestFrequency = 90e6;
  d.highestFrequency = 110e6;
  d.startFrequency = 100.2e6;
  // Open comes last because the counters that the tests read next are worked out from the fields
  // set above.
  d.Open();
}

void FractionalN(ProgramDetails& d, int modulus, int modulus2 = 0) {
  d.pdFrequency = 1e6;
  d.referenceFrequency = 10e6;
  d.fractional = true;
  d.modulus = modulus;
  d.modulus2 = modulus2;
  d.twoModuli = modulus2 > 0;
  d.startFrequency = 10.5e6;
  d.highestFrequency = 1e9;
  d.Open();
}

TEST(ProgramDetails, AFrequencyGivesItsCountersAndTheCountersGiveItBack) {
  ProgramDetails d;
  IntegerN(d);
  // n = 100.2 MHz / 200 kHz = 501 = 62 * 8 + 5.
  EXPECT_EQ(d.Get(ProgramDetails::kB), 62);
  EXPECT_EQ(d.Get(ProgramDetails::kA), 5);
  EXPECT_DOUBLE_EQ(d.Get(ProgramDetails::kFrequency), 100.2e6);
  EXPECT_EQ(d.Get(ProgramDetails::kR), 50);
  EXPECT_EQ(d.Warning(), "");
  EXPECT_EQ(d.Summary(),
            "PLL covering 90MHz to 110MHz\nInteger-N Design\nReference Frequency = 10MHz\n"
            "Phase Detector Frequency = 200kHz\nChannel Spacing = 200kHz\nP/P+1 Prescaler is 8/9");
  EXPECT_EQ(d.LabelA(), "Main Divider\n   A counter");
  EXPECT_EQ(d.LabelB(), "Main Divider\n   B counter");
  // These three values have no meaning in an integer-N design without a VCO divider, so they must
  // stay hidden.
  EXPECT_FALSE(d.Shows(ProgramDetails::kFrac));
  EXPECT_FALSE(d.Shows(ProgramDetails::kFrac2));
  EXPECT_FALSE(d.Shows(ProgramDetails::kVCODivider));
}

TEST(ProgramDetails, ARegisterTheChipCannotTakeIsNamedNotRefused) {
  ProgramDetails d;
  IntegerN(d);
  // A still holds 5 from the opening, so typing B = 4 breaks the rule that A may not exceed B, and
  // the resulting frequency falls under the 90 MHz limit. Both complaints arrive in one string,
  // parted by a newline.
  ASSERT_TRUE(d.Value(ProgramDetails::kB).SetValueChecked(4, 1, 1));
  EXPECT_EQ(d.Warning(), "Forbidden: A > B\nFreq < Fmin");
  // 4 * 8 + 5 = 37 counts of 200 kHz.
  EXPECT_DOUBLE_EQ(d.Get(ProgramDetails::kFrequency), 7.4e6);
  // The exact comparison that follows shows that the warning is built afresh: the two earlier
  // lines are gone, and only the new one for passing 110 MHz remains.
  ASSERT_TRUE(d.Value(ProgramDetails::kFrequency).SetValueChecked(120e6, 1, 1));
  EXPECT_EQ(d.Warning(), "Freq > Fmax");
  EXPECT_EQ(d.Get(ProgramDetails::kB), 75);  // 600 = 75 * 8
}

TEST(ProgramDetails, SCounterChipsNameTheirCountersAndCheckSAgainstA) {
  ProgramDetails d;
  d.pdFrequency = 200e3;
  d.prescalerP = 8;
  // This chip type changes both the labels and the arithmetic. The ratio 501 is now (61 + 1) * 8 +
  // 5, so reading the frequency back has to add the one again or it would come out 1.6 MHz low.
  d.chipType = 393;
  d.startFrequency = 100.2e6;
  d.Open();
  EXPECT_EQ(d.LabelA(), "Main Divider\n   S counter");
  EXPECT_EQ(d.LabelB(), "Main Divider\n   A counter");
  EXPECT_EQ(d.Get(ProgramDetails::kB), 61);  // one less than the B of other chips
  EXPECT_DOUBLE_EQ(d.Get(ProgramDetails::kFrequency), 100.2e6);
  // The S counter still holds 5, and 5 > 3 + 1, so the limit is broken by one.
  ASSERT_TRUE(d.Value(ProgramDetails::kB).SetValueChecked(3, 1, 1));
  // Only the first 18 characters, the length of the expected text, are compared, so further
  // warnings after it do not matter.
  EXPECT_EQ(d.Warning().substr(0, 18), "Forbidden: S > A+1");
}

TEST(ProgramDetails, FractionalChannelsCarryIntoTheIntegerAndStopAtTheFirst) {
  ProgramDetails d;
  FractionalN(d, 4095);
  // In a fractional design the whole part of N sits under kA, labelled INT, and kB is hidden.
  EXPECT_EQ(d.Get(ProgramDetails::kA), 10);
  EXPECT_EQ(d.Get(ProgramDetails::kFrac), 2048);  // 0.5 * 4095 rounded
  EXPECT_FALSE(d.Shows(ProgramDetails::kB));
  EXPECT_FALSE(d.Shows(ProgramDetails::kFrac2));
  EXPECT_EQ(d.LabelA(), "Main Divider\n   INT");
  // 4094 is modulus - 1, the highest fraction allowed, so a single step up has to wrap FRAC to 0
  // and raise INT from 10 to 11.
  d.Set(ProgramDetails::kFrac, 4094);
  // The upward step goes through the PageUp key on the frequency value, while the downward step
  // below calls ChannelStep directly, so both ways in are covered.
  EXPECT_EQ(d.Notify(ProgramDetails::kFrequency, 1, ELKey::PageUp), 1);
  EXPECT_EQ(d.Get(ProgramDetails::kFrac), 0);
  EXPECT_EQ(d.Get(ProgramDetails::kA), 11);
  EXPECT_DOUBLE_EQ(d.Get(ProgramDetails::kFrequency), 11e6);
  d.Set(ProgramDetails::kA, 1);
  d.Set(ProgramDetails::kFrac, 0);
  // Brings the frequency into line with the two registers just written, so that the 1 MHz checked
  // at the end belongs to INT 1, FRAC 0.
  d.UpdateFreq();
  // One channel lower would need INT 0. The step is refused with false, and the registers and the
  // frequency must all keep their values.
  EXPECT_FALSE(d.ChannelStep(false));
  EXPECT_EQ(d.Get(ProgramDetails::kA), 1);
  EXPECT_EQ(d.Get(ProgramDetails::kFrac), 0);
  EXPECT_DOUBLE_EQ(d.Get(ProgramDetails::kFrequency), 1e6);
}

// A fraction that rounds to a whole modulus is carried: the chip takes FRAC up to modulus - 1 only.
struct CarryCase {
  // A modulus2 of 0 means a single modulus; frac2 is then not checked.
  int modulus, modulus2;
  double n;  // the divide ratio asked for
  int integer, frac, frac2;
};

class FractionCarry : public ::testing::TestWithParam<CarryCase> {};

TEST_P(FractionCarry, IntoTheRegisterAboveAndTheFrequencyMoveIsTold) {
  const CarryCase& c = GetParam();
  ProgramDetails d;
  // The helper opens at 10.5 MHz, so the registers start away from the expected 11 and 0 and can
  // only get there through the typed frequency.
  FractionalN(d, c.modulus, c.modulus2);
  // Typing the frequency updates the registers.
  ASSERT_TRUE(d.Value(ProgramDetails::kFrequency).SetValueChecked(c.n * 1e6, 1, 1));
  EXPECT_EQ(d.Get(ProgramDetails::kA), c.integer);
  // With two moduli the carry runs upward: FRAC2 = 7 equals its modulus, so it becomes 0 and FRAC
  // goes from 99 to 100; that equals its own modulus, so FRAC becomes 0 and INT goes from 10 to
  // 11.
  EXPECT_EQ(d.Get(ProgramDetails::kFrac), c.frac);
  if (c.modulus2 > 0) {
    EXPECT_EQ(d.Get(ProgramDetails::kFrac2), c.frac2);
  }
  EXPECT_LT(d.Get(ProgramDetails::kFrac), c.modulus);
  // The registers give 11 MHz exactly, not the frequency asked for.
  EXPECT_DOUBLE_EQ(d.Get(ProgramDetails::kFrequency), 11e6);
  // The notice is searched for rather than compared whole, as other warnings may stand beside it;
  // the full text is printed if the search fails.
  EXPECT_NE(d.Warning().find(ProgramDetails::kMovedToChannel), std::string::npos) << d.Warning();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Moduli, FractionCarry, ::testing::Values(
    // 0.99997 * 4095 = 4094.88, which rounds to 4095.
    CarryCase{4095, 0, 10.99997, 11, 0, 0},
    // 0.999999 * 100 = 99.9999: FRAC 99, FRAC2 = round(7 * 0.9999) = 7, carried twice.
    CarryCase{100, 7, 10.999999, 11, 0, 0}));
// clang-format on

TEST(ProgramDetails, AFrequencyOnAChannelIsNotWarnedOf) {
  ProgramDetails d;
  FractionalN(d, 100);
  // 0.25 * 100 is exactly 25, so nothing is rounded, the frequency does not move and the warning
  // stays empty.
  ASSERT_TRUE(d.Value(ProgramDetails::kFrequency).SetValueChecked(10.25e6, 1, 1));
  EXPECT_EQ(d.Get(ProgramDetails::kFrac), 25);
  EXPECT_EQ(d.Warning(), "");
}

TEST(ProgramDetails, ASecondModulusShowsFrac2WithItsLimit) {
  ProgramDetails d;
  FractionalN(d, 100, 7);
  EXPECT_TRUE(d.Shows(ProgramDetails::kFrac2));
  // N = 10.5: x = 50 exactly, FRAC 50, FRAC2 0.
  EXPECT_EQ(d.Get(ProgramDetails::kFrac), 50);
  EXPECT_EQ(d.Get(ProgramDetails::kFrac2), 0);
  // Validate takes the candidate value by address, hence the named variables.
  double seven = 7, six = 6;
  EXPECT_FALSE(d.Value(ProgramDetails::kFrac2).Validate(&seven));  // above modulus2 - 1
  EXPECT_TRUE(d.Value(ProgramDetails::kFrac2).Validate(&six));
  EXPECT_NE(d.Summary().find("Fractional-N Design, modulus1 = 100   modulus2 = 7\n"), std::string::npos);
}

TEST(ProgramDetails, TheReferenceDividerFollowsTheDoublerAndTheDivideBy2) {
  ProgramDetails d;
  d.referenceFrequency = 10e6;
  d.pdFrequency = 1e6;
  d.doublerPresent = d.divideBy2Present = true;
  // Used together the two cancel out: 10 MHz * 2 / 2 / 10 = 1 MHz, so R is 10, just as it would be
  // with neither.
  d.doublerUsed = d.divideBy2Used = true;
  d.Open();
  EXPECT_EQ(d.Get(ProgramDetails::kR), 10);
  EXPECT_EQ(d.ReferenceOptions(), "Reference Divider Options:\n   Use Doubler\n   Use Divide by 2");
  d.doublerUsed = d.divideBy2Used = false;
  d.Open();
  EXPECT_EQ(d.ReferenceOptions(), "Reference Divider Options:\n   Doubler disabled\n   Disable divide by 2");
  // The options stay on show with both features switched off, because the chip still has them.
  EXPECT_TRUE(d.ShowsReferenceOptions());
}

TEST(ProgramDetails, WithoutADualModulusPrescalerBCountsAloneBothWays) {
  ProgramDetails d;
  d.pdFrequency = 10e3;
  // A prescaler of 0 means there is no dual-modulus prescaler: 1 MHz / 10 kHz = 100 goes into B
  // whole, and A stays 0 and hidden.
  d.prescalerP = 0;
  d.startFrequency = 1e6;
  d.lowestFrequency = 0.5e6;
  d.highestFrequency = 2e6;
  d.Open();
  EXPECT_EQ(d.Get(ProgramDetails::kB), 100);
  EXPECT_DOUBLE_EQ(d.Get(ProgramDetails::kFrequency), 1e6);  // B x fPFD, not 0 Hz
  EXPECT_FALSE(d.Shows(ProgramDetails::kA));
  // With no A to count down, the step takes one from B: 99 * 10 kHz = 0.99 MHz.
  EXPECT_TRUE(d.ChannelStep(false));
  EXPECT_EQ(d.Get(ProgramDetails::kB), 99);
  EXPECT_EQ(d.Get(ProgramDetails::kA), 0);  // never -1
  EXPECT_DOUBLE_EQ(d.Get(ProgramDetails::kFrequency), 0.99e6);
  EXPECT_NE(d.Summary().find("No Dual Modulus Prescaler"), std::string::npos);
}

TEST(ProgramDetails, AnOutsideDividerScalesInDoublePrecision) {
  ProgramDetails d;
  d.pdFrequency = 1e6;
  d.prescalerP = 0;
  d.vcoDividerMode = 2;
  d.outsideDivider = 3;
  // The frequency is taken after the divider, so the loop itself runs three times higher, at 1
  // GHz, which is 1000 counts of 1 MHz.
  d.startFrequency = 1e9 / 3;
  d.highestFrequency = 1e9;
  d.Open();
  EXPECT_EQ(d.Get(ProgramDetails::kB), 1000);
  // 1000 counts of 1 MHz through a divide-by-3: in single precision the ratio is 30 Hz off.
  EXPECT_NEAR(d.Get(ProgramDetails::kFrequency), 1e9 / 3.0, 1e-3);
  EXPECT_NE(d.Summary().find("VCO Divider = 3  and Outside Loop\n"), std::string::npos);
}

}  // namespace

namespace {

// Broken design facts give a warning and no divider values, never an infinite or undefined count.
TEST(ProgramDetails, FactsThatGiveNoFrequencyAreNamedAndComputeNothing) {
  ProgramDetails zeroPd;
  // Dividing by this zero would make both R and the N count infinite, which is what the checks
  // below rule out.
  zeroPd.pdFrequency = 0;
  zeroPd.Open();
  EXPECT_EQ(zeroPd.Warning(), ProgramDetails::kNotComputable);
  EXPECT_TRUE(std::isfinite(zeroPd.Get(ProgramDetails::kR)));
  EXPECT_EQ(zeroPd.Get(ProgramDetails::kB), 64);  // the registers stay as they were
  EXPECT_FALSE(zeroPd.ChannelStep(true));

  ProgramDetails noModulus;
  noModulus.fractional = true;
  noModulus.modulus = 0;
  noModulus.Open();
  EXPECT_EQ(noModulus.Warning(), ProgramDetails::kNotComputable);
  EXPECT_TRUE(std::isfinite(noModulus.Get(ProgramDetails::kFrequency)));

  ProgramDetails far;
  far.pdFrequency = 1e3;
  far.prescalerP = 8;
  far.Open();
  // Saved first, because the default start frequency decides this value and the check only needs
  // it to stay unchanged.
  const double b = far.Get(ProgramDetails::kB);
  // 1e30 Hz over 1 kHz is 1e27 counts, far beyond the range of an integer type. The register keeps
  // its old value, and the warning tells the user why.
  ASSERT_TRUE(far.Value(ProgramDetails::kFrequency).SetValueChecked(1e30, 1, 1));
  EXPECT_EQ(far.Get(ProgramDetails::kB), b);
  EXPECT_EQ(far.Warning(), "B > Max allowed");
}

}  // namespace
