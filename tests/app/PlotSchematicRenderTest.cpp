// The worksheet schematic object over the shipped symbol library, drawn through the painter at 100 % and 200 %.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/gui/RenderTargets.h"
#include "presentation/PlotSchematic.h"
#include "presentation/PlotSchematicLibrary.h"
#include "schematic/YASchematicLib.h"
#include "tests/platform/gui/GuiTestSupport.h"

// Loads the symbol libraries, installs the name lookup over them, and has one schematic object
// resolve a symbol and paint it into a 500 by 300 image at pixel ratios 1 and 2. The lookup must
// be in place before LoadSymbol, which takes only a name.
TEST(PlotSchematicRender, LibrarySymbolAt100And200Percent) {
  LoadSchematicLibs(OSTREL_BINARY_DIR "/data/");
  ASSERT_NE(GetSchematicLib(1), nullptr);
  InstallSchematicLibrarySymbolLookup();
  PlotSchematic s;
  s.SetFrameRect({0, 0, 1000, -600});
  s.LoadSymbol("CPP_3C");
  EXPECT_EQ(s.symbolName, "CPP_3C");
  ASSERT_NE(s.symbol->picture, nullptr);
  for (double ratio : {1.0, 2.0}) {
    const QImage image = platform::gui::RenderToImage(
        500, 300, platform::Rgb(255, 255, 255),
        [&](platform::DrawContext& dc) {
          dc.SetMapping({0, -600, 1000, 0}, {0, 0, 500, 300});
          s.Draw(dc, false);
        },
        ratio);
    EXPECT_TRUE(platform::gui::SavePng(
        image, guitest::RenderDir() + "schematic-object" + (ratio > 1 ? "-200.png" : "-100.png")));
  }
  // The lookup and library slots are global, so they are emptied for the tests that follow.
  SetSchematicSymbolLookup(nullptr);
  SetSchematicLib(1, nullptr);
  SetSchematicLib(2, nullptr);
}
