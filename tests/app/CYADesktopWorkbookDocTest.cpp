// The workbook of one window: attachment of its three windows with one initialisation, one view and tab per
// worksheet plus the report, the sheet counter, recalculation commands, tutorial paging and notes, the save
// prompt and the Message Window menu, against stand-in windows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/CYAApp.h"
#include "app/CYADesktopWorkbookDoc.h"
#include "app/MessagePaneControl.h"
#include "app/StartupHooks.h"
#include "app/TextLoggingView.h"
#include "app/WorkbookViewLink.h"
#include "dataflow/CEdListView.h"
#include "dataflow/YARecordingShell.h"
#include "dataflow/YATextMessageLog.h"
#include "platform/core/FileChooser.h"
#include "platform/core/RecordingSinks.h"
#include "presentation/YARichEditDoc.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/StandInWindows.h"
#include "tests/dataflow/DataFlowNodes.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

using apptest::StandInWorkbookView;
using apptest::Windows;

// Records the steps of the initialisation in their order.
class StepWorkbook : public CYADesktopWorkbookDoc {
 public:
  // The base version still runs, because the views have to be prepared for the rest of the
  // initialisation. The hooks that follow, except InitDocument, record their step or count in
  // place of the base.
  void PrepareViews() override {
    steps.push_back("PrepareViews");
    CYADesktopWorkbookDoc::PrepareViews();
  }
  void OnBeforePages() override { steps.push_back("OnBeforePages"); }
  // Adds the sheets a test listed in sheetsToMake; with an empty list the workbook gets no sheets
  // from here.
  void CreatePages() override {
    steps.push_back("CreatePages");
    for (const std::string& name : sheetsToMake) AddSheet(name.c_str());
  }
  void CreateNewDocumentPages() override { steps.push_back("CreateNewDocumentPages"); }
  void OnAfterReportPage() override { steps.push_back("OnAfterReportPage"); }
  // The step text includes the automatic recalculation flag as it is at this moment, so a
  // comparison of the steps also shows when recalculation is switched off and on.
  void OnBeforeAttach() override {
    steps.push_back(std::string("OnBeforeAttach autoRecalc ") +
                    std::to_string(GetRecalcManager()->autoRecalc));
  }
  void OnAfterAttach() override {
    steps.push_back(std::string("OnAfterAttach autoRecalc ") +
                    std::to_string(GetRecalcManager()->autoRecalc));
  }
  void OnAfterPageSelection() override { steps.push_back("OnAfterPageSelection"); }
  void OnInitialised() override {
    steps.push_back(std::string("OnInitialised autoRecalc ") +
                    std::to_string(GetRecalcManager()->autoRecalc));
  }
  // Counts the runs and then does the real work, so a test can prove that attaching windows starts
  // the initialisation once.
  void InitDocument() override {
    ++initRuns;
    CYADesktopWorkbookDoc::InitDocument();
  }
  void OnTutorialPageChanged() override { ++pageChanges; }
  // Counts the prompt and answers as if the user chose Cancel, so no dialog opens and SaveModified
  // has to refuse.
  bool PromptSaveChanges() override {
    ++prompts;
    return false;
  }

  // Fill this before the last window is attached, since CreatePages reads it during the
  // initialisation.
  std::vector<std::string> sheetsToMake;
  std::vector<std::string> steps;
  int initRuns = 0;
  int pageChanges = 0;
  int prompts = 0;
};

}  // namespace

TEST(CYADesktopWorkbookDoc, ReadWorkbookGetsOneViewPerSheetAndOneReportTabInitialisedOnce) {
  // Declared before the workbook, so the windows outlive the workbook that points to them. The
  // tests here that use Windows keep this order.
  Windows w;
  StepWorkbook doc;
  // The test writes no file of this name; the sheets that reading one would give are added by
  // hand.
  doc.OnOpenDocument("x.pll");
  // Sheets read from a file exist before any window.
  for (const char* name : {"Components", "FreqDomain", "TimeDomain", "Schematic", "Aux"}) doc.AddSheet(name);
  // Stands for five sheets already numbered, so the next new sheet is Sheet6.
  doc.SetSheetCounter(5);
  doc.SetWorkbookView(&w.view);
  // Asks for the sheet views while two windows are still missing. The initialisation that follows
  // must not give these sheets a second tab.
  doc.RefreshSheetViews();
  doc.SetParameterListView(&w.list);
  EXPECT_EQ(doc.initRuns, 0);
  // The third window completes the set, and the initialisation runs inside this call.
  doc.SetMessageWindow(&w.log);
  EXPECT_EQ(doc.initRuns, 1);
  EXPECT_TRUE(doc.IsInitialised());
  EXPECT_EQ(w.view.TabNames(), (std::vector<std::string>{"Components", "FreqDomain", "TimeDomain",
                                                         "Schematic", "Aux", "Report"}));
  for (const CYADoc* s = doc.Sheets().head; s; s = s->next) EXPECT_NE(s->GetView(), nullptr);
  EXPECT_EQ(w.view.shown, (std::vector<bool>{false, true}));
  // A second attachment of any window runs nothing again.
  doc.SetMessageWindow(&w.log);
  doc.SetParameterListView(&w.list);
  EXPECT_EQ(doc.initRuns, 1);
  EXPECT_EQ(w.list.GetListStyle(), 0x1D);

  // The counter goes from 5 to 6 and gives the title. The new sheet goes to the tail of the list
  // and its tab after Report, since the report tab already exists.
  doc.OnCommand(CYADesktopWorkbookDoc::kCommandNewSheet, platform::CommandCode::Execute, nullptr, nullptr);
  EXPECT_EQ(doc.Sheets().tail->GetTitle(), "Sheet6");
  EXPECT_EQ(w.view.tabs.back().name, "Sheet6");
}

TEST(CYADesktopWorkbookDoc, InitialisationRunsItsStepsInOrderWhicheverWindowIsLast) {
  // Each pass holds back one window: 0 the workbook view, 1 the parameter list, 2 the message
  // window. With last at 1, the view and the log are attached first and the list completes the
  // set.
  for (int last = 0; last < 3; ++last) {
    SCOPED_TRACE(last);
    Windows w;
    StepWorkbook doc;
    doc.OnNewDocument();
    doc.sheetsToMake = {"Components", "FreqDomain"};
    if (last != 0) doc.SetWorkbookView(&w.view);
    if (last != 1) doc.SetParameterListView(&w.list);
    if (last != 2) doc.SetMessageWindow(&w.log);
    // Two windows out of three must not start anything.
    EXPECT_EQ(doc.initRuns, 0);
    if (last == 0) doc.SetWorkbookView(&w.view);
    if (last == 1) doc.SetParameterListView(&w.list);
    if (last == 2) doc.SetMessageWindow(&w.log);
    EXPECT_EQ(doc.initRuns, 1);
    // The flag is 1 before the attachment, 0 in OnAfterAttach and 1 again by OnInitialised. Code
    // placed in OnAfterAttach therefore runs with automatic recalculation off.
    EXPECT_EQ(doc.steps, (std::vector<std::string>{
                             "PrepareViews", "OnBeforePages", "CreatePages", "CreateNewDocumentPages",
                             "OnAfterReportPage", "OnBeforeAttach autoRecalc 1", "OnAfterAttach autoRecalc 0",
                             "OnAfterPageSelection", "OnInitialised autoRecalc 1"}));
    EXPECT_EQ(w.view.TabNames(), (std::vector<std::string>{"Components", "FreqDomain", "Report"}));
    EXPECT_FALSE(doc.IsInitialising());
  }
}

// AddSheet does not move the counter, so the first OnNewSheet still produces Sheet1 beside the
// sheet already called that, and the second produces Sheet2. Titles are therefore not unique.
TEST(CYADesktopWorkbookDoc, FirstNewSheetIsSheet1AndNoNameCheckIsMade) {
  CYADesktopWorkbookDoc doc;
  doc.AddSheet("Sheet1");
  doc.OnNewSheet();
  doc.OnNewSheet();
  std::vector<std::string> names;
  for (const CYADoc* s = doc.Sheets().head; s; s = s->next) names.push_back(s->GetTitle());
  EXPECT_EQ(names, (std::vector<std::string>{"Sheet1", "Sheet1", "Sheet2"}));
}

// A workbook starts with automatic recalculation on, so the first toggle turns it off. The
// source's count then goes 0 after the change, 1 after F9, still 1 with nothing dirty, 2 after
// Recalc All, and 3 when automatic is switched on with a change waiting.
TEST(CYADesktopWorkbookDoc, AutoRecalcRunsWhatChangedWhenSwitchedOnAndF9WorksWithItOff) {
  CYADesktopWorkbookDoc doc;
  CalcLog log;
  LoggingSource source(&doc, "source", &log);

  // Sends the command by the same entry a menu uses, with Execute and no state object.
  auto run = [&](unsigned id) { doc.OnCommand(id, platform::CommandCode::Execute, nullptr, nullptr); };
  platform::CommandState check(CYADesktopWorkbookDoc::kCommandAutoRecalc);

  run(CYADesktopWorkbookDoc::kCommandAutoRecalc);  // off
  doc.OnCommand(CYADesktopWorkbookDoc::kCommandAutoRecalc, platform::CommandCode::UpdateState, &check,
                nullptr);
  EXPECT_EQ(check.GetCheck(), 0);
  source.Changed(1);
  EXPECT_EQ(source.calcCount, 0);
  run(CYADesktopWorkbookDoc::kCommandManualRecalc);
  EXPECT_EQ(source.calcCount, 1);
  run(CYADesktopWorkbookDoc::kCommandManualRecalc);  // nothing dirty
  EXPECT_EQ(source.calcCount, 1);
  // Recalc All runs the source although nothing has changed since the last run, unlike the manual
  // command above it.
  run(CYADesktopWorkbookDoc::kCommandRecalcAll);
  EXPECT_EQ(source.calcCount, 2);

  source.Changed(1);
  run(CYADesktopWorkbookDoc::kCommandAutoRecalc);  // on: the changed source runs at once
  EXPECT_EQ(source.calcCount, 3);
  doc.OnCommand(CYADesktopWorkbookDoc::kCommandAutoRecalc, platform::CommandCode::UpdateState, &check,
                nullptr);
  EXPECT_EQ(check.GetCheck(), 1);
  run(CYADesktopWorkbookDoc::kCommandAutoRecalc);  // off again: nothing runs
  EXPECT_EQ(source.calcCount, 3);
}

TEST(CYADesktopWorkbookDoc, AMovedObjectMakesTheWorkbookOfferSaving) {
  StepWorkbook doc;
  CYADoc* sheet = doc.AddSheet("Schematic");
  // With no change there is nothing to ask, so closing may go on without a prompt.
  EXPECT_TRUE(doc.SaveModified());
  EXPECT_EQ(doc.prompts, 0);
  // A drawing object moved by the user marks only its sheet.
  sheet->GetDelegate().SetModified();
  EXPECT_FALSE(doc.IsModified());
  // SaveModified also looks at the sheets and carries their mark up to the workbook before it
  // asks. The prompt's false is passed on to stop the closing, and the mark remains for the next
  // attempt.
  EXPECT_FALSE(doc.SaveModified());  // the prompt said Cancel
  EXPECT_EQ(doc.prompts, 1);
  EXPECT_TRUE(doc.IsModified());
}

TEST(CYADesktopWorkbookDoc, DeleteSheetOnlyForAHeldSheetWhoseTabGoes) {
  Windows w;
  CYADesktopWorkbookDoc doc;
  doc.SetWorkbookView(&w.view);
  CYADoc* a = doc.AddSheet("A");
  // A sheet the workbook does not hold; deleting it must be refused.
  CYADoc stranger;
  EXPECT_FALSE(doc.DeleteSheet(&stranger));
  w.view.removeSucceeds = 0;
  EXPECT_FALSE(doc.DeleteSheet(a));
  EXPECT_EQ(doc.Sheets().count, 1);
  w.view.removeSucceeds = 1;
  EXPECT_TRUE(doc.DeleteSheet(a));
  EXPECT_EQ(doc.Sheets().count, 0);
}

TEST(CYADesktopWorkbookDoc, SheetsAreFoundByIdAndShownByTitle) {
  CYADesktopWorkbookDoc doc;
  doc.AddSheet("Aux")->SetId(4);
  CYADoc* sweep = doc.AddSheet("JitterSweep");
  sweep->SetId(6);
  EXPECT_EQ(doc.FindSheetById(6), sweep);
  // An unknown id gives null, so callers have to check the result.
  EXPECT_EQ(doc.FindSheetById(9), nullptr);
  // The result is 1 if a sheet has the title and 0 if none does; the second argument is the
  // visibility to set. No window is attached, so both the search and the flag work without a view.
  EXPECT_EQ(doc.ShowSheet("jittersweep", 0), 0);  // case-sensitive
  EXPECT_EQ(doc.ShowSheet("JitterSweep", 0), 1);
  EXPECT_FALSE(sweep->IsVisible());
  // One broadcast on the workbook reaches its sheets, which is how the restricted mark gets to
  // this one.
  doc.Broadcast(CYADoc::kBroadcastRestricted, 1);
  EXPECT_TRUE(sweep->IsRestricted());
}

TEST(CYADesktopWorkbookDoc, AListPageDoesNotTakeTheParameterListPlace) {
  Windows w;
  CYADesktopWorkbookDoc doc;
  doc.SetWorkbookView(&w.view);
  CEdListView* table = doc.CreateListPage("Tuning Table");
  // The new list view must not be registered as the parameter list, although it is a list too. The
  // creating flag is down again on return, so the list attached next does take that place.
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(doc.GetParameterListView(), nullptr);
  EXPECT_FALSE(doc.IsCreatingListPage());
  doc.SetParameterListView(&w.list);
  EXPECT_EQ(doc.GetParameterListView(), &w.list);
}

namespace {

// Combines the two roles the workbook needs from a message window: the log it attaches to and the
// pane control its menu commands use. The calls are recorded in order and nothing is resized.
class MessagePane : public YATextMessageLog, public MessagePaneControl {
 public:
  int GetAutoShow() const override { return autoShow; }
  void SetAutoShow(int on) override {
    autoShow = on;
    calls.push_back("auto " + std::to_string(on));
  }
  bool Grow() override {
    calls.push_back("grow");
    return true;
  }
  bool Collapse(int h) override {
    calls.push_back("collapse " + std::to_string(h));
    return true;
  }
  void OnProperties() override { calls.push_back("properties"); }
  int autoShow = 1;
  std::vector<std::string> calls;
};

}  // namespace

TEST(CYADesktopWorkbookDoc, MessageWindowMenuSizesThePane) {
  CYADesktopWorkbookDoc doc;
  platform::CommandState state(CYADesktopWorkbookDoc::kCommandMessageShow);
  doc.OnCommand(CYADesktopWorkbookDoc::kCommandMessageShow, platform::CommandCode::UpdateState, &state,
                nullptr);
  EXPECT_FALSE(state.IsEnabled());  // no message window yet
  MessagePane pane;
  doc.SetMessageWindow(&pane);
  auto run = [&](unsigned id) { doc.OnCommand(id, platform::CommandCode::Execute, nullptr, nullptr); };
  run(CYADesktopWorkbookDoc::kCommandMessageShow);
  run(CYADesktopWorkbookDoc::kCommandMessageHide);
  run(CYADesktopWorkbookDoc::kCommandMessageAutoShow);
  run(CYADesktopWorkbookDoc::kCommandMessageProperties);
  // Show turns auto-show off and then grows the pane; Hide collapses it to 0 and then turns
  // auto-show on. The Auto Show command flips that 1 to 0, which is why the check read below is 0.
  EXPECT_EQ(pane.calls,
            (std::vector<std::string>{"auto 0", "grow", "collapse 0", "auto 1", "auto 0", "properties"}));
  platform::CommandState check(CYADesktopWorkbookDoc::kCommandMessageAutoShow);
  doc.OnCommand(CYADesktopWorkbookDoc::kCommandMessageAutoShow, platform::CommandCode::UpdateState, &check,
                nullptr);
  EXPECT_EQ(check.GetCheck(), 0);
}

namespace {

// A tutorial folder of pages, a list naming them, a recording shell and message sink.
class Tutorial : public ::testing::Test {
 protected:
  // The process id and the test's name are part of the folder name, so tests running at the same
  // time do not share or delete each other's pages.
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("ostrel-tutorial-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    // The folder is given with its closing slash; the error text expected for a missing page has
    // just that one slash before the file name.
    shell_.SetAppPath(CYADesktopWorkbookDoc::kTutorialFolderKind, folder_.string() + "/");
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // Writes a minimal RTF page holding one word. The stream closes at the end of the statement, so
  // the page can be read on return.
  void WritePage(const std::string& name, const std::string& word) {
    std::ofstream(folder_ / name) << "{\\rtf1\\ansi " << word << "\\par}";
  }
  // Returns the path by value. Callers pass its c_str() straight to LoadTutorialList, which is
  // valid because the temporary string lives until that call ends.
  std::string WriteList(const std::string& text) {
    const auto path = folder_ / "tutlist.txt";
    std::ofstream(path) << text;
    return path.string();
  }
  // Joins the text of all runs with nothing between paragraphs, so it suits the one-word pages
  // written here.
  static std::string PageText(const YARichEditDoc* page) {
    std::string text;
    for (const auto& paragraph : page->Content().paragraphs)
      for (const auto& run : paragraph.runs) text += run.text;
    return text;
  }

  std::filesystem::path folder_;
  YARecordingShell shell_;
  // The scoped objects refer to the shell and the sink declared just before them, so they must
  // follow them and are destroyed first.
  YAScopedShell scopedShell_{&shell_};
  platform::RecordingMessageSink sink_;
  platform::ScopedMessageSink scopedSink_{sink_};
};

}  // namespace

TEST_F(Tutorial, PagesStepWithinTheListAndTheEndsStayWithTheChangeReported) {
  Windows w;
  WritePage("one.rtf", "first");
  WritePage("two.rtf", "second");
  StepWorkbook doc;
  // Names are separated by white space, and the indent before the second one is not part of it.
  doc.LoadTutorialList(WriteList("one.rtf\n  two.rtf\n").c_str());
  ASSERT_TRUE(doc.IsTutorialMode());
  // The list is loaded before the windows are attached because the initialisation is what builds
  // the tutorial page and selects its tab.
  w.Attach(doc);
  ASSERT_NE(doc.GetTutorialPage(), nullptr);
  EXPECT_EQ(PageText(doc.GetTutorialPage()), "first");
  EXPECT_EQ(w.view.selected, "Tutorial");
  EXPECT_EQ(w.view.TabNames().front(), "Tutorial");

  platform::CommandState prev(CYADesktopWorkbookDoc::kCommandPrevTutorialPage);
  doc.OnCommand(prev.GetId(), platform::CommandCode::UpdateState, &prev, nullptr);
  EXPECT_FALSE(prev.IsEnabled());
  doc.OnNextTutorialPage();
  EXPECT_EQ(PageText(doc.GetTutorialPage()), "second");
  doc.OnNextTutorialPage();  // at the last page
  EXPECT_EQ(PageText(doc.GetTutorialPage()), "second");
  EXPECT_EQ(doc.GetTutorialEntry(), 1);
  // Both steps were reported, even the one that stayed on the last page. The page loaded at the
  // start was not, or this would be 3.
  EXPECT_EQ(doc.pageChanges, 2);
  platform::CommandState next(CYADesktopWorkbookDoc::kCommandNextTutorialPage);
  doc.OnCommand(next.GetId(), platform::CommandCode::UpdateState, &next, nullptr);
  EXPECT_FALSE(next.IsEnabled());

  // A missing page: the message, the entry and the page stay.
  std::filesystem::remove(folder_ / "one.rtf");
  // The entry moves back only if the page can be read: with one.rtf gone it stays at 1. The change
  // hook is called all the same, so its count goes from 2 to 3.
  doc.OnPrevTutorialPage();
  EXPECT_EQ(doc.GetTutorialEntry(), 1);
  EXPECT_EQ(PageText(doc.GetTutorialPage()), "second");
  ASSERT_EQ(sink_.Texts().size(), 1u);
  EXPECT_EQ(sink_.Texts()[0], "Unable to open file: " + folder_.string() + "/one.rtf");
  EXPECT_EQ(doc.pageChanges, 3);

  // Changes in a tutorial are never offered for saving.
  doc.SetModifiedFlag(true);
  EXPECT_TRUE(doc.SaveModified());
  EXPECT_EQ(doc.prompts, 0);
}

TEST_F(Tutorial, AnEmptyListGivesTutorialModeWithoutPagesOrMessages) {
  CYADesktopWorkbookDoc doc;
  doc.LoadTutorialList(WriteList("").c_str());
  // The mode depends on the list file having been opened, not on its having entries. Code in
  // tutorial mode must therefore cope with an empty list, as the two calls below do by returning
  // false.
  EXPECT_TRUE(doc.IsTutorialMode());
  EXPECT_TRUE(doc.TutorialList().empty());
  EXPECT_FALSE(doc.LoadTutorialPage());
  EXPECT_FALSE(doc.HasNextTutorialPage());
  EXPECT_TRUE(sink_.Shown().empty());
}

TEST_F(Tutorial, AMissingListLeavesTutorialModeOff) {
  CYADesktopWorkbookDoc doc;
  const std::string path = (folder_ / "none.txt").string();
  doc.LoadTutorialList(path.c_str());
  EXPECT_FALSE(doc.IsTutorialMode());
  // The wording differs from the message for a missing page, which begins with "Unable to open
  // file: ".
  EXPECT_EQ(sink_.Texts(), (std::vector<std::string>{"Unable to open " + path}));
}

TEST_F(Tutorial, EntriesOutsideTheFolderOrTooLongAreRefusedWithAMessage) {
  CYADesktopWorkbookDoc doc;
  // The length limit lies between the two long names: 64 characters are refused and 63 are
  // accepted.
  const std::string longName(64, 'a');
  doc.LoadTutorialList(
      WriteList("one.rtf ../secret.rtf /etc/passwd " + longName + " " + std::string(63, 'b') + " two.rtf")
          .c_str());
  EXPECT_EQ(doc.TutorialList(), (std::vector<std::string>{"one.rtf", std::string(63, 'b'), "two.rtf"}));
  // Each refused entry gives its own message in list order: the parent path at 0, the absolute
  // path at 1 and the long name at 2. Loading goes on after each, so two.rtf is still taken.
  ASSERT_EQ(sink_.Texts().size(), 3u);
  EXPECT_NE(sink_.Texts()[0].find("\"../secret.rtf\""), std::string::npos);
  EXPECT_NE(sink_.Texts()[2].find(longName), std::string::npos);
}

namespace {
// Replaces the file dialog: it answers with the path in chosen, or acts as cancelled when that is
// empty, leaving the caller's path untouched.
class ChosenFile : public platform::FileChooser {
 public:
  bool Choose(const platform::FileChoice& choice, std::string* path) override {
    // The filter and title are copied before the cancel check, so a test can read them whatever
    // the answer was.
    filter = choice.filter;
    title = choice.title;
    if (chosen.empty()) return false;
    *path = chosen;
    return true;
  }
  std::string chosen;
  std::string filter;
  std::string title;
};
}  // namespace

TEST_F(Tutorial, NotesAreAddedAtTheFrontAndDeletedWithTheirBytes) {
  Windows w;
  WritePage("notes.rtf", "remember");
  CYADesktopWorkbookDoc doc;
  ChosenFile chooser;
  doc.SetFileChooser(&chooser);
  w.Attach(doc);
  chooser.chosen = (folder_ / "notes.rtf").string();
  doc.OnCommand(CYADesktopWorkbookDoc::kCommandAddNotes, platform::CommandCode::Execute, nullptr, nullptr);
  EXPECT_EQ(chooser.filter, "Rich Text Files (*.rtf)|*.rtf||");
  EXPECT_EQ(chooser.title, "Select rich text notes file");
  ASSERT_NE(doc.GetNotesPage(), nullptr);
  EXPECT_EQ(PageText(doc.GetNotesPage()), "remember");
  // The notes tab goes in front of the report, which the attachment had already created.
  EXPECT_EQ(w.view.TabNames(), (std::vector<std::string>{"Notes", "Report"}));
  EXPECT_FALSE(doc.GetNotesBytes().empty());

  doc.OnCommand(CYADesktopWorkbookDoc::kCommandDeleteNotes, platform::CommandCode::Execute, nullptr, nullptr);
  EXPECT_EQ(doc.GetNotesPage(), nullptr);
  EXPECT_TRUE(doc.GetNotesBytes().empty());
  EXPECT_EQ(w.view.TabNames(), (std::vector<std::string>{"Report"}));

  chooser.chosen = (folder_ / "missing.rtf").string();
  doc.OnAddNotes();
  // The file cannot be read, and no empty page or bytes may be left behind.
  EXPECT_EQ(doc.GetNotesPage(), nullptr);
  EXPECT_TRUE(doc.GetNotesBytes().empty());
}

// The notes held survive a cancelled or unreadable Add Notes, and only a change of them marks the workbook
// modified, so that closing offers to save exactly what the next save would write.
TEST_F(Tutorial, AddNotesKeepsTheNotesHeldUntilANewFileIsReadAndEveryChangeMarksTheWorkbook) {
  Windows w;
  WritePage("first.rtf", "first");
  WritePage("second.rtf", "second");
  // A file that exists and can be opened but holds no bytes, which is a different failure from a
  // missing one.
  std::ofstream(folder_ / "empty.rtf").close();
  CYADesktopWorkbookDoc doc;
  ChosenFile chooser;
  doc.SetFileChooser(&chooser);
  w.Attach(doc);
  // The steps run on one workbook and each starts from the notes the previous one left, so their
  // order is part of the test. The three failing steps need "first" to be held already.
  struct Step {
    const char* what;
    unsigned command;
    std::string chosen;    // empty: the dialog is cancelled
    const char* pageText;  // null: no notes page
    bool modified;
  };
  const unsigned add = CYADesktopWorkbookDoc::kCommandAddNotes,
                 del = CYADesktopWorkbookDoc::kCommandDeleteNotes;
  // clang-format off
  const Step steps[] = {
      {"first notes",          add, (folder_ / "first.rtf").string(),   "first",  true},
      {"cancelled",            add, "",                                 "first",  false},
      {"a file that is gone",  add, (folder_ / "missing.rtf").string(), "first",  false},
      {"an empty file",        add, (folder_ / "empty.rtf").string(),   "first",  false},
      {"other notes",          add, (folder_ / "second.rtf").string(),  "second", true},
      {"deleted",              del, "",                                 nullptr,  true},
      {"nothing to delete",    del, "",                                 nullptr,  false},
  };
  // clang-format on
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Cleared before each command, so the flag shows what this step did and not what an earlier
    // one left.
    doc.SetModifiedFlag(false);
    chooser.chosen = step.chosen;
    doc.OnCommand(step.command, platform::CommandCode::Execute, nullptr, nullptr);
    EXPECT_EQ(step.modified, doc.IsModified());
    if (!step.pageText) {
      EXPECT_EQ(nullptr, doc.GetNotesPage());
      EXPECT_TRUE(doc.GetNotesBytes().empty());
      // With no notes there is no page or text for the remaining checks to compare.
      continue;
    }
    ASSERT_NE(nullptr, doc.GetNotesPage());
    EXPECT_EQ(step.pageText, PageText(doc.GetNotesPage()));
    // What the next save writes is what the page shows.
    EXPECT_NE(std::string::npos, doc.GetNotesBytes().find(step.pageText));
  }
}

TEST(CYADesktopWorkbookDoc, NotesHeldWhenInitialisingGetTheirPageSelected) {
  Windows w;
  CYADesktopWorkbookDoc doc;
  // The bytes are set before any window exists, as for notes that come with a workbook; the
  // initialisation then has to build their page and select it.
  doc.SetNotesBytes("{\\rtf1 kept\\par}");
  w.Attach(doc);
  EXPECT_EQ(w.view.TabNames(), (std::vector<std::string>{"Notes", "Report"}));
  EXPECT_EQ(w.view.selected, "Notes");
}

TEST(CYADesktopWorkbookDoc, TheMessageWindowsAutoShowIsTheMenusCheck) {
  CYADesktopWorkbookDoc doc;
  // The real log view takes the place of the recording pane here, so this checks that the
  // workbook's commands reach its own auto-show setting.
  TextLoggingView window;
  doc.SetMessageWindow(&window);
  ASSERT_EQ(window.GetAutoShow(), 1);
  doc.OnCommand(CYADesktopWorkbookDoc::kCommandMessageAutoShow, platform::CommandCode::Execute, nullptr,
                nullptr);
  EXPECT_EQ(window.GetAutoShow(), 0);
  platform::CommandState check(CYADesktopWorkbookDoc::kCommandMessageAutoShow);
  doc.OnCommand(check.GetId(), platform::CommandCode::UpdateState, &check, nullptr);
  EXPECT_TRUE(check.IsEnabled());
  EXPECT_EQ(check.GetCheck(), 0);
  doc.OnCommand(CYADesktopWorkbookDoc::kCommandMessageHide, platform::CommandCode::Execute, nullptr, nullptr);
  // Hide turns auto-show back on, here from the 0 that the toggle left.
  EXPECT_EQ(window.GetAutoShow(), 1);
}

namespace {
// The library editor's document: its report page (its "Text") exists while its pages are built.
class EditorWorkbook : public StepWorkbook {
 public:
  // Records whether the report page exists at this point, which is where the editor form differs
  // from the ordinary order.
  void CreatePages() override {
    steps.push_back(GetReportPage() ? "CreatePages after the report" : "CreatePages before the report");
  }
  // Runs the editor form in place of the base initialisation. The count is kept by hand because
  // the overridden version is bypassed.
  void InitDocument() override {
    ++initRuns;
    InitDocumentEditorForm();
  }
};
}  // namespace

TEST(CYADesktopWorkbookDoc, TheEditorFormBuildsTheReportFirstAndSkipsTheOtherSteps) {
  Windows w;
  EditorWorkbook doc;
  // The report takes its tab name when it is built, so the name is set before the windows are
  // attached.
  doc.SetReportPageName("Text");
  doc.OnNewDocument();
  w.Attach(doc);
  EXPECT_EQ(doc.initRuns, 1);
  // PrepareViews and the page and attachment hooks leave no entry, so a workbook using this form
  // cannot rely on them; OnInitialised still comes at the end with recalculation on.
  EXPECT_EQ(doc.steps,
            (std::vector<std::string>{"CreatePages after the report", "OnInitialised autoRecalc 1"}));
  EXPECT_EQ(w.view.TabNames(), (std::vector<std::string>{"Text"}));
  EXPECT_EQ(w.list.GetListStyle(), 0x1D);
  EXPECT_TRUE(doc.IsInitialised());
}

TEST(CYADesktopWorkbookDoc, TheGraphDumpIsWrittenOnlyIntoTheUsersDataFolder) {
  apptest::IsolatedFolders folders;
  StartupHooks hooks;
  // The application is constructed but InitInstance is not run; the command needs its folders, and
  // the data folder is set by hand below.
  CYAApp app(&hooks);
  const std::filesystem::path data = folders.Path("data");
  std::filesystem::create_directories(data);
  app.Folders().SetUserDataFolder(data.string());
  CYADesktopWorkbookDoc doc;
  // The command carries no path, so the place of the dump comes from the user data folder alone.
  doc.OnCommand(CYADesktopWorkbookDoc::kCommandDumpGraph, platform::CommandCode::Execute, nullptr, nullptr);
  std::ifstream dump(data / "diag.txt");
  ASSERT_TRUE(dump.good());
  std::string first;
  std::getline(dump, first);
  // "digraph" is the keyword that opens a directed graph in the Graphviz language, so checking the
  // first line shows that a graph was written and not just an empty file.
  EXPECT_NE(first.find("digraph"), std::string::npos) << first;
}
