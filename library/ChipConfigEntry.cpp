// ChipConfigEntry: clearing, the default configuration and the entry's description.
#include "library/ChipConfigEntry.h"

#include <cstdio>

// Resets a configuration entry, fills in the default one and turns the divider settings into a
// ratio and a sentence. The bits in flags decide which of the numbers count, so Ratio and Describe
// test them before using vcoDivider.
void ChipConfigEntry::Clear() {
  flags = 0;
  vcoDivider = 0;
  vcoMultiplier = 1;
  checkResult = 0;
  prescalerP = 0;
  modulus = 0;
  pdFrequency = 0;
  channelStep = 0;
  modulusMin = 0;
  modulusMax = 0;
  prescalerText.clear();
  bands.Clear();
}

void ChipConfigEntry::MakeDefault() {
  Clear();
  flags = kDefault;
  vcoDivider = 1;
  vcoMultiplier = 1;
}

double ChipConfigEntry::Ratio() const {
  // Single precision, as the divider registers compare it.
  if (!IsOutside() || vcoMultiplier == 0) return 1.0;
  // Divider 2 with multiplier 1 gives 2.0, divider 1 with multiplier 4 gives 0.25; the zero test
  // above keeps the division defined.
  return static_cast<float>(vcoDivider) / static_cast<float>(vcoMultiplier);
}

std::string ChipConfigEntry::Describe() {
  flags |= kDescribed;
  if (IsDefault()) return {};
  // Tested before vcoDivider is read, because a multiband entry has no single divider value to
  // print.
  if (IsMultiband())
    return IsOutside() ? "VCO divider is configured outside the loop and takes multiple values"
                       : "VCO divider is configured inside the loop and takes multiple values";
  char text[160];
  if (vcoDivider == 1)
    std::snprintf(text, sizeof text, "VCO Divider set to 1");
  else
    std::snprintf(text, sizeof text,
                  IsOutside() ? "VCO divider set to %d and is outside the loop"
                              : "VCO divider set to %d and is inside the loop",
                  vcoDivider);
  std::string out = text;
  if (vcoMultiplier > 1) {
    std::snprintf(text, sizeof text, ", Multiplier set to %d", vcoMultiplier);
    out += text;
  }
  return out;
}
