// Point symbols on plots: one marker per shape, colour and context, placed at one point after another.
#pragma once

#include <cstdint>

#include "platform/core/DrawTypes.h"

namespace platform {
class DrawContext;
}

// Sets its pen and brush on the context for its whole life and puts the
// previous ones back when it goes. Shapes are drawn by a painter chosen from a
// table by kind once, when the marker is made; a kind outside 0 to 8 has no
// painter and marks nothing. A painter only draws with what the marker set.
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

  // The painters, by shape code: 0 to 5 outlines and strokes, 6 to 8 filled.
  // The triangles stand on the cell's upper edge with the apex at the middle
  // of its lower edge, so they point down on the device in any mapping.
  void DrawSquare();    // 0: the cell widened by one unit at right and bottom
  void DrawTriangle();  // 1
  void DrawCircle();    // 2
  void DrawPlus();      // 3
  void DrawCross();     // 4
  void DrawStar();      // 5: the cross, then the plus
  void FillSquare();    // 6: the cell exactly, no outline
  void FillTriangle();  // 7: one closed figure of its own, filled, not stroked
  void FillCircle();    // 8: the call of 2; the solid brush fills it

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
