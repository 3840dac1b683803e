// Tests of the op-amp model: noise with corners, model choice and records, checks, rows, archive and rails.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "dataflow/EdListRows.h"
#include "design/OpAmpData.h"
#include "design/PLLContext.h"
#include "foundation/Exceptions.h"
#include "loopfilter/YAOpAmp.h"
#include "models/IntegrationContext.h"
#include "platform/core/Archive.h"
#include "tests/loopfilter/LoopFilterFakes.h"

namespace {

// Drives a YAOpAmp inside a fake filter world: a test picks a model or sets parameters, then reads
// back noise, log messages, list rows, archived state or the clamp state. gtest builds a new
// fixture for each test, so a test starts from an ideal op amp with rails at 15 V and -15 V. The
// parameterized fixtures derive from this one and take their cases from the tables below them. The
// later tests follow the output through a time simulation, where it is linear, held at a rail, or
// asks for a shorter step.
class OpAmp : public ::testing::Test {
 protected:
  // The 8 is the input mask that a model change leaves on the world's source; the selection tests
  // below read it back.
  void SetUp() override { amp.SetSource(&world.source, 8); }
  // A custom op amp with round values.
  void MakeCustom() {
    // A failed ASSERT returns from this helper alone, so the calling test would run on without the
    // values set below.
    ASSERT_EQ(1, amp.choice.SelectByText("custom", 1));
    // Squared, this gives the 9e-18 that the noise tests expect, and the current noise gives
    // 4e-24.
    amp.voltageNoise.SetValue(3e-9, 0);
    amp.currentNoise.SetValue(2e-12, 0);
  }
  // Declared before amp, which takes the host's address: members are destroyed in reverse order,
  // so the world outlives the op amp.
  FilterWorld world;
  YAOpAmp amp{&world.host};
};

TEST_F(OpAmp, StartsIdealWithTheLibraryModelsOffered) {
  EXPECT_EQ(YAOpAmp::kIdeal, amp.GetKind());
  EXPECT_EQ("ideal", amp.GetModelName());
  EXPECT_EQ((std::vector<std::string>{"ideal", "custom", "LIB1", "LIB2"}), amp.choice.GetOptionTexts());
  EXPECT_EQ(0.0, amp.GetVoltageNoise2(1000));
  EXPECT_EQ(0.0, amp.GetCurrentNoise2(1000));
  EXPECT_EQ(1.0, amp.GetGain());
  EXPECT_EQ(15, amp.vMax.Value());
  EXPECT_EQ(-15, amp.vMin.Value());
}

// The factor is 1 + corner / f: a corner of 1000 gives 1 + 10 = 11 at 100 Hz and 1.001 at 1 MHz,
// and a corner of 0 leaves the noise white.
struct NoiseCase {
  double corner;
  double f;
  double factor;  // of the white density squared
  friend void PrintTo(const NoiseCase& c, std::ostream* os) { *os << "corner " << c.corner << " at " << c.f; }
};

class NoiseCorner : public OpAmp, public ::testing::WithParamInterface<NoiseCase> {};

TEST_P(NoiseCorner, RaisesThePowerBelowTheCorner) {
  const NoiseCase& c = GetParam();
  MakeCustom();
  amp.voltageCorner.SetValue(c.corner, 0);
  amp.currentCorner.SetValue(c.corner, 0);
  // The densities are tiny, so the tolerances must be too: about twelve orders of magnitude below
  // the white values.
  EXPECT_NEAR(9e-18 * c.factor, amp.GetVoltageNoise2(c.f), 1e-30);
  EXPECT_NEAR(4e-24 * c.factor, amp.GetCurrentNoise2(c.f), 1e-36);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, NoiseCorner, ::testing::Values(
  NoiseCase{0, 1000, 1},        // white
  NoiseCase{0, 1, 1},
  NoiseCase{1000, 1000, 2},     // a corner at 1 kHz doubles the power there
  NoiseCase{1000, 100, 11},
  NoiseCase{1000, 1e6, 1.001}
));
// clang-format on

TEST_F(OpAmp, CustomEditsSurviveALibraryModel) {
  MakeCustom();
  EXPECT_EQ(YAOpAmp::kCustom, amp.GetKind());
  // Edited after custom was chosen, so its return at the end shows that later edits are kept as
  // well, although LIB1 puts 3e-9 in the same field meanwhile.
  amp.offsetCurrent.SetValue(7e-9, 0);
  ASSERT_EQ(1, amp.choice.SelectByText("LIB1", 1));
  EXPECT_EQ(YAOpAmp::kLibrary, amp.GetKind());
  EXPECT_EQ(4e-9, amp.voltageNoise.Value());
  EXPECT_EQ(3e-9, amp.offsetCurrent.Value());
  EXPECT_EQ("library notes", amp.GetNotes());
  ASSERT_EQ(1, amp.choice.SelectByText("custom", 1));
  EXPECT_EQ(3e-9, amp.voltageNoise.Value());
  EXPECT_EQ(2e-12, amp.currentNoise.Value());
  EXPECT_EQ(7e-9, amp.offsetCurrent.Value());
  EXPECT_EQ(8u, world.source.GetInputMask());
}

TEST_F(OpAmp, AModelThatCannotBeReadIsRefused) {
  MakeCustom();
  // Cleared after MakeCustom, so that the zero mask at the end speaks for the refused selection
  // alone.
  world.source.ClearMask();
  EXPECT_EQ(0, amp.choice.SelectByText("LIB2", 1));
  EXPECT_EQ("custom", amp.GetModelName());
  EXPECT_EQ(YAOpAmp::kCustom, amp.GetKind());
  EXPECT_EQ(3e-9, amp.voltageNoise.Value());
  EXPECT_EQ(0u, world.source.GetInputMask());
}

struct CheckCase {
  int id;
  double value;
  int result;
  const char* message;
  friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << "id " << c.id; }
};

class OpAmpChecks : public OpAmp, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(OpAmpChecks, ReportWithTheOpAmpCode) {
  const CheckCase& c = GetParam();
  // Listed in the order of the ids from 102 to 111, so id 107 picks index 5, vMax. A case with an
  // id outside that range would read past the array.
  ELDouble* byId[] = {&amp.voltageNoise,  &amp.currentNoise, &amp.offsetVoltage, &amp.offsetCurrent,
                      &amp.biasCurrent,   &amp.vMax,         &amp.vMin,          &amp.voltageCorner,
                      &amp.currentCorner, &amp.gain};
  byId[c.id - 102]->SetValue(c.value, 0);
  // Validate and CheckUpdate must agree on the result for the id whose value was just set.
  EXPECT_EQ(c.result, amp.Validate(c.id));
  EXPECT_EQ(c.result, amp.CheckUpdate(c.id));
  EXPECT_NE(std::string::npos, world.Log().find(std::string("Error 501: Op Amp - ") + c.message));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, OpAmpChecks, ::testing::Values(
  CheckCase{111, 0, 0, "Diff Amp Voltage gain Av be > 0"},
  CheckCase{102, -1e-9, 0, "Voltage Noise must be >= 0"},
  CheckCase{103, -1e-12, 0, "Current Noise must be >= 0"},
  CheckCase{109, -1, 0, "Voltage Noise Corner Frequency must be >= 0"},
  CheckCase{110, -1, 0, "Current Noise Corner Frequency must be >= 0"},
  CheckCase{108, 20, 0, "V Max must be > V Min"},   // an edit of a rail that crosses them
  CheckCase{107, -20, 0, "V Max must be > V Min"},
  CheckCase{107, -15, 0, "V Max must be > V Min"}    // equal rails leave no range either
));
// clang-format on

TEST_F(OpAmp, CrossedRailsHoldUpNoOtherEdit) {
  // Puts the lower rail at 20, above the upper one at 15. The message is logged, but only a check
  // of a rail's own id, 107 or 108, fails for it; the general check with -1 and the one for the
  // offset voltage, 104, still pass.
  amp.vMin.SetValue(20, 0);
  EXPECT_EQ(1, amp.Validate(-1));
  EXPECT_EQ(1, amp.CheckUpdate(104));
  EXPECT_NE(std::string::npos, world.Log().find("Error 501: Op Amp - V Max must be > V Min"));
}

TEST_F(OpAmp, IdsOutsideItsOwnAreRefused) {
  // The op amp's parameter ids end at 111, so 112 is just past them, while 104 lies inside and
  // holds an acceptable value.
  EXPECT_EQ(0, amp.CheckUpdate(100));
  EXPECT_EQ(0, amp.CheckUpdate(112));
  EXPECT_EQ(1, amp.CheckUpdate(104));
}

TEST_F(OpAmp, RowsOfAModelAndOfTheDifferenceAmplifier) {
  EdListRows list;
  EdListRow* parent = list.AddRow("", 0);
  amp.AttachRows(&list, parent);
  auto texts = [&] {
    std::vector<std::string> out;
    // A row that is not listed shows as a dash, so that its place among the children can still be
    // checked.
    for (EdListRow* r : list.GetChildren(parent->id)) out.push_back(r->IsListed() ? r->GetText() : "-");
    return out;
  };
  EXPECT_EQ("Op Amp", parent->GetText());
  EXPECT_EQ((std::vector<std::string>{"Voltage Noise", "Current Noise", "Offset Voltage", "Offset Current",
                                      "Bias Current", "V Max", "V Min"}),
            texts());
  // The parent is taken off the count. Nine rows remain against seven direct children, so two lie
  // deeper in the tree.
  EXPECT_EQ(9, list.CountRows() - 1);
  // The preset keeps seven children: Av stands where Offset Voltage was, Bias Current goes, the
  // rails move up one place and the last row is unlisted.
  amp.SetDiffAmpPreset();
  EXPECT_EQ("Diff Amp", amp.GetModelName());
  EXPECT_FALSE(amp.choice.IsEditable());
  EXPECT_EQ((std::vector<std::string>{"Voltage Noise", "Current Noise", "Av", "Offset Current", "V Max",
                                      "V Min", "-"}),
            texts());
  amp.DetachRows();
  EXPECT_EQ(1, list.CountRows());
}

TEST_F(OpAmp, ItsNoiseSwitchSilencesBothDensities) {
  EdListRows list;
  EdListRow* parent = list.AddRow("", 0);
  MakeCustom();
  amp.AttachRows(&list, parent);
  EXPECT_EQ(0, amp.Notify(YAOpAmp::kIdChoice, 2, 0));  // switched off
  EXPECT_EQ(0.0, amp.GetVoltageNoise2(1000));
  EXPECT_EQ(0.0, amp.GetCurrentNoise2(1000));
  // The densities come back as they were, so switching the noise off must leave the parameters
  // themselves unchanged.
  amp.Notify(YAOpAmp::kIdChoice, 1, 0);
  EXPECT_NEAR(9e-18, amp.GetVoltageNoise2(1000), 1e-30);
  EXPECT_NEAR(4e-24, amp.GetCurrentNoise2(1000), 1e-36);
  // The list is a local and is destroyed before the fixture's op amp, so the rows are detached
  // while it still exists.
  amp.DetachRows();
}

TEST_F(OpAmp, ABroadcastThatChangesNothingLeavesTheMessagesAlone) {
  // The marker line and the flag are set first, so a broadcast that cleared the log or left the
  // flag changed would be caught.
  world.log.WriteLine("earlier message");
  world.doc.GetRecalcManager()->autoRecalc = 1;
  amp.Broadcast(ELBroadcast::SwitchIcons, 1);
  EXPECT_EQ(1, world.doc.GetRecalcManager()->autoRecalc);
  EXPECT_NE(std::string::npos, world.Log().find("earlier message"));
}

TEST_F(OpAmp, DesignRecordInAndOut) {
  PLLContext ctx;
  ctx.opAmpKind = YAOpAmp::kLibrary;
  ctx.opAmpModelName = "LIB1";
  // Differs from the 4e-9 that choosing LIB1 by hand gives, so the check below shows that the
  // values in the design record win over the library's.
  ctx.GetOrCreateLibraryOpAmpData()->VNoise.SetValue(6e-9);
  ctx.opAmpPositiveRail = 12;
  ctx.opAmpNegativeRail = 0;
  amp.ApplyContext(ctx);
  EXPECT_EQ(YAOpAmp::kLibrary, amp.GetKind());
  EXPECT_EQ("LIB1", amp.GetModelName());
  EXPECT_EQ(6e-9, amp.voltageNoise.Value());
  EXPECT_EQ(12, amp.vMax.Value());
  EXPECT_EQ(0, amp.vMin.Value());

  MakeCustom();
  amp.vMax.SetValue(9, 0);
  PLLContext out;
  amp.WriteContext(out);
  EXPECT_EQ(YAOpAmp::kCustom, out.opAmpKind);
  EXPECT_EQ("custom", out.opAmpModelName);
  // Stops the test on null, because the next line reads through the pointer.
  ASSERT_NE(nullptr, out.opAmpCustomData);
  EXPECT_EQ(3e-9, out.opAmpCustomData->VNoise.value);
  EXPECT_EQ(9, out.opAmpPositiveRail);
}

// --- Archive ---

TEST_F(OpAmp, OlderRecordsLackCornersGainAndNotes) {
  MakeCustom();
  // The corner of 500 and the gain of 3 must survive both loads, since neither record version
  // carries them; the source's own corner of 1 is never written.
  amp.voltageCorner.SetValue(500, 0);
  amp.gain.SetValue(3, 0);
  YAOpAmp source(&world.host);
  ASSERT_EQ(1, source.choice.SelectByText("custom", 1));
  source.voltageNoise.SetValue(8e-9, 0);
  source.voltageCorner.SetValue(1, 0);
  for (int version : {1, 2}) {
    platform::Archive ar = platform::Archive::ForStoring();
    ar.WriteInt16(static_cast<std::int16_t>(version));
    ar.WriteInt32(YAOpAmp::kCustom);
    if (version >= 2) ar.WriteString("older notes");
    source.choice.Serialize(ar);
    // Written by hand in the order in which the reader takes them. Version 2 differs from version
    // 1 only by the notes ahead of the choice.
    for (ELDouble* p : {&source.voltageNoise, &source.currentNoise, &source.offsetVoltage,
                        &source.offsetCurrent, &source.biasCurrent, &source.vMax, &source.vMin})
      p->Serialize(ar);
    platform::Archive in = platform::Archive::FromBytes(ar.Bytes());
    amp.Serialize(in);
    // Shows that the reader took exactly the fields of that version, with none left over.
    EXPECT_TRUE(in.AtEnd()) << version;
    EXPECT_EQ(8e-9, amp.voltageNoise.Value()) << version;
    EXPECT_EQ(500, amp.voltageCorner.Value()) << version;
    EXPECT_EQ(3, amp.gain.Value()) << version;
    EXPECT_EQ(version >= 2 ? "older notes" : "", amp.GetNotes()) << version;
  }
}

TEST_F(OpAmp, NewerOrTruncatedRecordsChangeNothing) {
  YAOpAmp written(&world.host);
  ASSERT_EQ(1, written.choice.SelectByText("LIB1", 1));
  platform::Archive ar = platform::Archive::ForStoring();
  written.Serialize(ar);
  std::vector<std::uint8_t> bytes = ar.Bytes();
  // The version number stands at the front of the record, so changing this byte to 4 makes a
  // record newer than the reader knows.
  EXPECT_EQ(3, bytes[0]);
  bytes[0] = 4;
  platform::Archive newer = platform::Archive::FromBytes(bytes);
  EXPECT_THROW(amp.Serialize(newer), platform::ArchiveError);
  // The version is put back so that only the missing bytes can cause the second refusal. The cut
  // is at the end, so the failure comes after earlier fields could be read, and none of them may
  // reach the op amp.
  bytes[0] = 3;
  bytes.resize(bytes.size() - 3);
  platform::Archive truncated = platform::Archive::FromBytes(bytes);
  EXPECT_THROW(amp.Serialize(truncated), platform::ArchiveError);
  EXPECT_EQ(YAOpAmp::kIdeal, amp.GetKind());
  EXPECT_EQ("ideal", amp.GetModelName());
  EXPECT_EQ(0.0, amp.voltageNoise.Value());
}

// --- Rails in the time simulation ---

TEST_F(OpAmp, StartsHeldWhenTheVoltageLiesBeyondARail) {
  EXPECT_EQ(1, amp.InitOutput(20));
  EXPECT_EQ(YAOpAmp::kAtUpperRail, amp.GetClampState());
  EXPECT_EQ(15, amp.GetClampedOutput());
  EXPECT_EQ(1, amp.InitOutput(-16));
  EXPECT_EQ(YAOpAmp::kAtLowerRail, amp.GetClampState());
  // A voltage exactly on the rail counts as linear, and the clamped output then reads 0 and not
  // the rail.
  EXPECT_EQ(1, amp.InitOutput(15));
  EXPECT_EQ(YAOpAmp::kLinear, amp.GetClampState());
  EXPECT_EQ(0.0, amp.GetClampedOutput());
}

// A run of the owning filter cannot start where the output cannot go; the rails themselves it can reach.
TEST_F(OpAmp, StartOfARunBeyondARailIsARecalculationError) {
  // Returns the error's message, or "started" when nothing is thrown, so that both outcomes
  // compare as text.
  auto detail = [&](double v) {
    try {
      amp.StartOutput(v);
    } catch (const XRecalc& e) {
      EXPECT_EQ(2001, e.code);
      return e.message;
    }
    return std::string("started");
  };
  EXPECT_EQ("   20.000000 Volts is out of OpAmp Range", detail(20));
  // One microvolt beyond the rail is already refused, so the start has no tolerance. The number is
  // padded to 12 characters with six decimals.
  EXPECT_EQ("  -15.000001 Volts is out of OpAmp Range", detail(-15.000001));
  EXPECT_EQ("started", detail(15));
  EXPECT_EQ(YAOpAmp::kLinear, amp.GetClampState());
  EXPECT_EQ("started", detail(-15));
}

// From 14 to 16 the estimate is half the step, 0.5 us. With 0 or 2 earlier rejections it stays,
// with 3 it becomes 0.425 us, and with 1 or 21 it is halved to 0.25 us.
struct LinearCase {
  double last, x;
  int rejections;
  int result, state;
  double retry;  // of a 1 us step; 0 when none is asked
  friend void PrintTo(const LinearCase& c, std::ostream* os) { *os << c.last << " -> " << c.x; }
};

class LinearOutput : public OpAmp, public ::testing::WithParamInterface<LinearCase> {};

TEST_P(LinearOutput, AcceptsClampsOrShortensTheStep) {
  const LinearCase& c = GetParam();
  amp.InitOutput(0);
  // Sets the last output without touching the clamp state, so the case 16 to 16 can begin beyond
  // the rail and still be linear.
  amp.SetLastOutput(c.last);
  IntegrationContext context;
  context.stepLength = 1e-6;
  context.consecutiveRejections = c.rejections;
  EXPECT_EQ(c.result, amp.CheckLinear(c.x, &context));
  EXPECT_EQ(c.state, amp.GetClampState());
  EXPECT_EQ(c.retry > 0 ? 1 : 0, context.stepRejected);
  if (c.retry > 0) {
    EXPECT_NEAR(c.retry, context.retryStep, 1e-18);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, LinearOutput, ::testing::Values(
  LinearCase{0, 14.9, 0, 1, YAOpAmp::kLinear, 0},
  LinearCase{0, 15 - 0.0005, 0, 1, YAOpAmp::kAtUpperRail, 0},   // within the tolerance: held at x
  LinearCase{0, -15 + 0.0005, 0, 1, YAOpAmp::kAtLowerRail, 0},
  LinearCase{14, 16, 0, 0, YAOpAmp::kLinear, 0.5e-6},           // (15 - 14)/(16 - 14) of the step
  LinearCase{14, 16, 3, 0, YAOpAmp::kLinear, 0.5e-6 * 0.85},
  LinearCase{14, 16, 1, 0, YAOpAmp::kLinear, 0.25e-6},
  LinearCase{14, 16, 2, 0, YAOpAmp::kLinear, 0.5e-6},
  LinearCase{14, 16, 21, 0, YAOpAmp::kLinear, 0.25e-6},
  LinearCase{16, 16, 0, 1, YAOpAmp::kLinear, 0}                 // no movement: nothing to shorten
));
// clang-format on

TEST_F(OpAmp, HeldOutputLeavesTheRailOnlyFromJustInside) {
  IntegrationContext context;
  context.stepLength = 1e-6;
  amp.InitOutput(20);
  EXPECT_EQ(1, amp.CheckClamped(16, context));  // still driven beyond
  EXPECT_EQ(YAOpAmp::kAtUpperRail, amp.GetClampState());
  // At 14.9995 the voltage is inside the rail but within the tolerance, so the output is released
  // without repeating the step.
  EXPECT_EQ(1, amp.CheckClamped(15 - 0.0005, context));
  EXPECT_EQ(YAOpAmp::kLinear, amp.GetClampState());

  amp.InitOutput(20);
  // With the last output on the rail, the distance to it is 15 - 15 = 0, and so is the estimate.
  // The voltage of 13 lies too far inside to accept, so the step is refused and the output stays
  // held.
  amp.SetLastOutput(15);
  context.consecutiveRejections = 1;  // the first rejection keeps the estimate
  EXPECT_EQ(0, amp.CheckClamped(13, context));
  EXPECT_EQ(YAOpAmp::kAtUpperRail, amp.GetClampState());
  EXPECT_EQ(1, context.stepRejected);
  EXPECT_NEAR(0.5e-6, context.retryStep, 1e-18);  // r <= 0 gives half the step
}

}  // namespace
