// A drawing object placed by one anchor point whose single handle moves it whole; texts and icons share it.
#pragma once

#include "platform/core/DrawTypes.h"
#include "schematic/DrawObject.h"

class YADrawAnchored : public DrawObject {
 public:
  // A thin black frame round the bounds.
  void DrawOutline(platform::DrawContext& dc) override;
  // Handle 1 carries the anchor to the point, the bounds along with it.
  void SetHandlePosition(int handle, DrawPoint* p) override;
  void DropHandle(int handle, DrawPoint* p, ViewDelegate* view) override;
  void SetPoint(int index, DrawPoint* p) override;
  void MoveBy(DrawSize* d) override;
  // Placed once its properties are accepted, else dropped.
  int FinishCreation(ViewDelegate* view) override;

  DrawPoint anchor;
};
