// The exact-frequency dialog: its outcome after the user's calculation, OK, Enter and the renders.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "controls/ELDblEdit.h"
#include "platform/core/RecordingSinks.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "wizard/ExactFreqWizDlg.h"

namespace {

// Members are built in declaration order, so the message sink is in place before the dialog exists
// and outlasts it.
struct DialogFixture : ::testing::Test {
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scoped{boxes};
  ExactFreqWizDlg dialog;

  // The inputs must be set before the dialog's own Open, which already works out an outcome from
  // them; showing it and draining events readies the widgets for simulated input.
  void Open(double fpd, double spacing, int maximum) {
    dialog.Calc().fpd = fpd;
    dialog.Calc().spacing = spacing;
    dialog.Calc().maxValue = maximum;
    dialog.Open();
    dialog.show();
    QApplication::processEvents();
  }
};

TEST_F(DialogFixture, OkWaitsForTheUsersCalculationAndReturnsTheResult) {
  // 200 kHz / 61.44 MHz is 5/1536; 1536 exceeds 1000, so it is halved once to 768.
  Open(61.44e6, 200e3, 1000);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Vanto Exact Frequency Wizard"));
  EXPECT_FALSE(dialog.OkButton()->isEnabled());
  EXPECT_TRUE(dialog.OutcomeLabel()->text().startsWith(QStringLiteral("Setting MOD2 = 768")));
  QTest::mouseClick(dialog.CalculateButton(), Qt::LeftButton);
  // Fatal, because clicking a disabled OK further down would do nothing.
  ASSERT_TRUE(dialog.OkButton()->isEnabled());
  // Enter in an edit does not close the dialog.
  dialog.Edit(ExactFreqCalc::kSpacing)->setFocus();
  // Sent while OK is enabled, when Return could otherwise trigger a default button and close the
  // dialog.
  QTest::keyClick(dialog.Edit(ExactFreqCalc::kSpacing), Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Calc().result, 768);
}

TEST_F(DialogFixture, AFailedCalculationDisablesOk) {
  // 25 kHz / 19.2 MHz is 1/768, which halves down to an odd 3, still above 2.
  Open(19.2e6, 25e3, 2);
  QTest::mouseClick(dialog.CalculateButton(), Qt::LeftButton);
  EXPECT_FALSE(dialog.OkButton()->isEnabled());
  EXPECT_EQ(
      dialog.OutcomeLabel()->text(),
      QStringLiteral("Cannot achieve exact frequencies as required value of MOD2 exceeds max value of 2"));
}

TEST_F(DialogFixture, ExactFrequencyDialogRender) {
  Open(20e6, 100e3, 4095);
  QTest::mouseClick(dialog.CalculateButton(), Qt::LeftButton);
  EXPECT_TRUE(guitest::SaveRenders(&dialog, "exact-frequency"));
}

}  // namespace
