// AuxiliaryOutputs: kinds, frequencies, checks, noise modes, the output path's noise and the stored form.
#include "analysis/AuxiliaryOutputs.h"

#include <cmath>

#include "analysis/PLLManager.h"
#include "dataflow/EdListRow.h"
#include "dataflow/EdListRows.h"
#include "dataflow/YARealResult.h"
#include "dataflow/YARecalcManager.h"
#include "design/ChipType.h"
#include "design/DividerSettings.h"
#include "design/PLLContext.h"
#include "design/RecordVersion.h"
#include "foundation/CheckedInt.h"
#include "models/LoadOrKeep.h"
#include "models/PLLSynthChipI.h"
#include "platform/core/Archive.h"

namespace {

// Works out a second RF output's frequency, warnings and effect on phase noise from its kind
// number, the operating point and the user's divider. Calculate fetches the operating point and
// hands it to ComputeFrequency, while CheckUpdate validates an edit, brings kind, path and rows up
// to date and then signals the change. The kind number steers both the formulas and the rows on
// view. Kind 8 gets its frequency later, when AddOutputPhaseNoise walks the chosen path's
// dividers. Store and Load keep the state, and the noise modes are rebuilt from the chip code and
// kind.
constexpr int kHelp = 20620;

// The identifiers 0 and 1 equal the positions in the list. The other methods rely on this order
// when they test GetCurrentIndex() against 0 or 1.
void OnOff(ELModel& m, const char* name, YAUpdateSource* owner, int id, const char* off, const char* on) {
  m.Init(name, owner, id, nullptr, ELModelFlags::IdChoices, kHelp);
  const CStringWithID choices[] = {CStringWithID(0, off), CStringWithID(1, on)};
  m.SetChoices(choices, 2, 0);
}

}  // namespace

AuxiliaryOutputs::AuxiliaryOutputs(const char* name, YAWorkbookDocObject* owner, PLLManager* system)
    : YAWorkbookDocObject(owner), YAResultsSource(name, owner), system_(system) {
  auxOutputs.Init("Auxiliary Outputs", this, kAuxOutputs, nullptr, ELModelFlags::IdChoices, kHelp);
  selectOutput.Init("Select Output", this, kSelectOutput, nullptr, ELModelFlags::IdChoices, kHelp);
  OnOff(output, "Output", this, kOutput, "Disable", "Enable");
  OnOff(divideBy2, "Divide by 2", this, kDivideBy2, "Disable", "Enable");
  OnOff(source, "Source", this, kSource, "VCO", "Divider");
  dividerN.Init("Divider N", this, kDividerN, nullptr, 1, 1, kHelp);
  frequency.Init("Frequency", this, kFrequency, "Hz", 0, 0x30, kHelp);
}

AuxiliaryOutputs::~AuxiliaryOutputs() = default;

void AuxiliaryOutputs::ComputeFrequency(const Frequencies& f, const std::string& model) {
  last = f;
  chipModel = model;
  // Cleared before the early return, so a disabled output does not keep the warning of an earlier
  // run.
  warningFlags = 0;
  warning.clear();
  if (!available || !IsOutputEnabled()) return;
  // A divider the records left at 0 would put an infinite frequency on the sheet.
  const double n = dividerN.Value() > 0 ? dividerN.Value() : 1;
  // Only the divider's ratio is cut to a whole number; the frequency is computed with the full n.
  const int ni = static_cast<int>(n);
  switch (kind) {
    case 0:
    case 4:
    case 5:
      // f.vco already holds any doubling. A 2 GHz VCO that doubles arrives as 4 GHz, and with N =
      // 4 gives 1 GHz.
      frequency.SetValue(f.vco / n, 1);
      outputDivider.SetRatio(ni);
      outputDivider.SetInputFrequency(f.vco);
      break;
    case 1:
      // This kind ignores "Divider N": the ratio is the design's VCO divider, and "Source" picks
      // the undoubled VCO frequency or the divided output.
      outputDivider.SetRatio(static_cast<int>(f.vcoDivider));
      outputDivider.SetInputFrequency(f.vco);
      frequency.SetValue(source.GetCurrentIndex() == 0 ? f.vcoRaw : f.output, 1);
      break;
    case 2:
      if (divideBy2Present && divideBy2.GetCurrentIndex() == 1) {
        // The fixed divide by 2 multiplies with N: 2 GHz with N = 4 gives 250 MHz, and the noise
        // ratio becomes 8 to match.
        frequency.SetValue(f.output / (2 * n), 1);
        outputDivider.SetRatio(2 * ni);
      } else {
        frequency.SetValue(f.output / n, 1);
        outputDivider.SetRatio(ni);
        if (model == "KSX5396") {
          // The first limit tests the divided frequency, the second the frequency before the
          // divider. When both are exceeded, the second text replaces the first.
          if (frequency.Value() > 3.5e9) warning = "RFin cannot exceed 3.5GHz if RF out enabled";
          if (n > 1 && f.output > 3e9) warning = "RFin cannot exceed 3GHz if RF out divider enabled";
          if (!warning.empty()) warningFlags |= 1;
        }
      }
      outputDivider.SetInputFrequency(f.output);
      break;
    case 3:
      frequency.SetValue(f.vco, 1);
      break;
    case 6:
      // The factors 2 here and 4 for kind 7 must agree with the multiplier x in
      // AddOutputPhaseNoise.
      frequency.SetValue(2 * f.vco, 1);
      break;
    case 7:
      frequency.SetValue(4 * f.vco, 1);
      break;
    case 9:
      frequency.SetValue(f.output / n, 1);
      outputDivider.SetRatio(ni);
      outputDivider.SetInputFrequency(f.output);
      break;
    case 10:
      // The divider's ratio is left alone because N may be fractional here; AddOutputPhaseNoise
      // passes dividerN's value directly.
      frequency.SetValue(f.output / n, 1);
      break;
    default:  // path mode: set with the path's noise
      break;
  }
  UpdateNoiseModes();
}

// With a system, its present settings replace the remembered operating point; without one, the
// last frequencies and model are computed again.
void AuxiliaryOutputs::Calculate(YARecalcManager* run, int) {
  Frequencies f = last;
  std::string model = chipModel;
  if (system_) {
    DividerSettings s;
    system_->GetAnalysisDividerSettings(&s);
    f.vcoRaw = s.vcoFrequency;
    // The only place where doubling enters the frequency. vcoRaw stays undoubled for kind 1's
    // "Source" choice.
    f.vco = (flags & kDoubledVCO) ? 2 * s.vcoFrequency : s.vcoFrequency;
    f.output = s.outputFrequency;
    f.vcoDivider = s.vcoDivider;
    if (PLLSynthChipI* chip = system_->GetActiveChip()) model = chip->GetModelName();
  }
  ComputeFrequency(f, model);
  if (warningFlags && run) run->AddPostRecalcSource(this);
}

int AuxiliaryOutputs::ReportWarnings() {
  if ((warningFlags & 1) && GetManager()) GetManager()->AddWarning(kWarningCode, warning.c_str(), 0);
  return warningFlags != 0;
}

// Returns 1 when the edit was accepted. Identifiers outside kOutput to kSelectOutput and edits
// refused by ValidateInputs return 0 with no change signalled.
int AuxiliaryOutputs::CheckUpdate(int id) {
  if (id < kOutput || id > kSelectOutput) return 0;
  if (!ValidateInputs(id)) return 0;
  if (id == kDividerN && kind == 8) {
    // The edited ratio is remembered in its own path, so ApplyCurrentPath can bring it back when
    // the user switches away and returns.
    for (Path& p : paths)
      if (&p == CurrentPath()) p.storedRatio = CheckedInt(dividerN.Value());
  }
  if (id == kOutput) {
    RefreshRows();
    ShowWorksheet(IsOutputEnabled());
  }
  if (id == kSelectOutput) {
    // The name is updated first because TitleWorksheet passes output2Name on.
    if (selectOutput.GetCurrentText() != output2Name) {
      output2Name = selectOutput.GetCurrentText();
      output.SetLabel(output2Name.c_str());
    }
    if (kind == 8) {
      ApplyCurrentPath();
    } else {
      // Outside kind 8 an entry's identifier is itself the kind, so the selection switches the
      // formulas. In kind 8 it is a path's identifier and the kind must stay 8.
      kind = selectOutput.GetOptionIndex();
      TitleWorksheet();
    }
    RefreshRows();
  }
  UpdateNoiseModes();
  Changed(1);
  return 1;
}

// Only kind 10 has limits to check. The result starts at 1 and is passed through ReportParamError,
// whose answer decides whether the edit stands.
int AuxiliaryOutputs::ValidateInputs(int id) {
  if (kind != 10) return 1;
  int result = 1;
  // The output frequency of the present settings, as Calculate takes it: the one of the last
  // recalculation may be old, or 0 on an object never recalculated.
  double fout = last.output;
  if (system_) {
    DividerSettings s;
    system_->GetAnalysisDividerSettings(&s);
    fout = s.outputFrequency;
  }
  if (id == kFrequency) {
    // Frequency and divider are two views of one setting. With a 1 GHz output, an entry of 600 MHz
    // is reported and lowered to 500 MHz, and the divider then becomes 2.
    if (frequency.Value() > fout / 2) {
      frequency.SetValue(fout / 2, 0);
      result = ReportParamError(id, kFrequency, kErrorCode, "Effective division by DDS must be >= 2", result);
    }
    // Only an edited frequency sets the divider; an edited divider is the user's own and sets the
    // frequency at the next recalculation.
    if (frequency.Value() > 0) dividerN.SetValue(fout / frequency.Value(), 0);
  }
  if (dividerN.Value() < 2)
    result = ReportParamError(id, kDividerN, kErrorCode, "Effective division by DDS must be >= 2", result);
  return result;
}

// A null view only detaches the rows, after which RefreshRows does nothing. The variables get
// their cells before RefreshRows decides which rows are visible.
void AuxiliaryOutputs::AddParameterRows(EdListRows* view, int parent) {
  view_ = view;
  if (!view) return;
  group_ = view->AddRow(GetName().c_str(), parent);
  if (!group_) return;
  auxOutputs.CreateCells(group_);
  // This order must match the row enum in RefreshRows, which finds the rows by position.
  ELVariable* params[] = {&selectOutput, &output, &source, &dividerN, &divideBy2, &frequency};
  for (int i = 0; i < 6; ++i) {
    rows_[i] = view->AddRow("", group_->id);
    if (rows_[i]) params[i]->CreateCells(rows_[i]);
  }
  RefreshRows();
}

void AuxiliaryOutputs::RefreshRows() {
  if (!view_ || !group_) return;
  enum { kSelect, kOut, kSrc, kDiv, kBy2, kFreq };
  auto show = [&](int row, bool on) {
    if (rows_[row]) rows_[row]->SetVisible(on ? 1 : 0);
  };
  group_->SetVisible(available ? 1 : 0);
  // All six rows are hidden first, so each kind only has to name the ones it shows and none stays
  // from the previous kind.
  for (int i = 0; i < 6; ++i) show(i, false);
  if (available) {
    const bool e = IsOutputEnabled();
    show(kOut, true);
    show(kSelect, (flags & kSeveralOutputs) != 0);
    show(kFreq, e);
    frequency.SetEditable(0);
    bool integerN = true;
    switch (kind) {
      case 1:
        show(kSrc, e);
        integerN = false;
        break;
      case 2:
        show(kDiv, e);
        show(kBy2, e && divideBy2Present);
        break;
      case 3:
        show(kBy2, e && divideBy2Present);
        break;
      case 6:
      case 7:
        integerN = false;
        break;
      case 8: {
        const Path* p = CurrentPath();
        show(kDiv, e && p && p->hasLabel);
        if (p && p->hasLabel) dividerN.SetLabel(p->label.c_str());
        break;
      }
      case 9:
        show(kDiv, e);
        frequency.SetEditable(1);
        break;
      case 10:
        show(kDiv, e);
        frequency.SetEditable(1);
        // A DDS divides by fractional ratios, so whole-number entry is switched off. The kinds
        // that leave integerN true switch it back on below.
        dividerN.SetInteger(0);
        dividerN.SetEditable(1);
        integerN = false;
        break;
      default:  // 0, 4, 5
        show(kDiv, e);
        break;
    }
    if (integerN) {
      dividerN.SetInteger(1);
      dividerN.SetEditable(1);
    }
  }
  view_->RecalcLayout();
}

// 0 means the output is disabled or has no such divider, 1 that it is present but off, and 2 that
// it divides.
int AuxiliaryOutputs::GetDivideBy2Setting() const {
  if (!IsOutputEnabled() || !divideBy2Present) return 0;
  return divideBy2.GetCurrentIndex() == 1 ? 2 : 1;
}

int AuxiliaryOutputs::GetOutputDividerN() const {
  if (!IsOutputEnabled()) return 0;
  switch (kind) {
    case 0:
    case 2:
    case 4:
    case 5:
    case 9:
      // Kind 10 is left out, since its divider can be fractional, and so is kind 8, whose divider
      // belongs to a path. Both return 0.
      return CheckedInt(dividerN.Value());
    default:
      return 0;
  }
}

std::string AuxiliaryOutputs::GetOutputName(int which) const {
  return which == 1 ? output1Name : which == 2 ? output2Name : std::string();
}

int AuxiliaryOutputs::GetNoiseMode(int which) const {
  return which == 1 ? noiseMode1 : which == 2 ? noiseMode2 : 0;
}

// The modes are the codes AddOutputPhaseNoise takes: 2 multiplies, 4 multiplies and then divides.
// Other chip codes keep 0, which lets that method decide from the frequencies.
void AuxiliaryOutputs::UpdateNoiseModes() {
  noiseMode1 = noiseMode2 = 0;
  if (chipType != 74 && chipType != 79) return;
  noiseMode1 = kind == 2 ? 2 : 4;
  noiseMode2 = kind == 2 ? 4 : 2;
}

// A single path is returned without asking "Select Output", whose list is filled only for two or
// more. An identifier that matches no path falls back to the first.
const AuxiliaryOutputs::Path* AuxiliaryOutputs::CurrentPath() const {
  if (paths.empty()) return nullptr;
  if (paths.size() < 2) return &paths[0];
  const int id = selectOutput.GetOptionIndex();
  for (const Path& p : paths)
    if (p.id == id) return &p;
  return &paths[0];
}

void AuxiliaryOutputs::AddOutputPhaseNoise(YARealResult& result, double level, double f, int mode) {
  if (kind == 8) {
    PathNoise(result, level, f);
    return;
  }
  const int x = (flags & kDoubledVCO) || kind == 6 ? 2 : kind == 7 ? 4 : 1;
  // Only the low four bits select the mode. Mode 1 and values above 4 leave the result untouched.
  const int m = mode & 0xF;
  if (m > 4 || m == 1) return;
  auto multiply = [&] {
    // Multiplying a frequency by x raises its phase noise by 20 log10(x): about 6.02 dB for 2 and
    // 12.04 dB for 4, and 0 for 1.
    const double g = static_cast<float>(20 * std::log10(static_cast<double>(x)));
    OffsetResultValues(&result, g);
    // The level rises with the result, so a divide that follows starts from the multiplied signal.
    // Multiplying must therefore come first.
    level += g;
  };
  auto divide = [&] {
    if (kind == 10)
      outputDivider.DivideResultByRatio(dividerN.Value(), result, level);
    else
      outputDivider.DividePhaseNoise(result, level);
  };
  if (m == 3) return divide();
  if (m == 2) return multiply();
  if (m == 4) {
    multiply();
    return divide();
  }
  // Mode 0 divides only when the signal is clearly above the output frequency. With x = 1, 2 GHz
  // against a 1 GHz output exceeds 1.3 GHz and is divided, while equal frequencies are not. Kinds
  // 4, 9 and 10 always divide.
  const bool due = x * f > 1.3 * frequency.Value() || kind == 4 || kind == 9 || kind == 10;
  if ((flags & kDoubledVCO) || kind == 6 || kind == 7) multiply();
  if (due) divide();
}

// Stages are taken in order, each seeing the frequency left by the one before. From 6 GHz, stages
// {3, 4} with a prescaler of 2 and N = 3 give 3 GHz and then 1 GHz, which becomes "Frequency". A
// path without stages passes noise and frequency through.
void AuxiliaryOutputs::PathNoise(YARealResult& result, double level, double f) {
  const Path* p = CurrentPath();
  if (!p) return;
  const int n = CheckedInt(dividerN.Value());
  for (int stage : p->stages) {
    SimpleDivider* d = nullptr;
    int ratio = 1;
    if (stage == 1) {
      d = &vcoDivider;
      ratio = vcoDividerRatio;
      d->SetRatio(ratio);
    } else if (stage == 2 || stage == 4) {
      d = stage == 2 ? &vcoDivider : &outputDivider;
      ratio = n;
      d->SetRatio(ratio);
    } else if (stage == 3) {
      d = &prescaler;
      ratio = prescaler.GetRatio();
    } else {
      continue;
    }
    d->SetInputFrequency(f);
    d->DividePhaseNoise(result, level);
    // A ratio of 0 or less leaves the frequency as it is instead of dividing by it.
    if (ratio > 0) f /= ratio;
  }
  frequency.SetValue(f, 1);
}

void AuxiliaryOutputs::Path::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kArchiveVersion);
    const int count = static_cast<int>(stages.size());
    const bool valid = count >= 0 && count <= kMaxStages;
    // A list that is too long is stored as empty, count and codes together, so that the fields
    // after it still line up for the reader.
    ar.WriteInt32(valid ? count : 0);
    if (valid)
      for (int s : stages) ar.WriteInt32(s);
    ar.WriteInt32(id);
    ar.WriteString(name);
    ar.WriteInt32(hasLabel ? 1 : 0);
    ar.WriteString(label);
    ar.WriteInt32(labelKind);
    return;
  }
  ReadRecordVersion(ar, "AuxOutputs path", kArchiveVersion);
  const std::int32_t count = ar.ReadInt32();
  // The stage codes that follow cannot be skipped without their count: the file is damaged.
  if (count < 0 || count > kMaxStages)
    throw platform::ArchiveError("auxiliary output path with " + std::to_string(count) + " stages",
                                 ar.Name());
  stages.assign(static_cast<std::size_t>(count), 0);
  for (int& s : stages) s = ar.ReadInt32();
  id = ar.ReadInt32();
  name = ar.ReadString();
  hasLabel = ar.ReadInt32() != 0;
  label = ar.ReadString();
  labelKind = ar.ReadInt32();
}

// The choices and values, the same in both directions.
void AuxiliaryOutputs::SerializeParameters(platform::Archive& ar) {
  auxOutputs.Serialize(ar);
  output.Serialize(ar);
  source.Serialize(ar);
  dividerN.Serialize(ar);
  divideBy2.Serialize(ar);
  frequency.Serialize(ar);
}

void AuxiliaryOutputs::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    Store(ar);
    return;
  }
  // The record is read field by field into the component: one refused half-way is undone.
  LoadOrKeep(
      ar, [this](platform::Archive& a) { Store(a); }, [this](platform::Archive& a) { Load(a); });
}

// The order of writing is the file format, and Load must read in the same order. A field added
// here needs a higher version number and a matching version test in Load.
void AuxiliaryOutputs::Store(platform::Archive& ar) {
  ar.WriteInt16(kArchiveVersion);
  for (int v : {available, kind}) ar.WriteInt32(v);
  ar.WriteString(output2Name);
  ar.WriteString(output1Name);
  for (int v : {divideBy2Present, vcoDividerRatio, flags, chipType}) ar.WriteInt32(v);
  ar.WriteInt32(static_cast<std::int32_t>(paths.size()));
  for (Path& p : paths) p.Serialize(ar);
  SerializeParameters(ar);
  outputDivider.Serialize(ar);
  selectOutput.Serialize(ar);
  vcoDivider.Serialize(ar);
  prescaler.Serialize(ar);
  outputDividerValues.Serialize(ar);
  vcoDividerValues.Serialize(ar);
}

void AuxiliaryOutputs::Load(platform::Archive& ar) {
  const int v = ReadRecordVersion(ar, "AuxOutputs", kArchiveVersion);
  available = ar.ReadInt32();
  kind = ar.ReadInt32();
  output2Name = ar.ReadString();
  output1Name = ar.ReadString();
  divideBy2Present = ar.ReadInt32();
  vcoDividerRatio = ar.ReadInt32();
  flags = v >= 3 ? ar.ReadInt32() : 0;
  if (v >= 4) {
    chipType = ar.ReadInt32();
  } else if (PLLContext* design = system_ ? system_->GetArchiveContext() : nullptr) {
    ChipType type;
    type.SetFromPartName(design->GetChipModelName());
    chipType = type.GetCode();
  }
  // Emptied before the version test, so a record without paths does not keep those of the object
  // it is read into.
  paths.clear();
  if (v >= 5) {
    const std::size_t n = ar.CheckCount(ar.ReadInt32(), 2 + 4 * 5);
    paths.resize(n);
    for (Path& p : paths) p.Serialize(ar);
  }
  SerializeParameters(ar);
  if (v >= 2)
    outputDivider.Serialize(ar);
  else
    outputDivider = SimpleDivider();
  if (v >= 3) selectOutput.Serialize(ar);
  if (v >= 5) {
    vcoDivider.Serialize(ar);
    prescaler.Serialize(ar);
    outputDividerValues.Serialize(ar);
    vcoDividerValues.Serialize(ar);
  } else {
    vcoDivider = SimpleDivider();
    prescaler = SimpleDivider();
    outputDividerValues.SetUnset(true);
    vcoDividerValues.SetUnset(true);
  }
  // The modes are not in the record; they follow from the chip code and kind just read.
  UpdateNoiseModes();
}
