// VectorMinMax: smallest and largest entry of part of a Vector<double>.
#pragma once

#include "foundation/Vector.h"

// Searches entries from `from` up to, not including, `to` (the end when `to` is
// negative or past it); ties keep the earlier entry. False, nothing written,
// when `from` is not below the size.
bool VectorMinMax(const Vector<double>& v, double* min, double* max, int from, int to);
