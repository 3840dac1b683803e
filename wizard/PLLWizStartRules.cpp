// The start page's decisions: the kind a visit starts with, the two chip lists, and committing the chip.
#include "wizard/PLLWizStartRules.h"

#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "library/ChipWizardDefaults.h"
#include "library/LibraryObject.h"

namespace PLLWizStartRules {

namespace {

// rfind with position 0 can match at the start only, so the rest of the text is not searched.
// "KMQ6" starts with "KMQ", "XKMQ" does not, and a text shorter than the prefix gives false.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

int DecideKind(bool forward, bool reconfiguring, bool preselected, int current, int storedKind,
               bool restrictedChipsExist, const PLLContext& design, int* showEndOfLife) {
  *showEndOfLife = 0;
  // With no chip chosen before, the profile counts only on a plain move forward. A stored 7
  // becomes general, and so does a stored 2 when no restricted chips exist, since its radio is
  // hidden then.
  if (!preselected) {
    if (reconfiguring) return kComplex;
    if (!forward) return kGeneral;
    // The profile may hold a kind no radio stands for.
    if (storedKind < kGeneral || storedKind > kRestricted) return kGeneral;
    return storedKind == kRestricted && !restrictedChipsExist ? kGeneral : storedKind;
  }
  // Past this line the user is moving back to a chip chosen earlier, and the kind is worked out
  // from the design itself.
  if (forward || reconfiguring) return current;
  const PLLChipData* chip = design.GetLibraryChip();
  *showEndOfLife = chip && chip->HasOption(PLLChipData::OPT_EOL) ? 1 : 0;
  if (design.IsNDAChip() && restrictedChipsExist) return kRestricted;
  return StartsWith(design.chipName, "KMQ") ? kComplex : kGeneral;
}

void SplitChipNames(const std::vector<std::string>& names, std::vector<std::string>& general,
                    std::vector<std::string>& complex) {
  // Replaces whatever the caller's vector held. From KDV1, AB2, KMQ3 the general list becomes
  // "choose later", AB2 and the complex list KDV1, KMQ3.
  general.assign(1, kChooseLater);
  complex.clear();
  for (const std::string& name : names)
    (StartsWith(name, "KMQ") || StartsWith(name, "KDV") ? complex : general).push_back(name);
}

bool IsComplexGuideChoice(const std::string& name) { return StartsWith(name, "KMQ"); }

bool IsRealChip(const std::string& name) { return !name.empty() && name != kChooseLater; }

bool IsConverterChip(const PLLContext& design) { return design.chipType.IsDataConverter(); }

std::string EndOfLifeNote(const PLLChipData& chip) {
  return chip.HasOption(PLLChipData::OPT_EOL) ? kEndOfLifeNote : "";
}

std::string GeneralChipNote(int chipCode) {
  return chipCode == 405 || chipCode == 406 ? "Design the PLL for VCO frequencies.  You can\r\nsimulate the "
                                              "phase noise on the divided output later"
                                            : "";
}

std::string CommitChoice(PLLContext& design, int kind, const std::string& name,
                         const std::string& libraryFile) {
  design.SetNDAChip(kind == kRestricted ? 1 : 0);
  // Cleared before any return below, so the defaults of an earlier chip cannot survive a "choose
  // later" or a block that does not read.
  design.SetChipWizardDefaults(nullptr);
  if (!IsRealChip(name)) {
    design.SetChipPreselected(0);
    return {};
  }
  design.SetChipPreselected(1);
  design.chipKind = 0;
  design.SetChipName(name.c_str());
  design.chipLibraryFile = kind == kRestricted ? std::string() : libraryFile;
  // Asked for after SetChipName, and null ends the commit with the name and library file already
  // set.
  const PLLChipData* chip = design.GetLibraryChip();
  if (!chip) return {};
  // An integrated VCO that is in use rules out the external prescaler; in other cases the design's
  // setting is kept.
  if (chip->HasIntegratedVCO() && !chip->IsOptionEnabled(PLLContext::kIntegratedVCODisabled))
    design.SetExternalPrescaler(0);
  std::string message;
  if (auto defaults = ReadChipWizardDefaults(*chip, message)) design.SetChipWizardDefaults(defaults);
  return message;
}

}  // namespace PLLWizStartRules
