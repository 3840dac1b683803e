// Point symbols on plots: one marker per shape, colour and context, placed at one point after another.
#pragma once

#include <cstdint>

#include "platform/core/DrawTypes.h"

namespace platform {
class DrawContext;
}

// Sets its pen and brush on the context for its whole life and puts the
// previous ones back when it goes. Shapes are drawn by a painter chosen from a
// table by kind; a kind without a painter marks nothing.
class YAPlotMarker {
 public:
  static constexpr int kKinds = 9;
  static constexpr int kFilledCircle = 8;

  YAPlotMarker(platform::DrawContext& dc, int kind, std::uint32_t colour);
  virtual ~YAPlotMarker();
  YAPlotMarker(const YAPlotMarker&) = delete;
  YAPlotMarker& operator=(const YAPlotMarker&) = delete;

  // Half size = n x the device's pixels per inch / 50.
  void SetSize(int n);
  // Marks the point (x, y), logical units.
  void DrawAt(int x, int y);

  int HalfSize() const { return halfSize_; }
  // The cell of the last point: left and top at device pixel (x - h, y - h),
  // right and bottom at (x + h + 1, y + h + 1), in logical units.
  const platform::LogicalRect& Cell() const { return cell_; }

  void FillCircle();

 private:
  using Painter = void (YAPlotMarker::*)();
  static Painter PainterOf(int kind);

  int kind_;
  int halfSize_;
  int basePixels_;
  platform::LogicalRect cell_;
  int centreX_ = 0;
  int centreY_ = 0;
  platform::DrawContext& dc_;
  std::uint32_t colour_;
  platform::Pen oldPen_;
  platform::Brush oldBrush_;
  Painter painter_;
};
