// The plot menu's commands beyond the plot's own: the axes sheet and the mask editor.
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

// Answers the command when it is one of these (1), else 0, with the plot
// document's OnCommand conventions.
int PlotPeripheryCommand(PlotDocument& plot, unsigned id, int code, platform::CommandState* state,
                         void* handlerInfo);
