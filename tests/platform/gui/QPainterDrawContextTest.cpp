// Tests of the drawing interface on QPainter: the shared figure checked pixel by pixel in an image and in
// SVG, text sizes at every scale, and the PDF target.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <numbers>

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

// "HH" 40 high on the logical point (20, 100) of a 200 x 200 image, y up, so
// the point is on device row 100. The baseline row each flag gives follows
// from the family's ascent and descent, read from Qt at a large size: the
// cell's top, its middle or its bottom on the point.
class VerticalAlign : public ::testing::TestWithParam<unsigned> {};

TEST_P(VerticalAlign, PutsTheBaselineWhereTheFlagSays) {
  const unsigned align = GetParam();
  constexpr double kCell = 40;
  const QImage image = RenderToImage(200, 200, kWhite, [align](DrawContext& dc) {
    dc.SetFont({"", kCell});
    dc.DrawText(20, 100, "HH", align);
  });
  QFont reference = QGuiApplication::font();
  reference.setPixelSize(1000);
  const QFontMetricsF rm(reference);
  const double ascent = rm.ascent() / (rm.ascent() + rm.descent()) * kCell, descent = kCell - ascent;
  const double baseline = align == TextAlign::Top      ? 100 + ascent
                          : align == TextAlign::Bottom ? 100 - descent
                          : align == TextAlign::Middle ? 100 + (ascent - descent) / 2
                                                       : 100;
  const Ink ink = InkOf(image);
  ASSERT_GE(ink.bottom, 0) << "no text drawn";
  // "H" has no descender: its last row of ink is the one above the baseline.
  EXPECT_NEAR(ink.bottom + 1, baseline, 1.5) << "align 0x" << std::hex << align;
}

INSTANTIATE_TEST_SUITE_P(Flags, VerticalAlign,
                         ::testing::Values(TextAlign::Baseline, TextAlign::Top, TextAlign::Middle,
                                           TextAlign::Bottom));

// A cell height whose font falls half-way between two whole pixel sizes: the
// text is drawn as wide as it measures, not at the nearest whole size (about
// 5 % narrower or wider). "H" stands on both its edges, so the ink is the
// measured width but for the small side bearings.
TEST(QPainterDrawContext, TextBetweenWholePixelSizesIsDrawnAsWideAsItMeasures) {
  QFont reference = QGuiApplication::font();
  reference.setPixelSize(1000);
  const QFontMetricsF rm(reference);
  const double cell = 10.5 * (rm.ascent() + rm.descent()) / 1000;  // the font at 10.5 pixels
  const std::string text(20, 'H');
  double width = 0;
  const QImage image = RenderToImage(300, 60, kWhite, [&](DrawContext& dc) {
    dc.SetFont({"", cell});
    width = dc.TextExtent(text).x;
    dc.DrawText(10, 20, text);
  });
  ASSERT_GT(width, 100);
  const Ink ink = InkOf(image);
  ASSERT_GE(ink.left, 0) << "no text drawn";
  // The bearings take a pixel or two; the nearest whole size would be off by about 7.
  const int inked = ink.right - ink.left + 1;
  EXPECT_LE(inked, width + 1) << "cell " << cell;
  EXPECT_GE(inked, width - 4) << "cell " << cell;
}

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

// Ink boxes relative to the point a text stands on, in device pixels.
struct Box {
  int left, right, top, bottom;
};

Box InkAround(const QImage& image, int x0, int y0) {
  const Ink ink = InkOf(image);
  return {ink.left - x0, ink.right - x0, ink.top - y0, ink.bottom - y0};
}

// "HHHH" 40 units high at the device point (100, 100) of a 200 x 200 image.
QImage TurnedText(int angle) {
  return RenderToImage(200, 200, kWhite, [angle](DrawContext& dc) {
    dc.SetFont({"", 40, false, false, false, angle});
    dc.DrawText(100, 100, "HHHH");
  });
}

// A quarter turn counter-clockwise on the device takes the pixel at offset
// (dx, dy) about the text's point to (dy, -dx - 1), so each turned ink box
// follows from the upright one.
Box TurnedBox(const Box& b, int quarters) {
  Box r = b;
  for (int i = 0; i < quarters; ++i) r = {r.top, r.bottom, -r.right - 1, -r.left - 1};
  return r;
}

class TurnedTextTest : public ::testing::TestWithParam<int> {};

TEST_P(TurnedTextTest, InkIsTheUprightInkTurnedAboutThePoint) {
  const int angle = GetParam();
  const Box upright = InkAround(TurnedText(0), 100, 100);
  ASSERT_GT(upright.right - upright.left, 2 * (upright.bottom - upright.top)) << "a row of four letters";
  const Box expected = TurnedBox(upright, QuarterTurns(angle));
  const Box got = InkAround(TurnedText(angle), 100, 100);
  EXPECT_NEAR(got.left, expected.left, 1) << angle;
  EXPECT_NEAR(got.right, expected.right, 1) << angle;
  EXPECT_NEAR(got.top, expected.top, 1) << angle;
  EXPECT_NEAR(got.bottom, expected.bottom, 1) << angle;
}

INSTANTIATE_TEST_SUITE_P(Angles, TurnedTextTest, ::testing::Values(90, 180, 270, -90, 360));

TEST(QPainterDrawContext, OpaqueTextPaintsItsCellAndTransparentTextOnlyItsInk) {
  // "HH" 20 high on its baseline at device row 40: the descent below the
  // baseline holds no ink, so there the cell shows only the background.
  constexpr Colour kYellow = Rgb(255, 255, 0);
  double width = 0, descent = 0;
  auto draw = [&](BackgroundMode mode) {
    return RenderToImage(100, 60, kWhite, [&, mode](DrawContext& dc) {
      dc.SetFont({"", 20});
      dc.SetBackgroundColour(kYellow);
      dc.SetBackgroundMode(mode);
      dc.DrawText(10, 20, "HH");
      width = dc.TextExtent("HH").x;
      descent = dc.GetTextMetrics().descent;
    });
  };
  const QImage opaque = draw(BackgroundMode::Opaque), transparent = draw(BackgroundMode::Transparent);
  ASSERT_GT(descent, 2);
  const int y = 40 + static_cast<int>(descent / 2);  // inside the descent
  const QColor yellow(255, 255, 0);
  EXPECT_EQ(opaque.pixelColor(12, y).rgb(), yellow.rgb());
  EXPECT_EQ(opaque.pixelColor(10 + static_cast<int>(width) - 2, y).rgb(), yellow.rgb());
  EXPECT_EQ(opaque.pixelColor(10 + static_cast<int>(width) + 3, y).rgb(), QColor(Qt::white).rgb());
  EXPECT_EQ(opaque.pixelColor(12, 40 + static_cast<int>(descent) + 2).rgb(), QColor(Qt::white).rgb());
  EXPECT_EQ(transparent.pixelColor(12, y).rgb(), QColor(Qt::white).rgb());
  // The letters themselves are drawn over the background.
  EXPECT_EQ(InkOf(opaque).top, InkOf(transparent).top);
}

// A text measured in one font and then drawn centred in another is measured and centred on its own width.
TEST(QPainterDrawContext, ACentredTextCentresOnItsOwnWidthInEveryFont) {
  const std::string text = "Phase Noise";
  Font bold{"", 20};
  bold.bold = true;
  Font italic{"", 20};
  italic.italic = true;
  for (const Font& font : {Font{"", 20}, bold, Font{"", 30}, italic}) {
    double width = 0;
    const QImage image = RenderToImage(300, 60, kWhite, [&](DrawContext& dc) {
      dc.SetFont({"", 20});
      dc.TextExtent(text);
      dc.SetFont(font);
      width = dc.TextExtent(text).x;
      dc.DrawText(150, 20, text, TextAlign::Centre);
    });
    const Ink ink = InkOf(image);
    ASSERT_GE(ink.left, 0) << "no text drawn";
    // The ink lies within the advance, short of it only by the side bearings.
    EXPECT_NEAR(ink.right - ink.left + 1, width, 1 + 0.03 * width)
        << "bold " << font.bold << " height " << font.height;
    EXPECT_NEAR((ink.left + ink.right + 1) / 2.0, 150, 1.5)
        << "bold " << font.bold << " height " << font.height;
  }
}

TEST(QPainterDrawContext, UnderlinedTextInksTheDescentAlongItsWidth) {
  auto draw = [](bool underline) {
    return RenderToImage(120, 60, kWhite, [underline](DrawContext& dc) {
      dc.SetFont({"", 24, false, false, underline});
      dc.DrawText(10, 20, "HHHH");  // baseline on device row 40
    });
  };
  auto inkedColumnsBelowBaseline = [](const QImage& im) {
    int columns = 0;
    for (int x = 0; x < im.width(); ++x) {
      bool inked = false;
      for (int y = 41; y < im.height(); ++y) inked = inked || qGray(im.pixel(x, y)) < 160;
      columns += inked;
    }
    return columns;
  };
  EXPECT_EQ(inkedColumnsBelowBaseline(draw(false)), 0);
  const QImage underlined = draw(true);
  const Ink letters = InkOf(draw(false));
  EXPECT_GE(inkedColumnsBelowBaseline(underlined), letters.right - letters.left);
}

// A block in the rectangle (10, 10)..(110, 190) of a 200 x 200 image.
struct WrapCase {
  const char* name;
  unsigned format;
};

class WrappedText : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrappedText, LinesFitTheRectangleAndStandWhereTheFormatSays) {
  const WrapCase c = GetParam();
  const LogicalRect rect{10, 10, 110, 190};
  const std::string text = "Loop bandwidth and phase margin";
  std::vector<std::string> lines;
  double block = 0, lineHeight = 0;
  const QImage image = RenderToImage(200, 200, kWhite, [&](DrawContext& dc) {
    dc.SetFont({"", 16});
    lines = dc.BreakLines(text, rect.Width());
    lineHeight = dc.GetTextMetrics().height;
    block = dc.DrawTextInRect(rect, text, c.format | TextAlign::WordWrap);
  });
  ASSERT_GE(lines.size(), 2u) << "the text must need wrapping";
  EXPECT_DOUBLE_EQ(block, lineHeight * lines.size());
  const Ink ink = InkOf(image);
  ASSERT_GE(ink.top, 0);
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 110);
  // Device rows: the rectangle's top is row 10 and its bottom row 190.
  const double expectedTop = (c.format & TextAlign::Bottom)   ? 190 - block
                             : (c.format & TextAlign::Middle) ? 100 - block / 2
                                                              : 10;
  EXPECT_GE(ink.top, expectedTop);
  EXPECT_LE(ink.bottom, expectedTop + block);
  EXPECT_GT(ink.bottom - ink.top, block - 2 * lineHeight) << "ink on every line";
  if (c.format & TextAlign::Right) {
    EXPECT_GE(ink.right, 105);
  } else if (c.format & TextAlign::Centre) {
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 60, 6);
  } else {
    EXPECT_LE(ink.left, 13);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Formats, WrappedText, ::testing::Values(
    WrapCase{"top left", TextAlign::Left | TextAlign::Top},
    WrapCase{"middle centre", TextAlign::Centre | TextAlign::Middle},
    WrapCase{"bottom right", TextAlign::Right | TextAlign::Bottom}));
// clang-format on

// A circle of radius 30 about (50, 50) in a 100 x 100 image, y up; the arc
// drawn 4 pixels wide. Probes at angles on the circle, counter-clockwise.
struct ArcCase {
  double start, sweep;
  std::vector<double> inked, clear;
};

class ArcTest : public ::testing::TestWithParam<ArcCase> {};

TEST_P(ArcTest, ArcCoversItsSweepCounterClockwise) {
  const ArcCase c = GetParam();
  const QImage image = RenderToImage(100, 100, kWhite, [&](DrawContext& dc) {
    dc.SetPen({0, 4, PenStyle::Solid});
    dc.Arc({20, 20, 80, 80}, c.start, c.sweep);
  });
  auto at = [&](double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    return qGray(image.pixel(static_cast<int>(50 + 30 * std::cos(a)),
                             static_cast<int>(100 - (50 + 30 * std::sin(a)))));
  };
  for (double a : c.inked) EXPECT_LT(at(a), 100) << "at " << a;
  for (double a : c.clear) EXPECT_GT(at(a), 200) << "at " << a;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Sweeps, ArcTest, ::testing::Values(
    ArcCase{0, 90, {10, 45, 80}, {135, 225, 315}},
    ArcCase{90, -90, {10, 45, 80}, {135, 225, 315}},
    ArcCase{180, 180, {200, 270, 340}, {45, 90, 135}},
    ArcCase{300, 120, {330, 0, 45}, {90, 180, 270}}));
// clang-format on

// The tip's shape: a rounded rectangle (10, 30)..(90, 90) with a pointer
// below its bottom edge, y up in a 100 x 100 image; the pointer either meets
// the body along its edge or reaches into it, in either turning direction.
struct BalloonCase {
  const char* name;
  std::vector<LogicalPoint> pointer;
};

class Balloon : public ::testing::TestWithParam<BalloonCase> {};

TEST_P(Balloon, RegionIsFilledAndFramedAsOneOutline) {
  Region balloon;
  balloon.AddRoundRect({10, 30, 90, 90}, 14, 14);
  balloon.AddPolygon(GetParam().pointer);
  const QImage image = RenderToImage(100, 100, kWhite, [&](DrawContext& dc) {
    dc.FillRegion(balloon, Rgb(255, 255, 0));
    dc.FrameRegion(balloon, 0);
  });
  const QRgb yellow = qRgb(255, 255, 0), white = qRgb(255, 255, 255);
  EXPECT_EQ(image.pixel(50, 40), yellow);      // the body
  EXPECT_EQ(image.pixel(22, 80), yellow);      // the pointer, below the body
  EXPECT_EQ(image.pixel(11, 11), white);       // the rounded corner stays out
  EXPECT_EQ(image.pixel(40, 82), white);       // beside the pointer
  EXPECT_LT(qGray(image.pixel(50, 10)), 128);  // the frame along the top
  for (int y = 64; y <= 72; ++y) EXPECT_EQ(image.pixel(26, y), yellow) << "row " << y << ": no seam inside";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Pointers, Balloon, ::testing::Values(
    BalloonCase{"meeting the edge", {{20, 30}, {20, 10}, {36, 30}}},
    BalloonCase{"reaching in", {{20, 37}, {20, 10}, {36, 37}}},
    BalloonCase{"reaching in, turned the other way", {{36, 37}, {20, 10}, {20, 37}}}));
// clang-format on

TEST(QPainterDrawContext, ClipRectangleKeepsDrawingInsideUntilCleared) {
  const QImage image = RenderToImage(100, 100, kWhite, [](DrawContext& dc) {
    dc.SetClipRect({20, 20, 50, 50});
    dc.FillRect({0, 0, 100, 100}, Rgb(0, 0, 255));
    dc.ClearClip();
    dc.FillRect({80, 80, 90, 90}, Rgb(255, 0, 0));
  });
  EXPECT_EQ(image.pixel(35, 65), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(10, 10), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(85, 15), qRgb(255, 0, 0));
}

// Everything the interface adds, for the eye, at 100 % and 200 %: a turned
// axis caption, opaque and underlined text, a wrapped block, an inductor of
// arcs and a balloon.
void Showcase(DrawContext& dc) {
  dc.SetMapping({0, 0, 320, 200}, {0, 0, 320, 200});
  dc.SetPen({0, 1, PenStyle::Solid});
  dc.SetFont({"", 14, false, false, false, 90});
  dc.DrawText(20, 100, "Phase noise (dBc/Hz)", TextAlign::Centre | TextAlign::Bottom);
  dc.SetFont({"", 14});
  dc.SetBackgroundColour(Rgb(255, 255, 160));
  dc.SetBackgroundMode(BackgroundMode::Opaque);
  dc.DrawText(40, 180, "Opaque text", TextAlign::Left);
  dc.SetBackgroundMode(BackgroundMode::Transparent);
  dc.SetTextColour(Rgb(0, 0, 200));
  dc.SetFont({"", 14, false, false, true});
  dc.DrawText(40, 155, "www.example.com", TextAlign::Left);
  dc.SetTextColour(0);
  dc.SetFont({"", 12});
  dc.SetBrush({0, true});
  dc.Rectangle({40, 40, 170, 140});
  dc.DrawTextInRect({44, 44, 166, 136}, "Text in a rectangle, centred, broken at spaces to fit its width.",
                    TextAlign::Centre | TextAlign::Middle | TextAlign::WordWrap);
  Path coil;
  coil.MoveTo(190, 160);
  for (int i = 0; i < 4; ++i) coil.ArcTo({190.0 + 25 * i, 148, 215.0 + 25 * i, 172}, 180, -180);
  dc.StrokePath(coil);
  dc.Arc({250, 100, 300, 130}, 0, 270);
  Region balloon;
  balloon.AddRoundRect({190, 30, 310, 80}, 7, 7);
  balloon.AddPolygon({{197, 30}, {197, 15}, {205, 30}});
  dc.FillRegion(balloon, Rgb(255, 255, 225));
  dc.FrameRegion(balloon, 0);
  dc.DrawTextInRect({197, 37, 303, 73}, "A balloon tip\nof two lines", TextAlign::Left | TextAlign::Top);
}

TEST(QPainterDrawContext, ShowcaseRendersAt100And200Percent) {
  const QImage normal = RenderToImage(320, 200, kWhite, Showcase);
  const QImage big = RenderToImage(320, 200, kWhite, Showcase, 2.0);
  ASSERT_EQ(big.size(), QSize(640, 400));
  EXPECT_TRUE(SavePng(normal, guitest::RenderDir() + "draw-showcase-100.png"));
  EXPECT_TRUE(SavePng(big, guitest::RenderDir() + "draw-showcase-200.png"));
  // The same drawing at twice the pixels: the ink stands in the same place.
  const Ink a = InkOf(normal), b = InkOf(big);
  EXPECT_NEAR(b.top, 2 * a.top, 2);
  EXPECT_NEAR(b.right, 2 * a.right, 3);
}

}  // namespace
