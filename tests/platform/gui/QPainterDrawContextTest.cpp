// Tests of the drawing interface on QPainter: the shared figure checked pixel by pixel in an image and in
// SVG, text sizes at every scale, and the PDF target.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

#include "platform/gui/QPainterDrawContext.h"
#include "platform/gui/RenderTargets.h"
#include "tests/platform/core/SampleFigure.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

using namespace platform;
using namespace platform::gui;
using drawtest::kWhite;

struct Probe {
  int x, y;
  QColor colour;
};

const QColor kFigureGreen(0, 160, 0);

// Centres of device pixels, away from the antialiased edges.
const Probe kProbes[] = {
    {25, 60, Qt::red},      {12, 52, Qt::red},      {38, 68, Qt::red},      {25, 45, Qt::white},
    {25, 75, Qt::white},    {5, 60, Qt::white},     {45, 60, Qt::white},    {62, 28, Qt::blue},
    {85, 28, Qt::blue},     {62, 12, Qt::blue},     {85, 12, Qt::white},     // above the hypotenuse
    {62, 35, Qt::white},                                                     // below the base
    {75, 50, kFigureGreen}, {63, 57, kFigureGreen}, {87, 57, kFigureGreen},  // the upper half disc
    {75, 67, Qt::white},                                                     // not the lower half
    {87, 48, Qt::white},                                                     // outside the circle
};

void ExpectProbes(const QImage& image) {
  for (const Probe& p : kProbes) {
    const QColor c = image.pixelColor(p.x, p.y);
    EXPECT_EQ(c.rgb(), p.colour.rgb()) << "pixel " << p.x << "," << p.y << " is " << c.name().toStdString();
  }
}

TEST(QPainterDrawContext, FigureInLogicalUnitsLandsOnTheExpectedPixels) {
  const QImage image = RenderToImage(100, 80, kWhite, drawtest::SampleFigure);
  ASSERT_EQ(image.size(), QSize(100, 80));
  ExpectProbes(image);
  EXPECT_TRUE(SavePng(image, guitest::RenderDir() + "draw-figure-100.png"));
  const QImage big = RenderToImage(100, 80, kWhite, drawtest::SampleFigure, 2.0);
  ASSERT_EQ(big.size(), QSize(200, 160));
  EXPECT_EQ(big.pixelColor(150, 100).rgb(), kFigureGreen.rgb());
  EXPECT_TRUE(SavePng(big, guitest::RenderDir() + "draw-figure-200.png"));
}

TEST(QPainterDrawContext, SvgShowsTheSameFigure) {
  const std::string svg = RenderToSvg(100, 80, drawtest::SampleFigure);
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

TEST(QPainterDrawContext, DefaultWindowIsPixelsCountedUpFromTheBottom) {
  double ppi = 0;
  const QImage image = RenderToImage(20, 20, kWhite, [&](DrawContext& dc) {
    dc.FillRect({0, 0, 20, 5}, drawtest::kBlue);  // the bottom quarter
    ppi = dc.PixelsPerInchX();
  });
  EXPECT_EQ(image.pixelColor(10, 18).rgb(), QColor(Qt::blue).rgb());
  EXPECT_EQ(image.pixelColor(10, 2).rgb(), QColor(Qt::white).rgb());
  EXPECT_NEAR(ppi, 96, 0.5);
}

// The rows of dark ink, top and bottom; -1 when there is none.
struct Ink {
  int top = -1, bottom = -1, left = -1, right = -1;
};

Ink InkOf(const QImage& image) {
  Ink ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) {
        if (ink.top < 0) ink.top = y;
        ink.bottom = y;
        ink.left = ink.left < 0 ? x : std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
      }
  return ink;
}

TEST(QPainterDrawContext, TextStandsUprightAboveItsBaseline) {
  // Baseline at logical y 10 in a 60 x 40 image with y up: the ink lies above
  // device row 30 and none of it below the descent.
  const QImage image = RenderToImage(60, 40, kWhite, [](DrawContext& dc) {
    dc.SetFont({"", 16, true, false});
    dc.DrawText(5, 10, "HH");
  });
  const Ink ink = InkOf(image);
  ASSERT_GE(ink.bottom, 0) << "no text drawn";
  EXPECT_LE(ink.bottom, 30);  // "H" has no descender
  EXPECT_GE(ink.top, 30 - 16);
  EXPECT_LT(ink.top, 30 - 6);
}

// A font's height is its cell, ascent plus descent, at every scale: text
// keeps its size when the view zooms. The cap height expected on the device
// comes from the family's own proportions, read from Qt at a large size.
struct HeightCase {
  double unitsPerPixel;
  double height;
};

class TextHeight : public ::testing::TestWithParam<HeightCase> {};

TEST_P(TextHeight, MeasuresItsHeightAndShowsItOnTheDevice) {
  const HeightCase c = GetParam();
  const double cellPixels = c.height / c.unitsPerPixel;
  const int w = static_cast<int>(cellPixels * 4) + 20, h = static_cast<int>(cellPixels * 2) + 20;
  LogicalPoint extent;
  TextMetrics metrics;
  const QImage image = RenderToImage(w, h, kWhite, [&](DrawContext& dc) {
    dc.SetMapping({0, 0, w * c.unitsPerPixel, h * c.unitsPerPixel}, {0, 0, double(w), double(h)});
    dc.SetFont({"", c.height});
    extent = dc.TextExtent("Hg");
    metrics = dc.GetTextMetrics();
    dc.DrawText(5 * c.unitsPerPixel, (h / 2.0) * c.unitsPerPixel, "H");
  });
  EXPECT_NEAR(extent.y, c.height, c.height * 1e-9);
  EXPECT_NEAR(metrics.height, c.height, c.height * 1e-9);
  EXPECT_NEAR(metrics.ascent + metrics.descent, c.height, c.height * 1e-9);
  EXPECT_GT(metrics.ascent, 2 * metrics.descent);
  QFont reference = QGuiApplication::font();
  reference.setPixelSize(1000);
  const QFontMetricsF rm(reference);
  const double capPixels = rm.capHeight() / (rm.ascent() + rm.descent()) * cellPixels;
  const Ink ink = InkOf(image);
  ASSERT_GE(ink.top, 0) << "no text drawn";
  EXPECT_NEAR(ink.bottom - ink.top + 1, capPixels, std::max(1.5, 0.04 * capPixels));
  // The baseline stays on its row.
  EXPECT_NEAR(ink.bottom + 1, h / 2.0, 1.0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Scales, TextHeight, ::testing::Values(
    HeightCase{1, 100}, HeightCase{10, 100}, HeightCase{0.1, 100},
    HeightCase{1, 23.3}, HeightCase{10, 233}, HeightCase{0.1, 2.33}));
// clang-format on

TEST(QPainterDrawContext, PdfPageIsWritten) {
  const std::string path = guitest::RenderDir() + "draw-figure.pdf";
  double ppi = 0;
  ASSERT_TRUE(RenderToPdf(path, 100, 80, [&](DrawContext& dc) {
    ppi = dc.PixelsPerInchX();
    drawtest::SampleFigure(dc);
  }));
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.read(4), QByteArray("%PDF"));
  EXPECT_GT(ppi, 96);  // the writer's resolution, far finer than a screen
}

}  // namespace
