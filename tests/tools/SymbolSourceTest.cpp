// The symbol source: what the binary library holds that the text forms drop (control strings, pin and
// input bits, hidden labels, a text box's control string) survives source -> library bytes -> library
// read; bad statements are refused with their line; the shipped sources hold every symbol and terminal
// the loop layout joins, and every chip symbol its part-number box.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Archive.h"
#include "platform/core/SaveFile.h"
#include "schematic/DrawTextBox.h"
#include "schematic/SchematicComponent.h"
#include "schematic/YASchematicLib.h"
#include "tools/schlibc/SymbolSource.h"

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string and no error, so a wrong path shows up later as missing symbols.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Compiles a source as the tool does and reads the library back from its file.
class CompiledLibrary : public testing::Test {
 protected:
  // The process id keeps test processes that run at the same time from writing each other's
  // library. The file itself first appears when Compile saves it.
  CompiledLibrary()
      : path(std::filesystem::temp_directory_path() / ("ostrel-sym-" + std::to_string(::getpid()))) {}
  // Removing a file that was never written is not an error, so this also holds for a test whose
  // source was refused before the save.
  ~CompiledLibrary() override { std::filesystem::remove(path); }

  // Takes a source through the whole path: parsed to symbols, stored in an archive, saved, then
  // read back by the library class from the file. Each call writes the same path, so a test that
  // compiles twice lets go of the first library before the second call. A refused source throws
  // out of here before anything is written.
  std::unique_ptr<YASchematicLib> Compile(const std::string& source) {
    const auto symbols = ReadSymbolSource(source, "test.sym");
    platform::Archive ar = platform::Archive::ForStoring();
    // The count goes first, as a 32-bit number, and the symbols follow in source order. The loop
    // picture test builds its two libraries with the same layout, so a change to it belongs in
    // both.
    ar.WriteUInt32(static_cast<std::uint32_t>(symbols.size()));
    for (const auto& s : symbols) s->Serialize(ar);
    // EXPECT is needed because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(platform::SaveArchive(path.string(), ar));
    return std::make_unique<YASchematicLib>(path.string(), nullptr);
  }

  // Returns the first text box of that name, or null. The list mixes several kinds of object, so
  // the type code is compared before the cast; a component of the same name is passed over.
  static DrawTextBox* Box(YASubSchematic* s, const std::string& name) {
    for (DrawObject* c = s->children.head; c; c = c->next)
      if (c->GetTypeCode() == DrawTextBox::kTypeCode && c->GetName() == name)
        return static_cast<DrawTextBox*>(c);
    return nullptr;
  }
  // The same search for components. In the sources below a component answers to its designator, as
  // R3 does, but to its link where it has one: the vco with designator "VCO" is found as "Osc".
  static SchematicComponent* Component(YASubSchematic* s, const std::string& name) {
    for (DrawObject* c = s->children.head; c; c = c->next)
      if (c->GetTypeCode() == 51 && c->GetName() == name) return static_cast<SchematicComponent*>(c);
    return nullptr;
  }

  std::filesystem::path path;
};

}  // namespace

TEST_F(CompiledLibrary, WhatTheTextFormsDropSurvives) {
  // A raw string passes the backslashes of the quoted text on to the reader, so its own handling
  // of escapes is exercised too.
  auto lib = Compile(R"(
symbol Demo   # a comment
  component resistor 0 0 des "R3" val "0" control "ZH" desat 5 6
  component mux 100 0 orient 2 des "SW" val "B" control "A:B:C" input 2
  component vco 300 0 pins 0x50 des "VCO" val "" link "Osc" valhidden
  terminal 0 0 1
  text 10 10 "say \"hi\"" align 0x12
  line 0 0 100 0 flags 0x20001 control "S:NO_NCTR"
  textbox 50 -50 "" link "CHIP" label "Part" labelat above tip "the part" width 12 rows 4 border 6 align 0x09 control "H:NO_NCTR" readonly
end
alias Demo2 Demo
)");
  // The alias counts as an entry of its own beside the symbol it names.
  ASSERT_EQ(lib->Count(), 2);
  YASubSchematic* demo = lib->FindSubSchematic("Demo");
  ASSERT_NE(demo, nullptr);
  // Three components, a terminal, a text, a line and a text box.
  EXPECT_EQ(demo->children.count, 7);
  DrawTextBox* box = Box(demo, "CHIP");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->anchor, (DrawPoint{50, -50}));
  EXPECT_EQ(box->label, "Part");
  EXPECT_EQ(box->tipText, "the part");
  // Compared whole, so a flag that no word of the statement asks for fails as well. The link,
  // label, tip, "labelat above" and "readonly" each give one flag; width, rows and border go to
  // fields of their own.
  EXPECT_EQ(box->boxFlags, DrawTextBox::kHasLink | DrawTextBox::kHasLabel | DrawTextBox::kLabelAbove |
                               DrawTextBox::kHasTip | DrawTextBox::kEditDisabled);
  EXPECT_EQ(box->width, 12);
  EXPECT_EQ(box->maxDropRows, 4);
  EXPECT_EQ(box->borderWidth, 6);
  // The mask keeps the six low bits, where the align value is expected, and leaves the other flags
  // of the object out of the comparison.
  EXPECT_EQ(box->flags & 0x3F, 0x09);
  EXPECT_EQ(box->boxControl, "H:NO_NCTR");
  EXPECT_FALSE(box->IsEditable());
  SchematicComponent* r3 = Component(demo, "R3");
  ASSERT_NE(r3, nullptr);
  EXPECT_EQ(r3->control, "ZH");
  // The statement has no word for this flag or for kWire below; both have to follow from the rest
  // of what it says about R3.
  EXPECT_TRUE(r3->flags & SchematicComponent::kZeroOhmRule);
  EXPECT_TRUE(r3->graphic->flags & YACptGraphic::kWire);
  EXPECT_EQ(r3->designator.position, (DrawPoint{5, 6}));
  SchematicComponent* sw = Component(demo, "SW");
  ASSERT_NE(sw, nullptr);
  EXPECT_EQ(sw->control, "A:B:C");
  EXPECT_EQ(sw->graphic->flags, 0x212u);  // orientation 2, three inputs, input 2
  SchematicComponent* osc = Component(demo, "Osc");
  ASSERT_NE(osc, nullptr);
  // The mask picks out the bits set by "pins 0x50", so the symbol's other graphic flags do not
  // matter here.
  EXPECT_EQ(osc->graphic->flags & YACptGraphic::kPinBits, 0x50u);
  EXPECT_EQ(osc->value.visible, 0);
  EXPECT_TRUE(demo->FindTerminal(1, nullptr));
  // The alias must lead to a symbol with its parts in it, not just to a name that can be found.
  EXPECT_NE(Component(lib->FindSubSchematic("Demo2"), "SW"), nullptr);
}

// A field that shows a value as a plain text of several lines.
TEST_F(CompiledLibrary, ASimpleTextBoxIsDrawnAsPlainText) {
  auto lib = Compile("symbol Note\n  textbox 0 0 \"\" link \"NOTE\" align 0x09 simple readonly\nend\n");
  DrawTextBox* box = Box(lib->FindSubSchematic("Note"), "NOTE");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->boxFlags & DrawTextBox::kSimpleText);
  // Checking kSimpleText alone would also pass if the word "simple" turned on the check box form
  // as well.
  EXPECT_FALSE(box->boxFlags & DrawTextBox::kCheckBox);
}

TEST(SymbolSource, BadStatementsAreRefusedWithTheirLine) {
  struct Case {
    const char* source;
    const char* message;
  } cases[] = {
      {"symbol A\n  component resistor 0 x\nend\n", "f.sym:2: y is not a number: \"x\""},
      {"symbol A\n  component transistor 0 0\nend\n", "f.sym:2: unknown component kind \"transistor\""},
      {"symbol A\n  component capacitor 0 0 orient 2\nend\n", "f.sym:2: orientation out of range"},
      {"symbol A\nend\nsymbol A\nend\n", "f.sym:3: symbol \"A\" is defined twice"},
      {"terminal 0 0 1\n", "f.sym:1: \"terminal\" outside a symbol"},
      {"symbol A\n  text 0 0 \"open\n", "f.sym:2: unterminated text"},
      {"symbol A\n  terminal 0 0 1\n", "f.sym: symbol \"A\" has no \"end\""},
      {"alias B A\n", "f.sym:1: no symbol \"A\" before this alias"},
      {"symbol A\n  dot 0 0 5 7\nend\n", "f.sym:2: more than the statement takes"},
      {"symbol A\n  textbox 0 0 \"\" width 2\nend\n", "f.sym:2: width out of range"},
      {"symbol A\n  textbox 0 0 \"\" labelat top\nend\n", "f.sym:2: unknown label position \"top\""},
      {"symbol A\n  line 0 0 2147483647 0\nend\n",
       "f.sym:2: x2 2147483647 lies outside the sheet (at most 100000 from the origin)"},
      {"symbol A\n  terminal 0 -100001 1\nend\n",
       "f.sym:2: y -100001 lies outside the sheet (at most 100000 from the origin)"},
      {"symbol A\n  dot 0 0 4294967295\nend\n",
       "f.sym:2: radius 4294967295 lies outside the sheet (at most 100000 from the origin)"},
      {"symbol A\n  component capacitor 0 0 desat 0 2147483647\nend\n",
       "f.sym:2: y 2147483647 lies outside the sheet (at most 100000 from the origin)"},
  };
  // The expected text is the whole message with file and line. A symbol without its "end" is the
  // one case without a line. The range cases include -100001, one step past the limit, and
  // 4294967295, which does not fit in 32 signed bits but must be reported in full, not wrapped to
  // a small number that would pass.
  for (const Case& c : cases) {
    try {
      ReadSymbolSource(c.source, "f.sym");
      // Reached only when the source was accepted. The failure is not fatal, so the remaining
      // cases still run.
      ADD_FAILURE() << "accepted: " << c.source;
    } catch (const SymbolSourceError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST_F(CompiledLibrary, ShippedSymbolsCarryTheTerminalsTheLayoutJoins) {
  auto generic = Compile(ReadFile(OSTREL_SOURCE_DIR "/data/schematic/schdat.sym"));
  struct Want {
    const char* symbol;
    std::vector<int> terminals;
    std::vector<std::string> components;
  } wants[] = {
      {"Chip", {1, 2, 11, 12, 13, 14, 15, 16}, {"Rset"}},
      {"CPP_2C", {1, 2, 3, 11}, {"C1", "R1", "C2"}},
      {"CPP_3C_FLOAT", {1, 2, 3, 11}, {"C1", "R1", "C2", "R2", "C3"}},
      {"CPP_4C", {1, 2, 3, 11}, {"R3", "C4"}},
      {"VCO", {1, 2, 3}, {"VCO", "Ct"}},
      {"Vanto_VCO", {1, 2, 3}, {"VCO"}},
      {"KSX5563A_VCO", {1, 2, 3}, {"VCO"}},
      {"Reference", {1}, {"Reference"}},
      {"Ref_DDS", {1}, {"Reference"}},
      {"OFO_SIMPLE_OSC_SCH", {1}, {}},
      {"Prescaler", {1, 2}, {"Prescaler", "divide by"}},
      {"AnLockDetect", {1}, {"R20", "C20"}},
      {"AnLockDetectOD", {1}, {"R20", "R21", "C20"}},
      {"AnLockDetectOD2", {1}, {"R20", "R21", "C20"}},
      {"DigLockDetect", {1}, {}},
  };
  for (const Want& w : wants) {
    // The lookups below go through this pointer, so a missing symbol ends the test here. Missing
    // terminals and components are only noted, and one run lists them all.
    YASubSchematic* s = generic->FindSubSchematic(w.symbol);
    ASSERT_NE(s, nullptr) << w.symbol;
    for (int t : w.terminals) EXPECT_TRUE(s->FindTerminal(t, nullptr)) << w.symbol << " terminal " << t;
    for (const std::string& c : w.components) EXPECT_NE(Component(s, c), nullptr) << w.symbol << " " << c;
  }
  // Each topology needs two symbols, the plain one and one with "_FLOAT" added, such as CPP_2C and
  // CPP_2C_FLOAT. The loop picture test forms the name of a floating filter in the same way.
  for (const char* filter : {"CPP_2C", "CPP_3CLR", "CPA_PPFFBP1", "Diff_SWR1a_Plus", "DPFD_PreFil"}) {
    EXPECT_NE(generic->FindSubSchematic(filter), nullptr) << filter;
    EXPECT_NE(generic->FindSubSchematic(std::string(filter) + "_FLOAT"), nullptr) << filter;
  }
  // Compile is about to write the chip library over the file this one was read from, so it is
  // released first.
  generic.reset();
  auto chips = Compile(ReadFile(OSTREL_SOURCE_DIR "/data/schematic/schChipDat.sym"));
  for (const char* chip : {"Chip", "HVL-1560", "HVL-1560_E", "KSX5331", "TPL-2208"})
    EXPECT_NE(chips->FindSubSchematic(chip), nullptr) << chip;
  EXPECT_NE(Component(chips->FindSubSchematic("HVL-1560"), "Lext"), nullptr);
  // The part-number box of every chip symbol, filled by the loop picture and never typed into.
  for (const char* chip : {"Chip", "HVL-1560", "HVL-1560_E", "KSX5331", "TPL-2208"}) {
    DrawTextBox* box = Box(chips->FindSubSchematic(chip), "CHIP");
    ASSERT_NE(box, nullptr) << chip;
    // The "readonly" word in the source is what makes this hold, as the CHIP box of the Demo
    // symbol above shows.
    EXPECT_FALSE(box->IsEditable()) << chip;
  }
  chips.reset();
  // The file now holds the chip symbols, so the generic source is compiled again. Both libraries
  // have a symbol called "Chip", and this check is for the generic one.
  generic = Compile(ReadFile(OSTREL_SOURCE_DIR "/data/schematic/schdat.sym"));
  EXPECT_NE(Box(generic->FindSubSchematic("Chip"), "CHIP"), nullptr);
}
