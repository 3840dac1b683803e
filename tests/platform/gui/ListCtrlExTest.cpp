// The sortable report list offscreen: the sort mark and its direction, and widths the user drags or a caller
// sets back kept through sorting.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLocale>
#include <QStyleOptionHeader>
#include <QTest>

#include "platform/gui/ListCtrlEx.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

using platform::ColumnData;
using platform::gui::CListCtrlEx;

// Three parts by name, top frequency and maker, sized to contents as a catalogue fill leaves them.
class SortableList : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<ColumnData> columns(3);
    columns[0].title = "Part";
    columns[1].title = "Fmax\n(MHz)";
    // Numbers sort by value: 900, 2500, 12000. As text "12000" would come first, and the order
    // WidthsTheUserDraggedOutliveEverySort expects would be reversed.
    columns[1].kind = ColumnData::kNumber;
    columns[2].title = "Maker";
    list.SetTwoLineHeader(true);
    list.SetColumns(columns);
    const char* rows[][3] = {
        {"QX2", "900", "Veltronic"}, {"QX10", "12000", "Orlane"}, {"QX1", "2500", "Kestrel"}};
    for (int r = 0; r < 3; ++r) {
      list.Table().InsertItem(r, rows[r][0], nullptr);
      for (int c = 1; c < 3; ++c) list.Table().SetItemText(r, c, rows[r][c]);
    }
    list.AutoSizeColumns(1);
    list.resize(400, 160);
    list.show();
    // Rectangles and clicks need a window that is laid out and exposed; a failed assertion in
    // SetUp keeps the test body from running.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  }
  QHeaderView* Header() { return list.header(); }
  // The middle of the section keeps clear of the resize handles at its edges. The position is
  // asked anew at each click, because widths and order can change between clicks.
  void ClickHeader(int column) {
    QTest::mouseClick(Header()->viewport(), Qt::LeftButton, {},
                      QPoint(Header()->sectionViewportPosition(column) + Header()->sectionSize(column) / 2,
                             Header()->height() / 2));
  }
  // Presses on the column's right edge, where the header offers its resize handle, and drags it.
  void DragRightEdge(int column, int dx) {
    // Last pixel column of the section: position 100 and size 50 give 149. Pressing there and
    // releasing dx further on changes the width by dx, by way of a move at dx / 2.
    const int edge = Header()->sectionViewportPosition(column) + Header()->sectionSize(column) - 1;
    const int y = Header()->height() / 2;
    QTest::mousePress(Header()->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    QTest::mouseMove(Header()->viewport(), QPoint(edge + dx / 2, y));
    QTest::mouseMove(Header()->viewport(), QPoint(edge + dx, y));
    QTest::mouseRelease(Header()->viewport(), Qt::LeftButton, {}, QPoint(edge + dx, y));
  }
  std::vector<int> Shown() {
    std::vector<int> widths;
    for (int c = 0; c < 3; ++c) widths.push_back(Header()->sectionSize(c));
    return widths;
  }
  QString FirstColumn() {
    QString names;
    for (int r = 0; r < list.topLevelItemCount(); ++r) names += list.topLevelItem(r)->text(0) + " ";
    return names.trimmed();
  }

  CListCtrlEx list;
};

TEST_F(SortableList, WidthsTheUserDraggedOutliveEverySort) {
  const std::vector<int> fitted = Shown();
  DragRightEdge(0, 40);
  ASSERT_EQ(Header()->sectionSize(0), fitted[0] + 40);
  ClickHeader(1);
  EXPECT_EQ(FirstColumn(), "QX2 QX1 QX10");
  ClickHeader(1);
  EXPECT_EQ(FirstColumn(), "QX10 QX1 QX2");
  ClickHeader(2);
  const std::vector<int> dragged{fitted[0] + 40, fitted[1], fitted[2]};
  EXPECT_EQ(Shown(), dragged);
  EXPECT_EQ(list.GetColumnWidths(), dragged);
  EXPECT_EQ(list.GetTotalColumnWidth(), dragged[0] + dragged[1] + dragged[2]);
}

TEST_F(SortableList, SavedWidthsComeBackAndStayThroughASort) {
  // Two widths for three columns set the first two; the third keeps the width it was fitted to,
  // read here before the call.
  const int maker = Shown()[2];
  list.SetColumnWidths({90, 70});
  EXPECT_EQ(Shown(), (std::vector<int>{90, 70, maker}));
  ClickHeader(0);
  EXPECT_EQ(Shown(), (std::vector<int>{90, 70, maker}));
  // Widths saved from a list of more columns, or spoilt: the extra one is ignored, a negative one is 0.
  list.SetColumnWidths({-5, 80, 60, 999});
  EXPECT_EQ(list.GetColumnWidths(), (std::vector<int>{0, 80, 60}));
  EXPECT_EQ(Shown(), (std::vector<int>{0, 80, 60}));
}

// Dark pixels in the top and bottom rows of the header's top margin over a section, where the sort mark
// stands: none for a section without the mark; an upward chevron is wider at its foot.
struct MarkInk {
  int top = 0, bottom = 0;
  bool Shown() const { return top + bottom > 0; }
};

struct MarkCase {
  const char* name;
  std::vector<int> clicks;
  int column;  // -1: no mark
  bool up;
};

// SortableList already derives from testing::Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SortMark : public SortableList, public ::testing::WithParamInterface<MarkCase> {
 protected:
  // Counts dark pixels in row 1 and in the row numbered by the style's header margin. Two pixels
  // are left out at each side so that lines between sections are not taken for a mark: a section
  // at 100, 50 wide, is read from 102 to 147.
  MarkInk InkOver(const QImage& image, int column) {
    const int margin = Header()->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, Header());
    const int left = Header()->sectionViewportPosition(column);
    MarkInk ink;
    for (int x = left + 2; x < left + Header()->sectionSize(column) - 2; ++x) {
      ink.top += qGray(image.pixel(x, 1)) < 128;
      ink.bottom += qGray(image.pixel(x, margin)) < 128;
    }
    return ink;
  }
};

TEST_P(SortMark, TheSortedColumnShowsItsMarkAndDirection) {
  const MarkCase& c = GetParam();
  // The clicks {1, 1, 2} turn column 1 round and then sort by column 2, whose mark points up
  // again.
  for (int column : c.clicks) ClickHeader(column);
  // Ratio 1.0 gives one image pixel per widget unit, so header positions serve as pixel positions
  // in InkOver.
  const QImage image = guitest::Grab(Header(), 1.0);
  for (int column = 0; column < 3; ++column) {
    const MarkInk ink = InkOver(image, column);
    EXPECT_EQ(ink.Shown(), column == c.column) << column;
    if (column == c.column) {
      EXPECT_EQ(ink.top < ink.bottom, c.up) << ink.top << " " << ink.bottom;
    }
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Clicks, SortMark, ::testing::Values(
    MarkCase{"Unsorted",       {},        -1, true},
    MarkCase{"OneClick",       {1},        1, true},
    MarkCase{"RepeatReverses", {1, 1},     1, false},
    MarkCase{"ThirdClick",     {1, 1, 1},  1, true},
    MarkCase{"OtherColumn",    {1, 1, 2},  2, true}
), [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The mark takes no room: sized to contents, every title stays whole whichever column sorts.
TEST_F(SortableList, EveryTitleStaysWholeWhicheverColumnSortsAndRenders) {
  const std::vector<int> fitted = Shown();
  const QFontMetrics m(Header()->font());
  const QString lines[3][2] = {{"Part", ""}, {"Fmax", "(MHz)"}, {"Maker", ""}};
  for (int c = 0; c < 3; ++c) {
    ClickHeader(c);
    EXPECT_EQ(Shown(), fitted);
    // The option is filled in by hand to ask the style how much of the section is left for text;
    // each line of a title must fit in that width by itself.
    QStyleOptionHeader opt;
    opt.initFrom(Header());
    opt.state |= QStyle::State_Horizontal;
    opt.orientation = Qt::Horizontal;
    opt.rect = QRect(0, 0, Header()->sectionSize(c), Header()->height());
    const QRect label = Header()->style()->subElementRect(QStyle::SE_HeaderLabel, &opt, Header());
    for (const QString& line : lines[c]) EXPECT_LE(m.horizontalAdvance(line), label.width()) << c;
  }
  ClickHeader(1);
  EXPECT_TRUE(guitest::SaveRenders(&list, "sortable-list"));
}

// Rows are banded from the first and the highlight or band reaches the window's right edge.
TEST_F(SortableList, BandsAndTheHighlightSpanTheWholeRowAndRender) {
  // 120 units more than the columns leave a strip with no column in it, and pastColumns lies 60
  // into it: with columns of 200 in all, the list is 320 wide and the probe at 260.
  list.resize(list.GetTotalColumnWidth() + 120, 160);
  list.clearSelection();
  // A selected or current row could be painted over its band, so neither may remain.
  list.setCurrentItem(nullptr);
  QApplication::processEvents();
  const QImage image = guitest::Grab(list.viewport(), 1.0);
  auto at = [&](int row, int x) {
    const QRect r = list.visualItemRect(list.topLevelItem(row));
    return QColor(image.pixel(x, r.center().y()));
  };
  const int pastColumns = list.GetTotalColumnWidth() + 60;
  EXPECT_EQ(at(0, pastColumns).rgb(), CListCtrlEx::kBandColour);
  EXPECT_EQ(at(1, pastColumns), list.palette().color(QPalette::Base));
  EXPECT_EQ(at(2, pastColumns).rgb(), CListCtrlEx::kBandColour);
  list.topLevelItem(1)->setSelected(true);
  QApplication::processEvents();
  const QImage selected = guitest::Grab(list.viewport(), 1.0);
  const QRect r = list.visualItemRect(list.topLevelItem(1));
  EXPECT_EQ(QColor(selected.pixel(pastColumns, r.center().y())), list.palette().color(QPalette::Highlight));
  EXPECT_TRUE(guitest::SaveRenders(&list, "sortable-list-banded"));
}

TEST_F(SortableList, AStateImageClickTicksAndClearsTheRowsCheckBox) {
  // State 1 is the clear box and 2 the ticked one; each click on the box swaps them.
  list.Table().SetStateImage(0, 1);
  list.Refresh();
  const QRect box = list.StateImageRect(0);
  ASSERT_FALSE(box.isEmpty());
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, box.center());
  EXPECT_EQ(list.Table().StateImage(0), 2);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, box.center());
  EXPECT_EQ(list.Table().StateImage(0), 1);
  // Clicking the text beside it leaves it.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, box.center() + QPoint(40, 0));
  EXPECT_EQ(list.Table().StateImage(0), 1);
}

TEST_F(SortableList, HeaderDragsMoveColumnsOnlyWhenEnabled) {
  auto drag = [&](int from, int toX) {
    const int y = Header()->height() / 2;
    const QPoint start(Header()->sectionViewportPosition(from) + Header()->sectionSize(from) / 2, y);
    QTest::mousePress(Header()->viewport(), Qt::LeftButton, {}, start);
    // The event names LeftButton as still held, though a move has no button of its own; without
    // that it would not read as part of a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(toX, y), Header()->viewport()->mapToGlobal(QPointF(toX, y)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Header()->viewport(), &move);
    QTest::mouseRelease(Header()->viewport(), Qt::LeftButton, {}, QPoint(toX, y));
  };
  auto titles = [&] {
    QString t;
    // The text up to the line break, so "Fmax\n(MHz)" reads as "Fmax". Header item texts go by
    // logical column, not by where the header shows a section.
    for (int c = 0; c < list.columnCount(); ++c) t += list.headerItem()->text(c).section('\n', 0, 0) + " ";
    return t.trimmed();
  };
  // Moving columns leaves their total width alone, so the point lies past the end for the later
  // drag too.
  const int pastEnd = list.GetTotalColumnWidth() + 5;
  drag(0, pastEnd);
  EXPECT_EQ(titles(), "Part Fmax Maker");  // a fresh set of columns does not drag
  list.Header()->SetDragEnabled(true);
  // Drop targets are gaps between columns: 3 is the place after the last of columns 0 to 2.
  EXPECT_EQ(list.Header()->DropTarget(pastEnd), 3);
  const QPolygon marker = list.Header()->DropMarker(1);
  // A QRect counts both end rows, so points from y 0 to y 10 give a height of 11; the 1 is taken
  // off to compare the distance.
  EXPECT_EQ(marker.boundingRect().height() - 1, Header()->height() / 2);
  drag(0, pastEnd);
  EXPECT_EQ(titles(), "Fmax Maker Part");
  // The cells move with their titles in the items themselves: the part name, once column 0, is now
  // read at index 2.
  EXPECT_EQ(list.topLevelItem(0)->text(2), "QX2");
  drag(2, Header()->sectionViewportPosition(0) + 3);
  EXPECT_EQ(titles(), "Part Fmax Maker");
  // A copy, so SetColumns does not read from the columns it is replacing.
  std::vector<ColumnData> again = list.Table().GetColumns();
  list.SetColumns(again);
  EXPECT_FALSE(list.Header()->DragEnabled());
}

TEST(ListCtrlExDates, TheUsersLocaleAndIsoFormsAreRead) {
  const QDateTime when(QDate(2024, 5, 6), QTime(7, 8), Qt::LocalTime);
  const std::string shortForm = QLocale::system().toString(when, QLocale::ShortFormat).toStdString();
  // An optional without a value equals no number, so this also checks that the text was read at
  // all.
  EXPECT_EQ(CListCtrlEx::ReadLocaleDateTime(shortForm), static_cast<double>(when.toSecsSinceEpoch()));
  EXPECT_TRUE(CListCtrlEx::ReadLocaleDateTime("2024-05-06").has_value());
  EXPECT_FALSE(CListCtrlEx::ReadLocaleDateTime("next Tuesday").has_value());
}

}  // namespace
