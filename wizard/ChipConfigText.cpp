// The divider's placement, multiplier, output, inductor and prescaler of a configuration in words.
#include "wizard/ChipConfigText.h"

#include <cstdio>

#include "foundation/FormatValue.h"
#include "foundation/ValueWithUnits.h"
#include "library/ChipConfigEntry.h"

// Describes one configuration as lines of text, built up in the order divider, output, inductor,
// prescaler. A multiband entry returns a fixed text at once, since it has no single divider to
// name. The entry decides what applies to it, while the options supply the chip's names and
// limits.
std::string ChipConfigText(const ChipConfigEntry& entry, const ChipConfigTextOptions& options) {
  if (entry.IsMultiband())
    return "Advanced Design - VCO Divider\r\nchanges value over range\r\nPress Help for more details";
  char line[160];
  const int d = entry.vcoDivider;
  if (entry.IsDefault()) {  // the chip's one configuration: no VCO divider in the way
    std::snprintf(line, sizeof line, "VCO Divider Bypassed\r\n");
  } else if (entry.IsOutside()) {
    // Below 2 the divider does nothing, so only the multiplier is named. A multiplier of 2 with
    // divider 4 reads "VCO Doubler enabled, Div: 4 outside loop".
    if (entry.vcoMultiplier == 2 && d < 2)
      std::snprintf(line, sizeof line, "Use VCO Doubler\r\n");
    else if (entry.vcoMultiplier == 2)
      std::snprintf(line, sizeof line, "VCO Doubler enabled, Div: %d outside loop\r\n", d);
    else if (entry.vcoMultiplier == 4 && d < 2)
      std::snprintf(line, sizeof line, "Use VCO Quadrupler\r\n");
    else if (entry.vcoMultiplier == 4)
      std::snprintf(line, sizeof line, "VCO Quadrupler enabled, Div: %d outside loop\r\n", d);
    else
      std::snprintf(line, sizeof line, "VCO Div: %d outside loop\r\n", d);
  } else {
    std::snprintf(line, sizeof line, "VCO Div: %d inside loop\r\n", d);
  }
  // The text is copied here because the prescaler step below writes into the same buffer again.
  std::string text = line;
  if (options.showOutput)
    text += "Output: " + (d > 1 ? options.dividedOutput : options.undividedOutput) + "\r\n";
  if (options.hasLext && entry.inductor > 0 && !(entry.flags & ChipConfigEntry::kNoInductor)) {
    std::string henries;
    FormatValue(henries, entry.inductor, 3, "H", FormatValueFlags::SIPrefix);
    text += "Lext: " + henries;
  }
  if (entry.flags & ChipConfigEntry::kFixedPrescalerNeeded) {
    // The temporary ValueWithUnits lives until the end of this statement, so its text is still
    // valid while snprintf reads it.
    std::snprintf(line, sizeof line, "Use /%d prescaler, Fvco > %s", options.prescalerRatio,
                  ValueWithUnits(options.prescalerMaxFrequency).Text());
    text += line;
  }
  return text;
}
