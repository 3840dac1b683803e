// Kept layers on QPainter: the pixels laid down again are the pixels the calls draw, at every scale and
// pixel offset; changed calls or state are drawn afresh; vector devices and calls that cannot be kept draw.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <string>

#include "platform/core/RecordingDrawContext.h"
#include "platform/gui/QPainterDrawContext.h"
#include "platform/gui/RenderTargets.h"

namespace {

using namespace platform;
using namespace platform::gui;

constexpr int kWidth = 160, kHeight = 100;

// What a plot keeps: a frame, dotted grid lines, tick labels (one turned), a filled box and a text on an
// opaque cell. The pen it starts with draws the frame, as a layer that sets no pen first would.
void Grid(DrawContext& dc, const std::string& label) {
  dc.Rectangle({10, 10, 150, 90});
  dc.SetPen({Rgb(0, 0, 255), 0, PenStyle::Dot});
  for (int x = 30; x < 150; x += 20) {
    dc.MoveTo(x, 10);
    dc.LineTo(x, 90);
  }
  dc.SetPen({Rgb(0, 0, 0), 1.5, PenStyle::Solid});
  dc.Polyline({{10, 50}, {80, 52.5}, {150, 50}});
  dc.SetFont({"Liberation Sans", 9.5, false});
  dc.SetTextColour(Rgb(0, 0, 0));
  dc.DrawText(30, 8, label, TextAlign::Centre | TextAlign::Top);
  Font turned{"Liberation Sans", 9, true};
  turned.angle = 90;
  dc.SetFont(turned);
  dc.DrawText(6, 50, "dB", TextAlign::Centre | TextAlign::Baseline);
  dc.SetBrush({Rgb(255, 200, 0), false});
  dc.Ellipse({120, 60, 140, 80});
  dc.FillRect({100, 20, 110, 30}, Rgb(0, 160, 0));
  dc.SetBackgroundMode(BackgroundMode::Opaque);
  dc.SetBackgroundColour(Rgb(255, 255, 200));
  dc.SetFont({"Liberation Sans", 8, false, true});
  dc.DrawText(100, 70, "Kept", TextAlign::Left | TextAlign::Baseline);
}

enum class Way { Direct, Kept };

// The layer between a trace below and one above; the line after it continues from the layer's current
// point with its pen and the text after it uses its font and background.
void Scene(DrawContext& dc, Way way, DrawLayer& layer, const std::string& label, Colour startPen) {
  dc.SetPen({Rgb(255, 0, 0), 0, PenStyle::Solid});
  dc.MoveTo(0, 0);
  dc.LineTo(160, 100);
  dc.SetPen({startPen, 0, PenStyle::Solid});
  const auto grid = [&label](DrawContext& c) { Grid(c, label); };
  if (way == Way::Kept)
    dc.DrawCached(layer, grid);
  else
    grid(dc);
  dc.LineTo(150, 95);
  dc.DrawText(40, 40, "after");
}

struct Target {
  const char* name;
  double ratio;
  double dx, dy;  // the painter's own offset, in its coordinates
  QImage::Format format;
  // Smoothed pixels blended once onto the kept layer and again onto the device may round a level apart
  // from pixels blended once; with the grid where widgets have it, none do.
  int levels = 0;
};

QImage Render(const Target& t, Way way, DrawLayer& layer, const std::string& label = "100k",
              Colour startPen = Rgb(0, 0, 0)) {
  QImage image(static_cast<int>(kWidth * t.ratio), static_cast<int>(kHeight * t.ratio), t.format);
  image.setDevicePixelRatio(t.ratio);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.translate(t.dx, t.dy);
  QPainterDrawContext dc(painter);
  dc.SetMapping({0, 0, double(kWidth), double(kHeight)}, {0, 0, double(kWidth), double(kHeight)});
  Scene(dc, way, layer, label, startPen);
  painter.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

// The largest difference of any channel of any pixel.
int Difference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 256;
  int most = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                       std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
    }
  return most;
}

class KeptLayer : public ::testing::TestWithParam<Target> {};

TEST_P(KeptLayer, LaysDownThePixelsTheCallsDraw) {
  const Target& t = GetParam();
  DrawLayer unused;
  const QImage direct = Render(t, Way::Direct, unused);
  DrawLayer layer;
  const QImage first = Render(t, Way::Kept, layer);
  ASSERT_NE(layer.kept, nullptr) << "a raster device keeps the layer";
  const DrawLayer::Kept* kept = layer.kept.get();
  const QImage again = Render(t, Way::Kept, layer);
  EXPECT_EQ(layer.kept.get(), kept) << "the same calls use what was kept";
  EXPECT_LE(Difference(direct, first), t.levels);
  EXPECT_LE(Difference(direct, again), t.levels);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Targets, KeptLayer, ::testing::Values(
    Target{"Screen100", 1.0, 0, 0, QImage::Format_RGB32},
    Target{"Premultiplied100", 1.0, 0, 0, QImage::Format_ARGB32_Premultiplied},
    Target{"Plain100", 1.0, 0, 0, QImage::Format_ARGB32},
    Target{"Screen200", 2.0, 0, 0, QImage::Format_RGB32},
    Target{"Screen150", 1.5, 0, 0, QImage::Format_RGB32},
    Target{"WholePixelOffset", 1.0, 7, -3, QImage::Format_RGB32},
    Target{"HalfPixelOffset", 1.0, 0.5, 0.25, QImage::Format_RGB32, 1},
    Target{"HalfPixelOffset200", 2.0, 0.75, 0.5, QImage::Format_RGB32, 1}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

struct Change {
  const char* name;
  std::string label;
  Colour startPen;
  double dx;  // the painter moved by a fraction of a pixel
};

class KeptLayerChange : public ::testing::TestWithParam<Change> {};

TEST_P(KeptLayerChange, IsDrawnAfreshWhenItsCallsOrStateDiffer) {
  const Change& c = GetParam();
  const Target before{"before", 1.0, 0, 0, QImage::Format_RGB32};
  const Target after{"after", 1.0, c.dx, 0, QImage::Format_RGB32};
  DrawLayer layer;
  const QImage was = Render(before, Way::Kept, layer);
  const QImage now = Render(after, Way::Kept, layer, c.label, c.startPen);
  DrawLayer unused;
  const QImage direct = Render(after, Way::Direct, unused, c.label, c.startPen);
  EXPECT_GT(Difference(was, direct), 0) << "the change shows";
  EXPECT_EQ(Difference(now, direct), 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Changes, KeptLayerChange, ::testing::Values(
    Change{"Text", "1M", Rgb(0, 0, 0), 0},
    Change{"PenTheLayerStartsWith", "100k", Rgb(255, 0, 255), 0},
    Change{"PixelGrid", "100k", Rgb(0, 0, 0), 0.5}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(KeptLayerOn, VectorDevicesGetTheCallsThemselves) {
  DrawLayer layer;
  const std::string svg = RenderToSvg(kWidth, kHeight, [&layer](DrawContext& dc) {
    dc.SetMapping({0, 0, double(kWidth), double(kHeight)}, {0, 0, double(kWidth), double(kHeight)});
    Scene(dc, Way::Kept, layer, "100k", Rgb(0, 0, 0));
  });
  EXPECT_NE(svg.find(">100k<"), std::string::npos) << "the label stays text";
  EXPECT_EQ(svg.find("<image"), std::string::npos) << "no picture of it";
  EXPECT_EQ(layer.kept, nullptr);

  RecordingDrawContext recording;
  DrawLayer recorded;
  Scene(recording, Way::Kept, recorded, "100k", Rgb(0, 0, 0));
  const auto& calls = recording.Calls();
  EXPECT_NE(std::find_if(calls.begin(), calls.end(),
                         [](const std::string& c) { return c.find("\"100k\"") != std::string::npos; }),
            calls.end())
      << "a recording writes down what the layer draws";
}

TEST(KeptLayerOn, CallsThatCannotBeKeptAreDrawn) {
  const Target t{"Screen100", 1.0, 0, 0, QImage::Format_RGB32};
  const auto draw = [](DrawContext& dc, DrawLayer* layer) {
    dc.SetMapping({0, 0, double(kWidth), double(kHeight)}, {0, 0, double(kWidth), double(kHeight)});
    const auto withPath = [](DrawContext& c) {
      Grid(c, "100k");
      Path p;
      p.MoveTo(20, 20);
      p.LineTo(60, 80);
      p.LineTo(100, 20);
      p.Close();
      c.StrokePath(p);
      c.SetClipRect({0, 0, 80, 100});
    };
    if (layer)
      dc.DrawCached(*layer, withPath);
    else
      withPath(dc);
    dc.FillRect({70, 0, 90, 100}, Rgb(0, 0, 0));  // half of it clipped
  };
  auto render = [&](DrawLayer* layer) {
    QImage image(kWidth, kHeight, t.format);
    image.fill(Qt::white);
    QPainter painter(&image);
    QPainterDrawContext dc(painter);
    draw(dc, layer);
    painter.end();
    return image;
  };
  DrawLayer layer;
  const QImage kept = render(&layer);
  EXPECT_EQ(layer.kept, nullptr);
  EXPECT_EQ(Difference(kept, render(nullptr)), 0);
}

}  // namespace
