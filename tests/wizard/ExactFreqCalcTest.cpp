#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/MessageSink.h"
#include "platform/core/RecordingSinks.h"
#include "wizard/ExactFreqCalc.h"

namespace {

struct Fraction {
  double spacing;
  double fpd;
  long long p;
  long long q;
};

class Approximation : public ::testing::TestWithParam<Fraction> {};

// Fractions worked by hand: 100k/20M = 1/200, 200k/61.44M = 5/1536, 300k/20M = 3/200, 25k/19.2M = 1/768;
// 1M/33.333333333M has the quotients 0, 33, 3 and then a reciprocal near 3e9, far above the limit of 1000:
// 3/100.
// 500/1001 = 1/(2 + 1/500) and 200k/401k = 1/(2 + 1/200): their last quotient, 500 or 200, lies below the
// limit of 1000 (1/x + 1 is only about 3), so the expansion takes it and the fraction is exact.
TEST_P(Approximation, FindsTheFractionOfFpd) {
  const Fraction f = GetParam();
  long long p = 0, q = 0;
  ExactFreqCalc::Approximate(f.spacing, f.fpd, &p, &q);
  EXPECT_EQ(p, f.p);
  EXPECT_EQ(q, f.q);
}

INSTANTIATE_TEST_SUITE_P(Cases, Approximation,
                         ::testing::Values(Fraction{100e3, 20e6, 1, 200}, Fraction{200e3, 61.44e6, 5, 1536},
                                           Fraction{300e3, 20e6, 3, 200}, Fraction{25e3, 19.2e6, 1, 768},
                                           Fraction{1e6, 33.333333333e6, 3, 100},
                                           Fraction{500, 1001, 500, 1001}, Fraction{200e3, 401e3, 200, 401}));

struct CalcFixture : ::testing::Test {
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scoped{boxes};
  ExactFreqCalc calc;

  void Open(double fpd, double spacing, int maximum, int channels = 0, int mod1 = 1) {
    calc.fpd = fpd;
    calc.spacing = spacing;
    calc.maxValue = maximum;
    calc.channelsMode = channels;
    calc.mod1 = mod1;
    calc.Open();
  }
};

TEST_F(CalcFixture, Mod2ForAnExactSpacing) {
  Open(20e6, 100e3, 4095, 0, 2);
  EXPECT_EQ(calc.Get(ExactFreqCalc::kResult), 200);
  EXPECT_FALSE(calc.OkEnabled());  // until the user's own calculation
  calc.Calculate();
  EXPECT_TRUE(calc.OkEnabled());
  EXPECT_EQ(calc.failed, 0);
  // Resolution 20 MHz / (200 * 2) = 50 kHz.
  EXPECT_EQ(
      calc.Outcome(),
      "Setting MOD2 = 200 allows exact multiples of  100kHz to be achieved\r\n  Calculate FRAC1 and FRAC2 "
      "using datasheet\r\n  Frequency resolution achieved =  50kHz\r\n  Channel spacing of  100kHz is "
      "achieved as 1/200 Fpd");
  calc.Accept();
  EXPECT_EQ(calc.result, 200);
  EXPECT_EQ(calc.spacing, 100e3);
}

TEST_F(CalcFixture, Mod2AboveTheMaximumIsHalvedWhileEven) {
  Open(61.44e6, 200e3, 1000);
  EXPECT_EQ(calc.Get(ExactFreqCalc::kResult), 768);
  EXPECT_EQ(calc.Outcome().rfind("Setting MOD2 = 768 allows", 0), 0u) << calc.Outcome();
  EXPECT_NE(calc.Outcome().find("as 5/1536 Fpd"), std::string::npos);

  // 1/768 halves to 3 only below 3; with a maximum of 2 it stops at the odd 3.
  Open(19.2e6, 25e3, 2);
  EXPECT_EQ(calc.Get(ExactFreqCalc::kResult), 3);
  EXPECT_EQ(calc.Outcome(),
            "Cannot achieve exact frequencies as required value of MOD2 exceeds max value of 2");
  EXPECT_EQ(calc.failed, 1);
  calc.Calculate();
  EXPECT_FALSE(calc.OkEnabled());
}

TEST_F(CalcFixture, AnFpdOfAThirdTakesTheFractionOfItsElevenDigits) {
  Open(33.333333333e6, 1e6, 4095);
  EXPECT_EQ(calc.Get(ExactFreqCalc::kResult), 100);
  EXPECT_NE(calc.Outcome().find("as 3/100 Fpd"), std::string::npos) << calc.Outcome();
}

TEST_F(CalcFixture, AnOddMod2AboveTheMaximumIsNotHalved) {
  // 100 kHz on 1.5 MHz is 1/15.
  Open(1.5e6, 100e3, 10);
  EXPECT_EQ(calc.Get(ExactFreqCalc::kResult), 15);
  EXPECT_EQ(calc.Outcome(),
            "Cannot achieve exact frequencies as required value of MOD2 exceeds max value of 10");
  EXPECT_EQ(calc.failed, 1);
}

TEST_F(CalcFixture, ChannelsPerFpd) {
  Open(20e6, 100e3, 4095, 1);
  EXPECT_STREQ(calc.Caption(), "Orlane Exact Frequency Wizard");
  EXPECT_EQ(
      calc.Outcome(),
      "Setting Nch / Fpd = 200 allows exact multiples of  100kHz to be achieved\r\n  Channel spacing of  "
      "100kHz is achieved as 1/200 Fpd");
  // 300 kHz on 20 MHz is 3/200: every 3rd channel of 100 kHz.
  EXPECT_EQ(calc.Set(ExactFreqCalc::kSpacing, 300e3), 1);
  EXPECT_EQ(
      calc.Outcome(),
      "Setting Nch / Fpd = 200 allows exact multiples of  300kHz to be achieved\r\n  Frequency resolution "
      "achieved = 100kHz, use every 3rd channel\r\n  Channel spacing of  300kHz is achieved as 3/200 Fpd");
  Open(20e6, 100e3, 100, 1);
  EXPECT_EQ(calc.Outcome(),
            "Cannot achieve exact frequencies as Nchannels required exceeds max value of 100");
}

TEST_F(CalcFixture, ASpacingOrFpdAtOrBelowZeroIsRefused) {
  Open(20e6, 100e3, 4095);
  const std::string before = calc.Outcome();
  EXPECT_EQ(calc.Set(ExactFreqCalc::kSpacing, 0), 0);
  EXPECT_EQ(calc.Get(ExactFreqCalc::kSpacing), 100e3);
  EXPECT_EQ(calc.Set(ExactFreqCalc::kFpd, -1e6), 0);
  EXPECT_EQ(calc.Get(ExactFreqCalc::kFpd), 20e6);
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Channel Spacing must be > 0",
                                                     "Phase Detector Frequency must be > 0"}));
  EXPECT_EQ(calc.Outcome(), before);
}

// The caller's figures are not typed: a phase-detector frequency or spacing the page could not work out
// finds nothing and lets nothing be accepted.
TEST(ExactFreqApproximation, StopsBeforeItsConvergentsOutgrowTheirIntegers) {
  // 1e-290 Hz on 20 MHz: the first quotient 0 gives 0/1; the next, near 2e296, fits no integer.
  long long p = -1, q = -1;
  ExactFreqCalc::Approximate(1e-290, 20e6, &p, &q);
  EXPECT_EQ(p, 0);
  EXPECT_EQ(q, 1);
}

TEST_F(CalcFixture, ACallersFpdOrSpacingAtOrBelowZeroFindsNothing) {
  for (const auto& [fpd, spacing] :
       std::vector<std::pair<double, double>>{{0, 100e3}, {20e6, 0}, {-20e6, 100e3}, {std::nan(""), 100e3}}) {
    SCOPED_TRACE(fpd);
    Open(fpd, spacing, 4095);
    calc.Calculate();
    EXPECT_FALSE(calc.OkEnabled());
    EXPECT_EQ(calc.failed, 1);
    EXPECT_EQ(calc.Outcome(), "Algorithm failed to converge, try to calculate manually or change inputs");
  }
}

}  // namespace
