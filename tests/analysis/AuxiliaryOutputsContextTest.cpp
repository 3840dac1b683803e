// Tests of the auxiliary outputs taking a design record (names, choices, divider values, the output
// paths of an external VCO) and carrying phase noise to the auxiliary output.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "analysis/AuxiliaryOutputs.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/EdListRow.h"
#include "dataflow/EdListRows.h"
#include "dataflow/YARange.h"
#include "dataflow/YARealResult.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/VCOContext.h"
#include "platform/core/Archive.h"
#include "tests/analysis/OldAuxiliaryBody.h"

namespace {

using C = PLLChipData;

Vector<double> Values(std::initializer_list<double> v) {
  Vector<double> out;
  out.dimension(static_cast<int>(v.size()));
  int i = 0;
  for (double x : v) out[i++] = x;
  return out;
}

// A design whose chip comes from the library.
PLLChipData& LibraryChip(PLLContext& ctx, std::uint32_t options) {
  ctx.chipKind = 0;
  PLLChipData& chip = *ctx.GetOrCreateChipData();
  chip.Options = options;
  return chip;
}

std::vector<std::pair<std::string, int>> Choices(AuxiliaryOutputs& aux) {
  std::vector<std::pair<std::string, int>> out;
  const int current = aux.selectOutput.GetCurrentIndex();
  for (int i = 0; i < aux.selectOutput.GetChoiceCount(); ++i) {
    aux.selectOutput.SelectIndex(i, 0);
    out.emplace_back(aux.selectOutput.GetCurrentText(), aux.selectOutput.GetOptionIndex());
  }
  if (current >= 0 && current < aux.selectOutput.GetChoiceCount()) aux.selectOutput.SelectIndex(current, 0);
  return out;
}

struct SelectCase {
  int names;
  bool quadrupler;  // the integrated VCO's bit that makes four outputs expected
  int multiplier;
  bool dividedVCO;
  std::string output1;
  std::vector<std::pair<std::string, int>> choices;  // (text, kind)
};

class SelectOutput : public ::testing::TestWithParam<SelectCase> {};

TEST_P(SelectOutput, ChoicesFollowTheNameCountMultiplierAndDivider) {
  const SelectCase& c = GetParam();
  PLLContext ctx;
  PLLChipData& chip = LibraryChip(ctx, C::KSX5103_OUTPUT);
  const std::vector<std::string> all = {"RF_A", "RF_B", "RF_C", "RF_D"};
  chip.Outputs.assign(all.begin(), all.begin() + c.names);
  VCOContext& vco = chip.GetOrCreateIntegratedVCO();
  vco.options = c.quadrupler ? AuxiliaryOutputs::kVCOQuadrupler : 0;
  vco.DividerN.SetTable(Values({1, 2, 4}));
  ctx.vcoMultiplier = c.multiplier;
  ctx.vcoDivider = c.dividedVCO ? 2 : 1;
  CYAWorkbookDoc doc;
  AuxiliaryOutputs aux("AuxOutputs", &doc);
  aux.ApplyContext(ctx);
  EXPECT_TRUE(aux.IsAvailable());
  EXPECT_EQ(AuxiliaryOutputs::kSeveralOutputs, aux.flags & AuxiliaryOutputs::kSeveralOutputs);
  EXPECT_EQ(c.choices, Choices(aux));
  if (c.choices.empty()) {
    EXPECT_EQ(0, aux.kind);
    return;
  }
  // The first choice is taken: its kind, its name for output 2; output 1 by the table.
  EXPECT_EQ(c.choices[0].second, aux.kind);
  EXPECT_EQ(c.choices[0].first, aux.GetOutputName(2));
  EXPECT_EQ(c.choices[0].first, aux.output.GetLabel());
  EXPECT_EQ(c.output1, aux.GetOutputName(1));
  // The integrated VCO supplies the divider's allowed values.
  EXPECT_EQ(3, aux.dividerN.GetAllowedValueCount());

  // Choosing another output takes its kind and its name.
  aux.selectOutput.SelectIndex(1, 0);
  ASSERT_EQ(1, aux.CheckUpdate(AuxiliaryOutputs::kSelectOutput));
  EXPECT_EQ(c.choices[1].second, aux.kind);
  EXPECT_EQ(c.choices[1].first, aux.GetOutputName(2));
  EXPECT_EQ(c.choices[1].first, aux.output.GetLabel());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, SelectOutput, ::testing::Values(
  SelectCase{3, false, 1, true,  "RF_B", {{"RF_A", 6}, {"RF_C", 1}}},
  SelectCase{3, false, 1, false, "RF_C", {{"RF_A", 6}, {"RF_B", 0}}},
  SelectCase{3, false, 2, true,  "RF_A", {{"RF_B", 0}, {"RF_C", 0}}},
  SelectCase{4, true,  1, true,  "RF_C", {{"RF_A", 7}, {"RF_B", 6}, {"RF_D", 1}}},
  SelectCase{4, true,  1, false, "RF_D", {{"RF_A", 7}, {"RF_B", 6}, {"RF_C", 0}}},
  SelectCase{4, true,  2, false, "RF_B", {{"RF_A", 7}, {"RF_C", 0}, {"RF_D", 0}}},
  SelectCase{4, true,  4, true,  "RF_A", {{"RF_B", 6}, {"RF_C", 0}, {"RF_D", 0}}},
  SelectCase{3, true,  1, false, "",     {}},   // four names expected
  SelectCase{4, true,  3, false, "",     {}}    // no row for this multiplier
));
// clang-format on

TEST(AuxiliaryOutputsContext, AChosenOutputSurvivesTheDesignAgainWhenAnotherSharesItsKind) {
  PLLContext ctx;
  PLLChipData& chip = LibraryChip(ctx, C::KSX5103_OUTPUT);
  chip.Outputs = {"RF_A", "RF_B", "RF_C", "RF_D"};
  chip.GetOrCreateIntegratedVCO().options = AuxiliaryOutputs::kVCOQuadrupler;
  ctx.vcoMultiplier = 2;  // RF_C and RF_D are both kind 0
  CYAWorkbookDoc doc;
  AuxiliaryOutputs aux("AuxOutputs", &doc);
  aux.ApplyContext(ctx);
  for (const char* chosen : {"RF_C", "RF_D"}) {
    SCOPED_TRACE(chosen);
    ASSERT_EQ(1, aux.selectOutput.SetSelectionText(chosen, 0));
    ASSERT_EQ(1, aux.CheckUpdate(AuxiliaryOutputs::kSelectOutput));
    aux.ApplyContext(ctx);
    EXPECT_EQ(chosen, aux.selectOutput.GetCurrentText());
    EXPECT_EQ(chosen, aux.GetOutputName(2));
    EXPECT_EQ(0, aux.kind);
  }
}

struct NamesCase {
  std::uint32_t options;
  int vcoDivider;
  std::string output1, output2;
};

class ChipNames : public ::testing::TestWithParam<NamesCase> {};

TEST_P(ChipNames, ComeFromTheOutputListOrTheAuxiliaryName) {
  const NamesCase& c = GetParam();
  PLLContext ctx;
  PLLChipData& chip = LibraryChip(ctx, c.options);
  chip.Outputs = {"RFOUT", "AUXOUT"};
  chip.AuxOutputName = "CASC";
  chip.GetOrCreateIntegratedVCO();
  ctx.vcoDivider = c.vcoDivider;
  CYAWorkbookDoc doc;
  AuxiliaryOutputs aux("AuxOutputs", &doc);
  aux.ApplyContext(ctx);
  EXPECT_EQ(c.output1, aux.GetOutputName(1));
  EXPECT_EQ(c.output2, aux.GetOutputName(2));
  EXPECT_EQ(c.output2, aux.output.GetLabel());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Kinds, ChipNames, ::testing::Values(
  NamesCase{C::DIVIDER_OUTPUT, 1, "RFOUT", "AUXOUT"},
  NamesCase{C::DIVIDER_OUTPUT, 2, "AUXOUT", "RFOUT"},   // a divided VCO swaps them
  NamesCase{C::KSX9199_OUTPUT, 1, "AUXOUT", "RFOUT"},   // kind 6 always swaps
  NamesCase{C::STD_AUX_OP, 1, "RFOUT", "CASC"},
  NamesCase{C::CASCADE_AUXOP, 4, "RFOUT", "CASC"}
));
// clang-format on

TEST(AuxiliaryOutputsContext, AChipWithoutAnAuxiliaryOutputHidesTheGroup) {
  PLLContext ctx;
  LibraryChip(ctx, C::FRACTIONAL_N).GetOrCreateIntegratedVCO();
  CYAWorkbookDoc doc;
  EdListRows view;
  AuxiliaryOutputs aux("AuxOutputs", &doc);
  aux.AddParameterRows(&view, -1);
  aux.available = 1;
  aux.ApplyContext(ctx);
  EXPECT_FALSE(aux.IsAvailable());
  const int group = view.GetChildren(-1)[0]->id;
  EXPECT_FALSE(view.IsShown(group));
  // Select output, output, source, divider N, divide by 2 and frequency.
  const auto rows = view.GetChildren(group);
  ASSERT_EQ(6u, rows.size());
  for (EdListRow* row : rows) EXPECT_FALSE(view.IsShown(row->id));
}

TEST(AuxiliaryOutputsContext, DividerValuesComeFromTheChipOrItsVCO) {
  CYAWorkbookDoc doc;
  {
    // With the divide-by-2 stage the chip's own output-divider entries count, and N = 3 with
    // "Divide by 2" gives fout / 6.
    PLLContext ctx;
    PLLChipData& chip = LibraryChip(ctx, C::DIVIDER_OUTPUT | C::DIVIDER_OUTPUT_DIV2);
    chip.nAuxDiv.SetTable(Values({1, 3, 5}));
    chip.GetOrCreateIntegratedVCO().DividerN.SetTable(Values({1, 2}));
    AuxiliaryOutputs aux("AuxOutputs", &doc);
    aux.ApplyContext(ctx);
    EXPECT_EQ(2, aux.kind);
    EXPECT_EQ(1, aux.divideBy2Present);
    EXPECT_EQ(3, aux.dividerN.GetAllowedValueCount());
    aux.output.SelectIndex(1, 0);
    aux.divideBy2.SelectIndex(1, 0);
    aux.dividerN.SetValue(3, 0);
    AuxiliaryOutputs::Frequencies f;
    f.output = 1.2e9;
    aux.ComputeFrequency(f, "chip");
    EXPECT_DOUBLE_EQ(0.2e9, aux.frequency.Value());
  }
  {
    // Without it the integrated VCO's divider counts, and its doubling bit doubles the VCO.
    PLLContext ctx;
    PLLChipData& chip = LibraryChip(ctx, C::KSX5196_OUTPUT);
    chip.nAuxDiv.SetTable(Values({1, 3, 5}));
    VCOContext& vco = chip.GetOrCreateIntegratedVCO();
    vco.DividerN.SetTable(Values({1, 2}));
    vco.options = AuxiliaryOutputs::kVCODoublerAlways;
    AuxiliaryOutputs aux("AuxOutputs", &doc);
    aux.ApplyContext(ctx);
    EXPECT_EQ(0, aux.kind);
    EXPECT_EQ(2, aux.dividerN.GetAllowedValueCount());
    EXPECT_EQ(AuxiliaryOutputs::kDoubledVCO, aux.flags & AuxiliaryOutputs::kDoubledVCO);
  }
}

TEST(AuxiliaryOutputsContext, ACascadedOutputIsEnabledByTheDesignFlag) {
  PLLContext ctx;
  LibraryChip(ctx, C::CASCADE_AUXOP).GetOrCreateIntegratedVCO();
  CYAWorkbookDoc doc;
  AuxiliaryOutputs aux("AuxOutputs", &doc);
  aux.ApplyContext(ctx);
  EXPECT_FALSE(aux.IsOutputEnabled());
  ctx.flags |= AuxiliaryOutputs::kCascadeOutputOn;
  aux.ApplyContext(ctx);
  EXPECT_TRUE(aux.IsOutputEnabled());
  EXPECT_EQ(9, aux.kind);
}

// ---- Path mode: the chip's VCO is not used.

// Auxiliary outputs with their rows in a list and the output switched on.
struct ListedOutputs {
  ListedOutputs() {
    aux.AddParameterRows(&view, -1);
    aux.output.SelectIndex(1, 0);
  }
  CYAWorkbookDoc doc;
  EdListRows view;
  AuxiliaryOutputs aux{"AuxOutputs", &doc};
};

struct PathCase {
  int feedbackDivider;
  bool vcoOffersDivider;  // a library VCO with an output divider
  bool prescaler;         // an external prescaler
  bool chipDividerUsed;   // the chip's output-divider entry is in use
  std::vector<std::pair<std::string, std::vector<int>>> paths;
  std::string output1;
};

class Paths : public ::testing::TestWithParam<PathCase> {};

TEST_P(Paths, AlongTheExternalVCOsDividerChain) {
  const PathCase& c = GetParam();
  PLLContext ctx;
  PLLChipData& chip = LibraryChip(ctx, C::DIVIDER_OUTPUT);
  chip.AuxOutputName = "RFoutB";
  if (c.chipDividerUsed) chip.nAuxDiv.SetTable(Values({1, 2, 4, 8}));
  ctx.SetFeedbackPathDivider(c.feedbackDivider);
  if (c.vcoOffersDivider) {
    ctx.vcoKind = 0;
    ctx.GetOrCreateLibraryVCOData()->DividerN.SetTable(Values({1, 2, 4}));
  }
  if (c.prescaler) {
    ctx.SetExternalPrescaler(1);
    ctx.prescalerKind = 1;
    ctx.GetOrCreateCustomPrescalerData();
    ctx.prescalerRatio = 4;
  }
  ListedOutputs listed;
  AuxiliaryOutputs& aux = listed.aux;
  EdListRows& view = listed.view;
  aux.ApplyContext(ctx);

  std::vector<std::pair<std::string, std::vector<int>>> got;
  for (const AuxiliaryOutputs::Path& p : aux.paths) got.emplace_back(p.name, p.stages);
  EXPECT_EQ(c.paths, got);
  EXPECT_EQ(c.output1, aux.GetOutputName(1));
  EXPECT_EQ(!c.paths.empty(), aux.IsAvailable());
  const int group = view.GetChildren(-1)[0]->id;
  const std::vector<EdListRow*> rows = view.GetChildren(group);
  ASSERT_EQ(6u, rows.size());
  // "Select Output" only with two paths.
  EXPECT_EQ(c.paths.size() > 1, view.IsShown(rows[0]->id));
  if (c.paths.empty()) return;
  EXPECT_EQ(8, aux.kind);
  EXPECT_EQ(c.paths[0].first, aux.GetOutputName(2));
  if (c.paths.size() > 1) {
    std::vector<std::string> texts;
    for (const auto& choice : Choices(aux)) texts.push_back(choice.first);
    EXPECT_EQ((std::vector<std::string>{c.paths[0].first, c.paths[1].first}), texts);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Designs, Paths, ::testing::Values(
  PathCase{1, false, false, true,  {{"RFoutB", {4}}}, "VCO"},
  PathCase{2, false, false, true,  {{"RFoutB", {1, 4}}, {"VCO", {}}}, "VCO"},
  PathCase{1, false, true,  true,  {{"RFoutB", {3, 4}}}, "VCO"},
  PathCase{1, true,  false, true,  {{"RFoutB", {4}}, {"VCO Div", {2}}}, "VCO"},
  PathCase{2, true,  false, true,  {{"RFoutB", {1, 4}}, {"VCO", {}}}, "VCO/2 Output"},
  PathCase{1, true,  false, false, {{"VCO Div", {2}}}, "VCO"},
  PathCase{1, false, false, false, {}, "VCO"}
));
// clang-format on

TEST(AuxiliaryOutputsContext, AVCOWithoutAuxiliaryOutputHasNoPaths) {
  PLLContext ctx;
  LibraryChip(ctx, C::DIVIDER_OUTPUT).nAuxDiv.SetTable(Values({1, 2}));
  ctx.vcoKind = 1;
  ctx.GetOrCreateCustomVCOData()->options = AuxiliaryOutputs::kVCONoAuxOutput;
  CYAWorkbookDoc doc;
  AuxiliaryOutputs aux("AuxOutputs", &doc);
  aux.available = 1;
  aux.ApplyContext(ctx);
  EXPECT_FALSE(aux.IsAvailable());
}

TEST(AuxiliaryOutputsContext, ChoosingAPathTakesItsNameAndLabel) {
  PLLContext ctx;
  PLLChipData& chip = LibraryChip(ctx, C::DIVIDER_OUTPUT);
  chip.AuxOutputName = "RFoutB";
  chip.AuxDivName = "RF Div";
  chip.nAuxDiv.SetTable(Values({1, 2, 4, 8}));
  ctx.SetFeedbackPathDivider(2);
  ListedOutputs listed;
  AuxiliaryOutputs& aux = listed.aux;
  EdListRows& view = listed.view;
  aux.ApplyContext(ctx);
  ASSERT_EQ(2u, aux.paths.size());
  EXPECT_EQ("RF Div", aux.dividerN.GetLabel());
  const int group = view.GetChildren(-1)[0]->id;
  const int dividerRow = view.GetChildren(group)[3]->id;
  EXPECT_TRUE(view.IsShown(dividerRow));

  // N remembered by the chip's path survives a trip to the other path.
  aux.dividerN.SetValue(4, 0);
  ASSERT_EQ(1, aux.CheckUpdate(AuxiliaryOutputs::kDividerN));
  aux.selectOutput.SelectIndex(1, 0);
  ASSERT_EQ(1, aux.CheckUpdate(AuxiliaryOutputs::kSelectOutput));
  EXPECT_EQ("VCO", aux.GetOutputName(2));
  EXPECT_EQ("VCO", aux.output.GetLabel());
  EXPECT_FALSE(view.IsShown(dividerRow));  // the VCO itself has no divider to set
  aux.dividerN.SetValue(1, 0);
  aux.selectOutput.SelectIndex(0, 0);
  ASSERT_EQ(1, aux.CheckUpdate(AuxiliaryOutputs::kSelectOutput));
  EXPECT_EQ("RFoutB", aux.GetOutputName(2));
  EXPECT_EQ(4, aux.dividerN.Value());
  EXPECT_TRUE(view.IsShown(dividerRow));

  // A new design record keeps the chosen output when it still exists.
  aux.selectOutput.SelectIndex(1, 0);
  aux.CheckUpdate(AuxiliaryOutputs::kSelectOutput);
  aux.ApplyContext(ctx);
  EXPECT_EQ("VCO", aux.selectOutput.GetCurrentText());
  EXPECT_EQ("VCO", aux.GetOutputName(2));
}

// ---- Phase noise carried to the auxiliary output.

void FlatNoise(YARealResult& r, double level) {
  r.SetXRange(new YALogarithmicRange(1e3, 1e6, 1, 1));
  r.values.dimension(r.GetXRange()->GetCount());
  for (int i = 0; i < r.values.n; ++i) r.values[i] = level;
}

TEST(AuxiliaryOutputsContext, PathNoiseWalksTheStagesAndSetsTheFrequency) {
  CYAWorkbookDoc doc;
  AuxiliaryOutputs aux("AuxOutputs", &doc);
  aux.available = 1;
  aux.kind = 8;
  aux.vcoDividerRatio = 2;
  aux.prescaler.SetRatio(4);
  aux.dividerN.SetValue(5, 0);
  aux.paths.resize(1);
  aux.paths[0].stages = {1, 3, 4, 9};  // 9 is no stage
  YARealResult r("AuxOPPhaseNoise", nullptr, 13, 0, 0);
  FlatNoise(r, -100);
  aux.AddOutputPhaseNoise(r, -300, 4e9, 0);
  EXPECT_DOUBLE_EQ(4e9 / 40, aux.frequency.Value());
  ASSERT_GT(r.values.n, 0);
  // Far above its floor, noise falls by 20 log of each ratio.
  for (int i = 0; i < r.values.n; ++i) EXPECT_NEAR(-100 - 20 * std::log10(40.0), r.values[i], 1e-9);
}

struct CarryCase {
  int kind;
  int flags;
  int mode;
  int n;
  double frequencyRatio;  // "Frequency" over the given frequency
  double shiftDb;         // expected, from 20 log x - 20 log N of the steps that run
};

class Carry : public ::testing::TestWithParam<CarryCase> {};

TEST_P(Carry, MultiplierAndDividerStepsByMode) {
  const CarryCase& c = GetParam();
  CYAWorkbookDoc doc;
  AuxiliaryOutputs aux("AuxOutputs", &doc);
  aux.available = 1;
  aux.kind = c.kind;
  aux.flags = c.flags;
  aux.outputDivider.SetRatio(c.n);
  aux.dividerN.SetValue(c.n, 0);
  const double f = 1e9;
  aux.frequency.SetValue(c.frequencyRatio * f, 0);
  YARealResult r("AuxOPPhaseNoise", nullptr, 13, 0, 0);
  FlatNoise(r, -90);
  aux.AddOutputPhaseNoise(r, -300, f, c.mode);
  for (int i = 0; i < r.values.n; ++i) EXPECT_NEAR(-90 + c.shiftDb, r.values[i], 1e-5) << i;
}

const double k6 = 20 * std::log10(2.0), k12 = 20 * std::log10(4.0), k18 = 20 * std::log10(8.0);

// clang-format off
INSTANTIATE_TEST_SUITE_P(Modes, Carry, ::testing::Values(
  CarryCase{2, 0, 0, 4, 0.25, -k12},           // divided: the divider is due
  CarryCase{2, 0, 0, 4, 1.0, 0},               // the output is the VCO itself: not due
  CarryCase{4, 0, 0, 4, 1.0, -k12},            // always due for this kind
  CarryCase{6, 0, 0, 1, 2.0, k6},              // doubled, nothing to divide
  CarryCase{0, AuxiliaryOutputs::kDoubledVCO, 0, 4, 0.5, k6 - k12},
  CarryCase{7, 0, 2, 2, 4.0, k12},             // multiplier only
  CarryCase{7, 0, 4, 2, 2.0, k12 - k6},        // multiplier, then divider
  CarryCase{2, 0, 3, 8, 1.0, -k18},            // divider only
  CarryCase{2, 0, 0x13, 8, 1.0, -k18},         // only the low four bits count
  CarryCase{2, 0, 1, 8, 0.125, 0},             // nothing
  CarryCase{2, 0, 5, 8, 0.125, 0}
));
// clang-format on

TEST(AuxiliaryOutputsContext, AVersionTwoBodyHasNoPathsNorFlags) {
  CYAWorkbookDoc doc;
  AuxiliaryOutputs written("AuxOutputs", &doc);
  const std::vector<std::uint8_t> bytes = OldAuxiliaryBody(written, 2);
  AuxiliaryOutputs aux("AuxOutputs", &doc);
  aux.flags = 3;
  aux.paths.resize(2);
  platform::Archive in = platform::Archive::FromBytes(bytes);
  aux.Serialize(in);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(2, aux.kind);
  EXPECT_EQ("AUX", aux.GetOutputName(2));
  EXPECT_EQ("MAIN", aux.GetOutputName(1));
  EXPECT_EQ(0, aux.flags);
  EXPECT_TRUE(aux.paths.empty());
}

}  // namespace
