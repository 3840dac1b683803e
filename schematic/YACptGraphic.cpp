// Geometry and painting of the component symbols.
#include "schematic/YACptGraphic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "platform/core/DrawContext.h"

namespace {

// Works out the bounds of the schematic symbols and paints them. A symbol is an anchor plus flag
// bits for orientation, pins and the like, and the setters that affect its extent call
// RecalcGeometry to keep the bounds in step. Draw sets the pen and brush, lets DrawShape paint the
// symbol and restores both. Some symbols have a fixed size and are turned about the anchor in
// quarter turns; the scaled ones take the scale handed to them before painting, since bounds and
// shape both depend on it.
constexpr platform::Colour kWindowColour = platform::Rgb(255, 255, 255);
constexpr platform::Colour kOutlineColour = platform::Rgb(173, 134, 75);

// A point `along` the symbol's axis and `across` it, the axis turned by
// quarter turns counter-clockwise from +x.
platform::LogicalPoint Turn(DrawPoint anchor, int quarter, double along, double across) {
  // The mask wraps any count of quarter turns, so 5 acts as 1. From anchor (100, 200), 40 along
  // and 10 across at quarter 1 give (90, 240).
  switch (quarter & 3) {
    case 1:
      return {anchor.x - across, anchor.y + along};
    case 2:
      return {anchor.x - along, anchor.y - across};
    case 3:
      return {anchor.x + across, anchor.y - along};
    default:
      return {anchor.x + along, anchor.y + across};
  }
}

void Line(platform::DrawContext& dc, platform::LogicalPoint a, platform::LogicalPoint b) {
  dc.MoveTo(a.x, a.y);
  dc.LineTo(b.x, b.y);
}

DrawRect BoundsOf(std::initializer_list<platform::LogicalPoint> points) {
  // The list must not be empty. Two opposite corners are enough for a box in quarter turns, and
  // the lower y ends up in DrawRect's top.
  double l = points.begin()->x, r = l, t = points.begin()->y, b = t;
  for (const platform::LogicalPoint& p : points) {
    l = std::min(l, p.x);
    r = std::max(r, p.x);
    t = std::min(t, p.y);
    b = std::max(b, p.y);
  }
  return DrawRect{static_cast<int>(std::lround(l)), static_cast<int>(std::lround(t)),
                  static_cast<int>(std::lround(r)), static_cast<int>(std::lround(b))};
}

// The box of a turned rectangle given along the axis and across it.
platform::LogicalRect TurnedBox(DrawPoint anchor, int quarter, double a0, double a1, double c0, double c1) {
  // Turning can exchange the corners, hence the min and max: at quarter 2 a stretch from 25 to 75
  // becomes -75 to -25 off the anchor.
  const platform::LogicalPoint p = Turn(anchor, quarter, a0, c0);
  const platform::LogicalPoint q = Turn(anchor, quarter, a1, c1);
  return platform::LogicalRect{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x),
                               std::max(p.y, q.y)};
}

platform::LogicalRect Box(double l, double b, double r, double t) {
  return platform::LogicalRect{l, b, r, t};
}

// The wave mark's arc half-angle, asin(35 / 66.25) in degrees.
const double kWaveTheta = std::asin(35.0 / 66.25) * 180.0 / 3.14159265358979323846;

}  // namespace

void YACptGraphic::SetAnchor(DrawPoint p) {
  anchor = p;
  RecalcGeometry();
}

void YACptGraphic::SetOrientation(int orientation) {
  // Only the orientation bits are replaced, so pin and other bits survive a turn.
  flags = (flags & ~kOrientationBits) | (static_cast<std::uint32_t>(orientation) & kOrientationBits);
  RecalcGeometry();
}

void YACptGraphic::MoveBy(DrawSize d) {
  anchor = {anchor.x + d.cx, anchor.y + d.cy};
  // Shifting is enough here, because the size depends on flags, variant and scale but not on the
  // anchor.
  bounds = {bounds.left + d.cx, bounds.top + d.cy, bounds.right + d.cx, bounds.bottom + d.cy};
}

void YACptGraphic::Rotate() { SetOrientation((Orientation() + 1) % orientationCount_); }

void YACptGraphic::Draw(platform::DrawContext& dc, std::uint32_t colour, double, bool erase) {
  const platform::Pen oldPen = dc.GetPen();
  const platform::Brush oldBrush = dc.GetBrush();
  // Erasing paints the same shape again in the window colour, so anchor, flags and scale must
  // still be those it was drawn with.
  dc.SetPen(platform::Pen{erase ? kWindowColour : colour, 0, platform::PenStyle::Solid});
  dc.SetBrush(platform::Brush{0, true});
  DrawShape(dc, kWindowColour);
  dc.SetPen(oldPen);
  dc.SetBrush(oldBrush);
}

void YACptGraphic::DrawOutline(platform::DrawContext& dc, std::uint32_t colour, double scale) {
  const platform::Pen oldPen = dc.GetPen();
  const platform::Brush oldBrush = dc.GetBrush();
  dc.SetPen(platform::Pen{kOutlineColour, 0, platform::PenStyle::Dot});
  dc.SetBrush(platform::Brush{0, true});
  // The bounds hold the lower y in top, which is what Box expects second.
  dc.Rectangle(Box(bounds.left, bounds.top, bounds.right, bounds.bottom));
  dc.SetPen(oldPen);
  dc.SetBrush(oldBrush);
  Draw(dc, colour, scale, false);
}

bool YACptGraphic::CopyStateFrom(const YACptGraphic& other) {
  // Only anchor and flags are compared and copied; the result tells whether either differed.
  if (anchor == other.anchor && flags == other.flags) return false;
  anchor = other.anchor;
  flags = other.flags;
  RecalcGeometry();
  return true;
}

std::string YACptGraphic::DescribeAs(const char* className) const {
  char text[160];
  std::snprintf(text, sizeof text, "  B(%d, %d, %d, %d) %s at (%d, %d)\n", bounds.left, bounds.top,
                bounds.right, bounds.bottom, className, anchor.x, anchor.y);
  return text;
}

// Resistor, capacitor and inductor lie along +x, or turned onto +y.

void YAResistorGraphic::RecalcGeometry() {
  const int q = Orientation();
  // At anchor (0, 0) and orientation 1 the corners become (10, 0) and (-10, 100), so the box runs
  // from -10 to 10 in x and 0 to 100 in y.
  bounds = BoundsOf({Turn(anchor, q, 0, -10), Turn(anchor, q, 100, 10)});
}

void YAResistorGraphic::DrawShape(platform::DrawContext& dc, platform::Colour) {
  const int q = Orientation();
  if (flags & kWire) {
    Line(dc, Turn(anchor, q, 0, 0), Turn(anchor, q, 100, 0));
    return;
  }
  Line(dc, Turn(anchor, q, 0, 0), Turn(anchor, q, 25, 0));
  dc.Rectangle(TurnedBox(anchor, q, 25, 75, -10, 10));
  Line(dc, Turn(anchor, q, 75, 0), Turn(anchor, q, 100, 0));
}

void YACapacitorGraphic::RecalcGeometry() {
  const int q = Orientation();
  bounds = BoundsOf({Turn(anchor, q, 0, -17), Turn(anchor, q, 100, 17)});
}

void YACapacitorGraphic::DrawShape(platform::DrawContext& dc, platform::Colour) {
  const int q = Orientation();
  Line(dc, Turn(anchor, q, 0, 0), Turn(anchor, q, 45, 0));
  Line(dc, Turn(anchor, q, 45, -17), Turn(anchor, q, 45, 17));
  Line(dc, Turn(anchor, q, 55, -17), Turn(anchor, q, 55, 17));
  Line(dc, Turn(anchor, q, 55, 0), Turn(anchor, q, 100, 0));
}

void YAInductorGraphic::RecalcGeometry() {
  const int q = Orientation();
  bounds = BoundsOf({Turn(anchor, q, 0, -10), Turn(anchor, q, 100, 10)});
}

// Each loop runs over the top of its circle between the points 7 below the
// axis at the ends of its box, so neighbouring loops overlap.
void YAInductorGraphic::DrawShape(platform::DrawContext& dc, platform::Colour) {
  const int q = Orientation();
  Line(dc, Turn(anchor, q, 0, 0), Turn(anchor, q, 26, 0));
  // The arc starts at -35 degrees and sweeps 250 to end at 215, the mirror image of its start.
  // TurnedBox turns only the box, so the angles need their own 90 degrees for each quarter.
  const double chord = std::atan2(-7.0, 10.0) * 180.0 / 3.14159265358979323846;  // about -35 degrees
  for (const double start : {26.0, 40.0, 54.0})
    dc.Arc(TurnedBox(anchor, q, start, start + 20, -10, 10), chord + 90.0 * q, 180.0 - 2 * chord);
  Line(dc, Turn(anchor, q, 74, 0), Turn(anchor, q, 100, 0));
}

// Ground points down, right, up or left from its anchor.
void YAGndGraphic::RecalcGeometry() {
  // Orientation 0 becomes quarter 3 (down) and 1 becomes quarter 0 (right). DrawShape applies the
  // same shift, and the two must agree.
  const int q = (Orientation() + 3) % 4;
  bounds = BoundsOf({Turn(anchor, q, 0, -17), Turn(anchor, q, busVariant ? 20 : 40, 17)});
}

void YAGndGraphic::DrawShape(platform::DrawContext& dc, platform::Colour) {
  const int q = (Orientation() + 3) % 4;
  Line(dc, Turn(anchor, q, 0, 0), Turn(anchor, q, 20, 0));
  Line(dc, Turn(anchor, q, 20, -17), Turn(anchor, q, 20, 17));
  // The bus form ends at the bar, 20 from the anchor; otherwise a triangle on that bar reaches 40.
  if (busVariant) return;
  dc.Polygon({Turn(anchor, q, 20, -17), Turn(anchor, q, 40, 0), Turn(anchor, q, 20, 17)});
}

void YASchPinGraphic::RecalcGeometry() {
  const int q = Orientation();
  // The pin is a bare line; the 5 on each side gives its box some thickness.
  bounds = BoundsOf({Turn(anchor, q, 0, -5), Turn(anchor, q, 50, 5)});
}

void YASchPinGraphic::DrawShape(platform::DrawContext& dc, platform::Colour) {
  const int q = Orientation();
  Line(dc, Turn(anchor, q, 0, 0), Turn(anchor, q, 50, 0));
}

// Each length is rounded by itself, halves away from zero: at scale 0.25, S(30) is 8 and S(70) is
// 18, though S(100) is 25. Bounds and shape must therefore use the same terms to meet exactly.
int YAScaledGraphic::S(double units) const { return static_cast<int>(std::lround(units * scale)); }

void YAScaledGraphic::TakeScale(double s) {
  if (s == scale) return;
  scale = s;
  RecalcGeometry();
}

void YAScaledGraphic::Draw(platform::DrawContext& dc, std::uint32_t colour, double s, bool erase) {
  TakeScale(s);
  YACptGraphic::Draw(dc, colour, s, erase);
}

void YAScaledGraphic::DrawOutline(platform::DrawContext& dc, std::uint32_t colour, double s) {
  // The base method draws the box from the bounds before it calls Draw, so taking the scale in
  // Draw alone would be too late.
  TakeScale(s);
  YACptGraphic::DrawOutline(dc, colour, s);
}

// With pin bits the chosen pins replace the default leads, and the bounds
// take in a north or south pin.
void YAVCOGraphic::RecalcGeometry() {
  const int x = anchor.x, y = anchor.y;
  int left = x, right = x + S(200);
  // The reference variant has one lead: orientation 0 keeps the right one, orientation 1 the left.
  // The side without a lead ends at the circle, 30 or 170 along.
  if (referenceVariant && Orientation() == 0) left = x + S(30);
  if (referenceVariant && Orientation() == 1) right = x + S(170);
  // Pin bits override the variant. At scale 1 and anchor (0, 0), north alone gives x from 30 to
  // 170 and y from -70 to 100.
  if (flags & kPinBits) {
    left = (flags & kPinWest) ? x : x + S(30);
    right = (flags & kPinEast) ? x + S(200) : x + S(170);
  }
  const int top = (flags & kPinNorth) ? y + S(100) : y + S(70);
  const int bottom = (flags & kPinSouth) ? y - S(100) : y - S(70);
  bounds = DrawRect{left, bottom, right, top};
}

void YAVCOGraphic::DrawShape(platform::DrawContext& dc, platform::Colour paper) {
  const double x = anchor.x, y = anchor.y;
  const platform::Brush old = dc.GetBrush();
  dc.SetBrush(platform::Brush{paper, false});
  dc.Ellipse(Box(x + S(30), y - S(70), x + S(170), y + S(70)));
  dc.SetBrush(old);
  // Both arcs start at their left end: the negative sweep passes over the top, the positive one
  // under the bottom, and they join at the circle's centre as one wave.
  dc.Arc(Box(x + S(70), y - S(15), x + S(100), y + S(15)), 180, -180);
  dc.Arc(Box(x + S(100), y - S(15), x + S(130), y + S(15)), 180, 180);
  if (flags & kPinBits) {
    if (flags & kPinNorth) Line(dc, {x + S(100), y + S(70)}, {x + S(100), y + S(100)});
    if (flags & kPinSouth) Line(dc, {x + S(100), y - S(70)}, {x + S(100), y - S(100)});
    if (flags & kPinEast) Line(dc, {x + S(170), y}, {x + S(200), y});
    if (flags & kPinWest) Line(dc, {x, y}, {x + S(30), y});
    return;
  }
  const bool input = !referenceVariant || Orientation() == 1;
  const bool output = !referenceVariant || Orientation() == 0;
  if (input) Line(dc, {x, y}, {x + S(30), y});
  if (output) Line(dc, {x + S(170), y}, {x + S(200), y});
}

void YAMixerGraphic::RecalcGeometry() {
  const int x = anchor.x, y = anchor.y;
  int top = Orientation() == 0 ? y + S(100) : y + S(70);
  int bottom = Orientation() == 0 ? y - S(70) : y - S(100);
  int left = x, right = x + S(200);
  // With pin bits all four sides are set anew, so orientation no longer matters; DrawShape skips
  // the default leads in the same case.
  if (flags & kPinBits) {
    left = (flags & kPinWest) ? x : x + S(30);
    right = (flags & kPinEast) ? x + S(200) : x + S(170);
    top = (flags & kPinNorth) ? y + S(100) : y + S(70);
    bottom = (flags & kPinSouth) ? y - S(100) : y - S(70);
  }
  bounds = DrawRect{left, bottom, right, top};
}

void YAMixerGraphic::DrawShape(platform::DrawContext& dc, platform::Colour paper) {
  const double x = anchor.x, y = anchor.y, cx = x + S(100);
  const platform::Brush old = dc.GetBrush();
  dc.SetBrush(platform::Brush{paper, false});
  dc.Ellipse(Box(x + S(30), y - S(70), x + S(170), y + S(70)));
  dc.SetBrush(old);
  Line(dc, {cx - S(30), y - S(30)}, {cx + S(30), y + S(30)});
  Line(dc, {cx - S(30), y + S(30)}, {cx + S(30), y - S(30)});
  if (flags & kPinBits) {
    if (flags & kPinNorth) Line(dc, {cx, y + S(70)}, {cx, y + S(100)});
    if (flags & kPinSouth) Line(dc, {cx, y - S(70)}, {cx, y - S(100)});
    if (flags & kPinEast) Line(dc, {x + S(170), y}, {x + S(200), y});
    if (flags & kPinWest) Line(dc, {x, y}, {x + S(30), y});
    return;
  }
  Line(dc, {x, y}, {x + S(30), y});
  Line(dc, {x + S(170), y}, {x + S(200), y});
  if (Orientation() == 0)
    Line(dc, {cx, y + S(70)}, {cx, y + S(100)});
  else
    Line(dc, {cx, y - S(70)}, {cx, y - S(100)});
}

void YAFilterGraphic::RecalcGeometry() {
  // The orientation only chooses the wave marks, so the box is the same for every value.
  bounds = DrawRect{anchor.x, anchor.y - S(100), anchor.x + S(200), anchor.y + S(100)};
}

void YAFilterGraphic::DrawShape(platform::DrawContext& dc, platform::Colour paper) {
  const platform::Brush old = dc.GetBrush();
  dc.SetBrush(platform::Brush{paper, false});
  dc.Rectangle(Box(bounds.left, bounds.top, bounds.right, bounds.bottom));
  dc.SetBrush(old);
  // By the usual symbol convention a struck wave is a blocked band, the upper one being the higher
  // frequencies: 0 reads as low-pass, 1 as high-pass, 2 as band-pass and 3 as band-stop.
  switch (Orientation()) {
    case 0:
      DrawWave(dc, S(20), true);
      DrawWave(dc, -S(20), false);
      break;
    case 1:
      DrawWave(dc, S(20), false);
      DrawWave(dc, -S(20), true);
      break;
    case 2:
      DrawWave(dc, S(40), true);
      DrawWave(dc, 0, false);
      DrawWave(dc, -S(40), true);
      break;
    case 3:
      DrawWave(dc, S(40), false);
      DrawWave(dc, 0, true);
      DrawWave(dc, -S(40), false);
      break;
    default:
      DrawWave(dc, S(40), false);
      DrawWave(dc, 0, false);
      DrawWave(dc, -S(40), false);
      break;
  }
}

// Two arcs meeting at the mark's centre: a hump to its left, a dip to its right.
void YAFilterGraphic::DrawWave(platform::DrawContext& dc, int a, bool struck) const {
  const double cx = anchor.x + 100 * scale, cy = anchor.y + a;
  // The arc centres lie 35 across and 56.25 below or above the mark's centre. As 35² + 56.25² =
  // 66.25², both circles pass through that centre and the arcs join there. The offset a comes in
  // already scaled.
  const double r = 66.25 * scale, dx = 35 * scale, dy = 56.25 * scale;
  const double lx = cx - dx, ly = cy - dy, rx = cx + dx, ry = cy + dy;
  dc.Arc(Box(lx - r, ly - r, lx + r, ly + r), 90 - kWaveTheta, 2 * kWaveTheta);
  dc.Arc(Box(rx - r, ry - r, rx + r, ry + r), 270 - kWaveTheta, 2 * kWaveTheta);
  if (struck) Line(dc, {cx - 15 * scale, cy - 15 * scale}, {cx + 15 * scale, cy + 15 * scale});
}

void YASchMuxGraphic::RecalcGeometry() {
  const int u = S(50), n = InputCount(), q = Orientation();
  // The wide side spans one unit per input each way: at scale 1, two inputs reach 100 to each side
  // and three reach 150.
  bounds = BoundsOf({Turn(anchor, q, 0, -n * u), Turn(anchor, q, 3 * u, n * u)});
}

bool YASchMuxGraphic::SelectInput(int n) {
  const std::uint32_t bits = (static_cast<std::uint32_t>(n) << 8) & kInputBits;
  // The bounds do not depend on the selection, so nothing is recalculated; false tells the caller
  // that the drawing is unchanged.
  if ((flags & kInputBits) == bits) return false;
  flags = (flags & ~kInputBits) | bits;
  return true;
}

void YASchMuxGraphic::SetInputCount(int n) {
  // The north pin bit serves here as the mark for three inputs, so a count of 5 is stored like 3
  // and a count of 1 like 2.
  flags = n >= 3 ? (flags | kPinNorth) : (flags & ~kPinNorth);
  RecalcGeometry();
}

void YASchMuxGraphic::DrawShape(platform::DrawContext& dc, platform::Colour) {
  const int u = S(50), q = Orientation();
  const bool three = InputCount() == 3;
  // f is the distance of the outer inputs from the axis, 50 for two inputs and 100 for three at
  // scale 1. The body's wide side, u + f, matches the bounds.
  const int f = three ? 2 * u : u;
  Line(dc, Turn(anchor, q, 0, 0), Turn(anchor, q, u, 0));
  dc.Polygon({Turn(anchor, q, u, -f), Turn(anchor, q, 2 * u, -(u + f)), Turn(anchor, q, 2 * u, u + f),
              Turn(anchor, q, u, f)});
  Line(dc, Turn(anchor, q, 2 * u, f), Turn(anchor, q, 3 * u, f));
  Line(dc, Turn(anchor, q, 2 * u, -f), Turn(anchor, q, 3 * u, -f));
  if (three) Line(dc, Turn(anchor, q, 2 * u, 0), Turn(anchor, q, 3 * u, 0));
  int across = 0;
  // Input 1 is the lowest at orientation 0. A selection outside 1 to 3 draws no connection through
  // the body.
  switch (SelectedInput()) {
    case 1:
      across = -f;
      break;
    case 2:
      across = three ? 0 : f;
      break;
    case 3:
      across = f;
      break;
    default:
      return;
  }
  Line(dc, Turn(anchor, q, u, 0), Turn(anchor, q, 2 * u, across));
}
