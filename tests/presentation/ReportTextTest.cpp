// The whole report text of a System: order, title with an injected clock, the parts in use, the
// restricted-chip notice, escaping of data texts, the closing markers and the report page.
#include <gtest/gtest.h>

#include <clocale>
#include <ctime>
#include <memory>
#include <string>

#include "analysis/PLLManager.h"
#include "analysis/PLLTimeSimulation.h"
#include "analysis/SystemPart.h"
#include "dataflow/EdListRows.h"
#include "design/LoopFilterType.h"
#include "design/OpAmpData.h"
#include "design/PLLContext.h"
#include "design/PLLSpecifications.h"
#include "design/TranslationLoopConfig.h"
#include "foundation/ValueWithUnits.h"
#include "loopfilter/LoopFilter.h"
#include "loopfilter/LoopFilterManager.h"
#include "loopfilter/YAOpAmp.h"
#include "models/PLLSynthChip.h"
#include "models/Prescaler.h"
#include "models/ReferenceOscillator.h"
#include "models/VCO.h"
#include "platform/core/RecordingSinks.h"
#include "presentation/FullSystem.h"
#include "presentation/PLLReport.h"
#include "presentation/ReportComponents.h"
#include "presentation/ReportText.h"
#include "presentation/RichTextDocument.h"
#include "presentation/RichTextReport.h"
#include "presentation/YARichEditDoc.h"
#include "tests/analysis/HeadlessSystem.h"

namespace {

// Compares the exact bytes WriteReportText emits for a tutorial system with text put together from
// kHeader and Line, so a match covers formatting and adjacency as well as wording. The ReportText
// fixture applies the tutorial design, names the document and finds the report part. A test then
// changes the system or the report and calls Text(), which writes the whole report anew from the
// present state. Some tests also pass the bytes through RichTextReader to check what would be
// shown. The tests after the fixture's build their own systems: without a time simulation, with a
// switchable one, and one whose recalculation fills a page.
std::string Line(const std::string& text, bool bold = false) {
  return "\\f0" + std::string(bold ? "\\b" : "\\b0") + "\\fs20 " + text + " \\par\n";
}

// Written out by hand from the document layout the report uses.
const std::string kHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n"
    "\\viewkind4\\uc1\\pard\\lang3081\\par{\\colortbl ;\\red255\\green155\\blue155;}";

// Sunday 27 December 2026, 03:27:11.
std::tm Sunday() {
  std::tm t{};
  // Years count from 1900, so 126 is 2026, and months count from 0, so 11 is December. The day of
  // the year is zero-based too: 27 December is the 361st day of 2026, hence 360.
  t.tm_year = 126;
  t.tm_mon = 11;
  t.tm_mday = 27;
  t.tm_wday = 0;
  t.tm_yday = 360;
  t.tm_hour = 3;
  t.tm_min = 27;
  t.tm_sec = 11;
  return t;
}

TEST(ReportTime, IsTheCLocaleForm) {
  std::tm monday = Sunday();
  // February is month 1. tm_yday keeps the copied 360, which does not matter here because the
  // compared form prints no day of the year.
  monday.tm_mon = 1;
  monday.tm_mday = 2;
  monday.tm_wday = 1;
  monday.tm_hour = 14;
  monday.tm_min = 5;
  monday.tm_sec = 9;
  EXPECT_EQ("Sun Dec 27 03:27:11 2026", FormatReportTime(Sunday()));
  // The day is padded with a blank to two places, giving two blanks before the 2, while hour,
  // minute and second are padded with zeros.
  EXPECT_EQ("Mon Feb  2 14:05:09 2026", FormatReportTime(monday));
  // The C library's own form, in the C locale, agrees.
  ASSERT_NE(nullptr, std::setlocale(LC_TIME, "C"));
  for (const std::tm& t : {Sunday(), monday}) {
    char buffer[128];
    // strftime returns 0 when the result does not fit and leaves the buffer's contents
    // unspecified, so the comparison below may run only after this check.
    ASSERT_GT(std::strftime(buffer, sizeof buffer, "%c", &t), 0u);
    EXPECT_EQ(buffer, FormatReportTime(t));
  }
  std::tm broken = Sunday();
  // Valid months are 0 to 11, so 12 is the first value past the end. A time that cannot be named
  // gives an empty text.
  broken.tm_mon = 12;
  EXPECT_EQ("", FormatReportTime(broken));
}

// A time simulation that can be switched on and off.
class StandInTimeSimulation : public YAResultsSource, public SystemPart {
 public:
  // The name given to the base is the one the fixture's Time() looks up with FindChild.
  explicit StandInTimeSimulation(YAWorkbookDocObject* parent) : YAResultsSource("TimeDomain", parent) {}
  void ApplyDesign(PLLContext&, std::string&) override {}
  void FillDesign(PLLContext&) override {}
  void SerializePart(platform::Archive&) override {}
  void SetPartEnabled(int on) override { enabled = on; }
  int IsPartEnabled() const override { return enabled; }
  int CheckUpdate(int) override { return 0; }
  int Notify(int, int, int) override { return 0; }
  void UpdateOutputMask() override {}
  // The calculation methods do nothing, so a transient section in the report depends on the
  // enabled switch and not on computed results.
  int CalculateResult(YAResult*, int) override { return 0; }
  void Calculate(YARecalcManager*, int) override {}
  // Starts switched on, so a fixture test gets the transient section unless it sets this to 0.
  int enabled = 1;
};

// A view that scrolls back to the top whenever its page is streamed again.
class RecordingView : public RichTextPageView {
 public:
  // Imitates a control losing its place: after this call the position is 0, and only a later
  // ScrollLines can bring back the old one.
  void ScrollToFirstLine() override { firstLine = 0; }
  int GetFirstVisibleLine() override { return firstLine; }
  // Movement is relative to the present line. The call count is kept apart from the position so
  // that a test can tell "not scrolled" from "scrolled by nothing".
  void ScrollLines(int lines) override {
    firstLine += lines;
    ++scrolls;
  }
  int firstLine = 0;
  int scrolls = 0;
};

// Takes the address of the page pointer, not the page itself, because the parts are made before a
// test has a page to offer.
PLLManagerParts ReportParts(YARichEditDoc** page) {
  PLLManagerParts parts;
  ReportTextHooks hooks;
  hooks.clock = Sunday;
  // The pointer is read anew at each call, so a test can assign or clear its page after the system
  // is built. The variable pointed to must outlive the system that holds this hook.
  hooks.reportPage = [page] { return *page; };
  parts.report = MakeReportPart(hooks);
  parts.timeSimulation = [](PLLManager& m) { return new StandInTimeSimulation(&m); };
  return parts;
}

class ReportText : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running, so the tests may use report without
  // checking it again.
  void SetUp() override {
    PLLManager& s = world.system;
    ApplyTutorialToComponents(s, design);
    s.ConnectDataSources();
    s.documentTitle = "Tutorial";
    // The cast gives null both when no child has that name and when the child is of another type,
    // so the one check below covers both.
    report = dynamic_cast<PLLReport*>(s.FindChild(PLLReport::kName));
    ASSERT_NE(nullptr, report);
  }
  // Nothing is recalculated here. The report time is passed in directly, so the hook's clock plays
  // no part in these texts, and two calls without a change between them start from the same state.
  std::string Text() {
    RichTextReport out(RichTextReport::kGrowth);
    WriteReportText(out, *report, world.system, Sunday());
    return out.Text();
  }
  StandInTimeSimulation* Time() {
    return dynamic_cast<StandInTimeSimulation*>(world.system.FindChild("TimeDomain"));
  }

  YARichEditDoc* page = nullptr;
  // Must stay below page: members are initialised in order of declaration and destroyed in
  // reverse, so the pointer whose address the hook keeps is set before the system exists and still
  // there when it goes.
  SystemWorld world{ReportParts(&page)};
  PLLContext design;
  PLLReport* report = nullptr;
};

// What the tutorial's opening block says, line by line.
std::string TutorialOpening() {
  // The title and the empty line under it are bold, the part lines are not. Since the header is
  // included, this text can match only at the very start of a report.
  return kHeader + Line("Tutorial analysed at Sun Dec 27 03:27:11 2026", true) + Line("", true) +
         Line("PLL Chip is KSX5331") + Line("VCO is custom") + Line("Reference is custom") +
         Line("OpAmp is ideal");
}

// The marker's text has its own line feed before the blank and \par. A raw line feed in rich text
// is no paragraph break, so the marker is still one paragraph, followed by an empty one.
const std::string kFrequencyEnd = Line("       ----    End of Frequency Domain Results   ----\n") + Line("");
const std::string kTimeEnd = Line("       ----    End of Time Domain Results   ----\n") + Line("");

bool EndsWith(const std::string& text, const std::string& tail) {
  // The size is compared first because the subtraction is unsigned: a tail longer than the text
  // would wrap round to a huge start position.
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(ReportText, OpensWithTitleAndPartsAndEndsWithTheTimeDomainMarker) {
  const std::string text = Text();
  // With nothing more to say the frame's empty line comes straight after the parts.
  EXPECT_EQ(0u, text.find(TutorialOpening() + Line("") + Line("Frequency Domain Analysis of PLL", true)))
      << text;
  const std::size_t frequencyEnd = text.find(kFrequencyEnd);
  const std::size_t transient = text.find(Line("Transient Analysis of PLL\n", true));
  ASSERT_NE(std::string::npos, frequencyEnd);
  ASSERT_NE(std::string::npos, transient);
  // The whole frequency section must be closed before the transient heading appears. Both
  // positions were checked against npos above, so this compares real places in the text.
  EXPECT_LT(frequencyEnd, transient);
  EXPECT_TRUE(EndsWith(text, kTimeEnd + "}\n")) << text;
  // The transient section sits between its heading and its end marker.
  EXPECT_LT(transient, text.find("Power up transient"));
}

TEST_F(ReportText, WithoutTheTimeDomainTheFrequencyMarkerEndsTheDocument) {
  Time()->enabled = 0;
  const std::string text = Text();
  // The closing brace of the document group must follow the frequency marker directly, with
  // nothing of the time domain between them.
  EXPECT_TRUE(EndsWith(text, kFrequencyEnd + "}\n")) << text;
  EXPECT_EQ(std::string::npos, text.find("Transient"));
}

TEST_F(ReportText, RestrictedChipNoticeFollowsTheTitle) {
  report->options.ndaRequired = 1;
  const std::string text = Text();
  // The notice stands between the title's empty line and the first part. \fs counts half points,
  // so 44 is 22 points. The closing \cf0 and \ql put colour and alignment back, without which the
  // part lines would stay red and centred.
  EXPECT_EQ(0u, text.find(kHeader + Line("Tutorial analysed at Sun Dec 27 03:27:11 2026", true) +
                          Line("", true) + "\\pard\\b\\fs44 \\cf1 \\qc NDA Required \\par\\cf0 \\ql \n" +
                          Line("PLL Chip is KSX5331")))
      << text;
  // Read back: the notice is its own centred, light red, 22-point bold paragraph after the title's.
  RichTextDocument document;
  ASSERT_TRUE(RichTextReader().Read(text, document));
  // Five paragraphs are needed for the indexes below: 0 is the header's empty one, 1 the title, 2
  // the empty line, 3 the notice and 4 the chip line.
  ASSERT_GE(document.paragraphs.size(), 5u);
  ASSERT_GE(document.colours.size(), 2u);
  // Colours read back as 0x00BBGGRR, so red 255, green 155 and blue 155 give FF in the lowest byte
  // and 9B in the two above. Entry 0 is the table's empty default, which makes this one \cf1.
  EXPECT_EQ(0x009B9BFFu, document.colours[1]);
  const RichTextParagraph& notice = document.paragraphs[3];
  EXPECT_EQ(" ", document.paragraphs[2].Text());
  EXPECT_EQ("NDA Required", notice.Text().substr(0, 12));
  EXPECT_EQ(RichTextParagraph::kCentre, notice.alignment);
  ASSERT_FALSE(notice.runs.empty());
  EXPECT_EQ(1, notice.runs.back().colour);
  EXPECT_EQ(44, notice.runs.back().halfPoints);
  EXPECT_TRUE(notice.runs.back().bold);
  EXPECT_EQ(RichTextParagraph::kLeft, document.paragraphs[4].alignment);
  EXPECT_EQ("PLL Chip is KSX5331 ", document.paragraphs[4].Text());
  // Without the flag there is no notice.
  report->options.ndaRequired = 0;
  EXPECT_EQ(std::string::npos, Text().find("NDA Required"));
}

TEST_F(ReportText, DataTextsCannotBreakOutOfTheirLines) {
  // Holds what could end the group, open a new one, start a paragraph or switch bold off, and a
  // byte above ASCII that has to be written as a hex escape.
  const std::string hostile = "X}{\\par\\b0 Y\xE4";
  world.system.documentTitle = hostile;
  world.system.GetVCO()->vcoChoice.SetSelectionText(hostile.c_str(), 0);
  world.system.GetFullChip()->notes = hostile;
  // The prescaler text is written as a line of its own after the chip's notes. Left in place, it
  // would push the VCO line away from paragraph 5, where it is expected below.
  world.system.GetFullChip()->prescalerSettingText.clear();
  const std::string text = Text();
  // Each brace and backslash gets a backslash in front, and the byte E4 becomes \'e4. The letters
  // of \par and \b0 stay, now as plain text.
  const std::string escaped = "X\\}\\{\\\\par\\\\b0 Y\\'e4";
  EXPECT_NE(std::string::npos, text.find(Line(escaped + " analysed at Sun Dec 27 03:27:11 2026", true)))
      << text;
  EXPECT_NE(std::string::npos, text.find(Line("VCO is " + escaped))) << text;
  EXPECT_NE(std::string::npos, text.find(Line("Notes: " + escaped))) << text;
  // Read back, each text is whole, in its own paragraph, and the title stays bold.
  RichTextDocument document;
  ASSERT_TRUE(RichTextReader().Read(text, document));
  std::vector<std::string> texts;
  for (const RichTextParagraph& p : document.paragraphs) texts.push_back(p.Text());
  const std::string shown = "X}{\\par\\b0 Y\xE4";
  ASSERT_GE(texts.size(), 6u);
  // Every line ends with the blank before its paragraph mark.
  EXPECT_EQ(shown + " analysed at Sun Dec 27 03:27:11 2026 ", texts[1]);
  // Had the \b0 inside the title been taken as a control word, the runs after it would no longer
  // be bold.
  for (const RichTextRun& run : document.paragraphs[1].runs) EXPECT_TRUE(run.bold);
  EXPECT_EQ("PLL Chip is KSX5331 ", texts[3]);
  EXPECT_EQ("Notes: " + shown + " ", texts[4]);
  EXPECT_EQ("VCO is " + shown + " ", texts[5]);
}

// Notes typed with carriage-return line ends give one paragraph a line, with no carriage return left
// in them to break the shown paragraph again.
TEST_F(ReportText, NotesWithCarriageReturnLineEndsGiveOneParagraphALine) {
  world.system.GetFullChip()->notes = "first\r\nsecond";
  world.system.GetFullChip()->prescalerSettingText.clear();
  const std::string text = Text();
  // Only the first line carries the "Notes: " label. The second follows as a full line with its
  // own font words, and the \r is gone from both.
  EXPECT_NE(std::string::npos, text.find(Line("Notes: first") + Line("second"))) << text;
  RichTextDocument document;
  ASSERT_TRUE(RichTextReader().Read(text, document));
  ASSERT_GE(document.paragraphs.size(), 6u);
  EXPECT_EQ("PLL Chip is KSX5331 ", document.paragraphs[3].Text());
  EXPECT_EQ("Notes: first ", document.paragraphs[4].Text());
  EXPECT_EQ("second ", document.paragraphs[5].Text());
}

TEST_F(ReportText, NotesOfEachPartAndTheLocalOscillatorLine) {
  PLLManager& s = world.system;
  s.GetFullChip()->notes = "first";
  s.GetFullChip()->prescalerSettingText = "second";
  s.GetVCO()->notes = "tuned low";
  s.GetReference()->notes = "reference note";
  // The local oscillator's line depends on a translation loop being present in the specifications,
  // so its model name alone would not show.
  s.GetSpecifications()->translationLoop = std::make_unique<TranslationLoopConfig>();
  s.GetLocalOscillator()->model.SetSelectionText("LO-1", 0);
  OpAmpData opAmp;
  // The record is filled from the part before the notes are changed, so applying it hands back the
  // part's own values along with the new text.
  s.GetOpAmp()->FillRecord(opAmp);
  opAmp.Notes = "rail to rail";
  s.GetOpAmp()->ApplyRecord(opAmp);
  const std::string text = Text();
  // The reference's notes come after the local oscillator's line.
  EXPECT_NE(std::string::npos,
            text.find(Line("PLL Chip is KSX5331") + Line("Notes: first") + Line("second") +
                      Line("VCO is custom") + Line("Notes: tuned low") + Line("Reference is custom") +
                      Line("Local Oscillator is LO-1") + Line("Notes: reference note") +
                      Line("OpAmp is ideal") + Line("Notes: rail to rail") + Line("") +
                      Line("Frequency Domain Analysis of PLL", true)))
      << text;
  // Without a translation loop there is no local oscillator line.
  s.GetSpecifications()->translationLoop.reset();
  EXPECT_EQ(std::string::npos, Text().find("Local Oscillator is"));
}

TEST_F(ReportText, ExactFrequencyLineNamesTheCountByMode) {
  PLLSpecifications& specs = *world.system.GetSpecifications();
  specs.exactFrequency = 25e3;
  specs.exactModulus = 40;
  // The mode chooses the label alone: spacing 25e3 shows as 25kHz and the count as 40 in both
  // rounds.
  for (const auto& [mode, label] : {std::pair{1, "MOD2"}, std::pair{2, "Num Ch / Fpd"}}) {
    specs.exactFrequencyMode = mode;
    const std::string text = Text();
    EXPECT_NE(std::string::npos,
              text.find(Line("OpAmp is ideal") +
                        Line(std::string("Exact Frequency Mode, VCO channel spacing:  25kHz   ") + label +
                             " = 40") +
                        Line("")))
        << text;
  }
}

TEST_F(ReportText, FrequencyPlanThenPrescalerThenLoopFilterNote) {
  PLLSpecifications& specs = *world.system.GetSpecifications();
  specs.vcoDividerMode = PLLSpecifications::kDividerInside;
  specs.vcoDivider = 4;
  // These two give the prescaler line its numbers: the ratio 2 shows as "/2" and the limit of 50e6
  // as "50MHz".
  specs.vcoPrescalerRatio = 2;
  specs.vcoPrescalerMaxFrequency = 50e6;
  LoopFilter* filter = world.system.GetLoopFilterManager()->GetFilter();
  ASSERT_NE(nullptr, filter);
  // The getter returns a reference, so this assignment changes the filter's own note. The two
  // flags are combined, and each adds its own sentence: one with the frequency, where 114.0175e6
  // shows as 114.02MHz, and one for the average Kv.
  filter->GetDesignKvNote() =
      DesignKvNote{DesignKvNote::kOneFrequency | DesignKvNote::kAverageKv, 12e6, 114.0175e6};
  report->results.loopFilterDesignNote = 1;
  // The whole VCO range, 400 to 520 MHz behind the divider of 4, lies above 50 MHz.
  const std::string block =
      Line("OpAmp is ideal") + Line("") + Line("VCO Divider Inside Loop: division ratio = 4") +
      Line("Fixed prescaler of /2 must be used as VCO Frequency > 50MHz") + Line("") +
      Line("Loop Filter designed at a VCO frequency of 114.02MHz with a Kv of 12.0MHz/V") + Line("") +
      Line("Loop Filter designed using an average Kv of 12.0MHz/V") + Line("") +
      Line("Frequency Domain Analysis of PLL", true);
  const std::string text = Text();
  EXPECT_NE(std::string::npos, text.find(block)) << text;
  // The note is written only while the design step says the filter was designed.
  report->results.loopFilterDesignNote = 0;
  EXPECT_EQ(std::string::npos, Text().find("Loop Filter designed"));
}

TEST_F(ReportText, TranslationLoopTakesThePlaceOfTheDividerText) {
  PLLSpecifications& specs = *world.system.GetSpecifications();
  specs.vcoDividerMode = PLLSpecifications::kDividerOutside;
  // An outside divider with a ratio is set on purpose, so that there is a divider text for the
  // translation loop to displace.
  specs.vcoDivider = 4;
  specs.translationLoop = std::make_unique<TranslationLoopConfig>();
  specs.translationLoop->SetModeOnly(4);
  for (const double divider : {8.0, 4.0}) {
    VCOplusDivider::Band band;
    // The two bands meet: the divider 8 covers 80 to 160 MHz and the divider 4 covers 40 to 80
    // MHz.
    band.outputPart = Interval(divider * 10e6, divider * 20e6);
    band.divider = divider;
    band.used = true;
    specs.translationLoop->dividerPlan.bands.Resize(specs.translationLoop->dividerPlan.bands.n + 1, band);
  }
  const std::string text = Text();
  EXPECT_NE(std::string::npos,
            text.find(Line("OpAmp is ideal") +
                      Line("Translation Loop - VCO Divider is outside loop and set as follows:")))
      << text;
  // The search is case-sensitive and the translation loop's heading says "is outside loop", so
  // that heading cannot match here by accident.
  EXPECT_EQ(std::string::npos, text.find("VCO Divider Outside Loop"));
}

TEST_F(ReportText, RecalculationStreamsIntoTheReportPageAndKeepsItsPlace) {
  YARichEditDoc reportPage;
  RecordingView view;
  reportPage.SetView(&view);
  view.firstLine = 7;
  // This is enough to connect the page, as the report's hook looks at the fixture's pointer when
  // it is called.
  page = &reportPage;
  report->ConnectDataSources(nullptr, Time());
  world.system.RecalcAll(0);
  ASSERT_FALSE(reportPage.Content().Empty());
  EXPECT_EQ("Tutorial analysed at Sun Dec 27 03:27:11 2026 ", reportPage.Content().paragraphs[1].Text());
  EXPECT_EQ(7, view.firstLine);
  EXPECT_EQ(1, view.scrolls);
  // From the top nothing needs scrolling.
  view.firstLine = 0;
  world.system.RecalcAll(0);
  EXPECT_EQ(1, view.scrolls);
  // Without a page the text is built and dropped.
  page = nullptr;
  // The hook now returns null, and the calculation has to come through without a page to stream
  // to. The page being cleared first also means the fixture keeps no pointer to this test's local
  // page.
  report->Calculate(nullptr, 0);
}

TEST(ReportTextSystem, WithoutATimeSimulationThereIsNoTransient) {
  PLLManagerParts parts;
  // No clock and no page are hooked in, which is enough here because the text is written directly
  // with a given time. The time simulation's factory is left unset.
  parts.report = MakeReportPart(ReportTextHooks{});
  SystemWorld world(std::move(parts));
  EXPECT_EQ(0, world.system.IsTimeDomainEnabled());
  auto* report = dynamic_cast<PLLReport*>(world.system.FindChild(PLLReport::kName));
  ASSERT_NE(nullptr, report);
  // The cast turns the report into the base pointer the system hands out, so the comparison shows
  // that the system's sink is this very report and not a second object.
  EXPECT_EQ(static_cast<ReportFigureSink*>(report), world.system.GetReportSink());
  RichTextReport out(RichTextReport::kGrowth);
  WriteReportText(out, *report, world.system, Sunday());
  EXPECT_TRUE(EndsWith(out.Text(), kFrequencyEnd + "}\n")) << out.Text();
}

TEST(ReportTextSystem, TheTimeSimulationsSwitchDecidesTheTransientSection) {
  PLLManagerParts parts;
  parts.timeSimulation = MakeSystemTimeSimulation;
  parts.report = MakeReportPart(ReportTextHooks{});
  SystemWorld world(std::move(parts));
  auto* report = dynamic_cast<PLLReport*>(world.system.FindChild(PLLReport::kName));
  ASSERT_NE(nullptr, report);
  // Going back to 1 after 0 shows that switching the section off does not lose it for later
  // reports.
  for (const int on : {1, 0, 1}) {
    SCOPED_TRACE(on);
    world.system.EnableTimeDomain(on);
    EXPECT_EQ(on, world.system.IsTimeDomainEnabled());
    RichTextReport out(RichTextReport::kGrowth);
    WriteReportText(out, *report, world.system, Sunday());
    // Comparing two truth values checks both directions at once: the heading must be there when on
    // is 1 and must be missing when it is 0.
    EXPECT_EQ(on == 1, out.Text().find("Transient Analysis of PLL") != std::string::npos);
  }
}

// The full System writes its report onto the page at every recalculation, with the analyses'
// figures in the result sections.
TEST(ReportTextFullSystem, ARecalculationPutsTheWholeReportOnThePage) {
  ShippedDataHost libraries;
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scopedBoxes{boxes};
  RegisterLoopFilterTypes();
  CYAWorkbookDoc doc{"Workbook"};
  YATextMessageLog log;
  doc.GetRecalcManager()->SetErrorSink(&log);
  doc.GetRecalcManager()->autoRecalc = 0;
  // Declared before the system because the hook keeps its address. The system is destroyed first,
  // so the hook never outlives the page.
  YARichEditDoc page;
  ReportTextHooks hooks;
  hooks.clock = Sunday;
  hooks.reportPage = [&page] { return &page; };
  std::unique_ptr<PLLManager> system = MakeFullSystem("System", &doc, hooks);
  system->documentTitle = "Tutorial";
  PLLContext design;
  design.SetTutorialDesign();
  // Both reset flags have to be in the design before ApplyContext receives it below.
  design.SetResetLoopFilter(1);
  design.SetResetOtherParameters(1);
  system->ApplyContext(&design);
  doc.GetRecalcManager()->Recalc(1);
  ASSERT_EQ(std::string::npos, log.Text().find("Error")) << log.Text();

  // Taken from the page and not from a report buffer, so the text has passed through streaming and
  // the reader, and the pieces searched for carry no control words.
  const std::string text = page.Content().PlainText();
  const auto at = [&text](const char* piece) { return text.find(piece); };
  ASSERT_NE(std::string::npos, at("Tutorial analysed at Sun Dec 27 03:27:11 2026")) << text;
  // The analysis frequency the frequency analysis chose, in the report's own 2..5 digits.
  ValueWithUnits analysed(system->GetAnalysisFrequency());
  analysed.SetAutoDigits(2, 5);
  // The expected line is built from the frequency the system reports, so the test does not depend
  // on which frequency the analysis picks, only on the report naming the same one.
  const std::string analysisLine = std::string("Analysis at PLL output frequency of ") + analysed.Text();
  EXPECT_GT(system->GetAnalysisFrequency(), 0);
  const std::size_t chip = at("PLL Chip is KSX5331"), frequency = at(analysisLine.c_str()),
                    frequencyEnd = at("End of Frequency Domain Results"),
                    transient = at("Transient Analysis of PLL"), timeEnd = at("End of Time Domain Results");
  // A piece that is not found gives npos, the largest value, so being less than another position
  // also proves the left piece is present. The last piece of a chain needs its own check against
  // npos.
  EXPECT_LT(chip, frequency) << text;
  EXPECT_LT(frequency, frequencyEnd);
  EXPECT_NE(std::string::npos, frequencyEnd);
  // The tutorial runs its frequency-change transient.
  ASSERT_EQ(1, system->IsTimeDomainEnabled());
  EXPECT_LT(frequencyEnd, transient);
  EXPECT_LT(transient, at("Frequency change from 100MHz to 130MHz"));
  EXPECT_LT(transient, timeEnd);
  EXPECT_NE(std::string::npos, timeEnd);
}

}  // namespace
