// PLLWizLocalOscPage: the wizard page that chooses the local oscillator of a translation-loop design.
#pragma once

#include <memory>
#include <string>

#include "wizard/KeptLibraryPart.h"
#include "wizard/WizardPage.h"

class OscillatorData;
class PLLContext;
class QButtonGroup;
class QComboBox;
class QLabel;
class RefLibManager;

// A model of a reference-oscillator library, or a custom source whose phase
// noise is entered later; the page shows the LO frequencies the translation
// loop needs (PLLWizLocalOscRules) and writes the LO kind, library and model
// into the design when it is left by Next or Finish.
class PLLWizLocalOscPage : public WizardPage {
 public:
  static constexpr int kPageId = 224;

  PLLWizLocalOscPage(PLLContext& design, WizardState* state, QWidget* parent = nullptr);
  ~PLLWizLocalOscPage() override;

  int Validate() override;
  void UpdateControls() override;
  bool DoDataExchange(bool save) override;
  void OnInitDialog() override;
  // A re-configured design keeps the LO library and model it came with unless the user chose here.
  void StoreToDesign() override;

  void ChooseKind(int kind);
  void SelectLibrary(const QString& title);
  void SelectModel(const QString& name);
  int KindIndex() const { return kindIndex_; }
  int LibrariesFound() const { return librariesFound_; }

 private:
  void RefreshModelList();
  // No model of the chosen library is loaded: leaving with it is refused.
  void ShowNotLoaded();

  PLLContext& design_;
  int kindIndex_ = -1;
  int librariesFound_ = 0;
  std::unique_ptr<RefLibManager> libraries_;
  OscillatorData* libraryRecord_ = nullptr;
  OscillatorData* customRecord_ = nullptr;
  KeptLibraryPart<OscillatorData> kept_;

  QButtonGroup* kind_ = nullptr;
  QComboBox* library_ = nullptr;
  QComboBox* model_ = nullptr;
  QLabel* modelInfo_ = nullptr;
  QLabel* requirement_ = nullptr;
};
