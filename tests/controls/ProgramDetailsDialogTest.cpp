// The assistant's window offscreen: a typed frequency gives its counters, Page Up steps a channel, a
// counter the chip cannot take turns up in red.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "controls/ELDblEdit.h"
#include "controls/ProgramDetailsDialog.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

ProgrammingAssistantValues IntegerDesign() {
  ProgrammingAssistantValues v;
  v.pdFrequency = 200e3;
  v.referenceFrequency = 10e6;
  v.prescalerP = 8;
  v.analysisFrequency = 95e6;
  v.minOutputFrequency = 90e6;
  v.maxOutputFrequency = 110e6;
  v.feedbackPrescaleInteger = 1;
  return v;
}

TEST(ProgramDetailsWindow, ATypedFrequencyGivesItsCountersAndPageUpStepsAChannelAndRenders) {
  ProgramDetailsDialog dialog(IntegerDesign());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  ELDblEdit* frequency = dialog.Edit(ProgramDetails::kFrequency);
  frequency->setFocus();
  frequency->selectAll();
  QTest::keyClicks(frequency, "100.2M");
  QTest::keyClick(frequency, Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());  // Return commits the field, it does not close the window
  EXPECT_EQ(dialog.Details().Get(ProgramDetails::kB), 62);
  EXPECT_EQ(dialog.Details().Get(ProgramDetails::kA), 5);
  EXPECT_EQ(dialog.Edit(ProgramDetails::kB)->text(), "62");
  QTest::keyClick(frequency, Qt::Key_PageUp);
  EXPECT_EQ(dialog.Details().Get(ProgramDetails::kA), 6);
  EXPECT_DOUBLE_EQ(dialog.Details().Get(ProgramDetails::kFrequency), 100.4e6);
  EXPECT_TRUE(guitest::SaveRenders(&dialog, "programming-assistant"));
}

TEST(ProgramDetailsWindow, ACounterTheChipCannotTakeShowsInRedAndTheHiddenFieldsStayHidden) {
  ProgramDetailsDialog dialog(IntegerDesign());
  dialog.show();
  dialog.Spin(ProgramDetails::kB, false);  // B 59 -> 58 at 95 MHz: A 3, nothing forbidden yet
  EXPECT_EQ(dialog.Details().Get(ProgramDetails::kB), 58);
  for (int i = 0; i < 4; ++i) dialog.Spin(ProgramDetails::kA, true);  // A 3 -> 7
  dialog.Details().Value(ProgramDetails::kB).SetValueChecked(6, 1, 1);
  EXPECT_EQ(dialog.Warning()->text(), "Forbidden: A > B\nFreq < Fmin");
  EXPECT_EQ(dialog.Warning()->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_FALSE(dialog.Edit(ProgramDetails::kFrac)->isVisible());
  EXPECT_FALSE(dialog.Edit(ProgramDetails::kVCODivider)->isVisible());
  EXPECT_TRUE(dialog.Edit(ProgramDetails::kA)->isVisible());
  EXPECT_TRUE(dialog.Edit(ProgramDetails::kR)->isReadOnly());
}

}  // namespace
