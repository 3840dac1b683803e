// ConfigTxLoopKSX5563: the transmit translation loop of the KSX5563A shown as a schematic: reference,
// external PFD chip, LO, dividers and PD sign checked against the loop's limits, and the design it writes.
#pragma once

#include <string>
#include <vector>

#include "dataflow/ELDouble.h"
#include "dataflow/ELModel.h"
#include "wizard/ConfigDlgConfiguration.h"

class DividerSettings;
class PLLContext;
class TranslationLoopConfig;
class VCOContext;

class ConfigTxLoopKSX5563 : public ConfigDlgConfiguration {
 public:
  // Parameter ids.
  enum Id {
    kChipName = 1,
    kPDInvert = 2,
    kRef = 3,
    kVCO = 4,
    kPD = 5,
    kOutput = 6,
    kLO = 7,
    kIF = 8,
    kMixerLO = 9,
    kN = 10,
    kR = 11,
    kD = 12,
    kLODoubler = 13,
    kAuto = 14,
    kManual = 15,
    kSpecRef = 16,
    kSpecLO = 17,
    kComment = 18,
    kWarning = 19
  };
  // Bits of the options the caller gives.
  static constexpr int kHasNDivider = 0x1;
  static constexpr int kReferenceDividerLoop = 0x2;
  static constexpr int kHasInvert = 0x4;
  // Which frequency the user gives in the fixed-frequency mode.
  static constexpr int kReferenceGiven = 1;
  static constexpr int kLOGiven = 2;
  // Choice ids of "PD Invert" and "LO Doubler".
  static constexpr int kNormal = 1;
  static constexpr int kInverted = 2;
  static constexpr int kDisabled = 0;
  static constexpr int kEnabled = 1;

  static constexpr int kHelpId = 21002;
  static constexpr const char* kVCOLibrary = "Veltronic";
  static constexpr const char* kVCOModel = "KSX5563A";
  static constexpr const char* kUnreachable = "Warning - Frequency\r\nunreachable";
  static constexpr const char* kNeedPositive = "Ref Freq and PD Freq must be > 0";
  // The pages the route goes through after the caller: loop filter, reference, local oscillator, setup.
  static constexpr int kLoopFilterPageId = 229;
  static constexpr int kReferencePageId = 228;
  static constexpr int kLocalOscPageId = 224;
  static constexpr int kSetupPageId = 299;
  // The in-band noise floor assumed when the design has no library chip.
  static constexpr double kNoChipNoiseFloor = -233;

  ConfigTxLoopKSX5563(PLLContext& design, const std::string& pfdChipName, int options);
  ~ConfigTxLoopKSX5563() override;

  // The sub-schematic that draws the loop for these option bits.
  static const char* SubSchematicFor(int options);

  int CheckUpdate(int id) override;
  int Notify(int id, int code, int arg) override;
  int AutoSize() override { return 1; }
  int BindFields() override;
  void ChooseStandardConfig() override {}
  void Initialise() override;
  void Commit() override;
  std::string GetTitle() override { return std::string(); }
  int Validate(std::vector<std::string>& errors) override;

  void Recompute();
  // The lines Recompute last showed under the drawing.
  const std::vector<std::string>& Messages() const { return messages_; }
  // Whether the last recompute found no settings for the output frequency.
  bool IsUnreachable() const { return unreachable_; }
  bool HasInvertFunction() const { return (options & kHasInvert) != 0; }
  bool HasNDivider() const { return (options & kHasNDivider) != 0; }
  // The frequency at the mixer's LO port: the LO, doubled when the doubler is on.
  bool IsDoublerEnabled() const { return loDoubler.GetOptionIndex() == kEnabled; }
  bool IsInverted() const { return pdInvert.GetOptionIndex() == kInverted; }

  ELModel chipNameText;
  ELDouble ref, vco, output, pd, lo, ifFreq;
  ELModel loDoubler;
  ELDouble mixerLO;
  ELModel pdInvert;
  ELDouble n, d, r;
  ELModel comment, warning;
  ELModel autoBox, manualBox;
  ELModel refBox, loBox;
  ELModelGroup modeGroup, specGroup;
  int specification = kReferenceGiven;
  int loopMode = 0;
  PLLContext* design = nullptr;
  std::string pfdChipName;
  int options = 0;
  TranslationLoopConfig* loop = nullptr;

 private:
  void ApplySettings(const DividerSettings& s);
  void ShowUnreachable();
  void UpdateEnablement();
  void RangeMessages();
  // Ref and PD both above 0, NaN counting as not.
  bool HasPositiveFrequencies() const;
  // The loop's VCO from its shipped library; false when the library or the model cannot be read.
  static bool ReadLoopVCO(VCOContext& model);

  std::vector<std::string> messages_;
  bool unreachable_ = false;
};
