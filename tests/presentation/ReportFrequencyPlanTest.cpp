// The report's frequency-plan blocks: divider text, the band table last band first, translation-loop
// table, fixed-prescaler note and loop-filter note, compared with lines written out by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataflow/CYAWorkbookDoc.h"
#include "design/MultibandDesign.h"
#include "design/PLLSpecifications.h"
#include "design/TranslationLoopConfig.h"
#include "models/VCO.h"
#include "presentation/ReportFrequencyPlan.h"
#include "presentation/RichTextReport.h"

namespace {

// One report line at the report's 10 points.
std::string Line(const std::string& text, bool bold = false) {
  // RTF gives font size in half-points, so \fs20 is 10 points. The bold code is written for both
  // states, so an expected line also fails when \b0 is missing, and Line("") still stands for a
  // full set of codes plus a paragraph end.
  return "\\f0" + std::string(bold ? "\\b" : "\\b0") + "\\fs20 " + text + " \\par\n";
}

// A fresh document, specifications, VCO and output for one test, so no flags or text carry over
// between tests or loop rounds.
struct PlanWorld {
  // Must agree with the \fs20 in Line; another size here would break every comparison built from
  // it.
  PlanWorld() { out.SetFontSize(10); }
  void UseRegisterDivider() { vco.flags |= VCO::kRegisterDivider; }
  // Creates the multiband design on the first call, so a test that adds no band leaves that
  // pointer as the specifications set it up. Returns the band so that tests can compare pointers.
  FreqBand* AddBand(double fmin, double fmax, int divider, int multiplier = 1, int stepFactor = 0) {
    if (!specs.multibandDesign) specs.multibandDesign = std::make_unique<MultibandDesign>();
    auto* band = new FreqBand;
    band->fmin = fmin;
    band->fmax = fmax;
    band->vcoDivider = divider;
    band->vcoMultiplier = multiplier;
    // The flag and the factor are set together, and 0 leaves both alone. A factor of 4 turns a 5
    // kHz step into 20 kHz in the register-code test below.
    if (stepFactor) {
      band->flags |= FreqBand::kPrescalerDivides;
      band->prescaler = stepFactor;
    }
    // Bands go in at the end, so the order of the calls is the design's order, which the divider
    // table then prints backwards.
    specs.multibandDesign->Append(band);
    return band;
  }
  // Declared before specs and vco because both take its address when built; it is also destroyed
  // after them.
  CYAWorkbookDoc doc{"Plan"};
  PLLSpecifications specs{&doc};
  VCO vco{"VCO", nullptr, &doc};
  RichTextReport out{RichTextReport::kGrowth};
};

// ---- One frequency range.

struct DividerTextCase {
  // Becomes the test's name through the lambda at the end of the suite, so it must be unique and
  // hold only letters, digits and underscores.
  const char* name;
  std::uint32_t mode;
  // The effective ratio is divider over multiplier: 4 and 2 give 2, 5 and 2 give 2.5. With a
  // divider of 1 and a doubler there is neither a divider line nor an effective ratio, just the
  // doubler line.
  int divider, multiplier;
  // Prints the divider as its RFDIV bits instead of a ratio: 8 appears as 001 and 1 as 0. A coded
  // ratio of 1 still gets its line, while an uncoded one without doubler leaves an empty line.
  bool registerCoded;
  std::string expected;
};

class DividerText : public ::testing::TestWithParam<DividerTextCase> {};

TEST_P(DividerText, SaysWhichDividerAndDoublerAreUsed) {
  const DividerTextCase& c = GetParam();
  PlanWorld w;
  if (c.registerCoded) w.UseRegisterDivider();
  w.specs.vcoDividerMode = c.mode;
  w.specs.vcoDivider = c.divider;
  w.specs.vcoMultiplier = c.multiplier;
  WriteVCODividerText(w.out, w.specs, w.vco, 1e9);
  // The whole output is compared, so an extra or missing line fails as well as a wrong one.
  EXPECT_EQ(c.expected, w.out.Text());
}

constexpr std::uint32_t kIn = PLLSpecifications::kDividerInside, kOut = PLLSpecifications::kDividerOutside;

// Effective ratios are values with empty units at 1..4 digits: a blank stands
// in for the missing prefix letter, and a one-digit value is padded to two.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Report, DividerText, ::testing::Values(
    DividerTextCase{"ratio1", kIn, 1, 1, false, Line("")},
    DividerTextCase{"inside4", kIn, 4, 1, false, Line("VCO Divider Inside Loop: division ratio = 4")},
    DividerTextCase{"outside8Coded", kOut, 8, 1, true, Line("VCO Divider Outside Loop: RFDIV = 001")},
    DividerTextCase{"codedRatio1", kIn, 1, 1, true, Line("VCO Divider Inside Loop: RFDIV = 0")},
    DividerTextCase{"doubler4", kIn, 4, 2, false,
        Line("VCO Divider Inside Loop: division ratio = 4") + Line("VCO Frequency Doubler used   Effective division ratio =  2 ")},
    DividerTextCase{"doubler2", kIn, 2, 2, false,
        Line("VCO Divider Inside Loop: division ratio = 2") + Line("VCO Frequency Doubler used   Effective division ratio = 1")},
    DividerTextCase{"doubler5", kOut, 5, 2, false,
        Line("VCO Divider Outside Loop: division ratio = 5") + Line("VCO Frequency Doubler used   Effective division ratio = 2.5 ")},
    DividerTextCase{"doublerOnly", kIn, 1, 2, false, Line("VCO Frequency Doubler used")}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ---- Several frequency ranges.

TEST(FindPreviousBand, WalksBackToTheFirstBand) {
  PlanWorld w;
  FreqBand* a = w.AddBand(1, 2, 1);
  FreqBand* b = w.AddBand(2, 3, 1);
  FreqBand* c = w.AddBand(3, 4, 1);
  // Never appended, so the search for it must end in null and not in the last band it passed.
  FreqBand stranger;
  const MultibandDesign& d = *w.specs.multibandDesign;
  EXPECT_EQ(nullptr, FindPreviousBand(d, nullptr));
  EXPECT_EQ(nullptr, FindPreviousBand(d, a));
  EXPECT_EQ(a, FindPreviousBand(d, b));
  EXPECT_EQ(b, FindPreviousBand(d, c));
  EXPECT_EQ(nullptr, FindPreviousBand(d, &stranger));
}

// Four stops serve up to five columns, since the first starts at the margin. They stay the same
// whether or not the Multiplier column is printed.
const std::string kFourStops = "\\tx1300\\tx2600\\tx3900\\tx5200";

TEST(DividerTable, PrintsTheBandsFromTheLastToTheFirst) {
  PlanWorld w;
  w.specs.vcoDividerMode = kOut | PLLSpecifications::kMultiband;
  // The rows expect 200 kHz / 4 = 50, / 8 = 25 and / 16 = 12.5 kHz.
  w.specs.pdFreq.SetValue(200e3, 0);
  // Added in rising frequency, so the falling rows below prove the reversal. Three-digit values
  // carry a leading blank, which makes " 400MHz" as wide as "1.50GHz".
  w.AddBand(100e6, 200e6, 16);
  w.AddBand(200e6, 400e6, 8);
  w.AddBand(400e6, 800e6, 4);
  WriteVCODividerTable(w.out, w.specs, w.vco);
  // Outside the loop the 200 kHz PD step is divided by each band's divider.
  EXPECT_EQ(Line("Advanced Design - VCO Divider is Outside loop and set as follows:") + kFourStops +
                Line("Start Freq\tStop Freq\tVCO Divider\tChannel Spacing\n", true) +
                Line(" 400MHz\t 800MHz\t4\t50.0kHz") + Line(" 200MHz\t 400MHz\t8\t25.0kHz") +
                Line(" 100MHz\t 200MHz\t16\t12.5kHz") + Line(""),
            w.out.Text());
}

TEST(DividerTable, RegisterCodesMultiplierColumnFractionalStepAndPrescaler) {
  PlanWorld w;
  w.UseRegisterDivider();
  w.specs.vcoDividerMode = kIn | PLLSpecifications::kMultiband;
  w.specs.pllType = 1;
  w.specs.pdFreq.SetValue(10e6, 0);
  w.specs.modulus.SetValue(1000, 0);
  w.specs.modulus2.SetValue(2, 0);
  // Without this flag modulus2 is ignored, as the "fractional" spacing case further down shows.
  w.specs.frequencyOptions |= PLLSpecifications::kSecondModulus;
  w.specs.vcoPrescalerRatio = 2;
  // The second band reaches 3 GHz, above this 2 GHz limit, while the first starts below it, so the
  // note after the rows says "when" and not "as".
  w.specs.vcoPrescalerMaxFrequency = 2e9;
  w.AddBand(1.0e9, 1.5e9, 4, 1, 4);
  // A multiplier of 2 in one band brings in the Multiplier column for the whole table, so the
  // first band shows its 1 there. The dividers 4 and 8 don't enter the spacing, because they sit
  // inside the loop.
  w.AddBand(1.5e9, 3.0e9, 8, 2);
  WriteVCODividerTable(w.out, w.specs, w.vco);
  // Step: 10 MHz / 1000 / 2 = 5 kHz, times the step factor 4 of the first band
  // and the multiplier 2 of the second.
  EXPECT_EQ(Line("Advanced Design - VCO Divider is Inside loop and set as follows:") + kFourStops +
                Line("Start Freq\tStop Freq\tRFDIV\tMultiplier\tChannel Spacing\n", true) +
                Line("1.50GHz\t3.00GHz\t001\t2\t10.0kHz") + Line("1.00GHz\t1.50GHz\t000\t1\t20.0kHz") +
                Line("Fixed prescaler of /2 must be used when VCO Frequency >  2GHz") + Line(""),
            w.out.Text());
}

TEST(DividerTable, ExactFrequencyModeTakesItsChannelValue) {
  PlanWorld w;
  w.specs.vcoDividerMode = kIn | PLLSpecifications::kMultiband;
  w.specs.pdFreq.SetValue(1e6, 0);
  // The 30 kHz below replaces the step that would come from the 1 MHz PD frequency, and the inside
  // divider of 2 leaves it unchanged.
  w.specs.exactFrequencyMode = 1;
  w.specs.exactFrequency = 30e3;
  w.AddBand(500e6, 900e6, 2);
  WriteVCODividerTable(w.out, w.specs, w.vco);
  const std::string text = w.out.Text();
  EXPECT_NE(std::string::npos, text.find(Line(" 500MHz\t 900MHz\t2\t30.0kHz"))) << text;
}

// One band's channel spacing from the PD frequency, worked out by hand.
struct SpacingCase {
  // The fields select which of the fixed values in the test body count towards the step; the
  // values themselves are the same in all four cases.
  const char* name;
  int pllType;
  std::uint32_t options, mode;
  int exactMode, divider;
  const char* spacing;
};

class ChannelSpacing : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(ChannelSpacing, FollowsTheModuliInUse) {
  const SpacingCase& c = GetParam();
  PlanWorld w;
  w.specs.vcoDividerMode = c.mode | PLLSpecifications::kMultiband;
  w.specs.pllType = c.pllType;
  w.specs.frequencyOptions = c.options;
  w.specs.pdFreq.SetValue(10e6, 0);
  w.specs.modulus.SetValue(1000, 0);
  w.specs.modulus2.SetValue(4, 0);
  w.specs.exactFrequencyMode = c.exactMode;
  // Set in every case, even with exactMode 0, so a table that took it without looking at the mode
  // would print 30.0kHz and fail.
  w.specs.exactFrequency = 30e3;
  w.AddBand(500e6, 900e6, c.divider);
  WriteVCODividerTable(w.out, w.specs, w.vco);
  // Looks for the one complete row, paragraph codes included, and leaves the headings to the other
  // tests.
  const std::string row = Line(" 500MHz\t 900MHz\t" + std::to_string(c.divider) + "\t" + c.spacing);
  EXPECT_NE(std::string::npos, w.out.Text().find(row)) << w.out.Text();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Report, ChannelSpacing, ::testing::Values(
    // An integer-N design keeps whatever moduli it once had, unused: 10 MHz.
    SpacingCase{"integerN", 0, PLLSpecifications::kSecondModulus, kIn, 0, 2, "10.0MHz"},
    // 10 MHz / 1000, the second modulus switched off.
    SpacingCase{"fractional", 1, 0, kIn, 0, 2, "10.0kHz"},
    // 10 MHz / 1000 / 4.
    SpacingCase{"secondModulus", 1, PLLSpecifications::kSecondModulus, kIn, 0, 2, "2.50kHz"},
    // The exact-frequency step, 30 kHz, behind an outside divider of 4.
    SpacingCase{"exactOutside", 1, 0, kOut, 1, 4, "7.50kHz"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(DividerTable, WithoutBandsOnlyTheHeadings) {
  // No AddBand call here, so the table has no rows to print. The closing empty line that follows
  // the rows elsewhere is missing too.
  PlanWorld w;
  w.specs.vcoDividerMode = kIn | PLLSpecifications::kMultiband;
  WriteVCODividerTable(w.out, w.specs, w.vco);
  EXPECT_EQ(Line("Advanced Design - VCO Divider is Inside loop and set as follows:") + kFourStops +
                Line("Start Freq\tStop Freq\tVCO Divider\tChannel Spacing\n", true),
            w.out.Text());
}

// ---- Translation loop.

void AddPlanBand(VCOplusDivider& plan, double low, double high, double divider, bool used) {
  // Grows the plan by one and passes the new band as the fill value, so earlier bands keep their
  // place and the calls set the plan's order.
  VCOplusDivider::Band band;
  band.outputPart = Interval(low, high);
  band.divider = divider;
  band.used = used;
  plan.bands.Resize(plan.bands.n + 1, band);
}

TEST(TranslationLoopTable, UsedBandsInThePlansOrder) {
  PlanWorld w;
  w.specs.translationLoop = std::make_unique<TranslationLoopConfig>();
  TranslationLoopConfig& loop = *w.specs.translationLoop;
  loop.SetModeOnly(3);
  AddPlanBand(loop.dividerPlan, 100e6, 150e6, 8, true);
  // Unused, so its row is left out although it lies between two used ones. The remaining rows keep
  // the plan's rising order, unlike the multiband table, which runs from last to first.
  AddPlanBand(loop.dividerPlan, 150e6, 200e6, 6, false);
  AddPlanBand(loop.dividerPlan, 200e6, 300e6, 4, true);
  WriteTranslationLoopDividerTable(w.out, w.specs, w.vco);
  EXPECT_EQ(Line("Translation Loop - VCO Divider is outside loop and set as follows:") +
                "\\tx1300\\tx2600\\tx3900" + Line("Start Freq\tStop Freq\tVCO Divider", true) +
                Line(" 100MHz\t 150MHz\t8") + Line(" 200MHz\t 300MHz\t4") + Line(""),
            w.out.Text());
}

TEST(TranslationLoopTable, NothingForOneUsedBandOrAnotherMode) {
  // Mode 2 has one used band; modes 1 and 5 have two but no divider plan to print.
  for (int mode : {1, 2, 5}) {
    // Built anew for each mode, so that neither bands nor text from the previous round are left.
    PlanWorld w;
    w.specs.translationLoop = std::make_unique<TranslationLoopConfig>();
    TranslationLoopConfig& loop = *w.specs.translationLoop;
    loop.SetModeOnly(mode);
    // Unused for mode 2 alone. That mode then has a single used band, while 1 and 5 have two and
    // must stay silent because of the mode itself.
    AddPlanBand(loop.dividerPlan, 100e6, 150e6, 8, mode != 2);
    AddPlanBand(loop.dividerPlan, 150e6, 200e6, 4, true);
    WriteTranslationLoopDividerTable(w.out, w.specs, w.vco);
    EXPECT_EQ("", w.out.Text()) << mode;
  }
}

// ---- Fixed prescaler.

struct PrescalerCase {
  const char* name;
  int ratio;
  // The output range is held against the 2 GHz limit, with both comparisons strict. A range from
  // 2.5 GHz lies wholly above and gives "as"; one from 2 to 3 GHz still gives "when", and one
  // ending at exactly 2 GHz gives no note. A ratio of 0 means no prescaler and no note.
  double minOut, maxOut;
  std::string expected;
};

class PrescalerNote : public ::testing::TestWithParam<PrescalerCase> {};

TEST_P(PrescalerNote, SaysWhetherTheWholeRangeNeedsIt) {
  const PrescalerCase& c = GetParam();
  PlanWorld w;
  w.specs.vcoPrescalerRatio = c.ratio;
  w.specs.vcoPrescalerMaxFrequency = 2e9;
  w.specs.minFreq.SetValue(c.minOut, 0);
  w.specs.maxFreq.SetValue(c.maxOut, 0);
  WriteFixedPrescalerNote(w.out, w.specs);
  EXPECT_EQ(c.expected, w.out.Text());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Report, PrescalerNote, ::testing::Values(
    PrescalerCase{"above", 4, 2.5e9, 3e9, Line("Fixed prescaler of /4 must be used as VCO Frequency >  2GHz")},
    PrescalerCase{"straddles", 4, 1.5e9, 2.5e9, Line("Fixed prescaler of /4 must be used when VCO Frequency >  2GHz")},
    PrescalerCase{"atTheLimit", 4, 1e9, 2e9, ""},
    PrescalerCase{"startsAtTheLimit", 4, 2e9, 3e9, Line("Fixed prescaler of /4 must be used when VCO Frequency >  2GHz")},
    PrescalerCase{"none", 0, 2.5e9, 3e9, ""}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
