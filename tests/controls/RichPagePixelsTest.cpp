// A read-only page drawn again after a new report keeps the pixels of what did not change: every render
// must still be what the text control itself draws of the same text, pixel for pixel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <memory>
#include <string>

#include "controls/YARichEditView.h"
#include "presentation/ReportText.h"
#include "presentation/RichTextReport.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// A report of a title, a table of tabbed rows whose figures follow `value`, some fixed lines between and a
// note that takes two lines for a large `value`.
void WriteReport(RichTextReport& report, double value) {
  report.WriteHeader();
  report.WriteParagraph("PLL Design Report", 0, 1, 14, 1);
  report.WriteLine(nullptr);
  report.SetTabStops(3, 1300);
  report.SetBold(1);
  report.WriteLine("Offset\tPhase noise\tJitter");
  report.SetBold(0);
  for (int row = 0; row < 30; ++row) {
    const bool moves = row % 7 == 2 || row % 7 == 3;
    const std::string line = std::to_string(row + 1) + " kHz\t" +
                             std::to_string(moves ? -90.0 - value * row : -90.0 - row) + " dBc/Hz\t" +
                             (moves ? std::to_string(value) : std::string("fixed")) + " ps";
    report.WriteLine(line.c_str());
    // A line that wraps for some figures: what follows it moves down.
    if (row == 3)
      report.WriteLine(value > 10
                           ? "Note: the loop bandwidth is far above the corner of the reference's filter, "
                             "which the loop cannot follow"
                           : "Note: none");
  }
  report.WriteParagraph(("Loop bandwidth " + std::to_string(value) + " kHz").c_str(), 1, 0, 10, 1);
  report.WriteEnd();
}

void ShowReport(YARichEditDoc& page, double value) {
  RichTextReport report(RichTextReport::kGrowth);
  WriteReport(report, value);
  ShowReportText(report, page);
}

QImage Render(QWidget& widget, QImage::Format format, double ratio) {
  QImage image(widget.size() * ratio, format);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  widget.render(&image);
  return image;
}

// What the text control draws of the same page by itself: a plain control over a copy of the text,
// scrolled alike.
QImage Reference(const YARichEditView& view, QImage::Format format, double ratio) {
  QTextEdit plain;
  plain.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  plain.setReadOnly(true);
  std::unique_ptr<QTextDocument> copy(view.document()->clone());
  plain.setDocument(copy.get());
  plain.resize(view.size());
  Render(plain, format, ratio);  // laid out, so that it scrolls
  plain.verticalScrollBar()->setValue(view.verticalScrollBar()->value());
  return Render(plain, format, ratio);
}

struct PixelCase {
  const char* name;
  QImage::Format format;
  double ratio;
};

// The view drawn first: a drawing takes the page's newest text, which the reference then copies.
void ExpectDrawnAsTheControlDraws(YARichEditView& view, const PixelCase& c, const std::string& what) {
  const QImage drawn = Render(view, c.format, c.ratio);
  EXPECT_EQ(drawn, Reference(view, c.format, c.ratio)) << what;
}

class RichPagePixels : public ::testing::TestWithParam<PixelCase> {};

TEST_P(RichPagePixels, EveryRenderAfterANewReportIsWhatTheControlDraws) {
  const PixelCase& c = GetParam();
  YARichEditDoc page;
  YARichEditView view(page);
  view.SetDeferredWhileHidden(true);
  view.setMinimumSize(420, 300);  // the size it is saved at too
  view.resize(420, 300);
  ShowReport(page, 1.0);
  Render(view, c.format, c.ratio);
  ASSERT_GT(view.verticalScrollBar()->maximum(), 0) << "the page should scroll";
  for (const double value : {1.0, 2.5, 2.5, 31.75, 1.0}) {
    ShowReport(page, value);
    ExpectDrawnAsTheControlDraws(view, c, "after a report of " + std::to_string(value));
  }
  // Scrolled, and a report written again there.
  view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
  ExpectDrawnAsTheControlDraws(view, c, "scrolled");
  ShowReport(page, 7.0);
  ExpectDrawnAsTheControlDraws(view, c, "scrolled, new report");
  // A selection is drawn as the control draws it, and gone again when cleared.
  view.selectAll();
  Render(view, c.format, c.ratio);
  QTextCursor none = view.textCursor();
  none.clearSelection();
  view.setTextCursor(none);
  view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
  ShowReport(page, 3.0);
  ExpectDrawnAsTheControlDraws(view, c, "after a selection");
  EXPECT_TRUE(guitest::SaveRenders(&view, std::string("rich-page-kept-") + c.name));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Targets, RichPagePixels, ::testing::Values(
    PixelCase{"plain",          QImage::Format_ARGB32,               1},
    PixelCase{"premultiplied",  QImage::Format_ARGB32_Premultiplied, 1},
    PixelCase{"opaque",         QImage::Format_RGB32,                1},
    PixelCase{"plain200",       QImage::Format_ARGB32,               2},
    PixelCase{"premultiplied200", QImage::Format_ARGB32_Premultiplied, 2},
    PixelCase{"plain150",       QImage::Format_ARGB32,               1.5}
), [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The kept path itself: a paint with nothing changed lays down the kept pixels without drawing, a change
// draws again only the rows it reaches, and a device it cannot keep pixels for is left to the caller.
TEST(RichPageKeptRows, OnlyTheChangedRowsAreDrawnAgain) {
  ::RichPagePixels kept;
  const QSize viewport(120, 200);
  const ::RichPagePixels::Look look;
  QRegion drawnAt;
  int draws = 0;
  // Each draw paints its rows in a colour of its own, so the target shows which rows were drawn when.
  QColor ink = Qt::red;
  const auto draw = [&](QPainter& p, const QRegion& area) {
    ++draws;
    drawnAt += area;
    p.fillRect(area.boundingRect(), ink);
  };
  const auto paint = [&](QImage& target) {
    drawnAt = QRegion();
    QPainter painter(&target);
    return kept.Paint(painter, viewport, look, QBrush(Qt::white), draw);
  };
  QImage target(viewport, QImage::Format_ARGB32_Premultiplied);
  target.fill(Qt::black);
  ASSERT_TRUE(paint(target));
  EXPECT_EQ(drawnAt.boundingRect(), QRect(QPoint(), viewport)) << "the first paint draws the whole page";
  EXPECT_EQ(target.pixelColor(60, 150), QColor(Qt::red));

  const int first = draws;
  ink = Qt::blue;
  target.fill(Qt::black);
  ASSERT_TRUE(paint(target));
  EXPECT_EQ(draws, first) << "nothing changed, yet the page was drawn";
  EXPECT_EQ(target.pixelColor(60, 150), QColor(Qt::red)) << "the kept pixels are not what was laid down";

  kept.DocumentChanged(QRectF(0, 40, 50, 10));
  target.fill(Qt::black);
  ASSERT_TRUE(paint(target));
  EXPECT_EQ(drawnAt.boundingRect(), QRect(0, 40, viewport.width(), 10))
      << "a change redraws its rows across the page";
  EXPECT_EQ(target.pixelColor(60, 45), QColor(Qt::blue));
  EXPECT_EQ(target.pixelColor(60, 150), QColor(Qt::red));

  // Turned: the caller draws.
  QImage turned(viewport, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&turned);
  painter.rotate(90);
  EXPECT_FALSE(kept.Paint(painter, viewport, look, QBrush(Qt::white), draw));
}

// The page in front takes a new report when it is drawn or used, not while the recalculation writes it.
TEST(RichPageInFront, TakesTheNewReportWhenDrawnOrUsed) {
  for (const bool drawn : {true, false}) {
    YARichEditDoc page;
    YARichEditView view(page);
    view.SetDeferredWhileHidden(true);
    view.resize(420, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ShowReport(page, 1.0);
    QApplication::processEvents();
    int changes = 0;
    QObject::connect(view.document(), &QTextDocument::contentsChange,
                     [&changes](int, int, int) { ++changes; });
    ShowReport(page, 2.5);
    EXPECT_EQ(changes, 0) << "laid out while the report was written";
    if (drawn) {
      QApplication::processEvents();
    } else {
      view.setFocus();
      QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
      EXPECT_EQ(view.textCursor().selectedText().size(), view.document()->characterCount() - 1);
    }
    EXPECT_GT(changes, 0) << drawn;
    EXPECT_NE(view.toPlainText().indexOf("Loop bandwidth 2.500000 kHz"), -1) << drawn;
  }
}

}  // namespace
