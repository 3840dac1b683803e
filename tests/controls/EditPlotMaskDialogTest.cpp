// The mask editor's window driven by clicks: modes, the copy button, the name dialogs, OK and renders.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "controls/EditPlotMaskDialog.h"
#include "platform/core/RecordingSinks.h"
#include "platform/gui/ChooseName.h"
#include "platform/gui/ColourBox.h"
#include "platform/gui/EditNameDialog.h"
#include "tests/library/TestLibraryHost.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// Tests the mask editor against a small library of two masks, GSM and DECT, written through a test
// library host. Tests adjust `mask` first and then call Open, which builds the dialog on it; OK
// writes the outcome back into `mask`. Controls are reached by number through Control(). Clicks
// that open another dialog block until it closes, so the answer to it is queued beforehand with
// OnNextModal.
const char* const kLibrary =
    "\r\n.mask GSM\r\n65280\r\n2\r\n1.00k, -80.0, 100k, -120\r\n.endmask\r\n\r\n"
    "\r\n.mask DECT\r\n255\r\n1\r\n10.0k, -90.0, 1.00M, -130\r\n.endmask\r\n\r\n";

class MaskDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // Written before any dialog exists, so the lists are filled from this text.
    host.Write("Libs/Mask/Cellular.lib", kLibrary);
    mask.libraryName = "Cellular";
    mask.name = "DECT";
  }
  void Open() {
    // The dialog works on the fixture's mask, which is why tests read `mask` after OK to see what
    // was stored.
    dialog = std::make_unique<EditPlotMaskDialog>(mask);
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
  }
  void Click(int id) { QTest::mouseClick(dialog->Control(id), Qt::LeftButton); }
  // The cast is unchecked, so the number must be that of a plain text editor.
  QPlainTextEdit* Lines() const { return static_cast<QPlainTextEdit*>(dialog->Control(3510)); }
  QComboBox* Masks() const { return static_cast<QComboBox*>(dialog->Control(3512)); }
  // Runs `act` on the next modal dialog once it is open.
  template <typename Dialog, typename Act>
  void OnNextModal(Act act) {
    // The timer fires in the event loop of the dialog about to open, so this must be called before
    // the action that opens it. The lambda keeps its own copy of `act`, since this function has
    // returned by then.
    QTimer::singleShot(0, [act] {
      auto* open = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
      ASSERT_NE(open, nullptr);
      act(*open);
    });
  }

  // Declared ahead of the dialog, as are the sink and the mask, so all of them outlive it.
  TestLibraryHost host;
  platform::RecordingMessageSink messages;
  platform::ScopedMessageSink scoped{messages};
  PlotMask mask;
  std::unique_ptr<EditPlotMaskDialog> dialog;
};

TEST_F(MaskDialog, LibraryModeEnablesTheListsAndCopyOnlyAndRenders) {
  mask.mode = EditPlotMaskData::kLibraryMode;
  Open();
  EXPECT_EQ(dialog->windowTitle(), "Select / Edit Mask");
  EXPECT_TRUE(static_cast<QRadioButton*>(dialog->Control(3513))->isChecked());
  EXPECT_EQ(Masks()->currentText(), "DECT");
  for (int id : {3521, 3523, 3512}) EXPECT_TRUE(dialog->Control(id)->isEnabled()) << id;
  for (int id : {3519, 100, 3510, 3516, 3517, 3518}) EXPECT_FALSE(dialog->Control(id)->isEnabled()) << id;
  EXPECT_TRUE(guitest::SaveRenders(dialog.get(), "mask-editor-library"));

  // Switching to the custom mask swaps the two groups: the three controls that were on go off and
  // the six others come on.
  Click(3514);
  for (int id : {3521, 3523, 3512}) EXPECT_FALSE(dialog->Control(id)->isEnabled()) << id;
  for (int id : {3519, 100, 3510, 3516, 3517, 3518}) EXPECT_TRUE(dialog->Control(id)->isEnabled()) << id;
}

TEST_F(MaskDialog, CopyFillsTheCustomControlsFromTheLibraryMaskAndRenders) {
  mask.mode = EditPlotMaskData::kLibraryMode;
  Open();
  // Moves the list to GSM while the mask itself still names DECT, so the copy has to follow the
  // list's selection.
  Masks()->setCurrentIndex(0);
  Click(3521);
  EXPECT_TRUE(static_cast<QRadioButton*>(dialog->Control(3514))->isChecked());
  EXPECT_EQ(Lines()->toPlainText(), "1.00k, -80.0, 100k, -120\n");
  EXPECT_EQ(static_cast<QLineEdit*>(dialog->Control(3004))->text(), "GSM");
  // The library stores the colour as 65280, which is 0x00FF00 and shows as pure green.
  EXPECT_EQ(dialog->Swatch()->color, QColor(0, 255, 0));
  EXPECT_TRUE(static_cast<QRadioButton*>(dialog->Control(3518))->isChecked());
  EXPECT_TRUE(guitest::SaveRenders(dialog.get(), "mask-editor-custom"));
}

TEST_F(MaskDialog, UnnamedMaskIsSavedUnderTheNameTypedInMaskName) {
  // Without a name the save has to ask for one, which is what brings up the name dialog.
  mask.name.clear();
  Open();
  Lines()->setPlainText("1k, -85, 10k, -95");
  OnNextModal<platform::gui::EditNameDialog>([](platform::gui::EditNameDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Mask Name");
    EXPECT_EQ(d.Label()->text(), "Enter Mask name:");
    d.Field()->setText("LTE");
    d.accept();
  });
  Click(3519);
  // The new block goes after the old text, which stays byte for byte. The typed numbers are
  // written in the library's format, so "1k, -85" becomes "1.00k, -85.0".
  EXPECT_EQ(
      TestLibraryHost::Read(host.Folder("Libs/Mask") + "Cellular.lib"),
      std::string(kLibrary) + "\r\n.mask LTE\r\n255\r\n1\r\n1.00k, -85.0, 10.0k, -95.0\r\n.endmask\r\n\r\n");
  EXPECT_EQ(Masks()->count(), 3);
  EXPECT_EQ(static_cast<QLineEdit*>(dialog->Control(3004))->text(), "LTE");
}

TEST_F(MaskDialog, DeleteChoosesTheNameInChooseName) {
  Open();
  OnNextModal<platform::gui::CChooseName>([](platform::gui::CChooseName& d) {
    EXPECT_EQ(d.windowTitle(), "Choose Name");
    ASSERT_EQ(d.List()->count(), 2);
    // GSM is picked although the mask is DECT, so the entry deleted is the one chosen in the list
    // and not the mask's own.
    d.List()->setCurrentItem(d.List()->findItems("GSM", Qt::MatchExactly).front());
    d.accept();
  });
  Click(3520);
  ASSERT_EQ(Masks()->count(), 1);
  EXPECT_EQ(Masks()->itemText(0), "DECT");
}

TEST_F(MaskDialog, CancelledColourDialogKeepsTheColour) {
  mask.colour = 0x00FF00;
  Open();
  // The hook makes blue current and queues the reject, which runs once the colour dialog has its
  // event loop. Cancelling with a different colour current shows that the choice is really
  // dropped.
  dialog->Swatch()->SetDialogHook([](QColorDialog& d) {
    d.setCurrentColor(Qt::blue);
    QTimer::singleShot(0, &d, &QDialog::reject);
  });
  Click(100);
  // OK is pressed so that the colour is written back, and it must still be the green given at the
  // start.
  Click(1);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(mask.colour, 0x00FF00u);
}

TEST_F(MaskDialog, OkWithBadLinesStaysOpenAndKeepsTheMask) {
  Open();
  // A line takes four numbers and this one has three, so OK refuses it and the mask keeps no
  // items.
  Lines()->setPlainText("1k, -85, 10k");
  Click(1);
  EXPECT_TRUE(dialog->isVisible());
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].caption, "Error in Custom Mask");
  EXPECT_TRUE(mask.items.empty());
  // Two complete lines of four numbers, which become two items.
  Lines()->setPlainText("1k, -85, 10k, -95\n2k, -70, 20k, -80");
  Click(1);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(mask.items.size(), 2u);
}

TEST_F(MaskDialog, EditMaskRunsTheInstalledEditorAndTellsTheOwnerOnOk) {
  InstallPlotMaskEditor(nullptr);
  mask.mode = EditPlotMaskData::kLibraryMode;
  // EditMask runs the editor modally, so the accept has to be queued first.
  OnNextModal<EditPlotMaskDialog>([](EditPlotMaskDialog& d) { d.accept(); });
  EXPECT_TRUE(mask.EditMask());
  EXPECT_EQ(mask.name, "DECT");
  // The mask started without items; the one it has now comes from DECT's single line in the
  // library.
  EXPECT_EQ(mask.items.size(), 1u);
  OnNextModal<EditPlotMaskDialog>([](EditPlotMaskDialog& d) { d.reject(); });
  EXPECT_FALSE(mask.EditMask());
  // The runner is static, so it is taken out again to keep it from reaching later tests.
  PlotMask::SetEditRunner(nullptr);
}

}  // namespace
