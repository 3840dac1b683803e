// Tests of the system manager with its real analysis-layer parts, its menu commands and the hooks the
// document, the schematic and the GUI install.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/AuxiliaryOutputs.h"
#include "analysis/FrequencyAnalysis.h"
#include "analysis/LoopSchematic.h"
#include "analysis/PLLManager.h"
#include "analysis/PLLSweepAnalysis.h"
#include "analysis/SystemDialogs.h"
#include "analysis/SystemFrequencyHost.h"
#include "dataflow/EdListRow.h"
#include "dataflow/EdListRows.h"
#include "dataflow/YARecalcManager.h"
#include "design/ChipType.h"
#include "design/DividerSettings.h"
#include "design/LoopFilterType.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/PLLSpecifications.h"
#include "design/TranslationLoopConfig.h"
#include "foundation/SimpleIniFile.h"
#include "library/VCOLibManager.h"
#include "loopfilter/LoopFilter.h"
#include "loopfilter/LoopFilterManager.h"
#include "loopfilter/LoopFilterViews.h"
#include "models/ChipProgrammingRecord.h"
#include "models/PLLSimpleSynthChip.h"
#include "models/PLLSynthChip.h"
#include "models/SchematicValueViews.h"
#include "platform/core/Archive.h"
#include "platform/core/RecordingSinks.h"
#include "tests/analysis/HeadlessSystem.h"
#include "tests/analysis/RecordingReportSink.h"

namespace {

// The tutorial's figures: 100 to 130 MHz on a 25 kHz grid from a 10 MHz reference (R = 400).
constexpr double kMinOutput = 100e6, kMaxOutput = 130e6, kSpacing = 25e3, kReference = 10e6;

// The report lives in the layer above; the sheet only needs to be bound to it.
class ReportStandIn : public YAResultsSource {
 public:
  explicit ReportStandIn(PLLManager& system) : YAResultsSource("Report", &system) {}
};

// The analysis-layer parts the document gives every System.
PLLManagerParts AnalysisParts() {
  PLLManagerParts parts;
  parts.frequencyAnalysis = MakeSystemFrequencyAnalysis;
  parts.auxOutputs = MakeSystemAuxiliaryOutputs;
  parts.sweep = [](PLLManager& m) -> YAResultsSource* { return new PLLSweepAnalysis("Sweep", &m, &m); };
  parts.report = [](PLLManager& m) -> YAResultsSource* { return new ReportStandIn(m); };
  return parts;
}

// A System with its analysis parts that has taken the tutorial design as the wizard hands it over.
class SystemCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = platform::SetMessageSink(&boxes);
    design.SetTutorialDesign();
    design.loopFilterType = FindLoopFilterType("CPA_AmpCPP");
    design.SetResetLoopFilter(1);
    world.system.ApplyContext(&design);
    world.system.SetReportSink(&report);
    fa = world.system.GetFrequencyAnalysis();
    sweep = dynamic_cast<PLLSweepAnalysis*>(world.system.FindChild("Sweep"));
  }
  void TearDown() override { platform::SetMessageSink(previous); }

  platform::RecordingMessageSink boxes;
  platform::MessageSink* previous = nullptr;
  SystemWorld world{AnalysisParts()};
  PLLContext design;
  RecordingReportSink report;
  FrequencyAnalysis* fa = nullptr;
  PLLSweepAnalysis* sweep = nullptr;
};

TEST_F(SystemCommands, AnalysisQueriesComeFromTheFrequencyAnalysis) {
  ASSERT_NE(nullptr, fa);
  EXPECT_EQ(fa->GetSettingsSource(), world.system.GetAnalysisSettingsSource());
  // Moved inside the output range, the operating point is the analysis's own.
  ASSERT_EQ(1, fa->SetAnalysisFrequency(120e6));
  EXPECT_EQ(120e6, world.system.GetAnalysisFrequency());
  DividerSettings s;
  world.system.GetAnalysisDividerSettings(&s);
  EXPECT_EQ(fa->GetDividerSettings().outputFrequency, s.outputFrequency);
  EXPECT_EQ(fa->GetDividerSettings().totalN, s.totalN);
}

TEST(PLLManagerWithoutAnalysis, TheDesignFrequencyIsTheOperatingPoint) {
  SystemWorld world;
  PLLContext design;
  design.SetTutorialDesign();
  world.system.GetSpecifications()->ApplyContext(design);
  EXPECT_EQ(nullptr, world.system.GetAnalysisSettingsSource());
  EXPECT_NEAR(std::sqrt(kMinOutput * kMaxOutput), world.system.GetAnalysisFrequency(), kSpacing);
  EXPECT_EQ(0, world.system.IsJitterSweepEnabled());
  EXPECT_EQ(0, world.system.IsTimeDomainEnabled());
  EXPECT_FALSE(world.system.HasAuxOutputs());
  EXPECT_EQ(1, world.system.IsMainOutputEnabled());
}

TEST_F(SystemCommands, TheDesignReachesTheAnalysisAndTheAuxiliaryOutputs) {
  ASSERT_NE(nullptr, fa);
  // The analysis snaps the record's operating point into the output range.
  EXPECT_TRUE(world.system.GetSpecifications()->IsInOutputRange(fa->GetAnalysisFrequency()));
  PLLContext back;
  world.system.FillContext(&back);
  EXPECT_EQ(fa->GetAnalysisFrequency(), back.analysisFrequency);
  // The tutorial's chip has no second output.
  AuxiliaryOutputs* aux = world.system.GetAuxiliaryOutputs();
  ASSERT_NE(nullptr, aux);
  EXPECT_FALSE(world.system.HasAuxOutputs());
  EXPECT_EQ(0, world.system.GetAuxOutputDividerN());
  aux->output1Name = "RFoutA";
  aux->output2Name = "RFoutB";
  EXPECT_EQ("RFoutA", world.system.GetAuxOutputName(1));
  EXPECT_EQ("RFoutB", world.system.GetOutputName(2));
  EXPECT_EQ("", world.system.GetAuxOutputName(3));
}

TEST_F(SystemCommands, TheDocumentBodyCarriesTheAnalysisItem) {
  ASSERT_NE(nullptr, fa);
  fa->minFreq.SetValue(20, 0);
  fa->pointsPerDecade.SetValue(37, 0);
  platform::Archive out = platform::Archive::ForStoring("design.pll");
  world.system.Serialize(out);
  SystemWorld again(AnalysisParts());
  platform::Archive in = platform::Archive::FromBytes(out.Bytes(), "design.pll");
  again.system.Serialize(in);
  FrequencyAnalysis* read = again.system.GetFrequencyAnalysis();
  ASSERT_NE(nullptr, read);
  EXPECT_EQ(20, read->minFreq.Value());
  EXPECT_EQ(37, read->pointsPerDecade.Value());
  EXPECT_TRUE(in.AtEnd());
}

TEST_F(SystemCommands, ATranslationLoopMovesTheAnalysisToItsDesignFrequency) {
  ASSERT_NE(nullptr, fa);
  PLLContext loop;
  loop.SetTutorialDesign();
  loop.loopFilterType = FindLoopFilterType("CPA_AmpCPP");
  loop.SetTranslationLoopMode(1);
  ASSERT_NE(nullptr, loop.GetTranslationLoopConfig());
  DividerSettings s;
  const double f = loop.GetTranslationLoopConfig()->GetDesignOutputFrequency(&s);
  loop.minOutputFrequency = f - 1e6;
  loop.maxOutputFrequency = f + 1e6;
  world.system.ApplyContext(&loop);
  EXPECT_EQ(f, fa->GetAnalysisFrequency());
  EXPECT_EQ(f, world.system.GetAnalysisFrequency());
}

TEST_F(SystemCommands, TheSweepIsSwitchedThroughTheManager) {
  ASSERT_NE(nullptr, sweep);
  world.system.SetJitterSweepEnabled(0);
  EXPECT_FALSE(sweep->IsEnabled());
  EXPECT_EQ(0, world.system.IsJitterSweepEnabled());
  world.system.SetJitterSweepEnabled(1);
  EXPECT_TRUE(sweep->IsEnabled());
  EXPECT_EQ(1, world.system.IsJitterSweepEnabled());
}

TEST_F(SystemCommands, ParameterRowsOfThePartsComeInTheirPlaces) {
  EdListRows rows;
  world.system.AttachParameterList(&rows, 0);
  std::vector<std::string> groups;
  bool components = false;
  for (EdListRow* row : rows.GetChildren(world.system.GetGroupRow()->id)) {
    // The specifications' own rows come first.
    components = components || row->GetText() == "Reference";
    if (!components) continue;
    groups.push_back(row->GetText());
  }
  // The auxiliary outputs after both chips; the frequency analysis and the sweep after the lock detector.
  EXPECT_EQ(
      (std::vector<std::string>{"Reference", "Local Osc", "VCO", "Prescaler", "Chip", "Chip",
                                "Auxiliary Outputs", "Loop Filter", "Lock Detect", "FreqDomain", "Sweep"}),
      groups);
}

// A posted command 32770 wakes the sweep only with code 3 and only while it waits for its sheet.
struct PostedCase {
  int state;
  int code;
  bool queued;
};

class PostedCommand : public SystemCommands, public ::testing::WithParamInterface<PostedCase> {};

TEST_P(PostedCommand, WakesAWaitingSweep) {
  ASSERT_NE(nullptr, sweep);
  YARecalcManager* run = world.doc.GetRecalcManager();
  run->Recalc(1);
  ASSERT_FALSE(run->IsQueued(sweep));
  sweep->requestState = GetParam().state;
  world.system.HandlePostedCommand(GetParam().code);
  EXPECT_EQ(GetParam().queued, run->IsQueued(sweep));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Codes, PostedCommand, ::testing::Values(
    PostedCase{PLLSweepAnalysis::kWaitingForSheet, 3, true},
    PostedCase{PLLSweepAnalysis::kWaitingForSheet, 2, false},
    PostedCase{PLLSweepAnalysis::kIdle, 3, false},
    PostedCase{PLLSweepAnalysis::kRunPosted, 3, false}));
// clang-format on

// ---- Report options.

struct SheetCase {
  int pllType;  // 1 fractional-N
  bool ok;
};

// Counts the recalculation passes that reach it, valid or not.
class PassCounter : public YADataSource {
 public:
  explicit PassCounter(YAWorkbookDocObject* doc) : YADataSource(doc) {}
  int ValidateInputs(int) override {
    ++passes;
    return 1;
  }
  void Calculate(YARecalcManager*, int) override {}
  int passes = 0;
};

class ReportOptions : public SystemCommands, public ::testing::WithParamInterface<SheetCase> {
 protected:
  void TearDown() override {
    ReportOptionsSheet::SetRunner(nullptr);
    SystemCommands::TearDown();
  }
};

TEST_P(ReportOptions, ShowsTheFivePagesAndRecalculatesOnOk) {
  const SheetCase c = GetParam();
  world.system.GetSpecifications()->pllType = c.pllType;
  world.doc.SetModifiedFlag(false);
  std::vector<std::string> pages;
  bool fractional = false, apply = true;
  YAResultsSource* bound = nullptr;
  ReportOptionsSheet::SetRunner([&](ReportOptionsSheet& sheet) {
    pages = sheet.Pages();
    fractional = sheet.EnablesFractionalSpurOption();
    apply = sheet.HasApplyButton();
    bound = sheet.GetReport();
    return c.ok;
  });
  PassCounter counter(&world.doc);
  EXPECT_EQ(c.ok, world.system.ShowReportOptions());
  EXPECT_EQ((std::vector<std::string>{"Phase Noise", "Phase Jitter", "FM Mod", "ACR/ACI", "Lock Times"}),
            pages);
  EXPECT_EQ(c.pllType == 1, fractional);
  EXPECT_FALSE(apply);
  ASSERT_NE(nullptr, world.system.FindChild("Report"));
  EXPECT_EQ(world.system.FindChild("Report"), bound);
  // Only OK recalculates everything and marks the document.
  EXPECT_EQ(c.ok, counter.passes > 0);
  EXPECT_EQ(c.ok, world.doc.IsModified());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Answers, ReportOptions, ::testing::Values(
    SheetCase{0, true},
    SheetCase{1, true},
    SheetCase{1, false}));
// clang-format on

TEST_F(SystemCommands, WithoutASheetRunnerReportOptionsChangeNothing) {
  world.doc.SetModifiedFlag(false);
  EXPECT_FALSE(world.system.ShowReportOptions());
  EXPECT_FALSE(world.doc.IsModified());
}

// ---- Chip programming.

class ProgrammingAssistantTest : public SystemCommands {
 protected:
  void SetUp() override {
    SystemCommands::SetUp();
    ProgrammingAssistant::SetRunner([this](const ProgrammingAssistantValues& v) { shown.push_back(v); });
  }
  void TearDown() override {
    ProgrammingAssistant::SetRunner(nullptr);
    SystemCommands::TearDown();
  }
  std::vector<ProgrammingAssistantValues> shown;
};

TEST_F(ProgrammingAssistantTest, GetsTheTutorialsPlan) {
  ASSERT_EQ(1, fa->SetAnalysisFrequency(114.0123e6));
  world.system.ShowProgrammingAssistant();
  ASSERT_EQ(1u, shown.size());
  const ProgrammingAssistantValues& v = shown[0];
  EXPECT_EQ(world.system.GetSpecifications(), v.specifications);
  EXPECT_EQ(kReference / 400, v.pdFrequency);
  EXPECT_EQ(kReference, v.referenceFrequency);
  EXPECT_FALSE(v.translationLoop);
  EXPECT_FALSE(v.fractionalN);
  EXPECT_EQ(0, v.modulus);
  EXPECT_EQ(16, v.prescalerP);  // the chip's 16/17 prescaler
  // 114.0123 MHz / 25 kHz = 4560.49: channel 4560.
  EXPECT_NEAR(4560 * kSpacing, v.analysisFrequency, 1e-3);
  EXPECT_EQ(kMaxOutput, v.maxOutputFrequency);
  EXPECT_EQ(kMinOutput, v.minOutputFrequency);
  EXPECT_EQ(1.0, v.feedbackPrescale);
  EXPECT_EQ(1, v.feedbackPrescaleInteger);
  EXPECT_EQ(1, v.outsideDivider);
  EXPECT_EQ(1, v.insideDivider);
}

// A design that doubles its reference tells the assistant so, and what the chip's record says of the
// doubler and the divide-by-2 goes with it, so that R is worked out as the chip divides.
TEST_F(ProgrammingAssistantTest, TheReferenceDoublerAndDivideBy2ReachTheAssistant) {
  PLLSpecifications& spec = *world.system.GetSpecifications();
  spec.refDoublerAvailable = 1;
  spec.refDoubler.SelectIndex(1, 0);
  ChipProgrammingRecord record;
  world.system.FillProgramDetails(record);
  ASSERT_EQ(1, record.referenceDoubler);
  world.system.ShowProgrammingAssistant();
  ASSERT_EQ(1u, shown.size());
  EXPECT_TRUE(shown[0].doublerUsed);
  EXPECT_EQ(record.doublerAvailable != 0, shown[0].doublerPresent);
  EXPECT_EQ(record.divide2Available != 0, shown[0].divideBy2Present);
  EXPECT_EQ(record.useDivide2 != 0, shown[0].divideBy2Used);
}

// A fractional-N plan with a VCO divider: the moduli and the divider's place reach the assistant.
struct PlanCase {
  std::uint32_t dividerMode;
  int outside, inside;  // the dividers the assistant is told
};

class FractionalPlan : public ProgrammingAssistantTest, public ::testing::WithParamInterface<PlanCase> {};

TEST_P(FractionalPlan, HandsOverTheModuliAndTheDividers) {
  const PlanCase& c = GetParam();
  PLLSpecifications& spec = *world.system.GetSpecifications();
  spec.pllType = 1;
  spec.modulus.SetValue(1000, 0);
  spec.modulus2.SetValue(7, 0);
  spec.frequencyOptions |= PLLSpecifications::kSecondModulus;
  spec.vcoDividerMode = c.dividerMode;
  spec.vcoDivider = 4;
  spec.feedbackPathDivider = 2;
  world.system.ShowProgrammingAssistant();
  ASSERT_EQ(1u, shown.size());
  const ProgrammingAssistantValues& v = shown[0];
  // The full model's family, known from the tutorial chip's part number.
  ChipType family;
  ASSERT_TRUE(family.SetFromPartName("KSX5331"));
  EXPECT_EQ(family.GetCode(), v.chipType);
  EXPECT_TRUE(v.fractionalN);
  EXPECT_EQ(1000, v.modulus);
  EXPECT_EQ(7, v.modulus2);
  EXPECT_TRUE(v.secondModulus);
  EXPECT_EQ(c.dividerMode, v.vcoDividerMode);
  EXPECT_EQ(c.outside, v.outsideDivider);
  EXPECT_EQ(c.inside, v.insideDivider);
  // No fixed or external prescaler: only the feedback path's own divide-by-2.
  EXPECT_EQ(2.0, v.feedbackPrescale);
  EXPECT_EQ(2, v.feedbackPrescaleInteger);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Dividers, FractionalPlan, ::testing::Values(
    PlanCase{PLLSpecifications::kDividerOutside, 4, 1},
    PlanCase{PLLSpecifications::kDividerInside, 1, 4}));
// clang-format on

TEST_F(ProgrammingAssistantTest, ATranslationLoopShowsNothing) {
  world.system.SetFlags(world.system.GetFlags() | PLLManager::kTranslationLoop);
  world.system.ShowProgrammingAssistant();
  EXPECT_TRUE(shown.empty());
}

TEST_F(SystemCommands, ProgrammingRecordTakesThePlanAndTheReference) {
  ChipProgrammingRecord record;
  world.system.FillProgramDetails(record);
  EXPECT_EQ(kReference / 400, record.pdFrequency);
  EXPECT_EQ(kReference, record.referenceFrequency);
  EXPECT_EQ(0, record.referenceDoubler);
  // The chip's settings section divides the reference by what the record says: 10 MHz / 25 kHz.
  SimpleIniFile ini;
  world.system.WriteProgramSettings(ini);
  std::string text;
  ini.AppendText(text);
  EXPECT_NE(std::string::npos, text.find("RefDivider=400")) << text;
}

// The chip's settings writer asks the System for the auxiliary outputs' state; the keys below are
// those of a two-output part.
struct AuxKeysCase {
  bool enabled;    // the auxiliary "Output" choice
  int divide2;     // "Divide by 2" index: 0 off, 1 on
  const char* outB, *vcoDiv, *vcoDiv2;
};

class AuxOutputKeys : public SystemCommands, public ::testing::WithParamInterface<AuxKeysCase> {};

TEST_P(AuxOutputKeys, ReachTheChipsSettingsThroughTheSystem) {
  const AuxKeysCase& c = GetParam();
  AuxiliaryOutputs* aux = world.system.GetAuxiliaryOutputs();
  ASSERT_NE(nullptr, aux);
  world.system.GetFullChip()->FillChipModelList("KSX5126-9");
  aux->output1Name = "OUT_A";
  aux->output2Name = "OUT_B";
  aux->kind = 0;
  aux->dividerN.SetValue(4, 0);
  aux->divideBy2Present = 1;
  aux->divideBy2.SelectIndex(c.divide2, 0);
  aux->output.SelectIndex(c.enabled ? 1 : 0, 0);
  SimpleIniFile ini;
  world.system.WriteProgramSettings(ini);
  std::string text;
  ini.AppendText(text);
  auto value = [&text](const std::string& key) {
    const std::size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos) return std::string("(absent)");
    const std::size_t from = at + key.size() + 2;
    return text.substr(from, text.find_first_of("\r\n", from) - from);
  };
  EXPECT_EQ("1", value("OUT_A")) << text;
  EXPECT_EQ(c.outB, value("OUT_B"));
  EXPECT_EQ(c.vcoDiv, value("VCODiv"));
  EXPECT_EQ(c.vcoDiv2, value("VCODiv2"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Outputs, AuxOutputKeys, ::testing::Values(
    AuxKeysCase{true, 1, "1", "4", "1"},
    AuxKeysCase{true, 0, "1", "4", "0"},
    AuxKeysCase{false, 1, "0", "(absent)", "(absent)"}));
// clang-format on

// ---- Chip pages and the chip library.

// A System whose chip records name a notes page or none, or cannot be read at all.
class ScriptedChipSystem : public PLLManager {
 public:
  ScriptedChipSystem(YAWorkbookDocObject* doc, bool notes) : PLLManager("System", doc), notes_(notes) {}
  bool ReadChipData(const std::string& name, PLLChipData& out) override {
    if (!readable) return false;
    const bool read = PLLManager::ReadChipData(name, out);
    if (read) out.NotesFile = notes_ ? name + ".rtf" : std::string();
    return read;
  }
  bool readable = true;

 private:
  bool notes_;
};

struct PagesCase {
  bool notes;        // the record names a notes page
  bool readable;     // the record can be read
  const char* chip;  // the active chip's model
  std::vector<std::string> calls;
  const char* link;  // the chip link afterwards
};

class ChipPages : public ::testing::TestWithParam<PagesCase> {};

TEST_P(ChipPages, TellTheDocumentWhichNotesAndToolToShow) {
  const PagesCase& c = GetParam();
  ShippedDataHost libraries;
  CYAWorkbookDoc doc{"Workbook"};
  RegisterLoopFilterTypes();
  PLLContext design;
  design.SetTutorialDesign();
  std::string messages;
  ScriptedChipSystem system(&doc, c.notes);
  system.GetSpecifications()->ApplyContext(design);
  system.GetFullChip()->ApplyContext(design, messages);
  system.UpdateChipPages();
  ASSERT_EQ("quellin.example/ksx5331.pdf", system.GetChipWebPage());
  if (std::string(c.chip) != "KSX5331") {
    // The simple model names its chip freely.
    system.SelectChipModel(true);
    system.GetSimpleChip()->chipChoice.SetSelectionText(c.chip, 0);
  }
  ASSERT_EQ(c.chip, system.GetActiveChip()->GetModelName());
  system.readable = c.readable;
  std::vector<std::string> calls;
  system.showChipNotes = [&calls](const std::string& page) { calls.push_back("notes " + page); };
  system.findProgrammingTool = [&calls](const std::string& chip) { calls.push_back("tool " + chip); };
  system.UpdateChipPages();
  EXPECT_EQ(c.calls, calls);
  EXPECT_EQ(c.link, system.GetChipWebPage());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Chips, ChipPages, ::testing::Values(
    PagesCase{false, true, "KSX5331", {"notes ", "tool KSX5331"}, "quellin.example/ksx5331.pdf"},
    PagesCase{true, true, "KSX5331", {"notes KSX5331", "tool KSX5331"}, "quellin.example/ksx5331.pdf"},
    // An unreadable record has no notes and no data sheet: the old chip's link goes.
    PagesCase{true, false, "KSX5331", {"notes ", "tool KSX5331"}, ""},
    // A custom chip has no record: nothing is shown and the old link stays.
    PagesCase{true, true, "Custom", {}, "quellin.example/ksx5331.pdf"},
    PagesCase{true, true, "CUSTOM", {}, "quellin.example/ksx5331.pdf"},
    // Only the whole word counts: a chip the library does not list is looked up and has no record.
    PagesCase{true, true, "Customer", {"notes ", "tool Customer"}, ""}));
// clang-format on

// A restricted design reads its chips from the restricted libraries, an ordinary one from its own.
struct ReadCase {
  bool restricted;
  const char* chip;
  bool read;
};

class RestrictedRead : public SystemCommands, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(RestrictedRead, ChoosesTheLibraryByTheFlag) {
  const ReadCase& c = GetParam();
  world.system.SetFlags(c.restricted ? PLLManager::kRestrictedChip : 0);
  PLLChipData chip;
  EXPECT_EQ(c.read, world.system.ReadChipData(c.chip, chip));
  if (c.read) {
    EXPECT_EQ(c.chip, chip.modelName);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Chips, RestrictedRead, ::testing::Values(
    ReadCase{true, "TPL-9840E", true},
    ReadCase{false, "TPL-9840E", false},
    ReadCase{false, "KSX5331", true},
    ReadCase{true, "KSX5331", true}));  // not in the restricted index: the open library answers
// clang-format on

// ---- Schematic.

// The loop's picture: notes every value text asked of it and every design it is handed.
class RecordingSchematic : public LoopSchematic, public SchematicValueViews, public LoopFilterValueViews {
 public:
  SchematicValueViews* GetValueViews() override { return this; }
  LoopFilterValueViews* GetFilterViews() override { return this; }
  YAPLLSchematic* GetPicture() override { return nullptr; }
  void ApplyDesign(const PLLContext&) override { asked.push_back("design"); }
  ELStringView* GetReferenceValueView() override { return Note("reference"); }
  ELStringView* GetPrescalerValueView(const char*) override { return Note("prescaler"); }
  ELStringView* GetLockDetectValueView(const char*) override { return Note("lock detect"); }
  ELStringView* GetVCOValueView(const char*) override { return Note("vco"); }
  void ShowValueLabel(const char*, bool) override {}
  void SetLockDetectFilterVariant(int) override {}
  ELStringView* GetLoopFilterValueView(const char*, int) override { return Note("filter"); }

  // The parts asked, each once, in the order first asked.
  std::vector<std::string> Order() const {
    std::vector<std::string> order;
    for (const std::string& a : asked)
      if (a != "design" && (order.empty() || order.back() != a)) order.push_back(a);
    return order;
  }
  std::vector<std::string> asked;

 private:
  ELStringView* Note(const char* part) {
    asked.push_back(part);
    return nullptr;
  }
};

class Schematic : public SystemCommands {
 protected:
  void TearDown() override {
    PLLManager::SetSchematicMaker(nullptr);
    SystemCommands::TearDown();
  }
  RecordingSchematic picture;
};

TEST_F(Schematic, WithoutAMakerThereIsNoPictureAndBindingDoesNothing) {
  EXPECT_EQ(nullptr, world.system.CreateSchematic());
  EXPECT_EQ(nullptr, world.system.GetLoopSchematic());
  world.system.BindSchematic();
  world.system.UnbindSchematic();
  EXPECT_TRUE(picture.asked.empty());
}

TEST_F(Schematic, TheMadePictureIsRememberedAndBoundInTheComponentsOrder) {
  PLLManager* madeFor = nullptr;
  PLLManager::SetSchematicMaker([&](PLLManager& system) -> LoopSchematic* {
    madeFor = &system;
    return &picture;
  });
  EXPECT_EQ(&picture, world.system.CreateSchematic());
  EXPECT_EQ(&world.system, madeFor);
  EXPECT_EQ(&picture, world.system.GetLoopSchematic());
  EXPECT_EQ(static_cast<SchematicValueViews*>(&picture), world.system.GetSchematic());
  world.system.BindSchematic();
  // The tutorial's open-drain lock detector shows its parts; so does the prescaler's "divide by".
  const std::vector<std::string> order = {"lock detect", "filter", "vco", "reference", "prescaler"};
  EXPECT_EQ(order, picture.Order());
  picture.asked.clear();
  world.system.UnbindSchematic();
  EXPECT_EQ(order, picture.Order());
}

TEST_F(Schematic, ANewDesignGoesToThePictureAndTheTextsAreBoundAgain) {
  world.system.SetSchematic(&picture);
  EdListRows rows;
  world.system.AttachParameterList(&rows, 0);
  picture.asked.clear();
  PLLContext again;
  again.SetTutorialDesign();
  again.loopFilterType = FindLoopFilterType("CPA_AmpCPP");
  world.system.ApplyContext(&again);
  ASSERT_FALSE(picture.asked.empty());
  // Unbound before the design, which goes to the picture before any component takes it; bound after.
  const auto design = std::find(picture.asked.begin(), picture.asked.end(), "design");
  ASSERT_NE(picture.asked.end(), design);
  EXPECT_EQ("lock detect", picture.asked.front());
  EXPECT_EQ("prescaler", picture.asked.back());
  EXPECT_NE(picture.asked.begin(), design);
  EXPECT_NE(picture.asked.end() - 1, design);
  world.system.SetSchematic(nullptr);
  EXPECT_EQ(nullptr, world.system.GetSchematic());
}

}  // namespace

namespace {

// The shipped VCO and reference libraries, with the library editor's runs recorded instead of started.
class EditorHost : public ShippedDataHost {
 public:
  std::string GetAppPath(int kind) override {
    const std::string data = std::string(OSTREL_BINARY_DIR) + "/data/libraries/";
    if (kind == kVCOLibraryFolder) return data + "VCO/";
    if (kind == kReferenceLibraryFolder) return data + "Ref/";
    return ShippedDataHost::GetAppPath(kind);
  }
  bool RunProgram(const std::vector<std::string>& argv) override {
    runs.push_back(argv);
    return true;
  }
  std::vector<std::vector<std::string>> runs;
};

// The tutorial design with a VCO and a reference oscillator from the shipped libraries.
class LibraryModels : public SystemCommands {
 protected:
  void SetUp() override {
    SystemCommands::SetUp();
    PLLContext library;
    library.SetTutorialDesign();
    library.loopFilterType = FindLoopFilterType("CPA_AmpCPP");
    library.vcoKind = 0;
    library.vcoLibraryFile = "Halvard_VCO";
    library.vcoModelName = "HMV-1000A";
    // The wizard hands over the library's record with the choice.
    VCOLibManager vcoLibrary;
    ASSERT_TRUE(vcoLibrary.OpenByName("Halvard_VCO"));
    ASSERT_TRUE(vcoLibrary.LoadModel("HMV-1000A", *library.GetOrCreateLibraryVCOData(), 0));
    library.referenceKind = 0;
    library.referenceLibraryFile = "Orvane_Reference";
    library.referenceModelName = "OTX-10";
    world.system.ApplyContext(&library);
  }
  EditorHost editor;
};

TEST_F(LibraryModels, EditCommandsRunTheLibraryEditorOnTheModelsInUse) {
  ASSERT_TRUE(world.system.CanEditVCO());
  ASSERT_TRUE(world.system.CanEditReference());
  // The libraries stay unchanged, so nothing is read again.
  EXPECT_EQ(0, world.system.EditCurrentVCO());
  EXPECT_EQ(0, world.system.EditCurrentReference());
  ASSERT_EQ(2u, editor.runs.size());
  EXPECT_EQ(editor.GetAppPath(kVCOLibraryFolder) + "Halvard_VCO.lib", editor.runs[0].at(1));
  EXPECT_EQ("-mHMV-1000A", editor.runs[0].at(2));
  EXPECT_EQ(editor.GetAppPath(kReferenceLibraryFolder) + "Orvane_Reference.lib", editor.runs[1].at(1));
  EXPECT_EQ("-rOTX-10", editor.runs[1].at(2));
}

TEST_F(LibraryModels, TheVCOLinkComesFromItsLibraryRecord) {
  world.system.UpdateChipPages();
  EXPECT_EQ("halvard-microwave.example/hmv1000a", world.system.GetVCOWebPage());
}

TEST_F(LibraryModels, ACustomVCOTakesTheOldLinkAway) {
  world.system.UpdateChipPages();
  ASSERT_FALSE(world.system.GetVCOWebPage().empty());
  PLLContext custom;
  custom.SetTutorialDesign();
  custom.loopFilterType = FindLoopFilterType("CPA_AmpCPP");
  world.system.ApplyContext(&custom);
  world.system.UpdateChipPages();
  EXPECT_EQ("", world.system.GetVCOWebPage());
}

TEST_F(SystemCommands, CustomModelsOfferNoEditing) {
  EditorHost editor;
  EXPECT_FALSE(world.system.CanEditVCO());
  EXPECT_FALSE(world.system.CanEditReference());
  EXPECT_EQ(0, world.system.EditCurrentVCO());
  EXPECT_EQ(0, world.system.EditCurrentReference());
  EXPECT_TRUE(editor.runs.empty());
}

}  // namespace
