// The model and painter of one x-y plot: binds a result path to traces, owns the axes, lays out and draws.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dataflow/YADataUser.h"
#include "foundation/Slist.h"
#include "platform/core/Commands.h"
#include "platform/core/DrawContext.h"
#include "presentation/AxisSettings.h"
#include "presentation/PlotMarker.h"
#include "presentation/RectPlotAxis.h"
#include "presentation/YAPlotTrace.h"

class CYAWorkbookDoc;
class DocDelegate;
class PlotDocContext;
class YAResult;

namespace platform {
class Archive;
class DrawContext;
}  // namespace platform

// A rectangle of the plot in worksheet units, y up: bottom < top.
struct PlotRect {
  int left = 0;
  int bottom = 0;
  int right = 0;
  int top = 0;
  bool operator==(const PlotRect&) const = default;
};

// Menu 200's commands, in the block of context-menu commands (32900 to
// 32999); copy is the view's own and goes on to the view.
namespace PlotCommand {
constexpr unsigned kFirst = 32900;
constexpr unsigned kLast = 32999;
constexpr unsigned kWhatsThis = 32900;
constexpr unsigned kSolidGrid = 32901;
constexpr unsigned kBlackAndWhite = 32902;
constexpr unsigned kScaleLast = 32903;
constexpr unsigned kScaleAxes = 32904;
constexpr unsigned kAutoScaleAll = 32905;
constexpr unsigned kAutoScaleX = 32906;
constexpr unsigned kAutoScaleY = 32907;
constexpr unsigned kAutoScaleY2 = 32908;
constexpr unsigned kSaveTrace = 32909;
constexpr unsigned kMarkerEnable = 32910;
constexpr unsigned kMarkerDisable = 32911;
constexpr unsigned kMarkerPosition = 32912;
constexpr unsigned kViewSavedTrace = 32913;
constexpr unsigned kViewComponents = 32914;
constexpr unsigned kViewLegend = 32915;
constexpr unsigned kViewFileTrace = 32916;
constexpr unsigned kSaveCsv = 32917;
constexpr unsigned kLoadTrace = 32918;
constexpr unsigned kMaskEdit = 32919;
constexpr unsigned kMaskShow = 32920;
constexpr unsigned kCopy = 57634;
}  // namespace PlotCommand

// Legend word: bits 0-3 the style, bit 4 shown.
namespace PlotLegend {
constexpr std::uint32_t kRow = 1;
constexpr std::uint32_t kColumn = 2;
constexpr std::uint32_t kStyleMask = 0xF;
constexpr std::uint32_t kShown = 0x10;
}  // namespace PlotLegend

class PlotDocument : public platform::CommandTarget, public YADataUser {
 public:
  static constexpr std::int16_t kArchiveVersion = 1;

  explicit PlotDocument(const std::string& plotTitle);
  ~PlotDocument() override;

  void SetTitle(const std::string& text);
  void SetContext(PlotDocContext* owner) { context = owner; }
  void SetHelpId(int id) { helpId = id; }
  void SetPlotEnabled(bool on) { plotEnabled = on; }
  void RequestLayout() { needsLayout = 1; }

  // Binds the result named by path, or queues the path while the workbook
  // is still building or reading its worksheets.
  void BindResultPath(CYAWorkbookDoc* workbook, const std::string& path);
  // Binds what was queued; called when the worksheet attaches its objects.
  void ResolvePendingResults(DocDelegate* delegate);
  void BindResult(YAResult* r);

  bool NeedsLayout() const;
  // The plot laid out in a rectangle of worksheet units (y up).
  void Layout(platform::DrawContext& dc, int left, int top, int right, int bottom);
  void Draw(platform::DrawContext& dc);
  // Lays the plot out at once when a view shows the worksheet.
  void LayoutNow();

  // Menu 200's "plot" pop-up, with the "Mask" pop-up before "&View" when the
  // plot has a mask; true when it was built.
  bool BuildContextMenu(platform::PopupMenu& menu) const;

  int OnCommand(unsigned id, int code, platform::CommandState* state, void* handlerInfo) override;

  void SetOptions(std::uint32_t word);
  std::uint32_t GetOptions() const;
  int ForwardToTraces(int code, void* arg);
  YAPlotTrace* FindTrace(int traceId) const;

  void TakeAxisTexts(const YAResult& result);
  void SetupFromMainTrace(YAPlotTrace* trace);
  void SetupFromSecondTrace(YAPlotTrace* trace);
  void UpdateFromMainTrace(YAPlotTrace* trace);
  void UpdateFromSecondTrace(YAPlotTrace* trace);
  void Refresh();

  void AutoScaleX();
  void AutoScaleY();
  void AutoScaleY2();
  void AutoScaleAxes();
  void SaveTraces();

  // Only the help id is stored; traces, axes and display options are not.
  void Serialize(platform::Archive& ar);

  void Calculate(YARecalcManager*, int) override {}
  int IsInUse() override { return plotEnabled; }

  // The traces in list order.
  std::vector<YAPlotTrace*> Traces() const;
  int LegendStyle() const { return static_cast<int>(legend & PlotLegend::kStyleMask); }
  bool LegendShown() const { return (legend & PlotLegend::kShown) != 0; }

  PlotDocContext* context = nullptr;
  DocDelegate* drawDelegate = nullptr;
  std::string title;
  int titleShown = 0;
  int helpId = 0;
  std::uint32_t options = 0;  // bit 0: restored from a file
  RectPlotAxis xAxis;
  RectPlotAxis yAxis;
  RectPlotAxis y2Axis;
  int y2Shown = 0;
  int gridShown = 1;
  int solidGrid = 0;
  std::uint32_t gridColour = 0x008000;  // (0, 128, 0)
  int blackAndWhite = 0;
  int hasComponents = 0;
  int componentsShown = 0;
  int singleTrace = 0;
  int plotEnabled = 1;
  int lastXSaved = 0;
  int lastYSaved = 0;
  int lastY2Saved = 0;
  AxisSettings lastX;
  AxisSettings lastY;
  AxisSettings lastY2;
  PlotRect plotArea{0, 0, 1000, 1000};
  int tickLengthX = 0;
  int labelGapX = 0;
  int tickLengthY = 0;
  int labelGapY = 0;
  int labelDrop = 0;
  PlotRect objectRect{0, 0, 1000, 1000};
  int titleX = 0;
  int titleY = 0;
  int noteLineCount = 0;
  int notesX = 0;
  int notesY = 0;
  int noteSpacing = 0;
  std::uint32_t legend = 0;
  int legendX = 0;
  int legendTextY = 0;
  int legendLineY = 0;
  int legendRight = 0;
  int charWidth = 0;
  int lineHeight = 0;
  int needsLayout = 0;
  Slist<YAPlotTrace> traces;
  int hasSavedTraces = 0;
  int savedTracesShown = 0;
  int fileTraceLoaded = 0;
  int fileTraceShown = 0;
  std::unique_ptr<YAPlotTrace> fileTrace;
  YAPlotTrace* clockTrace = nullptr;
  CYAWorkbookDoc* pendingWorkbook = nullptr;
  std::unique_ptr<std::vector<std::string>> pendingPaths;
  int markerEnabled = 0;
  PlotMarker marker;
  int hasMask = 0;
  int maskShown = 0;
  int csvSeparator = 0;
  int csvIncludeComponents = 0;
  int csvFirstRowTitles = 1;
  std::string csvFileName;
  int loadSeparator = 0;
  int loadFirstLine = 1;
  std::string loadFileName;

 private:
  bool Qualifies(const YAPlotTrace* t) const;
  // A later trace of the main result that layout and drawing take: a
  // component (id below 100) with data, shown unless components are hidden.
  bool ShowsComponent(const YAPlotTrace* t) const;
  void StoreLastXY();
  void UpdateState(unsigned id, platform::CommandState* state) const;
  bool Execute(unsigned id);
  void DrawTraces(platform::DrawContext& dc);
  void DrawNotes(platform::DrawContext& dc);
  void DrawLegend(platform::DrawContext& dc);
  void DrawGrid(platform::DrawContext& dc);
  void DrawAxes(platform::DrawContext& dc);

  // What an edit seldom changes, below the traces (grid, axes, tick labels) and above them (title, legend):
  // a screen keeps their pixels while they draw the same.
  platform::DrawLayer belowTraces_;
  platform::DrawLayer aboveTraces_;
};

// Colours of trace i of a plot, by i mod 10.
std::uint32_t PlotPaletteColour(int i);
