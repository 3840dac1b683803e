// The drawing window: its mapping and centring, the buffered paint with the grid, the overlay of the
// feedback, mouse and keys handed to the input, tool tips, information tips and the context menu.
#include "app/YADrawingWindow.h"

#include <QFocusEvent>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "app/ZoMemDC.h"
#include "platform/core/RecordingDrawContext.h"
#include "platform/gui/FeedbackLayer.h"
#include "platform/gui/InfoTip.h"
#include "schematic/DrawObject.h"
#include "schematic/YADrawing.h"

namespace {

// The drawing as the form's container.
class DrawingFields : public DrawFormContainer {
 public:
  explicit DrawingFields(YADrawing& drawing) : drawing_(drawing) {}
  DrawObject* HitTest(DrawPoint p, int tolerance, DrawObject* after) override {
    return drawing_.HitTest(p, tolerance, after);
  }
  int CollectObjects(std::vector<DrawObject*>& out, int code, void* argument) override {
    return drawing_.CollectObjects(out, code, argument);
  }
  DrawObject* FindNeighbour(int direction, const DrawObject* from) override {
    return drawing_.FindNeighbour(direction, from);
  }

 private:
  // The form and the drawing meet only through this reference, so the adapter must not outlive its
  // drawing; SetDrawing makes a new one for each drawing.
  YADrawing& drawing_;
};

}  // namespace

// --- the delegate ---

YADwgWinViewDelegate::YADwgWinViewDelegate(YADrawingWindow& window)
    : InPlaceBoxEditors(window), window_(window) {}

void YADwgWinViewDelegate::RefreshLayout() { window_.Recentre(); }

void YADwgWinViewDelegate::PrepareDC(platform::DrawContext& dc) { window_.PrepareContext(dc); }

bool YADwgWinViewDelegate::WithClientContext(const std::function<void(platform::DrawContext&)>& draw) {
  // A context that measures as the window does: its resolution and mapping on a scratch image.
  QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
  // Qt stores an image's resolution in dots per metre, and an inch is 0.0254 m: 96 dpi becomes
  // 3780 after rounding.
  scratch.setDotsPerMeterX(static_cast<int>(std::lround(window_.logicalDpiX() / 0.0254)));
  scratch.setDotsPerMeterY(static_cast<int>(std::lround(window_.logicalDpiY() / 0.0254)));
  QPainter painter(&scratch);
  platform::gui::QPainterDrawContext dc(painter);
  window_.PrepareContext(dc);
  // The context lives on this stack frame, so draw must not keep a reference to it past the call.
  draw(dc);
  return true;
}

void YADwgWinViewDelegate::InvalidateRect(const DrawRect* deviceRect, bool) {
  if (!deviceRect) {
    window_.update();
    return;
  }
  const DrawRect r = deviceRect->Normalised();
  // A QRect of width w ends at left + w - 1, so the extra pixel takes in the right and bottom
  // edges: 10 to 20 needs a width of 11.
  window_.update(QRect(r.left, r.top, r.Width() + 1, r.Height() + 1));
}

void YADwgWinViewDelegate::InvalidateAll() { window_.update(); }

DocDelegate* YADwgWinViewDelegate::GetDocDelegate() {
  return window_.Drawing() ? window_.Drawing()->GetDocDelegate() : nullptr;
}

void YADwgWinViewDelegate::CancelSelection() { window_.Edit().CancelSelection(); }

void YADwgWinViewDelegate::SelectObject(DrawObject* object) { window_.Edit().SelectObject(object); }

void YADwgWinViewDelegate::SetContextMenuHandler(YAContextMenuHandler* handler) {
  window_.SetContextMenuHandler(handler);
}

platform::MenuHost* YADwgWinViewDelegate::GetMenuHost() { return &window_.MenuHost(); }

void YADwgWinViewDelegate::ShowInfoTip(const DrawRect& logical, const std::string& title,
                                       const std::string& text, int flag) {
  window_.ShowInfoTip(logical, title, text, flag);
}

void YADwgWinViewDelegate::HideInfoTip() { window_.CloseInfoTip(); }

// --- the window ---

YADrawingWindow::YADrawingWindow(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);  // the paint covers the whole window
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt sends moves only while a button is held, and hovering over objects would
  // go unnoticed.
  setMouseTracking(true);
  input_.WireCursor();
  input_.WireEditors(delegate_);
  edit_.Tool().SetDrawOptions(&options_);
  layer_ = new platform::gui::FeedbackLayer(*this, edit_.Feedback(),
                                            [this](platform::DrawContext& dc) { PrepareContext(dc); });
}

YADrawingWindow::~YADrawingWindow() {
  // Makes the handler drop its pointer to this host before the window goes.
  SetContextMenuHandler(nullptr);
  // The originals are hidden while a selection holds them: its edits go back to them first.
  form_.SetContainer(nullptr);
  edit_.SetDrawing(nullptr);
  // The drawing may by now have another view's delegate, which must stay; only this window's own
  // is taken out.
  if (drawing_ && drawing_->GetViewDelegate() == &delegate_) drawing_->SetViewDelegate(nullptr);
}

// Everything that points at the old drawing is let go before the new one is wired in. The delegate
// is installed near the end, once the edit controller, the options and the form all refer to the
// new drawing. Null is allowed and leaves an empty window.
void YADrawingWindow::SetDrawing(YADrawing* drawing) {
  if (drawing_ && drawing_->GetViewDelegate() == &delegate_) drawing_->SetViewDelegate(nullptr);
  // The form holds a plain pointer to fields_, so it must let go before the reset destroys the
  // adapter.
  form_.SetContainer(nullptr);
  fields_.reset();
  drawing_ = drawing;
  if (drawing_) fields_ = std::make_unique<DrawingFields>(*drawing_);
  edit_.SetDrawing(drawing_);
  edit_.Tool().SetDrawOptions(&options_);
  options_.docDelegate = drawing_ ? drawing_->GetDocDelegate() : nullptr;
  form_.SetContainer(fields_.get());
  input_.FollowCapture();
  if (drawing_) drawing_->SetViewDelegate(&delegate_);
  Recentre();
  // Recentre returns early without a drawing, so this call is what repaints the window when the
  // drawing is taken away.
  update();
}

void YADrawingWindow::SetFormMode(bool on) {
  // Editing is left while the form mode is still as it was, before the form takes over.
  if (on) input_.LeaveEditState();
  form_.SetFormMode(on);
  update();
}

bool YADrawingWindow::BeginEditField(int sourceIndex) {
  // Cleared before the lookup, so a failed search leaves no current field instead of the earlier
  // one.
  form_.ClearCurrentField();
  DrawObject* field = drawing_ ? drawing_->FindByViewId(sourceIndex) : nullptr;
  if (!field) return false;
  form_.SetCurrentField(field);
  return true;
}

void YADrawingWindow::SetGridShown(bool on) {
  gridShown_ = on;
  update();
}

void YADrawingWindow::SetGridSpacing(int x, int y) {
  // DrawGrid divides by the spacing and steps its loops with it; zero would never advance, so
  // anything below 1 becomes 1.
  grid_ = {x > 0 ? x : 1, y > 0 ? y : 1};
  update();
}

void YADrawingWindow::DrawGrid(platform::DrawContext& dc, const platform::LogicalRect& clip) const {
  const double gx = grid_.cx, gy = grid_.cy;
  // Logical y grows upward while device y grows downward, so the clip's edges are sorted before
  // they serve as loop bounds.
  const double left = std::min(clip.left, clip.right), right = std::max(clip.left, clip.right);
  const double low = std::min(clip.bottom, clip.top), high = std::max(clip.bottom, clip.top);
  // From one spacing before the first grid line inside the clip to one spacing past its far edge.
  const double x0 = std::ceil(left / gx) * gx - gx, y0 = std::ceil(low / gy) * gy - gy;
  // With a spacing of 50 and a clip from 120 to 260, x0 is 150 - 50 = 100 and the columns are 100,
  // 150, 200, 250 and 300.
  for (double x = x0; x <= right + gx; x += gx)
    for (double y = y0; y <= high + gy; y += gy) {
      const platform::DevicePoint d = dc.ToDevice(x, y);
      // The point is snapped to a whole device pixel and that pixel's lower left and upper right
      // corners are mapped back, so the fill covers exactly one pixel at whatever scale.
      const double px = std::floor(d.x), py = std::floor(d.y);
      const platform::LogicalPoint a = dc.ToLogical({px, py + 1}), b = dc.ToLogical({px + 1, py});
      dc.FillRect(platform::LogicalRect{a.x, a.y, b.x, b.y}, kGridColour);
    }
}

// The recording context serves only as a calculator. Taking its mapping from PrepareContext keeps
// mouse positions in step with what paintEvent draws; the result is rounded to the nearest logical
// unit.
DrawPoint YADrawingWindow::ToLogical(const QPoint& device) const {
  platform::RecordingDrawContext probe;
  PrepareContext(probe);
  const platform::LogicalPoint p = probe.ToLogical({double(device.x()), double(device.y())});
  return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
}

// A 96 dpi screen counts as 110, while one of 144 dpi keeps its 144.
double YADrawingWindow::PixelsPerInchX() const { return std::max(logicalDpiX(), kMinPixelsPerInch); }

double YADrawingWindow::PixelsPerInchY() const { return std::max(logicalDpiY(), kMinPixelsPerInch); }

void YADrawingWindow::PrepareContext(platform::DrawContext& dc, QPoint shift) const {
  // device = origin + logical x ppi / 254, y flipped so that it grows upward.
  const double kx = PixelsPerInchX() / kUnitsPerInch, ky = PixelsPerInchY() / kUnitsPerInch;
  const double w = width(), h = height();
  // A buffer that covers only part of the window has its pixel (0, 0) at shift, so the origin
  // moves back by that much.
  const double ox = origin_.x() - shift.x(), oy = origin_.y() - shift.y();
  // The logical rectangle is the one that device 0..w by 0..h shows, given as left, bottom, right,
  // top. At 110 pixels per inch, with height 200 and origin y 100, the top edge is 100 x 254 /
  // 110, about 231, and the bottom about -231.
  dc.SetMapping(platform::LogicalRect{-ox / kx, (oy - h) / ky, (w - ox) / kx, oy / ky},
                platform::DeviceRect{0, 0, w, h});
}

QPoint YADrawingWindow::ToDevice(DrawPoint logical) const {
  platform::RecordingDrawContext probe;
  PrepareContext(probe);
  const platform::DevicePoint d = probe.ToDevice(logical.x, logical.y);
  return QPoint(static_cast<int>(std::lround(d.x)), static_cast<int>(std::lround(d.y)));
}

bool YADrawingWindow::GetDrawingSize(QSize* out) {
  if (!drawing_ || !out) return false;
  // The objects are measured with this window's resolution and mapping before the extent is asked
  // for, so the order of the two calls matters.
  delegate_.WithClientContext([this](platform::DrawContext& dc) { drawing_->MeasureAll(dc); });
  DrawRect extent;
  drawing_->GetExtent(&extent);
  delegate_.LogicalToDevice(extent);
  *out = QSize(extent.Width(), extent.Height());
  return true;
}

void YADrawingWindow::Recentre() {
  // The extent has to be converted with no offset from an earlier centring, or the old origin
  // would be counted twice.
  origin_ = QPoint(0, 0);
  if (!drawing_) return;
  DrawRect extent;
  drawing_->GetExtent(&extent);
  extent = extent.Normalised();
  delegate_.LogicalToDevice(extent);
  const QPoint client(width() / 2, height() / 2);
  const QPoint centre((extent.left + extent.right) / 2, (extent.top + extent.bottom) / 2);
  // In a 400 x 300 window the middle is (200, 150); an extent centred on device (50, -40) gives
  // the origin (150, 190).
  origin_ = client - centre;
  update();
}

void YADrawingWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QColor background = palette().color(QPalette::Base);
  // Declared after painter and so destroyed before it; the buffer can still use the painter when
  // it ends. It covers only the event's rectangle, hence the shift passed to PrepareContext.
  ZoMemDC memory(painter, event->rect(), background, devicePixelRatioF(),
                 [this](platform::DrawContext& dc, QPoint shift) { PrepareContext(dc, shift); });
  platform::DrawContext& dc = memory.Context();
  dc.SetBackgroundColour(platform::Rgb(background.red(), background.green(), background.blue()));
  // The grid goes first so that the drawing lies over it.
  if (gridShown_) DrawGrid(dc, memory.LogicalClip());
  edit_.Paint(dc);
}

void YADrawingWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The origin depends on the window's size, so each new size needs a new centring.
  if (drawing_) Recentre();
}

void YADrawingWindow::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  CloseInfoTip();
}

void YADrawingWindow::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  input_.FocusLost(event->reason());
}

int YADrawingWindow::OnCommand(unsigned id, int code, platform::CommandState* state, void* handlerInfo) {
  return handler_ ? handler_->OnCommand(id, code, state, handlerInfo) : 0;
}

// Keeps handler and host paired one to one: the handler set before loses its host, and a new
// handler's former host is told to forget it before this window becomes the host. Setting the same
// handler again changes nothing.
void YADrawingWindow::SetContextMenuHandler(YAContextMenuHandler* handler) {
  if (handler_ == handler) return;
  if (handler_) handler_->ClearHost();
  handler_ = handler;
  if (!handler) return;
  if (YAContextMenuHost* other = handler->GetHost(); other && other != this)
    other->ForgetContextMenuHandler(handler);
  handler->SetHost(this);
}

void YADrawingWindow::ForgetContextMenuHandler(YAContextMenuHandler* handler) {
  // ClearHost is not called here, because the handler is on its way to another host, which sets
  // itself right after.
  if (handler_ == handler) handler_ = nullptr;
}

void YADrawingWindow::ShowInfoTip(const DrawRect& logical, const std::string& title, const std::string& text,
                                  int flag) {
  DrawRect r = logical;
  delegate_.LogicalToDevice(r);
  // The tip points at the middle of the rectangle's top, in screen coordinates.
  const QPoint at = mapToGlobal(QPoint((r.left + r.right) / 2, r.top));
  CloseInfoTip();
  // Made at the first tip and reused for later ones.
  if (!infoTip_) infoTip_ = std::make_unique<platform::gui::InfoTip>(this);
  const std::string shown = title.empty() ? text : title + "\n\n" + text;
  infoTip_->Show(QString::fromStdString(shown), &at, flag != 0);
}

void YADrawingWindow::CloseInfoTip() {
  if (infoTip_) infoTip_->Hide();
}

void YADrawingWindow::ShowToolTip(const QPoint& pos, const QPoint& globalPos) {
  DrawObject* object = nullptr;
  if (toolTipsOn_ && drawing_) {
    object = drawing_->ToolTipHitTest(ToLogical(pos));
  }
  if (!object) {
    QToolTip::hideText();
    return;
  }
  std::string text = object->GetToolTipText();
  if (text.size() > kToolTipChars) text.resize(kToolTipChars);
  DrawRect area;
  object->GetBounds(&area);
  delegate_.LogicalToDevice(area);
  // Rich text, so that a long tip wraps at the tip's width.
  const QString html = QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>")
                           .arg(QString::fromStdString(text).toHtmlEscaped());
  // Qt hides the tip once the mouse leaves the given rectangle, so it is the object's own area in
  // window pixels.
  QToolTip::showText(globalPos, html, this, QRect(area.left, area.top, area.Width() + 1, area.Height() + 1));
}

bool YADrawingWindow::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    ShowToolTip(help->pos(), help->globalPos());
    return true;
  }
  // The window wants every key, Tab included.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      // Called directly because QWidget::event would use Tab to move the focus before
      // keyPressEvent saw it. A key left unaccepted still goes on to the base class.
      keyPressEvent(key);
      if (key->isAccepted()) return true;
    }
  }
  return QWidget::event(event);
}

void YADrawingWindow::mousePressEvent(QMouseEvent* event) {
  // The input receives the base class's handling as a callback and decides whether to run it; the
  // callback holds the event's pointer and is good only during this call.
  input_.MousePress(*event, [this, event] { QWidget::mousePressEvent(event); });
}

void YADrawingWindow::mouseMoveEvent(QMouseEvent* event) { input_.MouseMove(*event); }

void YADrawingWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (!input_.MouseRelease(*event)) QWidget::mouseReleaseEvent(event);
}

void YADrawingWindow::mouseDoubleClickEvent(QMouseEvent* event) { input_.MouseDoubleClick(*event); }

void YADrawingWindow::wheelEvent(QWheelEvent* event) {
  if (!form_.FormMode()) {
    // The base class ignores the event, so outside form mode the wheel reaches the parent widget.
    QWidget::wheelEvent(event);
    return;
  }
  form_.Wheel(ToLogical(event->position().toPoint()), event->angleDelta().y());
  event->accept();
}

void YADrawingWindow::keyPressEvent(QKeyEvent* event) {
  // The input has first claim on each key; only what it declines can move the focus or go to the
  // base class.
  if (input_.KeyPress(*event)) return;
  if (DrawingHostInput::VirtualKeyOf(*event) == DrawFormInput::kTab) {
    // The dialog moves the focus on.
    focusNextPrevChild(event->key() != Qt::Key_Backtab);
    // event() looks at this flag: were the key left unaccepted, QWidget::event would move the
    // focus a second time.
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void YADrawingWindow::keyReleaseEvent(QKeyEvent* event) {
  input_.KeyRelease(*event);
  QWidget::keyReleaseEvent(event);
}
