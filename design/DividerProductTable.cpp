// DividerProductTable: building the table and walking it.
#include "design/DividerProductTable.h"

#include <algorithm>
#include <cstdint>

#include "foundation/Exceptions.h"

void DividerProductTable::Setup(int low, int high, int f1, int f2, int f3, int f4) {
  nMin = low;
  nMax = high;
  factors[0] = f1;
  factorCount = 1;
  for (int f : {f2, f3, f4}) {
    if (f == 0) break;
    factors[factorCount++] = f;
  }
  if (nMin > 0 && nMax > nMin)
    valid = true;
  else if (!valid)
    return;

  // Sized by the largest factor, so that a list out of order, or limits that
  // changed on a rebuild, never index past the end.
  std::int64_t largest = 0;
  for (int i = 0; i < factorCount; ++i) largest = std::max<std::int64_t>(largest, factors[i]);
  std::int64_t wanted = std::max<std::int64_t>(0, static_cast<std::int64_t>(nMax) * largest);
  if (wanted > (1 << 24)) throw XError("Divider product table too large", 0);
  size = static_cast<int>(wanted);
  table.dimension(0);
  table.dimension(size + 2);
  for (int k = 0; k < factorCount; ++k) {
    int f = factors[forward ? k : factorCount - 1 - k];
    for (int n = nMin; n <= nMax; ++n) {
      std::int64_t p = static_cast<std::int64_t>(n) * f;
      if (p >= 1 && p <= size) table[static_cast<int>(p)] = f;
    }
  }
}

void DividerProductTable::GetFirstLast(int* first, int* last) const {
  for (int p = 1; p < table.n; ++p)
    if (table[p] != 0) {
      if (first) *first = p;
      break;
    }
  for (int p = table.n - 1; p >= 1; --p)
    if (table[p] != 0) {
      if (last) *last = p;
      break;
    }
}

int DividerProductTable::Next(int* n, int* factor) {
  if (cursor <= size) ++cursor;
  while (cursor <= size && cursor < table.n && table[cursor] == 0) ++cursor;
  // A start beyond the table is its end.
  if (cursor < 0 || cursor >= table.n || table[cursor] == 0) return 0;
  int f = table[cursor];
  if (factor) *factor = f;
  if (n) *n = cursor / f;
  return cursor;
}
