// LoopBandwidthOptimiser: pole placement, the open-loop gain, the modulator noise and the bandwidth search.
#include "loopfilter/LoopBandwidthOptimiser.h"

#include <cmath>
#include <numbers>

#include "dataflow/YARange.h"
#include "design/LoopFilterType.h"
#include "models/OscPhaseNoise.h"
#include "models/RangePoints.h"

namespace {

// Models a loop whose zero and poles sit around a bandwidth, and moves that bandwidth until
// modulator noise at the output lies the wanted margin below VCO noise. ConfigureFromType comes
// first, because SetVCONoise and InitSDMNoise read the frequencies it stores; SetDesign then
// places the poles and Optimise searches from there. Redesign leaves F alone, so after a search
// the model stands at the last bandwidth tried, even when F is returned.
constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180;
constexpr int kPointsPerDecade = 10;
constexpr int kMaxAdjustments = 10;
constexpr double kTolerance = 0.05;  // dB, and the step of the slope estimate
constexpr double kPassThroughMargin = 10000;

// Takes a power ratio; the 1e-30 keeps the logarithm finite and puts a ratio of 0 at -300 dB,
// level with kNoNoise.
double Level(double ratio) { return 10 * std::log10(std::abs(ratio) + 1e-30); }

}  // namespace

void SDMNoiseModel::Init(double order_, double fpd, double n, int kind_) {
  order = order_;
  Fpd = fpd;
  N = n;
  kind = kind_;
}

void SDMNoiseModel::Evaluate(const YARange& range, Vector<double>& out) const {
  out.dimension(range.GetCount());
  if (kind != kPlain && kind != kShaped) return;
  double* o = out.data;
  const double scale = 4 * kPi * kPi / (12 * Fpd);
  ForEachPoint(range, out.n, [&](int i, double f) {
    if (!(f < Fpd)) {
      o[i] = kNoNoise;
      return;
    }
    const double x = kPi * f / Fpd;
    double w = 1;
    if (kind == kShaped) {
      // Near 0 Hz z is 1 and w = 1/0.25 = 4, about +6 dB; at Fpd/2 z is -1 and w = 1/6.25 = 0.16,
      // about -8 dB.
      const std::complex<double> z = std::polar(1.0, -2 * x);
      w = 1 / std::norm(1.0 - z + z * z / 2.0);
    }
    o[i] = Level(std::pow(2 * std::sin(x), 2 * (order - 1)) * scale * w);
  });
}

LoopBandwidthOptimiser::LoopBandwidthOptimiser()
    : vcoNoise(std::make_unique<OscPhaseNoise>()), sdmNoise(std::make_unique<SDMNoiseModel>()) {}

LoopBandwidthOptimiser::~LoopBandwidthOptimiser() = default;

void LoopBandwidthOptimiser::ConfigureFromType(const LoopFilterType& type, double fvco, double fpd) {
  Fvco = fvco;
  Fpd = fpd;
  switch (type.poles) {
    case 2:
      order = 1;
      break;
    case 3:
      order = 2;
      break;
    case 4:
      order = (type.flags & LoopFilterType::kComplexPole) ? 4 : 3;
      break;
    case 5:
      order = 5;
      break;
    default:
      order = 2;
  }
}

void LoopBandwidthOptimiser::SetVCONoise(const PhaseNoiseData& data) {
  vcoNoise->ApplyData(data);
  vcoNoise->SetCarrierFrequency(Fvco);
}

void LoopBandwidthOptimiser::InitSDMNoise(int sdmOrder, int kind) {
  sdmNoise->Init(sdmOrder, Fpd, Fvco / Fpd, kind);
}

void LoopBandwidthOptimiser::SetDesign(double f, double pm) {
  F = f;
  PM = pm;
  Redesign(f);
}

// At f the zero and first pole give 2·atan(t) - 90 degrees of lead, so t is chosen to make that PM
// plus the lag of the further poles. PM 50 with order 2: lag 5.71, t = tan(72.86°) = 3.24, so f =
// 100 kHz puts Fz at 30.9 kHz and Fp at 324 kHz. PM plus lag has to stay below 90.
void LoopBandwidthOptimiser::Redesign(double f) {
  const double pairLag = std::atan(0.1 / (1 - 0.01));
  double lag = 0;
  switch (order) {
    case 1:
      break;
    case 2:
      Fp2 = 10 * f;
      lag = std::atan(0.1);
      break;
    case 3:
      Fp2 = 10 * f;
      Fp3 = 30 * f;
      lag = std::atan(0.1) + std::atan(1.0 / 30);
      break;
    case 4:
      Fp2 = 10 * f;
      Q = 1;
      lag = pairLag;
      break;
    case 5:
      Fp2 = 10 * f;
      Q = 1;
      Fp3 = 30 * f;
      lag = pairLag + std::atan(1.0 / 30);
      break;
    default:
      return;
  }
  const double t = std::tan(((PM + lag / kDegree) / 2 + 45) * kDegree);
  Fz = f / t;
  Fp = f * t;
  // OpenLoopGain multiplies by K, so K must be 1 while the bare gain is measured; its inverse then
  // brings the gain at f to 1.
  K = 1;
  K = 1 / std::abs(OpenLoopGain(f));
}

std::complex<double> LoopBandwidthOptimiser::OpenLoopGain(double f) const {
  using C = std::complex<double>;
  const C j(0, 1);
  C den = 4 * kPi * kPi * f * f * (1.0 + j * f / Fp);
  switch (order) {
    case 1:
      break;
    case 2:
      den *= 1.0 + j * f / Fp2;
      break;
    case 3:
      den *= (1.0 + j * f / Fp2) * (1.0 + j * f / Fp3);
      break;
    case 4:
      den *= 1 - f * f / (Fp2 * Fp2) + j * f / (Fp2 * Q);
      break;
    case 5:
      den *= (1 - f * f / (Fp2 * Fp2) + j * f / (Fp2 * Q)) * (1.0 + j * f / Fp3);
      break;
    default:
      return 0;
  }
  return -K * (1.0 + j * f / Fz) / den;
}

LoopBandwidthOptimiser::Excess LoopBandwidthOptimiser::LargestExcess(const YARange& range,
                                                                     const Vector<double>& vco,
                                                                     const Vector<double>& sdm,
                                                                     double start) const {
  Excess e{start, 0};
  ForEachPoint(range, vco.n, [&](int i, double f) {
    const std::complex<double> G = OpenLoopGain(f);
    // The closed loop passes VCO noise by |1/(1+G)|² and modulator noise by |G/(1+G)|², so their
    // ratio depends only on |G|² and the two source levels.
    const double c = std::norm(1.0 + G);
    const double vo = Level(1 / c) + vco[i];
    const double so = Level(std::norm(G) / c) + sdm[i];
    if (so - vo > e.d) e = {so - vo, f};
  });
  return e;
}

double LoopBandwidthOptimiser::Optimise(double margin) {
  // A bandwidth at or above the comparison frequency leaves nothing to compare.
  if (!(std::isfinite(F) && std::isfinite(Fpd) && F > 0 && F < Fpd)) return F;
  const YALogarithmicRange range(F, Fpd, kPointsPerDecade, 1);
  Vector<double> vco, sdm;
  vcoNoise->Evaluate(range, vco);
  sdmNoise->Evaluate(range, sdm);
  double R = F;
  for (int pass = 0; pass < kMaxAdjustments; ++pass) {
    const Excess worst = LargestExcess(range, vco, sdm, pass == 0 ? -100000 : -10000);
    // A starting bandwidth that already meets the margin is kept, not widened.
    if (pass == 0 && worst.d <= -margin) return F;
    const double e = worst.d + margin;
    if (std::abs(e) < kTolerance) return R;
    const double fb = worst.f;
    const double g1 = std::abs(OpenLoopGain(fb)), g2 = std::abs(OpenLoopGain(1.05 * fb));
    // Slope in dB per Hz. The gain is e dB lower at fb - e/slope, and as the poles scale with R,
    // the step below brings that point to fb. With fb 1 MHz, e 6 dB and a fall of 40 dB per
    // decade, the slope is -1.7e-5, the point 1.35 MHz, and R shrinks to 0.74 of itself.
    const double slope = (20 * std::log10(g2 + 1e-30) - 20 * std::log10(g1 + 1e-30)) / (kTolerance * fb);
    // A flat gain curve or a bandwidth that left the numbers cannot be steered further.
    const double next = R * fb / (fb - e / slope);
    if (slope == 0 || !std::isfinite(next) || next <= 0) break;
    R = next;
    Redesign(R);
  }
  return std::abs(margin - kPassThroughMargin) < kTolerance ? R : F;
}
