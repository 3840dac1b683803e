// ActionDelegate: what a worksheet view runs when it is activated; PostMessageActionDelegate posts a
// message to a window.
#pragma once

#include <QEvent>
#include <QPointer>

class ActionDelegate {
 public:
  virtual ~ActionDelegate() = default;
  virtual void Invoke() {}
};

// The event a PostMessageActionDelegate posts; the receiver handles it in event().
class PostedMessageEvent : public QEvent {
 public:
  static QEvent::Type EventType();
  PostedMessageEvent(unsigned message, quintptr wparam, qintptr lparam)
      : QEvent(EventType()), message(message), wparam(wparam), lparam(lparam) {}
  const unsigned message;
  const quintptr wparam;
  const qintptr lparam;
};

// Posts, not sends: the window handles the message once the activation is
// over. Nothing is posted once the window is gone.
class PostMessageActionDelegate : public ActionDelegate {
 public:
  PostMessageActionDelegate(QObject* window, unsigned message, quintptr wparam = 0, qintptr lparam = 0)
      : window_(window), message_(message), wparam_(wparam), lparam_(lparam) {}
  void Invoke() override;

 private:
  QPointer<QObject> window_;
  unsigned message_;
  quintptr wparam_;
  qintptr lparam_;
};
