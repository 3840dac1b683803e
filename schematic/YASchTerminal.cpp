// The terminal's square, its handle and its two stored forms.
#include "schematic/YASchTerminal.h"

#include <cstdint>
#include <cstdio>
#include <istream>
#include <ostream>

#include "foundation/Exceptions.h"
#include "platform/core/Archive.h"
#include "platform/core/DrawContext.h"
#include "schematic/DrawDelegates.h"
#include "schematic/DrawTextStream.h"
#include "schematic/SchematicComponent.h"
#include "schematic/SelectHandle.h"
#include "schematic/SheetRange.h"
#include "schematic/YASelectManager.h"

namespace {

// Keeps a terminal as a square of half side halfSize centred on position, with bounds derived from
// the two, so each routine here that changes either ends with RecalcBounds. The id changes through
// one dialog function shared by all terminals, and stays as it is while none is installed. A drag
// goes through one handle, whose point becomes the centre by way of an offset kept from
// CreateHandles. The binary and text forms hold position, halfSize and id in the same order.
YASchTerminal::IdDialog& TheDialog() {
  static YASchTerminal::IdDialog dialog;
  return dialog;
}

}  // namespace

YASchTerminal::IdDialog YASchTerminal::SetIdDialog(IdDialog dialog) {
  IdDialog previous = std::move(TheDialog());
  TheDialog() = std::move(dialog);
  return previous;
}

YASchTerminal::YASchTerminal(DrawPoint p, int terminalId) : position(p), id(terminalId) { RecalcBounds(); }

void YASchTerminal::RecalcBounds() {
  // A centre of (100, 50) with halfSize 15 gives the corners (85, 35) and (115, 65).
  bounds =
      DrawRect{position.x - halfSize, position.y - halfSize, position.x + halfSize, position.y + halfSize}
          .Normalised();
}

int YASchTerminal::EditProperties(ViewDelegate*) {
  const IdDialog& dialog = TheDialog();
  if (!dialog) return 0;
  // The dialog works on a local value, so a cancelled one that has already changed it leaves id
  // alone.
  int edited = id;
  if (!dialog(edited)) return 0;
  id = edited;
  return 1;
}

void YASchTerminal::Draw(platform::DrawContext& dc, bool erase) {
  if (!visible) return;
  const platform::Pen oldPen = dc.GetPen();
  const platform::Brush oldBrush = dc.GetBrush();
  dc.SetPen(platform::Pen{erase ? platform::Rgb(255, 255, 255) : platform::Rgb(128, 0, 0), 0,
                          platform::PenStyle::Solid});
  dc.SetBrush(platform::Brush{0, true});
  dc.Rectangle(platform::LogicalRect{static_cast<double>(bounds.left), static_cast<double>(bounds.top),
                                     static_cast<double>(bounds.right), static_cast<double>(bounds.bottom)});
  dc.SetPen(oldPen);
  dc.SetBrush(oldBrush);
}

int YASchTerminal::CreateHandles(YASelectManager* manager, bool newObject) {
  if (!manager) return 1;
  // An existing terminal is dragged by its top-left corner: with centre 100 and left edge 85 the
  // offset is 15, and SetHandlePosition turns a handle at 85 back into centre 100. A new one has
  // offset 0, so the point placed is the centre itself.
  handleOffset_ = newObject ? DrawSize{} : DrawSize{position.x - bounds.left, position.y - bounds.top};
  manager->AddHandle(new RectangularHandle(*manager, this, 1, 0x13, SelectHandle::kMove));
  return 1;
}

std::string YASchTerminal::Describe(bool withBounds) const {
  char text[96];
  std::snprintf(text, sizeof text, "SchTerminal at (%d, %d) \n", position.x, position.y);
  return (withBounds ? BoundsPrefix() : std::string()) + text;
}

bool YASchTerminal::CopyStateFrom(const DrawObject& edited, DocDelegate* doc) {
  const auto* other = dynamic_cast<const YASchTerminal*>(&edited);
  // Returning before SetModified keeps an edit that changed neither position nor id from marking
  // the document as modified.
  if (!other || (position == other->position && id == other->id)) return false;
  position = other->position;
  id = other->id;
  if (doc) doc->SetModified();
  RecalcBounds();
  return true;
}

void YASchTerminal::SetHandlePosition(int handle, DrawPoint* p) {
  if (handle != 1 || !p) return;
  position = {p->x + handleOffset_.cx, p->y + handleOffset_.cy};
  RecalcBounds();
}

void YASchTerminal::SetPoint(int index, DrawPoint* p) {
  if (index != 1 || !p) return;
  position = *p;
  RecalcBounds();
}

void YASchTerminal::MoveBy(DrawSize* d) {
  if (!d) return;
  position = {position.x + d->cx, position.y + d->cy};
  RecalcBounds();
}

void YASchTerminal::GetHandlePosition(int handle, void* out, int) const {
  if (handle == 1 && out) *static_cast<DrawRect*>(out) = bounds;
}

int YASchTerminal::OnRightClick(DrawPoint*, ViewDelegate& view) {
  if (EditProperties(&view)) view.InvalidateAll();
  return 1;
}

int YASchTerminal::ApplyCommand(int code, void* arg) {
  // The pointer serves as a flag and is not dereferenced: null hides, any other value shows.
  if (code == SchematicCommand::kShowTerminals) visible = arg ? 1 : 0;
  return 0;
}

void YASchTerminal::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kTypeCode);
    ar.WriteInt32(position.x);
    ar.WriteInt32(position.y);
    ar.WriteInt32(halfSize);
    ar.WriteInt32(id);
    return;
  }
  // The type code written on storing is not read here, so the caller must have consumed it
  // already.
  position = ReadSheetPoint(ar, "terminal position");
  halfSize = ReadSheetCoordinate(ar, "terminal size");
  id = ar.ReadInt32();
  RecalcBounds();
}

void YASchTerminal::WriteText(std::ostream& os) const {
  os << '{' << kTypeCode << ' ';
  WriteTextPoint(os, position);
  os << halfSize << ' ' << id << ' ' << '}';
}

void YASchTerminal::ReadText(std::istream& is) {
  position = ReadTextPoint(is);
  // Read wider than the field, so that a size too big for 32 bits still reaches
  // CheckSheetCoordinate.
  long long size = 0;
  if (!(is >> size >> id)) throw PWS_error("SchTerm");
  halfSize = CheckSheetCoordinate(size, "terminal size");
  ExpectTextBrace(is, '}', "SchTerm");
  RecalcBounds();
}
