// AuxiliaryOutputs: taking a design record: the kind and names from the chip record, the "Select Output"
// choices, the output paths of an external VCO, the divider values, and the auxiliary worksheet.
#include <cstdio>

#include "analysis/AuxiliaryOutputs.h"
#include "analysis/PLLManager.h"
#include "design/ChipType.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/PLLCustomContext.h"
#include "design/ParamValueBinding.h"
#include "design/PrescalerData.h"
#include "design/VCOContext.h"
#include "foundation/CheckedInt.h"

namespace {

using Chip = PLLChipData;

// Configures the auxiliary output from a design record: its kind, names, allowed divider values,
// noise and worksheet. ApplyContext handles an integrated VCO by mapping the chip's option bits to
// a kind, and passes other designs to ApplyPathMode, which builds up to two divider paths under
// kind 8. Both fill the members that the frequency and noise calculations read later. Names and
// values must be in place before the title, worksheet and rows are refreshed, since those steps
// read them.
int ChipCode(const PLLContext& ctx, const PLLChipData* chip) {
  if (!chip) return ctx.chipType.GetCode();
  ChipType type;
  type.SetFromChipData(*chip);
  return type.GetCode();
}

// A record whose noise entry is absent leaves the divider noiseless.
void TakeNoise(SimpleDivider& divider, const ParamValue& noise) {
  if (!noise.IsSet() || noise.IsNotUsed())
    divider.ClearNoise();
  else
    divider.SetNoiseFromParam(noise);
}

}  // namespace

// The first matching bit wins, so the order of the tests decides when several are set. A
// KSX5196_OUTPUT chip gives kind 0 when plain, but kind 1 with a VCO divider of 2 or a multiband
// design.
int AuxiliaryOutputs::KindForOptions(std::uint32_t o, int vcoDivider, bool multiband, int vcoMultiplier) {
  const bool plain = vcoDivider <= 1 && !multiband;
  if (o & Chip::DIVIDER_OUTPUT) return plain ? 2 : 3;
  if (o & Chip::KSX5196_OUTPUT) return plain ? 0 : 1;
  if (o & Chip::KSX9199_OUTPUT) return vcoMultiplier >= 2 ? 5 : 6;
  if (o & Chip::KSX5103_OUTPUT) return kKindFromSelection;
  if (o & Chip::STD_AUX_OP) return 4;
  if (o & Chip::CASCADE_AUXOP) return 9;
  if (o & Chip::CASCADE_AUXOP_DDS) return 10;
  return -1;
}

std::vector<CStringWithID> AuxiliaryOutputs::OutputChoices(const std::vector<std::string>& names,
                                                           int expected, int m, bool d,
                                                           std::string* output1) {
  struct Row {
    int count, multiplier, divided;  // divided: 0 no, 1 yes, -1 either
    int output1;
    int choices[3][2];  // name index and kind; a name index of -1 ends the list
  };
  // Each index is below its row's own count, so the count match also keeps the lookups in range.
  // Some rows use kind 0 twice, so an identifier alone does not single out a choice.
  static constexpr Row kRows[] = {
      {3, 1, 1, 1, {{0, 6}, {2, 1}, {-1, 0}}},  {3, 1, 0, 2, {{0, 6}, {1, 0}, {-1, 0}}},
      {3, 2, -1, 0, {{1, 0}, {2, 0}, {-1, 0}}}, {4, 1, 1, 2, {{0, 7}, {1, 6}, {3, 1}}},
      {4, 1, 0, 3, {{0, 7}, {1, 6}, {2, 0}}},   {4, 2, -1, 1, {{0, 7}, {2, 0}, {3, 0}}},
      {4, 4, -1, 0, {{1, 6}, {2, 0}, {3, 0}}},
  };
  std::vector<CStringWithID> out;
  const int count = static_cast<int>(names.size());
  // A mismatch returns an empty list and leaves output1 unchanged.
  if (count != expected) return out;
  for (const Row& row : kRows) {
    // Four names with multiplier 1 and no divided VCO match the fifth row: names[3] is the main
    // output, and the choices are names[0] as kind 7, names[1] as kind 6 and names[2] as kind 0.
    if (row.count != count || row.multiplier != m || (row.divided >= 0 && (row.divided != 0) != d)) continue;
    if (output1) *output1 = names[static_cast<std::size_t>(row.output1)];
    for (const auto& c : row.choices)
      if (c[0] >= 0) out.emplace_back(c[1], names[static_cast<std::size_t>(c[0])]);
    break;
  }
  return out;
}

void AuxiliaryOutputs::TakeDividerValues(const ParamValue& values) {
  // A record with no usable values leaves "Divider N" as it was.
  if (values.IsNotUsed() || !(values.IsSet() || values.IsTableValued())) return;
  SetFromOptionRecord(dividerN, values, 0);
}

void AuxiliaryOutputs::ShowWorksheet(bool shown) {
  if (system_ && system_->showWorksheet) system_->showWorksheet(PLLManager::kAuxOutputSheet, shown);
}

void AuxiliaryOutputs::TitleWorksheet() {
  if (system_ && system_->titleWorksheet) system_->titleWorksheet(PLLManager::kAuxOutputSheet, output2Name);
}

void AuxiliaryOutputs::ConnectDataSources() {
  if (YADataSource* settings = system_ ? system_->GetAnalysisSettingsSource() : nullptr)
    settings->AddUser(this, 0xFFFFFFFFu, 1);
}

void AuxiliaryOutputs::BuildSelectOutput(const PLLContext& ctx, const PLLChipData& chip, bool d) {
  const VCOContext* vco = chip.GetIntegratedVCO();
  // Four names are also expected when the chip has no integrated VCO record.
  const int expected = vco && !(vco->options & kVCOQuadrupler) ? 3 : 4;
  const std::vector<CStringWithID> choices =
      OutputChoices(chip.Outputs, expected, ctx.vcoMultiplier, d, &output1Name);
  // Identifier and text are read before SetChoices replaces the list they come from.
  const int id = selectOutput.GetOptionIndex();
  const std::string text = selectOutput.GetCurrentText();
  selectOutput.SetChoices(choices.data(), static_cast<int>(choices.size()), id);
  // Two outputs may share a kind: the one chosen before stays chosen.
  for (std::size_t i = 0; i < choices.size(); ++i)
    if (choices[i].id == id && choices[i].text == text) selectOutput.SelectIndex(static_cast<int>(i), 0);
  if (vco) {
    TakeDividerValues(vco->DividerN);
    outputDividerValues.CopyFrom(vco->DividerN);
    TakeNoise(outputDivider, vco->dDivJitter);
  }
}

// Integrated-VCO designs are settled here in order: kind, names, then divider. The "Select Output"
// list comes early, because the final kind is taken from its chosen entry.
void AuxiliaryOutputs::ApplyContext(const PLLContext& ctx) {
  if (!ctx.UsesIntegratedVCO()) {
    ApplyPathMode(ctx);
    return;
  }
  const PLLChipData* chip = ctx.GetLibraryChip();
  chipType = ChipCode(ctx, chip);
  // Both bits are decided anew for this design, while other bits are kept.
  flags &= ~(kDoubledVCO | kSeveralOutputs);
  noiseMode1 = noiseMode2 = 0;
  kind = 0;
  const std::uint32_t options = chip ? chip->Options : 0;
  const bool divided = ctx.vcoDivider > 1 || ctx.HasMultibandDesign();
  const int k = KindForOptions(options, ctx.vcoDivider, ctx.HasMultibandDesign(), ctx.vcoMultiplier);
  // A missing chip has options 0 and also ends here, so the code below can use chip without a
  // test.
  if (k == -1) {
    available = 0;
    ShowWorksheet(false);
    RefreshRows();
    return;
  }
  available = 1;
  // The divide by 2 needs both option bits; the second alone does not count.
  divideBy2Present = (options & Chip::DIVIDER_OUTPUT) && (options & Chip::DIVIDER_OUTPUT_DIV2) ? 1 : 0;
  kind = k;
  if (k == kKindFromSelection) {
    flags |= kSeveralOutputs;
    BuildSelectOutput(ctx, *chip, divided);
    // With no choices to offer, kind falls back to 0, so the marker -2 does not remain as the
    // kind.
    kind = selectOutput.GetChoiceCount() > 0 ? selectOutput.GetOptionIndex() : 0;
  }
  // The design flag can only switch the output on. When it is absent, the user's setting stays.
  if ((kind == 9 || kind == 10) && (ctx.flags & kCascadeOutputOn)) output.SelectIndex(1, 0);

  if (flags & kSeveralOutputs) {
    output2Name = selectOutput.GetCurrentText();
  } else {
    const std::vector<std::string>& names = chip->Outputs;
    // A chip with too few names yields an empty string instead of a read past the list.
    auto name = [&](std::size_t i) { return i < names.size() ? names[i] : std::string(); };
    if (kind == 4 || kind == 9 || kind == 10) {
      output2Name = chip->AuxOutputName;
      // Here the second output has a name field of its own, and the list supplies only the main
      // one.
      if (!names.empty()) output1Name = names[0];
    } else if (divided || kind == 6 || kind == 7) {
      // With a divided VCO, or for kinds 6 and 7, the first listed name is the second output and
      // the next is the main one. Otherwise the two swap.
      output2Name = name(0);
      output1Name = name(1);
    } else {
      output2Name = name(1);
      output1Name = name(0);
    }
  }
  output.SetLabel(output2Name.c_str());
  vcoDividerRatio = ctx.vcoDivider;
  // The label is reset before the custom design's divider label may replace it below.
  dividerN.SetLabel("");

  const VCOContext* vco = chip->GetIntegratedVCO();
  if (kind >= 0 && kind <= 3) {
    // The chip's own auxiliary divider applies when there is no VCO record or when a divide by 2
    // is present. Otherwise the VCO record supplies values and noise.
    if (!vco || divideBy2Present) {
      TakeDividerValues(chip->nAuxDiv);
      outputDividerValues.CopyFrom(chip->nAuxDiv);
      TakeNoise(outputDivider, chip->dAuxDivJitter);
    } else {
      TakeDividerValues(vco->DividerN);
      outputDividerValues.CopyFrom(vco->DividerN);
      TakeNoise(outputDivider, vco->dDivJitter);
      // Calculate reads this flag to double the VCO frequency, and AddOutputPhaseNoise to add the
      // matching 6.02 dB.
      if (vco->options & kVCODoublerAlways) flags |= kDoubledVCO;
    }
    // Read after TakeDividerValues, which may have changed the value of "Divider N".
    outputDivider.SetRatio(CheckedInt(dividerN.Value()));
  } else if (kind == 5 && vco) {
    TakeDividerValues(vco->DividerN);
    outputDividerValues.CopyFrom(vco->DividerN);
    TakeNoise(outputDivider, vco->dDivJitter);
  } else if ((kind == 9 || kind == 10) && ctx.GetCustomContext()) {
    const PLLCustomContext& special = *ctx.GetCustomContext();
    // A special divider of 0 or less counts as not given, and the current value stays.
    if (special.GetSpecialDivider() > 0) dividerN.SetValue(special.GetSpecialDivider(), 0);
    const std::string label = special.GetSpecialDividerLabel();
    if (!label.empty()) dividerN.SetLabel(label.c_str());
  }

  TitleWorksheet();
  ShowWorksheet(IsOutputEnabled());
  // Needs the final kind as well as the chip code, so it follows every branch that sets them.
  UpdateNoiseModes();
  RefreshRows();
}

// Rebuilds the paths from nothing. At most one comes from the VCO side and one from the chip's
// divider output, so the list holds zero, one or two.
void AuxiliaryOutputs::ApplyPathMode(const PLLContext& ctx) {
  const PLLChipData* chip = ctx.GetLibraryChip();
  chipType = ChipCode(ctx, chip);
  const VCOContext* vco = ctx.GetVCOData();
  if (vco && (vco->options & kVCONoAuxOutput)) {
    available = 0;
    ShowWorksheet(false);
    RefreshRows();
    return;
  }
  noiseMode1 = noiseMode2 = 0;
  kind = 8;
  flags = 0;
  divideBy2Present = 0;
  paths.clear();
  dividerN.SetLabel("");

  const bool outside = ctx.HasFeedbackPathDivider() || (ctx.vcoDivider > 1 && !ctx.IsVCODividerInsideLoop());
  const bool vcoOffersDivider = ctx.LibraryVCOHasDivider();
  // This path has no stages and no label: PathNoise passes the signal through and the "Divider N"
  // row stays hidden.
  if (outside) {
    Path p;
    p.id = 1;
    p.name = "VCO";
    paths.push_back(p);
  } else if (vcoOffersDivider) {
    Path p;
    p.id = 2;
    p.name = "VCO Div";
    p.hasLabel = true;
    p.label = "VCO Div";
    p.labelKind = 2;
    p.stages = {2};
    paths.push_back(p);
  }
  if (vcoOffersDivider) {
    vcoDividerValues.CopyFrom(vco->DividerN);
    TakeNoise(vcoDivider, vco->dDivJitter);
  }
  const bool prescaled = ctx.HasExternalPrescaler() != 0;
  if (prescaled) {
    const PrescalerData* record =
        ctx.prescalerKind == 0 ? ctx.prescalerLibraryData.get() : ctx.prescalerCustomData.get();
    if (record) prescaler.SetFromPrescalerData(*record);
    // Set after the record is applied, so the design's ratio is the one that remains.
    prescaler.SetRatio(ctx.GetExternalPrescalerRatio());
  }

  output1Name.clear();
  if (chip && chip->HasOption(Chip::DIVIDER_OUTPUT)) {
    output1Name = "VCO";
    Path p;
    p.id = 3;
    p.name = chip->AuxOutputName;
    p.hasLabel = true;
    p.label = chip->AuxDivName.empty() ? "Div N" : chip->AuxDivName;
    p.labelKind = 4;
    // Stages are added in signal order because PathNoise divides in list order. A divider outside
    // the loop plus a prescaler gives {1, 3, 4}: VCO divider, prescaler, then "Divider N".
    if (outside) p.stages.push_back(1);
    if (prescaled) p.stages.push_back(3);
    p.stages.push_back(4);
    outputDividerValues.CopyFrom(chip->nAuxDiv);
    TakeNoise(outputDivider, chip->dAuxDivJitter);
    // Placed first, which makes it the default when no earlier selection matches. A chip whose
    // divider record is marked not used gets no such path.
    if (!chip->nAuxDiv.IsNotUsed()) paths.insert(paths.begin(), p);
  }
  // The main output sits after the divider of the feedback path when there is one.
  if (vcoOffersDivider) {
    // This name replaces the one set for the chip's divider output. A divider of 4 gives "VCO/4
    // Output", and 1 or less gives "VCO".
    const int d = ctx.GetFeedbackPathDivider();
    if (d > 1) {
      char text[64];
      std::snprintf(text, sizeof text, "VCO/%d Output", d);
      output1Name = text;
    } else {
      output1Name = "VCO";
    }
  }

  vcoDividerRatio = ctx.vcoDivider;
  available = paths.empty() ? 0 : 1;
  if (paths.size() >= 2) {
    flags |= kSeveralOutputs;
    std::vector<CStringWithID> choices;
    int keep = paths[0].id;
    for (const Path& p : paths) {
      choices.emplace_back(p.id, p.name);
      // The earlier selection is kept by name, read before SetChoices replaces the list.
      if (p.name == selectOutput.GetCurrentText()) keep = p.id;
    }
    selectOutput.SetChoices(choices.data(), static_cast<int>(choices.size()), keep);
  }
  // Must follow the divider values and vcoDividerRatio set above, since ApplyCurrentPath copies
  // from them.
  if (!paths.empty()) ApplyCurrentPath();
  ShowWorksheet(!paths.empty() && IsOutputEnabled());
  RefreshRows();
}

// Points "Divider N" and the output's name at the chosen path. labelKind selects which divider the
// field controls; without a known one the field keeps its value and only the names change.
void AuxiliaryOutputs::ApplyCurrentPath() {
  const Path* p = CurrentPath();
  if (!p) return;
  switch (p->labelKind) {
    case 1:
      TakeDividerValues(vcoDividerValues);
      dividerN.SetValue(vcoDividerRatio, 0);
      vcoDivider.SetRatio(vcoDividerRatio);
      break;
    case 2:
      TakeDividerValues(vcoDividerValues);
      // The allowed values are taken first, then the ratio the user last entered for this path.
      // With -1, meaning none was entered, the value left by TakeDividerValues stands.
      if (p->storedRatio > 0) dividerN.SetValue(p->storedRatio, 0);
      vcoDivider.SetRatio(CheckedInt(dividerN.Value()));
      break;
    case 4:
      TakeDividerValues(outputDividerValues);
      if (p->storedRatio > 0) dividerN.SetValue(p->storedRatio, 0);
      outputDivider.SetRatio(CheckedInt(dividerN.Value()));
      break;
    default:
      break;
  }
  output2Name = p->name;
  output.SetLabel(output2Name.c_str());
  TitleWorksheet();
}

YAResultsSource* MakeSystemAuxiliaryOutputs(PLLManager& system) {
  // The manager is passed twice: as the owner in the document and as the system that supplies
  // settings, chip and worksheet.
  return new AuxiliaryOutputs("AuxOutputs", &system, &system);
}
