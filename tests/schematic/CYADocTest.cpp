// The worksheet: hit-test cycling, the rectangle selection, object ownership, flags and the worksheet record
// in its three versions, refused records leaving the sheet as it was.
#include <gtest/gtest.h>

#include <memory>

#include "dataflow/CYAWorkbookDoc.h"
#include "platform/core/Archive.h"
#include "schematic/CYADoc.h"
#include "schematic/YADrawRectangle.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The low byte goes first, so 14 is written as 0E 00. The masks keep just the low sixteen bits,
// and anything above them is dropped.
void Put16(Bytes& b, int v) {
  b.push_back(std::uint8_t(v & 0xFF));
  b.push_back(std::uint8_t((v >> 8) & 0xFF));
}
// Four bytes, lowest first: 0x00FF0000 comes out as 00 00 FF 00. Bits above the thirty-second are
// cut off.
void Put32(Bytes& b, std::int64_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t((v >> (8 * i)) & 0xFF));
}

// A rectangle record of version 2 written out field by field: type code 14,
// version, frame (left, top, right, bottom), width flags, style, colour and
// an empty control string.
void PutRectangle(Bytes& b, int left, int top, int right, int bottom) {
  // Two 16-bit words, seven 32-bit values and one byte make 33 bytes. The type code has to stay in
  // the first two, because SheetWithSecondCode patches it there.
  Put16(b, 14);
  Put16(b, 2);
  Put32(b, left);
  Put32(b, top);
  Put32(b, right);
  Put32(b, bottom);
  Put32(b, 1);
  Put32(b, 0);
  Put32(b, 0x00FF0000);
  b.push_back(0);
}

// The caller gets a bare pointer. The tests pass it straight to AddObject, and from then on the
// sheet holds the object.
YADrawRectangle* Rect(DrawRect frame) {
  auto* r = new YADrawRectangle;
  r->SetFrameRect(frame);
  return r;
}

// Plays both the link the sheet reports to and the delegate that link hands out. Returning itself
// lets a test compare the sheet's view delegate with the address of this one object.
class RecordingView : public SheetViewLink, public ViewDelegate {
 public:
  ViewDelegate* GetSheetViewDelegate() override { return this; }
  void ShowSheetTab(bool visible) override { tabShown.push_back(visible); }
  void SetSheetHelpId(int id) override { helpId = id; }
  void SheetSizeChanged() override { ++sizeChanges; }
  int CanEditObjects() override { return 1; }
  void PrepareDC(platform::DrawContext&) override {}
  bool WithClientContext(const std::function<void(platform::DrawContext&)>&) override { return false; }
  void InvalidateRect(const DrawRect*, bool) override {}
  void InvalidateAll() override {}
  DocDelegate* GetDocDelegate() override { return nullptr; }
  std::vector<bool> tabShown;
  // Starts at a value that no test sets, so a help id that never arrived shows up.
  int helpId = -1;
  int sizeChanges = 0;
};

// A sheet holding one rectangle far away, then three whose left edges pass through (0, 30) and another.
struct ThreeUnderAPoint : ::testing::Test {
  // The order of the adds is the order in which the sheet is searched. The far rectangles stand
  // first and third, so a search must step over misses both before the first hit and between two
  // hits.
  void SetUp() override {
    sheet.AddObject(Rect({500, 600, 700, 500}));
    sheet.AddObject(a = Rect({0, 100, 200, 0}));
    sheet.AddObject(Rect({800, 600, 900, 500}));
    sheet.AddObject(b = Rect({0, 50, 100, -50}));
    sheet.AddObject(c = Rect({0, 200, 50, 20}));
  }
  CYADoc sheet;
  // These only point at objects the sheet holds; once one is deleted through the sheet, its
  // pointer must not be followed again.
  DrawObject* a = nullptr;
  DrawObject* b = nullptr;
  DrawObject* c = nullptr;
};

}  // namespace

TEST_F(ThreeUnderAPoint, HitTestCyclesThroughEveryObjectUnderThePoint) {
  const DrawPoint p{0, 30};
  // At x = 0 the left edge of a runs from 0 to 100, that of b from -50 to 50 and that of c from 20
  // to 200, so y = 30 lies on all three. A third argument makes the search begin behind that
  // object.
  EXPECT_EQ(sheet.HitTest(p, 2), a);
  EXPECT_EQ(sheet.HitTest(p, 2, a), b);
  EXPECT_EQ(sheet.HitTest(p, 2, b), c);
  EXPECT_EQ(sheet.HitTest(p, 2, c), a);  // wrapped to the head
  EXPECT_EQ(sheet.HitTest({300, 300}, 2), nullptr);
  // A starting object is not a fallback: when nothing lies under the point the answer is null, not
  // a.
  EXPECT_EQ(sheet.HitTest({300, 300}, 2, a), nullptr);
}

TEST_F(ThreeUnderAPoint, HitTestAfterTheOnlyHitGivesItAgain) {
  EXPECT_EQ(sheet.HitTest({150, 100}, 2), a);  // the top edge of a only
  // The search runs from behind a to the end, wraps and reaches a last. The starting object is
  // therefore the final candidate and is not left out.
  EXPECT_EQ(sheet.HitTest({150, 100}, 2, a), a);
}

TEST_F(ThreeUnderAPoint, SelectInRectPutsEachTakenObjectInFront) {
  std::list<DrawObject*> selection;
  // The band spans x from -10 to 250 and y from -60 to 300. That encloses a, b and c, while the
  // far rectangles begin at x = 500 and x = 800.
  EXPECT_TRUE(sheet.SelectInRect({-10, 300, 250, -60}, selection));
  // The sheet is walked in the order a, b, c and each object taken goes to the front, which
  // reverses them.
  EXPECT_EQ(selection, (std::list<DrawObject*>{c, b, a}));
  selection.clear();
  EXPECT_FALSE(sheet.SelectInRect({1000, 1000, 1100, 900}, selection));
}

TEST_F(ThreeUnderAPoint, DeleteAndDetachOnlyWhatTheSheetHolds) {
  // Cleared first so that the check below can tell whether a refused call marks the sheet.
  sheet.SetModifiedFlag(false);
  // This one lives on the stack, so the sheet has to find an object in its own list before it
  // deletes anything; deleting this address would be undefined behaviour.
  YADrawRectangle stranger;
  EXPECT_FALSE(sheet.DeleteObject(&stranger));
  EXPECT_FALSE(sheet.DetachObject(&stranger));
  EXPECT_FALSE(sheet.IsModified());
  EXPECT_EQ(sheet.CountObjects(), 5);

  EXPECT_TRUE(sheet.DetachObject(b));
  // A detached object belongs to the caller again, hence the owning pointer. DeleteObject below
  // frees c itself, so c gets no owner here.
  std::unique_ptr<DrawObject> detached(b);
  EXPECT_TRUE(sheet.IsModified());
  EXPECT_EQ(sheet.HitTest({0, 30}, 2, a), c);
  EXPECT_TRUE(sheet.DeleteObject(c));
  EXPECT_EQ(sheet.CountObjects(), 3);
}

TEST(CYADoc, ViewTakesTheTabStateHelpAndSize) {
  CYAWorkbookDoc workbook;
  CYADoc sheet;
  sheet.SetWorkbook(&workbook);
  sheet.SetVisible(0);
  RecordingView view;
  // Attaching a view passes on the present tab state at once, which is why one entry is already
  // there before the visibility changes.
  sheet.SetView(&view);
  EXPECT_EQ(view.tabShown, (std::vector<bool>{false}));
  // The return value is the state before the call: hidden, 0.
  EXPECT_EQ(sheet.SetVisible(1), 0);
  EXPECT_EQ(view.tabShown, (std::vector<bool>{false, true}));
  sheet.SetHelpId(20703);
  EXPECT_EQ(view.helpId, 20703);
  sheet.SetSheetSize(3000, 2000);
  EXPECT_EQ(view.sizeChanges, 1);
  EXPECT_EQ(sheet.GetSheetSize(), (DrawSize{3000, 2000}));
  EXPECT_EQ(sheet.GetDelegate().GetViewDelegate(), &view);
  EXPECT_EQ(sheet.GetDelegate().GetWorkbook(), &workbook);
}

TEST(CYADoc, BroadcastSetsTheRestrictedMarkAndSendsOtherCodesToObjects) {
  CYADoc sheet;
  sheet.Broadcast(CYADoc::kBroadcastRestricted, 1);
  EXPECT_TRUE(sheet.IsRestricted());
  // The flags are compared as a whole word, so the broadcast may set no other bit along with the
  // mark.
  EXPECT_EQ(sheet.GetFlags(), CYADoc::kRestricted);
  sheet.Broadcast(CYADoc::kBroadcastRestricted, 0);
  EXPECT_FALSE(sheet.IsRestricted());
}

TEST(CYADoc, WritesVersionThreeWithEveryField) {
  CYADoc sheet;
  sheet.SetId(7);
  sheet.SetVisible(0);
  sheet.SetRestricted(true);
  sheet.SetHelpId(20702);
  YADrawRectangle* r = Rect({1, 2, 3, 4});
  // These three match the constants in PutRectangle, so the comparison does not depend on what a
  // new rectangle starts with.
  r->widthFlags = 1;
  r->style = 0;
  r->colour = 0x00FF0000;
  sheet.AddObject(r);
  ASSERT_TRUE(sheet.IsModified());
  auto ar = platform::Archive::ForStoring();
  sheet.Serialize(ar);
  // The order is version, id, flags, help id and object count, 18 bytes in all; the one rectangle
  // brings the record to 51.
  Bytes expected;
  Put16(expected, 3);
  Put32(expected, 7);
  Put32(expected, 3);  // hidden and restricted
  Put32(expected, 20702);
  Put32(expected, 1);
  PutRectangle(expected, 1, 2, 3, 4);
  EXPECT_EQ(ar.Bytes(), expected);
  // Storing clears the modified mark that was asserted before it.
  EXPECT_FALSE(sheet.IsModified());
}

namespace {
// A field that the version does not hold is expected to read as zero.
struct VersionCase {
  int version;
  int id, flags, helpId;  // what the record holds for the version
  int expectId, expectFlags, expectHelp;
};
class WorksheetVersion : public ::testing::TestWithParam<VersionCase> {};
}  // namespace

TEST_P(WorksheetVersion, ReadsTheFieldsItsVersionHolds) {
  const VersionCase& c = GetParam();
  Bytes b;
  Put16(b, c.version);
  // Id and flags come with version 2 and the help id with version 3, while the object count stands
  // in every version. Versions 0 and 1 thus share one layout.
  if (c.version >= 2) {
    Put32(b, c.id);
    Put32(b, c.flags);
  }
  if (c.version >= 3) Put32(b, c.helpId);
  Put32(b, 2);
  PutRectangle(b, 0, 100, 200, 0);
  PutRectangle(b, 10, 20, 30, 5);

  CYAWorkbookDoc workbook;
  CYADoc sheet;
  sheet.SetWorkbook(&workbook);
  // Set beforehand so that the check below shows the read clearing it.
  sheet.SetModifiedFlag(true);
  auto ar = platform::Archive::FromBytes(b);
  sheet.Serialize(ar);
  // Nothing may be left over: a version read with the wrong layout would stop early or run past
  // the end.
  EXPECT_TRUE(ar.AtEnd());
  EXPECT_EQ(sheet.GetId(), c.expectId);
  EXPECT_EQ(static_cast<int>(sheet.GetFlags()), c.expectFlags);
  EXPECT_EQ(sheet.GetHelpId(), c.expectHelp);
  EXPECT_FALSE(sheet.IsModified());
  // The record carries no sheet size, so the same size is expected for every version.
  EXPECT_EQ(sheet.GetSheetSize(), (DrawSize{2600, 1900}));
  ASSERT_EQ(sheet.CountObjects(), 2);
  EXPECT_EQ(static_cast<const YADrawRectangle*>(sheet.FirstObject()->next)->frame, (DrawRect{10, 20, 30, 5}));
  // The workbook must no longer name a sheet as being read once the read is over.
  EXPECT_EQ(workbook.GetSheetBeingRead(), nullptr);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(CYADoc, WorksheetVersion, ::testing::Values(
    VersionCase{0, 0, 0, 0,         0, 0, 0},
    VersionCase{1, 0, 0, 0,         0, 0, 0},
    VersionCase{2, 12, 1, 0,        12, 1, 0},
    VersionCase{3, 12, 2, 20704,    12, 2, 20704}));
// clang-format on

namespace {

// A version-3 sheet of two rectangles, the second written with `code`.
Bytes SheetWithSecondCode(int code) {
  Bytes b;
  Put16(b, 3);
  Put32(b, 5);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 2);
  PutRectangle(b, 0, 100, 200, 0);
  // Built apart so that its type code sits at bytes 0 and 1, whatever precedes it in the record;
  // 999 becomes E7 03. The first rectangle stays valid, so a bad code is met only after one object
  // has been read.
  Bytes second;
  PutRectangle(second, 1, 2, 3, 4);
  second[0] = std::uint8_t(code & 0xFF);
  second[1] = std::uint8_t((code >> 8) & 0xFF);
  b.insert(b.end(), second.begin(), second.end());
  return b;
}

// Gives the sheet an id, a help id and one object, then demands that a failed read leaves them all
// as they were. The read must throw ArchiveError with the cause somewhere in its message.
void ExpectRefusedAndUnchanged(const Bytes& bytes, const std::string& cause) {
  CYAWorkbookDoc workbook;
  CYADoc sheet;
  sheet.SetWorkbook(&workbook);
  sheet.SetId(9);
  sheet.SetHelpId(20701);
  DrawObject* kept = Rect({7, 8, 9, 6});
  sheet.AddObject(kept);
  auto ar = platform::Archive::FromBytes(bytes);
  try {
    sheet.Serialize(ar);
    ADD_FAILURE() << "read accepted";
  } catch (const platform::ArchiveError& e) {
    EXPECT_NE(std::string(e.what()).find(cause), std::string::npos) << e.what();
  }
  EXPECT_EQ(sheet.GetId(), 9);
  EXPECT_EQ(sheet.GetHelpId(), 20701);
  ASSERT_EQ(sheet.CountObjects(), 1);
  // Compares the pointer, so the very same object must survive; an equal copy would not do.
  EXPECT_EQ(sheet.FirstObject(), kept);
  // A completed read clears this mark, so a refused one must leave it set.
  EXPECT_TRUE(sheet.IsModified());
  EXPECT_EQ(workbook.GetSheetBeingRead(), nullptr);
}

}  // namespace

TEST(CYADoc, UnknownObjectCodeRefusesTheReadLeavingTheSheet) {
  // 55, the sub-schematic, is made by its libraries, never by the factory.
  ExpectRefusedAndUnchanged(SheetWithSecondCode(55), "unknown type code 55");
  ExpectRefusedAndUnchanged(SheetWithSecondCode(999), "unknown type code 999");
}

TEST(CYADoc, EveryTruncationRefusesTheReadLeavingTheSheet) {
  // The same bytes are first read whole, so the refusals below can come only from the cut.
  const Bytes whole = SheetWithSecondCode(14);
  {
    CYADoc sheet;
    auto ar = platform::Archive::FromBytes(whole);
    sheet.Serialize(ar);
    ASSERT_EQ(sheet.CountObjects(), 2);
  }
  // Runs from an empty archive up to one byte short of the 84-byte record, so the cut falls within
  // every field and both objects.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    SCOPED_TRACE(n);
    ExpectRefusedAndUnchanged(Bytes(whole.begin(), whole.begin() + n), "");
  }
}

TEST(CYADoc, LaterVersionOrCountBeyondTheRecordIsRefused) {
  Bytes later;
  // The rest follows the version 3 layout, leaving the version number as the only thing to refuse.
  Put16(later, 4);
  Put32(later, 0);
  Put32(later, 0);
  Put32(later, 0);
  Put32(later, 0);
  ExpectRefusedAndUnchanged(later, "worksheet record of unknown version 4");
  Bytes tooMany;
  Put16(tooMany, 3);
  Put32(tooMany, 0);
  Put32(tooMany, 0);
  Put32(tooMany, 0);
  // The count promises a million objects, yet the record ends right behind it.
  Put32(tooMany, 1000000);
  ExpectRefusedAndUnchanged(tooMany, "");
}

TEST(CYADoc, AttachObjectsHandsEveryObjectTheSheetDelegate) {
  struct Probe : YADrawRectangle {
    // Notes the delegate instead of using it, so the test can compare its address with that of the
    // sheet's own.
    void AttachDocDelegate(DocDelegate* d) override { seen = d; }
    DocDelegate* seen = nullptr;
  };
  CYADoc sheet;
  auto* p = new Probe;
  sheet.AddObject(p);
  sheet.AttachObjects();
  EXPECT_EQ(p->seen, &sheet.GetDelegate());
}
