// The component's symbol and labels: construction, control strings, drawing, handles and both stored forms.
#include "schematic/SchematicComponent.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>

#include "foundation/Exceptions.h"
#include "platform/core/Archive.h"
#include "platform/core/DrawContext.h"
#include "platform/core/NumberText.h"
#include "schematic/DrawDelegates.h"
#include "schematic/DrawTextStream.h"
#include "schematic/SelectHandle.h"
#include "schematic/SheetRange.h"
#include "schematic/YASelectManager.h"

namespace {

// Builds, draws, edits and stores a component made of an optional symbol and two labels, the
// designator (1) and the value (2). The kind decides the symbol, and the control string steers the
// resistor's zero rule, the mux inputs and conditional visibility. Edits clear boundsValid, and
// the next Draw that is not hidden works the bounds out again once the labels have been drawn.
// Both readers rebuild the symbol from the kind and end in FinishReading. The properties dialog is
// one hook shared by all components.
SchematicComponent::PropertiesDialog& TheDialog() {
  static SchematicComponent::PropertiesDialog dialog;
  return dialog;
}

// The number travels in the pointer value itself, so the argument must never be dereferenced.
int IntArg(void* arg) { return static_cast<int>(reinterpret_cast<std::intptr_t>(arg)); }

// For {0,0,10,10} and {5,-5,20,8} the result is {0,-5,20,10}.
DrawRect Union(const DrawRect& a, const DrawRect& b) {
  return DrawRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                  std::max(a.bottom, b.bottom)};
}

// Font roles of the labels: designator and value, and those of pins.
constexpr int kDesignatorRole = 5;
constexpr int kValueRole = 6;
constexpr int kPinDesignatorRole = 7;
constexpr int kPinValueRole = 8;

// Used by both the archive and the text reader, so a bad scale is reported in the same words.
std::string ScaleRefused(double scale) {
  return platform::FormatC("schematic component of scale %g, outside %g to %g", scale,
                           SchematicComponent::kMinScale, SchematicComponent::kMaxScale);
}

}  // namespace

// The earlier dialog is handed back so that a caller can put it in again later. An empty dialog
// makes EditProperties return 0.
SchematicComponent::PropertiesDialog SchematicComponent::SetPropertiesDialog(PropertiesDialog dialog) {
  PropertiesDialog previous = std::move(TheDialog());
  TheDialog() = std::move(dialog);
  return previous;
}

const char* SchematicComponent::KindName(int k) {
  switch (k) {
    case kNone:
      return "None";
    case kResistor:
      return "Resistor";
    case kCapacitor:
      return "Capacitor";
    case kGround:
      return "Ground";
    case kVCO:
      return "VCO";
    case kReference:
      return "REF";
    case kPin:
      return "Pin";
    case kBus:
      return "Bus";
    case kInductor:
      return "Inductor";
    case kMixer:
      return "Mixer";
    default:
      return "unknown";
  }
}

// The caller owns the result. Null is a normal answer, for kNone among others, and leaves a
// component with labels alone, so users of graphic must test it. Ground and bus share one class,
// as do VCO and reference, told apart by the constructor's flag. Stored data depends on which
// kinds have a symbol here, see Serialize.
YACptGraphic* SchematicComponent::MakeGraphic(int k) {
  switch (k) {
    case kResistor:
      return new YAResistorGraphic;
    case kCapacitor:
      return new YACapacitorGraphic;
    case kGround:
      return new YAGndGraphic(false);
    case kVCO:
      return new YAVCOGraphic(false);
    case kReference:
      return new YAVCOGraphic(true);
    case kPin:
      return new YASchPinGraphic;
    case kBus:
      return new YAGndGraphic(true);
    case kInductor:
      return new YAInductorGraphic;
    case kMixer:
      return new YAMixerGraphic;
    case kFilter:
      return new YAFilterGraphic;
    case kMux:
      return new YASchMuxGraphic;
    default:
      return nullptr;
  }
}

// Makes no symbol and sets no fonts; Serialize and ReadText supply both when a stored component is
// loaded.
SchematicComponent::SchematicComponent() {
  designator.Bind(this, 1);
  value.Bind(this, 2);
}

// The symbol comes first because the labels are placed from it. CreateGraphic leaves pin labels
// alone, so they are placed separately, before the bounds are taken.
SchematicComponent::SchematicComponent(int componentKind, const YADrawOptions&) : kind(componentKind) {
  CreateGraphic();
  designator.Bind(this, 1);
  value.Bind(this, 2);
  SetFonts();
  if (kind == kPin) PlacePinLabels();
  RecalcBounds();
}

// The symbol is cloned so that the two components never share one. The labels are bound to the new
// component after copying, since they must refer to it and not to the source.
SchematicComponent::SchematicComponent(const SchematicComponent& other)
    : DrawObject(other),
      kind(other.kind),
      flags(other.flags),
      colour(other.colour),
      scale(other.scale),
      link(other.link),
      control(other.control),
      graphic(other.graphic ? other.graphic->Clone() : nullptr),
      view(other.view),
      boundsValid(other.boundsValid) {
  designator.CopyFrom(other.designator);
  value.CopyFrom(other.value);
  designator.Bind(this, 1);
  value.Bind(this, 2);
  for (int i = 0; i < 3; ++i) handleOffset_[i] = other.handleOffset_[i];
}

SchematicComponent::~SchematicComponent() = default;

void SchematicComponent::CreateGraphic() {
  graphic.reset(MakeGraphic(kind));
  // Pin labels depend on the orientation and are placed by PlacePinLabels instead.
  if (!graphic || kind == kPin) return;
  designator.SetPosition(graphic->FirstLabelAnchor(YACptGraphic::kLabelDistance));
  value.SetPosition(graphic->SecondLabelAnchor(YACptGraphic::kLabelDistance));
}

void SchematicComponent::SetFonts() {
  designator.SetFontRole(kind == kPin ? kPinDesignatorRole : kDesignatorRole);
  value.SetFontRole(kind == kPin ? kPinValueRole : kValueRole);
}

// Puts both labels 10 units from the anchor, on sides that follow the orientation: with the anchor
// at (100,50) and orientation 0, the designator goes to (90,50) and the value to (110,50). Earlier
// positions are overwritten, so after a rotation or a load a pin's labels are back at these
// places.
void SchematicComponent::PlacePinLabels() {
  if (!graphic) return;
  const DrawPoint a = graphic->anchor;
  switch (graphic->Orientation()) {
    case 0:
      designator.Place({a.x - 10, a.y}, 6);
      value.Place({a.x + 10, a.y}, 8);
      break;
    case 1:
      designator.Place({a.x, a.y - 10}, 1);
      value.Place({a.x + 10, a.y}, 8);
      break;
    case 2:
      designator.Place({a.x + 10, a.y}, 4);
      value.Place({a.x - 10, a.y}, 10);
      break;
    default:
      designator.Place({a.x, a.y + 10}, 9);
      value.Place({a.x + 10, a.y}, 0);
      break;
  }
}

// Brings the symbol and flags in line with the control string. It needs the new control string and
// value text in place, so EditProperties calls it last.
void SchematicComponent::ApplyControlString() {
  if (kind == kResistor) {
    // A prefix test: "ZH" and "ZH1" match, "1ZH" does not.
    if (control.rfind("ZH", 0) == 0) {
      // The flag must be set before the command below, which tests it. The 2 names the value
      // label, whose text is then judged by the rule.
      flags |= kZeroOhmRule;
      ApplyCommand(SchematicCommand::kLabelChanged, reinterpret_cast<void*>(std::intptr_t{2}));
    } else {
      // Leaving the rule also gives the labels back that it had hidden.
      flags &= ~(kZeroOhmRule | kLabelsSuppressed);
      // With the rule off, a label change no longer touches this bit, so it has to be cleared
      // here.
      if (graphic) graphic->flags &= ~YACptGraphic::kWire;
    }
  } else if (kind == kMux) {
    // "a:b:c" has two colons and gives three inputs; "a:b" has one and gives two. A colon in first
    // place ends the count at once, giving two.
    int colons = 0;
    for (std::size_t i = 0; i < control.size(); ++i) {
      if (control[i] != ':') continue;
      if (i == 0) break;
      ++colons;
    }
    if (auto* mux = dynamic_cast<YASchMuxGraphic*>(graphic.get())) mux->SetInputCount(colons == 2 ? 3 : 2);
  }
}

// Finds the value text among the colon-separated names of the control string and selects that
// input, counting from 1. With "a:b:c" and the value "b", the first name is numbered 1, the second
// matches and input 2 is selected. No match, like an empty value, selects 0.
void SchematicComponent::SelectMuxInput() {
  auto* mux = dynamic_cast<YASchMuxGraphic*>(graphic.get());
  if (!mux || control.empty()) return;
  if (value.text.empty()) {
    mux->SelectInput(0);
    if (boundsValid) Repaint();
    return;
  }
  int chosen = 0, number = 0;
  std::size_t start = 0;
  while (start <= control.size()) {
    std::size_t end = control.find(':', start);
    // The last name has no colon after it; ending it at the size makes the next start size + 1,
    // which stops the loop.
    if (end == std::string::npos) end = control.size();
    // Empty names get no number, so in "a::c" the name "c" is number 2.
    if (end > start) {
      ++number;
      if (control.compare(start, end - start, value.text) == 0) {
        chosen = number;
        break;
      }
    }
    start = end + 1;
  }
  // SelectInput stands first so that it runs even when the bounds are not valid and no repaint is
  // wanted.
  if (mux->SelectInput(chosen) && boundsValid) Repaint();
}

void SchematicComponent::Repaint() {
  // The view is unset until FinishCreation or CopyStateFrom supplies one; before that, a repaint
  // request does nothing.
  if (view) view->InvalidateObject(*this);
}

DrawPoint SchematicComponent::Anchor() const { return graphic ? graphic->anchor : designator.position; }

// A linked component goes by its link name, and ProcessNamedTextRequest looks it up by the same
// name.
std::string SchematicComponent::GetName() const { return (flags & kHasLink) ? link : designator.text; }

// Affects more than the value: kHidden makes Draw leave out the symbol and both labels.
void SchematicComponent::ShowValue(bool show) { flags = show ? (flags & ~kHidden) : (flags | kHidden); }

// An invisible label need not be measured. Without a symbol the answer is false, so such a
// component has its bounds recalculated at every Draw that is not hidden.
bool SchematicComponent::HasValidBounds() const {
  return graphic && (designator.boundsValid || !designator.visible) && (value.boundsValid || !value.visible);
}

// The labels are measured first because RecalcBounds leaves out a label whose bounds are not
// valid.
void SchematicComponent::UpdateBounds(platform::DrawContext& dc) {
  designator.MeasureBounds(dc);
  value.MeasureBounds(dc);
  RecalcBounds();
}

// Joins the symbol and the measured, visible labels. Without a symbol it starts from an empty
// rectangle at the anchor. While a visible label is unmeasured, the result is partial and
// boundsValid stays 0, which makes Draw try again.
void SchematicComponent::RecalcBounds() {
  DrawRect r = graphic ? graphic->GetBounds() : DrawRect{Anchor().x, Anchor().y, Anchor().x, Anchor().y};
  if (designator.boundsValid && designator.visible) r = Union(r, designator.bounds);
  if (value.boundsValid && value.visible) r = Union(r, value.bounds);
  bounds = r.Normalised();
  boundsValid = HasValidBounds() ? 1 : 0;
}

void SchematicComponent::Draw(platform::DrawContext& dc, bool erase) {
  if (flags & kHidden) return;
  if (graphic) graphic->Draw(dc, colour, scale, erase);
  if (flags & kLabelsSuppressed) {
    // Suppressed labels are only ever drawn in erase mode. Invalid bounds count as a reason too,
    // since a value change clears boundsValid and the old label may still be on the page.
    if (erase || !boundsValid) {
      designator.DrawLabel(dc, colour, true);
      value.DrawLabel(dc, colour, true);
    }
  } else {
    designator.DrawLabel(dc, colour, erase);
    value.DrawLabel(dc, colour, erase);
  }
  // Must come after the labels are drawn, because they measure themselves then.
  if (!boundsValid) RecalcBounds();
}

void SchematicComponent::DrawOutline(platform::DrawContext& dc) {
  if (graphic) graphic->DrawOutline(dc, colour, scale);
  designator.DrawOutline(dc, Anchor());
  value.DrawOutline(dc, Anchor());
}

// Handles are shown at the bounds, but SetPoint expects an anchor or label position, so the
// difference is kept for each handle. With the anchor at (100,50) and the symbol's bounds starting
// at (80,40), the offset is (20,10).
int SchematicComponent::CreateHandles(YASelectManager* manager, bool newObject) {
  if (!manager) return 1;
  // For a new object the offsets stay zero, so the handle's position is used directly as the
  // anchor.
  for (DrawSize& d : handleOffset_) d = {};
  auto offsetOf = [](DrawPoint moved, const DrawRect& r) {
    return DrawSize{moved.x - r.left, moved.y - r.top};
  };
  if (!newObject) {
    if (graphic) handleOffset_[0] = offsetOf(graphic->anchor, graphic->GetBounds());
    handleOffset_[1] = offsetOf(designator.position, designator.bounds);
    handleOffset_[2] = offsetOf(value.position, value.bounds);
  }
  // There is always one handle to move the whole: the symbol's, or the designator's when there is
  // no symbol.
  manager->AddHandle(new RectangularHandle(*manager, this, graphic ? 1 : 2, 0x13, SelectHandle::kMove));
  if (!newObject) {
    // Without a symbol, handle 2 was already added above.
    if (graphic && designator.Shown())
      manager->AddHandle(new RectangularHandle(*manager, this, 2, 0x13, SelectHandle::kMove));
    if (value.Shown())
      manager->AddHandle(new RectangularHandle(*manager, this, 3, 0x13, SelectHandle::kMove));
  }
  return 1;
}

DrawObject* SchematicComponent::Clone(bool) const { return new SchematicComponent(*this); }

std::string SchematicComponent::Describe(bool withBounds) const {
  char head[160];
  // A long name is cut to fit the buffer, and the bounds state and line break after it are then
  // lost.
  std::snprintf(head, sizeof head, "SchCpt  \"%s\"  %s\n", GetName().c_str(),
                boundsValid ? "BoundsValid" : "BoundsInvalid");
  std::string out = head;
  if (withBounds) out += BoundsPrefix() + "\n";
  out += designator.Describe() + value.Describe();
  if (graphic) out += graphic->Describe();
  return out;
}

// Takes over the edited copy's state and tells whether anything differed. The kind is not copied,
// and an object of another class is refused untouched. A new view alone does not count as a
// change.
bool SchematicComponent::CopyStateFrom(const DrawObject& edited, DocDelegate* doc) {
  const auto* other = dynamic_cast<const SchematicComponent*>(&edited);
  if (!other) return false;
  bool changed = false;
  if (graphic && other->graphic) changed |= graphic->CopyStateFrom(*other->graphic);
  // The calls stand on the right of |=, so they run even when a change has already been found; ||
  // would skip the copying.
  changed |= designator.CopyStateFrom(other->designator);
  changed |= value.CopyStateFrom(other->value);
  // The comparison has to precede the assignments below, which would make both sides equal.
  if (flags != other->flags || link != other->link || control != other->control || scale != other->scale ||
      colour != other->colour)
    changed = true;
  flags = other->flags;
  link = other->link;
  control = other->control;
  scale = other->scale;
  colour = other->colour;
  view = other->view;
  boundsValid = 0;
  if (changed) {
    if (doc) doc->SetModified();
    RecalcBounds();
  }
  return changed;
}

// The symbol is hit anywhere in its bounding rectangle, not just on its lines. A label that is
// unmeasured or invisible cannot be hit.
bool SchematicComponent::HitTest(DrawPoint p, int) const {
  if (graphic && graphic->GetBounds().Normalised().Contains(p)) return true;
  for (const ComponentText* label : {&designator, &value})
    if (label->boundsValid && label->visible && label->bounds.Contains(p)) return true;
  return false;
}

// Point 1 moves the symbol and carries both labels along, point 2 moves the designator and carries
// the value, and point 3 moves the value alone. Other indices, and point 1 without a symbol,
// change nothing.
void SchematicComponent::SetPoint(int index, DrawPoint* p) {
  if (!p) return;
  if (index == 1 && graphic) {
    // The distance must be taken before SetAnchor overwrites the old anchor.
    const DrawSize d{p->x - graphic->anchor.x, p->y - graphic->anchor.y};
    graphic->SetAnchor(*p);
    designator.MoveBy(d);
    value.MoveBy(d);
  } else if (index == 2) {
    const DrawSize d{p->x - designator.position.x, p->y - designator.position.y};
    designator.MoveBy(d);
    value.MoveBy(d);
  } else if (index == 3) {
    value.SetPosition(*p);
  } else {
    return;
  }
  RecalcBounds();
}

// Turns a handle's corner back into the position SetPoint expects, using the offsets from
// CreateHandles. With the offset (20,10), a handle dropped at (200,140) puts the anchor at
// (220,150). The range test keeps the offset index between 0 and 2.
void SchematicComponent::SetHandlePosition(int handle, DrawPoint* p) {
  if (!p || handle < 1 || handle > 3) return;
  DrawPoint moved{p->x + handleOffset_[handle - 1].cx, p->y + handleOffset_[handle - 1].cy};
  SetPoint(handle, &moved);
}

void SchematicComponent::DropHandle(int handle, DrawPoint* p, ViewDelegate*) { SetHandlePosition(handle, p); }

void SchematicComponent::MoveBy(DrawSize* d) {
  if (!d) return;
  if (graphic) graphic->MoveBy(*d);
  designator.MoveBy(*d);
  value.MoveBy(*d);
  // Shifting everything equally keeps the bounds as valid as they were, so nothing is measured
  // again.
  bounds = {bounds.left + d->cx, bounds.top + d->cy, bounds.right + d->cx, bounds.bottom + d->cy};
}

// The caller must pass a DrawRect behind the pointer. It is left unwritten for an unknown handle,
// and for handle 1 without a symbol.
void SchematicComponent::GetHandlePosition(int handle, void* out, int) const {
  if (!out) return;
  DrawRect* r = static_cast<DrawRect*>(out);
  if (handle == 1 && graphic)
    *r = graphic->GetBounds();
  else if (handle == 2)
    *r = designator.bounds;
  else if (handle == 3)
    *r = value.bounds;
}

// Rotates the symbol; no colour is changed. Pin labels are placed anew for the new orientation,
// while other labels stay where they are.
void SchematicComponent::InvertColours() {
  if (!graphic) return;
  graphic->Rotate();
  if (kind == kPin) PlacePinLabels();
  RecalcBounds();
}

// The view is kept whether or not the dialog is accepted. The result is 1 when the properties were
// applied and 2 when they were not.
int SchematicComponent::FinishCreation(ViewDelegate* v) {
  view = v;
  return EditProperties(v) ? 1 : 2;
}

// Lets the dialog edit a separate set of properties, so a cancelled dialog or a refused scale
// leaves the component as it was. Returns 1 only when the properties were applied.
int SchematicComponent::EditProperties(ViewDelegate*) {
  const PropertiesDialog& dialog = TheDialog();
  if (!dialog) return 0;
  Properties p;
  p.designator = designator.text;
  p.value = value.text;
  p.designatorVisible = designator.Shown();
  p.valueVisible = value.Shown();
  p.link = link;
  p.scale = scale;
  p.colour = colour;
  p.control = control;
  p.hasPinOptions = graphic && graphic->HasPinOptions();
  p.pins = graphic ? (graphic->flags & YACptGraphic::kPinBits) : 0;
  if (!dialog(p)) return 0;
  // The dialog checks the range; a value from elsewhere out of it changes nothing.
  if (!(p.scale >= 0.1 && p.scale <= 10)) return 0;
  designator.visible = p.designatorVisible ? 1 : 0;
  value.visible = p.valueVisible ? 1 : 0;
  designator.SetText(p.designator);
  value.SetText(p.value);
  colour = p.colour;
  scale = p.scale;
  control = p.control;
  link = p.link;
  boundsValid = 0;
  // The flag follows the link text, so clearing the link makes GetName return the designator
  // again.
  flags = link.empty() ? (flags & ~kHasLink) : (flags | kHasLink);
  // Set above only where a symbol exists, so graphic is used without a test; the dialog must leave
  // this field as it got it.
  if (p.hasPinOptions) {
    graphic->flags = (graphic->flags & ~YACptGraphic::kPinBits) | (p.pins & YACptGraphic::kPinBits);
    graphic->RecalcGeometry();
  }
  if (kind == kMux) SelectMuxInput();
  ApplyControlString();
  return 1;
}

int SchematicComponent::OnRightClick(DrawPoint*, ViewDelegate& v) {
  if (EditProperties(&v)) v.InvalidateAll();
  return 1;
}

int SchematicComponent::ApplyCommand(int code, void* arg) {
  switch (code) {
    case SchematicCommand::kShowLabels:
      designator.visible = value.visible = arg ? 1 : 0;
      break;
    case SchematicCommand::kLabelChanged:
      // Of the two labels, only the value (2) drives the zero rule and the mux selection.
      if (IntArg(arg) == 2) {
        if (kind == kResistor && (flags & kZeroOhmRule)) {
          // strtod reads the leading number: "0R" gives 0 and "4.7k" gives 4.7. A text without a
          // leading number, an empty one included, also gives 0 and counts as zero.
          const bool zero = std::strtod(value.text.c_str(), nullptr) == 0;
          flags = zero ? (flags | kLabelsSuppressed) : (flags & ~kLabelsSuppressed);
          if (graphic)
            graphic->flags =
                zero ? (graphic->flags | YACptGraphic::kWire) : (graphic->flags & ~YACptGraphic::kWire);
          if (boundsValid) Repaint();
        } else if (kind == kMux) {
          SelectMuxInput();
        }
      }
      // The label measures itself anew when next drawn; the component's bounds must follow it then.
      boundsValid = 0;
      break;
    case DrawCommand::kConditionHolds:
    case DrawCommand::kConditionFails: {
      if (!arg) break;
      // With the marker "S:" the component shows while the condition holds and hides when it
      // fails; "H:" works the other way round. Any other marker leaves visibility alone. The
      // argument must be a C string.
      const std::string marker = ConditionMarker(control, static_cast<const char*>(arg));
      const bool holds = code == DrawCommand::kConditionHolds;
      if (marker == "S:") flags = holds ? (flags & ~kHidden) : (flags | kHidden);
      if (marker == "H:") flags = holds ? (flags | kHidden) : (flags & ~kHidden);
      break;
    }
    default:
      break;
  }
  return 0;
}

bool SchematicComponent::ProcessNamedTextRequest(NamedTextRequest& request) {
  if (request.code != NamedTextRequest::kGetTextView || request.name != GetName()) return false;
  // Points at the component's own label, so the result must not be used after the component is
  // gone.
  request.result = &value;
  return true;
}

// Shared last step of both readers. The stored text has not been measured in any context yet, so
// the first RecalcBounds covers the symbol alone.
void SchematicComponent::FinishReading() {
  designator.Bind(this, 1);
  value.Bind(this, 2);
  designator.boundsValid = value.boundsValid = 0;
  SetFonts();
  if (kind == kPin) PlacePinLabels();
  RecalcBounds();
  // Forced to 0 because RecalcBounds would set 1 for a component whose labels are both invisible.
  boundsValid = 0;
}

// Fields are read in the order they are written. Storing begins with the type code, but reading
// begins at the version, so the caller must already have taken the type code.
void SchematicComponent::Serialize(platform::Archive& ar) {
  auto label = [&ar](ComponentText& t) {
    if (ar.IsStoring()) {
      ar.WriteString(t.text);
      ar.WriteInt32(t.position.x);
      ar.WriteInt32(t.position.y);
      ar.WriteInt32(t.visible);
      ar.WriteInt32(t.alignment);
    } else {
      t.text = ar.ReadString();
      t.position = ReadSheetPoint(ar, "component label position");
      t.visible = ar.ReadInt32();
      t.alignment = ar.ReadInt32();
    }
  };
  if (ar.IsStoring()) {
    ar.WriteInt16(kTypeCode);
    ar.WriteUInt32(kVersionBase + kVersion);
    ar.WriteInt32(kind);
    // Nothing in the data tells whether a symbol follows; the reader decides by MakeGraphic for
    // the same kind. Giving a kind a symbol, or taking it away, therefore changes the stored
    // layout.
    if (graphic) {
      ar.WriteInt32(graphic->anchor.x);
      ar.WriteInt32(graphic->anchor.y);
      ar.WriteUInt32(graphic->flags);
    }
    ar.WriteUInt32(flags);
    ar.WriteString(link);
    ar.WriteUInt32(colour);
    ar.WriteDouble(scale);
    ar.WriteString(control);
    label(designator);
    label(value);
    return;
  }
  const std::uint32_t first = ar.ReadUInt32();
  int version = 1;
  // Version 1 had no version word and began with the kind, so a small first word such as 3 is kind
  // 3. Kinds must stay at or below 0xFFFFFF for this to work.
  if (first > 0xFFFFFFu) {
    version = static_cast<int>(first - kVersionBase);
    if (version < 1 || version > kVersion)
      ar.Fail("schematic component of unknown version " + std::to_string(version));
    kind = ar.ReadInt32();
  } else {
    kind = static_cast<int>(first);
  }
  graphic.reset(MakeGraphic(kind));
  if (graphic) {
    graphic->anchor = ReadSheetPoint(ar, "component anchor");
    graphic->flags = ar.ReadUInt32();
    graphic->RecalcGeometry();
  }
  // Defaults for what older versions lack: flags and link came with version 2, colour and scale
  // with 3, the control string with 4.
  flags = 0;
  link.clear();
  colour = 0;
  scale = 1.0;
  control.clear();
  if (version >= 2) {
    flags = ar.ReadUInt32();
    link = ar.ReadString();
  }
  if (version >= 3) {
    colour = ar.ReadUInt32();
    scale = ar.ReadDouble();
    if (!IsScaleInRange(scale)) ar.Fail(ScaleRefused(scale));
  }
  if (version >= 4) control = ar.ReadString();
  label(designator);
  label(value);
  FinishReading();
}

void SchematicComponent::WriteText(std::ostream& os) const {
  auto label = [&os](const ComponentText& t) {
    os << '{';
    WriteTextString(os, t.text);
    WriteTextPoint(os, t.position);
    os << t.visible << ' ' << t.alignment << '}';
  };
  // ReadText starts at the version, so its caller must already have taken the opening brace and
  // the type code.
  os << '{' << kTypeCode << ' ' << kVersion << ' ' << kind << ' ';
  if (graphic) {
    WriteTextPoint(os, graphic->anchor);
    // The orientation is stored here, not the symbol's flags as in Serialize. The blank keeps it
    // apart from the number that follows.
    os << graphic->Orientation() << ' ';
  }
  os << flags << ' ';
  WriteTextString(os, link);
  os << colour << ' ' << scale << ' ';
  label(designator);
  label(value);
  os << '}';
}

// Reads one label, for example "{{2 R1}{x:10,y:20}1 6}": text "R1", position (10,20), visible 1
// and alignment 6.
void SchematicComponent::ReadLabelText(std::istream& is, ComponentText& t) {
  ExpectTextBrace(is, '{', "cptText");
  t.text = ReadTextString(is);
  t.position = ReadTextPoint(is);
  if (!(is >> t.visible >> t.alignment)) throw PWS_error("cptText");
  ExpectTextBrace(is, '}', "cptText");
}

void SchematicComponent::ReadText(std::istream& is) {
  int version = 0;
  if (!(is >> version >> kind)) throw PWS_error("cptText");
  // As in the archive form, the kind alone decides whether an anchor and an orientation come next.
  graphic.reset(MakeGraphic(kind));
  if (graphic) {
    graphic->anchor = ReadTextPoint(is);
    int orientation = 0;
    if (!(is >> orientation)) throw PWS_error("cptText");
    graphic->SetOrientation(orientation);
  }
  if (!(is >> flags)) throw PWS_error("cptText");
  link = ReadTextString(is);
  if (!(is >> colour >> scale)) throw PWS_error("cptText");
  if (!IsScaleInRange(scale)) throw PWS_error(ScaleRefused(scale).c_str());
  ReadLabelText(is, designator);
  ReadLabelText(is, value);
  // Matches the opening brace that was taken before this method was called.
  ExpectTextBrace(is, '}', "cptText");
  FinishReading();
}
