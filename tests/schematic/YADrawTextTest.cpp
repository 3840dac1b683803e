// The anchored text: its alignment rule, measured bounds in every alignment, drawing, commands, editing
// and its two stored forms against bytes written by hand.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "DrawTestSupport.h"
#include "foundation/Exceptions.h"
#include "platform/core/Archive.h"
#include "platform/core/RecordingDrawContext.h"
#include "schematic/YADrawOptions.h"
#include "schematic/YADrawText.h"

using namespace drawtest;

namespace {

// A text of role 1 (height 20 in the test roles; the recording context makes
// every character half the height wide).
YADrawText TextAt(DrawPoint anchor, const std::string& s, std::int32_t align) {
  YADrawText t;
  t.anchor = anchor;
  t.SetFontRole(1);
  t.SetText(s);
  t.SetAlignment(align);
  return t;
}

DrawRect Measured(YADrawText& t) {
  // A context of its own, since only the bounds matter here and the recorded calls are dropped.
  platform::RecordingDrawContext dc;
  t.UpdateBounds(dc);
  return t.bounds;
}

}  // namespace

TEST(YADrawText, AlignmentAlwaysHoldsOneBitOfEachDirection) {
  struct Case {
    std::int32_t given, flags;
  };
  // Bits 1, 2 and 4 are left, centre and right; 8, 0x10 and 0x20 are hanging below, centred on and
  // standing on the anchor. A missing direction falls back to left or standing: 0x02 becomes 0x22
  // and 0x08 becomes 0x09.
  for (const Case c : {Case{0x02, 0x22}, Case{0, 0x21}, Case{0x04, 0x24}, Case{0x08, 0x09}, Case{0x14, 0x14},
                       Case{0x0A, 0x0A}}) {
    YADrawText t;
    // All six alignment bits start out set, so the call must clear the old ones and not just add
    // the new.
    t.flags = 0x8200 | 0x3F;  // the bits above the alignment stay
    t.SetAlignment(c.given);
    EXPECT_EQ(t.flags, 0x8200 | c.flags) << std::hex << c.given;
  }
  // The desktop text-align code each alignment stands for.
  struct Code {
    std::int32_t align, code;
  };
  // The code is a sum: left 0, right 2, centre 6, plus 8 unless the text hangs below. Vertically
  // centred text has no code of its own and shares that of standing text, so 0x12 and 0x22 both
  // give 14.
  for (const Code c : {Code{0x0A, 6}, Code{0x22, 14}, Code{0x12, 14}, Code{0x09, 0}, Code{0x21, 8},
                       Code{0x0C, 2}, Code{0x14, 10}}) {
    YADrawText t;
    t.SetAlignment(c.align);
    EXPECT_EQ(t.textAlign, c.code) << std::hex << c.align;
  }
}

struct BoundsCase {
  const char* text;
  std::int32_t align;
  DrawRect bounds;  // anchor (100, 200), lines 20 high, characters 10 wide
};

class TextBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(TextBounds, FollowTheAlignmentFromTheAnchor) {
  FontRoles roles;
  const BoundsCase& c = GetParam();
  YADrawText t = TextAt({100, 200}, c.text, c.align);
  EXPECT_FALSE(t.HasValidBounds());
  // The width is the longest line and the height the number of lines that are not empty. For the
  // last case that is 4 * 10 = 40 by 3 * 20 = 60, centred on (100, 200): 80 to 120 and 170 to 230.
  EXPECT_EQ(Measured(t), c.bounds);
  EXPECT_TRUE(t.HasValidBounds());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Alignments, TextBounds, ::testing::Values(
  BoundsCase{"abcde", 0x21, {100, 200, 150, 220}},  // left, standing on the anchor
  BoundsCase{"abcde", 0x22, {75, 200, 125, 220}},   // centre
  BoundsCase{"abcde", 0x24, {50, 200, 100, 220}},   // right
  BoundsCase{"abcde", 0x09, {100, 180, 150, 200}},  // hanging below
  BoundsCase{"abcde", 0x11, {100, 190, 150, 210}},  // centred on it
  BoundsCase{"abcde", 0x14, {50, 190, 100, 210}},
  BoundsCase{"abcde", 0x0A, {75, 180, 125, 200}},
  BoundsCase{"ab\r\ncdef", 0x21, {100, 200, 140, 240}},     // two lines, the wider sets the width
  BoundsCase{"ab\r\n\r\ncdef", 0x21, {100, 200, 140, 240}}, // an empty line between them vanishes
  BoundsCase{"\nab\n", 0x09, {100, 180, 120, 200}},         // as do breaks before and after
  BoundsCase{"ab\ncdef\nxyz", 0x12, {80, 170, 120, 230}}
));
// clang-format on

TEST(YADrawText, LineHeightOnlyGrowsAndAnUnknownRoleTakesTheDefaultFont) {
  FontRoles roles;
  YADrawText t = TextAt({0, 0}, "ab\ncd", 0x09);
  Measured(t);
  EXPECT_EQ(t.lineHeight, 20);
  t.SetFontRole(0);  // 10 high
  // The characters are now 5 wide, so the width is 2 * 5 = 10. The line height stays at the 20
  // measured before, hence 2 * 20 = 40 downward.
  EXPECT_EQ(Measured(t), (DrawRect{0, -40, 10, 0}));
  t.SetFontRole(7);
  EXPECT_FALSE(t.hasFont);
  // Without a font of its own the text still has to be drawable, so the default one stands in.
  EXPECT_EQ(t.DrawingFont().height, DefaultGuiFont().height);
}

TEST(YADrawText, DrawsEachLineFromTheUpperEdgeDownward) {
  FontRoles roles;
  YADrawText t = TextAt({100, 200}, "ab\r\n\r\ncdef", 0x21);
  t.colour = 0x0000FF;
  platform::RecordingDrawContext dc;
  t.Draw(dc, false);  // measures first
  // The first two calls are the measuring, which sets the font and puts it back. Two lines of 20
  // stand on y 200, so the first is drawn from 240 and the next from 220; the empty one takes no
  // room.
  EXPECT_EQ(dc.Calls(), (std::vector<std::string>{
                            "SetFont(\"Role1\", 20)", "SetFont(\"\", 10)", "SetBackgroundMode(Transparent)",
                            "SetTextColour(rgb(255,0,0))", "SetFont(\"Role1\", 20)",
                            "DrawText(100, 240, \"ab\", 0x10)", "DrawText(100, 220, \"cdef\", 0x10)",
                            "SetFont(\"\", 10)", "SetBackgroundMode(Transparent)"}));
  dc.ClearCalls();
  t.Draw(dc, true);
  // The bounds are still valid, so nothing is measured and the colour is already the second call.
  EXPECT_EQ(dc.Calls()[1], "SetTextColour(rgb(255,255,255))");
  dc.ClearCalls();
  t.flags |= YADrawText::kHidden;
  t.Draw(dc, false);
  EXPECT_TRUE(dc.Calls().empty());
}

TEST(YADrawText, HandleMovesAnchorAndBoundsTogether) {
  FontRoles roles;
  YADrawText t = TextAt({100, 200}, "abcde", 0x21);
  Measured(t);
  DrawPoint to{130, 180};
  t.DropHandle(1, &to, nullptr);
  EXPECT_EQ(t.anchor, to);
  // The anchor moved by (30, -20) and the measured bounds with it. That spares a new measurement,
  // for which there is no context here.
  EXPECT_EQ(t.bounds, (DrawRect{130, 180, 180, 200}));
  DrawPoint at;
  t.GetHandlePosition(1, &at, 1);
  EXPECT_EQ(at, to);
  DrawSize by{-30, 20};
  t.MoveBy(&by);
  EXPECT_EQ(t.bounds, (DrawRect{100, 200, 150, 220}));
  EXPECT_EQ(t.CreateHandles(nullptr, false), 2);
}

TEST(YADrawText, Commands) {
  YADrawText t;
  // One control string can hold several entries separated by blanks: S: ties visibility to a name,
  // N: ties the text itself to one.
  t.control = "S:Fastlock N:Fref";
  t.SetText("old");
  Measured(t);
  // The argument is a name and a value split at the colon; the value may contain blanks.
  t.ApplyCommand(104, const_cast<char*>("Fref:10 MHz"));
  EXPECT_EQ(t.text, "10 MHz");
  EXPECT_FALSE(t.HasValidBounds());  // measured again before the next paint
  // An unknown name, an empty name and a missing colon each leave the text as it was.
  for (const char* ignored : {"Other:1", ":1", "Fref"}) {
    t.ApplyCommand(104, const_cast<char*>(ignored));
    EXPECT_EQ(t.text, "10 MHz") << ignored;
  }
  t.control = "Fref N:Fref";  // the name's first occurrence is not after the marker
  t.ApplyCommand(104, const_cast<char*>("Fref:x"));
  EXPECT_EQ(t.text, "10 MHz");

  t.control = "S:Fastlock";
  // With the S: marker, 109 hides and 108 shows, as for the rectangle.
  t.ApplyCommand(109, const_cast<char*>("Fastlock"));
  EXPECT_TRUE(t.IsHidden());
  t.ApplyCommand(108, const_cast<char*>("Fastlock"));
  EXPECT_FALSE(t.IsHidden());

  Measured(t);
  // This command needs no argument; it only drops the measurement.
  t.ApplyCommand(106, nullptr);
  EXPECT_FALSE(t.HasValidBounds());

  YADrawOptions options;
  options.textColour = 0x123456;
  // The two colours differ to show that a text answers command 103 with the text colour, where a
  // rectangle takes the line colour.
  options.lineColour = 0x654321;
  t.ApplyCommand(103, &options);
  EXPECT_EQ(t.colour, 0x123456u);
}

TEST(YADrawText, ANewTextTakesTheOptionsAndEditingFinishesIt) {
  FontRoles roles;
  YADrawOptions options;
  options.textAlignment = 0x0A;
  options.textColour = 0x00FF00;
  YADrawText t(options);
  // The alignment from the options plus 0x8000, the mark of a text not yet measured.
  EXPECT_EQ(t.flags, 0x800A);
  EXPECT_EQ(t.fontRole, 2);
  EXPECT_EQ(t.font.family, "Role2");

  // Without an editor the new text is discarded.
  YADrawText::Editor before = YADrawText::SetEditor(nullptr);
  // 2 tells the caller to throw the new object away, 1 to keep it.
  EXPECT_EQ(t.FinishCreation(nullptr), 2);

  YADrawText::Edit seen;
  YADrawText::SetEditor([&seen](YADrawText::Edit& e) {
    seen = e;
    e.text = "one\ntwo";
    // The editor counts from zero: horizontal 2 is right, bit 4, and vertical 1 is centred, bit
    // 0x10, together 0x14. The other way, 0x0A reaches the editor as 1 and 0.
    e.horizontal = 2;
    e.vertical = 1;
    e.fontRole = 4;
    e.control = "H:X";
    return true;
  });
  EXPECT_EQ(t.FinishCreation(nullptr), 1);
  EXPECT_EQ(seen.horizontal, 1);
  EXPECT_EQ(seen.vertical, 0);
  EXPECT_EQ(t.text, "one\ntwo");
  // The mask covers the six alignment bits and 0x200, the single-line flag, which a text with a
  // line break must not carry.
  EXPECT_EQ(t.flags & 0x23F, 0x14);  // right, centred, not single-line
  EXPECT_EQ(t.font.family, "Role4");
  EXPECT_EQ(t.control, "H:X");
  EXPECT_EQ(t.textAlign, 10);
  EXPECT_FALSE(t.HasValidBounds());

  YADrawText::SetEditor([](YADrawText::Edit& e) {
    e.text = "single";
    // False means cancelled: what the editor wrote into its values is dropped and the text keeps
    // its old content.
    return false;
  });
  EXPECT_EQ(t.FinishCreation(nullptr), 2);
  EXPECT_EQ(t.text, "one\ntwo");
  // The editor is static, so the previous one is put back for the tests that follow.
  YADrawText::SetEditor(before);
}

TEST(YADrawText, CopyStateTellsTheDocumentAndAlwaysRemeasures) {
  FontRoles roles;
  YADrawText t = TextAt({0, 0}, "abc", 0x21);
  Measured(t);
  std::unique_ptr<DrawObject> copy(t.Clone(true));
  CountingDoc doc;
  EXPECT_FALSE(t.CopyStateFrom(*copy, &doc));
  EXPECT_EQ(doc.modified, 0);
  auto& edited = static_cast<YADrawText&>(*copy);
  edited.SetText("abcd");
  edited.SetFontRole(3);
  EXPECT_TRUE(t.CopyStateFrom(*copy, &doc));
  EXPECT_EQ(doc.modified, 1);
  // The font itself arrives with the role, so the text can be measured at once.
  EXPECT_EQ(t.font.family, "Role3");
  EXPECT_FALSE(t.HasValidBounds());
  EXPECT_EQ(t.Describe(false), "DrawText at (0, 0) \"abcd\"\n");
}

TEST(YADrawText, ArchiveRecordBytes) {
  YADrawText t;
  t.anchor = {-5, 300};
  t.text = "Hi";
  // Set without 0x8000, so that the flags read back below show the mark being added by the reader.
  t.flags = 0x222;
  t.colour = 0x00FF00;
  t.fontRole = 3;
  t.control = "N:Fref";
  platform::Archive out = platform::Archive::ForStoring();
  t.Serialize(out);
  std::vector<std::uint8_t> golden;
  Put(golden, Le16(15));
  Put(golden, Le16(2));
  Put(golden, Le32(-5));
  Put(golden, Le32(300));
  Put(golden, Str("Hi"));
  // Flags, colour and font role come between the two strings. Neither the font nor the bounds are
  // stored.
  for (std::int64_t v : {0x222, 0x00FF00, 3}) Put(golden, Le32(v));
  Put(golden, Str("N:Fref"));
  EXPECT_EQ(out.Bytes(), golden);

  // Writing needs only the role number. Reading looks up the font for it, so the roles have to be
  // in place from here on.
  FontRoles roles;
  platform::Archive in = platform::Archive::FromBytes(golden);
  std::unique_ptr<DrawObject> o(ReadDrawObject(in, nullptr));
  EXPECT_TRUE(in.AtEnd());
  auto& back = static_cast<YADrawText&>(*o);
  EXPECT_EQ(back.anchor, t.anchor);
  EXPECT_EQ(back.text, "Hi");
  EXPECT_EQ(back.flags, 0x8222);  // to be measured
  EXPECT_EQ(back.font.family, "Role3");
  EXPECT_EQ(back.bounds, DrawRect{});
  EXPECT_EQ(back.control, "N:Fref");
  // Not stored either: worked out from the alignment bits 0x22.
  EXPECT_EQ(back.textAlign, 14);
}

TEST(YADrawText, FirstVersionRecordHasNoVersionOrControlAndIsWrittenInTheCurrentForm) {
  std::vector<std::uint8_t> bytes;
  Put(bytes, Le32(7));
  Put(bytes, Le32(8));
  Put(bytes, Str("old"));
  for (std::int64_t v : {0x21, 0, 2}) Put(bytes, Le32(v));
  platform::Archive in = platform::Archive::FromBytes(bytes);
  // Type code 3 is the older layout, whose body begins directly with the anchor.
  std::unique_ptr<DrawObject> o(DrawObject::CreateByType(3, nullptr));
  o->Serialize(in);
  EXPECT_TRUE(in.AtEnd());
  auto& t = static_cast<YADrawText&>(*o);
  EXPECT_EQ(t.anchor, (DrawPoint{7, 8}));
  EXPECT_EQ(t.text, "old");
  EXPECT_EQ(t.control, "");

  platform::Archive out = platform::Archive::ForStoring();
  t.Serialize(out);
  std::vector<std::uint8_t> current = Le16(15);
  Put(current, Le16(2));
  // The old body fits unchanged between the new version number and the control string.
  Put(current, bytes);
  Put(current, Str(""));
  // The flags begin after 4 bytes of code and version, 8 of anchor and 4 of text, one length byte
  // and three letters. 0x8021 is stored low byte first.
  current[4 + 8 + 4] = 0x21;  // the flags as read, with the mark of a text not yet measured
  current[4 + 8 + 5] = 0x80;
  EXPECT_EQ(out.Bytes(), current);
}

TEST(YADrawText, TruncatedOrNewerRecordIsRefused) {
  YADrawText t;
  std::vector<std::uint8_t> newer = Le16(3);
  // More than an empty version 2 body needs, so the refusal cannot come from running out of bytes.
  Put(newer, std::vector<std::uint8_t>(40, 0));
  platform::Archive in = platform::Archive::FromBytes(newer);
  EXPECT_THROW(t.Serialize(in), platform::ArchiveError);

  std::vector<std::uint8_t> cut = Le16(2);
  Put(cut, Le32(1));
  Put(cut, Le32(2));
  Put(cut, {5, 'a'});  // a string longer than what remains
  platform::Archive in2 = platform::Archive::FromBytes(cut);
  EXPECT_THROW(t.Serialize(in2), platform::ArchiveError);
}

TEST(YADrawText, ReadBackFromTheArchiveItIsDrawnWhereItWas) {
  FontRoles roles;
  YADrawText t = TextAt({100, 200}, "abcde", 0x14);
  platform::RecordingDrawContext before;
  t.Draw(before, false);
  platform::Archive out = platform::Archive::ForStoring();
  t.Serialize(out);
  platform::Archive in = platform::Archive::FromBytes(out.Bytes());
  std::unique_ptr<DrawObject> back(ReadDrawObject(in, nullptr));
  platform::RecordingDrawContext after;
  back->Draw(after, false);
  // The lists also match in their measuring calls, because the text read back is unmeasured just
  // as the first one was.
  EXPECT_EQ(after.Calls(), before.Calls());
  EXPECT_EQ(back->bounds, (DrawRect{50, 190, 100, 210}));
}

TEST(YADrawText, TextFormKeepsBlanksAndLineBreaks) {
  YADrawText t;
  t.anchor = {-5, 300};
  t.SetText(" two\nlines");
  t.flags = 0x21;
  t.colour = 0x00FF00;
  t.fontRole = 3;
  t.control = "N:Fref";  // not part of the text form
  std::ostringstream os;
  t.WriteText(os);
  // A leading blank would be lost in reading, so the string is put between tildes, and the line
  // break is written as a backslash and an n. The length of 13 counts this written form, tildes
  // included, not the ten characters of the text.
  EXPECT_EQ(os.str(), "{15 {x:-5,y:300}{13 ~ two\\nlines~}33 65280 3}");

  std::istringstream is(os.str());
  std::unique_ptr<DrawObject> o(DrawObject::CreateByType(DrawObject::ReadTypeCode(is, true), nullptr));
  ASSERT_NE(o, nullptr);
  o->ReadText(is);
  auto& back = static_cast<YADrawText&>(*o);
  EXPECT_EQ(back.text, " two\nlines");
  EXPECT_EQ(back.anchor, t.anchor);
  EXPECT_EQ(back.flags, 0x8021);
  EXPECT_EQ(back.fontRole, 3);
  EXPECT_EQ(back.control, "");

  // A plain string comes without tildes. The record is whole except for the closing brace, and
  // that is what raises the error.
  std::istringstream open("{x:1,y:2}{1 a}33 0 2 ");
  try {
    back.ReadText(open);
    ADD_FAILURE();
  } catch (const PWS_error& e) {
    EXPECT_EQ(e.what, "cptText");
  }
}
