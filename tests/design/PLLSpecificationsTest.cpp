// Tests of the frequency plan: channel grid, divider settings, design frequency, checks, rows and settings.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/EdListRows.h"
#include "dataflow/YARecalcManager.h"
#include "dataflow/YATextMessageLog.h"
#include "design/DividerSettings.h"
#include "design/PLLContext.h"
#include "design/PLLSpecifications.h"
#include "design/SpecificationsHost.h"
#include "design/TranslationLoopConfig.h"
#include "foundation/SimpleIniFile.h"
#include "platform/core/Archive.h"

namespace {

// Exercises the frequency plan against a stand-alone document and a host that answers with fixed,
// changeable frequencies. Plan values set by a test flow through snapping, divider calculation,
// validation, list rows and settings text, and error texts are collected in a log. The second half
// feeds whole design records in and out, where the plan must keep some of its own state and take
// over the rest. Archive tests then store and reload the plan, including an old layout written by
// hand and a version too new to read.
class Host : public SpecificationsHost {
 public:
  double GetReferenceFrequency() override { return reference; }
  double GetFixedPrescaling() override { return prescaling; }
  double GetAnalysisFrequency() override { return analysis; }
  YADataSource* GetReferenceSource() override { return nullptr; }
  YADataSource* GetPrescalerSource() override { return nullptr; }
  double reference = 10e6;
  double prescaling = 1;
  double analysis = 115e6;
};

class Specs : public ::testing::Test {
 protected:
  void SetUp() override {
    // Validation errors go to this log, where ChecksReportTheirTexts searches for them.
    doc.GetRecalcManager()->SetErrorSink(&log);
    // The host supplies the reference frequency and the fixed prescaling that the divider
    // calculation uses.
    specs.SetManager(&host);
  }
  void Range(double lo, double hi, double spacing) {
    specs.minFreq.SetValue(lo, 0);
    specs.maxFreq.SetValue(hi, 0);
    specs.channelSpacing.SetValue(spacing, 0);
  }
  // Declared before specs, which is built with its address; the reverse order of destruction keeps
  // the document, log and host alive until specs is gone.
  CYAWorkbookDoc doc;
  YATextMessageLog log;
  Host host;
  PLLSpecifications specs{&doc};
};

struct SnapCase {
  double lo, hi, spacing, f, expected;
  // GoogleTest finds this by argument-dependent lookup and prints the case as input and result
  // instead of raw bytes.
  friend void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.f << " -> " << c.expected; }
};

// Specs already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class Snap : public Specs, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(Snap, LandsOnTheGridInsideTheRange) {
  const SnapCase& c = GetParam();
  Range(c.lo, c.hi, c.spacing);
  // Rounding comes with a limit to the range. 115.0125 MHz is 4600.5 channels of 25 kHz and goes
  // to 4601, or 115.025 MHz. With 1 MHz spacing, 100.00035 MHz is nearest to 100 MHz, which lies
  // below the range, so the lower limit 100.0003 MHz is expected.
  EXPECT_DOUBLE_EQ(c.expected, specs.SnapToChannel(c.f, nullptr));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Grid, Snap, ::testing::Values(
  SnapCase{100e6, 130e6, 25e3, 115.0123e6, 115e6},          // 4600.49 channels
  SnapCase{100e6, 130e6, 25e3, 115.0125e6, 115.025e6},      // 4600.5: half rounds up
  SnapCase{100e6, 130e6, 25e3, 99e6, 100e6},
  SnapCase{100e6, 130e6, 25e3, 131e6, 130e6},
  SnapCase{100.0003e6, 100.0004e6, 1e6, 100.00035e6, 100.0003e6},  // no grid point inside
  SnapCase{100e6, 130e6, 0, 115.0123e6, 115.0123e6}         // no grid without a spacing
));
// clang-format on

// The counter words of one channel; n = fVCO / (fPD × prescaling) for the outside placement.
struct WordsCase {
  const char* what;
  int pllType;
  double modulus, modulus2;
  bool second;
  double n;
  int intPart, frac, frac2;
  friend void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.what; }
};

class Words : public Specs, public ::testing::WithParamInterface<WordsCase> {};

TEST_P(Words, RoundAndCarry) {
  const WordsCase& c = GetParam();
  // A range from 1 MHz to 1 THz with 1 Hz spacing holds all the tested frequencies as grid points:
  // n = 99.49999 is 99,499,990 Hz.
  Range(1e6, 1e12, 1);
  // With a 1 MHz PD frequency and a prescaling of 1, the frequency n × 1 MHz passed below divides
  // back to n.
  specs.pdFreq.SetValue(1e6, 0);
  specs.vcoDividerMode = PLLSpecifications::kDividerOutside;
  specs.pllType = c.pllType;
  specs.modulus.SetValue(c.modulus, 0);
  specs.modulus2.SetValue(c.modulus2, 0);
  specs.frequencyOptions = c.second ? PLLSpecifications::kSecondModulus : 0;
  DividerSettings s;
  specs.FillDividerSettings(c.n * 1e6, &s, false);
  // Rounding happens in the last word and carries upward. For n = 100.5999 with moduli 10 and 10,
  // the fraction gives 5.999, so 5 and a rest of 0.999; the rest gives 9.99, which rounds to 10,
  // so frac becomes 6 and frac2 becomes 0. For n = 100.99999, frac itself reaches 10 and N becomes
  // 101.
  EXPECT_EQ(c.intPart, s.intPart);
  EXPECT_EQ(c.frac, s.frac);
  EXPECT_EQ(c.frac2, s.frac2);
  // A fraction equal to the modulus would be a whole step of N, so it must have been carried;
  // integer plans have no such bound to check.
  if (c.pllType == 1) {
    EXPECT_LT(s.frac, s.modulus);
    EXPECT_EQ(static_cast<int>(c.modulus), s.modulus);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Words, ::testing::Values(
  WordsCase{"integer 99.5 rounds up",        0, 1, 1, false, 99.5, 100, 0, 0},
  WordsCase{"integer 99.49999 rounds down",  0, 1, 1, false, 99.49999, 99, 0, 0},
  WordsCase{"fraction 3/8",                  1, 8, 1, false, 100.375, 100, 3, 0},
  WordsCase{"4094.96 of 4095 carries",       1, 4095, 1, false, 100.99999, 101, 0, 0},
  WordsCase{"second modulus 5 + 9.99/10 carries twice", 1, 10, 10, true, 100.5999, 100, 6, 0},
  WordsCase{"second modulus 2 + 5/10",       1, 10, 10, true, 100.25, 100, 2, 5},
  WordsCase{"both moduli carry into N",      1, 10, 10, true, 100.99999, 101, 0, 0}
));
// clang-format on

// A plan that a damaged or unfinished file can hold: no PD frequency, or a modulus beyond any
// counter. The words have no meaningful value then; they must come out as 0, not as whatever an
// out-of-range conversion happens to give.
struct BadPlanCase {
  const char* what;
  int pllType;
  double pd, modulus, f;
  int intPart;
  friend void PrintTo(const BadPlanCase& c, std::ostream* os) { *os << c.what; }
};

class BadPlan : public Specs, public ::testing::WithParamInterface<BadPlanCase> {};

TEST_P(BadPlan, WordsOutOfRangeComeOutAsZero) {
  const BadPlanCase& c = GetParam();
  specs.pdFreq.SetValue(c.pd, 0);
  specs.pllType = c.pllType;
  specs.modulus.SetValue(c.modulus, 0);
  DividerSettings s;
  specs.FillDividerSettings(c.f, &s, false);
  // For the oversized modulus the integer part survives: 115.5 MHz over 1 MHz gives 115, and the
  // half is not rounded up because the plan is fractional. Without a PD frequency, N itself has no
  // value and 0 is expected.
  EXPECT_EQ(c.intPart, s.intPart);
  EXPECT_EQ(0, s.frac);
  EXPECT_EQ(0, s.frac2);
  // 2147483647 is the largest 32-bit int. The 1e12 row exceeds it and must give a modulus of 0;
  // the other rows hold 1 and 8 and skip this check.
  if (c.modulus > 2147483647.0) {
    EXPECT_EQ(0, s.modulus);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, BadPlan, ::testing::Values(
  BadPlanCase{"integer-N without a PD frequency",    0, 0,   1,    115e6,   0},
  BadPlanCase{"fractional-N without a PD frequency", 1, 0,   8,    115e6,   0},
  BadPlanCase{"modulus beyond 32 bits",              1, 1e6, 1e12, 115.5e6, 115}  // n = 115.5
));
// clang-format on

TEST_F(Specs, InsideDividerAndPrescalingDivideN) {
  host.prescaling = 2;
  specs.pdFreq.SetValue(1e6, 0);
  specs.vcoDividerMode = PLLSpecifications::kDividerInside;
  specs.vcoDivider = 4;
  DividerSettings s;
  // With true as the last argument the frequency is that of the VCO, so the output is 4 GHz / 4 =
  // 1 GHz. With false, as in the next test, it is the output frequency and the VCO frequency is
  // worked out from it.
  specs.FillDividerSettings(4e9, &s, true);
  // The total is 4 GHz / 1 MHz = 4000. The divider of 4 inside the loop and the prescaling of 2
  // take their share, leaving n = 4000 / (4 × 2) = 500.
  EXPECT_DOUBLE_EQ(4000, s.totalN);
  EXPECT_DOUBLE_EQ(500, s.n);
  EXPECT_DOUBLE_EQ(1e9, s.outputFrequency);
  EXPECT_DOUBLE_EQ(10, s.refDivider);  // 10 MHz reference over 1 MHz
  EXPECT_EQ(1, s.dividerPlacement);
}

TEST_F(Specs, NoPlacementMeansNoDividerInN) {
  specs.pdFreq.SetValue(25e3, 0);
  specs.vcoDivider = 2;  // recorded, but not in the loop
  DividerSettings s;
  specs.FillDividerSettings(115e6, &s, false);
  EXPECT_DOUBLE_EQ(1, s.vcoDivider);
  // The recorded divider still relates output and VCO: 115 MHz × 2 = 230 MHz. Since it is not in
  // the loop, N carries the full ratio, 230 MHz / 25 kHz = 9200.
  EXPECT_DOUBLE_EQ(230e6, s.vcoFrequency);
  EXPECT_DOUBLE_EQ(9200, s.totalN);
  EXPECT_EQ(9200, s.intPart);
}

TEST_F(Specs, UserDesignFrequencyIsKeptInsideTheRangeOnly) {
  // Default: the geometric centre of 100 and 130 MHz (python: sqrt(100e6*130e6)).
  specs.Calculate(nullptr, 1);
  // The default is not snapped: 114.0175425 MHz is about 4560.7 channels of 25 kHz. The tolerance
  // of 1 Hz allows for the rounded literal.
  EXPECT_NEAR(114.0175425e6, specs.GetDesignFrequency(), 1);
  ASSERT_EQ(1, specs.designFreq.SetValueChecked(120.0123e6, 1, 1));  // typed: 4800.49 channels
  EXPECT_DOUBLE_EQ(120e6, specs.GetDesignFrequency());
  // Recalculating must not replace the typed value while it lies inside the range.
  specs.Calculate(nullptr, 1);
  EXPECT_DOUBLE_EQ(120e6, specs.GetDesignFrequency());
  // Lowering the maximum to 110 MHz puts the typed 120 MHz outside, so the next calculation falls
  // back to the centre of the new range.
  specs.maxFreq.SetValue(110e6, 0);
  specs.Calculate(nullptr, 1);
  EXPECT_NEAR(std::sqrt(100e6 * 110e6), specs.GetDesignFrequency(), 1e-3);
}

TEST_F(Specs, EditsOtherThanDesignFrequencyAndModulusAreRefused) {
  // A result of 0 refuses the edit; an accepted one, as for the design frequency below, gives 1.
  EXPECT_EQ(0, specs.CheckUpdate(PLLSpecifications::kMinFreq));
  EXPECT_EQ(0, specs.CheckUpdate(PLLSpecifications::kPDFreq));
  EXPECT_EQ(1, specs.designFreq.SetValueChecked(115.0123e6, 1, 1));
  EXPECT_DOUBLE_EQ(115e6, specs.GetDesignFrequency());  // snapped onto the grid
}

TEST_F(Specs, ChecksReportTheirTexts) {
  // With -1 in place of an input's id, the untouched default plan passes.
  EXPECT_EQ(1, specs.ValidateInputs(-1));
  specs.pdFreq.SetValue(0, 0);
  EXPECT_EQ(0, specs.ValidateInputs(PLLSpecifications::kPDFreq));
  EXPECT_NE(std::string::npos,
            log.Text().find("Error 200: System Specifications - Comparison Frequency must be > 0"));
  // The bad value is repaired before the next one is set, so the following failure has a single
  // cause. The log is not cleared between checks; each search looks for its own text.
  specs.pdFreq.SetValue(25e3, 0);
  specs.minFreq.SetValue(140e6, 0);
  EXPECT_EQ(0, specs.ValidateInputs(PLLSpecifications::kMinFreq));
  EXPECT_NE(std::string::npos, log.Text().find("Min Frequency must not be above Max Frequency"));
  specs.minFreq.SetValue(100e6, 0);
  // A design frequency that is Not Used passes with 0.
  specs.designFreq.SetValue(0, 0);
  // The value is 0, which would fail as a frequency; the Not Used state is what lets the check
  // pass.
  specs.designFreq.SetUnused(1, 0, 0);
  EXPECT_EQ(1, specs.ValidateInputs(PLLSpecifications::kDesignFreq));
  // The modulus check is made on a fractional plan, type 1.
  specs.pllType = 1;
  specs.modulus.SetValue(0, 0);
  EXPECT_EQ(0, specs.ValidateInputs(PLLSpecifications::kModulus));
  EXPECT_NE(std::string::npos, log.Text().find("Modulus must be > 0"));
}

TEST_F(Specs, RowsFollowTheLoopType) {
  EdListRows list;
  EdListRow* system = list.AddRow("System", 0);
  specs.AddRows(&list, system->id);
  std::vector<EdListRow*> rows = list.GetChildren(system->id);
  ASSERT_EQ(7u, rows.size());
  EXPECT_EQ("Min Freq", rows[0]->GetText());
  EXPECT_EQ("PD Freq.", rows[3]->GetText());
  EXPECT_EQ("Design Freq", rows[4]->GetText());
  // An integer plan keeps its seven rows but hides this one; the design frequency takes the place
  // before it.
  EXPECT_FALSE(rows[5]->IsListed());
  EXPECT_EQ(3u, list.GetChildren(rows[3]->id).size());
  EXPECT_FALSE(list.GetChildren(rows[3]->id)[1]->IsListed());  // no reference doubler
  specs.pllType = 1;
  specs.frequencyOptions = PLLSpecifications::kSecondModulus;
  // The row pointers fetched earlier are used again below: a refresh gives the existing rows new
  // parameters, so row 4 changes from Design Freq to Modulus.
  specs.RefreshRows();
  EXPECT_EQ("Modulus", rows[4]->GetText());
  EXPECT_EQ("Modulus2", rows[5]->GetText());
  EXPECT_TRUE(rows[5]->IsListed());
  EXPECT_EQ("Design Freq", rows[6]->GetText());
  EXPECT_EQ(2, list.GetLayoutCount());
}

TEST_F(Specs, SettingsSectionInHertz) {
  specs.designFreq.SetValue(115e6, 0);
  SimpleIniFile ini;
  // False does not mean that nothing was written; the searches below find the complete section.
  EXPECT_FALSE(specs.WriteSettingsSection(ini));
  std::string text;
  ini.AppendText(text);
  EXPECT_NE(std::string::npos, text.find("[Specifications]"));
  EXPECT_NE(std::string::npos, text.find("MinFrequency=100000000.000000"));
  EXPECT_NE(std::string::npos, text.find("MaxFrequency=130000000.000000"));
  EXPECT_NE(std::string::npos, text.find("PDFrequency=25000.000000"));
  EXPECT_NE(std::string::npos, text.find("Type=IntegerN"));
  EXPECT_NE(std::string::npos, text.find("MultipleRanges=0"));
  // With this flag the section holds one Frequency entry, taken here from the 100 MHz minimum, in
  // place of the minimum and maximum.
  specs.flags |= PLLSpecifications::kSingleFrequency;
  SimpleIniFile single;
  specs.WriteSettingsSection(single);
  // AppendText adds to the string, so the text of the first section has to be cleared or its
  // MinFrequency would still be found.
  text.clear();
  single.AppendText(text);
  EXPECT_NE(std::string::npos, text.find("Frequency=100000000.000000"));
  // Needed beside the search above, which would also match inside "MinFrequency=100000000.000000".
  EXPECT_EQ(std::string::npos, text.find("MinFrequency"));
}

}  // namespace

namespace {

class SpecsRecord : public Specs {
 protected:
  void SetUp() override {
    // The base set-up has to run first, since it connects the log and host that ApplyContext may
    // need.
    Specs::SetUp();
    ctx.SetNewDesign(0);
    ctx.maxOutputFrequency = 130e6;
    ctx.minOutputFrequency = 100e6;
    ctx.pdFrequency = 25e3;
    ctx.channelSpacing = 25e3;
    ctx.modulus = 1;
    specs.ApplyContext(ctx);
  }
  PLLContext ctx;
};

TEST_F(SpecsRecord, UserDesignFrequencySurvivesAnUnchangedPlan) {
  ASSERT_EQ(1, specs.designFreq.SetValueChecked(120e6, 1, 1));
  // Applying the same record again must not count as a change of plan, so the typed 120 MHz stays.
  specs.ApplyContext(ctx);
  EXPECT_DOUBLE_EQ(120e6, specs.GetDesignFrequency());
  // The range still holds 120 MHz, which is also a multiple of 50 kHz; the changed PD frequency
  // alone discards the typed value.
  ctx.pdFrequency = 50e3;  // the plan moved: back to the default
  specs.ApplyContext(ctx);
  EXPECT_NEAR(std::sqrt(100e6 * 130e6), specs.GetDesignFrequency(), 1e-3);
}

TEST_F(SpecsRecord, StartPageChipBitComesBackOnePlaceLower) {
  ctx.flags |= PLLSpecifications::kStartPageChip;
  // Applying the record turns the start-page bit into the stored bit, and FillContext hands out
  // the stored bit without turning it back.
  specs.ApplyContext(ctx);
  EXPECT_TRUE(specs.flags & PLLSpecifications::kStartPageChipStored);
  EXPECT_FALSE(specs.flags & PLLSpecifications::kStartPageChip);
  PLLContext back;
  specs.FillContext(back);
  EXPECT_TRUE(back.flags & PLLSpecifications::kStartPageChipStored);
  EXPECT_FALSE(back.flags & PLLSpecifications::kStartPageChip);
  EXPECT_EQ(130e6, back.maxOutputFrequency);
  EXPECT_EQ(25e3, back.pdFrequency);
}

// A re-configuration's record carries the run's marks: the design keeps its own new-design mark, and the
// re-configuring mark does not stay with it.
TEST_F(SpecsRecord, AReconfigurationLeavesTheDesignsOwnMarks) {
  // Both starting states are needed: the run below clears the new-design mark in its record, so
  // the case that began as new proves that the design's own mark wins.
  for (bool madeNew : {true, false}) {
    SCOPED_TRACE(madeNew);
    ctx.SetReconfiguring(0);
    ctx.SetNewDesign(madeNew ? 1 : 0);
    specs.ApplyContext(ctx);
    PLLContext run;
    // The run's record starts as a copy of the design's own plan, so the three marks set next are
    // the difference being tested.
    specs.FillContext(run);
    run.SetReconfiguring(1);
    run.SetNewDesign(0);
    run.SetReferenceFixed(1);
    specs.ApplyContext(run);
    PLLContext back;
    specs.FillContext(back);
    EXPECT_EQ(back.IsNewDesign() != 0, madeNew);
    EXPECT_EQ(back.IsReconfiguring(), 0);
    // Unlike the other two marks, the fixed reference is taken over from the run.
    EXPECT_NE(back.IsReferenceFixed(), 0);
  }
}

TEST_F(SpecsRecord, ReferenceDividerFromTheRecord) {
  ctx.referenceFrequency = 10e6;
  specs.ApplyContext(ctx);
  EXPECT_EQ(400, specs.refDivider.Value());  // 10 MHz / 25 kHz
  // The doubler turns 10 MHz into 20 MHz ahead of the divider, and 20 MHz / 25 kHz = 800.
  ctx.SetReferenceDoubler(1);
  specs.ApplyContext(ctx);
  EXPECT_EQ(800, specs.refDivider.Value());
  EXPECT_EQ(1, specs.refDoubler.GetCurrentIndex());
}

TEST_F(SpecsRecord, TranslationLoopOfModeTwoLeavesTheDesignFrequencyNotUsed) {
  auto loop = std::make_shared<TranslationLoopConfig>();
  loop->mode = 2;
  ctx.translationLoop = loop;
  specs.ApplyContext(ctx);
  ASSERT_TRUE(specs.translationLoop);
  EXPECT_TRUE(specs.designFreq.GetStateFlags() & ELDoubleFlags::NotUsed);
  EXPECT_EQ("VCO Design Freq", specs.designFreq.GetRowText());
  // A raw 0 would be refused for a design frequency in use; here the Not Used state set by the
  // loop lets it pass.
  specs.designFreq.SetRawValue(0);
  EXPECT_EQ(1, specs.ValidateInputs(PLLSpecifications::kDesignFreq));
  // The loop's own ranges answer for the chip input.
  EXPECT_EQ(loop->ifRange.high, specs.GetMaxChipInputFrequency());
}

TEST_F(SpecsRecord, StoredFormReadsBackByteForByte) {
  // These fields are set by hand so that the reload has particular values to bring back.
  specs.pllType = 1;
  specs.vcoDivider = 4;
  specs.vcoDividerMode = PLLSpecifications::kDividerOutside;
  specs.exactFrequency = 123.5;
  platform::Archive out = platform::Archive::ForStoring("t.pll");
  specs.Serialize(out);
  // The record opens with a 16-bit version, low byte first, so 13 is stored as the bytes 13 and 0.
  EXPECT_EQ(13, out.Bytes()[0]);
  EXPECT_EQ(0, out.Bytes()[1]);
  PLLSpecifications loaded(&doc);
  platform::Archive in = platform::Archive::FromBytes(out.Bytes(), "t.pll");
  // The same method stores or loads, depending on the kind of archive it is given.
  loaded.Serialize(in);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(1, loaded.pllType);
  EXPECT_EQ(4, loaded.vcoDivider);
  EXPECT_EQ(123.5, loaded.exactFrequency);
  EXPECT_EQ(specs.GetMinFrequency(), loaded.GetMinFrequency());
  // Storing the loaded plan again and comparing all bytes also covers the stored fields that have
  // no check of their own above.
  platform::Archive again = platform::Archive::ForStoring("t.pll");
  loaded.Serialize(again);
  EXPECT_EQ(out.Bytes(), again.Bytes());
}

TEST_F(SpecsRecord, ANewerVersionIsRefusedBeforeAnythingIsRead) {
  specs.pllType = 1;
  platform::Archive out = platform::Archive::ForStoring("t.pll");
  specs.Serialize(out);
  std::vector<std::uint8_t> bytes = out.Bytes();
  bytes[0] = 14;  // one above the version this program writes
  PLLSpecifications loaded(&doc);
  // Differs from the 1 in the record, so the last check shows that the refusal came before this
  // field was overwritten.
  loaded.pllType = 2;
  platform::Archive in = platform::Archive::FromBytes(bytes, "t.pll");
  try {
    loaded.Serialize(in);
    FAIL() << "version 14 was read";
  } catch (const platform::ArchiveError& e) {
    EXPECT_NE(e.Message().find("written by a newer version"), std::string::npos) << e.Message();
  }
  EXPECT_EQ(2, loaded.pllType);
}

// A version-4 record: the spacing entered becomes the loaded channel spacing, and the
// VCO divider comes from the design record being read.
class LoadingHost : public Host {
 public:
  // Gives the loader access to the design record being read, which supplies the VCO divider and
  // its placement that version 4 does not hold.
  const PLLContext* GetArchiveContext() override { return &record; }
  PLLContext record;
};

TEST_F(Specs, VersionFourRecordTakesItsDividerFromTheDesignRecord) {
  platform::Archive out = platform::Archive::ForStoring("t.pll");
  // The old layout is written field by field, because Serialize stores the current version. The
  // order is part of the format; AtEnd below confirms that the reader consumed exactly these
  // fields.
  out.WriteUInt16(4);
  out.WriteInt32(0);     // pllType
  out.WriteUInt32(0x4);  // flags
  out.WriteInt32(0);     // refDoublerAvailable
  out.WriteInt32(1);     // feedbackDivision
  out.WriteInt32(0);     // designType
  specs.channelSpacing.SetValue(12.5e3, 0);
  // The order of this list is the order on file. It has no second modulus, which is why the loaded
  // plan ends with 0 there.
  for (ELDouble* p : {&specs.pdFreq, &specs.designFreq, &specs.maxFreq, &specs.minFreq, &specs.refDivider,
                      &specs.channelSpacing, &specs.modulus})
    p->Serialize(out);
  specs.refDoubler.Serialize(out);

  LoadingHost loading;
  loading.record.vcoDivider = 0;  // at least 1
  loading.record.vcoDividerMode = 2;
  PLLSpecifications old(&doc);
  old.SetManager(&loading);
  platform::Archive in = platform::Archive::FromBytes(out.Bytes(), "t.pll");
  old.Serialize(in);
  EXPECT_TRUE(in.AtEnd());
  // Version 4 has no separate entered spacing, so the 12.5 kHz stored as channel spacing fills it.
  EXPECT_EQ(12.5e3, old.enteredSpacing);
  // The record's divider of 0 is raised to 1.
  EXPECT_EQ(1, old.vcoDivider);
  EXPECT_EQ(2u, old.vcoDividerMode);
  EXPECT_EQ(0x4u | 0x8u, old.flags);  // bit 0x8 always set after loading
  EXPECT_EQ(0, old.modulus2.Value());
}

}  // namespace
