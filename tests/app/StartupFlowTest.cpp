// The start-up flow with its dialogs answered by the test, the welcome pages' buttons, the start
// dialog's rules and the splash closing at the first key.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/AdDlg.h"
#include "app/CSplashWnd.h"
#include "app/CYAApp.h"
#include "app/StartupDialogs.h"
#include "app/StartupFlow.h"
#include "app/StartupHooks.h"
#include "design/PLLContext.h"
#include "platform/core/Profile.h"
#include "presentation/AdFile.h"
#include "presentation/YARichEditDoc.h"
#include "tests/app/AppTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Records what the flow shows and answers as the test says.
class AnsweringDialogs : public StartupFlowDialogs {
 public:
  // Each window leaves its name in shown, so a test can compare the whole sequence, order
  // included.
  void ShowWelcomePages(CYAApp&) override { shown.push_back("welcome"); }
  void ShowTip(CYAApp&) override { shown.push_back("tip"); }
  bool AskTutorial(WelcomeTutorialQuestionDlg& d) override {
    // The incoming tick is recorded before the answers overwrite it; afterwards it would show the
    // test's value and not what the flow offered.
    shown.push_back(std::string("tutorial question") + (d.runTutorial ? " (run ticked)" : ""));
    d.doNotShowAgain = doNotShowAgain;
    d.runTutorial = runTutorial;
    return true;
  }
  bool AskStart(YAStartingDialog& d) override {
    shown.push_back("start");
    // The choice is filled in even when startOk is false, so a flow that ignored the return value
    // would still act on it and be caught.
    d.choice = choice;
    d.selectedDesign = design;
    return startOk;
  }
  std::vector<std::string> shown;
  bool doNotShowAgain = false, runTutorial = false, startOk = true;
  // By default the start dialog asks for a new design, which leads to the wizard.
  int choice = YAStartingDialog::kNewDesign;
  std::string design;
};

// Opens nothing: it keeps the paths in order and counts the flows, reporting success for each
// document.
class RecordingHooks : public StartupHooks {
 public:
  bool OpenDocumentFile(CYAApp&, const std::string& path) override {
    opened.push_back(path);
    return true;
  }
  void RunStartupFlow(CYAApp&) override { ++flows; }
  std::vector<std::string> opened;
  int flows = 0;
};

class Flow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app.InitInstance({}));
    // TutorialRunning() is read at the moment of the call, as it is what tells the tutorial's
    // wizard from a new design's.
    app.SetDesignWizardRunner([this](CYAApp& a, PLLContext&) {
      wizards.push_back(a.TutorialRunning());
      return false;
    });
  }
  // Declaration order counts: dirs and hooks come before app, so they exist when app is built and
  // are destroyed only after it.
  apptest::IsolatedFolders dirs;
  RecordingHooks hooks;
  CYAApp app{&hooks};
  AnsweringDialogs dialogs;
  std::vector<bool> wizards;  // one entry per wizard run: whether it was the tutorial's
};

TEST_F(Flow, TheFirstRunWelcomesThenLaterRunsShowATip) {
  RunStartupFlow(app, dialogs);
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"welcome", "tutorial question (run ticked)", "start"}));
  EXPECT_EQ(wizards, std::vector<bool>{false});  // "Create a New Design" runs the wizard
  // Provisioning ran between: the per-user library folder now holds the shipped libraries.
  EXPECT_TRUE(fs::exists(dirs.Root() / "share" / "Brenhold" / "Corvelle" / "lib" / "Version.txt"));
  dialogs.shown.clear();
  RunStartupFlow(app, dialogs);
  // The second run uses the same app and profile, so the welcome pages and the question give way
  // to the tip.
  EXPECT_EQ(dialogs.shown.front(), "tip");
}

TEST_F(Flow, BothTutorialBoxesTickedStopAskingAndStartTheTutorialInstead) {
  dialogs.doNotShowAgain = true;
  dialogs.runTutorial = true;
  RunStartupFlow(app, dialogs);
  // No "start" follows: the tutorial takes the place of the start dialog, and the single wizard
  // run below is marked as the tutorial's.
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"welcome", "tutorial question (run ticked)"}));
  EXPECT_EQ(wizards, std::vector<bool>{true});
  // The default passed is 1, so a result of 0 proves that the setting was really stored.
  EXPECT_EQ(app.Profile().GetInt(AppSettings::Section("Settings"), "STQ", 1), 0);
  dialogs.shown.clear();
  // Only runTutorial needs resetting: with STQ at 0 the question is not asked again, and the flow
  // goes on to the start dialog.
  dialogs.runTutorial = false;
  RunStartupFlow(app, dialogs);
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"tip", "start"}));
}

TEST_F(Flow, TheStartChoicesOpenWhatTheySay) {
  app.Settings().lastFile = "/designs/last.pll";
  dialogs.choice = YAStartingDialog::kLastFile;
  RunStartupFlow(app, dialogs);
  dialogs.choice = YAStartingDialog::kReferenceDesign;
  dialogs.design = "Fast lock";
  RunStartupFlow(app, dialogs);
  // The choice is still the reference design, so a refused dialog that was acted upon would add a
  // third path to opened.
  dialogs.startOk = false;
  RunStartupFlow(app, dialogs);
  const std::string library = app.Folders().LibraryFolder();
  // The design's bare name is turned into a path: library folder, ReferenceDesigns/ and the .pll
  // ending. The library folder already ends in a separator.
  EXPECT_EQ(hooks.opened,
            (std::vector<std::string>{"/designs/last.pll", library + "ReferenceDesigns/Fast lock.pll"}));
  EXPECT_TRUE(wizards.empty());
}

TEST(StartDialog, ItsChoicesFollowTheLastFileAndTheReferenceDesigns) {
  // Without a last file and without designs, the two choices that depend on them are disabled and
  // a new design is preselected.
  YAStartingDialog none("", {});
  EXPECT_FALSE(none.Radio(YAStartingDialog::kLastFile)->isEnabled());
  EXPECT_FALSE(none.Radio(YAStartingDialog::kReferenceDesign)->isEnabled());
  EXPECT_TRUE(none.Radio(YAStartingDialog::kNewDesign)->isChecked());

  const std::string last = "/home/user/designs/a-35-character.pll";  // 38 characters
  YAStartingDialog start(last, {"Zeta", "Alpha"});
  // A name of 35 characters is cut to three dots and its last 20 characters, while the 9 of
  // short.pll stay whole.
  EXPECT_EQ(YAStartingDialog::ShownLastFile(std::string(35, 'x')), "..." + QString(20, 'x'));
  EXPECT_EQ(YAStartingDialog::ShownLastFile("short.pll"), "short.pll");
  EXPECT_EQ(start.LastFileLabel()->text(), "..." + QString::fromStdString(last.substr(last.size() - 20)));
  EXPECT_EQ(start.Designs()->item(0)->text(), "Alpha");  // sorted
  EXPECT_FALSE(start.Designs()->isEnabled());
  // The dialog is shown first so that the layout gives the list its real geometry. The click is
  // sent to the dialog at the list's centre, since a disabled widget does not handle mouse clicks
  // itself.
  start.show();
  // A click on the disabled list picks a reference design.
  QTest::mouseClick(&start, Qt::LeftButton, {}, start.Designs()->geometry().center());
  EXPECT_TRUE(start.Radio(YAStartingDialog::kReferenceDesign)->isChecked());
  EXPECT_TRUE(start.Designs()->isEnabled());
  start.Radio(YAStartingDialog::kOpenFile)->click();
  EXPECT_FALSE(start.Designs()->isEnabled());
  // Selecting a row switches the radio button over as well, even while the list is disabled.
  start.Designs()->setCurrentRow(1);
  EXPECT_TRUE(start.Radio(YAStartingDialog::kReferenceDesign)->isChecked());
  start.accept();
  EXPECT_EQ(start.choice, YAStartingDialog::kReferenceDesign);
  // Row 1 is counted in the sorted list: Alpha, Zeta. In the order passed in, it would have been
  // Alpha.
  EXPECT_EQ(start.selectedDesign, "Zeta");
}

TEST(StartDialog, TheStartAndTutorialDialogsRender) {
  YAStartingDialog start("/home/user/designs/receiver-synthesizer.pll", {"Fast lock", "Low noise"});
  start.show();
  EXPECT_TRUE(guitest::SaveRenders(&start, "start-dialog"));
  WelcomeTutorialQuestionDlg question;
  question.runTutorial = true;
  question.Load();
  question.show();
  EXPECT_TRUE(guitest::SaveRenders(&question, "tutorial-question"));
}

class WelcomePages : public ::testing::Test {
 protected:
  // Writes a file of n pages reading "Page 1" to "Page n" and returns its path. The stream is a
  // temporary, closed at the end of its statement, so the file is complete before a reader opens
  // it. Binary mode keeps the line endings as written.
  std::string WithPages(int n) {
    std::vector<std::string> pages;
    for (int i = 0; i < n; ++i) pages.push_back("{\\rtf1\\ansi Page " + std::to_string(i + 1) + "\\par}");
    std::ofstream(path_, std::ios::binary) << AdFile::Write(pages);
    return path_.string();
  }
  void TearDown() override { fs::remove(path_); }
  // Tests isHidden() and not isVisible(), because these dialogs are never shown and isVisible()
  // would be false for each button.
  static bool Offered(QPushButton* b) { return b->isEnabled() && !b->isHidden(); }

 private:
  // The process id keeps test processes running side by side from overwriting each other's file.
  fs::path path_ = fs::temp_directory_path() / ("welcome-" + std::to_string(::getpid()) + ".dat");
};

TEST_F(WelcomePages, ThreePagesStepWithNextAndPreviousToFinished) {
  AdFile file(WithPages(3));
  AdDlg dialog("Welcome", &file);
  EXPECT_EQ(dialog.Page(), 0);
  EXPECT_TRUE(Offered(dialog.NextButton()));
  EXPECT_FALSE(Offered(dialog.PreviousButton()));
  EXPECT_FALSE(Offered(dialog.FinishedButton()));
  EXPECT_EQ(dialog.NextButton()->text(), "Next >>");
  // Pages count from 0, so two steps reach page 2, the last of three, where Finished replaces
  // Next.
  dialog.OnNext();
  dialog.OnNext();
  EXPECT_EQ(dialog.Page(), 2);
  EXPECT_FALSE(Offered(dialog.NextButton()));
  EXPECT_TRUE(Offered(dialog.PreviousButton()));
  EXPECT_TRUE(Offered(dialog.FinishedButton()));
  EXPECT_EQ(dialog.FinishedButton()->text(), "Finished");
  dialog.OnPrevious();
  EXPECT_EQ(dialog.Page(), 1);
  EXPECT_TRUE(Offered(dialog.NextButton()));
}

TEST_F(WelcomePages, OnePageOrNoFileOffersOnlyFinished) {
  AdFile one(WithPages(1));
  AdDlg single("Welcome", &one);
  EXPECT_TRUE(Offered(single.FinishedButton()));
  EXPECT_FALSE(Offered(single.NextButton()));
  // A file that cannot be read must still leave a way out of the dialog, just as a single page
  // does.
  AdFile missing("/no/such/wel.dat");
  AdDlg none("Welcome", &missing);
  EXPECT_TRUE(Offered(none.FinishedButton()));
  EXPECT_FALSE(Offered(none.NextButton()));
  EXPECT_FALSE(Offered(none.PreviousButton()));
}

TEST(ShippedWelcome, TheShippedPagesReadAndRender) {
  apptest::IsolatedFolders dirs;
  StartupHooks hooks;
  CYAApp app(&hooks);
  ASSERT_TRUE(app.InitInstance({}));
  AdFile file(app.GetAppPathFile(AppFolders::kResource, "wel.dat"));
  // Stops here if the file can't be read, before its pages are counted or shown.
  ASSERT_TRUE(file.Valid());
  EXPECT_GE(file.Count(), 2);
  AdDlg dialog("Welcome", &file);
  // The first page is already loaded by the constructor, so its text can be read before the dialog
  // is shown.
  EXPECT_NE(dialog.Document().Content().PlainText().find("Welcome to Corvelle"), std::string::npos);
  dialog.show();
  EXPECT_TRUE(guitest::SaveRenders(&dialog, "welcome-pages"));
}

TEST(Splash, ItRendersAndAKeyClosesItAtOnceAndTheFlowFollows) {
  apptest::IsolatedFolders dirs;
  RecordingHooks hooks;
  CYAApp app(&hooks);
  // Must come before InitInstance, after which the splash is expected to exist.
  app.SetSplashEnabled(true);
  ASSERT_TRUE(app.InitInstance({}));
  CSplashWnd* splash = CSplashWnd::Current();
  ASSERT_NE(splash, nullptr);
  // The picture appears row by row; waiting until the rows cover the full height makes the render
  // show all of it.
  EXPECT_TRUE(QTest::qWaitFor([&] { return splash->RowsShown() >= splash->height(); }, 2000));
  EXPECT_TRUE(guitest::SaveRenders(splash, "splash"));
  // InitInstance has returned, yet the flow is held back while the splash is up.
  EXPECT_EQ(hooks.flows, 0);
  // The key goes to the main window and not to the splash, which must close all the same.
  QTest::keyClick(app.MainWindow(), Qt::Key_Space);
  EXPECT_EQ(CSplashWnd::Current(), nullptr);
  // The splash is gone at once, but the flow is waited for, as it may start only from the event
  // loop; it must have run exactly once.
  EXPECT_TRUE(QTest::qWaitFor([&] { return hooks.flows == 1; }, 1000));
}

}  // namespace
