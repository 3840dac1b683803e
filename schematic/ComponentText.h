// A schematic component's designator or value label: a text view of an editable value drawn beside the
// symbol.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "dataflow/ELStringView.h"
#include "platform/core/DrawTypes.h"
#include "schematic/DrawGeometry.h"

class SchematicComponent;

namespace platform {
class DrawContext;
}

class ComponentText : public ELStringView {
 public:
  // Alignment bits as stored.
  static constexpr std::int32_t kRight = 2;
  static constexpr std::int32_t kCentred = 6;
  static constexpr std::int32_t kBottom = 8;
  // Placement flags of Place.
  static constexpr int kPlaceCentred = 1;
  static constexpr int kPlaceRight = 2;
  static constexpr int kPlaceHalfFont = 4;
  static constexpr int kPlaceBottom = 8;

  ComponentText() = default;
  // Every field but owner and role.
  void CopyFrom(const ComponentText& other);
  // Takes position, text, alignment and visibility; true when any differed.
  bool CopyStateFrom(const ComponentText& other);

  void Bind(SchematicComponent* owner, int role);
  SchematicComponent* Owner() const { return owner_; }
  int Role() const { return role_; }

  // The label outlives any list that shows its value.
  int IsReleasedWithCells() override { return 0; }
  // Stores the text, forgets the measured bounds and tells the owner.
  void SetText(const std::string& text) override;
  void GetText(std::string* out) override { *out = text; }
  void Redraw() override { Repaint(); }

  void Place(DrawPoint p, int placement);
  void SetPosition(DrawPoint p);
  void MoveBy(DrawSize d);
  void SetFontRole(int role);
  platform::Font DrawingFont() const;
  void DrawLabel(platform::DrawContext& dc, std::uint32_t colour, bool erase);
  void MeasureBounds(platform::DrawContext& dc);
  // The label's old area and its new one repainted through the owner's view.
  void Repaint();
  // Dotted around the bounds, and a leader from the component's anchor.
  void DrawOutline(platform::DrawContext& dc, DrawPoint componentAnchor) const;
  std::string Describe() const;
  // Text with visible set: what the dialog's check box and the handles go by.
  bool Shown() const { return visible && !text.empty(); }

  std::string text;
  DrawPoint position;
  std::optional<platform::Font> font;  // none: the default GUI font
  std::int32_t alignment = kBottom;
  std::uint32_t colour = 0;
  DrawRect bounds;
  std::uint8_t boundsValid = 0;
  std::int32_t visible = 1;

 private:
  SchematicComponent* owner_ = nullptr;
  int role_ = -1;
};
