// The axes command and the mask command of the plot menu.
#include "presentation/PlotPeripheryCommands.h"

#include "analysis/InstalledHook.h"
#include "analysis/PlotMask.h"
#include "dataflow/YAMaskResult.h"
#include "presentation/PlotDocument.h"

namespace {

constexpr int kMaskTraceId = 1001;

void EditAxes(PlotDocument& plot) {
  const AxesSheetRunner& runner = InstalledHook<PlotDocument, AxesSheetRunner>::Get();
  if (!runner) return;
  AxisSettings x, y, y2;
  plot.xAxis.GetSettings(x);
  plot.yAxis.GetSettings(y);
  std::vector<std::pair<std::string, AxisSettings*>> pages = {{"X Axis", &x}, {"Y Axis", &y}};
  if (plot.y2Shown) {
    plot.y2Axis.GetSettings(y2);
    pages.emplace_back("Y2 Axis", &y2);
  }
  if (!runner(pages)) return;
  // The settings before the edit become "Last".
  plot.xAxis.GetSettings(plot.lastX);
  plot.yAxis.GetSettings(plot.lastY);
  plot.lastXSaved = plot.lastYSaved = 1;
  plot.xAxis.ApplySettings(x);
  plot.yAxis.ApplySettings(y);
  if (plot.y2Shown) {
    plot.y2Axis.GetSettings(plot.lastY2);
    plot.lastY2Saved = 1;
    plot.y2Axis.ApplySettings(y2);
  }
  plot.Refresh();
}

void EditMask(PlotDocument& plot) {
  YAPlotTrace* trace = plot.FindTrace(kMaskTraceId);
  auto* result = trace ? dynamic_cast<YAMaskResult*>(trace->result) : nullptr;
  if (!result || !result->mask) return;
  // The result only shows the mask; its owner, the analysis, lets it be edited.
  if (!const_cast<PlotMask*>(result->mask)->EditMask()) return;
  plot.maskShown = 1;
  trace->shown = 1;
  plot.RequestLayout();
  plot.Refresh();
}

}  // namespace

AxesSheetRunner SetAxesSheetRunner(AxesSheetRunner runner) {
  return InstalledHook<PlotDocument, AxesSheetRunner>::Set(std::move(runner));
}

int PlotPeripheryCommand(PlotDocument& plot, unsigned id, int code, platform::CommandState* state,
                         void* handlerInfo) {
  using namespace PlotCommand;
  if (id != kScaleAxes && id != kMaskEdit) return 0;
  if (code == platform::CommandCode::UpdateState) {
    if (!state) return 0;
    state->Enable(id == kScaleAxes || plot.hasMask != 0);
    return 1;
  }
  if (code != platform::CommandCode::Execute || handlerInfo) return 1;
  if (id == kScaleAxes)
    EditAxes(plot);
  else
    EditMask(plot);
  return 1;
}
