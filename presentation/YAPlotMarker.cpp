// The point-symbol marker and its painter table.
#include "presentation/YAPlotMarker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/DrawContext.h"

YAPlotMarker::Painter YAPlotMarker::PainterOf(int kind) {
  // One entry per shape code 0 to 8; the outline and line shapes are added
  // with the marker shapes of the drawing subsystem.
  static const Painter kPainters[kKinds] = {
      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &YAPlotMarker::FillCircle};
  return kind >= 0 && kind < kKinds ? kPainters[kind] : nullptr;
}

YAPlotMarker::YAPlotMarker(platform::DrawContext& dc, int kind, std::uint32_t colour)
    : kind_(kind), dc_(dc), colour_(colour), painter_(PainterOf(kind)) {
  oldPen_ = dc.GetPen();
  oldBrush_ = dc.GetBrush();
  dc.SetPen(platform::Pen{colour, 0, platform::PenStyle::Solid});
  dc.SetBrush(kind == 7 || kind == 8 ? platform::Brush{colour, false} : platform::Brush{0, true});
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
  const double px = std::round(d.x);
  const double py = std::round(d.y);
  const platform::LogicalPoint a = dc_.ToLogical({px - halfSize_, py - halfSize_});
  const platform::LogicalPoint b = dc_.ToLogical({px + halfSize_ + 1, py + halfSize_ + 1});
  // Top is the upper edge on the device: numerically the larger y here.
  cell_ = platform::LogicalRect{a.x, b.y, b.x, a.y};
  if (painter_) (this->*painter_)();
}

void YAPlotMarker::FillCircle() {
  dc_.Ellipse(platform::LogicalRect{std::min(cell_.left, cell_.right), std::min(cell_.bottom, cell_.top),
                                    std::max(cell_.left, cell_.right), std::max(cell_.bottom, cell_.top)});
}
