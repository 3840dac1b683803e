// VCOShortform: the external-inductor rules, by formula or by table.
#include <cmath>

#include "library/VCOShortform.h"

namespace {

// Tables of the inductor form are used only when every one has an entry per inductor value.
bool TablesUsable(const VCOShortform& s) {
  // Two entries are the least that interpolation can work between; surplus frequency entries are
  // ignored.
  const int n = s.inductorTable.n;
  return n >= 2 && s.minFrequencyTable.n >= n && s.maxFrequencyTable.n >= n;
}

}  // namespace

double VCOShortform::FindInductor(int divider, double maxOutput, double minOutput) const {
  const int form = inductorType & 0xFF;
  const double n = divider;
  if (form == 1) {
    // Frequency follows 1 / sqrt(LextL0 + L). Solved for L, `h` is the smallest inductor that
    // brings the bottom of the range down to n * minOutput, and `g` the largest that still reaches
    // n * maxOutput.
    const double h =
        minFrequency * minFrequency * (LextL0 + LextNom) / (n * n * minOutput * minOutput) - LextL0;
    const double g =
        maxFrequency * maxFrequency * (LextL0 + LextNom) / (n * n * maxOutput * maxOutput) - LextL0;
    // Fails when no inductor serves both ends, or when the span from h to g misses the part's
    // limits.
    if (h <= g && h <= LextLmax && g >= LextLmin) return (h + g) / 2;
    return -1;
  }
  if (form != 2 || !TablesUsable(*this)) return -1;
  const Vector<double>& L = inductorTable;
  const Vector<double>& A = minFrequencyTable;
  const Vector<double>& B = maxFrequencyTable;
  const int last = L.n - 1;
  const double lowV = n * minOutput;
  const double highV = n * maxOutput;
  // The search expects inductors in rising order and frequencies in falling order, so A[last] is
  // the lowest reach and B[0] the highest.
  if (lowV < A[last] || highV > B[0]) return -1;

  // Largest inductor that still reaches the top frequency.
  double u = highV < B[last] ? L[last] : L[0];
  for (int i = 0; i < last; ++i) {
    // With B = 200, 180, 150 and L = 1, 2, 3, a highV of 165 stops at i = 1, where t = 0.5 gives u
    // = 2.5.
    if (highV > B[i + 1]) {
      const double t = (highV - B[i]) / (B[i + 1] - B[i]);
      u = L[i] + t * (L[i + 1] - L[i]);
      break;
    }
  }
  // Smallest inductor that still reaches the bottom frequency.
  double w = lowV > A[0] ? L[0] : L[last];
  for (int e = last; e >= 1; --e) {
    const int l = e - 1;
    if (lowV < A[l]) {
      const double m = (lowV - A[e]) / (A[l] - A[e]);
      w = L[e] + m * (L[l] - L[e]);
      break;
    }
  }
  // The midpoint leaves margin at both ends.
  return u > w ? (u + w) / 2 : -1;
}

double VCOShortform::InductorFactor(double x) const {
  switch (inductorType & 0xFF) {
    case 1:
      // Gives 1 at the nominal inductor. With LextL0 = 1 and LextNom = 1, x = 7 gives sqrt(2 / 8)
      // = 0.5.
      return std::sqrt((LextL0 + LextNom) / (LextL0 + x));
    case 2:
      return std::sqrt(LextL0 / (LextL0 + x));
    default:
      return 1;
  }
}

bool VCOShortform::InductorInRange(double x) const { return LextLmin <= x && x <= LextLmax; }

VCOShortform::InductorPoint VCOShortform::InterpolateAt(double x) const {
  InductorPoint p{Kv, minFrequency, maxFrequency, x};
  const int form = inductorType & 0xFF;
  if (form == 1) {
    const double k = std::sqrt((LextL0 + LextNom) / (LextL0 + x));
    p.Kv = Kv * k;
    p.minFrequency = minFrequency * k;
    p.maxFrequency = maxFrequency * k;
    return p;
  }
  if (form != 2) return p;
  const Vector<double>& L = inductorTable;
  if (!TablesUsable(*this) || x < L[0] || x > L[L.n - 1]) {
    // The other figures stay those of the row itself, so callers must check `inductor` before
    // using them.
    p.inductor = -1;
    return p;
  }
  // Stopping at n - 2 keeps i + 1 inside the table even when x equals the last entry.
  int i = 0;
  while (i < L.n - 2 && x > L[i + 1]) ++i;
  const double span = L[i + 1] - L[i];
  const double t = span != 0 ? (x - L[i]) / span : 0;
  auto at = [&](const Vector<double>& v) { return v[i] + t * (v[i + 1] - v[i]); };
  // The Kv table may be missing or short; the row's single Kv then stands.
  if (kvTable.n >= L.n) p.Kv = at(kvTable);
  p.minFrequency = at(minFrequencyTable);
  p.maxFrequency = at(maxFrequencyTable);
  return p;
}
