// PLLWizLoopFilterPage: the wizard page that chooses the loop-filter topology, and for an active one its op
// amp and supply rails.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dataflow/ELDouble.h"
#include "dataflow/YAUpdateSource.h"
#include "schematic/CYADoc.h"
#include "wizard/KeptLibraryPart.h"
#include "wizard/PLLWizLoopFilterRules.h"
#include "wizard/WizardPage.h"

class ELDblEdit;
class OpAmpData;
class OpAmpLibManager;
class PLLContext;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class YAViewer;

// The page binds its controls to PLLWizLoopFilterRules, which knows the
// topologies that suit the design; it previews the current topology's
// symbol from the first schematic library on a sheet of its own.
class PLLWizLoopFilterPage : public WizardPage, public YAUpdateSource {
 public:
  static constexpr int kPageId = 229;
  // Parameter identifiers of the two rails.
  static constexpr int kNegativeRailId = 1;
  static constexpr int kPositiveRailId = 2;
  // Op-amp kinds: the radio indices, and the op amp a chip brings.
  static constexpr int kIdeal = 0;
  static constexpr int kCustom = 1;
  static constexpr int kLibrary = 2;
  static constexpr int kChipPreset = 99;

  PLLWizLoopFilterPage(PLLContext& design, WizardState* state, QWidget* parent = nullptr);
  ~PLLWizLoopFilterPage() override;

  int Validate() override;
  void UpdateControls() override;
  // A re-configured design keeps the op-amp library and model it came with unless the user chose here.
  void StoreToDesign() override;
  int GetNextPageId() override { return rules_.GetNextPageId(); }
  bool DoDataExchange(bool save) override;
  void OnInitDialog() override;
  int CheckUpdate(int id) override;
  int Notify(int, int, int) override { return 0; }

  void BuildTopologyList();
  void ShowTopology();
  void EnableOpAmpControls(bool enable);
  void RefreshModelList();
  // "<< Prev" (-1) and "Next >>" (+1).
  void Step(int direction);
  void ActiveFiltersClicked();
  void ChooseKind(int kind);
  void SelectLibrary(const QString& title);
  void SelectModel(const QString& name);

  PLLWizLoopFilterRules& Rules() { return rules_; }
  const std::vector<std::string>& Topologies() const { return topologies_; }
  int Current() const { return current_; }
  CYADoc& Sheet() { return sheet_; }
  ELDouble& PositiveRail() { return positiveRail_; }
  ELDouble& NegativeRail() { return negativeRail_; }
  int KindIndex() const { return kindIndex_; }

 private:
  void EnableStepButtons();
  // No op amp of the chosen library is loaded: leaving with the library kind is refused.
  void ShowNotLoaded();

  PLLContext& design_;
  PLLWizLoopFilterRules rules_;
  int kindIndex_ = -1;
  int librariesFound_ = 0;
  std::unique_ptr<OpAmpLibManager> libraries_;
  OpAmpData* libraryRecord_ = nullptr;
  OpAmpData* customRecord_ = nullptr;
  KeptLibraryPart<OpAmpData> kept_;
  std::vector<std::string> topologies_;
  int current_ = -1;
  CYADoc sheet_;
  ELDouble positiveRail_;
  ELDouble negativeRail_;

  YAViewer* viewer_ = nullptr;
  QPushButton* prev_ = nullptr;
  QPushButton* next_ = nullptr;
  QLabel* description_ = nullptr;
  QCheckBox* includeActive_ = nullptr;
  QButtonGroup* kind_ = nullptr;
  QComboBox* library_ = nullptr;
  QComboBox* model_ = nullptr;
  ELDblEdit* negativeEdit_ = nullptr;
  ELDblEdit* positiveEdit_ = nullptr;
  QLabel* railsNote_ = nullptr;
};
