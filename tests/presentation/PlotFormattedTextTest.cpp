// The results text box: line placement, tab stops, binding while the workbook builds, copying and its record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dataflow/YAFormattedTextResult.h"
#include "platform/core/Archive.h"
#include "platform/core/RecordingDrawContext.h"
#include "presentation/PlotFormattedText.h"
#include "schematic/YADrawOptions.h"
#include "tests/presentation/PlotWorld.h"

namespace {

// Little-endian fields written by hand, as the record lays them out.
class Bytes {
 public:
  // Copies the value's bytes as they lie in memory, so the expected data is little-endian only on
  // a little-endian host. Each writer returns the object, so a record reads as one chain in field
  // order.
  Bytes& I16(std::int16_t v) { return Raw(&v, 2); }
  Bytes& I32(std::int32_t v) { return Raw(&v, 4); }
  // A string is one length byte and then its characters, with no terminator: "T" gives 1, 'T' and
  // "" gives a single 0. The length is cut to eight bits, so the text must stay below 256
  // characters.
  Bytes& S(const std::string& s) {
    const auto n = static_cast<std::uint8_t>(s.size());
    Raw(&n, 1);
    return Raw(s.data(), s.size());
  }
  std::vector<std::uint8_t> data;

 private:
  Bytes& Raw(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    data.insert(data.end(), b, b + n);
    return *this;
  }
};

struct TextWorld : PlotWorld {
  TextWorld() {
    result = system->Add<YAFormattedTextResult>("Ramp");
    // Makes room for indexes 0 to 4: the heading and the four text lines set below.
    result->lines.dimension(5);
    result->SetHeadingLine(0, "Ramp Analysis", 0);
    for (int i = 1; i < 5; ++i) result->SetTextLine(i, ("Line " + std::to_string(i)).c_str(), 0);
    result->computed = 1;
    options.docDelegate = &sheet;
  }
  std::unique_ptr<PlotFormattedText> Box() {
    auto box = std::make_unique<PlotFormattedText>(options, "System.Ramp", "", 20702);
    // The upper edge is 1000 and y grows upward, so the expected line positions count down from
    // 1000.
    box->SetFrameRect({0, 1000, 2000, 0});
    return box;
  }
  std::vector<std::string> Texts(PlotFormattedText& box) {
    // A fresh recorder for each call keeps the texts of an earlier draw out of the result.
    platform::RecordingDrawContext dc;
    box.Draw(dc, false);
    std::vector<std::string> texts;
    for (const std::string& c : dc.Calls())
      if (c.rfind("DrawText", 0) == 0) texts.push_back(c);
    return texts;
  }
  YAFormattedTextResult* result = nullptr;
  YADrawOptions options;
};

// Each y is the lower edge of its line: 1000 - 50 = 950 for the heading, 950 - 10 - 40 = 900 for
// the next, then 45 less each time.
TEST(PlotFormattedText, LinesRunDownFromTheUpperEdgeByHeightAndGap) {
  TextWorld w;
  auto box = w.Box();
  ASSERT_EQ(box->textResult, w.result);
  // Heights 50, 40, 40, 40, 40; gaps 10, 5, 5, 5, 5 below them.
  EXPECT_EQ(w.Texts(*box), (std::vector<std::string>{
                               "DrawText(0, 950, \"Ramp Analysis\", 0x20)",
                               "DrawText(0, 900, \"Line 1\", 0x20)", "DrawText(0, 855, \"Line 2\", 0x20)",
                               "DrawText(0, 810, \"Line 3\", 0x20)", "DrawText(0, 765, \"Line 4\", 0x20)"}));
  EXPECT_EQ(box->GetHelpId(), 20702);
  EXPECT_EQ(box->GetTypeCode(), 12);
}

TEST(PlotFormattedText, TabStopsPlaceTheFieldsAndDropTheRest) {
  TextWorld w;
  // Four fields meet three stops, so "d" has no place and must vanish.
  w.result->SetTextLine(1, "a\tb\tc\td", 0);
  // The leading tab makes an empty first field, which moves the text to the second stop at 400.
  w.result->SetTextLine(2, "\tonly second", 0);
  auto box = w.Box();
  box->tabCount = 3;
  box->tabStops[0] = 0;
  box->tabStops[1] = 400;
  box->tabStops[2] = 800;
  const std::vector<std::string> texts = w.Texts(*box);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "DrawText(0, 900, \"a\", 0x20)"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "DrawText(400, 900, \"b\", 0x20)"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "DrawText(800, 900, \"c\", 0x20)"), texts.end());
  // The quotes in the pattern match "d" only as a whole text; the exact "c" expected above rules
  // out the rest being drawn together with it.
  EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                          [](const std::string& t) { return t.find("\"d\"") != std::string::npos; }),
            0);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "DrawText(400, 855, \"only second\", 0x20)"), texts.end());
}

TEST(PlotFormattedText, UnavailableOrUnboundDrawsNothing) {
  TextWorld w;
  w.result->flags |= 0x2000000u;
  auto box = w.Box();
  EXPECT_TRUE(w.Texts(*box).empty());
  // A path that finds no result leaves the pointer null, and drawing and copying must both cope
  // with that.
  auto none = std::make_unique<PlotFormattedText>(w.options, "System.Nothing", "", 0);
  EXPECT_EQ(none->textResult, nullptr);
  EXPECT_TRUE(w.Texts(*none).empty());
  EXPECT_EQ(none->CopyAsText(), "");
}

TEST(PlotFormattedText, BindsOnlyOnceTheSheetPassesItsDelegate) {
  TextWorld w;
  // Must come before the box is built: its constructor then keeps the workbook as pending instead
  // of binding the path.
  w.doc.SetInitialising(true);
  auto box = w.Box();
  EXPECT_EQ(box->textResult, nullptr);
  EXPECT_EQ(box->pendingWorkbook, &w.doc);
  EXPECT_TRUE(w.Texts(*box).empty());
  w.doc.SetInitialising(false);
  box->AttachDocDelegate(&w.sheet);
  EXPECT_EQ(box->textResult, w.result);
  EXPECT_EQ(box->pendingWorkbook, nullptr);
  EXPECT_EQ(w.Texts(*box).size(), 5u);
}

// The last line ends with CR LF too. The clone points at the same result object, not at a copy of
// it.
TEST(PlotFormattedText, CopyEndsEveryLineWithCrLfAndACloneSharesTheResult) {
  TextWorld w;
  auto box = w.Box();
  EXPECT_EQ(box->CopyAsText(), "Ramp Analysis\r\nLine 1\r\nLine 2\r\nLine 3\r\nLine 4\r\n");
  EXPECT_EQ(box->CanCopyAsText(), 1);
  std::unique_ptr<DrawObject> copy(box->Clone(true));
  auto* text = dynamic_cast<PlotFormattedText*>(copy.get());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->textResult, w.result);
  EXPECT_EQ(text->GetInputCount(), 0);
}

TEST(PlotFormattedText, StoredRecordFieldByField) {
  TextWorld w;
  auto box = w.Box();
  box->widthFlags = 1;
  box->style = 0;
  box->colour = 0x00FF00;
  box->boxTitle = "T";
  box->tabCount = 2;
  box->tabStops[0] = 10;
  box->tabStops[1] = 20;
  platform::Archive out = platform::Archive::ForStoring();
  box->Serialize(out);
  Bytes expected;
  // The record opens with type code 12, then holds the frame as 0, 0, 2000, 1000. The values 1, 0
  // and 0x00FF00 appear twice, before the path and again after the title. The result is stored by
  // its path, and help id 20702 is not stored.
  expected.I16(12).I16(14).I16(2).I32(0).I32(0).I32(2000).I32(1000).I32(1).I32(0).I32(0x00FF00).S("");
  expected.I16(2).I32(0).S("System.Ramp").S("T").I32(1).I32(0).I32(0x00FF00).I32(2).I32(10).I32(20);
  EXPECT_EQ(out.Bytes(), expected.data);
}

TEST(PlotFormattedText, MoreThanTenStoredStopsAreReadAndTheFirstTenKept) {
  TextWorld w;
  Bytes in;
  // Starts after the type code: the stored record's leading 12 is not part of what Serialize reads
  // back.
  in.I16(14).I16(2).I32(0).I32(0).I32(500).I32(300).I32(1).I32(0).I32(0).S("");
  in.I16(2).I32(0).S("System.Ramp").S("").I32(1).I32(0).I32(0).I32(12);
  for (int i = 0; i < 12; ++i) in.I32(100 * i);
  // Were the two surplus stops left unread, the next read would return 1000, the eleventh stop,
  // instead of this marker.
  in.I32(0x7777);  // what follows the record must still be where it was
  platform::Archive ar = platform::Archive::FromBytes(in.data);
  PlotFormattedText box;
  // Set before reading, because the path in the record is expected to be bound once Serialize
  // returns.
  box.docDelegate = &w.sheet;
  box.Serialize(ar);
  EXPECT_EQ(box.tabCount, 10);
  EXPECT_EQ(box.tabStops[9], 900);
  EXPECT_EQ(ar.ReadInt32(), 0x7777);
  EXPECT_EQ(box.textResult, w.result);
}

TEST(PlotFormattedText, FactoryMakesTheBoxForItsCode) {
  // Registration comes before the lookup by code 12, the same code GetTypeCode returns and the
  // stored record begins with.
  RegisterResultsTextMaker();
  std::unique_ptr<DrawObject> made(DrawObject::CreateByType(12, nullptr));
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<PlotFormattedText*>(made.get()), nullptr);
}

}  // namespace
