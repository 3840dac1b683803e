// Tests of the drawing context: a known figure in logical units with y up, checked pixel by pixel in an image
// and in SVG.
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include "platform/gui/DrawContext.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

using namespace platform::gui;

constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kRed = Rgb(255, 0, 0);
constexpr Colour kBlue = Rgb(0, 0, 255);

// 100 x 80 pixels showing the logical window (0, 0)..(10, 8): 10 pixels a unit,
// y up. A red rectangle (1, 1)..(4, 3) lands on device x 10..40 and, counted
// from the top, y 80 - 30 = 50 .. 80 - 10 = 70; a blue triangle over (6, 5),
// (9, 5), (6, 7) on x 60..90, y 10..30 with its right angle at the bottom left.
void Figure(DrawContext& dc) {
  dc.SetMapping({0, 0, 10, 8}, QRectF(0, 0, 100, 80));
  dc.SetPen({kRed, 0, PenStyle::None});
  dc.SetBrush({kRed, false});
  dc.Rectangle({1, 1, 4, 3});
  dc.SetBrush({kBlue, false});
  dc.Polygon({{6, 5}, {9, 5}, {6, 7}});
}

struct Probe {
  int x, y;
  QColor colour;
};

// Centres of device pixels, away from the antialiased edges.
const Probe kProbes[] = {
    {25, 60, Qt::red},   {12, 52, Qt::red},  {38, 68, Qt::red},   {25, 45, Qt::white},
    {25, 75, Qt::white}, {5, 60, Qt::white}, {45, 60, Qt::white}, {62, 28, Qt::blue},
    {85, 28, Qt::blue},  {62, 12, Qt::blue}, {85, 12, Qt::white},  // above the hypotenuse
    {62, 35, Qt::white},                                           // below the base
};

void ExpectProbes(const QImage& image) {
  for (const Probe& p : kProbes) {
    const QColor c = image.pixelColor(p.x, p.y);
    EXPECT_EQ(c.rgb(), p.colour.rgb()) << "pixel " << p.x << "," << p.y << " is " << c.name().toStdString();
  }
}

TEST(DrawContext, FigureInLogicalUnitsLandsOnTheExpectedPixels) {
  const QImage image = RenderToImage(100, 80, kWhite, Figure);
  ASSERT_EQ(image.size(), QSize(100, 80));
  ExpectProbes(image);
  EXPECT_TRUE(SavePng(image, guitest::RenderDir() + "draw-figure.png"));
}

TEST(DrawContext, SvgShowsTheSameFigure) {
  const std::string svg = RenderToSvg(100, 80, Figure);
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  QSvgRenderer renderer(QByteArray::fromStdString(svg));
  ASSERT_TRUE(renderer.isValid());
  QImage image(100, 80, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  renderer.render(&painter, QRectF(0, 0, 100, 80));
  painter.end();
  ExpectProbes(image);
}

TEST(DrawContext, DefaultWindowIsPixelsCountedUpFromTheBottom) {
  const QImage image = RenderToImage(20, 20, kWhite, [](DrawContext& dc) {
    dc.FillRect({0, 0, 20, 5}, kBlue);  // the bottom quarter
  });
  EXPECT_EQ(image.pixelColor(10, 18).rgb(), QColor(Qt::blue).rgb());
  EXPECT_EQ(image.pixelColor(10, 2).rgb(), QColor(Qt::white).rgb());
}

TEST(DrawContext, MappingRoundTripsAndTextMeasuresInLogicalUnits) {
  QImage image(200, 100, QImage::Format_ARGB32);
  QPainter painter(&image);
  DrawContext dc(painter);
  dc.SetMapping({-1, -1, 1, 1}, QRectF(0, 0, 200, 100));  // 100 px a unit across, 50 px up
  const QPointF top = dc.ToDevice(-1, 1);
  EXPECT_DOUBLE_EQ(top.x(), 0);
  EXPECT_DOUBLE_EQ(top.y(), 0);
  const QPointF centre = dc.ToDevice(0, 0);
  EXPECT_DOUBLE_EQ(centre.x(), 100);
  EXPECT_DOUBLE_EQ(centre.y(), 50);
  const LogicalPoint back = dc.ToLogical(QPointF(150, 25));
  EXPECT_DOUBLE_EQ(back.x, 0.5);
  EXPECT_DOUBLE_EQ(back.y, 0.5);
  EXPECT_DOUBLE_EQ(dc.UnitsPerPixel(), 0.01);
  // A font 0.4 units high is 20 device pixels: its metrics come back near 0.4 units.
  dc.SetFont({"", 0.4, false, false});
  const TextMetrics m = dc.GetTextMetrics();
  EXPECT_NEAR(m.height, 0.4, 0.1);
  EXPECT_GT(m.ascent, m.descent);
  const LogicalPoint one = dc.TextExtent("M"), two = dc.TextExtent("MM");
  EXPECT_GT(one.x, 0);
  EXPECT_NEAR(two.x, 2 * one.x, 0.02);
}

TEST(DrawContext, TextStandsUprightAboveItsBaseline) {
  // Baseline at logical y 10 in a 60 x 40 image with y up: the ink lies above
  // device row 30 and none of it below the descent.
  const QImage image = RenderToImage(60, 40, kWhite, [](DrawContext& dc) {
    dc.SetFont({"", 16, true, false});
    dc.DrawText(5, 10, "HH");
  });
  int top = 40, bottom = -1;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x)
      if (qGray(image.pixel(x, y)) < 128) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(bottom, 0) << "no text drawn";
  EXPECT_LE(bottom, 30);  // "H" has no descender
  EXPECT_GE(top, 30 - 16);
  EXPECT_LT(top, 30 - 6);
}

TEST(DrawContext, PdfPageIsWritten) {
  const std::string path = guitest::RenderDir() + "draw-figure.pdf";
  ASSERT_TRUE(RenderToPdf(path, 100, 80, Figure));
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.read(4), QByteArray("%PDF"));
}

}  // namespace
