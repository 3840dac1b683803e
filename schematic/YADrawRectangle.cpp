// Frame geometry, handles, commands and the two stored forms of the rectangle.
#include "schematic/YADrawRectangle.h"

#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <utility>

#include "platform/core/Archive.h"
#include "platform/core/DrawContext.h"
#include "schematic/DrawDelegates.h"
#include "schematic/DrawFonts.h"
#include "schematic/DrawTextStream.h"
#include "schematic/SelectHandle.h"
#include "schematic/SheetRange.h"
#include "schematic/YADrawOptions.h"
#include "schematic/YASelectManager.h"

namespace {

// Keeps a rectangle as a frame, whose edges may be crossed, and derives the bounds for hit testing
// from it. Dragging a handle or placing a point changes the frame alone; dropping, moving and
// reading end in RecalcBounds, which brings the two together again. The style integer packs pen
// style, caption mode and caption font role, and widthFlags carries the hidden bit beside the pen
// width. The binary form can hold the control and caption strings; the text form omits them. The
// properties dialog is a static callback shared by the rectangles.
YADrawRectangle::PropertiesDialog& TheDialog() {
  static YADrawRectangle::PropertiesDialog dialog;
  return dialog;
}

}  // namespace

YADrawRectangle::PropertiesDialog YADrawRectangle::SetPropertiesDialog(PropertiesDialog dialog) {
  return std::exchange(TheDialog(), std::move(dialog));
}

// Pass true for an object about to be read from a record that carries no version number;
// SerializeRectangle then does not try to read one.
YADrawRectangle::YADrawRectangle(bool firstVersionRecord) : firstVersion(firstVersionRecord ? 1 : 0) {}

YADrawRectangle::YADrawRectangle(const YADrawOptions& options)
    : widthFlags(options.penWidth), colour(options.lineColour), style(options.penStyle) {}

// A new object gets just two opposite corners, 6 and 3, the same two that SetPoint accepts. An
// existing one also gets the other corners, the edge middles and 9, which stands for the whole
// frame.
std::vector<YADrawRectangle::HandleSpec> YADrawRectangle::HandleSpecs(bool newObject) {
  std::vector<HandleSpec> specs{{6, 3, 6}, {3, 3, 6}};
  if (!newObject) {
    for (HandleSpec h : {HandleSpec{2, 3, 3}, HandleSpec{1, 3, 5}, HandleSpec{4, 3, 4}, HandleSpec{7, 3, 3},
                         HandleSpec{8, 3, 5}, HandleSpec{5, 3, 4}, HandleSpec{9, 0x1B, 7}})
      specs.push_back(h);
  }
  return specs;
}

void YADrawRectangle::SetFrameRect(const DrawRect& r) {
  frame = r;
  RecalcBounds();
}

void YADrawRectangle::RecalcBounds() {
  // A frame with left 10, top 50, right 40, bottom 20 becomes 10, 50, 41, 19 before the edges are
  // put in order. The frame itself keeps the order it was given.
  bounds = DrawRect{frame.left, frame.top, frame.right + 1, frame.bottom - 1}.Normalised();
}

void YADrawRectangle::Draw(platform::DrawContext& dc, bool erase) {
  if (IsHidden()) return;
  // The low four bits of style select the line; values other than 1 and 2 draw solid.
  const int penStyle = style & 0xF;
  const platform::PenStyle line = penStyle == 1   ? platform::PenStyle::Dash
                                  : penStyle == 2 ? platform::PenStyle::Dot
                                                  : platform::PenStyle::Solid;
  dc.SetPen(
      platform::Pen{erase ? platform::Rgb(255, 255, 255) : colour, static_cast<double>(PenWidth()), line});
  // Stroked as four separate lines, so whatever lies inside the frame stays visible.
  dc.MoveTo(frame.left, frame.top);
  dc.LineTo(frame.right, frame.top);
  dc.LineTo(frame.right, frame.bottom);
  dc.LineTo(frame.left, frame.bottom);
  dc.LineTo(frame.left, frame.top);
  if (CaptionMode() != kNoCaption && !caption.empty()) DrawCaption(dc, erase);
}

// The caption paints its own background, so a group-box title stands over the
// edge line; a centred caption is one line, its line breaks shown as blanks.
void YADrawRectangle::DrawCaption(platform::DrawContext& dc, bool erase) {
  const platform::Font oldFont = dc.GetFont();
  const platform::BackgroundMode oldMode = dc.GetBackgroundMode();
  const platform::Colour oldBackground = dc.GetBackgroundColour();
  const platform::Colour oldText = dc.GetTextColour();
  // A role that yields no font falls back to the default one, so a caption is still drawn.
  dc.SetFont(DrawFontOfRole(CaptionFontRole()).value_or(DefaultGuiFont()));
  dc.SetBackgroundColour(platform::Rgb(255, 255, 255));
  dc.SetBackgroundMode(platform::BackgroundMode::Opaque);
  dc.SetTextColour(erase ? platform::Rgb(255, 255, 255) : 0);
  // Dragging can leave the frame's edges crossed, and the placement below relies on their order.
  const DrawRect f = frame.Normalised();
  if (CaptionMode() == kCentredCaption) {
    std::string line = caption;
    for (char& c : line)
      if (c == '\r' || c == '\n') c = ' ';
    dc.DrawText((f.left + f.right) / 2.0, (f.top + f.bottom) / 2.0, line,
                platform::TextAlign::Centre | platform::TextAlign::Middle);
  } else if (CaptionMode() == kGroupBoxCaption) {
    const platform::TextMetrics m = dc.GetTextMetrics();
    // After ordering, f.bottom is the larger y and so the upper edge. With it at 200 and a text
    // height of 30 the area reaches up to 215, which puts the first line half above and half below
    // the edge.
    const platform::LogicalRect area{f.left + m.averageWidth, static_cast<double>(f.top),
                                     static_cast<double>(f.right), f.bottom + m.height / 2};
    dc.DrawTextInRect(area, caption, platform::TextAlign::Left | platform::TextAlign::Top);
  }
  dc.SetFont(oldFont);
  dc.SetBackgroundColour(oldBackground);
  dc.SetBackgroundMode(oldMode);
  dc.SetTextColour(oldText);
}

int YADrawRectangle::EditProperties(ViewDelegate*) {
  const PropertiesDialog& dialog = TheDialog();
  if (!dialog) return 0;
  // The dialog works on this copy, so when it is refused the rectangle stays as it was.
  Properties p{caption, CaptionMode(), CaptionFontRole(), control};
  if (!dialog(p)) return 0;
  caption = p.caption;
  control = p.control;
  // Bits 8 to 11 take the caption mode and bits 12 to 15 the font role, while the pen style below
  // them is kept. Mode 2 and role 3 on a style of 1 give 0x3201.
  style = (style & ~0xFF00) | ((p.captionMode & 0xF) << 8) | ((p.fontRole & 0xF) << 12);
  return 1;
}

int YADrawRectangle::OnRightClick(DrawPoint*, ViewDelegate& view) {
  if (EditProperties(&view)) view.InvalidateAll();
  return 1;
}

// Only the border counts as a hit. With bounds 0, 0, 100, 50 and t = 3, (50, 2) hits and (50, 25)
// does not. The test against the grown bounds comes first because the distances alone would also
// accept (500, 2), far off to the side but level with an edge.
bool YADrawRectangle::HitTest(DrawPoint p, int t) const {
  const DrawRect grown{bounds.left - t, bounds.top - t, bounds.right + t, bounds.bottom + t};
  if (!grown.Contains(p)) return false;
  return std::abs(p.x - bounds.left) <= t || std::abs(p.x - bounds.right) <= t ||
         std::abs(p.y - bounds.top) <= t || std::abs(p.y - bounds.bottom) <= t;
}

// Two opposite corners inside r are enough to put the whole frame inside. r may come with its
// edges in either order.
bool YADrawRectangle::IsInsideRect(const DrawRect& r) const {
  const DrawRect n = r.Normalised();
  return n.Contains({frame.left, frame.top}) && n.Contains({frame.right, frame.bottom});
}

int YADrawRectangle::CreateHandles(YASelectManager* manager, bool newObject) {
  if (!manager) return 1;
  for (const HandleSpec& h : HandleSpecs(newObject))
    manager->AddHandle(new RectangularHandle(*manager, this, h.code, h.flags, h.cursor));
  return 1;
}

// Handles 1 to 3 run along frame.bottom from left to right, 4 and 5 are the side middles, and 6 to
// 8 run along frame.top. For these out must be a DrawPoint, for 9 a DrawRect. An unknown handle
// leaves out untouched.
void YADrawRectangle::GetHandlePosition(int handle, void* out, int) const {
  if (!out) return;
  const int midX = (frame.left + frame.right) / 2;
  const int midY = (frame.top + frame.bottom) / 2;
  DrawPoint* p = static_cast<DrawPoint*>(out);
  switch (handle) {
    case 1:
      *p = {frame.left, frame.bottom};
      break;
    case 2:
      *p = {midX, frame.bottom};
      break;
    case 3:
      *p = {frame.right, frame.bottom};
      break;
    case 4:
      *p = {frame.left, midY};
      break;
    case 5:
      *p = {frame.right, midY};
      break;
    case 6:
      *p = {frame.left, frame.top};
      break;
    case 7:
      *p = {midX, frame.top};
      break;
    case 8:
      *p = {frame.right, frame.top};
      break;
    case 9:
      *static_cast<DrawRect*>(out) = frame;
      break;
    default:
      break;
  }
}

// Changes only the edges the handle lies on and lets them cross. The bounds stay as they were
// until DropHandle recalculates them, so code that runs during a drag must go by the frame.
void YADrawRectangle::SetHandlePosition(int handle, DrawPoint* p) {
  if (!p) return;
  switch (handle) {
    case 1:
      frame.left = p->x;
      frame.bottom = p->y;
      break;
    case 2:
      frame.bottom = p->y;
      break;
    case 3:
      frame.right = p->x;
      frame.bottom = p->y;
      break;
    case 4:
      frame.left = p->x;
      break;
    case 5:
      frame.right = p->x;
      break;
    case 6:
      frame.left = p->x;
      frame.top = p->y;
      break;
    case 7:
      frame.top = p->y;
      break;
    case 8:
      frame.right = p->x;
      frame.top = p->y;
      break;
    case 9: {
      // The target is where the left and top edges go. A frame of 10, 50, 40, 20 taken to (15, 45)
      // has dx 5 and dy -5 and becomes 15, 45, 45, 15, its size unchanged.
      const int dx = p->x - frame.left;
      const int dy = p->y - frame.top;
      frame = {frame.left + dx, frame.top + dy, frame.right + dx, frame.bottom + dy};
      break;
    }
    default:
      break;
  }
}

void YADrawRectangle::DropHandle(int handle, DrawPoint* p, ViewDelegate*) {
  SetHandlePosition(handle, p);
  RecalcBounds();
}

void YADrawRectangle::SetPoint(int index, DrawPoint* p) {
  if (!p) return;
  if (index == 6) {
    frame.left = p->x;
    frame.top = p->y;
  } else if (index == 3) {
    // The second corner lies one unit beyond the point: (40, 20) gives right 41 and bottom 19.
    // Handle 3 in SetHandlePosition takes the point exactly.
    frame.right = p->x + 1;
    frame.bottom = p->y - 1;
  }
}

void YADrawRectangle::MoveBy(DrawSize* d) {
  if (!d) return;
  frame = {frame.left + d->cx, frame.top + d->cy, frame.right + d->cx, frame.bottom + d->cy};
  RecalcBounds();
}

int YADrawRectangle::ApplyCommand(int code, void* arg) {
  // For kTakeColour arg must point to a YADrawOptions. Other codes, and this one with a null arg,
  // go on to the hide condition, which is matched against control.
  if (code == DrawCommand::kTakeColour && arg) {
    colour = static_cast<const YADrawOptions*>(arg)->lineColour;
  } else {
    ApplyHideCondition(ReadConditionCommand(code, arg, control), widthFlags,
                       static_cast<std::int32_t>(kHidden));
  }
  return 0;
}

DrawObject* YADrawRectangle::Clone(bool) const { return new YADrawRectangle(*this); }

std::string YADrawRectangle::Describe(bool withBounds) const {
  char text[96];
  std::snprintf(text, sizeof text, "DrawRectangle (%d, %d, %d, %d)\n", frame.left, frame.top, frame.right,
                frame.bottom);
  return (withBounds ? BoundsPrefix() : std::string()) + text;
}

bool YADrawRectangle::CopyStateFrom(const DrawObject& edited, DocDelegate* doc) {
  const auto* other = dynamic_cast<const YADrawRectangle*>(&edited);
  if (!other) return false;
  const bool changed = frame != other->frame || colour != other->colour || style != other->style ||
                       widthFlags != other->widthFlags || control != other->control ||
                       caption != other->caption;
  // Leaving before anything is written keeps an edit without changes from marking the document
  // modified.
  if (!changed) return false;
  frame = other->frame;
  colour = other->colour;
  style = other->style;
  widthFlags = other->widthFlags;
  control = other->control;
  caption = other->caption;
  if (doc) doc->SetModified();
  RecalcBounds();
  return true;
}

void YADrawRectangle::Serialize(platform::Archive& ar) { SerializeRectangle(ar, true); }

void YADrawRectangle::SerializeRectangle(platform::Archive& ar, bool withCaption) {
  if (ar.IsStoring()) {
    // A rectangle without a caption is stored with the lower version number and no caption field.
    // Callers passing withCaption as false get that layout even when a caption is set.
    const bool storeCaption = withCaption && !caption.empty();
    ar.WriteInt16(kTypeCode);
    ar.WriteInt16(storeCaption ? kCaptionVersion : kVersion);
    ar.WriteInt32(frame.left);
    ar.WriteInt32(frame.top);
    ar.WriteInt32(frame.right);
    ar.WriteInt32(frame.bottom);
    ar.WriteInt32(widthFlags);
    ar.WriteInt32(style);
    ar.WriteUInt32(colour);
    ar.WriteString(control);
    if (storeCaption) ar.WriteString(caption);
    return;
  }
  // A record without a number counts as version 1, which has neither control nor caption.
  int version = 1;
  if (!firstVersion) {
    version = ar.ReadInt16();
    // A later layout would put fields here that this reader does not know.
    if (version < 1 || version > (withCaption ? kCaptionVersion : kVersion))
      ar.Fail("rectangle record of an unknown version");
  }
  frame.left = ReadSheetCoordinate(ar, "frame edge");
  frame.top = ReadSheetCoordinate(ar, "frame edge");
  frame.right = ReadSheetCoordinate(ar, "frame edge");
  frame.bottom = ReadSheetCoordinate(ar, "frame edge");
  widthFlags = ar.ReadInt32();
  style = ar.ReadInt32();
  colour = ar.ReadUInt32();
  // Strings that the version lacks are emptied, so nothing the object held before the reading
  // survives.
  control = version >= 2 ? ar.ReadString() : std::string();
  caption = version >= 3 ? ar.ReadString() : std::string();
  // Read back, the object is written in the current form.
  firstVersion = 0;
  RecalcBounds();
}

void YADrawRectangle::WriteText(std::ostream& os) const { WriteTextFields(os, kTypeCode); }

// The code is a parameter so that a caller can write the same fields under its own type code.
// Control and caption are not written, and ReadTextFields leaves them unchanged.
void YADrawRectangle::WriteTextFields(std::ostream& os, int code) const {
  os << '{' << code << ' ';
  WriteTextRect(os, frame);
  os << widthFlags << ' ' << style << ' ' << colour << ' ' << '}';
}

void YADrawRectangle::ReadText(std::istream& is) { ReadTextFields(is); }

void YADrawRectangle::ReadTextFields(std::istream& is) {
  frame = ReadTextRect(is);
  is >> widthFlags >> style >> colour;
  ExpectTextBrace(is, '}', "cptText");
  RecalcBounds();
}

// The caller's pen and brush are put back at the end, and the frame is ordered only in a local
// copy.
void YADrawRectangle::DrawFrameOutline(platform::DrawContext& dc) const {
  const platform::Pen oldPen = dc.GetPen();
  const platform::Brush oldBrush = dc.GetBrush();
  dc.SetPen(platform::Pen{platform::Rgb(173, 134, 75), 0, platform::PenStyle::Dot});
  dc.SetBrush(platform::Brush{0, true});
  const DrawRect f = frame.Normalised();
  dc.Rectangle(platform::LogicalRect{static_cast<double>(f.left), static_cast<double>(f.top),
                                     static_cast<double>(f.right), static_cast<double>(f.bottom)});
  dc.SetPen(oldPen);
  dc.SetBrush(oldBrush);
}

// Takes just the four frame fields. Control, caption, the bounds and the document's modified mark
// are left to the caller.
bool YADrawRectangle::TakeFrameState(const YADrawRectangle& edited) {
  bool changed = false;
  if (!(frame == edited.frame)) {
    frame = edited.frame;
    changed = true;
  }
  if (colour != edited.colour) {
    colour = edited.colour;
    changed = true;
  }
  if (style != edited.style) {
    style = edited.style;
    changed = true;
  }
  if (widthFlags != edited.widthFlags) {
    widthFlags = edited.widthFlags;
    changed = true;
  }
  return changed;
}

// Call it after the frame has changed, with the old frame as before. Both areas are invalidated,
// the old one so that the former picture goes away and the new one so that the rectangle appears.
void YADrawRectangle::InvalidateFrameMove(DocDelegate* doc, const DrawRect& before) const {
  if (frame == before || !doc) return;
  doc->InvalidateLogicalRect(before.Normalised());
  doc->InvalidateLogicalRect(frame.Normalised());
}

// RecalcBounds derives the bounds afresh and would undo the widening, so this has to come after
// it.
void YADrawRectangle::WidenThinBounds() {
  bounds = bounds.WidenedWhereThin();
  frame = frame.Normalised();
}
