// Phase jitter, residual FM and carrier-recovery jitter against closed-form integrals and a published figure.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "analysis/NoiseIntegration.h"
#include "dataflow/YARange.h"

namespace {

const double kPi = 3.14159265358979323846;

// A noise curve log-linear (a power law) between given (Hz, dBc/Hz) corners.
struct Corners {
  std::vector<std::pair<double, double>> points;

  double Linear(double f) const {
    for (std::size_t i = 1; i < points.size(); ++i) {
      const auto& [f1, l1] = points[i - 1];
      const auto& [f2, l2] = points[i];
      if (f <= f2 * (1 + 1e-12) || i + 1 == points.size()) {
        const double db = l1 + (l2 - l1) * std::log10(f / f1) / std::log10(f2 / f1);
        return std::pow(10.0, db / 10);
      }
    }
    return 0;
  }

  // The exact integral of the power law between two corners: c f^k has the
  // integral c (f2^(k+1) - f1^(k+1)) / (k+1).
  static double Segment(double f1, double l1, double f2, double l2) {
    const double y1 = std::pow(10.0, l1 / 10), y2 = std::pow(10.0, l2 / 10);
    const double k = std::log(y2 / y1) / std::log(f2 / f1);
    if (std::fabs(k + 1) < 1e-12) return y1 * f1 * std::log(f2 / f1);
    return y1 / std::pow(f1, k) * (std::pow(f2, k + 1) - std::pow(f1, k + 1)) / (k + 1);
  }

  double Exact() const {
    double sum = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
      sum += Segment(points[i - 1].first, points[i - 1].second, points[i].first, points[i].second);
    return sum;
  }
};

// The published curve: -39, -73, -122, -131, -149 dBc/Hz at 1, 10, 1k, 10k, 1M Hz.
const Corners kGolden{{{1, -39}, {10, -73}, {1e3, -122}, {1e4, -131}, {1e6, -149}}};

// A grid with its noise vector, as a pass would hold them.
struct Spectrum {
  std::unique_ptr<YARange> grid;
  Vector<double> total;
  Vector<double> spurF;
  Vector<double> spurP;
  NoiseSpectrum view;

  Spectrum(std::unique_ptr<YARange> range, const std::function<double(double)>& noise, double floorDb = -300)
      : grid(std::move(range)), total(grid->GetCount()) {
    for (int i = 0; i < total.n; ++i) total[i] = noise(grid->ValueAt(i));
    view.grid = grid.get();
    view.total = &total;
    view.vcoFloorDb = floorDb;
    view.spurFrequencies = &spurF;
    view.spurPowers = &spurP;
  }

  void SetSpurs(const std::vector<std::pair<double, double>>& spurs) {
    spurF.dimension(static_cast<int>(spurs.size()));
    spurP.dimension(static_cast<int>(spurs.size()));
    for (int i = 0; i < spurF.n; ++i) {
      spurF[i] = spurs[static_cast<std::size_t>(i)].first;
      spurP[i] = spurs[static_cast<std::size_t>(i)].second;
    }
  }
};

std::unique_ptr<YARange> LogGrid(double start, double stop, int perDecade) {
  return std::make_unique<YALogarithmicRange>(start, stop, perDecade, 1);
}

double SecondsAt70MHz(double integral) { return std::sqrt(2 * integral) / (2 * kPi * 70e6); }

class GoldenJitterTest : public ::testing::TestWithParam<int> {};

TEST_P(GoldenJitterTest, BrickWallFromOneHertzToOneMegahertz) {
  Spectrum s(LogGrid(1, 1e6, GetParam()), [](double f) { return kGolden.Linear(f); });
  int status = -1;
  const double integral = IntegratePhaseNoise(s.view, 1, 1e6, status, 0);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(integral, kGolden.Exact(), 1e-9 * kGolden.Exact());
  EXPECT_NEAR(SecondsAt70MHz(integral) * 1e12, 23.32, 0.005);
}

INSTANTIATE_TEST_SUITE_P(PointsPerDecade, GoldenJitterTest, ::testing::Values(2, 3, 5, 10, 50));

TEST(IntegratePhaseNoise, TheFivePointsAloneGiveMore) {
  // The walk's first piece runs from the lower limit past the second point, so
  // on the corners alone it spans 1 Hz .. 1 kHz as one power law.
  auto grid = std::make_unique<YAVectorRange>(5);
  const double f[] = {1, 10, 1e3, 1e4, 1e6};
  for (int i = 0; i < 5; ++i) (*grid)[i] = f[i];
  Spectrum s(std::move(grid), [](double x) { return kGolden.Linear(x); });
  int status = 0;
  const double integral = IntegratePhaseNoise(s.view, 1, 1e6, status, 0);
  const double expected = Corners::Segment(1, -39, 1e3, -122) + Corners::Segment(1e3, -122, 1e4, -131) +
                          Corners::Segment(1e4, -131, 1e6, -149);
  EXPECT_NEAR(integral, expected, 1e-9 * expected);
  EXPECT_GT(SecondsAt70MHz(integral) * 1e12, 27.0);
}

TEST(IntegratePhaseNoise, BandInsideTheGridWithSpurs) {
  // -100 dBc/Hz falling 20 dB a decade from 1 kHz; band 3 kHz .. 300 kHz off the grid points.
  const Corners curve{{{10, -60}, {1e3, -100}, {1e7, -180}}};
  Spectrum s(LogGrid(10, 1e7, 10), [&](double f) { return curve.Linear(f); });
  s.SetSpurs({{1e3, 1e-9}, {1e4, 1e-8}, {1e5, 1e-7}, {1e6, 1e-6}});
  int status = 0;
  const double integral = IntegratePhaseNoise(s.view, 3e3, 3e5, status, 0);
  const double noise = Corners::Segment(3e3, -100 - 20 * std::log10(3.0), 3e5, -140 - 20 * std::log10(3.0));
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(integral, noise + 1e-8 + 1e-7, 1e-6 * integral);
}

TEST(IntegratePhaseNoise, PastTheGridTheFloorStandsIn) {
  // Flat -120 dBc/Hz on a grid ending at 1 MHz and a floor of -120: the piece
  // to 20 MHz is flat too, so the band 1 kHz .. 20 MHz integrates to c (b - a).
  Spectrum s(
      LogGrid(10, 1e6, 10), [](double) { return 1e-12; }, -120);
  int status = 0;
  const double integral = IntegratePhaseNoise(s.view, 1e3, 20e6, status, 0);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(integral, 1e-12 * (20e6 - 1e3), 1e-9 * integral);
}

TEST(IntegratePhaseNoise, SinglePoleWeightsTheWholeGrid) {
  // Flat noise c: the weighted integral has the closed form
  // c b^2/(b^2 - a^2) [b (atan(F2/b) - atan(F1/b)) - a (atan(F2/a) - atan(F1/a))].
  const double c = 1e-12, a = 1e3, b = 1e4, f1 = 1, f2 = 1e6;
  Spectrum s(LogGrid(f1, f2, 100), [&](double) { return c; });
  int status = 0;
  const double integral = IntegratePhaseNoise(s.view, a, b, status, 1);
  const double exact =
      c * b * b / (b * b - a * a) *
      (b * (std::atan(f2 / b) - std::atan(f1 / b)) - a * (std::atan(f2 / a) - std::atan(f1 / a)));
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(integral, exact, 2e-3 * exact);
  EXPECT_NEAR(SinglePoleBandWeight(a, 1e3, 20e6), 0.5, 1e-4);
  EXPECT_NEAR(SinglePoleBandWeight(20e6, 1e3, 20e6), 0.5, 1e-4);
  EXPECT_NEAR(SinglePoleBandWeight(std::sqrt(1e3 * 20e6), 1e3, 20e6), 1.0, 1e-3);
}

TEST(IntegratePhaseNoise, SinglePoleReachesTenTimesTheStop) {
  // The default 1 kHz .. 20 MHz: the grid ends at 1 MHz, a floor point at 200 MHz
  // carries the rest. Equal floor and curve keep the extension flat, so the
  // result lies between the closed form to 1 MHz and the one to 200 MHz.
  const double c = 1e-14, a = 1e3, b = 20e6;
  Spectrum s(
      LogGrid(1, 1e6, 20), [&](double) { return c; }, -140);
  auto closed = [&](double top) {
    return c * b * b / (b * b - a * a) *
           (b * (std::atan(top / b) - std::atan(1 / b)) - a * (std::atan(top / a) - std::atan(1 / a)));
  };
  int status = 0;
  const double integral = IntegratePhaseNoise(s.view, a, b, status, 1);
  EXPECT_EQ(status, 0);
  EXPECT_GT(integral, closed(1e6) * 1.5);
  EXPECT_LT(integral, closed(200e6) * 1.01);
  // Without the extension the figure would not reach past 1 MHz.
  status = 0;
  IntegratePhaseNoise(s.view, 0.05, 1e4, status, 1);
  EXPECT_EQ(status, IntegrationStatus::kLowBelowGrid);  // 0.1 a lies below the grid
}

struct StatusCase {
  double a, b;
  int mode;
  int status;
  bool zero;
};

class IntegrateStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(IntegrateStatusTest, Status) {
  Spectrum s(LogGrid(10, 1e6, 10), [](double) { return 1e-12; });
  int status = 0;
  const double v = IntegratePhaseNoise(s.view, GetParam().a, GetParam().b, status, GetParam().mode);
  EXPECT_EQ(status, GetParam().status);
  EXPECT_EQ(v == 0, GetParam().zero);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, IntegrateStatusTest, ::testing::Values(
    StatusCase{1, 1e5, 0, IntegrationStatus::kLowBelowGrid, false},  // start below the grid
    StatusCase{100, 1e5, 0, 0, false},
    StatusCase{2e6, 3e6, 0, IntegrationStatus::kNoOverlap, true},
    StatusCase{1, 5, 0, IntegrationStatus::kNoOverlap, true},
    StatusCase{50, 1e5, 1, IntegrationStatus::kLowBelowGrid, false},  // 0.1 a = 5 lies below the 10 Hz start
    StatusCase{100, 1e5, 1, 0, false},                                // 0.1 a = 10 is the start itself
    StatusCase{1000, 1e6, 1, 0, false}));                             // 10 b past the grid: a floor point
// clang-format on

TEST(ResidualFM, FlatNoiseClosedForm) {
  // sqrt(2 c (b^3 - a^3) / 3) for flat noise c.
  const double c = 1e-10, a = 300, b = 5000;
  Spectrum s(LogGrid(100, 1e5, 10), [&](double) { return c; });
  int status = -1;
  const double fm = ResidualFM(s.view, a, b, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(fm, std::sqrt(2 * c * (b * b * b - a * a * a) / 3), 1e-9 * fm);
}

TEST(ResidualFM, SlopingNoiseAndSpurs) {
  // L = c (f0/f)^2 makes f^2 L flat: the integral is c f0^2 (b - a); a spur at
  // 1 kHz adds f^2 S.
  const double c = 1e-8, f0 = 100;
  Spectrum s(LogGrid(10, 1e6, 7), [&](double f) { return c * f0 * f0 / (f * f); });
  s.SetSpurs({{1e3, 1e-9}, {1e5, 1e-9}});
  int status = 0;
  const double fm = ResidualFM(s.view, 300, 5000, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(fm, std::sqrt(2 * (c * f0 * f0 * 4700 + 1e6 * 1e-9)), 1e-6 * fm);
}

TEST(ResidualFM, LimitsOutsideTheGrid) {
  Spectrum s(LogGrid(1000, 1e5, 10), [](double) { return 1e-10; });
  int status = 0;
  const double raised = ResidualFM(s.view, 300, 5000, status);
  EXPECT_EQ(status, IntegrationStatus::kLowBelowGrid);
  EXPECT_NEAR(raised, std::sqrt(2 * 1e-10 * (125e9 - 1e9) / 3), 1e-6 * raised);
  status = 0;
  ResidualFM(s.view, 2000, 2e5, status);
  EXPECT_EQ(status, IntegrationStatus::kHighAboveGrid);
  status = 0;
  EXPECT_EQ(ResidualFM(s.view, 10, 100, status), 0);
  EXPECT_EQ(status, IntegrationStatus::kNoOverlap);
}

TEST(CarrierRecoveryJitter, HalfPowerAtTheNaturalFrequency) {
  const double zeta = std::sqrt(0.5), B = 6400;
  const double fn = B / std::sqrt(1 + std::sqrt(2.0));
  // A huge symbol-filter cutoff leaves the high-pass alone.
  EXPECT_NEAR(CarrierRecoveryWeight(fn, B, zeta, 1e12, 3), 0.5, 1e-9);
  // And the low-pass is 0.5 at its cutoff.
  EXPECT_NEAR(CarrierRecoveryWeight(32000, 1e-6, 0.7071, 32000, 3), 0.5, 1e-9);
}

TEST(CarrierRecoveryJitter, AgainstQuadrature) {
  // Flat noise: sqrt(2 c integral of W), W integrated by Simpson's rule in log f.
  const double c = 1e-11, B = 6400, zeta = 0.7071, fc = 32000;
  const int n = 3;
  Spectrum s(LogGrid(10, 1e7, 50), [&](double) { return c; });
  int status = -1;
  const double rad = CarrierRecoveryJitter(s.view, B, zeta, fc, n, status);
  double integral = 0;
  const int steps = 20000;
  const double u0 = std::log(10.0), u1 = std::log(1e7), h = (u1 - u0) / steps;
  for (int i = 0; i <= steps; ++i) {
    const double f = std::exp(u0 + i * h);
    const double w = (i == 0 || i == steps) ? 1 : (i % 2 ? 4 : 2);
    integral += w * CarrierRecoveryWeight(f, B, zeta, fc, n) * f;
  }
  integral *= h / 3;
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(rad, std::sqrt(2 * c * integral), 2e-3 * rad);
}

TEST(CarrierRecoveryJitter, BandEdgesGiveTheStatus) {
  Spectrum s(LogGrid(2000, 1e5, 10), [](double) { return 1e-11; });
  int status = 0;
  CarrierRecoveryJitter(s.view, 6400, 0.7071, 32000, 3, status);  // 1600 Hz below 2 kHz
  EXPECT_EQ(status, IntegrationStatus::kLowBelowGrid);
  status = 0;
  CarrierRecoveryJitter(s.view, 9600, 0.7071, 90000, 3, status);  // 112.5 kHz above the grid
  EXPECT_EQ(status, IntegrationStatus::kHighAboveGrid);
}

}  // namespace
