// Piecewise power-law integration of the phase noise between grid points.
#include "analysis/NoiseIntegration.h"

#include <cmath>
#include <vector>

#include "dataflow/YARange.h"
#include "foundation/LogLogMath.h"

namespace {

// The grid's points with the values that enter the pieces (weighted) and the
// raw values the far end of an interval is interpolated with.
struct Points {
  std::vector<double> x;
  std::vector<double> y;
  std::vector<double> raw;
};

Points GridPoints(const NoiseSpectrum& noise) {
  Points p;
  const int n = noise.grid->GetCount();
  p.x.reserve(static_cast<std::size_t>(n) + 1);
  p.raw.reserve(static_cast<std::size_t>(n) + 1);
  for (int i = 0; i < n; ++i) {
    p.x.push_back(noise.grid->ValueAt(i));
    p.raw.push_back((*noise.total)[i]);
  }
  return p;
}

bool NoOverlap(const NoiseSpectrum& noise, double a, double b) {
  return a > noise.grid->GetStop() || noise.grid->GetStart() > b;
}

// Walks the points from lo to hi adding piece(x1, y1, x2, y2). The first piece
// starts at lo and runs to the second point above lo; the value at hi is
// interpolated and multiplied by hiWeight.
template <class Piece>
double Walk(const Points& p, double lo, double hi, double hiWeight, Piece piece) {
  const std::size_t n = p.x.size();
  std::size_t i = 0;
  while (i + 1 < n && !(p.x[i + 1] > lo)) ++i;
  if (i + 1 >= n) return 0;
  const double ylo = LogLogInterpolate(p.x[i], p.y[i], p.x[i + 1], p.raw[i + 1], lo);
  double px = lo;
  double py = ylo;
  double sum = 0;
  for (std::size_t j = i + 2; j < n; ++j) {
    const double x = p.x[j];
    if (x < hi) {
      sum += piece(px, py, x, p.y[j]);
      px = x;
      py = p.y[j];
      continue;
    }
    const double yhi = LogLogInterpolate(px, py, x, p.raw[j], hi) * hiWeight;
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
  const double fn = B / std::sqrt(2 * zeta * zeta + std::sqrt(4 * std::pow(zeta, 4) + 1));
  const double f2 = f * f;
  const double highPass = f2 * f2 / (f2 * f2 + (4 * zeta * zeta - 2) * fn * fn * f2 + fn * fn * fn * fn);
  const double lowPass = 1.0 / (1.0 + std::pow(f2 / (fc * fc), n));
  return highPass * lowPass;
}

double IntegratePhaseNoise(const NoiseSpectrum& noise, double a, double b, int& status, int mode) {
  if (NoOverlap(noise, a, b)) {
    status |= IntegrationStatus::kNoOverlap;
    return 0;
  }
  status = 0;
  const double floor = std::pow(10.0, 0.1 * noise.vcoFloorDb);
  Points p = GridPoints(noise);
  double lo = a;
  double hi = b;
  if (mode == 0) {
    if (!noise.grid->Contains(a)) status |= IntegrationStatus::kLowBelowGrid;
    if (!noise.grid->Contains(b)) {
      p.x.push_back(b);
      p.raw.push_back(floor);
    }
  } else {
    lo = noise.grid->GetStart();
    hi = noise.grid->GetStop();
    if (noise.grid->GetStart() > 0.1 * a) status |= IntegrationStatus::kLowBelowGrid;
    if (10 * b > noise.grid->GetStop()) {
      p.x.push_back(10 * b);
      p.raw.push_back(floor);
      hi = 10 * b;
    }
  }
  if (!p.x.empty() && p.x[0] > lo) lo = p.x[0];
  auto weight = [&](double f) { return mode == 0 ? 1.0 : SinglePoleBandWeight(f, a, b); };
  p.y.resize(p.x.size());
  for (std::size_t i = 0; i < p.x.size(); ++i) p.y[i] = p.raw[i] * weight(p.x[i]);
  const double hiWeight = mode == 0 ? 1.0 : weight(hi);
  double sum = Walk(p, lo, hi, hiWeight, PowerLawIntegral);
  sum += SpursInBand(noise, lo, hi, weight);
  return sum;
}

double ResidualFM(const NoiseSpectrum& noise, double a, double b, int& status) {
  if (NoOverlap(noise, a, b)) {
    status |= IntegrationStatus::kNoOverlap;
    return 0;
  }
  status = 0;
  Points p = GridPoints(noise);
  p.y = p.raw;
  if (!p.x.empty() && p.x[0] > a) {
    a = p.x[0];
    status = IntegrationStatus::kLowBelowGrid;
  }
  if (!noise.grid->Contains(b)) status |= IntegrationStatus::kHighAboveGrid;
  double sum = Walk(p, a, b, 1.0, [](double x1, double y1, double x2, double y2) {
    return PowerLawIntegral(x1, y1 * x1 * x1, x2, y2 * x2 * x2);
  });
  sum += SpursInBand(noise, a, b, [](double x) { return x * x; });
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
  const Points p = GridPoints(noise);
  if (!p.x.empty() && p.x[0] > lo) {
    lo = p.x[0];
    status = IntegrationStatus::kLowBelowGrid;
  }
  if (!noise.grid->Contains(hi)) status |= IntegrationStatus::kHighAboveGrid;
  auto weight = [&](double f) { return CarrierRecoveryWeight(f, B, zeta, fc, n); };
  double sum = 0;
  for (std::size_t i = 1; i < p.x.size(); ++i)
    sum += PowerLawIntegral(p.x[i - 1], p.raw[i - 1] * weight(p.x[i - 1]), p.x[i], p.raw[i] * weight(p.x[i]));
  sum += SpursInBand(noise, lo, hi, weight);
  return std::sqrt(2 * sum);
}
