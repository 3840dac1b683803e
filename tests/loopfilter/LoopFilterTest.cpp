// Tests of the loop-filter base: design modes, rows and editability, checks, edits, "&Build", values and
// archive.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "dataflow/EdListRows.h"
#include "design/LoopFilterContext.h"
#include "platform/core/Archive.h"
#include "tests/loopfilter/LoopFilterFakes.h"
#include "tests/loopfilter/TestFilter.h"

namespace {

using ELDoubleFlags::Computed;
using ELDoubleFlags::Editable;

// Each test gets its own world, which supplies the mask-collecting source and the host, and its
// own context. Changes to ctx must come before the filter is built, since the constructor copies
// the starting values from it.
class Base : public ::testing::Test {
 protected:
  FilterWorld world;
  LoopFilterContext ctx;
};

struct ModeCase {
  int contextMode;
  int barred;
  int mode;
  const char* text;
  friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << "context " << c.contextMode; }
};

// WithParamInterface is used because Base is already a ::testing::Test; TestWithParam would add a
// second one.
class StartMode : public Base, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(StartMode, ContextModeGivesTheStartingMode) {
  const ModeCase& c = GetParam();
  ctx.designMode = c.contextMode;
  TestFilter filter(ctx, &world.source, &world.host, 0, 0, 0, c.barred);
  EXPECT_EQ(c.mode, filter.GetDesignMode());
  EXPECT_EQ(c.text, filter.modeChoice.GetText());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Contexts, StartMode, ::testing::Values(
  ModeCase{0, 0, 0, "Phase Margin"},
  ModeCase{1, 0, 1, "Pole / Zero"},
  ModeCase{2, 0, 0, "Phase Margin"},   // Components never starts a new filter
  ModeCase{1, 1, 0, "Phase Margin"}    // barred Pole / Zero falls back
));
// clang-format on

TEST_F(Base, BarredPoleZeroIsNotOfferedAndNeverTaken) {
  TestFilter open(ctx, &world.source, &world.host);
  EXPECT_EQ((std::vector<std::string>{"Phase Margin", "Pole / Zero", "Components"}),
            open.modeChoice.GetOptionTexts());
  TestFilter barred(ctx, &world.source, &world.host, 0, 0, 0, 1);
  EXPECT_EQ((std::vector<std::string>{"Phase Margin", "Components"}), barred.modeChoice.GetOptionTexts());
  // The call still reports 1, but the filter lands in Phase Margin; the return value does not tell
  // that the requested mode was replaced.
  EXPECT_EQ(1, barred.SetDesignMode(LoopFilter::kPoleZero));
  EXPECT_EQ(LoopFilter::kPhaseMargin, barred.GetDesignMode());
  EXPECT_EQ("Phase Margin", barred.modeChoice.GetText());
  // The choice list behaves differently from SetDesignMode: a text it does not offer is turned
  // down with 0 and there is no fallback. An offered text changes the filter's mode at once.
  EXPECT_EQ(0, barred.modeChoice.SelectByText("Pole / Zero", 1));
  EXPECT_EQ(1, barred.modeChoice.SelectByText("Components", 1));
  EXPECT_EQ(LoopFilter::kComponents, barred.GetDesignMode());
}

TEST_F(Base, ConstructionTakesTheContextValuesAndFlags) {
  ctx.loopBandwidth = 2500;
  ctx.phaseMargin = 50;
  ctx.zero = 111;
  ctx.pole = 2222;
  ctx.pole2 = 33333;
  ctx.pole3 = 444444;
  ctx.q = 0.9;
  TestFilter f(ctx, &world.source, &world.host);
  EXPECT_EQ(2500, f.loopBandwidth.Value());
  EXPECT_EQ(50, f.phaseMargin.Value());
  EXPECT_EQ(111, f.zero.Value());
  EXPECT_EQ(2222, f.pole.Value());
  EXPECT_EQ(33333, f.pole2.Value());
  EXPECT_EQ(444444, f.pole3.Value());
  EXPECT_EQ(0.9, f.q.Value());
  EXPECT_EQ("Hz", f.loopBandwidth.GetUnits());
  EXPECT_EQ("deg", f.phaseMargin.GetUnits());
  EXPECT_EQ(20182, f.loopBandwidth.GetHelpId());
  EXPECT_EQ(0u, f.zero.GetStateFlags() & Computed);
  // Pole 2, pole 3 and Q start out marked as computed while the zero does not, although all four
  // take their values from the context in the same way.
  EXPECT_NE(0u, f.pole2.GetStateFlags() & Computed);
  EXPECT_NE(0u, f.pole3.GetStateFlags() & Computed);
  EXPECT_NE(0u, f.q.GetStateFlags() & Computed);
  EXPECT_EQ(1, f.IsDesignDriven());
}

struct EditCase {
  int mode;
  int editable[7];  // bandwidth, phase margin, zero, pole, pole 2, pole 3, Q
  friend void PrintTo(const EditCase& c, std::ostream* os) { *os << "mode " << c.mode; }
};

class Editability : public Base, public ::testing::WithParamInterface<EditCase> {};

TEST_P(Editability, FollowsTheModeTable) {
  const EditCase& c = GetParam();
  TestFilter f(ctx, &world.source, &world.host, 1, 1, 1);
  EdListRows list;
  f.AddParameterRows(&list, 0);
  f.SetDesignMode(c.mode);
  ELDouble* params[7] = {&f.loopBandwidth, &f.phaseMargin, &f.zero, &f.pole, &f.pole2, &f.pole3, &f.q};
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(c.editable[i] != 0, (params[i]->GetStateFlags() & Editable) != 0) << "parameter " << i;
  // In Phase Margin mode pole 2 is computed and yet editable: the user may replace the computed
  // value. In the other modes the mark is gone.
  EXPECT_EQ(c.mode == 0, (f.pole2.GetStateFlags() & Computed) != 0);
  for (int i = 0; i <= 6; ++i) EXPECT_TRUE(f.Row(i)->IsListed()) << "row " << i;
  EXPECT_FALSE(f.Row(7)->IsListed());
  ASSERT_NE(nullptr, f.QRow());
  EXPECT_TRUE(f.QRow()->IsListed());
  EXPECT_EQ(f.Row(5)->id, list.GetParentId(f.QRow()->id));
  EXPECT_EQ("Pole 2 Loc.", f.Row(5)->GetText());
  // The list is declared after the filter and so is destroyed first; the rows are taken out while
  // it still exists.
  f.RemoveParameterRows();
  EXPECT_EQ(0, list.CountRows());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Modes, Editability, ::testing::Values(
  EditCase{0, {1, 1, 0, 0, 1, 1, 1}},
  EditCase{1, {1, 0, 1, 1, 1, 1, 1}},
  EditCase{2, {0, 0, 0, 0, 0, 0, 0}}
));
// clang-format on

TEST_F(Base, WithoutPole2RowsFiveAndSixAndTheQRowStayHidden) {
  for (int mode = 0; mode <= 2; ++mode) {
    // Pole 3 and Q are present here and only pole 2 is missing, so its absence alone hides their
    // rows too.
    TestFilter f(ctx, &world.source, &world.host, 0, 1, 1);
    EdListRows list;
    f.AddParameterRows(&list, 0);
    f.SetDesignMode(mode);
    EXPECT_FALSE(f.Row(5)->IsListed());
    EXPECT_FALSE(f.Row(6)->IsListed());
    EXPECT_FALSE(f.QRow()->IsListed());
    EXPECT_TRUE(f.Row(4)->IsListed());
    f.RemoveParameterRows();
  }
}

// A null message marks a value that must be accepted. The limits themselves are refused: 90 deg
// fails and 89.9 passes, Q 0.5 fails and 0.51 passes.
struct CheckCase {
  int mode;
  int id;  // the parameter set
  double value;
  int result;  // of ValidateParameters(id)
  const char* message;
  friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << "mode " << c.mode << " id " << c.id; }
};

class Checks : public Base, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(Checks, RefuseTheEditedParameterOnly) {
  const CheckCase& c = GetParam();
  TestFilter f(ctx, &world.source, &world.host, 1);
  f.SetDesignMode(c.mode);
  // Indexed by parameter id: 2 to 6 and 9 are used, and a case with another id would dereference
  // null below.
  ELDouble* byId[10] = {nullptr, nullptr,  &f.loopBandwidth, &f.phaseMargin, &f.zero,
                        &f.pole, &f.pole2, nullptr,          nullptr,        &f.q};
  byId[c.id]->SetValue(c.value, 0);
  EXPECT_EQ(c.result, f.ValidateParameters(c.id));
  if (c.message) {
    EXPECT_NE(std::string::npos, world.Log().find(std::string("Error 503: Loop Filter - ") + c.message));
  }
  EXPECT_EQ(c.result, f.CheckUpdate(c.id));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Checks, ::testing::Values(
  CheckCase{0, 3, 90, 0, "Phase Margin must be between 0 and 90 deg"},
  CheckCase{0, 3, 0, 0, "Phase Margin must be between 0 and 90 deg"},
  CheckCase{0, 3, 89.9, 1, nullptr},
  CheckCase{1, 3, 95, 1, nullptr},          // not checked in Pole / Zero
  CheckCase{1, 4, 0, 0, "Location of Zero must be > 0"},
  CheckCase{1, 5, -1, 0, "Location of Pole must be > 0"},
  CheckCase{1, 6, 0, 0, "Location of Pole must be > 0"},
  CheckCase{0, 4, 0, 1, nullptr},           // zero only checked in Pole / Zero
  CheckCase{2, 2, 0, 0, "Loop Bandwidth must be > 0"},
  CheckCase{2, 9, 0.5, 0, "Pole Q must be > 0.5"},
  CheckCase{2, 9, 0.51, 1, nullptr}
));
// clang-format on

TEST_F(Base, ValidatingEverythingLogsEachFailureAndStillPasses) {
  TestFilter f(ctx, &world.source, &world.host);
  f.phaseMargin.SetValue(90, 0);
  f.loopBandwidth.SetValue(-1, 0);
  f.q.SetValue(0.2, 0);
  // With -1 the parameters are checked together and the result is 1 in spite of three failures, so
  // a caller learns of them from the log and not from the return value. With a single id a failure
  // gives 0.
  EXPECT_EQ(1, f.ValidateParameters(-1));
  const std::string log = world.Log();
  EXPECT_NE(std::string::npos, log.find("Phase Margin must be between 0 and 90 deg"));
  EXPECT_NE(std::string::npos, log.find("Loop Bandwidth must be > 0"));
  EXPECT_NE(std::string::npos, log.find("Pole Q must be > 0.5"));
}

TEST_F(Base, EditsSignalTheirMasks) {
  TestFilter f(ctx, &world.source, &world.host);
  EXPECT_EQ(1, f.CheckUpdate(2));
  EXPECT_EQ(2u, world.source.GetInputMask());
  // Signals add up in the mask, as the 4 | 8 of the Build test shows, so it is cleared before the
  // next edit is looked at.
  world.source.ClearMask();
  EXPECT_EQ(1, f.modeChoice.SelectByText("Components", 1));
  EXPECT_EQ(4u, world.source.GetInputMask());
  EXPECT_EQ(LoopFilter::kComponents, f.GetDesignMode());
  world.source.ClearMask();
  EXPECT_EQ(0, f.CheckUpdate(10));
  EXPECT_EQ(0, f.CheckUpdate(0));
  EXPECT_EQ(0u, world.source.GetInputMask());
}

TEST_F(Base, BuildSwitchesToComponentsAndSnapsOnce) {
  TestFilter f(ctx, &world.source, &world.host);
  f.Build();
  EXPECT_EQ(LoopFilter::kComponents, f.GetDesignMode());
  EXPECT_EQ("Components", f.modeChoice.GetText());
  EXPECT_EQ(std::vector<int>{1050}, f.snapped);
  EXPECT_EQ(4u | 8u, world.source.GetInputMask());
  world.source.ClearMask();
  // Already in Components mode, the second Build does nothing: no further snap is recorded and the
  // mask stays 0.
  f.Build();
  EXPECT_EQ(std::vector<int>{1050}, f.snapped);
  EXPECT_EQ(0u, world.source.GetInputMask());
}

TEST_F(Base, PhaseMarginModeDropsTheUserOverrideOfPole2) {
  TestFilter f(ctx, &world.source, &world.host, 1);
  f.SetDesignMode(LoopFilter::kPoleZero);
  EXPECT_EQ(0u, f.pole2.GetStateFlags() & Computed);
  // The override is put in place by hand while in Pole / Zero mode. Returning to Phase Margin has
  // to remove it, or the user's mark would outlive the mode it was made in.
  f.pole2.MarkUserOverride();
  f.pole2.SetComputedMark(1);
  f.SetDesignMode(LoopFilter::kPhaseMargin);
  EXPECT_EQ(0u, f.pole2.GetStateFlags() & ELDoubleFlags::UserOverride);
}

TEST_F(Base, FillContextWritesThePolesTheFilterHas) {
  TestFilter f(ctx, &world.source, &world.host, 1, 0, 0);
  f.loopBandwidth.SetValue(5000, 0);
  f.pole2.SetValue(77777, 0);
  f.pole3.SetValue(1, 0);
  f.q.SetValue(3, 0);
  f.SetDesignMode(1);
  LoopFilterContext out;
  // These presets play the part of what a caller had before. The filter has neither pole 3 nor Q,
  // so 123 and 4 must survive, while the presence flags are written even for absent ones: qPresent
  // goes from 1 to 0.
  out.pole3 = 123;
  out.q = 4;
  out.qPresent = 1;
  f.FillLoopFilterContext(out);
  EXPECT_EQ(5000, out.loopBandwidth);
  EXPECT_EQ(1, out.designMode);
  EXPECT_EQ(77777, out.pole2);
  EXPECT_EQ(123, out.pole3);  // no pole 3: the value stays
  EXPECT_EQ(4, out.q);
  EXPECT_EQ(1, out.pole2Present);
  EXPECT_EQ(0, out.pole3Present);
  EXPECT_EQ(0, out.qPresent);
}

TEST_F(Base, PoleAssignmentsBindAndRenameTheirPoles) {
  TestFilter f(ctx, &world.source, &world.host, 1);
  // Before ApplyPoleAssignments nothing is bound, and the assignment answers 1.0.
  EXPECT_EQ(1.0, f.Assignment(0).GetFrequency());
  f.Assign(2, {{"Pole (R3C3)", "Post Filter", 1}, {"Pole (R1C1)", "Pre Filter", 2}});
  f.ApplyPoleAssignments();
  EXPECT_EQ(&f.pole, f.Assignment(0).bound);
  EXPECT_EQ("Pole (R3C3)", f.pole.GetName());
  EXPECT_EQ("Pole (R1C1)", f.pole2.GetName());
  EXPECT_EQ(f.pole2.Value(), f.Assignment(1).GetFrequency());
  // A bound assignment works in both directions: a frequency set through it becomes the new value
  // of pole 2. The cast is needed because Assignment returns a const reference.
  const_cast<PoleAssignment&>(f.Assignment(1)).SetFrequency(12345);
  EXPECT_EQ(12345, f.pole2.Value());
}

// The result is the resistance whose thermal noise 4kTR equals the in-band noise referred to the
// tuning voltage, here about 1208 ohm. The bandwidth goes into ctx first because the filter copies
// it when built.
TEST_F(Base, NoiseLimitedResistanceMatchesTheInBandNoise) {
  world.host.inBand = -90;
  world.host.kv = 10e6;
  ctx.loopBandwidth = 1000;
  TestFilter f(ctx, &world.source, &world.host);
  // (sqrt(2) 10^-4.5 1000 / 1e7)^2 = 2e-17 V^2/Hz, over 4kT = 1.656e-20.
  EXPECT_NEAR(2e-17 / 1.656e-20, f.GetNoiseLimitedResistance(), 1e-9);
}

TEST_F(Base, TheBaseAnswersForAFilterWithoutBoard) {
  TestFilter f(ctx, &world.source, &world.host);
  std::string text;
  EXPECT_EQ(0, f.GetEvalBoardNetlist(text));
  EXPECT_EQ("Eval boards not available for this filter", text);
  double q = 0;
  // The argument selects the answer as well as receiving Q: with a pointer the ratio is 3.3 and Q
  // 1.6, with null the ratio is 10.
  EXPECT_EQ(3.3, f.GetPoleRatios(&q));
  EXPECT_EQ(1.6, q);
  EXPECT_EQ(10.0, f.GetPoleRatios(nullptr));
  EXPECT_EQ(nullptr, f.GetOpAmp());
}

// --- Archive ---

std::vector<std::uint8_t> Stored(LoopFilter& f) {
  platform::Archive ar = platform::Archive::ForStoring();
  f.Serialize(ar);
  return ar.Bytes();
}

TEST_F(Base, StoredFieldsComeInTheirOrder) {
  TestFilter f(ctx, &world.source, &world.host, 1, 0, 1);
  f.SetDesignMode(1);
  // The values 1 to 7 are given in the order of storage, so the loop below can check place and
  // value together. The zero comes after pole 2, and pole 3 and Q stand at the end.
  f.loopBandwidth.SetValue(1, 0);
  f.phaseMargin.SetValue(2, 0);
  f.pole.SetValue(3, 0);
  f.pole2.SetValue(4, 0);
  f.zero.SetValue(5, 0);
  f.pole3.SetValue(6, 0);
  f.q.SetValue(7, 0);
  platform::Archive in = platform::Archive::FromBytes(Stored(f));
  EXPECT_EQ(3, in.ReadInt16());
  EXPECT_EQ(1, in.ReadInt32());  // pole 2 present
  EXPECT_EQ(1, in.ReadInt32());  // design mode
  EXPECT_EQ(1, in.ReadInt32());  // Q present
  // The flag does not shorten the record: pole 3 is stored below with its value 6 even though it
  // is absent.
  EXPECT_EQ(0, in.ReadInt32());  // pole 3 present
  ELModel choice;
  choice.Serialize(in);
  EXPECT_EQ("Pole / Zero", choice.GetText());
  const char* names[] = {"Loop Bandwidth", "Phase Margin", "Pole Loc.", "Pole 2 Loc.",
                         "Zero Loc.",      "Pole 3 Loc.",  "Q"};
  for (int i = 0; i < 7; ++i) {
    ELDouble p;
    p.Serialize(in);
    EXPECT_EQ(names[i], p.GetName());
    EXPECT_EQ(i + 1, p.Value());
  }
  EXPECT_TRUE(in.AtEnd());
}

TEST_F(Base, Version2HasNoQAndPole3) {
  TestFilter source(ctx, &world.source, &world.host, 1, 1, 1);
  source.loopBandwidth.SetValue(4321, 0);
  platform::Archive v2 = platform::Archive::ForStoring();
  // A version 2 record built by hand: after the version come pole 2 present and the design mode,
  // with no flags for Q and pole 3.
  v2.WriteInt16(2);
  v2.WriteInt32(1);
  v2.WriteInt32(2);
  // The source is still in Phase Margin mode, so the stored choice text disagrees with the stored
  // mode 2. The reader goes by the number.
  source.modeChoice.Serialize(v2);
  for (ELDouble* p : {&source.loopBandwidth, &source.phaseMargin, &source.pole, &source.pole2, &source.zero})
    p->Serialize(v2);

  TestFilter f(ctx, &world.source, &world.host, 0, 1, 1);
  f.pole3.SetValue(99, 0);
  f.q.SetValue(0.8, 0);
  platform::Archive in = platform::Archive::FromBytes(v2.Bytes());
  f.Serialize(in);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(4321, f.loopBandwidth.Value());
  EXPECT_EQ(2, f.GetDesignMode());
  EXPECT_EQ(99, f.pole3.Value());
  EXPECT_EQ(0.8, f.q.Value());
}

TEST_F(Base, NewerOrTruncatedRecordsAreRefusedAndChangeNothing) {
  TestFilter written(ctx, &world.source, &world.host, 1);
  written.loopBandwidth.SetValue(7777, 0);
  written.SetDesignMode(2);
  std::vector<std::uint8_t> bytes = Stored(written);

  std::vector<std::uint8_t> newer = bytes;
  newer[0] = 4;
  TestFilter f(ctx, &world.source, &world.host);
  platform::Archive in = platform::Archive::FromBytes(newer);
  try {
    f.Serialize(in);
    FAIL() << "a newer record was read";
  } catch (const platform::ArchiveError& e) {
    EXPECT_NE(std::string::npos, e.Message().find("written by a newer version"));
  }
  // Cuts inside the second field, in the middle and one byte before the end. The last one shows
  // that the record is read completely before the checked fields are assigned.
  for (std::size_t cut : {std::size_t{3}, bytes.size() / 2, bytes.size() - 1}) {
    std::vector<std::uint8_t> shortBytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    platform::Archive truncated = platform::Archive::FromBytes(shortBytes);
    EXPECT_THROW(f.Serialize(truncated), platform::ArchiveError) << cut;
    EXPECT_EQ(1000, f.loopBandwidth.Value()) << cut;
    EXPECT_EQ(0, f.GetDesignMode()) << cut;
    EXPECT_EQ("Phase Margin", f.modeChoice.GetText()) << cut;
  }
  platform::Archive whole = platform::Archive::FromBytes(bytes);
  f.Serialize(whole);
  EXPECT_EQ(7777, f.loopBandwidth.Value());
  EXPECT_EQ(2, f.GetDesignMode());
}

}  // namespace
