// The shared input of the drawing hosts: mouse, keys, capture, focus and the default menu.
#include "app/DrawingHostInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <cstdlib>
#include <utility>

#include "app/InPlaceBoxEditors.h"
#include "platform/gui/PopupMenus.h"
#include "platform/gui/VirtualKey.h"
#include "schematic/SelectHandle.h"

namespace {

// Routes a window's Qt input to the form input while form mode is on and to the edit controller
// otherwise. Points arrive in surface pixels and are turned into logical units before they are
// handed over; a right press also gives the controller the screen position, for a menu. After a
// step that may begin or end a drag, FollowCapture compares the controller's capture state with
// grabbed_ and grabs or releases the mouse to match. The hit tolerance belongs to the controller
// and is copied to the form after a left release and on leaving the edit state.
DrawPoint PointOf(const QPoint& p) { return {p.x(), p.y()}; }

Qt::CursorShape CursorOf(int index) {
  switch (index) {
    case SelectHandle::kCross:
      return Qt::CrossCursor;
    case SelectHandle::kSizeNS:
      return Qt::SizeVerCursor;
    case SelectHandle::kSizeWE:
      return Qt::SizeHorCursor;
    case SelectHandle::kSizeNESW:
      return Qt::SizeBDiagCursor;
    case SelectHandle::kSizeNWSE:
      return Qt::SizeFDiagCursor;
    case SelectHandle::kMove:
      return Qt::SizeAllCursor;
    default:
      return Qt::ArrowCursor;
  }
}

}  // namespace

DrawingHostInput::DrawingHostInput(DrawEditController& edit, DrawFormInput& form, Host host)
    : edit_(edit), form_(form), host_(std::move(host)) {}

// The callbacks keep a pointer to this object, so the editors must not call them after it is gone.
void DrawingHostInput::WireEditors(InPlaceBoxEditors& editors) {
  editors.takePendingKey = [this] { return form_.TakePendingKey(); };
  editors.returnFocus = [this] { host_.window->setFocus(Qt::OtherFocusReason); };
  // The focus moves before the key is handled, so the editor has already been asked to give it up
  // when the form acts on the key.
  editors.passKey = [this](int key) {
    host_.window->setFocus(Qt::OtherFocusReason);
    form_.KeyDown(key);
  };
}

void DrawingHostInput::WireCursor() {
  edit_.Manager().SetCursorSink([this](int index) { host_.surface->setCursor(CursorOf(index)); });
}

int DrawingHostInput::VirtualKeyOf(const QKeyEvent& event) {
  return event.key() == Qt::Key_Backtab ? DrawFormInput::kTab : platform::gui::ToVirtualKey(event.key());
}

bool DrawingHostInput::IsOwnWidget(const QWidget* widget) const {
  return widget == host_.window || widget == host_.surface;
}

void DrawingHostInput::FollowCapture() {
  // Acting only on a change keeps grabMouse and releaseMouse paired, so this may be called after
  // an event whether or not it touched the capture.
  if (edit_.IsCapturing() == grabbed_) return;
  grabbed_ = edit_.IsCapturing();
  if (grabbed_)
    host_.surface->grabMouse();
  else
    host_.surface->releaseMouse();
}

// Two points are mapped and subtracted, so the origin of the mapping cancels out, and the absolute
// value covers an axis that runs the other way. With a distance of 10 pixels, 2 units to the pixel
// and an origin at 50, the points map to 50 and 70 and the size is 20.
DrawSize DrawingHostInput::DragLogical() const {
  const int d = QApplication::styleHints()->startDragDistance();
  const DrawPoint a = host_.toLogical(QPoint(0, 0)), b = host_.toLogical(QPoint(d, d));
  return {std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Escape may end a drag, so the capture is brought into line straight after it.
void DrawingHostInput::LeaveEditState() {
  edit_.OnChar(DrawEditController::kCharEscape);
  FollowCapture();
  form_.SetHitTolerance(edit_.GetHitTolerance());
}

void DrawingHostInput::MousePress(QMouseEvent& event, const std::function<void()>& otherwise) {
  const QPoint pos = event.position().toPoint();
  const DrawPoint p = host_.toLogical(pos);
  // Remembered so that a move event reporting the same pixel as the press does not reach the
  // controller as a movement.
  lastDevice_ = pos;
  if (event.button() == Qt::LeftButton) {
    if (form_.FormMode())
      form_.LeftDown(p);
    else
      edit_.OnLeftDown(p);
  } else if (event.button() == Qt::RightButton) {
    if (form_.FormMode()) {
      form_.RightDown();
    } else {
      const DrawPoint screen = PointOf(host_.surface->mapToGlobal(pos));
      // Measured again at each press and release, since the size depends on the mapping in force
      // at that moment.
      edit_.SetDragSize(DragLogical());
      if (edit_.OnRightDown(p, screen) == DrawEditController::kRightShowMenu) ShowDefaultMenu(pos);
    }
  } else {
    otherwise();
  }
  FollowCapture();
}

void DrawingHostInput::MouseMove(QMouseEvent& event) {
  const QPoint pos = event.position().toPoint();
  // Form mode gets each move, even one at an unchanged position, and the cursor is left alone.
  if (form_.FormMode()) {
    form_.MouseMove(host_.toLogical(pos));
    return;
  }
  if (pos != lastDevice_) {
    lastDevice_ = pos;
    edit_.OnMouseMove(host_.toLogical(pos));
  }
  // While dragging the cursor stays as the drag set it.
  if (edit_.GetState() == DrawEditController::kDragging) return;
  YASelectManager& selection = edit_.Manager();
  // The order matters: the handles are asked only when something is selected and the window has
  // the focus. When they answer true, the cursor set through WireCursor's sink stays; in the other
  // cases the surface goes back to its inherited cursor.
  if (selection.GetState() == YASelectManager::kNothing || !host_.window->hasFocus() ||
      !selection.SetCursorForPoint(host_.toLogical(pos)))
    host_.surface->unsetCursor();
}

bool DrawingHostInput::MouseRelease(QMouseEvent& event) {
  if (event.button() != Qt::LeftButton) return false;
  // In form mode a left release does nothing to the form but still counts as handled.
  if (!form_.FormMode()) {
    edit_.SetDragSize(DragLogical());
    edit_.OnLeftUp(host_.toLogical(event.position().toPoint()));
    form_.SetHitTolerance(edit_.GetHitTolerance());
  }
  FollowCapture();
  return true;
}

void DrawingHostInput::MouseDoubleClick(QMouseEvent& event) {
  if (event.button() == Qt::LeftButton && form_.FormMode()) form_.DoubleClick();
}

bool DrawingHostInput::KeyPress(QKeyEvent& event) {
  const int key = VirtualKeyOf(event);
  // Control switches snapping in both modes: held, objects are placed freely; let go, they snap again.
  if (key == DrawEditController::kKeyControl) edit_.OnKeyDown(key, event.isAutoRepeat());
  bool used = false;
  if (form_.FormMode()) {
    // A key of 0 has no virtual key and is not offered to the form.
    used = key && form_.KeyDown(key);
  } else if (key == DrawEditController::kCharTab || key == DrawEditController::kCharEscape ||
             key == DrawEditController::kCharSpace) {
    edit_.OnChar(key);
    FollowCapture();
    used = true;
  }
  if (used) event.accept();
  return used;
}

void DrawingHostInput::KeyRelease(QKeyEvent& event) {
  // A held key can produce repeated releases; passing them on would make Control look let go while
  // it is still down.
  if (event.isAutoRepeat()) return;
  if (const int key = platform::gui::ToVirtualKey(event.key())) edit_.OnKeyUp(key);
}

void DrawingHostInput::FocusLost(Qt::FocusReason reason) {
  // A key that opened an in-place editor has been typed into it; any other is forgotten.
  if (host_.forgetPendingKeyOnFocusLost) form_.TakePendingKey();
  if (reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason) edit_.OnFocusLost();
  FollowCapture();
}

bool DrawingHostInput::TakeFocusFromEditor() {
  QWidget* window = host_.window;
  // Read before the window takes the focus, so the test below looks at the widget that held it
  // until now. A focused widget inside the window that is neither the window nor its surface
  // counts as an editor.
  QWidget* focus = QApplication::focusWidget();
  if (host_.focusEvenWithoutEditor) window->setFocus(Qt::MouseFocusReason);
  if (!focus || IsOwnWidget(focus) || !window->isAncestorOf(focus)) return true;
  // The editor commits as it loses the focus; one that refuses its text takes it back.
  if (!host_.focusEvenWithoutEditor) window->setFocus(Qt::MouseFocusReason);
  // Read again, because an editor that refuses its text has taken the focus back by now.
  QWidget* now = QApplication::focusWidget();
  return !(now && !IsOwnWidget(now) && window->isAncestorOf(now));
}

void DrawingHostInput::ShowDefaultMenu(const QPoint& device) {
  platform::PopupMenu menu;
  menu.AddItem(kCopy, "&Copy\tCtrl+C");
  const QPoint at = host_.surface->mapToGlobal(device);
  edit_.SetMenuOpen(true);
  host_.menus->TrackPopupMenu(menu, at.x(), at.y(), host_.target);
  edit_.SetMenuOpen(false);
}
