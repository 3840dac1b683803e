// The tips file's reading and stepping, and the tip-of-the-day dialog over the shipped tips.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "app/CXHTMLTipOfTheDayDlg.h"
#include "app/CYAApp.h"
#include "app/StartupHooks.h"
#include "app/TipFile.h"
#include "controls/CXHTMLStatic.h"
#include "tests/app/AppTestSupport.h"

namespace {

// Tests TipFile on texts written here, then the dialog on the tips file that ships with the
// program. Index 0 is the heading, tips run from 1 to LastIndex(), and stepping wraps at both ends
// without landing on the heading. The dialog takes up after the tip shown last, even in a new
// dialog object, so the tests depend on how many dialogs were opened before.
const char* const kFourLines =
    "Heading\n"
    "; a note\n"
    " indented, a note too\n"
    "\tand this\n"
    "\n"
    "First <b>tip</b>\n"
    "Second\n"
    "Third";

TEST(TipFile, CommentsAreSkippedAndTipsCountFromTheHeading) {
  TipFile tips;
  tips.SetText(kFourLines);
  // Lines that begin with a semicolon, a space or a tab, and the empty line, do not count. The
  // heading is 0, so the last of the three tips has index 3.
  EXPECT_EQ(tips.LastIndex(), 3);
  int n = 2;
  EXPECT_EQ(tips.Read(n), "Second\n");
  // Read takes the index by reference and corrects it: asking for the heading yields tip 1 and
  // sets n to 1.
  n = 0;
  EXPECT_EQ(tips.Read(n), "First <b>tip</b>\n");
  EXPECT_EQ(n, 1);
  n = 9;  // past the end: round to the first again
  EXPECT_EQ(tips.Read(n), "First <b>tip</b>\n");
  EXPECT_EQ(n, 1);
  EXPECT_EQ(tips.NextIndex(3), 1);
  EXPECT_EQ(tips.NextIndex(1), 2);
  EXPECT_EQ(tips.PreviousIndex(1), 3);
  EXPECT_EQ(tips.PreviousIndex(3), 2);
}

TEST(TipFile, LongLinesCountAsSeveralTipsAndAMissingFileHasNone) {
  TipFile tips;
  // The line is cut after kReadLength characters. That piece is tip 1, and the five left over with
  // their line feed are tip 2.
  tips.SetText("Heading\n" + std::string(TipFile::kReadLength + 5, 'x') + "\n");
  EXPECT_EQ(tips.LastIndex(), 2);
  int n = 2;
  EXPECT_EQ(tips.Read(n), "xxxxx\n");
  // A failed load also drops the text held before, so the two earlier tips are gone.
  EXPECT_FALSE(tips.Load("/no/such/folder/tips.txt"));
  EXPECT_TRUE(tips.Empty());
  EXPECT_EQ(tips.LastIndex(), 0);
  n = 1;
  EXPECT_EQ(tips.Read(n), "");
}

// Starts the program for each test. dirs comes first among the members, so the isolated folders
// exist before app is built and outlast it.
class TipDialog : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(app.InitInstance({})); }
  apptest::IsolatedFolders dirs;
  StartupHooks hooks;
  CYAApp app{&hooks};
};

TEST_F(TipDialog, SuccessiveShowingsStepThroughTheTipsAndRoundAgain) {
  TipFile shipped;
  ASSERT_TRUE(shipped.Load(app.GetAppPathFile(AppFolders::kResource, "tips.txt")));
  const int last = shipped.LastIndex();
  ASSERT_GE(last, 3);
  std::vector<int> shown;
  // One showing more than there are tips, so that the last one has to wrap round to tip 1.
  for (int run = 0; run < last + 1; ++run) {
    CXHTMLTipOfTheDayDlg dialog("tips.txt", app);
    shown.push_back(dialog.TipIndex());
    EXPECT_FALSE(dialog.TipText().empty());
  }
  // The first showing starts after tip 0, the heading; past the last it starts again at 1.
  std::vector<int> expected;
  for (int i = 1; i <= last; ++i) expected.push_back(i);
  expected.push_back(1);
  EXPECT_EQ(shown, expected);
}

TEST_F(TipDialog, ButtonsWaitThreeSecondsAndStepBothWays) {
  CXHTMLTipOfTheDayDlg dialog("tips.txt", app);
  dialog.show();
  EXPECT_FALSE(dialog.ContinueButton()->isVisible());
  EXPECT_FALSE(dialog.NextButton()->isEnabled());
  // The two extra seconds leave room for a slow machine beyond the delay itself.
  EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.ContinueButton()->isVisible(); },
                              CXHTMLTipOfTheDayDlg::kButtonDelayMs + 2000));
  EXPECT_TRUE(dialog.NextButton()->isEnabled());
  ASSERT_EQ(dialog.TipIndex(), 1);
  dialog.OnPrevTip();
  TipFile shipped;
  shipped.Load(app.GetAppPathFile(AppFolders::kResource, "tips.txt"));
  EXPECT_EQ(dialog.TipIndex(), shipped.LastIndex());  // before the first comes the last
  dialog.OnNextTip();
  EXPECT_EQ(dialog.TipIndex(), 1);  // after the last comes the first
  dialog.OnNextTip();
  EXPECT_EQ(dialog.TipIndex(), 2);
  dialog.accept();
  // The next showing starts after the tip shown last.
  CXHTMLTipOfTheDayDlg again("tips.txt", app);
  // Tip 2 was on screen when the first dialog closed, so a new one opens on 3.
  EXPECT_EQ(again.TipIndex(), 3);
}

TEST_F(TipDialog, WithoutItsFileTheDialogStillWorksAndShowsNoTip) {
  CXHTMLTipOfTheDayDlg dialog("no-such-tips.txt", app);
  const int first = dialog.TipIndex();
  dialog.OnNextTip();
  dialog.OnPrevTip();
  // With no tips, stepping either way leaves the index where it was.
  EXPECT_EQ(dialog.TipIndex(), first);
  EXPECT_TRUE(dialog.TipText().empty());
}

TEST_F(TipDialog, TheTipWindowRenders) {
  CXHTMLTipOfTheDayDlg dialog("tips.txt", app);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.ContinueButton()->isVisible(); },
                              CXHTMLTipOfTheDayDlg::kButtonDelayMs + 2000));
  dialog.OnNextTip();
  dialog.OnNextTip();  // a tip with bold text and a code face
  EXPECT_TRUE(guitest::SaveRenders(&dialog, "tip-of-the-day"));
}

}  // namespace
