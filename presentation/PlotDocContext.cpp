// The worksheet plot object: construction and binding, its record, handles, edits and repaints.
#include "presentation/PlotDocContext.h"

#include <istream>
#include <ostream>

#include "dataflow/CYAWorkbookDoc.h"
#include "platform/core/Archive.h"
#include "platform/core/Commands.h"
#include "platform/core/DrawContext.h"
#include "presentation/PlotDocument.h"
#include "presentation/PlotMarkerHandle.h"
#include "presentation/YADocContextMenuHandler.h"
#include "schematic/CYADoc.h"
#include "schematic/DrawDelegates.h"
#include "schematic/DrawTool.h"
#include "schematic/YADrawOptions.h"
#include "schematic/YASelectManager.h"

namespace {

DrawObject* MakePlot(DocDelegate* doc) { return new PlotDocContext(doc); }
// The plot tool's: the result the host chose for it (its caption becomes the title), in the container of
// the host's options.
DrawObject* MakeToolPlot(const YADrawOptions& options) {
  // The empty title makes PlotDocument::BindResult take the result's caption, and help id 0 leaves
  // room for AttachDocDelegate to put in the sheet's.
  return new PlotDocContext(options, options.plotResult, "", 0);
}

bool Differs(const DrawRect& a, const DrawRect& b) { return !(a == b); }

}  // namespace

void RegisterPlotObjectMakers() {
  DrawObject::RegisterMaker(PlotDocContext::kPlotTypeCode, &MakePlot);
  DrawTool::RegisterMaker(DrawTool::kPlot, &MakeToolPlot);
}

PlotDocContext::PlotDocContext(DocDelegate* doc) : docDelegate(doc) {}

PlotDocContext::PlotDocContext(const YADrawOptions& options, const std::string& path,
                               const std::string& title, int helpId)
    : YADrawRectangle(options), docDelegate(options.docDelegate), resultPath(path), plotTitle(title) {
  MakePlotDocument(helpId);
}

// The copy borrows the plot document instead of duplicating it: ownsPlotDoc is false, so its
// destructor leaves the document alone. It must therefore be gone before the original is destroyed
// or makes a new document. The document's context still points at the original.
PlotDocContext::PlotDocContext(const PlotDocContext& other)
    : YADrawRectangle(other),
      docDelegate(other.docDelegate),
      plotDoc(other.plotDoc),
      ownsPlotDoc(false),
      reserved(other.reserved),
      dragStart(other.dragStart),
      resultPath(other.resultPath),
      plotTitle(other.plotTitle) {}

PlotDocContext::~PlotDocContext() {
  if (ownsPlotDoc) delete plotDoc;
}

// Replaces the plot document with a fresh one that this object owns. resultPath, plotTitle and
// docDelegate must be set first, because they are read here. The context goes in before binding,
// since binding an already computed result ends in Refresh, which repaints through it.
void PlotDocContext::MakePlotDocument(int helpId) {
  if (ownsPlotDoc) delete plotDoc;
  plotDoc = new PlotDocument(plotTitle);
  ownsPlotDoc = true;
  plotDoc->SetContext(this);
  plotDoc->SetHelpId(helpId);
  CYAWorkbookDoc* workbook = docDelegate ? docDelegate->GetWorkbook() : nullptr;
  // A plot from the drawing tool names no result.
  if (workbook && !resultPath.empty()) plotDoc->BindResultPath(workbook, resultPath);
}

ViewDelegate* PlotDocContext::View() const { return docDelegate ? docDelegate->GetViewDelegate() : nullptr; }

// False without a plot document or with plotEnabled at 0; such a plot then can't be hit, caught by
// a selection rectangle or right-clicked.
bool PlotDocContext::IsPlotShown() const { return plotDoc && plotDoc->plotEnabled; }

int PlotDocContext::GetHelpId() const { return plotDoc ? plotDoc->helpId : 0; }

// A null delegate keeps the present docDelegate, but still reaches the plot document, which then
// drops its queue. Queued results are bound before RecalcBounds so that the layout made there
// already sees their traces.
void PlotDocContext::AttachDocDelegate(DocDelegate* delegate) {
  if (delegate) docDelegate = delegate;
  if (plotDoc) plotDoc->ResolvePendingResults(delegate);
  // The record holds no help id: a plot read from a file, or drawn with the tool, is explained by the
  // help of the worksheet it stands on.
  if (auto* sheet = dynamic_cast<CYADocDelegate*>(docDelegate); sheet && plotDoc && plotDoc->helpId == 0)
    plotDoc->SetHelpId(sheet->GetSheet().GetHelpId());
  RecalcBounds();
}

void PlotDocContext::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    // The loading branch does not read this word back: it starts at the rectangle's tag, so the
    // type code must already have been taken from the archive when Serialize is called for
    // loading.
    ar.WriteInt16(kPlotTypeCode);
    SerializeRectangle(ar);
    ar.WriteInt16(kRecordVersion);
    ar.WriteInt32(reserved);
    ar.WriteString(resultPath);
    ar.WriteString(plotTitle);
    ar.WriteInt32(widthFlags);
    ar.WriteInt32(style);
    ar.WriteUInt32(colour);
    // Stands for plotData on loading: zero says that no PlotDocument record follows the options
    // word.
    ar.WriteInt32(0);
    ar.WriteUInt32(plotDoc ? plotDoc->GetOptions() : 0);
    return;
  }
  const std::int16_t tag = ar.ReadInt16();
  if (tag == kOldRectangleTag) {
    // Set before SerializeRectangle runs, because a record with this tag has no rectangle version
    // of its own to read.
    firstVersion = 1;
  } else if (tag != YADrawRectangle::kTypeCode) {
    ar.Fail("plot record with a rectangle tag of " + std::to_string(tag));
  }
  SerializeRectangle(ar);
  const std::int16_t version = ar.ReadInt16();
  // Versions 1 and 2 pass; 0 or 3, for example, is reported as a failure.
  if (version < 1 || version > kRecordVersion) ar.Fail("plot record of version " + std::to_string(version));
  reserved = ar.ReadInt32();
  resultPath = ar.ReadString();
  plotTitle = ar.ReadString();
  widthFlags = ar.ReadInt32();
  style = ar.ReadInt32();
  colour = ar.ReadUInt32();
  const std::int32_t plotData = ar.ReadInt32();
  // A version 1 record ends without an options word. SetOptions is then not called, so the
  // document isn't marked as restored and BindResult chooses the legend and components as for a
  // new plot.
  const bool hasOptions = version >= 2;
  const std::uint32_t optionsWord = hasOptions ? ar.ReadUInt32() : 0;
  CYAWorkbookDoc* workbook = docDelegate ? docDelegate->GetWorkbook() : nullptr;
  // The sheet being read takes over as delegate before MakePlotDocument, which finds the workbook
  // through docDelegate.
  if (workbook && workbook->GetSheetBeingRead()) docDelegate = workbook->GetSheetBeingRead();
  MakePlotDocument(0);
  // While the workbook is initialising, MakePlotDocument has merely queued the path. The options
  // are thus in place before BindResult runs at attachment, and the stored component and legend
  // choices survive it.
  if (hasOptions) plotDoc->SetOptions(optionsWord);
  if (plotData != 0) plotDoc->Serialize(ar);
}

void PlotDocContext::WriteText(std::ostream& os) const { WriteTextFields(os, kPlotTypeCode); }

void PlotDocContext::ReadText(std::istream& is) {
  ReadTextFields(is);
  // The text form holds no path: an empty plot, as the drawing tool makes.
  if (!plotDoc) MakePlotDocument(0);
}

void PlotDocContext::Draw(platform::DrawContext& dc, bool erase) {
  if (!plotDoc) return;
  // Erasing paints nothing itself; it marks the frame's area for repainting. The frame is
  // normalised because its edges may have been dragged past one another.
  if (erase) {
    if (docDelegate) docDelegate->InvalidateLogicalRect(frame.Normalised());
    return;
  }
  // The layout uses bounds, the same widened rectangle RecalcBounds uses, so both routes place the
  // plot alike.
  if (plotDoc->NeedsLayout()) plotDoc->Layout(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
  plotDoc->Draw(dc);
}

void PlotDocContext::DrawOutline(platform::DrawContext& dc) {
  // The pen and brush are kept here and put back at the end, so that later drawing into the same
  // context isn't affected.
  const platform::Pen oldPen = dc.GetPen();
  const platform::Brush oldBrush = dc.GetBrush();
  dc.SetPen(platform::Pen{platform::Rgb(173, 134, 75), 0, platform::PenStyle::Dot});
  dc.SetBrush(platform::Brush{0, true});
  const DrawRect f = frame.Normalised();
  dc.Rectangle(platform::LogicalRect{static_cast<double>(f.left), static_cast<double>(f.top),
                                     static_cast<double>(f.right), static_cast<double>(f.bottom)});
  dc.SetPen(oldPen);
  dc.SetBrush(oldBrush);
}

// While the marker is on, its handle comes first, then the frame's.
int PlotDocContext::CreateHandles(YASelectManager* manager, bool newObject) {
  if (manager && plotDoc && plotDoc->markerEnabled)
    manager->AddHandle(
        new PlotMarkerHandle(plotDoc->marker, this, *manager, kMarkerHandle, 0xE2, SelectHandle::kSizeWE));
  return YADrawRectangle::CreateHandles(manager, newObject);
}

bool PlotDocContext::IsInsideRect(const DrawRect& r) const {
  return IsPlotShown() && YADrawRectangle::IsInsideRect(r);
}

DrawObject* PlotDocContext::Clone(bool) const { return new PlotDocContext(*this); }

// Takes over an edited copy's frame, colour, style and width flags. The result path, title and
// plot document are not compared. Returns false, with no repositioning and no modified mark, when
// nothing differs or the other object is not a plot.
bool PlotDocContext::CopyStateFrom(const DrawObject& edited, DocDelegate* doc) {
  const auto* other = dynamic_cast<const PlotDocContext*>(&edited);
  if (!other) return false;
  bool changed = false;
  if (Differs(frame, other->frame)) {
    frame = other->frame;
    changed = true;
  }
  if (colour != other->colour) {
    colour = other->colour;
    changed = true;
  }
  if (style != other->style) {
    style = other->style;
    changed = true;
  }
  if (widthFlags != other->widthFlags) {
    widthFlags = other->widthFlags;
    changed = true;
  }
  if (changed) {
    if (doc) doc->SetModified();
    RecalcBounds();
  }
  return changed;
}

// This object's own frame was not changed by the edit, but the clone shares its plot document and
// laid it out in the clone's frame while being dragged. RecalcBounds lays it out again in the
// original frame, and both areas are repainted.
void PlotDocContext::DiscardEditFrom(const DrawObject& edited, DocDelegate* doc) {
  const auto* other = dynamic_cast<const PlotDocContext*>(&edited);
  if (!other || !Differs(frame, other->frame)) return;
  RecalcBounds();
  if (doc) {
    doc->InvalidateLogicalRect(frame.Normalised());
    doc->InvalidateLogicalRect(other->frame.Normalised());
  }
}

bool PlotDocContext::HitTest(DrawPoint p, int) const { return IsPlotShown() && bounds.Contains(p); }

// DragHandle measures the change against this frame, so it has to be stored before the first drag
// step.
void PlotDocContext::BeginDrag(int, DrawPoint*) { dragStart = frame; }

void PlotDocContext::DragHandle(int handle, DrawPoint* p, ViewDelegate*) {
  SetHandlePosition(handle, p);
  // Codes from 20 up don't move the frame, so there are no bounds to recalculate and no areas to
  // repaint here.
  if (handle >= 20) return;
  RecalcBounds();
  if (Differs(frame, dragStart) && docDelegate) {
    docDelegate->InvalidateLogicalRect(dragStart.Normalised());
    docDelegate->InvalidateLogicalRect(frame.Normalised());
  }
}

// The marker's handle code is answered by the plot marker.
void PlotDocContext::SetHandlePosition(int handle, DrawPoint* p) {
  if (handle < 20) {
    YADrawRectangle::SetHandlePosition(handle, p);
  } else if (handle == kMarkerHandle && p && plotDoc) {
    plotDoc->marker.DragTo(p->x, p->y);
  }
}

// For the marker, out must point to a DrawPoint and mode is not looked at. An unknown code from 20
// up leaves out unwritten.
void PlotDocContext::GetHandlePosition(int handle, void* out, int mode) const {
  if (handle < 20) {
    YADrawRectangle::GetHandlePosition(handle, out, mode);
  } else if (handle == kMarkerHandle && out && plotDoc) {
    *static_cast<DrawPoint*>(out) = DrawPoint{plotDoc->marker.handleX, plotDoc->marker.handleY};
  }
}

// Returns 1 once the menu has been tracked, and 0 when the plot is hidden, there is no point or
// the view has no menu host. The menu and handler are locals, so TrackPopupMenu must be finished
// with them when it returns.
int PlotDocContext::OnRightClick(DrawPoint* p, ViewDelegate& view) {
  if (!IsPlotShown() || !p) return 0;
  platform::MenuHost* host = view.GetMenuHost();
  if (!host) return 0;
  platform::PopupMenu menu;
  if (!plotDoc->BuildContextMenu(menu)) return 0;
  YADocContextMenuHandler handler(plotDoc, &view);
  host->TrackPopupMenu(menu, p->x, p->y, &handler);
  return 1;
}

YAContextMenuHandler* PlotDocContext::CreateContextMenuHandler(ViewDelegate* view) {
  return new YADocContextMenuHandler(plotDoc, view);
}

void PlotDocContext::RecalcBounds() {
  YADrawRectangle::RecalcBounds();
  // Widened before the layout, so that the plot document gets the same rectangle that HitTest and
  // InvalidateSelf use.
  bounds = bounds.WidenedWhereThin();
  ViewDelegate* view = View();
  // Layout needs a drawing context, which comes from the view. Without a view it is left to Draw,
  // which lays out when NeedsLayout asks for it. The callback holds r by reference and so must run
  // before WithClientContext returns.
  if (view && plotDoc) {
    const DrawRect r = bounds;
    view->WithClientContext(
        [this, &r](platform::DrawContext& dc) { plotDoc->Layout(dc, r.left, r.top, r.right, r.bottom); });
  }
}

void PlotDocContext::ClearViewSelection() {
  if (ViewDelegate* view = View()) view->CancelSelection();
}

void PlotDocContext::ReselectInView() {
  if (ViewDelegate* view = View()) view->SelectObject(this);
}

void PlotDocContext::InvalidateView() {
  if (ViewDelegate* view = View()) view->InvalidateAll();
}

void PlotDocContext::InvalidateSelf() {
  if (docDelegate) docDelegate->InvalidateLogicalRect(bounds);
}
