// The text editor and the group's properties dialog: what they show when opened, OK and Cancel through
// the objects that open them, an icon id refused with its message, and renders at 100 % and 200 %.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "controls/CEditDrawText.h"
#include "controls/DrawGroupObjProperties.h"
#include "platform/core/RecordingSinks.h"
#include "schematic/DrawDot.h"
#include "schematic/DrawGroupObject.h"
#include "schematic/YADrawText.h"
#include "tests/controls/DialogTestSupport.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// Puts the real dialogs behind the drawing objects, so that calling EditProperties on a text or a
// group opens one. The tests using it check the whole round trip: the object's values appear in
// the dialog, OK writes them back and returns 1, Cancel returns 0 and changes nothing. The other
// tests create the dialogs directly and look at their contents, their checks and their renders.
class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallEditDrawTextDialog(&host_);
    InstallDrawGroupDialog(&host_);
  }
  // Undone after each test and before the host widget is destroyed, so the installed dialogs never
  // keep the address of a dead parent.
  void TearDown() override {
    InstallEditDrawTextDialog(nullptr);
    InstallDrawGroupDialog(nullptr);
  }
  QWidget host_;
};

}  // namespace

TEST(CEditDrawText, RenderOpensEmptyWithNothingSelectedOrShowsWhatItIsGiven) {
  CEditDrawText empty;
  empty.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&empty));
  EXPECT_EQ(empty.windowTitle(), "Text Editor");
  EXPECT_TRUE(empty.TextEdit()->toPlainText().isEmpty());
  // Qt's button group returns -1 when none of its buttons is checked; 0 would mean the first
  // choice.
  EXPECT_EQ(empty.Horizontal()->checkedId(), -1);
  EXPECT_EQ(empty.Vertical()->checkedId(), -1);
  EXPECT_EQ(empty.FontSizes()->checkedId(), -1);
  EXPECT_FALSE(empty.HasIcon()->isChecked());

  CEditDrawText::Values v;
  v.text = "Loop filter\nsecond order";
  // These numbers are button ids: 1 is the middle horizontal choice and 2 the last vertical one,
  // as the button texts below confirm.
  v.horizontal = 1;
  v.vertical = 2;
  v.fontRole = 3;
  v.control = "S:PASSIVE";
  CEditDrawText dlg(v);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  // The text box has the focus on opening, so typing can start without a click.
  EXPECT_EQ(dlg.focusWidget(), dlg.TextEdit());
  EXPECT_EQ(dlg.TextEdit()->toPlainText(), "Loop filter\nsecond order");
  EXPECT_EQ(dlg.Horizontal()->checkedButton()->text(), "Centred");
  EXPECT_EQ(dlg.Vertical()->checkedButton()->text(), "Bottom");
  EXPECT_EQ(dlg.FontSizes()->checkedId(), 3);
  EXPECT_EQ(dlg.ControlEdit()->text(), "S:PASSIVE");
  EXPECT_TRUE(guitest::SaveRenders(&dlg, "text-editor"));
}

TEST_F(Installed, OkGivesTheTextItsNewTextAlignmentSizeAndControlCancelNothing) {
  YADrawText t;
  t.SetText("R1");
  // The flags turn into button ids in the dialog: left is horizontal 0, and standing on its point
  // is vertical 2, the bottom.
  t.SetAlignment(YADrawText::kLeft | YADrawText::kStandsOn);
  WhenOpen<CEditDrawText>([](CEditDrawText& d) {
    // The text's own values are shown: left, bottom, normal size.
    EXPECT_EQ(d.TextEdit()->toPlainText(), "R1");
    // The group's id and not the label is compared here, since the ids are what the clicks below
    // go by.
    EXPECT_EQ(d.Horizontal()->checkedId(), 0);
    EXPECT_EQ(d.Vertical()->checkedId(), 2);
    EXPECT_EQ(d.FontSizes()->checkedId(), 2);
    // Moves the cursor behind the existing text first, so that the 0 is appended and R1 becomes
    // R10, wherever the cursor stood on opening.
    QTest::keyClick(d.TextEdit(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(d.TextEdit(), "0");
    QTest::mouseClick(d.Horizontal()->button(2), Qt::LeftButton);
    // Id 0 is the top choice: a text held at its top hangs below its point, hence the flag
    // expected afterwards.
    QTest::mouseClick(d.Vertical()->button(0), Qt::LeftButton);
    QTest::mouseClick(d.FontSizes()->button(4), Qt::LeftButton);
    QTest::keyClicks(d.ControlEdit(), "H:X");
    QTest::mouseClick(Ok(d.Buttons()), Qt::LeftButton);
  });
  // Returns only once the dialog has closed, which is why the steps for it are handed over
  // beforehand. The 1 reports a change.
  EXPECT_EQ(t.EditProperties(nullptr), 1);
  EXPECT_EQ(t.text, "R10");
  // Masked with the two expected bits, so this shows that both are set and says nothing about the
  // other flags.
  EXPECT_EQ(t.flags & (YADrawText::kRight | YADrawText::kHangsBelow),
            YADrawText::kRight | YADrawText::kHangsBelow);
  EXPECT_EQ(t.fontRole, 4);
  EXPECT_EQ(t.control, "H:X");

  WhenOpen<CEditDrawText>([](CEditDrawText& d) {
    // Changes both the text and the alignment before Cancel, so the checks after it have something
    // that must be thrown away.
    QTest::keyClicks(d.TextEdit(), "99");
    QTest::mouseClick(d.Horizontal()->button(0), Qt::LeftButton);
    QTest::mouseClick(Cancel(d.Buttons()), Qt::LeftButton);
  });
  EXPECT_EQ(t.EditProperties(nullptr), 0);
  EXPECT_EQ(t.text, "R10");
  EXPECT_TRUE(t.flags & YADrawText::kRight);
}

TEST(CEditDrawText, AnIconIdThatIsNotAWholeNumberIsRefusedAndTheDialogStaysOpen) {
  // Not a number, above the largest 16-bit value, below zero, and empty: all four get the same
  // message.
  for (const char* typed : {"x", "70000", "-1", ""}) {
    platform::RecordingMessageSink messages;
    platform::ScopedMessageSink scoped(messages);
    CEditDrawText dlg;
    // Shown without a modal loop, so the click returns at once and the still open dialog can be
    // examined.
    dlg.show();
    dlg.HasIcon()->setChecked(true);
    dlg.IconIdEdit()->setText(QString::fromLatin1(typed));
    QTest::mouseClick(Ok(dlg.Buttons()), Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible()) << typed;
    // 0 is also the value of a rejected dialog, so it is the visibility check above that proves
    // the dialog was not closed.
    EXPECT_EQ(dlg.result(), 0) << typed;
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Please enter an integer between 0 and 65535."}))
        << typed;
  }
  CEditDrawText dlg;
  dlg.show();
  dlg.HasIcon()->setChecked(true);
  dlg.IconIdEdit()->setText("131");
  QTest::mouseClick(Ok(dlg.Buttons()), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // The values are read after the dialog has been accepted; the flag and the number have to arrive
  // together.
  EXPECT_TRUE(dlg.Result().hasIcon);
  EXPECT_EQ(dlg.Result().iconId, 131);
  // Unchecked, the field is not read.
  CEditDrawText unchecked;
  unchecked.show();
  // The same text that was refused above passes here, since the icon box is left clear.
  unchecked.IconIdEdit()->setText("x");
  QTest::mouseClick(Ok(unchecked.Buttons()), Qt::LeftButton);
  EXPECT_EQ(unchecked.result(), QDialog::Accepted);
}

TEST(DrawGroupObjProperties, RenderShowsTheControlString) {
  DrawGroupObjProperties dlg("S:NO_NCTR");
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  EXPECT_EQ(dlg.windowTitle(), "Dialog");
  EXPECT_EQ(dlg.ControlEdit()->text(), "S:NO_NCTR");
  // The single field has the focus on opening.
  EXPECT_EQ(dlg.focusWidget(), dlg.ControlEdit());
  EXPECT_TRUE(guitest::SaveRenders(&dlg, "group-properties"));
}

TEST_F(Installed, AGroupTakesTheControlStringOnOkAndKeepsItsOwnOnCancel) {
  DrawGroupObject g;
  g.AddMember(new DrawDot({0, 0}, 3, 0));
  g.control = "S:A";
  WhenOpen<DrawGroupObjProperties>([](DrawGroupObjProperties& d) {
    d.ControlEdit()->setText("H:B");
    QTest::mouseClick(Ok(d.Buttons()), Qt::LeftButton);
  });
  // The member dot plays no part in the result; only the group's own control string is edited.
  EXPECT_EQ(g.EditProperties(nullptr), 1);
  EXPECT_EQ(g.control, "H:B");
  WhenOpen<DrawGroupObjProperties>([](DrawGroupObjProperties& d) {
    d.ControlEdit()->setText("S:C");
    QTest::mouseClick(Cancel(d.Buttons()), Qt::LeftButton);
  });
  // The second dialog starts from H:B, the string accepted before, and Cancel has to keep that
  // one, not the original S:A.
  EXPECT_EQ(g.EditProperties(nullptr), 0);
  EXPECT_EQ(g.control, "H:B");
}
