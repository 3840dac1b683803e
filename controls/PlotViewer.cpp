// The placeholder picture of the plot viewer.
#include "controls/PlotViewer.h"

#include <QPainter>

#include "platform/core/DrawContext.h"
#include "platform/gui/QPainterDrawContext.h"

PlotViewer::PlotViewer(QWidget* parent) : QFrame(parent) { setFrameStyle(QFrame::NoFrame); }

void PlotViewer::DrawPlaceholder(platform::DrawContext& dc, double width, double height) {
  dc.SetPen(platform::Pen{platform::Rgb(0, 0, 0), 0, platform::PenStyle::Solid});
  dc.SetBrush(platform::Brush{platform::Rgb(255, 255, 255), false});
  // Inset by half a pixel so that the one-pixel frame lies inside the control.
  const double inset = dc.UnitsPerPixel() / 2;
  dc.Rectangle(platform::LogicalRect{inset, inset, width - inset, height - inset});
  dc.MoveTo(0, height);
  dc.LineTo(width, 0);
  dc.MoveTo(0, 0);
  dc.LineTo(width, height);
}

void PlotViewer::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  platform::gui::QPainterDrawContext dc(painter);
  const double w = width(), h = height();
  dc.SetMapping(platform::LogicalRect{0, 0, w, h}, platform::DeviceRect{0, 0, w, h});
  DrawPlaceholder(dc, w, h);
}
