// The record of a painter's calls: two runs that would draw differently are recorded differently, two
// equal runs alike, and the box it finds holds every pixel the calls draw.
#include <gtest/gtest.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

#include "platform/gui/PaintCallRecord.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

using platform::gui::PaintCallRecord;

// A little of everything a style draws with; `change` comes after the pen and brush are set.
void Base(QPainter& p, const QPixmap& arrow, const std::function<void(QPainter&)>& change = {}) {
  // Set before the change runs, since these two calls would otherwise overwrite the pen and brush
  // variations. PenColour, for example, has to leave red at 91, not 90.
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.setBrush(QColor(230, 230, 230));
  // An empty function tests false and is skipped; calling it would throw. The coverage test relies
  // on this when it leaves the argument out.
  if (change) change(p);
  p.drawRect(QRectF(2, 3, 40, 120));
  // The gradient ends at y 100 but the rectangle below covers rows 6 to 105, so its last rows are
  // padded with the end colour.
  QLinearGradient g(0, 0, 0, 100);
  g.setColorAt(0, Qt::white);
  g.setColorAt(1, QColor(200, 200, 210));
  p.fillRect(QRect(5, 6, 30, 100), g);
  p.drawLine(QPointF(4, 130), QPointF(44, 130));
  p.drawPixmap(QPointF(8, 8), arrow);
  p.setFont(QFont("Liberation Sans", 9));
  p.drawText(QPointF(6, 60), "Aa");
}

struct Variation {
  const char* name;
  std::function<void(QPainter&)> change;  // before the base calls
};

// clang-format off
const Variation kVariations[] = {
    {"Nothing", [](QPainter&) {}},
    {"PenColour", [](QPainter& p) { p.setPen(QColor(91, 90, 90)); }},
    {"BrushColour", [](QPainter& p) { p.setBrush(QColor(230, 231, 230)); }},
    {"BrushOrigin", [](QPainter& p) { p.setBrushOrigin(1, 0); }},
    {"Antialiasing", [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing); }},
    {"Moved", [](QPainter& p) { p.translate(1, 0); }},
    {"Scaled", [](QPainter& p) { p.scale(2, 2); }},
    {"Clipped", [](QPainter& p) { p.setClipRect(0, 0, 30, 30); }},
    {"Composition", [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }},
    {"Opacity", [](QPainter& p) { p.setOpacity(0.5); }},
};
// clang-format on

QPixmap Arrow(QColor colour) {
  QPixmap arrow(7, 4);
  // A new pixmap's pixels are undefined until filled, and records of it could then differ by
  // chance.
  arrow.fill(colour);
  return arrow;
}

// Each run gets a record of its own, so the calls of one run never add to those of another and the
// results can be compared whole.
QByteArray Record(const QImage& like, const QPixmap& arrow, const std::function<void(QPainter&)>& change) {
  PaintCallRecord record(like);
  QPainter p(&record);
  Base(p, arrow, change);
  p.end();
  return record.Calls();
}

// The parameter is an index into kVariations rather than a row, which lets the test single out row
// 0 as the one that must match.
class PaintCallRecordVariation : public ::testing::TestWithParam<int> {};

TEST_P(PaintCallRecordVariation, TellsApartRunsThatDrawDifferently) {
  const QImage like(10, 10, QImage::Format_ARGB32_Premultiplied);
  const QPixmap arrow = Arrow(Qt::black);
  const QByteArray plain = Record(like, arrow, [](QPainter&) {});
  const Variation& v = kVariations[GetParam()];
  // The first row changes nothing and must be recorded alike.
  EXPECT_EQ(Record(like, arrow, v.change) == plain, GetParam() == 0) << v.name;
}

// The range leaves out its end, so ten rows give 0 to 9, and a row added to the table is tested
// without a change here.
INSTANTIATE_TEST_SUITE_P(Changes, PaintCallRecordVariation, ::testing::Range(0, int(std::size(kVariations))));

TEST(PaintCallRecord, TellsApartPixmapsTextsAndFonts) {
  const QImage like(10, 10, QImage::Format_ARGB32_Premultiplied);
  const QPixmap arrow = Arrow(Qt::black);
  const QByteArray plain = Record(like, arrow, [](QPainter&) {});
  // The copy shares its pixels with arrow until fill() detaches it. The size stays 7 x 4, so only
  // the pixels can tell the two records apart.
  QPixmap repainted = arrow;
  repainted.fill(Qt::red);
  EXPECT_TRUE(Record(like, repainted, [](QPainter&) {}) != plain) << "a pixmap with other pixels";
  const auto text = [&](const char* s, int size) {
    PaintCallRecord record(like);
    QPainter p(&record);
    p.setFont(QFont("Liberation Sans", size));
    p.drawText(QPointF(3, 20), s);
    p.end();
    return record.Calls();
  };
  // Equal runs are compared first: if every record were unique, the two inequalities below would
  // hold and prove nothing.
  EXPECT_TRUE(text("Ab", 9) == text("Ab", 9));
  EXPECT_TRUE(text("Ab", 9) != text("Ac", 9));
  EXPECT_TRUE(text("Ab", 9) != text("Ab", 10));
}

// Every pixel the calls draw on an image lies in the box the record finds for them.
TEST(PaintCallRecord, CoversWhatTheCallsDraw) {
  const QPixmap arrow = Arrow(Qt::black);
  for (const bool smooth : {false, true}) {
    const auto draw = [&](QPainter& p) {
      // The shift makes a box in untransformed coordinates fail: the rectangle at (2, 3) is drawn
      // at (9, 8).
      p.translate(7, 5);
      if (smooth) p.setRenderHint(QPainter::Antialiasing);
      Base(p, arrow);
      // A wide pen inks beyond the points of the path, by 2 on either side and by another 2 past
      // the square ends, so a box round the bare points would be too small.
      p.setPen(QPen(Qt::blue, 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
      QPainterPath path;
      path.moveTo(60, 10);
      path.lineTo(90, 150);
      path.lineTo(70, 30);
      p.drawPath(path);
      p.drawEllipse(QRectF(100, 100, 20.5, 30));
    };
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    // With every pixel cleared first, an alpha other than zero marks just the pixels that were
    // drawn on, however faint the smoothed edge.
    image.fill(Qt::transparent);
    PaintCallRecord record(image);
    {
      // The inner block ends this painter before the record is read, and the next one does the
      // same for the image.
      QPainter p(&record);
      draw(p);
    }
    {
      QPainter p(&image);
      draw(p);
    }
    const QRectF box = record.Covered();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) != 0) {
          // The whole unit square of the pixel must fit, not just its corner: pixel (9, 8) needs
          // the box to reach 10 and 9. The assertion stops at the first miss instead of reporting
          // up to 40000 pixels.
          ASSERT_TRUE(box.contains(QRectF(x, y, 1, 1))) << x << "," << y << (smooth ? " smoothed" : "");
        }
  }
}

}  // namespace
