// Binding results to traces, first-data set-up, auto-scaling, saved traces, the options word and the
// commands.
#include "presentation/PlotDocument.h"

#include <algorithm>

#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YARange.h"
#include "dataflow/YAResult.h"
#include "dataflow/YAShell.h"
#include "platform/core/Archive.h"
#include "presentation/PlotDocContext.h"
#include "presentation/PlotPeripheryCommands.h"

namespace {

// Packs red into the lowest byte and blue into the third: Rgb(33, 180, 222) gives 0xDEB421. An
// argument above 255 would spill into the next channel.
constexpr std::uint32_t Rgb(unsigned r, unsigned g, unsigned b) { return (b << 16) | (g << 8) | r; }

constexpr std::uint32_t kPalette[10] = {
    Rgb(255, 0, 0),  Rgb(0, 0, 255),    Rgb(0, 255, 0),   Rgb(230, 26, 209), Rgb(33, 180, 222),
    Rgb(7, 143, 38), Rgb(255, 128, 64), Rgb(95, 28, 123), Rgb(128, 64, 0),   Rgb(255, 248, 1)};

bool IsSavedId(int id) { return id >= TraceId::kFirstSaved && id <= TraceId::kLastSaved; }

// Exchanges the axis's settings with the stored ones, so that a second "Last" command brings back
// the scale the first one replaced.
void SwapWithLast(RectPlotAxis& axis, AxisSettings& last) {
  AxisSettings now;
  axis.GetSettings(now);
  axis.ApplySettings(last);
  last = now;
}

}  // namespace

// The second modulo keeps the index in 0 to 9 for negative numbers too: 12 gives 2, while -1 gives
// -1, then 9, then 9.
std::uint32_t PlotPaletteColour(int i) { return kPalette[((i % 10) + 10) % 10]; }

// The marker is given the addresses of this object's own axes, so they have to stay where they are
// while it is in use. Its traces come later, from SetupFromMainTrace and SetupFromSecondTrace.
PlotDocument::PlotDocument(const std::string& plotTitle) {
  SetTitle(plotTitle);
  marker.Setup(PlotMarker::kVertical | PlotMarker::kLine | PlotMarker::kBoxes | PlotMarker::kInterpolate,
               &xAxis, &yAxis, &y2Axis, {});
}

PlotDocument::~PlotDocument() = default;

// An empty title is hidden, and also tells BindResult to take the caption of the main result.
void PlotDocument::SetTitle(const std::string& text) {
  title = text;
  titleShown = !title.empty();
}

std::vector<YAPlotTrace*> PlotDocument::Traces() const {
  std::vector<YAPlotTrace*> out;
  for (YAPlotTrace* t = traces.head; t; t = traces.Next(t)) out.push_back(t);
  return out;
}

YAPlotTrace* PlotDocument::FindTrace(int traceId) const {
  for (YAPlotTrace* t = traces.head; t; t = traces.Next(t))
    if (t->id == traceId) return t;
  return nullptr;
}

// The answers of the traces are dropped; the result is 0 whatever they return.
int PlotDocument::ForwardToTraces(int code, void* arg) {
  for (YAPlotTrace* t = traces.head; t; t = traces.Next(t)) t->HandleCommand(code, arg);
  return 0;
}

// Several paths may be queued, but a single workbook is remembered for them, the latest one
// passed. Outside initialisation the path is looked up at once, and one that finds no result
// leaves the plot as it is.
void PlotDocument::BindResultPath(CYAWorkbookDoc* workbook, const std::string& path) {
  if (!workbook) return;
  if (workbook->IsInitialising()) {
    pendingWorkbook = workbook;
    if (!pendingPaths) pendingPaths = std::make_unique<std::vector<std::string>>();
    pendingPaths->push_back(path);
    return;
  }
  if (YAResult* r = workbook->FindByPath(path.c_str(), 0)) BindResult(r);
}

// Binds the queued paths in the order they came. The queue is dropped afterwards, so attaching the
// object again doesn't bind the same results twice.
void PlotDocument::ResolvePendingResults(DocDelegate* delegate) {
  drawDelegate = delegate;
  if (pendingPaths && pendingWorkbook) {
    for (const std::string& path : *pendingPaths)
      if (YAResult* r = pendingWorkbook->FindByPath(path.c_str(), 0)) BindResult(r);
  }
  pendingWorkbook = nullptr;
  pendingPaths.reset();
}

// Makes a trace for the result, put at the head of the list, and one for each companion, appended
// behind it. The first result bound gets the main id and sets up the axes; a result bound to a
// plot that already has traces gets id 2 and leaves them alone. A null result changes nothing.
void PlotDocument::BindResult(YAResult* r) {
  if (!r) return;
  hasMask = 0;
  // Bit 0 is set by SetOptions. A restored plot keeps its stored component and legend choices
  // instead of the defaults below.
  const bool restored = (options & 1) != 0;
  auto* main = new YAPlotTrace;
  main->SetDocument(this, traces.count == 0 ? TraceId::kMain : 2);
  main->colour = Rgb(255, 0, 0);
  main->BindResult(r);
  traces.Prepend(main);
  hasComponents = main->hasComponents;
  if (hasComponents && !restored) componentsShown = 1;
  csvIncludeComponents = componentsShown;
  if (main->id == TraceId::kMain) {
    if (title.empty()) SetTitle(r->caption);
    // A result that is computed already has its data, so the axes are set up here rather than
    // waiting for first data.
    if (r->computed) SetupFromMainTrace(main);
  }
  // Serves as companion number, default trace id and palette index. Mask and second-axis traces
  // take special ids but still use up a number: if the second of three companions is the mask, the
  // third has id 3, and i ends at 4.
  int i = 1;
  for (YAResult* c = r->NextCompanion(r); c; c = r->NextCompanion(c), ++i) {
    auto* t = new YAPlotTrace;
    int traceId = i;
    // The first secondary companion gets the second axis. Once y2Shown is set, further secondary
    // ones fall into this branch and are numbered like ordinary components.
    if (!c->secondary || y2Shown) {
      if (c->GetResultKind() == YAResult::kMask) {
        traceId = TraceId::kMask;
        hasMask = 1;
      }
    } else {
      traceId = TraceId::kSecond;
      y2Shown = 1;
    }
    t->SetDocument(this, traceId);
    // The mask trace is shown with the mask: the report measures its margins only while a plot shows it.
    if (traceId == TraceId::kMask) t->shown = maskShown;
    t->colour = PlotPaletteColour(i);
    t->BindResult(c);
    traces.Append(t);
    // The test is on the main result: its computed flag decides for the companions as well.
    if (traceId == TraceId::kSecond && r->computed) SetupFromSecondTrace(t);
  }
  singleTrace = 1;
  if (restored) return;
  const int n = i;  // the main result and its components
  // The style follows the number of curves; whether the legend shows was
  // settled by the first data of the main trace, which for a result already
  // computed came before this step and must not be undone by it.
  legend &= PlotLegend::kShown;
  // A main result with two components gives n = 3 and a legend in a row; a third component makes n
  // = 4 and turns it into a column. singleTrace stays 1 just for n = 1, and SaveTraces passes it
  // on to the copies.
  if (n > 3) {
    legend |= PlotLegend::kColumn;
    singleTrace = 0;
  } else {
    legend |= PlotLegend::kRow;
    if (n > 1) singleTrace = 0;
  }
}

// The main trace's result names both axes and their units; an empty text keeps what the axis has.
void PlotDocument::TakeAxisTexts(const YAResult& r) {
  if (!r.GetXTitle().empty()) xAxis.SetTitle(r.GetXTitle());
  if (!r.GetYTitle().empty()) yAxis.SetTitle(r.GetYTitle());
  if (!r.GetXUnits().empty()) xAxis.units = r.GetXUnits();
  if (!r.GetYUnits().empty()) yAxis.units = r.GetYUnits();
}

// First-data set-up: takes the axis texts, legend, multipliers, log modes and initial limits from
// the result's flags. Later data goes through UpdateFromMainTrace, which respects the scaling in
// force by then.
void PlotDocument::SetupFromMainTrace(YAPlotTrace* t) {
  needsLayout = 1;
  marker.SetMainTrace(t);
  const YAResult* r = t->result;
  if (r) {
    TakeAxisTexts(*r);
    const std::uint32_t f = r->flags;
    // Without the flag the legend is hidden, even on a restored plot. With it, a new plot shows
    // the legend and a restored one keeps what SetOptions stored.
    if (!(f & TraceFlag::kLegend)) {
      legend &= ~PlotLegend::kShown;
    } else if (!(options & 1)) {
      legend |= PlotLegend::kShown;
    }
    xAxis.engMultipliers = (f & TraceFlag::kPlainX) == 0;
    // The mode is set before the limits are chosen, so that AutoScale already works on a
    // logarithmic axis.
    if ((f & TraceFlag::kLogX) || (t->GetXRange() && t->GetXRange()->IsLogarithmic())) xAxis.SetLogMode(true);
    if (f & TraceFlag::kAutoScaleFirst) {
      // The limits come either from the result itself or, through AutoScaleX, from the data of the
      // traces.
      if (f & TraceFlag::kResultXLimits)
        xAxis.AutoScale(r->GetXMin(), r->GetXMax(), 0);
      else
        AutoScaleX();
    }
    yAxis.engMultipliers = (f & TraceFlag::kPlainY) == 0;
    if (f & TraceFlag::kLogY) yAxis.SetLogMode(true);
    if (f & TraceFlag::kAutoScaleFirst) {
      if (f & TraceFlag::kResultYLimits)
        yAxis.AutoScale(r->GetYMin(), r->GetYMax(), 0);
      else
        AutoScaleY();
    }
  }
  // Scales saved before this set-up no longer fit the axes, so "Last" has nothing to bring back
  // until the next save.
  lastXSaved = lastYSaved = 0;
  clockTrace = t->GetWaveformCount() >= 1 ? t : nullptr;
  Refresh();
}

void PlotDocument::SetupFromSecondTrace(YAPlotTrace* t) {
  needsLayout = 1;
  marker.SetSecondTrace(t);
  const YAResult* r = t->result;
  if (r) {
    if (!r->GetYTitle().empty()) y2Axis.SetTitle(r->GetYTitle());
    const std::uint32_t f = r->flags;
    y2Axis.engMultipliers = (f & TraceFlag::kPlainY2) == 0;
    if (!r->GetYUnits().empty()) y2Axis.units = r->GetYUnits();
    if (f & TraceFlag::kLogY) y2Axis.SetLogMode(true);
    if (f & TraceFlag::kAutoScaleFirst) {
      if (f & TraceFlag::kResultYLimits)
        y2Axis.AutoScale(r->GetYMin(), r->GetYMax(), 0);
      else
        AutoScaleY2();
    }
  }
  // Cleared after the scaling, not before: AutoScaleY2 stores the old settings and sets this flag
  // itself, and "Last" would otherwise bring back the scale from before the set-up.
  lastY2Saved = 0;
  Refresh();
}

// Recalculated data moves the limits of an axis just when both the axis's autoScale and the
// result's kAutoScaleAlways are on, so a fixed scale survives. The saved "Last" settings are left
// alone.
void PlotDocument::UpdateFromMainTrace(YAPlotTrace* t) {
  const YAResult* r = t->result;
  if (r) {
    TakeAxisTexts(*r);
    const std::uint32_t f = r->flags;
    if (xAxis.autoScale && (f & TraceFlag::kAutoScaleAlways)) {
      if (f & TraceFlag::kResultXLimits)
        xAxis.AutoScale(r->GetXMin(), r->GetXMax(), 0);
      else
        AutoScaleX();
    }
    // Unlike the x axis, whose mode is left alone here, the y axis follows the log flag at each
    // update, in both directions, before it is rescaled.
    if (f & TraceFlag::kLogY) {
      yAxis.SetLogMode(true);
    } else if (yAxis.logScale) {
      yAxis.SetLinearMode();
    }
    if (yAxis.autoScale && (f & TraceFlag::kAutoScaleAlways)) {
      if (f & TraceFlag::kResultYLimits)
        yAxis.AutoScale(r->GetYMin(), r->GetYMax(), 0);
      else
        AutoScaleY();
    }
  }
  Refresh();
}

void PlotDocument::UpdateFromSecondTrace(YAPlotTrace* t) {
  const YAResult* r = t->result;
  if (r && y2Axis.autoScale && (r->flags & TraceFlag::kAutoScaleAlways)) {
    if (r->flags & TraceFlag::kResultYLimits)
      y2Axis.AutoScale(r->GetYMin(), r->GetYMax(), 0);
    else
      AutoScaleY2();
  }
  Refresh();
}

// The marker's text is brought up to date before the area is invalidated, so the repaint shows
// current values. No layout happens here; a change that affects it must call LayoutNow first or
// set needsLayout.
void PlotDocument::Refresh() {
  if (markerEnabled) marker.UpdateText();
  if (context) context->InvalidateSelf();
}

// Accepts null, so callers can pass FindTrace's result unchecked. A trace with bit 0 of its
// traceFlags set is kept out of auto-scaling.
bool PlotDocument::Qualifies(const YAPlotTrace* t) const {
  return t && t->axesReady && t->hasData && !(t->traceFlags & 1);
}

bool PlotDocument::ShowsComponent(const YAPlotTrace* t) const {
  return t->id < TraceId::kFirstSaved && t->hasData && (!hasComponents || componentsShown);
}

// Leaves the axis unchanged unless the main trace qualifies and has extents. lo starts above hi so
// that the first values replace both; later traces then widen the range, so 0 to 5 and -2 to 3
// together give -2 to 5.
void PlotDocument::AutoScaleX() {
  YAPlotTrace* first = FindTrace(TraceId::kMain);
  if (!Qualifies(first)) return;
  double lo = 1.5e308, hi = -1.5e308;
  if (!first->GetXExtents(lo, hi)) return;
  for (YAPlotTrace* t = traces.head; t; t = traces.Next(t))
    if (t != first && Qualifies(t)) t->GetXExtents(lo, hi);
  xAxis.AutoScale(lo, hi, 0);
}

void PlotDocument::AutoScaleY() {
  YAPlotTrace* first = FindTrace(TraceId::kMain);
  if (!Qualifies(first)) return;
  double lo = 1.5e308, hi = -1.5e308;
  if (!first->GetYExtents(lo, hi)) return;
  // Traces on the second axis are left out, since AutoScaleY2 takes their values; letting them in
  // would stretch this axis to a different quantity.
  for (YAPlotTrace* t = traces.head; t; t = traces.Next(t))
    if (t != first && Qualifies(t) && !t->onY2) t->GetYExtents(lo, hi);
  yAxis.AutoScale(lo, hi, first->yMinStep);
}

void PlotDocument::AutoScaleY2() {
  YAPlotTrace* second = FindTrace(TraceId::kSecond);
  if (!Qualifies(second)) return;
  double lo = 1.5e308, hi = -1.5e308;
  for (YAPlotTrace* t = traces.head; t; t = traces.Next(t))
    if (Qualifies(t) && (t == second || t->onY2)) t->GetYExtents(lo, hi);
  // Still true when no trace supplied extents: lo is 1.5e308 and hi -1.5e308. Real limits have lo
  // no greater than hi and can't meet both conditions. Leaving before the save keeps the previous
  // "Last" settings.
  if (lo > 0 && hi < 0) return;
  y2Axis.GetSettings(lastY2);
  lastY2Saved = 1;
  y2Axis.AutoScale(lo, hi, 0);
}

void PlotDocument::AutoScaleAxes() {
  AutoScaleX();
  AutoScaleY();
  if (y2Shown) AutoScaleY2();
}

// Both axes are stored even when one is about to be scaled. After scaling x alone, the stored y
// equals the current y, so the swap by "Last" leaves y as it was.
void PlotDocument::StoreLastXY() {
  xAxis.GetSettings(lastX);
  yAxis.GetSettings(lastY);
  lastXSaved = lastYSaved = 1;
}

// Copies the live traces that have data. A copy replaces an earlier one with the same id, so
// saving again overwrites rather than piling up. The originals are gathered first because the loop
// below removes and appends in the same list.
void PlotDocument::SaveTraces() {
  std::vector<YAPlotTrace*> originals;
  for (YAPlotTrace* t = traces.head; t; t = traces.Next(t))
    if (t->id < TraceId::kFirstSaved && t->hasData) originals.push_back(t);
  for (YAPlotTrace* original : originals) {
    YAPlotTrace* copy = original->CloneAsSaved(singleTrace != 0);
    for (YAPlotTrace* t = traces.head; t;) {
      // Fetched before the trace may be deleted, since the list can't be followed from a removed
      // one.
      YAPlotTrace* following = traces.Next(t);
      if (t->id == copy->id) {
        traces.Remove(t);
        delete t;
      }
      t = following;
    }
    traces.Append(copy);
  }
  hasSavedTraces = savedTracesShown = 1;
  Refresh();
}

// The head trace's note counts whether or not components are shown; a later trace counts when
// ShowsComponent accepts it, so a changed note on a hidden component costs no layout.
bool PlotDocument::NeedsLayout() const {
  if (needsLayout) return true;
  const YAPlotTrace* first = traces.head;
  if (first && first->noteChanged) return true;
  for (const YAPlotTrace* t = first ? traces.Next(first) : nullptr; t; t = traces.Next(t))
    if (ShowsComponent(t) && t->noteChanged) return true;
  return false;
}

// Bit 1 shows the mask, bit 2 the components, bit 3 the legend, and bits 4 to 7 hold the legend
// style. 0x2C, for example, means components and legend shown with style 2, a column, and the mask
// hidden. Bit 0 is forced on here to mark the plot as restored.
void PlotDocument::SetOptions(std::uint32_t word) {
  options = word | 1;
  maskShown = (word & 0x2) != 0;
  // There is no mask trace yet if the result is still queued; BindResult then applies maskShown
  // when it makes one.
  if (YAPlotTrace* mask = FindTrace(TraceId::kMask)) mask->shown = maskShown;
  componentsShown = (word & 0x4) != 0;
  if (word & 0x8) {
    legend |= (word >> 4) & PlotLegend::kStyleMask;
    legend |= PlotLegend::kShown;
  } else {
    legend &= ~PlotLegend::kShown;
  }
}

// The reverse of SetOptions, without the restored bit. A mask and a shown row legend give 0x2 +
// 0x8 + 0x10 = 0x1A. The style of a hidden legend is not stored, which is why kViewLegend may have
// to choose one again.
std::uint32_t PlotDocument::GetOptions() const {
  std::uint32_t word = 0;
  if (maskShown) word |= 0x2;
  if (componentsShown) word |= 0x4;
  if (LegendShown()) word |= 0x8 | ((legend & PlotLegend::kStyleMask) << 4);
  return word;
}

void PlotDocument::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kArchiveVersion);
    ar.WriteInt32(helpId);
  } else {
    // Read to step past it; the value makes no difference to what follows.
    ar.ReadInt16();
    helpId = ar.ReadInt32();
  }
}

bool PlotDocument::BuildContextMenu(platform::PopupMenu& menu) const {
  using namespace PlotCommand;
  auto popup = [](std::initializer_list<std::pair<unsigned, const char*>> items) {
    platform::PopupMenu sub;
    for (const auto& [id, text] : items) sub.AddItem(id, text);
    return sub;
  };
  menu.AddItem(kWhatsThis, "What's This");
  menu.AddSubMenu("&Format", popup({{kSolidGrid, "&Solid Grid"}, {kBlackAndWhite, "&B/W"}}));
  menu.AddSubMenu("&Scale", popup({{kScaleLast, "&Last"}, {kScaleAxes, "&Axes"}}));
  menu.AddSubMenu("&AutoScale", popup({{kAutoScaleAll, "&All"},
                                       {kAutoScaleX, "&X Axis"},
                                       {kAutoScaleY, "&Y Axis"},
                                       {kAutoScaleY2, "Y&2 Axis"}}));
  menu.AddItem(kCopy, "&Copy");
  menu.AddItem(kSaveTrace, "&SaveTrace");
  menu.AddSubMenu(
      "&Marker",
      popup({{kMarkerEnable, "&Enable"}, {kMarkerDisable, "&Disable"}, {kMarkerPosition, "&Position"}}));
  if (hasMask) menu.AddSubMenu("Mask", popup({{kMaskEdit, "Select / Edit"}, {kMaskShow, "Show"}}));
  menu.AddSubMenu("&View", popup({{kViewSavedTrace, "&Saved Trace"},
                                  {kViewComponents, "Components"},
                                  {kViewLegend, "Legend"},
                                  {kViewFileTrace, "File Trace"}}));
  menu.AddSubMenu("File", popup({{kSaveCsv, "Save to .csv"}, {kLoadTrace, "Load Trace"}}));
  return true;
}

// Commands without a case keep the state the caller gave them. The state must not be null, which
// OnCommand checks first.
void PlotDocument::UpdateState(unsigned id, platform::CommandState* s) const {
  using namespace PlotCommand;
  switch (id) {
    case kWhatsThis:
      s->Enable(helpId != 0);
      break;
    case kSolidGrid:
      s->SetCheck(solidGrid ? 1 : 0);
      break;
    case kBlackAndWhite:
      s->SetCheck(blackAndWhite ? 1 : 0);
      break;
    case kScaleLast:
      s->Enable(lastXSaved || lastYSaved || lastY2Saved);
      break;
    case kAutoScaleY2:
      // Without a second axis there is nothing for it to scale.
      s->Enable(y2Shown != 0);
      break;
    case kViewSavedTrace:
      s->Enable(hasSavedTraces != 0);
      s->SetCheck(savedTracesShown ? 1 : 0);
      break;
    case kViewComponents:
      s->Enable(hasComponents != 0);
      s->SetCheck(componentsShown ? 1 : 0);
      break;
    case kViewLegend:
      s->Enable(traces.count > 1);
      s->SetCheck(LegendShown() ? 1 : 0);
      break;
    case kViewFileTrace:
      s->Enable(fileTraceLoaded != 0);
      s->SetCheck(fileTraceShown ? 1 : 0);
      break;
    default:
      break;
  }
}

// True means the command was recognised, even if it had nothing to do, such as help with id 0 or
// saved traces when there are none.
bool PlotDocument::Execute(unsigned id) {
  using namespace PlotCommand;
  switch (id) {
    case kWhatsThis:
      if (helpId != 0) {
        YAHelpContext help;
        help.SetHelpId(helpId);
        help.ShowHelp(1);
      }
      return true;
    case kSolidGrid:
      solidGrid = !solidGrid;
      Refresh();
      return true;
    case kBlackAndWhite:
      blackAndWhite = !blackAndWhite;
      Refresh();
      return true;
    case kScaleLast: {
      // Taken before the swaps, so that no repaint is requested when no axis had saved settings.
      const bool any = lastXSaved || lastYSaved || lastY2Saved;
      if (lastXSaved) SwapWithLast(xAxis, lastX);
      if (lastYSaved) SwapWithLast(yAxis, lastY);
      if (lastY2Saved) SwapWithLast(y2Axis, lastY2);
      if (any) Refresh();
      return true;
    }
    case kAutoScaleAll:
      // The x and y settings have to be stored before scaling overwrites them; AutoScaleY2 stores
      // its own.
      StoreLastXY();
      AutoScaleAxes();
      Refresh();
      return true;
    case kAutoScaleX:
      StoreLastXY();
      AutoScaleX();
      Refresh();
      return true;
    case kAutoScaleY:
      StoreLastXY();
      AutoScaleY();
      Refresh();
      return true;
    case kAutoScaleY2:
      if (y2Shown) AutoScaleY2();
      Refresh();
      return true;
    case kSaveTrace:
      SaveTraces();
      return true;
    case kViewSavedTrace:
      if (hasSavedTraces) {
        savedTracesShown = !savedTracesShown;
        // The flag on the document isn't enough: the traces carry their own shown flag, so it is
        // copied to the saved ones that have data.
        for (YAPlotTrace* t = traces.head; t; t = traces.Next(t))
          if (IsSavedId(t->id) && t->hasData) t->shown = savedTracesShown;
        Refresh();
      }
      return true;
    case kViewComponents:
      componentsShown = !componentsShown;
      // Showing or hiding components changes which traces the layout takes in, so it is redone
      // before the repaint.
      LayoutNow();
      Refresh();
      return true;
    case kViewLegend:
      // A restored plot whose legend was hidden has no style yet. It gets one by the threshold
      // BindResult uses: three traces make a row, four a column. The exclusive-or then flips the
      // shown bit and leaves the style alone.
      if (LegendStyle() == 0 && traces.count > 0)
        legend |= traces.count > 3 ? PlotLegend::kColumn : PlotLegend::kRow;
      legend ^= PlotLegend::kShown;
      LayoutNow();
      Refresh();
      return true;
    case kViewFileTrace:
      fileTraceShown = !fileTraceShown;
      Refresh();
      return true;
    default:
      return false;
  }
}

namespace {

// The commands the plot answers itself; the others of menu 200 belong to its periphery.
bool IsCoreCommand(unsigned id) {
  using namespace PlotCommand;
  // Must agree with the cases of Execute: an id handled there but absent here would go to
  // PlotPeripheryCommand, and one listed here without a case there would be answered with 0.
  switch (id) {
    case kWhatsThis:
    case kSolidGrid:
    case kBlackAndWhite:
    case kScaleLast:
    case kAutoScaleAll:
    case kAutoScaleX:
    case kAutoScaleY:
    case kAutoScaleY2:
    case kSaveTrace:
    case kViewSavedTrace:
    case kViewComponents:
    case kViewLegend:
    case kViewFileTrace:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Returns 1 for a command that is taken care of and 0 otherwise. Commands outside the core list
// are passed on whole, with their code, state and handler info.
int PlotDocument::OnCommand(unsigned id, int code, platform::CommandState* state, void* handlerInfo) {
  if (!IsCoreCommand(id)) return PlotPeripheryCommand(*this, id, code, state, handlerInfo);
  if (code == platform::CommandCode::UpdateState) {
    if (!state) return 0;
    UpdateState(id, state);
    return 1;
  }
  // Other codes, and calls that carry handlerInfo, are claimed for this target without running the
  // command.
  if (code != platform::CommandCode::Execute || handlerInfo) return 1;
  return Execute(id) ? 1 : 0;
}
