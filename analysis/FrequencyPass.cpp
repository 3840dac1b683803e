// FrequencyPass: the grid, the loop constants, the response and the noise of one frequency-domain pass.
#include "analysis/FrequencyPass.h"

#include <algorithm>
#include <cmath>

#include "analysis/FrequencyAnalysisHost.h"
#include "analysis/PlotMask.h"
#include "foundation/Exceptions.h"
#include "loopfilter/LoopFilter.h"
#include "models/PLLSynthChipI.h"
#include "platform/core/NumberText.h"

namespace {

// Turns the loop settings and the host's data into the response and output noise of one pass. Run
// checks the grid and the operating point, stores constants in loop_ and noise_, fetches filter
// impedance and source noise, then walks the grid once to fill the public vectors. EvaluateAt
// repeats the formulas for a single offset from those stored constants, so it needs a completed
// Run. Refused input leaves through an XRecalc exception.
[[noreturn]] void Fail(const char* text) { throw XRecalc(FrequencyPass::kErrorCode, text); }

bool Positive(double x) { return std::isfinite(x) && x > 0; }

// Reads as many dB values as out has elements, so dbc must be at least that long. scale applies to
// the linear value: 4 raises the noise by about 6 dB.
void ToLinear(const Vector<double>& dbc, Vector<double>& out, double scale) {
  const double* s = dbc.data;
  double* o = out.data;
  for (int i = 0; i < out.n; ++i) o[i] = scale * NoiseDbToLinear(s[i]);
}

// An exact zero has no logarithm, so an absent contribution reads 0 dB. EvaluateAt therefore tests
// the linear total before it gives a margin.
double EntryDb(double x) { return x == 0 ? 0.0 : NoiseLinearToDb(x); }

}  // namespace

FrequencyPass::FrequencyPass() : grid_(1, 10, 10, 1), spurGrid_(0, 1, 10) {}

void FrequencyPass::CheckGrid(double fmin, double fmax, double p) {
  if (!(fmin > 0) || !std::isfinite(fmin)) Fail(" Fmin must be > 0");
  if (!(fmax > 0) || !std::isfinite(fmax)) Fail(" Fmax must be > 0");
  if (!(p >= 1 && p <= 200)) Fail(" Pts per Decade must be in range 1 to 200");
  if (fmin >= fmax) Fail(" Fmin must be < Fmax");
  // The logarithm counts decades: 10 Hz to 1 MHz is 5, so 80 points per decade give 400 and pass,
  // while 81 give 405 and throw.
  if (std::log10(fmax / fmin) * p > kMaxPoints)
    Fail(" Too many points, reduce points/decade or frequency range");
}

void FrequencyPass::Dimension(int n) {
  frequency.dimension(n);
  forwardGain.dimension(n);
  loopGain.dimension(n);
  closedLoop.dimension(n);
  denominator.dimension(n);
  closedLoopGainDb.dimension(n);
  for (Vector<double>* v : {&vcoNoise, &referenceNoise, &prescalerNoise, &filterNoise, &vco, &reference,
                            &chip, &sigmaDelta, &loopFilter, &prescaler, &total, &scratch_})
    v->dimension(n);
  // Needs noise_.translationLoop set beforehand. The LO vectors are empty outside a translation
  // loop, so code that indexes them must test the flag.
  const int m = noise_.translationLoop ? n : 0;
  loNoise.dimension(m);
  lo.dimension(m);
}

void FrequencyPass::Run(const FrequencyPassSettings& s, FrequencyAnalysisHost& host) {
  CheckGrid(s.minFreq, s.maxFreq, s.pointsPerDecade);
  grid_.Set(s.minFreq, s.maxFreq, static_cast<int>(s.pointsPerDecade), 1);
  const int n = grid_.GetCount();
  dividers_ = s.dividers;
  // Starts from defaults, so that terms set conditionally below, such as the modulator's, do not
  // carry over from the previous pass.
  noise_ = NoiseConstants();
  noise_.translationLoop = dividers_.offsetLoop ? 1 : 0;
  Dimension(n);
  grid_.Fill(frequency, 0);

  // The operating point: a zero ratio or frequency would turn every result into NaN.
  const DividerSettings& d = dividers_;
  const double r = d.GetVCOToOutputRatio();
  if (!Positive(d.pdFrequency)) Fail(" Phase detector frequency must be > 0");
  if (!Positive(d.totalN) || !Positive(r)) Fail(" Divider ratio must be > 0");
  if (!Positive(d.refDivider)) Fail(" Reference divider must be > 0");

  kv_ = host.SelectVCOBand(d, s.band);
  if (s.bandKv) kv_ = host.GetBandKv(d, s.band);
  loop_.pdFrequency = d.pdFrequency;
  loop_.ntot = d.totalN;
  // The ratio and the VCO gain are both divided by r: totalN 1000 and r 2 give nout 500, and kv_
  // 20e6 gives kvout 10e6.
  loop_.nout = d.totalN / r;
  loop_.kvout = kv_ / r;
  loop_.refRatio = d.refDivider;
  loMultiplier_ = d.loMultiplier;

  PLLSynthChipI* chip_ = host.GetActiveChip();
  loop_.kd = chip_ ? chip_->GetPhaseDetectorGain() : 0;
  icp_ = chip_ ? chip_->GetChargePumpCurrent() : 0;

  // Spur harmonics of fPD.
  const int k = std::max(1, host.GetSpurCount());
  // k is at least 1, so the spur vectors are never empty. With fPD 10 MHz and k 3 the harmonics
  // are 10, 20 and 30 MHz.
  spurGrid_.Set(d.pdFrequency, k * d.pdFrequency, k, 0);
  spurFrequency.dimension(k);
  spurForwardPath.dimension(k);
  for (int i = 0; i < k; ++i) spurFrequency.data[i] = (i + 1) * d.pdFrequency;

  LoopFilter* filter = host.GetLoopFilter();
  if (filter) {
    // A filter without a response leaves the grid as it finds it: zero, not the last pass's gain.
    forwardGain.Fill({0, 0});
    spurForwardPath.Fill({0, 0});
    filter->ImpedanceGrid(frequency.data, n, forwardGain.data);
    filter->ImpedanceGrid(spurFrequency.data, k, spurForwardPath.data);
    filter->NoiseDensityGrid(frequency.data, n, filterNoise.data);
  } else {
    forwardGain.Fill({1, 0});
    spurForwardPath.Fill({1, 0});
    filterNoise.Fill(0);
  }
  // Turns Z(fk) into the spur path, without Kd. This has to come before ComputeLeakageSpurs, which
  // reads the vector through a pointer.
  for (int i = 0; i < k; ++i)
    spurForwardPath.data[i] *= std::complex<double>(0, loop_.kvout / spurFrequency.data[i]);

  LeakageInputs li;
  li.phaseDetectorType = chip_ ? chip_->GetPhaseDetectorType() : 0;
  li.chargePumpCurrent = icp_;
  li.leakageCurrent = chip_ ? chip_->GetLeakageCurrent() : 0;
  li.dcErrorVoltage = filter ? filter->GetDCErrorVoltage() : 0;
  li.spurForwardPath = &spurForwardPath;
  ComputeLeakageSpurs(li, leakage);

  // Chip, modulator and prescaler terms.
  if (chip_) {
    noise_.chipFloorTerm = NoiseDbToLinear(chip_->GetPNFloor()) * d.pdFrequency;
    const double x = chip_->GetFlickerNoise(d);
    // Exactly 0 stands for no flicker term, where the power would give 1. With x -120 and fPD 1e8
    // the result is 1e-12 * 1e16 / 1e18 * 1e4 = 1e-10.
    noise_.flickerCoefficient =
        x == 0 ? 0 : std::pow(10.0, 0.1 * x) * d.pdFrequency * d.pdFrequency / 1e18 * 10000;
    const int order = s.modulus > 0 ? chip_->GetSDMOrder() : 0;
    // The noise terms also need a fractional-N chip and a positive d.n, so this flag can be true
    // while they keep their defaults.
    sdmActive_ = s.modulus > 0 && order >= 1 && order <= 19;
    if (sdmActive_ && chip_->IsFractionalN() && Positive(d.n)) {
      noise_.sdmOrder = order;
      noise_.sdmShape = chip_->GetSDMNoiseShape();
      noise_.sdmScale = (2 * M_PI) * (2 * M_PI) / (12 * d.pdFrequency * d.n * d.n);
    }
  } else {
    sdmActive_ = false;
  }
  // Comes after loop_.nout and loMultiplier_ are set, since the source factors are computed from
  // them.
  ReadSources(s, host);

  const LoopConstants& lc = loop_;
  const NoiseConstants& nc = noise_;
  const double* f = frequency.data;
  for (int i = 0; i < n; ++i) {
    // forwardGain holds the impedance up to here and G afterwards, so an element must go through
    // this step just once per pass.
    const std::complex<double> g = ForwardGain(forwardGain.data[i], f[i], lc);
    forwardGain.data[i] = g;
    const std::complex<double> lg = -g / lc.nout;
    loopGain.data[i] = lg;
    denominator.data[i] = std::norm(1.0 + lg);
    const std::complex<double> t = DivideComplex(lg, 1.0 + lg);
    closedLoop.data[i] = t;
    // The small addend keeps the logarithm finite: a zero response reads -2000 dB.
    closedLoopGainDb.data[i] = 10 * std::log10(std::norm(t) + 1e-200);

    NoiseSources src;
    src.vco = vcoNoise.data[i];
    src.reference = referenceNoise.data[i];
    src.prescaler = prescalerNoise.data[i];
    src.filter = filterNoise.data[i];
    if (nc.translationLoop) src.lo = loNoise.data[i];
    const NoiseContributions c = ContributionsAt(f[i], g, lc, nc, src);
    vco.data[i] = c.vco;
    reference.data[i] = c.reference;
    chip.data[i] = c.chip;
    sigmaDelta.data[i] = c.sigmaDelta;
    loopFilter.data[i] = c.loopFilter;
    prescaler.data[i] = c.prescaler;
    if (nc.translationLoop) lo.data[i] = c.lo;
    total.data[i] = c.total;
  }
}

void FrequencyPass::ReadSources(const FrequencyPassSettings&, FrequencyAnalysisHost& host) {
  if (noise_.translationLoop) {
    host.OscillatorNoise(1, grid_, scratch_);
    // Multiplying a frequency by k multiplies its phase by k and its noise power by k squared: k 2
    // gives a factor of 4.
    ToLinear(scratch_, loNoise, loMultiplier_ * loMultiplier_);
  }
  host.VCONoise(grid_, scratch_, &vcoFloor_);
  ToLinear(scratch_, vcoNoise, 1);
  host.OscillatorNoise(0, grid_, scratch_);
  ToLinear(scratch_, referenceNoise, 1);

  prescalerInUse_ = host.IsPrescalerInUse();
  if (prescalerInUse_) {
    host.PrescalerNoise(grid_, prescalerNoise);
    // A ratio below 2 counts as 2. With p 4 and nout 400 the factor is 1e-4.
    const double p = std::max(2.0, host.GetPrescalerRatio());
    noise_.prescalerFactor = (p / loop_.nout) * (p / loop_.nout);
  } else {
    prescalerNoise.Fill(0);
    noise_.prescalerFactor = 0;
  }
}

PhaseNoiseEntry FrequencyPass::EvaluateAt(double f, FrequencyAnalysisHost& host, const PlotMask* mask) const {
  if (!Positive(f)) Fail(" Phase noise offset must be > 0");
  PhaseNoiseEntry e;
  e.offset = f;
  LoopFilter* filter = host.GetLoopFilter();
  const std::complex<double> z = filter ? filter->Impedance(f) : std::complex<double>(1, 0);
  NoiseSources src;
  src.vco = NoiseDbToLinear(host.VCONoiseAt(f));
  src.reference = NoiseDbToLinear(host.OscillatorNoiseAt(0, f));
  if (noise_.translationLoop)
    src.lo = loMultiplier_ * loMultiplier_ * NoiseDbToLinear(host.OscillatorNoiseAt(1, f));
  if (prescalerInUse_) src.prescaler = NoiseDbToLinear(host.PrescalerNoiseAt(f));
  src.filter = filter ? filter->OutputNoiseDensity(f) : 0;
  const NoiseContributions c = ContributionsAt(f, ForwardGain(z, f, loop_), loop_, noise_, src);
  e.vco = EntryDb(c.vco);
  e.reference = EntryDb(c.reference);
  e.lo = EntryDb(c.lo);
  e.chip = EntryDb(c.chip);
  e.sigmaDelta = EntryDb(c.sigmaDelta);
  e.loopFilter = EntryDb(c.loopFilter);
  e.prescaler = EntryDb(c.prescaler);
  e.total = EntryDb(c.total);
  // An offset far below the grid, a normal double still, can overflow the noise terms: refused, as a
  // level the report would print as "nan" is none.
  for (double level : {e.vco, e.reference, e.lo, e.chip, e.sigmaDelta, e.loopFilter, e.prescaler, e.total})
    if (!std::isfinite(level))
      throw XRecalc(kErrorCode,
                    platform::FormatC(" Phase noise offset %g Hz gives no finite noise level", f).c_str());
  e.margin = PhaseNoiseEntry::kNoMargin;
  double limit = 0;
  // The margin is positive below the mask: a limit of -100 and a total of -110 give 10. A zero
  // total, or an offset where ValueAt returns false, keeps kNoMargin.
  if (c.total != 0 && mask && mask->ValueAt(f, &limit)) e.margin = limit - e.total;
  return e;
}
