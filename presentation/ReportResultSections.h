// The design report's result sections: frequency domain (phase-noise table, spurs), integrated figures
// (jitter, residual FM, adjacent channels) and the transient, each written from the report's store.
#pragma once

#include "design/DividerSettings.h"

class FrequencyAnalysis;
class PLLManager;
class PLLReport;
class PLLSpecifications;
class PLLSynthChipI;
class RichTextReport;

// What the sections read of the rest of the system, taken once per report so
// that the sections themselves depend only on plain values.
struct ReportSystemFacts {
  double prescalerDivide = 1;  // 1 without a prescaler
  DividerSettings dividers;    // at the analysis frequency
  bool translationLoop = false;
  // The chip lets the report show these items.
  bool refSpursShown = true;
  bool acpShown = true;
  // The design has a lock-detect circuit (its type is not "None").
  bool lockDetectShown = true;
  // Reference spurs the frequency analysis includes in noise and jitter.
  int referenceSpurCount = 0;
};

// `analysis` may be null: then the chip hides no item.
ReportSystemFacts GatherReportSystemFacts(PLLManager& system, const FrequencyAnalysis* analysis);

// Heading, analysis frequency (or the translation-loop set-up), phase-noise
// table, reference, fractional-N and integer-boundary spurs.
void WriteFrequencyDomainSection(const PLLReport& report, RichTextReport& out, const PLLSpecifications& specs,
                                 PLLSynthChipI& chip, const ReportSystemFacts& system);
// The divider set-up of a translation loop at the analysis frequency.
void WriteTranslationLoopSetup(const PLLReport& report, RichTextReport& out, const PLLSpecifications& specs,
                               const ReportSystemFacts& system);
// Integrated and carrier-recovery jitter, residual FM with its signal-to-noise
// ratio, and the adjacent-channel powers.
void WriteJitterAndModulationSection(const PLLReport& report, RichTextReport& out,
                                     const ReportSystemFacts& system);
// The transient run and its lock times; the caller writes the section's heading.
void WriteTransientSection(const PLLReport& report, RichTextReport& out, const ReportSystemFacts& system);
