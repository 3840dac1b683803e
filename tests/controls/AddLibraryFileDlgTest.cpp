// The add-library-file dialog on the offscreen platform: texts, layout, Browse, and what OK and Cancel hand
// back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "controls/AddLibraryFileDlg.h"
#include "platform/gui/DialogUnits.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// Answers as told and remembers what it was asked.
class FakeChooser : public platform::FileChooser {
 public:
  // The request is recorded before the answer is decided, so a cancelled call is counted too. On
  // cancel the caller's path is left untouched.
  bool Choose(const platform::FileChoice& choice, std::string* path) override {
    asked.push_back(choice);
    if (!confirm) return false;
    *path = answer;
    return true;
  }
  std::vector<platform::FileChoice> asked;
  bool confirm = true;
  std::string answer = "/home/eng/libs/Update.lix";
};

// Gives each test a dialog that is not yet filled or shown; a test may change the chooser's
// answers first and then call Open.
class AddLibraryDialog : public ::testing::Test {
 protected:
  // The chooser and the values are in place before the dialog is shown, as a caller would do it.
  // The assertion inside leaves only this helper when it fails, not the calling test.
  void Open(const std::string& path, int backup) {
    dlg.SetFileChooser(&chooser);
    dlg.SetPath(path);
    dlg.SetBackup(backup);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  }
  // Declared before the dialog that keeps its address, so it is destroyed after it.
  FakeChooser chooser;
  AddLibraryFileDlg dlg;
};

TEST_F(AddLibraryDialog, ShowsItsTextsInTheDialogUnitLayoutAndRenders) {
  Open("", 1);
  EXPECT_EQ(dlg.windowTitle(), "Add Library File");
  EXPECT_EQ(dlg.OkButton()->text(), "OK");
  EXPECT_TRUE(dlg.OkButton()->isDefault());
  EXPECT_EQ(dlg.CancelButton()->text(), "Cancel");
  EXPECT_EQ(dlg.BrowseButton()->text(), "Browse");
  EXPECT_EQ(dlg.BackupBox()->text(), "Backup existing file (if it exists)");
  EXPECT_EQ(
      dlg.Intro()->text().toStdString(),
      "To install an updated version of the Veltronic.lib chip \nlibrary file, or to install an additional "
      "library file to add extra\ndevices to Corvelle, locate the library file here and press OK:");
  EXPECT_EQ(
      dlg.BackupNote()->text().toStdString(),
      "It is recommended that you leave this checked, and if\nyou are replacing an existing file it will be "
      "moved to a \nsubdirectory ./backup_YYYY_MM_DD");
  // Expected pixels are worked out from the dialog's own font, so the layout checks hold whatever
  // font the platform supplies.
  const platform::gui::DialogUnits du(dlg.font());
  EXPECT_EQ(dlg.size(), du.Size(245, 140));
  EXPECT_EQ(dlg.PathEdit()->geometry(), QRect(du.X(11), du.Y(54), du.X(189), du.Y(14)));
  // Starts 5 units to the right of the path box, which ends at 11 + 189 = 200, and has the same
  // top and height.
  EXPECT_EQ(dlg.BrowseButton()->geometry(), QRect(du.X(205), du.Y(54), du.X(29), du.Y(14)));
  EXPECT_EQ(dlg.BackupBox()->geometry(), QRect(du.X(12), du.Y(78), du.X(115), du.Y(10)));
  EXPECT_EQ(dlg.OkButton()->geometry(), QRect(du.X(126), du.Y(119), du.X(50), du.Y(14)));
  // Begins 12 units after OK ends (126 + 50 = 176) and stops at 238, 7 units short of the dialog's
  // right edge.
  EXPECT_EQ(dlg.CancelButton()->geometry(), QRect(du.X(188), du.Y(119), du.X(50), du.Y(14)));
  EXPECT_TRUE(guitest::SaveRenders(&dlg, "add-library-file-dialog"));
}

// One pass through the dialog: the number handed in, whether the box is clicked once, and the
// number expected back after OK.
struct ExchangeCase {
  const char* name;
  int backupIn;
  bool clickBox;
  int backupOut;
};

// The fixture already derives from the test base class, so the parameters come in through the
// interface class alone.
class AddLibraryBackup : public AddLibraryDialog, public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(AddLibraryBackup, ExchangesTheChoiceBothWays) {
  const ExchangeCase& c = GetParam();
  Open("/opt/lib/Veltronic.lib", c.backupIn);
  // A number goes in and a tick is shown: anything but zero ticks the box.
  EXPECT_EQ(dlg.BackupBox()->isChecked(), c.backupIn != 0);
  // One click turns the box over, so 1 goes in and 0 comes out, and the reverse; without it the
  // number returns as it came.
  if (c.clickBox) QTest::mouseClick(dlg.BackupBox(), Qt::LeftButton);
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.Backup(), c.backupOut);
  EXPECT_EQ(dlg.Path(), "/opt/lib/Veltronic.lib");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Choices, AddLibraryBackup, ::testing::Values(
    ExchangeCase{"TickedKept",    1, false, 1},
    ExchangeCase{"TickedCleared", 1, true,  0},
    ExchangeCase{"ClearTicked",   0, true,  1},
    ExchangeCase{"ClearKept",     0, false, 0}
), [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(AddLibraryDialog, BrowseOpensOnTheTypedPathAndFillsTheBox) {
  Open("", 1);
  // Typed into the box after opening with an empty path, so the chooser's starting name below must
  // be read from the box and not from what SetPath was given.
  QTest::keyClicks(dlg.PathEdit(), "/tmp/old.lib");
  QTest::mouseClick(dlg.BrowseButton(), Qt::LeftButton);
  // Stops the test before the first request is indexed if Browse asked nothing.
  ASSERT_EQ(chooser.asked.size(), 1u);
  const platform::FileChoice& asked = chooser.asked[0];
  EXPECT_TRUE(asked.open);
  EXPECT_TRUE(asked.mustExist);
  EXPECT_EQ(asked.defaultExtension, "");
  EXPECT_EQ(asked.initialName, "/tmp/old.lib");
  // A description, a bar, the patterns parted by semicolons, and a closing bar.
  EXPECT_EQ(asked.filter, "Library Files (*.lib, *.lix)|*.lib;*.lix|");
  EXPECT_EQ(dlg.PathEdit()->text(), "/home/eng/libs/Update.lix");
  // Picking a file only fills the box; the dialog stays open until OK or Cancel.
  EXPECT_TRUE(dlg.isVisible());
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.Path(), "/home/eng/libs/Update.lix");
}

TEST_F(AddLibraryDialog, CancelledBrowseLeavesTheBoxAsItWas) {
  // Set before Browse is clicked: the chooser then returns false and writes no path.
  chooser.confirm = false;
  Open("", 1);
  QTest::mouseClick(dlg.BrowseButton(), Qt::LeftButton);
  ASSERT_EQ(chooser.asked.size(), 1u);
  EXPECT_EQ(chooser.asked[0].initialName, "");
  EXPECT_EQ(dlg.PathEdit()->text(), "");
  // The cancelled Browse left the box empty, so the typed text is all it holds.
  QTest::keyClicks(dlg.PathEdit(), "relative/missing.lib");
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  // Typed by hand and not there: returned as typed, the caller checks it.
  EXPECT_EQ(dlg.Path(), "relative/missing.lib");
}

TEST_F(AddLibraryDialog, CancelExchangesNothingButBrowseKeepsItsPath) {
  Open("", 1);
  QTest::mouseClick(dlg.BackupBox(), Qt::LeftButton);
  QTest::mouseClick(dlg.BrowseButton(), Qt::LeftButton);
  QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_FALSE(dlg.isVisible());
  // The click cleared the tick, but the number is read from the box on OK only, so the 1 passed to
  // Open is still there.
  EXPECT_EQ(dlg.Backup(), 1);
  // Browse stores its choice at once, so the chosen path survives the Cancel that dropped the
  // tick. A caller has to look at the result before using the path.
  EXPECT_EQ(dlg.Path(), "/home/eng/libs/Update.lix");
}

}  // namespace
