// DividerProductTable: every division a counter and a few fixed factors can give, in increasing order.
#pragma once

#include "foundation/Vector.h"

// Every total division n × f that a counter n in [nMin, nMax] and one of up to
// four fixed factors f can give, enumerated in increasing order.
class DividerProductTable {
 public:
  // Factors after the first are taken up to the first 0. Builds when
  // 0 < nMin < nMax, or rebuilds a table built before with the new values.
  void Setup(int nMin, int nMax, int f1, int f2, int f3, int f4);
  // Each is written only when the table holds a division.
  void GetFirstLast(int* first, int* last) const;
  void SetStart(int p) { cursor = p - 1 < 0 ? 0 : p - 1; }
  // The next division at or after the start; 0 at the end of the table.
  int Next(int* n, int* factor);

  bool valid = false;
  bool forward = true;
  int nMin = 1;
  int nMax = 2;
  int factors[4] = {0, 0, 0, 0};
  int factorCount = 0;
  int size = 0;
  Vector<int> table;
  int cursor = 0;
};
