// The one-value dialog driven by simulated keys and clicks on the offscreen platform.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include "controls/ELDblEdit.h"
#include "controls/EditELDoubleDlg.h"
#include "platform/core/RecordingSinks.h"
#include "platform/gui/InfoTip.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// Tests the dialog for one number with units, mainly the rules of its edit box. Typed text is
// pending until Return, a focus change or OK commits it; Escape, Cancel and F2 drop it. A refused
// text shows a tip at the box instead of a message box and keeps the dialog open. The fixture
// opens each test on 1000 Hz, with the text selected, so the first key replaces the number.
class OneValueDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    dlg.SetPrompt("Reference frequency\n(1 MHz to 1 GHz):");
    dlg.SetTitle("Reference");
    dlg.SetUnits("Hz");
    dlg.SetValue(1000);
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    // The box belongs to the dialog; this is just a shortcut to it.
    edit = dlg.Edit();
  }
  QPushButton* Button(QDialogButtonBox::StandardButton b) const { return dlg.Buttons()->button(b); }

  platform::RecordingMessageSink messages;
  platform::ScopedMessageSink scoped{messages};
  EditELDoubleDlg dlg;
  ELDblEdit* edit = nullptr;
};

TEST_F(OneValueDialog, OpensWithTheValueSelectedAndTheFocusInTheBoxAndRenders) {
  EXPECT_EQ(dlg.windowTitle(), "Reference");
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(edit->text(), "1.00kHz");
  // The whole text is selected, units included, yet the typing tests show that a digit replaces
  // the number and leaves "kHz" in place.
  EXPECT_EQ(edit->selectedText(), "1.00kHz");
  EXPECT_TRUE(guitest::SaveRenders(&dlg, "edit-double-dialog"));
}

// One typing run on the selected "1.00kHz": the keys, then the text and the caret position
// expected after the last of them.
struct KeysCase {
  const char* name;
  const char* keys;
  const char* text;
  int caret;
};

class OneValueTyping : public OneValueDialog, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(OneValueTyping, KeepsUnitsAndPrefixWhileTyping) {
  // For "5M", the 5 gives "5kHz" with the caret at 1, then M takes the place of the k, giving
  // "5MHz" with the caret at 2, still ahead of the units.
  QTest::keyClicks(edit, GetParam().keys);
  EXPECT_EQ(edit->text().toStdString(), GetParam().text);
  EXPECT_EQ(edit->cursorPosition(), GetParam().caret);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, OneValueTyping, ::testing::Values(
    KeysCase{"Digit",      "5",  "5kHz",  1},
    KeysCase{"Mega",       "5M", "5MHz",  2},
    KeysCase{"Minus",      "-3", "-3kHz", 2},
    KeysCase{"Micro",      "5u", "5uHz",  2},
    KeysCase{"Space",      "5 ", "5 kHz", 2}
), [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(OneValueDialog, ReturnCommitsAndClosesWithTheValue) {
  QTest::keyClicks(edit, "5M");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_FALSE(dlg.isVisible());
  // 5 with the prefix M is 5e6; one Return both commits the text and closes the dialog.
  EXPECT_EQ(dlg.Value(), 5e6);
}

TEST_F(OneValueDialog, RefusedReturnKeepsTheDialogOpenWithItsMessageAndRenders) {
  // The x is not taken as a prefix, so it goes in before the kept "kHz". The text becomes
  // "12xkHz", and the tip names both x and k as unexpected.
  QTest::keyClicks(edit, "12x");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(edit->text(), "12xkHz");
  // Selected again after the refusal, so that the next key starts a new number.
  EXPECT_EQ(edit->selectedText(), "12xkHz");
  EXPECT_TRUE(edit->TipText().startsWith("Syntax Error\n\nUnexpected symbols: xk\n"));
  EXPECT_TRUE(edit->TipText().endsWith("Enter new value or press F2 for previous value"));
  EXPECT_TRUE(guitest::SaveRenders(edit->Tip(), "edit-double-tip"));
  // Clicking OK does not get past the refusal either.
  QTest::mouseClick(Button(QDialogButtonBox::Ok), Qt::LeftButton);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.Value(), 1000);
  // The refusals were told by the tip alone; the sink saw no message from Return or from OK.
  EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(OneValueDialog, F2BringsBackTheCommittedValue) {
  QTest::keyClicks(edit, "7");
  ASSERT_EQ(edit->text(), "7kHz");
  // Drops the pending 7 and shows the last committed value, 1000, without closing the dialog.
  QTest::keyClick(edit, Qt::Key_F2);
  EXPECT_EQ(edit->text(), "1.00kHz");
  EXPECT_TRUE(dlg.isVisible());
}

TEST_F(OneValueDialog, EscapeCancels) {
  QTest::keyClicks(edit, "7");
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_FALSE(dlg.isVisible());
  // The 7 was never committed, so the caller still reads 1000.
  EXPECT_EQ(dlg.Value(), 1000);
}

TEST_F(OneValueDialog, CancelWithABadTextClosesWithoutAMessage) {
  QTest::keyClicks(edit, "zz");
  // The click goes to another control while "zz" is pending. Leaving the box this way must not
  // check the text, or a tip would appear for a value that is being given up.
  QTest::mouseClick(Button(QDialogButtonBox::Cancel), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_TRUE(edit->TipText().isEmpty());
  EXPECT_EQ(dlg.Value(), 1000);
}

TEST_F(OneValueDialog, MovingTheFocusOnCommitsFirst) {
  QTest::keyClicks(edit, "3");
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_FALSE(edit->hasFocus());
  EXPECT_EQ(edit->text(), "3.00kHz");  // taken and shown in the parameter's format
  QTest::mouseClick(Button(QDialogButtonBox::Ok), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // The 3 kept the k, so the value is 3000, and OK finds it already committed.
  EXPECT_EQ(dlg.Value(), 3000);
}

TEST_F(OneValueDialog, ClickIntoTheBoxFromElsewhereSelectsAllOfIt) {
  QTest::keyClick(edit, Qt::Key_Tab);
  ASSERT_FALSE(edit->hasFocus());
  // Near the right edge, where a plain click would just place a caret; the selection shows that
  // the click which brings the focus is treated differently.
  QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(edit->width() - 4, edit->height() / 2));
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(edit->selectedText(), "1.00kHz");
  // A second click, the box now having the focus, places the caret as usual.
  QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(edit->width() - 4, edit->height() / 2));
  EXPECT_EQ(edit->selectedText(), "");
}

TEST_F(OneValueDialog, WheelAndPageKeysStepTheValue) {
  // The dialog's parameter steps by the ratio 1.1.
  QTest::keyClick(edit, Qt::Key_PageUp);
  // 1000 times 1.1 is 1100.
  EXPECT_EQ(edit->text(), "1.10kHz");
  // An angle of -120 is one notch downwards, which divides by the same ratio and returns to 1000.
  QWheelEvent down(QPointF(5, 5), edit->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(edit, &down);
  EXPECT_EQ(edit->text(), "1.00kHz");
  // With this off, the upward notch below must leave the value alone, where it would otherwise
  // give 1.10kHz again.
  edit->SetWheelSteps(false);
  QWheelEvent up(QPointF(5, 5), edit->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                 Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(edit, &up);
  EXPECT_EQ(edit->text(), "1.00kHz");
}

}  // namespace
