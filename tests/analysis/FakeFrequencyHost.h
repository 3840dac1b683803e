// A loop assembled from plain numbers for the frequency-domain pass: chip, R-C filter, noise sources.
#pragma once

#include <cmath>
#include <complex>
#include <string>

#include "analysis/FrequencyAnalysisHost.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YARange.h"
#include "dataflow/YARealResult.h"
#include "design/ChipType.h"
#include "design/DividerSettings.h"
#include "design/LoopFilterContext.h"
#include "loopfilter/LoopFilter.h"
#include "models/PLLSynthChipI.h"
#include "tests/models/StubSynthChip.h"

namespace fakeloop {

// Stands in for the parts of a loop that FrequencyAnalysis asks its host about, with formulas
// simple enough to work out by hand. A test writes the public fields of Host and of its Chip,
// RCFilter and PowerLaw members, and the analysis reads them through the virtual getters.
// Information also flows back: SelectVCOBand, RetuneOscillators and CarryToAuxOutput keep what
// they were called with in fields that a test reads afterwards. IntegerN builds a consistent set
// of divider values without needing a host.
class Chip : public StubSynthChip {
 public:
  explicit Chip(YAWorkbookDocObject* parent) : StubSynthChip("Chip", parent) {}
  double GetNormalPhaseDetectorGain() override { return kd; }
  double GetPhaseDetectorGain() override { return kd; }
  double GetChargePumpCurrent() override { return kd * 2 * M_PI; }
  double GetPNFloor() override { return floor; }
  double GetFlickerNoise(const DividerSettings&) override { return flicker; }
  int GetSDMOrder() override { return sdmOrder; }
  int GetSDMNoiseShape() override { return sdmShape; }
  int IsFractionalN() override { return fractional; }

  double kd = 1e-3 / (2 * M_PI);  // 1 mA charge pump, A/rad
  double floor = -300;
  double flicker = 0;
  int sdmOrder = 0;
  int sdmShape = 1;
  int fractional = 0;
};

// Z = R + 1/(j 2 pi f C): the ideal second-order loop's integrating filter, with a flat noise voltage.
class RCFilter : public LoopFilter {
 public:
  explicit RCFilter(LoopFilterContext& ctx) : LoopFilter(ctx, nullptr, nullptr) {}
  int ListComponents(Vector<ELDouble*>& out) override {
    out.dimension(0);
    return 0;
  }
  // 1/(j 2 pi f C) equals -j/(2 pi f C), hence the negative imaginary part. With the default 1000
  // ohm and 100 nF it reaches -1000 at about 1592 Hz; f must be above 0.
  std::complex<double> Impedance(double f) override { return {r, -1 / (2 * M_PI * f * c)}; }
  double OutputNoiseDensity(double) override { return noise; }

  double r = 1000;
  double c = 100e-9;
  double noise = 0;  // V^2/Hz
};

// Levels in dBc/Hz as power laws: L(f) = level + slope * log10(f / 1 Hz).
struct PowerLaw {
  double level = -300;
  double slope = 0;
  // A level of exactly -300 switches the source off, whatever its slope. Otherwise -100 with slope
  // -20 gives -100 - 20 x 3 = -160 at 1 kHz.
  double At(double f) const { return level == -300 ? -300 : level + slope * std::log10(f); }
};

class Host : public FrequencyAnalysisHost {
 public:
  Host() : chip(&doc), filter(filterContext) {}

  PLLSpecifications* GetSpecifications() override { return spec; }
  PLLSynthChipI* GetActiveChip() override { return &chip; }
  LoopFilter* GetLoopFilter() override { return withFilter ? &filter : nullptr; }
  int GetSpurCount() override { return 3; }
  ReportFigureSink* GetReport() override { return report; }
  // The returned gain does not depend on the band, so a test learns which side was requested from
  // selectedBand alone.
  double SelectVCOBand(const DividerSettings&, int band) override {
    selectedBand = band;
    return kv;
  }
  double GetBandKv(const DividerSettings&, int) override { return bandKv; }
  // The names are handed over even when there is no transition; only the return value tells
  // whether they apply.
  bool IsInVCOBandTransition(double, std::string& lower, std::string& upper) override {
    lower = lowerBand;
    upper = upperBand;
    return transition;
  }
  bool HasNominalBandChoice() override { return nominal; }
  std::string GetVCONotes() override { return {}; }
  std::string GetVCOAlternativeBandName() override { return {}; }
  std::uint32_t GetVCOOptions() override { return vcoOptions; }
  // Writes through floorOut without a check, so the caller must pass a valid pointer. The curve
  // and VCONoiseAt use one law and therefore agree at equal offsets.
  void VCONoise(const YARange& grid, Vector<double>& dbc, double* floorOut) override {
    Fill(vco, grid, dbc);
    *floorOut = vcoFloor;
  }
  double VCONoiseAt(double f) override { return vco.At(f); }
  void OscillatorNoise(int which, const YARange& grid, Vector<double>& dbc) override {
    Fill(which ? lo : reference, grid, dbc);
  }
  double OscillatorNoiseAt(int which, double f) override { return (which ? lo : reference).At(f); }
  void RetuneOscillators(const DividerSettings& s) override { retunedTo = s.outputFrequency; }
  bool IsPrescalerInUse() override { return prescalerInUse; }
  double GetPrescalerRatio() override { return prescalerRatio; }
  // Unlike the other noise curves this one leaves as linear power: Fill writes dB first, then the
  // values are converted in place, -160 becoming 1e-16.
  void PrescalerNoise(const YARange& grid, Vector<double>& linear) override {
    Fill(prescaler, grid, linear);
    if (prescaler.slope == 0) {
      linear.Fill(std::pow(10.0, 0.1 * prescaler.level));
      return;
    }
    for (int i = 0; i < linear.n; ++i) linear.data[i] = std::pow(10.0, 0.1 * linear.data[i]);
  }
  double PrescalerNoiseAt(double f) override { return prescaler.At(f); }
  bool IsAuxOutputActive() override { return auxActive; }
  std::string GetAuxOutputName(int output) override { return output == 1 ? "RFOUT" : "RFoutB"; }
  // Halves the frequency like a divide-by-2 output: every value 6 dB lower.
  void CarryToAuxOutput(YARealResult& result, double floor, double frequency) override {
    // The arguments are kept for the test, and the 6 dB come off the result's own array, so a
    // second call on the same values would take off another 6.
    carriedFloor = floor;
    carriedFrequency = frequency;
    for (int i = 0; i < result.values.n; ++i) result.values.data[i] -= 6;
  }

  static void Fill(const PowerLaw& law, const YARange& grid, Vector<double>& out) {
    out.dimension(grid.GetCount());
    if (law.slope == 0) {
      out.Fill(law.level);
      return;
    }
    YARangeIterator it;
    // Stops at whichever ends first, the grid or the vector sized from its count.
    for (bool more = grid.First(it); more && it.index < out.n; grid.Next(it), more = it.more)
      out.data[it.index] = law.At(it.x);
  }

  // Must stay ahead of chip, just as filterContext must stay ahead of filter: members are built in
  // declaration order and both constructors receive the earlier object.
  CYAWorkbookDoc doc;
  PLLSpecifications* spec = nullptr;
  ReportFigureSink* report = nullptr;
  bool transition = false;
  bool nominal = true;
  std::string lowerBand, upperBand;
  std::uint32_t vcoOptions = 0;
  double retunedTo = 0;
  Chip chip;
  LoopFilterContext filterContext;
  RCFilter filter;
  bool withFilter = true;
  double kv = 10e6;  // Hz/V
  double bandKv = 20e6;
  // -1 means that no band has been requested yet.
  int selectedBand = -1;
  PowerLaw vco, reference, lo, prescaler;
  double vcoFloor = -160;
  bool prescalerInUse = false;
  double prescalerRatio = 8;
  bool auxActive = false;
  double carriedFloor = 0, carriedFrequency = 0;
};

// An integer-N operating point: fVCO = N fPD, output = VCO / r.
inline DividerSettings IntegerN(double pd, double n, double refDivider, double r = 1) {
  // For example pd = 25 kHz, n = 4600 and refDivider = 400 give a 10 MHz reference and a 115 MHz
  // VCO; r = 2 would halve the output only.
  DividerSettings s;
  s.pdFrequency = pd;
  s.refDivider = refDivider;
  s.refFrequency = pd * refDivider;
  s.totalN = s.n = n;
  s.intPart = static_cast<int>(n);
  s.vcoFrequency = n * pd;
  s.vcoDivider = r;
  s.dividerPlacement = r == 1 ? DividerSettings::kNoVCODivider : DividerSettings::kDividerOutsideLoop;
  s.outputFrequency = s.vcoFrequency / r;
  return s;
}

}  // namespace fakeloop
