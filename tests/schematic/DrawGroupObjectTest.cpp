// Groups: a version 1 record without a control string, members kept in order through the text form,
// a drag of 10 units moving every member and repainting both areas, conditions hiding the group, and
// damaged records refused with the group as it was.
#include <gtest/gtest.h>

#include <sstream>

#include "DrawTestSupport.h"
#include "foundation/Exceptions.h"
#include "platform/core/Archive.h"
#include "schematic/DrawDot.h"
#include "schematic/DrawGroupObject.h"
#include "schematic/DrawLine.h"

using namespace drawtest;

namespace {

// The fields are type code, centre, radius and colour, 18 bytes in all. With the radius fixed at
// 3, a dot at (10, 20) has the bounds (7, 17, 13, 23).
std::vector<std::uint8_t> DotRecord(int x, int y) {
  std::vector<std::uint8_t> out = Le16(10);
  for (int v : {x, y, 3, 0}) Put(out, Le32(v));
  return out;
}

}  // namespace

TEST(DrawGroupObject, Version1RecordHasNoControlString) {
  std::vector<std::uint8_t> bytes;
  for (int v : {1, 2, 0, 0xFF, 2}) Put(bytes, Le32(v));  // frame, width, style, colour, count
  Put(bytes, DotRecord(10, 20));
  Put(bytes, DotRecord(100, 50));
  // The bytes start at the frame, not at a type code: Serialize loads only what follows the code,
  // but writes the code itself when it stores, so the expected output below begins with Le16(9).
  platform::Archive ar = platform::Archive::FromBytes(bytes);
  auto* made = DrawObject::CreateByType(9, nullptr);
  ASSERT_NE(made, nullptr);
  std::unique_ptr<DrawGroupObject> g(static_cast<DrawGroupObject*>(made));
  g->Serialize(ar);
  EXPECT_TRUE(ar.AtEnd());
  EXPECT_EQ(g->frame, 1);
  EXPECT_EQ(g->penWidth, 2);
  EXPECT_EQ(g->colour, 0xFFu);
  EXPECT_TRUE(g->control.empty());
  ASSERT_EQ(g->members.count, 2);
  EXPECT_EQ(static_cast<DrawDot*>(g->members.head)->centre, (DrawPoint{10, 20}));
  // The union of (7, 17, 13, 23) and (97, 47, 103, 53). The record holds no bounds, so loading has
  // to work them out from the members.
  EXPECT_EQ(g->bounds, (DrawRect{7, 17, 103, 53}));

  platform::Archive out = platform::Archive::ForStoring();
  g->control = "S:X";
  g->Serialize(out);
  std::vector<std::uint8_t> expected = Le16(9);
  // A group loaded from a version 1 record is stored in the later layout: a version word before
  // the frame, and the control string between the colour and the member count.
  for (std::int64_t v : {0x01000002LL, 1LL, 2LL, 0LL, 0xFFLL}) Put(expected, Le32(v));
  Put(expected, Str("S:X"));
  Put(expected, Le32(2));
  Put(expected, DotRecord(10, 20));
  Put(expected, DotRecord(100, 50));
  EXPECT_EQ(out.Bytes(), expected);
}

TEST(DrawGroupObject, TextFormKeepsTheMembersInOrder) {
  DrawGroupObject g;
  g.AddMember(new DrawDot({5, 5}, 3, 0));
  g.AddMember(new DrawLine({0, 0}, {50, 0}, 1, 0, 0));
  std::ostringstream os;
  g.WriteText(os);
  std::istringstream is(os.str());
  ASSERT_EQ(DrawObject::ReadTypeCode(is, true), 9);
  DrawGroupObject back;
  back.ReadText(is);
  ASSERT_EQ(back.members.count, 2);
  // AddMember puts a new member at the head, so the line added last comes first. The round trip
  // must give this same order, not the reverse.
  EXPECT_EQ(back.members.head->GetTypeCode(), 1);
  EXPECT_EQ(back.members.tail->GetTypeCode(), 10);

  std::string cut = os.str();
  cut.pop_back();
  std::istringstream bad(cut);
  DrawObject::ReadTypeCode(bad, true);
  try {
    back.ReadText(bad);
    FAIL() << "read a group without its closing brace";
  } catch (const PWS_error& e) {
    EXPECT_EQ(e.what, "DrawGroupObject");
  }
  // The two members of the earlier good read survive the failed one.
  EXPECT_EQ(back.members.count, 2);
}

TEST(DrawGroupObject, DragMovesEveryMemberAndRepaintsBothAreas) {
  DrawGroupObject g;
  g.AddMember(new DrawDot({100, 100}, 10, 0));
  g.AddMember(new DrawDot({200, 150}, 10, 0));
  MappedView view;
  // The dots' bounds join to (90, 90, 210, 160), so the drag starts at (90, 90) and ends at (100,
  // 90).
  DrawPoint p{g.bounds.left, g.bounds.top};
  g.BeginDrag(9, &p);
  p.x += 10;
  g.DropHandle(9, &p, &view);
  EXPECT_EQ(static_cast<DrawDot*>(g.members.head)->centre, (DrawPoint{210, 150}));
  EXPECT_EQ(static_cast<DrawDot*>(g.members.tail)->centre, (DrawPoint{110, 100}));
  EXPECT_EQ(g.bounds, (DrawRect{100, 90, 220, 160}));
  // One call for the area left and one for the area entered.
  EXPECT_EQ(view.invalidated, 2);

  g.BeginDrag(9, &p);
  g.DropHandle(9, &p, &view);  // dropped where it started
  EXPECT_EQ(view.invalidated, 2);
}

TEST(DrawGroupObject, ConditionsHideTheGroupAndReachItsMembers) {
  DrawGroupObject g;
  // The group keeps this very pointer, so the test can watch the member change through it.
  auto* line = new DrawLine({0, 0}, {10, 0}, 1, 0, 0);
  line->control = "H:NO_NCTR";
  g.AddMember(line);
  g.control = "S:NO_NCTR";
  // "S:" shows an object only while the condition holds and "H:" hides it then, so one command
  // must have opposite effects on the group and its line.
  g.ApplyCommand(DrawCommand::kConditionFails, const_cast<char*>("NO_NCTR"));
  EXPECT_TRUE(g.IsHidden());
  EXPECT_FALSE(line->IsHidden());
  g.ApplyCommand(DrawCommand::kConditionHolds, const_cast<char*>("NO_NCTR"));
  EXPECT_FALSE(g.IsHidden());
  EXPECT_TRUE(line->IsHidden());
  platform::RecordingDrawContext dc;
  g.flags |= DrawGroupObject::kHidden;
  g.Draw(dc, false);
  EXPECT_TRUE(dc.Calls().empty());
}

TEST(DrawGroupObject, DamagedRecordsChangeNothing) {
  DrawGroupObject g;
  g.AddMember(new DrawDot({1, 1}, 3, 0));
  std::vector<std::uint8_t> unknown;
  // A sound later-version header announcing one member, whose type code 77 the factory does not
  // know.
  for (std::int64_t v : {0x01000002LL, 0LL, 1LL, 0LL, 0LL}) Put(unknown, Le32(v));
  Put(unknown, Str(""));
  Put(unknown, Le32(1));
  Put(unknown, Le16(77));
  std::vector<std::uint8_t> huge;
  // The count promises 0x7FFFFFFF members, but the record ends right after it.
  for (std::int64_t v : {0LL, 1LL, 0LL, 0LL, 0x7FFFFFFFLL}) Put(huge, Le32(v));
  std::vector<std::uint8_t> cut;
  // Two members are announced and one follows, so the failure comes after a member has already
  // been read.
  for (std::int64_t v : {0LL, 1LL, 0LL, 0LL, 2LL}) Put(cut, Le32(v));
  Put(cut, DotRecord(0, 0));
  for (const auto& bytes : {unknown, huge, cut}) {
    platform::Archive ar = platform::Archive::FromBytes(bytes);
    EXPECT_THROW(g.Serialize(ar), platform::ArchiveError);
    EXPECT_EQ(g.members.count, 1);
    EXPECT_EQ(g.penWidth, 1);
  }
}

// A damaged file can nest groups without end; a reader that follows it would run out of stack.
TEST(DrawGroupObject, GroupsNestedWithoutEndAreRefusedInBothForms) {
  constexpr int kLevels = 50000;
  std::vector<std::uint8_t> bytes;
  for (std::int64_t v : {0LL, 1LL, 0LL, 0LL, 1LL}) Put(bytes, Le32(v));  // a version 1 group of one
  for (int i = 0; i < kLevels; ++i) {
    Put(bytes, Le16(9));
    for (std::int64_t v : {0LL, 1LL, 0LL, 0LL, 1LL}) Put(bytes, Le32(v));
  }
  DrawGroupObject g;
  g.AddMember(new DrawDot({1, 1}, 3, 0));
  platform::Archive ar = platform::Archive::FromBytes(bytes);
  EXPECT_THROW(g.Serialize(ar), platform::ArchiveError);
  EXPECT_EQ(g.members.count, 1);

  std::string text;
  // The text form has the same fields as version 1: frame, width, style, colour and count, here
  // with one member per level.
  for (int i = 0; i < kLevels; ++i) text += "{9 0 1 0 0 1 ";
  std::istringstream is(text);
  DrawObject::ReadTypeCode(is, true);
  EXPECT_THROW(g.ReadText(is), PWS_error);
  EXPECT_EQ(g.members.count, 1);

  // Groups within groups a few levels deep read as before.
  std::string nested = "{9 0 1 0 0 1 {9 0 1 0 0 1 {9 0 1 0 0 1 {10 {x:5,y:5} 3 0 }}}}";
  std::istringstream fine(nested);
  DrawObject::ReadTypeCode(fine, true);
  g.ReadText(fine);
  ASSERT_EQ(g.members.count, 1);
  // The count was 1 before this read too; only the type code shows that the group took the place
  // of the dot, whose code is 10.
  EXPECT_EQ(g.members.head->GetTypeCode(), 9);
}
