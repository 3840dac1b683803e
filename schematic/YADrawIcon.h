// A 16-pixel image of the shared icon strip anchored at a point.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/DrawTypes.h"
#include "schematic/YADrawAnchored.h"

class YADrawIcon : public YADrawAnchored {
 public:
  static constexpr short kTypeCode = 17;
  static constexpr std::int16_t kVersion = 1;
  static constexpr std::int32_t kUnmeasured = 0x8000;
  static constexpr int kImageSize = 16;  // device pixels
  // The strip's mask colour: pixels of this colour are not drawn.
  static constexpr std::uint32_t kMaskColour = 0xABD3E8;

  // The image of an index in the shared strip, or null for none; the desktop
  // layer installs the strip it loads.
  using ImageSource = std::function<const platform::Bitmap*(int index)>;
  static ImageSource SetImageSource(ImageSource source);
  static const platform::Bitmap* Image(int index);

  // Anchor (0, 0), image 0, not yet measured.
  YADrawIcon() = default;

  int GetTypeCode() const override { return kTypeCode; }
  void Serialize(platform::Archive& ar) override;
  void WriteText(std::ostream& os) const override;
  void ReadText(std::istream& is) override;
  bool HasValidBounds() const override { return (flags & kUnmeasured) == 0; }
  // Sixteen device pixels right of and below the anchor, in logical units.
  void UpdateBounds(platform::DrawContext& dc) override;
  void Draw(platform::DrawContext& dc, bool erase) override;
  int CreateHandles(YASelectManager* manager, bool newObject) override;
  // Handle 1: the rectangle anchor x, anchor y, bounds right, bounds top.
  void GetHandlePosition(int handle, void* out, int mode) const override;
  // No dialog: the first image of the strip.
  int EditProperties(ViewDelegate*) override;
  int OnRightClick(DrawPoint* p, ViewDelegate& view) override;
  DrawObject* Clone(bool editCopy) const override;
  std::string Describe(bool withBounds) const override;
  bool CopyStateFrom(const DrawObject& edited, DocDelegate* doc) override;

  std::string name;  // stored, never shown
  std::int32_t imageIndex = 0;
  std::int32_t flags = kUnmeasured;
};
