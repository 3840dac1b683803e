// The axes command and the mask command of the plot menu.
#include "presentation/PlotPeripheryCommands.h"

#include "analysis/InstalledHook.h"
#include "analysis/PlotMask.h"
#include "dataflow/YAMaskResult.h"
#include "dataflow/YARange.h"
#include "platform/core/MessageSink.h"
#include "platform/core/SaveFile.h"
#include "presentation/PlotDocContext.h"
#include "presentation/PlotDocument.h"
#include "presentation/PlotMarker.h"
#include "presentation/TraceFiles.h"
#include "schematic/DrawDelegates.h"

namespace {

// Carries out the plot menu's commands for axes, mask, trace files and marker on a PlotDocument.
// PlotPeripheryCommand filters the id, then either answers a state query or passes the execution
// to a helper. Helpers with an installed runner let it edit local copies and write them back only
// when it answers true, so Cancel or an absent runner leaves the plot unchanged. The helpers then
// refresh the plot, first asking for a new layout where its lines may change.
constexpr int kMaskTraceId = 1001;

void EditAxes(PlotDocument& plot) {
  const AxesSheetRunner& runner = InstalledHook<PlotDocument, AxesSheetRunner>::Get();
  if (!runner) return;
  AxisSettings x, y, y2;
  plot.xAxis.GetSettings(x);
  plot.yAxis.GetSettings(y);
  // The pages point at the local records, so the runner edits x, y and y2 in place.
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
  // y2 was filled only under this same test; applying it for a hidden axis would overwrite that
  // axis with default settings.
  if (plot.y2Shown) {
    plot.y2Axis.GetSettings(plot.lastY2);
    plot.lastY2Saved = 1;
    plot.y2Axis.ApplySettings(y2);
  }
  plot.Refresh();
}

void EditMask(PlotDocument& plot) {
  YAPlotTrace* trace = plot.FindTrace(kMaskTraceId);
  // The cast gives null for a result of another kind, and the command then does nothing.
  auto* result = trace ? dynamic_cast<YAMaskResult*>(trace->result) : nullptr;
  if (!result || !result->mask) return;
  // The result only shows the mask; its owner, the analysis, lets it be edited.
  if (!const_cast<PlotMask*>(result->mask)->EditMask()) return;
  plot.maskShown = 1;
  trace->shown = 1;
  plot.RequestLayout();
  plot.Refresh();
}

// Showing or hiding the mask changes the note lines, so the plot lays itself out again.
void ToggleMask(PlotDocument& plot) {
  plot.maskShown = plot.maskShown ? 0 : 1;
  if (YAPlotTrace* trace = plot.FindTrace(kMaskTraceId)) trace->shown = plot.maskShown;
  plot.RequestLayout();
  plot.Refresh();
}

// Only the first trace is asked. The test serves both the menu state and the execution, so the two
// agree.
bool CanExchangeTraces(const PlotDocument& plot) {
  const YAPlotTrace* first = plot.traces.head;
  return first && plot.plotEnabled && first->CanExport();
}

void LoadTrace(PlotDocument& plot) {
  const LoadTraceRunner& runner = InstalledHook<TraceLoadChoices, LoadTraceRunner>::Get();
  TraceLoadChoices choices{plot.loadFileName, plot.loadSeparator, plot.loadFirstLine};
  if (!runner || !runner(choices)) return;
  // The choices are kept before the file is read, so they survive a failed import and the next
  // dialog starts from them.
  plot.loadFileName = choices.fileName;
  plot.loadSeparator = choices.separator;
  plot.loadFirstLine = choices.firstLine;
  const TraceImport read = ReadTraceFile(choices.fileName, choices.separator, choices.firstLine);
  if (!read.ok) {
    platform::ShowMessageBox(read.message, platform::MessageButtons::Ok);
    return;
  }
  // The loop below runs to the length of x, so it relies on the import giving at least as many y
  // values.
  Vector<double> x(static_cast<int>(read.x.size())), y(static_cast<int>(read.y.size()));
  for (int i = 0; i < x.n; ++i) {
    x[i] = read.x[i];
    y[i] = read.y[i];
  }
  // The file trace is made on the first load and reused later, so another load replaces its data
  // instead of adding a trace.
  if (!plot.fileTrace) {
    plot.fileTrace = std::make_unique<YAPlotTrace>();
    plot.fileTrace->SetDocument(&plot, 0);
  }
  plot.fileTrace->SetData(x, y, true);
  plot.fileTrace->hasData = 1;
  plot.fileTraceLoaded = 1;
  plot.fileTraceShown = 1;
  plot.Refresh();
}

void SaveCsv(PlotDocument& plot) {
  const SaveTraceRunner& runner = InstalledHook<TraceSaveChoices, SaveTraceRunner>::Get();
  // hasComponents only informs the dialog and is not copied back after OK.
  TraceSaveChoices choices{plot.csvFileName, plot.csvSeparator, plot.csvIncludeComponents != 0,
                           plot.csvFirstRowTitles != 0, plot.hasComponents != 0};
  if (!runner || !runner(choices)) return;
  plot.csvFileName = choices.fileName;
  plot.csvSeparator = choices.separator;
  plot.csvIncludeComponents = choices.includeComponents;
  plot.csvFirstRowTitles = choices.firstRowTitles;
  const std::string table =
      WriteTraceTable(plot, choices.separator, choices.includeComponents, choices.firstRowTitles);
  // Written whole or not at all: a failed save keeps the old file and says why.
  const platform::SaveResult saved = platform::SaveFileAtomically(choices.fileName, table);
  if (!saved) platform::ShowMessageBox(saved.message, platform::MessageButtons::Ok);
}

// A moving marker repaints only the strips it leaves and enters, through the worksheet the plot stands on.
void HookMarkerRepaint(PlotDocument& plot) {
  // The function holds the plot by reference and must not outlive it. The context is looked up at
  // each call, so a plot without one simply repaints nothing.
  plot.marker.invalidate = [&plot](const platform::LogicalRect& r) {
    DocDelegate* sheet = plot.context ? plot.context->docDelegate : nullptr;
    if (!sheet) return;
    // The logical bottom goes in as the lower y limit. The casts drop fractions, and the added 1
    // covers them: a right edge of 10.6 becomes 11.
    sheet->InvalidateLogicalRect(DrawRect{static_cast<int>(r.left), static_cast<int>(r.bottom),
                                          static_cast<int>(r.right) + 1, static_cast<int>(r.top) + 1});
  };
}

// The worksheet object takes its selection handles away while the marker
// switches, and gives them back with the marker's drag handle among them.
void SwitchMarker(PlotDocument& plot, bool on) {
  if (plot.context) plot.context->ClearViewSelection();
  plot.markerEnabled = on ? 1 : 0;
  // Under a plot with notes the readout's line comes and goes with the marker.
  if (plot.noteLineCount > 0) {
    // The layout is done at once, before the marker is positioned and the handles come back.
    plot.RequestLayout();
    plot.LayoutNow();
  }
  // The repaint hook goes in before the first move. The cursor starts at the axis centre, which on
  // a log axis is the geometric mean: 10 for a range of 1 to 100.
  if (on) {
    HookMarkerRepaint(plot);
    plot.marker.SetPosition(plot.xAxis.GetCentre());
  }
  if (plot.context) plot.context->ReselectInView();
  plot.Refresh();
}

void PositionMarker(PlotDocument& plot) {
  const MarkerPositionRunner& runner = InstalledHook<PlotMarker, MarkerPositionRunner>::Get();
  double value = plot.marker.position;
  if (!runner || !runner("Marker Location", "Edit marker location", plot.xAxis.units, value)) return;
  plot.marker.SetPosition(value);
  plot.Refresh();
}

}  // namespace

// The template arguments select the slot, here and in the three setters below; the helper that
// reads a runner must name the same pair.
MarkerPositionRunner SetMarkerPositionRunner(MarkerPositionRunner runner) {
  return InstalledHook<PlotMarker, MarkerPositionRunner>::Set(std::move(runner));
}

LoadTraceRunner SetLoadTraceRunner(LoadTraceRunner runner) {
  return InstalledHook<TraceLoadChoices, LoadTraceRunner>::Set(std::move(runner));
}

SaveTraceRunner SetSaveTraceRunner(SaveTraceRunner runner) {
  return InstalledHook<TraceSaveChoices, SaveTraceRunner>::Set(std::move(runner));
}

AxesSheetRunner SetAxesSheetRunner(AxesSheetRunner runner) {
  return InstalledHook<PlotDocument, AxesSheetRunner>::Set(std::move(runner));
}

int PlotPeripheryCommand(PlotDocument& plot, unsigned id, int code, platform::CommandState* state,
                         void* handlerInfo) {
  using namespace PlotCommand;
  // This list and the switch at the end must agree: an id added only here would fall into that
  // switch's default and save a CSV.
  switch (id) {
    case kScaleAxes:
    case kMaskEdit:
    case kMaskShow:
    case kLoadTrace:
    case kSaveCsv:
    case kMarkerEnable:
    case kMarkerDisable:
    case kMarkerPosition:
      break;
    default:
      return 0;
  }
  if (code == platform::CommandCode::UpdateState) {
    // Without a state object there is nothing to fill in, so even a known id answers 0.
    if (!state) return 0;
    if (id == kScaleAxes || id == kMarkerEnable || id == kMarkerDisable || id == kMarkerPosition)
      state->Enable(true);
    else if (id == kMaskEdit)
      state->Enable(plot.hasMask != 0);
    else if (id == kMaskShow) {
      state->Enable(plot.hasMask != 0);
      if (plot.hasMask) state->SetCheck(plot.maskShown ? 1 : 0);
    } else
      state->Enable(CanExchangeTraces(plot));
    return 1;
  }
  // Any other code, or a handlerInfo, gets 1 for a known id without the command being run.
  if (code != platform::CommandCode::Execute || handlerInfo) return 1;
  switch (id) {
    case kScaleAxes:
      EditAxes(plot);
      break;
    case kMaskEdit:
      EditMask(plot);
      break;
    case kMaskShow:
      // Execution checks hasMask again, since nothing here ensures that the state was queried
      // first.
      if (plot.hasMask) ToggleMask(plot);
      break;
    case kLoadTrace:
      if (CanExchangeTraces(plot)) LoadTrace(plot);
      break;
    case kMarkerEnable:
      SwitchMarker(plot, true);
      break;
    case kMarkerDisable:
      SwitchMarker(plot, false);
      break;
    case kMarkerPosition:
      PositionMarker(plot);
      break;
    default:
      if (CanExchangeTraces(plot)) SaveCsv(plot);
      break;
  }
  return 1;
}
