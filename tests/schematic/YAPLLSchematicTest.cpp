// The loop's picture over small libraries written here: symbol choice from the design record, the
// layout's wires worked out by hand from the terminal positions, the prescaler, the maker's module, the
// translation loop and the converter clock, rebuilding, a missing symbol told once, label lookups, and
// the record's versions 1 and 8.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <tuple>
#include <vector>

#include "DrawTestSupport.h"
#include "dataflow/YAStringSource.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "platform/core/Archive.h"
#include "platform/core/RecordingSinks.h"
#include "schematic/DrawDot.h"
#include "schematic/DrawLine.h"
#include "schematic/DrawTextBox.h"
#include "schematic/SchematicComponent.h"
#include "schematic/YADrawOptions.h"
#include "schematic/YAPLLSchematic.h"
#include "schematic/YASchTerminal.h"
#include "schematic/YASchematicLib.h"

using namespace drawtest;

namespace {

using Terminals = std::vector<std::pair<int, DrawPoint>>;

// Builds one symbol from pairs of terminal id and position, so the coordinates in the tables below
// are the ones the layout tests compute with. Each name in `components` becomes a resistor part,
// and that name is what the value view lookups search for.
YASubSchematic* Symbol(const std::string& name, const Terminals& terminals,
                       const std::vector<std::string>& components = {}) {
  auto* s = new YASubSchematic(name);
  for (const auto& [id, p] : terminals) s->AddChild(new YASchTerminal(p, id));
  for (const std::string& c : components) {
    auto* part = new SchematicComponent(SchematicComponent::kResistor, YADrawOptions{});
    part->designator.text = c;
    s->AddChild(part);
  }
  // The bounds depend on the children, so they are taken after the last terminal and part has gone
  // in; the layout places a chip by its highest edge.
  s->RecalcBounds();
  return s;
}

// Both libraries' "Chip" carry the box named "CHIP" that the picture fills with the part number.
YASubSchematic* WithPartNumberBox(YASubSchematic* chip) {
  // The link name, not the position, identifies the box: the part number test asks for "CHIP"
  // through a NamedTextRequest and gets this box's text.
  auto* box = new DrawTextBox(YADrawOptions{});
  box->SetLinkName("CHIP");
  chip->AddChild(box);
  chip->RecalcBounds();
  return chip;
}

// Positions are relative to terminal 1, so a placed chip gives the others by addition. With
// terminal 1 at (200, -415), terminal 11 lies at (300, -515), where the filter's wire starts, and
// terminal 2 at (150, -515), where the reference sits.
const Terminals kChip{{1, {0, 0}},       {2, {-50, -100}},  {11, {100, -100}}, {12, {100, -50}},
                      {13, {100, -150}}, {14, {100, -180}}, {15, {50, -200}},  {16, {100, -190}}};
// Terminal 11 is 100 right of terminal 1 at the same height: a filter whose input is at x = 350
// ends at 450, and a 50 stub then puts the VCO at 500.
const Terminals kFilter{{1, {0, 0}}, {2, {0, -50}}, {3, {0, -60}}, {11, {100, 0}}};

// Libraries 1 and 2 made of terminal squares, installed for one test.
class LoopPicture : public testing::Test {
 protected:
  // The process id in the directory name keeps test processes running side by side from sharing,
  // and then removing, one directory.
  LoopPicture()
      : dir(std::filesystem::temp_directory_path() / ("ostrel-loop-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir);
    auto generic = std::make_unique<YASchematicLib>((dir / "schdat.lib").string(), nullptr);
    // The two module VCOs put terminals 2 and 3 at different places: (150, 0) and (100, 0) on
    // Vanto_VCO, (150, 0) and (100, -80) on KSX5563A_VCO. The output tests rely on this to tell
    // which terminal an arrow leaves from, so changing a position here changes the offsets
    // expected there.
    for (YASubSchematic* s :
         {WithPartNumberBox(Symbol("Chip", kChip)), Symbol("CPP_2C", kFilter, {"R1", "C1", "C2"}),
          Symbol("CPP_2C_FLOAT", kFilter), Symbol("VCO", {{1, {0, 0}}, {2, {100, 0}}, {3, {80, 0}}}, {"VCO"}),
          Symbol("Vanto_VCO", {{1, {0, 0}}, {2, {150, 0}}, {3, {100, 0}}}),
          Symbol("KSX5563A_VCO", {{1, {0, 0}}, {2, {150, 0}}, {3, {100, -80}}}),
          Symbol("Reference", {{1, {0, 0}}}, {"Reference"}), Symbol("Ref_DDS", {{1, {0, 0}}}),
          Symbol("OFO_SIMPLE_OSC_SCH", {{1, {0, 0}}}), Symbol("Prescaler", {{1, {0, 0}}, {2, {60, 0}}}),
          Symbol("AnLockDetect", {{1, {0, 0}}}, {"R20"})})
      generic->Add(s);
    // This "Chip" has an Rset part that the one in library 1 lacks, which shows which library a
    // chip symbol came from. There is a TPL-2208_E but no plain TPL-2208, so the latter name
    // exercises the fallback.
    auto chips = std::make_unique<YASchematicLib>((dir / "schChipDat.lib").string(), nullptr);
    chips->Add(WithPartNumberBox(Symbol("Chip", kChip, {"Rset"})));
    chips->Add(Symbol("TPL-2208_E", kChip, {"Rset", "E"}));
    SetSchematicLib(1, std::move(generic));
    SetSchematicLib(2, std::move(chips));
  }
  ~LoopPicture() override {
    // The libraries are installed globally, so they are taken out again before the next test
    // builds its own.
    SetSchematicLib(1, nullptr);
    SetSchematicLib(2, nullptr);
    std::filesystem::remove_all(dir);
  }

  // Flattens the lines into start, end and pen style, in list order, so a whole picture can be
  // compared at once. Objects of other types, such as dots, are skipped; tests that care about
  // dots walk the list themselves.
  static std::vector<std::tuple<int, int, int, int, int>> Wires(const YAPLLSchematic& s) {
    std::vector<std::tuple<int, int, int, int, int>> out;
    for (const DrawObject* w = s.wires.head; w; w = w->next)
      if (const auto* l = dynamic_cast<const DrawLine*>(w))
        out.emplace_back(l->start.x, l->start.y, l->end.x, l->end.y, l->penStyle);
    return out;
  }
  static DrawPoint T(YASubSchematic* part, int n) {
    // The start value lies far from the positions the tests expect, so a point that the lookup
    // leaves untouched fails the comparison with a fixed coordinate.
    DrawPoint p{-9999, -9999};
    part->FindTerminal(n, &p);
    return p;
  }

  platform::RecordingMessageSink boxes;
  // Collects messages in `boxes` for the length of a test. It holds on to that sink, so it has to
  // be declared after it and is destroyed before it.
  platform::ScopedMessageSink scopedBoxes{boxes};
  std::filesystem::path dir;
};

using W = std::tuple<int, int, int, int, int>;

}  // namespace

// Chip terminal 1 goes to (200, -415) (its highest edge, the terminal square's at 15, to -400);
// the filter hangs 50 right of terminal 11, the VCO 50 right of the filter, and the dotted
// feedback runs 50 above the chip's top.
TEST_F(LoopPicture, PlainLoopIsLaidOutByItsTerminals) {
  // Construction alone gives a finished default picture: the positions and wires below are checked
  // before the test has called Layout itself.
  YAPLLSchematic s(nullptr);
  EXPECT_EQ(s.built, 1);
  EXPECT_EQ(T(s.chip, 1), (DrawPoint{200, -415}));
  // Chip terminal 1 at (200, -415) plus terminal 2's offset (-50, -100) gives this point, so the
  // reference touches the chip without a wire.
  EXPECT_EQ(T(s.reference, 1), (DrawPoint{150, -515}));
  EXPECT_EQ(T(s.loopFilter, 1), (DrawPoint{350, -515}));
  EXPECT_EQ(T(s.vco, 1), (DrawPoint{500, -515}));
  // In order: the stub from chip terminal 11 to the filter, the stub from the filter to the VCO,
  // then three feedback wires with pen style 2. The chip's top is at -400, so the feedback runs at
  // -350, between x = 200 and the VCO output at 500 + 100 = 600.
  const std::vector<W> expected{W{300, -515, 350, -515, 0}, W{450, -515, 500, -515, 0},
                                W{200, -415, 200, -350, 2}, W{600, -350, 200, -350, 2},
                                W{600, -350, 600, -515, 2}};
  EXPECT_EQ(Wires(s), expected);
  EXPECT_TRUE(boxes.Shown().empty());

  // Layout must replace the wires and place the parts from scratch; wires added to the old ones or
  // positions shifted from the last result would show up here.
  s.Layout();  // the same picture again
  EXPECT_EQ(Wires(s), expected);
  EXPECT_EQ(T(s.chip, 1), (DrawPoint{200, -415}));

  // With this variant the first stub disappears, so the filter input moves from x = 350 to 300 and
  // the five wires become four.
  s.chargePumpVariant = 101;  // the filter straight on the chip pin
  s.Layout();
  EXPECT_EQ(T(s.loopFilter, 1), (DrawPoint{300, -515}));
  EXPECT_EQ(Wires(s).size(), 4u);
}

TEST_F(LoopPicture, DesignRecordChoosesTheSymbols) {
  PLLContext d;
  // Kind 1 is a custom chip: it takes the general "Chip" symbol and leaves the picture's chip name
  // empty.
  d.chipKind = 1;
  d.loopFilterType.name = "CPP_2C";
  YAPLLSchematic s(nullptr);
  s.UpdateFromContext(d);
  EXPECT_EQ(s.chipSymbolName, "Chip");
  EXPECT_TRUE(s.chipName.empty());

  d.chipKind = 0;
  d.chipName = "TPL-2208";
  PLLChipData* chip = d.GetOrCreateChipData();
  chip->modelName = "TPL-2208";
  chip->enabledOptions = 0x800;  // the design switches the integrated VCO off
  s.UpdateFromContext(d);
  EXPECT_EQ(s.chipSymbolName, "TPL-2208_E");
  // In the test libraries the part "E" exists in TPL-2208_E alone, so finding it shows that the
  // symbol was really loaded and not just named.
  EXPECT_NE(s.GetChipValueView("E", true), nullptr);

  // Clearing the enabled options and setting 0x400 in the chip's own options changes two symbols:
  // the chip name loses its "_E" and the filter name gains "_FLOAT".
  chip->enabledOptions = 0;
  chip->Options = 0x400;
  s.UpdateFromContext(d);
  // The wanted name is kept even though no library has it; the part's own name, checked next,
  // tells what was drawn in its place.
  EXPECT_EQ(s.chipSymbolName, "TPL-2208");
  EXPECT_EQ(s.chip->name, "Chip");  // no symbol of its own: the fallback
  EXPECT_EQ(s.loopFilterSymbolName, "CPP_2C_FLOAT");
  EXPECT_EQ(s.loopFilter->name, "CPP_2C_FLOAT");
  EXPECT_EQ(T(s.loopFilter, 1), T(s.chip, 11));  // no stub
  // Falling back to the general chip symbol is a normal case and must not raise the missing
  // library message.
  EXPECT_TRUE(boxes.Shown().empty());

  chip->Options = 0;
  d.SetExternalPrescaler(1);
  s.UpdateFromContext(d);
  EXPECT_EQ(s.externalPrescaler, 1);
  // y_fb (-350) is above y_lf (-450): the prescaler's centre goes midway between filter and VCO inputs.
  EXPECT_EQ(T(s.prescaler, 1), (DrawPoint{395, -350}));
  // The prescaler's terminals are 60 apart. Filter and VCO inputs at 350 and 500 have their middle
  // at 425, so it spans 395 to 455. The feedback line is split around it, into 200 to 395 and 455
  // to 600.
  const std::vector<W> wires = Wires(s);
  EXPECT_NE(std::find(wires.begin(), wires.end(), W{200, -350, 395, -350, 2}), wires.end());
  EXPECT_NE(std::find(wires.begin(), wires.end(), W{455, -350, 600, -350, 2}), wires.end());
}

TEST_F(LoopPicture, MakersModuleAndTranslationLoopTaps) {
  YAPLLSchematic s(nullptr);
  s.layoutFlags = YAPLLSchematic::kVCOOutputStage;
  // RefreshParts exchanges the symbols to suit the flags, and Layout then works from the terminals
  // of the new ones, so the two are called in this order after a setting changes.
  s.RefreshParts();
  s.Layout();
  EXPECT_EQ(s.vco->name, "Vanto_VCO");
  const DrawPoint out = T(s.vco, 2);
  // The tap's dot is the last object the layout adds, hence the look at the tail. It sits halfway
  // along the output arrow, which is 100 long.
  const auto* dot = dynamic_cast<const DrawDot*>(s.wires.tail);
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->centre, (DrawPoint{out.x + 50, out.y}));
  bool arrow = false;
  for (const DrawObject* w = s.wires.head; w; w = w->next)
    if (const auto* l = dynamic_cast<const DrawLine*>(w))
      arrow |= l->start == out && l->end == DrawPoint{out.x + 100, out.y} && l->flags == 0x20001;
  EXPECT_TRUE(arrow);

  // The loop mode takes precedence in the choice of VCO: the output stage flag is still set, yet
  // the symbol changes from Vanto_VCO to KSX5563A_VCO.
  s.translationLoopMode = 3;
  s.referenceSymbolName = "Ref_DDS";
  s.layoutFlags = YAPLLSchematic::kVCOOutputStage | YAPLLSchematic::kDividerOutsideLoop;
  s.RefreshParts();
  s.Layout();
  EXPECT_EQ(s.vco->name, "KSX5563A_VCO");
  EXPECT_EQ(s.reference->name, "Ref_DDS");
  const DrawPoint tap = T(s.vco, 2);
  // In this mode the tap is drawn without a dot, so the whole list is searched and not just its
  // tail.
  for (const DrawObject* w = s.wires.head; w; w = w->next)
    EXPECT_EQ(dynamic_cast<const DrawDot*>(w), nullptr);
  // The solid piece of 25 from terminal 2 is looked up by value, because the number and order of
  // the other wires are not at issue here.
  const std::vector<W> wires = Wires(s);
  EXPECT_NE(std::find(wires.begin(), wires.end(), W{tap.x, tap.y, tap.x + 25, tap.y, 0}), wires.end());
}

TEST_F(LoopPicture, ConverterClockShowsChipAndReferenceOnly) {
  YAPLLSchematic s(nullptr);
  s.layoutFlags = YAPLLSchematic::kConverterClock;
  // This symbol has the part "E", which the filter lookup at the end must find although no
  // separate loop filter is consulted.
  s.chipSymbolName = "TPL-2208_E";
  s.RefreshParts();
  s.Layout();
  EXPECT_EQ(s.wires.count, 0);
  EXPECT_EQ(T(s.reference, 1), T(s.chip, 2));
  EXPECT_NE(s.GetLoopFilterValueView("E", 1), nullptr);  // filter labels live in the chip symbol
}

TEST_F(LoopPicture, MissingSymbolIsToldOnceAndTheRestDrawn) {
  YAPLLSchematic s(nullptr);
  // No library holds this name. Two refreshes in a row must still produce a single message, so the
  // failure has to be remembered between calls.
  s.loopFilterSymbolName = "CPP_9Z";
  s.RefreshParts();
  s.RefreshParts();
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, "Fatal error: Corrupted or missing schdat.lib");
  EXPECT_EQ(s.loopFilter->name, "CPP_2C");  // the part keeps what it had
  // A missing filter symbol does not stop the layout, since the filter kept from construction
  // still has its terminals.
  EXPECT_TRUE(s.Layout());

  SetSchematicLib(2, nullptr);
  YAPLLSchematic withoutChips(nullptr);
  withoutChips.chipSymbolName = "Chip";
  // Emptying the chip leaves it without terminals, so the refresh has to fetch a symbol. Library 1
  // still has a "Chip", but the refresh reports the chip library as missing and does not fill the
  // part from there.
  withoutChips.chip->RemoveAllChildren();
  withoutChips.RefreshParts();
  EXPECT_EQ(boxes.Shown().back().text, "Fatal error: Corrupted or missing schchipdat.lib");
  EXPECT_FALSE(withoutChips.Layout());  // no chip terminal: the layout stops, nothing breaks
}

TEST_F(LoopPicture, LabelsAreFoundInTheirPartsAndShowTheirValue) {
  YAPLLSchematic s(nullptr);
  s.chipSymbolName = "Chip";
  // The chip made at construction is emptied so that the refresh loads it again; the Rset label
  // looked up below exists only in library 2's "Chip".
  s.chip->RemoveAllChildren();
  s.RefreshParts();
  YAStringSource rset;
  rset.SetText("4.7k");
  // The view belongs to a part inside the picture, while the text comes from the source. Attaching
  // the two is what makes the label read "4.7k" further down.
  rset.AttachView(s.GetChipValueView("Rset", true));
  YAStringSource ref;
  ref.SetText("10MHz");
  ref.AttachView(s.GetReferenceValueView());
  std::string text;
  s.GetChipValueView("Rset", true)->GetText(&text);
  EXPECT_EQ(text, "4.7k");
  s.GetReferenceValueView()->GetText(&text);
  EXPECT_EQ(text, "10MHz");
  EXPECT_NE(s.GetLoopFilterValueView("R1", 1), nullptr);
  EXPECT_NE(s.GetVCOValueView("VCO"), nullptr);
  // The test library's VCO symbol has a label "VCO" but no "Rset", so this lookup is empty until
  // the integrated VCO setting redirects it to the chip.
  EXPECT_EQ(s.GetVCOValueView("Rset"), nullptr);
  s.integratedVCO = 1;
  EXPECT_NE(s.GetVCOValueView("Rset"), nullptr);  // an integrated VCO's parts are on the chip
  // The links are undone while both the sources and the picture's views still exist.
  rset.RemoveView(s.GetChipValueView("Rset", true));
  ref.RemoveView(s.GetReferenceValueView());
}

TEST_F(LoopPicture, RecordVersionsGiveTheirDefaults) {
  // The oldest layout: the version, three numbers and three symbol names. The third number is the
  // lock detect kind, which is why it alone is nonzero.
  std::vector<std::uint8_t> v1 = Le16(1);
  for (int v : {0, 0, 1}) Put(v1, Le32(v));
  for (const char* t : {"Chip", "CPP_2C", "AnLockDetect"}) Put(v1, Str(t));
  platform::Archive in = platform::Archive::FromBytes(v1);
  YAPLLSchematic s(nullptr);
  s.Serialize(in);
  // Reaching the end exactly shows that no later field was looked for; the checks below then list
  // the default for what version 1 does not hold.
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(s.lockDetectKind, 1);
  EXPECT_EQ(s.lockDetectVariant, 0);
  EXPECT_EQ(s.integratedVCO, 0);
  EXPECT_EQ(s.externalPrescaler, 0);
  EXPECT_EQ(s.layoutFlags, 0u);
  EXPECT_EQ(s.referenceSymbolName, "Reference");
  EXPECT_EQ(s.translationLoopMode, 0);
  EXPECT_TRUE(s.chipName.empty());
  EXPECT_EQ(s.lockDetect->name, "AnLockDetect");

  s.chipName = "KSX5331";
  s.translationLoopMode = 2;
  platform::Archive out = platform::Archive::ForStoring();
  s.Serialize(out);
  // Stored bytes open with 56 and then the version, whereas the record read above opens with the
  // version itself.
  std::vector<std::uint8_t> v8 = Le16(56);
  Put(v8, Le16(8));
  // The fourth number is the lock detect variant. It stands before the names, not at the end,
  // although version 7 was the first to hold it.
  for (int v : {0, 0, 1, 0}) Put(v8, Le32(v));
  for (const char* t : {"Chip", "CPP_2C", "AnLockDetect"}) Put(v8, Str(t));
  // The integrated VCO setting, the external prescaler and the layout flags, in that order.
  for (int v : {0, 0, 0}) Put(v8, Le32(v));
  Put(v8, Str(""));
  Put(v8, Str("Reference"));
  Put(v8, Le32(2));
  Put(v8, Str(""));
  // The chip name closes the record and is what version 8 adds to version 7.
  Put(v8, Str("KSX5331"));
  EXPECT_EQ(out.Bytes(), v8);

  // One above the version that is written. Reading it must throw, and the picture must keep the
  // chip name it had.
  std::vector<std::uint8_t> newer = Le16(9);
  platform::Archive future = platform::Archive::FromBytes(newer);
  EXPECT_THROW(s.Serialize(future), platform::ArchiveError);
  EXPECT_EQ(s.chipName, "KSX5331");
}

namespace {

// A record of `version` written field by field, each field that version holds with a value that differs
// from its default, and what reading it must give.
struct OldRecord {
  int version;
  // This and the fields below are the expected results: the written value once the version holds
  // the field, the default before that. The variant, for example, is 0 up to version 6 and 1 in
  // version 7.
  int lockDetectVariant;
  int integrated;
  int external;
  std::uint32_t flags;
  const char* reference;
  int loopMode;
};

class LoopPictureVersion : public LoopPicture, public testing::WithParamInterface<OldRecord> {};

}  // namespace

TEST_P(LoopPictureVersion, EachVersionReadsItsFieldsAndDefaultsTheRest) {
  const int v = GetParam().version;
  std::vector<std::uint8_t> b = Le16(v);
  for (int x : {0, 0, 1}) Put(b, Le32(x));
  // Placed before the names even though it came late, so a reader that took fields in order of
  // their introduction would misread the rest of the record.
  if (v >= 7) Put(b, Le32(1));
  for (const char* t : {"Chip", "CPP_2C", "AnLockDetect"}) Put(b, Str(t));
  if (v >= 2) Put(b, Le32(1));
  if (v >= 3) Put(b, Le32(1));
  if (v >= 4) Put(b, Le32(0x04));
  if (v >= 5) Put(b, Str(""));
  if (v >= 6) {
    Put(b, Str("Ref_DDS"));
    Put(b, Le32(3));
    // This string must be consumed but not kept: the end of the archive is reached, and the chip
    // name still comes out empty.
    Put(b, Str("spare"));
  }
  platform::Archive in = platform::Archive::FromBytes(b);
  YAPLLSchematic s(nullptr);
  s.Serialize(in);
  EXPECT_TRUE(in.AtEnd()) << in.Remaining() << " bytes left";
  const OldRecord& want = GetParam();
  EXPECT_EQ(s.lockDetectKind, 1);
  EXPECT_EQ(s.lockDetectVariant, want.lockDetectVariant);
  EXPECT_EQ(s.lockDetect->name, "AnLockDetect");
  EXPECT_EQ(s.integratedVCO, want.integrated);
  EXPECT_EQ(s.externalPrescaler, want.external);
  EXPECT_EQ(s.layoutFlags, want.flags);
  EXPECT_EQ(s.referenceSymbolName, want.reference);
  EXPECT_EQ(s.translationLoopMode, want.loopMode);
  EXPECT_TRUE(s.chipName.empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(LoopPicture, LoopPictureVersion, testing::Values(
    OldRecord{2, 0, 1, 0, 0,    "Reference", 0},
    OldRecord{3, 0, 1, 1, 0,    "Reference", 0},
    OldRecord{4, 0, 1, 1, 0x04, "Reference", 0},
    OldRecord{5, 0, 1, 1, 0x04, "Reference", 0},
    OldRecord{6, 0, 1, 1, 0x04, "Ref_DDS",   3},
    OldRecord{7, 1, 1, 1, 0x04, "Ref_DDS",   3}));
// clang-format on

namespace {

struct OutputTap {
  // Becomes the last part of the test's name through the lambda given at instantiation, so it may
  // hold only letters, digits and underscores and must be unique.
  const char* name;
  std::uint32_t flags;
  int loopMode;
  const char* vco;
  DrawPoint offset;  // of the arrow's start from the VCO's terminal 1, from the test library's symbols
};

class LoopPictureOutput : public LoopPicture, public testing::WithParamInterface<OutputTap> {};

}  // namespace

// With the flag 0x08 or 0x10 on the Vanto module, the arrow leaves terminal 3, 100 right of
// terminal 1; with neither it leaves terminal 2, at 150. The translation loop case expects
// terminal 3 of the other module, at (100, -80).
TEST_P(LoopPictureOutput, TheOutputArrowLeavesTheTerminalAfterTheDivider) {
  YAPLLSchematic s(nullptr);
  s.layoutFlags = GetParam().flags;
  s.translationLoopMode = GetParam().loopMode;
  s.RefreshParts();
  ASSERT_TRUE(s.Layout());
  EXPECT_EQ(s.vco->name, GetParam().vco);
  // Measuring from the VCO's own terminal 1 keeps the expected offsets independent of where the
  // layout puts the VCO.
  const DrawPoint in = T(s.vco, 1);
  const DrawPoint from{in.x + GetParam().offset.x, in.y + GetParam().offset.y};
  // Counting guards against two mistakes at once: no arrow, which would skip the checks in the
  // loop, and a second one from another terminal.
  int arrows = 0;
  for (const DrawObject* w = s.wires.head; w; w = w->next)
    if (const auto* l = dynamic_cast<const DrawLine*>(w); l && (l->flags & DrawLine::kArrowSecond)) {
      ++arrows;
      EXPECT_EQ(l->start, from);
      EXPECT_EQ(l->end, (DrawPoint{from.x + 100, from.y}));
    }
  EXPECT_EQ(arrows, 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(LoopPicture, LoopPictureOutput, testing::Values(
    OutputTap{"ModuleAlone",          0x02,        0, "Vanto_VCO",    {150, 0}},
    OutputTap{"FeedbackDivider",      0x02 | 0x04, 0, "Vanto_VCO",    {150, 0}},
    OutputTap{"DividerInTheLoop",     0x02 | 0x08, 0, "Vanto_VCO",    {100, 0}},
    OutputTap{"DividerOutsideTheLoop",0x02 | 0x10, 0, "Vanto_VCO",    {100, 0}},
    OutputTap{"TranslationLoop",      0x12,        2, "KSX5563A_VCO", {100, -80}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// A chip without a symbol of its own is drawn with "Chip" and its part number in the box; a custom chip
// drawn with the same symbol keeps it, so the box must be emptied rather than left with the old number.
TEST_F(LoopPicture, ThePartNumberBoxFollowsTheChipAndEmptiesForACustomOne) {
  auto boxText = [](YAPLLSchematic& s) {
    NamedTextRequest get;
    get.code = NamedTextRequest::kGetTextView;
    get.name = "CHIP";
    // A text that no chip has, so that a missing box can be told from one that is present but
    // empty.
    std::string text = "(no box)";
    if (s.chip->ProcessNamedTextRequest(get) && get.result) get.result->GetText(&text);
    return text;
  };
  PLLContext d;
  d.loopFilterType.name = "CPP_2C";
  d.chipKind = 0;
  d.chipName = "KSX5371";
  d.GetOrCreateChipData()->modelName = "KSX5371";
  YAPLLSchematic s(nullptr);
  s.UpdateFromContext(d);
  EXPECT_EQ(s.chip->name, "Chip");
  EXPECT_EQ(boxText(s), "KSX5371");
  // Only the kind changes; the record still carries "KSX5371" as its chip name, which a custom
  // chip must not show.
  d.chipKind = 1;
  s.UpdateFromContext(d);
  EXPECT_EQ(s.chipSymbolName, "Chip");
  EXPECT_EQ(boxText(s), "");
  // The same design drawn afresh shows the same box.
  YAPLLSchematic fresh(nullptr);
  // The first picture was updated from an earlier chip and this one was not, so equal texts mean
  // that nothing of the old number lingers.
  fresh.UpdateFromContext(d);
  EXPECT_EQ(boxText(fresh), boxText(s));
}
