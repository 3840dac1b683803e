// The axis-scale page and the axes sheet driven by clicks: modes, spin arrows, refusals and renders.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "controls/AxisScalePPage.h"
#include "controls/ELDblEdit.h"
#include "platform/core/RecordingSinks.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// Drives a two-page axes sheet with real mouse clicks, the first page on a linear axis and the
// second on a logarithmic one. Each page edits a model of its own, which recomputes the dependent
// values, and the settings records are checked after OK. Messages are recorded instead of shown,
// so a refused mode can be compared by its text.
class AxisPageWindow : public ::testing::Test {
 protected:
  // The linear axis starts with five divisions, (10 - 0) / 2. The sheet is built last because it
  // takes its starting values from these records.
  void SetUp() override {
    x.low = 0;
    x.high = 10;
    x.divisionSize = 2;
    x.units = "Hz";
    y.logScale = 1;
    y.low = 10;
    y.high = 1e6;
    y.minorPerDecade = 9;
    sheet = std::make_unique<AxisScaleSheet>(
        std::vector<std::pair<std::string, AxisSettings*>>{{"X Axis", &x}, {"Y Axis", &y}});
    sheet->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
  }
  // Clicks 6 pixels from the left edge at half height, on the button's mark. Qt's radio buttons
  // ignore clicks beyond the mark and label, so the centre of a wide control could miss.
  void Click(int page, int id) {
    QWidget* w = sheet->Page(page)->Control(id);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
  }

  platform::RecordingMessageSink messages;
  platform::ScopedMessageSink scoped{messages};
  // The sheet holds pointers to these two, so they are declared before it and destroyed after it.
  AxisSettings x, y;
  std::unique_ptr<AxisScaleSheet> sheet;
};

TEST_F(AxisPageWindow, PagesAreTitledAndRendered) {
  EXPECT_EQ(sheet->Tabs()->tabText(0), "X Axis");
  EXPECT_EQ(sheet->Tabs()->tabText(1), "Y Axis");
  // The division size of 2, shown with the axis's unit.
  EXPECT_EQ(static_cast<ELDblEdit*>(sheet->Page(0)->Control(3174))->text(), "2.00 Hz");
  EXPECT_TRUE(guitest::SaveRenders(sheet.get(), "axis-page-linear"));
  sheet->Tabs()->setCurrentIndex(1);
  EXPECT_FALSE(sheet->Page(1)->Control(3182)->isEnabled());  // no centre/span on a log axis
  EXPECT_TRUE(sheet->Page(1)->Control(3177)->isEnabled());
  EXPECT_TRUE(guitest::SaveRenders(sheet.get(), "axis-page-log"));
}

TEST_F(AxisPageWindow, LogRefusedWithStartAtZeroFallsBackToLinear) {
  // The linear axis starts at 0, which has no logarithm, so the switch is refused.
  Click(0, 3176);
  EXPECT_EQ(messages.Texts(),
            std::vector<std::string>{"Must select Start/Stop and have Stop > Start > 0 to enter Log mode"});
  // A click checks a radio button by itself, so the refusal has to set the linear button again and
  // leave the division size open for editing.
  EXPECT_TRUE(static_cast<QRadioButton*>(sheet->Page(0)->Control(3183))->isChecked());
  EXPECT_TRUE(sheet->Page(0)->Control(3174)->isEnabled());
}

TEST_F(AxisPageWindow, SpinArrowsStepAndRecompute) {
  QTest::mouseClick(sheet->Page(0)->Arrow(AxisScalePage::kStopSpin, true), Qt::LeftButton);
  AxisScalePage& m = sheet->Page(0)->Model();
  // One step of the arrow is one division: 10 + 2 = 12. The division size stays at 2, so the count
  // becomes 12 / 2 = 6.
  EXPECT_EQ(m.Get(AxisScalePage::kStop), 12);
  EXPECT_EQ(m.Get(AxisScalePage::kDivisions), 6);
  EXPECT_EQ(static_cast<ELDblEdit*>(sheet->Page(0)->Control(3175))->text().toStdString(), "6");
  // Centre/span mode switches which arrows work.
  Click(0, 3182);
  EXPECT_FALSE(sheet->Page(0)->Control(AxisScalePage::kStopSpin)->isEnabled());
  EXPECT_TRUE(sheet->Page(0)->Control(AxisScalePage::kSpanSpin)->isEnabled());
}

TEST_F(AxisPageWindow, OkWritesTheRecordsOfVisitedPages) {
  QTest::mouseClick(sheet->Page(0)->Arrow(AxisScalePage::kStopSpin, true), Qt::LeftButton);
  // Opening the second tab makes it a visited page, so OK writes its record too.
  sheet->Tabs()->setCurrentIndex(1);
  QTest::mouseClick(sheet->Page(1)->Arrow(AxisScalePage::kMinorSpin, false), Qt::LeftButton);
  QTest::mouseClick(sheet->Buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  EXPECT_EQ(sheet->result(), QDialog::Accepted);
  EXPECT_EQ(x.high, 12);
  // Accepting a hand-set scale leaves automatic scaling off.
  EXPECT_EQ(x.autoScale, 0);
  // The down arrow takes the minor lines per decade from 9 to 3, not to 8.
  EXPECT_EQ(y.minorPerDecade, 3);
  EXPECT_EQ(y.logScale, 1);
}

}  // namespace
