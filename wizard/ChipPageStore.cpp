// The chip page's checks on leaving and the record fields that follow from the chosen chip.
#include "wizard/ChipPageStore.h"

#include "design/OpAmpData.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "platform/core/MessageSink.h"
#include "wizard/ChipModulus.h"
#include "wizard/ChipPageRules.h"

namespace ChipPageStore {

namespace {

int Refuse(const std::string& text) {
  platform::ShowMessageBox(text, platform::MessageButtons::Ok);
  return 0;
}

}  // namespace

int Validate(PLLContext& design, const PLLChipData& chip, const PageState& page) {
  if (page.chipStatus == -1) return Refuse("Invalid Chip selection");
  if (page.libraryMissing && design.chipKind == 0)
    return Refuse("Library invalid.  Choose alternate or custom.");
  const std::string conflict = ChipPageRules::SpeedupAndLockDetectConflict(
      chip, design.chipName, page.speedupType, page.lockDetectType);
  if (!conflict.empty()) return Refuse(conflict);
  if (page.tutorial && !design.CheckTutorialChip())
    return Refuse("Modified data invalid.  Tutorial data reposted.");
  if (page.modulus && page.modulus->showModulus) {
    const int m = page.modulus->Get();
    if (m < page.modulus->modulusMin || m > page.modulus->modulusMax)
      return Refuse("Invalid Modulus,  change channel spacing or chip");
    if (chip.HasOption(PLLChipData::FIXED_2_25_FRACN) && m < ChipModulus::kProgrammableLimit &&
        page.pdFrequency > 80e6)
      return Refuse("Max PD Freq for programmable modulus mode is 80MHz. Reduce Fpd or change modulus mode");
  }
  return 1;
}

void StoreChipSettings(PLLContext& design, const PLLChipData& chip) {
  const int code = design.chipType.GetCode();
  design.SetModulationEnabled(ChipPageRules::ModulationEnabled(chip, code, design.IsFractionalN()) ? 1 : 0);
  if (chip.HasIntegratedVCO() && !chip.IsOptionEnabled(PLLChipData::VCO_DISABLE)) {
    design.vcoKind = 0;
    design.vcoLibraryFile.clear();
    design.vcoModelName = chip.IntegratedVCO;
  }
  design.speedupType = ChipPageRules::StoredSpeedupType(chip, design.speedupType);
  if (code == ChipPageRules::kSwitchedSpeedupA || code == ChipPageRules::kSwitchedSpeedupB) {
    design.opAmpKind = OpAmpData::kChipPreset;
    design.GetOrCreateCustomOpAmpData()->SetChipPreset();
    design.opAmpPositiveRail = 5.4;
    design.opAmpNegativeRail = 1.2;
  } else if (design.opAmpKind == OpAmpData::kChipPreset) {
    design.opAmpKind = OpAmpData::kCleared;
    design.GetOrCreateCustomOpAmpData()->Clear();
    const OpAmpData empty;
    design.opAmpPositiveRail = empty.VMax.value;
    design.opAmpNegativeRail = empty.VMin.value;
  }
  const std::string warning = ChipPageRules::PDFrequencyWarning(code, design.pdFrequency);
  if (!warning.empty()) {
    platform::MessageBox box;
    box.text = warning;
    box.icon = platform::MessageIcon::Warning;
    platform::ShowMessageBox(box);
  }
}

}  // namespace ChipPageStore
