// PLLWizPrescalerPage: the wizard page of the external prescaler, from a library or as a custom ratio.
#pragma once

#include <memory>
#include <string>

#include "wizard/KeptLibraryPart.h"
#include "wizard/PLLWizPrescalerRules.h"
#include "wizard/WizardPage.h"

class ELDblEdit;
class PLLContext;
class PrescalerData;
class PrescalerLibManager;
class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

class PLLWizPrescalerPage : public WizardPage {
 public:
  static constexpr int kPageId = 305;

  PLLWizPrescalerPage(PLLContext& design, WizardState* state, QWidget* parent = nullptr);
  ~PLLWizPrescalerPage() override;

  PLLWizPrescalerRules& Rules() { return rules_; }
  QComboBox* LibraryList() const { return library_; }
  QComboBox* ModelList() const { return model_; }
  QLabel* Description() const { return description_; }
  QLabel* Plan() const { return plan_; }
  ELDblEdit* CustomEdit() const { return customEdit_; }
  ELDblEdit* DivNEdit() const { return divNEdit_; }
  QPushButton* DatasheetButton() const { return datasheet_; }
  QRadioButton* Radio(int controlId) const;
  // The arrow of spin 3384 (custom ratio) or 3585 ("Div N").
  QToolButton* Arrow(int spinId, bool up) const;

  void UpdateControls() override;
  int Validate() override;
  // A re-configured design keeps the prescaler library and model it came with unless the user chose here.
  void StoreToDesign() override;
  void OnInitDialog() override;
  bool DoDataExchange(bool save) override;

  // What the controls do, as the user would: the radios, the two lists, a guide's choice.
  void ChooseKind(int kind);
  void SelectLibrary(const QString& title);
  void SelectModel(const QString& name);
  void TakeGuideSelection(const std::string& library, const std::string& model);
  void RunSelectorGuide();
  void OpenDatasheet();

 private:
  void Spin(int spinId, bool up);
  void ReloadModels();
  void Refresh();

  PLLContext& design_;
  PLLWizPrescalerRules rules_;
  std::unique_ptr<PrescalerLibManager> libraries_;
  PrescalerData* libraryRecord_ = nullptr;
  PrescalerData* customRecord_ = nullptr;
  KeptLibraryPart<PrescalerData> kept_;
  bool modelLoaded_ = false;

  QButtonGroup* kind_ = nullptr;
  QComboBox* library_ = nullptr;
  QComboBox* model_ = nullptr;
  QPushButton* guide_ = nullptr;
  QPushButton* datasheet_ = nullptr;
  QLabel* description_ = nullptr;
  QLabel* plan_ = nullptr;
  QLabel* ratioLabel_ = nullptr;
  QLabel* noiseNote_ = nullptr;
  QLabel* divNLabel_ = nullptr;
  ELDblEdit* customEdit_ = nullptr;
  QWidget* customSpin_ = nullptr;
  ELDblEdit* divNEdit_ = nullptr;
  QWidget* divNSpin_ = nullptr;
};
