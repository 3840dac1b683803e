// The information tip: a balloon with a short text (and an optional icon) pointing at a screen point,
// shown after a short delay and, when asked, hidden again once the mouse leaves the point.
#pragma once

#include <QColor>
#include <QMap>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>

class QEvent;

namespace platform::gui {

class InfoTip : public QWidget {
 public:
  // The timers, by what they do when they fire.
  static constexpr int kShowWithAutoHide = 100;
  static constexpr int kShowToStay = 101;
  static constexpr int kAutoHideCheck = 102;
  static constexpr int kAutoHideMilliseconds = 1500;
  // The body's margin around the text, and the pointer under the body.
  static constexpr int kMargin = 7;
  static constexpr int kPointer = 15;

  // A pop-up balloon with a pointer, or (isChild) a child window of the owner
  // without one, placed in the owner's coordinates. The tip belongs to its
  // owner's window and goes with it.
  explicit InfoTip(QWidget* owner, bool isChild = false);
  ~InfoTip() override;

  // Points at `at` (screen coordinates), or at the cursor when null, after
  // the show delay; with autoHide the tip hides once the cursor is anywhere
  // else than that point at one of the checks every 1.5 seconds.
  void Show(const QString& text, const QPoint* at, bool autoHide);
  // The edit boxes' and the parameter list's message: shown at once, without
  // the delay, and kept until its owner hides or destroys it.
  void ShowAt(const QString& text, const QPoint& screenPoint) {
    Show(text, &screenPoint, false);
    OnTimer(kShowToStay);
  }
  // Stops the timers and hides the tip.
  void Hide();

  // A null pixmap takes the icon away.
  void SetIcon(const QPixmap& icon);
  void SetShowDelay(int milliseconds) { showDelay_ = milliseconds; }
  int ShowDelay() const { return showDelay_; }
  void SetBackColor(const QColor& colour);
  const QColor& BackColor() const { return backColor_; }

  // Tooltip-like use: a mouse move to a new point over a registered window
  // shows its text and icon at the cursor, hiding itself; a move over any
  // other window or a button press hides the tip.
  void AddTool(QWidget* window, const QString& text, const QPixmap& icon = QPixmap());
  void RemoveTool(QWidget* window);
  void RelayEvent(QWidget* window, const QEvent* event);

  const QString& Text() const { return text_; }
  const QPoint& Anchor() const { return anchor_; }
  bool IsChild() const { return isChild_; }
  int IconWidth() const { return iconWidth_; }
  int IconHeight() const { return iconHeight_; }
  // The body without the pointer, in the tip's own pixels.
  QRect BodyRect() const;
  QSize sizeHint() const override;

  // What the window timers do; the tests step time with it.
  void OnTimer(int id);
  bool AutoHideRunning() const { return autoHide_.isActive(); }
  bool ShowPending() const { return show_.isActive(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Tool {
    QString text;
    QPixmap icon;
  };

  QSize TextSize() const;
  int LineSpacing() const;

  bool isChild_;
  int showDelay_ = 10;
  QPoint anchor_;
  QString text_;
  QPixmap icon_;
  int iconWidth_ = 0;
  int iconHeight_ = 0;
  QColor backColor_{255, 255, 225};
  QTimer show_;
  int showId_ = 0;
  QTimer autoHide_;
  QMap<QWidget*, Tool> tools_;
  QPoint lastRelayed_{-1, -1};
};

}  // namespace platform::gui
