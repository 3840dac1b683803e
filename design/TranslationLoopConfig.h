// TranslationLoopConfig: the plan of a translation (offset) loop: ranges, sub-bands, reports and settings.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "design/LoopConfiguration.h"
#include "design/VCOplusDivider.h"
#include "foundation/Slist.h"
#include "foundation/Vector.h"

class DividerSettings;

class TranslationLoopConfig : public LoopConfiguration {
 public:
  static constexpr int kSubBandVersion = 1;
  // The reports never build more than 16; a stored count above this is refused.
  static constexpr int kMaxStoredSubBands = 100;

  // Bits of pfdFlags.
  static constexpr unsigned kDividesIFByN = 0x1;
  static constexpr unsigned kInvertingPFD = 0x4;

  // loChoice: which sub-band wins when several can lock.
  static constexpr int kMaxPDFrequency = 0;
  static constexpr int kMinLOFrequency = 1;
  static constexpr int kMinPDFrequency = 2;
  static constexpr int kMaxLOFrequency = 3;

  // One LO / sign / multiplier combination and the VCO range it can lock.
  struct SubBand {
    int kind = 0;  // the mode that built it
    double pdSign = 1.0;
    double loMultiplier = 1.0;
    double n = 1.0;
    double loFrequency = 0;  // modes 2 and 3
    double pdFrequency = 0;  // mode 4
    double spare = 0;
    Interval vcoRange;
    Interval loRangeUsed;  // mode 4
    Interval pdRangeUsed;  // modes 2 and 3, as computed (high, low for sign -1)
    SubBand* next = nullptr;
  };

  TranslationLoopConfig();
  TranslationLoopConfig(const TranslationLoopConfig& other);
  TranslationLoopConfig& operator=(const TranslationLoopConfig&) = delete;
  ~TranslationLoopConfig() override = default;

  // Setters of the wizard page and the transmit-loop dialog.
  void SetMode(int newMode, unsigned newPfdFlags, int newLoChoice);
  void SetModeOnly(int newMode) { mode = newMode; }
  // True when the divider plan covers the range.
  bool SetOutputRange(double a, double b);
  void SetFixedOutputFrequency(double f);
  // Clipped to the PFD chip's PD range; false (and (0, 0)) when they do not meet.
  bool SetPDRange(double a, double b);
  void SetPDFrequency(double f) { pdFrequency = f; }
  void SetPFDPDRange(double a, double b) { pfdPDRange.Set(a, b); }
  // The PFD chip's N range. A committed fixed loop keeps its own N.
  void SetNRange(double a, double b);
  void SetLORange(double a, double b) { loUserRange.Set(a, b); }
  // count 1 to 4; 0 raises the container's out-of-range error.
  void SetLOFrequencies(int count, double f1, double f2, double f3, double f4);
  void SetFixedDesign(double outputFrequency, double referenceFrequency, double loFrequency,
                      double vcoDivider, double loMultiplier, double n, double referenceDivider,
                      double pdSign);
  bool SetDividerOptions(int count, const double* values);

  // The interface.
  int GetType() const override { return kTranslationLoopType; }
  double GetDesignVCOFrequency() const override;
  bool FindDivider(double f, double* vcoFrequency, double* divider) const override;
  bool GetFixedReference(double* frequency) const override;
  bool HasReferenceRange() const override { return mode == 2; }
  bool GetReferenceRange(Interval* range) const override;
  void Store(platform::Archive& ar) const override;

  bool ComputeCoverage(double a, double b, std::vector<std::string>* lines);
  double GetMaxChipInputFrequency() const { return ifRange.high; }
  double GetMinChipInputFrequency() const { return ifRange.low; }
  double GetLOFrequency() const;
  int GetLOFrequencies(Vector<double>& out) const;
  void GetLORange(Interval* r) const;
  bool HasSingleLO() const;
  double GetPlanVCOFrequency(DividerSettings* s) const;
  double GetDesignOutputFrequency(DividerSettings* s) const;
  void GetDesignTotalN(DividerSettings* s) const;
  // The geometric mean of the largest and smallest Kv over the needed VCO
  // ranges; kvAt answers the VCO's Kv (Hz/V) at a VCO frequency.
  double GetDesignKv(const std::function<double(double)>& kvAt) const;
  double GetNoisePDFrequency() const;
  // The smallest N of the PFD chip, which a tunable loop (modes 2 to 4) divides its IF by. A chip that
  // leaves its smallest N unset gives a range from 0; no divider divides by less than 1.
  double GetMinimumN() const { return std::fmax(1, std::fmin(nRange.low, nRange.high)); }
  // The N the loop divides its IF by: the fixed settings' N in mode 1, else the chip's smallest. A fixed
  // loop not yet given its settings has no N of its own and divides by the chip's smallest too.
  double GetLoopN() const { return mode == 1 && n >= 1 ? n : GetMinimumN(); }
  double GetInBandNoise(double figureOfMerit, double pdFrequencyUsed) const;

  bool GetSettingsForFrequency(DividerSettings* s, double f, bool fIsVCO) const;
  // The settings of the transmit-loop PFD/mixer chip, whose IF may not exceed 1 GHz.
  bool GetTxLoopChipSettings(DividerSettings* s, double f, std::vector<std::string>* errors) const;

  // Rebuild the sub-bands and return the coverage text for the text dialog.
  std::string BuildLOListReport();
  std::string BuildLORangeReport();

  // Reads the record that follows the type code.
  void Load(platform::Archive& ar);
  // Storing: the whole record; loading: the type code (not tested) and the rest.
  void Serialize(platform::Archive& ar);
  // Reads a type code; a configuration for code 2, else null with nothing more read.
  static TranslationLoopConfig* CreateFromArchive(platform::Archive& ar);

  int mode = 0;
  unsigned pfdFlags = 0;
  int loChoice = 0;
  bool preferDirectLO = true;
  Interval outputRange;
  Interval vcoRange1;
  bool twoVCORanges = false;
  Interval vcoRange2;
  Interval outputLimits{6.25e7, 8e9};
  Interval vcoRange{4e9, 8e9};
  Interval loRange{4e9, 6.6e9};
  Interval loDoublerRange{4e9, 4.4e9};
  Interval pfdPDRange;
  Interval ifRange{50e6, 1.1e9};
  Interval nRange;
  Interval pdRange;
  Vector<double> loFrequencies;
  Interval loUserRange;
  VCOplusDivider dividerPlan;
  Slist<SubBand> subBands;
  double fixedOutputFrequency = 0;
  double fixedVCODivider = 0;
  double fixedVCOFrequency = 0;
  double pdFrequency = 0;
  double referenceFrequency = 0;
  double fixedLOFrequency = 0;
  double n = 0;  // the fixed settings' N; see GetLoopN
  bool fixedLODoubled = false;
  bool fixedPDSignNegative = false;

 private:
  void AppendSubBand(const SubBand& band);
  void FillFixedSettings(DividerSettings* s) const;
  bool ChooseFromLOList(DividerSettings* s, double F, double d) const;
  bool ChooseFromLORange(DividerSettings* s, double F, double d) const;
  std::vector<const SubBand*> EligibleSubBands(double F) const;
  std::string ReportText(bool loList) const;
};
