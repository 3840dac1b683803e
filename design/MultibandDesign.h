// MultibandDesign and FreqBand: an output range split into bands served by VCO dividers or multipliers.
#pragma once

#include <string>
#include <vector>

#include "foundation/Slist.h"
#include "platform/core/Archive.h"

// One band: output = VCO × multiplier / divider.
class FreqBand {
 public:
  static constexpr int kVersion = 2;

  // Bits of `flags`.
  static constexpr int kPrescalerEvaluated = 0x1;
  static constexpr int kPrescalerDivides = 0x2;
  static constexpr int kPrescalerLimitInside = 0x4;

  FreqBand() = default;
  FreqBand(const FreqBand& other);
  FreqBand& operator=(const FreqBand& other);
  virtual ~FreqBand() = default;

  double GetMaxVCOFrequency() const { return vcoDivider * fmax / vcoMultiplier; }
  double GetMinVCOFrequency() const { return vcoDivider * fmin / vcoMultiplier; }
  double VCOToOutput(double x) const { return vcoMultiplier * x / vcoDivider; }
  double OutputToVCO(double x) const { return vcoDivider * x / vcoMultiplier; }
  bool CoverageContains(double f) const { return coverageLow <= f && f <= coverageHigh; }
  int GetPrescaler() const { return (flags & kPrescalerDivides) ? prescaler : 1; }

  // `limit` is the VCO frequency in Hz above which the prescaler P divides.
  void ApplyPrescaler(double limit, int P);
  // False, with one message appended when `messages` is given, when the band
  // needs an N above maxN (below minN).
  bool CheckMaxN(double maxN, std::vector<std::string>* messages) const;
  bool CheckMinN(double minN, std::vector<std::string>* messages) const;

  void Serialize(platform::Archive& ar);

  int flags = 0;
  double coverageHigh = 0;
  double coverageLow = 0;
  double fmin = 0;
  double fmax = 0;
  double fPD = 0;
  int prescaler = 0;
  int prescalerLimit = 0;  // kHz
  int vcoDivider = 0;
  int vcoMultiplier = 1;
  FreqBand* next = nullptr;
};

// What the split needs of a VCO catalogue row: its frequency range and its
// output options in increasing ratio (quadrupler 0.25, doubler 0.5, then the
// divider list), output = VCO / ratio.
struct VCOOutputOptions {
  struct Option {
    double ratio;
    int divider;
    int multiplier;
  };
  double vcoMin = 0;
  double vcoMax = 0;
  std::vector<Option> options;
};

// Owns its bands.
class MultibandDesign : public Slist<FreqBand> {
 public:
  static constexpr int kVersion = 1;

  MultibandDesign() = default;
  MultibandDesign(const MultibandDesign& other);
  MultibandDesign& operator=(const MultibandDesign& other);
  ~MultibandDesign() override = default;

  void CopyFrom(const MultibandDesign& other);
  // Replaces the bands with copies of `bands`; the limits stay.
  void CopyBandsFrom(const Slist<FreqBand>& bands);
  // The abutting flag stays.
  void Clear();

  // Covers [fLow, fHigh] from the top down; true when the low end was reached.
  // The bands made so far stay when it was not.
  bool Split(double fLow, double fHigh, double fPD, const VCOOutputOptions& row);
  void ApplyVCOPrescaler(double limit, int P);
  // Stop at the first band that fails.
  bool CheckMaxN(double maxN, std::vector<std::string>* messages) const;
  bool CheckMinN(double minN, std::vector<std::string>* messages) const;

  // 1 when no band holds f.
  int GetVCODividerAt(double f) const;
  int GetCoverageDividerAt(double f) const;
  int GetCoverageMultiplierAt(double f) const;
  // Null when no band's VCO range holds f.
  FreqBand* FindBandForVCOFrequency(double f) const;
  double ClampVCOFrequency(double f) const;
  int GetMaxDivider() const;
  bool HasMultiplier() const;
  bool UsesPrescaler() const;

  // The abutting flag is not stored.
  void Serialize(platform::Archive& ar);

  double vcoMax = 0;
  double vcoMin = 0;
  int smallestDivider = 0;
  int abuttingBands = 1;

 private:
  void AddBand(FreqBand* band);
};
