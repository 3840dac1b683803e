// The base of everything drawn on a worksheet or in a drawing window; its factory by type code.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "schematic/DrawGeometry.h"

class DocDelegate;
class ELStringView;
class SelectHandle;
class ViewDelegate;
class YAContextMenuHandler;
class YASelectManager;

namespace platform {
class Archive;
class DrawContext;
}  // namespace platform

// What ProcessNamedTextRequest is asked.
struct NamedTextRequest {
  static constexpr int kGetTextView = 2;
  static constexpr int kSetText = 4;
  int code = 0;
  std::string name;
  std::string text;
  ELStringView* result = nullptr;
  int word = 1;
  int misses = 0;  // a container counts the requests no object answered
};

// Kind classes of GetKind; bit 0 marks objects holding other objects.
namespace DrawKind {
constexpr int kPlain = 0;
constexpr int kPlot = 2;
constexpr int kGroup = 3;
}  // namespace DrawKind

// Handle codes below 20 are the framework's: 1-8 corners and edges, 9 the
// whole object; objects use 20 and up.
class DrawObject {
 public:
  DrawObject() = default;
  // Copies the bounds only; the edit mark and the link start clear.
  DrawObject(const DrawObject& other) : bounds(other.bounds) {}
  DrawObject& operator=(const DrawObject&) = delete;
  virtual ~DrawObject() = default;

  // Makes the object of a type code (null for a code no maker is registered
  // for); `doc` is the container that will own it.
  static DrawObject* CreateByType(short code, DocDelegate* doc);
  using Maker = DrawObject* (*)(DocDelegate* doc);
  // Layers above this one add their kinds (the plots add 5); a later maker
  // for a code replaces the earlier.
  static void RegisterMaker(short code, Maker maker);
  static const char* GetTypeName(short code);
  // Skips blanks, requires "{" and reads the decimal code; without consume
  // the stream is put back where it was. Throws PWS_error "DrawObj - Sig".
  static short ReadTypeCode(std::istream& is, bool consume);

  virtual void SetFrameRect(const DrawRect&) {}
  virtual bool IsDrawObject() const { return true; }
  virtual void AttachDocDelegate(DocDelegate*) {}
  virtual int GetKind() const { return DrawKind::kPlain; }
  // Storing writes the whole record from the type code on; loading reads
  // what follows the code, which the container has read.
  virtual void Serialize(platform::Archive&) {}
  virtual void WriteText(std::ostream& os) const;
  virtual void ReadText(std::istream& is);
  virtual int GetTypeCode() const { return 0; }
  virtual void InvertColours() {}
  // Bit 1 of the answer (2) discards a newly drawn object.
  virtual int FinishCreation(ViewDelegate*) { return 0; }
  virtual int EditProperties(ViewDelegate*) { return 1; }
  virtual int GetHelpId() const { return 0; }
  virtual int CanCopyAsText() const { return 0; }
  // The text the host puts on the clipboard.
  virtual std::string CopyAsText() const { return std::string(); }
  virtual int HasName() const { return 0; }
  virtual std::string GetName() const { return std::string(); }
  virtual ELStringView* GetValueView() { return nullptr; }
  virtual void ShowValue(bool) {}
  virtual SelectHandle* AddPoint(YASelectManager&) { return nullptr; }
  virtual bool HasValidBounds() const { return true; }
  virtual void UpdateBounds(platform::DrawContext&) {}
  virtual void GetBounds(DrawRect* out) const { *out = bounds; }
  // With erase every coloured part is painted in the window colour.
  virtual void Draw(platform::DrawContext&, bool /*erase*/) {}
  virtual void DrawOutline(platform::DrawContext& dc) { Draw(dc, false); }
  // Adds the selection handles to the manager (when given) and returns the
  // edit flags: bit 0 draw the edit copy's outline while dragging, bit 2 more points.
  virtual int CreateHandles(YASelectManager* manager, bool newObject) = 0;
  virtual bool BeginInPlaceEdit(ViewDelegate&) { return false; }
  virtual void EndInPlaceEdit() {}
  // Rubber-band selection: both bound corners inside r.
  virtual bool IsInsideRect(const DrawRect& r) const;
  virtual DrawObject* Clone(bool editCopy) const = 0;
  virtual std::string Describe(bool withBounds) const = 0;
  virtual bool IsSameAs(const DrawObject& other) const;
  virtual bool CopyStateFrom(const DrawObject& edited, DocDelegate* doc) = 0;
  virtual void DiscardEditFrom(const DrawObject&, DocDelegate*) {}
  virtual bool HitTest(DrawPoint p, int tolerance) const;
  virtual DrawObject* GetSelf() { return this; }
  virtual void BeginDrag(int /*handle*/, DrawPoint*) {}
  // A handle moved during a drag: the object follows and repaints what changed.
  virtual void DragHandle(int handle, DrawPoint* p, ViewDelegate*) { SetHandlePosition(handle, p); }
  virtual void DropHandle(int /*handle*/, DrawPoint*, ViewDelegate*) {}
  virtual void SetHandlePosition(int /*handle*/, DrawPoint*) {}
  virtual void MoveBy(DrawSize*) {}
  virtual void SetPoint(int /*index*/, DrawPoint*) {}
  // Writes a DrawPoint, or for mode 2 and whole-object handles a DrawRect.
  virtual void GetHandlePosition(int /*handle*/, void* /*out*/, int /*mode*/) const {}
  virtual void SetViewDelegate(ViewDelegate*) {}
  virtual int OnRightClick(DrawPoint*, ViewDelegate&) { return 0; }
  // A new handler the caller owns, or null.
  virtual YAContextMenuHandler* CreateContextMenuHandler(ViewDelegate*) { return nullptr; }
  virtual bool HasToolTip() const { return false; }
  virtual std::string GetToolTipText() const { return std::string(); }
  virtual std::string GetAuxText() const { return std::string(); }
  virtual int ApplyCommand(int /*code*/, void* /*arg*/) { return 0; }
  virtual bool ProcessNamedTextRequest(NamedTextRequest&) { return false; }
  virtual void RecalcBounds() {}

  // "B(l, t, r, b) - " for Describe with bounds.
  std::string BoundsPrefix() const;
  // For an object that moves whole: takes the edit copy's position, marking
  // the sheet changed; false when the copy did not move.
  bool TakeEditedPosition(const DrawObject& edited, DocDelegate* doc);
  // Moves the object whole so that its top left lies at p.
  void MoveTopLeftTo(const DrawPoint& p);

  std::uint8_t inEdit = 0;
  DrawRect bounds;
  DrawObject* next = nullptr;
};

// The containers' hit test over the list from `head`: without `after` (or with one the list does not
// hold) the first object hit; with it the search starts after `after`, wraps to the head and tests
// `after` last, so repeated calls cycle through everything under the point.
DrawObject* HitTestList(DrawObject* head, DrawPoint p, int tolerance, const DrawObject* after);

// Reads one object of a container's archive: its 16-bit type code, the
// object the factory makes for it, and the object's own record. A code the
// factory does not know, like a record that ends early, throws ArchiveError
// naming it; nothing is left behind.
DrawObject* ReadDrawObject(platform::Archive& ar, DocDelegate* doc);

// The marker of condition name `name` in a control string: the two characters
// before its first occurrence ("S:", "H:", "B:"), or empty when the name does
// not occur, stands at position 0 or 1, or the string is empty.
std::string ConditionMarker(const std::string& control, const std::string& name);

// A condition command (kConditionHolds or kConditionFails, below) as an object with this control string
// reads it: the marker of the condition it names and whether that holds. Any other command, a missing
// name or an empty control string gives an empty marker.
struct ConditionCommand {
  std::string marker;
  bool holds = false;
};
ConditionCommand ReadConditionCommand(int code, const void* arg, const std::string& control);
// "S:" shows the object only while its condition holds, "H:" hides it while it holds: sets or clears
// `hiddenBit` in `flags` for either and says whether it was one; other markers change nothing.
bool ApplyHideCondition(const ConditionCommand& command, std::int32_t& flags, std::int32_t hiddenBit);

// Command codes of ApplyCommand.
namespace DrawCommand {
constexpr int kTakeColour = 103;  // argument: const YADrawOptions*
constexpr int kSetNamedText = 104;
constexpr int kRemeasure = 106;
constexpr int kConditionHolds = 108;  // argument: const char* condition name
constexpr int kConditionFails = 109;
}  // namespace DrawCommand

// Commands of the form fields (ApplyCommand); integer arguments travel as the pointer's value.
namespace TextBoxCommand {
constexpr int kKey = 107;    // a virtual-key code typed while the box is the current field
constexpr int kField = 120;  // 0 leave, 1 activate (a click), 2 may the arrow keys reach it
constexpr int kHover = 121;  // 0 off, 1 on, 2 does it react to hovering
// Answers of kKey.
constexpr int kKeyIgnored = 0;
constexpr int kKeyStartsEdit = 1;
constexpr int kKeyStartsEditAndPasses = 2;
constexpr int kKeyUsed = 3;
}  // namespace TextBoxCommand
