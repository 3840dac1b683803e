// DividerSettings: the divider arrangement of the loop for one output frequency.
#pragma once

class DividerSettings {
 public:
  // Where the VCO divider sits.
  static constexpr int kNoVCODivider = 0;  // offset arithmetic with loFrequency
  static constexpr int kDividerInsideLoop = 1;
  static constexpr int kDividerOutsideLoop = 2;

  DividerSettings() { Reset(); }
  void Reset();

  // The arrangement of a translation (offset) loop.
  void SetOffsetLoop(double vcoFrequency, double loFrequency, double refFrequency, double pdFrequency,
                     double pdSign, double loMultiplier, double n, double vcoDivider);

  // The output frequency that the given counter words produce.
  double GetOutputFrequency(int intPart, int frac, int frac2) const;
  double GetIFFrequency() const;
  double GetEffectiveTotalN() const;
  double GetFeedbackFactor() const;
  double GetVCOStep() const;
  double GetVCOToOutputRatio() const;

  double refFrequency;
  double refDivider;
  double vcoFrequency;
  double outputFrequency;
  double loFrequency;
  double totalN;
  double n;
  double vcoDivider;
  int dividerPlacement;
  double vcoMultiplier;
  double fixedPrescaler;
  double pdFrequency;
  bool offsetLoop;
  double loMultiplier;
  bool pdSignNegative;
  int modulus;
  int intPart;
  int frac;
  int modulus2;
  int frac2;
};
