// The "Page Setup" window driven by simulated input over a printer: what it shows, what OK writes to the
// printer, the margins it refuses, and Cancel.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPageLayout>
#include <QTest>
#include <QWidget>

#include "controls/PageSetupDialog.h"
#include "platform/core/RecordingSinks.h"
#include "platform/gui/SessionPrinter.h"
#include "tests/controls/DialogTestSupport.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

class PageSetupWindow : public ::testing::Test {
 protected:
  PageSetupWindow() {
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
  }
  // Chooses the paper by its name with the keyboard, as a user picks from the list.
  static void ChoosePaper(QComboBox* paper, QPageSize::PageSizeId id) {
    const QString name = QPageSize(id).name();
    const int at = paper->findText(name);
    ASSERT_GE(at, 0) << name.toStdString();
    paper->setFocus();
    while (paper->currentIndex() != at)
      QTest::keyClick(paper, paper->currentIndex() < at ? Qt::Key_Down : Qt::Key_Up);
  }
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scoped{boxes};
  platform::gui::SessionPrinter printer;
  QWidget owner;
};

// It opens on the printer's page: its paper, orientation and margins; Cancel leaves the printer as it was.
TEST_F(PageSetupWindow, ShowsThePrintersPageAndCancelLeavesItAndRenders) {
  bool seen = false;
  WhenOpen<PageSetupDialog>([&seen](PageSetupDialog& d) {
    seen = true;
    EXPECT_EQ(d.windowTitle(), "Page Setup");
    EXPECT_EQ(d.Paper()->currentText(), "A4");
    EXPECT_EQ(d.Orientation()->checkedId(), QPageLayout::Portrait);
    for (int side = 0; side < 4; ++side) EXPECT_EQ(d.Margin(side)->text(), "10") << side;
    EXPECT_TRUE(guitest::SaveRenders(&d, "page-setup"));
    QTest::mouseClick(d.Orientation()->button(QPageLayout::Landscape), Qt::LeftButton);
    Retype(d.Margin(PageSetupDialog::kLeft), "25");
    QTest::mouseClick(Cancel(d.Buttons()), Qt::LeftButton);
  });
  EXPECT_FALSE(PageSetupDialog::Run(&owner, printer));
  EXPECT_TRUE(seen);
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
  EXPECT_DOUBLE_EQ(printer.pageLayout().margins(QPageLayout::Millimeter).left(), 10);
  EXPECT_FALSE(printer.PageChosen());
}

// OK writes paper, orientation and the four margins, and the session printer keeps them as chosen.
TEST_F(PageSetupWindow, OkWritesThePaperOrientationAndMarginsToThePrinter) {
  WhenOpen<PageSetupDialog>([](PageSetupDialog& d) {
    ChoosePaper(d.Paper(), QPageSize::Letter);
    QTest::mouseClick(d.Orientation()->button(QPageLayout::Landscape), Qt::LeftButton);
    Retype(d.Margin(PageSetupDialog::kLeft), "25");
    Retype(d.Margin(PageSetupDialog::kTop), "12.5");
    Retype(d.Margin(PageSetupDialog::kRight), "0");
    Retype(d.Margin(PageSetupDialog::kBottom), "30");
    QTest::mouseClick(Ok(d.Buttons()), Qt::LeftButton);
  });
  EXPECT_TRUE(PageSetupDialog::Run(&owner, printer));
  const QPageLayout page = printer.pageLayout();
  EXPECT_EQ(page.pageSize().id(), QPageSize::Letter);
  EXPECT_EQ(page.orientation(), QPageLayout::Landscape);
  const QMarginsF m = page.margins(QPageLayout::Millimeter);
  EXPECT_DOUBLE_EQ(m.left(), 25);
  EXPECT_DOUBLE_EQ(m.top(), 12.5);
  EXPECT_DOUBLE_EQ(m.right(), 0);
  EXPECT_DOUBLE_EQ(m.bottom(), 30);
  EXPECT_TRUE(printer.PageChosen());
  EXPECT_TRUE(boxes.Texts().empty());
}

// A margin that is no number, negative, or takes more than 40 % of its edge of the paper as it is turned
// (A5 is 148 mm by 210 mm) keeps the window open with the field selected; nothing reaches the printer.
TEST_F(PageSetupWindow, AMarginThatLeavesTooLittlePaperIsRefused) {
  struct Case {
    bool landscape;
    int side;
    const char* typed;
    const char* message;
  };
  // clang-format off
  const Case cases[] = {
      {false, PageSetupDialog::kLeft,   "60", "Please enter a number between 0 and 59."},  // 148 * 0.4
      {true,  PageSetupDialog::kLeft,   "85", "Please enter a number between 0 and 84."},  // 210 * 0.4
      {true,  PageSetupDialog::kBottom, "60", "Please enter a number between 0 and 59."},
      {false, PageSetupDialog::kTop,    "-1", "Please enter a number between 0 and 84."},
      {false, PageSetupDialog::kRight,  "1cm", "Please enter a number between 0 and 59."},
  };
  // clang-format on
  for (const Case& c : cases) {
    boxes.Clear();
    bool stayed = false;
    WhenOpen<PageSetupDialog>([&c, &stayed](PageSetupDialog& d) {
      ChoosePaper(d.Paper(), QPageSize::A5);
      QTest::mouseClick(d.Orientation()->button(c.landscape ? QPageLayout::Landscape : QPageLayout::Portrait),
                        Qt::LeftButton);
      Retype(d.Margin(c.side), QString::fromLatin1(c.typed));
      QTest::mouseClick(Ok(d.Buttons()), Qt::LeftButton);
      stayed = d.isVisible() && d.Margin(c.side)->selectedText() == d.Margin(c.side)->text();
      QTest::mouseClick(Cancel(d.Buttons()), Qt::LeftButton);
    });
    EXPECT_FALSE(PageSetupDialog::Run(&owner, printer)) << c.typed;
    EXPECT_TRUE(stayed) << c.typed;
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.message}) << c.typed;
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4) << c.typed;
    EXPECT_FALSE(printer.PageChosen()) << c.typed;
  }
}

}  // namespace
