// Coordinates and scales from files: damaged worksheet bytes, hand-written records and text forms whose
// coordinates no sheet holds are refused with the reason, and whatever is accepted measures, draws and
// describes itself without overflow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "DrawTestSupport.h"
#include "foundation/Exceptions.h"
#include "platform/core/Archive.h"
#include "platform/core/RecordingDrawContext.h"
#include "schematic/CYADoc.h"
#include "schematic/DrawDot.h"
#include "schematic/DrawGroupObject.h"
#include "schematic/DrawLine.h"
#include "schematic/DrawPolyLine.h"
#include "schematic/DrawTextBox.h"
#include "schematic/SchematicComponent.h"
#include "schematic/YADrawIcon.h"
#include "schematic/YADrawOptions.h"
#include "schematic/YADrawRectangle.h"
#include "schematic/YADrawText.h"
#include "schematic/YASchTerminal.h"

using drawtest::Le16;
using drawtest::Le32;
using drawtest::Put;
using drawtest::Str;
using Bytes = std::vector<std::uint8_t>;

namespace {

// One object of every kind the worksheet factory makes, components of every symbol kind among them,
// a group holding a line and a dot, placed in the first quadrant of a page.
void FillEveryKind(CYADoc& sheet) {
  const YADrawOptions options;
  sheet.AddObject(
      new DrawLine({100, 200}, {400, 260}, 1 | DrawLine::kArrowSecond | DrawLine::kArrowMiddle, 0, 0));
  auto* chain = new DrawPolyLine(options);
  chain->vertices = {{10, 10}, {80, 40}, {120, 10}};
  // The count is stored beside the vector and has to match it. Both are written directly here, so
  // RecalcBounds must follow before the bounds mean anything.
  chain->pointCount = 3;
  chain->RecalcBounds();
  sheet.AddObject(chain);
  sheet.AddObject(new DrawDot({300, 300}, 7, 0));
  auto* frame = new YADrawRectangle(options);
  frame->SetFrameRect({50, 500, 250, 400});
  frame->caption = "Loop";
  sheet.AddObject(frame);
  auto* text = new YADrawText(options);
  text->anchor = {600, 600};
  text->SetText("Kp");
  sheet.AddObject(text);
  auto* box = new DrawTextBox(options);
  box->anchor = {700, 650};
  box->SetText("12.5");
  box->label = "Fc";
  sheet.AddObject(box);
  auto* icon = new YADrawIcon();
  icon->anchor = {800, 100};
  icon->name = "ic";
  sheet.AddObject(icon);
  // The symbol kinds are consecutive numbers, so the loop reaches each of them. The x position,
  // 100 times the kind, keeps the symbols apart on one row.
  for (int kind = SchematicComponent::kResistor; kind <= SchematicComponent::kMux; ++kind) {
    auto* c = new SchematicComponent(kind, options);
    DrawPoint at{100 * kind, 900};
    c->SetPoint(1, &at);
    c->designator.text = "D" + std::to_string(kind);
    c->value.text = "1.00k";
    // A scale inside the accepted range of 0.1 to 10 but different from 1, so scaled geometry is
    // exercised too.
    c->scale = 1.5;
    sheet.AddObject(c);
  }
  sheet.AddObject(new YASchTerminal({1500, 40}, 11));
  // The members are created with new and handed to the group, which is in turn handed to the
  // sheet.
  auto* group = new DrawGroupObject();
  group->AddMember(new DrawLine({0, 0}, {0, 90}, 1, 0, 0));
  group->AddMember(new DrawDot({0, 90}, 5, 0));
  sheet.AddObject(group);
}

Bytes StoredSheet() {
  // Declared before the sheet, so the roles exist while the text objects are made and are
  // destroyed after them.
  drawtest::FontRoles roles;
  CYADoc sheet;
  FillEveryKind(sheet);
  auto ar = platform::Archive::ForStoring();
  sheet.Serialize(ar);
  return ar.Bytes();
}

// The recording context's measures without its records: thousands of damaged sheets are drawn.
class SilentContext : public platform::RecordingDrawContext {
 public:
  // Pen, brush and font go straight to DrawContext, past the recording class. That keeps the
  // current selection up to date, which text measurement needs, without adding a record.
  void SetPen(const platform::Pen& pen) override { DrawContext::SetPen(pen); }
  void SetBrush(const platform::Brush& brush) override { DrawContext::SetBrush(brush); }
  void SetFont(const platform::Font& font) override { DrawContext::SetFont(font); }
  void SetTextColour(platform::Colour) override {}
  void SetBackgroundColour(platform::Colour) override {}
  void SetBackgroundMode(platform::BackgroundMode) override {}
  void MoveTo(double, double) override {}
  void LineTo(double, double) override {}
  void Polyline(const std::vector<platform::LogicalPoint>&) override {}
  void Polygon(const std::vector<platform::LogicalPoint>&) override {}
  void Rectangle(const platform::LogicalRect&) override {}
  void Ellipse(const platform::LogicalRect&) override {}
  void Arc(const platform::LogicalRect&, double, double) override {}
  void FillRect(const platform::LogicalRect&, platform::Colour) override {}
  void DrawText(double, double, const std::string&, unsigned) override {}
};

// What a window does with every object of a sheet that was read: measure, draw, move.
void Exercise(CYADoc& sheet) {
  SilentContext dc;
  for (DrawObject* o = sheet.FirstObject(); o; o = o->next) {
    // Measuring needs a context, so it is done only for objects whose bounds are not yet valid,
    // and before anything that uses those bounds.
    if (!o->HasValidBounds()) o->UpdateBounds(dc);
    o->RecalcBounds();
    o->Draw(dc, false);
    DrawRect b;
    o->GetBounds(&b);
    (void)b.Normalised().WidenedWhereThin();
    DrawSize step{10, -10};
    // The move comes last so that the earlier steps see the coordinates exactly as read. An object
    // accepted at x = 100000 is asked here to go on to 100010.
    o->MoveBy(&step);
  }
}

}  // namespace

// Every byte of a sheet holding every kind of object, set in turn to each of four values: the read
// either refuses the sheet with an archive error or gives objects that survive drawing; under the
// sanitizers an overflow anywhere on the way ends the run.
TEST(SheetRange, EveryDamagedByteOfASheetIsRefusedOrDrawsWithoutOverflow) {
  const Bytes whole = StoredSheet();
  // A nearly empty sheet would let the loop below pass while testing almost nothing.
  ASSERT_GT(whole.size(), 1000u);
  drawtest::FontRoles roles;
  int refused = 0;
  for (std::size_t at = 0; at < whole.size(); ++at) {
    // In the high byte of a little-endian 32-bit coordinate these values reach the extremes: 0x7F
    // turns 100 into 2130706532, 0x80 gives a number near the lowest int, and 0xFF turns 100 into
    // -16777116.
    for (const std::uint8_t value : {0x00, 0x7F, 0x80, 0xFF}) {
      // Writing the value already there would only read the intact sheet again.
      if (whole[at] == value) continue;
      Bytes damaged = whole;
      damaged[at] = value;
      // Each attempt gets its own sheet and archive, so whatever a refused read leaves behind
      // cannot reach the next one.
      CYADoc sheet;
      auto ar = platform::Archive::FromBytes(damaged);
      try {
        // Only an archive error counts as a refusal. An exception of another type leaves the loop
        // and fails the test.
        sheet.Serialize(ar);
      } catch (const platform::ArchiveError&) {
        ++refused;
        continue;
      }
      // Names the damaged byte in failures raised while drawing. The cast to int is needed because
      // an 8-bit value would be printed as a character.
      SCOPED_TRACE(testing::Message() << "byte " << at << " = " << int(value));
      Exercise(sheet);
    }
  }
  // Damage to the counts, codes and the high bytes of coordinates is always refused.
  EXPECT_GT(refused, 0);
}

namespace {

// Held in 64 bits so that the cases can write -kFar - 1, which is -2147483648, without overflowing
// on the way.
constexpr std::int64_t kFar = std::numeric_limits<std::int32_t>::max();

// A version-3 worksheet of one object whose record follows its type code.
Bytes SheetOf(short code, const Bytes& record) {
  Bytes b;
  Put(b, Le16(3));
  Put(b, Le32(5));
  Put(b, Le32(0));
  Put(b, Le32(0));
  // The object count. One record follows, so nothing after it is expected.
  Put(b, Le32(1));
  Put(b, Le16(code));
  // The record is appended with no length in front, so each builder below must write exactly the
  // fields its reader takes, in order and width. A missing field would end the read for a reason
  // other than the one under test.
  Put(b, record);
  return b;
}

Bytes Line(std::int64_t x) {
  Bytes r;
  // This pair sets the record apart from the one FirstLine writes, which begins directly with
  // coordinates. Both numbers lie far beyond the sheet limit of 100000, so they cannot be taken
  // for a valid line end.
  Put(r, Le32(0x40000002));
  Put(r, Le32(-0x40000002));
  // Only the x of the first end varies; the rest of the line stays well within the sheet.
  for (std::int64_t v : {x, std::int64_t{0}, std::int64_t{100}, std::int64_t{0}}) Put(r, Le32(v));
  Put(r, Le32(1));
  Put(r, Le32(0));
  Put(r, Le32(0));
  Put(r, Str(""));
  return r;
}
Bytes FirstLine(std::int64_t y) {
  Bytes r;
  // The varying number is a y here, so that between them the two line builders test both axes.
  for (std::int64_t v : {std::int64_t{0}, y, std::int64_t{100}, std::int64_t{0}}) Put(r, Le32(v));
  Put(r, Le32(1));
  Put(r, Le32(0));
  Put(r, Le32(0));
  return r;
}
// Centre and radius vary separately because each is refused with its own message.
Bytes Dot(std::int64_t x, std::int64_t radius) {
  Bytes r;
  Put(r, Le32(x));
  Put(r, Le32(0));
  Put(r, Le32(radius));
  Put(r, Le32(0));
  return r;
}
// As with the dot, position and size are separate arguments, so that a case can put one out of
// range and leave the other valid.
Bytes Terminal(std::int64_t y, std::int64_t halfSize) {
  Bytes r;
  Put(r, Le32(0));
  Put(r, Le32(y));
  Put(r, Le32(halfSize));
  Put(r, Le32(1));
  return r;
}
Bytes Chain(std::int64_t x) {
  Bytes r;
  // The vertex count comes first and must match the two pairs below. Only the second vertex
  // varies, which shows that the check does not stop at the first.
  Put(r, Le32(2));
  for (std::int64_t v : {std::int64_t{0}, std::int64_t{0}, x, std::int64_t{10}}) Put(r, Le32(v));
  Put(r, Le32(1));
  Put(r, Le32(0));
  Put(r, Le32(0));
  return r;
}
Bytes Frame(std::int64_t right) {
  Bytes r;
  Put(r, Le16(2));
  // The order is left, top, right, bottom, and only the right edge varies.
  for (std::int64_t v : {std::int64_t{0}, std::int64_t{100}, right, std::int64_t{0}}) Put(r, Le32(v));
  Put(r, Le32(1));
  Put(r, Le32(0));
  Put(r, Le32(0));
  Put(r, Str(""));
  return r;
}
Bytes Text(std::int64_t x) {
  Bytes r;
  Put(r, Le16(2));
  // The x of the anchor, the one number a case can push off the sheet; the y after it stays 0.
  Put(r, Le32(x));
  Put(r, Le32(0));
  Put(r, Str("Kv"));
  Put(r, Le32(0x21));
  Put(r, Le32(0));
  Put(r, Le32(2));
  Put(r, Str(""));
  return r;
}
Bytes Icon(std::int64_t y) {
  Bytes r;
  Put(r, Le16(1));
  Put(r, Le32(0));
  Put(r, Le32(0));
  // The y of the anchor varies, following an x of 0.
  Put(r, Le32(y));
  Put(r, Le32(0));
  Put(r, Str(""));
  return r;
}
void PutDouble(Bytes& r, double v) {
  std::uint64_t bits;
  static_assert(sizeof bits == sizeof v);
  // Copying the bytes is the defined way to get at the bit pattern of a double; a pointer cast
  // would break the aliasing rules.
  std::memcpy(&bits, &v, sizeof v);
  // Shifting writes the lowest byte first whatever the byte order of the machine. 1.0, bits
  // 0x3FF0000000000000, becomes six zero bytes, then 0xF0 and 0x3F.
  for (int i = 0; i < 8; ++i) r.push_back(std::uint8_t((bits >> (8 * i)) & 0xFF));
}
// A capacitor record of version 4 anchored at (x, 0) with its labels at `labelX`.
Bytes Capacitor(std::int64_t x, double scale, std::int64_t labelX = 0) {
  Bytes r;
  Put(r, Le32(0x1000004));
  Put(r, Le32(2));
  Put(r, Le32(x));
  Put(r, Le32(0));
  Put(r, Le32(0));
  Put(r, Le32(0));
  Put(r, Str(""));
  Put(r, Le32(0));
  // Written as raw bits, so a case can pass a value that is not a number through to the reader
  // unchanged.
  PutDouble(r, scale);
  Put(r, Str(""));
  // Both labels, the designator and the value, get the same x, so a far `labelX` is already met at
  // the first of them.
  for (const char* t : {"C1", "1nF"}) {
    Put(r, Str(t));
    Put(r, Le32(labelX));
    Put(r, Le32(0));
    Put(r, Le32(1));
    Put(r, Le32(8));
  }
  return r;
}

struct RecordCase {
  // Used as the suffix of the generated test's name, so it must be unique and hold only letters
  // and digits.
  const char* name;
  short code;
  Bytes record;
  const char* reason;  // empty: the record is read
};

class RecordRange : public ::testing::TestWithParam<RecordCase> {};

}  // namespace

TEST_P(RecordRange, CoordinatesBeyondTheSheetAreRefusedWithTheReason) {
  const RecordCase& c = GetParam();
  drawtest::FontRoles roles;
  CYADoc sheet;
  auto ar = platform::Archive::FromBytes(SheetOf(c.code, c.record));
  // An empty reason starts with its terminating zero, which selects the accepting branch. Such a
  // record must also survive Exercise, not merely be read.
  if (*c.reason == 0) {
    ASSERT_NO_THROW(sheet.Serialize(ar));
    ASSERT_EQ(sheet.CountObjects(), 1);
    Exercise(sheet);
    return;
  }
  try {
    sheet.Serialize(ar);
    // Reached only if the read did not throw. It records the failure and lets the test run on to
    // the count below.
    ADD_FAILURE() << "read accepted";
  } catch (const platform::ArchiveError& e) {
    // A substring is enough, so most cases give only the part of the message that names the field
    // and the value.
    EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
  }
  // The refused object must not have been added to the sheet half read.
  EXPECT_EQ(sheet.CountObjects(), 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(SheetRange, RecordRange, ::testing::Values(
    RecordCase{"LineAtTheLimit",          1,  Line(100000),              ""},
    RecordCase{"LineEndFar",              1,  Line(kFar),                "line end 2147483647 lies outside the sheet"},
    RecordCase{"LineEndJustBeyond",       1,  Line(-100001),             "line end -100001 lies outside the sheet"},
    RecordCase{"FirstVersionLineFar",     1,  FirstLine(-kFar),          "line end -2147483647 lies outside"},
    RecordCase{"DotCentreFar",            10, Dot(kFar, 3),              "dot centre 2147483647"},
    RecordCase{"DotRadiusFar",            10, Dot(0, kFar),              "dot radius 2147483647"},
    RecordCase{"TerminalFar",             54, Terminal(-kFar - 1, 5),    "terminal position -2147483648"},
    RecordCase{"TerminalSizeFar",         54, Terminal(0, kFar),         "terminal size 2147483647"},
    RecordCase{"ChainVertexFar",          2,  Chain(kFar),               "poly-line vertex 2147483647"},
    RecordCase{"FrameEdgeFar",            14, Frame(kFar),               "frame edge 2147483647"},
    RecordCase{"TextAnchorFar",           15, Text(kFar),                "text anchor 2147483647"},
    RecordCase{"IconAnchorFar",           17, Icon(kFar),                "icon anchor 2147483647"},
    RecordCase{"ComponentAnchorFar",      51, Capacitor(kFar, 1),        "component anchor 2147483647"},
    RecordCase{"ComponentLabelFar",       51, Capacitor(0, 1, kFar),     "component label position 2147483647"},
    RecordCase{"ComponentScaleSmallest",  51, Capacitor(0, 0.1),         ""},
    RecordCase{"ComponentScaleLargest",   51, Capacitor(0, 10),          ""},
    RecordCase{"ComponentScaleHuge",      51, Capacitor(0, 4e7),         "scale 4e+07, outside 0.1 to 10"},
    RecordCase{"ComponentScaleTiny",      51, Capacitor(0, 0.01),        "scale 0.01, outside 0.1 to 10"},
    RecordCase{"ComponentScaleNotANumber",51, Capacitor(0, std::nan("")), "outside 0.1 to 10"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

namespace {

struct TextCase {
  const char* name;
  const char* text;    // the form after "{" and the type code
  const char* reason;  // empty: the form is read
};

class TextRange : public ::testing::TestWithParam<TextCase> {};

}  // namespace

TEST_P(TextRange, BraceFormsWithCoordinatesBeyondTheSheetAreRefused) {
  const TextCase& c = GetParam();
  drawtest::FontRoles roles;
  std::istringstream is(c.text);
  // This takes the brace and the type code off the stream; ReadText later goes on from that
  // position, so the two must share one stream and keep this order.
  const short code = DrawObject::ReadTypeCode(is, true);
  // The pointer owns the object until a sheet takes it, so it is also freed when ReadText throws.
  std::unique_ptr<DrawObject> o(DrawObject::CreateByType(code, nullptr));
  ASSERT_TRUE(o);
  if (*c.reason == 0) {
    ASSERT_NO_THROW(o->ReadText(is));
    CYADoc sheet;
    // The release hands ownership to the sheet; keeping it here as well would delete the object
    // twice.
    sheet.AddObject(o.release());
    Exercise(sheet);
    return;
  }
  try {
    // The case with -9999999999 expects that number in the message, so the value must be parsed in
    // more than 32 bits and checked before it is narrowed.
    o->ReadText(is);
    ADD_FAILURE() << "read accepted";
  } catch (const PWS_error& e) {
    // The text form reports through PWS_error, not ArchiveError, and its `what` is a string
    // member, not a function.
    EXPECT_NE(e.what.find(c.reason), std::string::npos) << e.what;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(SheetRange, TextRange, ::testing::Values(
    TextCase{"Line",            "{1 {x:0,y:0}{x:100000,y:-100000}1 0 0}",           ""},
    TextCase{"LineFar",         "{1 {x:2147483647,y:0}{x:0,y:0}1 0 0}",             "point 2147483647 lies outside"},
    TextCase{"LineBeyondInt",   "{1 {x:0,y:-9999999999}{x:0,y:0}1 0 0}",            "point -9999999999 lies outside"},
    TextCase{"DotRadiusFar",    "{10 {x:0,y:0}2147483647 0 }",                      "dot radius 2147483647"},
    TextCase{"TerminalSizeFar", "{54 {x:0,y:0}2147483647 11 }",                     "terminal size 2147483647"},
    TextCase{"ChainFar",        "{2 2 {x:0,y:0}{x:-2147483648,y:0}1 0 0}",          "point -2147483648"},
    TextCase{"FrameFar",        "{14 {l:0,t:100,r:2147483647,b:0}1 0 0}",           "rect 2147483647"},
    TextCase{"ComponentFar",    "{51 4 2 {x:2147483647,y:0}0 0 {0 }0 1 {{2 C1}{x:0,y:0}1 8}{{0 }{x:0,y:0}1 8}}", "point 2147483647"},
    TextCase{"ComponentScale",  "{51 4 2 {x:0,y:0}0 0 {0 }0 4e7 {{2 C1}{x:0,y:0}1 8}{{0 }{x:0,y:0}1 8}}",        "scale 4e+07, outside 0.1 to 10"},
    TextCase{"Component",       "{51 4 2 {x:0,y:0}0 0 {0 }0 2 {{2 C1}{x:0,y:0}1 8}{{0 }{x:0,y:0}1 8}}",          ""}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on
