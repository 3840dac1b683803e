// Tests of multi-band VCOs: decoding, band and core choice per model, transitions and calibration values.
#include <cmath>

#include "VCOTestSupport.h"
#include "dataflow/YARealResult.h"

namespace {

using namespace vco_test;

class Bands : public VCOTest {
 protected:
  // n bands 100 MHz apart from 1 GHz, each 50 MHz/V through its a0 at 1.5 V.
  void UseBands(int model, int n, std::initializer_list<double> more = {}) {
    vco.record.Multiband = Vector<double>();
    for (int i = 0; i < n; ++i) AddLinearBand(vco.record.Multiband, 1e9 + 1e8 * i, 1.5, 50e6);
    Vector<double> entries = Values({static_cast<double>(model), 0, 1e6});
    for (double x : more) {
      entries.Resize(entries.n + 1, x);
    }
    vco.record.tuningLaw = VCOContext::kMultiband;
    vco.record.MultibandModel.SetTable(entries);
    Multiband();
  }
};

TEST_F(Bands, DecodesModelArgumentsLimitsAndTuningRange) {
  vco.record.Multiband = Vector<double>();
  AddLinearBand(vco.record.Multiband, 1e9, 1.5, 50e6);
  vco.record.MultibandModel.SetTable(
      Values({4, 518, 2e6, 3e5, 1.2, VCO::MBO_5V_VTUNE | VCO::MBO_AUTO_VCOSEL}));
  Multiband();
  EXPECT_EQ(4, vco.GetMultibandModel());
  EXPECT_EQ(6, vco.GetMultibandModelArg1());
  EXPECT_EQ(2, vco.GetMultibandModelArg2());
  EXPECT_EQ(2e6, vco.bandClockLimit);
  EXPECT_EQ(3e5, vco.secondClockLimit);
  EXPECT_EQ(1.2, vco.calibrationVoltage);
  EXPECT_EQ(VCO::MBO_5V_VTUNE | VCO::MBO_AUTO_VCOSEL, vco.mbOptions);
  EXPECT_EQ(5.0, VCOBandPolynomial::GetMaxTuningVoltage());
  EXPECT_EQ("Multiband", vco.tuningLawChoice.GetOptionTexts().back());

  vco.record.MultibandModel.SetTable(Values({3, 7, 2e6}));
  vco.LoadMultibandModel(vco.record);
  EXPECT_EQ(7, vco.GetMultibandModelArg1());
  EXPECT_EQ(0, vco.GetMultibandModelArg2());
  EXPECT_EQ(0, vco.secondClockLimit);
  EXPECT_EQ(0u, vco.mbOptions);
  EXPECT_EQ(3.3, VCOBandPolynomial::GetMaxTuningVoltage());
  // Other laws answer 0 for the model.
  vco.SetTuningLaw(VCO::kIdealKv);
  EXPECT_EQ(0, vco.GetMultibandModel());
}

TEST_F(Bands, CoresFromTheAuxiliaryData) {
  vco.record.Fmin.SetValue(0.8e9);
  // Logarithmic (code 1): core 7 from Fmin, core 9 from the first core's fmax.
  vco.record.MBAuxData.SetTable(Values({1, 2, 7, 0, 1.6e9, 4, 9, 0, 3.2e9, 8}));
  UseBands(5, 12);
  ASSERT_EQ(2, vco.cores.n);
  EXPECT_EQ(0.8e9, vco.cores[0].fmin);
  EXPECT_EQ(1.6e9, vco.cores[1].fmin);
  EXPECT_EQ(4, vco.cores[1].firstBand);
  EXPECT_EQ(VCOCore::kLogarithmic, vco.cores[1].spacing);
  EXPECT_EQ(1, vco.FindCore(2e9));
  EXPECT_EQ(-1, vco.FindCore(4e9));
  std::string text;
  vco.AppendSelectionText(text, true);
  EXPECT_EQ("  VCO 7 selected,    VCO divider set to 1   \n", text);
  // A core count beyond the numbers given keeps only the cores that are there.
  vco.record.MBAuxData.SetTable(Values({2, 5, 7, 1e9, 2e9, 4}));
  vco.LoadMultibandModel(vco.record);
  EXPECT_EQ(1, vco.cores.n);
  EXPECT_EQ(VCOCore::kLinear, vco.cores[0].spacing);
}

struct BandCase {
  double f;
  int band;
};

class LowestBandAbove : public Bands, public ::testing::WithParamInterface<BandCase> {};

TEST_P(LowestBandAbove, ModelsOneToFour) {
  vco.record.Multiband = Vector<double>();
  for (double a0 : {1.0e9, 1.2e9, 1.4e9}) AddLinearBand(vco.record.Multiband, a0, 1.5, 50e6);
  vco.record.MultibandModel.SetTable(Values({2, 0, 1e6}));
  Multiband();
  EXPECT_EQ(GetParam().band, vco.FindBand(GetParam().f, 0));
  vco.SelectBand(GetParam().f, 0);
  EXPECT_EQ(GetParam().band, vco.GetSelectedBand());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, LowestBandAbove, ::testing::Values(
    BandCase{1.1e9, 1},
    BandCase{0.9e9, 0},
    BandCase{1.5e9, 2},
    BandCase{1.2e9, 2}));
// clang-format on

TEST_F(Bands, PolynomialBandsAnswerFrequencyVoltageAndKv) {
  UseBands(1, 3);
  vco.SelectBand(1.05e9, 0);
  ASSERT_EQ(1, vco.GetSelectedBand());
  EXPECT_DOUBLE_EQ(1.1e9 + 0.5 * 50e6, vco.GetFrequencyAtVoltage(2.0));
  double v = 0;
  EXPECT_EQ(1, vco.GetVoltageAtFrequency(1.075e9, &v));
  EXPECT_DOUBLE_EQ(1.0, v);
  EXPECT_DOUBLE_EQ(50e6, vco.GetKvAtVoltage(2.0));
  EXPECT_DOUBLE_EQ(50e6, vco.GetTuningLawKv(1.05e9, 2));
  EXPECT_EQ(1, vco.GetTuningSign());
  // Adjacent bands of models 1 to 4: the a0 of the band found and the one below it.
  double fa = 0, fb = 0;
  vco.GetAdjacentBandFrequencies(1.15e9, 0, &fa, &fb);
  EXPECT_EQ(1.1e9, fa);
  EXPECT_EQ(1.2e9, fb);
}

TEST_F(Bands, ABandWithoutARealInverseFallsBack) {
  // A parabola topping out at 1 GHz at 1.5 V: nothing above it has a voltage.
  vco.record.Multiband = Values({1.5, 0, 1e9, 0, -1e7, 0});
  AddLinearBand(vco.record.Multiband, 1.4e9, 1.5, 50e6);
  vco.record.MultibandModel.SetTable(Values({3, 0, 1e6}));
  Multiband();
  vco.selectedBand = 0;
  double v = 7;
  EXPECT_EQ(0, vco.GetVoltageAtFrequency(1.2e9, &v));
  EXPECT_EQ(1e6, vco.bands[0].GetKvAtFrequency(1.2e9));
  // The adjacent frequencies below band 1 fall back to the two a0 values.
  double fa = 0, fb = 0;
  vco.GetAdjacentBandFrequencies(0.5e9, 0, &fa, &fb);
  EXPECT_TRUE(std::isfinite(fa) && std::isfinite(fb));
  YARealResult* law = dynamic_cast<YARealResult*>(vco.FindResult("TuningLaw", 0));
  ASSERT_NE(nullptr, law);
  vco.CalculateResult(law, 0);
  ASSERT_EQ(20, law->values.n);  // ten voltages of each band
  for (int i = 0; i < law->values.n; ++i) EXPECT_TRUE(std::isfinite(law->values[i])) << i;
}

TEST_F(Bands, NamedBandsOverlapBySide) {
  vco.record.TuningBands = Vector<VCOContext::VCOTuningBand>(2);
  vco.record.TuningBands[0].name = "Low";
  vco.record.TuningBands[0].BandFmin = 1.0e9;
  vco.record.TuningBands[0].BandFmax = 1.3e9;
  vco.record.TuningBands[0].table = Values({0, 1.0e9, 3, 1.3e9});
  vco.record.TuningBands[1].name = "High";
  vco.record.TuningBands[1].BandFmin = 1.2e9;
  vco.record.TuningBands[1].BandFmax = 1.5e9;
  vco.record.TuningBands[1].table = Values({0, 1.2e9, 3, 1.5e9});
  UseBands(9, 1);
  EXPECT_EQ(0, vco.FindBand(1.25e9, 1));
  EXPECT_EQ(1, vco.FindBand(1.25e9, 2));
  EXPECT_EQ(0, vco.FindBand(1.25e9, 0));
  EXPECT_EQ(0, vco.FindBand(1.25e9, 3));
  EXPECT_FALSE(vco.HasNominalBandChoice());
  vco.record.TuningBands[0].BandFmaxNom = 1.22e9;
  EXPECT_EQ(1, vco.FindBand(1.25e9, 0));
  EXPECT_EQ(0, vco.FindBand(1.21e9, 0));
  EXPECT_TRUE(vco.HasNominalBandChoice());
  std::string lower, upper;
  EXPECT_TRUE(vco.IsInBandTransition(1.25e9, lower, upper));
  EXPECT_EQ("Low", lower);
  EXPECT_EQ("High", upper);
  EXPECT_FALSE(vco.IsInBandTransition(1.4e9, lower, upper));

  // The selected band's own table is the tuning law.
  vco.SelectBand(1.4e9, 0);
  EXPECT_EQ(1, vco.GetSelectedBand());
  EXPECT_EQ("High", vco.GetBandName(100));
  EXPECT_DOUBLE_EQ(1.3e9, vco.GetFrequencyAtVoltage(1.0));
  // Kv at a frequency of the other band: that band for the call, the selection kept.
  EXPECT_DOUBLE_EQ(1e8, vco.GetTuningLawKv(1.1e9, 0));
  EXPECT_EQ(1, vco.GetSelectedBand());
}

TEST_F(Bands, SynthesizedBandFollowsTheSubBand) {
  // One linear core 1 to 2 GHz in four sub-bands; the design Kv is 40 MHz/V.
  vco.record.MBAuxData.SetTable(Values({2, 1, 3, 1e9, 2e9, 4}));
  vco.designKvFlag = 1;
  vco.designKvData.SetValue(40e6);
  vco.UpdateDesignKv();
  UseBands(6, 1);
  // Initialised at the first sub-band's upper edge, through band 0's V0.
  EXPECT_DOUBLE_EQ(1.25e9, vco.bands[0].a0);
  EXPECT_EQ(1.5, vco.bands[0].V0);
  EXPECT_EQ(0, vco.FindBand(1.3e9, 0));
  EXPECT_DOUBLE_EQ(1.5e9, vco.bands[0].a0);
  EXPECT_DOUBLE_EQ(40e6, vco.bands[0].a1);
  double fa = 0, fb = 0;
  vco.GetAdjacentBandFrequencies(1.3e9, 0, &fa, &fb);
  EXPECT_DOUBLE_EQ(1.25e9, fa);
  EXPECT_DOUBLE_EQ(1.5e9, fb);
  EXPECT_DOUBLE_EQ(40e6, vco.GetTuningLawKv(1.3e9, 0));
}

TEST_F(Bands, ModelTenRebuildsBandZeroAtTheCalibrationVoltage) {
  UseBands(10, 1, {0, 0.8});
  EXPECT_EQ(0, vco.FindBand(1.7e9, 0));
  EXPECT_EQ(1.7e9, vco.bands[0].a0);
  EXPECT_EQ(0.8, vco.bands[0].V0);
  EXPECT_DOUBLE_EQ(50e6, vco.GetTuningLawKv(1.7e9, 0));
  EXPECT_EQ(1, vco.GetTuningSign());
}

TEST_F(Bands, TransitionSegmentsBetweenCores) {
  vco.record.MBAuxData.SetTable(Values({2, 2, 1, 1e9, 2e9, 4, 2, 2e9, 3e9, 4}));
  vco.designKvFlag = 1;
  vco.designKvData = Table({1e9, 10e6, 1.9e9, 20e6, 2.1e9, 30e6, 3e9, 40e6});
  vco.UpdateDesignKv();
  UseBands(5, 1, {0, 0, VCO::MBO_TRANSITION_KV});
  ASSERT_EQ(1, vco.transitions.n);
  EXPECT_EQ(1, vco.transitions[0]);  // the segment that holds the first core's fmax
  std::string lower, upper;
  EXPECT_TRUE(vco.IsInBandTransition(2e9, lower, upper));
  EXPECT_FALSE(vco.IsInBandTransition(1.5e9, lower, upper));
  // Each side extends its neighbouring segment of the design-Kv table over the transition.
  EXPECT_DOUBLE_EQ(25e6, vco.GetKv(2e9, 0));
  EXPECT_DOUBLE_EQ(10e6 + 10e6 * 1.0 / 0.9, vco.GetKv(2e9, 1));
  EXPECT_DOUBLE_EQ(30e6 - 10e6 * 0.1 / 0.9, vco.GetKv(2e9, 2));
}

int Sar(int step, int s, int bits) {
  const int bit = 1 << (bits - step);
  return ((s >> (bits - step + 1)) << (bits - step + 1)) | bit;
}

TEST_F(Bands, SuccessiveApproximationSearch) {
  UseBands(4, 64, {0, 0});
  vco.mbArg1 = 6;
  vco.selectedBand = 37;
  for (int k = 1; k <= 6; ++k)
    EXPECT_EQ(1e9 + 1e8 * Sar(k, 37, 6), vco.GetBandSearchTrialFrequency(k, 0)) << k;
  EXPECT_EQ(1e9 + 1e8 * 37, vco.GetBandSearchTrialFrequency(6, 0));  // the lowest bit forced to 1
  EXPECT_EQ(0, vco.GetBandSearchTrialFrequency(7, 0));
  vco.mbArg1 = 7;
  EXPECT_EQ(1e9 + 1e8 * 37, vco.GetBandSearchTrialFrequency(7, 0));
  vco.mbArg1 = 5;
  vco.selectedBand = 21;
  for (int k = 1; k <= 5; ++k)
    EXPECT_EQ(1e9 + 1e8 * Sar(k, 21, 5), vco.GetBandSearchTrialFrequency(k, 0)) << k;
}

TEST_F(Bands, BinarySearchAndTheFixedSearch) {
  UseBands(2, 8);
  vco.selectedBand = 5;
  // Levels of two steps each: mid 3, then 5, then 6, then 5.
  const int mids[10] = {3, 3, 5, 5, 6, 6, 5, 5, 5, 5};
  for (int k = 1; k <= 10; ++k)
    EXPECT_EQ(1e9 + 1e8 * mids[k - 1], vco.GetBandSearchTrialFrequency(k, 0)) << k;
  EXPECT_EQ(0, vco.GetBandSearchTrialFrequency(11, 0));

  UseBands(1, 8);
  vco.selectedBand = 7;
  const int tried[5] = {3, 3, 5, 6, 7};
  for (int k = 1; k <= 5; ++k)
    EXPECT_EQ(1e9 + 1e8 * tried[k - 1], vco.GetBandSearchTrialFrequency(k, 0)) << k;
  vco.selectedBand = 2;
  EXPECT_EQ(1.1e9, vco.GetBandSearchTrialFrequency(3, 0));
  vco.SetTuningLaw(VCO::kIdealKv);
  EXPECT_EQ(0, vco.GetBandSearchTrialFrequency(1, 0));
}

TEST_F(Bands, CoreSearchThenSubBandEdges) {
  vco.record.MBAuxData.SetTable(Values({2, 3, 1, 1e9, 2e9, 8, 2, 2e9, 3e9, 8, 3, 3e9, 4e9, 8}));
  UseBands(7, 1, {0, 0, VCO::MBO_AUTO_VCOSEL});
  vco.FindBand(2.3e9, 0);
  ASSERT_EQ(1, vco.currentCore);
  // Two steps over three cores (codes 2, then 1), then the core's sub-bands.
  EXPECT_EQ(3e9, vco.GetBandSearchTrialFrequency(1, 2.3e9));
  EXPECT_EQ(2e9, vco.GetBandSearchTrialFrequency(2, 2.3e9));
  const VCOCore& c = vco.cores[1];
  // Sub-band 2 of 8 (2.25 to 2.375 GHz): trials 4, 2, 3 with upper edges of bands 3, 1, 2.
  EXPECT_DOUBLE_EQ(c.fmin + 4 * 1.25e8, vco.GetBandSearchTrialFrequency(3, 2.3e9));
  EXPECT_DOUBLE_EQ(c.fmin + 2 * 1.25e8, vco.GetBandSearchTrialFrequency(4, 2.3e9));
  EXPECT_DOUBLE_EQ(c.fmin + 3 * 1.25e8, vco.GetBandSearchTrialFrequency(5, 2.3e9));
}

struct DividerCase {
  int model;
  double fPD, fREF, limit, second;
  int minDivider, auxDivider, cycleFactor;
  bool timing;
};

class CalibrationDividers : public Bands, public ::testing::WithParamInterface<DividerCase> {};

TEST_P(CalibrationDividers, PerModel) {
  const DividerCase& c = GetParam();
  UseBands(c.model, 2, {c.second});
  vco.bandClockLimit = c.limit;
  host.pd = c.fPD;
  host.reference = c.fREF;
  EXPECT_EQ(c.minDivider, vco.GetMinBandSelectClockDivider());
  EXPECT_EQ(c.auxDivider, vco.GetAuxBandSelectDivider());
  EXPECT_EQ(c.cycleFactor, vco.GetBandSelectCycleFactor());
  EXPECT_EQ(c.timing, vco.HasBandSelectTiming());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, CalibrationDividers, ::testing::Values(
    DividerCase{8, 20e6, 10e6, 1e6, 1e6, 24, 1, 2, true},      // b 20: p 32, t 24
    DividerCase{8, 2e6, 10e6, 1e6, 1e6, 8, 1, 2, true},        // held at 8
    DividerCase{1, 20e6, 10e6, 1e6, 1e6, 32, 1, 1, true},      // next power of two
    DividerCase{3, 20e6, 10e6, 5, 1e6, 5, 1, 1, false},        // the limit is the divider
    DividerCase{7, 20e6, 10e6, 1e6, 1e6, 16, 32, 1, true},     // fREF / limit 10; fPD / second 20: 32
    DividerCase{7, 6e6, 3e6, 1e6, 1e6, 4, 4, 1, true},         // fPD / second 6: c 3
    DividerCase{7, 6e6, 40e6, 1e6, 1e6, 32, 4, 1, true},
    DividerCase{4, 2.5e6, 10e6, 1e6, 1e6, 3, 1, 4, true},
    DividerCase{6, 2.5e6, 10e6, 1e6, 1e6, 3, 1, 16, true},
    DividerCase{9, 20e6, 10e6, 1e6, 1e6, 1, 1, 1, false}));
// clang-format on

TEST_F(Bands, RegisterCodedOutputDivider) {
  EXPECT_EQ("", vco.GetRFDividerBits(8));
  std::string name;
  EXPECT_FALSE(vco.GetRFDividerName(name));
  vco.flags |= VCO::kRegisterDivider;
  const std::pair<int, const char*> codes[] = {{4, "000"}, {8, "001"}, {16, "010"}, {32, "011"}, {2, "0"}};
  for (const auto& [ratio, bits] : codes) EXPECT_EQ(bits, vco.GetRFDividerBits(ratio)) << ratio;
  EXPECT_TRUE(vco.GetRFDividerName(name));
  EXPECT_EQ("RFDIV", name);
}

TEST_F(Bands, CalibrationVoltageStart) {
  UseBands(3, 2, {0, 0.7});
  Vector<double> state(3);
  double V = 0, f = 0;
  EXPECT_TRUE(vco.StartAtCalibrationVoltage(true, state, &V, &f));
  EXPECT_EQ(0.7, V);
  EXPECT_DOUBLE_EQ(1e9 - 0.8 * 50e6, f);
  EXPECT_EQ(0.7, state[1]);
  EXPECT_FALSE(vco.StartAtCalibrationVoltage(false, state, &V, &f));
  UseBands(2, 2);
  EXPECT_FALSE(vco.StartAtCalibrationVoltage(true, state, &V, &f));
}

}  // namespace
