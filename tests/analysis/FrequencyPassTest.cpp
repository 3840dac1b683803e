// Tests of the frequency-domain pass: grid limits, the loop's response against the ideal second-order
// loop's closed form, and every phase-noise contribution against its hand formula.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

#include "FakeFrequencyHost.h"
#include "analysis/FrequencyPass.h"
#include "analysis/LoopNoise.h"
#include "analysis/PlotMask.h"
#include "foundation/Exceptions.h"

namespace {

using cd = std::complex<double>;
using fakeloop::IntegerN;

// dB as the results print them: a zero density is -300.
double Db(double x) { return 10 * std::log10(x + 1e-30); }

// The ideal second-order loop: Z = R + 1/(sC) gives T = wn^2 (1 + s tau) / (s^2 + wn^2 tau s + wn^2)
// with wn^2 = 2 pi Kd Kv / (N C) and tau = R C (Kv in Hz/V).
cd ClosedFormT(double f, double kd, double kv, double n, double r, double c) {
  const cd s(0, 2 * M_PI * f);
  // The factor wn^2 appears in both numerator and denominator, so T tends to 1 at low offsets. It
  // holds no output gain, and the tests multiply by N^2 themselves where noise is referred to the
  // output.
  const double wn2 = 2 * M_PI * kd * kv / (n * c);
  const double tau = r * c;
  return wn2 * (1.0 + s * tau) / (s * s + wn2 * tau * s + wn2);
}

// Shared loop for the tests. Host values must be set before Run, because the pass computes its
// arrays there, and T2 and OneMinusT2 are meaningful only after Run has filled the grid and the
// dividers. GoogleTest builds a new fixture for each test, so changed host values do not carry
// over.
class Pass : public ::testing::Test {
 protected:
  // Replaces the grid and all of the dividers but leaves settings.modulus as it was. A test that
  // needs other divider fields has to set them after IntegerN and call pass.Run itself.
  void Run(double pd = 200e3, double n = 500, double refDivider = 50, double r = 1) {
    settings.minFreq = 10;
    settings.maxFreq = 1e6;
    settings.pointsPerDecade = 10;
    settings.dividers = IntegerN(pd, n, refDivider, r);
    pass.Run(settings, host);
  }
  // |T|^2 of the closed form at grid point i, for the loop as configured (r = 1).
  double T2(int i) const {
    return std::norm(ClosedFormT(pass.frequency[i], host.chip.kd, host.kv, settings.dividers.totalN,
                                 host.filter.r, host.filter.c));
  }
  // |1 - T|^2, which equals 1 / |1 + LG|^2: the high-pass that the loop applies to noise arising
  // at the VCO or its tuning line.
  double OneMinusT2(int i) const {
    return std::norm(1.0 - ClosedFormT(pass.frequency[i], host.chip.kd, host.kv, settings.dividers.totalN,
                                       host.filter.r, host.filter.c));
  }
  fakeloop::Host host;
  FrequencyPassSettings settings;
  FrequencyPass pass;
};

// ---- Grid limits.

struct GridCase {
  double fmin, fmax, p;
  // Compared character for character with the exception's message, including the leading space.
  const char* error;  // null when accepted
};

class GridLimits : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridLimits, AcceptsUpTo400PointsAndRefusesTheRest) {
  const GridCase& c = GetParam();
  if (!c.error) {
    EXPECT_NO_THROW(FrequencyPass::CheckGrid(c.fmin, c.fmax, c.p));
    return;
  }
  try {
    FrequencyPass::CheckGrid(c.fmin, c.fmax, c.p);
    // FAIL returns from the test without throwing XRecalc, so a grid that is wrongly accepted
    // cannot slip through the handler below.
    FAIL() << "accepted";
  } catch (const XRecalc& e) {
    EXPECT_EQ(1502, e.code);
    EXPECT_EQ(c.error, e.message);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, GridLimits, ::testing::Values(
  GridCase{10, 1e6, 10, nullptr},      // 50 points
  GridCase{1, 1e8, 50, nullptr},       // exactly 400
  GridCase{1, 1e9, 50, " Too many points, reduce points/decade or frequency range"},  // 450
  GridCase{1e3, 1e3, 10, " Fmin must be < Fmax"},
  GridCase{1e4, 1e3, 10, " Fmin must be < Fmax"},
  GridCase{0, 1e3, 10, " Fmin must be > 0"},
  GridCase{10, 1e6, 0.5, " Pts per Decade must be in range 1 to 200"}
));
// clang-format on

TEST_F(Pass, TheGridRunsFromMinToMaxAtThePointsPerDecade) {
  Run();
  // Five decades at 10 points each make 50 intervals, and both ends are on the grid, hence 51
  // points. Index 10 is one decade up, at 100 Hz.
  ASSERT_EQ(51, pass.Count());
  EXPECT_DOUBLE_EQ(10, pass.frequency[0]);
  EXPECT_NEAR(1e6, pass.frequency[50], 1e-6);
  EXPECT_NEAR(100, pass.frequency[10], 1e-9);
}

// ---- Operating points that would divide by zero.

struct BadPoint {
  double pd, n, refDivider;
  const char* error;
};

// Pass already derives from testing::Test, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class BadOperatingPoint : public Pass, public ::testing::WithParamInterface<BadPoint> {};

TEST_P(BadOperatingPoint, IsARecalculationErrorNotANaN) {
  const BadPoint& b = GetParam();
  try {
    Run(b.pd, b.n, b.refDivider);
    FAIL() << "computed";
  } catch (const XRecalc& e) {
    EXPECT_EQ(1502, e.code);
    EXPECT_EQ(b.error, e.message);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, BadOperatingPoint, ::testing::Values(
  BadPoint{0, 500, 50, " Phase detector frequency must be > 0"},
  BadPoint{200e3, 0, 50, " Divider ratio must be > 0"},
  BadPoint{200e3, 500, 0, " Reference divider must be > 0"}
));
// clang-format on

TEST_F(Pass, AZeroOffsetIsAnErrorToo) {
  // A valid run comes first, outside EXPECT_THROW, so the expected exception can only come from
  // the zero offset.
  Run();
  EXPECT_THROW(pass.EvaluateAt(0, host, nullptr), XRecalc);
}

// Tiny offsets are normal doubles, but 1/f terms overflow there: the entry is refused, naming the offset,
// instead of printing "nan" in the report.
TEST_F(Pass, AnOffsetWhoseEntryIsNotFiniteIsRefusedByName) {
  Run();
  const struct {
    double offset;
    const char* text;
  } cases[] = {{1e-300, " Phase noise offset 1e-300 Hz gives no finite noise level"},
               {1e-100, " Phase noise offset 1e-100 Hz gives no finite noise level"}};
  for (const auto& c : cases) {
    try {
      const PhaseNoiseEntry e = pass.EvaluateAt(c.offset, host, nullptr);
      // ADD_FAILURE does not end the test, so the second offset is still tried when the first is
      // wrongly accepted.
      ADD_FAILURE() << c.offset << " gave total " << e.total << ", VCO " << e.vco;
    } catch (const XRecalc& e) {
      EXPECT_EQ(1502, e.code);
      EXPECT_EQ(c.text, e.message);
    }
  }
  // The smallest offsets a user types still give their figures.
  const PhaseNoiseEntry e = pass.EvaluateAt(1e-3, host, nullptr);
  EXPECT_TRUE(std::isfinite(e.total));
}

// ---- Response.

TEST_F(Pass, ClosedLoopMatchesTheIdealSecondOrderLoop) {
  Run();
  for (int i = 0; i < pass.Count(); ++i) {
    const double f = pass.frequency[i];
    const cd t = ClosedFormT(f, host.chip.kd, host.kv, 500, host.filter.r, host.filter.c);
    // The error is divided by |T| because the response falls steeply above the loop bandwidth,
    // where an absolute tolerance would accept almost anything.
    EXPECT_NEAR(0, std::abs(pass.closedLoop[i] - t) / std::abs(t), 1e-9) << f;
    EXPECT_NEAR(10 * std::log10(std::norm(t)), pass.closedLoopGainDb[i], 1e-9) << f;
    // 1 / (1 + LG) = 1 - T
    EXPECT_NEAR(1 / std::norm(1.0 - t), pass.denominator[i], 1e-9 / std::norm(1.0 - t)) << f;
    // LG = Kd Kv Z / (j f N)
    const cd z = host.filter.Impedance(f);
    // With Kv in Hz/V the VCO integrates as 2 pi Kv / (j 2 pi f). The 2 pi cancels, which is why
    // plain f stands here while ClosedFormT needs the factor.
    const cd lg = host.chip.kd * host.kv * z / (cd(0, f) * 500.0);
    EXPECT_NEAR(0, std::abs(pass.loopGain[i] - lg) / std::abs(lg), 1e-12) << f;
  }
}

TEST_F(Pass, WithoutAFilterTheImpedanceIsOne) {
  host.withFilter = false;
  Run();
  const double f = pass.frequency[7];
  const double g = host.chip.kd * host.kv / f;
  // The forward gain has the opposite sign to the loop gain: with Z = 1 the loop gain is -j g / N,
  // but the forward gain is +j g. The characteristic term 1 + LG is therefore written 1 - G / N
  // below.
  EXPECT_NEAR(0, std::abs(pass.forwardGain[7] - cd(0, g)), 1e-12 * g);
  EXPECT_NEAR(std::norm(1.0 - cd(0, g) / 500.0), pass.denominator[7], 1e-12);
}

TEST_F(Pass, AVCOToOutputRatioOfTwoKeepsTheLoopGainAndHalvesTheInBandGain) {
  host.chip.floor = -220;
  Run(200e3, 500, 50, 1);
  // The second Run fills the same arrays again, so the first run's figures are taken before it.
  const Vector<cd> lg = pass.loopGain;
  const double chip = pass.chip[0];
  Run(200e3, 500, 50, 2);
  for (int i = 0; i < pass.Count(); ++i)
    EXPECT_NEAR(0, std::abs(pass.loopGain[i] - lg[i]) / std::abs(lg[i]), 1e-12);
  // Halving the output frequency halves the in-band phase gain, a drop of 20 log10(2), about 6.02
  // dB. The floor set above is what gives the chip array a level to compare.
  EXPECT_NEAR(Db(chip) - 20 * std::log10(2.0), Db(pass.chip[0]), 1e-9);
}

TEST_F(Pass, TheSpurPathIsTheFilterTimesTheOutputVCOGainAtEachHarmonic) {
  Run(200e3, 500, 50, 2);  // Kvout = Kv / 2
  // An assertion rather than an expectation, because the loop below indexes the first three
  // entries.
  ASSERT_EQ(3, pass.spurFrequency.n);  // the smallest spur count: fPD, 2 fPD, 3 fPD
  for (int k = 0; k < 3; ++k) {
    const double fk = (k + 1) * 200e3;
    EXPECT_DOUBLE_EQ(fk, pass.spurFrequency[k]);
    const cd z(host.filter.r, -1 / (2 * M_PI * fk * host.filter.c));
    // The VCO factor is +j Kvout / f, the same sign convention as the forward gain. At 200 kHz its
    // size is Kv / 400e3.
    const cd expected = z * cd(0, host.kv / 2 / fk);
    EXPECT_NEAR(0, std::abs(pass.spurForwardPath[k] - expected) / std::abs(expected), 1e-12) << k;
  }
}

// ---- Contributions against their formulas.

TEST_F(Pass, InBandChipNoiseIsFloorPlus20LogNPlus10LogFpd) {
  host.chip.floor = -220;
  Run(200e3, 500, 50);
  // -220 + 53.98 + 53.01 gives about -113.01 dBc/Hz. The check allows 0.01 dB because T is only
  // close to 1 at 10 Hz; the loop after it applies the exact T.
  const double expected = -220 + 20 * std::log10(500.0) + 10 * std::log10(200e3);
  EXPECT_NEAR(expected, Db(pass.chip[0]), 0.01);  // |LG| ~ 5e4 at 10 Hz
  for (int i = 0; i < pass.Count(); ++i)
    EXPECT_NEAR(1e-22 * 200e3 * 500 * 500 * T2(i), pass.chip[i], 1e-9 * pass.chip[i]) << i;
}

TEST_F(Pass, ChipFlickerFallsAsOneOverOffset) {
  host.chip.flicker = -250;
  Run(200e3, 500, 50);
  // Flicker grows with fPD squared, where the floor grows with fPD once. Here the coefficient is
  // 1e-25 * 4e10 / 1e18 * 1e4 = 4e-29, and dividing by the offset gives 4e-33 at 10 kHz before the
  // loop gain.
  const double coefficient = std::pow(10.0, -25.0) * 200e3 * 200e3 / 1e18 * 10000;
  for (int i = 0; i < pass.Count(); ++i) {
    const double expected = coefficient / pass.frequency[i] * 500 * 500 * T2(i);
    EXPECT_NEAR(expected, pass.chip[i], 1e-9 * expected) << i;
  }
}

TEST_F(Pass, ReferenceTendsToItsLevelPlus20LogNOverR) {
  host.reference = {-150, 0};
  Run(200e3, 500, 50);
  // N / R is 10, so the reference level rises by 20 dB to -130 dBc/Hz. In linear terms that is the
  // factor 100 used below.
  EXPECT_NEAR(-150 + 20 * std::log10(500.0 / 50), Db(pass.reference[0]), 0.01);
  for (int i = 0; i < pass.Count(); ++i)
    EXPECT_NEAR(1e-15 * 100 * T2(i), pass.reference[i], 1e-9 * pass.reference[i]) << i;
}

TEST_F(Pass, VCONoiseIsHighPassedByTheLoop) {
  host.vco = {-20, -20};  // -20 dB a decade: -140 dBc/Hz at 1 MHz
  Run();
  for (int i = 0; i < pass.Count(); ++i) {
    const double f = pass.frequency[i];
    // The two VCO values act as a level at 1 Hz and a slope in dB per decade: at 1 MHz, -20 - 20 *
    // 6 = -140. The loop hardly corrects the VCO there, so the last point shows the free-running
    // level.
    const double expected = std::pow(10.0, 0.1 * (-20 - 20 * std::log10(f))) * OneMinusT2(i);
    EXPECT_NEAR(expected, pass.vco[i], 1e-9 * expected) << f;
  }
  EXPECT_NEAR(-140, Db(pass.vco[50]), 0.01);
}

TEST_F(Pass, LoopFilterNoiseModulatesTheVCO) {
  host.filter.noise = 1e-16;  // 10 nV/rtHz
  Run();
  for (int i = 0; i < pass.Count(); ++i) {
    const double f = pass.frequency[i];
    // Voltage noise becomes phase noise through Kv / f, squared for power. The half turns phase
    // density into single-sideband noise.
    const double expected = 0.5 * 1e-16 * (host.kv / f) * (host.kv / f) * OneMinusT2(i);
    EXPECT_NEAR(expected, pass.loopFilter[i], 1e-9 * expected) << f;
  }
}

struct PrescalerCase {
  // effective is the ratio the noise formula must use: a ratio of 1 is counted as 2, and the other
  // cases keep their own value.
  double ratio, effective;
};

class PrescalerScaling : public Pass, public ::testing::WithParamInterface<PrescalerCase> {};

TEST_P(PrescalerScaling, IsTheRatioOverNSquaredThroughTheLoop) {
  host.prescalerInUse = true;
  host.prescalerRatio = GetParam().ratio;
  host.prescaler = {-160, 0};
  Run();
  const double p = GetParam().effective;
  for (int i = 0; i < pass.Count(); ++i) {
    // N cancels between the scaling and the loop gain, leaving p^2 times the level: for a ratio of
    // 8, 64 * 1e-16 = 6.4e-15 in band.
    const double expected = (p / 500) * (p / 500) * 1e-16 * 500 * 500 * T2(i);
    EXPECT_NEAR(expected, pass.prescaler[i], 1e-9 * expected) << i;
  }
  // The report's row is the plot's number, also for a ratio below 2.
  const PhaseNoiseEntry e = pass.EvaluateAt(pass.frequency[3], host, nullptr);
  EXPECT_NEAR(Db(pass.prescaler[3]), e.prescaler, 1e-9);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ratios, PrescalerScaling, ::testing::Values(
  PrescalerCase{1, 2}, PrescalerCase{2, 2}, PrescalerCase{8, 8}, PrescalerCase{32, 32}
));
// clang-format on

TEST_F(Pass, NoPrescalerInUseGivesNothing) {
  // A level is given on purpose while the prescaler stays out of use, so a zero result shows that
  // the flag decides and not missing data.
  host.prescaler = {-160, 0};
  Run();
  for (int i = 0; i < pass.Count(); ++i) EXPECT_EQ(0, pass.prescaler[i]);
}

// ---- Sigma-delta modulator.

// (2 pi)^2 / (12 fPD N^2) (2 sin(pi f / fPD))^(2 order - 2), over |1 - z + z^2/2|^2 for shape 2.
double HandSigmaDelta(double f, double fpd, double n, int order, int shape) {
  if (f >= fpd) return 0;
  // For order 1 the exponent is 0 and the density is flat. Each further order adds 2 to it, a
  // slope of 20 dB a decade at low offsets.
  double v = 4 * M_PI * M_PI / (12 * fpd * n * n) * std::pow(2 * std::sin(M_PI * f / fpd), 2 * order - 2);
  if (shape == 2) {
    const cd z = std::polar(1.0, -2 * M_PI * f / fpd);
    v /= std::norm(1.0 - z + 0.5 * z * z);
  }
  return v;
}

struct SdmCase {
  int order, shape;
  // The two-value cases leave this at 1, so the counter runs at the full N.
  double prescaler = 1;  // a fixed prescaler in the loop: the modulator's counter runs at N / P
};

class SigmaDelta : public Pass, public ::testing::WithParamInterface<SdmCase> {};

TEST_P(SigmaDelta, MatchesTheQuantisationNoiseFormula) {
  host.chip.sdmOrder = GetParam().order;
  host.chip.sdmShape = GetParam().shape;
  host.chip.fractional = 1;
  settings.modulus = 1000;
  settings.maxFreq = 1e6;
  settings.dividers = IntegerN(200e3, 500.25, 50);
  settings.dividers.fixedPrescaler = GetParam().prescaler;
  // The total ratio stays 500.25 while the counter's share shrinks: with a prescaler of 4, n is
  // 125.0625. Both fields must be set after IntegerN, which replaces the whole divider set.
  settings.dividers.n = 500.25 / GetParam().prescaler;
  pass.Run(settings, host);
  ASSERT_TRUE(pass.SigmaDeltaActive());
  for (int i = 0; i < pass.Count(); ++i) {
    const double f = pass.frequency[i];
    // The density uses the counter's ratio, but the output below uses the full 500.25. A prescaler
    // of 4 thus raises the modulator noise 16 times, about 12 dB.
    const double s =
        HandSigmaDelta(f, 200e3, 500.25 / GetParam().prescaler, GetParam().order, GetParam().shape);
    // The grid runs past fPD, where s is 0 and the tolerance becomes 0 as well, so the density
    // must be exactly zero there.
    EXPECT_NEAR(s, SigmaDeltaDensity(f, pass.Noise(), 200e3), 1e-9 * s) << f;
    const double t2 = std::norm(ClosedFormT(f, host.chip.kd, host.kv, 500.25, host.filter.r, host.filter.c));
    EXPECT_NEAR(s * 500.25 * 500.25 * t2, pass.sigmaDelta[i], 1e-9 * s * 500.25 * 500.25 * t2 + 1e-300) << f;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Orders, SigmaDelta, ::testing::Values(
  SdmCase{1, 1}, SdmCase{2, 1}, SdmCase{3, 1}, SdmCase{4, 1}, SdmCase{2, 2}, SdmCase{3, 2},
  SdmCase{3, 1, 4}
));
// clang-format on

TEST(SigmaDeltaDensity, FlatForOrderOneZeroFromFpdAndFourTimesForShapeTwoAtLowOffsets) {
  NoiseConstants c;
  c.sdmScale = 1e-10;
  c.sdmOrder = 1;
  EXPECT_DOUBLE_EQ(1e-10, SigmaDeltaDensity(10, c, 1e6));
  EXPECT_DOUBLE_EQ(1e-10, SigmaDeltaDensity(5e5, c, 1e6));
  EXPECT_EQ(0, SigmaDeltaDensity(1e6, c, 1e6));
  EXPECT_EQ(0, SigmaDeltaDensity(2e6, c, 1e6));
  c.sdmOrder = 3;
  const double plain = SigmaDeltaDensity(1, c, 1e6);
  c.sdmShape = 2;
  // At 1 Hz z is almost 1, so |1 - z + z^2 / 2|^2 is about 0.25 and dividing by it gives 4. A
  // ratio is used because the order 3 density itself is tiny at this offset.
  EXPECT_NEAR(4, SigmaDeltaDensity(1, c, 1e6) / plain, 1e-6);
  // A shape other than 1 or 2 gives no noise.
  c.sdmShape = 3;
  EXPECT_EQ(0, SigmaDeltaDensity(1, c, 1e6));
}

TEST_F(Pass, IntegerNOrANonFractionalChipHasNoModulatorNoise) {
  host.chip.sdmOrder = 3;
  host.chip.fractional = 1;
  Run();  // modulus 0
  EXPECT_FALSE(pass.SigmaDeltaActive());
  for (int i = 0; i < pass.Count(); ++i) EXPECT_EQ(0, pass.sigmaDelta[i]);
  host.chip.fractional = 0;
  // Run does not reset the modulus, so it reaches the second pass. The modulator then counts as
  // active, yet a fractional value of 0 still leaves its contribution at zero.
  settings.modulus = 100;
  Run();
  EXPECT_TRUE(pass.SigmaDeltaActive());
  for (int i = 0; i < pass.Count(); ++i) EXPECT_EQ(0, pass.sigmaDelta[i]);
}

// ---- Translation loop.

TEST_F(Pass, LocalOscillatorScalesWithTheSquareOfItsMultiplierAndTracksInBand) {
  host.lo = {-130, 0};
  auto run = [&](double k) {
    settings.dividers = IntegerN(200e3, 500, 50);
    settings.dividers.offsetLoop = true;
    // Set after IntegerN, whose assignment would otherwise wipe both translation loop fields.
    settings.dividers.loMultiplier = k;
    pass.Run(settings, host);
  };
  run(1);
  const Vector<double> one = pass.lo;
  // In band the output follows k times the LO's phase.
  EXPECT_NEAR(-130, Db(one[0]), 0.01);
  run(2);
  // Doubling the multiplier doubles the phase and so quadruples the power at every grid point, not
  // only in band.
  for (int i = 0; i < pass.Count(); ++i) EXPECT_NEAR(4 * one[i], pass.lo[i], 1e-9 * one[i]);
  for (int i = 0; i < pass.Count(); ++i)
    EXPECT_NEAR(pass.vco[i] + pass.reference[i] + pass.chip[i] + pass.sigmaDelta[i] + pass.loopFilter[i] +
                    pass.prescaler[i] + pass.lo[i],
                pass.total[i], 1e-12 * pass.total[i]);
  const PhaseNoiseEntry e = pass.EvaluateAt(pass.frequency[20], host, nullptr);
  EXPECT_NEAR(Db(pass.lo[20]), e.lo, 1e-9);
}

// ---- Sum and the report's rows.

class AllSources : public Pass {
 protected:
  // Runs before each test body and switches on every source except the modulator and the local
  // oscillator, so those two must read as absent in the rows.
  void SetUp() override {
    host.chip.floor = -218;
    host.chip.flicker = -255;
    host.vco = {-20, -20};
    host.reference = {-150, 0};
    host.filter.noise = 4e-17;
    host.prescalerInUse = true;
    host.prescaler = {-165, 0};
    Run();
  }
};

TEST_F(AllSources, TotalIsThePowerSumAtEveryPoint) {
  for (int i = 0; i < pass.Count(); ++i) {
    const double sum = pass.vco[i] + pass.reference[i] + pass.chip[i] + pass.sigmaDelta[i] +
                       pass.loopFilter[i] + pass.prescaler[i];
    EXPECT_NEAR(sum, pass.total[i], 1e-12 * sum) << i;
    // Without these checks a source stuck at zero would still satisfy the sum.
    EXPECT_GT(pass.vco[i], 0);
    EXPECT_GT(pass.reference[i], 0);
    EXPECT_GT(pass.chip[i], 0);
    EXPECT_GT(pass.loopFilter[i], 0);
  }
}

TEST_F(AllSources, TheReportRowAtAGridPointIsThePlottedValue) {
  for (int i : {0, 17, 33, 50}) {
    const PhaseNoiseEntry e = pass.EvaluateAt(pass.frequency[i], host, nullptr);
    EXPECT_DOUBLE_EQ(pass.frequency[i], e.offset);
    EXPECT_NEAR(Db(pass.total[i]), e.total, 1e-9) << i;
    EXPECT_NEAR(Db(pass.vco[i]), e.vco, 1e-9) << i;
    EXPECT_NEAR(Db(pass.reference[i]), e.reference, 1e-9) << i;
    EXPECT_NEAR(Db(pass.chip[i]), e.chip, 1e-9) << i;
    EXPECT_NEAR(Db(pass.loopFilter[i]), e.loopFilter, 1e-9) << i;
    EXPECT_NEAR(Db(pass.prescaler[i]), e.prescaler, 1e-9) << i;
    // An absent source is 0.0 in the row, not the -300 that Db returns for a zero density, so it
    // cannot be compared through Db like the others.
    EXPECT_EQ(0.0, e.sigmaDelta);  // exactly zero prints as "--"
    EXPECT_EQ(0.0, e.lo);
    EXPECT_EQ(PhaseNoiseEntry::kNoMargin, e.margin);
  }
}

TEST_F(AllSources, TheMarginIsTheMaskLimitMinusTheTotal) {
  PlotMask mask;
  std::string errors;
  ASSERT_TRUE(mask.ParseText("10, -60, 1M, -140\r", errors));
  const double f = pass.frequency[20];  // 1 kHz
  const PhaseNoiseEntry e = pass.EvaluateAt(f, host, &mask);
  // The limit is interpolated linearly in dB over log frequency. From 10 Hz to 1 MHz is five
  // decades for 80 dB, and 1 kHz lies two decades in, so the limit is -60 - 32 = -92. A positive
  // margin means the total is below the mask.
  EXPECT_NEAR(-60 - 80.0 * 2 / 5 - e.total, e.margin, 1e-9);
  // Outside the mask's x range there is no limit.
  PlotMask narrow;
  ASSERT_TRUE(narrow.ParseText("1e4, -60, 1e5, -140\r", errors));
  EXPECT_EQ(PhaseNoiseEntry::kNoMargin, pass.EvaluateAt(f, host, &narrow).margin);
}

TEST_F(Pass, AChipWithoutFloorDataKeepsItsFlickerInTheRowAndShowsNothingWithoutEither) {
  host.chip.floor = -300;
  host.chip.flicker = -250;
  Run();
  PhaseNoiseEntry e = pass.EvaluateAt(pass.frequency[10], host, nullptr);
  EXPECT_NE(0.0, e.chip);
  EXPECT_NEAR(Db(pass.chip[10]), e.chip, 1e-9);
  // A flicker of 0 means no data rather than a 0 dB level. With the floor still at -300 the chip
  // now contributes nothing.
  host.chip.flicker = 0;
  Run();
  e = pass.EvaluateAt(pass.frequency[10], host, nullptr);
  EXPECT_EQ(0.0, e.chip);
  EXPECT_EQ(0.0, e.loopFilter);  // the filter is noiseless
  EXPECT_EQ(0.0, e.total);       // and so is everything else
  EXPECT_EQ(PhaseNoiseEntry::kNoMargin, e.margin);
  EXPECT_EQ(0, pass.chip[10]);
}

// ---- Complex division.

TEST(DivideComplex, QuotientsAndTheirFailures) {
  // (1 + 2j)(3 - 4j) = 11 + 2j over 25. The divisor's imaginary part is the larger here and its
  // real part in the next case, which takes the division through both of its branches.
  const cd q = DivideComplex({1, 2}, {3, 4});
  EXPECT_NEAR(11.0 / 25, q.real(), 1e-15);
  EXPECT_NEAR(2.0 / 25, q.imag(), 1e-15);
  const cd p = DivideComplex({1, 2}, {4, 3});  // the other branch
  EXPECT_NEAR(10.0 / 25, p.real(), 1e-15);
  EXPECT_NEAR(5.0 / 25, p.imag(), 1e-15);
  // Zero, infinite and NaN divisors must all give NaN in both parts, so a caller has one condition
  // to test. An infinite divisor does not quietly yield 0.
  for (cd b : {cd(0, 0), cd(INFINITY, 1), cd(1, NAN)}) {
    const cd r = DivideComplex({1, 1}, b);
    EXPECT_TRUE(std::isnan(r.real()) && std::isnan(r.imag())) << b;
  }
}

TEST(NoiseDb, MinusThreeHundredMeansNoData) {
  // Exactly zero, not 1e-30, so a source without data adds nothing to a sum. The way back returns
  // -300 for zero instead of minus infinity.
  EXPECT_EQ(0, NoiseDbToLinear(-300));
  EXPECT_NEAR(1e-15, NoiseDbToLinear(-150), 1e-27);
  EXPECT_DOUBLE_EQ(-300, NoiseLinearToDb(0));
}

}  // namespace
