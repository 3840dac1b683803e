// Journey: the first start of the program on a fresh account, and the start after it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QKeyEvent>
#include <QTest>
#include <filesystem>

#include "app/AdDlg.h"
#include "app/CMainFrame.h"
#include "app/CSplashWnd.h"
#include "app/CXHTMLTipOfTheDayDlg.h"
#include "app/CYAApp.h"
#include "app/StartupDialogs.h"
#include "platform/core/Profile.h"
#include "tests/journeys/JourneyHarness.h"

namespace {

namespace fs = std::filesystem;
using journey::ClickButton;

// Both starts in the test end at the same start dialog, so the step that leaves it is shared here.
class FirstStart : public journey::Program {
 protected:
  // Only queues the handler, so it has to be called before Start, after the handlers of the
  // dialogs expected earlier.
  void CancelTheStartDialog() {
    hands.OnDialog<YAStartingDialog>("leave the start dialog", [this](YAStartingDialog& d) {
      Render("first-start-dialog");
      guitest::SaveRenders(&d, "journey-first-start-how-to-start");
      EXPECT_TRUE(ClickButton(d, "Cancel"));
    });
  }
};

TEST_F(FirstStart, ProvisionsTheLibrariesShowsTheWelcomeThenOnlyTheTipNextTimeRender) {
  CloseSplashWithAKey();
  hands.OnDialog<AdDlg>("read the welcome pages", [](AdDlg& d) {
    guitest::SaveRenders(&d, "journey-first-start-welcome");
    // Finished is tried first on each page, and Next >> is clicked only where that fails. If
    // Finished is first offered on the third page, the loop clicks Next >> twice and then ends.
    // The bound of ten keeps a missing Finished from looping forever.
    for (int page = 0; page < 10 && !ClickButton(d, "Finished"); ++page)
      ASSERT_TRUE(ClickButton(d, "Next >>"));
  });
  hands.OnDialog<WelcomeTutorialQuestionDlg>(
      "decline the tutorial for good", [](WelcomeTutorialQuestionDlg& d) {
        guitest::SaveRenders(&d, "journey-first-start-tutorial-question");
        // A click toggles a box, so each is clicked only when its state is the wrong one; the
        // result is then the same whatever the dialog's defaults.
        if (d.RunTutorialBox()->isChecked()) journey::ClickBox(d.RunTutorialBox());
        if (!d.DoNotShowAgainBox()->isChecked()) journey::ClickBox(d.DoNotShowAgainBox());
        EXPECT_FALSE(d.RunTutorialBox()->isChecked());
        EXPECT_TRUE(d.DoNotShowAgainBox()->isChecked());
        EXPECT_TRUE(ClickButton(d, "OK"));
      });
  CancelTheStartDialog();
  ASSERT_TRUE(Start({}, true));
  EXPECT_TRUE(App().StartupFlowWanted());
  ASSERT_TRUE(hands.WaitDone()) << hands.Failures().front();

  // The library folder is the user's own copy of the shipped libraries, stamped with this version.
  const std::string library = App().Folders().LibraryFolder();
  // Position 0 means the path begins with the journey's own root; a folder elsewhere gives npos or
  // a later position.
  EXPECT_EQ(0u, library.find(dirs.Root().string())) << library;
  EXPECT_TRUE(App().Folders().LibraryFolderValid());
  // File names are appended without a separator, so LibraryFolder() has to end in one.
  EXPECT_TRUE(fs::exists(library + "Version.txt"));
  EXPECT_TRUE(fs::exists(library + "ReferenceDesigns/Tutorial.pll"));
  for (const char* buildFile : {"CMakeFiles", "cmake_install.cmake", "CTestTestfile.cmake"})
    EXPECT_FALSE(fs::exists(library + buildFile)) << buildFile << " was copied with the libraries";
  EXPECT_EQ(0, DesignWindowCount()) << "the start dialog was left: no design is open";
  EXPECT_TRUE(boxes.Texts().empty()) << boxes.All();
  Render("first-start-done");
  Stop();

  // A file the user removed from the folder stays removed: the folder is current, nothing is copied.
  const fs::path stamp = library + "Version.txt";
  // Taken before the second start, so that a stamp file written again shows as a changed time.
  const auto stamped = fs::last_write_time(stamp);
  fs::remove(library + "ReferenceDesigns/Tutorial.pll");
  // The list of dialogs seen runs on across both starts. With 3 seen so far and 5 at the end, the
  // second start showed 2.
  const std::size_t firstDialogs = hands.DialogsSeen().size();

  CloseSplashWithAKey();
  hands.OnDialog<CXHTMLTipOfTheDayDlg>("read the tip and put it away", [](CXHTMLTipOfTheDayDlg& d) {
    guitest::SaveRenders(&d, "journey-second-start-tip");
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  CancelTheStartDialog();
  ASSERT_TRUE(Start({}, true));
  ASSERT_TRUE(hands.WaitDone()) << hands.Failures().front();
  const std::vector<std::string> second(hands.DialogsSeen().begin() + firstDialogs,
                                        hands.DialogsSeen().end());
  // A welcome or tutorial question shown again would raise this count.
  EXPECT_EQ(2u, second.size()) << "only the tip and the start dialog";
  EXPECT_EQ(library, App().Folders().LibraryFolder());
  EXPECT_EQ(stamped, fs::last_write_time(stamp));
  EXPECT_FALSE(fs::exists(library + "ReferenceDesigns/Tutorial.pll"));
  EXPECT_TRUE(boxes.Texts().empty()) << boxes.All();
}

}  // namespace
