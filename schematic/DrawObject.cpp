// Factory by type code, base text form and the shared tests of drawing objects.
#include "schematic/DrawObject.h"

#include <cstdio>
#include <istream>
#include <map>
#include <memory>
#include <ostream>

#include "foundation/Exceptions.h"
#include "platform/core/Archive.h"
#include "schematic/DrawDelegates.h"
#include "schematic/DrawDot.h"
#include "schematic/DrawGroupObject.h"
#include "schematic/DrawLine.h"
#include "schematic/DrawPolyLine.h"
#include "schematic/DrawTextBox.h"
#include "schematic/DrawTextStream.h"
#include "schematic/SchematicComponent.h"
#include "schematic/YADrawIcon.h"
#include "schematic/YADrawRectangle.h"
#include "schematic/YADrawText.h"
#include "schematic/YASchTerminal.h"

namespace {

// Makes drawing objects from their stored type codes and gives the shapes their shared behaviour.
// ReadDrawObject reads a code, has CreateByType look up a maker in one shared map and lets the new
// object load the rest of its record. The base class supplies simple tests that work on the bounds
// alone, and HitTestList walks a container's objects through their next links. For condition
// commands, ReadConditionCommand finds the marker in an object's control string and
// ApplyHideCondition turns it into a flag bit. The two position helpers move an object through its
// own MoveBy.
DrawObject* MakeLine(DocDelegate*) { return new DrawLine(); }
DrawObject* MakePolyLine(DocDelegate*) { return new DrawPolyLine(); }
DrawObject* MakeDot(DocDelegate*) { return new DrawDot(); }
// Codes 4 and 14 make the same class, told apart only by this argument; the text codes 3 and 15
// work the same way.
DrawObject* MakeFirstRectangle(DocDelegate*) { return new YADrawRectangle(true); }
DrawObject* MakeRectangle(DocDelegate*) { return new YADrawRectangle(false); }
DrawObject* MakeFirstText(DocDelegate*) { return new YADrawText(true); }
DrawObject* MakeText(DocDelegate*) { return new YADrawText(false); }
// Icons are stored as code 17; reading them back keeps a sheet that holds one.
DrawObject* MakeIcon(DocDelegate*) { return new YADrawIcon(); }
DrawObject* MakeGroup(DocDelegate*) { return new DrawGroupObject(); }
// Both codes make the same box; its record says which form of the text it holds.
DrawObject* MakeTextBox(DocDelegate*) { return new DrawTextBox(); }
DrawObject* MakeComponent(DocDelegate*) { return new SchematicComponent(); }
DrawObject* MakeTerminal(DocDelegate*) { return new YASchTerminal(); }

// The kinds of this layer are there from the start; layers above register theirs.
std::map<short, DrawObject::Maker>& Makers() {
  // Built on the first call, so a layer that registers its maker during static initialisation
  // already finds the map filled.
  static std::map<short, DrawObject::Maker> makers{
      {1, &MakeLine},           {2, &MakePolyLine},   {10, &MakeDot},      {3, &MakeFirstText},
      {4, &MakeFirstRectangle}, {14, &MakeRectangle}, {15, &MakeText},     {17, &MakeIcon},
      {9, &MakeGroup},          {51, &MakeComponent}, {54, &MakeTerminal}, {13, &MakeTextBox},
      {16, &MakeTextBox}};
  return makers;
}

}  // namespace

DrawObject* DrawObject::CreateByType(short code, DocDelegate* doc) {
  // Looks up with find because operator[] would add an empty maker for an unknown code, which a
  // later call would then try to run.
  auto it = Makers().find(code);
  return it == Makers().end() ? nullptr : it->second(doc);
}

void DrawObject::RegisterMaker(short code, Maker maker) { Makers()[code] = maker; }

// These names are kept apart from the makers, so registering a maker adds no name here; a code
// without a case gets the default text.
const char* DrawObject::GetTypeName(short code) {
  switch (code) {
    case 1:
      return "DrawLine";
    case 2:
      return "DrawPolyline";
    case 5:
      return "PlotDocContext";
    case 9:
      return "DrawGroupObject";
    case 10:
      return "DrawDot";
    case 11:
      return "PlotSchematic";
    case 12:
      return "PlotFormattedText";
    case 14:
      return "DrawRectangle";
    case 15:
      return "DrawText";
    case 51:
      return "SchematicComponent";
    case 54:
      return "SchematicTerminal";
    case 56:
      return "PLLSchematic";
    default:
      return "DrawObject - unknown";
  }
}

short DrawObject::ReadTypeCode(std::istream& is, bool consume) {
  // Taken before the blanks are skipped, so a read without consume goes back to the very place the
  // caller was at. After a throw the stream is not put back.
  const std::istream::pos_type start = is.tellg();
  char c = 0;
  if (!(is >> c) || c != '{') throw PWS_error("DrawObj - Sig");
  int code = 0;
  if (!(is >> code)) throw PWS_error("DrawObj - Sig");
  if (!consume) is.seekg(start);
  return static_cast<short>(code);
}

void DrawObject::WriteText(std::ostream& os) const { os << '{' << GetTypeCode() << '}'; }

// Only the closing brace is left to read, as ReadTypeCode has already consumed the opening one and
// the code.
void DrawObject::ReadText(std::istream& is) { ExpectTextBrace(is, '}', "DrawObject"); }

bool DrawObject::IsInsideRect(const DrawRect& r) const {
  const DrawRect n = r.Normalised();
  // Two opposite corners are enough, since a rectangle that holds both holds everything between
  // them.
  return n.Contains({bounds.left, bounds.top}) && n.Contains({bounds.right, bounds.bottom});
}

// Compares type and bounds only; two objects of one kind at the same place count as the same even
// if their colours differ.
bool DrawObject::IsSameAs(const DrawObject& other) const {
  return GetTypeCode() == other.GetTypeCode() && bounds == other.bounds;
}

bool DrawObject::HitTest(DrawPoint p, int) const { return bounds.Contains(p); }

std::string DrawObject::BoundsPrefix() const {
  char text[96];
  std::snprintf(text, sizeof text, "B(%d, %d, %d, %d) - ", bounds.left, bounds.top, bounds.right,
                bounds.bottom);
  return text;
}

DrawObject* HitTestList(DrawObject* head, DrawPoint p, int tolerance, const DrawObject* after) {
  bool held = false;
  // Compares addresses only, so an object that has left the list is never followed through its
  // next link; the search then starts at the head.
  for (const DrawObject* o = head; o && after && !held; o = o->next) held = o == after;
  if (!held) {
    for (DrawObject* o = head; o; o = o->next)
      if (o->HitTest(p, tolerance)) return o;
    return nullptr;
  }
  // With A, B and C all under the point and B as after, this loop tries C, and the next one A and
  // then B. If B is the only one hit, it is returned again.
  for (DrawObject* o = after->next; o; o = o->next)
    if (o->HitTest(p, tolerance)) return o;
  for (DrawObject* o = head; o; o = o->next) {
    if (o->HitTest(p, tolerance)) return o;
    if (o == after) break;
  }
  return nullptr;
}

DrawObject* ReadDrawObject(platform::Archive& ar, DocDelegate* doc) {
  const short code = ar.ReadInt16();
  // The unique_ptr frees the half-read object if Serialize throws; release hands a finished one to
  // the caller.
  std::unique_ptr<DrawObject> object(DrawObject::CreateByType(code, doc));
  if (!object) ar.Fail("drawing object of unknown type code " + std::to_string(code));
  object->Serialize(ar);
  return object.release();
}

std::string ConditionMarker(const std::string& control, const std::string& name) {
  if (control.empty() || name.empty()) return std::string();
  const std::size_t at = control.find(name);
  // A name at position 0 or 1 has no room for a marker, and at - 2 would wrap round as an unsigned
  // number. In "S:open" the name "open" is found at 2, which gives "S:".
  if (at == std::string::npos || at < 2) return std::string();
  return control.substr(at - 2, 2);
}

ConditionCommand ReadConditionCommand(int code, const void* arg, const std::string& control) {
  // The code is checked before arg is read as text, because other commands pass other types
  // through the same pointer.
  if ((code != DrawCommand::kConditionHolds && code != DrawCommand::kConditionFails) || !arg ||
      control.empty())
    return {};
  return {ConditionMarker(control, static_cast<const char*>(arg)), code == DrawCommand::kConditionHolds};
}

bool ApplyHideCondition(const ConditionCommand& command, std::int32_t& flags, std::int32_t hiddenBit) {
  if (command.marker != "S:" && command.marker != "H:") return false;
  // "S:" hides when the condition fails and "H:" when it holds. The result is true for either
  // marker even if the bit already had that value, so it means handled and not changed.
  const bool hide = command.marker == "S:" ? !command.holds : command.holds;
  flags = hide ? (flags | hiddenBit) : (flags & ~hiddenBit);
  return true;
}

bool DrawObject::TakeEditedPosition(const DrawObject& edited, DocDelegate* doc) {
  // Only the top left corner is compared, so an edit that changes the size but not this corner
  // counts as no move.
  DrawSize d{edited.bounds.left - bounds.left, edited.bounds.top - bounds.top};
  if (d.cx == 0 && d.cy == 0) return false;
  MoveBy(&d);
  if (doc) doc->SetModified();
  RecalcBounds();
  return true;
}

void DrawObject::MoveTopLeftTo(const DrawPoint& p) {
  // Measured from the bounds, which can be wider than the shape. A line from (10, 20) to (50, 20)
  // has its top at 15, so moving it to (0, 0) puts its start at (0, 5).
  DrawSize d{p.x - bounds.left, p.y - bounds.top};
  MoveBy(&d);
}
