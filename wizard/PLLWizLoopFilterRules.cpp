// The loop-filter page's topology list: qualifying entries in passes by kind and poles, chip presets.
#include "wizard/PLLWizLoopFilterRules.h"

#include <cmath>
#include <limits>

#include "design/LoopFilterType.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "library/LibraryObject.h"

namespace {

// Decides which loop-filter names suit a design, in what order, and which one comes up first.
// Enter starts a visit: it sets the remembered name, the preferred prefix and the check-box state,
// and may write a chip's op-amp presets into the design. BuildList then filters the catalogue by
// phase detector, speed-up mode and chip, and ChooseCurrent picks an index in that list from what
// Enter left.
bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// An empty or unknown name finds no valid entry and counts as passive.
bool IsActiveType(const std::string& name) {
  const LoopFilterType t = FindLoopFilterType(name.c_str());
  return t.IsValid() && t.active != 0;
}

}  // namespace

PLLWizLoopFilterRules::PLLWizLoopFilterRules(PLLContext& design) : design_(design) {}

PLLWizLoopFilterRules::ActiveBox PLLWizLoopFilterRules::Enter(int situation, bool* railsSet,
                                                              std::string* message) {
  if (railsSet) *railsSet = false;
  if (message) message->clear();
  ActiveBox box;
  const bool integrated = design_.UsesIntegratedVCO();
  // Taken on the first visit alone: by a later one the design may hold another topology, and
  // BuildList would lose the exception for the one it came with.
  if (!ownTypeTaken_) {
    ownTypeTaken_ = true;
    if (design_.IsReconfiguring() && design_.loopFilterType.IsValid()) ownType_ = design_.loopFilterType.name;
  }
  // Codes 3 (1 + 2) and 7 (1 + 2 + 4) are forward visits of a new design. Other visits return
  // here, so chip presets do not overwrite rails or an op amp chosen since.
  if (situation != 3 && situation != 7) {
    if (design_.loopFilterType.IsValid()) remembered = design_.loopFilterType.name;
    box.enabled = integrated;
    box.checked = integrated ? design_.loopFilterType.active != 0 : true;
    return box;
  }
  remembered.clear();
  preferredPrefix.clear();
  if (const LibraryObject* defaults = design_.wizardDefaults.get()) {
    defaults->GetString("loopFilter", remembered);
    std::string opAmp;
    if (defaults->GetString("opAmp", opAmp)) {
      design_.opAmpLibraryFile = kChipOpAmpLibrary;
      design_.opAmpModelName = opAmp;
      design_.opAmpKind = 2;
    }
    double vMin = design_.opAmpNegativeRail;
    double vMax = design_.opAmpPositiveRail;
    const bool hasMin = defaults->GetDouble("opAmpVmin", vMin) != 0;
    const bool hasMax = defaults->GetDouble("opAmpVmax", vMax) != 0;
    // The limit test is negated so that a NaN is refused too. For example -35 and 5 fail the
    // limit, 12 and -12 pass it but fail CheckRails, and -5 and 5 are stored as a pair.
    if (hasMin || hasMax) {
      // Rails the page's edits cannot hold never reach the design.
      const char* refusal = !(std::abs(vMin) <= kRailLimit && std::abs(vMax) <= kRailLimit)
                                ? "opAmpVmin and opAmpVmax must lie within -30 V .. 30 V"
                                : CheckRails(vMin, vMax);
      if (refusal) {
        if (message) *message = "Format error in defaults for " + design_.chipName + " :\n" + refusal;
      } else {
        design_.opAmpNegativeRail = vMin;
        design_.opAmpPositiveRail = vMax;
        if (railsSet) *railsSet = true;
      }
    }
  }
  // The maker's VCO modules take an active filter in place of a passive one.
  if (design_.IsVantoVCO() && StartsWith(remembered, "CPP_")) remembered = "CPA_PPFil";
  // Has to follow the replacement above, since the prefix applies only while no name is
  // remembered.
  const int pd = design_.pdOutputType;
  if ((pd == 1 || pd == 3 || pd == 4) && remembered.empty()) preferredPrefix = "DPFD_PPF";
  if (integrated) {
    const PLLChipData* chip = design_.GetLibraryChip();
    box.enabled = true;
    box.checked = (design_.chipType.IsOrlanePart() && chip && !chip->HasOption(PLLChipData::MULTIBAND)) ||
                  IsActiveType(remembered);
  }
  return box;
}

std::vector<std::string> PLLWizLoopFilterRules::BuildList(bool activesAllowed) const {
  const int family = design_.pdOutputType;
  const PLLChipData* chip = design_.GetLibraryChip();
  // A chip whose filter returns to its own ground pin takes only the plain passive forms.
  const bool restricted =
      chip && chip->HasOption(PLLChipData::LF_GND_RETURN) && !chip->IsOptionEnabled(PLLChipData::VCO_DISABLE);
  const int chipSpeedups = chip ? chip->SpeedupTypes : 0;
  const int speedupWanted = design_.speedupType != 0 ? 1 : 0;
  // Matches Enter, which leaves the box ticked and disabled when the VCO is not integrated.
  if (!design_.UsesIntegratedVCO()) activesAllowed = true;

  std::vector<std::string> preferred;
  int minPoles = 2;
  if (design_.chipType.IsKPWPart() && design_.IsFractionalN()) {
    preferred = {"CPP_3CR", "CPP_3CLR"};
    minPoles = 3;
  }
  const auto qualifies = [&](const LoopFilterType& t) {
    if (t.pdOutputType != family) return false;
    if (!t.MatchesChip(chipSpeedups, speedupWanted)) return false;
    return !restricted || t.name == "CPP_2C" || t.name == "CPP_3C" || t.name == "CPP_4C";
  };
  const auto isPreferred = [&](const std::string& name) {
    for (const std::string& p : preferred)
      if (p == name) return true;
    return false;
  };

  std::vector<std::string> list;
  // Preferred names lead the list but must still exist and qualify; the passes below skip them so
  // that none appears twice.
  for (const std::string& name : preferred) {
    const LoopFilterType t = FindLoopFilterType(name.c_str());
    if (t.IsValid() && qualifies(t)) list.push_back(name);
  }
  constexpr int kMany = std::numeric_limits<int>::max();
  struct Pass {
    int active, fewest, most;
  };
  // Passive before active; within each, 2 poles, then 3, then more (4 apart for actives).
  const Pass passes[] = {{0, minPoles, 2}, {0, 3, 3}, {0, std::max(4, minPoles), kMany},
                         {1, minPoles, 2}, {1, 3, 3}, {1, 4, 4},
                         {1, 5, kMany}};
  std::vector<std::string> late;
  // Each admitted pass walks the whole catalogue, so entries keep catalogue order within a pass.
  // With minPoles at 3 the passes from minPoles to 2 match nothing and two-pole filters drop out.
  // Entries flagged kOfferedLast collect in late, in the same pass order.
  for (const Pass& pass : passes) {
    if (pass.active && !activesAllowed) continue;
    for (LoopFilterTypePosition pos = GetFirstLoopFilterTypePosition(); pos;) {
      const LoopFilterType t = GetNextLoopFilterType(pos);
      if (((t.flags & kNeverOffered) && t.name != ownType_) || !qualifies(t) || isPreferred(t.name)) continue;
      if ((t.active != 0 ? 1 : 0) != pass.active || t.poles < pass.fewest || t.poles > pass.most) continue;
      ((t.flags & kOfferedLast) ? late : list).push_back(t.name);
    }
  }
  list.insert(list.end(), late.begin(), late.end());
  return list;
}

// A remembered name that the filters left out falls through to the prefix, then to index 0. With
// CPP_2C and CPP_3C listed and CPP_3C remembered, the result is 1.
int PLLWizLoopFilterRules::ChooseCurrent(const std::vector<std::string>& list) const {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == remembered) return static_cast<int>(i);
  if (!preferredPrefix.empty())
    for (std::size_t i = 0; i < list.size(); ++i)
      if (StartsWith(list[i], preferredPrefix)) return static_cast<int>(i);
  return list.empty() ? -1 : 0;
}

// An unknown or empty name leaves the speed-up type alone. BuildList reads that type, so the
// stored value shapes the next list.
void PLLWizLoopFilterRules::StoreToDesign() {
  const LoopFilterType t = FindLoopFilterType(remembered.c_str());
  if (t.IsValid()) design_.speedupType = t.speedupType;
}

int PLLWizLoopFilterRules::GetNextPageId() const {
  if (design_.UsesIntegratedVCO() || (design_.IsVantoVCO() && design_.vantoVCOChosen))
    return kReferencePageId;
  return 0;
}

// The two names are tested before the catalogue, so they give false even if it marks them active.
bool PLLWizLoopFilterRules::NeedsOpAmp(const std::string& name) {
  if (name == "Diff_SWR1" || name == "Diff_SWR1a") return false;
  return IsActiveType(name);
}

const char* PLLWizLoopFilterRules::CheckRails(double vMinus, double vPlus) {
  return vMinus > vPlus ? "Power supply V+ must be greater than V-" : nullptr;
}
