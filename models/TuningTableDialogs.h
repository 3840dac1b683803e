// The choices of the tuning-table paste and properties dialogs, kept apart from their widgets.
#pragma once

#include <string>

#include "foundation/Vector.h"

// Units in which a tuning table's frequencies are typed or shown.
namespace TuningTableUnits {
enum { kHz = 0, kKHz = 1, kMHz = 2, kGHz = 3 };
// 10^(3 * unit); 1 for an index outside 0 to 3.
double Multiplier(int unit);
}  // namespace TuningTableUnits

// Confirms a pasted table and the unit of its second column; the caller parses the text
// and, on OK, multiplies every frequency by the multiplier.
class TuningTablePaste {
 public:
  TuningTablePaste() { SetUnit(TuningTableUnits::kMHz); }
  void SetUnit(int unit);
  // The first three rows with their frequencies in hertz; empty for fewer than three pairs.
  std::string Preview() const;

  Vector<double> pastedValues;  // voltage, frequency as typed, interleaved
  int unitIndex = TuningTableUnits::kMHz;
  double multiplier = 1e6;
};

// The row count and display unit of a tuning table; the caller resizes and converts.
class TuningTableProps {
 public:
  static constexpr int kMinRows = 3, kMaxRows = 50;
  enum ResizeMode { kPreserveData = 0, kZeroFrequencyData = 1, kZeroAllCells = 2 };

  static bool RowsInRange(int rows) { return rows >= kMinRows && rows <= kMaxRows; }
  // The row edit is enabled, and the resize choices shown, only while the row count is to change.
  bool RowEditEnabled() const { return changeRows != 0; }
  bool ResizeChoicesVisible() const { return changeRows != 0; }
  // OK checks the row count only while it is to change: a table of more rows
  // than the edit accepts can still change its unit.
  bool RowCountChecked() const { return changeRows != 0; }

  int unitIndex = -1;  // no unit chosen
  int numberOfRows = 0;
  int changeRows = 0;
  int resizeMode = kPreserveData;
  int headingOnly = 0;  // 1: a new unit renames the frequency column without scaling its entries
};
