// Bounds, distance hit test, arrowheads, handles, commands and the two stored forms of the line.
#include "schematic/DrawLine.h"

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
#include "schematic/YADrawOptions.h"
#include "schematic/YASelectManager.h"

namespace {

// Draws, edits, hit-tests and stores a straight line whose flags word packs the pen width into its
// low 16 bits and the arrow, hidden and wide marks above them. The bounds and segment are derived
// from start and end, so RecalcBounds has to follow a move of either end before HitTest answers
// for the new place; SetHandlePosition and SetPoint leave that call to others. Draw gets its
// triangles from Arrowheads, which works them out afresh from the ends and flags. One properties
// dialog, held in a function-local static, is shared by the lines, and EditProperties copies its
// answer back.
DrawLine::PropertiesDialog& TheDialog() {
  static DrawLine::PropertiesDialog dialog;
  return dialog;
}

// Any number other than 1 or 2 draws solid, which also covers an odd style from a stored record,
// since loading does not check the range.
platform::PenStyle PenOf(int style) {
  return style == 1   ? platform::PenStyle::Dash
         : style == 2 ? platform::PenStyle::Dot
                      : platform::PenStyle::Solid;
}

// Halves go up towards positive infinity, unlike std::round: 12.5 gives 13 and -12.5 gives -12.
double Round(double v) { return std::floor(v + 0.5); }

// The three corners of an arrowhead of length l and half-width w pointing along (ux, uy) from (x, y).
std::vector<platform::LogicalPoint> Head(double x, double y, double ux, double uy, double l, double w) {
  return {{x, y},
          {x + Round(l * ux - w * uy), y + Round(l * uy + w * ux)},
          {x + Round(l * ux + w * uy), y + Round(l * uy - w * ux)}};
}

}  // namespace

// Hands back the dialog that was set before, so a caller can put it back later. An empty function
// turns editing off, because EditProperties then returns 0.
DrawLine::PropertiesDialog DrawLine::SetPropertiesDialog(PropertiesDialog dialog) {
  return std::exchange(TheDialog(), std::move(dialog));
}

DrawLine::DrawLine() { RecalcBounds(); }

// The pen width becomes the whole flags word, so the new line has no arrowheads and is neither
// hidden nor wide as long as the width fits in 16 bits.
DrawLine::DrawLine(const YADrawOptions& options)
    : flags(options.penWidth), colour(options.lineColour), penStyle(options.penStyle) {
  RecalcBounds();
}

DrawLine::DrawLine(DrawPoint s, DrawPoint e, std::int32_t lineFlags, int style, std::uint32_t lineColour)
    : start(s), end(e), flags(lineFlags), colour(lineColour), penStyle(style) {
  RecalcBounds();
}

void DrawLine::RecalcBounds() {
  segment.SetThroughPoints(start, end);
  bounds = DrawRect{start.x, start.y, end.x, end.y}.Normalised();
  // A level or upright line would have bounds without height or width, and HitTest rejects points
  // outside the bounds. A line from (10, 20) to (50, 20) gets top 15 and bottom 25, which leaves
  // room to click beside it.
  if (bounds.Width() < 5) {
    bounds.left -= 5;
    bounds.right += 5;
  }
  if (bounds.Height() < 5) {
    bounds.top -= 5;
    bounds.bottom += 5;
  }
}

int DrawLine::DrawnWidth() const { return (flags & 0xFFFF) * ((flags & kWide) ? 6 : 1); }

std::vector<std::vector<platform::LogicalPoint>> DrawLine::Arrowheads() const {
  std::vector<std::vector<platform::LogicalPoint>> heads;
  // Coinciding ends must leave here, as the length below would be 0 and the division by it would
  // give no direction.
  if ((flags & (kArrowFirst | kArrowSecond | kArrowMiddle | kArrowMiddleBack)) == 0 || start == end)
    return heads;
  // Orders the ends by position, so an arrow at the first end stays on the left however the line
  // was drawn. For a line from (50, 0) to (10, 0) the first end is (10, 0); with equal x the
  // smaller y comes first.
  const bool startFirst = start.x < end.x || (start.x == end.x && start.y < end.y);
  const DrawPoint first = startFirst ? start : end;
  const DrawPoint second = startFirst ? end : start;
  const float dx = static_cast<float>(second.x - first.x);
  const float dy = static_cast<float>(second.y - first.y);
  const float length = std::sqrt(dx * dx + dy * dy);
  const double ux = dx / length, uy = dy / length;
  const bool large = (flags & kLargeArrows) != 0;
  // Both sizes are negative so that the barbs fall behind the tip. For a line from (0, 0) to (100,
  // 0) the small arrow at the second end has its tip at (100, 0) and its barbs at (75, -7) and
  // (75, 7). The first end passes the reversed direction, which puts its barbs at x = 25.
  const double l = large ? -40 : -25;
  const double w = large ? -11 : -7;
  if (flags & kArrowFirst) heads.push_back(Head(first.x, first.y, -ux, -uy, l, w));
  if (flags & kArrowSecond) heads.push_back(Head(second.x, second.y, ux, uy, l, w));
  // The sums are integers, so the halves drop their fraction before they become doubles: ends at x
  // 0 and 5 give 2.
  const double mx = (first.x + second.x) / 2, my = (first.y + second.y) / 2;
  for (const double dir : {1.0, -1.0}) {
    if (!(flags & (dir > 0 ? kArrowMiddle : kArrowMiddleBack))) continue;
    const double vx = dir * ux, vy = dir * uy;
    std::vector<platform::LogicalPoint> h = Head(mx, my, vx, vy, l / 2, w);
    // Head puts the tip on the midpoint with barbs half a length behind; moving the tip half a
    // length ahead centres the arrow. On the line from (0, 0) to (100, 0) the small forward arrow
    // has barbs at x = 38 and its tip at x = 63.
    h[0] = {mx + Round(-l / 2 * vx), my + Round(-l / 2 * vy)};
    heads.push_back(h);
  }
  return heads;
}

void DrawLine::Draw(platform::DrawContext& dc, bool erase) {
  if (IsHidden()) return;
  const platform::Colour c = erase ? platform::Rgb(255, 255, 255) : colour;
  dc.SetPen(platform::Pen{c, static_cast<double>(DrawnWidth()), PenOf(penStyle)});
  dc.MoveTo(start.x, start.y);
  dc.LineTo(end.x, end.y);
  // With nothing but a pen width in flags there can be no arrowhead, so the plain line skips the
  // work. A wide line without arrows passes this test and leaves at the empty list instead.
  if ((flags & ~0xFFFF) == 0) return;
  const std::vector<std::vector<platform::LogicalPoint>> heads = Arrowheads();
  if (heads.empty()) return;
  const platform::Brush oldBrush = dc.GetBrush();
  dc.SetBrush(platform::Brush{c, false});
  for (const auto& h : heads) dc.Polygon(h);
  // The brush is put back for whatever is drawn next; the pen stays as this line set it.
  dc.SetBrush(oldBrush);
}

bool DrawLine::HitTest(DrawPoint p, int tolerance) const {
  // The bounds test comes first and also limits the reach: a point within the distance but outside
  // the bounds is no hit.
  return !IsHidden() && bounds.Contains(p) && segment.Distance(p) < tolerance + 5;
}

bool DrawLine::IsInsideRect(const DrawRect& r) const {
  const DrawRect n = r.Normalised();
  // Tests the ends themselves and not the bounds, which RecalcBounds may have widened by 5; a
  // level line close to the edge of r still counts as inside.
  return n.Contains(start) && n.Contains(end);
}

int DrawLine::CreateHandles(YASelectManager* manager, bool newObject) {
  if (!manager) return 1;
  manager->AddHandle(new RectangularHandle(*manager, this, 1, 3, SelectHandle::kCross));
  manager->AddHandle(new RectangularHandle(*manager, this, 2, 3, SelectHandle::kCross));
  // Handle 3 moves the whole line and is left out while the line is being drawn. The numbers 1 to
  // 3 are those SetHandlePosition and GetHandlePosition tell apart.
  if (!newObject) manager->AddHandle(new LineSegmentHandle(*manager, this, 3, 3, SelectHandle::kMove));
  return 1;
}

void DrawLine::SetHandlePosition(int handle, DrawPoint* p) {
  if (!p) return;
  if (handle == 1) {
    start = *p;
  } else if (handle == 2) {
    end = *p;
  } else if (handle == 3) {
    // The end has to move first, as the shift is measured from the old start. With start (10, 10),
    // end (30, 10) and p (15, 20) the end becomes (35, 20) and then the start (15, 20).
    end = {end.x + p->x - start.x, end.y + p->y - start.y};
    start = *p;
  }
}

void DrawLine::DropHandle(int handle, DrawPoint* p, ViewDelegate*) {
  SetHandlePosition(handle, p);
  RecalcBounds();
}

// The caller's buffer must fit the handle: a DrawPoint for 1 and 2, a DrawRect for 3. That
// rectangle holds start and end in their own order, so left may exceed right.
void DrawLine::GetHandlePosition(int handle, void* out, int) const {
  if (!out) return;
  if (handle == 1)
    *static_cast<DrawPoint*>(out) = start;
  else if (handle == 2)
    *static_cast<DrawPoint*>(out) = end;
  else if (handle == 3)
    *static_cast<DrawRect*>(out) = DrawRect{start.x, start.y, end.x, end.y};
}

void DrawLine::SetPoint(int index, DrawPoint* p) {
  if (!p) return;
  if (index == 1) start = *p;
  if (index == 2) end = *p;
}

void DrawLine::MoveBy(DrawSize* d) {
  if (!d) return;
  start = {start.x + d->cx, start.y + d->cy};
  end = {end.x + d->cx, end.y + d->cy};
  RecalcBounds();
}

// OK rebuilds the arrow bits from the dialog; the hidden and wide marks of
// the conditions are cleared until the next condition command.
int DrawLine::EditProperties(ViewDelegate*) {
  const PropertiesDialog& dialog = TheDialog();
  if (!dialog) return 0;
  // The dialog works on a copy, so a refused edit leaves the line untouched.
  Properties p{penStyle, flags, colour, control};
  if (!dialog(p)) return 0;
  penStyle = p.penStyle;
  // The width is kept from the line and not taken from the dialog: flags 0x610002 with an answer
  // of 0x20005 gives 0x20002.
  flags = (flags & 0xFFFF) | (p.flags & kArrowBits);
  colour = p.colour;
  control = p.control;
  RecalcBounds();
  return 1;
}

int DrawLine::OnRightClick(DrawPoint*, ViewDelegate& view) {
  EditProperties(&view);
  view.InvalidateAll();
  return 1;
}

int DrawLine::ApplyCommand(int code, void* arg) {
  if (code == DrawCommand::kTakeColour && arg) {
    colour = static_cast<const YADrawOptions*>(arg)->lineColour;
  } else {
    const ConditionCommand condition = ReadConditionCommand(code, arg, control);
    // The hide markers are tried first, and only a command they did not use can set or clear the
    // wide mark. With the control string "B:load", a kConditionHolds command naming "load" sets
    // kWide and kConditionFails clears it.
    if (!ApplyHideCondition(condition, flags, kHidden) && condition.marker == "B:")
      flags = condition.holds ? (flags | kWide) : (flags & ~kWide);
  }
  return 0;
}

// The copy takes the line's own fields and the bounds, while the base copy constructor leaves the
// list link and edit mark clear.
DrawObject* DrawLine::Clone(bool) const { return new DrawLine(*this); }

std::string DrawLine::Describe(bool withBounds) const {
  char text[96];
  std::snprintf(text, sizeof text, "DrawLine from (%d, %d) to (%d, %d)\n", start.x, start.y, end.x, end.y);
  return (withBounds ? BoundsPrefix() : std::string()) + text;
}

bool DrawLine::CopyStateFrom(const DrawObject& edited, DocDelegate* doc) {
  const auto* other = dynamic_cast<const DrawLine*>(&edited);
  if (!other) return false;
  // Comparing before copying keeps an edit that changed nothing from marking the document
  // modified. Fields added to the line belong both in this test and in the copies below.
  const bool changed = start != other->start || end != other->end || colour != other->colour ||
                       penStyle != other->penStyle || flags != other->flags || control != other->control;
  if (!changed) return false;
  start = other->start;
  end = other->end;
  colour = other->colour;
  penStyle = other->penStyle;
  flags = other->flags;
  control = other->control;
  if (doc) doc->SetModified();
  RecalcBounds();
  return true;
}

void DrawLine::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kTypeCode);
    // The version and its negation stand where version 1 has its first point. Version 2 writes
    // 0x40000002 and 0xBFFFFFFE, which read back as signed numbers that sum to 0.
    ar.WriteUInt32(kVersionBase + kVersion);
    ar.WriteUInt32(0u - (kVersionBase + kVersion));
    ar.WriteInt32(start.x);
    ar.WriteInt32(start.y);
    ar.WriteInt32(end.x);
    ar.WriteInt32(end.y);
    ar.WriteInt32(flags);
    ar.WriteInt32(penStyle);
    ar.WriteUInt32(colour);
    ar.WriteString(control);
    return;
  }
  // A version marker is a pair above every coordinate a sheet holds that sums to 0.
  const std::int32_t a = ar.ReadInt32();
  const std::int32_t b = ar.ReadInt32();
  int version = 1;
  // The sum is taken in 64 bits because two large positive values would overflow 32. A pair that
  // is no marker is itself the start point of an unmarked version 1 record.
  if (a >= static_cast<std::int32_t>(kVersionBase) && static_cast<std::int64_t>(a) + b == 0) {
    version = a - static_cast<std::int32_t>(kVersionBase);
    if (version < 1 || version > kVersion) ar.Fail("line record of an unknown version");
    start = ReadSheetPoint(ar, "line end");
  } else {
    if (!IsSheetCoordinate(a) || !IsSheetCoordinate(b))
      ar.Fail(SheetRangeReason("line end", IsSheetCoordinate(a) ? b : a));
    start = {a, b};
  }
  end = ReadSheetPoint(ar, "line end");
  flags = ar.ReadInt32();
  penStyle = ar.ReadInt32();
  colour = ar.ReadUInt32();
  // Version 1 holds no control string, so none may be read there; doing so would eat into the next
  // record.
  control = version > 1 ? ar.ReadString() : std::string();
  RecalcBounds();
}

// The text form carries no control string, and ReadText leaves control as it was.
void DrawLine::WriteText(std::ostream& os) const {
  os << '{' << kTypeCode << ' ';
  WriteTextPoint(os, start);
  WriteTextPoint(os, end);
  os << flags << ' ' << penStyle << ' ' << colour << '}';
}

void DrawLine::ReadText(std::istream& is) {
  start = ReadTextPoint(is);
  end = ReadTextPoint(is);
  is >> flags >> penStyle >> colour;
  ExpectTextBrace(is, '}', "Line");
  RecalcBounds();
}
