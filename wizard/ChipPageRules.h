// ChipPageRules: what the chip page decides from a chip record: Vp, phase-detector type, radios, texts and
// checks.
#pragma once

#include <string>
#include <vector>

class PLLChipData;
class PLLChipShortform;
class PLLContext;

// Free of widgets: the chip page shows what these answer.
namespace ChipPageRules {

// Radio choices of the lock-detect group (0 None ... 3 Digital Filter) and the speed-up group (0 None, 1
// Switched R1).
constexpr int kLockDetectRadios = 4;

// The chip-type codes whose part numbers the page treats specially.
constexpr int kHighVoltageChip = 8;     // KSX5331HV
constexpr int kSwitchedSpeedupA = 42;   // KSX5371
constexpr int kSwitchedSpeedupB = 43;   // KSX5372
constexpr int kCalibratedVCOChip = 45;  // KSX5193

// The chip's default phase-detector type: the first of its "PD_Types" in the
// order charge pump, tristate, dual PFD voltage out, dual PFD current out,
// with load R (codes 0, 2, 1, 3, 4); 0 when it offers none.
int DefaultPDType(const PLLChipData& chip);

// The smallest Vp the chip takes: 10.8 V for the high-voltage part, else 0.
double VpMinimum(int chipTypeCode);

struct VpChoice {
  bool known = false;   // the chip states its maximum Vp: the Vp group is shown
  std::string caption;  // "Chip Vp max = ..." or "Chip Vp max unknown"
  double vp = 0;
};
// The Vp the page starts from for the chip, given the record's.
VpChoice DefaultVp(const PLLChipData& chip, double recordVp, double vpMinimum);
// Empty when Vp v suits the chip; else the message that refuses it.
std::string VpRefusal(const PLLChipData& chip, const std::string& chipName, double v, double vpMinimum);

// Which lock-detect radios are enabled (index 0 always) and which one shows the stored type.
std::vector<bool> LockDetectEnabled(int ldTypes);
int ShownLockDetect(int storedType, int ldTypes);
// "Switched R1" is offered, and the radio shown for a stored speed-up type.
bool SpeedupEnabled(int speedupTypes);
int ShownSpeedup(int storedType, int speedupTypes);

// The description panel's text.
std::string Description(const PLLChipData& chip, const std::string& chipName, bool fractionalDesign);
// The text laid over the page for an incompatible chip.
std::string IncompatibilityText(const std::string& chipName, const std::vector<std::string>& reasons);
// The end-of-life note; empty for a chip not marked so.
std::string EndOfLifeNote(const PLLChipData& chip, const std::string& chipName);

// The refusal of the chip options before anything is stored; empty when none applies.
std::string SpeedupAndLockDetectConflict(const PLLChipData& chip, const std::string& chipName,
                                         int speedupType, int lockDetectType);
// The speed-up type the record takes for the chip.
int StoredSpeedupType(const PLLChipData& chip, int speedupType);
// Whether the design's FSK modulation is on after the chip page.
bool ModulationEnabled(const PLLChipData& chip, int chipTypeCode, bool fractionalDesign);
// The warning for a phase-detector frequency the chip needs a special procedure for; empty when none.
std::string PDFrequencyWarning(int chipTypeCode, double pdFrequency);

// The selector-guide options of the chip list: the design's loop type, no
// chips with the top option bit, no converter clocks; with the frequency
// filter, only chips that can serve the design.
int ListOptions(bool frequencyFilter);
// The options of the "Selector Guide" button: also no complex chips, and no
// end-of-life chips unless the current one is such a chip the user already
// had (chosen on the start page, kept after leaving the page forward, or
// re-configured).
int GuideOptions(bool frequencyFilter, bool currentEndOfLife, bool keepsCurrent);

// The chip's fixed first modulus when its summary marks one, else 0.
int FixedMod1(const PLLChipShortform& summary, const PLLChipData& chip);

// The configuration the page starts from for the chip's table; restoring
// looks for the record's VCO divider and placement.
int DefaultConfigIndex(const PLLChipShortform& summary, const PLLContext& design, bool restoring);

// The exact-frequency mode is active while the record's count is positive and
// equals the modulus shown.
bool ExactModeActive(const PLLContext& design, int modulus);
// "Exact Mode: ... channels" with the record's channel value; empty unless the
// chip has a fixed MOD1 and the mode is active.
std::string ExactModeNote(const PLLContext& design, int modulus, int mod1);

}  // namespace ChipPageRules
