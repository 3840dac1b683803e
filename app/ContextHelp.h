// Context help: the pointer becomes a question mark and the next click opens the help of what it hits.
#pragma once

#include <QObject>
#include <QPoint>
#include <functional>

class QWidget;

// A window that knows the help topic of a point in it. 0 passes the
// question to the window around it.
class HelpHitTarget {
 public:
  virtual ~HelpHitTarget();
  virtual int HelpHitTest(const QPoint& globalPos) const = 0;
};

// The topic of a point: the answer of the innermost window there that gives
// one, else `fallback`.
int HelpIdAtPoint(QWidget* hit, const QPoint& globalPos, int fallback);

// Entered by the context-help command: the next mouse press anywhere in the
// program is taken (not delivered) and opens help through `show`; Escape
// leaves without help. The mode ends itself.
class ContextHelpMode : public QObject {
 public:
  ContextHelpMode(int fallback, std::function<void(int)> show);
  ~ContextHelpMode() override;
  // Starts a mode that deletes itself when it ends.
  static void Begin(int fallback, std::function<void(int)> show);
  static bool Active();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void End();

  int fallback_;
  std::function<void(int)> show_;
  bool ended_ = false;
};
