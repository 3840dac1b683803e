// Measuring, drawing, handles and the two stored forms of the icon.
#include "schematic/YADrawIcon.h"

#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>
#include <utility>

#include "platform/core/Archive.h"
#include "platform/core/DrawContext.h"
#include "schematic/DrawDelegates.h"
#include "schematic/DrawTextStream.h"
#include "schematic/SelectHandle.h"
#include "schematic/SheetRange.h"
#include "schematic/YASelectManager.h"

namespace {

// Paints one image of a strip that an installed callback supplies, at a size fixed in device
// pixels. Its logical bounds therefore depend on the drawing context, and kUnmeasured marks them
// as not yet known. Draw measures when it finds the flag set, and both reading paths set it again.
// The callback sits in one static slot shared by the icons; while it is empty, nothing is painted.
YADrawIcon::ImageSource& Source() {
  static YADrawIcon::ImageSource source;
  return source;
}

}  // namespace

YADrawIcon::ImageSource YADrawIcon::SetImageSource(ImageSource source) {
  // Hands back the previous source, so a caller can install it again later.
  return std::exchange(Source(), std::move(source));
}

const platform::Bitmap* YADrawIcon::Image(int index) {
  const ImageSource& source = Source();
  return source ? source(index) : nullptr;
}

void YADrawIcon::UpdateBounds(platform::DrawContext& dc) {
  // At 2.5 logical units per pixel, 16 pixels give a width of 40. Each axis has its own factor.
  const int width = static_cast<int>(std::lround(kImageSize * dc.UnitsPerPixel()));
  const int height = static_cast<int>(std::lround(kImageSize * dc.UnitsPerPixelY()));
  // With y growing upward, the lower edge has the smaller y and is the one stored as top.
  bounds = DrawRect{anchor.x, anchor.y - height, anchor.x + width, anchor.y};
  flags &= ~kUnmeasured;
}

void YADrawIcon::Draw(platform::DrawContext& dc, bool erase) {
  if (flags & kUnmeasured) UpdateBounds(dc);
  const platform::LogicalRect area{static_cast<double>(bounds.left), static_cast<double>(bounds.top),
                                   static_cast<double>(bounds.right), static_cast<double>(bounds.bottom)};
  if (erase) {
    dc.FillRect(area, platform::Rgb(255, 255, 255));
    return;
  }
  const platform::Bitmap* image = Image(imageIndex);
  if (image && !image->Empty()) dc.DrawBitmap(*image, area);
}

// The whole image is the handle, with no mark of its own.
int YADrawIcon::CreateHandles(YASelectManager* manager, bool) {
  if (manager) manager->AddHandle(new RectangularHandle(*manager, this, 1, 0x17, SelectHandle::kNoCursor));
  return 1;
}

// Here out must point to a DrawRect, not a DrawPoint, because the handle is an area.
void YADrawIcon::GetHandlePosition(int handle, void* out, int) const {
  if (handle == 1 && out)
    *static_cast<DrawRect*>(out) = DrawRect{anchor.x, anchor.y, bounds.right, bounds.top};
}

int YADrawIcon::EditProperties(ViewDelegate*) {
  imageIndex = 0;
  return 1;
}

int YADrawIcon::OnRightClick(DrawPoint*, ViewDelegate& view) {
  EditProperties(&view);
  view.InvalidateAll();
  return 1;
}

DrawObject* YADrawIcon::Clone(bool) const { return new YADrawIcon(*this); }

std::string YADrawIcon::Describe(bool withBounds) const {
  char text[80];
  std::snprintf(text, sizeof text, "YADrawIcon at (%d, %d)  ID = %d\n", anchor.x, anchor.y, imageIndex);
  return (withBounds ? BoundsPrefix() : std::string()) + text;
}

// A changed icon marks its document modified, as every other kind does.
bool YADrawIcon::CopyStateFrom(const DrawObject& edited, DocDelegate* doc) {
  const auto* other = dynamic_cast<const YADrawIcon*>(&edited);
  if (!other) return false;
  const bool changed = anchor != other->anchor || imageIndex != other->imageIndex ||
                       bounds != other->bounds || name != other->name;
  if (!changed) return false;
  anchor = other->anchor;
  imageIndex = other->imageIndex;
  bounds = other->bounds;
  name = other->name;
  if (doc) doc->SetModified();
  return true;
}

void YADrawIcon::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    // Loading starts at the version, so this code must already have been consumed when Serialize
    // is called to read.
    ar.WriteInt16(kTypeCode);
    ar.WriteInt16(kVersion);
    ar.WriteInt32(flags);
    ar.WriteInt32(anchor.x);
    ar.WriteInt32(anchor.y);
    ar.WriteInt32(imageIndex);
    ar.WriteString(name);
    return;
  }
  const int version = ar.ReadInt16();
  if (version != kVersion) ar.Fail("icon record of an unknown version");
  flags = ar.ReadInt32();
  anchor = ReadSheetPoint(ar, "icon anchor");
  imageIndex = ar.ReadInt32();
  name = ar.ReadString();
  bounds = DrawRect{};
  // Has to follow the reading of flags, since the icon may have been stored as measured while its
  // bounds are not in the record.
  flags |= kUnmeasured;
}

void YADrawIcon::WriteText(std::ostream& os) const {
  os << '{' << kTypeCode << ' ' << flags << ' ';
  WriteTextPoint(os, anchor);
  os << imageIndex << ' ';
  WriteTextString(os, name);
  os << '}';
}

// Starts at flags: the brace and type code that WriteText puts first must already have been taken
// from the stream.
void YADrawIcon::ReadText(std::istream& is) {
  is >> flags;
  anchor = ReadTextPoint(is);
  is >> imageIndex;
  name = ReadTextString(is);
  ExpectTextBrace(is, '}', "YADrawIcon");
  bounds = DrawRect{};
  flags |= kUnmeasured;
}
