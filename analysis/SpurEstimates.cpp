// Fractional-N spurs at multiples of the fractional spacing and the spur at the nearest integer boundary.
#include "analysis/SpurEstimates.h"

#include <cmath>

#include "analysis/ReportFigureSink.h"
#include "dataflow/YARange.h"
#include "design/DividerSettings.h"

namespace {

// Estimates fractional-N and integer-boundary spur levels and compares the plotted ones with the
// phase noise at their offsets. EstimateSpurs handles the fractional list first and the boundary
// spur last, because both append to the same triples through plottedCount. A level is the chip's
// base figure plus the closed-loop gain in dB at the spur's offset, plus divider corrections. Both
// curves are read by interpolation on the one shared grid.
double NoiseDbAt(const SpurEstimateInputs& in, double x) {
  return in.grid->InterpolateLog(x, in.total, 10.0, 1e-300);
}

double ClosedLoopDbAt(const SpurEstimateInputs& in, double x) {
  return in.grid->InterpolateLinear(x, in.closedLoopGainDb);
}

void WriteTriple(SpurFigures& out, std::size_t at, double x, double noise, double level) {
  out.triples[at] = x;
  out.triples[at + 1] = noise;
  out.triples[at + 2] = level;
}

}  // namespace

double FractionalSpurSpacing(double pdFrequency, int dividerModulus, int analysisModulus, double fracWord) {
  // The negated comparison also turns a NaN word into spacing 0.
  if (!(fracWord >= 1) || dividerModulus <= 0) return 0;  // the word as an integer is not above 0
  // An analysis modulus of 6 gives m = 2 x 3 = 6, so a 10 MHz phase detector with divider modulus
  // 100 has spurs every 10e6 / 600 = 16.67 kHz.
  int m = (analysisModulus % 2 != 0) ? 1 : 2;
  if (analysisModulus % 3 == 0) m *= 3;
  return pdFrequency / (static_cast<double>(dividerModulus) * m);
}

double IntegerBoundaryOffset(double vcoFrequency, double pdFrequency) {
  // Adding 0.5 before floor rounds to the nearest multiple: 2407 MHz over 10 MHz gives
  // floor(241.2) = 241 and an offset of 3 MHz. pdFrequency must not be 0.
  const double m = std::floor(vcoFrequency / pdFrequency + 0.5);
  return std::fabs(m * pdFrequency - vcoFrequency);
}

void EstimateSpurs(const SpurEstimateInputs& in, ReportFigureSink& report, SpurFigures& out) {
  const ReportOptions& options = report.Options();
  const DividerSettings& d = *in.dividers;
  const int fracCount = options.fracSpurCount > 0 ? options.fracSpurCount : 0;

  out.plottedCount = 0;
  out.triples.assign(
      3 * static_cast<std::size_t>(report.GetSpurEstimateCount() > 0 ? report.GetSpurEstimateCount() : 0),
      0.0);
  double base = 0;
  int used = in.chip.fracSpurBaseKnown;
  if (used) base = in.chip.fracSpurBase;
  // A modulus above the limit is treated like a chip without a base level, so the report gets the
  // no-significant-spurs note.
  if (in.analysisModulus > kMaxSpurModulus) used = 0;
  const std::string& name = in.chip.noiseModeName;
  if (report.IsFracSpurEnabled() && in.analysisModulus > 0) {
    if (!used) {
      report.SetFracSpurMessage(name.empty()
                                    ? "No significant spurs"
                                    : ("Phase Detector mode is " + name + ", no significant spurs").c_str());
    } else {
      report.SetFracSpurMessage(name.empty() ? "" : ("Phase Detector mode is " + name).c_str());
      const double spacing = FractionalSpurSpacing(d.pdFrequency, d.modulus, in.analysisModulus, in.fracWord);
      out.triples.assign(3 * static_cast<std::size_t>(fracCount), 0.0);
      // A divider outside the loop lowers the spur as well: dividing by 2 gives -6.02 dB.
      double correction =
          d.dividerPlacement == DividerSettings::kDividerOutsideLoop ? -20 * std::log10(d.vcoDivider) : 0;
      if (d.fixedPrescaler > 1) correction += 20 * std::log10(d.fixedPrescaler);
      for (int j = 0; j < fracCount; ++j) {
        const double x = (j + 1) * spacing;
        const double level = correction + base + ClosedLoopDbAt(in, x);
        if (options.fracSpursOnPlot && in.grid->Contains(x)) {
          const double noise = NoiseDbAt(in, x);
          WriteTriple(out, 3 * static_cast<std::size_t>(out.plottedCount), x, noise, level);
          // The slot is kept only if the spur stands above the noise; otherwise the next plotted
          // spur overwrites it.
          if (level > noise) ++out.plottedCount;
        }
        SpurLevel spur;
        spur.offset = x;
        spur.level = level;
        // The report receives the spur even when it lies off the grid or below the noise.
        report.SetFracSpur(j, spur);
      }
    }
  }

  double ibs = 0;
  int available = in.chip.inBandSpurKnown;
  if (available) ibs = in.chip.inBandSpur;
  if (in.analysisModulus <= 0) available = 0;
  SpurLevel& record = out.integerBoundary;
  // Cleared before the returns below, so the output never keeps the boundary spur of an earlier
  // call.
  record = SpurLevel();
  const int wanted = report.IsIntegerBoundarySpurEnabled(available ? 0 : 1);
  if (!available || !wanted) return;
  const double ratioDb = 20 * std::log10(d.outputFrequency / d.vcoFrequency);
  const double x = IntegerBoundaryOffset(d.vcoFrequency, d.pdFrequency);
  if (!in.grid->Contains(x)) return;
  record.offset = x;
  record.valid = 1;
  record.level = ratioDb + ibs + ClosedLoopDbAt(in, x);
  if (options.integerBoundaryOnPlot) {
    record.shownOnPlot = 1;
    const std::size_t j = 3 * static_cast<std::size_t>(out.plottedCount);
    // The boundary spur takes the slot after the kept fractional ones; this test keeps the write
    // inside the array.
    if (j + 2 < out.triples.size()) {
      const double noise = NoiseDbAt(in, x);
      WriteTriple(out, j, x, noise, record.level);
      record.aboveNoise = record.level > noise ? 1 : 0;
      ++out.plottedCount;
    }
  }
  report.SetIntegerBoundarySpur(record);
}
