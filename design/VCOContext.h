// VCOContext: the VCO record of the design with its tuning laws, bands, divider options and phase noise.
#pragma once

#include <cstdint>
#include <string>

#include "design/ParamValue.h"
#include "design/PhaseNoiseData.h"
#include "foundation/Vector.h"
#include "platform/core/Archive.h"

class PLLContext;
class PLLDefaults;

// Answers the frequency and tuning-voltage questions of the wizard and the
// catalogue before any VCO model exists. Copies deeply, bands included.
class VCOContext {
 public:
  static constexpr int kVersion = 12;

  // Values of `tuningLaw`.
  static constexpr int kNoLaw = -1;
  static constexpr int kIdealKv = 0;
  static constexpr int kTwoPoint = 1;
  static constexpr int kTable = 2;
  static constexpr int kDatasheetKv = 3;
  static constexpr int kMultiband = 4;

  // Bits of `options` tested here.
  static constexpr std::uint32_t kOptionVCXO = 0x2;
  static constexpr std::uint32_t kOptionFrequencyLimits = 0x100;
  // `LextType` bit of a band list that holds two sets of bands.
  static constexpr int kDoubledBands = 0x100;
  // Bits of the design's `vcoCheckFlags`: no tuning voltage reaches its minimum or maximum VCO frequency.
  static constexpr std::uint32_t kMinVCOFrequencyUnreached = 0x1;
  static constexpr std::uint32_t kMaxVCOFrequencyUnreached = 0x2;

  class VCOTuningBand {
   public:
    static constexpr int kVersion = 2;
    static constexpr std::uint32_t kOwnVoltageLimits = 0x1;
    static constexpr std::uint32_t kOwnPhaseNoise = 0x2;

    VCOTuningBand();

    bool Contains(double f) const;
    double FrequencyMargin(double fLow, double fHigh) const;
    // -1 when either frequency cannot be placed on the band's table.
    double VoltageMargin(double fLow, double fHigh) const;
    double GetVmin() const;
    double GetVmax() const;
    // The table voltage at f, or the middle of the band's voltages off the table.
    double TuningVoltageAt(double f) const;
    void SetOwnPhaseNoise(bool on);

    // Writes the full form; reads the full form, or with legacyForm the one of
    // VCO records of versions 6 to 10 (name, limits and table only).
    void Serialize(platform::Archive& ar, int legacyForm);

    std::uint32_t flags = 0;
    std::string name;
    Vector<double> table;  // interleaved V, f pairs
    double BandFmin = 0;   // 0 or less: take it from the table
    double BandFmax = 0;
    double BandFmaxNom = 0;
    double Vmin = 0;
    double Vmax = 0;
    PhaseNoiseData phaseNoise;
  };

  // A null defaults pointer means the running application's (PLLDefaults::Application).
  explicit VCOContext(const PLLDefaults* defaults = nullptr);

  // TempData, DesignKvTemp1, DesignKvTemp2, TuningBands and lastDivider stay.
  void Reset(const PLLDefaults* defaults);

  double GetMinFrequency() const;
  double GetMaxFrequency() const;
  double GetMinTuningVoltage() const;
  double GetMaxTuningVoltage() const;
  // False when the law cannot give a voltage for f.
  bool TuningVoltageAt(double f, double* v) const;
  // 1 inside the range; else the first listed output divider that brings f
  // into it; 0 when none does.
  int FindOutputDivider(double f) const;
  // The band with the largest margin for the range, the first of equals; -1 when none fits.
  int SelectBand(double fLow, double fHigh) const;
  bool FitBandDivider(int band, double fLow, double fHigh);
  int FindTuningBand(const char* name) const;
  bool FindNoiseOffset(double carrier, double level, double* offset) const;
  // Writes the design's check fields: the tuning voltages at its two VCO
  // frequency limits and the bits of the limits this VCO cannot reach.
  std::uint32_t CheckTuningVoltages(PLLContext& design) const;
  // Keeps the upper or lower set of a band list that holds two.
  void SelectBandHalf(bool upper);

  bool IsMultiband() const { return tuningLaw == kMultiband; }
  bool HasNoTuningLaw() const { return tuningLaw == kNoLaw; }
  void ClearTuningLaw() { tuningLaw = kNoLaw; }
  bool HasDoubledBands() const { return (LextType & kDoubledBands) != 0; }
  bool IsVCXOWithLimits() const { return (options & kOptionVCXO) && (options & kOptionFrequencyLimits); }

  void Serialize(platform::Archive& ar);

  int loaded = 0;
  std::string modelName;
  std::string spareText;
  std::string Notes;
  int kind = 1;  // 0 library record, 1 custom record
  ParamValue Fmin;
  ParamValue Fmax;
  int tuningLaw = kIdealKv;
  ParamValue DesignKv;
  ParamValue TempData;
  ParamValue DesignKvTemp1;
  ParamValue DesignKvTemp2;
  ParamValue Kv;
  ParamValue F0;
  ParamValue V0;
  ParamValue V1;
  ParamValue V2;
  ParamValue F1;
  ParamValue F2;
  ParamValue Ct;
  Vector<double> TuningTable;  // interleaved V, f pairs
  Vector<double> Multiband;    // six numbers per band
  ParamValue MultibandModel;
  ParamValue MBAuxData;
  int LextType = 0;
  double LextL0 = 1e-9;
  ParamValue LextNom;
  double LextLmin = 0;
  double LextLmax = 1e-6;
  Vector<VCOTuningBand> TuningBands;
  ParamValue DividerN;
  ParamValue dDivJitter;
  ParamValue DriverCurrent;
  std::uint32_t options = 0;
  ParamValue VCXO_Fpull;
  int OutputType = 0;
  double SlewRate = 1e9;
  double OutputVpp = 1.0;
  ParamValue spareValue1;
  ParamValue spareValue2;
  std::uint32_t datasheetItems = 0;
  std::string Manuf;
  std::string ManufWWW;
  std::string Webpage;
  double FPull = 0;
  double FPush = 0;
  double Pwr2nd = 0;
  double Power = 0;
  double Vcc = 0;
  double Icc = 0;
  std::string spareText2;
  int spareInt = 0;
  double Kv_tol = 0;
  double NomKv = 0;
  double NomPN10k = 0;
  double NomPN100k = 0;
  double Stability_ppm = 0;
  double Tmin = 0;
  double Tmax = 0;
  std::uint32_t libraryStamp = 0;
  double lastDivider = 0;
  PhaseNoiseData phaseNoise;

 private:
  double TableMinFrequency() const;
  double TableMaxFrequency() const;
  bool TableVoltageAt(double f, double* v) const;
  bool MultibandVoltageAt(double f, double* v) const;
};
