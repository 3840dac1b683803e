// VCOplusDivider: how a VCO and a VCO output divider with several values cover a wider output range.
#pragma once

#include <string>
#include <vector>

#include "foundation/Interval.h"
#include "foundation/Vector.h"
#include "platform/core/Archive.h"

class VCOplusDivider {
 public:
  static constexpr int kVersion = 1;

  struct Band {
    Interval reachable;  // vcoRange / divider
    double divider = 1.0;
    bool used = false;
    Interval outputPart;
    Interval vcoPart;  // outputPart × divider
  };

  void SetOutputRange(double a, double b) { outputRange.Set(a, b); }
  void SetVCORange(const Interval& r) { vcoRange = r; }
  // Refuses (false, options unchanged) a value that is not above 0: every
  // range of the plan is divided by it.
  bool SetDividerOptions(int n, const double* values);

  // order 1 tries the options from the last to the first, 2 from the first to
  // the last. True when the whole output range was assigned to dividers.
  bool Compute(int order);
  bool FindDivider(double f, double* vcoFrequency, double* divider) const;
  bool GetBand(int i, Interval* outputPart, int* divider) const;
  int CountUsedBands() const;
  bool GetVCORanges(Interval* first, Interval* second) const;
  bool IsInVCORanges(double f) const;
  double GetMaxVCOFrequency() const;
  double GetMinVCOFrequency() const;
  double GetDesignVCOFrequency() const;
  double GetSmallestDividerMidpoint() const;
  void ResetVCORanges();
  // Appends the plan as text lines; nothing when lines is null.
  void Describe(std::vector<std::string>* lines) const;

  void Serialize(platform::Archive& ar);

  Interval outputRange;
  Interval vcoRange;
  Vector<double> dividerOptions;
  int searchOrder = 1;
  Vector<Band> bands;
  int vcoRangeCount = 0;
  Interval vcoRange1;
  Interval vcoRange2;

 private:
  void AddNeededVCORange(const Interval& r);
};
