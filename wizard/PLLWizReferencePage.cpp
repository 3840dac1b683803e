// The reference page: library or custom reference, its frequency snapped to what the chip can divide down.
#include "wizard/PLLWizReferencePage.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

#include "controls/ELDblEdit.h"
#include "dataflow/YAShell.h"
#include "design/OscillatorData.h"
#include "design/PLLContext.h"
#include "library/LibraryHost.h"
#include "library/RefLibManager.h"
#include "platform/core/MessageSink.h"
#include "platform/gui/DialogUnits.h"
#include "wizard/DialogItems.h"
#include "wizard/PLLWizLocalOscRules.h"

namespace {

constexpr int kFromLibraryId = 3034;
constexpr int kCustomId = 3035;
constexpr int kLibraryId = 3032;
constexpr int kModelId = 3033;
constexpr int kModelInfoId = 3069;
constexpr int kRequirementId = 3227;
constexpr int kInstructionId = 3163;
constexpr int kCustomEditId = 3068;
constexpr int kCustomSpinId = 3381;
constexpr int kModelEditId = 3665;
constexpr int kModelSpinId = 3383;
constexpr int kModelLabelId = 3664;
constexpr int kAdviceId = 3382;
// "Error 103: Unable to locate Reference libraries." and its help topic.
constexpr int kNoLibrariesId = 1103;

// The digit word of both frequencies: automatic precision, 3 digits.
constexpr unsigned kDigits = 3;

bool Given(const ParamValue& p) { return !p.IsNotUsed() && !p.IsDefaulted(); }

void Tell(const std::string& text) { platform::ShowMessageBox(text); }

}  // namespace

PLLWizReferencePage::PLLWizReferencePage(PLLContext& design, WizardState* shared, QWidget* parent)
    : WizardPage(kPageId, shared, parent),
      design_(design),
      rules_(design),
      kept_(design.referenceLibraryFile, design.referenceModelName, design.referenceLibraryData) {
  setWindowTitle(QStringLiteral("PLL Reference Selection"));
  customFrequency_.Init("Frequency", this, kCustomFrequencyId, "Hz", 10e6,
                        ELDoubleFlags::OmitAllowed | ELDoubleFlags::EngMultipliers, 0);
  customFrequency_.SetDisplayFormat(1, kDigits, 0);
  modelFrequency_.Init("Frequency", this, kModelFrequencyId, "Hz", 10e6,
                       ELDoubleFlags::EngMultipliers | ELDoubleFlags::PrefixInUnits, 0);
  modelFrequency_.SetDisplayFormat(1, kDigits, 0);

  const platform::gui::DialogUnits du(font());
  auto* source = new QGroupBox(QStringLiteral("Reference Source"), this);
  Place(source, 7, 4, 303, 70);
  kind_ = new QButtonGroup(this);
  const char* kinds[] = {"From Library", "Custom"};
  for (int i = 0; i < 2; ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(kinds[i]), this);
    SetDialogItemId(radio, kFromLibraryId + i);
    Place(radio, 14, 16 + 14 * i, 70, 10);
    kind_->addButton(radio, i);
  }
  auto addLabel = [this](const char* text, int x, int y, int w) {
    auto* label = new QLabel(QString::fromLatin1(text), this);
    Place(label, x, y, w, 10);
    return label;
  };
  addLabel("Library", 90, 16, 30);
  library_ = new QComboBox(this);
  SetDialogItemId(library_, kLibraryId);
  Place(library_, 122, 14, 180, 12);
  addLabel("Model", 90, 32, 30);
  model_ = new QComboBox(this);
  SetDialogItemId(model_, kModelId);
  Place(model_, 122, 30, 180, 12);
  modelInfo_ = new QLabel(this);
  SetDialogItemId(modelInfo_, kModelInfoId);
  Place(modelInfo_, 90, 46, 212, 24);

  addLabel("Frequency", 14, 82, 40);
  customEdit_ = new ELDblEdit(this);
  SetDialogItemId(customEdit_, kCustomEditId);
  Place(customEdit_, 56, 80, 70, 12);
  customSpin_ = AddSpinArrows(kCustomSpinId, 127, 80, [this](bool up) { Spin(kCustomSpinId, up); });
  modelLabel_ = addLabel("Frequency", 150, 82, 40);
  SetDialogItemId(modelLabel_, kModelLabelId);
  modelEdit_ = new ELDblEdit(this);
  SetDialogItemId(modelEdit_, kModelEditId);
  Place(modelEdit_, 192, 80, 70, 12);
  modelSpin_ = AddSpinArrows(kModelSpinId, 263, 80, [this](bool up) { Spin(kModelSpinId, up); });
  modelSpin_->hide();

  requirement_ = new QLabel(this);
  SetDialogItemId(requirement_, kRequirementId);
  requirement_->setAlignment(Qt::AlignCenter);
  Place(requirement_, 7, 98, 303, 34);
  instruction_ = new QLabel(this);
  SetDialogItemId(instruction_, kInstructionId);
  instruction_->setAlignment(Qt::AlignCenter);
  instruction_->setWordWrap(true);
  Place(instruction_, 7, 134, 303, 32);

  auto* setup = new QGroupBox(QStringLiteral("Setup"), this);
  Place(setup, 7, 168, 303, 24);
  advice_ = new QLabel(QStringLiteral("Use reference doubler and set R = 6"), this);
  SetDialogItemId(advice_, kAdviceId);
  Place(advice_, 14, 178, 290, 12);
  setMinimumSize(du.Size(317, 196));

  customFrequency_.AttachView(customEdit_);
  modelFrequency_.AttachView(modelEdit_);

  connect(kind_, &QButtonGroup::idClicked, this, [this](int id) { ChooseKind(id); });
  connect(library_, &QComboBox::activated, this, [this](int) { SelectLibrary(library_->currentText()); });
  connect(model_, &QComboBox::activated, this, [this](int) { SelectModel(model_->currentText()); });
  kept_.Watch(library_, model_);
}

PLLWizReferencePage::~PLLWizReferencePage() {
  // The edit boxes are views of the two frequencies and must go before them.
  delete customEdit_;
  delete modelEdit_;
}

QToolButton* PLLWizReferencePage::Arrow(int spinId, bool up) const {
  QWidget* box = spinId == kCustomSpinId ? customSpin_ : modelSpin_;
  return SpinArrow(box, up);
}

void PLLWizReferencePage::OnInitDialog() {
  libraries_ = std::make_unique<RefLibManager>();
  WizardPage::OnInitDialog();
}

bool PLLWizReferencePage::DoDataExchange(bool save) {
  if (!save) {
    kindIndex_ = design_.referenceKind;
    referenceApplies_ = rules_.ReferenceApplies() ? 1 : 0;
    translationLoop_ = design_.IsTranslationLoop() ? 1 : 0;
    specialChip_ = design_.GetCustomContext() ? 1 : 0;
    if (QAbstractButton* b = kind_->button(kindIndex_ == 1 ? 1 : 0)) b->setChecked(true);
    return true;
  }
  kindIndex_ = kind_->checkedId();
  const int kind = kindIndex_ != 1 && librariesFound_ ? 0 : 1;
  // A model that did not load is refused before anything is written, so the design keeps its reference.
  if (kind == 0 && libraryRecord_ && libraryRecord_->Frequency.value < 0) {
    Tell("Invalid Reference selection");
    return false;
  }
  design_.referenceModelName = model_->currentText().toStdString();
  design_.referenceKind = kind;
  if (referenceApplies_) {
    design_.referenceFrequency = CurrentFrequency();
    design_.SetReferenceDoubler(rules_.UsesDoubler() ? 1 : 0);
  }
  return true;
}

double PLLWizReferencePage::CurrentFrequency() const {
  if (kindIndex_ == 1) return customFrequency_.Value();
  if (rangeModel_) return modelFrequency_.Value();
  return libraryRecord_ ? libraryRecord_->Frequency.value : customFrequency_.Value();
}

void PLLWizReferencePage::UpdateControls() {
  const int situation = (IsMovingForward() ? 1 : 0) + (design_.IsReconfiguring() ? 0 : 2) +
                        (design_.IsChipPreselected() ? 4 : 0);
  double proposed = rules_.ProposedFrequency(situation);
  // Without a proposal the design's own reference stays; snapping 0 would give the smallest ratio.
  if (!(proposed > 0)) proposed = design_.referenceFrequency;
  rules_.ReadDesign();
  ShowRequirement();
  kept_.Enter(design_.IsReconfiguring() != 0, design_.referenceKind == 0);
  libraryRecord_ = design_.GetOrCreateLibraryReferenceData();
  customRecord_ = design_.GetOrCreateCustomReferenceData();
  if (referenceApplies_) {
    const double f = rules_.NearestValidReference(proposed, 0);
    customFrequency_.SetValue(f, 1);
    modelFrequency_.SetValue(f, 1);
    Refresh();
  }
  FrequencyEditing();
  if (libraries_) {
    const int found = FillComboWithFiles(libraries_->GetFolder(), library_, "*.lib");
    if (found > 0) {
      librariesFound_ = 1;
      int at = library_->findText(QString::fromStdString(design_.referenceLibraryFile));
      library_->setCurrentIndex(at < 0 ? 0 : at);
      design_.referenceLibraryFile = library_->currentText().toStdString();
      RefreshModelList();
    } else {
      platform::ShowMessageBox("Error 103: Unable to locate Reference libraries.",
                               platform::MessageButtons::Ok, kNoLibrariesId + kMessageHelpOffset);
      librariesFound_ = 0;
      kindIndex_ = 1;
    }
  }
  ChooseKind(kindIndex_ == 1 ? 1 : 0);
  ShowAdvice();
}

void PLLWizReferencePage::Refresh() {
  if (kind_->checkedId() >= 0) kindIndex_ = kind_->checkedId();
  if (referenceApplies_) ShowAdvice();
}

void PLLWizReferencePage::FrequencyEditing() {
  if (referenceApplies_) {
    customFrequency_.SetUnused(0, 1, 0);
    customSpin_->show();
    const bool editable = !design_.IsReferenceFixed();
    customFrequency_.SetEditable(editable ? 1 : 0);
    customEdit_->setReadOnly(!editable);
  } else {
    customFrequency_.SetEditable(0);
    customFrequency_.SetUnused(1, 1, 0);
    customEdit_->setReadOnly(true);
    customSpin_->hide();
  }
}

void PLLWizReferencePage::StoreToDesign() { kept_.PutBack(design_.referenceKind == 0); }

void PLLWizReferencePage::ChooseKind(int kind) {
  if (kind == 0 && !librariesFound_) kind = 1;
  if (QAbstractButton* b = kind_->button(kind)) b->setChecked(true);
  kindIndex_ = kind;
  const bool custom = kind == 1;
  library_->setEnabled(!custom);
  model_->setEnabled(!custom);
  customEdit_->setEnabled(custom);
  customSpin_->setEnabled(custom);
  modelSpin_->hide();
  if (custom) {
    modelEdit_->hide();
    modelLabel_->hide();
  } else {
    ShowModelFrequency(rangeModel_ != 0);
  }
  FrequencyEditing();
  Refresh();
}

void PLLWizReferencePage::ShowModelFrequency(bool show) {
  modelEdit_->setVisible(show);
  modelLabel_->setVisible(show);
}

void PLLWizReferencePage::SelectLibrary(const QString& title) {
  if (title.toStdString() == design_.referenceLibraryFile) return;
  design_.referenceLibraryFile = title.toStdString();
  RefreshModelList();
}

void PLLWizReferencePage::RefreshModelList() {
  if (design_.referenceLibraryFile.empty() || !libraries_) return;
  if (ShowLibraryModels(model_, *libraries_, design_.referenceLibraryFile, design_.referenceModelName)) {
    SelectModel(model_->currentText());
  } else {
    ShowNotLoaded();
    Refresh();
  }
}

void PLLWizReferencePage::SelectModel(const QString& name) {
  design_.referenceModelName = name.toStdString();
  if (!libraryRecord_) libraryRecord_ = design_.GetOrCreateLibraryReferenceData();
  rangeModel_ = 0;
  const bool loaded = libraries_ && libraries_->Open(design_.referenceLibraryFile, -1, -1) == 1 &&
                      libraries_->LoadModel(design_.referenceModelName, *libraryRecord_, 0);
  if (loaded) {
    rangeModel_ = Given(libraryRecord_->Fmin) && Given(libraryRecord_->Fmax) ? 1 : 0;
    modelInfo_->setText(
        QString::fromStdString(PLLWizLocalOscRules::ModelInfo(design_.referenceModelName, *libraryRecord_)));
    ShowModelFrequency(rangeModel_ && kindIndex_ != 1);
  } else {
    ShowNotLoaded();
  }
  Refresh();
}

void PLLWizReferencePage::ShowNotLoaded() {
  if (!libraryRecord_) libraryRecord_ = design_.GetOrCreateLibraryReferenceData();
  rangeModel_ = 0;
  libraryRecord_->Frequency.value = -1e6;
  model_->setCurrentIndex(-1);
  modelInfo_->clear();
  ShowModelFrequency(false);
}

int PLLWizReferencePage::CheckUpdate(int id) {
  if (id != kCustomFrequencyId && id != kModelFrequencyId) return 0;
  ELDouble& p = id == kCustomFrequencyId ? customFrequency_ : modelFrequency_;
  double stored = 0;
  if (const char* refusal = rules_.CheckFrequency(p.Value(), &stored)) {
    Tell(refusal);
    return 0;
  }
  p.SetRawValue(stored);
  Refresh();
  return 1;
}

void PLLWizReferencePage::Spin(int spinId, bool up) {
  ELDouble& p = spinId == kCustomSpinId ? customFrequency_ : modelFrequency_;
  p.SetValue(rules_.NearestValidReference(p.Value(), up ? +1 : -1), 1);
  Refresh();
}

void PLLWizReferencePage::ShowAdvice() {
  const PLLWizReferenceRules::Advice advice = rules_.MakeAdvice(CurrentFrequency());
  if (referenceApplies_ && !translationLoop_ && !specialChip_) {
    adviceColour_ = advice.colour;
    forwardEnabled_ = advice.forwardEnabled;
    EnableForward(forwardEnabled_);
  }
  advice_->setText(QString::fromStdString(advice.text));
  QPalette palette = advice_->palette();
  palette.setColor(QPalette::WindowText, adviceColour_ == PLLWizReferenceRules::kRed ? Qt::red : Qt::black);
  advice_->setPalette(palette);
}

void PLLWizReferencePage::ShowRequirement() {
  instruction_->setText(QString::fromStdString(rules_.Instruction()));
  requirement_->setText(QString::fromStdString(rules_.Requirement()));
}

int PLLWizReferencePage::GetWizardButtons() {
  int buttons = WizardPage::GetWizardButtons();
  if (!forwardEnabled_) {
    buttons &= ~kNext;
    if (buttons & kFinish) buttons = (buttons & ~kFinish) | kDisabledFinish;
  }
  return buttons;
}

int PLLWizReferencePage::Validate() {
  if (design_.tutorialDataLoaded && !design_.CheckTutorialReference()) {
    Tell("Modified data invalid.  Tutorial data reposted.");
    UpdateControls();
    return 0;
  }
  const std::string limit = rules_.CheckChipLimits(CurrentFrequency());
  if (!limit.empty()) {
    Tell(limit);
    return 0;
  }
  return 1;
}
