// The text box's properties dialog driven by simulated input through the box that opens it: what it
// shows, the label switch, OK storing what was typed (an odd border raised to even), Cancel keeping the
// box, and the integer fields refused outside their ranges with the dialog staying open; rendered at
// 100 % and 200 %.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "controls/DrawTextBoxProperties.h"
#include "controls/YADrawRectproperties.h"
#include "platform/core/RecordingSinks.h"
#include "tests/controls/DialogTestSupport.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// Exercises the text box properties dialog both on its own and through
// DrawTextBox::EditProperties. The fixture installs the dialogs for one test and removes them
// afterwards, which EditProperties depends on. Those tests first queue their input with WhenOpen
// and then make the blocking call, so the input runs while the dialog is open and must end by
// closing it. What was stored is read from the box once the call has returned.
class TextBoxDialog : public ::testing::Test {
 protected:
  void SetUp() override { InstallDrawObjectDialogs(&host_); }
  void TearDown() override { InstallDrawObjectDialogs(nullptr); }
  QWidget host_;
};

// Sets no font size, vertical place, width, row count or border, so the values the first test
// reads for them, 2, 1, 17, 10 and 4, are the defaults of Properties.
DrawTextBox::Properties Labelled() {
  DrawTextBox::Properties p;
  p.hasLabel = true;
  p.label = "Output frequency";
  p.labelPosition = 1;
  p.text = "1.2 GHz";
  p.horizontal = 0;
  p.type = 2;
  p.link = "FOUT";
  p.tip = "The synthesizer's output";
  p.control = "S:FracN";
  return p;
}

}  // namespace

TEST(DrawTextBoxProperties, ShowsWhatItIsGivenAndRenders) {
  DrawTextBoxProperties dlg(Labelled());
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  EXPECT_EQ(dlg.windowTitle(), "Edit Textbox Properties");
  EXPECT_TRUE(dlg.HasLabel()->isChecked());
  EXPECT_EQ(dlg.LabelEdit()->text(), "Output frequency");
  EXPECT_EQ(dlg.LabelPositions()->checkedId(), 1);
  EXPECT_EQ(dlg.TextEdit()->text(), "1.2 GHz");
  EXPECT_EQ(dlg.FontSizes()->checkedId(), 2);
  EXPECT_EQ(dlg.Horizontal()->checkedId(), 0);
  EXPECT_EQ(dlg.Vertical()->checkedId(), 1);
  EXPECT_EQ(dlg.Types()->checkedId(), 2);
  EXPECT_EQ(dlg.WidthEdit()->text(), "17");
  EXPECT_EQ(dlg.RowsEdit()->text(), "10");
  EXPECT_EQ(dlg.BorderEdit()->text(), "4");
  EXPECT_EQ(dlg.LinkEdit()->text(), "FOUT");
  EXPECT_TRUE(dlg.LabelEdit()->isEnabled());
  EXPECT_TRUE(guitest::SaveRenders(&dlg, "textbox-properties"));
  // Without a label its text and places are greyed, from the start and on toggling.
  QTest::mouseClick(dlg.HasLabel(), Qt::LeftButton);
  EXPECT_FALSE(dlg.LabelEdit()->isEnabled());
  for (QAbstractButton* b : dlg.LabelPositions()->buttons()) EXPECT_FALSE(b->isEnabled());
  // Default properties have no label, which covers the greyed state on opening as opposed to after
  // a click.
  DrawTextBox::Properties none;
  DrawTextBoxProperties plain(none);
  EXPECT_FALSE(plain.LabelEdit()->isEnabled());
  EXPECT_FALSE(plain.LabelPositions()->button(0)->isEnabled());
}

TEST_F(TextBoxDialog, OkStoresTheFieldsAndCancelNothing) {
  DrawTextBox box;
  box.SetText("5");
  WhenOpen<DrawTextBoxProperties>([](DrawTextBoxProperties& d) {
    // Comes before any typing into the label: the new box has none, so the label field is disabled
    // until this is ticked.
    QTest::mouseClick(d.HasLabel(), Qt::LeftButton);
    QTest::keyClicks(d.LabelEdit(), "Fout");
    d.LabelPositions()->button(2)->click();  // right
    Retype(d.TextEdit(), "7");
    d.Horizontal()->button(2)->click();
    d.Vertical()->button(0)->click();
    d.Types()->button(1)->click();
    Retype(d.WidthEdit(), "12");
    Retype(d.RowsEdit(), "4");
    Retype(d.BorderEdit(), "5");
    Retype(d.LinkEdit(), "N");
    Retype(d.TipEdit(), "Divider");
    Retype(d.ControlEdit(), "H:Int");
    QTest::mouseClick(d.EditDisabled(), Qt::LeftButton);
    QTest::mouseClick(Ok(d.Buttons()), Qt::LeftButton);
  });
  EXPECT_EQ(box.EditProperties(nullptr), 1);
  EXPECT_EQ(box.label, "Fout");
  EXPECT_EQ(box.text, "7");
  // The mask 0x3F keeps the six alignment bits. Horizontal button 2 gives kRight and vertical
  // button 0 gives kHangsBelow.
  EXPECT_EQ(box.flags & 0x3F, YADrawText::kRight | YADrawText::kHangsBelow);
  EXPECT_EQ(box.width, 12);
  EXPECT_EQ(box.maxDropRows, 4);
  EXPECT_EQ(box.borderWidth, 6);  // odd: raised to the next even width
  EXPECT_EQ(box.GetName(), "N");
  EXPECT_EQ(box.tipText, "Divider");
  EXPECT_EQ(box.boxControl, "H:Int");
  // The flags follow from the input: the ticked label and its position on the right, a link and a
  // tip because both fields were filled, the disabled editing, and kRadio from type button 1.
  EXPECT_EQ(box.boxFlags, DrawTextBox::kHasLabel | DrawTextBox::kLabelRight | DrawTextBox::kHasLink |
                              DrawTextBox::kHasTip | DrawTextBox::kEditDisabled | DrawTextBox::kRadio);
  EXPECT_FALSE(box.IsEditable());

  // Edits the same box again, so the text 7 and width 12 stored by the first round are what Cancel
  // has to preserve.
  WhenOpen<DrawTextBoxProperties>([](DrawTextBoxProperties& d) {
    Retype(d.TextEdit(), "9");
    Retype(d.WidthEdit(), "30");
    QTest::mouseClick(Cancel(d.Buttons()), Qt::LeftButton);
  });
  EXPECT_EQ(box.EditProperties(nullptr), 0);
  EXPECT_EQ(box.text, "7");
  EXPECT_EQ(box.width, 12);
}

TEST_F(TextBoxDialog, IntegerFieldsOutsideTheirRangesAreRefusedAndTheDialogStaysOpen) {
  // One row for each refusal. The numbers lie just outside either end, such as 2 and 101 for a
  // width of 3 to 100, and the word covers input that is no number at all.
  struct Case {
    int field;  // 0 width, 1 rows, 2 border
    const char* typed;
    const char* message;
  };
  // clang-format off
  const Case cases[] = {
      {0, "2", "Please enter an integer between 3 and 100."},
      {0, "101", "Please enter an integer between 3 and 100."},
      {0, "wide", "Please enter an integer between 3 and 100."},
      {1, "1", "Please enter an integer between 2 and 20."},
      {1, "21", "Please enter an integer between 2 and 20."},
      {2, "0", "Please enter an integer between 1 and 100."},
      {2, "101", "Please enter an integer between 1 and 100."},
  };
  // clang-format on
  for (const Case& c : cases) {
    // A fresh sink for each case, so the comparison below sees just this case's message and proves
    // it was shown exactly once.
    platform::RecordingMessageSink messages;
    platform::ScopedMessageSink scoped(messages);
    DrawTextBox box;
    box.SetText("5");
    // Starts false so that a dialog which didn't open fails the check. The lambda may write to it
    // by reference because EditProperties returns before it goes out of scope.
    bool stayedOpen = false;
    WhenOpen<DrawTextBoxProperties>([&stayedOpen, c](DrawTextBoxProperties& d) {
      Retype(d.TextEdit(), "8");
      // Same order as the numbers in Case::field, which index this array.
      QLineEdit* fields[] = {d.WidthEdit(), d.RowsEdit(), d.BorderEdit()};
      Retype(fields[c.field], QString::fromLatin1(c.typed));
      QTest::mouseClick(Ok(d.Buttons()), Qt::LeftButton);
      // Read before Cancel, which hides the dialog. After a refusal the focus must be in the
      // faulty field with its whole text selected, ready to be typed over.
      stayedOpen = d.isVisible() && d.focusWidget() == fields[c.field] &&
                   fields[c.field]->selectedText() == QString::fromLatin1(c.typed);
      QTest::mouseClick(Cancel(d.Buttons()), Qt::LeftButton);
    });
    EXPECT_EQ(box.EditProperties(nullptr), 0) << c.typed;
    EXPECT_TRUE(stayedOpen) << c.typed;
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{c.message})) << c.typed;
    // The 8 typed into the text field was acceptable in itself, but it must not reach the box when
    // another field is refused and the dialog is then cancelled.
    EXPECT_EQ(box.text, "5") << c.typed;
    EXPECT_EQ(box.width, 17) << c.typed;
  }
}
