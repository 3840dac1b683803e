// Sub-schematics, terminals and symbol libraries: terminal lookup, value views by name, the text form's
// end, library files written by hand (duplicates, damage, unknown codes, huge counts), and no write
// unless something changed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "DrawTestSupport.h"
#include "foundation/Exceptions.h"
#include "platform/core/Archive.h"
#include "schematic/DrawLine.h"
#include "schematic/SchematicComponent.h"
#include "schematic/YADrawOptions.h"
#include "schematic/YASchTerminal.h"
#include "schematic/YASchematicLib.h"
#include "schematic/YASubSchematic.h"

using namespace drawtest;

namespace {

// One library record: a sub-schematic holding the given terminals (position, id).
std::vector<std::uint8_t> Record(const std::string& name, std::vector<std::pair<DrawPoint, int>> terminals) {
  std::vector<std::uint8_t> out;
  // A record opens with its type code, 55 for the sub-schematic and 54 for each terminal in it.
  // The count comes from the list itself, so a record made here agrees with its own contents;
  // tests that need a wrong count put their bytes together by hand.
  Put(out, Le16(55));
  Put(out, Str(name));
  Put(out, Le32(static_cast<std::int64_t>(terminals.size())));
  for (const auto& [p, id] : terminals) {
    Put(out, Le16(54));
    Put(out, Le32(p.x));
    Put(out, Le32(p.y));
    Put(out, Le32(15));
    Put(out, Le32(id));
  }
  return out;
}

// The process id in the folder's name keeps test processes running side by side apart. A library
// declared in a test body is destroyed before the fixture is, so the folder still stands if the
// library saves on its way out.
class LibraryFiles : public testing::Test {
 protected:
  LibraryFiles()
      : dir(std::filesystem::temp_directory_path() / ("ostrel-schlib-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir);
  }
  ~LibraryFiles() override { std::filesystem::remove_all(dir); }

  // Writes to one fixed name, so a second call replaces the bytes under a library already opened
  // on that path. The temporary stream closes at the end of its statement, which puts the whole
  // file on disk before the path is returned.
  std::string Write(const std::vector<std::uint8_t>& bytes) {
    const std::string path = (dir / "schdat.lib").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
  }

  std::filesystem::path dir;
};

}  // namespace

TEST(YASubSchematic, EmptyHasZeroBoundsAndTheFirstTerminalOfAnIdWins) {
  YASubSchematic empty("E");
  empty.RecalcBounds();
  EXPECT_EQ(empty.bounds, DrawRect{});

  YASubSchematic s("S");
  s.AddChild(new YASchTerminal({10, 20}, 3));
  s.AddChild(new YASchTerminal({90, 20}, 3));
  DrawPoint p;
  ASSERT_TRUE(s.FindTerminal(3, &p));
  EXPECT_EQ(p, (DrawPoint{10, 20}));
  EXPECT_FALSE(s.FindTerminal(4, &p));
  s.RecalcBounds();
  // Each terminal reaches 15 to every side: x runs from 10 - 15 = -5 to 90 + 15 = 105, y from 20 -
  // 15 = 5 to 20 + 15 = 35. The second terminal counts here although the lookup by id passes it
  // over.
  EXPECT_EQ(s.bounds, (DrawRect{-5, 5, 105, 35}));
  DrawSize d{5, -5};
  s.MoveBy(&d);
  ASSERT_TRUE(s.FindTerminal(3, &p));
  EXPECT_EQ(p, (DrawPoint{15, 15}));
}

TEST(YASubSchematic, FindValueViewShowsOrHidesTheNamedComponent) {
  YASubSchematic s("F");
  auto* r1 = new SchematicComponent(SchematicComponent::kResistor, YADrawOptions{});
  r1->designator.SetText("R1");
  s.AddChild(r1);
  // The second argument sets the component's visibility as a side effect of the lookup: false
  // hides it, true shows it again. The view comes back either way.
  EXPECT_EQ(s.FindValueView("R1", false), &r1->value);
  EXPECT_TRUE(r1->IsHidden());
  EXPECT_EQ(s.FindValueView("R1", true), &r1->value);
  EXPECT_FALSE(r1->IsHidden());
  EXPECT_EQ(s.FindValueView("r1", true), nullptr);

  YASubSchematic copy;
  s.CopyTo(copy);
  EXPECT_EQ(copy.name, "F");
  ELStringView* copied = copy.FindValueView("R1", true);
  ASSERT_NE(copied, nullptr);
  // The copy must hold a component of its own; with a shared one, hiding it in one symbol would
  // hide it in the other.
  EXPECT_NE(copied, &r1->value);
}

TEST(YASubSchematic, TextFormEndsAfterItsLastChild) {
  YASubSchematic s("Chip");
  s.AddChild(new YASchTerminal({1, 2}, 11));
  s.AddChild(new DrawLine({0, 0}, {50, 0}, 1, 0, 0));
  std::ostringstream os;
  s.WriteText(os);
  // Written straight after the symbol to show where reading stops: ReadText must take two children
  // and leave the stream at this terminal's code.
  YASchTerminal after({7, 8}, 2);
  after.WriteText(os);

  std::istringstream is(os.str());
  // ReadText starts behind the type code, so the caller has to read the 55 first.
  ASSERT_EQ(DrawObject::ReadTypeCode(is, true), 55);
  YASubSchematic back;
  back.ReadText(is);
  EXPECT_EQ(back.name, "Chip");
  EXPECT_EQ(back.children.count, 2);
  ASSERT_EQ(DrawObject::ReadTypeCode(is, true), 54);
  YASchTerminal t;
  t.ReadText(is);
  EXPECT_EQ(t.id, 2);

  // The second child cut off.
  std::ostringstream one;
  // The head child written alone gives the text to search for. Keeping everything up to its end
  // drops the second child and the terminal that followed the symbol.
  s.children.head->WriteText(one);
  std::string text = os.str();
  text = text.substr(0, text.find(one.str()) + one.str().size());
  std::istringstream cut(text);
  DrawObject::ReadTypeCode(cut, true);
  YASubSchematic broken;
  try {
    broken.ReadText(cut);
    FAIL() << "read a cut sub-schematic";
  } catch (const PWS_error& e) {
    EXPECT_EQ(e.what, "SubSchematic");
  }
}

TEST(YASchTerminal, RecordAndVisibilityWhichIsNotStored) {
  std::vector<std::uint8_t> bytes;
  // These 16 bytes carry no type code: loading starts behind it, while storing puts 54 in front of
  // the same bytes.
  Put(bytes, Le32(-30));
  Put(bytes, Le32(40));
  Put(bytes, Le32(15));
  Put(bytes, Le32(11));
  platform::Archive in = platform::Archive::FromBytes(bytes);
  YASchTerminal t;
  t.visible = 0;
  t.Serialize(in);
  EXPECT_EQ(t.position, (DrawPoint{-30, 40}));
  EXPECT_EQ(t.id, 11);
  EXPECT_EQ(t.bounds, (DrawRect{-45, 25, -15, 55}));
  platform::Archive out = platform::Archive::ForStoring();
  t.Serialize(out);
  std::vector<std::uint8_t> expected = Le16(54);
  Put(expected, bytes);
  EXPECT_EQ(out.Bytes(), expected);

  YASchTerminal fresh;
  EXPECT_EQ(fresh.visible, 1);
  fresh.ApplyCommand(SchematicCommand::kShowTerminals, nullptr);
  EXPECT_EQ(fresh.visible, 0);
  platform::RecordingDrawContext dc;
  fresh.Draw(dc, false);
  EXPECT_TRUE(dc.Calls().empty());

  // Four bytes make a whole x of 1 and the fifth only begins y, so the record ends inside a field.
  platform::Archive shortRecord = platform::Archive::FromBytes({1, 0, 0, 0, 2});
  EXPECT_THROW(YASchTerminal().Serialize(shortRecord), platform::ArchiveError);
}

TEST_F(LibraryFiles, TheFirstOfTwoSymbolsOfOneNameIsKept) {
  std::vector<std::uint8_t> bytes = Le32(3);
  Put(bytes, Record("VCO", {{{0, 0}, 1}}));
  Put(bytes, Record("Chip", {{{5, 5}, 2}}));
  // Terminal 7 marks this later VCO and terminal 1 the earlier one, so finding 1 under the name
  // proves which of them was kept.
  Put(bytes, Record("VCO", {{{9, 9}, 7}}));
  YASchematicLib lib(Write(bytes), nullptr);
  EXPECT_FALSE(lib.LoadFailed());
  EXPECT_EQ(lib.Count(), 2);
  ASSERT_NE(lib.FindSubSchematic("VCO"), nullptr);
  EXPECT_TRUE(lib.FindSubSchematic("VCO")->FindTerminal(1, nullptr));
  EXPECT_EQ(lib.FindSubSchematic("vco"), nullptr);
  std::vector<std::string> names;
  lib.GetNames(names);
  EXPECT_EQ(names.size(), 2u);
}

TEST_F(LibraryFiles, NothingIsWrittenUnlessSomethingChanged) {
  std::vector<std::uint8_t> bytes = Le32(1);
  Put(bytes, Record("Reference", {{{0, 0}, 1}}));
  const std::string path = Write(bytes);
  {
    YASchematicLib lib(path, nullptr);
    // With the file gone, a save by the unchanged library would bring it back, so even a write of
    // identical bytes would be noticed.
    std::filesystem::remove(path);
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  {
    YASchematicLib lib(path, nullptr);  // missing: empty, nothing said
    EXPECT_TRUE(lib.LoadFailed());
    EXPECT_EQ(lib.Count(), 0);
    EXPECT_TRUE(lib.Add(new YASubSchematic("Prescaler")));
    auto* again = new YASubSchematic("Prescaler");
    EXPECT_FALSE(lib.Add(again));
    // A refused Add leaves the symbol with the caller, who must delete it.
    delete again;
  }
  // A second object reads from disk, so the symbol is found only if the changed library was really
  // saved.
  YASchematicLib reread(path, nullptr);
  EXPECT_NE(reread.FindSubSchematic("Prescaler"), nullptr);
}

TEST_F(LibraryFiles, DamagedFilesAreRefusedAndChangeNothing) {
  std::vector<std::uint8_t> good = Le32(1);
  Put(good, Record("VCO", {{{0, 0}, 1}}));
  YASchematicLib lib(Write(good), nullptr);

  std::vector<std::uint8_t> truncated = Le32(2);
  Put(truncated, Record("Chip", {{{0, 0}, 1}}));
  Put(truncated, Record("Prescaler", {{{0, 0}, 1}, {{50, 0}, 2}}));
  // Cutting three bytes leaves the last terminal's id incomplete. Chip stands whole before the
  // damage and still must not turn up in the library.
  truncated.resize(truncated.size() - 3);
  std::vector<std::uint8_t> unknownChild = Le32(1);
  Put(unknownChild, Le16(55));
  Put(unknownChild, Str("X"));
  Put(unknownChild, Le32(1));
  Put(unknownChild, Le16(99));
  Put(unknownChild, Le32(0));
  std::vector<std::uint8_t> notASymbol = Le32(1);
  // 54 is a valid code for a child, but a record at the top level has to be a sub-schematic.
  Put(notASymbol, Le16(54));
  Put(notASymbol, Str("X"));
  Put(notASymbol, Le32(0));
  // Both huge counts promise far more than the file holds. Loading must end in an ArchiveError;
  // another exception, such as bad_alloc from reserving room for the count, fails the test.
  std::vector<std::uint8_t> hugeCount = Le32(0xFFFFFFFF);
  Put(hugeCount, Record("X", {}));
  std::vector<std::uint8_t> hugeChildren = Le32(1);
  Put(hugeChildren, Le16(55));
  Put(hugeChildren, Str("X"));
  Put(hugeChildren, Le32(0x7FFFFFFF));

  for (const auto& bytes : {truncated, unknownChild, notASymbol, hugeCount, hugeChildren}) {
    Write(bytes);
    EXPECT_THROW(lib.Load(false), platform::ArchiveError);
    EXPECT_EQ(lib.Count(), 1);
    EXPECT_NE(lib.FindSubSchematic("VCO"), nullptr);
    EXPECT_EQ(lib.FindSubSchematic("Chip"), nullptr);
  }
}

// A folder named like the library is no library: it loads as a missing file would, without a throw,
// and a library already read keeps its symbols.
TEST_F(LibraryFiles, AFolderNamedLikeTheLibraryLoadsNothingAndThrowsNothing) {
  std::vector<std::uint8_t> good = Le32(1);
  Put(good, Record("VCO", {{{0, 0}, 1}}));
  const std::string path = Write(good);
  YASchematicLib lib(path, nullptr);
  ASSERT_EQ(lib.Count(), 1);
  // The file has to go first, since a folder cannot be created where a file of that name stands.
  std::filesystem::remove(path);
  std::filesystem::create_directories(path);
  EXPECT_NO_THROW(lib.Load(false));
  EXPECT_TRUE(lib.LoadFailed());
  EXPECT_NE(lib.FindSubSchematic("VCO"), nullptr);
  // Declared outside the macro so that the library built inside it lives on for the checks below.
  std::unique_ptr<YASchematicLib> folder;
  EXPECT_NO_THROW(folder = std::make_unique<YASchematicLib>(path, nullptr));
  ASSERT_NE(folder, nullptr);
  EXPECT_TRUE(folder->LoadFailed());
  EXPECT_EQ(folder->Count(), 0);
}
