// Piecewise power-law integration of the phase noise between grid points.
#include "analysis/NoiseIntegration.h"

#include <algorithm>
#include <cmath>

#include "dataflow/YARange.h"
#include "foundation/LogLogMath.h"

namespace {

// The grid's points, with at most one extra point past its top, read in
// place: the walk allocates nothing.
class Points {
 public:
  explicit Points(const NoiseSpectrum& noise)
      : grid_(*noise.grid),
        total_(*noise.total),
        count_(static_cast<std::size_t>(std::max(noise.grid->GetCount(), 0))) {}

  // There is one slot, so a second call would overwrite the first. The point must lie above the
  // grid, because Walk expects X to ascend.
  void Append(double x, double value) {
    extra_ = true;
    extraX_ = x;
    extraValue_ = value;
  }
  std::size_t Size() const { return count_ + (extra_ ? 1 : 0); }
  double X(std::size_t i) const { return i < count_ ? grid_.ValueAt(static_cast<int>(i)) : extraX_; }
  // The unweighted density.
  double Raw(std::size_t i) const { return i < count_ ? total_[static_cast<int>(i)] : extraValue_; }

 private:
  const YARange& grid_;
  const Vector<double>& total_;
  std::size_t count_;
  bool extra_ = false;
  double extraX_ = 0;
  double extraValue_ = 0;
};

bool NoOverlap(const NoiseSpectrum& noise, double a, double b) {
  // Both comparisons are strict, so a band that just touches an end of the grid still counts as
  // overlapping.
  return a > noise.grid->GetStop() || noise.grid->GetStart() > b;
}

// Walks the points from lo to hi adding piece(x1, y1, x2, y2) over the
// weighted values. The first piece starts at lo and runs to the second point
// above lo; the far end of an interval is interpolated with its unweighted
// value, and the value at hi is multiplied by hiWeight.
template <class Weight, class Piece>
double Walk(const Points& p, double lo, double hi, double hiWeight, Weight weight, Piece piece) {
  const std::size_t n = p.Size();
  std::size_t i = 0;
  while (i + 1 < n && !(p.X(i + 1) > lo)) ++i;
  // No point lies above lo, so there is no interval to start from.
  if (i + 1 >= n) return 0;
  const double xi = p.X(i);
  const double ylo = LogLogInterpolate(xi, p.Raw(i) * weight(xi), p.X(i + 1), p.Raw(i + 1), lo);
  double px = lo;
  double py = ylo;
  double sum = 0;
  // For points 10, 20, 50, 100 with lo = 15 and hi = 70, i is 0 and the pieces are 15..50 and
  // 50..70. If hi lies past the last point, the sum simply ends at that point.
  for (std::size_t j = i + 2; j < n; ++j) {
    const double x = p.X(j);
    if (x < hi) {
      const double y = p.Raw(j) * weight(x);
      sum += piece(px, py, x, y);
      px = x;
      py = y;
      continue;
    }
    const double yhi = LogLogInterpolate(px, py, x, p.Raw(j), hi) * hiWeight;
    sum += piece(px, py, hi, yhi);
    break;
  }
  return sum;
}

template <class Weight>
double SpursInBand(const NoiseSpectrum& noise, double lo, double hi, Weight weight) {
  if (!noise.spurFrequencies || !noise.spurPowers) return 0;
  const int count = std::min(noise.spurFrequencies->n, noise.spurPowers->n);
  double sum = 0;
  for (int k = 0; k < count; ++k) {
    const double x = (*noise.spurFrequencies)[k];
    // Stopping at the first spur above hi relies on ascending spur frequencies. A spur exactly on
    // either limit is counted.
    if (x > hi) break;
    if (lo <= x) sum += weight(x) * (*noise.spurPowers)[k];
  }
  return sum;
}

}  // namespace

double SinglePoleBandWeight(double f, double a, double b) {
  return 1.0 / ((1 + a * a / (f * f)) * (1 + f * f / (b * b)));
}

double CarrierRecoveryWeight(double f, double B, double zeta, double fc, int n) {
  // The natural frequency is derived from the bandwidth: zeta = 0.707 gives fn of about 0.644 B.
  // The middle term of the high-pass denominator then vanishes, leaving f^4 / (f^4 + fn^4).
  const double fn = B / std::sqrt(2 * zeta * zeta + std::sqrt(4 * std::pow(zeta, 4) + 1));
  const double f2 = f * f;
  const double highPass = f2 * f2 / (f2 * f2 + (4 * zeta * zeta - 2) * fn * fn * f2 + fn * fn * fn * fn);
  // At f = fc this is one half for any n; n only sets how steeply it falls.
  const double lowPass = 1.0 / (1.0 + std::pow(f2 / (fc * fc), n));
  return highPass * lowPass;
}

double IntegratePhaseNoise(const NoiseSpectrum& noise, double a, double b, int& status, int mode) {
  if (NoOverlap(noise, a, b)) {
    status |= IntegrationStatus::kNoOverlap;
    return 0;
  }
  // The early return above adds its bit to whatever the caller passed in; from here on the
  // caller's bits are discarded.
  status = 0;
  const double floor = std::pow(10.0, 0.1 * noise.vcoFloorDb);
  Points p(noise);
  double lo = a;
  double hi = b;
  if (mode == 0) {
    if (!noise.grid->Contains(a)) status |= IntegrationStatus::kLowBelowGrid;
    // The overlap test has already ruled out b below the grid, so a b outside it lies past the
    // top. The extra point at the VCO floor lets Walk reach b.
    if (!noise.grid->Contains(b)) p.Append(b, floor);
  } else {
    lo = noise.grid->GetStart();
    hi = noise.grid->GetStop();
    if (noise.grid->GetStart() > 0.1 * a) status |= IntegrationStatus::kLowBelowGrid;
    // The single-pole low-pass still passes noise well above b, so the integral runs on to 10 b.
    // With b = 1 MHz and a grid ending at 5 MHz, a floor point is added at 10 MHz; a grid reaching
    // 10 MHz or more is used to its own end.
    if (10 * b > noise.grid->GetStop()) {
      p.Append(10 * b, floor);
      hi = 10 * b;
    }
  }
  // Nothing is extrapolated below the first grid point; the lower limit is raised to it instead.
  if (p.Size() > 0 && p.X(0) > lo) lo = p.X(0);
  auto weight = [&](double f) { return mode == 0 ? 1.0 : SinglePoleBandWeight(f, a, b); };
  const double hiWeight = mode == 0 ? 1.0 : weight(hi);
  double sum = Walk(p, lo, hi, hiWeight, weight, PowerLawIntegral);
  sum += SpursInBand(noise, lo, hi, weight);
  return sum;
}

double ResidualFM(const NoiseSpectrum& noise, double a, double b, int& status) {
  if (NoOverlap(noise, a, b)) {
    status |= IntegrationStatus::kNoOverlap;
    return 0;
  }
  status = 0;
  const Points p(noise);
  if (p.Size() > 0 && p.X(0) > a) {
    a = p.X(0);
    status = IntegrationStatus::kLowBelowGrid;
  }
  // Unlike IntegratePhaseNoise, no floor point is added here, so the density integral ends at the
  // last grid point and the bit reports it.
  if (!noise.grid->Contains(b)) status |= IntegrationStatus::kHighAboveGrid;
  auto unweighted = [](double) { return 1.0; };
  double sum = Walk(p, a, b, 1.0, unweighted, [](double x1, double y1, double x2, double y2) {
    // Multiplying by f^2 turns phase density into frequency density. A power law of slope m
    // becomes one of slope m + 2, so scaling the two end values is enough for the piece to stay a
    // power law.
    return PowerLawIntegral(x1, y1 * x1 * x1, x2, y2 * x2 * x2);
  });
  sum += SpursInBand(noise, a, b, [](double x) { return x * x; });
  // The factor 2 accounts for both sidebands of the single-sided density.
  return std::sqrt(2 * sum);
}

double CarrierRecoveryJitter(const NoiseSpectrum& noise, double B, double zeta, double fc, int n,
                             int& status) {
  double lo = 0.25 * B;
  const double hi = 1.25 * fc;
  if (NoOverlap(noise, lo, hi)) {
    status |= IntegrationStatus::kNoOverlap;
    return 0;
  }
  status = 0;
  const Points p(noise);
  if (p.Size() > 0 && p.X(0) > lo) {
    lo = p.X(0);
    status = IntegrationStatus::kLowBelowGrid;
  }
  if (!noise.grid->Contains(hi)) status |= IntegrationStatus::kHighAboveGrid;
  auto weight = [&](double f) { return CarrierRecoveryWeight(f, B, zeta, fc, n); };
  double sum = 0;
  double x1 = p.Size() > 0 ? p.X(0) : 0;
  double y1 = p.Size() > 0 ? p.Raw(0) * weight(x1) : 0;
  // The density is summed over the whole grid, with the weight fading it out on both sides. The
  // limits lo and hi serve the overlap test, the status bits and the spur sum. Fewer than two
  // points leave the spurs alone.
  for (std::size_t i = 1; i < p.Size(); ++i) {
    const double x2 = p.X(i);
    const double y2 = p.Raw(i) * weight(x2);
    sum += PowerLawIntegral(x1, y1, x2, y2);
    x1 = x2;
    y1 = y2;
  }
  sum += SpursInBand(noise, lo, hi, weight);
  return std::sqrt(2 * sum);
}
