// ConfigKDV764x: the clock-PLL configuration of a data-converter chip: Auto from reachable settings or
// Manual dividers, range messages, and the fixed-frequency design it writes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dataflow/ELDouble.h"
#include "dataflow/ELModel.h"
#include "design/ParamValue.h"
#include "wizard/ConfigDlgConfiguration.h"
#include "wizard/KDV764xSearch.h"

class LibraryObject;
class PLLContext;

class ConfigKDV764x : public ConfigDlgConfiguration {
 public:
  // Parameter ids.
  enum Id {
    kClkIn = 1,
    kVCO = 2,
    kPD = 3,
    kN = 4,
    kR = 5,
    kD = 6,
    kP = 7,
    kL = 8,
    kMux = 9,
    kDacClk = 10,
    kClkOut = 11,
    kAuto = 12,
    kManual = 13,
    kSpecClkIn = 14,
    kSpecDacClk = 15
  };
  static constexpr int kManualMode = 1;
  static constexpr int kAutoMode = 2;
  static constexpr int kHelpId = 21003;
  static constexpr const char* kTemplate = "KDV764xConfig";
  static constexpr const char* kLibraryFile = "KDV7308config.lib";
  static constexpr const char* kNoSetting = "No divider setting reaches these frequencies";
  // The page the route goes through after the caller, and the page after it.
  static constexpr int kReferencePageId = 228;
  static constexpr int kSetupPageId = 299;

  explicit ConfigKDV764x(PLLContext& design);
  ~ConfigKDV764x() override;

  // Chip codes 500 to 512 by their divider structure: 1 or 2, 0 for any other code.
  static int KindOfChip(int chipCode);

  int CheckUpdate(int id) override;
  int Notify(int id, int code, int arg) override;
  int AutoSize() override { return 1; }
  int BindFields() override;
  void ChooseStandardConfig() override;
  void Initialise() override;
  void Commit() override;
  std::string GetTitle() override;
  int Validate(std::vector<std::string>& errors) override;

  // Applies a design of the library and hands it to the design record.
  void ApplyTemplate(std::shared_ptr<LibraryObject> design);
  void Recompute();
  // The lines Recompute last showed under the drawing.
  const std::vector<std::string>& Messages() const { return messages_; }
  const std::vector<KDV764xCandidate>& Candidates() const { return candidates; }
  int StepsTaken() const { return steps_; }
  // Whether the settings on show reach real frequencies: a finite, positive phase-detector frequency.
  bool HasSetting() const;
  // Standard designs of the library for this chip's VCO range: "name" or "name|desc".
  std::vector<std::string> StandardConfigs() const;
  // Asked to pick from StandardConfigs; an empty answer picks nothing. The program's dialog is installed.
  using ConfigChooser = std::function<std::string(const std::vector<std::string>& entries)>;
  static ConfigChooser SetConfigChooser(ConfigChooser chooser);

  int chipCode = 0;
  int kind = 2;
  std::string chipName;
  ELDouble clkIn, vco, pd, n, r, d, l, p;
  ELModel mux;
  ELDouble dacClk, clkOut;
  std::vector<KDV764xCandidate> candidates;
  ELModel autoBox, manualBox, clkInBox, dacClkBox;
  ELModelGroup modeGroup, specGroup;
  ParamValue maxReference, minReference, maxPD, minPD, maxVCO, minVCO;
  double maxConverterClock = 0;
  double minConverterClock = 0;
  KDV764xSearchLimits limits;
  int nMin = 2, nMax = 50, rMin = 1, rMax = 4;
  int pEditable = 0;
  int mode = kAutoMode;
  int specification = KDV764xSearch::kConverterClockGiven;
  PLLContext* design = nullptr;

 private:
  void OpenLibrary();
  void ReadChipLimits();
  void UpdateEnablement();
  void SyncCheckBoxes();
  void MuxFollowsD();
  void Search();
  // The visible candidates' frequencies become the end's allowed values, and it takes the one nearest
  // its value (the fallback when that is 0).
  void OfferEnd(ELDouble& end, double fallback, double KDV764xCandidate::*frequency);
  void OfferConverterClocks();
  void OfferReferences();
  void PickByConverterClock();
  void PickByReference();
  void TakeCandidate(int index);
  void RangeMessages();

  std::vector<std::string> messages_;
  int steps_ = 0;
};
