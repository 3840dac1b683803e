// PLLChipShortform: the catalogue row of one PLL chip, its cache record and its compatibility check.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "design/PLLChipData.h"
#include "foundation/Vector.h"
#include "library/ChipConfigEntry.h"
#include "platform/core/Archive.h"
#include "platform/core/ListTable.h"

class PLLContext;
class VCOShortform;

class PLLChipShortform : public platform::ListCtrlRowExtras {
 public:
  // Written schema of a cache record; a reader refuses anything newer.
  static constexpr int kSchema = 11;
  static constexpr int kMaxConfigs = 64;
  static constexpr int kMaxCandidates = 32;

  // Bits of `presenceMask`.
  static constexpr std::uint32_t kHasFMinVCO = 0x1;
  static constexpr std::uint32_t kHasFMaxVCO = 0x2;
  static constexpr std::uint32_t kHasFMaxRef = 0x4;
  static constexpr std::uint32_t kHasFMaxPrescalerOut = 0x8;
  static constexpr std::uint32_t kHasFMaxPD = 0x10;
  static constexpr std::uint32_t kHasPDNoiseFloor = 0x20;
  static constexpr std::uint32_t kHasNBits = 0x40;
  static constexpr std::uint32_t kHasRMax = 0x80;
  static constexpr std::uint32_t kHasPrescalerN = 0x100;
  static constexpr std::uint32_t kHasNMin = 0x200;
  static constexpr std::uint32_t kHasMinCtgs = 0x400;
  static constexpr std::uint32_t kHasVccMax = 0x800;
  static constexpr std::uint32_t kHasVccMin = 0x1000;
  static constexpr std::uint32_t kHasVp = 0x2000;
  static constexpr std::uint32_t kHasIcc = 0x4000;
  static constexpr std::uint32_t kHasConfig = 0x8000;
  static constexpr std::uint32_t kHasManufWWW = 0x10000;
  static constexpr std::uint32_t kHasRMin = 0x20000;
  static constexpr std::uint32_t kRMinBelowOne = 0x40000;
  static constexpr std::uint32_t kRefDivide2 = 0x80000;
  static constexpr std::uint32_t kFixedRefDivider = 0x100000;
  static constexpr std::uint32_t kVCODivInside = 0x200000;
  static constexpr std::uint32_t kVCODivOutside = 0x400000;
  static constexpr std::uint32_t kHasPDFlickerFom = 0x800000;

  PLLChipShortform();
  // Copies the catalogue fields; the configurations, the row id and the link are not copied.
  PLLChipShortform(const PLLChipShortform& other);
  PLLChipShortform& operator=(const PLLChipShortform&) = delete;
  ~PLLChipShortform() override;

  // Loading refuses a schema newer than kSchema (reading it as ours would
  // lose the place in the file) and a count the data cannot hold.
  void Serialize(platform::Archive& ar);

  // Sets every catalogue field from a full chip record.
  void FillFrom(const PLLChipData& chip);

  // List-row links: column 0 the data sheet, column 1 the maker while that column is shown.
  bool ShowsLinkText(int column) const override { return HasLink(column); }
  std::string GetLinkText(int column) const override;
  bool HasLink(int column) const override;
  bool OpenLink(int column) override;

  // The text of a catalogue column (1 maker ... 13 supply current); empty when
  // the figure is not defined. Column 0 is the part name.
  std::string CellText(int column) const;

  bool HasOption(std::uint32_t bit) const { return (options & bit) != 0; }
  bool Has(std::uint32_t presenceBit) const { return (presenceMask & presenceBit) != 0; }

  // 1 when the chip can serve the design; rebuilds the configurations. Reasons
  // are appended in the order the steps meet them.
  int CheckCompatibility(PLLContext* design, std::vector<std::string>* reasons);

  std::uint32_t presenceMask = 0;
  std::uint32_t options = 0;
  std::string manufacturer;
  std::string partName;
  std::string manufacturerWeb;
  int manufacturerShown = 0;
  std::string datasheetAddress;
  int modelVersion = 1;
  std::string configuration;
  double fMinVCO = 0;
  double fMaxVCO = 0;
  double fMaxVCOMultiband = 0;
  double fMaxRef = 0;
  double fMaxPrescalerOut = 0;
  double fMaxPD = 0;
  double fMaxPDFrac = 0;
  double fMinPD = 0;
  double pdNoiseFloor = 0;
  double pdFlickerFom = 0;
  int nBits = 0;
  int rMin = 0;
  int rMax = 0;
  int minFractionality = 0;
  int maxFractionality = 0;
  int fixedPrescaler = 1;
  Vector<PrescalerConfig> prescalerConfigs;
  Vector<int> nValues;
  Vector<double> rValues;
  double vccMin = 0;
  double vccMax = 0;
  double vp = 0;
  double icc = 0;
  VCOShortform* integratedVCO = nullptr;  // owned
  int listItem = -1;
  std::string libraryTitle;
  ChipConfigEntry configs[kMaxConfigs];
  int configCount = 0;
  int defaultConfigOnly = 1;
  PLLChipShortform* next = nullptr;

 private:
  // The compatibility check's steps (PLLChipCompatibility.cpp and PLLChipDesignChecks.cpp).
  int BuildConfigurations(PLLContext* design);
  void BuildMultibandConfigurations(PLLContext* design);
  int EffectiveFixedPrescaler(const ChipConfigEntry& config) const;
  void DecideVCOPrescaler(PLLContext* design, ChipConfigEntry& config) const;
  int RunConfigurationCheck(PLLContext* design, ChipConfigEntry& config, std::vector<std::string>* reasons);
  int RunDesignTypeCheck(int designType, PLLContext* design, ChipConfigEntry& config,
                         std::vector<std::string>* reasons);
  double FeedbackTimesPrescaler(PLLContext* design, const ChipConfigEntry& config) const;
  int CheckIntegerChannelSpacing(PLLContext* design, ChipConfigEntry& config,
                                 std::vector<std::string>* reasons);
  int CheckFractionalChannelSpacing(PLLContext* design, ChipConfigEntry& config,
                                    std::vector<std::string>* reasons);
  int CheckIntegerPDEntry(PLLContext* design, ChipConfigEntry& config, std::vector<std::string>* reasons);
  int CheckFixedIntegerPDEntry(PLLContext* design, ChipConfigEntry& config,
                               std::vector<std::string>* reasons);
  int CheckFractionalPDEntry(PLLContext* design, ChipConfigEntry& config, std::vector<std::string>* reasons);
  int CheckFixedFractionalPDEntry(PLLContext* design, ChipConfigEntry& config,
                                  std::vector<std::string>* reasons);
  int CheckPDSteps(PLLContext* design, double fpd, ChipConfigEntry& config,
                   std::vector<std::string>* reasons);
  int CheckPDFrequency(PLLContext* design, double fpd, ChipConfigEntry& config,
                       std::vector<std::string>* reasons);
  int CheckReferenceDivision(PLLContext* design, double fpd, ChipConfigEntry& config,
                             std::vector<std::string>* reasons);
  int ChoosePrescaler(PLLContext* design, ChipConfigEntry& config, std::vector<std::string>* reasons);
  int CheckFractionalFixedReference(PLLContext* design, ChipConfigEntry& config,
                                    std::vector<std::string>* reasons);
  int CheckFractionalFreeReference(PLLContext* design, ChipConfigEntry& config,
                                   std::vector<std::string>* reasons);

  friend int CheckPrescalerOption(const PrescalerConfig& option, PLLContext* design,
                                  const PLLChipShortform& chip, const ChipConfigEntry& config, double* limit,
                                  std::vector<std::string>* reasons);
};

// A catalogue figure: "%.0f" from a magnitude of 100 on, else "%.2g".
std::string CatalogueNumber(double x);

// One prescaler option against the design: 0 unusable, 1 usable over the whole
// range, 2 usable up to the frequency written to `limit` (given: an in/out
// lower bound of the range).
int CheckPrescalerOption(const PrescalerConfig& option, PLLContext* design, const PLLChipShortform& chip,
                         const ChipConfigEntry& config, double* limit, std::vector<std::string>* reasons);
