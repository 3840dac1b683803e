// Painting during long work: one pass over the pending events, user input left queued.
#include "platform/gui/PendingPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

namespace platform::gui {

void LetPendingPaintThrough() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // A timer that fired in that pass posted its window's update request after
  // the posted events were sent; without this it would wait for the next pass.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

}  // namespace platform::gui
