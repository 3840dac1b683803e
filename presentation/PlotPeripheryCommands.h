// The plot menu's commands beyond the plot's own: the axes sheet, the mask editor, trace files, the marker.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Commands.h"

class PlotDocument;
struct AxisSettings;

// Runs the axes sheet over the titled records; true for OK. The GUI installs
// it; without one the sheet answers Cancel.
using AxesSheetRunner = std::function<bool(const std::vector<std::pair<std::string, AxisSettings*>>&)>;
AxesSheetRunner SetAxesSheetRunner(AxesSheetRunner runner);

// The choices of the trace dialogs; the runners show them and answer true for OK.
struct TraceLoadChoices {
  std::string fileName;
  int separator = 0;
  int firstLine = 1;
};
struct TraceSaveChoices {
  std::string fileName;
  int separator = 0;
  bool includeComponents = false;
  bool firstRowTitles = true;
  bool hasComponents = false;
};
using LoadTraceRunner = std::function<bool(TraceLoadChoices&)>;
using SaveTraceRunner = std::function<bool(TraceSaveChoices&)>;
LoadTraceRunner SetLoadTraceRunner(LoadTraceRunner runner);
SaveTraceRunner SetSaveTraceRunner(SaveTraceRunner runner);

// The one-value dialog of "Marker" > "Position": caption, prompt, units and the value it edits; true for OK.
using MarkerPositionRunner = std::function<bool(const std::string& caption, const std::string& prompt,
                                                const std::string& units, double& value)>;
MarkerPositionRunner SetMarkerPositionRunner(MarkerPositionRunner runner);

// Answers the command when it is one of these (1), else 0, with the plot
// document's OnCommand conventions.
int PlotPeripheryCommand(PlotDocument& plot, unsigned id, int code, platform::CommandState* state,
                         void* handlerInfo);
