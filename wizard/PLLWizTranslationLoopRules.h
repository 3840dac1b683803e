// PLLWizTranslationLoopRules: the translation-loop options page apart from its controls: its values, which
// controls each mode shows, the phase-detector chips, and what Next and the coverage buttons store.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dataflow/ELDouble.h"
#include "dataflow/YAUpdateSource.h"

class PLLChipData;
class PLLContext;
class TranslationLoopConfig;

class PLLWizTranslationLoopRules : public YAUpdateSource {
 public:
  // Value identifiers.
  static constexpr int kOutputMin = 1;
  static constexpr int kOutputMax = 2;  // also the single output frequency
  static constexpr int kPDMin = 3;      // also the single PD frequency
  static constexpr int kPDMax = 4;
  static constexpr int kLO1 = 5;  // or the lowest LO
  static constexpr int kLO2 = 6;  // or the highest LO
  static constexpr int kLO3 = 7;
  static constexpr int kLO4 = 8;
  static constexpr int kLOCount = 9;
  static constexpr int kReference = 10;
  static constexpr int kValueCount = 10;

  // Control identifiers the rules decide on.
  static constexpr int kDescriptionId = 3636;
  static constexpr int kOutputMinLabelId = 3637;
  static constexpr int kOutputMaxLabelId = 3638;
  static constexpr int kOutputMinEditId = 3639;
  static constexpr int kOutputMaxEditId = 3640;
  static constexpr int kPDMinLabelId = 3641;
  static constexpr int kPDMaxLabelId = 3642;
  static constexpr int kPDMinEditId = 3643;
  static constexpr int kPDMaxEditId = 3644;
  static constexpr int kLOChoiceTextId = 3645;
  static constexpr int kLOLabelIds[4] = {3646, 3647, 3648, 3653};
  static constexpr int kLOEditIds[4] = {3649, 3650, 3422, 3655};
  static constexpr int kCountLabelId = 3652;
  static constexpr int kCountEditId = 3654;
  static constexpr int kReferenceEditId = 3670;
  static constexpr int kReferenceLabelId = 3671;
  static constexpr int kOutputPromptId = 3660;
  static constexpr int kPDPromptId = 3661;
  static constexpr int kTestButtonId = 3659;
  static constexpr int kVCOCoverageId = 3662;
  static constexpr int kLoopCoverageId = 3663;
  // The LO choice buttons by choice index: max PD, min LO, min PD, max LO.
  static constexpr int kLOChoiceIds[4] = {3651, 3656, 3657, 3658};

  // The PFD option bits of the chip table.
  static constexpr unsigned kNDivider = 0x1;
  static constexpr unsigned kReferenceDivider = 0x2;
  static constexpr unsigned kInvertFunction = 0x4;

  struct PFDChip {
    const char* partNumber;
    const char* description;
    unsigned bits;
  };
  static const std::array<PFDChip, 6>& PFDChips();
  // The mode index of the page's four buttons and the loop mode (1..4) it stands for.
  static int ModeOfIndex(int index);
  static int IndexOfMode(int mode);

  // Which controls show and what some of them read, by control identifier.
  struct Controls {
    std::map<int, bool> shown;
    std::map<int, std::string> texts;
    bool Shown(int id) const {
      const auto at = shown.find(id);
      return at != shown.end() && at->second;
    }
  };

  // What Next hands to the configuration dialog.
  struct Leaving {
    // 0: the page stays; the message, when not empty, says why.
    int go = 0;
    std::string message;
    int options = 0;
  };

  PLLWizTranslationLoopRules();

  ELDouble& Value(int id) { return values_[static_cast<std::size_t>(id - 1)]; }
  double Get(int id) const { return values_[static_cast<std::size_t>(id - 1)].Value(); }

  int CheckUpdate(int id) override;
  int IsWindow() const override { return 1; }
  // Called when the LO count changes, so that the page shows the fields again.
  std::function<void()> onCountChanged;

  // The mode index from the design's translation-loop mode; the LO choice starts at "Max PD Freq.".
  void LoadFromDesign(const PLLContext& design);
  // The limits from the configuration, smaller bound first; none kept while a pair is not known yet.
  void RefreshLimits(const TranslationLoopConfig* config);
  // The current mode's defaults written and the controls it shows.
  Controls ModeSetUp();
  // The LO fields for the present count (after the count changed).
  void ShowLOFields(Controls& c) const;
  // The LO count as the page shows it: 1 to 4 whatever the value holds.
  int ShownLOCount() const;

  // The table's row of that part number; false keeps the chip chosen before.
  bool ChoosePFD(const std::string& partNumber);
  const std::string& PFDChipName() const { return pfdChipName_; }
  unsigned PFDBits() const { return pfdBits_; }
  const char* PFDDescription() const;
  // The chip's N range and PD limits given to the configuration.
  static void GiveChipLimits(TranslationLoopConfig& config, const PLLChipData& chip);

  // What Next stores, in the design and its configuration, up to the dialog's options (its steps 1 to 5).
  Leaving Store(PLLContext& design);
  // The page's output range, PD range and LO list or range stored in the configuration.
  void StoreRanges(TranslationLoopConfig& config) const;
  // The coverage report of the values on the page; the configuration takes them first.
  std::vector<std::string> VCOCoverage(TranslationLoopConfig& config);
  bool LoopCoverage(TranslationLoopConfig& config);
  // The hidden "Test " button: the sub-band report of the variable-reference or variable-LO plan on the
  // page, one line an entry; nothing in the other modes.
  std::vector<std::string> TestReport(TranslationLoopConfig& config) const;

  int modeIndex = 0;
  int loChoice = 0;

 private:
  void ShowRangeFields(Controls& c, bool show, bool single, bool singlePD, bool showReference) const;
  static void ShowLOFields(Controls& c, int count, bool showCount);
  static void LOLabels(Controls& c, bool range);
  void ShowLOChoice(Controls& c, bool show, bool pdFixed);
  void SetDefault(int id, double value) { Value(id).SetValue(value, 1); }

  std::array<ELDouble, kValueCount> values_;
  std::string pfdChipName_;
  unsigned pfdBits_ = 0;
};
