// An open chain of vertices, drawn point by point with the mouse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "schematic/DrawObject.h"

struct YADrawOptions;

class DrawPolyLine : public DrawObject {
 public:
  static constexpr short kTypeCode = 2;

  // The factory's: no vertices until the record is read.
  DrawPolyLine() = default;
  // A new chain: capacity for 10 vertices, one at (0, 0) in use.
  explicit DrawPolyLine(const YADrawOptions& options);

  int GetTypeCode() const override { return kTypeCode; }
  void Serialize(platform::Archive& ar) override;
  void WriteText(std::ostream& os) const override;
  void ReadText(std::istream& is) override;
  void RecalcBounds() override;
  void Draw(platform::DrawContext& dc, bool erase) override;
  bool IsInsideRect(const DrawRect& r) const override;
  int CreateHandles(YASelectManager* manager, bool newObject) override;
  // Index -1 moves every vertex by the point's offset from vertex 0.
  void SetHandlePosition(int handle, DrawPoint* p) override;
  void DropHandle(int handle, DrawPoint* p, ViewDelegate* view) override;
  void GetHandlePosition(int handle, void* out, int mode) const override;
  void SetPoint(int index, DrawPoint* p) override;
  void MoveBy(DrawSize* d) override;
  // A vertex that follows the mouse until the next click.
  SelectHandle* AddPoint(YASelectManager& manager) override;
  // Drops the vertex that followed the mouse; 2 (discard) with fewer than two left, else 5.
  int FinishCreation(ViewDelegate*) override;
  DrawObject* Clone(bool editCopy) const override;
  std::string Describe(bool withBounds) const override;
  bool CopyStateFrom(const DrawObject& edited, DocDelegate* doc) override;

  std::vector<DrawPoint> vertices;  // its size is the capacity
  std::int32_t pointCount = 0;      // in use, from the front
  std::int32_t penWidth = 1;
  std::uint32_t colour = 0;
  std::int32_t penStyle = 0;

 private:
  bool ValidIndex(int index) const { return index >= 0 && index < pointCount; }
};
