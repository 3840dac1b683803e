// Tests of the VCO tuning laws: frequency, voltage, Kv, derived values, design Kv and loading from the
// record.
#include <cmath>

#include "VCOTestSupport.h"
#include "dataflow/YAInterpolatingTable.h"
#include "foundation/Exceptions.h"

namespace {

using namespace vco_test;

std::string DerivedError(VCO& vco) {
  try {
    vco.UpdateDerivedTuning();
  } catch (const XRecalc& e) {
    EXPECT_EQ(1500, e.code);
    return e.message;
  }
  return "";
}

TEST_F(VCOTest, IdealLineDerivesTwoPointsAndClampsAtZero) {
  Ideal(10e6, 0, 100e6);
  EXPECT_EQ("", DerivedError(vco));
  EXPECT_EQ(0, vco.v1.Value());
  EXPECT_EQ(100e6, vco.f1.Value());
  EXPECT_EQ(5, vco.v2.Value());
  EXPECT_EQ(150e6, vco.f2.Value());
  EXPECT_EQ(130e6, vco.GetFrequencyAtVoltage(3));
  EXPECT_EQ(0, vco.GetFrequencyAtVoltage(-20));  // the line gives -100 MHz there
  double v = 0;
  EXPECT_EQ(1, vco.GetVoltageAtFrequency(160e6, &v));
  EXPECT_DOUBLE_EQ(6, v);
  EXPECT_EQ(10e6, vco.GetTuningLawKv(1e9, 0));
  EXPECT_EQ(10e6, vco.GetKvAtVoltage(2));
}

TEST_F(VCOTest, TheThreeDerivedTuningMessages) {
  Ideal(10e6, 5, 40e6);  // -10 MHz at 0 V
  EXPECT_EQ("Kv is too high, causing VCO frequency to be negative at 0V. Reduce Kv or alter f(V0) or V0",
            DerivedError(vco));
  // Equal frequencies are refused before the voltages are looked at.
  TwoPoint(3, 100e6, 3, 100e6);
  EXPECT_EQ("F2 cannot equal F1", DerivedError(vco));
  TwoPoint(3, 100e6, 3, 200e6);
  EXPECT_EQ("V1 must be less than V2", DerivedError(vco));
  TwoPoint(4, 100e6, 3, 200e6, VCO::kDatasheetKv);
  EXPECT_EQ("V1 must be less than V2", DerivedError(vco));
  // The parameters keep their values after a refusal.
  EXPECT_EQ(10e6, vco.kv.Value());
}

TEST_F(VCOTest, TwoPointAndDatasheetLines) {
  TwoPoint(1, 100e6, 5, 300e6);
  vco.UpdateDerivedTuning();
  EXPECT_EQ(50e6, vco.kv.Value());
  EXPECT_EQ(200e6, vco.f0.Value());
  EXPECT_EQ(3, vco.v0.Value());
  EXPECT_EQ(150e6, vco.GetFrequencyAtVoltage(2));
  EXPECT_EQ(50e6, vco.GetTuningLawKv(1e9, 0));

  // The data-sheet slope is kept while the midpoints move.
  vco.kv.SetValue(30e6, 0);
  vco.SetTuningLaw(VCO::kDatasheetKv);
  vco.UpdateDerivedTuning();
  EXPECT_EQ(30e6, vco.kv.Value());
  EXPECT_EQ(200e6, vco.f0.Value());
  EXPECT_EQ(230e6, vco.GetFrequencyAtVoltage(4));
}

struct SignCase {
  int law;
  double a, b;  // Kv (laws 0, 3) or F1 and F2 over V1 = 0, V2 = 5 (law 1)
  int sign;
};

class TuningSign : public VCOTest, public ::testing::WithParamInterface<SignCase> {};

TEST_P(TuningSign, FollowsTheSlope) {
  const SignCase& c = GetParam();
  if (c.law == VCO::kTwoPoint) {
    TwoPoint(0, c.a, 5, c.b);
  } else {
    Ideal(c.a, 0, 100e6);
    vco.SetTuningLaw(c.law);
  }
  EXPECT_EQ(c.sign, vco.GetTuningSign());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TuningSign, ::testing::Values(
    SignCase{VCO::kIdealKv, 10e6, 0, 1},
    SignCase{VCO::kIdealKv, -10e6, 0, -1},
    SignCase{VCO::kIdealKv, 0, 0, -1},
    SignCase{VCO::kDatasheetKv, 5e6, 0, 1},
    SignCase{VCO::kTwoPoint, 100e6, 200e6, 1},
    SignCase{VCO::kTwoPoint, 200e6, 100e6, -1}));
// clang-format on

TEST_F(VCOTest, LowestTuningVoltage) {
  Ideal(10e6, 0, 100e6);
  EXPECT_EQ(1e-6, vco.GetMinTuningVoltage());
  // 0 Hz at 1 V: start where the line gives a tenth of f(V0): 5 - 0.9 * 40 / 10 = 1.4 V.
  Ideal(10e6, 5, 40e6);
  EXPECT_DOUBLE_EQ(1.4, vco.GetMinTuningVoltage());
  vco.record.TuningTable = Values({0.5, 1e9, 1.5, 1.2e9, 2.5, 1.3e9});
  vco.LoadTuningData(vco.record);
  vco.SetTuningLaw(VCO::kTable);
  EXPECT_EQ(0.5, vco.GetMinTuningVoltage());
  vco.tuningLaw = 7;
  EXPECT_EQ(1e-6, vco.GetMinTuningVoltage());
}

TEST_F(VCOTest, TableLawInvertsAndGivesSlopes) {
  vco.record.TuningTable = Values({1, 1e9, 2, 1.2e9, 3, 1.3e9});
  EXPECT_EQ((std::vector<std::string>{"Kv (ideal)", "2 point", "Datasheet Kv"}),
            vco.tuningLawChoice.GetOptionTexts());
  vco.LoadTuningData(vco.record);
  vco.RebuildTuningLawOptions();
  EXPECT_EQ("Table", vco.tuningLawChoice.GetOptionTexts().back());
  vco.tuningLawChoice.SetSelectionText("Table", 0);
  EXPECT_EQ(1, vco.CheckUpdate(3));
  ASSERT_EQ(VCO::kTable, vco.GetTuningLaw());
  EXPECT_EQ(YAInterpolatingTable::kLinear, vco.tuningTable->mode);  // the host turned the spline off
  EXPECT_DOUBLE_EQ(1.1e9, vco.GetFrequencyAtVoltage(1.5));
  EXPECT_DOUBLE_EQ(0.1e9, vco.GetTuningLawKv(1.25e9, 0));
  EXPECT_DOUBLE_EQ(0.2e9, vco.GetKvAtVoltage(1.5));
  double v = 0;
  EXPECT_EQ(1, vco.GetVoltageAtFrequency(1.25e9, &v));
  EXPECT_DOUBLE_EQ(2.5, v);
  EXPECT_EQ(1, vco.GetTuningSign());
  // A frequency off the table has no voltage, and no Kv.
  EXPECT_EQ(0, vco.GetTuningLawKv(2e9, 0));
}

TEST_F(VCOTest, SplineOptionChoosesTheInterpolation) {
  host.spline = true;
  vco.record.TuningTable = Values({1, 1e9, 2, 1.2e9, 3, 1.3e9});
  vco.LoadTuningData(vco.record);
  EXPECT_EQ(YAInterpolatingTable::kSpline, vco.tuningTable->mode);
  ModelHost bare;  // a system without options: the option's default, on
  VCO plain("VCO", &bare, &doc);
  plain.record.TuningTable = vco.record.TuningTable;
  plain.LoadTuningData(plain.record);
  EXPECT_EQ(YAInterpolatingTable::kSpline, plain.tuningTable->mode);
}

TEST_F(VCOTest, DesignKvTableClampsAndTakesTheBandSide) {
  Ideal(10e6, 0, 100e6);
  EXPECT_EQ(10e6, vco.GetKv(1e9, 0));  // no design Kv: the law's
  vco.designKvFlag = 1;
  vco.designKvData.SetValue(25e6);
  vco.UpdateDesignKv();
  EXPECT_EQ(25e6, vco.GetKv(1e9, 0));
  vco.designKvData = Table({1e9, 10e6, 2e9, 20e6, 3e9, 40e6});
  vco.UpdateDesignKv();
  EXPECT_EQ(15e6, vco.GetKv(1.5e9, 0));
  EXPECT_EQ(10e6, vco.GetKv(0.5e9, 0));  // clamped, never extrapolated
  EXPECT_EQ(40e6, vco.GetKv(4e9, 0));
  // Segment 1 is a transition between cores: each side takes its neighbour's line, extended.
  vco.transitions = Vector<int>(1);
  vco.transitions[0] = 1;
  EXPECT_EQ(30e6, vco.GetKv(2.5e9, 0));
  EXPECT_EQ(25e6, vco.GetKv(2.5e9, 1));
  EXPECT_EQ(30e6, vco.GetKv(2.5e9, 2));  // no segment above the last one: the value stands
  EXPECT_EQ(15e6, vco.GetKv(1.5e9, 1));  // not a transition segment
  EXPECT_EQ(std::complex<double>(0, -15e6 / 2), vco.GetGain(1.5e9, 2));
}

TEST_F(VCOTest, VCXOTakesPartsPerMillion) {
  host.specs.minFreq.SetValue(99e6, 0);
  host.specs.maxFreq.SetValue(101e6, 0);
  vco.record.options = VCOContext::kOptionVCXO | VCOContext::kOptionFrequencyLimits;
  vco.record.Kv.SetValue(50);  // ppm per volt
  vco.record.VCXO_Fpull.SetValue(100);
  vco.record.F0.SetValue(1);
  vco.LoadTuningData(vco.record);
  EXPECT_DOUBLE_EQ(50 * 100e6 * 1e-6, vco.kv.Value());
  EXPECT_DOUBLE_EQ(100e6 * (1 - 1e-4), vco.f1.Value());
  EXPECT_DOUBLE_EQ(100e6 * (1 + 1e-4), vco.f2.Value());
  EXPECT_EQ(100000000, vco.f0.Value());  // nothing else is loaded
  EXPECT_EQ(nullptr, vco.tuningTable);
}

TEST_F(VCOTest, ExternalInductorScalesTheRecord) {
  vco.record.LextL0 = 3e-9;
  vco.record.LextNom.SetValue(1e-9);
  vco.record.F1.SetValue(1e9);
  vco.record.Kv.SetValue(20e6);
  vco.record.TuningTable = Values({1, 1e9, 2, 1.2e9});
  vco.lextType = 1;
  vco.lext.SetValue(13e-9, 0);
  vco.LoadTuningData(vco.record);
  const double u = std::sqrt(4e-9 / 16e-9);
  EXPECT_DOUBLE_EQ(1e9 * u, vco.f1.Value());
  EXPECT_DOUBLE_EQ(20e6 * u, vco.kv.Value());
  EXPECT_DOUBLE_EQ(1.2e9 * u, vco.tuningTable->Evaluate(2, nullptr));
}

TEST_F(VCOTest, EditsAreCheckedOrRefused) {
  vco.kv.SetValue(0, 0);
  EXPECT_EQ(0, vco.CheckUpdate(4));
  EXPECT_NE(std::string::npos, log.Text().find("Kv must not be Zero"));
  vco.kv.SetValue(1e6, 0);
  EXPECT_EQ(1, vco.CheckUpdate(4));
  EXPECT_EQ(VCO::kTuningChanged, vco.GetInputMask() & VCO::kTuningChanged);
  for (int id : {1, 12, 16, 17, 18, 20}) EXPECT_EQ(0, vco.CheckUpdate(id)) << id;
}

TEST_F(VCOTest, RecalculationTakesTheDesignDivider) {
  host.specs.minFreq.SetValue(1e9, 0);
  host.specs.maxFreq.SetValue(2e9, 0);
  host.specs.designFreq.SetValue(1.5e9, 0);
  Ideal(100e6, 0, 1e9);
  vco.dividerPresent = 1;
  vco.Calculate(nullptr, 1);
  EXPECT_EQ(1.5e9, vco.vcoFrequency);
  EXPECT_EQ(1, vco.multiplier);
  EXPECT_EQ(1, vco.divider.GetRatio());
  EXPECT_EQ(1.5e9, vco.divider.fin);
  // A failing derived value ends the recalculation with its message.
  Ideal(10e6, 5, 40e6);
  EXPECT_THROW(vco.Calculate(nullptr, 1), XRecalc);
}

}  // namespace

namespace {

using namespace vco_test;

TEST_F(VCOTest, OutputMatchingAndPower) {
  host.specs.minFreq.SetValue(100e6, 0);
  host.specs.maxFreq.SetValue(200e6, 0);
  host.specs.designFreq.SetValue(150e6, 0);
  ASSERT_EQ(150e6, host.specs.GetDesignVCOFrequency());
  vco.driverCurrent.SetAllowedValues(Values({1e-3, 2e-3, 4e-3, 8e-3}));
  vco.driverCurrent.SetValue(4e-3, 0);
  EXPECT_EQ(1, vco.CheckUpdate(15));
  // 150 MHz lies between 130 MHz (235 nH) and 185 MHz (100 nH).
  EXPECT_NEAR((235 - 20.0 / 55 * 135) * 1e-9, vco.lm.Value(), 1e-18);
  EXPECT_EQ(-3, vco.poutNom.Value());
  vco.matching.SelectIndex(1, 0);
  EXPECT_EQ(1, vco.CheckUpdate(15));
  EXPECT_EQ(51, vco.rm.Value());
  EXPECT_EQ(-12, vco.poutNom.Value());
  vco.driverCurrent.SetValue(1e-3, 0);
  EXPECT_EQ(1, vco.CheckUpdate(19));
  EXPECT_EQ(-19, vco.poutNom.Value());
}

TEST_F(VCOTest, ExternalInductorMustCoverTheRange) {
  host.specs.minFreq.SetValue(0.9e9, 0);
  host.specs.maxFreq.SetValue(1.1e9, 0);
  host.specs.designFreq.SetValue(1e9, 0);
  vco.record.LextType = 1;
  vco.record.LextL0 = 3e-9;
  vco.record.LextNom.SetValue(1e-9);
  vco.record.LextLmin = 0;
  vco.record.LextLmax = 20e-9;
  vco.record.Fmin.SetValue(0.8e9);
  vco.record.Fmax.SetValue(1.2e9);
  vco.record.F1.SetValue(0.8e9);
  vco.lextType = 1;
  vco.lext.SetValue(1e-9, 0);
  EXPECT_EQ(1, vco.CheckUpdate(13));
  EXPECT_EQ(0.8e9, vco.f1.Value());
  // 15 nH moves the range down by sqrt(4 / 18): it no longer reaches 1.1 GHz.
  vco.lext.SetValue(15e-9, 0);
  EXPECT_EQ(0, vco.CheckUpdate(13));
  EXPECT_TRUE(vco.UpdateExternalInductor(true));
  EXPECT_GT(vco.lext.Value(), 0);
  EXPECT_LT(vco.lext.Value(), 15e-9);
}

}  // namespace
