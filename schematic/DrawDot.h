// A filled circle: the junction of schematic wires.
#pragma once

#include <cstdint>
#include <string>

#include "schematic/DrawObject.h"

// Declares a dot whose whole state is a centre, a radius and a colour, movable through a single
// handle. The geometry lives in the fields below, while the bounds used for drawing and dragging
// are derived from it by RecalcBounds.
struct YADrawOptions;

class DrawDot : public DrawObject {
 public:
  // Written at the head of both stored forms, so changing it would alter what saved dots are
  // recognised by.
  static constexpr short kTypeCode = 10;

  // The factory's: centre (0, 0), the rest read.
  DrawDot() { RecalcBounds(); }
  explicit DrawDot(const YADrawOptions& options);
  DrawDot(DrawPoint centre, int radius, std::uint32_t colour);

  int GetTypeCode() const override { return kTypeCode; }
  void Serialize(platform::Archive& ar) override;
  void WriteText(std::ostream& os) const override;
  void ReadText(std::istream& is) override;
  void RecalcBounds() override;
  void Draw(platform::DrawContext& dc, bool erase) override;
  int CreateHandles(YASelectManager* manager, bool newObject) override;
  void SetHandlePosition(int handle, DrawPoint* p) override;
  void DropHandle(int handle, DrawPoint* p, ViewDelegate* view) override;
  // Handle 1: the bounds, as a rectangle.
  void GetHandlePosition(int handle, void* out, int mode) const override;
  void SetPoint(int index, DrawPoint* p) override;
  void MoveBy(DrawSize* d) override;
  int FinishCreation(ViewDelegate*) override { return 1; }
  int ApplyCommand(int code, void* arg) override;
  DrawObject* Clone(bool editCopy) const override;
  std::string Describe(bool withBounds) const override;
  bool CopyStateFrom(const DrawObject& edited, DocDelegate* doc) override;

  DrawPoint centre;
  // In the same logical units as centre; code that sets it directly has to call RecalcBounds
  // afterwards.
  std::int32_t radius = 0;
  std::uint32_t colour = 0;
};
