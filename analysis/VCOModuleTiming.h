// Band-search timing of multiband VCOs with automatic band selection: the module families' defaults
// for the autocal parameters, their row labels and allowed values, the band choices offered where two
// bands meet, and the autocal record the transient's pre-roll follows.
#pragma once

#include <cstdint>

class TimeDomainSettings;
class VCO;
struct AutocalTiming;

// Bits of TimeDomainSettings::flags used here.
namespace TimeDomainFlags {
constexpr std::uint32_t kAutocal = 0x1;        // multiband VCO with autocal
constexpr std::uint32_t kAutocalSwitch = 0x2;  // "VCO Autocal." can be switched off
constexpr std::uint32_t kModel6 = 0x40;        // module families
constexpr std::uint32_t kModel7 = 0x80;
constexpr std::uint32_t kAlternateSteps = 0x100;
constexpr std::uint32_t kFamily20 = 0x200;
constexpr std::uint32_t kModuleFamilies = kModel6 | kModel7 | kFamily20;
constexpr std::uint32_t kTransitionChoice = 0x2000;  // band choice where two bands' Kv meet
constexpr std::uint32_t kOverlapChoice = 0x4000;     // band choice where two named bands overlap
constexpr std::uint32_t kFixedBandSelection = 0x8000;
}  // namespace TimeDomainFlags

// Module families of the VCO's autocal flag word (VCO::mbOptions).
namespace AutocalFamily {
constexpr std::uint32_t k2 = 0x2, k8 = 0x8, k10 = 0x10, k20 = 0x20;
}

// Warning bits answered by ApplyAutocalTimingDefaults, and their texts ("%i": the VCO's minimum
// band-select clock divider).
namespace AutocalWarning {
constexpr int kFrequencyStep = 1;
constexpr int kBandSelectDivider = 2;
constexpr const char* kFrequencyStepText = "Frequency Step exceeds limit for no VCO Autocal";
constexpr const char* kBandSelectDividerText =
    "For this PD frequency the Band Select Clock divider cannot be less than %i";
}  // namespace AutocalWarning

// Family 0x20 clocking from fPD (Hz) and the loop filter's largest capacitor C (F): the divided
// reference, the calibration timeouts and "AutocalTime", each unless the user overrode it.
void SetVCOModuleTiming(TimeDomainSettings& s, double fPD, double largestCapacitor);
// The same for multiband model 12, whose counters run at fPD itself.
void SetVCOModuleTimingAlt(TimeDomainSettings& s, double fPD);
// Family 0x10 clock divider, clock mode and timeouts from fPD.
void SetVCOModuleClockDefaults(TimeDomainSettings& s, double fPD);

// The defaults a recalculation gives the autocal parameters before the frequency defaults; only
// with TimeDomainFlags::kAutocal. fPD in Hz; C the loop filter's largest capacitor;
// vcoToOutputAtNew the VCO-to-output factor at "New Freqency". Returns AutocalWarning bits.
int ApplyAutocalTimingDefaults(TimeDomainSettings& s, const VCO& vco, double fPD, double largestCapacitor,
                               double vcoToOutputAtNew);

// The autocal record from the settings for a VCO whose band is already selected for the new
// frequency: steps, cycles per step, extra and alternate cycles by module family, the time and
// whether the pre-roll runs. R is the reference divider of the new divider settings. A VCO
// without a positive step count leaves the record reset (inactive).
void ComputeAutocalRecord(AutocalTiming& a, const TimeDomainSettings& s, const VCO& vco, double fPD, int R);

// Offers the two band names (with "Nominal" first where the VCO allows it) when the snapped new VCO
// frequency lies where two bands meet, else the single "N/A"; only rebuilt when that changed or
// with force. Without kTransitionChoice or kOverlapChoice the count is 0. Returns the count.
int RebuildBandChoices(TimeDomainSettings& s, const VCO& vco, double newVCOFrequency, int force);

// The "VCO Autocal." list: "enable", "disable" where autocal can be switched off (not for
// model 7), "manual" for the families 0x40, 0x80 and 0x200; the choice stays where it can.
void RebuildAutocalChoices(TimeDomainSettings& s);

// The module-family flags, row labels and allowed values of the autocal rows for the VCO. With
// resetValues (the record's chip changed, or the tutorial design) the family's starting values
// replace the user's, family 0x10 gets its clock defaults and "VCO Autocal." becomes "enable".
void ApplyAutocalRows(TimeDomainSettings& s, const VCO& vco, double fPD, int resetValues);
