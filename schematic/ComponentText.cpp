// Placing, measuring, drawing and repainting a component label.
#include "schematic/ComponentText.h"

#include <cmath>
#include <cstdio>

#include "platform/core/DrawContext.h"
#include "schematic/DrawDelegates.h"
#include "schematic/DrawFonts.h"
#include "schematic/SchematicComponent.h"

namespace {

// Keeps a label's anchor point, alignment bits and a cached box in logical coordinates. Setting
// the text or calling Place only clears boundsValid; the box is worked out later, by DrawLabel
// before it draws or by Repaint inside a borrowed client context. Measuring and drawing take their
// font from DrawingFont and read the same alignment bits, so the two must change together or the
// box no longer fits the visible text. Repaint reaches the window through the owner and does
// nothing until Bind has set one.
constexpr platform::Colour kWindowColour = platform::Rgb(255, 255, 255);
constexpr platform::Colour kOutlineColour = platform::Rgb(173, 134, 75);

int Rounded(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

void ComponentText::CopyFrom(const ComponentText& other) {
  text = other.text;
  position = other.position;
  font = other.font;
  alignment = other.alignment;
  colour = other.colour;
  bounds = other.bounds;
  boundsValid = other.boundsValid;
  visible = other.visible;
}

// Font and colour are neither compared nor taken, and the bounds are marked for measuring instead
// of being copied.
bool ComponentText::CopyStateFrom(const ComponentText& other) {
  if (position == other.position && text == other.text && alignment == other.alignment &&
      visible == other.visible)
    return false;
  position = other.position;
  text = other.text;
  alignment = other.alignment;
  visible = other.visible;
  boundsValid = 0;
  return true;
}

void ComponentText::Bind(SchematicComponent* owner, int role) {
  owner_ = owner;
  role_ = role;
}

void ComponentText::SetText(const std::string& newText) {
  text = newText;
  boundsValid = 0;
  // The role number itself travels in the pointer argument, so the receiver has to convert it back
  // and must not dereference it.
  if (owner_)
    owner_->ApplyCommand(SchematicCommand::kLabelChanged, reinterpret_cast<void*>(std::intptr_t{role_}));
}

void ComponentText::Place(DrawPoint p, int placement) {
  position = p;
  boundsValid = 0;
  // Centred wins when both horizontal flags are set. Placement 9 (centred and bottom) is stored as
  // 6 | 8 = 14.
  alignment = (placement & kPlaceCentred) ? kCentred : (placement & kPlaceRight) ? kRight : 0;
  if (placement & kPlaceBottom) {
    alignment |= kBottom;
  } else if ((placement & kPlaceHalfFont) && font) {
    // Without the bottom bit the text hangs below its point, so this shift puts the point at
    // mid-text: y 100 with height 12 becomes 106, and a text 12 high then spans 94 to 106.
    position.y += Rounded(font->height / 2);
  }
}

void ComponentText::SetPosition(DrawPoint p) { MoveBy({p.x - position.x, p.y - position.y}); }

void ComponentText::MoveBy(DrawSize d) {
  position = {position.x + d.cx, position.y + d.cy};
  // A move leaves the size unchanged, so the box is shifted along and boundsValid keeps its value.
  bounds = {bounds.left + d.cx, bounds.top + d.cy, bounds.right + d.cx, bounds.bottom + d.cy};
}

void ComponentText::SetFontRole(int role) { font = DrawFontOfRole(role); }

platform::Font ComponentText::DrawingFont() const { return font ? *font : DefaultGuiFont(); }

// Centred is both horizontal bits, so it is tested first.
void ComponentText::DrawLabel(platform::DrawContext& dc, std::uint32_t drawColour, bool erase) {
  if (!visible) return;
  colour = drawColour;
  if (!boundsValid) MeasureBounds(dc);
  const platform::Font oldFont = dc.GetFont();
  const platform::BackgroundMode oldMode = dc.GetBackgroundMode();
  dc.SetFont(DrawingFont());
  dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  dc.SetTextColour(erase ? kWindowColour : drawColour);
  unsigned align = (alignment & kCentred) == kCentred ? platform::TextAlign::Centre
                   : (alignment & kRight)             ? platform::TextAlign::Right
                                                      : platform::TextAlign::Left;
  align |= (alignment & kBottom) ? platform::TextAlign::Bottom : platform::TextAlign::Top;
  dc.DrawText(position.x, position.y, text, align);
  dc.SetFont(oldFont);
  dc.SetBackgroundMode(oldMode);
}

void ComponentText::MeasureBounds(platform::DrawContext& dc) {
  if (!visible) return;
  if (text.empty()) {
    bounds = DrawRect{position.x, position.y, position.x, position.y};
    boundsValid = 1;
    return;
  }
  const platform::Font oldFont = dc.GetFont();
  dc.SetFont(DrawingFont());
  const platform::LogicalPoint extent = dc.TextExtent(text);
  dc.SetFont(oldFont);
  const int cx = Rounded(extent.x), cy = Rounded(extent.y);
  DrawRect r{position.x, position.y, position.x + cx, position.y + cy};
  int dx = 0;
  // kCentred (6) contains the kRight bit (2), so a bare bit test would take right-aligned text for
  // centred.
  if ((alignment & kCentred) == kCentred)
    dx = cx / 2;
  else if (alignment & kRight)
    dx = cx;
  const int dy = (alignment & kBottom) ? 0 : cy;
  // For position (100, 50) and a text of 40 by 10, centred and bottom gives x 80 to 120 and y 50
  // to 60; right without bottom gives x 60 to 100 and y 40 to 50.
  bounds = DrawRect{r.left - dx, r.top - dy, r.right - dx, r.bottom - dy}.Normalised();
  boundsValid = 1;
}

// Drawing goes through the window's repaint: the old area is wiped and the
// label measured again so that a longer text is not cut off.
void ComponentText::Repaint() {
  if (!visible || !owner_) return;
  ViewDelegate* view = owner_->view;
  if (!view || !view->CanEditObjects()) return;
  // A copy, because LogicalToDevice converts in place and bounds must stay logical.
  DrawRect old = bounds;
  view->LogicalToDevice(old);
  view->InvalidateRect(&old, true);
  // Measured even if the bounds are still valid. When the window has no context to give, only the
  // old area is repainted.
  if (view->WithClientContext([this](platform::DrawContext& dc) { MeasureBounds(dc); })) {
    DrawRect now = bounds;
    view->LogicalToDevice(now);
    view->InvalidateRect(&now, true);
  }
}

void ComponentText::DrawOutline(platform::DrawContext& dc, DrawPoint anchor) const {
  if (!visible) return;
  const platform::Pen oldPen = dc.GetPen();
  const platform::Brush oldBrush = dc.GetBrush();
  dc.SetPen(platform::Pen{kOutlineColour, 0, platform::PenStyle::Dot});
  dc.SetBrush(platform::Brush{0, true});
  dc.Rectangle(platform::LogicalRect{static_cast<double>(bounds.left), static_cast<double>(bounds.top),
                                     static_cast<double>(bounds.right), static_cast<double>(bounds.bottom)});
  dc.MoveTo(anchor.x, anchor.y);
  dc.LineTo(position.x, position.y);
  dc.SetPen(oldPen);
  dc.SetBrush(oldBrush);
}

std::string ComponentText::Describe() const {
  char head[96];
  // Only the numbers pass through the fixed buffers; the text is joined as a string, so a long
  // label is not cut.
  std::snprintf(head, sizeof head, "  B(%d, %d, %d, %d) CptText: \"", bounds.left, bounds.top, bounds.right,
                bounds.bottom);
  char tail[96];
  std::snprintf(tail, sizeof tail, "\" at (%d, %d)%s%s\n", position.x, position.y,
                boundsValid ? " Bounds_Valid " : " Bounds_Invalid ", visible ? " Visible " : " Invisible ");
  return head + text + tail;
}
