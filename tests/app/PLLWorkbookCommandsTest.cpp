// The design document's commands: notes kept through a save, the restricted mark after reopening, Program
// Chip, the jitter sweep on its sheet, re-configuration, the tutorial list and its resets, chip library
// updates, the results dump.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <QImage>

#include "analysis/PLLManager.h"
#include "analysis/PLLSweepAnalysis.h"
#include "app/AppSettings.h"
#include "app/CYAApp.h"
#include "app/ChipLibraryUpdate.h"
#include "app/PLLWorkbookDoc.h"
#include "app/ProgramChip.h"
#include "dataflow/YAFormattedTextResult.h"
#include "design/PLLContext.h"
#include "loopfilter/LoopFilter.h"
#include "loopfilter/LoopFilterManager.h"
#include "loopfilter/LoopFilterTypeRegistration.h"
#include "platform/core/FileChooser.h"
#include "platform/core/Profile.h"
#include "platform/core/RecordingSinks.h"
#include "platform/gui/RenderTargets.h"
#include "presentation/PLLReport.h"
#include "presentation/PlotDocContext.h"
#include "presentation/PlotDocument.h"
#include "presentation/PlotFormattedText.h"
#include "tests/analysis/HeadlessSystem.h"
#include "tests/app/AppTestSupport.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/app/StandInWindows.h"

namespace {

// Binary mode keeps carriage returns and control bytes as they are on disk, which the byte
// comparisons need. A file that can't be opened reads as an empty string, so a missing file shows
// up as a failed comparison and not as an error here.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Answers a file question with a path fixed in advance, as if the user had picked it and accepted;
// what kind of file was asked for is ignored. The document is given the address of the chooser, so
// the chooser must live as long as commands that ask for a file may run.
class ChooseThis : public platform::FileChooser {
 public:
  explicit ChooseThis(std::string path) : path_(std::move(path)) {}
  bool Choose(const platform::FileChoice&, std::string* path) override {
    *path = path_;
    return true;
  }

 private:
  std::string path_;
};

// Returns a fresh design by value, so a test can alter its own copy, as the restricted chip test
// does, without touching the next one.
PLLContext TutorialDesign() {
  PLLContext design;
  design.SetTutorialDesign();
  design.SetResetAll(1);
  return design;
}

// Gives a zeroed std::tm on each call, so text stamped from this clock doesn't change from one run
// to the next.
ReportTextHooks FixedClock() {
  ReportTextHooks hooks;
  hooks.clock = [] { return std::tm{}; };
  return hooks;
}

// One document with the windows it talks to and the design it starts from. A test either calls
// New, which starts from the record, or Open, which takes the design from a file and leaves the
// record unused.
struct Design {
  explicit Design(PLLContext design = TutorialDesign()) : record(std::move(design)) {}
  // The document gets a pointer to the record and not a copy through this call, so the record has
  // to stay in place while the document may read it. The windows are attached last, once the
  // document has its design.
  void New() {
    doc.OnNewDocument();
    doc.SetPendingDesign(&record);
    windows.Attach(doc);
  }
  // A failed open returns before the windows are attached, leaving the document without any.
  bool Open(const std::string& path) {
    if (!doc.OnOpenDocument(path)) return false;
    windows.Attach(doc);
    return true;
  }
  PLLContext record;
  // The windows go before the document, as a window's views go before its document.
  ~Design() { doc.SetWorkbookView(nullptr); }
  // Declared after the record and before the windows: members are destroyed in reverse, so the
  // windows go first and the record outlives the document that was given its address.
  PLLWorkbookDoc doc{FixedClock()};
  apptest::Windows windows;
};

// Gives each test its own folders, the shipped libraries and a message sink that records boxes and
// answers them from a queue. The registrations run in the constructor, before a test body can
// create a document.
class PLLWorkbookCommandsTest : public ::testing::Test {
 protected:
  PLLWorkbookCommandsTest() {
    RegisterLoopFilterTypes();
    RegisterPlotObjectMakers();
    RegisterResultsTextMaker();
    // The loop schematic is the schematic layer's, tested there; a program started before leaves its maker.
    PLLManager::SetSchematicMaker(nullptr);
  }
  // Sends the command along the route the update query in State also takes, so a test exercises
  // the document's own dispatch and not a handler directly.
  int Execute(PLLWorkbookDoc& doc, unsigned id) {
    return doc.OnCommand(id, platform::CommandCode::Execute, nullptr, nullptr);
  }
  // Asks for the command's state without executing it: the handler fills in the local object
  // passed by address, and the caller gets it back by value.
  platform::CommandState State(PLLWorkbookDoc& doc, unsigned id) {
    platform::CommandState state(id);
    doc.OnCommand(id, platform::CommandCode::UpdateState, &state, nullptr);
    return state;
  }

  apptest::IsolatedFolders folders;
  ShippedDataHost libraries;
  // Must stay declared before the scope below, which is built on a reference to it and has to end
  // first.
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scoped{boxes};
};

TEST_F(PLLWorkbookCommandsTest, NotesAreKeptByteForByteAndGoWithDeleteNotes) {
  const std::string notesFile = folders.Path("notes.rtf");
  // The line break, the 0x01 and the 0xff are there to expose any newline translation or character
  // conversion on the way through the file.
  const std::string notes = "{\\rtf1\\ansi Bench notes\\par\r\n\x01\xff}";
  std::ofstream(notesFile, std::ios::binary) << notes;
  Design d;
  d.New();
  ChooseThis chooser(notesFile);
  d.doc.SetFileChooser(&chooser);
  d.doc.OnAddNotes();
  const std::string path = folders.Path("a.pll");
  ASSERT_TRUE(d.doc.OnSaveDocument(path));
  // Taken now because the same path is overwritten below. The notes are 32 bytes, so deleting them
  // must shrink the file by 4 + 32 = 36 bytes.
  const std::size_t withNotes = std::filesystem::file_size(path);

  Design reopened;
  ASSERT_TRUE(reopened.Open(path));
  EXPECT_EQ(notes, reopened.doc.GetNotesBytes());
  ASSERT_NE(reopened.doc.GetNotesPage(), nullptr);
  EXPECT_EQ("Notes", reopened.windows.view.selected);

  reopened.doc.OnDeleteNotes();
  ASSERT_TRUE(reopened.doc.OnSaveDocument(path));
  // The notes flag and the block (its length word and the bytes) are gone.
  EXPECT_EQ(withNotes - 4 - notes.size(), std::filesystem::file_size(path));
  const std::string bytes = ReadText(path);
  // The four bytes at offset 46 + 8 + 4 + 4 = 62 are still written, as zero, after the notes are
  // deleted. That is why the size drops only by the length word and the text.
  EXPECT_EQ(std::string(4, '\0'), bytes.substr(46 + 8 + 4 + 4, 4));
  Design again;
  ASSERT_TRUE(again.Open(path));
  EXPECT_TRUE(again.doc.GetNotesBytes().empty());
  EXPECT_EQ(nullptr, again.doc.GetNotesPage());
}

TEST_F(PLLWorkbookCommandsTest, ARestrictedChipMarksEverySheetAgainAfterReopening) {
  // The second pass, with the unchanged tutorial design, proves the mark depends on the chip and
  // isn't simply set on every sheet.
  for (bool restricted : {true, false}) {
    PLLContext design = TutorialDesign();
    if (restricted) {
      // A chip only the restricted library lists.
      design.chipName = "TPL-9840E";
      design.chipLibraryFile = "Veltronic_NDA";
      design.SetNDAChip(1);
    }
    Design d(design);
    d.New();
    for (const CYADoc* s = d.doc.Sheets().head; s; s = s->next) EXPECT_EQ(restricted, s->IsRestricted());
    const std::string path = folders.Path(restricted ? "r.pll" : "o.pll");
    ASSERT_TRUE(d.doc.OnSaveDocument(path));
    Design reopened;
    ASSERT_TRUE(reopened.Open(path));
    // Without this check the loop below would pass on an empty sheet list.
    ASSERT_NE(nullptr, reopened.doc.Sheets().head);
    for (const CYADoc* s = reopened.doc.Sheets().head; s; s = s->next)
      EXPECT_EQ(restricted, s->IsRestricted()) << s->GetTitle();
  }
}

// Registers a tool for the part before the test creates its document, and replaces the process
// start with a recorder. No program runs; each start leaves its argument list in started.
class ProgramChipCommand : public PLLWorkbookCommandsTest {
 protected:
  ProgramChipCommand() {
    tool = folders.Path("programmer");
    std::ofstream(tool) << "#!/bin/sh\n";
    ::chmod(tool.c_str(), 0755);
    // The tool is looked up by part number, so the key here has to match the chip of the tutorial
    // design.
    platform::Profile profile(AppSettings::kProfileKey, AppSettings::kProfileName);
    profile.WriteString("Chip Prog", "KSX5331", tool);
    app.SetDetachedStarter([this](const std::vector<std::string>& argv) {
      started.push_back(argv);
      return true;
    });
  }
  CYAApp app;
  std::string tool;
  std::vector<std::vector<std::string>> started;
};

TEST_F(ProgramChipCommand, WritesTheSettingsBesideTheDesignAndStartsTheTool) {
  Design d;
  d.New();
  EXPECT_EQ(1, d.doc.IsChipProgrammerAvailable());
  EXPECT_EQ(tool, d.doc.GetChipProgrammerPath());
  EXPECT_TRUE(State(d.doc, PLLWorkbookDoc::kProgramChip).IsEnabled());
  const std::string path = folders.Path("a.pll");
  // Saving first leaves the design unmodified, so the command doesn't ask about saving and the
  // single answer queued below goes to the tool's confirmation.
  ASSERT_TRUE(d.doc.OnSaveDocument(path));

  boxes.QueueAnswer(platform::MessageAnswer::Yes);  // the tool's first run is confirmed
  Execute(d.doc, PLLWorkbookDoc::kProgramChip);
  const std::string settings = folders.Path("a.txt");
  ASSERT_TRUE(std::filesystem::exists(settings));
  EXPECT_EQ(programchip::SettingsText(path, "5.80", *d.doc.GetSystem()), ReadText(settings));
  // Finding the text at position 0 means the file begins with it, the leading blank line included.
  EXPECT_EQ(0u, ReadText(settings).find("\n[File]\npath=\"" + path +
                                        "\"\nFile_Version=1\nCorvelle_Version=5.80\n"));
  ASSERT_EQ(1u, started.size());
  EXPECT_EQ((std::vector<std::string>{tool, settings}), started[0]);
}

// A new document counts as modified and has no path yet, so the command has to ask and then take
// the path from the save chooser. Cancelling must stop it before the design is written and before
// the tool starts.
TEST_F(ProgramChipCommand, AChangedDesignIsSavedFirstOrNothingHappens) {
  Design d;
  d.New();
  const std::string path = folders.Path("b.pll");
  ChooseThis chooser(path);
  d.doc.SetSaveChooser(&chooser);
  ASSERT_TRUE(d.doc.IsModified());
  boxes.QueueAnswer(platform::MessageAnswer::Cancel);
  Execute(d.doc, PLLWorkbookDoc::kProgramChip);
  ASSERT_EQ(1u, boxes.Shown().size());
  EXPECT_EQ("This will save your changes", boxes.Shown()[0].text);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(started.empty());

  // Answers are used in the order queued: Ok accepts the save, then Yes confirms the tool's first
  // run. Swapping the two lines would give each question the other's answer.
  boxes.QueueAnswer(platform::MessageAnswer::Ok);
  boxes.QueueAnswer(platform::MessageAnswer::Yes);
  Execute(d.doc, PLLWorkbookDoc::kProgramChip);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_TRUE(std::filesystem::exists(folders.Path("b.txt")));
  EXPECT_EQ(1u, started.size());
}

TEST_F(ProgramChipCommand, APathWithoutPllOnlyShowsTheError) {
  Design d;
  d.New();
  const std::string path = folders.Path("c.design");
  ASSERT_TRUE(d.doc.OnSaveDocument(path));
  // Drops whatever was shown up to here, so the count below covers the command alone.
  boxes.Clear();
  Execute(d.doc, PLLWorkbookDoc::kProgramChip);
  ASSERT_EQ(1u, boxes.Shown().size());
  EXPECT_EQ("Error: Filename must end in .pll, change filename with SaveAs and program again",
            boxes.Shown()[0].text);
  EXPECT_FALSE(std::filesystem::exists(folders.Path("c.txt")));
  EXPECT_TRUE(started.empty());
}

// This fixture writes no tool entry to the profile, unlike ProgramChipCommand, so the same
// tutorial chip has nothing to start.
TEST_F(PLLWorkbookCommandsTest, WithoutARegisteredToolProgramChipIsDisabled) {
  Design d;
  d.New();
  EXPECT_EQ(0, d.doc.IsChipProgrammerAvailable());
  EXPECT_FALSE(State(d.doc, PLLWorkbookDoc::kProgramChip).IsEnabled());
}

TEST_F(PLLWorkbookCommandsTest, TheJitterSweepRunsAsTheDocumentsCommandAndFillsItsSheet) {
  Design d;
  d.New();
  PLLSweepAnalysis* sweep = d.doc.GetSweep();
  ASSERT_NE(sweep, nullptr);
  // Kept because the sweep varies the loop bandwidth while it runs; the value is compared
  // afterwards to show the design was put back.
  const double bandwidth = d.doc.GetSystem()->GetLoopFilterManager()->GetFilter()->loopBandwidth.Value();
  // The report integrates the jitter the sweep records.
  auto* report = dynamic_cast<PLLReport*>(d.doc.GetSystem()->FindChild(PLLReport::kName));
  ASSERT_NE(report, nullptr);
  report->options.jitter = 1;
  report->options.jitterStart = 1000;
  report->options.jitterStop = 100000;
  EXPECT_FALSE(State(d.doc, PLLWorkbookDoc::kJitterSweep).GetCheck());
  // Switches the sweep on and makes its sheet visible, but calculates nothing yet.
  Execute(d.doc, PLLWorkbookDoc::kJitterSweep);
  EXPECT_EQ(1, State(d.doc, PLLWorkbookDoc::kJitterSweep).GetCheck());
  CYADoc* sheet = d.doc.FindSheetById(PLLWorkbookDoc::kJitterSweepSheet);
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->IsVisible());
  // Nothing runs until its sheet is the one shown; showing it posts the run.
  EXPECT_TRUE(d.windows.view.posts.empty());
  d.windows.view.selected = "JitterSweep";
  d.doc.HandlePostedCommand(32770, 3, 0);
  ASSERT_EQ(1u, d.windows.view.posts.size());
  const auto post = d.windows.view.posts[0];
  EXPECT_EQ(32769u, post.message);
  EXPECT_EQ(3u, post.wParam);
  // A posted word that is not the sweep's runner is ignored.
  SweepRunner stranger;
  // The last argument carries an address. The document has to compare it with its own runner
  // before using it, so an unrelated runner leaves the point count at 0.
  d.doc.HandlePostedCommand(32769, 3, reinterpret_cast<std::intptr_t>(&stranger));
  EXPECT_EQ(0, sweep->GetPointCount());
  d.doc.HandlePostedCommand(post.message, post.wParam, post.lParam);
  EXPECT_EQ(41, sweep->GetPointCount());
  EXPECT_EQ(bandwidth, d.doc.GetSystem()->GetLoopFilterManager()->GetFilter()->loopBandwidth.Value());
  // Automatic recalculation must be on again once the sweep is over, or later edits would no
  // longer update the results.
  EXPECT_EQ(1, d.doc.GetRecalcManager()->autoRecalc);
  // The sheet's plot: the title the sheet gave it, over the swept bandwidths on a log axis.
  auto* plot = dynamic_cast<PlotDocContext*>(sheet->FirstObject());
  ASSERT_NE(plot, nullptr);
  ASSERT_NE(plot->plotDoc, nullptr);
  EXPECT_EQ(plot->plotDoc->title, "Integrated Jitter");
  EXPECT_EQ(plot->plotDoc->titleShown, 1);
  EXPECT_EQ(plot->plotDoc->xAxis.logScale, 1);
  for (double ratio : {1.0, 2.0}) {
    const QImage image = platform::gui::RenderToImage(
        450, 350, platform::Rgb(255, 255, 255),
        [&](platform::DrawContext& dc) {
          // Maps 900 by 700 logical units onto 450 by 350, two units to a pixel in both
          // directions, so the plot isn't stretched.
          dc.SetMapping({100, -800, 1000, -100}, {0, 0, 450, 350});
          plot->Draw(dc, false);
        },
        ratio);
    EXPECT_TRUE(platform::gui::SavePng(
        image, guitest::RenderDir() + "jitter-sweep-plot" + (ratio > 1 ? "-200.png" : "-100.png")));
  }
  // The sheet's text box shows the summary.
  auto* text = dynamic_cast<PlotFormattedText*>(sheet->FirstObject()->next);
  ASSERT_NE(text, nullptr);
  // Checked before the text box so that an empty summary is told apart from a box that fails to
  // show it.
  EXPECT_GT(sweep->Summary().lines.n, 0);
  EXPECT_FALSE(text->CopyAsText().empty());
}

TEST_F(PLLWorkbookCommandsTest, ReconfiguringRunsTheWizardOnTheDesignAndAppliesItOnlyOnFinish) {
  CYAApp app;
  Design d;
  d.New();
  Execute(d.doc, PLLWorkbookDoc::kIndividualNoiseControl);
  EXPECT_EQ(1, State(d.doc, PLLWorkbookDoc::kIndividualNoiseControl).GetCheck());
  bool finish = false;
  std::vector<int> reconfiguring;
  // The runner takes the wizard's place and captures finish by reference, so one runner cancels
  // the first time and finishes the second. It edits the design both times; only the return value
  // decides whether the 1800 reaches the system.
  app.SetDesignWizardRunner([&](CYAApp&, PLLContext& design) {
    reconfiguring.push_back(design.IsReconfiguring());
    design.loopFilter.loopBandwidth = 1800;
    design.SetResetLoopFilter(1);
    return finish;
  });
  LoopFilter* filter = d.doc.GetSystem()->GetLoopFilterManager()->GetFilter();
  const double before = filter->loopBandwidth.Value();
  Execute(d.doc, PLLWorkbookDoc::kPLLConfiguration);
  EXPECT_EQ(before, d.doc.GetSystem()->GetLoopFilterManager()->GetFilter()->loopBandwidth.Value());
  // Cancel leaves the noise switch off.
  EXPECT_EQ(0, State(d.doc, PLLWorkbookDoc::kIndividualNoiseControl).GetCheck());
  finish = true;
  Execute(d.doc, PLLWorkbookDoc::kPLLConfiguration);
  EXPECT_EQ(1800, d.doc.GetSystem()->GetLoopFilterManager()->GetFilter()->loopBandwidth.Value());
  // Both runs, the cancelled one too, saw the design marked as being re-configured.
  EXPECT_EQ((std::vector<int>{1, 1}), reconfiguring);
}

TEST_F(PLLWorkbookCommandsTest, EveryTutorialPageStartsFromTheTutorialDesign) {
  Design d;
  d.New();
  // The entry that climbs out of the folder is refused with one message, while the entries around
  // it are kept in their order.
  d.doc.EditTutorialList(true, "tut1.rtf;../x.rtf;tut2.rtf");
  EXPECT_EQ((std::vector<std::string>{"tut1.rtf", "tut2.rtf"}), d.doc.TutorialList());
  EXPECT_EQ(1u, boxes.Shown().size());
  EXPECT_TRUE(State(d.doc, PLLWorkbookDoc::kResetTutorialData).IsEnabled());
  LoopFilter* filter = d.doc.GetSystem()->GetLoopFilterManager()->GetFilter();
  const double tutorial = filter->loopBandwidth.Value();
  // Moves the bandwidth to three times the tutorial value, and the next line turns the noise
  // switch on, so the page change has two things to undo.
  filter->loopBandwidth.SetValue(tutorial * 3, 1);
  Execute(d.doc, PLLWorkbookDoc::kIndividualNoiseControl);
  d.doc.OnTutorialPageChanged();
  EXPECT_EQ(tutorial, d.doc.GetSystem()->GetLoopFilterManager()->GetFilter()->loopBandwidth.Value());
  EXPECT_EQ(0, State(d.doc, PLLWorkbookDoc::kIndividualNoiseControl).GetCheck());

  // The list goes into the file and comes back; off again, the document leaves tutorial mode.
  const std::string path = folders.Path("t.pll");
  ASSERT_TRUE(d.doc.OnSaveDocument(path));
  Design reopened;
  // Opened on the document directly, with no windows attached: tutorial mode and the list have to
  // come from the file alone.
  ASSERT_TRUE(reopened.doc.OnOpenDocument(path));
  EXPECT_TRUE(reopened.doc.IsTutorialMode());
  EXPECT_EQ((std::vector<std::string>{"tut1.rtf", "tut2.rtf"}), reopened.doc.TutorialList());
  d.doc.EditTutorialList(false, "");
  EXPECT_FALSE(d.doc.IsTutorialMode());
  EXPECT_FALSE(State(d.doc, PLLWorkbookDoc::kResetTutorialData).IsEnabled());
}

struct UpdateCase {
  const char* source;  // a shipped library, or null for bytes that are none
  const char* name;
  ChipLibraryUpdate kind;
};

class ChipLibraryUpdateTest : public PLLWorkbookCommandsTest,
                              public ::testing::WithParamInterface<UpdateCase> {};

// The library is copied under the name given by the case, so name and contents vary separately.
// The same restricted library is ignored as extra.lix, accepted as extraNDA.lix and invalid as
// extra.lib. The check reports through its return value and shows no box, even for a refusal.
TEST_P(ChipLibraryUpdateTest, ARestrictedFileMustSayNDAAndEveryFileMustOpenAsItsKind) {
  const UpdateCase c = GetParam();
  const std::string path = folders.Path(c.name);
  if (c.source)
    std::filesystem::copy_file(std::string(OSTREL_BINARY_DIR) + "/data/libraries/" + c.source, path);
  else
    std::ofstream(path) << "not a library";
  EXPECT_EQ(c.kind, CheckChipLibraryUpdate(path)) << c.name;
  EXPECT_TRUE(boxes.Shown().empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, ChipLibraryUpdateTest, ::testing::Values(
    UpdateCase{"ChipX/Veltronic_NDA.lix", "extra.lix", ChipLibraryUpdate::kIgnored},
    UpdateCase{"ChipX/Veltronic_NDA.lix", "extraNDA.lix", ChipLibraryUpdate::kRestricted},
    UpdateCase{"Chip5.80/Veltronic.lib", "extra.lib", ChipLibraryUpdate::kOrdinary},
    UpdateCase{"Chip5.80/Veltronic.lib", "extraNDA.lix", ChipLibraryUpdate::kInvalid},
    UpdateCase{"ChipX/Veltronic_NDA.lix", "extra.lib", ChipLibraryUpdate::kInvalid},
    UpdateCase{nullptr, "bad.lib", ChipLibraryUpdate::kInvalid},
    UpdateCase{"Chip5.80/Veltronic.lib", "nodot", ChipLibraryUpdate::kInvalid}));
// clang-format on

TEST_F(PLLWorkbookCommandsTest, TheResultsTreeGoesToTheUsersDataFolder) {
  CYAApp app;
  app.Folders().SetUserDataFolder(folders.Path("share/Brenhold/Corvelle"));
  // The folder is created here so that the dump has somewhere to write.
  std::filesystem::create_directories(folders.Path("share/Brenhold/Corvelle"));
  Design d;
  d.New();
  Execute(d.doc, PLLWorkbookDoc::kDumpResults);
  const std::string text = ReadText(folders.Path("share/Brenhold/Corvelle/results.txt"));
  // The dump starts with a root whose name is empty; the system stands below it, indented by two
  // spaces, and deeper entries are indented further.
  EXPECT_EQ(0u, text.find("Symbol: \n"));
  EXPECT_NE(std::string::npos, text.find("\n  Symbol: System\n"));
  EXPECT_NE(std::string::npos, text.find("      - LoopGain"));
}

// Closing a changed design asks first; only Yes saves, and Cancel keeps the window open.
TEST_F(PLLWorkbookCommandsTest, AChangedDesignIsOfferedForSavingBeforeItCloses) {
  // SaveModified returns true when the window may close. No returns true without writing, and the
  // design stays modified, so the next call asks again and Yes can then save it through the
  // chooser.
  Design d;
  d.New();
  d.doc.SetTitle("PLL1");
  const std::string path = folders.Path("closing.pll");
  ChooseThis chooser(path);
  d.doc.SetSaveChooser(&chooser);
  ASSERT_TRUE(d.doc.IsModified());
  boxes.QueueAnswer(platform::MessageAnswer::Cancel);
  EXPECT_FALSE(d.doc.SaveModified());
  ASSERT_EQ(1u, boxes.Shown().size());
  EXPECT_EQ("Save changes to PLL1?", boxes.Shown()[0].text);
  boxes.QueueAnswer(platform::MessageAnswer::No);
  EXPECT_TRUE(d.doc.SaveModified());
  EXPECT_FALSE(std::filesystem::exists(path));
  boxes.QueueAnswer(platform::MessageAnswer::Yes);
  EXPECT_TRUE(d.doc.SaveModified());
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_FALSE(d.doc.IsModified());
  // Saved and unchanged, it closes without a word.
  boxes.Clear();
  EXPECT_TRUE(d.doc.SaveModified());
  EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
