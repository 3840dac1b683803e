// Posting a message to a window when an action runs.
#include "app/ActionDelegate.h"

#include <QCoreApplication>

QEvent::Type PostedMessageEvent::EventType() {
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

void PostMessageActionDelegate::Invoke() {
  if (window_) QCoreApplication::postEvent(window_, new PostedMessageEvent(message_, wparam_, lparam_));
}
