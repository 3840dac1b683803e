// PLLWizSetupRules: the setup page's loop figures apart from its controls: checks, default sets, ranges,
// texts.
#pragma once

#include <functional>
#include <string>

class LibraryObject;
class LoopFilterContext;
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

  // The radio choices of a default set, in the order of the group.
  enum Set { kFastSet = 0, kLowJitterSet = 1, kNewDesignSet = 2 };
  // What the low-jitter set asks when the VCO has no phase-noise data: its noise at 10 kHz in dBc/Hz;
  // false when the user declines.
  using NoisePrompt = std::function<bool(double* dBcPerHz)>;

  explicit PLLWizSetupRules(PLLContext& design);

  // The chip's own wizard defaults (its "DEFAULTS" block), not owned; null when it has none.
  void SetChipDefaults(const LibraryObject* defaults) { chipDefaults_ = defaults; }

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
  // The low-jitter set from the VCO's and the chip's noise; false, the design untouched, when the VCO's
  // noise never falls to the in-band level. A new design's bandwidth sweep follows the bandwidth.
  bool LowJitter(const NoisePrompt& ask, Loop* loop);
  // The set a new design starts from; false when it cannot be made.
  bool ChosenForDesign(const NoisePrompt& ask, Loop* loop);
  // A radio choice's set (kNewDesignSet is the one chosen for the design).
  bool MakeSet(int set, const NoisePrompt& ask, Loop* loop);
  // Writes a set into the design's loop-filter section with the settings every set carries.
  void Apply(const Loop& loop);

  // Leaving the page: the typed figures against the section as it was on arrival, and the resets the
  // user asked for; a new design resets everything. True when the loop figures changed.
  bool StoreLoop(const LoopFilterContext& arrival, double bandwidth, double phaseMargin, bool resetLoopFilter,
                 bool resetLockDetect, bool resetOthers);

  // The loop-bandwidth sweep of a new design: a decade around the bandwidth.
  static void SweepRange(double bandwidth, double* start, double* stop);
  // Re-configuring a KSX5371 or KSX5372 design away from 45 degrees warns and puts 45 back.
  bool NeedsPhaseMarginWarning() const;

  std::string AnalysisRangeText() const;
  std::string JitterRangeText() const;

 private:
  // The "phaseMargin" the chip's defaults state, else the design's wizard defaults; false when neither.
  bool StatedPhaseMargin(double* degrees) const;

  PLLContext& design_;
  const LibraryObject* chipDefaults_ = nullptr;
};
