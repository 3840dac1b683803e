// The report's result sections: golden texts, the columns of the phase-noise table, the items the
// options leave out, the jitter units, the translation-loop set-up, lock times and escaped notes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "analysis/AnalysisFlags.h"
#include "analysis/FrequencyAnalysis.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "design/PLLSpecifications.h"
#include "design/TranslationLoopConfig.h"
#include "presentation/PLLReport.h"
#include "presentation/ReportResultSections.h"
#include "presentation/RichTextDocument.h"
#include "presentation/RichTextReport.h"
#include "tests/analysis/FakeFrequencyHost.h"
#include "tests/analysis/HeadlessSystem.h"
#include "tests/models/StubSynthChip.h"

namespace {

// One written line, as the writer lays it out at its initial 12-point size.
std::string P(const std::string& text) { return "\\f0\\b0\\fs24 " + text + " \\par\n"; }
// Differs from P in one control word, \b where P has \b0. Each line states its own weight, so bold
// switched on inside one line cannot leak into the next. The expected texts depend on that.
std::string B(const std::string& text) { return "\\f0\\b\\fs24 " + text + " \\par\n"; }
const std::string kEmpty = P("");

// The order is a plain field, so a test can change it after construction. With 0 the phase-noise
// table has no SDM column; the orders 2 and 3 used below add one between Chip and Filter.
class SdmChip : public StubSynthChip {
 public:
  explicit SdmChip(YAWorkbookDocObject* parent) : StubSynthChip(kName, parent) {}
  int GetSDMOrder() override { return sdmOrder; }
  int sdmOrder = 0;
};

// GoogleTest builds a new fixture for each test and each parameter, so options and results start
// from their defaults and a test sets just what differs. Many expected texts rest on those
// defaults, such as the 1 kHz to 20 MHz jitter limits, so changing a default in the report changes
// the golden texts here.
class SectionsTest : public ::testing::Test {
 protected:
  // These two values appear in the expected texts as "first 10 ref spurs" and "915MHz". A test
  // that needs another frequency overwrites it before it writes a section.
  SectionsTest() {
    system.referenceSpurCount = 10;
    report.results.analysisFrequency = 915e6;
  }

  // Every entry 9999 margin, so no margin column unless a test sets one.
  void FillTable(const std::vector<PhaseNoiseEntry>& entries) {
    // Entries alone print nothing: the table also needs its computed flag, which is why the two
    // are set together here.
    report.phaseNoiseEntries = entries;
    report.results.phaseNoiseTableComputed = 1;
  }

  // Each call starts a new writer at its initial font size and without a document header, so the
  // result holds the section's lines and nothing else. The report is read at the time of the call,
  // so settings must be made first, and a second call shows later changes.
  std::string FrequencySection() {
    RichTextReport out(4096);
    WriteFrequencyDomainSection(report, out, specs, chip, system);
    return out.Text();
  }
  std::string FiguresSection() {
    RichTextReport out(4096);
    WriteJitterAndModulationSection(report, out, system);
    return out.Text();
  }
  std::string TransientSection() {
    RichTextReport out(4096);
    WriteTransientSection(report, out, system);
    return out.Text();
  }

  // Declared first because the report, the specifications and the chip take its address in their
  // constructors. Members are built in declaration order and destroyed in reverse, so the document
  // outlives all three.
  CYAWorkbookDoc doc{"Book"};
  PLLReport report{PLLReport::kName, &doc};
  PLLSpecifications specs{&doc};
  SdmChip chip{&doc};
  ReportSystemFacts system;
};

// The arguments follow the order of the printed columns, with the margin last. The lo and
// sigmaDelta fields have no argument and must be set afterwards by a test that shows those
// columns. A level of 0 is printed as "--", so a real contribution needs a nonzero value.
PhaseNoiseEntry Entry(double offset, double total, double vco, double ref, double prescaler, double chipNoise,
                      double filter, double margin = PhaseNoiseEntry::kNoMargin) {
  PhaseNoiseEntry e;
  e.offset = offset;
  e.total = total;
  e.vco = vco;
  e.reference = ref;
  e.prescaler = prescaler;
  e.chip = chipNoise;
  e.loopFilter = filter;
  e.margin = margin;
  return e;
}

// Pins the whole section character by character: heading, analysis line, table and reference
// spurs, with a blank line after each block.
TEST_F(SectionsTest, IntegerNSectionWithPrescalerColumn) {
  // A divide ratio above 1 brings in the Prescaler column, which makes seven columns and so seven
  // tab stops, from 1300 to 9100.
  system.prescalerDivide = 4;
  // Four significant digits: -112.34 and -170.77 round, an exact 0 is an absent contribution.
  FillTable({Entry(100, -80.25, -95.75, -110.5, -123.5, -82.5, -140),
             Entry(1000, -81.5, 0, -112.34, -125.7, -83.25, -133.5),
             Entry(10000, -84.75, -101.5, -130.2, -140.5, -90.5, -120.1),
             Entry(100000, -110.5, -111.3, 0, -160.5, -120.5, -145.5),
             Entry(1000000, -140.2, -140.5, 0, 0, 12.5, -170.77)});
  // The three spurs are printed with two significant digits, which gives different decimals:
  // -85.25 becomes -85, -92 stays, and -7.5 keeps its decimal.
  report.results.refSpurs[0] = -85.25;
  report.results.refSpurs[1] = -92;
  report.results.refSpurs[2] = -7.5;
  // Not printed for an integer-N design even though they are wanted.
  report.results.fracSpursComputed = 1;
  report.results.integerBoundaryState = PLLReport::kBoundaryPending;

  // Level cells keep four significant digits including trailing zeros, so -82.5 reads -82.50 and
  // -140 reads -140.0, each followed by a space before the tab. The "--" cell has no such space.
  // Offsets have three digits, with 100 and 100k padded on the left to line up with 1.00k. The
  // positive 12.5 is printed as a level, since just an exact 0 counts as absent.
  const std::string expected =
      B("Frequency Domain Analysis of PLL") + P("  Analysis at PLL output frequency of  915MHz\n") + kEmpty +
      B("Phase Noise Table \n") + "\\tx1300\\tx2600\\tx3900\\tx5200\\tx6500\\tx7800\\tx9100" +
      B("Freq\tTotal\tVCO\tRef\tPrescaler\tChip\tFilter\n") +
      P(" 100 \t-80.25 \t-95.75 \t-110.5 \t-123.5 \t-82.50 \t-140.0 ") +
      P("1.00k\t-81.50 \t--\t-112.3 \t-125.7 \t-83.25 \t-133.5 ") +
      P("10.0k\t-84.75 \t-101.5 \t-130.2 \t-140.5 \t-90.50 \t-120.1 ") +
      P(" 100k\t-110.5 \t-111.3 \t--\t-160.5 \t-120.5 \t-145.5 ") +
      P("1.00M\t-140.2 \t-140.5 \t--\t--\t12.50 \t-170.8 ") + kEmpty + B("Reference Spurious\n") +
      P("  Noise and Jitter Calculations include the first 10 ref spurs\n") +
      P("  First three spurs:  -85 dBc   -92 dBc   -7.5 dBc") + kEmpty;
  EXPECT_EQ(FrequencySection(), expected);
}

// Offset in Hz and level in dBc, the units the spur table's title names.
SpurLevel Spur(double offset, double level) {
  SpurLevel s;
  s.offset = offset;
  s.level = level;
  return s;
}

// Stops are 1300 apart and numbered from 1, so TabStops(2) gives \tx1300\tx2600. The count is the
// number of columns, Freq included, which is one more than the tabs between them.
std::string TabStops(int count) {
  std::string stops;
  for (int i = 1; i <= count; ++i) stops += "\\tx" + std::to_string(1300 * i);
  return stops;
}

// Ends with the blank line that closes the block, so a test appends the next block directly. The
// fractional-N tests open with the same lines, because the design type does not alter them.
const std::string kIntegerNOpening =
    B("Frequency Domain Analysis of PLL") + P("  Analysis at PLL output frequency of  915MHz\n") + kEmpty;

// ---- Columns of the phase-noise table.

struct ColumnsCase {
  // The Prescaler column appears for 2 and for 1.5 but not for 1, so the boundary is a ratio above
  // 1 and not a whole number of 2 or more.
  double prescalerDivide;
  bool lo;
  int sdmOrder;
  // The Margin column needs both this option and an entry whose margin is not 9999. Margin 4.5
  // with the option at 0, and margin 9999 with the option at 1, both give a table without it.
  int marginOption;
  double margin;
  // Counts Freq and, where shown, Margin. The fullest case has ten: Freq, Total, VCO, Ref,
  // Prescaler, LO, Chip, SDM, Filter and Margin.
  int columns;
  // The title's newline follows Filter, so with a margin column "\tMargin" comes after it and the
  // title has no newline at its end. Rich text readers skip raw newlines, so the paragraph still
  // reads as one line.
  const char* title;
  const char* row;
};

// Adds parameters to the shared fixture through WithParamInterface, so plain TEST_F tests can go
// on using SectionsTest itself.
class PhaseNoiseColumnsTest : public SectionsTest, public ::testing::WithParamInterface<ColumnsCase> {};

TEST_P(PhaseNoiseColumnsTest, OptionalColumnsAndTheirCells) {
  const ColumnsCase& c = GetParam();
  system.prescalerDivide = c.prescalerDivide;
  // This divider flag alone decides the LO column. The translation-loop fact, which changes the
  // set-up lines, stays off here.
  system.dividers.offsetLoop = c.lo;
  chip.sdmOrder = c.sdmOrder;
  report.options.marginColumn = c.marginOption;
  report.options.refSpurs = 0;
  PhaseNoiseEntry e = Entry(1000, -81.5, -95.25, -110.5, -123.5, -82.5, -140, c.margin);
  // The lo and sigmaDelta levels are nonzero in every case, also where their columns are absent. A
  // column shown by mistake would then print a number and break the comparison, and so would a
  // value under the wrong title.
  e.lo = -130.5;
  e.sigmaDelta = -99.5;
  FillTable({e});
  EXPECT_EQ(FrequencySection(), kIntegerNOpening + B("Phase Noise Table \n") + TabStops(c.columns) +
                                    B(c.title) + P(c.row) + kEmpty);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PhaseNoiseColumnsTest, ::testing::Values(
    ColumnsCase{1, false, 0, 1, 9999, 6, "Freq\tTotal\tVCO\tRef\tChip\tFilter\n",
                "1.00k\t-81.50 \t-95.25 \t-110.5 \t-82.50 \t-140.0 "},
    ColumnsCase{2, true, 3, 1, 4.5, 10, "Freq\tTotal\tVCO\tRef\tPrescaler\tLO\tChip\tSDM\tFilter\n\tMargin",
                "1.00k\t-81.50 \t-95.25 \t-110.5 \t-123.5 \t-130.5 \t-82.50 \t-99.50 \t-140.0 \t4.5"},
    ColumnsCase{1, false, 0, 0, 4.5, 6, "Freq\tTotal\tVCO\tRef\tChip\tFilter\n",
                "1.00k\t-81.50 \t-95.25 \t-110.5 \t-82.50 \t-140.0 "},
    ColumnsCase{1, true, 0, 1, 9999, 7, "Freq\tTotal\tVCO\tRef\tLO\tChip\tFilter\n",
                "1.00k\t-81.50 \t-95.25 \t-110.5 \t-130.5 \t-82.50 \t-140.0 "},
    ColumnsCase{1.5, false, 2, 1, -12.34, 9, "Freq\tTotal\tVCO\tRef\tPrescaler\tChip\tSDM\tFilter\n\tMargin",
                "1.00k\t-81.50 \t-95.25 \t-110.5 \t-123.5 \t-82.50 \t-99.50 \t-140.0 \t-12.3"}));
// clang-format on

TEST_F(SectionsTest, MarginColumnShownWhenAnyEntryHasAMargin) {
  // Leaves out the reference-spur block so that the expected text ends with the table. The margin
  // option is not touched, so this test also relies on its default showing the column.
  report.options.refSpurs = 0;
  // A margin of 0 is a margin; only 9999 means none, and the last entry alone does not decide.
  FillTable({Entry(100, -80, -90, -100, 0, -85, -120, 0), Entry(1000, -81, -91, -101, 0, -86, -121)});
  // Margins have one decimal and no space after them. The first row shows 0.0 for a margin of zero
  // and the second "--" for 9999, so one entry with a margin brings the column in for all rows.
  EXPECT_EQ(FrequencySection(), kIntegerNOpening + B("Phase Noise Table \n") + TabStops(7) +
                                    B("Freq\tTotal\tVCO\tRef\tChip\tFilter\n\tMargin") +
                                    P(" 100 \t-80.00 \t-90.00 \t-100.0 \t-85.00 \t-120.0 \t0.0") +
                                    P("1.00k\t-81.00 \t-91.00 \t-101.0 \t-86.00 \t-121.0 \t--") + kEmpty);
}

// ---- Fractional-N spurs.

TEST_F(SectionsTest, FractionalNSpursAndIntegerBoundary) {
  // Type 1 is the fractional-N design. It is what lets the two spur estimates below be printed;
  // under type 0 they are left out even when computed.
  specs.pllType = 1;
  report.options.phaseNoiseTable = 0;
  report.results.refSpurs[0] = -60.25;
  report.results.refSpurs[1] = -70.6;
  report.results.refSpurs[2] = -80;
  // The message is a plain line between the heading and the table, and here it is printed along
  // with a computed list rather than in place of it.
  report.results.fracSpurMessage = "Spur level set by the chip's base value";
  // Offsets are printed with three significant digits and a unit prefix, levels with one decimal:
  // 12500 becomes 12.5k, 25000 becomes 25.0k and -72.125 becomes -72.1.
  report.results.fracSpurs = {Spur(12500, -65.5), Spur(25000, -72.125)};
  report.results.fracSpursComputed = 1;
  // The spur and its state are separate fields. The level reaches the text because the state below
  // says it was computed; a pending state prints a fixed sentence instead.
  report.results.integerBoundarySpur = Spur(200e3, -58.7);
  report.results.integerBoundaryState = PLLReport::kBoundaryComputed;

  const std::string expected = kIntegerNOpening + B("Reference Spurious\n") +
                               P("  Noise and Jitter Calculations include the first 10 ref spurs\n") +
                               P("  First three spurs:  -60 dBc   -71 dBc   -80 dBc") + kEmpty +
                               B("Fractional-N Spur Estimate (worst case)\n") +
                               P("Spur level set by the chip's base value") + "\\tx1300\\tx2600" +
                               B("Freq (Hz)\tSpur Level (dBc)\n") + P("12.5k\t-65.5 ") + P("25.0k\t-72.1 ") +
                               kEmpty + B("Integer Boundary Spur Estimate\n") +
                               P("Offset Frequency:  200kHz   level: -58.7dBc") + kEmpty;
  EXPECT_EQ(FrequencySection(), expected);
}

struct SpurStateCase {
  // Decides whether the two-column table is written. With 1 and an empty list the title row still
  // appears without rows; with 0 neither the tab stops nor the title are written.
  int fracComputed;
  const char* message;
  // Computed prints the heading, the offset and the level; pending prints one sentence without
  // that heading; not applicable prints nothing, not even a blank line.
  int boundaryState;
  // Points into one of the kTail strings, which have static storage and so live as long as the
  // tests that read them.
  const char* tail;  // hand-written, see below
};

class SpurStateTest : public SectionsTest, public ::testing::WithParamInterface<SpurStateCase> {};

// The reference-spur lines are switched off: the fractional-N estimate still follows the chip alone.
TEST_P(SpurStateTest, UncomputedListsAndBoundaryStates) {
  const SpurStateCase& c = GetParam();
  specs.pllType = 1;
  report.options.phaseNoiseTable = 0;
  report.options.refSpurs = 0;
  report.results.fracSpursComputed = c.fracComputed;
  report.results.fracSpurMessage = c.message;
  report.results.integerBoundaryState = c.boundaryState;
  // Set in every case, so that the state and not the presence of a level is what decides the text.
  report.results.integerBoundarySpur = Spur(200e3, -58.7);
  EXPECT_EQ(FrequencySection(), kIntegerNOpening + c.tail);
}

const std::string kFracHeading = B("Fractional-N Spur Estimate (worst case)\n");
// This sentence stands alone, with no "Integer Boundary Spur Estimate" heading above it. It
// carries its own blank line because it forms a complete block.
const std::string kNotInRange = P("Integer Boundary Spur not in calculation range\n") + kEmpty;
const std::string kTail0 = kFracHeading + kEmpty + kNotInRange;
const std::string kTail1 = kFracHeading + P("No significant spurs") + kEmpty;
// The list is marked computed but is empty, so the title follows the tab stops and the blank line
// comes straight after it.
const std::string kTail2 = kFracHeading + "\\tx1300\\tx2600" + B("Freq (Hz)\tSpur Level (dBc)\n") + kEmpty +
                           B("Integer Boundary Spur Estimate\n") +
                           P("Offset Frequency:  200kHz   level: -58.7dBc") + kEmpty;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, SpurStateTest, ::testing::Values(
    SpurStateCase{0, "", PLLReport::kBoundaryPending, kTail0.c_str()},
    SpurStateCase{0, "No significant spurs", PLLReport::kBoundaryNotApplicable, kTail1.c_str()},
    SpurStateCase{1, "", PLLReport::kBoundaryComputed, kTail2.c_str()}));
// clang-format on

// ---- Which items the options and computed flags leave out.

using Change = void (*)(PLLReport&, PLLSpecifications&, ReportSystemFacts&);

// One departure from the full report, with the headings that must then disappear. The name becomes
// part of the test's name, so it must be unique and made of letters, digits or underscores.
struct OmitCase {
  const char* name;
  // A plain function pointer, so the lambdas in the cases cannot capture anything and must work
  // through the three references they are given.
  Change change;
  // Must be spelled exactly as in kHeadings, because entries are matched by full equality. A
  // shortened heading would not match, and the test would then expect the printed heading to be
  // present.
  std::vector<std::string> gone;
};

// Each entry is the start of a heading or, for "Simulation run", of a text line. The search is
// case-sensitive, which keeps "Phase jitter using" apart from "Carrier Recovery phase jitter". An
// entry must not occur elsewhere in the three sections, or its absence could not be detected. A
// new report item belongs here too, or no case checks it.
const char* const kHeadings[] = {"Phase Noise Table",
                                 "Reference Spurious",
                                 "Fractional-N Spur Estimate",
                                 "Integer Boundary Spur Estimate",
                                 "Phase jitter using",
                                 "Carrier Recovery phase jitter",
                                 "Residual FM",
                                 "FM SNR",
                                 "ACP - Channel 1",
                                 "ACP - Channel 2",
                                 "Simulation run",
                                 "Frequency Locking",
                                 "Phase Locking",
                                 "Lock Detect Threshold"};

// Starts from a report that shows every heading and takes one thing away, so each case proves both
// that its own items vanish and that the others stay. The case named Nothing checks the starting
// point itself.
class OmitTest : public SectionsTest, public ::testing::WithParamInterface<OmitCase> {
 protected:
  // Every item wanted and computed.
  void WantEverything() {
    specs.pllType = 1;
    chip.sdmOrder = 3;
    FillTable({Entry(1000, -81, -91, -101, 0, -86, -121)});
    ReportOptions& o = report.options;
    ReportResults& r = report.results;
    // These four are switched on explicitly; the remaining options keep their defaults, which must
    // be on for the unchanged case to find every heading.
    o.carrierRecovery = o.residualFm = o.fmSnr = o.acp2 = 1;
    r.fracSpurs = {Spur(12500, -65.5)};
    r.fracSpursComputed = 1;
    r.integerBoundaryState = PLLReport::kBoundaryComputed;
    r.jitterComputed = r.carrierRecoveryComputed = r.fmComputed = r.acp1Computed = r.acp2Computed = 1;
    // The second, tighter phase lock is not marked. Lock headings do not depend on it, since a
    // time that was not reached is reported as "Did not lock".
    r.freqLock1Computed = r.freqLock2Computed = r.phaseLock1Computed = r.lockDetectComputed = 1;
  }
};

TEST_P(OmitTest, LeavesOutOnlyItsItems) {
  // Has to run before the change, because it would overwrite the flags that a case clears.
  WantEverything();
  GetParam().change(report, specs, system);
  // The three sections are joined so that a change meant for one of them is also checked against
  // the other two.
  const std::string text = FrequencySection() + FiguresSection() + TransientSection();
  for (const char* heading : kHeadings) {
    const bool gone =
        std::find(GetParam().gone.begin(), GetParam().gone.end(), heading) != GetParam().gone.end();
    // Compares both ways: a listed heading must be missing and an unlisted one must be found.
    // EXPECT lets the loop continue, so one run reports every heading that differs.
    EXPECT_EQ(text.find(heading) == std::string::npos, gone) << heading;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, OmitTest, ::testing::Values(
    OmitCase{"Nothing", [](PLLReport&, PLLSpecifications&, ReportSystemFacts&) {}, {}},
    OmitCase{"TableOption", [](PLLReport& r, PLLSpecifications&, ReportSystemFacts&) { r.options.phaseNoiseTable = 0; }, {"Phase Noise Table"}},
    OmitCase{"TableNotComputed", [](PLLReport& r, PLLSpecifications&, ReportSystemFacts&) { r.results.phaseNoiseTableComputed = 0; }, {"Phase Noise Table"}},
    OmitCase{"RefSpurOption", [](PLLReport& r, PLLSpecifications&, ReportSystemFacts&) { r.options.refSpurs = 0; }, {"Reference Spurious"}},
    OmitCase{"ChipHidesSpurs", [](PLLReport&, PLLSpecifications&, ReportSystemFacts& s) { s.refSpursShown = false; }, {"Reference Spurious", "Fractional-N Spur Estimate"}},
    OmitCase{"IntegerN", [](PLLReport&, PLLSpecifications& p, ReportSystemFacts&) { p.pllType = 0; }, {"Fractional-N Spur Estimate", "Integer Boundary Spur Estimate"}},
    OmitCase{"FracOption", [](PLLReport& r, PLLSpecifications&, ReportSystemFacts&) { r.options.fracSpurs = 0; }, {"Fractional-N Spur Estimate"}},
    OmitCase{"BoundaryOption", [](PLLReport& r, PLLSpecifications&, ReportSystemFacts&) { r.options.integerBoundarySpur = 0; }, {"Integer Boundary Spur Estimate"}},
    OmitCase{"JitterOption", [](PLLReport& r, PLLSpecifications&, ReportSystemFacts&) { r.options.jitter = 0; }, {"Phase jitter using"}},
    OmitCase{"JitterNotComputed", [](PLLReport& r, PLLSpecifications&, ReportSystemFacts&) { r.results.jitterComputed = 0; }, {"Phase jitter using"}},
    OmitCase{"CarrierOption", [](PLLReport& r, PLLSpecifications&, ReportSystemFacts&) { r.options.carrierRecovery = 0; }, {"Carrier Recovery phase jitter"}},
    OmitCase{"CarrierNotComputed", [](PLLReport& r, PLLSpecifications&, ReportSystemFacts&) { r.results.carrierRecoveryComputed = 0; }, {"Carrier Recovery phase jitter"}},
    OmitCase{"FmNotComputed", [](PLLReport& r, PLLSpecifications&, ReportSystemFacts&) { r.results.fmComputed = 0; }, {"Residual FM", "FM SNR"}},
    OmitCase{"FmOption", [](PLLReport& r, PLLSpecifications&, ReportSystemFacts&) { r.options.residualFm = 0; }, {"Residual FM", "FM SNR"}},
    OmitCase{"SnrOption", [](PLLReport& r, PLLSpecifications&, ReportSystemFacts&) { r.options.fmSnr = 0; }, {"FM SNR"}},
    OmitCase{"ChipHidesAcp", [](PLLReport&, PLLSpecifications&, ReportSystemFacts& s) { s.acpShown = false; }, {"ACP - Channel 1", "ACP - Channel 2"}},
    OmitCase{"Acp1Option", [](PLLReport& r, PLLSpecifications&, ReportSystemFacts&) { r.options.acp1 = 0; }, {"ACP - Channel 1"}},
    OmitCase{"Acp2NotComputed", [](PLLReport& r, PLLSpecifications&, ReportSystemFacts&) { r.results.acp2Computed = 0; }, {"ACP - Channel 2"}},
    OmitCase{"FreqLockOption", [](PLLReport& r, PLLSpecifications&, ReportSystemFacts&) { r.options.freqLock = 0; }, {"Frequency Locking"}},
    OmitCase{"PhaseLockOption", [](PLLReport& r, PLLSpecifications&, ReportSystemFacts&) { r.options.phaseLock = 0; }, {"Phase Locking"}},
    OmitCase{"LockDetectOption", [](PLLReport& r, PLLSpecifications&, ReportSystemFacts&) { r.options.lockDetect = 0; }, {"Lock Detect Threshold"}},
    OmitCase{"NoLockDetectCircuit", [](PLLReport& r, PLLSpecifications&, ReportSystemFacts& s) { r.results.lockDetectComputed = 0; s.lockDetectShown = false; }, {"Lock Detect Threshold"}},
    OmitCase{"Modulation", [](PLLReport& r, PLLSpecifications&, ReportSystemFacts&) { r.results.transientKind = 2; }, {"Simulation run", "Frequency Locking", "Phase Locking", "Lock Detect Threshold"}}),
    [](const ::testing::TestParamInfo<OmitCase>& info) { return std::string(info.param.name); });
// clang-format on

// ---- Integrated figures.

struct JitterCase {
  int units;
  // 0 names the brick wall filter in the heading and 1 the single pole rolloff. It does not alter
  // the value, which is stored already computed.
  int filter;
  // Read according to the units: degrees, seconds, percent, or a ratio that is turned into dBc.
  double value;
  const char* heading;
  const char* valueLine;
};

class JitterUnitsTest : public SectionsTest, public ::testing::WithParamInterface<JitterCase> {};

// Degrees, percent and dBc use two decimals in a field of six, so 1.5 gets two leading spaces and
// -12.50 none, while -600.00 outgrows the field. Seconds use three significant digits with a
// prefix, so 23.32e-12 becomes 23.3ps.
TEST_P(JitterUnitsTest, ValueLineInTheDisplayUnit) {
  const JitterCase& c = GetParam();
  report.options.jitterUnits = c.units;
  report.options.jitterFilter = c.filter;
  report.results.jitter = c.value;
  report.results.jitterComputed = 1;
  // The value line carries its own \b and \b0 around the number, inside a line that starts as
  // plain text. The frequency limits come from the report's defaults.
  EXPECT_EQ(FiguresSection(), B(c.heading) + P("  from 1.00kHz to 20.0MHz") + P(c.valueLine) + kEmpty);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, JitterUnitsTest, ::testing::Values(
    JitterCase{ReportOptions::kDegrees, 0, 1.5, "Phase jitter using brick wall filter \n", "  Phase Jitter \\b   1.50 degrees rms\\b0"},
    JitterCase{ReportOptions::kDegrees, 0, -12.5, "Phase jitter using brick wall filter \n", "  Phase Jitter \\b -12.50 degrees rms\\b0"},
    JitterCase{ReportOptions::kSeconds, 0, 23.32e-12, "Phase jitter using brick wall filter \n", "  Phase Jitter \\b 23.3ps rms\\b0"},
    JitterCase{ReportOptions::kSeconds, 1, 1.5e-9, "Phase jitter using single pole rolloff \n", "  Phase Jitter \\b 1.50ns rms\\b0"},
    JitterCase{ReportOptions::kEvmPercent, 0, 2.5, "Phase jitter using brick wall filter \n", "  Phase Jitter EVM = \\b   2.50 %rms\\b0"},
    // 20 log10 of the stored value: 0.01 is -40 dBc, |-0.1| is -20 dBc, 0 is 20 log10(1e-30).
    JitterCase{ReportOptions::kIntegratedNoise, 0, 0.01, "Phase jitter using brick wall filter \n", "  Integ Phase Noise = \\b -40.00 dBc\\b0"},
    JitterCase{ReportOptions::kIntegratedNoise, 1, -0.1, "Phase jitter using single pole rolloff \n", "  Integ Phase Noise = \\b -20.00 dBc\\b0"},
    JitterCase{ReportOptions::kIntegratedNoise, 0, 0, "Phase jitter using brick wall filter \n", "  Integ Phase Noise = \\b -600.00 dBc\\b0"}));
// clang-format on

TEST_F(SectionsTest, JitterFmAndChannelPowerGolden) {
  // Switches on every item of the section at once, which fixes their order and the blank line
  // between them as well as their wording.
  ReportOptions& o = report.options;
  ReportResults& r = report.results;
  o.jitterUnits = ReportOptions::kDegrees;
  o.carrierRecovery = o.residualFm = o.fmSnr = o.acp2 = 1;
  r.jitter = 0.75;
  r.carrierRecoveryJitter = 1.25;
  r.residualFm = 12.5;
  r.fmSnr = 45.5;
  r.acp1 = -62.3;
  r.acp2 = -70;
  r.jitterComputed = r.carrierRecoveryComputed = r.fmComputed = r.acp1Computed = r.acp2Computed = 1;

  // The limits, bandwidths, damping factor and filter data are report defaults, so they are
  // checked here as well. The residual FM line turns bold on and does not turn it off; the \b0 at
  // the start of the blank line after it ends the bold. Channel powers have one decimal in a field
  // of six, so -62.3 gets one extra space.
  const std::string expected =
      B("Phase jitter using brick wall filter \n") + P("  from 1.00kHz to 20.0MHz") +
      P("  Phase Jitter \\b   0.75 degrees rms\\b0") + kEmpty + B("Carrier Recovery phase jitter\n") +
      P("  Carrier recovery bandwidth 6.40kHz damping factor 0.7071") +
      P("  Symbol Filter cutoff 32.0kHz Butterworth with 3 poles") +
      P("  Phase Jitter \\b   1.25 degrees rms\\b0") + kEmpty + B("Residual FM\n") +
      P("  from  300 Hz to 5.00kHz is \\b 12.5 Hz") + kEmpty + B("FM SNR\n") +
      P("  sinusoidal modulation with  10.0kHz peak deviation\n") +
      P("  Signal to Noise Ratio = \\b 45.5 dB\\b0 \n") + kEmpty + B("ACP - Channel 1\n") +
      P("  Channel 1 is centred 25.0kHz from carrier with bandwidth 15.0kHz") +
      P("  Power in channel = \\b  -62.3dBc\\b0") + kEmpty + B("ACP - Channel 2\n") +
      P("  Channel 2 is centred 50.0kHz from carrier with bandwidth 15.0kHz") +
      P("  Power in channel = \\b  -70.0dBc\\b0") + kEmpty;
  EXPECT_EQ(FiguresSection(), expected);
}

// ---- Transient.

TEST_F(SectionsTest, PowerUpWithLockTimes) {
  ReportResults& r = report.results;
  // 0 is a power-up, which names just the final frequency; 1 is a frequency change, which names
  // both ends; 2 is a modulation run, which prints no lock results.
  r.transientKind = 0;
  r.transientFinal = 915e6;
  r.simulatedTime = 2e-3;
  r.finalTuningVoltage = 2.5;
  // Only the first, coarser limit is marked as reached for frequency and for phase. The second
  // limits of 10 Hz and 1 deg keep their flags clear, so one block shows a time and a "Did not
  // lock" line together.
  r.freqLockTime1 = 150e-6;
  r.freqLock1Computed = 1;
  r.phaseLockTime1 = 180e-6;
  r.phaseLock1Computed = 1;
  r.lockDetectTime = 1.25e-3;
  r.lockDetectComputed = 1;

  const std::string expected =
      P("  Power up transient to frequency of  915MHz\n") +
      P("  Simulation run for 2.00ms    Final Tuning voltage = 2.5000 V\n") + kEmpty +
      B("Frequency Locking\n") + P("  Time to lock to 1.00kHz is  150us") +
      P("  Did not lock to within 10.0 Hz") + kEmpty + B("Phase Locking (VCO Output Phase)\n") +
      P("  Time to lock to 10.0 deg is  180us") + P("  Did not lock to within 1.00 deg") + kEmpty +
      B("Lock Detect Threshold\n") + P("  Time to lock detect exceeds 2.50 V is 1.25ms") + kEmpty;
  EXPECT_EQ(TransientSection(), expected);
}

TEST_F(SectionsTest, FrequencyChangeThatNeverLocks) {
  ReportResults& r = report.results;
  r.transientKind = 1;
  // The start frequency is printed for this kind of run. It comes out as 900MHz without padding
  // while 915MHz gets a leading space, because the field width follows the number of significant
  // digits.
  r.transientStart = 900e6;
  r.transientFinal = 915e6;
  r.simulatedTime = 5e-3;
  r.finalTuningVoltage = 3.1234;
  // Notes go between the line that names the transient and the simulation line, as a line of their
  // own.
  r.transientNotes = "Ramp from band 1";

  // No lock flag is set, so each limit gets its "Did not lock" line and the lock detect block its
  // own sentence. The headings stay, since an unreached lock is a result and not a missing item.
  const std::string expected =
      P("  Frequency change from 900MHz to  915MHz\n") + P("Ramp from band 1") +
      P("  Simulation run for 5.00ms    Final Tuning voltage = 3.1234 V\n") + kEmpty +
      B("Frequency Locking\n") + P("  Did not lock to within 1.00kHz") +
      P("  Did not lock to within 10.0 Hz") + kEmpty + B("Phase Locking (VCO Output Phase)\n") +
      P("  Did not lock to within 10.0 deg") + P("  Did not lock to within 1.00 deg") + kEmpty +
      B("Lock Detect Threshold\n") + P("  Lock Detect output did not pass 2.50 V") + kEmpty;
  EXPECT_EQ(TransientSection(), expected);
}

TEST_F(SectionsTest, ModulationTransientIsItsKindLineAndNotes) {
  report.results.transientKind = 2;
  // Set to show that the kind of transient wins over the computed flags: lock results that are
  // present are still not printed.
  report.results.freqLock1Computed = report.results.lockDetectComputed = 1;
  // With empty notes no second line is written, not even a blank one. The space after the newline
  // belongs to the text, so the paragraph reads back with two spaces at its end.
  EXPECT_EQ(TransientSection(), P("  Modulation transient analysis\n "));
  report.results.transientNotes = "Deviation 10 kHz";
  EXPECT_EQ(TransientSection(), P("  Modulation transient analysis\n ") + P("Deviation 10 kHz"));
}

// ---- Digits of the frequency lines.

struct DigitsCase {
  const char* name;
  // Also decides how much is compared: the analysis section as a whole, but the transient section
  // by its first line alone.
  bool transient;  // the power-up line, else the analysis line
  double hz;
  // With five digits at most, 1.2345678 GHz becomes 1.2346 on the analysis line and stays whole on
  // the transient line. For 1 GHz the analysis line uses its minimum of two digits, 1.0 in a field
  // of three, while the transient line uses one digit in a field of two and so has a leading
  // space.
  const char* line;
};

class FrequencyDigitsTest : public SectionsTest, public ::testing::WithParamInterface<DigitsCase> {};

// The analysis line shows 2 to 5 significant digits, the transient line as many as the value needs (up to 8);
// each number is right-aligned in a field one wider than its digits.
TEST_P(FrequencyDigitsTest, EachLineChoosesItsOwnDigits) {
  const DigitsCase& c = GetParam();
  if (c.transient) {
    report.results.transientKind = 0;
    report.results.transientFinal = c.hz;
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a prefix test. The full text is printed on failure because the comparison itself shows just
    // positions.
    EXPECT_EQ(TransientSection().rfind(P(c.line), 0), 0u) << TransientSection();
  } else {
    report.options.refSpurs = 0;
    report.results.analysisFrequency = c.hz;
    EXPECT_EQ(FrequencySection(), B("Frequency Domain Analysis of PLL") + P(c.line) + kEmpty);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FrequencyDigitsTest, ::testing::Values(
    DigitsCase{"AnalysisOneDigit", false, 1e9, "  Analysis at PLL output frequency of 1.0GHz\n"},
    DigitsCase{"AnalysisRound", false, 900e6, "  Analysis at PLL output frequency of 900MHz\n"},
    DigitsCase{"AnalysisEightDigits", false, 1.2345678e9, "  Analysis at PLL output frequency of 1.2346GHz\n"},
    DigitsCase{"PowerUpOneDigit", true, 1e9, "  Power up transient to frequency of  1GHz\n"},
    DigitsCase{"PowerUpRound", true, 900e6, "  Power up transient to frequency of 900MHz\n"},
    DigitsCase{"PowerUpEightDigits", true, 1.2345678e9, "  Power up transient to frequency of 1.2345678GHz\n"}),
    [](const ::testing::TestParamInfo<DigitsCase>& info) { return std::string(info.param.name); });
// clang-format on

// ---- Translation loop.

struct TranslationCase {
  // One flag adds "N = 8, " before the PD frequency. The other chooses the wording of the gain
  // line, but does not by itself cause that line to appear.
  unsigned pfdFlags;
  // -1 brings in the gain line: a statement that the gain is inverted if the detector has the
  // inverting flag, otherwise advice to invert it. With +1 there is no such line, even with the
  // inverting flag set.
  double pdSign;
  // Above 1 the LO line says the doubler is enabled, and the multiplied LO is what the IF is taken
  // from: 2000 - 2 x 950 = 100 MHz, against 2000 - 950 = 1050 MHz with a multiplier of 1.
  double loMultiplier;
  const char* notes;
  const char* tail;  // the lines after the LO line
};

class TranslationSetupTest : public SectionsTest, public ::testing::WithParamInterface<TranslationCase> {};

// VCO 2 GHz divided by 2, LO 950 MHz (two significant digits, so no pad), reference 25 MHz, PD 12.5 MHz, N 8.
TEST_P(TranslationSetupTest, SetupLinesReplaceTheAnalysisLine) {
  const TranslationCase& c = GetParam();
  // The specifications own the configuration, which holds the detector flags, while the
  // frequencies come from the system facts. Both must be set up for the section to print the
  // translation lines.
  specs.translationLoop = std::make_unique<TranslationLoopConfig>();
  specs.translationLoop->pfdFlags = c.pfdFlags;
  system.translationLoop = true;
  // The last argument is the VCO divider, which gives the output frequency of 2 GHz / 2 = 1.0 GHz.
  // The IF is taken from the undivided VCO. The PD frequency is passed in and not derived, so it
  // stays 12.5 MHz when the multiplier changes the IF.
  system.dividers.SetOffsetLoop(2e9, 950e6, 25e6, 12.5e6, c.pdSign, c.loMultiplier, 8, 2);
  report.options.refSpurs = 0;
  report.results.analysisNotes = c.notes;
  const std::string lo = c.loMultiplier > 1 ? "  LO freq = 950MHz, Doubler enabled, IF = 100MHz\n"
                                            : "  LO freq = 950MHz, Doubler disabled, IF = 1.05GHz\n";
  EXPECT_EQ(FrequencySection(), B("Frequency Domain Analysis of PLL") +
                                    P("  Analysis of PLL with output frequency of 1.0GHz  with setup:\n") +
                                    P("  VCO freq = 2.0GHz, VCO divider = 2\n") + P(lo) + c.tail + kEmpty);
}

// The cases keep pointers to the text of these strings, so they have to be objects of static
// storage and not temporaries.
const std::string kWithN = P("  N = 8, PD freq = 12.5MHz,  Ref freq =  25MHz\n");
const std::string kWithoutN = P("  PD freq = 12.5MHz,  Ref freq =  25MHz\n");
const std::string kTranslation0 = kWithoutN;
const std::string kTranslation1 = kWithN + P("  Invert Phase detector gain, e.g. swap NU/ND \n");
// Fixes the order at the end of the set-up: frequencies, then the gain line, then the notes. Empty
// notes add no line in the other cases.
const std::string kTranslation2 =
    kWithoutN + P("  Phase detector gain inverted\n") + P("LO from the synthesizer");
const std::string kTranslation3 = kWithN;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TranslationSetupTest, ::testing::Values(
    TranslationCase{0, 1, 2, "", kTranslation0.c_str()},
    TranslationCase{TranslationLoopConfig::kDividesIFByN, -1, 2, "", kTranslation1.c_str()},
    TranslationCase{TranslationLoopConfig::kInvertingPFD, -1, 1, "LO from the synthesizer", kTranslation2.c_str()},
    TranslationCase{TranslationLoopConfig::kDividesIFByN | TranslationLoopConfig::kInvertingPFD, 1, 1, "", kTranslation3.c_str()}));
// clang-format on

// ---- Data texts and reading back.

RichTextDocument ReadBack(const RichTextReport& out) {
  // Uses EXPECT because ASSERT can stand only in functions that return void. After a failed read
  // the document may therefore be incomplete, and callers check its size before they index it.
  RichTextReader reader;
  RichTextDocument document;
  EXPECT_TRUE(reader.Read(out.Text(), document)) << reader.error();
  return document;
}

TEST_F(SectionsTest, NotesCannotActAsControlWords) {
  // Holds each character that has meaning in rich text, both braces and the backslash, and spells
  // two real control words. Unescaped, it would close a group, start a paragraph and turn on bold.
  const std::string note = "Note }{\\par\\b x";
  specs.pllType = 1;
  report.options.phaseNoiseTable = report.options.refSpurs = report.options.integerBoundarySpur = 0;
  report.results.analysisNotes = note;
  report.results.fracSpurMessage = note;
  report.results.transientKind = 2;
  report.results.transientNotes = note;
  RichTextReport out(4096);
  // The reader is given a whole document, so the header must come before the sections and the end
  // after them. The golden tests compare bare sections and do without both.
  out.WriteHeader();
  WriteFrequencyDomainSection(report, out, specs, chip, system);
  WriteTransientSection(report, out, system);
  out.WriteEnd();
  // Each brace and backslash gets a backslash in front, so \par is written as \\par and reads back
  // as text.
  EXPECT_NE(out.Text().find("Note \\}\\{\\\\par\\\\b x"), std::string::npos);

  // This local document is the parsed text and hides the fixture's workbook member of the same
  // name for the rest of the test.
  const RichTextDocument doc = ReadBack(out);
  std::vector<std::string> texts;
  for (const RichTextParagraph& p : doc.paragraphs) texts.push_back(p.Text());
  // The header's empty paragraph, then one paragraph a line; the note stays one plain run.
  const std::vector<std::string> expected = {"",
                                             "Frequency Domain Analysis of PLL ",
                                             "  Analysis at PLL output frequency of  915MHz ",
                                             "Note }{\\par\\b x ",
                                             " ",
                                             "Fractional-N Spur Estimate (worst case) ",
                                             "Note }{\\par\\b x ",
                                             " ",
                                             "  Modulation transient analysis  ",
                                             "Note }{\\par\\b x "};
  EXPECT_EQ(texts, expected);
  // ASSERT ends the test here on a mismatch, since the loop below would otherwise index past the
  // end of a shorter list.
  ASSERT_EQ(doc.paragraphs.size(), expected.size());
  // The three places where the note was set: after the analysis line, under the fractional-N
  // heading and after the modulation line. A single run that is not bold shows that the \b in the
  // note did not take effect.
  for (std::size_t i : {3u, 6u, 9u}) {
    ASSERT_EQ(doc.paragraphs[i].runs.size(), 1u);
    EXPECT_FALSE(doc.paragraphs[i].runs[0].bold);
  }
}

TEST_F(SectionsTest, ReaderSeesTableStopsAndBoldValues) {
  report.options.refSpurs = 0;
  // The zero VCO level must read back as "--". The zero prescaler level does not show at all,
  // because the default divide ratio gives the table no such column.
  FillTable({Entry(1000, -81.5, 0, -110.5, 0, -82.5, -140)});
  report.options.jitterUnits = ReportOptions::kSeconds;
  report.results.jitter = 23.32e-12;
  report.results.jitterComputed = 1;
  RichTextReport out(4096);
  out.WriteHeader();
  WriteFrequencyDomainSection(report, out, specs, chip, system);
  WriteJitterAndModulationSection(report, out, system);
  out.WriteEnd();
  const RichTextDocument doc = ReadBack(out);
  // One empty paragraph from the header, three for the analysis, four for the table with its blank
  // line and four for the jitter block. The fixed indexes 5, 6 and 10 below depend on this count.
  ASSERT_EQ(doc.paragraphs.size(), 12u);

  const RichTextParagraph& title = doc.paragraphs[5];
  EXPECT_EQ(title.Text(), "Freq\tTotal\tVCO\tRef\tChip\tFilter ");
  // The \tx words are written just before the title line, and the reader attaches them to the
  // paragraph that follows.
  EXPECT_EQ(title.tabStops, (std::vector<int>{1300, 2600, 3900, 5200, 6500, 7800}));
  ASSERT_FALSE(title.runs.empty());
  EXPECT_TRUE(title.runs[0].bold);
  const RichTextParagraph& row = doc.paragraphs[6];
  // Two spaces end the row: one belongs to the last cell and the other comes from the line layout
  // before \par.
  EXPECT_EQ(row.Text(), "1.00k\t-81.50 \t--\t-110.5 \t-82.50 \t-140.0  ");
  ASSERT_FALSE(row.runs.empty());
  EXPECT_FALSE(row.runs[0].bold);

  // "  Phase Jitter " plain, then the value bold up to the closing word.
  const RichTextParagraph& jitter = doc.paragraphs[10];
  ASSERT_GE(jitter.runs.size(), 2u);
  EXPECT_EQ(jitter.runs[0].text, "  Phase Jitter ");
  EXPECT_FALSE(jitter.runs[0].bold);
  // The space after \b ends the control word and is not text, so the bold run starts directly with
  // the number.
  EXPECT_EQ(jitter.runs[1].text, "23.3ps rms");
  EXPECT_TRUE(jitter.runs[1].bold);
}

// ---- What the sections read of the system.

TEST(ReportSystemFacts, TakenFromTheSystemAndTheAnalysis) {
  SystemWorld world;
  PLLManager& system = world.system;
  // 17 differs from the 10 the fixture uses, so the check below shows that the count is read from
  // the system's options.
  system.GetOptions().referenceSpurs = 17;
  fakeloop::Host host;
  FrequencyAnalysis analysis("FreqDomain", &host.doc, &host);

  ReportSystemFacts facts = GatherReportSystemFacts(system, &analysis);
  EXPECT_EQ(facts.referenceSpurCount, 17);
  EXPECT_TRUE(facts.refSpursShown);
  EXPECT_TRUE(facts.acpShown);
  EXPECT_FALSE(facts.translationLoop);

  // Setting flags replaces the previous ones, as the next step shows: with the spur flag set
  // alone, the ACP results are shown again. Each flag is thus tested by itself.
  analysis.SetFlags(AnalysisFlags::kHideAcp);
  facts = GatherReportSystemFacts(system, &analysis);
  EXPECT_TRUE(facts.refSpursShown);
  EXPECT_FALSE(facts.acpShown);
  analysis.SetFlags(AnalysisFlags::kHideRefSpurs);
  facts = GatherReportSystemFacts(system, &analysis);
  EXPECT_FALSE(facts.refSpursShown);
  EXPECT_TRUE(facts.acpShown);

  // The flag alone is not enough: the specifications must hold the loop's plan.
  system.SetFlags(system.GetFlags() | PLLManager::kTranslationLoop);
  // The analysis may be null; the translation-loop fact comes from the system alone.
  EXPECT_FALSE(GatherReportSystemFacts(system, nullptr).translationLoop);
  system.GetSpecifications()->translationLoop = std::make_unique<TranslationLoopConfig>();
  EXPECT_TRUE(GatherReportSystemFacts(system, nullptr).translationLoop);
}

}  // namespace
