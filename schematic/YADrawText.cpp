// Measuring, drawing, handles, commands and the two stored forms of the anchored text.
#include "schematic/YADrawText.h"

#include <cmath>
#include <cstdio>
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

// The two masks together cover 0x3F, the six low bits that SetAlignment replaces. Each tells
// whether a direction was given at all.
constexpr std::int32_t kHorizontalBits = YADrawText::kLeft | YADrawText::kCentre | YADrawText::kRight;
constexpr std::int32_t kVerticalBits = YADrawText::kHangsBelow | YADrawText::kMiddle | YADrawText::kStandsOn;

// Built on first use, so SetEditor works even when called while other static objects are still
// being constructed.
YADrawText::Editor& TheEditor() {
  static YADrawText::Editor editor;
  return editor;
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

int Rounded(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

// Hands back the editor that was installed before, so a caller can put it back later.
YADrawText::Editor YADrawText::SetEditor(Editor editor) {
  return std::exchange(TheEditor(), std::move(editor));
}

YADrawText::YADrawText(bool firstVersionRecord) : firstVersion(firstVersionRecord ? 1 : 0) {
  DeriveTextAlign();
}

YADrawText::YADrawText(const YADrawOptions& options)
    : colour(options.textColour), flags(options.textAlignment | kUnmeasured) {
  SetFontRole(kDefaultFontRole);
  DeriveTextAlign();
}

// Touches the six alignment bits and leaves the other flags alone. For example, bits 0x2 (centre,
// no vertical bit) become 0x22, centred and standing on the anchor. It does not mark the text
// unmeasured; a caller with measured bounds has to do that, as EditProperties does through
// SetText.
void YADrawText::SetAlignment(std::int32_t bits) {
  flags = (flags & ~0x3F) | (bits & 0x3F);
  if ((bits & kHorizontalBits) == 0) flags |= kLeft;
  if ((bits & kVerticalBits) == 0) flags |= kStandsOn;
  DeriveTextAlign();
}

// Keeps kSingleLine in step with the text, because UpdateBounds and Draw choose their path by that
// bit and do not look for breaks themselves. An empty text counts as a single line.
void YADrawText::SetText(const std::string& newText) {
  text = newText;
  flags = HasLineBreak(text) ? (flags & ~kSingleLine) : (flags | kSingleLine);
  flags |= kUnmeasured;
}

// An unknown role is still kept in fontRole and stored with the record; hasFont then makes
// DrawingFont fall back to the default.
void YADrawText::SetFontRole(int role) {
  fontRole = role;
  const std::optional<platform::Font> found = DrawFontOfRole(role);
  hasFont = found.has_value();
  font = found ? *found : platform::Font{};
}

platform::Font YADrawText::DrawingFont() const { return hasFont ? font : DefaultGuiFont(); }

// The values are the Windows text-align codes: 0 left, 2 right, 6 centre, plus 8 for bottom.
// Centred and standing on the anchor thus gives 6 + 8 = 14. A vertically centred text has no code
// of its own and gets the bottom one. Draw does not use this value; it places the text from
// bounds. Call this after each change to the alignment bits.
void YADrawText::DeriveTextAlign() {
  const bool below = (flags & kHangsBelow) != 0;
  if (flags & kCentre)
    textAlign = below ? 6 : 14;
  else
    textAlign = ((flags & kRight) ? 2 : 0) + (below ? 0 : 8);
}

// Splits at any run of CR and LF characters, so "a\r\n\r\nb" gives "a" and "b". Breaks at the
// start or end add no line, and an empty text gives an empty list.
std::vector<std::string> YADrawText::Lines() const {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    const std::size_t stop = end == std::string::npos ? text.size() : end;
    if (stop > start) lines.push_back(text.substr(start, stop - start));
    if (end == std::string::npos) break;
    start = text.find_first_not_of("\r\n", end);
    if (start == std::string::npos) break;
  }
  return lines;
}

// Measures in the drawing font, then lays the box out around the anchor. The y axis grows upward
// and the box's upper edge goes into bounds.bottom. With anchor (100, 50), size 40 by 10, right
// aligned and vertically centred, left is 60 and upper is 55, so the bounds are 60, 45, 100, 55.
void YADrawText::UpdateBounds(platform::DrawContext& dc) {
  const platform::Font oldFont = dc.GetFont();
  dc.SetFont(DrawingFont());
  int width = 0;
  int height = 0;
  if (flags & kSingleLine) {
    const platform::LogicalPoint extent = dc.TextExtent(text);
    width = Rounded(extent.x);
    height = Rounded(extent.y);
  } else {
    const std::vector<std::string> lines = Lines();
    for (const std::string& line : lines) {
      const platform::LogicalPoint extent = dc.TextExtent(line);
      width = std::max(width, Rounded(extent.x));
      // One height serves all lines, since Draw steps down by lineHeight alone: three lines whose
      // tallest is 12 make a box 36 high.
      lineHeight = std::max(lineHeight, Rounded(extent.y));
    }
    height = static_cast<int>(lines.size()) * lineHeight;
  }
  dc.SetFont(oldFont);
  int left = anchor.x;
  if (flags & kRight)
    left = anchor.x - width;
  else if (flags & kCentre)
    left = anchor.x - width / 2;
  int upper = anchor.y + height;
  if (flags & kHangsBelow)
    upper = anchor.y;
  else if (flags & kMiddle)
    upper = anchor.y + height / 2;
  bounds = DrawRect{left, upper - height, left + width, upper};
  flags &= ~kUnmeasured;
}

void YADrawText::Draw(platform::DrawContext& dc, bool erase) {
  if (IsHidden()) return;
  // Measuring has to come first, because the positions below are taken from bounds and lineHeight.
  if (flags & kUnmeasured) UpdateBounds(dc);
  const platform::Font oldFont = dc.GetFont();
  const platform::BackgroundMode oldMode = dc.GetBackgroundMode();
  dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
  dc.SetTextColour(erase ? platform::Rgb(255, 255, 255) : colour);
  dc.SetFont(DrawingFont());
  const unsigned leftTop = platform::TextAlign::Left | platform::TextAlign::Top;
  if (flags & kSingleLine) {
    dc.DrawText(bounds.left, bounds.bottom, text, leftTop);
  } else {
    // Starts at the upper edge and goes down, which means subtracting from y.
    int y = bounds.bottom;
    for (const std::string& line : Lines()) {
      dc.DrawText(bounds.left, y, line, leftTop);
      y -= lineHeight;
    }
  }
  dc.SetFont(oldFont);
  dc.SetBackgroundMode(oldMode);
}

// The anchor is the sole handle, with code 1, the code GetHandlePosition answers to. The result is
// 2 even without a manager.
int YADrawText::CreateHandles(YASelectManager* manager, bool) {
  if (manager) manager->AddHandle(new TextHandle(*manager, this, 1, 3, SelectHandle::kMove));
  return 2;
}

// The caller passes a DrawPoint as out. For any other handle code it is left unchanged.
void YADrawText::GetHandlePosition(int handle, void* out, int) const {
  if (handle == 1 && out) *static_cast<DrawPoint*>(out) = anchor;
}

// Works on a copy of the fields, so a cancelled dialog leaves the object as it was. The result is
// 1 on OK and 0 otherwise.
int YADrawText::EditProperties(ViewDelegate* view) {
  const Editor& editor = TheEditor();
  if (!editor) return 0;
  Edit edit;
  edit.text = text;
  edit.horizontal = (flags & kCentre) ? 1 : (flags & kRight) ? 2 : 0;
  edit.vertical = (flags & kHangsBelow) ? 0 : (flags & kMiddle) ? 1 : 2;
  edit.fontRole = fontRole;
  edit.control = control;
  if (!editor(edit)) return 0;
  static constexpr std::int32_t kHorizontal[] = {kLeft, kCentre, kRight};
  static constexpr std::int32_t kVertical[] = {kHangsBelow, kMiddle, kStandsOn};
  // An index outside 0 to 2 gives no bit, and SetAlignment then fills in left or standing on.
  const std::int32_t h = edit.horizontal >= 0 && edit.horizontal <= 2 ? kHorizontal[edit.horizontal] : 0;
  const std::int32_t v = edit.vertical >= 0 && edit.vertical <= 2 ? kVertical[edit.vertical] : 0;
  // A new text, alignment or font all move the bounds, so every OK measures again.
  SetText(edit.text);
  control = edit.control;
  SetAlignment(h | v);
  if (edit.fontRole != fontRole) {
    SetFontRole(edit.fontRole);
    if (view) view->InvalidateAll();
  }
  return 1;
}

// Repaints the whole view even when the dialog was cancelled.
int YADrawText::OnRightClick(DrawPoint*, ViewDelegate& view) {
  EditProperties(&view);
  view.InvalidateAll();
  return 1;
}

// Returns 0 for every code, so YADrawing's FindNeighbour and CollectObjects, which look for a
// nonzero answer, pass a plain text by.
int YADrawText::ApplyCommand(int code, void* arg) {
  if (code == DrawCommand::kTakeColour && arg) {
    colour = static_cast<const YADrawOptions*>(arg)->textColour;
  } else if (code == DrawCommand::kSetNamedText && arg) {
    const std::string request = static_cast<const char*>(arg);
    const std::size_t colon = request.find(':');
    // The request has the form name:text and is split at its first colon, so the new text may
    // contain colons itself. One without a colon or with an empty name is ignored.
    if (colon == std::string::npos || colon == 0) return 0;
    const std::string name = request.substr(0, colon);
    // The name has to stand directly after "N:" in the control string. With control "N:flow", the
    // request "flow:12:30" sets the text to "12:30".
    const std::size_t marker = control.find("N:");
    if (marker != std::string::npos && control.find(name) == marker + 2) SetText(request.substr(colon + 1));
  } else if (code == DrawCommand::kRemeasure) {
    flags |= kUnmeasured;
  } else {
    // Also reached by the first two codes when their argument is null.
    ApplyHideCondition(ReadConditionCommand(code, arg, control), flags, kHidden);
  }
  return 0;
}

// The caller owns the copy.
DrawObject* YADrawText::Clone(bool) const { return new YADrawText(*this); }

std::string YADrawText::Describe(bool withBounds) const {
  // Two full-length negative coordinates need about 40 characters, so 64 is enough. The text is
  // appended outside the buffer and may have any length.
  char head[64];
  std::snprintf(head, sizeof head, "DrawText at (%d, %d) \"", anchor.x, anchor.y);
  return (withBounds ? BoundsPrefix() : std::string()) + head + text + "\"\n";
}

// An object of another type changes nothing and gives false. The document is marked modified just
// when a field differed.
bool YADrawText::CopyStateFrom(const DrawObject& edited, DocDelegate* doc) {
  const auto* other = dynamic_cast<const YADrawText*>(&edited);
  if (!other) return false;
  const bool changed = anchor != other->anchor || text != other->text || fontRole != other->fontRole ||
                       bounds != other->bounds || colour != other->colour || flags != other->flags ||
                       control != other->control;
  if (changed) {
    anchor = other->anchor;
    text = other->text;
    fontRole = other->fontRole;
    hasFont = other->hasFont;
    font = other->font;
    bounds = other->bounds;
    colour = other->colour;
    flags = other->flags;
    control = other->control;
    if (doc) doc->SetModified();
    // textAlign is not copied but worked out from the flags taken over above, so this has to
    // follow them.
    DeriveTextAlign();
  }
  flags |= kUnmeasured;
  return changed;
}

// Both readers end here. It relies on flags and fontRole being read already, since the font and
// textAlign are derived from them and are in neither stored form.
void YADrawText::AfterRead() {
  flags |= kUnmeasured;
  SetFontRole(fontRole);
  bounds = DrawRect{};
  DeriveTextAlign();
}

// Storing writes the type code, but loading starts after it, at the version word. Records are
// stored in the current version whatever version was loaded.
void YADrawText::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kTypeCode);
    StoreBody(ar);
    return;
  }
  // A first-version record has no version word and counts as version 1, which also has no control
  // string.
  int version = 1;
  if (!firstVersion) {
    version = ar.ReadInt16();
    if (version < 1 || version > kVersion) ar.Fail("text record of an unknown version");
  }
  anchor = ReadSheetPoint(ar, "text anchor");
  text = ar.ReadString();
  flags = ar.ReadInt32();
  colour = ar.ReadUInt32();
  fontRole = ar.ReadInt32();
  control = version >= 2 ? ar.ReadString() : std::string();
  // The object now stands for a current record, so another load into it would expect a version
  // word.
  firstVersion = 0;
  AfterRead();
}

// The order of the fields has to match the loading part of Serialize; a changed layout needs a new
// kVersion and a branch there.
void YADrawText::StoreBody(platform::Archive& ar) const {
  ar.WriteInt16(kVersion);
  ar.WriteInt32(anchor.x);
  ar.WriteInt32(anchor.y);
  ar.WriteString(text);
  ar.WriteInt32(flags);
  ar.WriteUInt32(colour);
  ar.WriteInt32(fontRole);
  ar.WriteString(control);
}

// The control string is not part of this form, and ReadText leaves that field as it is. The text
// is escaped here and unescaped there, so the two calls have to stay a pair.
void YADrawText::WriteText(std::ostream& os) const {
  os << '{' << kTypeCode << ' ';
  WriteTextPoint(os, anchor);
  WriteTextString(os, EscapeDrawText(text));
  os << flags << ' ' << colour << ' ' << fontRole << '}';
}

// Expects the opening brace and the type code to have been consumed already.
void YADrawText::ReadText(std::istream& is) {
  anchor = ReadTextPoint(is);
  text = UnescapeDrawText(ReadTextString(is));
  is >> flags >> colour >> fontRole;
  ExpectTextBrace(is, '}', "cptText");
  AfterRead();
}
