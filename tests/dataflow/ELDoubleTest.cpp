// Tests of the numeric parameter's value model: user changes and refusals, switches, overrides, library and
// template values, broadcasts, cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "TextViewFakes.h"
#include "dataflow/ELDouble.h"
#include "dataflow/EdListRows.h"

namespace {

using namespace ELDoubleFlags;

// The recording owner writes this id into its log, so literals such as "CheckUpdate 5" and "Notify
// 5 4 1" below depend on it. Change the number here and those strings must change too.
constexpr int kId = 5;

// The state a refused change must leave untouched. The defaulted comparison is exact on both
// doubles, so even a rounding difference between the saved and the restored number fails the test.
struct Snapshot {
  double value;
  std::string text;
  double reference;
  std::uint32_t flags;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const ELDouble& p) {
  return {p.Value(), p.GetText(), p.GetReferenceValue(), p.GetStateFlags()};
}

// A parameter shown in one recording view, owned by a recording owner.
class ELDoubleFixture : public ::testing::Test {
 protected:
  // Init comes first with the exact flag word, then the view is attached, and the texts it
  // received on attaching are dropped so that a test sees later ones only. Colours and the owner's
  // log are not cleared: tests that expect them empty also check that setting up produces neither.
  void Define(double value, std::uint32_t flags, const char* units = "Hz") {
    p.Init("Fcomp", &owner, kId, units, value, flags, 0);
    p.AttachView(&view);
    view.texts.clear();
  }
  // The owner and the view are declared before the parameter that points to them. Members are
  // destroyed in reverse order, so both still exist while the parameter is being destroyed.
  RecordingOwner owner;
  RecordingView view;
  ELDouble p;
};

struct RefusalCase {
  const char* name;
  std::uint32_t extraFlags;
  // Runs once the owner has begun to refuse. The view is passed along because the typed-text case
  // has to commit through it, while the other cases call the parameter directly.
  std::function<void(ELDouble&, RecordingView&)> change;
};

class ELDoubleRefusal : public ELDoubleFixture, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ELDoubleRefusal, RestoresValueTextReferenceAndFlagsAndLeavesTheViewsAlone) {
  Define(1500, Initial | Editable | GetParam().extraFlags);
  const Snapshot before = Take(p);
  owner.accept = 0;
  GetParam().change(p, view);
  // Exactly one question proves that the change got as far as the owner. Without this check, a
  // change that was silently ignored would also leave the snapshot equal and pass.
  EXPECT_EQ(owner.Count("CheckUpdate 5"), 1);
  EXPECT_EQ(Take(p), before);
  EXPECT_TRUE(view.texts.empty());
  EXPECT_TRUE(view.colours.empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Changes, ELDoubleRefusal, ::testing::Values(
    RefusalCase{"Checked", 0, [](ELDouble& d, RecordingView&) { EXPECT_EQ(d.SetValueChecked(2000, 1, 1), 0); }},
    RefusalCase{"SameValueAsked", 0, [](ELDouble& d, RecordingView&) { EXPECT_EQ(d.SetValueChecked(1500, 1, 1), 0); }},
    RefusalCase{"ComputedKeepsReference", Computed, [](ELDouble& d, RecordingView&) { d.SetValueChecked(2000, 1, 1); }},
    RefusalCase{"NotUsedStays", OmitAllowed | NotUsed, [](ELDouble& d, RecordingView&) { d.SetValueChecked(2000, 1, 1); }},
    RefusalCase{"TypedText", 0, [](ELDouble& d, RecordingView& v) { d.AttachView(&v); EXPECT_EQ(v.Commit("3k"), 0); }},
    RefusalCase{"PageUp", 0, [](ELDouble& d, RecordingView&) { EXPECT_EQ(d.Notify(1, 1, ELKey::PageUp), 1); }},
    RefusalCase{"SpaceNegates", SpaceNegates, [](ELDouble& d, RecordingView&) { d.Notify(1, 1, ELKey::Space); }}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(ELDoubleFixture, AnUnchangedValueNeedsNoOwnerUnlessAsked) {
  Define(1500, Initial | Editable);
  EXPECT_EQ(p.SetValueChecked(1500, 1, 0), 1);
  EXPECT_EQ(owner.Count("CheckUpdate"), 0);
  EXPECT_FALSE(p.GetStateFlags() & UserOverride);  // nothing changed, so no user value either
  // With 1 as the last argument an equal value is put to the owner as well, and once accepted it
  // counts as the user's own. The number is still 1500, yet UserOverride is now set, which the
  // call with 0 above did not do.
  EXPECT_EQ(p.SetValueChecked(1500, 1, 1), 1);
  EXPECT_EQ(owner.Count("CheckUpdate"), 1);
  EXPECT_TRUE(p.GetStateFlags() & UserOverride);
  EXPECT_EQ(view.LastText(), "1.50kHz");
}

TEST_F(ELDoubleFixture, SettingAValueWhileSwitchedOffWaitsForSwitchingOn) {
  Define(1500, Initial | OnOffSwitch);
  p.SwitchOnOff(0, 1);
  EXPECT_EQ(p.Value(), 0);  // the off value, which only an archive sets
  EXPECT_EQ(view.LastText(), "0Hz");
  view.texts.clear();

  // The parameter holds 2500 back without showing it: value, text and views all stay at the off
  // state. Switching on then brings up 2500, not the 1500 it was defined with, so the latest value
  // set wins.
  p.SetValue(2500, 1);
  EXPECT_EQ(p.Value(), 0);
  EXPECT_EQ(p.GetText(), "0Hz");
  EXPECT_TRUE(view.texts.empty());

  p.SwitchOnOff(1, 1);
  EXPECT_EQ(p.Value(), 2500);
  EXPECT_EQ(view.LastText(), "2.50kHz");

  // A refused switch keeps flags and value.
  owner.accept = 0;
  p.SwitchOnOff(0, 1);
  EXPECT_EQ(p.Value(), 2500);
  EXPECT_FALSE(p.GetStateFlags() & SwitchedOff);
}

TEST_F(ELDoubleFixture, ComputedValuesAndTheUsersValueShowInTheirColours) {
  Define(100, Initial | Editable);
  p.SetComputedValue(1000, 1);
  EXPECT_TRUE(view.colours.empty());  // no user value yet: the colour stays

  view.typed = "2k";
  EXPECT_EQ(view.Commit("2k"), 1);
  EXPECT_EQ(p.Value(), 2000);
  EXPECT_EQ(p.GetReferenceValue(), 2000);
  // Comparing the whole vector shows that the commit sent one colour and that the computed value
  // before it sent none.
  EXPECT_EQ(view.colours, std::vector<std::uint32_t>{ELColours::Blue});

  p.SetComputedValue(1200, 1);  // the design recomputed: the user's value waits
  EXPECT_EQ(view.colours.back(), ELColours::Red);
  EXPECT_EQ(view.LastText(), "1.20kHz");
  // The recomputed 1200 was on show in red while the user's 2000 waited. Applying the override
  // brings 2000 back in blue and sets OverrideActive, so the user's number has to survive a
  // recompute in between.
  p.ApplyUserOverride(1);
  EXPECT_EQ(view.colours.back(), ELColours::Blue);
  EXPECT_EQ(p.Value(), 2000);
  EXPECT_TRUE(p.GetStateFlags() & OverrideActive);

  // The commit and the calls after it may already have asked the owner, so the test compares with
  // a count taken here: dropping the user's value must ask exactly once more.
  const int asked = owner.Count("CheckUpdate");
  p.ClearUserOverride(1);
  EXPECT_EQ(view.colours.back(), ELColours::WindowText);
  EXPECT_EQ(owner.Count("CheckUpdate"), asked + 1);
  // With no user value left, another computed value changes the text but sends no further colour.
  // This is the same rule as at the start of the test, now checked after an override has come and
  // gone.
  const std::size_t colours = view.colours.size();
  p.SetComputedValue(1300, 1);
  EXPECT_EQ(view.colours.size(), colours);
  EXPECT_EQ(view.LastText(), "1.30kHz");
}

TEST_F(ELDoubleFixture, OverridingALibraryValueShowsBlueAndReturnsToTheLibraryValue) {
  Define(0, Initial);
  ELLibraryValue lib;
  // A library value starts out omitted, so its flags must be cleared before the 10 in it counts as
  // given.
  lib.flags = 0;
  lib.value = 10;
  p.SetFromLibrary(&lib, 0);
  EXPECT_TRUE(p.GetStateFlags() & FromLibrary);
  EXPECT_EQ(p.GetReferenceValue(), 10);
  EXPECT_EQ(p.GetEditKind(), 1);

  // Overriding opens the view for editing, and the value 20 is then set as the user's. Ending the
  // override discards that 20, returns to the library's 10, and takes the editable flag away from
  // the view again.
  p.SetOverride(1, 1);
  EXPECT_EQ(view.colours.back(), ELColours::Blue);
  EXPECT_TRUE(view.GetFlags() & ELStringView::kEditable);
  p.SetValueChecked(20, 1, 1);
  p.SetOverride(0, 1);
  EXPECT_EQ(view.colours.back(), ELColours::WindowText);
  EXPECT_EQ(p.Value(), 10);
  EXPECT_EQ(view.LastText(), "10.0 Hz");
  EXPECT_FALSE(view.GetFlags() & ELStringView::kEditable);
}

struct LibraryListCase {
  std::vector<double> list;
  // Decides whether libraryValue is looked at. With {1, 2, 3} and 2.2, the flag selects 2, which
  // is 0.2 away against 0.8 for 3; without it the first entry is taken whatever libraryValue
  // holds.
  bool hasDefault;
  double libraryValue;
  double expected;
};

class ELDoubleLibraryList : public ELDoubleFixture, public ::testing::WithParamInterface<LibraryListCase> {};

TEST_P(ELDoubleLibraryList, PicksTheNearestEntryOnlyWithTheDefaultFlag) {
  const LibraryListCase& c = GetParam();
  Define(0, Initial);
  ELLibraryValue lib;
  lib.flags = ELLibraryValue::kList | (c.hasDefault ? ELLibraryValue::kListHasDefault : 0);
  lib.value = c.libraryValue;
  lib.list.Assign(static_cast<int>(c.list.size()), c.list.data());
  p.SetFromLibrary(&lib, 0);
  EXPECT_EQ(p.Value(), c.expected);
  EXPECT_EQ(p.GetReferenceValue(), c.expected);
  // Define gave no Editable flag, so the list itself must have added it: the user may choose among
  // the entries. The mask leaves out the other bits that Initial brings along.
  EXPECT_EQ(p.GetStateFlags() & (HasChoices | FromLibrary | Editable), HasChoices | FromLibrary | Editable);
  EXPECT_EQ(p.GetEditKind(), 2);
  EXPECT_EQ(p.GetAllowedValueCount(), static_cast<int>(c.list.size()));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lists, ELDoubleLibraryList, ::testing::Values(
    LibraryListCase{{1, 2, 3}, false, 2, 1},      // no default flag: the first entry, though 2 is listed
    LibraryListCase{{1, 2, 3}, true, 2.2, 2},
    LibraryListCase{{2, 3}, true, 2.5, 2},        // a tie goes to the first
    LibraryListCase{{3, 2}, true, 2.5, 3},
    LibraryListCase{{5}, true, 100, 5}));
// clang-format on

TEST_F(ELDoubleFixture, LibraryDefaultsOmissionsAndTextValues) {
  ELMemberSettings m;
  m.name = "Rdc";
  m.attributes = ELMemberAttr::OmitOk | ELMemberAttr::Def;
  m.defaultValue = 50;
  // The template pointer is null here, so the name, the attributes and the default of 50 come from
  // the member settings alone.
  p.AttachTemplate(nullptr, m, &owner);

  ELLibraryValue text;
  text.isNumber = false;
  text.flags = 0;
  text.value = 7;
  p.SetFromLibrary(&text, 1);  // not a number: ignored
  EXPECT_EQ(p.Value(), 50);

  ELLibraryValue omitted;  // flags start omitted
  p.SetFromLibrary(&omitted, 1);
  EXPECT_TRUE(p.IsOmitted());
  EXPECT_EQ(p.GetText(), "Not Used");
  EXPECT_FALSE(p.GetStateFlags() & FromLibrary);
  EXPECT_EQ(owner.Count(""), 0);  // taking library values asks no one

  ELLibraryValue given;
  given.flags = 0;
  given.value = 75;
  // This step starts from the Not Used state left by the omitted value, so taking 75 must also end
  // that state. Run on a fresh parameter it would not test that.
  p.SetFromLibrary(&given, 1);
  EXPECT_FALSE(p.IsOmitted());
  EXPECT_EQ(p.Value(), 75);
  EXPECT_EQ(p.GetStateFlags() & (FromLibrary | Editable), FromLibrary | Editable);
}

TEST_F(ELDoubleFixture, NotUsedKeepsTheNumberAndTellsTheOwnerOnlyWhenAsked) {
  Define(1500, Initial | Editable);
  EXPECT_EQ(p.SetUnused(1, 1, 1), 0);  // not allowed: nothing
  EXPECT_EQ(p.GetText(), "1.50kHz");
  EXPECT_TRUE(owner.log.empty());

  p.SetOmitAllowed(1);
  EXPECT_EQ(p.SetUnused(1, 1, 1), 1);
  EXPECT_EQ(view.LastText(), "Not Used");
  // The whole log is compared, which fixes the order: the owner is notified first and asked
  // second. It also shows that the refused SetUnused and the call to SetOmitAllowed logged
  // nothing.
  EXPECT_EQ(owner.log, (std::vector<std::string>{"Notify 5 4 1", "CheckUpdate 5"}));
  EXPECT_TRUE(p.IsOmitted());
  p.SetPrecision(4, 1);  // rebuilding the text must not hide the state
  EXPECT_EQ(view.LastText(), "Not Used");

  // The 0 returned here does not mean a refusal, since the number is back on show. Its text has
  // four digits, 1.500kHz, because the precision set while Not Used was displayed has been kept.
  EXPECT_EQ(p.SetUnused(0, 1, 0), 0);
  EXPECT_EQ(view.LastText(), "1.500kHz");
  p.SetUnused(1, 1, 0);
  p.SetOmitAllowed(0);  // leaves Not Used first
  EXPECT_EQ(p.GetStateFlags() & (OmitAllowed | NotUsed), 0u);
  EXPECT_EQ(p.GetText(), "1.500kHz");
}

TEST_F(ELDoubleFixture, PrecisionOutsideOneToTenKeepsTheFormatButUpdatesTheViews) {
  Define(1500, Initial);
  // 0 and 11 lie just outside the range at either end. The texts are cleared in each round, so
  // each call must send exactly one text, still with the three digits of format word 3.
  for (int digits : {0, 11}) {
    view.texts.clear();
    p.SetPrecision(digits, 1);
    EXPECT_EQ(p.GetFormatWord(), 3u);
    EXPECT_EQ(view.texts, std::vector<std::string>{"1.50kHz"});
  }
}

TEST(ELDoubleAllowedValues, NearestEntriesAndOutOfRangeIndexes) {
  ELDouble p;
  p.Init("N", nullptr, 1, "", 2.4, 0, 0);
  EXPECT_EQ(p.NearestAllowedValue(2.5), 2.5);  // no list: x itself
  EXPECT_EQ(p.GetNearestAllowedIndex(), -1);
  Vector<double> list(2);
  list[0] = 2;
  list[1] = 3;
  p.SetAllowedValues(list);
  EXPECT_EQ(p.NearestAllowedValue(2.5), 2);  // the first of two equal distances
  // The index follows the parameter's current value, not the x passed above: 2.4 is 0.4 away from
  // 2 and 0.6 from 3, which gives index 0.
  EXPECT_EQ(p.GetNearestAllowedIndex(), 0);
  EXPECT_EQ(p.GetAllowedValue(5), 2.4);  // out of range: the current value
  double out = -1;
  // Index 2 is one past the end of a list of two. The call returns 0 and leaves the output as it
  // was, so a caller must test the result before using the number.
  EXPECT_EQ(p.TryGetAllowedValue(2, &out), 0);
  EXPECT_EQ(out, -1);
  p.SetAllowedValue(7, 9);  // ignored
  p.SelectAllowedValue(1);
  EXPECT_EQ(p.Value(), 3);
  // The maximum is still 3, which also shows that the write of 9 to index 7 neither changed an
  // entry nor made the list longer.
  EXPECT_EQ(p.GetMaxAllowedValue(), 3);
  // The range replaces the old entries with whole numbers, both ends included: 4 to 6 gives 6 - 4
  // + 1 = 3 entries, with 6 at index 2.
  p.SetChoiceRange(4, 6);
  EXPECT_EQ(p.GetAllowedValueCount(), 3);
  EXPECT_EQ(p.GetAllowedValue(2), 6);
  p.SetAllowedValueCount(0);
  EXPECT_EQ(p.GetStateFlags() & HasChoices, 0u);
}

TEST(ELDoubleTemplate, MemberAttributesBecomeFlagsAndTheDefault) {
  ELMemberSettings m;
  m.name = "Kvco";
  m.attributes = ELMemberAttr::Int | ELMemberAttr::Min | ELMemberAttr::LtMax | ELMemberAttr::EngMult |
                 ELMemberAttr::Inc | ELMemberAttr::Input | ELMemberAttr::Noise | ELMemberAttr::AutoPrec;
  m.step = 5;
  m.minimum = 1;
  m.maximum = 100;
  m.precision = 4;
  m.units = "Hz/V";
  m.helpId = 77;
  m.defaultValue = 20;
  ELDouble p;
  RecordingOwner owner;
  p.AttachTemplate(nullptr, m, &owner);
  EXPECT_EQ(p.GetName(), "Kvco");
  // The whole flag word is compared, so a flag too many fails just like a missing one. The Inc
  // attribute shows up as the step mode instead, and Valid is set without any attribute asking for
  // it.
  EXPECT_EQ(p.GetStateFlags(), Integer | MinInclusive | MaxExclusive | EngMultipliers | PrefixInUnits |
                                   Editable | NoiseSwitch | AutoPrecision | Valid);
  EXPECT_EQ(p.GetStepMode(), ELStepMode::Increment);
  EXPECT_EQ(p.GetIncrement(), 5.0f);
  EXPECT_EQ(p.GetFormatWord(), 4u);
  EXPECT_EQ(p.Value(), 20);
  EXPECT_EQ(p.GetReferenceValue(), 20);
  EXPECT_EQ(p.GetHelpId(), 77);
  EXPECT_EQ(p.GetOwner(), &owner);

  // Rebinding keeps a user's value, takes the member's editing attributes.
  p.SetValueChecked(30, 0, 1);
  ELMemberSettings other = m;
  other.attributes = ELMemberAttr::OmitOk;
  other.defaultValue = 40;
  // Only the address of this int is used, as a template pointer that is not null. The test
  // therefore holds only as long as BindTemplate does not read through the pointer.
  int marker = 0;
  p.BindTemplate(reinterpret_cast<ELTemplate*>(&marker), other);
  EXPECT_EQ(p.Value(), 30);
  EXPECT_EQ(p.GetStateFlags() & (Editable | OmitAllowed), OmitAllowed);
  EXPECT_TRUE(p.GetStateFlags() & AutoPrecision);  // never cleared by a rebind
}

// Broadcasts act only on a parameter whose row is listed.
struct BroadcastCase {
  const char* name;
  int code;
  int arg;
  std::uint32_t flags;
  std::uint32_t flagsAfter;  // when listed
  int shownAfter;
  int activeAfter;
  // In the cases below the noise icon has image 3 when on and 2 when off, and the other switches
  // have 1 when on and 0 when off. The image follows the flags even while the icon is hidden.
  int imageAfter;
};

class ELDoubleBroadcast : public ::testing::TestWithParam<BroadcastCase> {
 protected:
  // The cells must exist before a broadcast, because the icon's state is part of what is checked.
  // The log is cleared last, so that it can only hold what the broadcast causes.
  void SetUp() override {
    p.Init("Noise", &owner, kId, "", 1, GetParam().flags, 0);
    p.CreateCells(&row);
    owner.log.clear();
  }
  RecordingOwner owner;
  RecordingRow row;
  ELDouble p;
};

TEST_P(ELDoubleBroadcast, ActsOnlyWhenTheRowIsListed) {
  const BroadcastCase& c = GetParam();
  // The same parameter gets the same broadcast twice, first with the row hidden. Since that one
  // must change nothing, the second still starts from the flags of the case.
  row.SetVisible(0);
  p.Broadcast(c.code, c.arg);
  EXPECT_EQ(p.GetStateFlags(), c.flags);
  ASSERT_NE(p.GetIconCell(), nullptr);
  EXPECT_EQ(p.GetIconCell()->IsShown(), 0);
  EXPECT_TRUE(owner.log.empty());

  row.SetVisible(1);
  p.Broadcast(c.code, c.arg);
  EXPECT_EQ(p.GetStateFlags(), c.flagsAfter);
  EXPECT_EQ(p.GetIconCell()->IsShown(), c.shownAfter);
  EXPECT_EQ(p.GetIconCell()->IsActive(), c.activeAfter);
  EXPECT_EQ(p.GetIconCell()->GetImage(), c.imageAfter);
}

constexpr std::uint32_t kNoise = Valid | NoiseSwitch;
constexpr std::uint32_t kSource = Valid | SourceSwitch;
constexpr std::uint32_t kOnOff = Valid | OnOffSwitch;
// A user value in force on a computed parameter. Code 104 must remove UserOverride and
// OverrideActive and leave the other three flags alone.
constexpr std::uint32_t kUser = Valid | OnOffSwitch | Computed | UserOverride | OverrideActive;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Codes, ELDoubleBroadcast, ::testing::Values(
    BroadcastCase{"NoiseIconsShown", 101, 1, kNoise, kNoise, 1, 1, 3},
    BroadcastCase{"NoiseIconsHiddenSwitchOn", 101, 0, kNoise | NoiseOff, kNoise, 0, 0, 3},
    BroadcastCase{"NoiseDisabledOff", 102, 0, kNoise, kNoise | NoiseOff, 1, 0, 2},
    BroadcastCase{"SourceEnabledOn", 102, 1, kSource | SwitchedOff, kSource, 1, 1, 1},
    BroadcastCase{"SourceDisabledOff", 102, 0, kSource, kSource | SwitchedOff, 1, 0, 0},
    BroadcastCase{"OnOffShownKeepsState", 103, 1, kOnOff | SwitchedOff, kOnOff | SwitchedOff, 1, 1, 0},
    BroadcastCase{"OverridesDropped", 104, 0, kUser, Valid | OnOffSwitch | Computed, 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(ELDoubleBroadcastWithoutRow, EveryCodeIsIgnored) {
  RecordingOwner owner;
  ELDouble p;
  // Both switches start off and a user value is active, so a broadcast that acted in spite of the
  // missing row would show: 101 with 0 would clear NoiseOff, 102 with 1 SwitchedOff, and 104 the
  // override flags.
  const std::uint32_t flags = kUser | NoiseSwitch | NoiseOff | SourceSwitch | SwitchedOff;
  p.Init("Loose", &owner, kId, "", 1, flags, 0);
  for (int code : {101, 102, 103, 104})
    for (int arg : {0, 1}) p.Broadcast(code, arg);
  EXPECT_EQ(p.GetStateFlags(), flags);
  EXPECT_TRUE(owner.log.empty());
}

TEST(ELDoubleCells, ARebuiltRowShowsTheIconAsBeforeAndTheLabelOrName) {
  RecordingOwner owner;
  ELDouble p;
  p.Init("Ibias", &owner, kId, "A", 2e-3, Initial | Editable | OnOffSwitch, 0);
  p.SetHelpId(41);
  RecordingRow row;
  p.CreateCells(&row);
  EXPECT_EQ(row.GetText(), "Ibias");
  EXPECT_EQ(row.helpId, 41);
  auto* cell = dynamic_cast<ELStringSubItem*>(row.GetSubItem(1));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->Text(), "2.00mA");
  EXPECT_EQ(cell->GetCellFlags() & EdListSubItem::kValueCell, EdListSubItem::kValueCell);
  EXPECT_TRUE(cell->GetFlags() & ELStringView::kEditable);
  EXPECT_EQ(cell->GetSource(), &p);
  ASSERT_EQ(p.GetIconCell(), row.GetSubItem(2));
  EXPECT_EQ(p.GetIconCell()->GetImage(), ELIconImage::SwitchOn);
  EXPECT_TRUE(p.IsVisible());

  p.Broadcast(103, 1);  // shown and clickable
  p.SetLabel("Bias current");
  EXPECT_EQ(row.GetText(), "Bias current");
  p.SetLabel("");
  EXPECT_EQ(row.GetText(), "Ibias");

  // Releasing destroys the icon cell, so its shown and active states move into two flags of the
  // parameter. CreateCells reads them back into the new icon and clears them, which keeps a stale
  // state from reaching a later row.
  p.ReleaseCells();
  EXPECT_EQ(row.CountSubItems(), 0);
  EXPECT_EQ(row.helpId, 0);
  EXPECT_EQ(p.FirstView(), nullptr);
  EXPECT_FALSE(p.IsVisible());
  EXPECT_EQ(p.GetStateFlags() & (IconWasShown | IconWasActive), IconWasShown | IconWasActive);

  p.CreateCells(&row);
  EXPECT_EQ(p.GetIconCell()->IsShown(), 1);
  EXPECT_EQ(p.GetIconCell()->IsActive(), 1);
  EXPECT_EQ(p.GetStateFlags() & (IconWasShown | IconWasActive), 0u);

  // The icon click toggles the switch and redraws the icon (the value cell, shown again, redraws too).
  row.redrawn.clear();
  EXPECT_EQ(p.Notify(2, 2, 0), 1);
  EXPECT_TRUE(p.GetStateFlags() & SwitchedOff);
  EXPECT_EQ(p.GetIconCell()->GetImage(), ELIconImage::SwitchOff);
  EXPECT_NE(std::find(row.redrawn.begin(), row.redrawn.end(), p.GetIconCell()), row.redrawn.end());
  // The row is declared after the parameter and is therefore destroyed first. Releasing the cells
  // here separates the two while both still exist.
  p.ReleaseCells();
}

// A row deleted by the list takes its cells: the parameter forgets the icon and
// the row, so that switching, relabelling and broadcasts touch neither.
TEST(ELDoubleCells, ADeletedRowTakesTheIconAndTheRowWithIt) {
  RecordingOwner owner;
  for (std::uint32_t kind : {OnOffSwitch, SourceSwitch}) {
    ELDouble p;
    p.Init("Ibias", &owner, kId, "A", 2e-3, Initial | Editable | kind, 0);
    EdListRows list;
    EdListRow* row = list.AddRow("", 0);
    p.CreateCells(row);
    ASSERT_NE(p.GetIconCell(), nullptr);
    ASSERT_EQ(p.GetRow(), row);
    // RemoveRow deletes the row and its cells without the parameter having been asked to release
    // them. The null pointers checked next show that the parameter was told of it.
    ASSERT_EQ(list.RemoveRow(row), 1);
    EXPECT_EQ(p.GetIconCell(), nullptr);
    EXPECT_EQ(p.GetRow(), nullptr);
    EXPECT_EQ(p.FirstView(), nullptr);
    EXPECT_FALSE(p.IsVisible());
    // These calls have no expectations of their own. They must simply run without touching the
    // deleted row or icon, which a memory checker shows more reliably than a plain run.
    p.SwitchOnOff(0, 1);
    p.SwitchOnOff(1, 1);
    p.SetLabel("Bias current");
    p.Broadcast(ELBroadcast::SwitchesEnable, 0);
    p.ReleaseCells();
    // The parameter builds cells again in a new row.
    EdListRow* again = list.AddRow("", 0);
    p.CreateCells(again);
    EXPECT_EQ(p.GetRow(), again);
    EXPECT_EQ(p.GetIconCell(), again->GetSubItem(2));
  }
}

TEST(ELDoubleCells, ARowThatOutlivesItsParameterIsDeletedSafely) {
  EdListRows list;
  EdListRow* row = list.AddRow("", 0);
  {
    // The inner block ends the parameter's life while the list still holds the row, the reverse of
    // the test before. The cells left in the row must no longer refer to the parameter when
    // RemoveRow deletes them.
    ELDouble p;
    p.Init("Ibias", nullptr, kId, "A", 2e-3, Initial | OnOffSwitch, 0);
    p.CreateCells(row);
  }
  EXPECT_EQ(list.RemoveRow(row), 1);
}

}  // namespace

namespace {

struct RecordCase {
  const char* name;
  std::uint32_t paramFlags;
  std::uint32_t recordFlags;
  double value;
  std::vector<double> table;
  // Counts only together with kSelected. The first table case gives 4 here without that flag and
  // still gets the first entry, 3; with the flag, 3.9 picks the nearest entry, 4.
  double selected;
  double expectedValue;
  std::uint32_t expectedFlags;  // of FromLibrary, HasChoices, Editable, NotUsed
};

class ELDoubleDesignRecord : public ::testing::TestWithParam<RecordCase> {};

TEST_P(ELDoubleDesignRecord, TakesValueTableOrUnsetState) {
  const RecordCase& c = GetParam();
  ELDouble p;
  p.Init("Fout", nullptr, 1, "Hz", 1, c.paramFlags, 0);
  RecordingView view;
  p.AttachView(&view);
  ELValueRecord r;
  r.flags = c.recordFlags;
  r.value = c.value;
  r.table.Assign(static_cast<int>(c.table.size()), c.table.data());
  r.selected = c.selected;
  p.SetFromParamValue(&r, 1);
  // An unset record still hands over its number: the parameter becomes Not Used but holds 9, not
  // the 1 it was defined with.
  EXPECT_EQ(p.Value(), c.expectedValue);
  EXPECT_EQ(p.GetStateFlags() & (FromLibrary | HasChoices | Editable | NotUsed), c.expectedFlags);
  EXPECT_EQ((view.GetFlags() & ELStringView::kEditable) != 0, (c.expectedFlags & Editable) != 0);
}

constexpr std::uint32_t kHolds = ELValueRecord::kHoldsValue;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Records, ELDoubleDesignRecord, ::testing::Values(
    RecordCase{"PlainValueBecomesEditable", Initial, 0, 7, {}, 0, 7, Editable},
    RecordCase{"HeldValueIsFixed", Initial | Editable, kHolds, 8, {}, 0, 8, FromLibrary},
    RecordCase{"TableFirstEntry", Initial, kHolds | ELValueRecord::kTable, 8, {3, 4}, 4, 3, FromLibrary | HasChoices | Editable},
    RecordCase{"TableSelected", Initial, kHolds | ELValueRecord::kTable | ELValueRecord::kSelected, 8, {3, 4}, 3.9, 4, FromLibrary | HasChoices | Editable},
    RecordCase{"EmptyTableTakesTheValue", Initial, kHolds | ELValueRecord::kTable, 8, {}, 0, 8, FromLibrary},
    RecordCase{"UnsetIsNotUsed", Initial | OmitAllowed, ELValueRecord::kUnset, 9, {}, 0, 9, Editable | NotUsed},
    RecordCase{"SetLeavesNotUsed", Initial | OmitAllowed | NotUsed, 0, 9, {}, 0, 9, Editable}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
