// The chip page's checks on leaving and the record fields that follow from the chosen chip.
#include "wizard/ChipPageStore.h"

#include "design/MultibandDesign.h"
#include "design/OpAmpData.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "library/PLLChipShortform.h"
#include "platform/core/MessageSink.h"
#include "wizard/ChipFigures.h"
#include "wizard/ChipModulus.h"
#include "wizard/ChipPageRules.h"

namespace ChipPageStore {

namespace {

// Returning 0 here lets a failed check show its message and end Validate in one statement.
int Refuse(const std::string& text) {
  platform::ShowMessageBox(text, platform::MessageButtons::Ok);
  return 0;
}

}  // namespace

// The first check that fails ends the run, so one message is shown at a time and the later checks
// are not made.
int Validate(PLLContext& design, const PLLChipData& chip, const PageState& page) {
  if (page.chipStatus == -1) return Refuse("Invalid Chip selection");
  if (page.libraryMissing && design.chipKind == 0)
    return Refuse("Library invalid.  Choose alternate or custom.");
  // An empty text means that the speed-up and lock-detect choices can be used together.
  const std::string conflict = ChipPageRules::SpeedupAndLockDetectConflict(
      chip, design.chipName, page.speedupType, page.lockDetectType);
  if (!conflict.empty()) return Refuse(conflict);
  // The call comes second in the condition because it can change the design: outside a tutorial it
  // must not run at all.
  if (page.tutorial && !design.CheckTutorialChip())
    return Refuse("Modified data invalid.  Tutorial data reposted.");
  // A null modulus or one that is not shown skips both modulus checks, so integer-N designs pass
  // straight through.
  if (page.modulus && page.modulus->showModulus) {
    const int m = page.modulus->Get();
    // Both limits are themselves allowed values.
    if (m < page.modulus->modulusMin || m > page.modulus->modulusMax)
      return Refuse("Invalid Modulus,  change channel spacing or chip");
    // The limit bites above 80 MHz, so exactly 80 MHz passes, and a modulus of kProgrammableLimit
    // or more is not held to it.
    if (chip.HasOption(PLLChipData::FIXED_2_25_FRACN) && m < ChipModulus::kProgrammableLimit &&
        page.pdFrequency > 80e6)
      return Refuse("Max PD Freq for programmable modulus mode is 80MHz. Reduce Fpd or change modulus mode");
  }
  return 1;
}

void StoreFigures(PLLContext& design, PLLChipData& chip, const PLLChipShortform* summary,
                  const ChipFigures& figures, const ChipModulus* modulus) {
  // With a summary the option is switched on or off to match the flag of configs[0]; without one
  // the chip's present setting stays.
  if (chip.HasOption(PLLChipData::OPT_VCOPRESCALER) && summary)
    chip.EnableOption(PLLChipData::OPT_VCOPRESCALER,
                      (summary->configs[0].flags & ChipConfigEntry::kFixedPrescalerNeeded) != 0);
  const auto storeModulus = [&] {
    if (modulus && modulus->showModulus) modulus->Store(design, chip);
  };
  // Both moduli and the chip's fractional option are reset together, so nothing of an earlier
  // fractional-N choice stays behind in the record.
  const auto integerModulus = [&] {
    design.modulus = 0;
    design.modulus2 = 0;
    chip.EnableOption(PLLChipData::FIXED_2_25_FRACN, false);
  };
  // The noise pair is stored ahead of the switch because it applies to every design type,
  // including those that fall to the default and store nothing more.
  design.inBandNoiseFrequency = figures.estimateVCOFrequency;
  design.inBandPhaseNoise = figures.inBandNoise;
  switch (design.GetDesignType()) {
    case 0:
      integerModulus();
      design.pdFrequency = figures.pdFrequency;
      break;
    case 2:
      design.pdFrequency = figures.pdFrequency;
      // The spacing is taken from the figures just when the reference is fixed; otherwise the
      // record keeps its own.
      if (design.IsReferenceFixed()) design.channelSpacing = figures.channelSpacing;
      storeModulus();
      break;
    case 3:
      storeModulus();
      break;
    case 4:
    case 5:
      integerModulus();
      design.channelSpacing = figures.channelSpacing;
      break;
    case 6:
    case 7:
      // The modulus goes in first, so the channel spacing that remains in the record is the one
      // from the figures.
      storeModulus();
      design.channelSpacing = figures.channelSpacing;
      break;
    default:
      break;
  }
}

namespace {

// Both forms of StoreChipSettings start here. It works from the chip already recorded in the
// design, so chipType must be set before the call.
void StoreSettingsBeforeConfiguration(PLLContext& design, const PLLChipData& chip) {
  const int code = design.chipType.GetCode();
  design.SetModulationEnabled(ChipPageRules::ModulationEnabled(chip, code, design.IsFractionalN()) ? 1 : 0);
  // A chip whose integrated VCO is disabled leaves the design's VCO choice as it was.
  if (chip.HasIntegratedVCO() && !chip.IsOptionEnabled(PLLChipData::VCO_DISABLE)) {
    design.vcoKind = 0;
    design.vcoLibraryFile.clear();
    design.vcoModelName = chip.IntegratedVCO;
  }
  // The type is rewritten from its own stored value, so the record ends up with the form this chip
  // uses.
  design.speedupType = ChipPageRules::StoredSpeedupType(chip, design.speedupType);
  // The test is on the chip's code, not on the speed-up type stored just above. These two chips
  // force the preset op amp and its 5.4 and 1.2 rails.
  if (code == ChipPageRules::kSwitchedSpeedupA || code == ChipPageRules::kSwitchedSpeedupB) {
    design.opAmpKind = OpAmpData::kChipPreset;
    design.GetOrCreateCustomOpAmpData()->SetChipPreset();
    design.opAmpPositiveRail = 5.4;
    design.opAmpNegativeRail = 1.2;
  } else if (design.opAmpKind == OpAmpData::kChipPreset) {
    // Reached when the preset is left over from an earlier chip. It is cleared because it does not
    // belong to this one; an op amp of another kind is not touched.
    design.opAmpKind = OpAmpData::kCleared;
    design.GetOrCreateCustomOpAmpData()->Clear();
    // A default-constructed OpAmpData supplies the rails, which replace the preset's 5.4 and 1.2.
    const OpAmpData empty;
    design.opAmpPositiveRail = empty.VMax.value;
    design.opAmpNegativeRail = empty.VMin.value;
  }
}

// The frequency is read from the record, so StoreFigures has to run first for the warning to judge
// the new value. The warning informs and does not stop the storing.
void WarnOfPDFrequency(const PLLContext& design) {
  const int code = design.chipType.GetCode();
  const std::string warning = ChipPageRules::PDFrequencyWarning(code, design.pdFrequency);
  if (!warning.empty()) {
    platform::MessageBox box;
    box.text = warning;
    box.icon = platform::MessageIcon::Warning;
    platform::ShowMessageBox(box);
  }
}

}  // namespace

void StoreChipSettings(PLLContext& design, const PLLChipData& chip) {
  StoreSettingsBeforeConfiguration(design, chip);
  WarnOfPDFrequency(design);
}

void StoreChipSettings(PLLContext& design, PLLChipData& chip, const ChipConfigEntry* configuration) {
  StoreSettingsBeforeConfiguration(design, chip);
  // StoreConfiguration fills this name just for shared prescalers. Without the clearing, the text
  // of an earlier configuration would survive a null or plain one.
  design.prescalerSettingName.clear();
  if (configuration) StoreConfiguration(design, chip, *configuration);
  WarnOfPDFrequency(design);
}

void StoreConfiguration(PLLContext& design, PLLChipData& chip, const ChipConfigEntry& entry) {
  // A prescaler without a table has no entry to select.
  if (chip.PrescalerN.HasTable()) chip.PrescalerN.SetSelected(entry.prescalerP);
  if (!design.IsVantoVCO()) {
    if (entry.IsMultiband()) {
      design.SetMultibandDesign(entry.bands, entry.IsOutside() ? 1 : 0);
    } else {
      // Only a table that is there goes: clearing resets the divider's placement too.
      if (design.HasMultibandDesign()) design.ClearMultibandDesign();
      // An integrated VCO without a divider keeps the record's divider fields unchanged.
      if (chip.IntegratedVCOHasDivider())
        design.SetVCODivider(entry.vcoDivider, entry.IsOutside() ? 1 : 0, entry.vcoMultiplier);
    }
  }
  design.SetChipConfigOption((entry.flags & ChipConfigEntry::kNoInductor) ? 1 : 0);
  const bool variable = (entry.flags & ChipConfigEntry::kSharedPrescalers) != 0;
  design.SetVariablePrescalerSetting(variable ? 1 : 0);
  if (variable) {
    design.prescalerSettingName = entry.prescalerText;
    platform::ShowMessageBox(
        "To cover this frequency range the prescaler setting must vary with VCO frequency\n\t\t\t\t\t\t\t  "
        "this message is displayed on the report page\n" +
            entry.prescalerText,
        platform::MessageButtons::Ok);
  }
}

}  // namespace ChipPageStore
