// Copying, searching, moving and drawing a sub-schematic, and its two stored forms.
#include "schematic/YASubSchematic.h"

#include <cstdio>
#include <istream>
#include <memory>
#include <ostream>

#include "foundation/Exceptions.h"
#include "platform/core/Archive.h"
#include "schematic/DrawDelegates.h"
#include "schematic/DrawTextStream.h"
#include "schematic/SelectHandle.h"
#include "schematic/YASchTerminal.h"
#include "schematic/YASelectManager.h"

namespace {

// A group keeps its drawing objects in one owned linked list, and nearly everything here is a walk
// from head to tail, so list order is drawing order and a search returns the first match. The
// group's rectangle is a cached union of the children's rectangles. Adding or loading children
// sets kBoundsStale, and the next Draw takes the union again and clears the flag. The archive and
// text forms both store the name, the child count and then the children, and both loaders start at
// the name, with the type code already consumed.
YASubSchematic::NameDialog& TheDialog() {
  static YASubSchematic::NameDialog dialog;
  return dialog;
}

// The smallest size a child record can have: its type code.
constexpr std::size_t kMinChildBytes = 2;

}  // namespace

// The handler is shared by all sub-schematics in the process. The previous one is handed back so
// that a caller can restore it later; installing an empty function makes EditProperties return 0.
YASubSchematic::NameDialog YASubSchematic::SetNameDialog(NameDialog dialog) {
  NameDialog previous = std::move(TheDialog());
  TheDialog() = std::move(dialog);
  return previous;
}

YASubSchematic::YASubSchematic(std::string symbolName) : name(std::move(symbolName)) {}

// The list starts empty and receives a clone of each child in turn, so the copy keeps the drawing
// order and has its own objects. The flags come along, and with them a pending kBoundsStale.
YASubSchematic::YASubSchematic(const YASubSchematic& other)
    : DrawObject(other), name(other.name), flags(other.flags) {
  for (const DrawObject* c = other.children.head; c; c = c->next) children.Append(c->Clone(false));
}

void YASubSchematic::CopyTo(YASubSchematic& target) const {
  // Copying onto itself has to stop here, because DeleteAll below would destroy the children that
  // are about to be cloned.
  if (&target == this) return;
  target.children.DeleteAll();
  for (const DrawObject* c = children.head; c; c = c->next) target.children.Append(c->Clone(false));
  target.name = name;
  target.flags = flags;
  // Bounds and flags travel together, so the target's rectangle is exactly as fresh or as stale as
  // the source's.
  target.bounds = bounds;
}

// Looks at direct children only; a terminal inside a nested sub-schematic is not found. A null out
// just asks whether the id exists, and out stays untouched when the answer is false.
bool YASubSchematic::FindTerminal(int id, DrawPoint* out) const {
  for (const DrawObject* c = children.head; c; c = c->next) {
    // The type code must be tested before the static_cast below, which checks nothing at run time.
    if (c->GetTypeCode() != YASchTerminal::kTypeCode) continue;
    const auto* t = static_cast<const YASchTerminal*>(c);
    if (t->id != id) continue;
    if (out) *out = t->position;
    return true;
  }
  return false;
}

// The lookup has a side effect: the matching child's value is shown or hidden before its view is
// returned. Later children with the same name are left alone.
ELStringView* YASubSchematic::FindValueView(const std::string& wanted, bool show) {
  for (DrawObject* c = children.head; c; c = c->next) {
    if (!c->HasName() || c->GetName() != wanted) continue;
    c->ShowValue(show);
    return c->GetValueView();
  }
  return nullptr;
}

void YASubSchematic::AddChild(DrawObject* child) {
  children.Append(child);
  // The rectangle is not widened here; until the next Draw or UpdateBounds it still describes the
  // group without the new child.
  flags |= kBoundsStale;
}

int YASubSchematic::EditProperties(ViewDelegate*) {
  const NameDialog& dialog = TheDialog();
  if (!dialog) return 0;
  // The dialog works on a copy, so a cancelled edit leaves the name unchanged. The result is 1
  // only after an accepted edit.
  std::string edited = name;
  if (!dialog(edited)) return 0;
  name = edited;
  return 1;
}

// Asks the children and ignores kBoundsStale. A group without children counts as valid.
bool YASubSchematic::HasValidBounds() const {
  for (const DrawObject* c = children.head; c; c = c->next)
    if (!c->HasValidBounds()) return false;
  return true;
}

void YASubSchematic::UpdateBounds(platform::DrawContext& dc) {
  // The children go first, since RecalcBounds reads the rectangles they have just updated.
  for (DrawObject* c = children.head; c; c = c->next) c->UpdateBounds(dc);
  RecalcBounds();
}

void YASubSchematic::Draw(platform::DrawContext& dc, bool erase) {
  for (DrawObject* c = children.head; c; c = c->next) c->Draw(dc, erase);
  // The union is taken after the children have drawn, so it uses the bounds they hold by then.
  if (flags & kBoundsStale) {
    RecalcBounds();
    flags &= ~kBoundsStale;
  }
}

int YASubSchematic::CreateHandles(YASelectManager* manager, bool) {
  // The group has a single move handle, and 1 is the only handle number that SetHandlePosition and
  // GetHandlePosition answer to.
  if (manager) manager->AddHandle(new RectangularHandle(*manager, this, 1, 0x13, SelectHandle::kMove));
  return 1;
}

std::string YASubSchematic::Describe(bool withBounds) const {
  char head[160];
  // snprintf stops at 159 characters plus the terminator. The fixed text takes 29, so a name of up
  // to 130 characters appears whole.
  std::snprintf(head, sizeof head, "YASubSchematic \"%s\"containing:\n", name.c_str());
  std::string out = head;
  if (withBounds) out += BoundsPrefix() + "\n";
  for (const DrawObject* c = children.head; c; c = c->next) out += c->Describe(withBounds);
  return out;
}

bool YASubSchematic::CopyStateFrom(const DrawObject& edited, DocDelegate* doc) {
  return TakeEditedPosition(edited, doc);
}

void YASubSchematic::SetHandlePosition(int handle, DrawPoint* p) {
  if (handle == 1 && p) MoveTopLeftTo(*p);
}

void YASubSchematic::MoveBy(DrawSize* d) {
  if (!d) return;
  for (DrawObject* c = children.head; c; c = c->next) c->MoveBy(d);
  // Shifting every child by one offset shifts their union by the same offset, so no recalculation
  // is needed: left 10 and right 30 with cx = 5 become 15 and 35.
  bounds = {bounds.left + d->cx, bounds.top + d->cy, bounds.right + d->cx, bounds.bottom + d->cy};
}

void YASubSchematic::GetHandlePosition(int handle, void* out, int) const {
  // For handle 1, out must point to a DrawRect, not a DrawPoint: the whole cached rectangle is
  // written.
  if (handle == 1 && out) *static_cast<DrawRect*>(out) = bounds;
}

void YASubSchematic::SetViewDelegate(ViewDelegate* view) {
  for (DrawObject* c = children.head; c; c = c->next) c->SetViewDelegate(view);
}

int YASubSchematic::ApplyCommand(int code, void* arg) {
  // Every child gets the command and its result is dropped; the group itself returns 0.
  for (DrawObject* c = children.head; c; c = c->next) c->ApplyCommand(code, arg);
  return 0;
}

// The first child that accepts the request ends the walk, so later children do not see it.
bool YASubSchematic::ProcessNamedTextRequest(NamedTextRequest& request) {
  for (DrawObject* c = children.head; c; c = c->next)
    if (c->ProcessNamedTextRequest(request)) return true;
  return false;
}

void YASubSchematic::RecalcBounds() {
  if (!children.head) {
    bounds = DrawRect{};
    return;
  }
  // The union starts from the first child, because a default rectangle would take part in the
  // minimum and maximum. Normalising first makes left/right and top/bottom comparable. For
  // example, (10, 10, 20, 20) and (15, 5, 30, 12) give (10, 5, 30, 20).
  DrawRect r = children.head->bounds.Normalised();
  for (const DrawObject* c = children.head->next; c; c = c->next) {
    const DrawRect b = c->bounds.Normalised();
    r = DrawRect{std::min(r.left, b.left), std::min(r.top, b.top), std::max(r.right, b.right),
                 std::max(r.bottom, b.bottom)};
  }
  bounds = r;
}

// The children are read into a list of their own first, so a record that
// breaks off leaves the sub-schematic as it was.
void YASubSchematic::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kTypeCode);
    ar.WriteString(name);
    ar.WriteInt32(static_cast<std::int32_t>(children.count));
    for (DrawObject* c = children.head; c; c = c->next) c->Serialize(ar);
    return;
  }
  std::string readName = ar.ReadString();
  const std::size_t count = ar.CheckCount(ar.ReadInt32(), kMinChildBytes);
  Slist<DrawObject> read;
  for (std::size_t i = 0; i < count; ++i) read.Append(ReadDrawObject(ar, nullptr));
  // Nothing is read from the archive after this point, so the old contents can now be replaced.
  name = std::move(readName);
  children.DeleteAll();
  children.head = read.head;
  children.tail = read.tail;
  children.count = read.count;
  // The nodes now belong to children. Emptying the temporary list stops it from holding them as
  // well.
  read.head = read.tail = nullptr;
  read.count = 0;
  RecalcBounds();
  flags |= kBoundsStale;
}

void YASubSchematic::WriteText(std::ostream& os) const {
  os << '{' << kTypeCode << ' ';
  WriteTextString(os, name);
  os << children.count << ' ';
  for (const DrawObject* c = children.head; c; c = c->next) c->WriteText(os);
}

// Reads straight into this object: the name and the old children are replaced first and new
// children are appended as they arrive, so after an exception the group holds what was read up to
// then.
void YASubSchematic::ReadText(std::istream& is) {
  name = ReadTextString(is);
  children.DeleteAll();
  int count = 0;
  if (!(is >> count) || count < 0) throw PWS_error("SubSchematic");
  for (int i = 0; i < count; ++i) {
    short code = 0;
    try {
      code = ReadTypeCode(is, true);
    } catch (const PWS_error&) {
      // A bad child code is reported under the group's own name, while an error thrown by a
      // child's ReadText passes through unchanged.
      throw PWS_error("SubSchematic");
    }
    // The unique_ptr owns the child until the list takes it, so a child whose text breaks off is
    // freed.
    std::unique_ptr<DrawObject> child(CreateByType(code, nullptr));
    if (!child) throw PWS_error("SubSchematic");
    child->ReadText(is);
    children.Append(child.release());
  }
  RecalcBounds();
  flags |= kBoundsStale;
}
