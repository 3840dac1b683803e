// VectorMinMax: smallest and largest entry of part of a Vector<double>.
#include "design/VectorMinMax.h"

bool VectorMinMax(const Vector<double>& v, double* min, double* max, int from, int to) {
  if (from >= v.n) return false;
  int end = (to < 0 || to > v.n) ? v.n : to;
  double lo = v[from];
  double hi = lo;
  for (int i = from + 1; i < end; ++i) {
    if (v[i] < lo) lo = v[i];
    if (v[i] > hi) hi = v[i];
  }
  *min = lo;
  *max = hi;
  return true;
}
