// Widget tests of the "Select Device" dialog offscreen: preselection, clicks, header sorting, links, the
// width cap, the status box and renders.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/SelectorGuide.h"
#include "platform/core/WebLink.h"
#include "platform/gui/ListCtrlEx.h"
#include "platform/gui/SelectorGuideDialog.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// One row of `columns` texts that together are half as wide again as `pixels` in the application's font
// (the list's may be a little smaller), whatever font the machine gives: the widening cases depend on
// the columns' width, not on a glyph's.
std::string WideRow(int columns, int pixels) {
  const QFontMetrics m(QApplication::font());
  const int perColumn = pixels * 3 / 2 / columns + 1;
  const std::string cell(
      static_cast<std::size_t>(perColumn / std::max(1, m.horizontalAdvance(QLatin1Char('W'))) + 2), 'W');
  std::string row;
  for (int i = 0; i < columns; ++i) row += (i ? "\t" : "") + cell;
  return row;
}

using platform::gui::CListCtrlEx;
using platform::gui::SelectorGuideDialog;

class RecordingLinks : public platform::WebLinkSink {
 public:
  void OpenUrl(const std::string& address) override { opened.push_back(address); }
  std::vector<std::string> opened;
};

// A row payload with a data-sheet link on its first cell.
class LinkedRow : public platform::ListCtrlRowExtras {
 public:
  bool ShowsLinkText(int column) const override { return HasLink(column); }
  std::string GetLinkText(int column) const override { return HasLink(column) ? "http://" + page : ""; }
  bool HasLink(int column) const override { return column == 0 && !page.empty(); }
  bool OpenLink(int column) override { return HasLink(column) && (platform::OpenWebLink(page), true); }
  std::string page;
};

// Rows of its own, two of them with links.
class LinkedGuide : public platform::SelectorGuide {
 public:
  LinkedGuide() {
    rowsData[0].page = "veltronic.example/qx1.pdf";
    rowsData[2].page = "veltronic.example/qx3.pdf";
    SetColumnCount(2);
    SetColumnTitles("Part\t$Fmax");
  }
  int FillList(platform::ListTable& list, platform::StatusBoxFactory* status) override {
    auto box = status->OpenStatusBox();
    box->SetStatusText("Searching library: Veltronic");
    seenStatus = true;
    list.SetColumns(columns);
    const char* names[] = {"QX1", "QX2", "QX3"};
    const char* fmax[] = {"2500", "900", "12000"};
    for (int i = 0; i < 3; ++i) {
      rowsData[i].RowId = i;
      list.InsertItem(i, names[i], &rowsData[i]);
      list.SetItemText(i, 1, fmax[i]);
    }
    FinishFill(list);
    listFilled = 1;
    return 1;
  }
  LinkedRow rowsData[3];
  bool seenStatus = false;
};

// A double click as the platform delivers it: a click, then the second press.
void DoubleClick(QWidget* viewport, const QPoint& at) {
  QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
}

QPoint CellCentre(CListCtrlEx* list, int row, int column) {
  QRect r = list->visualItemRect(list->topLevelItem(row));
  const int x = list->header()->sectionViewportPosition(column) + list->header()->sectionSize(column) / 2;
  return QPoint(x, r.center().y());
}

int RowOf(CListCtrlEx* list, const QString& first) {
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->text(0) == first) return i;
  return -1;
}

TEST(SelectorGuideDialog, PreselectsTheRowAndAClickedRowIsReturnedAfterSortingAndRenders) {
  platform::SelectorGuide guide;
  guide.SetColumnCount(2);
  guide.SetColumnTitles("Config\t$DivN");
  const std::vector<std::string> rows{"gamma\t100", "alpha\t9", "beta\t20"};
  guide.SetRows(&rows, 2);
  SelectorGuideDialog dialog(guide);
  dialog.show();
  CListCtrlEx* list = dialog.List();
  ASSERT_EQ(list->topLevelItemCount(), 3);
  EXPECT_EQ(list->topLevelItem(0)->text(0), "alpha");
  ASSERT_EQ(list->selectedItems().size(), 1);
  EXPECT_EQ(list->selectedItems().front()->text(0), "beta");  // the third text
  // Sort by DivN (numbers), then click the row of the second text ("alpha") and accept.
  QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {},
                    QPoint(list->header()->sectionViewportPosition(1) + 5, list->header()->height() / 2));
  EXPECT_EQ(list->topLevelItem(0)->text(1), "9");
  EXPECT_EQ(list->topLevelItem(2)->text(1), "100");
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CellCentre(list, RowOf(list, "alpha"), 1));
  EXPECT_TRUE(guitest::SaveRenders(&dialog, "selector-guide-rows"));
  QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(guide.GetSelection(), 1);
}

TEST(SelectorGuideDialog, AcceptingWithNoRowSelectedGivesMinusOne) {
  platform::SelectorGuide guide;
  guide.SetColumnCount(1);
  guide.SetColumnTitles("Config");
  const std::vector<std::string> rows{"a", "b"};
  guide.SetRows(&rows, -1);
  SelectorGuideDialog dialog(guide);
  dialog.show();
  EXPECT_TRUE(dialog.List()->selectedItems().isEmpty());
  QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
  EXPECT_EQ(guide.GetSelection(), -1);
}

TEST(SelectorGuideDialog, LinkCellsShowTheirTextOpenOnDoubleClickAndOtherRowsAccept) {
  RecordingLinks links;
  platform::WebLinkSink* old = platform::SetWebLinkSink(&links);
  LinkedGuide guide;
  SelectorGuideDialog dialog(guide);
  dialog.show();
  EXPECT_TRUE(guide.seenStatus);
  CListCtrlEx* list = dialog.List();
  const int qx1 = RowOf(list, "QX1"), qx2 = RowOf(list, "QX2");
  list->HoverAt(CellCentre(list, qx1, 0));
  EXPECT_EQ(dialog.StatusLine()->text(), "http://veltronic.example/qx1.pdf");
  EXPECT_EQ(list->viewport()->cursor().shape(), Qt::PointingHandCursor);
  list->HoverAt(CellCentre(list, qx1, 1));
  EXPECT_EQ(dialog.StatusLine()->text(), "");
  EXPECT_EQ(list->viewport()->cursor().shape(), Qt::ArrowCursor);

  DoubleClick(list->viewport(), CellCentre(list, qx1, 0));
  EXPECT_EQ(links.opened, std::vector<std::string>{"http://veltronic.example/qx1.pdf"});
  EXPECT_TRUE(dialog.isVisible());  // the link took the double click

  DoubleClick(list->viewport(), CellCentre(list, qx2, 0));
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(guide.GetSelection(), 1);
  platform::SetWebLinkSink(old);
}

TEST(SelectorGuideDialog, WideColumnsGrowTheDialogOnlyToNineTenthsOfTheScreen) {
  platform::SelectorGuide guide;
  guide.SetColumnCount(8);
  guide.SetColumnTitles("A\tB\tC\tD\tE\tF\tG\tH");
  std::vector<std::string> rows{WideRow(5, 4000)};
  guide.SetRows(&rows, -1);
  SelectorGuideDialog dialog(guide);
  // An even width of its own, so both halves of the widening are whole in any font.
  dialog.setGeometry(1700, 100, 600, 400);
  dialog.SetScreenArea(QRect(0, 0, 4000, 2000));
  dialog.Initialise();
  EXPECT_GT(dialog.List()->GetTotalColumnWidth(), 3600);
  EXPECT_EQ(dialog.width(), 3600);
}

// A dialog on a second screen, 1920 to 4480, 10 pixels from its left edge: it widens to the right and
// stays on that screen (9/10 of 2560 is 2304).
TEST(SelectorGuideDialog, WideningKeepsToTheScreenTheDialogStandsOn) {
  platform::SelectorGuide guide;
  guide.SetColumnCount(5);
  guide.SetColumnTitles("A\tB\tC\tD\tE");
  std::vector<std::string> rows{WideRow(5, 2560)};
  guide.SetRows(&rows, -1);
  SelectorGuideDialog dialog(guide);
  dialog.setGeometry(1930, 100, 600, 400);
  dialog.SetScreenArea(QRect(1920, 0, 2560, 1440));
  dialog.Initialise();
  EXPECT_EQ(dialog.x(), 1930);
  EXPECT_EQ(dialog.width(), 2304);
}

// Two screens side by side, the right one from x = 1280 and 1920 wide: the platform's screens in this test's
// own ctest entry (elsewhere it is skipped). A dialog standing on the right one, 10 pixels from its left
// edge, widens to 9/10 of 1920 = 1728 to the right and stays on it.
TEST(SelectorGuideDialogOnTwoScreens, WidensWithinTheScreenItStandsOn) {
  if (qEnvironmentVariableIsEmpty("OSTREL_TWO_SCREENS")) GTEST_SKIP() << "runs in its two-screen ctest entry";
  ASSERT_EQ(QGuiApplication::screens().size(), 2);
  const QScreen* right = QGuiApplication::screenAt(QPoint(1300, 100));
  ASSERT_NE(right, nullptr);
  ASSERT_EQ(right->availableGeometry(), QRect(1280, 0, 1920, 1080));
  platform::SelectorGuide guide;
  guide.SetColumnCount(5);
  guide.SetColumnTitles("A\tB\tC\tD\tE");
  std::vector<std::string> rows{WideRow(5, 1920)};
  guide.SetRows(&rows, -1);
  SelectorGuideDialog dialog(guide);
  dialog.setGeometry(1290, 100, 600, 400);
  dialog.Initialise();
  EXPECT_EQ(dialog.x(), 1290);
  EXPECT_EQ(dialog.width(), 1728);
}

TEST(SelectorGuideDialog, TooSmallAWindowLeavesTheControlsWhereTheyWere) {
  platform::SelectorGuide guide;
  SelectorGuideDialog dialog(guide);
  dialog.show();
  dialog.resize(600, 400);
  const QRect ok = dialog.OkButton()->geometry();
  EXPECT_EQ(ok.right() + 1, dialog.width() - 20 - dialog.OkButton()->width() - 10);
  dialog.resize(600, 30);
  EXPECT_EQ(dialog.OkButton()->geometry(), ok);
}

// Titles and cells as long as a chip guide's, at the list's font and at twice its size (a 200 % screen):
// every title fits between the header's margins and every cell between the two spaces a side the rows are
// drawn with, so none is cut.
TEST(SelectorGuideDialog, ColumnsShowEveryTitleAndCellWholeAtAnyFontRender) {
  const QStringList titles{"Part", "Converter clock frequency", "Vp (V)", "Loop"};
  const std::vector<std::string> rows{"KSX5331\t2.5 GHz\t5.0\tSingle loop, integrated VCO",
                                      "KDV7308\t12 GHz\t3.3\tin"};
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    platform::SelectorGuide guide;
    guide.SetColumnCount(4);
    guide.SetColumnTitles(titles.join('\t').toStdString());
    guide.SetRows(&rows, 0);
    SelectorGuideDialog dialog(guide);
    QFont font = dialog.font();
    font.setPointSizeF(font.pointSizeF() * scale);
    dialog.setFont(font);
    dialog.SetScreenArea(QRect(0, 0, 4000, 2000));
    dialog.show();
    CListCtrlEx* list = dialog.List();
    const QFontMetrics metrics(list->font());
    const int space = metrics.horizontalAdvance(QLatin1Char(' '));
    const int margin = list->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list->header());
    for (int c = 0; c < titles.size(); ++c) {
      const int shown = list->header()->sectionSize(c);
      const QString title = list->headerItem()->text(c);
      EXPECT_GE(shown, QFontMetrics(list->header()->font()).horizontalAdvance(title) + 2 * margin)
          << title.toStdString();
      for (int r = 0; r < list->topLevelItemCount(); ++r) {
        const QString cell = list->topLevelItem(r)->text(c);
        EXPECT_GE(shown - 4 * space, metrics.horizontalAdvance(cell)) << cell.toStdString();
      }
    }
    if (scale == 1.0) {
      EXPECT_TRUE(guitest::SaveRenders(&dialog, "selector-guide-whole-columns"));
    }
  }
}

// The guide stands centred over the window that opened it, moved only as far as keeps it on the screen.
TEST(SelectorGuideDialog, OpensCentredOnItsOwnerWithinTheScreen) {
  struct Row {
    const char* name;
    QRect owner;
  };
  const QRect screen(0, 0, 1920, 1080);
  // clang-format off
  const Row rows[] = {
      {"InTheMiddle",        QRect(400, 200, 1000, 700)},
      {"AtTheRightEdge",     QRect(1700, 300, 200, 200)},
      {"AboveTheTopLeft",    QRect(-100, -50, 300, 200)},
  };
  // clang-format on
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    QWidget owner;
    owner.setGeometry(r.owner);
    platform::SelectorGuide guide;
    guide.SetColumnCount(2);
    guide.SetColumnTitles("Part\tFmax");
    const std::vector<std::string> cells{"QX1\t2500"};
    guide.SetRows(&cells, -1);
    SelectorGuideDialog dialog(guide, &owner);
    dialog.SetScreenArea(screen);
    dialog.Initialise();
    const QRect placed = dialog.geometry();
    EXPECT_TRUE(screen.contains(placed)) << placed.x() << "," << placed.y();
    const QPoint centre = r.owner.center();
    // Centred on the owner on each axis where the screen leaves room, against the screen's edge where not.
    if (centre.x() - placed.width() / 2 >= 0 && centre.x() + placed.width() / 2 <= screen.right()) {
      EXPECT_LE(std::abs(placed.center().x() - centre.x()), 1);
    } else {
      EXPECT_TRUE(placed.left() == screen.left() || placed.right() == screen.right());
    }
    if (centre.y() - placed.height() / 2 >= 0 && centre.y() + placed.height() / 2 <= screen.bottom()) {
      EXPECT_LE(std::abs(placed.center().y() - centre.y()), 1);
    } else {
      EXPECT_TRUE(placed.top() == screen.top() || placed.bottom() == screen.bottom());
    }
  }
}

// Five columns of one row, far wider than 9/10 of a 1920-pixel screen allows in any font.
void FiveWideColumns(platform::SelectorGuide& guide) {
  guide.SetColumnCount(5);
  guide.SetColumnTitles("A\tB\tC\tD\tE");
  const std::vector<std::string> rows{WideRow(5, 1920)};
  guide.SetRows(&rows, -1);
}

// Wide columns over an owner at the screen's right edge: the guide still grows to 9/10 of the 1920 pixels
// (1728), as in the middle of the screen, and stands against the right edge, as near its owner as it can.
TEST(SelectorGuideDialog, AWideGuideOverAnOwnerAtTheEdgeGrowsAsFarAsInTheMiddle) {
  QWidget owner;
  owner.setGeometry(1700, 300, 200, 200);
  platform::SelectorGuide guide;
  FiveWideColumns(guide);
  SelectorGuideDialog dialog(guide, &owner);
  // An even width of its own, so both halves of the widening are whole in any font.
  dialog.resize(600, 400);
  dialog.SetScreenArea(QRect(0, 0, 1920, 1080));
  dialog.Initialise();
  EXPECT_EQ(dialog.width(), 1728);
  EXPECT_EQ(dialog.x() + dialog.width(), 1920);
}

}  // namespace
