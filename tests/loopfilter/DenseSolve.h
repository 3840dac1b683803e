// Gaussian elimination with partial pivoting, shared by the tests' nodal solvers (real and complex).
#pragma once

#include <cmath>
#include <complex>
#include <utility>
#include <vector>

// a holds n rows of n coefficients followed by the right-hand side; it is overwritten. Returns x.
template <class T>
std::vector<T> SolveAugmented(std::vector<std::vector<T>>& a) {
  using std::abs;
  const int n = static_cast<int>(a.size());
  for (int k = 0; k < n; ++k) {
    int pivot = k;
    for (int i = k + 1; i < n; ++i)
      if (abs(a[i][k]) > abs(a[pivot][k])) pivot = i;
    std::swap(a[k], a[pivot]);
    for (int i = k + 1; i < n; ++i) {
      const T m = a[i][k] / a[k][k];
      for (int j = k; j <= n; ++j) a[i][j] -= m * a[k][j];
    }
  }
  std::vector<T> x(n);
  for (int k = n - 1; k >= 0; --k) {
    T s = a[k][n];
    for (int j = k + 1; j < n; ++j) s -= a[k][j] * x[j];
    x[k] = s / a[k][k];
  }
  return x;
}
