// The colour swatch, "Choose Name" and "Edit Name": what each gives back on OK and on Cancel, and their
// renders.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/gui/ChooseName.h"
#include "platform/gui/ColourBox.h"
#include "platform/gui/EditNameDialog.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

using platform::gui::CChooseName;
using platform::gui::ColourBox;
using platform::gui::EditNameDialog;

// Presses a button of the dialog's button box once the dialog runs.
void PressWhenShown(QDialog& dialog, QDialogButtonBox::StandardButton which) {
  // A zero-delay timer fires only from a running event loop, so the press must be queued before
  // exec() blocks; it then lands inside the dialog's own loop. The dialog is also the timer's
  // context object, so if it is destroyed first the lambda never runs on a dangling reference.
  QTimer::singleShot(0, &dialog, [&dialog, which] {
    auto* box = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    box->button(which)->click();
  });
}

TEST(ColourBox, AClickOpensTheColourDialogAndOkKeepsTheColour) {
  ColourBox swatch;
  // The swatch is never shown or laid out, so it needs a size of its own before the click, which
  // goes to the widget's centre by default.
  swatch.resize(swatch.sizeHint());
  swatch.color = QColor(10, 20, 30);
  // Proves that the hook ran; without it the expectation inside the hook could be skipped
  // unnoticed.
  bool opened = false;
  swatch.SetDialogHook([&](QColorDialog& dialog) {
    opened = true;
    EXPECT_EQ(dialog.currentColor(), QColor(10, 20, 30));  // the present colour preselected
    dialog.setCurrentColor(QColor(200, 0, 100));
    PressWhenShown(dialog, QDialogButtonBox::Ok);
  });
  QTest::mouseClick(&swatch, Qt::LeftButton);
  EXPECT_TRUE(opened);
  EXPECT_EQ(swatch.color, QColor(200, 0, 100));
  // grab() paints the widget off screen, and the centre pixel is read to stay clear of any edge
  // drawing.
  EXPECT_EQ(swatch.grab().toImage().pixelColor(swatch.width() / 2, swatch.height() / 2), QColor(200, 0, 100));
}

TEST(ColourBox, CancelLeavesTheColourUnchanged) {
  ColourBox swatch;
  swatch.color = QColor(10, 20, 30);
  swatch.SetDialogHook([&](QColorDialog& dialog) {
    dialog.setCurrentColor(QColor(200, 0, 100));
    PressWhenShown(dialog, QDialogButtonBox::Cancel);
  });
  // Called directly instead of through a click, because the click would not hand back the false
  // that stands for Cancel.
  EXPECT_FALSE(swatch.ChooseColour());
  EXPECT_EQ(swatch.color, QColor(10, 20, 30));
}

// Sorted, the list reads Component RefDes, Text1, Text5, Watermark, so row 1 is Text1 although it
// was given third.
TEST(ChooseName, OffersTheNamesSortedAndGivesBackTheChosenOneAndRenders) {
  CChooseName dialog;
  dialog.names = {"Text5", "Component RefDes", "Text1", "Watermark"};
  QTimer::singleShot(0, &dialog, [&dialog] {
    QListWidget* list = dialog.List();
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(0)->text(), "Component RefDes");
    EXPECT_EQ(list->item(3)->text(), "Watermark");
    list->setCurrentRow(1);
    EXPECT_TRUE(guitest::SaveRenders(&dialog, "choose-name"));
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(dialog.choice, "Text1");
}

TEST(ChooseName, OkWithNothingSelectedGivesAnEmptyChoiceAndCancelKeepsIt) {
  CChooseName none;
  none.names = {"a", "b"};
  // This name is not in the list, so no row starts selected, and OK replaces the old choice with
  // an empty one.
  none.choice = "missing";
  PressWhenShown(none, QDialogButtonBox::Ok);
  none.exec();
  EXPECT_EQ(none.choice, "");

  CChooseName cancelled;
  cancelled.names = {"a", "b"};
  cancelled.choice = "b";
  QTimer::singleShot(0, &cancelled, [&cancelled] {
    EXPECT_EQ(cancelled.List()->currentItem()->text(), "b");  // the present choice is selected
    // Moves the selection to "a" before rejecting, so that the "b" checked below shows the
    // selection alone does not change the choice.
    cancelled.List()->setCurrentRow(0);
    cancelled.reject();
  });
  EXPECT_EQ(cancelled.exec(), QDialog::Rejected);
  EXPECT_EQ(cancelled.choice, "b");
}

TEST(EditNameDialog, ReplacesLabelAndTitleAndGivesBackTheTypedNameAndRenders) {
  EditNameDialog dialog;
  dialog.name = "Mask 1";
  dialog.label = "Mask Name";
  dialog.caption = "Save Mask";
  QTimer::singleShot(0, &dialog, [&dialog] {
    EXPECT_EQ(dialog.windowTitle(), "Save Mask");
    EXPECT_EQ(dialog.Label()->text(), "Mask Name");
    EXPECT_EQ(dialog.Field()->text(), "Mask 1");
    // Some test platforms never activate a window, and then no widget has the focus. That is
    // accepted; another widget holding the focus is not.
    EXPECT_TRUE(dialog.Field()->hasFocus() || QApplication::focusWidget() == nullptr);
    EXPECT_TRUE(guitest::SaveRenders(&dialog, "edit-name"));
    dialog.Field()->setText("GSM mask");
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(dialog.name, "GSM mask");
}

TEST(EditNameDialog, EmptyLabelAndCaptionKeepTheDefaultsAndCancelKeepsTheName) {
  EditNameDialog dialog;
  dialog.name = "old";
  QTimer::singleShot(0, &dialog, [&dialog] {
    EXPECT_EQ(dialog.windowTitle(), "Edit Name");
    EXPECT_EQ(dialog.Label()->text(), "Name");
    // The typed text stays in the field until OK, so rejecting must leave the name at "old".
    dialog.Field()->setText("new");
    dialog.reject();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(dialog.name, "old");
}

}  // namespace
