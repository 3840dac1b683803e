// Step by step, the figures the frequency-domain pass hands the design report.
#include "analysis/ReportFigures.h"

#include <cmath>

#include "analysis/AnalysisFlags.h"
#include "analysis/ReportFigureSink.h"
#include "dataflow/YARecalcManager.h"
#include "foundation/Exceptions.h"
#include "foundation/MathConstants.h"
#include "foundation/ValueWithUnits.h"

namespace {

// Computes the frequency-domain figures and hands each to the report sink, or a warning to the run
// when its limits do not fit the analysis grid. WriteReportFigures writes the notes first, then
// the phase-noise table, residual FM, jitter, adjacent-channel power and reference spurs, and
// finally calls the spur estimates. An item's enabled query comes before its setter because the
// query clears the item's computed flag, so a figure that fails stays unset.
constexpr const char* kOutsideGrid = " channel not within limits of frequency domain analysis";

void Warn(YARecalcManager* run, int id, const std::string& text) {
  if (run) run->AddWarning(id, text.c_str(), 0);
}

bool OutsideGrid(int status) {
  return (status & (IntegrationStatus::kLowBelowGrid | IntegrationStatus::kHighAboveGrid)) != 0;
}

void WriteNotes(const ReportFigureInputs& in, ReportFigureSink& report) {
  report.SetAnalysisFrequency(in.analysisFrequency);
  report.ClearAnalysisNotes();
  report.AppendAnalysisNotes(in.vcoNotes);
  if (!in.inBandTransition) return;
  if (in.analysisFlags & AnalysisFlags::kBandKvNote) {
    ValueWithUnits kv(in.kvout);
    kv.units = "Hz/V";
    kv.SetAutoDigits(2, 4);
    report.AppendAnalysisNotes("  Analysis in VCO band transition region - " + in.vcoBandSelText +
                               " Kv used with Kv = " + kv.Text());
  }
  if (in.analysisFlags & AnalysisFlags::kBandNote)
    report.AppendAnalysisNotes("  Analysis in VCO band transition region - " + in.vcoAlternativeBandName +
                               " used");
}

void WriteAcp(const ReportFigureInputs& in, ReportFigureSink& report, YARecalcManager* run, int channel) {
  const ReportOptions& o = report.Options();
  // Only the channel being written is queried, as a query for the other one would clear its
  // result.
  const bool wanted = channel == 1 ? report.IsAcpEnabled1() : report.IsAcpEnabled2();
  if (!wanted) return;
  const double offset = channel == 1 ? o.acp1Offset : o.acp2Offset;
  const double bandwidth = channel == 1 ? o.acp1Bandwidth : o.acp2Bandwidth;
  const double lo = offset - 0.5 * bandwidth;
  const std::string number = std::to_string(channel);
  // A 30 kHz channel at 200 kHz offset runs from 185 to 215 kHz. A lower edge at or below zero
  // would include the carrier, so nothing is integrated.
  if (lo <= 0) {
    Warn(run, FigureWarnings::kAdjacentChannel, " channel " + number + " overlaps carrier");
    return;
  }
  int status = 0;
  const double p = IntegratePhaseNoise(in.noise, lo, lo + bandwidth, status, 0);
  if (status == 0) {
    // The tiny addend keeps the logarithm finite: zero power reads as -600 dBc.
    const double dbc = 10 * std::log10(std::fabs(p) + 1e-60);
    channel == 1 ? report.SetAcp1(dbc) : report.SetAcp2(dbc);
  } else if (OutsideGrid(status)) {
    Warn(run, FigureWarnings::kAdjacentChannel,
         " channel " + number + " not within limits of frequency domain analysis");
  }
}

}  // namespace

double JitterScale(int units, double analysisFrequency) {
  switch (units) {
    case ReportOptions::kDegrees:
      return 1.0 / (kPi / 180.0);
    case ReportOptions::kSeconds:
      return 1.0 / (2 * kPi * analysisFrequency);
    case ReportOptions::kEvmPercent:
      return 100.0;
    case ReportOptions::kIntegratedNoise:
      return std::sqrt(0.5);
    default:
      return 1.0;
  }
}

void WriteReportFigures(const ReportFigureInputs& in, ReportFigureSink& report, YARecalcManager* run,
                        SpurFigures& spurs) {
  const ReportOptions& o = report.Options();
  WriteNotes(in, report);

  if (report.IsPhaseNoiseTableEnabled() && in.evaluateEntry) {
    for (int i = 0;; ++i) {
      const double x = report.GetPhaseNoiseOffset(i);
      // The list ends at the first offset that is not positive; the sink answers 0 past its end.
      if (!(x > 0)) break;
      report.SetPhaseNoiseEntry(i, in.evaluateEntry(x));
    }
  }

  bool fmComputed = false;
  double fm = 0;
  if (report.IsResidualFmEnabled()) {
    if (o.fmStart >= o.fmStop) {
      Warn(run, FigureWarnings::kResidualFm, " stop frequency must be greater than start frequency");
    } else {
      int status = 0;
      fm = ResidualFM(in.noise, o.fmStart, o.fmStop, status);
      if (status == 0) {
        report.SetResidualFm(fm);
        fmComputed = true;
      } else if (OutsideGrid(status)) {
        Warn(run, FigureWarnings::kResidualFm, kOutsideGrid);
      }
    }
  }
  // The ratio needs the residual FM of this same pass, so it is skipped if that was disabled or
  // failed. The factor 0.7071 turns peak deviation into rms: 3000 Hz peak over 2.1213 Hz gives 60
  // dB.
  if (report.IsFmSnrEnabled() && fmComputed && fm > 0 && o.peakDeviation > 0)
    report.SetFmSnr(20 * std::log10(0.7071 * o.peakDeviation / fm));

  const double scale = JitterScale(o.jitterUnits, in.analysisFrequency);
  if (report.IsJitterEnabled()) {
    int status = 0;
    // The integral covers one sideband, so it is doubled before the root: 5e-5 gives 0.01 rad.
    const double s = IntegratePhaseNoise(in.noise, o.jitterStart, o.jitterStop, status, o.jitterFilter);
    if (status == 0)
      report.SetJitter(std::sqrt(2 * s) * scale);
    else if (OutsideGrid(status))
      Warn(run, FigureWarnings::kBrickWallJitter, kOutsideGrid);
  }
  if (report.IsCarrierRecoveryEnabled()) {
    int status = 0;
    const double value = CarrierRecoveryJitter(in.noise, o.carrierLoopBandwidth, o.dampingFactor,
                                               o.symbolFilterCutoff, o.butterworthOrder, status) *
                         scale;
    // The value was scaled before this check, but it is used only when the status is 0.
    if (status == 0)
      report.SetCarrierRecoveryJitter(value);
    else if (OutsideGrid(status))
      Warn(run, FigureWarnings::kCarrierRecovery, kOutsideGrid);
  }

  WriteAcp(in, report, run, 1);
  WriteAcp(in, report, run, 2);

  if (report.IsRefSpursEnabled()) {
    // The exception ends the pass here: figures already written stay in the report, and the spur
    // estimates below are not run.
    if (in.spurs.chip.phaseDetectorType == 2)
      throw XRecalc(FigureWarnings::kNotImplemented, "Simple PFD spurs calc");
    const Vector<double>* powers = in.noise.spurPowers;
    for (int k = 0; k < 3; ++k) {
      // A spur with no stored power counts as zero, which the addend turns into -300 dB.
      const double s = powers && k < powers->n ? (*powers)[k] : 0.0;
      report.SetRefSpur(k + 1, 10 * std::log10(s + 1e-30));
    }
  }

  EstimateSpurs(in.spurs, report, spurs);
}
