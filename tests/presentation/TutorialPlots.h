// The tutorial design's three plots on a worksheet of its workbook, for renders and the drawing benchmark.
#pragma once

#include <memory>
#include <vector>

#include "presentation/PlotDocContext.h"
#include "presentation/PlotDocument.h"
#include "schematic/YADrawOptions.h"
#include "tests/presentation/PlotWorld.h"
#include "tests/presentation/TutorialWorld.h"

// Frames 200 mm x 120 mm, in 0.1 mm units.
constexpr int kTutorialPlotWidth = 2000;
constexpr int kTutorialPlotHeight = 1200;

struct TutorialPlots : TutorialWorld {
  // The builders make the plots while the workbook is still building its
  // sheets; they bind when the sheet attaches them, then all is recalculated.
  TutorialPlots() {
    RegisterPlotObjectMakers();
    // The workbook's tree holds its System, as the plots' result paths expect.
    doc.AddEmbeddedChild(system.get());
    YADrawOptions options;
    options.docDelegate = &sheet;
    const char* paths[3][2] = {{"System.FreqDomain.LoopGain", "Open Loop Gain and Phase"},
                               {"System.FreqDomain.OutputPhaseNoise", "Output Phase Noise"},
                               {"System.TimeDomain.TransientResponse", "Frequency"}};
    for (auto& [path, title] : paths) {
      auto* plot = new PlotDocContext(options, path, title, 20701);
      plot->SetFrameRect({0, kTutorialPlotHeight, kTutorialPlotWidth, 0});
      sheet.AddObject(plot);
      plots.push_back(plot);
    }
    doc.SetInitialising(false);
    for (DrawObject* o : sheet.objects) o->AttachDocDelegate(&sheet);
    doc.GetRecalcManager()->Recalc(1);
  }

  TestSheet sheet{&doc};
  std::vector<PlotDocContext*> plots;
};
