// PlotMarker: the plot's vertical cursor with its readout of the first two traces, and the areas a move
// repaints.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/DrawTypes.h"

class RectPlotAxis;
class YAPlotTrace;

namespace platform {
class DrawContext;
}

// Drawn plainly over the plot: a move repaints the area the cursor left, the
// area it went to and the readout line, each handed to `invalidate` (the
// plot's view), instead of drawing over itself.
class PlotMarker {
 public:
  // Bits of markerFlags.
  static constexpr int kVertical = 0x1;
  static constexpr int kHorizontal = 0x2;
  static constexpr int kLine = 0x4;
  static constexpr int kBoxes = 0x8;
  static constexpr int kInterpolate = 0x10;
  static constexpr int kBoxHalfSize = 3;

  PlotMarker() = default;
  virtual ~PlotMarker() = default;

  void Setup(int flags, RectPlotAxis* x, RectPlotAxis* y, RectPlotAxis* y2, const platform::Font& labelFont);
  void SetMainTrace(YAPlotTrace* trace) { mainTrace = trace; }
  void SetSecondTrace(YAPlotTrace* trace) { secondTrace = trace; }
  // Clamped to the X axis limits; answers the new readout.
  std::string SetPosition(double x);
  void SetLabelPosition(int x, int y);
  // The drag handle is made: the cursor goes to its place.
  void PlaceCursor();
  // The handle is dragged to the point (logical units).
  void DragTo(int x, int y);
  std::string UpdateText();
  void Draw(platform::DrawContext& dc) const;

  // What the cursor covers now: its line and the intersection boxes; and the readout line.
  platform::LogicalRect CursorArea() const;
  platform::LogicalRect ReadoutArea() const;

  std::function<void(const platform::LogicalRect&)> invalidate;

  int placed = 0;
  int indexHint = 0;
  double position = 0;
  int intersectionVisible = 0;
  int markerFlags = 0;
  std::uint32_t colour = 0x000080;  // (128, 0, 0) as 0x00BBGGRR
  int cursorX = 0;
  int cursorY = 0;
  int handleX = 0;
  int handleY = 0;
  int mainX = 0;
  int mainY = 0;
  int secondX = 0;
  int secondY = 0;
  YAPlotTrace* mainTrace = nullptr;    // not owned
  YAPlotTrace* secondTrace = nullptr;  // not owned
  RectPlotAxis* xAxis = nullptr;
  RectPlotAxis* yAxis = nullptr;
  RectPlotAxis* y2Axis = nullptr;
  int labelX = 0;
  int labelY = 0;
  platform::Font font;
  std::string text;

 private:
  bool Vertical() const { return (markerFlags & kVertical) != 0; }
  bool ValueOf(const YAPlotTrace* trace, double* y, int* index) const;
  void Moved(const platform::LogicalRect& before, const platform::LogicalRect& readout);
};
