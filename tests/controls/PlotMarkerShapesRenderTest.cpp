// The nine plot marker shapes drawn through the painter on a y-up mapping, large enough to see each
// figure, at 100 % and 200 %.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "platform/core/DrawContext.h"
#include "platform/gui/RenderTargets.h"
#include "presentation/YAPlotMarker.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

TEST(PlotMarkerShapesRender, NineShapesInARowAndTwoRowsOfPoints) {
  const double ratio = qApp->devicePixelRatio();
  const int width = 460, height = 150;
  const QImage image = platform::gui::RenderToImage(
      width, height, platform::Rgb(255, 255, 255),
      [&](platform::DrawContext& dc) {
        // 0.1 mm units with y up, one logical unit per pixel.
        dc.SetMapping({0, 0, double(width), double(height)}, {0, 0, double(width), double(height)});
        const platform::Colour colours[2] = {platform::Rgb(0, 128, 0), platform::Rgb(192, 0, 0)};
        for (int kind = 0; kind < YAPlotMarker::kKinds; ++kind) {
          // A large marker on top, a row of small ones along a rising line below.
          {
            YAPlotMarker big(dc, kind, colours[kind % 2]);
            big.SetSize(8);
            big.DrawAt(30 + 50 * kind, 110);
          }
          YAPlotMarker small(dc, kind, platform::Rgb(0, 0, 160));
          small.SetSize(2);
          for (int i = 0; i < 3; ++i) small.DrawAt(18 + 50 * kind + 12 * i, 30 + 10 * i);
        }
      },
      ratio);
  ASSERT_FALSE(image.isNull());
  EXPECT_TRUE(platform::gui::SavePng(
      image, guitest::RenderDir() + "plot-marker-shapes-" + std::to_string(qRound(ratio * 100)) + ".png"));
}

}  // namespace
