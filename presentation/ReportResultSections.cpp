// The report's result sections, written line by line from the report's options and computed figures.
#include "presentation/ReportResultSections.h"

#include <cmath>
#include <string>
#include <vector>

#include "analysis/AnalysisFlags.h"
#include "analysis/FrequencyAnalysis.h"
#include "analysis/PLLManager.h"
#include "design/PLLSpecifications.h"
#include "design/TranslationLoopConfig.h"
#include "design/TruncateToInt.h"
#include "foundation/FormatValue.h"
#include "foundation/ValueWithUnits.h"
#include "models/PLLSynthChipI.h"
#include "platform/core/NumberText.h"
#include "presentation/PLLReport.h"
#include "presentation/RichTextEscape.h"
#include "presentation/RichTextReport.h"

namespace {

// Engineering notation with d significant digits, then the prefix letter (or a blank) and the units.
std::string Eng(double x, int digits, const char* units = nullptr) {
  std::string text;
  FormatValue(text, x, digits, units, FormatValueFlags::SIPrefix);
  return text;
}

// A frequency with as many digits as it needs, between minDigits and maxDigits.
std::string Freq(double hz, unsigned minDigits, int maxDigits) {
  // The value goes through ValueWithUnits rather than Eng because the digit count here is a range
  // that depends on the value, not one fixed number.
  ValueWithUnits v(hz);
  v.SetAutoDigits(minDigits, maxDigits);
  return v.Text();
}

std::string Freq(double hz) {
  ValueWithUnits v(hz);
  return v.Text();
}

// The text goes out unescaped, so control words placed in it, such as the bold switches of the
// jitter lines, take effect. Text that comes from data belongs in DataLine instead.
void Line(RichTextReport& out, const std::string& text) { out.WriteLine(text.c_str()); }

// Bold is switched on and off around the one line, so whatever is written next starts in regular
// weight.
void Heading(RichTextReport& out, const char* text) {
  out.SetBold(1);
  out.WriteLine(text);
  out.SetBold(0);
}

// Data texts may hold braces and backslashes; they must not act as control words.
void DataLine(RichTextReport& out, const std::string& text) {
  // Empty text writes no line at all, so a missing note or message leaves no gap in the report.
  if (!text.empty()) Line(out, EscapeRichText(text));
}

// A table cell of dBc/Hz: an exact 0 means the contribution is absent.
std::string NoiseCell(double value) { return value == 0 ? std::string("--") : Eng(value, 4); }

// ---- Frequency domain.

void WritePhaseNoiseTable(const PLLReport& report, RichTextReport& out, PLLSynthChipI& chip,
                          const ReportSystemFacts& system) {
  // The optional columns are decided once, before anything is written, because the tab stops, the
  // title and every row must agree on them.
  const std::vector<PhaseNoiseEntry>& entries = report.phaseNoiseEntries;
  // A divide value of 1 is how the facts say that there is no prescaler, so only larger values
  // earn a column.
  const bool prescaler = system.prescalerDivide > 1;
  const bool lo = system.dividers.offsetLoop;
  const bool sdm = chip.GetSDMOrder() > 0;
  // The margin column needs both the option and at least one entry that has a margin; otherwise it
  // would hold nothing but dashes.
  bool margin = false;
  if (report.options.marginColumn) {
    for (const PhaseNoiseEntry& e : entries) margin = margin || e.margin != PhaseNoiseEntry::kNoMargin;
  }
  Heading(out, "Phase Noise Table \n");
  // Six columns are fixed: Freq, Total, VCO, Ref, Chip and Filter. A design with a prescaler and a
  // sigma-delta modulator, but no offset loop and no margins, gets 6 + 1 + 1 = 8.
  const int columns = 6 + (prescaler ? 1 : 0) + (lo ? 1 : 0) + (sdm ? 1 : 0) + (margin ? 1 : 0);
  out.SetTabStops(columns, 1300);
  // The title cells follow the same order and the same conditions as the row cells below. A column
  // added in one place and not the other would put figures under the wrong names.
  std::string title = "Freq\tTotal\tVCO\tRef";
  if (prescaler) title += "\tPrescaler";
  if (lo) title += "\tLO";
  title += "\tChip";
  if (sdm) title += "\tSDM";
  title += "\tFilter\n";
  if (margin) title += "\tMargin";
  out.SetBold(1);
  Line(out, title);
  out.SetBold(0);
  for (const PhaseNoiseEntry& e : entries) {
    std::string row = Eng(e.offset, 3);
    row += "\t" + NoiseCell(e.total);
    row += "\t" + NoiseCell(e.vco);
    row += "\t" + NoiseCell(e.reference);
    if (prescaler) row += "\t" + NoiseCell(e.prescaler);
    if (lo) row += "\t" + NoiseCell(e.lo);
    row += "\t" + NoiseCell(e.chip);
    if (sdm) row += "\t" + NoiseCell(e.sigmaDelta);
    row += "\t" + NoiseCell(e.loopFilter);
    // An entry without a margin still gets its tab and a dash. The marker value is stored as it
    // is, so an exact comparison finds it.
    if (margin) {
      row += "\t";
      if (e.margin == PhaseNoiseEntry::kNoMargin) {
        row += "--";
      } else {
        std::string text;
        // The margin is written in plain fixed form, without the prefix letter that Eng would add.
        FormatValue(text, e.margin, 1, nullptr, FormatValueFlags::PlainFixed);
        row += text;
      }
    }
    Line(out, row);
  }
  out.WriteLine(nullptr);
}

// The caller has already checked the option and the chip's permission. The spur array must hold at
// least three values, since the first three are read without a check.
void WriteReferenceSpurs(const PLLReport& report, RichTextReport& out, const ReportSystemFacts& system) {
  const double* spurs = report.results.refSpurs;
  Heading(out, "Reference Spurious\n");
  // The count in this sentence is the number of spurs the analysis includes, and it is independent
  // of the three printed below. With a count of 10, the text says 10 and still lists three levels.
  Line(out, platform::FormatC("  Noise and Jitter Calculations include the first %d ref spurs\n",
                              system.referenceSpurCount));
  Line(out, "  First three spurs:  " + Eng(spurs[0], 2, "dBc") + "   " + Eng(spurs[1], 2, "dBc") + "   " +
                Eng(spurs[2], 2, "dBc"));
  out.WriteLine(nullptr);
}

// The message is written whether or not the spurs were computed, so it can stand alone under the
// heading. The table follows only when there are figures for it.
void WriteFractionalSpurs(const PLLReport& report, RichTextReport& out) {
  Heading(out, "Fractional-N Spur Estimate (worst case)\n");
  DataLine(out, report.results.fracSpurMessage);
  if (report.results.fracSpursComputed) {
    // The tab stops are set again here, because the phase-noise table may have left its own, with
    // more columns, in force.
    out.SetTabStops(2, 1300);
    Heading(out, "Freq (Hz)\tSpur Level (dBc)\n");
    for (const SpurLevel& spur : report.results.fracSpurs)
      Line(out, Eng(spur.offset, 3) + "\t" + Eng(spur.level, 3));
  }
  out.WriteLine(nullptr);
}

void WriteIntegerBoundarySpur(const PLLReport& report, RichTextReport& out) {
  // A state other than pending or computed writes nothing, not even a heading.
  switch (report.results.integerBoundaryState) {
    case PLLReport::kBoundaryPending:
      out.WriteLine("Integer Boundary Spur not in calculation range\n");
      out.WriteLine(nullptr);
      break;
    case PLLReport::kBoundaryComputed: {
      const SpurLevel& spur = report.results.integerBoundarySpur;
      // The level takes one fixed decimal, unlike the significant digits that Eng uses for the
      // other spur tables.
      ValueWithUnits level(spur.level);
      level.units = "dBc";
      level.SetFixedDecimals(1);
      Heading(out, "Integer Boundary Spur Estimate\n");
      Line(out, "Offset Frequency: " + Freq(spur.offset, 3, 5) + "   level: " + level.Text());
      out.WriteLine(nullptr);
      break;
    }
    default:
      break;
  }
}

// ---- Integrated figures.

// The jitter figure in the unit the options ask for.
std::string JitterValueLine(const ReportOptions& options, double value) {
  // The value must already be in the chosen unit, apart from integrated noise, which is converted
  // here. The bold switches are part of the text, and the space after the opening one ends the
  // control word.
  switch (options.jitterUnits) {
    case ReportOptions::kDegrees:
      return platform::FormatC("  Phase Jitter \\b %6.2f degrees rms\\b0", value);
    case ReportOptions::kSeconds:
      return "  Phase Jitter \\b " + Eng(value, 3, "s") + " rms\\b0";
    case ReportOptions::kEvmPercent:
      return platform::FormatC("  Phase Jitter EVM = \\b %6.2f %%rms\\b0", value);
    // The noise is a ratio turned into decibels: 0.01 gives 20 * log10(0.01) = -40 dBc. The tiny
    // addend keeps the logarithm finite, so a value of 0 prints as -600 and not as minus infinity.
    case ReportOptions::kIntegratedNoise:
      return platform::FormatC("  Integ Phase Noise = \\b %6.2f dBc\\b0",
                               20 * std::log10(std::fabs(value) + 1e-30));
    // An unknown unit gives empty text, and the caller then passes an empty line on to the report.
    default:
      return {};
  }
}

void WriteIntegratedJitter(const PLLReport& report, RichTextReport& out) {
  const ReportOptions& o = report.options;
  // Any filter choice other than the single pole is described as a brick wall.
  Heading(out, o.jitterFilter == ReportOptions::kSinglePole ? "Phase jitter using single pole rolloff \n"
                                                            : "Phase jitter using brick wall filter \n");
  Line(out, "  from " + Eng(o.jitterStart, 3, "Hz") + " to " + Eng(o.jitterStop, 3, "Hz"));
  Line(out, JitterValueLine(o, report.results.jitter));
  out.WriteLine(nullptr);
}

// The figure goes through the same unit choice as the integrated jitter, so both results appear in
// one unit within a report.
void WriteCarrierRecovery(const PLLReport& report, RichTextReport& out) {
  const ReportOptions& o = report.options;
  Heading(out, "Carrier Recovery phase jitter\n");
  Line(out, "  Carrier recovery bandwidth " + Eng(o.carrierLoopBandwidth, 3, "Hz") +
                platform::FormatC(" damping factor %6.4f", o.dampingFactor));
  Line(out, "  Symbol Filter cutoff " + Eng(o.symbolFilterCutoff, 3, "Hz") +
                platform::FormatC(" Butterworth with %d poles", o.butterworthOrder));
  Line(out, JitterValueLine(o, report.results.carrierRecoveryJitter));
  out.WriteLine(nullptr);
}

void WriteResidualFm(const PLLReport& report, RichTextReport& out) {
  const ReportOptions& o = report.options;
  Heading(out, "Residual FM\n");
  // The bold word is closed by the next line's own bold state.
  Line(out, "  from " + Eng(o.fmStart, 3, "Hz") + " to " + Eng(o.fmStop, 3, "Hz") + " is \\b " +
                Eng(report.results.residualFm, 3, "Hz"));
  out.WriteLine(nullptr);
  // The signal-to-noise part sits behind the residual FM part: the caller comes here only if
  // residual FM was asked for and computed, so the SNR option has no effect alone.
  if (!o.fmSnr) return;
  Heading(out, "FM SNR\n");
  Line(out, "  sinusoidal modulation with  " + Eng(o.peakDeviation, 3, "Hz") + " peak deviation\n");
  Line(out, "  Signal to Noise Ratio = \\b " + Eng(report.results.fmSnr, 3, "dB") + "\\b0 \n");
  out.WriteLine(nullptr);
}

// The channel number serves only for the labels. The caller picks the matching offset, bandwidth
// and power, so those three must come from the same channel.
void WriteChannelPower(RichTextReport& out, int channel, double offset, double bandwidth, double power) {
  const std::string name = "Channel " + std::to_string(channel);
  Heading(out, ("ACP - " + name + "\n").c_str());
  Line(out, "  " + name + " is centred " + Eng(offset, 3, "Hz") + " from carrier with bandwidth " +
                Eng(bandwidth, 3, "Hz"));
  // The power is printed as it comes, with no logarithm taken here, so it must already be in dBc.
  Line(out, platform::FormatC("  Power in channel = \\b %6.1fdBc\\b0", power));
  out.WriteLine(nullptr);
}

// ---- Transient.

// Two tolerances of one kind of lock: the time each was reached, or that it was not.
void WriteLockTimes(RichTextReport& out, const char* units, const double tolerance[2], const double time[2],
                    const int computed[2]) {
  // The three arrays run in parallel, so index i must mean the same tolerance in each. A time is
  // read only if its flag says that the lock was reached.
  for (int i = 0; i < 2; ++i) {
    const std::string t = Eng(tolerance[i], 3, units);
    if (computed[i])
      Line(out, "  Time to lock to " + t + " is " + Eng(time[i], 3, "s"));
    else
      Line(out, "  Did not lock to within " + t);
  }
  out.WriteLine(nullptr);
}

}  // namespace

// This is taken once, before the sections are written, so they all describe the same state of the
// system.
ReportSystemFacts GatherReportSystemFacts(PLLManager& system, const FrequencyAnalysis* analysis) {
  ReportSystemFacts facts;
  facts.prescalerDivide = system.GetPrescalerDivide();
  system.GetAnalysisDividerSettings(&facts.dividers);
  const PLLSpecifications* specs = system.GetSpecifications();
  // Both the system's flag and the specification's own loop settings are needed. Missing
  // specifications simply count as no translation loop.
  facts.translationLoop =
      (system.GetFlags() & PLLManager::kTranslationLoop) && specs && specs->translationLoop;
  // Without an analysis the two flags keep their default of true, so both items stay visible.
  if (analysis) {
    facts.refSpursShown = analysis->IsReportItemShown(kReportItemRefSpurs) != 0;
    facts.acpShown = analysis->IsReportItemShown(kReportItemAcp) != 0;
  }
  facts.referenceSpurCount = system.GetOptions().referenceSpurs;
  const LockDetectCircuit* lockDetect = system.GetLockDetect();
  // A missing circuit and a circuit of type none are treated alike: the lock-detect part is left
  // out.
  facts.lockDetectShown = lockDetect && lockDetect->GetType() != LockDetectCircuit::kNone;
  return facts;
}

void WriteFrequencyDomainSection(const PLLReport& report, RichTextReport& out, const PLLSpecifications& specs,
                                 PLLSynthChipI& chip, const ReportSystemFacts& system) {
  const ReportOptions& o = report.options;
  const ReportResults& r = report.results;
  Heading(out, "Frequency Domain Analysis of PLL");
  // Both branches write the analysis notes, the translation loop inside its own function, so the
  // notes appear once whichever way this goes.
  if (system.translationLoop) {
    WriteTranslationLoopSetup(report, out, specs, system);
  } else {
    Line(out, "  Analysis at PLL output frequency of " + Freq(r.analysisFrequency, 2, 5) + "\n");
    DataLine(out, r.analysisNotes);
    out.WriteLine(nullptr);
  }
  // The option says what the user wants and the computed flag says whether there are figures. Both
  // must hold, or the table would show stale or empty entries.
  if (o.phaseNoiseTable && r.phaseNoiseTableComputed) WritePhaseNoiseTable(report, out, chip, system);
  if (o.refSpurs && system.refSpursShown) WriteReferenceSpurs(report, out, system);
  // Fractional spurs follow the same chip permission as reference spurs, while the
  // integer-boundary spur below depends only on its option and on a fractional-N design.
  if (o.fracSpurs && system.refSpursShown && specs.IsFractionalN()) WriteFractionalSpurs(report, out);
  if (o.integerBoundarySpur && specs.IsFractionalN()) WriteIntegerBoundarySpur(report, out);
}

void WriteTranslationLoopSetup(const PLLReport& report, RichTextReport& out, const PLLSpecifications& specs,
                               const ReportSystemFacts& system) {
  const DividerSettings& d = system.dividers;
  // Missing loop settings count as no flags set, so the text then shows no N divider and treats
  // the phase detector as not inverting.
  const unsigned options = specs.translationLoop ? specs.translationLoop->pfdFlags : 0;
  Line(out,
       "  Analysis of PLL with output frequency of " + Freq(d.outputFrequency, 2, 5) + "  with setup:\n");
  // The divider is held as a floating-point number and is cut to a whole number for display.
  Line(out, platform::FormatC("  VCO freq = %s, VCO divider = %d\n", Freq(d.vcoFrequency, 2, 5).c_str(),
                              TruncateToInt(d.vcoDivider)));
  // Any multiplier above 1 is reported as the doubler being on.
  Line(out, platform::FormatC("  LO freq = %s, %s, IF = %s\n", Freq(d.loFrequency, 2, 5).c_str(),
                              d.loMultiplier > 1 ? "Doubler enabled" : "Doubler disabled",
                              Freq(d.GetIFFrequency(), 2, 5).c_str()));
  // N is printed only if the loop divides the IF by it; otherwise the number would describe a
  // divider that plays no part.
  if (options & TranslationLoopConfig::kDividesIFByN)
    Line(out, platform::FormatC("  N = %d, PD freq = %s,  Ref freq = %s\n", TruncateToInt(d.n),
                                Freq(d.pdFrequency, 2, 5).c_str(), Freq(d.refFrequency, 2, 5).c_str()));
  else
    Line(out, platform::FormatC("  PD freq = %s,  Ref freq = %s\n", Freq(d.pdFrequency, 2, 5).c_str(),
                                Freq(d.refFrequency, 2, 5).c_str()));
  // A negative phase-detector sign is what the user must act on (or has, with an inverting PFD).
  if (d.pdSignNegative)
    out.WriteLine((options & TranslationLoopConfig::kInvertingPFD)
                      ? "  Phase detector gain inverted\n"
                      : "  Invert Phase detector gain, e.g. swap NU/ND \n");
  DataLine(out, report.results.analysisNotes);
  out.WriteLine(nullptr);
}

void WriteJitterAndModulationSection(const PLLReport& report, RichTextReport& out,
                                     const ReportSystemFacts& system) {
  const ReportOptions& o = report.options;
  const ReportResults& r = report.results;
  // Each item needs its option and its computed flag, so a figure that was asked for but not
  // computed is left out without a message.
  if (o.jitter && r.jitterComputed) WriteIntegratedJitter(report, out);
  if (o.carrierRecovery && r.carrierRecoveryComputed) WriteCarrierRecovery(report, out);
  if (o.residualFm && r.fmComputed) WriteResidualFm(report, out);
  // This return hides only the channel powers because they come last. Anything added below it
  // would vanish along with them when the chip does not show adjacent channels.
  if (!system.acpShown) return;
  if (o.acp1 && r.acp1Computed) WriteChannelPower(out, 1, o.acp1Offset, o.acp1Bandwidth, r.acp1);
  if (o.acp2 && r.acp2Computed) WriteChannelPower(out, 2, o.acp2Offset, o.acp2Bandwidth, r.acp2);
}

void WriteTransientSection(const PLLReport& report, RichTextReport& out, const ReportSystemFacts& system) {
  const ReportOptions& o = report.options;
  const ReportResults& r = report.results;
  // An unknown kind writes no opening sentence but still goes on to the notes and figures below.
  switch (r.transientKind) {
    case 0:
      Line(out, "  Power up transient to frequency of " + Freq(r.transientFinal) + "\n");
      break;
    case 1:
      Line(out, "  Frequency change from " + Freq(r.transientStart) + " to " + Freq(r.transientFinal) + "\n");
      break;
    case 2:
      out.WriteLine("  Modulation transient analysis\n ");
      break;
    default:
      break;
  }
  DataLine(out, r.transientNotes);
  // A modulation run ends after its notes: the run time, final voltage and lock results below are
  // written only for the other kinds.
  if (r.transientKind == 2) return;
  Line(out, "  Simulation run for " + Eng(r.simulatedTime, 3, "s") +
                "    Final Tuning voltage = " + Eng(r.finalTuningVoltage, 5, "V") + "\n");
  out.WriteLine(nullptr);
  if (o.freqLock) {
    Heading(out, "Frequency Locking\n");
    // The first tolerance must stay paired with the first time and the first flag, since
    // WriteLockTimes matches them by position.
    const double tolerance[2] = {o.freqLockTolerance1, o.freqLockTolerance2};
    const double time[2] = {r.freqLockTime1, r.freqLockTime2};
    const int computed[2] = {r.freqLock1Computed, r.freqLock2Computed};
    WriteLockTimes(out, "Hz", tolerance, time, computed);
  }
  if (o.phaseLock) {
    // The layout is the same as for frequency lock, with the tolerances given in degrees.
    Heading(out, "Phase Locking (VCO Output Phase)\n");
    const double tolerance[2] = {o.phaseLockTolerance1, o.phaseLockTolerance2};
    const double time[2] = {r.phaseLockTime1, r.phaseLockTime2};
    const int computed[2] = {r.phaseLock1Computed, r.phaseLock2Computed};
    WriteLockTimes(out, "deg", tolerance, time, computed);
  }
  // The option alone is not enough; a design without a lock-detect circuit gets no heading either.
  if (o.lockDetect && system.lockDetectShown) {
    Heading(out, "Lock Detect Threshold\n");
    const std::string t = Eng(o.lockDetectThreshold, 3, "V");
    // A threshold that was never passed has no time to show, so the sentence names only the
    // voltage.
    if (r.lockDetectComputed)
      Line(out, "  Time to lock detect exceeds " + t + " is " + Eng(r.lockDetectTime, 3, "s"));
    else
      Line(out, "  Lock Detect output did not pass " + t);
    out.WriteLine(nullptr);
  }
}
