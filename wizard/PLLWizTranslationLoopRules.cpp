// The translation-loop options: values, mode set-up, the PFD chips, and the storing of Next and coverage.
#include "wizard/PLLWizTranslationLoopRules.h"

#include <algorithm>
#include <cmath>

#include "design/DividerSettings.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/TranslationLoopConfig.h"
#include "foundation/ValueWithUnits.h"

namespace {

// clang-format off
const std::array<PLLWizTranslationLoopRules::PFDChip, 6> kPFDChips = {{
    {"KTZ1032", "1300MHz PFD\n\rInvert Function", 4},
    {"KTZ517", "1300MHz PFD", 0},
    {"KTZ556", "1300MHz PFD\r\n2800MHz N div 2-32", 1},
    {"KTZ274", "1300MHz PFD, Invert fn\r\n7GHz n div 12 - 259", 5},
    {"KTZ277", "1300MHz PFD, Invert fn\r\n7GHz N div 56-519", 5},
    {"KTZ5627", "1300MHz PFD, Invert fn\r\n2.9GHz N div 2-32", 5},
}};
// clang-format on

constexpr int kModes[4] = {1, 2, 3, 4};

// A limit pair not known yet (a chip whose PD limits were never read) would refuse every value.
bool Known(const Interval& r) { return r.high > 0 && r.high >= r.low; }

}  // namespace

const std::array<PLLWizTranslationLoopRules::PFDChip, 6>& PLLWizTranslationLoopRules::PFDChips() {
  return kPFDChips;
}

// Index 0 to 3 gives mode 1 to 4. An index outside that range, such as -1, falls back to mode 1,
// the single output frequency.
int PLLWizTranslationLoopRules::ModeOfIndex(int index) { return index >= 0 && index < 4 ? kModes[index] : 1; }

// The inverse of ModeOfIndex: modes 2 to 4 give index 1 to 3, while mode 1 and a value outside 1
// to 4, such as 0, give index 0.
int PLLWizTranslationLoopRules::IndexOfMode(int mode) { return mode >= 2 && mode <= 4 ? mode - 1 : 0; }

PLLWizTranslationLoopRules::PLLWizTranslationLoopRules() {
  struct Row {
    const char* name;
    double value;
  };
  // The rows stand in the order of the value identifiers, since identifier n reads row n - 1. A
  // new value needs its row at the matching place and a larger kValueCount.
  static const Row kRows[kValueCount] = {
      {"Output Freq", 62.5e6}, {"Output Freq", 8e9}, {"PD Freq", 10e6},
      {"PD Freq", 1.1e9},      {"LO freq", 4e9},     {"LO freq", 6.6e9},
      {"LO freq", 0},          {"LO freq", 0},       {"", 2},
      {"Ref Freq", 500e6},
  };
  for (int id = 1; id <= kValueCount; ++id) {
    ELDouble& v = Value(id);
    const Row& row = kRows[id - 1];
    // The count is a whole number from 1 to 4, stepped by one. The other nine values are
    // frequencies in Hz that must lie above zero.
    if (id == kLOCount) {
      v.Init(row.name, this, id, "", row.value, ELDoubleFlags::Integer, 0);
      const double limits[2] = {1, 4};
      v.SetLimits(limits);
      v.SetStepIncrement(1);
    } else {
      v.Init(row.name, this, id, "Hz", row.value, ELDoubleFlags::EngMultipliers, 0);
      v.SetMinExclusive(0);
    }
    v.SetDisplayFormat(1, 3, 10);
    v.SetValue(row.value, 0);
  }
}

// The hook is tested first because the page may not have set it yet. The result is 1 for each
// identifier, so no value is refused here.
int PLLWizTranslationLoopRules::CheckUpdate(int id) {
  if (id == kLOCount && onCountChanged) onCountChanged();
  return 1;
}

// Nothing but the mode is read from the design. The frequencies keep what they hold until
// ModeSetUp writes the defaults of that mode.
void PLLWizTranslationLoopRules::LoadFromDesign(const PLLContext& design) {
  modeIndex = IndexOfMode(design.GetTranslationLoopMode());
  loChoice = 0;
}

void PLLWizTranslationLoopRules::RefreshLimits(const TranslationLoopConfig* config) {
  if (!config) return;
  // One pair of limits goes to a run of values, which relies on the identifiers being consecutive:
  // 1 and 2 for the output, 3 and 4 for the PD, 5 to 8 for the LOs.
  const auto apply = [this](int first, int last, const Interval& r) {
    for (int id = first; id <= last; ++id) {
      ELDouble& v = Value(id);
      if (Known(r)) {
        const double pair[2] = {std::fmin(r.low, r.high), std::fmax(r.low, r.high)};
        v.SetLimits(pair);
      } else {
        // The upper limit is cleared as well, so that a limit set for an earlier chip does not
        // stay behind when the new pair is unknown.
        v.SetMinExclusive(0);
        v.ClearMaxLimits();
      }
    }
  };
  apply(kOutputMin, kOutputMax, config->outputLimits);
  apply(kPDMin, kPDMax, config->pfdPDRange);
  apply(kLO1, kLO4, config->loRange);
}

int PLLWizTranslationLoopRules::ShownLOCount() const {
  const double count = Get(kLOCount);
  // Written so that a count that is not a number shows one field.
  if (!(count >= 1)) return 1;
  // A count of 2.7 shows two fields and one of 7 shows four. The bound is tested before the
  // conversion, because converting a double too large for an int is undefined.
  return count >= 4 ? 4 : static_cast<int>(count);
}

// A single output frequency lives in the Max box, relabelled "Freq", while a single PD frequency
// lives in the Min box. Store and StoreRanges read kOutputMax and kPDMin accordingly, so the two
// halves must stay in step.
void PLLWizTranslationLoopRules::ShowRangeFields(Controls& c, bool show, bool single, bool singlePD,
                                                 bool showReference) const {
  c.texts[kOutputPromptId] = single ? "Enter desired Output Freq (from VCO divider):"
                                    : "Enter desired Output Freq range (from VCO divider):";
  c.texts[kOutputMaxLabelId] = single ? "Freq" : "Max";
  // The fixed mode passes show as false and single as true, which leaves the prompt and the Max
  // box visible while the Min box is hidden.
  for (int id : {kOutputPromptId, kOutputMaxLabelId, kOutputMaxEditId}) c.shown[id] = single || show;
  c.shown[kOutputMinLabelId] = c.shown[kOutputMinEditId] = show;
  c.shown[kPDPromptId] = show;
  if (singlePD) {
    c.texts[kPDPromptId] = "Enter Phase Detector Frequency:";
    c.texts[kPDMinLabelId] = "    PD Freq:";
    c.shown[kPDMaxLabelId] = c.shown[kPDMaxEditId] = false;
  } else {
    c.texts[kPDPromptId] = "Enter Phase Detector Frequency range:";
    c.texts[kPDMinLabelId] = "Min PD Freq:";
    c.shown[kPDMaxLabelId] = c.shown[kPDMaxEditId] = show;
  }
  c.shown[kPDMinLabelId] = c.shown[kPDMinEditId] = show;
  c.shown[kReferenceLabelId] = c.shown[kReferenceEditId] = showReference;
}

void PLLWizTranslationLoopRules::ShowLOFields(Controls& c, int count, bool showCount) {
  c.shown[kCountLabelId] = c.shown[kCountEditId] = count > 0 && showCount;
  // Each of the four pairs gets an explicit state, so lowering the count hides fields again: a
  // count of 2 shows LO 1 and LO 2 and hides the others, and 0 hides them all.
  for (int i = 0; i < 4; ++i) c.shown[kLOLabelIds[i]] = c.shown[kLOEditIds[i]] = count >= i + 1;
}

void PLLWizTranslationLoopRules::ShowLOFields(Controls& c) const {
  // Only the LO-list modes show the count.
  if (modeIndex == 1 || modeIndex == 2) ShowLOFields(c, ShownLOCount(), true);
}

// In range mode the third and fourth labels keep their text, as ModeSetUp shows just two LO fields
// there.
void PLLWizTranslationLoopRules::LOLabels(Controls& c, bool range) {
  if (range) {
    c.texts[kLOLabelIds[0]] = "Min LO Freq:";
    c.texts[kLOLabelIds[1]] = "Max LO Freq:";
    return;
  }
  c.texts[kLOLabelIds[0]] = "    LO Freq 1:";
  c.texts[kLOLabelIds[1]] = "    LO Freq 2:";
  c.texts[kLOLabelIds[2]] = "LO Freq 3:";
  c.texts[kLOLabelIds[3]] = "LO Freq 4:";
}

// This can change loChoice itself and not just the controls. A choice whose button is about to be
// hidden moves to the lowest LO, and it stays there when the user goes back to a mode with a PD
// range.
void PLLWizTranslationLoopRules::ShowLOChoice(Controls& c, bool show, bool pdFixed) {
  // With one PD frequency a choice by PD frequency means nothing.
  if (pdFixed && (loChoice == TranslationLoopConfig::kMaxPDFrequency ||
                  loChoice == TranslationLoopConfig::kMinPDFrequency))
    loChoice = TranslationLoopConfig::kMinLOFrequency;
  c.shown[kLOChoiceTextId] = show;
  c.shown[kLOChoiceIds[1]] = c.shown[kLOChoiceIds[3]] = show;
  c.shown[kLOChoiceIds[0]] = c.shown[kLOChoiceIds[2]] = show && !pdFixed;
}

// Needs modeIndex to be set first. Each call for index 1 to 3 writes that mode's defaults over
// what the user typed in those boxes, so it belongs to a change of mode and not to a mere redraw.
PLLWizTranslationLoopRules::Controls PLLWizTranslationLoopRules::ModeSetUp() {
  Controls c;
  c.shown[kTestButtonId] = false;
  switch (modeIndex) {
    case 1:
    case 2:
      // The count is written before ShownLOCount is asked below, so three LO fields appear. LO 4
      // gets its default although it is hidden, and raising the count to 4 then shows 6.6 GHz.
      SetDefault(kLOCount, 3);
      SetDefault(kLO1, 4.05e9);
      SetDefault(kLO2, 5.1e9);
      SetDefault(kLO3, 6.15e9);
      SetDefault(kLO4, 6.6e9);
      SetDefault(kPDMin, 10e6);
      SetDefault(kPDMax, 1.1e9);
      ShowRangeFields(c, true, false, false, modeIndex == 2);
      ShowLOChoice(c, true, false);
      LOLabels(c, false);
      ShowLOFields(c, ShownLOCount(), true);
      break;
    case 3:
      // Here LO 1 and LO 2 are the ends of a range, 4 to 6.6 GHz, and kPDMin is the one PD
      // frequency. The count of 2 is fixed, so its box is hidden.
      SetDefault(kLOCount, 2);
      SetDefault(kLO1, 4e9);
      SetDefault(kLO2, 6.6e9);
      SetDefault(kPDMin, 500e6);
      ShowRangeFields(c, true, false, true, false);
      ShowLOChoice(c, true, true);
      LOLabels(c, true);
      ShowLOFields(c, 2, false);
      break;
    default:
      ShowRangeFields(c, false, true, false, false);
      ShowLOChoice(c, false, false);
      ShowLOFields(c, 0, false);
      break;
  }
  c.shown[kVCOCoverageId] = c.shown[kLoopCoverageId] = modeIndex >= 1 && modeIndex <= 3;
  return c;
}

bool PLLWizTranslationLoopRules::ChoosePFD(const std::string& partNumber) {
  for (const PFDChip& row : kPFDChips) {
    if (partNumber != row.partNumber) continue;
    // Name and bits come from the same row. Store compares the name with the loaded library chip
    // and passes the bits on, so they must change together.
    pfdChipName_ = row.partNumber;
    pfdBits_ = row.bits;
    return true;
  }
  return false;
}

const char* PLLWizTranslationLoopRules::PFDDescription() const {
  for (const PFDChip& row : kPFDChips)
    if (pfdChipName_ == row.partNumber) return row.description;
  return "";
}

void PLLWizTranslationLoopRules::GiveChipLimits(TranslationLoopConfig& config, const PLLChipData& chip) {
  // A part that is only a phase detector gets an N range of exactly 1; the other chips bring their
  // own range from the library data.
  if (chip.HasOption(PLLChipData::PFD_ONLY))
    config.SetNRange(1, 1);
  else
    config.SetNRange(chip.NMin.value, chip.NMax.value);
  config.SetPFDPDRange(chip.FMin_PD.value, chip.FMax_PD.value);
}

void PLLWizTranslationLoopRules::StoreRanges(TranslationLoopConfig& config) const {
  const int mode = ModeOfIndex(modeIndex);
  // The single output frequency of mode 1 is stored by Store itself, so the ranges in the
  // configuration are left alone.
  if (mode == 1) return;
  config.SetOutputRange(Get(kOutputMin), Get(kOutputMax));
  config.SetPDRange(Get(kPDMin), Get(kPDMax));
  // Mode 4 reads LO 1 and LO 2 as a range with one PD frequency. Modes 2 and 3 hand over all four
  // LO values together with the count shown on the page.
  if (mode == 4) {
    config.SetLORange(Get(kLO1), Get(kLO2));
    config.SetPDFrequency(Get(kPDMin));
  } else {
    config.SetLOFrequencies(ShownLOCount(), Get(kLO1), Get(kLO2), Get(kLO3), Get(kLO4));
  }
}

std::vector<std::string> PLLWizTranslationLoopRules::VCOCoverage(TranslationLoopConfig& config) {
  StoreRanges(config);
  std::vector<std::string> lines;
  config.ComputeCoverage(Get(kOutputMin), Get(kOutputMax), &lines);
  return lines;
}

// The same calculation as VCOCoverage, but without collecting report lines: just the yes or no is
// returned.
bool PLLWizTranslationLoopRules::LoopCoverage(TranslationLoopConfig& config) {
  StoreRanges(config);
  return config.ComputeCoverage(Get(kOutputMin), Get(kOutputMax), nullptr);
}

std::vector<std::string> PLLWizTranslationLoopRules::TestReport(TranslationLoopConfig& config) const {
  const int mode = ModeOfIndex(modeIndex);
  std::string text;
  if (mode == 2) {
    config.SetOutputRange(Get(kOutputMin), Get(kOutputMax));
    config.SetPDRange(Get(kPDMin), Get(kPDMax));
    config.SetLOFrequencies(ShownLOCount(), Get(kLO1), Get(kLO2), Get(kLO3), Get(kLO4));
    // The LO choice is passed as 0 here and not as loChoice; Store sets the mode again with the
    // user's choice on Next.
    config.SetMode(2, pfdBits_, 0);
    text = config.BuildLOListReport();
  } else if (mode == 4) {
    config.SetOutputRange(Get(kOutputMin), Get(kOutputMax));
    config.SetPDFrequency(Get(kPDMin));
    config.SetModeOnly(4);
    text = config.BuildLORangeReport();
  } else {
    return {};
  }
  // The report's lines end in "\r\n", some in a bare "\n"; the text dialog takes one string a line.
  std::vector<std::string> lines;
  std::string line;
  // Dropping '\r' and splitting at '\n' treats both line ends alike: "A\r\nB\n\nC" gives "A", "B",
  // an empty line and "C". Text after the last line end is added below the loop.
  for (char ch : text) {
    if (ch == '\r') continue;
    if (ch == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += ch;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

PLLWizTranslationLoopRules::Leaving PLLWizTranslationLoopRules::Store(PLLContext& design) {
  const int mode = ModeOfIndex(modeIndex);
  // The mode goes into the design before the configuration is fetched. Without a configuration the
  // result keeps go at 0 with an empty message, and the mode stays stored.
  design.SetTranslationLoopMode(mode);
  TranslationLoopConfig* config = design.GetTranslationLoopConfig();
  Leaving leaving;
  if (!config) return leaving;
  config->SetMode(mode, pfdBits_, loChoice);
  // A configuration made only now has not had the chip's limits yet.
  if (const PLLChipData* chip = design.libraryChipData.get(); chip && chip->modelName == pfdChipName_)
    GiveChipLimits(*config, *chip);
  design.SetChecksAllChannels(0);
  design.SetFractionalN(0);
  if (mode == 1) {
    // One frequency serves as both ends of the design's output range, so 62.5 MHz is stored as
    // minimum and maximum alike.
    config->SetFixedOutputFrequency(Get(kOutputMax));
    design.maxOutputFrequency = design.minOutputFrequency = Get(kOutputMax);
    design.SetFixedFrequency(1);
  } else {
    StoreRanges(*config);
    design.minOutputFrequency = Get(kOutputMin);
    design.maxOutputFrequency = Get(kOutputMax);
    design.SetFixedFrequency(0);
    // The ranges must be in the configuration before coverage is computed. The result is not
    // tested, so a gap in the coverage does not hold the user on this page.
    config->ComputeCoverage(Get(kOutputMin), Get(kOutputMax), nullptr);
    if (mode == 4) {
      config->BuildLORangeReport();
    } else {
      config->BuildLOListReport();
      if (mode == 3) config->referenceFrequency = Get(kReference);
    }
  }
  design.SetExternalPrescaler(0);
  design.SetReferenceFixed(0);
  if (mode == 1) {
    DividerSettings settings;
    std::vector<std::string> messages;
    // Mode 1 alone can be refused here, after the values have been stored. The first message
    // explains the refusal; if none was given, one is built from the frequency, without its
    // leading blanks.
    if (!config->GetTxLoopChipSettings(&settings, Get(kOutputMax), &messages)) {
      if (messages.empty()) {
        std::string frequency = ValueWithUnits(Get(kOutputMax)).Text();
        frequency.erase(0, frequency.find_first_not_of(' '));
        messages.push_back(frequency + " cannot be reached with the VCO and its output dividers");
      }
      leaving.message = messages.front();
      return leaving;
    }
  }
  leaving.go = 1;
  // Mode 3 adds the reference divider bit to those of the chip: a chip with bits 5 leaves with 7
  // in mode 3 and with 5 in the other modes.
  leaving.options = static_cast<int>(pfdBits_) | (mode == 3 ? static_cast<int>(kReferenceDivider) : 0);
  return leaving;
}
