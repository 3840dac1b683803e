// A straight line with optional arrowheads at its ends and middle, conditional visibility and width.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/Line2d.h"
#include "platform/core/DrawTypes.h"
#include "schematic/DrawObject.h"

struct YADrawOptions;

class DrawLine : public DrawObject {
 public:
  static constexpr short kTypeCode = 1;
  static constexpr std::int32_t kVersion = 2;
  // The version marker in place of the first point: 0x40000000 plus the version, then its negation.
  static constexpr std::uint32_t kVersionBase = 0x40000000u;

  // Bits of flags above the pen width (low 16 bits). "First" and "second"
  // end are the ends ordered by x, then y, whichever point is the start.
  static constexpr std::int32_t kArrowFirst = 0x10000;
  static constexpr std::int32_t kArrowSecond = 0x20000;
  static constexpr std::int32_t kArrowMiddle = 0x40000;
  static constexpr std::int32_t kArrowMiddleBack = 0x80000;
  static constexpr std::int32_t kLargeArrows = 0x100000;
  static constexpr std::int32_t kHidden = 0x200000;
  static constexpr std::int32_t kWide = 0x400000;  // the pen six times as wide
  static constexpr std::int32_t kArrowBits = 0x1F0000;

  // What the line's properties dialog is given and gives back: pen style
  // (0 solid, 1 dash, 2 dot), the flag word, colour and control string.
  struct Properties {
    int penStyle = 0;
    std::int32_t flags = 1;
    std::uint32_t colour = 0;
    std::string control;
  };
  using PropertiesDialog = std::function<bool(Properties&)>;
  static PropertiesDialog SetPropertiesDialog(PropertiesDialog dialog);

  // The factory's: both points (0, 0).
  DrawLine();
  explicit DrawLine(const YADrawOptions& options);
  DrawLine(DrawPoint start, DrawPoint end, std::int32_t flags, int penStyle, std::uint32_t colour);

  int GetTypeCode() const override { return kTypeCode; }
  void Serialize(platform::Archive& ar) override;
  void WriteText(std::ostream& os) const override;
  void ReadText(std::istream& is) override;
  void RecalcBounds() override;
  void Draw(platform::DrawContext& dc, bool erase) override;
  bool HitTest(DrawPoint p, int tolerance) const override;
  bool IsInsideRect(const DrawRect& r) const override;
  int CreateHandles(YASelectManager* manager, bool newObject) override;
  void SetHandlePosition(int handle, DrawPoint* p) override;
  void DropHandle(int handle, DrawPoint* p, ViewDelegate* view) override;
  void GetHandlePosition(int handle, void* out, int mode) const override;
  void SetPoint(int index, DrawPoint* p) override;
  void MoveBy(DrawSize* d) override;
  int FinishCreation(ViewDelegate*) override { return 1; }
  int EditProperties(ViewDelegate* view) override;
  int OnRightClick(DrawPoint* p, ViewDelegate& view) override;
  void InvertColours() override { colour ^= 0xFF00FFu; }
  int ApplyCommand(int code, void* arg) override;
  DrawObject* Clone(bool editCopy) const override;
  std::string Describe(bool withBounds) const override;
  bool CopyStateFrom(const DrawObject& edited, DocDelegate* doc) override;

  bool IsHidden() const { return (flags & kHidden) != 0; }
  // The width drawn: the low 16 bits, six times over when wide.
  int DrawnWidth() const;
  // The corners of each arrowhead the flags ask for, tip first; none for a
  // line whose ends coincide, which has no direction.
  std::vector<std::vector<platform::LogicalPoint>> Arrowheads() const;

  DrawPoint start;
  DrawPoint end;
  std::int32_t flags = 1;
  std::uint32_t colour = 0;
  std::int32_t penStyle = 0;
  Line2d segment;
  std::string control;
};
