// The selection handle that drags a plot's marker along its X axis.
#pragma once

#include "schematic/SelectHandle.h"

class PlotMarker;

class PlotMarkerHandle : public SelectHandle {
 public:
  // Made for a plot object's marker handle code; the marker goes to its place at once.
  PlotMarkerHandle(PlotMarker& marker, DrawObject* object, YASelectManager& manager, int code, int flags,
                   int cursor);

  void UpdatePosition() override;
  int HitTest(DrawPoint p) const override;
  // A grey triangle hanging below the handle point, sized in device pixels.
  // The marker itself is drawn by its plot, which repaints where it moves.
  void DrawMark(const platform::DrawContext& dc, HandleMarks& marks) override;

  PlotMarker& marker;
  DrawSize pick;
  DrawRect area;
};
