// The point-symbol marker and its painter table.
#include "presentation/YAPlotMarker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/DrawContext.h"

// Draws one of nine point symbols at successive points with the pen and brush set in the
// constructor. DrawAt turns the point into a cell in logical units, stores cell and centre, and
// calls the painter picked at construction, which reads that shared state. Markers on one context
// must end in reverse order of creation, since each destructor restores what its constructor
// found.
YAPlotMarker::Painter YAPlotMarker::PainterOf(int kind) {
  static const Painter kPainters[kKinds] = {
      &YAPlotMarker::DrawSquare, &YAPlotMarker::DrawTriangle, &YAPlotMarker::DrawCircle,
      &YAPlotMarker::DrawPlus,   &YAPlotMarker::DrawCross,    &YAPlotMarker::DrawStar,
      &YAPlotMarker::FillSquare, &YAPlotMarker::FillTriangle, &YAPlotMarker::FillCircle};
  return kind >= 0 && kind < kKinds ? kPainters[kind] : nullptr;
}

YAPlotMarker::YAPlotMarker(platform::DrawContext& dc, int kind, std::uint32_t colour)
    : kind_(kind), dc_(dc), colour_(colour), painter_(PainterOf(kind)) {
  oldPen_ = dc.GetPen();
  oldBrush_ = dc.GetBrush();
  dc.SetPen(platform::Pen{colour, 0, platform::PenStyle::Solid});
  // Kinds 7 and 8 fill through the brush; kind 6 hands its colour to FillRect, so it gets the same
  // brush as the outlines.
  dc.SetBrush(kind == 7 || kind == 8 ? platform::Brush{colour, false} : platform::Brush{0, true});
  // The cast truncates: 96 pixels per inch give 1, 600 give 12.
  basePixels_ = static_cast<int>(dc.PixelsPerInchX() / 50);
  halfSize_ = basePixels_;
}

YAPlotMarker::~YAPlotMarker() {
  dc_.SetPen(oldPen_);
  dc_.SetBrush(oldBrush_);
}

void YAPlotMarker::SetSize(int n) { halfSize_ = n * basePixels_; }

void YAPlotMarker::DrawAt(int x, int y) {
  centreX_ = x;
  centreY_ = y;
  const platform::DevicePoint d = dc_.ToDevice(x, y);
  // Rounding to a whole pixel first makes the cell 2h + 1 pixels wide at every point, 7 for a half
  // size of 3.
  const double px = std::round(d.x);
  const double py = std::round(d.y);
  const platform::LogicalPoint a = dc_.ToLogical({px - halfSize_, py - halfSize_});
  const platform::LogicalPoint b = dc_.ToLogical({px + halfSize_ + 1, py + halfSize_ + 1});
  // Top is the upper edge on the device: numerically the larger y here.
  cell_ = platform::LogicalRect{a.x, b.y, b.x, a.y};
  if (painter_) (this->*painter_)();
}

namespace {

// The cell's edges as the drawing interface takes a rectangle; the cell itself
// keeps its upper edge in top whatever the mapping.
platform::LogicalRect Ordered(const platform::LogicalRect& r) {
  // A cell with top 20 and bottom 13 comes out with top 13 and bottom 20.
  return {std::min(r.left, r.right), std::min(r.bottom, r.top), std::max(r.left, r.right),
          std::max(r.bottom, r.top)};
}

}  // namespace

void YAPlotMarker::DrawSquare() {
  // This changes the stored cell, which DrawAt rebuilds for each point, so the widening does not
  // add up.
  cell_.right += 1;
  cell_.bottom += 1;
  dc_.Rectangle(Ordered(cell_));
}

void YAPlotMarker::DrawTriangle() {
  dc_.MoveTo(cell_.left, cell_.top);
  dc_.LineTo(centreX_, cell_.bottom);
  dc_.LineTo(cell_.right, cell_.top);
  dc_.LineTo(cell_.left, cell_.top);
}

void YAPlotMarker::DrawCircle() { dc_.Ellipse(Ordered(cell_)); }

void YAPlotMarker::DrawPlus() {
  dc_.MoveTo(cell_.left, centreY_);
  dc_.LineTo(cell_.right, centreY_);
  dc_.MoveTo(centreX_, cell_.top);
  dc_.LineTo(centreX_, cell_.bottom);
}

void YAPlotMarker::DrawCross() {
  dc_.MoveTo(cell_.left, cell_.top);
  dc_.LineTo(cell_.right, cell_.bottom);
  dc_.MoveTo(cell_.left, cell_.bottom);
  dc_.LineTo(cell_.right, cell_.top);
}

void YAPlotMarker::DrawStar() {
  DrawCross();
  DrawPlus();
}

void YAPlotMarker::FillSquare() { dc_.FillRect(Ordered(cell_), colour_); }

void YAPlotMarker::FillTriangle() {
  // A path of its own, so nothing drawn before joins the figure.
  platform::Path path;
  path.MoveTo(cell_.left, cell_.top);
  path.LineTo(centreX_, cell_.bottom);
  path.LineTo(cell_.right, cell_.top);
  path.LineTo(cell_.left, cell_.top);
  dc_.FillPath(path);
}

void YAPlotMarker::FillCircle() { dc_.Ellipse(Ordered(cell_)); }
