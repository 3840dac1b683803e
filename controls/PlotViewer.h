// The results browser's preview area: a framed control that shows an empty placeholder picture.
#pragma once

#include <QFrame>

namespace platform {
class DrawContext;
}

class PlotViewer : public QFrame {
 public:
  explicit PlotViewer(QWidget* parent = nullptr);

  QSize sizeHint() const override { return QSize(240, 160); }

  // White inside a black frame, crossed by both diagonals; width and height
  // in the context's logical units.
  static void DrawPlaceholder(platform::DrawContext& dc, double width, double height);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
