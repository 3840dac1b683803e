// Tests of the VCO catalogue row: output settings, the design test, inductor rules and the stored form.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestLibraryHost.h"
#include "design/VCOContext.h"
#include "library/VCOLibManager.h"
#include "library/VCOShortform.h"
#include "platform/core/Archive.h"

namespace {

// An empty input gives a Vector with n = 0, which the cases without dividers depend on.
Vector<int> Ints(std::vector<int> v) {
  Vector<int> out(static_cast<int>(v.size()));
  for (int i = 0; i < out.n; ++i) out[i] = v[i];
  return out;
}

Vector<double> Doubles(std::vector<double> v) {
  Vector<double> out(static_cast<int>(v.size()));
  for (int i = 0; i < out.n; ++i) out[i] = v[i];
  return out;
}

// ---------------------------------------------------------------- output settings

struct SettingsRow {
  // Each row names the options and dividers of a part and the ratio expected of each output
  // setting. The option bits add up: 0x8000 is the doubler, 0x40000 the quadrupler, and 0x20000
  // doubles what the dividers give.
  const char* what;
  unsigned options;
  std::vector<int> dividers;
  std::vector<double> ratios;  // one per setting, then one past the last
};

class VCOShortformSettings : public ::testing::TestWithParam<SettingsRow> {};

// Settings are numbered with the multipliers first, the quadrupler before the doubler, and then
// the dividers in their order. A ratio is divider over multiplier, so the quadrupler gives 1/4 =
// 0.25. With the output always doubled, dividers 2 and 4 give 2/2 = 1 and 4/2 = 2, while the two
// multipliers keep their ratios.
TEST_P(VCOShortformSettings, GiveTheirRatios) {
  const SettingsRow& row = GetParam();
  VCOShortform s;
  s.options = row.options;
  s.dividers = Ints(row.dividers);
  // The additional ratio belongs to the number just past the last setting. A part with neither
  // multiplier nor divider has no settings, so its one ratio is that of setting 0.
  ASSERT_EQ(s.GetOutputCount() + 1, static_cast<int>(row.ratios.size())) << row.what;
  for (int i = 0; i < static_cast<int>(row.ratios.size()); ++i) {
    EXPECT_EQ(s.GetOutputRatio(i), row.ratios[i]) << row.what << " setting " << i;
    // Past the last setting the ratio is 1 whatever the multiplier says.
    if (i < s.GetOutputCount()) {
      EXPECT_EQ(s.GetOutputDivider(i) / static_cast<double>(s.GetOutputMultiplier(i)), row.ratios[i])
          << row.what << " setting " << i;
    }
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Options, VCOShortformSettings, ::testing::Values(
    SettingsRow{"quadrupler, doubler, 2 and 4",  0x48000,  {2, 4}, {0.25, 0.5, 2, 4, 1}},
    SettingsRow{"the same, always doubled",      0x68000,  {2, 4}, {0.25, 0.5, 1, 2, 1}},
    SettingsRow{"dividers only",                 0x1,      {3},    {3, 1}},
    SettingsRow{"nothing",                       0x1,      {},     {1}}
));
// clang-format on

TEST(VCOShortform, TheMatchedSettingGivesDividerAndMultiplier) {
  VCOShortform s;
  s.options = 0x8000;
  s.dividers = Ints({2, 8});
  // Setting 0 is the doubler, so the dividers begin at 1 and setting 2 is the divide by 8.
  s.matchedSetting = 2;
  EXPECT_EQ(s.GetSettingDivider(), 8);
  EXPECT_EQ(s.GetSettingMultiplier(), 1);
  // The divider is looked up with the flag still in the number, which is then no setting, so it is
  // 1 and not 8. The multiplier goes by the low byte, where setting 2 is a divider and multiplies
  // by 1.
  s.matchedSetting = 2 | VCOShortform::kWithoutInductor;  // taken whole: no setting
  EXPECT_EQ(s.GetSettingDivider(), 1);
  EXPECT_EQ(s.GetSettingMultiplier(), 1);
  s.ResetSelection();
  EXPECT_EQ(s.matchedSetting, 256);
  EXPECT_EQ(s.GetSettingMultiplier(), 2);  // the low byte of 256 is setting 0, the doubler
}

// ---------------------------------------------------------------- design test

VCOShortform OneToTwoGHz() {
  VCOShortform s;
  // The option value of an ordinary VCO, as FillFrom gives it for a record without special
  // features.
  s.options = 0x1;
  s.minFrequency = 1e9;
  s.maxFrequency = 2e9;
  s.minTuningVoltage = 0.5;
  s.maxTuningVoltage = 4.5;
  return s;
}

struct DesignRow {
  // Frequencies are those at the output, in Hz. The divider counts only when usesDivider is set,
  // and the voltages only when checkTuning is.
  const char* what;
  double fmin, fmax;
  bool usesDivider;
  int divider;
  double vmin, vmax;
  bool checkTuning;
  bool passes;
};

class VCOShortformDesign : public ::testing::TestWithParam<DesignRow> {};

TEST_P(VCOShortformDesign, DecidesWhetherTheVCOSuits) {
  const DesignRow& row = GetParam();
  VCOShortform s = OneToTwoGHz();
  VCODesignFigures d;
  d.minOutputFrequency = row.fmin;
  d.maxOutputFrequency = row.fmax;
  d.usesVCODivider = row.usesDivider;
  d.vcoDivider = row.divider;
  d.minTuningVoltage = row.vmin;
  d.maxTuningVoltage = row.vmax;
  // Setting -1 tests the part with the design's own divider and leaves the part's output settings
  // alone. With a divider of 2, 0.6 to 0.9 GHz asks for 1.2 to 1.8 GHz and passes; with the
  // divider unused the VCO would have to reach 0.6 GHz itself, below its 1 GHz.
  EXPECT_EQ(s.MatchesDesign(d, -1, row.checkTuning), row.passes) << row.what;
}

// Tuning voltage over the range: V(f) = 0.5 + 4 (f - 1 GHz) / 1 GHz, so V(1.2 GHz) = 1.3, V(1.8 GHz) = 3.7.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Designs, VCOShortformDesign, ::testing::Values(
    DesignRow{"inside",                     1.2e9, 1.8e9, false, 1, 0, 5, false, true},
    DesignRow{"above the top",              1.5e9, 2.5e9, false, 1, 0, 5, false, false},
    DesignRow{"through a divider of 2",     0.6e9, 0.9e9, true,  2, 0, 5, false, true},
    DesignRow{"divider unused",             0.6e9, 0.9e9, false, 2, 0, 5, false, false},
    DesignRow{"voltages inside 1 to 4 V",   1.2e9, 1.8e9, false, 1, 1, 4, true,  true},
    DesignRow{"1.3 V under a 1.5 V floor",  1.2e9, 1.8e9, false, 1, 1.5, 4, true, false},
    DesignRow{"3.7 V over a 3 V rail",      1.2e9, 1.8e9, false, 1, 0, 3, true,  false},
    DesignRow{"no output frequency",        0,     1.8e9, false, 1, 0, 5, false, false}
));
// clang-format on

TEST(VCOShortform, EveryOutputSettingIsTriedFromTheStart) {
  VCOShortform s = OneToTwoGHz();
  s.dividers = Ints({2, 4});
  VCODesignFigures d;
  d.minOutputFrequency = 300e6;
  d.maxOutputFrequency = 450e6;
  // Starting at 0, the divide by 2 is tried first and asks for 600 to 900 MHz, below the range.
  // The divide by 4 comes next and fits, and its number is left in matchedSetting for the getters.
  EXPECT_TRUE(s.MatchesDesign(d, 0, false));
  EXPECT_EQ(s.matchedSetting, 1);  // divide by 4: 1.2 to 1.8 GHz at the VCO
  EXPECT_EQ(s.GetSettingDivider(), 4);
  // The second argument is where the search starts. Two dividers make settings 0 and 1, so a start
  // at 2 leaves nothing to try.
  EXPECT_FALSE(s.MatchesDesign(d, 2, false));   // no setting 2
  EXPECT_FALSE(s.MatchesDesign(d, -1, false));  // the design itself has no divider
}

TEST(VCOShortform, TuningRangesDecideForBandedVCOs) {
  VCOShortform s = OneToTwoGHz();
  // The two bands overlap between 1.3 and 1.4 GHz. One band must hold the whole output range: 1.35
  // to 1.9 GHz lies inside the second, while 1.2 to 1.9 GHz is refused although the overall 1 to 2
  // GHz would cover it.
  s.tuningRanges.dimension(2);
  s.tuningRanges[0] = {1.0e9, 1.4e9};
  s.tuningRanges[1] = {1.3e9, 2.0e9};
  VCODesignFigures d;
  d.minOutputFrequency = 1.35e9;
  d.maxOutputFrequency = 1.9e9;
  EXPECT_TRUE(s.MatchesDesign(d, -1, true));
  d.minOutputFrequency = 1.2e9;  // spans both bands, inside neither
  EXPECT_FALSE(s.MatchesDesign(d, -1, true));
}

struct VCXODesignRow {
  const char* what;
  // 0x2 marks a VCXO. The cases with 0x100 set as well are judged by a fixed frequency or by
  // spread, and work out Kv at the centre; those without it must cover the range like an ordinary
  // VCO.
  unsigned options;
  bool fixed;
  double fmin, fmax;
  bool passes;
  // In Hz per volt; 0 means that the figure is not checked.
  double kvAtCentre;
};

class VCXODesign : public ::testing::TestWithParam<VCXODesignRow> {};

TEST_P(VCXODesign, DecidesAndGivesKvAtTheCentre) {
  const VCXODesignRow& row = GetParam();
  VCOShortform s;
  s.options = row.options;
  s.vcxoPull = 50;
  s.Kv = 10;  // ppm per volt
  s.minFrequency = 99.995e6;
  s.maxFrequency = 100.005e6;
  s.minTuningVoltage = 0.5;
  s.maxTuningVoltage = 2.5;
  VCODesignFigures d;
  d.fixedFrequency = row.fixed;
  d.minOutputFrequency = row.fmin;
  d.maxOutputFrequency = row.fmax;
  d.maxTuningVoltage = 3.3;
  // For 99.999 to 100.001 MHz the spread is 2000 x 1e6 / 200e6 = 10 ppm, within the pull of 50;
  // for 99.9 to 100.1 MHz it is 1000 ppm. The plain VCXO reaches down to 99.995 MHz, which covers
  // 99.998 but not 99.99.
  EXPECT_EQ(s.MatchesDesign(d, -1, true), row.passes) << row.what;
  if (row.passes && row.kvAtCentre > 0) {
    EXPECT_DOUBLE_EQ(s.vcxoKvAtCentre, row.kvAtCentre) << row.what;
  }
}

// Kv at the centre = centre x 10 ppm/V: 100 MHz gives 1000 Hz/V. Spread in ppm = (max - min) 1e6 / (max +
// min).
// clang-format off
INSTANTIATE_TEST_SUITE_P(Designs, VCXODesign, ::testing::Values(
    VCXODesignRow{"fixed 100 MHz",                0x102, true,  100e6,    100e6,    true,  1000},
    VCXODesignRow{"10 ppm spread",                0x102, false, 99.999e6, 100.001e6, true, 1000},
    VCXODesignRow{"1000 ppm spread",              0x102, false, 99.9e6,   100.1e6,  false, 0},
    VCXODesignRow{"fixed outside",                0x102, true,  100.01e6, 100.01e6, false, 0},
    VCXODesignRow{"plain VCXO covers",            0x2,   false, 99.998e6, 100.002e6, true, 0},
    VCXODesignRow{"plain VCXO too narrow",        0x2,   false, 99.99e6,  100.002e6, false, 0}
));
// clang-format on

// ---------------------------------------------------------------- inductor

TEST(VCOShortform, FindsTheInductorByFormula) {
  VCOShortform s = OneToTwoGHz();
  // Type 1 takes the frequency to fall with the root of L0 plus the inductor, from the range given
  // at LextNom. A larger inductor lowers both ends of the range. The bottom frequency therefore
  // sets the least value, h = 1.479 nH, and the top frequency the greatest, g = 2.324 nH, and the
  // middle of the two is chosen. The higher frequency is passed first.
  s.inductorType = 1;
  s.LextL0 = 1e-9;
  s.LextNom = 2e-9;
  s.LextLmin = 0.5e-9;
  s.LextLmax = 5e-9;
  // h = Fmin^2 (L0 + Lnom) / (1.1 GHz)^2 - L0, g likewise with Fmax and 1.9 GHz; (h + g) / 2 by python3.
  EXPECT_NEAR(s.FindInductor(1, 1.9e9, 1.1e9), 1.901719282983448e-09, 1e-20);
  // For a bottom of 0.5 GHz, h = 4 x 3 nH - 1 nH = 11 nH, far above g = 2.324 nH. -1 is the answer
  // for no inductor, so callers must test for it before using the value.
  EXPECT_EQ(s.FindInductor(1, 1.9e9, 0.5e9), -1);  // h above g: no inductor reaches both ends
  // The factor scales frequency relative to the nominal inductor, so at LextNom it is 1.
  EXPECT_DOUBLE_EQ(s.InductorFactor(2e-9), 1.0);
  // The upper limit itself still counts as in range.
  EXPECT_TRUE(s.InductorInRange(5e-9));
  EXPECT_FALSE(s.InductorInRange(5.1e-9));

  VCODesignFigures d;
  d.minOutputFrequency = 1.1e9;
  d.maxOutputFrequency = 1.9e9;
  EXPECT_TRUE(s.MatchesDesign(d, -1, false));
  // The design test leaves the inductor it settled on in the row, where it is the same value that
  // FindInductor returned for these two frequencies.
  EXPECT_NEAR(s.chosenInductor, 1.901719282983448e-09, 1e-20);
}

TEST(VCOShortform, FindsTheInductorByTable) {
  VCOShortform s;
  s.options = 0x1;
  s.inductorType = 2;
  s.LextL0 = 1e-9;
  // The four tables are read by common index: 2 nH goes with 0.8 to 1.6 GHz and 30 MHz/V.
  // Inductance rises along the table while the frequencies fall, so here too the top frequency
  // sets the greatest inductor and the bottom one the least.
  s.inductorTable = Doubles({1e-9, 2e-9, 3e-9});
  s.minFrequencyTable = Doubles({1.0e9, 0.8e9, 0.6e9});
  s.maxFrequencyTable = Doubles({2.0e9, 1.6e9, 1.2e9});
  s.kvTable = Doubles({40e6, 30e6, 20e6});
  // The top frequency 1.4 GHz is reached up to 2.5 nH, the bottom 0.9 GHz from 1.5 nH on (linear tables).
  EXPECT_NEAR(s.FindInductor(1, 1.4e9, 0.9e9), 2.0e-9, 1e-18);
  // 1.9 GHz is reached up to 1.25 nH and 1.1 GHz by every value: the middle of 1 and 1.25 nH.
  EXPECT_NEAR(s.FindInductor(1, 1.9e9, 1.1e9), 1.125e-9, 1e-18);
  // 1.4 GHz needs at most 2.5 nH, 0.65 GHz at least 2.75 nH.
  EXPECT_EQ(s.FindInductor(1, 1.4e9, 0.65e9), -1);
  // 2.1 GHz lies above 2.0 GHz, the highest entry of the table, so no inductor in it will do.
  EXPECT_EQ(s.FindInductor(1, 2.1e9, 0.9e9), -1);
  // 2.5 nH is halfway between the last two entries, so each figure is their mean: Kv = (30 + 20) /
  // 2 = 25 MHz/V.
  VCOShortform::InductorPoint p = s.InterpolateAt(2.5e-9);
  EXPECT_DOUBLE_EQ(p.Kv, 25e6);
  EXPECT_DOUBLE_EQ(p.minFrequency, 0.7e9);
  EXPECT_DOUBLE_EQ(p.maxFrequency, 1.4e9);
  // Values past the last entry are not extrapolated; an inductor of -1 marks the point as
  // unusable.
  EXPECT_EQ(s.InterpolateAt(3.5e-9).inductor, -1);
  // With L0 = 1 nH and x = 3 nH this is sqrt(1 / 4).
  EXPECT_DOUBLE_EQ(s.InductorFactor(3e-9), 0.5);  // sqrt(L0 / (L0 + x))
}

// ---------------------------------------------------------------- stored form

VCOShortform SampleVCXO() {
  // Most fields get values that differ from one another, so that two of them exchanged between
  // writing and reading would show.
  VCOShortform s;
  s.presenceFlags = 0x1825;
  s.maker = "Orvane";
  s.partName = "OVX-100";
  s.makerWeb = "orvane.example";
  s.partWeb = "orvane.example/ovx100";
  s.minFrequency = 99.995e6;
  s.maxFrequency = 100.005e6;
  s.minTuningVoltage = 0.5;
  s.maxTuningVoltage = 2.5;
  s.Kv = 25;
  s.pn10k = -150;
  s.pn100k = -160;
  s.reserved = 7;
  s.vcxoCentre = 100e6;
  s.vcxoKvAtCentre = 2500;
  s.vcxoPull = 50;
  s.stability = 2.5;
  s.minTemperature = -40;
  s.maxTemperature = 85;
  s.outputType = 2;
  s.vcxoExtra1 = 1.5;
  s.vcxoExtra2 = -2;
  s.options = 0x102;
  s.packageCode = "SMD5032";
  s.packageNumber = 3;
  s.inductorType = 2;
  // Two of the four tables are filled and the other two stay empty, so the stored form has to
  // carry a count for each table on its own.
  s.inductorTable = Doubles({1e-9, 2e-9});
  s.kvTable = Doubles({1, 2});
  s.dividers = Ints({1, 2});
  s.tuningRanges.dimension(1);
  s.tuningRanges[0] = {99.995e6, 100.005e6};
  return s;
}

TEST(VCOShortformArchive, RoundTripsAVCXO) {
  VCOShortform a = SampleVCXO();
  platform::Archive out = platform::Archive::ForStoring();
  a.Serialize(out);
  EXPECT_EQ(out.Bytes()[0], 6);  // the version, little-endian
  EXPECT_EQ(out.Bytes()[1], 0);

  platform::Archive in = platform::Archive::FromBytes(out.Bytes());
  VCOShortform b;
  b.Serialize(in);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(b.partName, "OVX-100");
  EXPECT_EQ(b.vcxoKvAtCentre, 2500);
  EXPECT_EQ(b.vcxoExtra2, -2);
  EXPECT_EQ(b.outputType, 2);
  EXPECT_EQ(b.pn100k, -160);
  EXPECT_EQ(b.dividers.n, 2);
  EXPECT_EQ(b.matchedSetting, -1);
  EXPECT_EQ(b.chosenInductor, -1);
  // Storing the row that was read and comparing the bytes covers the stored fields without a check
  // of their own, such as reserved and the tables: one that came back different would alter the
  // bytes.
  platform::Archive again = platform::Archive::ForStoring();
  b.Serialize(again);
  EXPECT_EQ(again.Bytes(), out.Bytes());
}

// The items every version has, as an older program wrote them.
void WriteCommonItems(platform::Archive& ar, int version) {
  // The order of these writes is the layout that Serialize reads, so it has to stay in step with
  // it. The version comes first because it decides which items follow.
  ar.WriteUInt16(static_cast<std::uint16_t>(version));
  ar.WriteUInt32(0x21);
  for (const char* s : {"Orvane", "OV-1", "", ""}) ar.WriteString(s);
  // The numbers 1 to 14 tell each field's place: minFrequency must come back as 1 and
  // secondHarmonic as 14, so a shift by one item is seen at either end.
  for (int i = 0; i < 14; ++i) ar.WriteDouble(i + 1);
  ar.WriteString("P1");
  ar.WriteUInt32(4);
}

TEST(VCOShortformArchive, AVersionOneRecordKeepsTheLaterItemsAtTheirDefaults) {
  platform::Archive ar = platform::Archive::ForStoring();
  WriteCommonItems(ar, 1);
  platform::Archive in = platform::Archive::FromBytes(ar.Bytes());
  VCOShortform s;
  s.Serialize(in);
  // Being at the end shows that nothing beyond the common items was asked for, as a version 1
  // record has nothing more to give.
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(s.partName, "OV-1");
  EXPECT_EQ(s.minFrequency, 1);
  EXPECT_EQ(s.secondHarmonic, 14);
  EXPECT_EQ(s.packageNumber, 4);
  EXPECT_EQ(s.inductorType, 0);
  EXPECT_EQ(s.options, 0u);
  EXPECT_EQ(s.pn100k, 0);
  EXPECT_EQ(s.dividers.n, 0);
  EXPECT_EQ(s.tuningRanges.n, 0);
  EXPECT_EQ(s.chosenInductor, -1);
  EXPECT_EQ(s.matchedSetting, 256);
}

TEST(VCOShortformArchive, AVersionFourVCXOHasNoOutputTypeAndNoLaterFigures) {
  platform::Archive ar = platform::Archive::ForStoring();
  WriteCommonItems(ar, 4);
  ar.WriteUInt32(1);  // inductor type
  for (int i = 0; i < 4; ++i) ar.WriteDouble(1e-9);
  ar.WriteUInt32(0x2);  // options: a VCXO
  // Six figures from 100 to 105 follow for a VCXO: the first is vcxoCentre and the last
  // maxTemperature. The output type and the two further figures are absent in version 4, so
  // reading them would take the divider count for data.
  for (int i = 0; i < 6; ++i) ar.WriteDouble(100 + i);
  ar.WriteUInt32(1);  // one divider
  ar.WriteUInt32(3);
  // The counts of the four inductor tables, all empty.
  for (int t = 0; t < 4; ++t) ar.WriteUInt32(0);
  ar.WriteUInt32(0);  // no tuning ranges
  platform::Archive in = platform::Archive::FromBytes(ar.Bytes());
  VCOShortform s;
  s.Serialize(in);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(s.vcxoCentre, 100);
  EXPECT_EQ(s.maxTemperature, 105);
  EXPECT_EQ(s.outputType, 0);
  EXPECT_EQ(s.pn100k, 0);
  EXPECT_EQ(s.dividers[0], 3);
  EXPECT_EQ(s.matchedSetting, -1);
}

TEST(VCOShortformArchive, RefusesADamagedCountAndANewerVersion) {
  platform::Archive ar = platform::Archive::ForStoring();
  WriteCommonItems(ar, 2);
  // In version 2 the inductor type and its four values are followed directly by the divider count;
  // there is no options item yet.
  ar.WriteUInt32(0);
  for (int i = 0; i < 4; ++i) ar.WriteDouble(0);
  ar.WriteUInt32(0x7FFFFFFF);  // divider count far past the data
  platform::Archive in = platform::Archive::FromBytes(ar.Bytes());
  VCOShortform s;
  // No bytes follow the count, so the reader has to end with an ArchiveError. Trusting the number
  // would mean asking for about 8 GB of ints first.
  EXPECT_THROW(s.Serialize(in), platform::ArchiveError);

  platform::Archive newer = platform::Archive::ForStoring();
  // Version 7 is one above the version that Serialize writes. Its layout is unknown, so the record
  // must be refused, not read as far as it seems to fit.
  WriteCommonItems(newer, 7);
  platform::Archive in2 = platform::Archive::FromBytes(newer.Bytes());
  EXPECT_THROW(s.Serialize(in2), platform::ArchiveError);
}

// ---------------------------------------------------------------- from a VCO record

TEST(VCOShortform, IsFilledFromALoadedRecord) {
  // The host is not named again, but it is declared before the manager and so outlives it.
  TestLibraryHost host;
  VCOLibManager m;
  VCOContext r;
  // The model name is quoted because it contains a space; the quotes are not part of partName.
  const std::string text =
      ".model \"KX 1800\"\nManuf = \"Kestrel Microwave\"\nF1 = 1.6G\nF2 = 2.0G\nV1 = 0.5\nV2 = 4.5\n"
      "DividerN = {1, 2, 4}\nPNOffsetFreq = 10k\nPNLevel = -105\nVcc = 5\n.endmodel\n";
  ASSERT_TRUE(m.ParseModel(text.c_str(), r, 0));
  VCOShortform s;
  s.FillFrom(r);
  EXPECT_EQ(s.partName, "KX 1800");
  EXPECT_EQ(s.maker, "Kestrel Microwave");
  EXPECT_DOUBLE_EQ(s.Kv, 100e6);  // (2.0 - 1.6) GHz / (4.5 - 0.5) V
  EXPECT_EQ(s.dividers.n, 3);
  EXPECT_EQ(s.dividers[2], 4);
  EXPECT_TRUE(s.presenceFlags & VCOShortform::kHasPhaseNoise);
  EXPECT_TRUE(s.presenceFlags & 0x20);  // Vcc
  EXPECT_NEAR(s.pn10k, -105, 1e-6);
  EXPECT_EQ(s.options, 0x1u);
}

// Phase noise of the catalogue row from a model with a corner at 100 kHz over a -150 dBc/Hz floor:
// L(f) = -150 + 10 log10(1 + (100k / f)^2), so -129.9568 at 10 kHz and -146.9897 at 100 kHz.
const double kCornerAt10k = -150 + 10 * std::log10(1 + 100.0);
const double kCornerAt100k = -150 + 10 * std::log10(2.0);

struct NoiseFigureRow {
  // The flag says whether the row may be taken to have phase noise, and the two levels are in
  // dBc/Hz at 10 and 100 kHz.
  const char* what;
  const char* keys;
  bool flagged;
  double pn10k, pn100k;
};

class VCOShortformNoiseFigures : public ::testing::TestWithParam<NoiseFigureRow> {};

// Both nominals together win over the model, giving -90 and -115. One alone gives way to the model
// at both offsets, so the two levels do not come from different sources. One alone without a model
// is still copied, -90 beside 0, but the flag stays clear, so a reader must look at the flag
// before using the levels.
TEST_P(VCOShortformNoiseFigures, ComeFromTheNominalsOnlyWhenBothAreGiven) {
  const NoiseFigureRow& row = GetParam();
  TestLibraryHost host;
  VCOLibManager m;
  VCOContext r;
  const std::string text = std::string(".model V\nF1 = 1G\nF2 = 2G\n") + row.keys + "\n.endmodel\n";
  ASSERT_TRUE(m.ParseModel(text.c_str(), r, 0));
  VCOShortform s;
  s.FillFrom(r);
  EXPECT_EQ((s.presenceFlags & VCOShortform::kHasPhaseNoise) != 0, row.flagged) << row.what;
  EXPECT_NEAR(s.pn10k, row.pn10k, 1e-9) << row.what;
  EXPECT_NEAR(s.pn100k, row.pn100k, 1e-9) << row.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, VCOShortformNoiseFigures, ::testing::Values(
  NoiseFigureRow{"both nominals",            "NomPN10k = -90\nNomPN100k = -115\nPNCorner = 100k\nPNFloor = -150", true, -90, -115},
  NoiseFigureRow{"only 10 kHz, with a model", "NomPN10k = -90\nPNCorner = 100k\nPNFloor = -150", true, kCornerAt10k, kCornerAt100k},
  NoiseFigureRow{"only 100 kHz, with a model", "NomPN100k = -115\nPNCorner = 100k\nPNFloor = -150", true, kCornerAt10k, kCornerAt100k},
  NoiseFigureRow{"model alone",              "PNCorner = 100k\nPNFloor = -150", true, kCornerAt10k, kCornerAt100k},
  NoiseFigureRow{"only 10 kHz, no model",    "NomPN10k = -90", false, -90, 0}
));
// clang-format on

TEST(VCOShortform, ListsBandRangesOnlyForATableLaw) {
  VCOContext r;
  // The first band has its limits and no table, the second a table and no limits, so the two ways
  // of finding a band's range are tried side by side.
  r.TuningBands.dimension(2);
  r.TuningBands[0].BandFmin = 1e9;
  r.TuningBands[0].BandFmax = 1.5e9;
  // The table holds voltage and frequency in turn: 0 V at 1.4 GHz and 5 V at 2 GHz. The band's
  // range comes from the frequencies, not from the voltages.
  r.TuningBands[1].table = Doubles({0, 1.4e9, 5, 2e9});
  r.tuningLaw = VCOContext::kTable;
  VCOShortform s;
  s.FillFrom(r);
  ASSERT_EQ(s.tuningRanges.n, 2);
  EXPECT_EQ(s.tuningRanges[0].maxFrequency, 1.5e9);
  EXPECT_EQ(s.tuningRanges[1].minFrequency, 1.4e9);
  EXPECT_EQ(s.tuningRanges[1].maxFrequency, 2e9);

  // Bands a multi-band law carries are not tuning ranges of the catalogue row.
  r.tuningLaw = VCOContext::kMultiband;
  VCOShortform multi;
  multi.FillFrom(r);
  EXPECT_EQ(multi.tuningRanges.n, 0);

  // A band table of fewer than two points gives no range: the band keeps an empty one.
  r.tuningLaw = VCOContext::kTable;
  // Three numbers make one full point and a voltage without its frequency. The band still takes
  // its place in the list, so the ranges keep the numbering of the bands.
  r.TuningBands[1].table = Doubles({0, 1.4e9, 5});
  VCOShortform shortTable;
  shortTable.FillFrom(r);
  ASSERT_EQ(shortTable.tuningRanges.n, 2);
  EXPECT_EQ(shortTable.tuningRanges[1].minFrequency, 0);
  EXPECT_EQ(shortTable.tuningRanges[1].maxFrequency, 0);

  // Refilled, the row that listed 1.4 to 2 GHz for the second band lists no range for it.
  s.FillFrom(r);
  ASSERT_EQ(s.tuningRanges.n, 2);
  EXPECT_EQ(s.tuningRanges[0].maxFrequency, 1.5e9);
  EXPECT_EQ(s.tuningRanges[1].minFrequency, 0);
  EXPECT_EQ(s.tuningRanges[1].maxFrequency, 0);
}

TEST(VCOShortform, ARefilledRowKeepsNoTablesOrDividersThatNoLongerApply) {
  VCOContext tabled;
  // Type 2 takes the inductor figures from tables, and the frequency and Kv tables have one entry
  // for each inductor value.
  tabled.LextType = 2;
  tabled.LextNom.SetTable(Doubles({1e-9, 2e-9}));
  tabled.Fmin.SetTable(Doubles({1e9, 0.9e9}));
  tabled.Fmax.SetTable(Doubles({2e9, 1.8e9}));
  tabled.Kv.SetTable(Doubles({50e6, 45e6}));
  tabled.DividerN.SetTable(Doubles({1, 2, 4}));
  VCOShortform s;
  s.FillFrom(tabled);
  ASSERT_EQ(s.inductorTable.n, 2);
  ASSERT_EQ(s.kvTable.n, 2);
  ASSERT_EQ(s.dividers.n, 3);

  VCOContext plain;
  plain.LextType = 1;
  // A single value is not a table, so the row lists no dividers, not a list of one.
  plain.DividerN.SetValue(2);
  // The same row is filled again, now from a record with no tables. Entries left over would offer
  // inductors and output settings that belong to the former part.
  s.FillFrom(plain);
  EXPECT_EQ(s.inductorTable.n, 0);
  EXPECT_EQ(s.minFrequencyTable.n, 0);
  EXPECT_EQ(s.maxFrequencyTable.n, 0);
  EXPECT_EQ(s.kvTable.n, 0);
  EXPECT_EQ(s.dividers.n, 0);
}

}  // namespace
