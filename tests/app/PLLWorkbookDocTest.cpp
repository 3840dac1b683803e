// The design document: the sheets of a new design, the chip page, the ".pll" file read back into a fresh
// document, refused files, notes and the restricted mark, against stand-in windows.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "analysis/PLLManager.h"
#include "app/AppFolders.h"
#include "app/PLLWorkbookDoc.h"
#include "app/PLLWorkbookFile.h"
#include "dataflow/ELDouble.h"
#include "design/PLLContext.h"
#include "loopfilter/LoopFilterTypeRegistration.h"
#include "platform/core/Archive.h"
#include "platform/core/RecordingSinks.h"
#include "presentation/PlotDocContext.h"
#include "presentation/PlotFormattedText.h"
#include "presentation/YARichEditDoc.h"
#include "schematic/YAPLLSchematic.h"
#include "schematic/YASchematicLib.h"
#include "schematic/YASubSchematic.h"
#include "tests/analysis/HeadlessSystem.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/StandInWindows.h"
#include "tests/app/StoredValues.h"

namespace {

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// One document with its windows; the report's clock and the file's time are fixed.
struct Design {
  Design() {
    doc.SetClock([] { return 0x5F3759DFu; });
  }
  // A new design from the tutorial record, as File New makes it after the wizard.
  void New(PLLContext& design) {
    doc.OnNewDocument();
    doc.SetPendingDesign(&design);
    windows.Attach(doc);
  }
  // The file read, then the windows attached as the child frame attaches them.
  bool Open(const std::string& path) {
    if (!doc.OnOpenDocument(path)) return false;
    windows.Attach(doc);
    return true;
  }
  static ReportTextHooks FixedClock() {
    ReportTextHooks hooks;
    hooks.clock = [] { return std::tm{}; };
    return hooks;
  }
  // The windows go before the document, as a window's views go before its document.
  ~Design() { doc.SetWorkbookView(nullptr); }
  PLLWorkbookDoc doc{FixedClock()};
  apptest::Windows windows;
};

PLLContext TutorialDesign() {
  PLLContext design;
  design.SetTutorialDesign();
  design.SetResetAll(1);
  return design;
}

class PLLWorkbookDocTest : public ::testing::Test {
 protected:
  PLLWorkbookDocTest() {
    RegisterLoopFilterTypes();
    RegisterPlotObjectMakers();
    RegisterResultsTextMaker();
    // The loop schematic is the schematic layer's, tested there; a program started before leaves its maker.
    PLLManager::SetSchematicMaker(nullptr);
  }
  // A saved tutorial design, its path and bytes.
  std::string SaveTutorial(const std::string& name, PLLContext design = TutorialDesign()) {
    Design d;
    d.New(design);
    const std::string path = folders.Path(name);
    EXPECT_TRUE(d.doc.OnSaveDocument(path));
    return path;
  }

  apptest::IsolatedFolders folders;
  ShippedDataHost libraries;
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scoped{boxes};
};

struct SheetRow {
  const char* name;
  int id, helpId, objects, width, height;
};

TEST_F(PLLWorkbookDocTest, ANewDesignGetsItsSixSheetsInOrderWithTheirPlots) {
  PLLContext design = TutorialDesign();
  Design d;
  d.New(design);
  // clang-format off
  const SheetRow rows[] = {
      {"Components", 0, 20700, 6, 2600, 1900},
      {"FreqDomain", 0, 20701, 5, 2600, 2000},
      {"TimeDomain", 103, 20702, 6, 2600, 1900},
      {"Schematic", 0, 20706, 0, 2600, 1900},
      {"Aux", 100, 20703, 1, 2600, 1900},
      {"JitterSweep", 102, 20705, 2, 2600, 1900}};
  // clang-format on
  const CYADoc* sheet = d.doc.Sheets().head;
  for (const SheetRow& row : rows) {
    ASSERT_NE(sheet, nullptr) << row.name;
    EXPECT_EQ(row.name, sheet->GetTitle());
    EXPECT_EQ(row.id, sheet->GetId()) << row.name;
    EXPECT_EQ(row.helpId, sheet->GetHelpId()) << row.name;
    EXPECT_EQ(row.objects, sheet->CountObjects()) << row.name;
    EXPECT_EQ(row.width, sheet->GetSheetSize().cx) << row.name;
    EXPECT_EQ(row.height, sheet->GetSheetSize().cy) << row.name;
    sheet = sheet->next;
  }
  EXPECT_EQ(sheet, nullptr);

  // Objects in order with their paths, titles and frames: the first and last sheets.
  const DrawObject* o = d.doc.Sheets().head->FirstObject();
  auto* plot = dynamic_cast<const PlotDocContext*>(o);
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ("System.VCO.PhaseNoise", plot->resultPath);
  EXPECT_EQ("VCO Phase Noise", plot->plotTitle);
  EXPECT_EQ((DrawRect{100, -100, 900, -800}), plot->frame);
  const CYADoc* sweep = d.doc.FindSheetById(102);
  ASSERT_NE(sweep, nullptr);
  plot = dynamic_cast<const PlotDocContext*>(sweep->FirstObject());
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ("System.Sweep.Jitter", plot->resultPath);
  EXPECT_EQ("Integrated Jitter", plot->plotTitle);
  auto* text = dynamic_cast<const PlotFormattedText*>(sweep->FirstObject()->next);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ("System.Sweep.JitterAnalysis", text->resultPath);
  // A text box keeps its frame with its lower edge first.
  EXPECT_EQ((DrawRect{100, -1150, 1000, -850}), text->frame);
  const DrawObject* ramp = d.doc.FindSheetById(103)->FirstObject();
  for (int i = 0; i < 5; ++i) ramp = ramp->next;
  ASSERT_NE(dynamic_cast<const PlotFormattedText*>(ramp), nullptr);
  EXPECT_EQ((DrawRect{850, -1100, 1600, -650}), dynamic_cast<const PlotFormattedText*>(ramp)->frame);

  // The chip page goes in front, the report last; the sweep's sheet is hidden while the sweep is off.
  const std::vector<std::string> tabs = d.windows.view.TabNames();
  ASSERT_FALSE(tabs.empty());
  EXPECT_EQ("Report", tabs.back());
  EXPECT_FALSE(d.doc.FindSheetById(102)->IsVisible());
  EXPECT_TRUE(d.doc.IsModified());
  EXPECT_EQ(PLLWorkbookDoc::kListOptions, d.windows.list.GetListStyle() & PLLWorkbookDoc::kListOptions);
}

TEST_F(PLLWorkbookDocTest, TheTutorialChipShowsItsNotesPageUnderItsName) {
  PLLContext design = TutorialDesign();
  Design d;
  d.New(design);
  EXPECT_EQ(1, d.doc.IsChipPageShown());
  EXPECT_EQ("KSX5331", d.doc.GetChipPageKey());
  EXPECT_EQ("KSX5331", d.doc.GetChipPageCaption());
  ASSERT_NE(d.doc.GetChipPage(), nullptr);
  EXPECT_GT(d.doc.GetChipPage()->FileSize(), 0);
  EXPECT_EQ("KSX5331", d.windows.view.TabNames().front());
  EXPECT_EQ(0u, d.windows.view.hidden.count("KSX5331"));

  // A page that cannot be loaded hides the tab and forgets the fields; so does a key that is not a bare name.
  for (const char* key : {"NoSuchChip", "../Chip5.80/KSX5331", "sub/KSX5331"}) {
    d.doc.LoadChipPage("KSX5331", "KSX5331");
    d.doc.LoadChipPage(key, "Other");
    EXPECT_EQ(0, d.doc.IsChipPageShown()) << key;
    EXPECT_TRUE(d.doc.GetChipPageKey().empty()) << key;
    EXPECT_TRUE(d.doc.GetChipPageCaption().empty()) << key;
    EXPECT_EQ(1u, d.windows.view.hidden.count("KSX5331")) << key;
  }
}

TEST_F(PLLWorkbookDocTest, SaveLoadSaveGivesTheSameBytesAndTheHeaderOfTheFormat) {
  const std::string path = SaveTutorial("a.pll");
  const std::vector<std::uint8_t> first = ReadBytes(path);
  // The header items after the tag, as the format lays them out, written by hand.
  std::vector<std::uint8_t> header = {7, '5', '.', '8', '0', '.', '0', '1'};
  auto u32 = [&header](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) header.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  u32(0);  // reserved
  u32(0);  // tutorial mode
  u32(0);  // no notes
  u32(1);  // chip page shown
  for (const char* s : {"KSX5331", "KSX5331"}) {
    header.push_back(7);
    header.insert(header.end(), s, s + 7);
  }
  u32(0);
  u32(0x5F3759DF);
  ASSERT_GT(first.size(), 46 + header.size());
  EXPECT_EQ(header, std::vector<std::uint8_t>(first.begin() + 46, first.begin() + 46 + header.size()));

  Design reopened;
  ASSERT_TRUE(reopened.Open(path)) << (boxes.Texts().empty() ? "" : boxes.Texts().back());
  EXPECT_FALSE(reopened.doc.IsModified());
  EXPECT_EQ(6, reopened.doc.GetSheetCounter());
  EXPECT_EQ("KSX5331", reopened.doc.GetChipPageKey());
  const std::string again = folders.Path("b.pll");
  ASSERT_TRUE(reopened.doc.OnSaveDocument(again));
  EXPECT_EQ(first, ReadBytes(again));
}

TEST_F(PLLWorkbookDocTest, AnEmptyFileFailsToOpen) {
  const std::string path = folders.Path("empty.pll");
  WriteBytes(path, {});
  Design d;
  EXPECT_FALSE(d.doc.OnOpenDocument(path));
  ASSERT_EQ(1u, boxes.Shown().size());
  EXPECT_EQ("Failed to open document", boxes.Shown()[0].text);
  EXPECT_EQ(platform::MessageIcon::Warning, boxes.Shown()[0].icon);
}

TEST_F(PLLWorkbookDocTest, CutFilesAreRefusedWithAMessage) {
  const std::vector<std::uint8_t> whole = ReadBytes(SaveTutorial("a.pll"));
  const std::string cut = folders.Path("cut.pll");
  // Every cut through the envelope's own items, and cuts spread over the body and sheets.
  std::vector<std::size_t> sizes;
  for (std::size_t n = 1; n < 120; ++n) sizes.push_back(n);
  for (std::size_t n = 120; n + 60 < whole.size(); n += whole.size() / 97) sizes.push_back(n);
  for (std::size_t n = whole.size() - 60; n < whole.size(); ++n) sizes.push_back(n);
  for (std::size_t n : sizes) {
    WriteBytes(cut, std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
    boxes.Clear();
    Design d;
    EXPECT_FALSE(d.doc.OnOpenDocument(cut)) << "cut after " << n;
    ASSERT_EQ(1u, boxes.Shown().size()) << "cut after " << n;
    EXPECT_EQ(0u, boxes.Shown()[0].text.find("The design " + cut + " cannot be opened: ")) << n;
  }
}

// A file as a program of header version 4 wrote it: no program version, chip page fields or item 9.
TEST_F(PLLWorkbookDocTest, AVersionFourFileHasNoChipPageUntilTheChipIsRefreshed) {
  const std::vector<std::uint8_t> v7 = ReadBytes(SaveTutorial("a.pll"));
  // The v7 header items: version text (8 bytes), three words, the two chip texts (8 each), two words.
  const std::size_t itemsEnd = 46 + 8 + 4 + 4 + 4 + 4 + 8 + 8 + 4 + 4;
  std::vector<std::uint8_t> v4(v7.begin(), v7.begin() + 46);
  v4[36] = 4;  // the tag's version, after the magic and the 32-byte name
  v4[38] = 0;
  v4[39] = 1;                                                      // sub-version 256
  for (int word = 0; word < 3; ++word) v4.insert(v4.end(), 4, 0);  // reserved, tutorial, notes
  v4.insert(v4.end(), v7.begin() + itemsEnd - 4, v7.end());        // time and the rest
  const std::string path = folders.Path("v4.pll");
  WriteBytes(path, v4);
  Design d;
  ASSERT_TRUE(d.doc.OnOpenDocument(path)) << (boxes.Texts().empty() ? "" : boxes.Texts().back());
  EXPECT_EQ(0, d.doc.IsChipPageShown());
  EXPECT_TRUE(d.doc.GetChipPageKey().empty());
  d.windows.Attach(d.doc);
  EXPECT_EQ(1, d.doc.IsChipPageShown());
  EXPECT_EQ("KSX5331", d.doc.GetChipPageKey());
}

TEST_F(PLLWorkbookDocTest, AChipKeyThatIsNotABareNameGivesNoPage) {
  std::vector<std::uint8_t> bytes = ReadBytes(SaveTutorial("a.pll"));
  // The key "KSX5331" becomes "../5331" in place, the same length.
  const std::size_t key = 46 + 8 + 4 + 4 + 4 + 4 + 1;
  ASSERT_EQ('K', bytes[key]);
  const std::string bad = "../5331";
  std::copy(bad.begin(), bad.end(), bytes.begin() + static_cast<std::ptrdiff_t>(key));
  const std::string path = folders.Path("key.pll");
  WriteBytes(path, bytes);
  Design d;
  ASSERT_TRUE(d.doc.OnOpenDocument(path));
  EXPECT_EQ("../5331", d.doc.GetChipPageKey());
  // What the initialisation does with the stored fields: the key names no page.
  d.doc.LoadChipPage(d.doc.GetChipPageKey().c_str(), d.doc.GetChipPageCaption().c_str());
  EXPECT_EQ(0, d.doc.IsChipPageShown());
  EXPECT_TRUE(d.doc.GetChipPageKey().empty());
  // The chip's own refresh then names its page.
  d.windows.Attach(d.doc);
  EXPECT_EQ("KSX5331", d.doc.GetChipPageKey());
}

}  // namespace

namespace {

// The design "./run" opens, made by the build with the program's own document.
TEST_F(PLLWorkbookDocTest, TheBundledTutorialDesignOpensWithItsSheetsAndChipPage) {
  // The bundled design carries its loop picture: it opens as the program opens it, schematic layer installed.
  InstallLoopSchematicMaker();
  LoadSchematicLibs(std::string(OSTREL_BINARY_DIR) + "/data/");
  Design d;
  ASSERT_TRUE(d.Open(std::string(OSTREL_BINARY_DIR) + "/data/libraries/ReferenceDesigns/Tutorial.pll"))
      << (boxes.Texts().empty() ? "" : boxes.Texts().back());
  EXPECT_EQ(6, d.doc.GetSheetCounter());
  EXPECT_EQ("KSX5331", d.doc.GetChipPageKey());
  // The sweep is off, and the design has no auxiliary outputs: their sheets stay hidden.
  EXPECT_FALSE(d.doc.FindSheetById(PLLWorkbookDoc::kJitterSweepSheet)->IsVisible());
  EXPECT_FALSE(d.doc.FindSheetById(PLLWorkbookDoc::kAuxSheet)->IsVisible());
  EXPECT_TRUE(d.doc.FindSheetById(PLLWorkbookDoc::kTimeDomainSheet)->IsVisible());
  const CYADoc* schematic = d.doc.Sheets().head;
  while (schematic && schematic->GetTitle() != "Schematic") schematic = schematic->next;
  ASSERT_NE(schematic, nullptr);
  EXPECT_EQ(1, schematic->CountObjects());  // the loop picture
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_FALSE(d.doc.IsModified());
  PLLManager::SetSchematicMaker(nullptr);
}

}  // namespace

namespace {

// A design on a chip only the restricted library holds carries the watermark on every sheet, also
// after it is saved and opened again; an ordinary design carries none.
TEST_F(PLLWorkbookDocTest, ARestrictedChipsWatermarkComesBackAfterReopening) {
  PLLContext design = TutorialDesign();
  design.chipName = "TPL-9840E";
  design.SetNDAChip(1);
  const std::string path = SaveTutorial("restricted.pll", design);
  Design d;
  ASSERT_TRUE(d.Open(path)) << (boxes.Texts().empty() ? "" : boxes.Texts().back());
  int sheets = 0;
  for (const CYADoc* s = d.doc.Sheets().head; s; s = s->next, ++sheets)
    EXPECT_TRUE(s->IsRestricted()) << s->GetTitle();
  EXPECT_GT(sheets, 0);
  Design ordinary;
  ASSERT_TRUE(ordinary.Open(SaveTutorial("ordinary.pll")));
  for (const CYADoc* s = ordinary.doc.Sheets().head; s; s = s->next)
    EXPECT_FALSE(s->IsRestricted()) << s->GetTitle();
}

}  // namespace

namespace {

// The picture read back from the file belongs to the design again: its labels show the live values
// and follow an edit.
TEST_F(PLLWorkbookDocTest, AReopenedDesignsSchematicLabelsFollowTheValues) {
  InstallLoopSchematicMaker();
  LoadSchematicLibs(std::string(OSTREL_BINARY_DIR) + "/data/");
  const std::string path = SaveTutorial("labels.pll");
  Design d;
  ASSERT_TRUE(d.Open(path)) << (boxes.Texts().empty() ? "" : boxes.Texts().back());
  auto* picture = dynamic_cast<YAPLLSchematic*>(d.doc.GetSystem()->GetLoopSchematic());
  ASSERT_NE(picture, nullptr);
  ELStringView* r1 = picture->GetLoopFilterValueView("R1", 1);
  ASSERT_NE(r1, nullptr);
  auto* value = dynamic_cast<ELDouble*>(r1->GetSource());
  ASSERT_NE(value, nullptr);
  std::string shown;
  r1->GetText(&shown);
  EXPECT_EQ(shown, value->GetText());
  EXPECT_FALSE(shown.empty());

  value->SetValue(2 * value->Value(), 1);
  std::string now;
  r1->GetText(&now);
  EXPECT_NE(now, shown);
  EXPECT_EQ(now, value->GetText());
  // The reference's label is bound as well, and the chip's box shows its part number.
  ELStringView* reference = picture->GetReferenceValueView();
  ASSERT_NE(reference, nullptr);
  EXPECT_NE(reference->GetSource(), nullptr);
  NamedTextRequest chip;
  chip.code = NamedTextRequest::kGetTextView;
  chip.name = "CHIP";
  ASSERT_TRUE(picture->chip->ProcessNamedTextRequest(chip));
  chip.result->GetText(&now);
  EXPECT_EQ(now, "KSX5331");
  EXPECT_TRUE(boxes.Shown().empty());
  PLLManager::SetSchematicMaker(nullptr);
}

}  // namespace

namespace {

// The resource folder a copy the test may change; every other folder the shipped one.
class CopiedResources : public ShippedDataHost {
 public:
  explicit CopiedResources(std::string folder) : folder_(std::move(folder)) {}
  std::string GetAppPath(int kind) override {
    return kind == AppFolders::kResource ? folder_ : ShippedDataHost::GetAppPath(kind);
  }

 private:
  std::string folder_;
};

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Names(const YASchematicLib& lib) {
  std::vector<std::string> names;
  lib.GetNames(names);
  return names;
}

}  // namespace

// Each design reads its own copies of the two symbol libraries of the resource folder, the files the
// application reads; a copy is written back only when it was changed.
TEST(PLLWorkbookDocLibraries, EachDesignOwnsItsSymbolLibrariesAndWritesOnlyAChangedOne) {
  apptest::IsolatedFolders dirs;
  const std::string folder = dirs.Path("rsr/");
  std::filesystem::create_directories(folder);
  const std::string shipped = std::string(OSTREL_BINARY_DIR) + "/data/";
  for (const char* file : {kSchematicLibName, kChipSchematicLibName})
    std::filesystem::copy_file(shipped + file, folder + file);
  CopiedResources host(folder);
  const std::string generic = FileBytes(folder + kSchematicLibName);
  const std::string chips = FileBytes(folder + kChipSchematicLibName);

  std::vector<std::string> removedFrom;
  {
    PLLWorkbookDoc design;
    EXPECT_EQ(nullptr, design.GetSchematicLibrary(0));
    EXPECT_EQ(nullptr, design.GetSchematicLibrary(3));
    for (int number : {1, 2}) {
      SCOPED_TRACE(number);
      YASchematicLib* lib = design.GetSchematicLibrary(number);
      ASSERT_NE(nullptr, lib);
      EXPECT_EQ(&design, lib->Owner());
      EXPECT_EQ(folder + (number == 1 ? kSchematicLibName : kChipSchematicLibName), lib->Path());
      EXPECT_FALSE(lib->LoadFailed());
      // The same symbols as a library read on its own from the same file.
      YASchematicLib alone(lib->Path(), nullptr);
      EXPECT_EQ(Names(alone), Names(*lib));
      EXPECT_GT(lib->Count(), 0);
    }
    PLLWorkbookDoc other;
    EXPECT_NE(other.GetSchematicLibrary(1), design.GetSchematicLibrary(1));
    // One symbol taken out of the generic library of the first design only.
    removedFrom = Names(*design.GetSchematicLibrary(1));
    ASSERT_TRUE(design.GetSchematicLibrary(1)->Remove(removedFrom.front()));
  }
  // The unchanged chip library is as it was; the changed one was written without the symbol.
  EXPECT_EQ(chips, FileBytes(folder + kChipSchematicLibName));
  EXPECT_NE(generic, FileBytes(folder + kSchematicLibName));
  YASchematicLib reread(folder + kSchematicLibName, nullptr);
  EXPECT_EQ(std::vector<std::string>(removedFrom.begin() + 1, removedFrom.end()), Names(reread));

  // A damaged library gives the design none, and the design is made all the same.
  std::ofstream(folder + kChipSchematicLibName, std::ios::binary) << chips.substr(0, chips.size() / 2);
  PLLWorkbookDoc damaged;
  EXPECT_NE(nullptr, damaged.GetSchematicLibrary(1));
  EXPECT_EQ(nullptr, damaged.GetSchematicLibrary(2));
}

namespace {

// A stored value that reads (it is finite) but drives a computed parameter out of the numbers: the
// parameter keeps the value the file held, the message window names it with the model that computes it
// and that model's inputs, and the design saves into a file that opens again.
struct ExtremeInput {
  const char* name;  // the stored value overwritten (its first record in the file)
  double value;
  const char* computed;  // the computed parameter that came out non-finite
  const char* message;
};

// clang-format off
const ExtremeInput kExtremeInputs[] = {
    {"Kv",         1e-300, "R1", "\tThe computed \"R1\" of LoopFilter came out +infinity from its inputs Prescaler, Reference, Synth Chip, VCO; it keeps its last value 1.80k\n"},
    {"V0",        -1e303,  "F1", "\tThe computed \"F1\" of VCO came out +infinity from its own values; it keeps its last value 85.0MHz\n"},
    {"CP Current", 1e-308, "R1", "\tThe computed \"R1\" of LoopFilter came out +infinity from its inputs Prescaler, Reference, Synth Chip, VCO; it keeps its last value 1.80k\n"},
};
// clang-format on

class ExtremeStoredValue : public PLLWorkbookDocTest, public ::testing::WithParamInterface<ExtremeInput> {};

TEST_P(ExtremeStoredValue, KeepsTheComputedValueSaysWhyAndSavesAFileThatOpens) {
  const ExtremeInput& c = GetParam();
  const std::vector<std::uint8_t> saved = ReadBytes(SaveTutorial("good.pll"));
  const std::string good(saved.begin(), saved.end());
  const double held = apptest::ValueIn(good, c.computed, 0);
  ASSERT_TRUE(std::isfinite(held) && held != 0) << c.computed;
  const std::string damaged = apptest::WithValue(good, c.name, 0, c.value);
  ASSERT_FALSE(damaged.empty()) << c.name;
  const std::string path = folders.Path("extreme.pll");
  WriteBytes(path, std::vector<std::uint8_t>(damaged.begin(), damaged.end()));

  Design d;
  ASSERT_TRUE(d.Open(path)) << (boxes.Texts().empty() ? "" : boxes.Texts().back());
  EXPECT_NE(std::string::npos, d.windows.log.Text().find(c.message)) << d.windows.log.Text();
  const std::string again = folders.Path("again.pll");
  ASSERT_TRUE(d.doc.OnSaveDocument(again));
  const std::vector<std::uint8_t> first = ReadBytes(again);
  EXPECT_EQ(held, apptest::ValueIn(std::string(first.begin(), first.end()), c.computed, 0));
  EXPECT_EQ(c.value, apptest::ValueIn(std::string(first.begin(), first.end()), c.name, 0));

  Design reopened;
  ASSERT_TRUE(reopened.Open(again)) << (boxes.Texts().empty() ? "" : boxes.Texts().back());
  const std::string third = folders.Path("third.pll");
  ASSERT_TRUE(reopened.doc.OnSaveDocument(third));
  EXPECT_EQ(first, ReadBytes(third));
}

INSTANTIATE_TEST_SUITE_P(Inputs, ExtremeStoredValue, ::testing::ValuesIn(kExtremeInputs));

}  // namespace
