// A results text box drawn through the painter at 100 % and 200 %.
#include <gtest/gtest.h>

#include <QImage>

#include "dataflow/YAFormattedTextResult.h"
#include "platform/gui/RenderTargets.h"
#include "presentation/PlotFormattedText.h"
#include "schematic/YADrawOptions.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/presentation/PlotWorld.h"

// The box finds its text by path: the result is added to the system as "Ramp" and addressed as
// "System.Ramp".
TEST(ResultsTextRender, RampAnalysisLinesAt100And200Percent) {
  PlotWorld w;
  auto* result = w.system->Add<YAFormattedTextResult>("Ramp");
  result->lines.dimension(4);
  result->SetHeadingLine(0, "Ramp Analysis", 0);
  result->SetTextLine(1, "Ramp start frequency:  900.000 MHz", 0);
  result->SetTextLine(2, "Ramp stop frequency:  920.000 MHz", 0);
  result->SetTextLine(3, "Maximum frequency error:  12.5 kHz", 1);
  result->computed = 1;
  YADrawOptions options;
  options.docDelegate = &w.sheet;
  PlotFormattedText box(options, "System.Ramp", "", 20702);
  box.SetFrameRect({0, 300, 1000, 0});
  for (double ratio : {1.0, 2.0}) {
    const QImage image = platform::gui::RenderToImage(
        500, 150, platform::Rgb(255, 255, 255),
        [&](platform::DrawContext& dc) {
          // 1000 by 300 logical units go onto 500 by 150, two units to a pixel both ways, so the
          // text is not stretched. The mapping is the same for both ratios.
          dc.SetMapping({0, 0, 1000, 300}, {0, 0, 500, 150});
          box.Draw(dc, false);
        },
        ratio);
    // Only the saving is checked; the pixels are compared with nothing.
    EXPECT_TRUE(platform::gui::SavePng(
        image, guitest::RenderDir() + "results-text" + (ratio > 1 ? "-200.png" : "-100.png")));
  }
}
