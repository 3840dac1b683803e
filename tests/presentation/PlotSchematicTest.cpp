// The schematic object: its record, the symbol centred in the frame through resizing, clones with their own
// symbol.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/RecordingDrawContext.h"
#include "presentation/PlotSchematic.h"

namespace {

// Builds the expected record by hand, field by field. Numbers are copied as they lie in memory, so
// the byte order is the host's, and each call returns the object so that a record reads as one
// chain.
class Bytes {
 public:
  Bytes& I16(std::int16_t v) { return Raw(&v, 2); }
  Bytes& I32(std::int32_t v) { return Raw(&v, 4); }
  // One length byte followed by the characters, with no terminator: "P" takes two bytes and an
  // empty string a single zero. The length must stay below 256 to fit.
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

// A library of one symbol, 100 x 40 with its box at the origin.
class SymbolLibrary : public ::testing::Test {
 protected:
  // Answering false means the name is unknown and leaves the output untouched. The lookup is
  // global, so TearDown has to remove it for the tests that run without a library.
  void SetUp() override {
    SetSchematicSymbolLookup([](const std::string& name, SchematicSymbol& out) {
      if (name != "VCO") return false;
      out.name = name;
      out.outlines = {DrawRect{0, 0, 100, 40}};
      out.bounds = DrawRect{0, 0, 100, 40};
      return true;
    });
  }
  void TearDown() override { SetSchematicSymbolLookup(nullptr); }
  static int CentreX(const DrawRect& r) { return (r.left + r.right) / 2; }
  static int CentreY(const DrawRect& r) { return (r.top + r.bottom) / 2; }
};

TEST_F(SymbolLibrary, SymbolSitsOnTheFrameCentreEvenInANarrowFrame) {
  PlotSchematic s;
  s.SetFrameRect({1000, 500, 1030, 900});  // narrower than the symbol
  s.LoadSymbol("VCO");
  EXPECT_EQ(s.symbolName, "VCO");
  EXPECT_EQ(CentreX(s.symbol->bounds), 1015);
  EXPECT_EQ(CentreY(s.symbol->bounds), 700);
  // The frame's centre is (1015, 700), and half the symbol is 50 by 20, giving 965 to 1065 across
  // and 680 to 720 up. The symbol keeps its size and sticks out of the 30-unit frame.
  EXPECT_EQ(s.symbol->outlines[0], (DrawRect{965, 680, 1065, 720}));
  // A name the library lacks keeps the picture.
  s.LoadSymbol("Nothing");
  EXPECT_EQ(s.symbolName, "VCO");
  EXPECT_EQ(s.symbol->outlines[0], (DrawRect{965, 680, 1065, 720}));
}

TEST_F(SymbolLibrary, ResizingKeepsTheSymbolCentredAfterEveryStep) {
  PlotSchematic s;
  s.SetFrameRect({0, 0, 400, 200});
  s.LoadSymbol("VCO");
  for (int step = 1; step <= 3; ++step) {
    // Each step is a drag of its own, with corners at (450, 230), (500, 260) and (550, 290).
    // Checking after each one would show a centring error that builds up from step to step.
    s.BeginDrag(1, nullptr);
    DrawPoint corner{400 + 50 * step, 200 + 30 * step};
    s.DragHandle(3, &corner, nullptr);
    s.DragHandle(5, &corner, nullptr);
    EXPECT_EQ(CentreX(s.symbol->bounds), CentreX(s.frame)) << step;
    EXPECT_EQ(CentreY(s.symbol->bounds), CentreY(s.frame)) << step;
  }
  // Handle codes from 20 on are not the frame's.
  const DrawRect before = s.frame;
  DrawPoint far{9000, 9000};
  // The point is far away, so a frame that followed this code would visibly change.
  s.DragHandle(21, &far, nullptr);
  EXPECT_EQ(s.frame, before);
}

TEST_F(SymbolLibrary, DraggedCopyOwnsItsSymbol) {
  PlotSchematic s;
  s.SetFrameRect({0, 0, 400, 200});
  s.LoadSymbol("VCO");
  // A copy by value, kept for comparison, since s.symbol itself would change along with a shared
  // symbol.
  const SchematicSymbol original = *s.symbol;
  {
    // Clone hands over ownership. The copy is destroyed at the end of this block, before the
    // original is checked and drawn, so a symbol shared between the two would show up as moved or
    // already gone.
    std::unique_ptr<DrawObject> copy(s.Clone(true));
    auto* c = dynamic_cast<PlotSchematic*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->symbol.get(), s.symbol.get());
    // Moving the frame carries the copy's symbol to the new centre, (1200, 1100), so its bounds
    // must differ from the original's.
    c->SetFrameRect({1000, 1000, 1400, 1200});
    EXPECT_NE(c->symbol->bounds, original.bounds);
  }
  EXPECT_EQ(s.symbol->bounds, original.bounds);
  EXPECT_EQ(s.symbol->outlines, original.outlines);
  platform::RecordingDrawContext dc;
  s.Draw(dc, false);
  // The library's symbol has one outline, which makes one recorded call.
  EXPECT_EQ(dc.Calls().size(), 1u);
}

TEST(PlotSchematic, StoredRecordFieldByFieldAndTheOldLayout) {
  PlotSchematic s;
  s.SetFrameRect({10, 20, 300, 400});
  s.colour = 0x0000FF;
  s.resultPath = "System.Name";
  s.schematicTitle = "T";
  platform::Archive out = platform::Archive::ForStoring();
  s.Serialize(out);
  Bytes expected;
  expected.I16(11).I16(14).I16(2).I32(10).I32(20).I32(300).I32(400).I32(1).I32(0).I32(0xFF).S("");
  expected.I16(1).I32(0).S("System.Name").S("T").I32(1).I32(0).I32(0xFF);
  // The comparison covers the whole record, so adding, dropping, reordering or resizing a stored
  // field fails here.
  EXPECT_EQ(out.Bytes(), expected.data);

  // Tag 11: the old rectangle layout, without its version and name.
  Bytes old;
  old.I16(11)
      .I32(0)
      .I32(0)
      .I32(50)
      .I32(60)
      .I32(2)
      .I32(0)
      .I32(7)
      .I16(1)
      .I32(99)
      .S("P")
      .S("")
      .I32(2)
      .I32(0)
      .I32(7);
  platform::Archive in = platform::Archive::FromBytes(old.data);
  PlotSchematic read;
  read.Serialize(in);
  // The frame follows the tag directly in the old layout. Reading a version or name before it
  // would shift every later field, so the right path and colour show that the reader stayed in
  // step.
  EXPECT_EQ(read.frame, (DrawRect{0, 0, 50, 60}));
  EXPECT_EQ(read.resultPath, "P");
  EXPECT_EQ(read.colour, 7u);
  EXPECT_EQ(read.GetTypeCode(), 11);
}

TEST(PlotSchematic, FactoryMakesItForItsCodeWithTheStandInSymbolUntilALibraryIsInstalled) {
  RegisterSchematicObjectMaker();
  std::unique_ptr<DrawObject> made(DrawObject::CreateByType(11, nullptr));
  // The maker is found by type code and returns the base type; the cast proves that code 11 yields
  // a schematic object.
  auto* s = dynamic_cast<PlotSchematic*>(made.get());
  ASSERT_NE(s, nullptr);
  s->SetFrameRect({0, 0, 1000, 1000});
  s->LoadSymbol("Anything");
  EXPECT_EQ(s->symbolName, "Anything");
  // With no lookup installed, any name is accepted and gets a symbol of two outlines. The
  // fixture's library symbol has one, so the count tells them apart.
  EXPECT_EQ(s->symbol->outlines.size(), 2u);
}

}  // namespace
