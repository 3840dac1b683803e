// The tuning-table dialogs' unit multiplier and paste preview.
#include "models/TuningTableDialogs.h"

#include "foundation/FormatValue.h"
#include "platform/core/NumberText.h"

// Scales typed frequencies to hertz and previews the first rows of a pasted table; an index
// outside the four units scales by 1.
double TuningTableUnits::Multiplier(int unit) {
  static const double kMultipliers[] = {1, 1e3, 1e6, 1e9};
  return unit >= 0 && unit <= 3 ? kMultipliers[unit] : 1;
}

void TuningTablePaste::SetUnit(int unit) {
  unitIndex = unit;
  multiplier = TuningTableUnits::Multiplier(unit);
}

std::string TuningTablePaste::Preview() const {
  // Three rows read entries 0 to 5, so six values are needed. In MHz, a typed 100 is shown as 1e8
  // Hz.
  if (pastedValues.n <= 5) return {};
  std::string out = "Table starts:\n\n  Volts     Frequency\n";
  for (int row = 0; row < 3; ++row) {
    std::string f;
    FormatValue(f, pastedValues[2 * row + 1] * multiplier, 6, "Hz", FormatValueFlags::SIPrefix);
    out += platform::FormatC(" %6.3f     ", pastedValues[2 * row]);
    out += f;
    out += '\n';
  }
  return out;
}
