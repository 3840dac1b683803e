// The line: bounds and distance hit test, arrowheads at each end and in the middle computed by hand,
// width, conditions, the properties dialog and its stored forms against bytes written by hand.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "DrawTestSupport.h"
#include "foundation/Exceptions.h"
#include "platform/core/Archive.h"
#include "schematic/DrawLine.h"
#include "schematic/YADrawOptions.h"

using namespace drawtest;

namespace {

using Head = std::vector<platform::LogicalPoint>;

// Turns each arrowhead into a plain list x, y, x, y, so that it can be compared with the number
// lists in the case table and printed by the test framework on a mismatch.
std::vector<std::vector<double>> Flat(const std::vector<Head>& heads) {
  std::vector<std::vector<double>> out;
  for (const Head& h : heads) {
    std::vector<double> v;
    for (const platform::LogicalPoint& p : h) {
      v.push_back(p.x);
      v.push_back(p.y);
    }
    out.push_back(v);
  }
  return out;
}

}  // namespace

TEST(DrawLine, BoundsAndHitTestByDistance) {
  DrawLine line({100, 200}, {300, 200}, 1, 0, 0);
  // The box is widened by 5 across the line and not along it: a level line grows in y, the steep
  // one below grows in x.
  EXPECT_EQ(line.bounds, (DrawRect{100, 195, 300, 205}));
  // Distance 4 hits and 6 misses with a second argument of 0; distance 5 is checked with 1.
  EXPECT_TRUE(line.HitTest({200, 204}, 0));
  EXPECT_FALSE(line.HitTest({200, 206}, 0));
  EXPECT_TRUE(line.HitTest({200, 205}, 1));
  // A hidden line cannot be hit even by a point lying exactly on it.
  line.flags |= DrawLine::kHidden;
  EXPECT_FALSE(line.HitTest({200, 200}, 0));

  DrawLine steep({0, 0}, {3, 100}, 1, 0, 0);
  EXPECT_EQ(steep.bounds, (DrawRect{-5, 0, 8, 100}));
  // The end points are what counts here, not the widened bounds: those run from x = -5 to 8 and
  // would not fit into -1 to 4. In the next check the start at x = 0 lies left of 1.
  EXPECT_TRUE(steep.IsInsideRect({-1, -1, 4, 101}));
  EXPECT_FALSE(steep.IsInsideRect({1, -1, 4, 101}));
}

struct ArrowCase {
  const char* name;
  DrawPoint start, end;
  // Only the arrow bits; the test adds the pen width, which shares the same word.
  std::int32_t flags;
  // Worked example for "Diagonal": the line is 500 long with direction (0.6, 0.8). A normal head
  // is 25 long and 7 to each side, so its base centre is (300 - 15, 400 - 20) = (285, 380).
  // Stepping 7 across gives (290.6, 375.8) and (279.4, 384.2), rounded to (291, 376) and (279,
  // 384). A large head is 40 long and 11 to each side.
  std::vector<std::vector<double>> heads;  // tip first, then the two other corners
};

class Arrowheads : public ::testing::TestWithParam<ArrowCase> {};

// The end arrows follow position, not drawing direction: 0x10000 stands at the end with the
// smaller x, or the smaller y on a vertical line. A middle head is centred on the midpoint: for x
// = 200 the tip is at 212.5 and the base at 187.5, rounded to 213 and 188.
TEST_P(Arrowheads, StandWhereTheFlagsSay) {
  const ArrowCase& c = GetParam();
  DrawLine line(c.start, c.end, 1 | c.flags, 0, 0);
  EXPECT_EQ(Flat(line.Arrowheads()), c.heads);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ends, Arrowheads, ::testing::Values(
  // Drawn right to left, the "Start" arrow is at the left end, pointing left.
  ArrowCase{"StartAtTheLeft", {300, 200}, {100, 200}, 0x10000, {{100, 200, 125, 207, 125, 193}}},
  ArrowCase{"End", {100, 200}, {300, 200}, 0x20000, {{300, 200, 275, 193, 275, 207}}},
  ArrowCase{"Middle", {100, 200}, {300, 200}, 0x40000, {{213, 200, 188, 193, 188, 207}}},
  ArrowCase{"MiddleBack", {300, 200}, {100, 200}, 0x80000, {{188, 200, 213, 207, 213, 193}}},
  ArrowCase{"LargeEnd", {100, 200}, {300, 200}, 0x120000, {{300, 200, 260, 189, 260, 211}}},
  ArrowCase{"Diagonal", {0, 0}, {300, 400}, 0x20000, {{300, 400, 291, 376, 279, 384}}},
  ArrowCase{"VerticalOrderedByY", {50, 300}, {50, 100}, 0x10000, {{50, 100, 43, 125, 57, 125}}},
  ArrowCase{"BothEnds", {100, 200}, {300, 200}, 0x30000,
            {{100, 200, 125, 207, 125, 193}, {300, 200, 275, 193, 275, 207}}},
  ArrowCase{"ZeroLengthHasNone", {100, 200}, {100, 200}, 0xF0000, {}}
), [](const ::testing::TestParamInfo<ArrowCase>& i) { return i.param.name; });
// clang-format on

TEST(DrawLine, DrawsItsPenTimesSixWhenWideAndFilledArrowheads) {
  // The low part of the flags is the pen width 2, and kWide multiplies it by six to 12. The colour
  // has red in its lowest byte, so 0x0000FF is drawn as rgb(255,0,0).
  DrawLine line({100, 200}, {300, 200}, 2 | DrawLine::kWide | 0x20000, 1, 0x0000FF);
  platform::RecordingDrawContext dc;
  line.Draw(dc, false);
  EXPECT_EQ(dc.Calls(),
            (std::vector<std::string>{"SetPen(rgb(255,0,0), 12, Dash)", "MoveTo(100, 200)",
                                      "LineTo(300, 200)", "SetBrush(rgb(255,0,0))",
                                      "Polygon(300, 200, 275, 193, 275, 207)", "SetBrush(rgb(0,0,0))"}));
  dc.ClearCalls();
  // With true as the second argument the line is drawn in white, with width and style unchanged.
  line.Draw(dc, true);
  EXPECT_EQ(dc.Calls().front(), "SetPen(rgb(255,255,255), 12, Dash)");
  // A zero-length line draws its point and no arrowhead.
  DrawLine dot({5, 5}, {5, 5}, 1 | 0x30000, 0, 0);
  dc.ClearCalls();
  dot.Draw(dc, false);
  // Both end arrows are asked for, and each would add a polygon call; three calls are just the
  // pen, the move and the line.
  EXPECT_EQ(dc.Calls().size(), 3u);
}

TEST(DrawLine, ConditionsHideOrWidenIt) {
  DrawLine line({0, 0}, {100, 0}, 2, 0, 0);
  line.control = "H:Fastlock B:Wide";
  // Command 108 says that the named condition holds, 109 that it fails. "H:" hides the line while
  // its condition holds and "B:" makes it wide, each undone by 109.
  line.ApplyCommand(108, const_cast<char*>("Fastlock"));
  EXPECT_TRUE(line.IsHidden());
  line.ApplyCommand(109, const_cast<char*>("Fastlock"));
  EXPECT_FALSE(line.IsHidden());
  line.ApplyCommand(108, const_cast<char*>("Wide"));
  EXPECT_EQ(line.DrawnWidth(), 12);
  line.ApplyCommand(109, const_cast<char*>("Wide"));
  EXPECT_EQ(line.DrawnWidth(), 2);
  // Without a control string no condition concerns the line, so the same command now leaves the
  // width at 2.
  line.control.clear();
  line.ApplyCommand(108, const_cast<char*>("Wide"));
  EXPECT_EQ(line.DrawnWidth(), 2);

  YADrawOptions options;
  options.lineColour = 0x123456;
  // The pointer's meaning depends on the command: a condition name for 108 and 109, the drawing
  // options for 103.
  line.ApplyCommand(103, &options);
  EXPECT_EQ(line.colour, 0x123456u);
  line.InvertColours();
  // The XOR flips the first and third bytes and keeps the middle one: 0x123456 becomes 0xED34A9.
  // Inverting twice gives the old colour back.
  EXPECT_EQ(line.colour, 0x123456u ^ 0xFF00FFu);
}

TEST(DrawLine, PropertiesRebuildTheArrowBitsAndClearTheConditionMarks) {
  DrawLine line({0, 0}, {100, 0}, 3 | DrawLine::kHidden | DrawLine::kWide | DrawLine::kArrowFirst, 0, 0);
  // The dialog is a replaceable function shared by all lines, so the previous one is kept here and
  // put back at the end; otherwise later tests would run this one.
  DrawLine::PropertiesDialog before = DrawLine::SetPropertiesDialog([](DrawLine::Properties& p) {
    EXPECT_EQ(p.flags & DrawLine::kArrowFirst, DrawLine::kArrowFirst);
    p.flags = DrawLine::kArrowSecond | DrawLine::kLargeArrows;
    p.penStyle = 2;
    p.colour = 0xFF;
    p.control = "S:X";
    return true;
  });
  MappedView view;
  EXPECT_EQ(line.OnRightClick(nullptr, view), 1);
  EXPECT_EQ(view.invalidatedAll, 1);
  // The width 3 comes from the line, as the dialog's flags carried none. The old arrow bit and the
  // hidden and wide marks are gone.
  EXPECT_EQ(line.flags, 3 | DrawLine::kArrowSecond | DrawLine::kLargeArrows);
  EXPECT_EQ(line.penStyle, 2);
  EXPECT_EQ(line.control, "S:X");
  DrawLine::SetPropertiesDialog([](DrawLine::Properties& p) {
    p.penStyle = 1;
    // Returning false means cancelled: the edit to the passed properties must not reach the line,
    // whose style stays 2.
    return false;
  });
  EXPECT_EQ(line.EditProperties(nullptr), 0);
  EXPECT_EQ(line.penStyle, 2);
  DrawLine::SetPropertiesDialog(before);
}

TEST(DrawLine, CopyStateTellsTheDocument) {
  DrawLine line({0, 0}, {100, 0}, 1, 0, 0);
  std::unique_ptr<DrawObject> copy(line.Clone(true));
  CountingDoc doc;
  // Equal state returns false and leaves the document unmarked, which the count of 1 after the
  // second call confirms.
  EXPECT_FALSE(line.CopyStateFrom(*copy, &doc));
  auto& edited = static_cast<DrawLine&>(*copy);
  DrawPoint to{0, 50};
  // Handle 2 is the end point, so the line becomes vertical and its bounds widen in x.
  edited.DropHandle(2, &to, nullptr);
  edited.control = "S:X";
  EXPECT_TRUE(line.CopyStateFrom(*copy, &doc));
  EXPECT_EQ(doc.modified, 1);
  EXPECT_EQ(line.end, to);
  EXPECT_EQ(line.control, "S:X");
  EXPECT_EQ(line.bounds, (DrawRect{-5, 0, 5, 50}));
  EXPECT_EQ(line.Describe(false), "DrawLine from (0, 0) to (0, 50)\n");
}

TEST(DrawLine, ArchiveRecordBytes) {
  DrawLine line({-5, 300}, {200, 2}, 0x20003, 1, 0x00FF0080);
  line.control = "B:A";
  platform::Archive out = platform::Archive::ForStoring();
  line.Serialize(out);
  std::vector<std::uint8_t> golden = Le16(1);
  // Read as 32-bit words the pair is 0x40000002 and 0xBFFFFFFE, which sum to 0 modulo 2^32. The
  // low digit of the first word is the version.
  Put(golden, {0x02, 0x00, 0x00, 0x40, 0xFE, 0xFF, 0xFF, 0xBF});  // the version 2 marker pair
  for (std::int64_t v : {-5, 300, 200, 2, 0x20003, 1, 0x00FF0080}) Put(golden, Le32(v));
  Put(golden, Str("B:A"));
  EXPECT_EQ(out.Bytes(), golden);

  platform::Archive in = platform::Archive::FromBytes(golden);
  std::unique_ptr<DrawObject> o(ReadDrawObject(in, nullptr));
  EXPECT_TRUE(in.AtEnd());
  auto& back = static_cast<DrawLine&>(*o);
  EXPECT_EQ(back.start, line.start);
  EXPECT_EQ(back.end, line.end);
  EXPECT_EQ(back.flags, line.flags);
  EXPECT_EQ(back.control, "B:A");
  EXPECT_EQ(back.bounds, line.bounds);
}

TEST(DrawLine, RecordsWrittenBeforeTheVersionMarkerStartWithThePoint) {
  // A start point whose coordinates sum to 0 is no marker: it is below 0x40000000.
  for (DrawPoint start : {DrawPoint{10, 20}, DrawPoint{-5, 5}}) {
    std::vector<std::uint8_t> bytes;
    // Start, end, flags, style and colour: 28 bytes, with no marker before them and no control
    // string after them.
    for (std::int64_t v : std::vector<std::int64_t>{start.x, start.y, 30, 40, 1, 0, 255}) Put(bytes, Le32(v));
    platform::Archive in = platform::Archive::FromBytes(bytes);
    DrawLine line;
    // Set beforehand to show that loading an old record clears the string rather than keeping the
    // previous one.
    line.control = "left over";
    line.Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(line.start, start);
    EXPECT_EQ(line.end, (DrawPoint{30, 40}));
    EXPECT_EQ(line.control, "");
  }
  // A first pair at the marker's size that is no marker is a start point no sheet holds: refused.
  {
    std::vector<std::uint8_t> bytes;
    // The first value has the marker's size, but 0x40000000 + 7 does not cancel out to 0.
    for (std::int64_t v : std::vector<std::int64_t>{0x40000000, 7, 30, 40, 1, 0, 255}) Put(bytes, Le32(v));
    platform::Archive in = platform::Archive::FromBytes(bytes);
    DrawLine line;
    EXPECT_THROW(line.Serialize(in), platform::ArchiveError);
  }
  // A marker of a later version is refused; so is a record that ends early.
  std::vector<std::uint8_t> later{0x03, 0x00, 0x00, 0x40, 0xFD, 0xFF, 0xFF, 0xBF};
  // 29 zero bytes are exactly a version 2 body, seven 32-bit values and the length byte of an
  // empty string, so the record is refused for its version and not for its length.
  Put(later, std::vector<std::uint8_t>(29, 0));
  platform::Archive in = platform::Archive::FromBytes(later);
  DrawLine line;
  EXPECT_THROW(line.Serialize(in), platform::ArchiveError);
  // Twelve bytes hold the start point and half of the end point.
  platform::Archive cut = platform::Archive::FromBytes(std::vector<std::uint8_t>(12, 0));
  EXPECT_THROW(line.Serialize(cut), platform::ArchiveError);
}

TEST(DrawLine, TextFormLeavesOutTheControlString) {
  DrawLine line({1, 2}, {3, 4}, 0x10001, 1, 255);
  line.control = "S:X";
  std::ostringstream os;
  line.WriteText(os);
  // The flags are written in decimal as one number: 0x10001 is 65537, width 1 plus the first arrow
  // bit.
  EXPECT_EQ(os.str(), "{1 {x:1,y:2}{x:3,y:4}65537 1 255}");
  std::istringstream is(os.str());
  std::unique_ptr<DrawObject> o(DrawObject::CreateByType(DrawObject::ReadTypeCode(is, true), nullptr));
  ASSERT_NE(o, nullptr);
  o->ReadText(is);
  auto& back = static_cast<DrawLine&>(*o);
  EXPECT_EQ(back.end, line.end);
  EXPECT_EQ(back.flags, line.flags);
  EXPECT_EQ(back.colour, 255u);
  EXPECT_EQ(back.control, "");
  // ReadText starts after the type code, so this text lacks only its closing brace.
  std::istringstream open("{x:1,y:2}{x:3,y:4}1 0 0 ");
  try {
    back.ReadText(open);
    ADD_FAILURE();
  } catch (const PWS_error& e) {
    EXPECT_EQ(e.what, "Line");
  }
}
