// PLLWizVCOPage: the wizard page that chooses the VCO: a model of a VCO library or a custom VCO by its Kv.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dataflow/ELDouble.h"
#include "dataflow/YAUpdateSource.h"
#include "wizard/KeptLibraryPart.h"
#include "wizard/PLLWizVCORules.h"
#include "wizard/WizardPage.h"

class ELDblEdit;
class PLLContext;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class VCOContext;
class VCOLibManager;
class VCOSelectorGuide;

// The page binds its controls to PLLWizVCORules, which knows the Kv it
// proposes, the models that serve the design and the coverage report. Only
// the library and model names reach the design while the page is shown; the
// rest is written when it is left by Next or Finish.
class PLLWizVCOPage : public WizardPage, public YAUpdateSource {
 public:
  static constexpr int kPageId = 227;
  static constexpr int kKvId = 1;

  PLLWizVCOPage(PLLContext& design, WizardState* state, QWidget* parent = nullptr);
  ~PLLWizVCOPage() override;

  int Validate() override;
  void UpdateControls() override;
  void StoreToDesign() override;
  bool DoDataExchange(bool save) override;
  void OnInitDialog() override;
  int CheckUpdate(int id) override;
  int Notify(int, int, int) override { return 0; }

  // The number of library files found.
  int FillLibraryList();
  void RefreshModelList();
  void ShowCoverageReport();
  // True when both the library title and the model name were found in the lists.
  bool SelectFromGuide(const std::string& libraryTitle, const std::string& modelName);

  void ChooseKind(int kind);
  void SelectLibrary(const QString& title);
  void SelectModel(const QString& name);
  // "Search VCO Libraries": the guide runs through `runGuide`, true on OK.
  void SearchLibraries();
  void ViewOnlineData();

  // How the selector guide is shown; the default runs its dialog modally.
  std::function<bool(VCOSelectorGuide&)> runGuide;

  PLLWizVCORules& Rules() { return rules_; }
  ELDouble& Kv() { return kv_; }
  int KindIndex() const { return kindIndex_; }
  const std::vector<PLLWizVCORules::LibAlias>& Libraries() const { return libraries_; }
  VCOContext* LibraryRecord() const { return libraryRecord_; }

 private:
  // The list entry of a title, the first when none has it; null for an empty list.
  const PLLWizVCORules::LibAlias* FindEntry(const std::string& title) const;
  bool OpenLibrary();

  PLLContext& design_;
  PLLWizVCORules rules_;
  int kindIndex_ = -1;
  int searchType_ = 0;
  int checkTuning_ = 1;
  int librariesFound_ = 0;
  int integratedVCO_ = 0;
  std::unique_ptr<VCOLibManager> manager_;
  VCOContext* libraryRecord_ = nullptr;
  VCOContext* customRecord_ = nullptr;
  KeptLibraryPart<VCOContext> kept_;
  std::vector<PLLWizVCORules::LibAlias> libraries_;
  ELDouble kv_;

  QButtonGroup* kind_ = nullptr;
  QButtonGroup* searchKind_ = nullptr;
  QComboBox* library_ = nullptr;
  QComboBox* model_ = nullptr;
  QCheckBox* checkTuningBox_ = nullptr;
  QPushButton* search_ = nullptr;
  QPushButton* online_ = nullptr;
  QLabel* report_ = nullptr;
  QLabel* instruction_ = nullptr;
  ELDblEdit* kvEdit_ = nullptr;
};
