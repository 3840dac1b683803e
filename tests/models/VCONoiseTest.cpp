// Tests of the VCO's output phase noise, its noise switch, the published results and the time-domain state.
#include <cmath>
#include <string>

#include "VCOTestSupport.h"
#include "dataflow/YARealResult.h"
#include "foundation/Exceptions.h"
#include "foundation/FormatValue.h"
#include "models/IntegrationContext.h"

namespace {

using namespace vco_test;

const double kPi = 3.14159265358979323846;

// Power ratio to decibels, so noise powers can be added as plain numbers in between: Db(101) is
// about 20.04. Power below is its inverse.
double Db(double p) { return 10 * std::log10(p); }
double Power(double level) { return std::pow(10.0, level / 10); }

// Fixture with a core of known noise, so expected levels can be written in closed form: -160 +
// Db(1 + (1e5 / f)^2). At 1e4 Hz that is -160 + Db(101), about -139.96.
class VCONoise : public VCOTest {
 protected:
  void SetUp() override {
    VCOTest::SetUp();
    vco.phaseNoise.floor.SetValue(-160, 0);
    vco.phaseNoise.corner.SetValue(1e5, 0);
    vco.phaseNoise.SetModel(1);
  }
};

// One output code with its stage settings. The two flags at the end are the expected behaviour,
// not inputs; the test builds its own level from them and compares.
struct CodeCase {
  int c;
  int m;
  int dividerPresent;
  int N;
  int noise;  // the divider's own noise: 0 none, 1 a jitter table from ratio 1, 2 a plain jitter
  bool multiplied, divided;  // what the output stages do to the level
};

class OutputConfiguration : public VCONoise, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(OutputConfiguration, AppliesTheStagesOfTheCode) {
  const CodeCase& k = GetParam();
  vco.multiplier = k.m;
  vco.dividerPresent = k.dividerPresent;
  vco.divider.SetRatio(k.N);
  double A = 0;
  if (k.noise) {
    ParamValue plain;
    plain.SetValue(1e-12);
    vco.divider.SetNoiseFromParam(k.noise == 1 ? Table({1, 1e-12, 4, 2e-12}) : plain);
    vco.divider.SetRatio(k.N);
    vco.divider.SetInputFrequency(1e9);
    // The divider's jitter as a phase noise power at its output, 2 pi^2 sigma^2 fin / N. For 1 ps,
    // 1 GHz and N = 1 it is 1.97e-14, about -137 dB. The 1e-24 is the square of the plain jitter
    // and of the table's entry at ratio 1, so a table case at N = 4 would need the 2 ps entry
    // here.
    A = 2 * kPi * kPi * 1e-24 * 1e9 / k.N;
  }
  const double f = 1e4;
  const double L = -160 + Db(1 + 100);  // the core's corner-and-floor level
  // Multiplying the frequency by m multiplies the phase deviation by m, hence 20 log10: 6.02 dB
  // for a doubler.
  const double b = k.multiplied ? 20 * std::log10(static_cast<double>(k.m)) : 0;
  double expected = L + b;
  if (k.divided) {
    const double P0 = Power(-160 + b);
    // Floor and excess divide differently: the floor's power drops by N, the part above it by N
    // squared. With m = 1 and N = 4 the floor of 1e-16 gives 2.5e-17 and the excess of 1e-14 gives
    // 6.25e-16, together about -151.9 dB. The divider's own power A is added before the logarithm
    // is taken.
    expected = Db(P0 / k.N + (Power(L + b) - P0) / (k.N * k.N) + A);
  }
  EXPECT_NEAR(expected, vco.GetPhaseNoiseAt(f, k.c), 1e-9);
  // The curve and its floor follow the same stages.
  YALogarithmicRange range(1e3, 1e6, 4, 0);
  // Four points, one per decade from 1 kHz to 1 MHz, so curve[0] belongs to 1 kHz.
  Vector<double> curve;
  double floor = 0;
  vco.GetPhaseNoiseCurve(range, curve, &floor, k.c);
  EXPECT_NEAR(vco.GetPhaseNoiseAt(1e3, k.c), curve[0], 1e-9);
  // The floor moves by 20 log10 m and -10 log10 N but leaves out the divider's own noise: with the
  // ratio-1 table it stays at -160 although the level includes A. For m = 2 and N = 4 the two
  // shifts cancel.
  EXPECT_NEAR(-160 + b - (k.divided ? Db(k.N) : 0), floor, 1e-9);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, OutputConfiguration, ::testing::Values(
    CodeCase{0, 2, 0, 1, 0, true, false},    // 6.02 dB above the core
    CodeCase{0, 1, 0, 1, 0, false, false},
    CodeCase{0, 1, 1, 4, 0, false, true},
    CodeCase{0, 1, 1, 1, 0, false, false},   // N = 1: only a table from ratio 1 brings the divider in
    CodeCase{0, 1, 1, 1, 1, false, true},
    CodeCase{0, 1, 1, 1, 2, false, false},   // a plain jitter at N = 1 stays out
    CodeCase{4, 1, 1, 1, 2, true, true},
    CodeCase{0, 2, 1, 4, 0, true, true},
    CodeCase{2, 2, 1, 4, 0, true, false},
    CodeCase{3, 2, 0, 4, 0, false, true},    // the divider even without one present
    CodeCase{4, 2, 0, 4, 0, true, true},
    CodeCase{4, 1, 0, 2, 0, true, true},     // 20 log10 1 = 0 dB
    CodeCase{5, 2, 1, 4, 0, false, false},
    CodeCase{0x13, 2, 1, 4, 0, false, true}));  // only the low four bits count
// clang-format on

TEST_F(VCONoise, NoiseSwitchSilencesEveryCode) {
  EXPECT_EQ(1, vco.Notify(2, 2, 0));
  EXPECT_TRUE(vco.IsNoiseOff());
  // Switching the noise must also raise the changed bit in the input mask; the other bits are
  // masked out of the comparison.
  EXPECT_EQ(VCO::kNoiseChanged, vco.GetInputMask() & VCO::kNoiseChanged);
  for (int c : {0, 2, 3, 4, 7}) EXPECT_EQ(-300, vco.GetPhaseNoiseAt(1e4, c)) << c;
  YALogarithmicRange range(1e3, 1e6, 4, 0);
  Vector<double> curve;
  double floor = 0;
  vco.GetPhaseNoiseCurve(range, curve, &floor, 0);
  EXPECT_EQ(-300, curve[2]);
  EXPECT_EQ(-300, floor);
  // Both of the first two arguments must be 2; with either one different the call answers 0 and
  // the noise stays off.
  EXPECT_EQ(0, vco.Notify(1, 2, 0));
  EXPECT_EQ(0, vco.Notify(2, 1, 0));
  vco.Broadcast(101, 1);
  EXPECT_TRUE(vco.IsNoiseOff());
  vco.Broadcast(101, 0);  // individual noise control off: every noise back on
  EXPECT_FALSE(vco.IsNoiseOff());
  EXPECT_NEAR(-160 + Db(101), vco.GetPhaseNoiseAt(1e4, 0), 1e-9);
}

TEST_F(VCONoise, ResultReferredBackToTheCore) {
  vco.multiplier = 2;
  vco.dividerPresent = 1;
  vco.divider.SetRatio(4);
  YARealResult r("PhaseNoise", nullptr, 2, 0, 0);
  r.SetXRange(new YALogarithmicRange(1e3, 1e6, 4, 0));
  double floor = 0;
  // The curve has to be filled first with the stages of code 4, because the next call works in
  // place on the values, the floor and the frequency, and must be given the same code.
  vco.GetPhaseNoiseCurve(*r.GetXRange(), r.values, &floor, 4);
  double frequency = 1e9;
  vco.GetPhaseNoiseResult(r, &floor, &frequency, 4);
  EXPECT_EQ(-160, floor);
  EXPECT_DOUBLE_EQ(2e9, frequency);  // times 4, over 2
  // The stages are undone point by point, so the levels match the core's own model again. The
  // tolerance is wider than elsewhere as the values go through the stages and back.
  EXPECT_NEAR(vco.phaseNoise.LevelAt(1e3), r.values[0], 1e-6);
  EXPECT_NEAR(vco.phaseNoise.LevelAt(1e6), r.values[3], 1e-6);
}

// Looks up a published result by name. Callers keep the reference over several CalculateResult
// calls and read the refilled values from it.
YARealResult& Result(VCO& vco, const char* name) {
  auto* r = dynamic_cast<YARealResult*>(vco.FindResult(name, 0));
  EXPECT_NE(nullptr, r);
  return *r;
}

TEST_F(VCONoise, TuningResultsOfTheIdealLine) {
  // 100 MHz at 0 V plus 10 MHz/V over the 60 points from 0 to 30 V, which puts the last point at
  // 400 MHz.
  Ideal(10e6, 0, 100e6);
  YARealResult& law = Result(vco, "TuningLaw");
  EXPECT_EQ(1, vco.CalculateResult(&law, 0));
  ASSERT_EQ(60, law.values.n);
  EXPECT_EQ(100e6, law.values[0]);
  EXPECT_DOUBLE_EQ(400e6, law.values[59]);
  EXPECT_EQ("Freq vs Volts", law.caption);
  EXPECT_EQ("Voltage", law.xTitle);
  EXPECT_EQ("Frequency", law.yTitle);
  EXPECT_EQ("Hz", law.yUnits);
  EXPECT_EQ(0x1000003u, law.flags & 0x1000003u);
  YARealResult& kv = Result(vco, "TuningSensitivity");
  EXPECT_EQ(1, vco.CalculateResult(&kv, 0));
  ASSERT_EQ(60, kv.values.n);
  for (int i = 0; i < kv.values.n; ++i) EXPECT_EQ(10e6, kv.values[i]);
  EXPECT_EQ("Kv", kv.yTitle);
  EXPECT_EQ("Hz/V", kv.yUnits);
  EXPECT_EQ(nullptr, vco.CreateResult(3, 0));
}

TEST_F(VCONoise, TwoPointAndTableResults) {
  // The curve's ends are the two given points, 1 V and 5 V, rather than 0 to 30 V as for the ideal
  // line.
  TwoPoint(1, 100e6, 5, 300e6);
  YARealResult& law = Result(vco, "TuningLaw");
  vco.CalculateResult(&law, 0);
  EXPECT_EQ(100e6, law.values[0]);
  EXPECT_DOUBLE_EQ(300e6, law.values[59]);
  vco.record.TuningTable = Values({1, 1e9, 2, 1.2e9, 4, 1.3e9});
  vco.LoadTuningData(vco.record);
  vco.SetTuningLaw(VCO::kTable);
  vco.CalculateResult(&law, 0);
  ASSERT_EQ(3, law.values.n);                // the table's own voltages
  EXPECT_DOUBLE_EQ(1.225e9, law.values[1]);  // 2.5 V, between the table's 2 V and 4 V
  EXPECT_EQ(2.5, law.GetXRange()->ValueAt(1));
  YARealResult& kv = Result(vco, "TuningSensitivity");
  vco.CalculateResult(&kv, 0);
  // Slope of the table's first segment: 0.2 GHz over the 1 V from 1 V to 2 V.
  EXPECT_DOUBLE_EQ(0.2e9, kv.values[0]);
}

TEST_F(VCONoise, SynthesizedBandModelsDrawNoTuningCurve) {
  Vector<double>& m = vco.record.Multiband;
  m = Values({0, 0, 0, 50e6, 1e9, 1.5});
  vco.record.MultibandModel.SetTable(Values({5, 0, 1e6}));
  Multiband();
  // Zeros over each result's range: the ten voltages of the one band, the 60 points from 0 to 30 V.
  for (const char* name : {"TuningLaw", "TuningSensitivity"}) {
    YARealResult& r = Result(vco, name);
    // A return of 0 still leaves a usable result: the values are sized and zeroed, and the flag
    // bit tested below is set.
    EXPECT_EQ(0, vco.CalculateResult(&r, 0)) << name;
    EXPECT_TRUE(r.flags & 0x2000000) << name;
    ASSERT_EQ(std::string(name) == "TuningLaw" ? 10 : 60, r.values.n) << name;
    for (int i = 0; i < r.values.n; ++i) EXPECT_EQ(0, r.values[i]);
  }
}

TEST_F(VCONoise, BandVoltagesOfPolynomialBands) {
  // Bands through 1.0, 1.2, 1.1 and 1.4 GHz at 1.5 V, 500 MHz/V: the third adds nothing.
  Vector<double>& m = vco.record.Multiband;
  m = Vector<double>();
  for (double a0 : {1.0e9, 1.2e9, 1.1e9, 1.4e9}) {
    // Six numbers per band. The first three stay zero, which makes the band a straight line;
    // slope, a0 and V0 go in the last three, counted from the end so that each pass fills the band
    // just added.
    m.Resize(m.n + 6, 0);
    m[m.n - 3] = 500e6;
    m[m.n - 2] = a0;
    m[m.n - 1] = 1.5;
  }
  vco.record.MultibandModel.SetTable(Values({2, 0, 1e6}));
  Multiband();
  YARealResult& law = Result(vco, "TuningLaw");
  EXPECT_EQ(1, vco.CalculateResult(&law, 0));
  // Ten voltages for each of three bands, not four: the band through 1.1 GHz ends below the 1.2
  // GHz already reached. A kept band starts where it meets the frequency reached so far: 1.5 V -
  // 0.2 GHz / 500 MHz/V = 1.1 V.
  ASSERT_EQ(30, law.values.n);
  const YARange* x = law.GetXRange();
  EXPECT_EQ(0, x->ValueAt(0));
  EXPECT_DOUBLE_EQ(1.5, x->ValueAt(9));
  EXPECT_DOUBLE_EQ(1.1, x->ValueAt(10));  // band 1 at the 1.0 GHz reached so far
  EXPECT_DOUBLE_EQ(1.1, x->ValueAt(20));  // band 3 at 1.2 GHz
  EXPECT_DOUBLE_EQ(1.0e9 - 1.5 * 500e6, law.values[0]);
  EXPECT_DOUBLE_EQ(1.0e9, law.values[10]);
  EXPECT_DOUBLE_EQ(1.4e9, law.values[29]);
}

TEST_F(VCONoise, PhaseNoiseResultTitleAndStages) {
  std::string at;
  // The expected title is built from the host's analysis frequency, so it follows whatever value
  // the host is given.
  FormatValue(at, host.analysis, 3, "Hz", FormatValueFlags::SIPrefix);
  YARealResult& r = Result(vco, "PhaseNoise");
  EXPECT_EQ(1, vco.CalculateResult(&r, 0));
  EXPECT_EQ("VCO Phase Noise at " + at, r.caption);
  EXPECT_NEAR(-160 + Db(1 + 1e10 / 1e2), r.values[0], 1e-9);  // the host's range starts at 10 Hz
  vco.multiplier = 2;
  vco.CalculateResult(&r, 0);
  EXPECT_EQ("VCO (doubled) Phase Noise at " + at, r.caption);
  EXPECT_NEAR(-160 + Db(1 + 1e8) + 20 * std::log10(2.0), r.values[0], 1e-9);
  vco.multiplier = 1;
  vco.dividerPresent = 1;
  vco.dividerN.SetValue(4, 0);
  vco.divider.SetRatio(4);
  vco.CalculateResult(&r, 0);
  EXPECT_EQ("VCO (div by 4) Phase Noise at " + at, r.caption);
  const double P0 = Power(-160);
  // At 10 Hz the excess is about 1e-8, so the N squared term decides: -80 - 12.04, about -92 dB.
  EXPECT_NEAR(Db(P0 / 4 + (Power(-160 + Db(1 + 1e8)) - P0) / 16), r.values[0], 1e-9);
  // Noise off stays -300 behind the divider: its floor subtraction would lift it to about -167.
  vco.Notify(2, 2, 0);
  vco.multiplier = 2;
  vco.CalculateResult(&r, 0);
  EXPECT_EQ(-300, r.values[0]);
}

// ---------------------------------------------------------------- time-domain state

class VCOState : public VCOTest {
 protected:
  void SetUp() override {
    VCOTest::SetUp();
    int next = 4;
    // The VCO takes three consecutive entries from the index given and moves it on: here 4 is the
    // phase, 5 the voltage and 6 the frequency. The state vectors need seven entries for that.
    vco.AssignStateIndices(next);
    EXPECT_EQ(7, next);
  }
  Vector<double> before{7}, now{7};
  IntegrationContext ctx;
};

TEST_F(VCOState, PartExamples) {
  Ideal(10e6, 0, 100e6);
  vco.SetStateFromVoltage(before, 0);
  ctx.stepLength = 1e-6;
  ctx.integrationMethod = 1;
  ctx.tuningVoltage = 0;
  EXPECT_EQ(1, vco.Step(ctx, now, before));
  // 100 MHz held for 1 us is 100 cycles; the phase is kept in radians.
  EXPECT_NEAR(2 * kPi * 100, now[4], 1e-9);
  EXPECT_EQ(now[4], ctx.tuningVoltage);  // the phase goes back in the voltage field
  EXPECT_EQ(100e6, now[6]);

  vco.SetMixing(true, 90e6);
  ctx.integrationMethod = 0;
  // Has to be set again before each step, since the step before left the phase in this field.
  ctx.tuningVoltage = 0;
  EXPECT_EQ(1, vco.Step(ctx, now, before));
  // With mixing on, the phase gathers at the difference frequency: 100 - 90 = 10 MHz, ten cycles
  // in 1 us.
  EXPECT_NEAR(2 * kPi * 10, now[4], 1e-9);
  EXPECT_EQ(10e6, vco.GetMixedFrequency(100e6));
  vco.SetMixing(false, 90e6);
  EXPECT_EQ(100e6, vco.GetMixedFrequency(100e6));

  ctx.integrationMethod = 2;
  // Only methods 0 (Euler) and 1 (trapezoidal) are exercised as valid; 2 is refused with 0.
  EXPECT_EQ(0, vco.Step(ctx, now, before));
}

struct RampCase {
  double V0, V1, dt, Kv;
};

class PhaseRamp : public VCOState, public ::testing::WithParamInterface<RampCase> {};

TEST_P(PhaseRamp, TrapezoidalIsExactEulerIsOffByPiADtSquared) {
  const RampCase& c = GetParam();
  Ideal(c.Kv, 0, 100e6);
  const double fs = vco.SetStateFromVoltage(before, c.V0);
  // Set after the starting call so that call cannot overwrite it; both methods must add to this
  // phase rather than replace it.
  before[4] = 3.0;  // some phase already gathered
  const double fe = 100e6 + c.Kv * c.V1;
  const double a = (fe - fs) / c.dt;  // the frequency ramp, Hz/s
  // Integral of a linear frequency ramp. In the first case 110 to 120 MHz over 1 us gives 115
  // cycles, which is also the mean of the end frequencies times the step, hence the trapezoidal
  // rule is exact.
  const double exact = 3.0 + 2 * kPi * (fs * c.dt + a * c.dt * c.dt / 2);
  ctx.stepLength = c.dt;
  ctx.integrationMethod = 1;
  ctx.tuningVoltage = c.V1;
  vco.Step(ctx, now, before);
  EXPECT_NEAR(exact, now[4], 1e-9 * std::fabs(exact));
  EXPECT_EQ(c.V1, now[5]);
  ctx.integrationMethod = 0;
  ctx.tuningVoltage = c.V1;
  vco.Step(ctx, now, before);
  // Euler takes the end frequency for the whole step: 120 cycles instead of 115 in the first case,
  // 10 pi too much. On a falling ramp a is negative and the phase comes out too small.
  EXPECT_NEAR(kPi * a * c.dt * c.dt, now[4] - exact, 1e-7 * std::fabs(exact));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PhaseRamp, ::testing::Values(
    RampCase{1, 2, 1e-6, 10e6},
    RampCase{2, 1, 1e-7, 10e6},
    RampCase{0.5, 0.5001, 1e-9, 50e6}));
// clang-format on

TEST_F(VCOState, StartingPointsAndAccessors) {
  Ideal(10e6, 0, 100e6);
  // Answers the voltage found by inverting the law: (120 - 100) / 10 = 2 V.
  EXPECT_DOUBLE_EQ(2, vco.SetStateFromFrequency(before, 120e6));
  EXPECT_EQ(120e6, vco.GetFrequencyState(before));
  EXPECT_EQ(0, vco.GetPhaseState(before));
  ctx.tuningVoltage = 3;
  vco.UpdateVoltageState(ctx, before);
  EXPECT_EQ(3, before[5]);
  EXPECT_EQ(130e6, before[6]);
  vco.SetPhaseState(before, 10);
  // A shift of 1 takes one whole turn off the phase, 10 - 6.283 = 3.717, and so keeps its position
  // within the cycle.
  vco.ShiftPhaseState(before, 1);
  EXPECT_NEAR(10 - 2 * kPi, vco.GetPhaseState(before), 1e-12);

  vco.record.TuningTable = Values({1, 1e9, 2, 1.2e9});
  vco.LoadTuningData(vco.record);
  vco.SetTuningLaw(VCO::kTable);
  try {
    // The table ends at 1.2 GHz, so 2 GHz has no voltage. The exception must come before any state
    // is written, which the last check confirms with the 3 V set earlier.
    vco.SetStateFromFrequency(before, 2e9);
    FAIL();
  } catch (const XRecalc& e) {
    EXPECT_EQ(2002, e.code);
    EXPECT_EQ("start frequency out of range", e.message);
  }
  EXPECT_EQ(3, before[5]);  // untouched
}

}  // namespace
