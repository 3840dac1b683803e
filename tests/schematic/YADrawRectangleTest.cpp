// The rectangle's bounds, border hit test, handles, commands, caption and its two stored forms.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "DrawTestSupport.h"
#include "foundation/Exceptions.h"
#include "platform/core/Archive.h"
#include "platform/core/RecordingDrawContext.h"
#include "schematic/DrawDelegates.h"
#include "schematic/YADrawOptions.h"
#include "schematic/YADrawRectangle.h"

using namespace drawtest;

namespace {

YADrawRectangle Frame(DrawRect r) {
  YADrawRectangle rect;
  // Goes through the setter because the bounds are derived from the frame and must be set along
  // with it.
  rect.SetFrameRect(r);
  return rect;
}

}  // namespace

TEST(YADrawRectangle, BoundsAndBorderHitTest) {
  YADrawRectangle r = Frame({0, 100, 200, 0});
  // The bounds reach one unit further right and down than the frame, 200 + 1 and 0 - 1, and hold
  // the smaller y first, while the frame has its upper edge first.
  EXPECT_EQ(r.bounds, (DrawRect{0, -1, 201, 100}));
  // The middle is 50 units from the nearest side: the inside of the frame does not count as a hit.
  EXPECT_FALSE(r.HitTest({100, 50}, 2));
  EXPECT_TRUE(r.HitTest({1, 50}, 2));
  EXPECT_TRUE(r.HitTest({100, 101}, 2));   // just above the top edge
  // The upper edge is at 100 and the tolerance is 2, so 102 is the last y that can hit.
  EXPECT_FALSE(r.HitTest({100, 103}, 2));  // outside the grown bounds
  EXPECT_TRUE(r.IsInsideRect({-5, 200, 300, -5}));
  EXPECT_FALSE(r.IsInsideRect({10, 200, 300, -5}));
}

TEST(YADrawRectangle, HandlesMoveWhatTheyHold) {
  YADrawRectangle r = Frame({0, 100, 200, 0});
  DrawPoint p{50, -20};
  // An edge handle takes one coordinate from the point; the x of 50 is ignored.
  r.DropHandle(2, &p, nullptr);
  EXPECT_EQ(r.frame, (DrawRect{0, 100, 200, -20}));  // only the bottom
  p = {10, 300};
  r.DropHandle(9, &p, nullptr);
  // The size stays 200 by 120: the right edge is 10 + 200 = 210 and the bottom 300 - 120 = 180.
  EXPECT_EQ(r.frame, (DrawRect{10, 300, 210, 180}));  // the whole frame, left top at the point
  EXPECT_EQ(r.bounds, (DrawRect{10, 179, 211, 300}));

  DrawPoint at;
  // The last argument selects what is written: 0 fills a DrawPoint, 2 a DrawRect, so the variable
  // passed must match it. Handle 5 is the middle of the right side, y = (300 + 180) / 2 = 240.
  r.GetHandlePosition(5, &at, 0);
  EXPECT_EQ(at, (DrawPoint{210, 240}));
  DrawRect whole;
  r.GetHandlePosition(9, &whole, 2);
  EXPECT_EQ(whole, r.frame);

  const auto placed = YADrawRectangle::HandleSpecs(false);
  ASSERT_EQ(placed.size(), 9u);
  EXPECT_EQ(placed.back().code, 9);
  EXPECT_EQ(placed.back().flags, 0x1B);
  EXPECT_EQ(YADrawRectangle::HandleSpecs(true).size(), 2u);
}

TEST(YADrawRectangle, PointsOfANewFrame) {
  YADrawRectangle r;
  DrawPoint a{5, 50}, b{40, 10};
  r.SetPoint(6, &a);
  r.SetPoint(3, &b);
  // The first point gives left and top as they are. The opposite corner is placed one unit beyond
  // its point, 40 + 1 = 41 and 10 - 1 = 9.
  EXPECT_EQ(r.frame, (DrawRect{5, 50, 41, 9}));
  DrawSize d{1, -1};
  r.MoveBy(&d);
  EXPECT_EQ(r.frame, (DrawRect{6, 49, 42, 8}));
}

TEST(YADrawRectangle, ColourAndConditionCommands) {
  YADrawOptions options;
  options.lineColour = 0x00123456;
  YADrawRectangle r(options);
  // The untyped argument depends on the command code: 103 expects the options, while 108 and 109
  // expect a name as a C string.
  r.ApplyCommand(103, &options);
  EXPECT_EQ(r.colour, 0x00123456u);
  r.InvertColours();
  EXPECT_EQ(r.colour, 0x00ED34A9u);

  r.control = "H:Fastlock";
  // With the H: marker, 108 hides and 109 shows; with S: it is the other way round, as the next
  // steps check.
  r.ApplyCommand(108, const_cast<char*>("Fastlock"));
  EXPECT_TRUE(r.IsHidden());
  r.ApplyCommand(109, const_cast<char*>("Fastlock"));
  EXPECT_FALSE(r.IsHidden());
  r.control = "S:Fastlock";
  r.ApplyCommand(109, const_cast<char*>("Fastlock"));
  EXPECT_TRUE(r.IsHidden());
  r.control = "Fastlock";  // no marker: left as it is
  r.ApplyCommand(108, const_cast<char*>("Fastlock"));
  EXPECT_TRUE(r.IsHidden());
}

TEST(YADrawRectangle, CopyStateTellsTheDocument) {
  YADrawRectangle r = Frame({0, 10, 10, 0});
  std::unique_ptr<DrawObject> copy(r.Clone(true));
  CountingDoc doc;
  EXPECT_FALSE(r.CopyStateFrom(*copy, &doc));
  // Written straight into the frame, so the copy's own bounds still end at 11. The 31 expected
  // below shows that the receiver works out its bounds from the new frame and does not take over
  // the copy's.
  static_cast<YADrawRectangle&>(*copy).frame.right = 30;
  EXPECT_TRUE(r.CopyStateFrom(*copy, &doc));
  // One call in total: the first, unchanged copy did not mark the document.
  EXPECT_EQ(doc.modified, 1);
  EXPECT_EQ(r.bounds.right, 31);
  EXPECT_EQ(r.Describe(false), "DrawRectangle (0, 10, 30, 0)\n");
  EXPECT_EQ(r.Describe(true), "B(0, -1, 31, 10) - DrawRectangle (0, 10, 30, 0)\n");
}

TEST(YADrawRectangle, ArchiveRecordBytes) {
  YADrawRectangle r = Frame({-1, 300, 200, 2});
  r.widthFlags = 3;
  r.style = 0x1201;
  r.colour = 0x00FF0080;
  r.control = "S:A";
  platform::Archive out = platform::Archive::ForStoring();
  r.Serialize(out);
  std::vector<std::uint8_t> golden;
  Put(golden, Le16(14));
  // Version 2, since there is no caption to store.
  Put(golden, Le16(2));
  // The frame as left, top, right, bottom, then width and flags, style and colour. The -1 checks
  // that negative coordinates survive.
  for (std::int64_t v : {-1, 300, 200, 2, 3, 0x1201, 0x00FF0080}) Put(golden, Le32(v));
  // A short string is one length byte followed by its characters, with no terminator.
  Put(golden, {3, 'S', ':', 'A'});
  EXPECT_EQ(out.Bytes(), golden);

  // The container reads the code; the object reads the rest.
  platform::Archive in = platform::Archive::FromBytes(golden);
  ASSERT_EQ(in.ReadInt16(), 14);
  YADrawRectangle back;
  back.Serialize(in);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(back.frame, r.frame);
  EXPECT_EQ(back.control, "S:A");
  // The record holds no bounds; they are derived again from the frame once it has been read.
  EXPECT_EQ(back.bounds, r.bounds);
}

TEST(YADrawRectangle, FirstVersionRecordHasNoVersionOrControl) {
  std::vector<std::uint8_t> bytes;
  // Seven numbers and nothing else: frame, width and flags, style, colour.
  for (std::int64_t v : {0, 10, 20, 0, 1, 0, 255}) Put(bytes, Le32(v));
  platform::Archive in = platform::Archive::FromBytes(bytes);
  // The older layout has a type code of its own, 4. The object created for it has to know that no
  // version number comes first, or it would take half of the left edge for one.
  std::unique_ptr<DrawObject> o(DrawObject::CreateByType(4, nullptr));
  o->Serialize(in);
  EXPECT_TRUE(in.AtEnd());
  auto& r = static_cast<YADrawRectangle&>(*o);
  EXPECT_EQ(r.frame, (DrawRect{0, 10, 20, 0}));
  EXPECT_EQ(r.colour, 255u);
  EXPECT_EQ(r.control, "");
}

TEST(YADrawRectangle, TruncatedOrNewerRecordIsRefused) {
  std::vector<std::uint8_t> bytes = Le16(2);
  // Only the left edge is there; six numbers and the control string are missing.
  Put(bytes, Le32(0));
  YADrawRectangle r;
  platform::Archive in = platform::Archive::FromBytes(bytes);
  EXPECT_THROW(r.Serialize(in), platform::ArchiveError);

  // The body is complete for version 3, seven numbers and two empty strings, so the version number
  // alone is the ground for refusal.
  std::vector<std::uint8_t> newer = Le16(4);
  for (int i = 0; i < 7; ++i) Put(newer, Le32(0));
  Put(newer, {0, 0});
  platform::Archive in3 = platform::Archive::FromBytes(newer);
  EXPECT_THROW(r.Serialize(in3), platform::ArchiveError);
}

TEST(YADrawRectangle, TextForm) {
  YADrawRectangle r = Frame({1, 20, 30, 4});
  r.widthFlags = 2;
  r.colour = 0x00FF00FF;
  std::ostringstream os;
  r.WriteText(os);
  // Frame, width and flags, style and colour, the colour in decimal: 0x00FF00FF is 16711935.
  EXPECT_EQ(os.str(), "{14 {l:1,t:20,r:30,b:4}2 0 16711935 }");

  std::istringstream is(os.str());
  // Reading the type code also takes the opening brace, so ReadText starts at the frame and ends
  // with the closing brace.
  std::unique_ptr<DrawObject> o(DrawObject::CreateByType(DrawObject::ReadTypeCode(is, true), nullptr));
  ASSERT_NE(o, nullptr);
  o->ReadText(is);
  auto& back = static_cast<YADrawRectangle&>(*o);
  EXPECT_EQ(back.frame, r.frame);
  EXPECT_EQ(back.colour, r.colour);
  EXPECT_EQ(back.bounds, r.bounds);

  // The closing brace is missing, which must raise an error and not pass as a short record.
  std::istringstream open(" {l:1,t:20,r:30,b:4}2 0 7 ");
  try {
    back.ReadText(open);
    ADD_FAILURE();
  } catch (const PWS_error& e) {
    EXPECT_EQ(e.what, "cptText");
  }
}

TEST(YADrawRectangle, DrawsItsFourSidesUnlessHidden) {
  YADrawRectangle r = Frame({0, 100, 200, 0});
  r.style = 1;
  r.widthFlags = 3;
  r.colour = 0x0000FF;
  platform::RecordingDrawContext dc;
  r.Draw(dc, false);
  // Style 1 gives the dashed pen. The colour keeps red in its low byte, so 0x0000FF comes out as
  // rgb(255,0,0). The path starts at the left top and returns there, which closes the frame.
  EXPECT_EQ(dc.Calls(),
            (std::vector<std::string>{"SetPen(rgb(255,0,0), 3, Dash)", "MoveTo(0, 100)", "LineTo(200, 100)",
                                      "LineTo(200, 0)", "LineTo(0, 0)", "LineTo(0, 100)"}));
  dc.ClearCalls();
  r.Draw(dc, true);
  // Erasing draws the same lines again in white with the same width and dash.
  EXPECT_EQ(dc.Calls().front(), "SetPen(rgb(255,255,255), 3, Dash)");
  dc.ClearCalls();
  // The hidden flag shares its field with the pen width, so it is added by OR and the width of 3
  // survives.
  r.widthFlags |= YADrawRectangle::kHidden;
  r.Draw(dc, false);
  EXPECT_TRUE(dc.Calls().empty());
}

// A caption is stored after the control string in a version 3 record; a
// rectangle without one keeps the version 2 record byte for byte.
TEST(YADrawRectangle, ACaptionIsStoredInVersionThree) {
  YADrawRectangle r = Frame({-1, 300, 200, 2});
  r.widthFlags = 3;
  r.style = 0x2201;
  r.colour = 0x00FF0080;
  r.control = "S:A";
  r.caption = "Loop\r\nfilter";
  platform::Archive out = platform::Archive::ForStoring();
  r.Serialize(out);
  std::vector<std::uint8_t> golden;
  Put(golden, Le16(14));
  Put(golden, Le16(3));
  for (std::int64_t v : {-1, 300, 200, 2, 3, 0x2201, 0x00FF0080}) Put(golden, Le32(v));
  Put(golden, Str("S:A"));
  Put(golden, Str("Loop\r\nfilter"));
  EXPECT_EQ(out.Bytes(), golden);

  platform::Archive in = platform::Archive::FromBytes(golden);
  std::unique_ptr<DrawObject> back(ReadDrawObject(in, nullptr));
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(static_cast<YADrawRectangle&>(*back).caption, "Loop\r\nfilter");
  EXPECT_EQ(static_cast<YADrawRectangle&>(*back).control, "S:A");

  // An emptied caption goes back to the version 2 record.
  r.caption.clear();
  platform::Archive plain = platform::Archive::ForStoring();
  r.Serialize(plain);
  // The caption took 13 bytes at the very end: one for the length and 12 characters, counting the
  // carriage return and the line feed.
  golden.resize(golden.size() - 13);
  // The version follows the two bytes of the type code, low byte first.
  golden[2] = 2;
  EXPECT_EQ(plain.Bytes(), golden);

  // The text form carries no caption.
  r.caption = "Loop";
  std::ostringstream os;
  r.WriteText(os);
  // 8705 is 0x2201 and 16711808 is 0x00FF0080; neither the caption nor the control string is
  // written.
  EXPECT_EQ(os.str(), "{14 {l:-1,t:300,r:200,b:2}3 8705 16711808 }");
}

TEST(YADrawRectangle, CaptionCentredOrOnTheTopEdgeInTheFontOfItsRole) {
  FontRoles roles;
  YADrawRectangle r = Frame({0, 100, 200, 0});
  r.caption = "Loop\nfilter";
  r.style = 0x3100;  // centred, role 3 (40 high)
  platform::RecordingDrawContext dc;
  r.Draw(dc, false);
  // The first six calls are the frame: the pen, one move and four lines.
  std::vector<std::string> calls(dc.Calls().begin() + 6, dc.Calls().end());
  // The centre is 200 / 2 = 100 and 100 / 2 = 50. The line break becomes a blank, so a caption
  // takes a single line. Font, colours and background mode are set back afterwards, so that the
  // next object drawn does not inherit them.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"SetFont(\"Role3\", 40)", "SetBackgroundColour(rgb(255,255,255))",
                                      "SetBackgroundMode(Opaque)", "SetTextColour(rgb(0,0,0))",
                                      "DrawText(100, 50, \"Loop filter\", 0x41)", "SetFont(\"\", 10)",
                                      "SetBackgroundColour(rgb(255,255,255))",
                                      "SetBackgroundMode(Transparent)", "SetTextColour(rgb(0,0,0))"}));

  // A group-box title: its top-left an average character right of the
  // left edge and half a line above the top edge, over the edge line.
  r.style = 0x1200;  // role 1, 20 high, characters 10 wide
  r.caption = "PLL";
  dc.ClearCalls();
  r.Draw(dc, false);
  // Index 10 comes after six frame calls and four settings. x is 0 + 10, one character; y is 100 +
  // 20 / 2 = 110.
  EXPECT_EQ(dc.Calls()[10], "DrawText(10, 110, \"PLL\", 0x10)");

  // No text mode, or no text: the frame alone.
  for (int style : {0x1000, 0x1100}) {
    // 0x1000 has role 1 but mode 0; 0x1100 has a mode but gets an empty caption.
    r.style = style;
    r.caption = style == 0x1000 ? "PLL" : "";
    dc.ClearCalls();
    r.Draw(dc, false);
    EXPECT_EQ(dc.Calls().size(), 6u);
  }
}

TEST(YADrawRectangle, PropertiesDialogSetsCaptionModeRoleAndControl) {
  YADrawRectangle r = Frame({0, 100, 200, 0});
  r.style = 0x0002;
  r.caption = "old";
  YADrawRectangle::PropertiesDialog before = YADrawRectangle::SetPropertiesDialog(nullptr);
  // With no dialog installed the edit counts as cancelled and leaves the rectangle alone.
  EXPECT_EQ(r.EditProperties(nullptr), 0);

  YADrawRectangle::Properties seen;
  YADrawRectangle::SetPropertiesDialog([&seen](YADrawRectangle::Properties& p) {
    // The dialog works on a separate set of values, filled from the rectangle beforehand. They are
    // taken over only if it returns true.
    seen = p;
    p.caption = "new";
    p.captionMode = 2;
    p.fontRole = 4;
    p.control = "H:X";
    return true;
  });
  EXPECT_EQ(r.EditProperties(nullptr), 1);
  EXPECT_EQ(seen.caption, "old");
  EXPECT_EQ(seen.captionMode, 0);
  EXPECT_EQ(r.caption, "new");
  // Role 4 goes into bits 12 and up and mode 2 into bits 8 and up: 0x4000 + 0x200 + 0x002.
  EXPECT_EQ(r.style, 0x4202);  // the pen style stays
  EXPECT_EQ(r.control, "H:X");

  YADrawRectangle::SetPropertiesDialog([](YADrawRectangle::Properties& p) {
    p.caption = "cancelled";
    return false;
  });
  EXPECT_EQ(r.EditProperties(nullptr), 0);
  EXPECT_EQ(r.caption, "new");
  // The dialog is static, so without this later tests would get the one installed here.
  YADrawRectangle::SetPropertiesDialog(before);
}
