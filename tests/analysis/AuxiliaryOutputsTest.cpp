// Tests of the auxiliary outputs: kinds from the chip's options, frequencies per kind, divider queries,
// the DDS check, noise modes and the stored path records.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/AuxiliaryOutputs.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/EdListRow.h"
#include "dataflow/EdListRows.h"
#include "dataflow/YARecalcManager.h"
#include "dataflow/YATextMessageLog.h"
#include "design/PLLChipData.h"
#include "platform/core/Archive.h"
#include "tests/design/TestBytes.h"

namespace {

using C = PLLChipData;

// Checks AuxiliaryOutputs by setting its public fields directly, calling one method and comparing
// the results, with no design record involved. Tables of cases cover the kind chosen from chip
// options, the frequency for a kind and the visible parameter rows; single tests cover settings,
// noise modes, DDS validation, the input-limit warning and storage. The kind drives most of it, so
// tests set it before the call that depends on it. Storage tests pass archive bytes through
// Serialize and compare fields or bytes.
struct KindCase {
  std::uint32_t options;
  int vcoDivider;
  bool multiband;
  int multiplier;
  int kind;
};

class Kinds : public ::testing::TestWithParam<KindCase> {};

// The VCO state refines what the option bit selects: KSX5196_OUTPUT gives kind 0, but 1 with a VCO
// divider of 2 or a multiband VCO, and KSX9199_OUTPUT gives 5 with multiplier 2 and 6 with
// multiplier 1. Without options the kind is -1.
TEST_P(Kinds, FollowTheChipOptionsInTheirOrder) {
  const KindCase& c = GetParam();
  EXPECT_EQ(c.kind, AuxiliaryOutputs::KindForOptions(c.options, c.vcoDivider, c.multiband, c.multiplier));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Options, Kinds, ::testing::Values(
  KindCase{0, 1, false, 1, -1},
  KindCase{C::KSX5196_OUTPUT, 1, false, 1, 0},
  KindCase{C::KSX5196_OUTPUT, 2, false, 1, 1},
  KindCase{C::KSX5196_OUTPUT, 1, true, 1, 1},
  KindCase{C::DIVIDER_OUTPUT, 1, false, 1, 2},
  KindCase{C::DIVIDER_OUTPUT | C::KSX5196_OUTPUT, 4, false, 1, 3},  // the divider output is tested first
  KindCase{C::STD_AUX_OP, 1, false, 1, 4},
  KindCase{C::KSX9199_OUTPUT, 1, false, 2, 5},
  KindCase{C::KSX9199_OUTPUT, 1, false, 1, 6},
  KindCase{C::CASCADE_AUXOP, 1, false, 1, 9},
  KindCase{C::CASCADE_AUXOP_DDS, 1, false, 1, 10}
));
// clang-format on

struct FrequencyCase {
  int kind;
  int flags;
  bool div2Present, div2On;
  int source;  // 0 VCO, 1 divider
  // A double because the DDS kind, 10, accepts fractional division such as 2.5.
  double n;
  double expected;  // fVCO' = 2 GHz (raw VCO 1 GHz doubled), fout = 1 GHz
  // Expected with the output on. It is 0 for kinds that do not use N, and also for kind 10,
  // although its frequency is divided by N.
  int dividerN;     // GetOutputDividerN
};

class Frequencies : public ::testing::TestWithParam<FrequencyCase> {};

// The kind decides which input frequency is used and what is done to it. Kind 0 with N = 4 gives 2
// GHz / 4 = 0.5 GHz and kind 4 with N = 8 gives 2 GHz / 8 = 0.25 GHz, both from the VCO. Kind 2
// starts from fout, so N = 3 with divide-by-2 gives 1 GHz / 6. Kind 7 multiplies: 4 x 2 GHz = 8
// GHz.
TEST_P(Frequencies, PerKind) {
  const FrequencyCase& c = GetParam();
  CYAWorkbookDoc doc;
  AuxiliaryOutputs aux("AuxOutputs", &doc);
  aux.available = 1;
  aux.kind = c.kind;
  aux.flags = c.flags;
  aux.divideBy2Present = c.div2Present;
  aux.divideBy2.SelectIndex(c.div2On ? 1 : 0, 0);
  aux.source.SelectIndex(c.source, 0);
  aux.dividerN.SetValue(c.n, 0);
  // The output must be on here, because GetOutputDividerN reports 0 for a disabled output, as the
  // last check confirms.
  aux.output.SelectIndex(1, 0);
  AuxiliaryOutputs::Frequencies f;
  f.vco = 2e9;
  f.vcoRaw = 1e9;
  f.output = 1e9;
  f.vcoDivider = 1;
  aux.ComputeFrequency(f, "chip");
  EXPECT_DOUBLE_EQ(c.expected, aux.frequency.Value());
  EXPECT_EQ(c.dividerN, aux.GetOutputDividerN());
  aux.output.SelectIndex(0, 0);
  EXPECT_EQ(0, aux.GetOutputDividerN());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Kinds, Frequencies, ::testing::Values(
  FrequencyCase{0, 0, false, false, 0, 4, 0.5e9, 4},
  FrequencyCase{1, 0, false, false, 0, 4, 1e9, 0},       // the VCO itself
  FrequencyCase{1, 0, false, false, 1, 4, 1e9, 0},       // the divider: fout
  FrequencyCase{2, 0, true, true, 0, 3, 1e9 / 6, 3},     // divide-by-2 enabled, N = 3
  FrequencyCase{2, 0, true, false, 0, 3, 1e9 / 3, 3},
  FrequencyCase{3, 0, false, false, 0, 4, 2e9, 0},
  FrequencyCase{4, 0, false, false, 0, 8, 0.25e9, 8},
  FrequencyCase{5, 0, false, false, 0, 2, 1e9, 2},
  FrequencyCase{6, 0, false, false, 0, 4, 4e9, 0},
  FrequencyCase{7, 0, false, false, 0, 4, 8e9, 0},
  FrequencyCase{9, 0, false, false, 0, 5, 0.2e9, 5},
  FrequencyCase{10, 0, false, false, 0, 2.5, 0.4e9, 0}
));
// clang-format on

TEST(AuxiliaryOutputs, DivideByTwoSettingAndNames) {
  CYAWorkbookDoc doc;
  AuxiliaryOutputs aux("AuxOutputs", &doc);
  // The setting reads like a ratio: 0 when the output is off or has no divide-by-2 stage, 1 when
  // the stage is present but not selected, 2 when it is selected. The steps below change one
  // condition at a time.
  EXPECT_EQ(0, aux.GetDivideBy2Setting());  // disabled
  aux.output.SelectIndex(1, 0);
  EXPECT_EQ(0, aux.GetDivideBy2Setting());  // no stage
  aux.divideBy2Present = 1;
  EXPECT_EQ(1, aux.GetDivideBy2Setting());
  aux.divideBy2.SelectIndex(1, 0);
  EXPECT_EQ(2, aux.GetDivideBy2Setting());
  aux.output1Name = "RFOUT";
  aux.output2Name = "AUX";
  EXPECT_EQ("RFOUT", aux.GetOutputName(1));
  EXPECT_EQ("AUX", aux.GetOutputName(2));
  // Names exist for outputs 1 and 2; another number gives an empty string.
  EXPECT_EQ("", aux.GetOutputName(3));
  for (int k : {9, 10}) {
    aux.kind = k;
    EXPECT_FALSE(aux.AddsOwnDividerNoise());
  }
  aux.kind = 2;
  EXPECT_TRUE(aux.AddsOwnDividerNoise());
}

TEST(AuxiliaryOutputs, NoiseModesOfTheTwoChipFamilies) {
  CYAWorkbookDoc doc;
  AuxiliaryOutputs aux("AuxOutputs", &doc);
  aux.kind = 2;
  // The modes are worked out by UpdateNoiseModes from the chip type and the kind, so it is called
  // again after each change and before the modes are read.
  aux.UpdateNoiseModes();
  EXPECT_EQ(0, aux.GetNoiseMode(1));
  aux.chipType = 74;
  aux.UpdateNoiseModes();
  EXPECT_EQ(2, aux.GetNoiseMode(1));
  EXPECT_EQ(4, aux.GetNoiseMode(2));
  // This family assigns the modes the other way round: output 1 gets 4 and output 2 gets 2, where
  // chip type 74 gave 2 and 4.
  aux.chipType = 79;
  aux.kind = 0;
  aux.UpdateNoiseModes();
  EXPECT_EQ(4, aux.GetNoiseMode(1));
  EXPECT_EQ(2, aux.GetNoiseMode(2));
  EXPECT_EQ(0, aux.GetNoiseMode(3));
}

// A DDS output behind a 1 GHz main output.
class DdsOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    // Validation errors go to the recalculation manager's sink; pointing it at the log lets the
    // tests count them.
    doc.GetRecalcManager()->SetErrorSink(&log);
    aux.available = 1;
    aux.kind = 10;
    // Set by hand in place of a ComputeFrequency call. Validation relates N and the output
    // frequency through this value: 1 GHz with N = 4 corresponds to 0.25 GHz.
    aux.last.output = 1e9;
  }
  std::size_t Errors() const {
    const std::string text = log.Text();
    std::size_t count = 0;
    // Counts the message by restarting the search one character past each hit.
    for (std::size_t at = text.find(kText); at != std::string::npos; at = text.find(kText, at + 1)) ++count;
    return count;
  }
  // Has to match the wording of the logged message exactly, otherwise Errors() finds nothing.
  static constexpr const char* kText = "Effective division by DDS must be >= 2";
  // The document is declared before the component, which is constructed with its address, and so
  // also outlives it.
  CYAWorkbookDoc doc;
  YATextMessageLog log;
  AuxiliaryOutputs aux{"AuxOutputs", &doc};
};

TEST_F(DdsOutput, TheFrequencyIsClampedToHalfTheOutput) {
  aux.frequency.SetValue(0.6e9, 0);
  // 1 GHz / 0.6 GHz is about 1.67, below the minimum of 2. The frequency is pulled down to 0.5
  // GHz, N follows as 2, and the result 0 reports that the input was not accepted as given.
  EXPECT_EQ(0, aux.ValidateInputs(AuxiliaryOutputs::kFrequency));
  EXPECT_DOUBLE_EQ(0.5e9, aux.frequency.Value());
  EXPECT_DOUBLE_EQ(2, aux.dividerN.Value());
  EXPECT_EQ(1u, Errors());  // for the frequency only: N = 2 passes
  aux.frequency.SetValue(0.25e9, 0);
  // 1 GHz / 0.25 GHz = 4 meets the minimum, so the frequency stays and N is derived from it.
  EXPECT_EQ(1, aux.ValidateInputs(AuxiliaryOutputs::kFrequency));
  EXPECT_DOUBLE_EQ(4, aux.dividerN.Value());
}

TEST_F(DdsOutput, AnEditedDividerIsKeptAndCheckedAgainstTwo) {
  // Leaves a frequency that corresponds to N = 4, so the check for 5 below shows that the edited
  // divider wins over the older frequency.
  aux.frequency.SetValue(0.25e9, 0);  // fout / 4 before the edit
  aux.dividerN.SetValue(5, 0);
  EXPECT_EQ(1, aux.ValidateInputs(AuxiliaryOutputs::kDividerN));
  EXPECT_DOUBLE_EQ(5, aux.dividerN.Value());
  EXPECT_EQ(0u, Errors());
  aux.dividerN.SetValue(1.5, 0);
  // Unlike a frequency that is too high, a divider that is too low is not clamped: 1.5 stays in
  // place, with one error and the result 0.
  EXPECT_EQ(0, aux.ValidateInputs(AuxiliaryOutputs::kDividerN));
  EXPECT_DOUBLE_EQ(1.5, aux.dividerN.Value());
  EXPECT_EQ(1u, Errors());
}

TEST(AuxiliaryOutputs, KSX5396WarnsAboveItsInputLimits) {
  CYAWorkbookDoc doc;
  AuxiliaryOutputs aux("AuxOutputs", &doc);
  aux.available = 1;
  aux.kind = 2;
  aux.output.SelectIndex(1, 0);
  aux.dividerN.SetValue(2, 0);
  AuxiliaryOutputs::Frequencies f;
  // 3.2 GHz lies above the 3 GHz named in the warning, and the output is enabled with N = 2, so
  // the conditions for it are met.
  f.output = 3.2e9;
  aux.ComputeFrequency(f, "KSX5396");
  EXPECT_EQ("RFin cannot exceed 3GHz if RF out divider enabled", aux.warning);
  // Only the chip name differs from the call before, so this shows both that the limit belongs to
  // that chip and that an earlier warning is cleared.
  aux.ComputeFrequency(f, "other");
  EXPECT_EQ("", aux.warning);
}

// Writes a path record by hand, without Path::Serialize, so the test fixes the byte layout
// independently of the code it checks. The stage count is stored as given, even when it is
// invalid.
std::vector<std::uint8_t> PathBytes(std::int32_t stages) {
  platform::Archive a = platform::Archive::ForStoring();
  a.WriteInt16(1);
  a.WriteInt32(stages);
  // Writes as many stages as the count says, up to 8; a count of -1 writes none.
  for (int i = 0; i < stages && i < 8; ++i) a.WriteInt32(4);
  a.WriteInt32(3);
  a.WriteString("AUX");
  a.WriteInt32(1);
  a.WriteString("Div N");
  a.WriteInt32(4);
  return a.Bytes();
}

TEST(AuxiliaryOutputs, APathRecordReadsItsStagesAndRefusesACorruptCount) {
  AuxiliaryOutputs::Path p;
  platform::Archive in = platform::Archive::FromBytes(PathBytes(2));
  p.Serialize(in);
  EXPECT_EQ((std::vector<int>{4, 4}), p.stages);
  EXPECT_EQ(3, p.id);
  EXPECT_EQ("AUX", p.name);
  EXPECT_TRUE(p.hasLabel);
  EXPECT_EQ("Div N", p.label);
  EXPECT_EQ(4, p.labelKind);
  EXPECT_TRUE(in.AtEnd());
  // Storing the path again must give the same bytes, which ties the writer to the layout the
  // reader has just accepted.
  platform::Archive out = platform::Archive::ForStoring();
  p.Serialize(out);
  EXPECT_EQ(PathBytes(2), out.Bytes());
  // With 6 all six stages are really present in the bytes, so the refusal comes from the count
  // itself and not from missing data; -1 covers a negative count.
  for (std::int32_t bad : {6, -1}) {
    platform::Archive damaged = platform::Archive::FromBytes(PathBytes(bad));
    AuxiliaryOutputs::Path q;
    EXPECT_THROW(q.Serialize(damaged), platform::ArchiveError) << bad;
  }
}

// Outputs of a chip with two paths, the second with its own stages and name.
void FillTwoPathOutputs(AuxiliaryOutputs& aux) {
  aux.available = 1;
  aux.kind = 8;
  aux.output2Name = "AUX";
  aux.flags = 2;
  aux.chipType = 74;
  // The first path keeps its defaults, so the stored body holds one untouched path and one filled
  // one.
  aux.paths.resize(2);
  aux.paths[1].stages = {1, 3, 4};
  aux.paths[1].name = "Div";
  aux.dividerN.SetValue(6, 0);
}

TEST(AuxiliaryOutputs, TheStoredBodyComesBack) {
  CYAWorkbookDoc doc;
  AuxiliaryOutputs aux("AuxOutputs", &doc);
  FillTwoPathOutputs(aux);
  platform::Archive out = platform::Archive::ForStoring();
  aux.Serialize(out);
  AuxiliaryOutputs back("AuxOutputs", &doc);
  platform::Archive in = platform::Archive::FromBytes(out.Bytes());
  back.Serialize(in);
  // The reader must consume exactly what the writer produced; a field missing on one side would
  // leave bytes over or run short.
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(8, back.kind);
  EXPECT_EQ("AUX", back.output2Name);
  EXPECT_EQ(2, back.flags);
  EXPECT_EQ(74, back.chipType);
  ASSERT_EQ(2u, back.paths.size());
  EXPECT_EQ((std::vector<int>{1, 3, 4}), back.paths[1].stages);
  EXPECT_EQ(6, back.dividerN.Value());
}

// The body is read field by field into the component: cut anywhere, it keeps its own.
TEST(AuxiliaryOutputs, EveryCutOfTheBodyLeavesTheOutputsAsTheyWere) {
  CYAWorkbookDoc doc;
  AuxiliaryOutputs source("AuxOutputs", &doc);
  FillTwoPathOutputs(source);
  AuxiliaryOutputs open("AuxOutputs", &doc);
  // The receiving outputs get contents different from the source's, so a field taken over from a
  // cut body would show up in the comparison.
  open.output1Name = "OUT";
  open.paths.resize(1);
  open.paths[0].stages = {2};
  // The state is compared through its stored bytes, so the check covers what Serialize writes and
  // nothing beyond that.
  auto stored = [](AuxiliaryOutputs& part) {
    platform::Archive out = platform::Archive::ForStoring();
    part.Serialize(out);
    return out.Bytes();
  };
  // Takes the full body to cut, a snapshot of the receiver and the load to attempt. The same
  // receiver serves throughout, since a refused load must leave it unchanged.
  ExpectEveryCutRefusedWithNothingChanged(
      stored(source), [&] { return stored(open); }, [&](platform::Archive& in) { open.Serialize(in); });
}

}  // namespace

namespace {

struct RowCase {
  int kind;
  bool available, enabled, div2Present;
  // shown: "Select Output", "Output", "Source", "Divider N", "Divide by 2", "Frequency"
  bool shown[6];
};

class Rows : public ::testing::TestWithParam<RowCase> {};

TEST_P(Rows, FollowTheKindAndTheOutputSwitch) {
  const RowCase& c = GetParam();
  CYAWorkbookDoc doc;
  EdListRows view;
  AuxiliaryOutputs aux("AuxOutputs", &doc);
  // The rows are added first; the plain field assignments after this do not touch them, so
  // RefreshRows has to run before visibility is checked.
  aux.AddParameterRows(&view, -1);
  aux.available = c.available;
  aux.kind = c.kind;
  aux.divideBy2Present = c.div2Present;
  aux.output.SelectIndex(c.enabled ? 1 : 0, 0);
  aux.RefreshRows();
  // The only use of the top level here is the group row; the six parameter rows are its children.
  const int group = view.GetChildren(-1)[0]->id;
  EXPECT_EQ(c.available, view.IsShown(group));
  const std::vector<EdListRow*> rows = view.GetChildren(group);
  ASSERT_EQ(6u, rows.size());
  // An unavailable output hides its rows whatever the kind. With the output merely switched off,
  // "Output" stays visible so that it can be switched on again. The index is printed to tell which
  // row failed.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(c.available && c.shown[i], view.IsShown(rows[i]->id)) << i;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Kinds, Rows, ::testing::Values(
  RowCase{2, false, true, true, {false, false, false, false, false, false}},
  RowCase{0, true, false, false, {false, true, false, false, false, false}},
  RowCase{0, true, true, false, {false, true, false, true, false, true}},
  RowCase{1, true, true, false, {false, true, true, false, false, true}},
  RowCase{2, true, true, true, {false, true, false, true, true, true}},
  RowCase{2, true, true, false, {false, true, false, true, false, true}},
  RowCase{3, true, true, true, {false, true, false, false, true, true}},
  RowCase{6, true, true, false, {false, true, false, false, false, true}},
  RowCase{10, true, true, false, {false, true, false, true, false, true}}
));
// clang-format on

}  // namespace
