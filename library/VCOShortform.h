// VCOShortform: the catalogue row of one VCO library model, its stored form and the design test.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Vector.h"
#include "platform/core/ListTable.h"

class PLLContext;
class VCOContext;
namespace platform {
class Archive;
}

// The figures of a design that decide whether a VCO suits it: the output
// range, the VCO divider and multiplier and the tuning-voltage window.
struct VCODesignFigures {
  double maxOutputFrequency = 0;  // Hz
  double minOutputFrequency = 0;  // Hz
  bool usesVCODivider = false;
  int vcoDivider = 1;
  int vcoMultiplier = 1;
  bool fixedFrequency = false;  // a single output frequency
  double minTuningVoltage = 0;
  double maxTuningVoltage = 5;

  // The output range at the VCO: times the divider over the multiplier when a divider is used.
  double GetMaxVCOFrequency() const;
  double GetMinVCOFrequency() const;

  // The figures of a design record as they stand now.
  static VCODesignFigures Of(const PLLContext& design);
};

struct TuningRange {
  double minFrequency = 0;
  double maxFrequency = 0;
};

class VCOShortform : public platform::ListCtrlRowExtras {
 public:
  static constexpr int kVersion = 6;
  // Matched setting when none is matched; bit of a setting matched with the inductor left out.
  static constexpr int kNoSetting = 256;
  static constexpr int kWithoutInductor = 0x200;

  // Option-word bits.
  static constexpr std::uint32_t kOptionVCXO = 0x2;
  static constexpr std::uint32_t kOptionVCXOLimits = 0x100;
  // "Vanto_VCO": one of the device maker's own VCO modules.
  static constexpr std::uint32_t kOptionVanto = 0x2000;
  static constexpr std::uint32_t kOptionDoubler = 0x8000;
  static constexpr std::uint32_t kOptionDoublerSeparate = 0x10000;
  static constexpr std::uint32_t kOptionDoublerAlways = 0x20000;
  static constexpr std::uint32_t kOptionQuadrupler = 0x40000;
  static constexpr std::uint32_t kOptionSpecialFunction = 0x100000;
  // Presence bit of the two phase-noise figures.
  static constexpr std::uint32_t kHasPhaseNoise = 0x4;
  // Inductor-type bit: the external inductor may be left out.
  static constexpr int kInductorOptional = 0x100;

  VCOShortform() = default;
  VCOShortform(const VCOShortform& other);
  VCOShortform& operator=(const VCOShortform&) = delete;
  ~VCOShortform() override;

  // Writes the newest form, or reads any older one (missing items keep their defaults).
  void Serialize(platform::Archive& ar);
  // Fills the row from a VCO record loaded from a library.
  void FillFrom(const VCOContext& record);

  int GetOutputCount() const;
  int GetOutputDivider(int setting) const;
  int GetOutputMultiplier(int setting) const;
  double GetOutputRatio(int setting) const;
  int GetSettingDivider() const;
  int GetSettingMultiplier() const;
  void ResetSelection() { matchedSetting = kNoSetting; }

  bool HasDoubler() const { return (options & kOptionDoubler) != 0; }
  bool HasDoublerAlways() const { return (options & kOptionDoublerAlways) != 0; }
  bool HasQuadrupler() const { return (options & kOptionQuadrupler) != 0; }
  bool HasSeparateDoublerOutput() const { return (options & kOptionDoublerSeparate) != 0; }

  // Start -1 tries only the design's own divider; start k >= 0 every output setting from k.
  bool MatchesDesign(const VCODesignFigures& design, int start, bool checkTuning);
  bool MatchesDesign(const PLLContext& design, int start, bool checkTuning) {
    return MatchesDesign(VCODesignFigures::Of(design), start, checkTuning);
  }
  bool FitsRange(const VCODesignFigures& design, double low, double high, int setting, bool checkTuning);
  // Linear over the row's frequency range, or over tuning range `range` (>= 0).
  double VoltageAt(double frequency, int range) const;

  double FindInductor(int divider, double maxOutput, double minOutput) const;
  double InductorFactor(double inductor) const;
  bool InductorInRange(double inductor) const;
  // Kv and the frequency range at an inductor value; `inductor` is -1 when it lies outside the table.
  struct InductorPoint {
    double Kv, minFrequency, maxFrequency, inductor;
  };
  InductorPoint InterpolateAt(double inductor) const;

  // Links of a list row: column 0 to the part's page, the maker columns to the maker's page.
  bool ShowsLinkText(int column) const override { return HasLink(column); }
  std::string GetLinkText(int column) const override;
  bool HasLink(int column) const override;
  bool OpenLink(int column) override;

  std::uint32_t presenceFlags = 0;
  std::string maker;
  std::string partName;
  std::string makerWeb;
  int makerColumnShown = 0;
  std::string partWeb;
  double minFrequency = 0;
  double maxFrequency = 0;
  double minTuningVoltage = 0;
  double maxTuningVoltage = 0;
  double Kv = 0;  // VCXO: parts per million per volt
  double Ct = 0;
  double pn10k = 0;
  double pn100k = 0;
  double outputPower = 0;
  double reserved = 0;
  double vcc = 0;
  double icc = 0;
  double pushing = 0;
  double pulling = 0;
  double secondHarmonic = 0;
  double vcxoCentre = 0;
  double vcxoKvAtCentre = 0;
  double vcxoPull = 0;
  double stability = 0;
  double minTemperature = 0;
  double maxTemperature = 0;
  int outputType = 0;
  double vcxoExtra1 = 0;
  double vcxoExtra2 = 0;
  std::uint32_t options = 0;
  std::string packageCode;
  int packageNumber = 0;
  int inductorType = 0;  // low byte 0 none, 1 formula, 2 table
  double LextL0 = 0;
  double LextNom = 0;
  double LextLmin = 0;
  double LextLmax = 0;
  double chosenInductor = -1;
  Vector<double> inductorTable;
  Vector<double> minFrequencyTable;
  Vector<double> maxFrequencyTable;
  Vector<double> kvTable;
  Vector<double> spareTable1;
  Vector<double> spareTable2;
  Vector<int> dividers;
  int matchedSetting = kNoSetting;
  Vector<TuningRange> tuningRanges;
  int listItem = -1;
  std::string library;
  int makerLinkColumn = -1;
  int secondLinkColumn = -1;
  VCOShortform* next = nullptr;  // not owned: the link of the owning list

 private:
  bool TryInductor(const VCODesignFigures& design, double low, double high, int divider, int setting);
};
