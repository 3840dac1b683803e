// Tests of the translation-loop plan: sub-bands, LO choice, coverage reports, transmit settings, archive.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "design/DividerSettings.h"
#include "design/TranslationLoopConfig.h"
#include "tests/design/TestBytes.h"

namespace {

void ExpectRange(const Interval& r, double low, double high) {
  EXPECT_DOUBLE_EQ(r.low, low);
  EXPECT_DOUBLE_EQ(r.high, high);
}

// The LO-list example: LO 5 GHz, PD 10 to 20 MHz, N 10; IF 100 to 200 MHz.
TranslationLoopConfig LOListExample() {
  TranslationLoopConfig c;
  c.SetMode(2, 0, TranslationLoopConfig::kMaxPDFrequency);
  c.SetPFDPDRange(1e6, 100e6);
  c.SetNRange(10, 100);
  EXPECT_TRUE(c.SetPDRange(20e6, 10e6));
  c.SetLOFrequencies(1, 5e9, 0, 0, 0);
  return c;
}

// A direct LO of 6.5 GHz mixing from below and the doubled LO of 4.2 GHz mixing from above both
// lock 7.4 to 7.5 GHz (IF 0.5 to 1 GHz from PD 50 to 100 MHz and N 10).
TranslationLoopConfig OverlappingLOs(int mode) {
  TranslationLoopConfig c;
  c.SetMode(mode, 0, TranslationLoopConfig::kMaxPDFrequency);
  c.SetPFDPDRange(1e6, 200e6);
  c.SetNRange(10, 10);
  c.SetPDRange(50e6, 100e6);
  c.referenceFrequency = 10e6;
  c.SetLOFrequencies(2, 4.2e9, 6.5e9, 0, 0);
  c.SetOutputRange(7e9, 7.9e9);
  c.BuildLOListReport();
  return c;
}

TEST(TranslationLoopConfig, Defaults) {
  TranslationLoopConfig c;
  EXPECT_EQ(c.GetType(), 2);
  EXPECT_EQ(c.mode, 0);
  EXPECT_TRUE(c.preferDirectLO);
  ExpectRange(c.outputLimits, 62.5e6, 8e9);
  ExpectRange(c.vcoRange, 4e9, 8e9);
  ExpectRange(c.loRange, 4e9, 6.6e9);
  ExpectRange(c.loDoublerRange, 4e9, 4.4e9);
  ExpectRange(c.ifRange, 50e6, 1.1e9);
  EXPECT_EQ(c.dividerPlan.dividerOptions.n, 7);
  EXPECT_EQ(c.dividerPlan.dividerOptions[6], 64);

  // 1 to 2 GHz needs divider 4 (options tried from 64 down: 8 × 1.5 GHz is above 8 GHz).
  EXPECT_TRUE(c.SetOutputRange(2e9, 1e9));
  ExpectRange(c.outputRange, 1e9, 2e9);
  double vco = 0, divider = 0;
  ASSERT_TRUE(c.FindDivider(1.5e9, &vco, &divider));
  EXPECT_EQ(divider, 4);
  EXPECT_EQ(vco, 6e9);
}

TEST(TranslationLoopConfig, ModeQueries) {
  TranslationLoopConfig c;
  c.referenceFrequency = 10e6;
  c.pdRange = Interval(1e6, 4e6);
  c.SetLOFrequencies(2, 5e9, 5.5e9, 0, 0);
  c.SetLORange(5e9, 4e9);
  double f = 0;
  Interval r;
  struct Row {
    int mode;
    bool fixedReference, referenceRange, singleLO;
    double lo;
  };
  // clang-format off
  const Row rows[] = {
      {0, false, false, false, 0},
      {1, true,  false, true,  7e9},
      {2, false, true,  false, 5e9},
      {3, true,  false, false, 5e9},
      {4, true,  false, false, 0},
  };
  // clang-format on
  c.fixedLOFrequency = 7e9;
  for (const Row& row : rows) {
    c.SetModeOnly(row.mode);
    EXPECT_EQ(c.GetFixedReference(&f), row.fixedReference) << row.mode;
    EXPECT_EQ(c.HasReferenceRange(), row.referenceRange) << row.mode;
    EXPECT_EQ(c.GetReferenceRange(&r), row.referenceRange) << row.mode;
    EXPECT_EQ(c.HasSingleLO(), row.singleLO) << row.mode;
    EXPECT_EQ(c.GetLOFrequency(), row.lo) << row.mode;
    Vector<double> los;
    EXPECT_EQ(c.GetLOFrequencies(los), row.mode == 2 || row.mode == 3 ? 2 : 0) << row.mode;
    c.GetLORange(&r);
    EXPECT_EQ(r.low, row.mode == 4 ? 4e9 : 0) << row.mode;
  }
  EXPECT_EQ(f, 10e6);
  EXPECT_THROW(c.SetLOFrequencies(0, 1, 2, 3, 4), XError);
}

TEST(TranslationLoopConfig, SetPDRangeClipsToTheChip) {
  TranslationLoopConfig c;
  c.SetPFDPDRange(1e6, 50e6);
  EXPECT_TRUE(c.SetPDRange(80e6, 20e6));
  ExpectRange(c.pdRange, 20e6, 50e6);
  EXPECT_FALSE(c.SetPDRange(60e6, 80e6));
  ExpectRange(c.pdRange, 0, 0);
}

TEST(TranslationLoopConfig, LOListSubBandsAndReport) {
  TranslationLoopConfig c = LOListExample();
  c.ComputeCoverage(4.8e9, 5.2e9, nullptr);  // one needed VCO range, 4.8 to 5.2 GHz
  std::string report = c.BuildLOListReport();
  ASSERT_EQ(c.subBands.count, 2);  // 5 GHz is not in the doubler's range
  const auto* below = c.subBands.head;
  EXPECT_EQ(below->kind, 2);
  EXPECT_EQ(below->pdSign, -1);
  EXPECT_EQ(below->loMultiplier, 1);
  EXPECT_EQ(below->loFrequency, 5e9);
  ExpectRange(below->vcoRange, 4.8e9, 4.9e9);
  ExpectRange(below->pdRangeUsed, 20e6, 10e6);  // high, low for the negative sign
  ExpectRange(below->next->vcoRange, 5.1e9, 5.2e9);
  ExpectRange(below->next->pdRangeUsed, 10e6, 20e6);

  // Written out from the report rules; the gap 4.9 to 5.1 GHz stays.
  const std::string expected =
      "\r\nVCO Frequencies that will lock with this configuration\r\n"
      "VCO range: (4.8GHz, 4.9GHz)   LO:  5GHz,  PD sign: -1  LO mult:  1\r\n"
      "VCO range: (5.1GHz, 5.2GHz)   LO:  5GHz,  PD sign:  1  LO mult:  1\r\n"
      "\n\r\nConsolidating coverage bands, total VCO coverage:\r\n"
      "\t(4.8GHz, 4.9GHz)\r\n"
      "\t(5.1GHz, 5.2GHz)\r\n"
      "\n"
      "Required VCO range:\r\n4.8GHz to 5.2GHz\r\n\r\n"
      "VCO cannot lock at frequencies in range:\r\n"
      "\t(4.9GHz, 5.1GHz)\r\n";
  EXPECT_EQ(report, expected);
}

TEST(TranslationLoopConfig, LOListReportWhenCoveredConsolidates) {
  TranslationLoopConfig c = LOListExample();
  c.SetLOFrequencies(2, 5e9, 5.1e9, 0, 0);
  c.ComputeCoverage(5.1e9, 5.25e9, nullptr);
  std::string report = c.BuildLOListReport();
  // Sub-bands: 4.8-4.9 (5 GHz, -1), 4.9-5.0 (5.1 GHz, -1), 5.1-5.2 (5 GHz, +1), 5.2-5.3 (5.1, +1).
  ASSERT_EQ(c.subBands.count, 4);
  const std::string expected =
      "\r\nVCO Frequencies that will lock with this configuration\r\n"
      "VCO range: (4.8GHz, 4.9GHz)   LO:  5GHz,  PD sign: -1  LO mult:  1\r\n"
      "VCO range: (4.9GHz,  5GHz)   LO: 5.1GHz,  PD sign: -1  LO mult:  1\r\n"
      "VCO range: (5.1GHz, 5.2GHz)   LO:  5GHz,  PD sign:  1  LO mult:  1\r\n"
      "VCO range: (5.2GHz, 5.3GHz)   LO: 5.1GHz,  PD sign:  1  LO mult:  1\r\n"
      "\n\r\nConsolidating coverage bands, total VCO coverage:\r\n"
      "\t(4.8GHz,  5GHz)\r\n"
      "\t(5.1GHz, 5.3GHz)\r\n"
      "\n"
      "VCO can lock over required range:\r\n5.1GHz to 5.25GHz\r\n";
  EXPECT_EQ(report, expected);
}

TEST(TranslationLoopConfig, LORangeSubBandsAndReport) {
  TranslationLoopConfig c;
  c.SetMode(4, 0, TranslationLoopConfig::kMinLOFrequency);
  c.SetNRange(10, 10);
  c.SetPDFrequency(20e6);  // F = ±200 MHz
  c.SetLORange(4.3e9, 4.1e9);
  std::string report = c.BuildLORangeReport();
  // Doubled, 8.2 to 8.6 GHz ∓ 200 MHz never reaches into 4 to 8 GHz with width.
  ASSERT_EQ(c.subBands.count, 2);
  ExpectRange(c.subBands.head->vcoRange, 4e9, 4.1e9);
  ExpectRange(c.subBands.head->loRangeUsed, 4.2e9, 4.3e9);
  ExpectRange(c.subBands.tail->vcoRange, 4.3e9, 4.5e9);
  ExpectRange(c.subBands.tail->loRangeUsed, 4.1e9, 4.3e9);
  const std::string expected =
      "\r\nVCO Frequencies that will lock with this configuraiton\r\n"
      "VCO range: ( 4GHz, 4.1GHz)   PD: 20MHz,  PD sign: -1  LO mult:  1\r\n"
      "VCO range: (4.3GHz, 4.5GHz)   PD: 20MHz,  PD sign:  1  LO mult:  1\r\n"
      "\n\r\nConsolidating coverage bands, total VCO coverage:\r\n"
      "( 4GHz, 4.1GHz)\r\n"
      "(4.3GHz, 4.5GHz)\r\n"
      "\n";
  EXPECT_EQ(report, expected);

  // VCO 4.05 GHz: LO = (4.05 GHz + 10 × 20 MHz) / 1.
  c.SetOutputRange(4e9, 4.5e9);
  DividerSettings s;
  ASSERT_TRUE(c.GetSettingsForFrequency(&s, 4.05e9, false));
  EXPECT_DOUBLE_EQ(s.loFrequency, 4.25e9);
  EXPECT_DOUBLE_EQ(s.pdFrequency, 20e6);
  EXPECT_TRUE(s.pdSignNegative);

  c.loChoice = TranslationLoopConfig::kMaxPDFrequency;  // not a choice of the LO range
  EXPECT_FALSE(c.GetSettingsForFrequency(&s, 4.05e9, false));
}

struct ChoiceRow {
  bool preferDirect;
  int loChoice;
  double lo;  // the chosen sub-band's LO
  double pd;  // (7.42 GHz - multiplier × LO) × sign / 10
  double loMult;
};

class LOListChoice : public testing::TestWithParam<ChoiceRow> {};

TEST_P(LOListChoice, PicksTheSubBand) {
  const ChoiceRow& row = GetParam();
  TranslationLoopConfig c = OverlappingLOs(2);
  c.preferDirectLO = row.preferDirect;
  c.loChoice = row.loChoice;
  DividerSettings s;
  ASSERT_TRUE(c.GetSettingsForFrequency(&s, 7.42e9, false));
  EXPECT_DOUBLE_EQ(s.vcoFrequency, 7.42e9);
  EXPECT_DOUBLE_EQ(s.loFrequency, row.lo);
  EXPECT_NEAR(s.pdFrequency, row.pd, 1e-3);
  EXPECT_NEAR(s.refFrequency, row.pd, 1e-3);  // mode 2: the reference is the PD frequency
  EXPECT_EQ(s.loMultiplier, row.loMult);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, LOListChoice, testing::Values(
    ChoiceRow{true,  0, 6.5e9, 92e6, 1},
    ChoiceRow{true,  1, 6.5e9, 92e6, 1},
    ChoiceRow{false, 0, 4.2e9, 98e6, 2},
    ChoiceRow{false, 1, 4.2e9, 98e6, 2},
    ChoiceRow{false, 2, 6.5e9, 92e6, 1},
    ChoiceRow{false, 3, 6.5e9, 92e6, 1}));
// clang-format on

TEST(TranslationLoopConfig, LOListChoiceFailsAndModeThreeUsesTheReference) {
  TranslationLoopConfig c = OverlappingLOs(3);
  DividerSettings s;
  ASSERT_TRUE(c.GetSettingsForFrequency(&s, 7.42e9, false));
  EXPECT_EQ(s.refFrequency, 10e6);
  EXPECT_FALSE(c.GetSettingsForFrequency(&s, 6.3e9, false));  // outside the output range
  c.SetOutputRange(6.2e9, 6.4e9);
  EXPECT_FALSE(c.GetSettingsForFrequency(&s, 6.3e9, false));  // no sub-band locks 6.3 GHz
  c.loChoice = 4;
  EXPECT_FALSE(c.GetSettingsForFrequency(&s, 7.42e9, false));
}

TEST(TranslationLoopConfig, FixedDesign) {
  TranslationLoopConfig c;
  c.SetModeOnly(1);
  c.SetFixedDesign(1.2e9, 10e6, 4.2e9, 4, 2, 8, 2, -1);
  EXPECT_EQ(c.fixedVCOFrequency, 4.8e9);
  EXPECT_EQ(c.pdFrequency, 5e6);
  DividerSettings s;
  EXPECT_EQ(c.GetDesignOutputFrequency(&s), 1.2e9);
  EXPECT_EQ(c.dividerPlan.bands.n, 0);  // the plan was not computed
  EXPECT_EQ(s.outputFrequency, 1.2e9);
  EXPECT_EQ(s.vcoFrequency, 4.8e9);
  EXPECT_EQ(s.loFrequency, 4.2e9);
  EXPECT_EQ(s.totalN, 8);
  EXPECT_EQ(s.vcoDivider, 4);
  EXPECT_EQ(s.dividerPlacement, 2);
  EXPECT_EQ(s.pdFrequency, 5e6);
  EXPECT_EQ(s.refDivider, 1);
  EXPECT_TRUE(s.offsetLoop);
  EXPECT_EQ(s.loMultiplier, 2);
  EXPECT_TRUE(s.pdSignNegative);
  EXPECT_EQ(c.GetDesignVCOFrequency(), 4.8e9);
  EXPECT_EQ(c.GetNoisePDFrequency(), 5e6);
  // -220 dBc/Hz + 10 log10(1 MHz) + 20 log10(8) = -160 + 18.0618
  EXPECT_NEAR(c.GetInBandNoise(-220, 1e6), -141.9382, 1e-4);
  EXPECT_EQ(c.GetDesignKv([](double f) { return f / 1000; }), 4.8e6);
  c.SetModeOnly(0);
  EXPECT_EQ(c.GetDesignOutputFrequency(&s), 0);
}

TEST(TranslationLoopConfig, DesignKvSamplesTheNeededRange) {
  TranslationLoopConfig c;
  c.SetModeOnly(2);
  c.vcoRange1 = Interval(4e9, 6e9);
  // python3: 50 samples 4.02 ... 5.98 GHz, sqrt(5.98e9 × 4.02e9)
  EXPECT_NEAR(c.GetDesignKv([](double f) { return f; }), 4903019477.832003, 1);
  int calls = 0;
  c.twoVCORanges = true;
  c.vcoRange2 = Interval(7e9, 8e9);
  c.GetDesignKv([&](double f) {
    ++calls;
    return f;
  });
  EXPECT_EQ(calls, 50);  // step 60 MHz: 33 samples in the first range, 17 in the second
}

TEST(TranslationLoopConfig, CoverageLines) {
  TranslationLoopConfig c;
  std::vector<std::string> lines;
  EXPECT_TRUE(c.ComputeCoverage(0.9e9, 3e9, &lines));
  ExpectRange(c.vcoRange1, 4e9, 8e9);
  EXPECT_FALSE(c.twoVCORanges);
  EXPECT_NE(lines.back(), "** Full output frequency range cannot be achieved **");
  lines.clear();
  EXPECT_FALSE(c.ComputeCoverage(10e6, 20e6, &lines));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "");
  EXPECT_EQ(lines.back(), "** Full output frequency range cannot be achieved **");
}

struct TxRow {
  unsigned flags;
  double f;
  bool ok;
  double lo, pd, sign, mult;
  const char* message;
};

class TxLoopSettings : public testing::TestWithParam<TxRow> {};

TEST_P(TxLoopSettings, ChoosesLOAndIF) {
  const TxRow& row = GetParam();
  TranslationLoopConfig c;
  c.SetMode(2, row.flags, 0);
  c.SetNRange(2, 8);
  c.SetOutputRange(1e9, 2e9);
  DividerSettings s;
  std::vector<std::string> errors;
  EXPECT_EQ(c.GetTxLoopChipSettings(&s, row.f, &errors), row.ok);
  if (!row.ok) {
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], row.message);
    return;
  }
  EXPECT_TRUE(errors.empty());
  EXPECT_DOUBLE_EQ(s.loFrequency, row.lo);
  EXPECT_DOUBLE_EQ(s.pdFrequency, row.pd);
  EXPECT_EQ(s.pdSignNegative, row.sign < 0);
  EXPECT_EQ(s.loMultiplier, row.mult);
}

// The divider search tries 64 first: 1 GHz takes 8 (VCO 8 GHz, the bound included), 1.02 to
// 2 GHz take 4. Without inversion the VCO must lie in 4.05 to 7.7 GHz. Value texts are the
// formatter's, which pads short numbers to a common width.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, TxLoopSettings, testing::Values(
    TxRow{0,   3e9,    false, 0,     0,     0,  0, " 3GHz is out of range for KSX5563A"},
    TxRow{0,   1e9,    false, 0,     0,     0,  0, " 1GHz needs Fvco =  8GHz which needs mixing from above, choose PFD that has invert function"},
    TxRow{0,   1.5e9,  true,  5e9,   1e9,   1,  1, ""},      // IF 2 GHz is cut to 1 GHz
    TxRow{0,   1.02e9, true,  4e9,   80e6,  1,  1, ""},      // IF 4.08 GHz - 4 GHz
    TxRow{1,   1.5e9,  true,  5e9,   0.5e9, 1,  1, ""},      // IF / N with N 2
    TxRow{4,   1.5e9,  true,  5e9,   1e9,   1,  1, ""},      // 6 GHz - 1 GHz is an LO
    TxRow{4,   1.1e9,  true,  5.4e9, 1e9,  -1,  1, ""},      // 4.4 GHz + 1 GHz from above
    TxRow{4,   2e9,    true,  4.4e9, 0.8e9,-1,  2, ""}));    // doubler: IF 8.8 - 8 GHz
// clang-format on

TEST(TranslationLoopConfig, CopyIsIndependent) {
  auto source = std::make_unique<TranslationLoopConfig>(LOListExample());
  source->BuildLOListReport();
  source->subBands.head->vcoRange = Interval(4.9e9, 4.8e9);  // copies put it in order
  TranslationLoopConfig copy(*source);
  source->subBands.DeleteAll();
  source.reset();
  ASSERT_EQ(copy.subBands.count, 2);
  ExpectRange(copy.subBands.head->vcoRange, 4.8e9, 4.9e9);
  EXPECT_EQ(copy.loFrequencies[0], 5e9);
  EXPECT_EQ(copy.dividerPlan.dividerOptions.n, 7);
}

TEST(TranslationLoopConfig, ArchiveRoundTrip) {
  TranslationLoopConfig c = OverlappingLOs(3);
  c.SetFixedDesign(1.2e9, 10e6, 4.2e9, 4, 2, 8, 2, -1);
  c.SetModeOnly(3);
  c.ComputeCoverage(7e9, 7.9e9, nullptr);
  c.subBands.head->spare = 3;
  platform::Archive out = platform::Archive::ForStoring("t.pll");
  c.Store(out);
  // Layout: 4 + 12 + 1 + 32 + 1 + 8 × 16 + (4 + 2 × 8) + 16, the plan (2 + 32 + 8 + 32 + 4 + 7 × 8
  // + 4 + 7 × 59), 4 + 4 sub-bands × 102, 7 × 8 + 2.
  const std::size_t plan = 2 + 32 + 8 + 32 + 4 + 56 + 4 + 7 * 59;
  ASSERT_EQ(c.subBands.count, 4);
  EXPECT_EQ(out.Bytes().size(), 4u + 12 + 1 + 32 + 1 + 128 + 20 + 16 + plan + 4 + 4 * 102 + 58);

  platform::Archive in = platform::Archive::FromBytes(out.Bytes(), "t.pll");
  std::unique_ptr<TranslationLoopConfig> read(TranslationLoopConfig::CreateFromArchive(in));
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(in.AtEnd());
  platform::Archive again = platform::Archive::ForStoring("t.pll");
  read->Store(again);
  EXPECT_EQ(again.Bytes(), out.Bytes());
  EXPECT_EQ(read->subBands.head->spare, 3);
  EXPECT_TRUE(read->fixedPDSignNegative);
  ExpectRange(read->outputLimits, 62.5e6, 8e9);  // not stored

  platform::Archive viaSerialize = platform::Archive::FromBytes(out.Bytes(), "t.pll");
  TranslationLoopConfig other;
  other.Serialize(viaSerialize);
  EXPECT_TRUE(viaSerialize.AtEnd());
  EXPECT_EQ(other.mode, 3);
}

double DoubleAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < 8; ++i) bits |= std::uint64_t{bytes[at + i]} << (8 * i);
  double v = 0;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

void PutDouble(std::vector<std::uint8_t>& bytes, std::size_t at, double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  for (std::size_t i = 0; i < 8; ++i) bytes[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// A fixed KTZ274 loop committed at N 56 (IF 1 GHz between a 6 GHz VCO and a 7 GHz LO), then given the
// chip's N range 12 to 259 again, as the options page does when the wizard is re-run. The fixed loop
// divides by its 56; a tunable loop by the chip's smallest, 12. The record's one N (8 bytes before the
// two flag bytes at its end) holds the N the loop divides by; the N range (16 bytes at offset 146, after
// the type, mode, bits, choice, flag, two ranges, flag and six ranges) holds 12 to 259.
TEST(TranslationLoopConfig, AFixedLoopKeepsItsNWhenGivenTheChipsRangeAndTheRecordHoldsTheNItDividesBy) {
  constexpr std::size_t kNRangeAt = 4 + 4 + 4 + 4 + 1 + 16 + 16 + 1 + 6 * 16;
  for (const auto& [mode, dividesBy] : {std::pair{1, 56.0}, std::pair{2, 12.0}, std::pair{4, 12.0}}) {
    SCOPED_TRACE(mode);
    TranslationLoopConfig c;
    c.SetMode(mode, TranslationLoopConfig::kDividesIFByN | TranslationLoopConfig::kInvertingPFD,
              TranslationLoopConfig::kMinLOFrequency);
    c.SetFixedOutputFrequency(1.5e9);
    c.SetFixedDesign(1.5e9, 1e9 / 56, 7e9, 4, 1, 56, 1, -1);
    c.SetNRange(259, 12);
    EXPECT_EQ(c.n, 56);
    EXPECT_EQ(c.GetMinimumN(), 12);
    EXPECT_EQ(c.GetLoopN(), dividesBy);
    DividerSettings s;
    c.GetDesignTotalN(&s);
    EXPECT_EQ(s.totalN, dividesBy);
    EXPECT_NEAR(c.GetInBandNoise(-220, 1e6), -160 + 20 * std::log10(dividesBy), 1e-9);

    platform::Archive out = platform::Archive::ForStoring("t.pll");
    c.Store(out);
    std::vector<std::uint8_t> bytes = out.Bytes();
    const std::size_t nAt = bytes.size() - 2 - 8;
    EXPECT_EQ(DoubleAt(bytes, nAt), dividesBy);
    EXPECT_EQ(DoubleAt(bytes, kNRangeAt), 12);
    EXPECT_EQ(DoubleAt(bytes, kNRangeAt + 8), 259);

    // Read back, the record's N is the fixed loop's; a tunable loop takes its N from the range.
    PutDouble(bytes, nAt, 56);
    platform::Archive in = platform::Archive::FromBytes(bytes, "t.pll");
    std::unique_ptr<TranslationLoopConfig> read(TranslationLoopConfig::CreateFromArchive(in));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetLoopN(), dividesBy);
    EXPECT_EQ(read->GetMinimumN(), 12);
    if (mode == 1) {
      DividerSettings fixed;
      ASSERT_TRUE(read->GetSettingsForFrequency(&fixed, 1.5e9, false));
      EXPECT_EQ(fixed.n, 56);
      EXPECT_EQ(fixed.loFrequency, 7e9);
    }
  }
}

// A PFD chip whose library leaves its smallest N unset gives the plan an N range from 0. The loop then
// divides its IF by 1, never by 0: PD = IF / 1, and the in-band noise -220 + 10 log10(1 MHz) + 0.
TEST(TranslationLoopConfig, AnNRangeFromZeroDividesByOne) {
  for (const auto& [low, high] : {std::pair{0.0, 8.0}, std::pair{8.0, 0.0}, std::pair{0.0, 0.0}}) {
    SCOPED_TRACE(high);
    TranslationLoopConfig c;
    c.SetMode(2, TranslationLoopConfig::kDividesIFByN, TranslationLoopConfig::kMaxPDFrequency);
    c.SetNRange(low, high);
    EXPECT_EQ(c.GetMinimumN(), 1);
    EXPECT_EQ(c.GetLoopN(), 1);
    DividerSettings s;
    c.GetDesignTotalN(&s);
    EXPECT_EQ(s.totalN, 1);
    EXPECT_NEAR(c.GetInBandNoise(-220, 1e6), -160, 1e-9);
  }
  // The LO list then sees the PD range itself as the IF: PD 60 to 80 MHz about a 5 GHz LO, and each
  // sub-band's PD range is its IF over 1.
  TranslationLoopConfig c;
  c.SetMode(2, 0, TranslationLoopConfig::kMaxPDFrequency);
  c.SetPFDPDRange(1e6, 100e6);
  c.SetNRange(0, 100);
  ASSERT_TRUE(c.SetPDRange(60e6, 80e6));
  c.SetLOFrequencies(1, 5e9, 0, 0, 0);
  c.ComputeCoverage(4.9e9, 5.1e9, nullptr);
  c.BuildLOListReport();
  ASSERT_EQ(c.subBands.count, 2);
  ExpectRange(c.subBands.head->vcoRange, 4.92e9, 4.94e9);
  ExpectRange(c.subBands.head->pdRangeUsed, 80e6, 60e6);
  ExpectRange(c.subBands.head->next->vcoRange, 5.06e9, 5.08e9);
  ExpectRange(c.subBands.head->next->pdRangeUsed, 60e6, 80e6);
}

// The options page gives a fixed loop the chip's N range before the configuration gives it its N:
// until then it divides by the chip's smallest, 2, and its noise estimate is -220 + 60 + 20 log10(2).
TEST(TranslationLoopConfig, AFixedLoopWithoutItsSettingsDividesByTheChipsSmallestN) {
  TranslationLoopConfig c;
  c.SetMode(1, TranslationLoopConfig::kDividesIFByN, 0);
  c.SetNRange(8, 2);
  EXPECT_EQ(c.GetLoopN(), 2);
  DividerSettings s;
  c.GetDesignTotalN(&s);
  EXPECT_EQ(s.totalN, 2);
  EXPECT_NEAR(c.GetInBandNoise(-220, 1e6), -160 + 20 * std::log10(2.0), 1e-9);
}

TEST(TranslationLoopConfig, ArchiveRefusesWhatItCannotRead) {
  platform::Archive out = platform::Archive::ForStoring();
  out.WriteInt32(3);
  out.WriteInt32(9);
  platform::Archive in = platform::Archive::FromBytes(out.Bytes());
  EXPECT_EQ(TranslationLoopConfig::CreateFromArchive(in), nullptr);
  EXPECT_EQ(in.Position(), 4u);

  TranslationLoopConfig c;
  platform::Archive stored = platform::Archive::ForStoring();
  c.Store(stored);
  std::vector<std::uint8_t> bytes = stored.Bytes();
  // The sub-band count follows the plan; with no bands and no sub-bands it is 64 bytes from the end.
  const std::size_t at = bytes.size() - 4 - 58;
  bytes[at] = 101;
  platform::Archive tooMany = platform::Archive::FromBytes(bytes, "t.pll");
  EXPECT_THROW(TranslationLoopConfig::CreateFromArchive(tooMany), platform::ArchiveError);
  bytes.resize(at + 2);
  platform::Archive truncated = platform::Archive::FromBytes(bytes, "t.pll");
  EXPECT_THROW(TranslationLoopConfig::CreateFromArchive(truncated), platform::ArchiveError);
}

}  // namespace
