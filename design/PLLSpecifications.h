// The frequency plan of a design: output range, channel grid, PD frequency, moduli and VCO dividers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dataflow/ELDouble.h"
#include "dataflow/ELModel.h"
#include "dataflow/YADataSource.h"

class DividerSettings;
class EdListRow;
class EdListRows;
class MultibandDesign;
class PLLContext;
class SimpleIniFile;
class SpecificationsHost;
class TranslationLoopConfig;

namespace platform {
class Archive;
}

// What the system manager reads for the chip-programming record.
struct SpecificationsPDInfo {
  double pdFrequency = 0;
  bool refDoublerActive = false;
  std::uint32_t dividerMode = 0;
  int outsideDivider = 1;
  int insideDivider = 1;
};

class PLLSpecifications : public YADataSource {
 public:
  static constexpr int kHelpId = 20250;
  static constexpr int kReportCode = 1200;
  static constexpr std::uint16_t kArchiveVersion = 13;
  // Parameter ids.
  enum {
    kPDFreq = 2,
    kRefDivider = 3,
    kMinFreq = 4,
    kMaxFreq = 5,
    kDesignFreq = 6,
    kChannelSpacing = 8,
    kModulus = 9,
    kModulus2 = 10,
    kRefDoubler = 11,
    kRefDivExt = 12,
  };
  // Bits of frequencyOptions.
  static constexpr std::uint32_t kSecondModulus = 0x1;
  static constexpr std::uint32_t kDesignIsVCOFrequency = 0x2;
  // Bits of vcoDividerMode.
  static constexpr std::uint32_t kDividerInside = 0x1;
  static constexpr std::uint32_t kDividerOutside = 0x2;
  static constexpr std::uint32_t kMultiband = 0x4;
  // Bits of flags.
  static constexpr std::uint32_t kSingleFrequency = 0x4;
  static constexpr std::uint32_t kCheckAllChannels = 0x10;
  // The record's start-page chip bit, and where the specifications keep it.
  static constexpr std::uint32_t kStartPageChip = 0x4000000;
  static constexpr std::uint32_t kStartPageChipStored = 0x2000000;

  explicit PLLSpecifications(YAWorkbookDocObject* owner);
  ~PLLSpecifications() override;

  // Plain queries.
  double GetPDFrequency() const { return pdFreq.Value(); }
  double GetChannelSpacing() const { return channelSpacing.Value(); }
  double GetMinFrequency() const { return minFreq.Value(); }
  double GetMaxFrequency() const { return maxFreq.Value(); }
  double GetDesignFrequency() const { return designFreq.Value(); }
  bool IsInOutputRange(double f) const { return GetMinFrequency() <= f && f <= GetMaxFrequency(); }
  bool IsFractionalN() const { return pllType == 1; }
  bool IsFixedFrequency() const { return (flags & kSingleFrequency) != 0; }
  bool ChecksAllChannels() const { return (flags & kCheckAllChannels) != 0; }
  bool IsVCODividerInsideLoop() const { return (vcoDividerMode & kDividerInside) != 0; }
  bool IsVCODividerOutsideLoop() const { return (vcoDividerMode & kDividerOutside) != 0; }
  bool HasVCODivider() const { return IsVCODividerInsideLoop() || IsVCODividerOutsideLoop(); }
  bool HasMultipleRanges() const { return (vcoDividerMode & kMultiband) != 0; }
  std::string GetModulus2Label() const { return exactFrequencyMode == 2 ? "Num Ch / Fpd" : "MOD2"; }
  bool GetVCOPrescaler(int* ratio, double* maxFrequency) const;

  // Dividers and VCO frequencies.
  int GetVCODividerAt(double f) const;
  int GetOutsideDividerAt(double f) const;
  int GetInsideDividerAt(double f) const;
  int GetVCODividerAtVCOFrequency(double f) const;
  int GetVCOMultiplierAt(double f) const;
  float GetDividerToMultiplierRatio(double f) const;
  double GetMaxVCOFrequency() const;
  double GetMinVCOFrequency() const;
  double GetMaxChipInputFrequency() const;
  double GetMinChipInputFrequency() const;
  double GetDesignVCOFrequency() const;
  double GetDefaultDesignFrequency() const;
  double GetCentreFrequency() const;

  // Divider settings.
  void FillDividerSettings(double f, DividerSettings* s, bool fIsVCO) const;
  double SnapToChannel(double f, DividerSettings* s) const;
  void GetDesignFrequencySettings(DividerSettings* s) const;
  void ApplyDividerSettings(const DividerSettings& s);
  void FillPDInfo(SpecificationsPDInfo* info) const;

  // Design record and stored form.
  void ApplyContext(const PLLContext& ctx);
  void FillContext(PLLContext& ctx) const;
  void Serialize(platform::Archive& ar);

  // Wiring, list and files.
  void SetManager(SpecificationsHost* host) { manager = host; }
  void ConnectInputs();
  void AddRows(EdListRows* list, int parentId);
  void RefreshRows();
  // Returns whether the design has several frequency ranges.
  bool WriteSettingsSection(SimpleIniFile& settings) const;

  // Data flow.
  int CheckUpdate(int id) override;
  int Notify(int, int, int) override { return 0; }
  int ValidateInputs(int id) override;
  void Calculate(YARecalcManager* run, int force) override;

  // The editable parameters, in declaration order.
  ELDouble pdFreq;
  ELDouble refDivider;
  ELDouble refDivExt;
  ELModel refDoubler;
  ELDouble designFreq;
  ELDouble minFreq;
  ELDouble maxFreq;
  ELDouble channelSpacing;
  ELDouble modulus;
  ELDouble modulus2;

  SpecificationsHost* manager = nullptr;  // not owned
  EdListRows* listView = nullptr;         // not owned
  double enteredSpacing = 0;
  int exactFrequencyMode = 0;
  double exactFrequency = 0;
  int exactModulus = 0;
  std::uint32_t frequencyOptions = 0;
  int pllType = 0;
  std::uint32_t flags = 0;
  int refDoublerAvailable = 0;
  int feedbackDivision = 1;
  int designType = 0;
  std::uint32_t vcoDividerMode = 0;
  int vcoDivider = 1;
  int feedbackPathDivider = 1;
  int vcoMultiplier = 1;
  std::unique_ptr<MultibandDesign> multibandDesign;
  int vcoPrescalerRatio = 0;
  double vcoPrescalerMaxFrequency = 0;
  int reservedInt = 0;
  double reservedValue1 = 0;
  double reservedValue2 = 1.0;
  std::unique_ptr<TranslationLoopConfig> translationLoop;

 private:
  bool HasBands() const;
  // The VCO range of the multi-band design holds f.
  bool InMultibandVCORange(double f) const;
  EdListRow* Row(int i) const;

  int parentRow_ = 0;
  int rows_[10] = {};  // Min, Max, Spacing, PD, A, B, C, Ref Divider, Ref Doubler, Ref Div (Ext)
};
