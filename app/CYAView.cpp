// The worksheet view: mapping and scrolling, painting with grid and watermark, zoom commands, printing and
// the copied picture.
#include "app/CYAView.h"

#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "app/CYAApp.h"
#include "app/CYAWorkbookView.h"
#include "app/DialogEditText.h"
#include "app/YAFontManager.h"
#include "controls/DrawingOptionsDialog.h"
#include "controls/EditSnapGridDlg.h"
#include "controls/YAResultsBrowser.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "design/PLLDefaults.h"
#include "platform/core/DrawContext.h"
#include "platform/core/HelpSink.h"
#include "platform/core/MessageSink.h"
#include "platform/gui/ClipboardPicture.h"
#include "platform/gui/FeedbackLayer.h"
#include "platform/gui/Printing.h"
#include "platform/gui/QPainterDrawContext.h"
#include "schematic/DrawTool.h"

namespace {

constexpr platform::Colour kGridColour = 0x000080;       // RGB(128, 0, 0) as 0x00BBGGRR
constexpr platform::Colour kWatermarkColour = 0x646400;  // RGB(0, 100, 100)

// Commands of the view that do nothing, answered so that no other target takes them.
bool IsInertCommand(unsigned id) {
  switch (id) {
    case 32795:
    case 32796:
    case 32797:
    case 32799:
    case 32801:
    case 33072:
    case 33076:
    case 33077:
      return true;
    default:
      // Six ids in a row, both ends included. The next one, 32836, is a tool command.
      return id >= 32830 && id <= 32835;
  }
}

// Zero means that the id is no zoom command, which lets OnViewCommand test the result directly.
int ZoomOfCommand(unsigned id) {
  switch (id) {
    case CYAView::kZoom100:
      return 100;
    case CYAView::kZoom125:
      return 125;
    case CYAView::kZoom150:
      return 150;
    case CYAView::kZoom200:
      return 200;
    case CYAView::kZoom50:
      return 50;
    default:
      return 0;
  }
}

// The sheet as the form's container.
class SheetFields : public DrawFormContainer {
 public:
  // Holds a reference, not a copy, so it must not outlive the sheet. The view keeps it in fields_
  // for as long as the form uses it.
  explicit SheetFields(CYADoc& sheet) : sheet_(sheet) {}
  DrawObject* HitTest(DrawPoint p, int tolerance, DrawObject* after) override {
    return sheet_.HitTest(p, tolerance, after);
  }
  int CollectObjects(std::vector<DrawObject*>& out, int code, void* argument) override {
    return sheet_.CollectObjects(out, code, argument);
  }

 private:
  CYADoc& sheet_;
};

// Tool commands and the tool codes they choose.
struct ToolCommand {
  unsigned id;
  int tool;
};
// Searched in both directions, by id and by tool code, and the first match wins. A repeated id or
// code would make its later row unreachable from that side.
constexpr ToolCommand kToolCommands[] = {
    {32771, DrawTool::kLine},      {32774, DrawTool::kPolyLine},  {32772, DrawTool::kText},
    {32775, DrawTool::kRectangle}, {32777, DrawTool::kPlot},      {32788, DrawTool::kResistor},
    {33019, DrawTool::kInductor},  {32789, DrawTool::kCapacitor}, {32791, DrawTool::kGround},
    {32792, DrawTool::kVCO},       {32793, DrawTool::kReference}, {32790, DrawTool::kNoSymbol},
    {32794, DrawTool::kTerminal},  {32810, DrawTool::kPin},       {32811, DrawTool::kBus},
    {32836, DrawTool::kNoKind},    {33022, DrawTool::kDot},       {33090, DrawTool::kMixer},
    {33091, DrawTool::kFilter},    {33100, DrawTool::kTextBox},   {33102, DrawTool::kMux},
    {33103, DrawTool::kIcon}};

}  // namespace

// Zero means no tool command. OnViewCommand relies on that, so a tool whose code is 0 could not be
// chosen through the table.
int CYAView::ToolOfCommand(unsigned id) {
  for (const ToolCommand& c : kToolCommands)
    if (c.id == id) return c.tool;
  return 0;
}

unsigned CYAView::CommandOfTool(int tool) {
  for (const ToolCommand& c : kToolCommands)
    if (c.tool == tool) return c.id;
  return 0;
}

// --- the delegate ---

CYAViewDelegate::CYAViewDelegate(CYAView& view) : InPlaceBoxEditors(*view.viewport()), view_(view) {}

void CYAViewDelegate::RefreshLayout() { view_.RefitScrollSizes(); }

void CYAViewDelegate::DrawObjectNow(DrawObject& object) { InvalidateObject(object); }

void CYAViewDelegate::PrepareDC(platform::DrawContext& dc) { view_.PrepareContext(dc); }

bool CYAViewDelegate::WithClientContext(const std::function<void(platform::DrawContext&)>& draw) {
  // A context that measures as the screen does: the window's resolution and mapping on a scratch image.
  QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
  // Qt images keep their resolution in dots per metre, and an inch is 0.0254 m: 96 dots per inch
  // become 3779.5, rounded to 3780.
  const int dpm = static_cast<int>(std::lround(view_.viewport()->logicalDpiX() / 0.0254));
  scratch.setDotsPerMeterX(dpm);
  scratch.setDotsPerMeterY(static_cast<int>(std::lround(view_.viewport()->logicalDpiY() / 0.0254)));
  // Declared after the image so that it is destroyed first; a painter must end before its device
  // goes away.
  QPainter painter(&scratch);
  platform::gui::QPainterDrawContext dc(painter);
  view_.PrepareContext(dc);
  // The context lives on this stack frame, so the callback must not keep a reference to it.
  draw(dc);
  return true;
}

namespace {

// Holds a mapping and draws nothing: what converting a rectangle needs, without a painter or a device.
class MappingOnly final : public platform::DrawContext {
 public:
  // This 96 does not affect the conversion: PrepareContext takes its scale from the view and sets
  // nothing but the mapping.
  double PixelsPerInchX() const override { return 96; }
  double PixelsPerInchY() const override { return 96; }
  void LineTo(double, double) override {}
  void Polyline(const std::vector<platform::LogicalPoint>&) override {}
  void Polygon(const std::vector<platform::LogicalPoint>&) override {}
  void Rectangle(const platform::LogicalRect&) override {}
  void Ellipse(const platform::LogicalRect&) override {}
  void Arc(const platform::LogicalRect&, double, double) override {}
  void FillRect(const platform::LogicalRect&, platform::Colour) override {}
  void StrokePath(const platform::Path&) override {}
  void FillPath(const platform::Path&) override {}
  void StrokeAndFillPath(const platform::Path&) override {}
  void FillRegion(const platform::Region&, platform::Colour) override {}
  void FrameRegion(const platform::Region&, platform::Colour) override {}
  void DrawText(double, double, const std::string&, unsigned) override {}
  platform::LogicalPoint TextExtent(const std::string&) const override { return {}; }
  platform::TextMetrics GetTextMetrics() const override { return {}; }
  void DrawBitmap(const platform::Bitmap&, const platform::LogicalRect&) override {}
  void SetClipRect(const platform::LogicalRect&) override {}
  void ClearClip() override {}
};

}  // namespace

void CYAViewDelegate::LogicalToDevice(DrawRect& r) {
  MappingOnly mapping;
  // Takes the scroll position and zoom of this moment, so the result is out of date once the view
  // scrolls or zooms.
  view_.PrepareContext(mapping);
  r = DeviceBox(mapping, r);
}

void CYAViewDelegate::InvalidateRect(const DrawRect* deviceRect, bool) {
  // No rectangle means the whole window.
  if (!deviceRect) {
    view_.viewport()->update();
    return;
  }
  const DrawRect r = deviceRect->Normalised();
  // One more pixel each way takes in the right and bottom edges: from 10 to 20, a width of 10
  // would end at pixel 19, and 11 reaches pixel 20.
  view_.viewport()->update(QRect(r.left, r.top, r.Width() + 1, r.Height() + 1));
}

void CYAViewDelegate::InvalidateAll() { view_.viewport()->update(); }

DocDelegate* CYAViewDelegate::GetDocDelegate() { return &view_.Sheet().GetDelegate(); }

CYAWorkbookDoc* CYAViewDelegate::GetWorkbook() { return view_.Sheet().GetWorkbook(); }

void CYAViewDelegate::CancelSelection() {
  view_.Edit().CancelSelection();
  view_.viewport()->update();
}

void CYAViewDelegate::SelectObject(DrawObject* object) { view_.Edit().SelectObject(object); }

void CYAViewDelegate::SetContextMenuHandler(YAContextMenuHandler* handler) {
  view_.SetContextMenuHandler(handler);
}

platform::MenuHost* CYAViewDelegate::GetMenuHost() { return &view_.ObjectMenuHost(); }

// --- the view ---

CYAView::CYAView(CYADoc& sheet, QWidget* parent) : YAScrollView(parent), sheet_(sheet) {
  setFrameShape(QFrame::NoFrame);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);  // painting covers the whole window
  setFocusPolicy(Qt::StrongFocus);
  const CYAApp* app = GetApp();
  const PLLDefaults* defaults = app ? app->ChipDefaults() : nullptr;
  // The configured minimum is used when it is above zero. Without an application, without defaults
  // or with a value of 0 or less, the mapping's own default applies.
  mapping_.SetMinPixelsPerInch(defaults && defaults->nMinLOGPIXELS > 0
                                   ? defaults->nMinLOGPIXELS
                                   : CYAViewMapping::kDefaultMinPixelsPerInch);
  // Preliminary scroll sizes until the first initial update.
  horizontalScrollBar()->setRange(0, 100);
  verticalScrollBar()->setRange(0, 100);
  // Qt then sends mouse moves while no button is down as well.
  viewport()->setMouseTracking(true);
  input_.WireEditors(delegate_);
  input_.WireCursor();
  // The form gets a plain pointer to this adapter, so fields_ must stay alive while the form can
  // use it.
  fields_ = std::make_unique<SheetFields>(sheet_);
  form_.SetContainer(fields_.get());
  edit_.SetSheet(&sheet_);
  // The feedback is drawn with the mapping PrepareContext sets for the sheet, so both line up at
  // each zoom and scroll position.
  layer_ = new platform::gui::FeedbackLayer(*viewport(), edit_.Feedback(),
                                            [this](platform::DrawContext& dc) { PrepareContext(dc); });
}

CYAView::~CYAView() {
  // The originals are hidden while a selection holds them: its edits go back to them first.
  edit_.SetSheet(nullptr);
  // Another view may have been linked to the sheet since; its link must not be cleared.
  if (sheet_.GetView() == this) sheet_.SetView(nullptr);
}

void CYAView::OnInitialUpdate() {
  if (updated_) return;
  // Until this is set, resizeEvent leaves the preliminary scroll ranges alone.
  updated_ = true;
  RefitScrollSizes();
  drawOptions_.docDelegate = &sheet_.GetDelegate();
  // The tool is given the address of the view's own options, so drawOptions_ must stay where it is
  // while the tool is in use.
  edit_.Tool().SetDrawOptions(&drawOptions_);
  edit_.Tool().code = DrawTool::kSelect;
  sheet_.SetView(this);
  viewport()->update();
}

void CYAView::SetZoom(int percent, bool refit) {
  mapping_.SetZoom(percent);
  // A caller that passes false must refit later, or the scroll ranges keep the old scale.
  if (refit) RefitScrollSizes();
  // Texts measure themselves again at the new scale.
  if (!libraryEditor_) sheet_.ApplyCommand(kObjectRemeasure, nullptr);
}

void CYAView::SetLibraryEditorRules(bool on) {
  libraryEditor_ = on;
  // Replaces the configured minimum the constructor may have set. It changes the scale, hence the
  // refit that follows.
  if (on) mapping_.SetMinPixelsPerInch(CYAViewMapping::kDefaultMinPixelsPerInch);
  RefitScrollSizes();
}

SheetTransform CYAView::Transform() const {
  // In fit mode the scale comes from the window's size and the sheet's extent, and the zoom
  // percentage plays no part. Each call then walks the sheet's objects through ScrollExtent, which
  // matters in code that converts many points.
  if (mapping_.FitMode())
    return CYAViewMapping::Fitted(viewport()->width(), viewport()->height(), ScrollExtent());
  return mapping_.Zoomed(viewport()->logicalDpiX(), false);
}

DrawSize CYAView::ScrollExtent() const {
  std::vector<DrawRect> bounds;
  for (const DrawObject* o = sheet_.FirstObject(); o; o = o->next) {
    // An object without valid bounds is left out, so that a meaningless rectangle does not stretch
    // the scroll area.
    if (!o->HasValidBounds()) continue;
    DrawRect r;
    o->GetBounds(&r);
    bounds.push_back(r);
  }
  return CYAViewMapping::ExtentTakingIn(sheet_.GetSheetSize(), bounds);
}

void CYAView::RefitScrollSizes() {
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  const int w = viewport()->width(), ht = viewport()->height();
  if (mapping_.FitMode()) {
    // An empty range also forces the scroll position to 0, so the conversions below add no offset
    // while the whole sheet is fitted.
    h->setRange(0, 0);
    v->setRange(0, 0);
    viewport()->update();
    return;
  }
  const SheetTransform t = Transform();
  const DrawSize sheet = ScrollExtent();
  const int sheetWidth = static_cast<int>(std::lround(sheet.cx * t.scale));
  const int sheetHeight = static_cast<int>(std::lround(sheet.cy * t.scale));
  // The range is what does not fit: 2000 units at a scale of 0.5 are 1000 pixels, and a window of
  // 600 leaves 0 to 400. A sheet smaller than the window gives 0, not a negative range.
  h->setRange(0, std::max(0, sheetWidth - w));
  h->setPageStep(std::max(1, w));
  // An arrow click moves a tenth of the window, 60 pixels for 600, and at least one pixel in a
  // tiny window.
  h->setSingleStep(std::max(1, w / 10));
  v->setRange(0, std::max(0, sheetHeight - ht));
  v->setPageStep(std::max(1, ht));
  v->setSingleStep(std::max(1, ht / 10));
  viewport()->update();
}

void CYAView::SetFitMode(bool on) {
  mapping_.SetFitMode(on);
  RefitScrollSizes();
}

int CYAView::SetTabVisible(int show) {
  // Without a workbook view there is no tab to change and the result is 0.
  return GetWorkbookView() ? GetWorkbookView()->SetViewTabVisible(this, show, 0) : 0;
}

void CYAView::SetSnapSpacing(int x, int y) { edit_.SetSnapSpacing({std::max(1, x), std::max(1, y)}); }

void CYAView::SetGridShown(bool on) {
  gridShown_ = on;
  viewport()->update();
}

void CYAView::SetGridSpacing(int x, int y) {
  // DrawSheet divides by the spacing, so it must not fall below 1.
  gridX_ = std::max(1, x);
  gridY_ = std::max(1, y);
  viewport()->update();
}

DrawPoint CYAView::SnapPoint(DrawPoint p) const { return edit_.IsSnapOn() ? edit_.Snap(p) : p; }

void CYAView::PrepareContext(platform::DrawContext& dc) const {
  const SheetTransform t = Transform();
  const double w = viewport()->width(), h = viewport()->height();
  // The scroll position shifts the visible part: with origin 0, scale 0.5, a window 600 wide and a
  // scroll of 100, left is 200 and right is 1400.
  const double sx = horizontalScrollBar()->value(), sy = verticalScrollBar()->value();
  // The window's pixels (0, 0) to (w, h) and the logical rectangle they show.
  const double left = (sx - t.originX) / t.scale, right = (sx + w - t.originX) / t.scale;
  // Logical y grows upwards while pixels grow downwards. With origin 0, no scroll, scale 0.5 and a
  // height of 400, top is 0 and bottom is -800, so the sheet lies at negative y.
  const double top = (t.originY - sy) / t.scale, bottom = (t.originY - sy - h) / t.scale;
  dc.SetMapping(platform::LogicalRect{left, bottom, right, top}, platform::DeviceRect{0, 0, w, h});
}

DrawPoint CYAView::DeviceToLogical(QPoint device) const {
  // Must use the same transform and scroll offsets as PrepareContext, or clicks would land beside
  // what is painted. Pixel y 50 with origin 0, no scroll and scale 0.5 gives -100.
  const SheetTransform t = Transform();
  const double x = (device.x() + horizontalScrollBar()->value() - t.originX) / t.scale;
  const double y = (t.originY - device.y() - verticalScrollBar()->value()) / t.scale;
  return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
}

QPoint CYAView::LogicalToDevicePoint(DrawPoint logical) const {
  // Undoes DeviceToLogical except for rounding: at scale 0.5 with no offset, x 201 becomes pixel
  // 101, and that pixel converts back to 202. Positions that must not drift should be kept in
  // logical units.
  const SheetTransform t = Transform();
  return QPoint(
      static_cast<int>(std::lround(t.originX + logical.x * t.scale - horizontalScrollBar()->value())),
      static_cast<int>(std::lround(t.originY - logical.y * t.scale - verticalScrollBar()->value())));
}

platform::Font CYAView::WatermarkFont() const {
  const YAFontManager* fonts = GetFontManager();
  // Null without a font manager or without a font for this role; the built-in default is then
  // used, so the watermark still has a font.
  const FontDescription* role = fonts ? fonts->GetFont(kWatermarkFontRole) : nullptr;
  return role ? role->ToFont() : YAFontManager::DefaultFont(kWatermarkFontRole).ToFont();
}

void CYAView::DrawSheet(platform::DrawContext& dc, const platform::LogicalRect& clip, bool) {
  if (gridShown_) {
    // One spacing beyond the clip on every side, so that no point at its edge is missed.
    const double left = std::min(clip.left, clip.right), right = std::max(clip.left, clip.right);
    // Clip rectangles arrive with either corner order, so the bounds are sorted before they are
    // divided into grid steps.
    const double low = std::min(clip.bottom, clip.top), high = std::max(clip.bottom, clip.top);
    // The loop counts grid steps, not units: for a clip from 130 to 270 and a spacing of 50,
    // floor(2.6) - 1 is 1 and ceil(5.4) + 1 is 7, giving points at 50 to 350.
    const long long x0 = static_cast<long long>(std::floor(left / gridX_)) - 1;
    const long long x1 = static_cast<long long>(std::ceil(right / gridX_)) + 1;
    const long long y0 = static_cast<long long>(std::floor(low / gridY_)) - 1;
    const long long y1 = static_cast<long long>(std::ceil(high / gridY_)) + 1;
    for (long long i = x0; i <= x1; ++i)
      for (long long j = y0; j <= y1; ++j) {
        // One whole pixel, so that a point is as crisp as the screen allows.
        const platform::DevicePoint d = dc.ToDevice(double(i * gridX_), double(j * gridY_));
        // Rounded down to the pixel that holds the point: (10.7, 20.3) fills the square from (10,
        // 20) to (11, 21). It is converted back because FillRect takes logical coordinates.
        const double px = std::floor(d.x), py = std::floor(d.y);
        const platform::LogicalPoint a = dc.ToLogical({px, py + 1}), b = dc.ToLogical({px + 1, py});
        dc.FillRect(platform::LogicalRect{a.x, a.y, b.x, b.y}, kGridColour);
      }
  }
  // The order of drawing matters: the grid lies under the objects and the watermark over them.
  edit_.Paint(dc);
  if (sheet_.IsRestricted()) {
    // Plain text over the objects, centred on the sheet, on screen and on paper alike; a font too large
    // for the sheet is made smaller until the whole text fits across nine tenths of it.
    const DrawSize size = sheet_.GetSheetSize();
    platform::Font font = WatermarkFont();
    dc.SetFont(font);
    const double wide = dc.TextExtent(kWatermarkText).x;
    // The second test keeps the division below from dividing by zero when the text measures
    // nothing.
    if (wide > 0.9 * size.cx && wide > 0) {
      // Shrinks the height by the ratio of allowed to measured width: a text 3000 wide on a sheet
      // of 2000 may take 1800, so the height is multiplied by 0.6.
      font.height *= 0.9 * size.cx / wide;
      dc.SetFont(font);
    }
    dc.SetTextColour(kWatermarkColour);
    dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
    // The sheet's upper left corner is (0, 0) and y grows upwards, so its lower edge is at minus
    // its height.
    dc.DrawTextInRect(platform::LogicalRect{0, -double(size.cy), double(size.cx), 0}, kWatermarkText,
                      platform::TextAlign::Centre | platform::TextAlign::Middle);
  }
}

void CYAView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  // The viewport is marked as opaque, so Qt does not clear it first; without this fill, old pixels
  // would remain between the objects.
  painter.fillRect(event->rect(), palette().color(QPalette::Base));
  painter.setClipRect(event->rect());
  platform::gui::QPainterDrawContext dc(painter);
  PrepareContext(dc);
  const QRect r = event->rect();
  // QRect's right and bottom name the last pixel inside, so one is added to reach the far edge.
  // Without it the last row and column would fall outside the clip given to DrawSheet.
  const platform::LogicalPoint a = dc.ToLogical({double(r.left()), double(r.bottom() + 1)});
  const platform::LogicalPoint b = dc.ToLogical({double(r.right() + 1), double(r.top())});
  DrawSheet(dc, platform::LogicalRect{a.x, a.y, b.x, b.y}, false);
}

void CYAView::resizeEvent(QResizeEvent* event) {
  YAScrollView::resizeEvent(event);
  // Before the initial update there is nothing to refit; OnInitialUpdate does it then.
  if (updated_) RefitScrollSizes();
}

// The scroll offset is read from the scroll bars at each painting, so a repaint is all that
// scrolling needs.
void CYAView::scrollContentsBy(int, int) { viewport()->update(); }

void CYAView::keyPressEvent(QKeyEvent* event) {
  // Keys the input does not take go on to the scroll view, whereas a key release goes to both.
  if (!input_.KeyPress(*event)) YAScrollView::keyPressEvent(event);
}

void CYAView::keyReleaseEvent(QKeyEvent* event) {
  input_.KeyRelease(*event);
  YAScrollView::keyReleaseEvent(event);
}

void CYAView::mousePressEvent(QMouseEvent* event) {
  // The base class's handling is handed over as a callback. It captures the event's pointer, so it
  // must run before this handler returns.
  input_.MousePress(*event, [this, event] { YAScrollView::mousePressEvent(event); });
}

void CYAView::mouseMoveEvent(QMouseEvent* event) { input_.MouseMove(*event); }

void CYAView::mouseReleaseEvent(QMouseEvent* event) {
  if (!input_.MouseRelease(*event)) YAScrollView::mouseReleaseEvent(event);
}

void CYAView::mouseDoubleClickEvent(QMouseEvent* event) { input_.MouseDoubleClick(*event); }

void CYAView::focusOutEvent(QFocusEvent* event) {
  YAScrollView::focusOutEvent(event);
  input_.FocusLost(event->reason());
}

void CYAView::CopySelection() {
  if (GetMode() != kSelection) return;
  YASelectManager& selection = edit_.Manager();
  // The selected objects alone are drawn, without grid or watermark, unlike CopyPicture, which
  // goes through DrawSheet. The text stays empty when the selection cannot be written as text.
  PutPictureOnClipboard(selection.GetSelectionBounds(),
                        selection.CanCopyAsText() ? selection.CopyAsText() : std::string(),
                        [&selection](platform::DrawContext& dc, const platform::LogicalRect&) {
                          selection.DrawSelectedNormally(dc);
                        });
}

// The same tool again does nothing; a tool is taken only while idle, armed or selecting (the selection's
// edits are applied first).
int CYAView::OnToolCommand(int tool, bool update, platform::CommandState* state) {
  if (update) {
    // The item is checked while its tool is the current one. The command counts as handled even
    // without a state to fill in.
    if (state) state->SetCheck(edit_.Tool().code == tool ? 1 : 0);
    return 1;
  }
  const int mode = GetMode();
  // In any other mode the command is swallowed: it returns 1, so no other target takes it, and the
  // current tool stays.
  if (edit_.Tool().code == tool || (mode != kIdle && mode != kPlacing && mode != kSelection)) return 1;
  // The plot tool first shows what the workbook can plot; the tool is armed whatever is chosen there, and
  // the new plot shows the result chosen with OK (none after Cancel).
  if (tool == DrawTool::kPlot) {
    drawOptions_.plotResult.clear();
    if (const CYAWorkbookDoc* workbook = sheet_.GetWorkbook()) {
      YAResultsBrowser browser(*workbook, this);
      if (browser.Run() == QDialog::Accepted) drawOptions_.plotResult = browser.ChosenPath();
    }
  }
  edit_.ArmTool(tool);
  viewport()->update();
  return 1;
}

void CYAView::ZoomTo(int percent) {
  SetZoom(percent, true);
  viewport()->update();
}

void CYAView::PromptZoom() {
  YAEditParamDlg dialog(this);
  dialog.prompt = "Enter Zoom %";
  dialog.value = mapping_.Zoom();
  if (dialog.exec() != QDialog::Accepted) return;
  const std::optional<int> zoom = CYAViewMapping::ZoomFromValue(dialog.value);
  // A value that gives no zoom brings up the range message and ends the command; the old zoom
  // stays and the dialog is not opened again.
  if (!zoom) {
    platform::MessageBox box;
    box.text = CYAViewMapping::kZoomRangeMessage;
    platform::ShowMessageBox(box);
    return;
  }
  ZoomTo(*zoom);
}

// The dialog works in metres; the view keeps 0.1 mm units, one spacing for both axes.
void CYAView::EditGrid() {
  GridProperties given;
  given.snapOn = edit_.IsSnapOn();
  given.showGrid = gridShown_;
  // A unit of 0.1 mm makes 10000 to the metre, so a spacing of 50 is given as 0.005. The
  // horizontal spacing stands for both axes, and OK applies it to both.
  given.snapSpacing = edit_.GetSnapSpacing().cx / 10000.0;
  given.visibleSpacing = gridX_ / 10000.0;
  EditSnapGridDlg dialog(given, this);
  if (dialog.exec() != QDialog::Accepted) return;
  const GridProperties& got = dialog.Result();
  edit_.SetSnapOn(got.snapOn);
  gridShown_ = got.showGrid;
  // Whole units, kept within what the view can snap to and draw: the dialog takes any spacing above 0.
  const auto units = [](double metres) {
    // Rounded to the nearest unit: 0.00254 m gives 25, and 0.00001 m gives 0, raised to 1.
    // Clamping comes before the cast, since a huge value would not fit an int.
    return static_cast<int>(std::clamp(std::floor(metres * 10000 + 0.5), 1.0, double(kMaxGridUnits)));
  };
  const int snap = units(got.snapSpacing);
  const int grid = units(got.visibleSpacing);
  SetSnapSpacing(snap, snap);
  SetGridSpacing(grid, grid);
  viewport()->update();
}

void CYAView::EditDrawingOptions() {
  DrawingOptionsDialog dialog(drawOptions_, this);
  if (dialog.exec() == QDialog::Accepted) drawOptions_ = dialog.Result();
}

platform::PageSize CYAView::GetPageSize() const {
  // A4, turned to the sheet's shape.
  const DrawSize s = sheet_.GetSheetSize();
  // Sizes are in millimetres. A square sheet is printed upright, since the width must be greater
  // to turn the page.
  return s.cx > s.cy ? platform::PageSize{297, 210} : platform::PageSize{210, 297};
}

void CYAView::DrawPage(int, platform::DrawContext& dc, const platform::LogicalRect& printable) {
  // The page's units are 0.1 mm: at the zoom z one sheet unit is z / 100 of them (254 over the window
  // extent).
  const double k = double(CYAViewMapping::kUnitsPerInch) / mapping_.WindowExtent();
  // Must be taken before SetMapping below, because it uses the page mapping that call replaces.
  const platform::DeviceRect device = dc.ToDevice(printable);
  const double w = std::abs(printable.right - printable.left) / k;
  const double h = std::abs(printable.top - printable.bottom) / k;
  // Starts at the sheet's upper left corner and reaches as far as the paper does at this zoom. The
  // page number is not used to move the origin.
  const platform::LogicalRect sheet{0, -h, w, 0};
  dc.SetMapping(sheet, device);
  DrawSheet(dc, sheet, true);
}

void CYAView::Print(unsigned how) {
  CYAApp* app = GetApp();
  // Used when there is no application object. It is declared in this scope so that the reference
  // below stays valid until printing is done.
  QPrinter local(QPrinter::HighResolution);
  QPrinter& printer = app ? app->Printer() : local;
  if (how == kPrintPreview) {
    platform::gui::ShowPrintPreview(this, printer, *this);
    return;
  }
  platform::gui::PreparePrinter(printer, *this);
  platform::gui::PrintResult result;
  // The dialog returns false both for a cancel and for a failure. An empty message means a cancel
  // and ends quietly; a failure goes on to the message box.
  if (how == kPrintDirect)
    result = platform::gui::PrintPages(printer, *this);
  else if (!platform::gui::PrintWithDialog(this, printer, *this, &result) && result.message.empty())
    return;  // cancelled
  if (!result) platform::ShowMessageBox(result.message);
}

void CYAView::CopyPicture(const DrawRect& bounds, const std::string& text) {
  PutPictureOnClipboard(bounds, text,
                        [this](platform::DrawContext& dc, const platform::LogicalRect& logical) {
                          DrawSheet(dc, logical, false);
                        });
}

void CYAView::PutPictureOnClipboard(const DrawRect& bounds, const std::string& text,
                                    const PictureDrawing& draw) const {
  const DrawRect r = CYAViewMapping::PictureBounds(bounds);
  // The picture's window: its left edge and its highest y at the top left corner.
  const platform::LogicalRect logical{double(r.left), double(r.top), double(r.right), double(r.bottom)};
  // The copy is as fine as the current view: a scale of 0.5 on a screen with a pixel ratio of 2
  // gives one pixel for each unit. Zooming in before copying gives a larger picture.
  const double pixelsPerUnit = Transform().scale * devicePixelRatioF();
  // The callback holds references to this function's locals and arguments, so it must not be kept
  // after this call.
  const platform::gui::ClipboardPicture picture = platform::gui::MakeClipboardPicture(
      logical, pixelsPerUnit, [&draw, &logical](platform::DrawContext& dc) { draw(dc, logical); });
  platform::gui::PutOnClipboard(picture, text);
}

int CYAView::OnViewCommand(unsigned id, int code, platform::CommandState* state, void*) {
  const bool update = code == platform::CommandCode::UpdateState;
  // Tools are looked up first, then zooms, then the cases below, so an id placed in the tool table
  // would never reach its case.
  if (const int tool = ToolOfCommand(id)) return OnToolCommand(tool, update, state);
  if (const int zoom = ZoomOfCommand(id)) {
    if (!update) ZoomTo(zoom);
    return 1;
  }
  switch (id) {
    case kZoomPrompt:
      if (!update) PromptZoom();
      return 1;
    case kSelectTool:
      if (update) {
        if (state) state->SetCheck(edit_.Tool().code == DrawTool::kSelect ? 1 : 0);
      } else if (edit_.Tool().code != DrawTool::kSelect && GetMode() == kPlacing) {
        edit_.ArmTool(DrawTool::kSelect);
      }
      return 1;
    case kGroup:
      // Only a selection has anything to group.
      if (update) {
        if (state) state->Enable(GetMode() == kSelection);
      } else if (GetMode() == kSelection) {
        // A single object is not grouped; the selection ends either way.
        if (edit_.Manager().GetState() == YASelectManager::kSeveral)
          edit_.Manager().FinishSelection(YASelectManager::kGroup);
        edit_.CancelSelection();
        viewport()->update();
      }
      return 1;
    case kApplyDrawingOptions: {
      const int st = edit_.Manager().GetState();
      // A single selected object is enough here, whereas grouping needs several.
      const bool some = st == YASelectManager::kOne || st == YASelectManager::kSeveral;
      if (update) {
        if (state) state->Enable(some);
      } else if (some) {
        edit_.Manager().ApplyCommandToSelection(DrawCommand::kTakeColour, &drawOptions_);
        viewport()->update();
      }
      return 1;
    }
    case kFormMode:
      if (update) {
        if (state) state->SetCheck(form_.FormMode() ? 1 : 0);
      } else {
        // Form mode starts from no edit state, as Escape leaves it.
        if (!form_.FormMode()) input_.LeaveEditState();
        form_.SetFormMode(!form_.FormMode());
        viewport()->update();
      }
      return 1;
    case kCopy:
      if (update) {
        if (state) state->Enable(GetMode() == kSelection);
      } else {
        CopySelection();
      }
      return 1;
    case kWhatsThis: {
      // Zero means that the selection has no help topic: the item is disabled, and running the
      // command anyway does nothing.
      const int topic = edit_.Manager().GetSelectedHelpId();
      if (update) {
        if (state) state->Enable(topic != 0);
      } else if (topic != 0) {
        platform::CurrentHelpSink().ShowHelp(topic);
      }
      return 1;
    }
    case kGridProperties:
      if (!update) EditGrid();
      return 1;
    case kDrawingOptions:
      if (!update) EditDrawingOptions();
      return 1;
    case kRefreshObjects:
      if (!update) {
        sheet_.ApplyCommand(kObjectRefresh, nullptr);
        viewport()->update();
      }
      return 1;
    case kHelp:
      if (update) {
        if (state) state->Enable(helpId_ != 0);
      } else if (helpId_ != 0) {
        platform::CurrentHelpSink().ShowHelp(helpId_);
      }
      return 1;
    case kPrint:
    case kPrintDirect:
    case kPrintPreview:
      // The command's id also tells Print which way to print, so no separate mode is needed.
      if (!update) Print(id);
      return 1;
    default:
      // Returning 0 leaves the command to other targets; the inert ids return 1 and stop here.
      return IsInertCommand(id) ? 1 : 0;
  }
}
