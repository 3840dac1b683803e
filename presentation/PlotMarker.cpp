// Placing, dragging, reading out and drawing the plot marker.
#include "presentation/PlotMarker.h"

#include <algorithm>

#include "platform/core/DrawContext.h"
#include "presentation/RectPlotAxis.h"
#include "presentation/YAPlotTrace.h"

// Keeps a marker at a value on an axis and turns it into a cursor line, boxes on the traces and a
// readout text. The value in position is the master: dragging converts a pixel to it, and layout
// converts it back to pixels, so the marker keeps its value when the plot is resized. UpdateText
// looks up the traces there and stores the text and intersections, which Draw then paints without
// calculating. Setup must come first, because the other methods use the axes unchecked.
void PlotMarker::Setup(int flags, RectPlotAxis* x, RectPlotAxis* y, RectPlotAxis* y2,
                       const platform::Font& labelFont) {
  markerFlags = flags;
  xAxis = x;
  yAxis = y;
  y2Axis = y2;
  font = labelFont;
  intersectionVisible = 0;
}

std::string PlotMarker::SetPosition(double x) {
  // Both areas are taken before anything changes; afterwards the old place could no longer be
  // worked out and the old line would stay on screen.
  const platform::LogicalRect before = CursorArea();
  const platform::LogicalRect readout = ReadoutArea();
  position = xAxis->ClampValue(x);
  placed = 1;
  UpdateText();
  Moved(before, readout);
  return text;
}

void PlotMarker::SetLabelPosition(int x, int y) {
  labelX = x;
  labelY = y;
  // The cursor goes first, since the first placement sets the position that the readout then uses.
  // Unlike SetPosition and DragTo, this invalidates nothing.
  PlaceCursor();
  UpdateText();
}

void PlotMarker::PlaceCursor() {
  // A horizontal cursor is the same walk with the axes' roles exchanged.
  RectPlotAxis* along = Vertical() ? xAxis : yAxis;
  RectPlotAxis* across = Vertical() ? yAxis : xAxis;
  // Remembered before placed is set, because the test at the end still needs to know whether this
  // was the first placement.
  const bool first = !placed;
  if (first) {
    position = along->GetMin();
    placed = 1;
  }
  // The axis range may have changed since the last placement, so a position now outside it is
  // pulled back in.
  position = along->ClampValue(position);
  if (Vertical()) {
    cursorY = across->start;
    cursorX = along->ValueToPixel(position);
  } else {
    cursorX = across->start;
    cursorY = along->ValueToPixel(position);
  }
  handleX = cursorX;
  handleY = cursorY;
  // The intersection gets a starting point on the cursor until a trace lookup supplies a better
  // one. Later placements leave it alone.
  if (first) {
    mainX = cursorX;
    mainY = cursorY;
  }
}

// Only the coordinate along the marker's axis is clamped to the frame; the other one of the handle
// follows the pointer.
void PlotMarker::DragTo(int x, int y) {
  const platform::LogicalRect before = CursorArea();
  const platform::LogicalRect readout = ReadoutArea();
  handleX = x;
  handleY = y;
  if (Vertical()) {
    handleX = xAxis->ClampPixel(x);
    position = xAxis->PixelToValue(handleX);
  } else {
    handleY = yAxis->ClampPixel(y);
    position = yAxis->PixelToValue(handleY);
  }
  UpdateText();
  Moved(before, readout);
}

// A trace drawn as stems has no curve between its points, so it takes the nearest point even when
// interpolation is on. The lookup gets a copy of the position, so it cannot move the marker.
bool PlotMarker::ValueOf(const YAPlotTrace* trace, double* y, int* index) const {
  double x = position;
  const bool interpolate = (markerFlags & kInterpolate) && !trace->drawStems;
  return interpolate ? trace->ValueAtInterpolated(x, *y, *index) : trace->ValueAtNearest(x, *y, *index);
}

std::string PlotMarker::UpdateText() {
  text = xAxis->FormatValueWithUnits(position, 2);
  cursorX = xAxis->ValueToPixel(position);
  if (mainTrace && mainTrace->IsResultValid() && mainTrace->IsMarkerAllowed()) {
    double y = 0;
    int index = indexHint;
    if (ValueOf(mainTrace, &y, &index)) {
      // The index is kept only after a successful lookup, so a miss does not spoil the hint for
      // the next one. The second trace starts from the same hint but does not store its own.
      indexHint = index;
      text += "  " + yAxis->FormatValueWithUnits(y, 4);
      mainY = yAxis->ValueToPixel(y);
    }
    mainX = cursorX;
    // Either end of the axis may be the larger, hence the sorting. An intersection exactly on the
    // frame edge counts as visible.
    const int low = std::min(yAxis->start, yAxis->stop);
    const int high = std::max(yAxis->start, yAxis->stop);
    intersectionVisible = mainY >= low && mainY <= high;
  }
  if (secondTrace) {
    double y = 0;
    int index = indexHint;
    if (ValueOf(secondTrace, &y, &index)) {
      // The second trace may be scaled to the other y axis, so its text and its pixel must both
      // come from the axis chosen here.
      const RectPlotAxis* axis = secondTrace->onY2 ? y2Axis : yAxis;
      text += "  " + axis->FormatValueWithUnits(y, 2);
      secondY = axis->ValueToPixel(y);
    }
    secondX = cursorX;
  }
  // These six blanks count in the text size from which ReadoutArea estimates its width; at a font
  // height of 33 they add 198 units.
  text += "      ";
  return text;
}

void PlotMarker::Draw(platform::DrawContext& dc) const {
  const platform::Pen oldPen = dc.GetPen();
  const platform::Font oldFont = dc.GetFont();
  platform::Pen pen;
  pen.colour = colour;
  pen.width = 1;
  // A vertical marker has a line, boxes and the readout; a horizontal one draws just its line.
  if (Vertical()) {
    if (markerFlags & kLine) {
      pen.style = platform::PenStyle::Dot;
      dc.SetPen(pen);
      dc.MoveTo(cursorX, yAxis->start);
      dc.LineTo(cursorX, yAxis->stop);
    }
    if ((markerFlags & kBoxes) && intersectionVisible) {
      pen.style = platform::PenStyle::Solid;
      dc.SetPen(pen);
      const auto box = [&dc](int x, int y) {
        const double h = kBoxHalfSize;
        // The first corner is repeated as a fifth point, since the polyline does not close itself.
        dc.Polyline({{x - h, y - h}, {x + h, y - h}, {x + h, y + h}, {x - h, y + h}, {x - h, y - h}});
      };
      box(mainX, mainY);
      if (secondTrace) box(secondX, secondY);
    }
    dc.SetFont(font);
    dc.SetTextColour(colour);
    // The top of the readout line stands at the label position, as the layout placed it under the tic labels.
    dc.DrawText(labelX, labelY, text, platform::TextAlign::Left | platform::TextAlign::Top);
  } else if (markerFlags & kLine) {
    pen.style = platform::PenStyle::Dot;
    dc.SetPen(pen);
    dc.MoveTo(xAxis->start, cursorY);
    dc.LineTo(xAxis->stop, cursorY);
  }
  dc.SetPen(oldPen);
  dc.SetFont(oldFont);
}

// Has to cover all that Draw paints apart from the readout, or dragging leaves traces behind. If
// the frame ends at 500 and the second box stands at 540, the area reaches up to 540 plus the
// margin.
platform::LogicalRect PlotMarker::CursorArea() const {
  // The line with room for a pen either side, and the boxes around the intersections.
  const double margin = kBoxHalfSize + 1;
  double bottom = std::min(yAxis->start, yAxis->stop);
  double top = std::max(yAxis->start, yAxis->stop);
  // The boxes are drawn only while the main intersection is in the frame; the second may stand outside it.
  if (intersectionVisible && secondTrace) {
    bottom = std::min<double>(bottom, secondY);
    top = std::max<double>(top, secondY);
  }
  if (!Vertical()) {
    return {static_cast<double>(std::min(xAxis->start, xAxis->stop)) - margin, cursorY - margin,
            static_cast<double>(std::max(xAxis->start, xAxis->stop)) + margin, cursorY + margin};
  }
  return {cursorX - margin, bottom - margin, cursorX + margin, top + margin};
}

platform::LogicalRect PlotMarker::ReadoutArea() const {
  // The readout line from its left end across the frame; a longer text reaches further.
  const double right = std::max<double>(labelX + font.height * static_cast<double>(text.size()),
                                        std::max(xAxis->start, xAxis->stop));
  // The text hangs down from labelY. With labelY at 300 and a font height of 33 the area runs from
  // 250.5 to 301, which leaves room below the letters.
  return {static_cast<double>(labelX), labelY - 1.5 * font.height, right, static_cast<double>(labelY) + 1};
}

void PlotMarker::Moved(const platform::LogicalRect& before, const platform::LogicalRect& readout) {
  if (!invalidate) return;
  invalidate(before);
  invalidate(CursorArea());
  platform::LogicalRect text = ReadoutArea();
  // Only the right edge is merged with the old area: a move changes the text and its length, but
  // not the label position or font that set the other edges. A shorter text therefore still clears
  // the end of the longer one.
  text.right = std::max(text.right, readout.right);
  invalidate(text);
}
