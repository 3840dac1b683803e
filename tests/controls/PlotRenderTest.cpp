// Plots drawn through the painter: the viewer's placeholder, a known trace's pixels and SVG, the tutorial's
// plots.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>

#include "controls/PlotViewer.h"
#include "platform/gui/RenderTargets.h"
#include "presentation/ClippedDC.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/presentation/TutorialPlots.h"

namespace {

bool IsBlack(QRgb c) { return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60; }
bool IsWhite(QRgb c) { return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240; }
// The one-pixel line is smoothed: its pixels are red with some white mixed in.
bool IsRed(QRgb c) { return qRed(c) > 200 && qRed(c) - qGreen(c) > 60 && qGreen(c) == qBlue(c); }

// A plot of frame `w` x `h` units drawn with one unit per pixel.
QImage Render(PlotDocContext& plot, int w, int h, double ratio) {
  return platform::gui::RenderToImage(
      w, h, platform::Rgb(255, 255, 255),
      [&](platform::DrawContext& dc) {
        dc.SetMapping({0, 0, double(w), double(h)}, {0, 0, double(w), double(h)});
        plot.Draw(dc, false);
      },
      ratio);
}

// A world holding "Line", a straight trace from (0, 0) to (10, 10), and the drawing options of its sheet.
struct LineWorld {
  LineWorld() {
    RegisterPlotObjectMakers();
    YARealResult* line = w.system->Add("Line");
    std::vector<double> values;
    for (int i = 0; i <= 10; ++i) values.push_back(i);
    FillCurve(line, new YALinearRange(0, 10, 11), values, 3);
    options.docDelegate = &w.sheet;
    w.sheet.view = nullptr;
  }
  PlotWorld w;
  YADrawOptions options;
};

}  // namespace

TEST(PlotViewer, PlaceholderIsAFramedCrossAndRenders) {
  PlotViewer viewer;
  viewer.resize(240, 160);
  ASSERT_TRUE(guitest::SaveRenders(&viewer, "plot-viewer"));
  const QImage image = guitest::Grab(&viewer, 1.0);
  EXPECT_TRUE(IsBlack(image.pixel(0, 0)));     // the frame
  EXPECT_TRUE(IsBlack(image.pixel(120, 80)));  // where the diagonals cross
  EXPECT_TRUE(IsBlack(image.pixel(60, 40)));   // on the first diagonal
  EXPECT_TRUE(IsBlack(image.pixel(60, 119)));  // on the second
  EXPECT_TRUE(IsWhite(image.pixel(120, 20)));  // inside, off both lines
  EXPECT_TRUE(IsBlack(image.pixel(239, 159)));
}

// A straight red trace from (0, 0) to (10, 10) on axes 0..10: its pixels lie on the diagonal of the plot
// area.
TEST(PlotRender, KnownTraceLandsWhereItsValuesSay) {
  LineWorld world;
  PlotDocContext plot(world.options, "System.Line", "Line", 0);
  plot.SetFrameRect({0, 600, 800, 0});
  PlotDocument& doc = *plot.plotDoc;
  ASSERT_EQ(doc.traces.count, 1);
  const QImage image = Render(plot, 800, 600, 1.0);
  platform::gui::SavePng(image, guitest::RenderDir() + "plot-known-trace-100.png");
  const PlotRect a = doc.plotArea;
  ASSERT_LT(a.left, a.right);
  ASSERT_LT(a.bottom, a.top);
  EXPECT_DOUBLE_EQ(doc.xAxis.xMin, 0);
  EXPECT_DOUBLE_EQ(doc.xAxis.xMax, 10);
  EXPECT_DOUBLE_EQ(doc.yAxis.xMax, 10);
  // Value 2.5, 2.5 sits a quarter of the way along both axes; image rows run down from 600.
  const int x = a.left + (a.right - a.left) / 4;
  const int yUp = a.bottom + (a.top - a.bottom) / 4;
  bool red = false;
  for (int dy = -2; dy <= 2; ++dy) red = red || IsRed(image.pixel(x, 600 - yUp + dy));
  EXPECT_TRUE(red);
  // Off the line, at (2.5, 7.5), nothing red.
  const int yHigh = a.bottom + 3 * (a.top - a.bottom) / 4;
  for (int dy = -3; dy <= 3; ++dy) EXPECT_FALSE(IsRed(image.pixel(x, 600 - yHigh + dy)));

  const std::string svg = platform::gui::RenderToSvg(800, 600, [&](platform::DrawContext& dc) {
    dc.SetMapping({0, 0, 800, 600}, {0, 0, 800, 600});
    plot.Draw(dc, false);
  });
  EXPECT_NE(svg.find(">Line<"), std::string::npos);   // the title as text
  EXPECT_NE(svg.find("#ff0000"), std::string::npos);  // the red trace
}

// A plot keeps the pixels of its grid, axes, title and legend between repaints: drawn again after its title,
// grid and axis range change, it shows what a plot drawn afresh with them shows.
TEST(PlotRender, RedrawnAfterAChangeShowsWhatAFreshPlotShows) {
  LineWorld world;
  PlotDocContext kept(world.options, "System.Line", "Line", 0);
  PlotDocContext fresh(world.options, "System.Line", "Line", 0);
  for (PlotDocContext* plot : {&kept, &fresh}) plot->SetFrameRect({0, 600, 800, 0});
  for (double ratio : {1.0, 2.0}) {
    const QImage before = Render(kept, 800, 600, ratio);
    for (PlotDocContext* plot : {&kept, &fresh}) {
      PlotDocument& doc = *plot->plotDoc;
      doc.SetTitle(ratio > 1 ? "Line again" : "A longer title");
      doc.gridShown = ratio > 1;
      doc.yAxis.SetLinearRange(0, ratio > 1 ? 10 : 20, 0, 4, 0);
    }
    const QImage after = Render(kept, 800, 600, ratio);
    EXPECT_NE(after, before) << ratio;
    EXPECT_EQ(after, Render(fresh, 800, 600, ratio)) << ratio;
  }
}

TEST(PlotRender, TutorialPlotsAt100And200Percent) {
  TutorialPlots t;
  ASSERT_TRUE(t.Complete());
  const char* names[3] = {"plot-loop-gain", "plot-output-noise", "plot-transient"};
  // 0.1 mm units at 96 pixels per inch: 200 mm is 756 pixels.
  const int w = 756, h = 454;
  for (int i = 0; i < 3; ++i) {
    PlotDocContext& plot = *t.plots[i];
    ASSERT_GT(plot.plotDoc->traces.count, 0) << names[i];
    EXPECT_TRUE(plot.plotDoc->FindTrace(TraceId::kMain)->hasData) << names[i];
    for (double ratio : {1.0, 2.0}) {
      const QImage image = platform::gui::RenderToImage(
          w, h, platform::Rgb(255, 255, 255),
          [&](platform::DrawContext& dc) {
            dc.SetMapping({0, 0, double(kTutorialPlotWidth), double(kTutorialPlotHeight)},
                          {0, 0, double(w), double(h)});
            plot.Draw(dc, false);
          },
          ratio);
      const std::string file = guitest::RenderDir() + names[i] + (ratio > 1 ? "-200.png" : "-100.png");
      EXPECT_TRUE(platform::gui::SavePng(image, file)) << file;
    }
  }
}

// A 2 GHz tuning law over 0 .. 5 V in the Components sheet's 600 x 700 units, drawn as the sheet shows it
// (0.1 mm units at 96 pixels per inch): the volt labels every half volt would run into each other, so every
// second stands, and none overprints another.
TEST(PlotRender, ATuningLawOnTheComponentsSheetAt100And200Percent) {
  PlotWorld w;
  RegisterPlotObjectMakers();
  YARealResult* law = w.system->Add("Law");
  FillCurve(law, new YALinearRange(0, 5, 4), {1.9e9, 2.03e9, 2.17e9, 2.3e9}, 3);
  law->xTitle = "Tuning Voltage";
  law->xUnits = "V";
  law->yTitle = "Frequency";
  law->yUnits = "Hz";
  YADrawOptions options;
  options.docDelegate = &w.sheet;
  w.sheet.view = nullptr;
  PlotDocContext plot(options, "System.Law", "VCO Freq vs Volts", 0);
  plot.SetFrameRect({0, 700, 600, 0});
  const int pw = 227, ph = 265;
  for (double ratio : {1.0, 2.0}) {
    const QImage image = platform::gui::RenderToImage(
        pw, ph, platform::Rgb(255, 255, 255),
        [&](platform::DrawContext& dc) {
          dc.SetMapping({0, 0, 600, 700}, {0, 0, double(pw), double(ph)});
          plot.Draw(dc, false);
        },
        ratio);
    const std::string file = guitest::RenderDir() + "plot-tuning-law" + (ratio > 1 ? "-200.png" : "-100.png");
    EXPECT_TRUE(platform::gui::SavePng(image, file)) << file;
  }
}
