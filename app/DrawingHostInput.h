// DrawingHostInput: the input of a window that shows drawing objects, shared by the worksheet view and the
// drawing window: mouse and keys handed to the edit controller or, in form mode, to the form input; the
// mouse capture that follows the controller; the focus taken back from an in-place editor; the default
// context menu; and the in-place editors' ties to the window.
#pragma once

#include <QtCore/qnamespace.h>

#include <QPoint>
#include <functional>

#include "schematic/DrawEditController.h"
#include "schematic/DrawFormInput.h"

class InPlaceBoxEditors;
class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace platform {
class CommandTarget;
}
namespace platform::gui {
class WidgetMenuHost;
}

class DrawingHostInput {
 public:
  // The one item of the default context menu: the standard copy.
  static constexpr unsigned kCopy = 57634;

  // What the hosts do differently.
  struct Host {
    // The widget that takes the focus.
    QWidget* window = nullptr;
    // The widget the mouse acts on: it is grabbed, shows the cursor and maps points to the screen; the
    // window itself or its viewport.
    QWidget* surface = nullptr;
    // The surface's pixels in logical units.
    std::function<DrawPoint(const QPoint&)> toLogical;
    // The default menu's host and the target of its command.
    platform::gui::WidgetMenuHost* menus = nullptr;
    platform::CommandTarget* target = nullptr;
    // Taking the focus back from an in-place editor: the window takes it whether an editor holds it or
    // not (the worksheet view), or only from an editor inside it (the drawing window).
    bool focusEvenWithoutEditor = false;
    // On losing the focus a key kept for an editor about to open is forgotten (the drawing window).
    bool forgetPendingKeyOnFocusLost = false;
  };

  DrawingHostInput(DrawEditController& edit, DrawFormInput& form, Host host);

  // The editors' pending key, return of the focus and passed keys go to this window and its form.
  void WireEditors(InPlaceBoxEditors& editors);
  // The surface shows the cursor the selection's handles ask for.
  void WireCursor();

  // `otherwise` takes a press of any button but the left and the right, before the capture follows.
  void MousePress(QMouseEvent& event, const std::function<void()>& otherwise);
  void MouseMove(QMouseEvent& event);
  // False for any button but the left: the host passes the release on.
  bool MouseRelease(QMouseEvent& event);
  void MouseDoubleClick(QMouseEvent& event);
  // True when the key was used (and the event accepted); the host passes any other on.
  bool KeyPress(QKeyEvent& event);
  void KeyRelease(QKeyEvent& event);
  // A menu that takes the focus (the menu bar's, a pop-up) keeps the selection: its commands act on it.
  void FocusLost(Qt::FocusReason reason);
  // DrawFormWindow: false while an editor that refuses its text keeps the focus.
  bool TakeFocusFromEditor();

  // Leaves any edit state as Escape leaves it, for form mode to start from.
  void LeaveEditState();
  // The mouse is held while the controller drags.
  void FollowCapture();
  // The system's drag distance in logical units.
  DrawSize DragLogical() const;
  void ShowDefaultMenu(const QPoint& device);

  // Backtab as Tab, any other key as its virtual key; 0 for a key without one.
  static int VirtualKeyOf(const QKeyEvent& event);

 private:
  bool IsOwnWidget(const QWidget* widget) const;

  DrawEditController& edit_;
  DrawFormInput& form_;
  Host host_;
  bool grabbed_ = false;
  QPoint lastDevice_;
};
