// Bounds, handle, drawing and the two stored forms of the dot.
#include "schematic/DrawDot.h"

#include <cstdio>
#include <istream>
#include <ostream>

#include "platform/core/Archive.h"
#include "platform/core/DrawContext.h"
#include "schematic/DrawDelegates.h"
#include "schematic/DrawTextStream.h"
#include "schematic/SelectHandle.h"
#include "schematic/SheetRange.h"
#include "schematic/YADrawOptions.h"
#include "schematic/YASelectManager.h"

// Keeps a dot as centre, radius and colour, and derives its bounds from the first two. Drawing,
// the handle and dragging all read those bounds, so they depend on RecalcBounds having run after a
// change of centre or radius. The binary and the text form both store the type code first, then
// centre, radius and colour, and the readers start after the code.
DrawDot::DrawDot(const YADrawOptions& options) : radius(options.dotRadius), colour(options.lineColour) {
  RecalcBounds();
}

DrawDot::DrawDot(DrawPoint c, int r, std::uint32_t dotColour) : centre(c), radius(r), colour(dotColour) {
  RecalcBounds();
}

void DrawDot::RecalcBounds() {
  // Centre (10, 20) with radius 3 gives a box from (7, 17) to (13, 23) before any widening.
  DrawRect r =
      DrawRect{centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius}.Normalised();
  bounds = r.WidenedWhereThin();
}

void DrawDot::Draw(platform::DrawContext& dc, bool erase) {
  const platform::Colour c = erase ? platform::Rgb(255, 255, 255) : colour;
  const platform::Brush oldBrush = dc.GetBrush();
  dc.SetPen(platform::Pen{c, 1, platform::PenStyle::Solid});
  dc.SetBrush(platform::Brush{c, false});
  dc.Ellipse(platform::LogicalRect{static_cast<double>(bounds.left), static_cast<double>(bounds.top),
                                   static_cast<double>(bounds.right), static_cast<double>(bounds.bottom)});
  dc.SetBrush(oldBrush);
}

// The whole dot is its handle, with no mark of its own.
int DrawDot::CreateHandles(YASelectManager* manager, bool) {
  // The number 1 is the one that SetHandlePosition and GetHandlePosition answer to; they ignore
  // other handles.
  if (manager) manager->AddHandle(new RectangularHandle(*manager, this, 1, 0x13, SelectHandle::kMove));
  return 1;
}

// The handle's point is the corner of the bounds it was given, so the dot
// follows the mouse without jumping by its radius.
void DrawDot::SetHandlePosition(int handle, DrawPoint* p) {
  if (handle != 1 || !p) return;
  // The offset from corner to centre is kept. With centre (10, 20) and bounds starting at (7, 17),
  // a point of (30, 40) moves the centre to (33, 43). Repeating the call with the same point
  // changes nothing.
  centre = {p->x + centre.x - bounds.left, p->y + centre.y - bounds.top};
  RecalcBounds();
}

void DrawDot::DropHandle(int handle, DrawPoint* p, ViewDelegate*) { SetHandlePosition(handle, p); }

void DrawDot::GetHandlePosition(int handle, void* out, int) const {
  if (handle == 1 && out) *static_cast<DrawRect*>(out) = bounds;
}

void DrawDot::SetPoint(int index, DrawPoint* p) {
  // Here the point is the centre itself, not the corner of the bounds that SetHandlePosition
  // takes.
  if (index == 1 && p) centre = *p;
}

void DrawDot::MoveBy(DrawSize* d) {
  if (!d) return;
  centre = {centre.x + d->cx, centre.y + d->cy};
  RecalcBounds();
}

int DrawDot::ApplyCommand(int code, void* arg) {
  if (code == DrawCommand::kTakeColour && arg) colour = static_cast<const YADrawOptions*>(arg)->lineColour;
  return 0;
}

DrawObject* DrawDot::Clone(bool) const { return new DrawDot(*this); }

std::string DrawDot::Describe(bool withBounds) const {
  char text[96];
  std::snprintf(text, sizeof text, "DrawDot at (%d, %d) rad %d\n", centre.x, centre.y, radius);
  return (withBounds ? BoundsPrefix() : std::string()) + text;
}

bool DrawDot::CopyStateFrom(const DrawObject& edited, DocDelegate* doc) {
  const auto* other = dynamic_cast<const DrawDot*>(&edited);
  if (!other) return false;
  // Equal state returns early, so an edit that changed nothing does not mark the document as
  // modified.
  if (centre == other->centre && radius == other->radius && colour == other->colour) return false;
  centre = other->centre;
  radius = other->radius;
  colour = other->colour;
  if (doc) doc->SetModified();
  RecalcBounds();
  return true;
}

void DrawDot::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kTypeCode);
    ar.WriteInt32(centre.x);
    ar.WriteInt32(centre.y);
    ar.WriteInt32(radius);
    ar.WriteUInt32(colour);
    return;
  }
  // The type code must already have been consumed by the caller, since storing writes it but
  // loading begins at the centre.
  centre = ReadSheetPoint(ar, "dot centre");
  radius = ReadSheetCoordinate(ar, "dot radius");
  colour = ar.ReadUInt32();
  RecalcBounds();
}

void DrawDot::WriteText(std::ostream& os) const {
  os << '{' << kTypeCode << ' ';
  WriteTextPoint(os, centre);
  os << radius << ' ' << colour << ' ' << '}';
}

void DrawDot::ReadText(std::istream& is) {
  centre = ReadTextPoint(is);
  // Read into a wider type so that a number too large for an int still reaches the range check.
  long long r = 0;
  if (is >> r) radius = CheckSheetCoordinate(r, "dot radius");
  is >> colour;
  ExpectTextBrace(is, '}', "Polyline");
  RecalcBounds();
}
