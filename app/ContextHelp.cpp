// The context-help mode and the help hit test through the windows under the pointer.
#include "app/ContextHelp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {
// Turns the next mouse press in the program into a help id, by way of an event filter on the
// application. HelpIdAtPoint climbs from the widget hit through its parents until one gives a
// non-zero id, and that id goes to the callback handed in at the start. The constructor sets the
// cursor and the filter, End takes both back once, and g_mode makes Begin do nothing while a mode
// is running.
ContextHelpMode* g_mode = nullptr;
}

HelpHitTarget::~HelpHitTarget() = default;

int HelpIdAtPoint(QWidget* hit, const QPoint& globalPos, int fallback) {
  for (QWidget* w = hit; w; w = w->parentWidget())
    if (const auto* target = dynamic_cast<const HelpHitTarget*>(w))
      if (const int id = target->HelpHitTest(globalPos); id != 0) return id;
  return fallback;
}

ContextHelpMode::ContextHelpMode(int fallback, std::function<void(int)> show)
    : fallback_(fallback), show_(std::move(show)) {
  g_mode = this;
  QApplication::setOverrideCursor(Qt::WhatsThisCursor);
  qApp->installEventFilter(this);
}

ContextHelpMode::~ContextHelpMode() {
  End();
  if (g_mode == this) g_mode = nullptr;
}

void ContextHelpMode::Begin(int fallback, std::function<void(int)> show) {
  if (g_mode) return;
  new ContextHelpMode(fallback, std::move(show));
}

bool ContextHelpMode::Active() { return g_mode != nullptr; }

void ContextHelpMode::End() {
  // Both eventFilter and the destructor call this; a second restoreOverrideCursor would take off a
  // cursor that someone else had set.
  if (ended_) return;
  ended_ = true;
  if (g_mode == this) g_mode = nullptr;
  qApp->removeEventFilter(this);
  QApplication::restoreOverrideCursor();
}

bool ContextHelpMode::eventFilter(QObject* watched, QEvent* event) {
  if (ended_) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* widget = qobject_cast<QWidget*>(watched);
      // Qt delivers a press to the native window object first; it has to pass there to reach the
      // widget.
      if (!widget) return false;
      const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
      const int id = HelpIdAtPoint(widget, global, fallback_);
      // Ending first lets help open with the normal cursor and unfiltered clicks, even if show_
      // runs its own event loop.
      End();
      show_(id);
      // Deferred, because this object's own eventFilter is still running.
      deleteLater();
      return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      return qobject_cast<QWidget*>(watched) != nullptr;
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        End();
        deleteLater();
        return true;
      }
      return false;
    default:
      return false;
  }
}
