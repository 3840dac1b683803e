// The schematic object's symbols from the symbol library: each drawn part an outline, terminals left out,
// and a name the library lacks keeping the picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "presentation/PlotSchematic.h"
#include "presentation/PlotSchematicLibrary.h"
#include "schematic/DrawLine.h"
#include "schematic/YASchTerminal.h"
#include "schematic/YASchematicLib.h"

TEST(PlotSchematicLibrary, SymbolsComeFromTheGenericLibrary) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ostrel-plotsym-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    auto lib = std::make_unique<YASchematicLib>((dir / "schdat.lib").string(), nullptr);
    auto* vco = new YASubSchematic("VCO");
    vco->AddChild(new YASchTerminal({0, 0}, 1));
    vco->AddChild(new DrawLine({0, 0}, {100, 0}, 1, 0, 0));
    vco->AddChild(new DrawLine({100, 0}, {100, 60}, 1, 0, 0));
    lib->Add(vco);
    SetSchematicLib(1, std::move(lib));
    InstallSchematicLibrarySymbolLookup();

    PlotSchematic s;
    s.SetFrameRect({0, 0, 400, 400});
    s.LoadSymbol("VCO");
    EXPECT_EQ(s.symbolName, "VCO");
    ASSERT_EQ(s.symbol->outlines.size(), 2u);
    const DrawRect b = s.symbol->bounds;
    EXPECT_EQ(b.right - b.left, 105);  // the two lines' boxes, 5 either side of the vertical one
    EXPECT_EQ(b.bottom - b.top, 65);
    s.LoadSymbol("Nothing");
    EXPECT_EQ(s.symbolName, "VCO");

    SetSchematicLib(1, nullptr);
    s.LoadSymbol("Reference");
    EXPECT_EQ(s.symbolName, "VCO");
    SetSchematicSymbolLookup(nullptr);
  }
  std::filesystem::remove_all(dir);
}
