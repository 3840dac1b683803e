// Walking the points of a range in the noise models' per-offset loops.
#pragma once

#include <algorithm>
#include <cmath>

#include "dataflow/YARange.h"

// 10 log10(x) as a natural logarithm: log is the cheaper of the two.
inline const double kTenOverLn10 = 10.0 / std::log(10.0);
inline double Decibels(double ratio) { return kTenOverLn10 * std::log(ratio); }
// The power ratio of a level in dB, through exp for the same reason.
inline double PowerRatio(double level) { return std::exp(level / kTenOverLn10); }

// Calls fn(index, f) for the first `limit` points of range, in order. A
// logarithmic range is stepped here, exactly as its iterator steps, so that a
// sweep of offsets costs no virtual call a point.
template <class Fn>
void ForEachPoint(const YARange& range, int limit, Fn fn) {
  double ratio = 0;
  if (range.IsLogarithmic() && range.GetRatio(&ratio)) {
    const int n = std::min(range.GetCount(), limit);
    double x = range.GetStart();
    for (int i = 0; i < n; ++i, x *= ratio) fn(i, x);
    return;
  }
  YARangeIterator it;
  for (bool more = range.First(it); more && it.index < limit; range.Next(it), more = it.more)
    fn(it.index, it.x);
}
