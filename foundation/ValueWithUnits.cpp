// A value with its unit text and its own format settings.
#include "foundation/ValueWithUnits.h"

#include <algorithm>

// Keeps a number with its own format settings; the setters replace flags and digits together, and
// Text passes both to FormatValue.
ValueWithUnits::ValueWithUnits(double v) : value(v) {}

void ValueWithUnits::SetAutoDigits(unsigned minDigits, int maxDigits) {
  flags = FormatValueFlags::SIPrefix | FormatValueFlags::AutoDigits;
  const unsigned maximum = static_cast<unsigned>(std::max(maxDigits, 0));
  // Minimum 3 and maximum 8 pack to 0x83; larger values are cut by the masks.
  digits = static_cast<int>(((maximum << 4) & 0x3F0u) | (minDigits & 0xFu));
}

void ValueWithUnits::SetFixedDecimals(int decimals) {
  digits = decimals;
  flags = FormatValueFlags::SIPrefix | FormatValueFlags::PlainFixed;
}

const char* ValueWithUnits::Text() {
  FormatValue(text, value, digits, units.c_str(), flags);
  return text.c_str();
}
