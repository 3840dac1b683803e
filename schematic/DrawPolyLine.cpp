// Vertices, handles, drawing with the mouse and the two stored forms of the poly-line.
#include "schematic/DrawPolyLine.h"

#include <algorithm>
#include <cstdio>
#include <istream>
#include <ostream>

#include "foundation/Exceptions.h"
#include "platform/core/Archive.h"
#include "platform/core/DrawContext.h"
#include "schematic/DrawDelegates.h"
#include "schematic/DrawTextStream.h"
#include "schematic/SelectHandle.h"
#include "schematic/SheetRange.h"
#include "schematic/YADrawOptions.h"
#include "schematic/YASelectManager.h"

namespace {

// Keeps a chain of vertices that can be drawn point by point, reshaped through its handles and
// stored in binary or text form. The vertices vector may be longer than the chain: pointCount says
// how many entries are in use, and loops and stored records go by it. While the chain is being
// drawn, AddPoint appends a vertex with its handle, and FinishCreation drops the last one and
// decides whether enough remain. Handle numbers are vertex indices, with -1 moving the whole
// chain. RecalcBounds has to follow any change of the vertices.
platform::PenStyle PenOf(int style) {
  return style == 1   ? platform::PenStyle::Dash
         : style == 2 ? platform::PenStyle::Dot
                      : platform::PenStyle::Solid;
}

// A vertex is two 32-bit coordinates.
constexpr std::size_t kVertexBytes = 8;

}  // namespace

// The chain starts with one vertex in use and nine spare entries, so the first calls of AddPoint
// need not grow the vector.
DrawPolyLine::DrawPolyLine(const YADrawOptions& options)
    : vertices(10),
      pointCount(1),
      penWidth(options.penWidth),
      colour(options.lineColour),
      penStyle(options.penStyle) {
  RecalcBounds();
}

void DrawPolyLine::RecalcBounds() {
  // Without this exit vertices[0] would be read from a vector that may be empty.
  if (pointCount <= 0) {
    bounds = DrawRect{};
    return;
  }
  DrawRect r{vertices[0].x, vertices[0].y, vertices[0].x, vertices[0].y};
  for (int i = 1; i < pointCount; ++i) {
    r.left = std::min(r.left, vertices[i].x);
    r.right = std::max(r.right, vertices[i].x);
    r.top = std::min(r.top, vertices[i].y);
    r.bottom = std::max(r.bottom, vertices[i].y);
  }
  bounds = r.WidenedWhereThin();
}

void DrawPolyLine::Draw(platform::DrawContext& dc, bool erase) {
  if (pointCount <= 0) return;
  dc.SetPen(platform::Pen{erase ? platform::Rgb(255, 255, 255) : colour, static_cast<double>(penWidth),
                          PenOf(penStyle)});
  dc.MoveTo(vertices[0].x, vertices[0].y);
  for (int i = 1; i < pointCount; ++i) dc.LineTo(vertices[i].x, vertices[i].y);
}

bool DrawPolyLine::IsInsideRect(const DrawRect& r) const {
  const DrawRect n = r.Normalised();
  // Checking the vertices is enough, as a straight piece between two points inside a rectangle
  // stays inside it.
  for (int i = 0; i < pointCount; ++i)
    if (!n.Contains(vertices[i])) return false;
  return true;
}

int DrawPolyLine::CreateHandles(YASelectManager* manager, bool) {
  // In the edit flags of DrawObject, 5 is bit 0 for the outline while dragging plus bit 2 for more
  // points. It is returned without a manager too, so a caller can ask for the flags alone.
  if (!manager) return 5;
  for (int i = 0; i < pointCount; ++i)
    manager->AddHandle(new RectangularHandle(*manager, this, i, 3, SelectHandle::kCross));
  return 5;
}

void DrawPolyLine::SetHandlePosition(int handle, DrawPoint* p) {
  if (!p || pointCount <= 0) return;
  if (handle == -1) {
    // The shift is fixed before the loop, as the first pass already overwrites vertices[0].
    // Vertices (10, 10) and (20, 10) with p (15, 30) shift by (5, 20) and become (15, 30) and (25,
    // 30).
    const DrawSize d{p->x - vertices[0].x, p->y - vertices[0].y};
    for (int i = 0; i < pointCount; ++i) vertices[i] = {vertices[i].x + d.cx, vertices[i].y + d.cy};
  } else if (ValidIndex(handle)) {
    vertices[handle] = *p;
  }
}

void DrawPolyLine::DropHandle(int handle, DrawPoint* p, ViewDelegate*) {
  SetHandlePosition(handle, p);
  RecalcBounds();
}

void DrawPolyLine::GetHandlePosition(int handle, void* out, int) const {
  // For an index outside the chain the caller's buffer is left as it was, so it should hold a
  // sensible value beforehand.
  if (out && ValidIndex(handle)) *static_cast<DrawPoint*>(out) = vertices[handle];
}

void DrawPolyLine::SetPoint(int index, DrawPoint* p) {
  if (p && ValidIndex(index)) vertices[index] = *p;
}

void DrawPolyLine::MoveBy(DrawSize* d) {
  if (!d) return;
  for (int i = 0; i < pointCount; ++i) vertices[i] = {vertices[i].x + d->cx, vertices[i].y + d->cy};
  RecalcBounds();
}

SelectHandle* DrawPolyLine::AddPoint(YASelectManager& manager) {
  // Grows while one entry is still spare: with 10 entries and 9 in use the size becomes 18. The
  // pointCount + 2 matters for short chains, where a loaded one with a single vertex goes to 3 and
  // not 2. The size is cast to int before the subtraction so that an empty vector gives -1 and not
  // a huge number.
  if (pointCount >= static_cast<int>(vertices.size()) - 1)
    vertices.resize(static_cast<std::size_t>(std::max(2 * pointCount, pointCount + 2)));
  // The entry may still hold a vertex that FinishCreation dropped, since that only lowers the
  // count.
  vertices[pointCount] = DrawPoint{};
  // The handle takes the index of the new vertex, so it must be made before pointCount goes up.
  auto* handle = new RectangularHandle(manager, this, pointCount, 3, SelectHandle::kCross);
  handle->placesPoint = 1;
  ++pointCount;
  return manager.AddHandle(handle);
}

int DrawPolyLine::FinishCreation(ViewDelegate*) {
  if (pointCount > 0) --pointCount;
  RecalcBounds();
  // Fewer than two vertices make no line, and 2 tells the caller to discard the object. A count of
  // 3 drops to 2 and gives 5; a count of 2 drops to 1 and gives 2.
  return pointCount < 2 ? 2 : 5;
}

DrawObject* DrawPolyLine::Clone(bool) const { return new DrawPolyLine(*this); }

std::string DrawPolyLine::Describe(bool withBounds) const {
  // The buffer holds either the heading or one vertex at a time, so its size does not limit the
  // length of the chain.
  char text[64];
  std::snprintf(text, sizeof text, "DrawPolyLine with %d points: ", pointCount);
  std::string s = (withBounds ? BoundsPrefix() : std::string()) + text;
  for (int i = 0; i < pointCount; ++i) {
    std::snprintf(text, sizeof text, "(%d, %d) ", vertices[i].x, vertices[i].y);
    s += text;
  }
  return s + "\n";
}

bool DrawPolyLine::CopyStateFrom(const DrawObject& edited, DocDelegate* doc) {
  const auto* other = dynamic_cast<const DrawPolyLine*>(&edited);
  if (!other) return false;
  bool changed = colour != other->colour || penStyle != other->penStyle || penWidth != other->penWidth;
  // Different counts take over the whole vector, spare entries included. With equal counts only
  // the entries in use are compared, so leftovers beyond pointCount never count as a change.
  if (pointCount != other->pointCount) {
    vertices = other->vertices;
    pointCount = other->pointCount;
    changed = true;
  } else {
    for (int i = 0; i < pointCount; ++i) {
      if (vertices[i] != other->vertices[i]) {
        vertices[i] = other->vertices[i];
        changed = true;
      }
    }
  }
  if (!changed) return false;
  colour = other->colour;
  penStyle = other->penStyle;
  penWidth = other->penWidth;
  if (doc) doc->SetModified();
  RecalcBounds();
  return true;
}

// A chain without vertices, or with more than the record can hold, is a damaged record.
void DrawPolyLine::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kTypeCode);
    ar.WriteInt32(pointCount);
    for (int i = 0; i < pointCount; ++i) {
      ar.WriteInt32(vertices[i].x);
      ar.WriteInt32(vertices[i].y);
    }
    ar.WriteInt32(penWidth);
    ar.WriteInt32(penStyle);
    ar.WriteUInt32(colour);
    return;
  }
  const std::int32_t count = ar.ReadInt32();
  // Has to come before the cast to size_t below, which would turn a negative count into an
  // enormous one.
  if (count <= 0) ar.Fail("poly-line record without vertices");
  // Refuses an oversized count before memory is set aside for it.
  ar.CheckCount(count, kVertexBytes);
  // Vertices are read into a local vector, so a record that fails part way leaves the old chain
  // and its count matching.
  std::vector<DrawPoint> read(static_cast<std::size_t>(count));
  for (DrawPoint& v : read) v = ReadSheetPoint(ar, "poly-line vertex");
  penWidth = ar.ReadInt32();
  penStyle = ar.ReadInt32();
  colour = ar.ReadUInt32();
  vertices = std::move(read);
  pointCount = count;
  RecalcBounds();
}

void DrawPolyLine::WriteText(std::ostream& os) const {
  os << '{' << kTypeCode << ' ' << pointCount << ' ';
  for (int i = 0; i < pointCount; ++i) WriteTextPoint(os, vertices[i]);
  os << penWidth << ' ' << penStyle << ' ' << colour << '}';
}

// The text form is bounded only by its stream; a count that is not a
// positive number, or more points than the text holds, is refused.
void DrawPolyLine::ReadText(std::istream& is) {
  long long count = 0;
  // Read as long long so that a number too big for 32 bits is still parsed and then refused;
  // pointCount could not hold it.
  if (!(is >> count) || count <= 0 || count > 0x7FFFFFFF) throw PWS_error("Polyline");
  std::vector<DrawPoint> read;
  // The vector grows with the points actually read and not by the stated count, so a short text
  // with a huge count fails at the first missing point without a large allocation.
  for (long long i = 0; i < count; ++i) read.push_back(ReadTextPoint(is));
  is >> penWidth >> penStyle >> colour;
  ExpectTextBrace(is, '}', "Polyline");
  // Replaced only after the closing brace was found, so a text refused earlier keeps the old
  // vertices; the pen fields may already have changed by then.
  vertices = std::move(read);
  pointCount = static_cast<std::int32_t>(vertices.size());
  RecalcBounds();
}
