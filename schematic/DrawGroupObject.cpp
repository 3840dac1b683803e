// Moving, drawing and storing a group and its members.
#include "schematic/DrawGroupObject.h"

#include <algorithm>
#include <cstdio>
#include <istream>
#include <memory>
#include <ostream>

#include "foundation/Exceptions.h"
#include "platform/core/Archive.h"
#include "platform/core/DrawContext.h"
#include "schematic/DrawDelegates.h"
#include "schematic/DrawTextStream.h"
#include "schematic/SelectHandle.h"
#include "schematic/YASelectManager.h"

namespace {

// One dialog serves every group. It is created empty on first use, and EditProperties then answers
// 0 until one is installed.
DrawGroupObject::PropertiesDialog& TheDialog() {
  static DrawGroupObject::PropertiesDialog dialog;
  return dialog;
}

// Style 4 and any unknown number from a stored record fall back to a solid line.
platform::PenStyle StyleOf(int style) {
  switch (style) {
    case 1:
      return platform::PenStyle::Dash;
    case 2:
      return platform::PenStyle::Dot;
    case 3:
      return platform::PenStyle::DashDot;
    case 5:
      return platform::PenStyle::None;
    default:
      return platform::PenStyle::Solid;
  }
}

platform::LogicalRect Logical(const DrawRect& r) {
  return {static_cast<double>(r.left), static_cast<double>(r.top), static_cast<double>(r.right),
          static_cast<double>(r.bottom)};
}

// The fewest bytes a member record takes: its type code.
constexpr std::size_t kMinMemberBytes = 2;

// Groups within groups are read by recursion; a damaged record that nests them without end is refused
// before the stack runs out. Drawings nest groups a few levels at most.
constexpr int kMaxNesting = 64;

// Each read of a group holds one of these for its whole duration, so the depth falls again even
// when an exception ends the read. The 64th nested group still passes and the 65th is too deep.
class NestedRead {
 public:
  NestedRead() { ++Depth(); }
  ~NestedRead() { --Depth(); }
  NestedRead(const NestedRead&) = delete;
  NestedRead& operator=(const NestedRead&) = delete;
  bool TooDeep() const { return Depth() > kMaxNesting; }

 private:
  static int& Depth() {
    // The count is kept per thread, so groups read at the same time on two threads do not add up.
    thread_local int depth = 0;
    return depth;
  }
};

}  // namespace

DrawGroupObject::PropertiesDialog DrawGroupObject::SetPropertiesDialog(PropertiesDialog dialog) {
  PropertiesDialog previous = std::move(TheDialog());
  TheDialog() = std::move(dialog);
  return previous;
}

// The flags are left at 0 here, so an edit copy of a hidden group is not itself hidden. Clone
// copies them for full copies.
DrawGroupObject::DrawGroupObject(const DrawGroupObject& other)
    : DrawObject(other),
      docDelegate(other.docDelegate),
      frame(other.frame),
      penWidth(other.penWidth),
      colour(other.colour),
      penStyle(other.penStyle),
      control(other.control) {}

DrawObject* DrawGroupObject::Clone(bool editCopy) const {
  auto* copy = new DrawGroupObject(*this);
  if (editCopy) return copy;
  // Appending keeps the members' order, and Clone(false) makes nested groups bring their own
  // members along.
  for (const DrawObject* m = members.head; m; m = m->next) copy->members.Append(m->Clone(false));
  copy->flags = flags;
  return copy;
}

void DrawGroupObject::AddMember(DrawObject* member) {
  const bool first = members.head == nullptr;
  members.Prepend(member);
  // The first member's bounds replace the group's instead of being united with them. Otherwise a
  // member at 100,100,200,150 would give 0,0,200,150, stretched to the origin by the initial empty
  // rectangle.
  bounds = first ? member->bounds.Normalised() : bounds.United(member->bounds.Normalised());
}

bool DrawGroupObject::HasValidBounds() const {
  for (const DrawObject* m = members.head; m; m = m->next)
    if (!m->HasValidBounds()) return false;
  return true;
}

// The members go first, because RecalcBounds reads the bounds they have just worked out.
void DrawGroupObject::UpdateBounds(platform::DrawContext& dc) {
  for (DrawObject* m = members.head; m; m = m->next) m->UpdateBounds(dc);
  RecalcBounds();
}

void DrawGroupObject::RecalcBounds() {
  if (!members.head) {
    bounds = DrawRect{};
    return;
  }
  DrawRect r = members.head->bounds.Normalised();
  for (const DrawObject* m = members.head->next; m; m = m->next) r = r.United(m->bounds.Normalised());
  bounds = r;
}

void DrawGroupObject::Draw(platform::DrawContext& dc, bool erase) {
  if (IsHidden()) return;
  // Erasing paints nothing: it only asks the container to repaint the area, and does nothing
  // without a container.
  if (erase) {
    if (docDelegate) docDelegate->InvalidateLogicalRect(bounds.Normalised());
    return;
  }
  if (frame) {
    const platform::Pen oldPen = dc.GetPen();
    const platform::Brush oldBrush = dc.GetBrush();
    dc.SetPen(platform::Pen{colour, static_cast<double>(penWidth), StyleOf(penStyle)});
    dc.SetBrush(platform::Brush{platform::Rgb(255, 255, 255), false});
    dc.Rectangle(Logical(bounds));
    dc.SetPen(oldPen);
    dc.SetBrush(oldBrush);
  }
  // Members are drawn over the frame in list order, so the head, which AddMember added last, lies
  // lowest.
  for (DrawObject* m = members.head; m; m = m->next) m->Draw(dc, false);
}

void DrawGroupObject::DrawOutline(platform::DrawContext& dc) {
  const platform::Pen oldPen = dc.GetPen();
  const platform::Brush oldBrush = dc.GetBrush();
  dc.SetPen(platform::Pen{0x4B86AD, 0, platform::PenStyle::Dot});
  dc.SetBrush(platform::Brush{0, true});
  dc.Rectangle(Logical(bounds));
  dc.SetPen(oldPen);
  dc.SetBrush(oldBrush);
}

int DrawGroupObject::CreateHandles(YASelectManager* manager, bool) {
  // One move handle stands for the whole group, and GetHandlePosition gives it the group's bounds
  // as its rectangle.
  if (manager) manager->AddHandle(new RectangularHandle(*manager, this, kHandle, 0x13, SelectHandle::kMove));
  return 1;
}

std::string DrawGroupObject::Describe(bool withBounds) const {
  // 19 characters of text, at most 11 for a 32-bit count, the newline and the terminator make 32,
  // well within 64.
  char head[64];
  std::snprintf(head, sizeof head, "DrawGroupObject of %d\n", members.count);
  std::string out = (withBounds ? BoundsPrefix() : std::string()) + head;
  for (const DrawObject* m = members.head; m; m = m->next) out += m->Describe(withBounds);
  return out;
}

// The control string travels with the edit copy, so one edited on a selected group (its right click)
// reaches the group when the edit is applied.
bool DrawGroupObject::CopyStateFrom(const DrawObject& edited, DocDelegate* doc) {
  // The edit copy has no members, so its new place is turned into a shift of this group's own.
  // Bounds going from left 100, top 100 to left 150, top 80 move each member by 50, -20. With
  // nothing changed the answer is false and the document is not marked modified.
  const auto* group = dynamic_cast<const DrawGroupObject*>(&edited);
  const bool moved = edited.bounds != bounds;
  const bool controlChanged = group && group->control != control;
  if (!moved && !controlChanged) return false;
  if (moved) {
    DrawSize d{edited.bounds.left - bounds.left, edited.bounds.top - bounds.top};
    for (DrawObject* m = members.head; m; m = m->next) m->MoveBy(&d);
    bounds = edited.bounds;
  }
  if (controlChanged) control = group->control;
  if (doc) doc->SetModified();
  // The members have the last word on the bounds, whatever size the edit copy had.
  RecalcBounds();
  return true;
}

// DropHandle measures the whole move from this point, so it must be set before the handle is first
// moved.
void DrawGroupObject::BeginDrag(int, DrawPoint*) { dragOrigin = {bounds.left, bounds.top}; }

// Only the bounds shift, at unchanged size; the members stay where they are during the drag.
void DrawGroupObject::SetHandlePosition(int handle, DrawPoint* p) {
  if (handle != kHandle || !p) return;
  bounds = {p->x, p->y, p->x + bounds.Width(), p->y + bounds.Height()};
}

// The bounds follow the handle; the members move once, at the drop, and
// both the area left and the area taken are repainted.
void DrawGroupObject::DropHandle(int handle, DrawPoint* p, ViewDelegate* view) {
  if (handle != kHandle || !p) return;
  SetHandlePosition(handle, p);
  if (*p == dragOrigin) return;
  // MoveBy shifts the bounds along with the members, so they are first put back to where the drag
  // began. From 100,100 to a drop at 130,90 the shift is 30,-10; without this step the bounds
  // would end at 160,80.
  bounds = {dragOrigin.x, dragOrigin.y, dragOrigin.x + bounds.Width(), dragOrigin.y + bounds.Height()};
  DrawRect old = bounds;
  DrawSize d{p->x - dragOrigin.x, p->y - dragOrigin.y};
  MoveBy(&d);
  if (!view) return;
  // LogicalToDevice converts in place, so it gets copies and the group's bounds stay in logical
  // units.
  DrawRect now = bounds;
  view->LogicalToDevice(old);
  view->InvalidateRect(&old, true);
  view->LogicalToDevice(now);
  view->InvalidateRect(&now, true);
}

void DrawGroupObject::MoveBy(DrawSize* d) {
  if (!d) return;
  for (DrawObject* m = members.head; m; m = m->next) m->MoveBy(d);
  bounds = {bounds.left + d->cx, bounds.top + d->cy, bounds.right + d->cx, bounds.bottom + d->cy};
}

// The caller must pass a DrawRect for this handle; any other handle number leaves the output
// untouched.
void DrawGroupObject::GetHandlePosition(int handle, void* out, int) const {
  if (handle == kHandle && out) *static_cast<DrawRect*>(out) = bounds;
}

int DrawGroupObject::EditProperties(ViewDelegate*) {
  const PropertiesDialog& dialog = TheDialog();
  if (!dialog) return 0;
  // The dialog works on a copy, so cancelling leaves the control string alone.
  std::string edited = control;
  if (!dialog(edited)) return 0;
  control = edited;
  return 1;
}

int DrawGroupObject::OnRightClick(DrawPoint*, ViewDelegate& view) {
  if (EditProperties(&view)) view.InvalidateAll();
  return 1;
}

// With the marker "S:" the group shows while the condition holds and hides when it fails; "H:"
// does the reverse. Other flag bits are kept. Every command goes on to the members, whose answers
// are dropped.
int DrawGroupObject::ApplyCommand(int code, void* arg) {
  if ((code == DrawCommand::kConditionHolds || code == DrawCommand::kConditionFails) && arg &&
      !control.empty()) {
    const std::string marker = ConditionMarker(control, static_cast<const char*>(arg));
    const bool holds = code == DrawCommand::kConditionHolds;
    if (marker == "S:") flags = holds ? (flags & ~kHidden) : (flags | kHidden);
    if (marker == "H:") flags = holds ? (flags | kHidden) : (flags & ~kHidden);
  }
  for (DrawObject* m = members.head; m; m = m->next) m->ApplyCommand(code, arg);
  return 0;
}

// Members are read into a list of their own first, so a record that breaks
// off leaves the group as it was.
void DrawGroupObject::Serialize(platform::Archive& ar) {
  // Storing begins with the type code, but loading does not read it: it must already have been
  // taken from the archive to choose this class.
  if (ar.IsStoring()) {
    ar.WriteInt16(kTypeCode);
    ar.WriteUInt32(kVersionBase + kVersion);
    ar.WriteInt32(frame);
    ar.WriteInt32(penWidth);
    ar.WriteInt32(penStyle);
    ar.WriteUInt32(colour);
    ar.WriteString(control);
    ar.WriteInt32(static_cast<std::int32_t>(members.count));
    for (DrawObject* m = members.head; m; m = m->next) m->Serialize(ar);
    return;
  }
  const NestedRead nested;
  if (nested.TooDeep()) ar.Fail("groups nested more than " + std::to_string(kMaxNesting) + " deep");
  // Version 1 records have no version word and begin with the frame itself. A first word of 1 is
  // thus a frame of 1 in version 1, while 0x01000002 means version 2 with the frame following.
  // Only version 2 holds a control string.
  const std::uint32_t first = ar.ReadUInt32();
  int version = 1;
  std::int32_t readFrame = static_cast<std::int32_t>(first);
  if (first >= kVersionBase) {
    version = static_cast<int>(first - kVersionBase);
    if (version < 1 || version > kVersion) ar.Fail("group of unknown version " + std::to_string(version));
    readFrame = ar.ReadInt32();
  }
  const std::int32_t width = ar.ReadInt32();
  const std::int32_t style = ar.ReadInt32();
  const std::uint32_t readColour = ar.ReadUInt32();
  std::string readControl = version >= 2 ? ar.ReadString() : std::string();
  const std::size_t count = ar.CheckCount(ar.ReadInt32(), kMinMemberBytes);
  Slist<DrawObject> read;
  for (std::size_t i = 0; i < count; ++i) read.Append(ReadDrawObject(ar, nullptr));
  frame = readFrame;
  penWidth = width;
  penStyle = style;
  colour = readColour;
  control = std::move(readControl);
  members.DeleteAll();
  members.head = read.head;
  members.tail = read.tail;
  members.count = read.count;
  // The members now belong to this group, so the local list must let go of them before it is
  // destroyed.
  read.head = read.tail = nullptr;
  read.count = 0;
  // The bounds are not stored, so they are rebuilt from the members.
  RecalcBounds();
}

// The text form carries no version and no control string, so ReadText leaves control as it was.
void DrawGroupObject::WriteText(std::ostream& os) const {
  os << '{' << kTypeCode << ' ' << frame << ' ' << penWidth << ' ' << penStyle << ' ' << colour << ' '
     << members.count << ' ';
  for (const DrawObject* m = members.head; m; m = m->next) m->WriteText(os);
  os << '}';
}

// The opening brace and type code are already consumed on entry, as the loop below does for each
// member through ReadTypeCode.
void DrawGroupObject::ReadText(std::istream& is) {
  const NestedRead nested;
  if (nested.TooDeep()) throw PWS_error("DrawGroupObject");
  std::int32_t readFrame = 0, width = 0, style = 0;
  std::uint32_t readColour = 0;
  int count = 0;
  if (!(is >> readFrame >> width >> style >> readColour >> count) || count < 0)
    throw PWS_error("DrawGroupObject");
  Slist<DrawObject> read;
  for (int i = 0; i < count; ++i) {
    const short code = ReadTypeCode(is, true);
    // The unique_ptr owns the member until it is fully read, so an exception from its ReadText
    // frees it.
    std::unique_ptr<DrawObject> member(CreateByType(code, nullptr));
    if (!member) throw PWS_error("DrawGroupObject");
    member->ReadText(is);
    read.Append(member.release());
  }
  // The closing brace is checked before any field changes, so a bad record leaves the group as it
  // was.
  ExpectTextBrace(is, '}', "DrawGroupObject");
  frame = readFrame;
  penWidth = width;
  penStyle = style;
  colour = readColour;
  members.DeleteAll();
  members.head = read.head;
  members.tail = read.tail;
  members.count = read.count;
  read.head = read.tail = nullptr;
  read.count = 0;
  RecalcBounds();
}
