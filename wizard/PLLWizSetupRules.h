// PLLWizSetupRules: the setup page's loop figures apart from its controls: checks, default sets, ranges,
// texts.
#pragma once

#include <string>

class PLLContext;

class PLLWizSetupRules {
 public:
  // The defaults kinds, as the page names them.
  enum Kind { kFastLocking = 1, kLowJitter = 2, kNewDesign = 3, kCurrentDesign = 4, kUserModified = 5 };
  static const char* KindText(int kind);

  // A loop's starting figures.
  struct Loop {
    double bandwidth = 1000;
    double phaseMargin = 45;
    int kind = kNewDesign;
  };

  explicit PLLWizSetupRules(PLLContext& design);

  // A typed bandwidth: at most 0.3 times the PD frequency.
  double ClipBandwidth(double bandwidth) const;
  // A typed phase margin: 10 to 80 degrees.
  static double ClipPhaseMargin(double degrees);
  // The FSK deviation on whole channel spacings, at least one.
  double RoundDeviation(double deviation) const;
  static bool DataRateAccepted(double rate) { return rate > 0; }

  Loop FastLocking() const;
  // The new-design defaults, before the chip's "lbw" and "phaseMargin" wizard defaults.
  Loop NewDesignDefaults() const;
  // The low-jitter set when the VCO has no phase-noise data: v is its noise at 10 kHz (dBc/Hz),
  // inBand the in-band level the chip page left in the design.
  Loop LowJitterFromNoiseAt10k(double v, double inBand) const;

  // The loop-bandwidth sweep of a new design: a decade around the bandwidth.
  static void SweepRange(double bandwidth, double* start, double* stop);
  // The lower end of a new design's analysis range.
  static double AnalysisLowest(double bandwidth);
  // Re-configuring a KSX5371 or KSX5372 design away from 45 degrees warns and puts 45 back.
  bool NeedsPhaseMarginWarning() const;

  std::string AnalysisRangeText() const;
  std::string JitterRangeText() const;

 private:
  PLLContext& design_;
};
