// The text box's layout, drawing, in-place editing, commands, value view and its two stored forms.
#include "schematic/DrawTextBox.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <ostream>
#include <utility>

#include "dataflow/YAStringSource.h"
#include "foundation/Exceptions.h"
#include "platform/core/Archive.h"
#include "platform/core/DrawContext.h"
#include "schematic/DrawDelegates.h"
#include "schematic/DrawTextStream.h"
#include "schematic/YADrawOptions.h"

namespace {

constexpr platform::Colour kWindow = platform::Rgb(255, 255, 255);
constexpr platform::Colour kHoverBack = platform::Rgb(230, 230, 230);
constexpr platform::Colour kTruncatedBack = platform::Rgb(255, 182, 193);
constexpr platform::Colour kFrameGreen = platform::Rgb(0, 255, 0);
constexpr platform::Colour kBlack = platform::Rgb(0, 0, 0);
// Both masks clear a whole group of bits before one of them is set, so that a box has one label
// position and one type at a time.
constexpr std::int32_t kLabelBits =
    DrawTextBox::kLabelLeft | DrawTextBox::kLabelRight | DrawTextBox::kLabelAbove | DrawTextBox::kLabelBelow;
constexpr std::int32_t kTypeBits = DrawTextBox::kRadio | DrawTextBox::kCheckBox;
// Virtual-key codes of the keys a current field answers.
constexpr int kEnter = 13, kF2 = 113;

// One dialog serves all boxes. It is built on first use, so it can be installed while other static
// objects are still being set up. Until then it is empty, and EditProperties answers 0.
DrawTextBox::PropertiesDialog& TheDialog() {
  static DrawTextBox::PropertiesDialog dialog;
  return dialog;
}

// The argument's pointer value is itself the number, so nothing is dereferenced.
int IntArg(const void* arg) { return static_cast<int>(reinterpret_cast<std::intptr_t>(arg)); }

// The keys that open the editor and are typed into it: digits, signs and points, on either keyboard.
bool IsEditKey(int vk) {
  return (vk >= '0' && vk <= '9') || (vk >= 96 && vk <= 105) || vk == 109 || vk == 110 || vk == 189 ||
         vk == 190;
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int Rounded(double v) { return static_cast<int>(std::lround(v)); }

// Expects a normalised rectangle, whose top is not above its bottom in value. A negative amount
// shrinks it: {10, 20, 30, 40} by -4 gives {14, 24, 26, 36}.
DrawRect Grown(const DrawRect& r, int by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

DrawRect Moved(const DrawRect& r, int dx, int dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

platform::LogicalRect Logical(const DrawRect& r) {
  return {static_cast<double>(r.left), static_cast<double>(r.top), static_cast<double>(r.right),
          static_cast<double>(r.bottom)};
}

bool InRange(int v, int min, int max) { return v >= min && v <= max; }

}  // namespace

// The dialog that was installed before comes back to the caller, who can put it in again later.
DrawTextBox::PropertiesDialog DrawTextBox::SetPropertiesDialog(PropertiesDialog dialog) {
  return std::exchange(TheDialog(), std::move(dialog));
}

DrawTextBox::DrawTextBox() { SetDefaults(); }

DrawTextBox::DrawTextBox(const YADrawOptions& options) : YADrawText(options) { SetDefaults(); }

// The view part is built anew, not copied, so a copy made during an edit carries neither
// kActiveEdit nor kErrorPrompt; just kEditable is taken over in the body. The editor's font, the
// host and the gone flag keep their empty defaults, because an open editor belongs to the original
// box.
DrawTextBox::DrawTextBox(const DrawTextBox& other)
    : YADrawText(other),
      ELStringView(),
      linkName(other.linkName),
      label(other.label),
      tipText(other.tipText),
      fieldLineHeight(other.fieldLineHeight),
      averageCharWidth(other.averageCharWidth),
      fieldRect(other.fieldRect),
      labelRect(other.labelRect),
      maxDropRows(other.maxDropRows),
      width(other.width),
      borderWidth(other.borderWidth),
      frameColour(other.frameColour),
      furtherSetting(other.furtherSetting),
      boxFlags(other.boxFlags),
      boxControl(other.boxControl),
      view(other.view),
      truncated(other.truncated),
      checked(other.checked) {
  SetFlags(other.GetFlags() & kEditable);
}

DrawTextBox::~DrawTextBox() {
  // Tells a CommitText still running on this box that its members no longer exist.
  if (goneFlag_) *goneFlag_ = true;
  // Only a window whose editor is open over the box is asked: any other view may have gone before it.
  if (editorHost_ && IsEditorOpen()) editorHost_->ForgetBox(*this);
}

void DrawTextBox::SetDefaults() {
  SetAlignment(kCentre | kMiddle);
  SetFontRole(fontRole);
  SetEditable(1);
  // Layout needs a device context, which a constructor lacks, so the box is marked and the first
  // Draw or repaint measures it.
  flags |= kUnmeasured;
}

void DrawTextBox::SetLinkName(const std::string& name) {
  linkName = name;
  // The bit follows the name, because GetName looks at the bit and not at the string.
  boxFlags = name.empty() ? (boxFlags & ~kHasLink) : (boxFlags | kHasLink);
}

void DrawTextBox::SetTipText(const std::string& tip) {
  tipText = tip;
  boxFlags = tip.empty() ? (boxFlags & ~kHasTip) : (boxFlags | kHasTip);
}

void DrawTextBox::SetLabel(const std::string& newLabel, std::int32_t position) {
  label = newLabel;
  // Position bits outside the four label bits are dropped, so a caller cannot disturb other flags.
  // An empty label keeps its position but loses kHasLabel.
  boxFlags = (boxFlags & ~(kLabelBits | kHasLabel)) | (position & kLabelBits);
  if (!newLabel.empty()) boxFlags |= kHasLabel;
  flags |= kUnmeasured;
}

std::string DrawTextBox::GetName() const { return (boxFlags & kHasLink) ? linkName : label; }

// ---- Layout and drawing.

void DrawTextBox::UpdateBounds(platform::DrawContext& dc) {
  // A simple text is measured wholly by the base; fieldRect and labelRect keep whatever they held.
  if (boxFlags & kSimpleText) {
    YADrawText::UpdateBounds(dc);
    return;
  }
  const platform::Font oldFont = dc.GetFont();
  const platform::Font f = DrawingFont();
  dc.SetFont(f);
  // A font height may be negative, hence the absolute value: -20 gives a line height of 27.
  const int h = Rounded(std::fabs(f.height)) + 7;
  // At least 1, so that the field cannot collapse to no width when the metrics round to 0.
  const int a = std::max(1, Rounded(dc.GetTextMetrics().averageWidth));
  fieldLineHeight = h;
  averageCharWidth = a;
  const int w = width * a;
  // A radio button or check box needs a square of side h and a gap of one character to the left of
  // the field. Draw places the mark by the same sum, so the two must change together.
  const int indicator = IsToggle() ? a + h : 0;
  // The alignment places the field's width w about the anchor. The indicator is not counted in w;
  // it shifts the field to the right afterwards.
  int left = anchor.x - w / 2;
  if (flags & kLeft)
    left = anchor.x;
  else if (flags & kRight)
    left = anchor.x - w;
  // With the anchor at y 100 and h 27, a centred field spans 86 to 113, a hanging one 73 to 100
  // and a standing one 100 to 127.
  int top = anchor.y + h / 2;  // the upper edge; y grows upward
  if (flags & kHangsBelow)
    top = anchor.y;
  else if (flags & kStandsOn)
    top = anchor.y + h;
  // The smaller y goes into top to keep the rectangle normalised. On the drawing, fieldRect.bottom
  // is therefore the upper edge, which the label rows below rely on.
  fieldRect = DrawRect{left + indicator, top - h, left + indicator + w, top};
  // The frame's line runs half a border outside the field and is a full border wide, so it reaches
  // borderWidth out. One more unit keeps its edge inside the repainted area.
  bounds = Grown(DrawRect{left, top - h, left + indicator + w, top}, borderWidth + 1);
  // Emptied first, so that a label taken away leaves no old rectangle behind.
  labelRect = DrawRect{};
  if ((boxFlags & kHasLabel) && !label.empty()) {
    const int cx = Rounded(dc.TextExtent(label).x);
    const int m = borderWidth / 2;
    // Gives a label row above or below the field, with its upper edge at rowTop, lined up with the
    // field as the value's own alignment says.
    auto across = [&](int rowTop) {
      int x = fieldRect.left + (fieldRect.Width() - cx) / 2;
      if (flags & kLeft)
        x = fieldRect.left;
      else if (flags & kRight)
        x = fieldRect.right - cx;
      return DrawRect{x, rowTop - h, x + cx, rowTop};
    };
    if (boxFlags & kLabelRight) {
      const int x = fieldRect.right + m + a;
      labelRect = DrawRect{x, fieldRect.top, x + cx, fieldRect.bottom};
    } else if (boxFlags & kLabelAbove) {
      // The row rests on the frame margin. For a field from 86 to 113 with h 27 and border 4, a
      // label above takes 115 to 142 and one below 57 to 84.
      labelRect = across(fieldRect.bottom + h + m);
    } else if (boxFlags & kLabelBelow) {
      labelRect = across(fieldRect.bottom - h - m);
    } else {
      // Left is also the place of a label that has no position bit at all.
      const int x = fieldRect.left - cx - m - a;
      labelRect = DrawRect{x, fieldRect.top, x + cx, fieldRect.bottom};
    }
    // The label counts as part of the box, so invalidating the bounds repaints it too.
    bounds = bounds.United(labelRect);
  }
  dc.SetFont(oldFont);
  flags &= ~kUnmeasured;
}

void DrawTextBox::Draw(platform::DrawContext& dc, bool erase) {
  if (boxFlags & kBoxHidden) return;
  if (boxFlags & kSimpleText) {
    YADrawText::Draw(dc, erase);
    return;
  }
  // Erasing paints nothing here: the view is asked to invalidate the area, and the next paint
  // fills it.
  if (erase) {
    if (view) view->InvalidateObject(*this);
    return;
  }
  // Layout is put off until a context is at hand; the rectangles used below are stale while this
  // bit is set.
  if (flags & kUnmeasured) UpdateBounds(dc);
  // The context is shared with other drawing objects, so these settings are kept and put back at
  // the end.
  const platform::Font oldFont = dc.GetFont();
  const platform::Pen oldPen = dc.GetPen();
  const platform::Brush oldBrush = dc.GetBrush();
  const platform::BackgroundMode oldMode = dc.GetBackgroundMode();
  const platform::Colour oldBack = dc.GetBackgroundColour();
  dc.SetFont(DrawingFont());
  unsigned format = platform::TextAlign::Centre;
  if (flags & kLeft) format = platform::TextAlign::Left;
  if (flags & kRight) format = platform::TextAlign::Right;
  format |= (flags & kHangsBelow) ? platform::TextAlign::Top
            : (flags & kStandsOn) ? platform::TextAlign::Bottom
                                  : platform::TextAlign::Middle;
  if (IsToggle()) {
    const int h = fieldLineHeight;
    // Fills the space UpdateBounds reserved: with the field's left edge at 135, a character width
    // of 8 and h 27, the square runs from 100 to 127.
    const DrawRect square{fieldRect.left - averageCharWidth - h, fieldRect.top,
                          fieldRect.left - averageCharWidth, fieldRect.top + h};
    dc.SetBrush(platform::Brush{0, true});
    // Three units like the frame's border width, so the mark keeps its weight at every zoom.
    dc.SetPen(platform::Pen{kBlack, 3, platform::PenStyle::Solid});
    if (boxFlags & kRadio) {
      // For a square of 27 the ring is 19 across and the dot inside it 3; the check box's frame is
      // 23 and its cross 11.
      const DrawRect ring = Grown(square, -4);
      dc.Ellipse(Logical(ring));
      if (checked) {
        dc.SetBrush(platform::Brush{kBlack, false});
        dc.SetPen(platform::Pen{kBlack, 0, platform::PenStyle::Solid});
        dc.Ellipse(Logical(Grown(ring, -8)));
      }
    } else {
      const DrawRect frame = Grown(square, -2);
      dc.Rectangle(Logical(frame));
      if (checked) {
        const DrawRect x = Grown(frame, -6);
        dc.MoveTo(x.left, x.top);
        dc.LineTo(x.right, x.bottom);
        dc.MoveTo(x.left, x.bottom);
        dc.LineTo(x.right, x.top);
      }
    }
    // The caption of a toggle starts beside its mark, whatever alignment the box has.
    format = platform::TextAlign::Left | platform::TextAlign::Middle;
  }
  // The value's text face would shorten a text that does not fit; it is drawn whole, clipped to the field.
  truncated = dc.TextExtent(text).x > fieldRect.Width();
  const int m = borderWidth / 2;
  // The margin under the frame is cleared along with the field, so a box that is no longer
  // editable shows no remains of its frame.
  dc.FillRect(Logical(Grown(fieldRect, m)), kWindow);
  const DrawRect inner = Grown(fieldRect, -1);
  // Opaque mode puts the background colour behind the characters; without it neither the
  // truncation nor the hover colour would show.
  dc.SetBackgroundMode(platform::BackgroundMode::Opaque);
  if (truncated) {
    dc.SetBackgroundColour(kTruncatedBack);
    dc.SetTextColour(kBlack);
    // The whole text is drawn although it is too wide, so the clip keeps it off neighbouring
    // objects. It must be cleared before the label, which lies outside the field.
    dc.SetClipRect(Logical(inner));
    // The start of the value stays in sight; the tool tip tells the rest.
    format =
        (format & ~(platform::TextAlign::Centre | platform::TextAlign::Right)) | platform::TextAlign::Left;
  } else {
    dc.SetBackgroundColour((boxFlags & kHover) ? kHoverBack : kWindow);
    dc.SetTextColour(colour);
  }
  dc.DrawTextInRect(Logical(inner), text, format);
  if (truncated) dc.ClearClip();
  if ((boxFlags & kHasLabel) && !label.empty()) {
    // A label at the side is aligned towards the field, so it stays close to the frame if its
    // drawn width differs slightly from the measured one.
    unsigned labelFormat = platform::TextAlign::Centre | platform::TextAlign::Middle;
    if (boxFlags & kLabelRight)
      labelFormat = platform::TextAlign::Left | platform::TextAlign::Middle;
    else if (!(boxFlags & (kLabelAbove | kLabelBelow)))
      labelFormat = platform::TextAlign::Right | platform::TextAlign::Middle;
    // Set again, because the label must not take on the value's hover or truncation colour.
    dc.SetBackgroundColour(kWindow);
    dc.SetTextColour(colour);
    dc.DrawTextInRect(Logical(labelRect), label, labelFormat);
  }
  // The frame marks a box that can be edited. It comes after the text, and its line of width
  // borderWidth is centred m outside the field, so with border 4 it covers 0 to 4 units beyond the
  // field's edge.
  if (IsEditable()) {
    dc.SetBrush(platform::Brush{0, true});
    dc.SetPen(platform::Pen{kFrameGreen, static_cast<double>(borderWidth), platform::PenStyle::Solid});
    dc.Rectangle(Logical(Grown(fieldRect, m)));
  }
  dc.SetFont(oldFont);
  dc.SetPen(oldPen);
  dc.SetBrush(oldBrush);
  dc.SetBackgroundMode(oldMode);
  dc.SetBackgroundColour(oldBack);
}

// ---- In-place editing.

bool DrawTextBox::BeginInPlaceEdit(ViewDelegate& v) {
  YAStringSource* source = GetSource();
  auto* host = dynamic_cast<TextBoxEditorHost*>(&v);
  // Without a value to change or a window able to host an editor, the call ends before any state
  // is touched.
  if (!source || !host) return false;
  platform::Font font = DrawingFont();
  // The editor works in device pixels, so the font height is sent through the view's conversion as
  // the height of a rectangle, which gives it the current zoom.
  DrawRect height{0, 0, 0, Rounded(std::fabs(font.height))};
  v.LogicalToDevice(height);
  font.height = height.Height();
  editFont = font;
  // Kind 1 is a one-line edit, 2 a list to pick from and 3 a list that also accepts typing. Any
  // other kind opens nothing and the call answers false.
  const int kind = source->GetEditKind();
  bool opened = false;
  if (kind == 1) {
    DrawRect r = fieldRect;
    v.LogicalToDevice(r);
    r = Grown(r, -1);
    unsigned align = platform::TextAlign::Left;
    if (flags & kCentre) align = platform::TextAlign::Centre;
    if (flags & kRight) align = platform::TextAlign::Right;
    // Raised before the host is called, so that IsEditorOpen is already true for whatever happens
    // while the editor is being made. A failed opening takes it down again below.
    SetFlags(GetFlags() | kErrorPrompt);
    opened = host->OpenBoxTextEditor(*this, r, text, align, font);
  } else if (kind == 2 || kind == 3) {
    std::vector<std::string> options;
    const int current = source->GetChoiceTexts(&options);
    // A choice editor covers the frame as well as the field. Its height is the closed height times
    // the drop rows: 35 pixels with 10 rows make 350.
    DrawRect r = Grown(fieldRect, borderWidth);
    v.LogicalToDevice(r);
    r.bottom = r.top + r.Height() * maxDropRows;
    SetFlags(GetFlags() | kErrorPrompt);
    opened = host->OpenBoxChoiceEditor(*this, r, options, current, kind == 3, text, font);
  }
  if (!opened) EditorClosed();
  // The destructor uses this pointer together with kErrorPrompt, so a failed opening must leave
  // both cleared.
  editorHost_ = opened ? host : nullptr;
  return opened;
}

int DrawTextBox::CommitText(const std::string& newText) {
  // An unchanged text counts as accepted without troubling the value, so leaving an editor
  // untouched causes no recalculation.
  if (newText == text) return 1;
  YAStringSource* source = GetSource();
  const std::string old = text;
  // Stored before the value is asked, because GetText hands out this member and must give the new
  // text during the check.
  text = newText;
  if (!source) return 1;
  SetFlags(GetFlags() | kActiveEdit);
  // The value may recalculate the design, which may rebuild the drawing that holds the box.
  bool gone = false;
  // The flag lives on this call's stack, so it can still be read after the destructor has set it.
  goneFlag_ = &gone;
  const int accepted = source->CheckUpdateAndRefresh(GetTag());
  // Once the box is deleted no member may be touched, not even to clear the flags or restore the
  // text.
  if (gone) return accepted;
  goneFlag_ = nullptr;
  SetFlags(GetFlags() & ~kActiveEdit);
  if (accepted) return 1;
  // Refused, so the box again shows what the value holds.
  text = old;
  return 0;
}

// ---- The value's view.

void DrawTextBox::SetText(const std::string& newText) {
  if (boxFlags & kSimpleText)
    YADrawText::SetText(newText);
  else
    text = newText;
  // A toggle's mark comes from the value's own state and not from the text. Without a value the
  // mark stays as it was.
  if (IsToggle())
    if (YAStringSource* source = GetSource()) checked = source->IsChecked() != 0;
  Redraw();
}

void DrawTextBox::ShowMessage(const ViewMessage& message, int) {
  if (!view) return;
  view->ShowInfoTip((boxFlags & kLabelAbove) ? bounds : fieldRect, message.title, message.text,
                    IsEditorOpen() ? 0 : 1);
}

void DrawTextBox::ClearMessage() {
  if (view) view->HideInfoTip();
}

void DrawTextBox::Refresh() {
  ClearMessage();
  // From here IsEditorOpen answers false.
  SetFlags(GetFlags() & ~(kActiveEdit | kErrorPrompt));
}

void DrawTextBox::SetTextColor(std::uint32_t c) {
  colour = c;
  Redraw();
}

void DrawTextBox::Redraw() { RepaintArea(); }

void DrawTextBox::RepaintArea() {
  if (!view) return;
  // The old area is invalidated first. If the layout is out of date, the box is then measured at
  // once and its new area invalidated too, so a box that moves or grows leaves nothing behind. If
  // no client context can be had, the next Draw measures it.
  view->InvalidateObject(*this);
  if (!(flags & kUnmeasured)) return;
  if (view->WithClientContext([this](platform::DrawContext& dc) { UpdateBounds(dc); }))
    view->InvalidateObject(*this);
}

void DrawTextBox::Show(int show) {
  const std::int32_t was = boxFlags;
  boxFlags = show ? (boxFlags & ~kBoxHidden) : (boxFlags | kBoxHidden);
  // Asking for the state the box already has costs no repaint.
  if (boxFlags != was) Redraw();
}

void DrawTextBox::SetEditable(int editable) {
  // Uses kEditDisabled as it stands, so callers that change this bit must do so before calling
  // here.
  ELStringView::SetEditable(editable && !(boxFlags & kEditDisabled));
}

bool DrawTextBox::SetChecked(bool on, bool repaint) {
  // Tells nobody but the caller that the state changed; informing the value is left to
  // ApplyCommand.
  if (checked == on) return false;
  checked = on;
  if (repaint) Redraw();
  return true;
}

// ---- Drawing-object operations.

int DrawTextBox::FinishCreation(ViewDelegate* v) {
  view = v;
  // A cancelled dialog, or none installed, answers 2, which discards the new box.
  return EditProperties(v) ? 1 : 2;
}

int DrawTextBox::EditProperties(ViewDelegate* v) {
  const PropertiesDialog& dialog = TheDialog();
  if (!dialog) return 0;
  // The dialog works on a copy of the settings, so cancelling leaves the box untouched.
  Properties p;
  p.hasLabel = (boxFlags & kHasLabel) != 0;
  p.label = label;
  p.labelPosition = (boxFlags & kLabelAbove)   ? 1
                    : (boxFlags & kLabelRight) ? 2
                    : (boxFlags & kLabelBelow) ? 3
                                               : 0;
  p.text = text;
  p.fontRole = fontRole;
  p.horizontal = (flags & kLeft) ? 0 : (flags & kRight) ? 2 : 1;
  p.vertical = (flags & kHangsBelow) ? 0 : (flags & kStandsOn) ? 2 : 1;
  p.type = (boxFlags & kRadio) ? 1 : (boxFlags & kCheckBox) ? 2 : 0;
  p.width = width;
  p.dropRows = maxDropRows;
  p.border = borderWidth;
  p.link = linkName;
  p.tip = tipText;
  p.control = boxControl;
  p.editDisabled = (boxFlags & kEditDisabled) != 0;
  p.simpleText = (boxFlags & kSimpleText) != 0;
  if (!dialog(p)) return 0;
  // These tables turn the dialog's numbers back into bits and must keep the order used when p was
  // filled: labelPosition 2 is kLabelRight both ways. The clamps keep a number outside the range
  // from reading past a table.
  static constexpr std::int32_t kHorizontal[] = {kLeft, kCentre, kRight};
  static constexpr std::int32_t kVertical[] = {kHangsBelow, kMiddle, kStandsOn};
  static constexpr std::int32_t kPosition[] = {kLabelLeft, kLabelAbove, kLabelRight, kLabelBelow};
  text = p.text;
  SetAlignment(kHorizontal[std::clamp(p.horizontal, 0, 2)] | kVertical[std::clamp(p.vertical, 0, 2)]);
  if (p.fontRole != fontRole) SetFontRole(p.fontRole);
  label = p.label;
  boxFlags = p.hasLabel ? (boxFlags | kHasLabel) : (boxFlags & ~kHasLabel);
  SetLinkName(p.link);
  SetTipText(p.tip);
  boxControl = p.control;
  boxFlags &= ~(kLabelBits | kEditDisabled);
  boxFlags |= kPosition[std::clamp(p.labelPosition, 0, 3)];
  if (p.editDisabled) boxFlags |= kEditDisabled;
  // Must follow the change of kEditDisabled, which SetEditable reads.
  SetEditable(1);
  boxFlags = p.simpleText ? (boxFlags | kSimpleText) : (boxFlags & ~kSimpleText);
  // An odd border is rounded up to even, so that half of it is a whole frame margin: 5 becomes 6,
  // 0 becomes 2 and 101 ends at 100.
  borderWidth = std::clamp(p.border + (p.border % 2), kMinBorder + 1, kMaxBorder);
  maxDropRows = std::clamp(p.dropRows, kMinDropRows, kMaxDropRows);
  width = std::clamp(p.width, kMinWidth, kMaxWidth);
  boxFlags &= ~kTypeBits;
  if (p.type == 1) boxFlags |= kRadio;
  if (p.type == 2) boxFlags |= kCheckBox;
  flags |= kUnmeasured;
  // The new size is not known until the next layout, so the whole view is repainted instead of one
  // area.
  if (v) v->InvalidateAll();
  return 1;
}

int DrawTextBox::OnRightClick(DrawPoint*, ViewDelegate& v) {
  EditProperties(&v);
  v.InvalidateAll();
  // Answers 1 even when the dialog was cancelled.
  return 1;
}

// The copy constructor is private, so other code copies a box through this method.
DrawObject* DrawTextBox::Clone(bool) const { return new DrawTextBox(*this); }

std::string DrawTextBox::Describe(bool withBounds) const {
  char head[64];
  std::snprintf(head, sizeof head, "DrawTextBox at (%d, %d) \"", anchor.x, anchor.y);
  // The text is appended outside the fixed buffer, since its length has no limit; the head with
  // two full-length integers takes 43 characters.
  return (withBounds ? YADrawText::Describe(true) : std::string()) + head + text + "\"\n";
}

bool DrawTextBox::CopyStateFrom(const DrawObject& edited, DocDelegate* doc) {
  const auto* other = dynamic_cast<const DrawTextBox*>(&edited);
  if (!other) return false;
  const bool baseChanged = YADrawText::CopyStateFrom(edited, doc);
  // Compares the same fields that are copied below; a new setting must be added to both lists or
  // its change goes unnoticed. The mark and the view are not part of an edit and stay as they are.
  const bool changed = fieldRect != other->fieldRect || labelRect != other->labelRect ||
                       label != other->label || linkName != other->linkName || tipText != other->tipText ||
                       frameColour != other->frameColour || furtherSetting != other->furtherSetting ||
                       boxFlags != other->boxFlags || maxDropRows != other->maxDropRows ||
                       width != other->width || borderWidth != other->borderWidth ||
                       boxControl != other->boxControl;
  if (changed) {
    fieldRect = other->fieldRect;
    labelRect = other->labelRect;
    label = other->label;
    linkName = other->linkName;
    tipText = other->tipText;
    frameColour = other->frameColour;
    furtherSetting = other->furtherSetting;
    boxFlags = other->boxFlags;
    maxDropRows = other->maxDropRows;
    width = other->width;
    borderWidth = other->borderWidth;
    boxControl = other->boxControl;
    if (boxFlags & kEditDisabled) ELStringView::SetEditable(0);
    // When the base text changed as well, it was given the document already, so the document is
    // not told twice.
    if (doc && !baseChanged) doc->SetModified();
  }
  flags |= kUnmeasured;
  return baseChanged || changed;
}

void DrawTextBox::SetHandlePosition(int handle, DrawPoint* p) {
  if (handle != 1 || !p) return;
  // Handle 1 stands for the anchor: from (100, 50) to (110, 45) the whole box moves by (10, -5).
  DrawSize d{p->x - anchor.x, p->y - anchor.y};
  MoveBy(&d);
}

void DrawTextBox::MoveBy(DrawSize* d) {
  if (!d) return;
  anchor = {anchor.x + d->cx, anchor.y + d->cy};
  // The laid-out rectangles move along with the anchor, so a move needs no new measuring.
  bounds = Moved(bounds, d->cx, d->cy);
  fieldRect = Moved(fieldRect, d->cx, d->cy);
  labelRect = Moved(labelRect, d->cx, d->cy);
}

bool DrawTextBox::HasToolTip() const { return (boxFlags & kHasTip) || truncated; }

std::string DrawTextBox::GetToolTipText() const {
  // A shortened value takes precedence over the author's tip, which still serves when the box has
  // no value.
  if (truncated)
    if (YAStringSource* source = GetSource()) return source->GetStatusText();
  return tipText;
}

int DrawTextBox::ApplyCommand(int code, void* arg) {
  switch (code) {
    case DrawCommand::kRemeasure:
      flags |= kUnmeasured;
      return 0;
    case TextBoxCommand::kKey: {
      // Enter and F2 just open the editor, while a digit, sign or point opens it and is also typed
      // into it. Other keys are offered to the value, and the answer tells whether it used them.
      const int key = IntArg(arg);
      if (key == kEnter || key == kF2) return TextBoxCommand::kKeyStartsEdit;
      if (IsEditKey(key)) return TextBoxCommand::kKeyStartsEditAndPasses;
      YAStringSource* source = GetSource();
      if (source && source->NotifyAndRefresh(GetTag(), 1, key)) return TextBoxCommand::kKeyUsed;
      return TextBoxCommand::kKeyIgnored;
    }
    case DrawCommand::kConditionHolds:
    case DrawCommand::kConditionFails:
      // The box's own condition decides kBoxHidden. The same command then goes on to the base,
      // which has its own conditions.
      ApplyHideCondition(ReadConditionCommand(code, arg, boxControl), boxFlags, kBoxHidden);
      return YADrawText::ApplyCommand(code, arg);
    case TextBoxCommand::kField:
      switch (IntArg(arg)) {
        case 0:
          boxFlags &= ~kCurrentField;
          return 1;
        case 1:
          if (IsToggle()) {
            // A radio button can only be switched on here, while a check box flips. Choosing a
            // radio button that is already on changes nothing, so the value is not notified.
            const bool on = (boxFlags & kRadio) ? true : !checked;
            if (SetChecked(on, true))
              if (YAStringSource* source = GetSource()) source->NotifyAndRefresh(GetTag(), 3, on ? 1 : 0);
            return 1;
          }
          // A toggle was dealt with above without becoming the current field; of the rest, just
          // editable boxes can.
          if (!IsEditable()) return 0;
          boxFlags |= kCurrentField;
          return 1;
        // Asks whether the box could be the current field, without making it so.
        case 2:
          return IsEditable() ? 1 : 0;
        default:
          return YADrawText::ApplyCommand(code, arg);
      }
    case TextBoxCommand::kHover:
      switch (IntArg(arg)) {
        case 0:
          if (boxFlags & kHover) {
            boxFlags &= ~kHover;
            if (view) view->InvalidateAll();
          }
          return 1;
        case 1:
          if (IsBoxHidden()) return 0;
          // A box with nothing to offer the mouse still answers 1, but does not light up.
          if ((boxFlags & kHover) || !(IsToggle() || IsEditable() || (boxFlags & kHasTip))) return 1;
          boxFlags |= kHover;
          Redraw();
          return 1;
        case 2:
          return IsBoxHidden() ? 0 : 1;
        default:
          return YADrawText::ApplyCommand(code, arg);
      }
    default:
      return YADrawText::ApplyCommand(code, arg);
  }
}

bool DrawTextBox::ProcessNamedTextRequest(NamedTextRequest& request) {
  // The test for an empty name keeps a request without one from matching every unnamed box.
  if (request.name.empty() || request.name != GetName()) return false;
  if (request.code == NamedTextRequest::kGetTextView) {
    request.result = this;
    return true;
  }
  if (request.code == NamedTextRequest::kSetText) {
    request.result = nullptr;
    SetText(request.text);
    return true;
  }
  return false;
}

// ---- Stored forms.

void DrawTextBox::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    // The first code is consumed by whoever chooses the object to create, before this method
    // reads. The second belongs to the base text inside and is the one read back below as
    // baseCode.
    ar.WriteInt16(kTypeCode);
    ar.WriteInt16(kTypeCode);
    StoreBody(ar);
    ar.WriteInt16(kVersion);
    ar.WriteInt32(width);
    ar.WriteInt32(maxDropRows);
    ar.WriteInt32(borderWidth);
    ar.WriteInt32(boxFlags);
    ar.WriteUInt32(frameColour);
    ar.WriteInt32(furtherSetting);
    ar.WriteString(label);
    ar.WriteString(linkName);
    ar.WriteString(tipText);
    ar.WriteString(boxControl);
    return;
  }
  // Read whole before anything changes: a damaged record leaves the box as it was.
  const int baseCode = ar.ReadInt16();
  if (baseCode != kFirstVersionCode && baseCode != kTypeCode)
    ar.Fail("text box record whose text has type code " + std::to_string(baseCode));
  // The base text is read into an object of its own, in the older layout when the record carries
  // the first version's code.
  YADrawText base(baseCode == kFirstVersionCode);
  base.Serialize(ar);
  const int version = ar.ReadInt16();
  if (version < 1 || version > kVersion) ar.Fail("text box record of an unknown version");
  Settings read;
  read.width = ar.ReadInt32();
  read.dropRows = ar.ReadInt32();
  read.border = ar.ReadInt32();
  read.bits = ar.ReadInt32();
  read.frame = ar.ReadUInt32();
  read.further = ar.ReadInt32();
  read.label = ar.ReadString();
  read.link = ar.ReadString();
  read.tip = ar.ReadString();
  // Version 1 ends after the tip, so its boxes get an empty condition.
  std::string control = version >= 2 ? ar.ReadString() : std::string();
  if (!read.InRange()) ar.Fail("text box record with a width, drop-row count or border out of range");
  Take(base, std::move(read));
  boxControl = std::move(control);
  firstVersion = 0;
}

// The base text's form inside carries the plain text's code, so that a box reads back what it wrote.
void DrawTextBox::WriteText(std::ostream& os) const {
  os << '{' << kTypeCode << ' ';
  YADrawText::WriteText(os);
  // ReadText takes the fields in this same order. The box's display condition is not among them;
  // the archive record carries it.
  os << width << ' ' << maxDropRows << ' ' << borderWidth << ' ' << boxFlags << ' ' << frameColour << ' '
     << furtherSetting << ' ';
  WriteTextString(os, label);
  os << ' ';
  WriteTextString(os, linkName);
  os << ' ';
  WriteTextString(os, tipText);
  os << '}';
}

void DrawTextBox::ReadText(std::istream& is) {
  short code = 0;
  try {
    code = ReadTypeCode(is, true);
  } catch (const PWS_error&) {
    // A failure in reading the code is reported under this type's name, like the other errors
    // here.
    throw PWS_error("DrawTextBox");
  }
  // Forms written with the box's own code inside are read as well as those with the plain text's.
  if (code != YADrawText::kTypeCode && code != kTypeCode) throw PWS_error("DrawTextBox");
  YADrawText base;
  base.ReadText(is);
  Settings read;
  if (!(is >> read.width >> read.dropRows >> read.border >> read.bits >> read.frame >> read.further))
    throw PWS_error("DrawTextBox");
  if (!read.InRange()) throw PWS_error("DrawTextBox");
  read.label = ReadTextString(is);
  read.link = ReadTextString(is);
  read.tip = ReadTextString(is);
  // The closing brace is checked before Take, so an incomplete form leaves the box unchanged.
  ExpectTextBrace(is, '}', "DrawTextBox");
  Take(base, std::move(read));
}

bool DrawTextBox::Settings::InRange() const {
  // The leading colons reach the free function, which this member's name would otherwise hide.
  // Both ends are allowed: a width of 3 or 100 passes, 2 or 101 does not.
  return ::InRange(width, kMinWidth, kMaxWidth) && ::InRange(dropRows, kMinDropRows, kMaxDropRows) &&
         ::InRange(border, kMinBorder, kMaxBorder);
}

void DrawTextBox::Take(const YADrawText& base, Settings&& read) {
  // No document is passed, so reading a drawing does not mark it as modified.
  YADrawText::CopyStateFrom(base, nullptr);
  width = read.width;
  maxDropRows = read.dropRows;
  borderWidth = read.border;
  boxFlags = read.bits;
  frameColour = read.frame;
  furtherSetting = read.further;
  label = std::move(read.label);
  linkName = std::move(read.link);
  tipText = std::move(read.tip);
  SetFontRole(fontRole);
  // Comes after boxFlags is taken, so a stored kEditDisabled keeps the box read-only.
  SetEditable(1);
  flags |= kUnmeasured;
}
