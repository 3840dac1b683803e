// A value with its unit text and its own format settings.
#pragma once

#include <string>

#include "foundation/FormatValue.h"

class ValueWithUnits {
 public:
  explicit ValueWithUnits(double value);

  // As many significant digits as the value needs, at least minDigits (low
  // 4 bits) and at most maxDigits (0 or negative meaning 8).
  void SetAutoDigits(unsigned minDigits, int maxDigits);
  // A fixed number of decimals, number then units, no prefix letter.
  void SetFixedDecimals(int decimals);

  // Formats `value` into `text`; the pointer is valid until the next call.
  const char* Text();

  double value;
  unsigned flags = FormatValueFlags::SIPrefix | FormatValueFlags::AutoDigits;
  int digits = 1;
  std::string text;
  std::string units = "Hz";
};
