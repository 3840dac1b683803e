// The schematic object's symbols from the symbol library: the symbol's own graphics centred in the frame,
// and a name the library lacks keeping the picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/RecordingDrawContext.h"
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
    // The symbol's own lines, moved to centre the symbol's box in the frame. The box spans the
    // terminal's (15 either side of its point) and the lines' (5 either side where thin): -15 .. 105
    // across, -15 .. 60 up, centre (45, 22) by halving toward zero; the frame's is (200, 200).
    platform::RecordingDrawContext dc;
    s.Draw(dc, false);
    std::vector<std::string> lines;
    const std::vector<std::string>& calls = dc.Calls();
    for (std::size_t i = 0; i + 1 < calls.size(); ++i)
      if (calls[i].rfind("MoveTo", 0) == 0 && calls[i + 1].rfind("LineTo", 0) == 0)
        lines.push_back(calls[i] + " " + calls[i + 1]);
    EXPECT_EQ(lines, (std::vector<std::string>{"MoveTo(155, 178) LineTo(255, 178)",
                                               "MoveTo(255, 178) LineTo(255, 238)"}));
    s.LoadSymbol("Nothing");
    EXPECT_EQ(s.symbolName, "VCO");

    SetSchematicLib(1, nullptr);
    s.LoadSymbol("Reference");
    EXPECT_EQ(s.symbolName, "VCO");
    SetSchematicSymbolLookup(nullptr);
  }
  std::filesystem::remove_all(dir);
}
