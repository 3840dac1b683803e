// The icon: sixteen device pixels right of and below its anchor at any mapping, its image from the installed
// strip, its handle, and its two stored forms against bytes written by hand.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "DrawTestSupport.h"
#include "foundation/Exceptions.h"
#include "platform/core/Archive.h"
#include "platform/core/RecordingDrawContext.h"
#include "schematic/YADrawIcon.h"

using namespace drawtest;

namespace {

// 2.5 logical units a pixel across and up.
void MapAtTwoAndAHalf(platform::RecordingDrawContext& dc) {
  // 1000 units over 400 pixels, so sixteen pixels come to 16 * 2.5 = 40 units, the side of the
  // bounds expected below. Clearing the record afterwards lets a test compare the whole call list
  // with what the icon alone did.
  dc.SetMapping(platform::LogicalRect{0, 0, 1000, 1000}, platform::DeviceRect{0, 0, 400, 400});
  dc.ClearCalls();
}

}  // namespace

TEST(YADrawIcon, MeasuresSixteenPixelsBelowAndRightOfTheAnchorAndDrawsItsImage) {
  platform::Bitmap second;
  second.width = second.height = 16;
  second.pixels.assign(256, 0xFF00FF00u);
  // The image source is static and not part of an icon, so the previous one is kept and put back
  // at the end. The lambda refers to the local bitmap and must not stay installed after this test.
  YADrawIcon::ImageSource before = YADrawIcon::SetImageSource(
      [&second](int index) -> const platform::Bitmap* { return index == 1 ? &second : nullptr; });

  YADrawIcon icon;
  icon.anchor = {100, 500};
  icon.imageIndex = 1;
  EXPECT_FALSE(icon.HasValidBounds());
  platform::RecordingDrawContext dc;
  MapAtTwoAndAHalf(dc);
  icon.Draw(dc, false);  // measures first
  EXPECT_TRUE(icon.HasValidBounds());
  // y grows upward, so below the anchor means 500 - 40 = 460; the right edge is 100 + 40 = 140.
  // Bounds keep the smaller y in top.
  EXPECT_EQ(icon.bounds, (DrawRect{100, 460, 140, 500}));
  EXPECT_EQ(dc.Calls(), (std::vector<std::string>{"DrawBitmap(16x16, 100, 460, 140, 500)"}));

  DrawRect handle;
  icon.GetHandlePosition(1, &handle, 2);
  // The same square as the bounds, but with top and bottom the other way round: it starts at the
  // anchor's y.
  EXPECT_EQ(handle, (DrawRect{100, 500, 140, 460}));

  dc.ClearCalls();
  icon.imageIndex = 5;  // not in the strip: nothing drawn
  icon.Draw(dc, false);
  EXPECT_TRUE(dc.Calls().empty());
  // Erasing fills the bounds with white and needs no image, so it works even for an index the
  // strip does not have.
  icon.Draw(dc, true);
  EXPECT_EQ(dc.Calls(), (std::vector<std::string>{"FillRect(100, 460, 140, 500, rgb(255,255,255))"}));
  YADrawIcon::SetImageSource(before);
}

TEST(YADrawIcon, HandleAndMovesCarryTheBoundsWithTheAnchor) {
  YADrawIcon icon;
  icon.anchor = {100, 500};
  platform::RecordingDrawContext dc;
  MapAtTwoAndAHalf(dc);
  icon.UpdateBounds(dc);
  DrawPoint to{0, 40};
  icon.DropHandle(1, &to, nullptr);
  EXPECT_EQ(icon.anchor, to);
  // The anchor went from (100, 500) to (0, 40), so the measured bounds shift by (-100, -460). No
  // drawing context is at hand here, so they are moved and not measured again.
  EXPECT_EQ(icon.bounds, (DrawRect{0, 0, 40, 40}));
  DrawSize by{10, -10};
  icon.MoveBy(&by);
  EXPECT_EQ(icon.bounds, (DrawRect{10, -10, 50, 30}));
  EXPECT_EQ(icon.CreateHandles(nullptr, true), 1);
  icon.imageIndex = 3;
  EXPECT_EQ(icon.FinishCreation(nullptr), 1);
  EXPECT_EQ(icon.imageIndex, 0);
  EXPECT_EQ(icon.Describe(false), "YADrawIcon at (10, 30)  ID = 0\n");
}

TEST(YADrawIcon, AChangedIconMarksTheDocumentModified) {
  YADrawIcon icon;
  std::unique_ptr<DrawObject> copy(icon.Clone(true));
  CountingDoc doc;
  EXPECT_FALSE(icon.CopyStateFrom(*copy, &doc));
  static_cast<YADrawIcon&>(*copy).anchor = {5, 5};
  EXPECT_TRUE(icon.CopyStateFrom(*copy, &doc));
  EXPECT_EQ(doc.modified, 1);
  EXPECT_EQ(icon.anchor, (DrawPoint{5, 5}));
}

TEST(YADrawIcon, ArchiveRecordReadsBackAsCode17) {
  YADrawIcon icon;
  icon.anchor = {-3, 40};
  icon.imageIndex = 2;
  icon.name = "Lock";
  icon.flags = 0;
  platform::Archive out = platform::Archive::ForStoring();
  icon.Serialize(out);
  std::vector<std::uint8_t> golden;
  Put(golden, Le16(17));
  Put(golden, Le16(1));
  // Flags, anchor x, anchor y and image index, each in four bytes; the bounds are not stored.
  for (std::int64_t v : {0, -3, 40, 2}) Put(golden, Le32(v));
  Put(golden, Str("Lock"));
  EXPECT_EQ(out.Bytes(), golden);

  platform::Archive in = platform::Archive::FromBytes(golden);
  std::unique_ptr<DrawObject> o(ReadDrawObject(in, nullptr));
  EXPECT_TRUE(in.AtEnd());
  ASSERT_EQ(o->GetTypeCode(), 17);
  auto& back = static_cast<YADrawIcon&>(*o);
  EXPECT_EQ(back.anchor, icon.anchor);
  EXPECT_EQ(back.imageIndex, 2);
  EXPECT_EQ(back.name, "Lock");
  EXPECT_FALSE(back.HasValidBounds());
  EXPECT_EQ(back.bounds, DrawRect{});

  // Seventeen zero bytes would fill a version 1 body, four numbers and an empty string, so only
  // the version number can cause the refusal.
  std::vector<std::uint8_t> newer = Le16(2);
  Put(newer, std::vector<std::uint8_t>(17, 0));
  platform::Archive in2 = platform::Archive::FromBytes(newer);
  EXPECT_THROW(back.Serialize(in2), platform::ArchiveError);
  // Without the type code, which the container reads, and without the last two letters: the string
  // promises four characters and two are left.
  std::vector<std::uint8_t> cut(golden.begin() + 2, golden.end() - 2);
  platform::Archive in3 = platform::Archive::FromBytes(cut);
  EXPECT_THROW(back.Serialize(in3), platform::ArchiveError);
}

TEST(YADrawIcon, TextForm) {
  YADrawIcon icon;
  icon.anchor = {-3, 40};
  icon.imageIndex = 2;
  icon.name = "Lock";
  icon.flags = 0;
  std::ostringstream os;
  icon.WriteText(os);
  EXPECT_EQ(os.str(), "{17 0 {x:-3,y:40}2 {4 Lock}}");

  std::istringstream is(os.str());
  std::unique_ptr<DrawObject> o(DrawObject::CreateByType(DrawObject::ReadTypeCode(is, true), nullptr));
  ASSERT_NE(o, nullptr);
  o->ReadText(is);
  auto& back = static_cast<YADrawIcon&>(*o);
  EXPECT_EQ(back.anchor, icon.anchor);
  EXPECT_EQ(back.name, "Lock");
  // The stored flags were 0; reading adds the mark that makes the next paint measure the icon.
  EXPECT_EQ(back.flags, YADrawIcon::kUnmeasured);

  // Complete but for the closing brace, which the reader insists on.
  std::istringstream open("0 {x:1,y:2}0 {0 } ");
  try {
    back.ReadText(open);
    ADD_FAILURE();
  } catch (const PWS_error& e) {
    EXPECT_EQ(e.what, "YADrawIcon");
  }
}
