// The message tip: a small frameless window with a text, its arrow pointing down at a screen point.
#pragma once

#include <QString>
#include <QWidget>

namespace platform::gui {

class InfoTip : public QWidget {
 public:
  // The tip belongs to its owner's window and goes with it.
  explicit InfoTip(QWidget* owner);

  // Shows the text (line breaks kept) with the tip of the arrow at the point, in screen coordinates.
  void ShowAt(const QString& text, const QPoint& screenPoint);
  const QString& Text() const { return text_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect TextRect() const;

  QString text_;
};

}  // namespace platform::gui
