// Message boxes on the desktop: the engine's MessageSink shown as a QMessageBox, with Help when the box has a
// context.
#pragma once

#include <QMessageBox>
#include <functional>

#include "platform/core/MessageSink.h"

class QWidget;

namespace platform::gui {

// Shows each box modally over the parent (the active window when null). A
// box with a help context carries a Help button; pressing it opens help at
// that context through the current HelpSink and leaves the box open.
class DesktopMessageSink : public MessageSink {
 public:
  explicit DesktopMessageSink(QWidget* parent = nullptr) : parent_(parent) {}
  MessageAnswer Show(const MessageBox& box) override;

  // Called with the box before it runs (tests press its buttons from here).
  void SetShowHook(std::function<void(QMessageBox&)> hook) { hook_ = std::move(hook); }

 private:
  QWidget* parent_;
  std::function<void(QMessageBox&)> hook_;
};

}  // namespace platform::gui
