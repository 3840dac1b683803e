// The local oscillator page: a library model or a custom LO, and the LO frequencies the loop needs.
#include "wizard/PLLWizLocalOscPage.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "dataflow/YAShell.h"
#include "design/OscillatorData.h"
#include "design/PLLContext.h"
#include "library/RefLibManager.h"
#include "platform/core/MessageSink.h"
#include "platform/gui/DialogUnits.h"
#include "wizard/DialogItems.h"
#include "wizard/PLLWizLocalOscRules.h"

namespace {

// Lets the user take the local oscillator from a library model or declare it custom, and keeps the
// design's LO fields in step. OnInitDialog creates the library manager, DoDataExchange(false)
// reads the kind from the design, and UpdateControls fills the lists. A choice of library runs
// from SelectLibrary through RefreshModelList to SelectModel, which loads the model into
// libraryRecord_. A failed load ends in ShowNotLoaded, whose negative frequency makes
// DoDataExchange(true) refuse to leave. Library and model names enter the design as soon as they
// are picked, the kind only on saving.
constexpr int kFromLibraryId = 3034;
constexpr int kLibraryId = 3032;
constexpr int kModelId = 3033;
constexpr int kModelInfoId = 3069;
constexpr int kRequirementId = 3667;
constexpr int kInstructionId = 3163;
// "Error 103: Unable to locate Reference libraries." and its help topic.
constexpr int kNoLibrariesId = 1103;

}  // namespace

PLLWizLocalOscPage::PLLWizLocalOscPage(PLLContext& design, WizardState* shared, QWidget* parent)
    : WizardPage(kPageId, shared, parent),
      design_(design),
      kept_(design.loLibraryFile, design.loModelName, design.loLibraryData) {
  setWindowTitle(QStringLiteral("Local Oscillator Selection"));
  const platform::gui::DialogUnits du(font());
  auto* source = new QGroupBox(QStringLiteral("LO Source"), this);
  Place(source, 7, 4, 303, 70);
  kind_ = new QButtonGroup(this);
  const char* kinds[] = {"From Library", "Custom"};
  for (int i = 0; i < 2; ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(kinds[i]), this);
    // The index gives both the dialog item id, 3034 or 3035, and the button id, which is used
    // directly as kindIndex_: 0 for library, 1 for custom.
    SetDialogItemId(radio, kFromLibraryId + i);
    Place(radio, 14, 16 + 14 * i, 70, 10);
    kind_->addButton(radio, i);
  }
  auto addLabel = [this](const char* text, int x, int y, int w, int h) {
    auto* label = new QLabel(QString::fromLatin1(text), this);
    Place(label, x, y, w, h);
    return label;
  };
  addLabel("Library", 90, 16, 30, 10);
  library_ = new QComboBox(this);
  SetDialogItemId(library_, kLibraryId);
  Place(library_, 122, 14, 180, 12);
  addLabel("Model", 90, 32, 30, 10);
  model_ = new QComboBox(this);
  SetDialogItemId(model_, kModelId);
  Place(model_, 122, 30, 180, 12);
  modelInfo_ = addLabel("", 90, 46, 212, 24);
  SetDialogItemId(modelInfo_, kModelInfoId);

  requirement_ = addLabel("", 7, 82, 303, 34);
  SetDialogItemId(requirement_, kRequirementId);
  requirement_->setAlignment(Qt::AlignCenter);
  QLabel* instruction =
      addLabel("Choose a library model, or a custom LO whose phase noise you enter after the wizard.", 7, 120,
               303, 24);
  SetDialogItemId(instruction, kInstructionId);
  instruction->setAlignment(Qt::AlignCenter);
  instruction->setWordWrap(true);
  setMinimumSize(du.Size(317, 150));

  connect(kind_, &QButtonGroup::idClicked, this, [this](int id) { ChooseKind(id); });
  // activated reports the user's choices only. Code that sets a combo's index must therefore call
  // the select or refresh method itself, as UpdateControls does.
  connect(library_, &QComboBox::activated, this, [this](int) { SelectLibrary(library_->currentText()); });
  connect(model_, &QComboBox::activated, this, [this](int) { SelectModel(model_->currentText()); });
  // Needs both combo boxes, so it follows their creation.
  kept_.Watch(library_, model_);
}

// Defined here because unique_ptr can delete RefLibManager only where that type is complete.
PLLWizLocalOscPage::~PLLWizLocalOscPage() = default;

void PLLWizLocalOscPage::OnInitDialog() {
  // Until this has run libraries_ is null, and UpdateControls then counts no libraries and falls
  // back to a custom LO.
  libraries_ = std::make_unique<RefLibManager>();
  WizardPage::OnInitDialog();
}

bool PLLWizLocalOscPage::DoDataExchange(bool save) {
  if (!save) {
    // The requirement is shown by UpdateControls, which every activation runs after this.
    kindIndex_ = design_.loKind == 1 ? 1 : 0;
    if (QAbstractButton* b = kind_->button(kindIndex_)) b->setChecked(true);
    return true;
  }
  // checkedId is -1 when no button is checked; the kind already held then stays.
  if (kind_->checkedId() >= 0) kindIndex_ = kind_->checkedId();
  // A model that did not load is refused before anything is written, as the reference page refuses.
  if (const char* refusal = PLLWizLocalOscRules::CheckLeave(kindIndex_, librariesFound_, libraryRecord_)) {
    platform::ShowMessageBox(refusal);
    return false;
  }
  // The library kind is stored only if libraries were found. Otherwise the LO becomes custom and
  // the stored model name is left alone.
  if (kindIndex_ != 1 && librariesFound_) {
    design_.loKind = 0;
    design_.loModelName = model_->currentText().toStdString();
  } else {
    design_.loKind = 1;
  }
  return true;
}

void PLLWizLocalOscPage::UpdateControls() {
  requirement_->setText(QString::fromStdString(PLLWizLocalOscRules::RequirementText(design_)));
  // Comes before the code below, which overwrites the design's library file and model name.
  kept_.Enter(design_.IsReconfiguring() != 0, design_.loKind == 0);
  libraryRecord_ = design_.GetOrCreateLibraryLOData();
  customRecord_ = design_.GetOrCreateCustomLOData();
  const int found = libraries_ ? FillComboWithFiles(libraries_->GetFolder(), library_, "*.lib") : 0;
  if (found > 0) {
    librariesFound_ = 1;
    // findText gives -1 if the design's library is no longer in the folder. The first library is
    // then shown, and its name is written to the design so that the model list is read from the
    // library on display.
    const int at = library_->findText(QString::fromStdString(design_.loLibraryFile));
    library_->setCurrentIndex(at < 0 ? 0 : at);
    design_.loLibraryFile = library_->currentText().toStdString();
    RefreshModelList();
    // Must follow the setting of librariesFound_, which decides whether the lists are enabled.
    ChooseKind(kindIndex_ == 1 ? 1 : 0);
  } else {
    platform::ShowMessageBox("Error 103: Unable to locate Reference libraries.", platform::MessageButtons::Ok,
                             kNoLibrariesId + kMessageHelpOffset);
    librariesFound_ = 0;
    ChooseKind(1);
  }
}

void PLLWizLocalOscPage::StoreToDesign() { kept_.PutBack(design_.loKind == 0); }

// Any value other than 1 counts as the library kind. Checking the button from code does not emit
// idClicked, so this does not call itself again.
void PLLWizLocalOscPage::ChooseKind(int kind) {
  kindIndex_ = kind == 1 ? 1 : 0;
  if (QAbstractButton* b = kind_->button(kindIndex_)) b->setChecked(true);
  const bool enable = kindIndex_ == 0 && librariesFound_;
  library_->setEnabled(enable);
  model_->setEnabled(enable);
}

void PLLWizLocalOscPage::SelectLibrary(const QString& title) {
  // Picking the library already in use changes nothing and keeps the loaded model.
  if (title.toStdString() == design_.loLibraryFile) return;
  design_.loLibraryFile = title.toStdString();
  RefreshModelList();
}

// Selects the shown model explicitly, since filling the combo from code does not emit activated
// and the record would keep the previous library's data.
void PLLWizLocalOscPage::RefreshModelList() {
  if (design_.loLibraryFile.empty() || !libraries_) return;
  if (ShowLibraryModels(model_, *libraries_, design_.loLibraryFile, design_.loModelName))
    SelectModel(model_->currentText());
  else
    ShowNotLoaded();
}

void PLLWizLocalOscPage::SelectModel(const QString& name) {
  design_.loModelName = name.toStdString();
  if (!libraryRecord_) libraryRecord_ = design_.GetOrCreateLibraryLOData();
  // The order matters: the manager must exist and the file must open before LoadModel reads the
  // model into the record.
  const bool loaded = libraries_ && libraries_->Open(design_.loLibraryFile, -1, -1) == 1 &&
                      libraries_->LoadModel(design_.loModelName, *libraryRecord_, 0);
  if (loaded) {
    modelInfo_->setText(
        QString::fromStdString(PLLWizLocalOscRules::ModelInfo(design_.loModelName, *libraryRecord_)));
  } else {
    ShowNotLoaded();
  }
}

void PLLWizLocalOscPage::ShowNotLoaded() {
  if (!libraryRecord_) libraryRecord_ = design_.GetOrCreateLibraryLOData();
  // Any negative frequency marks the record as not loaded; CheckLeave tests for exactly this.
  libraryRecord_->Frequency.value = -1e6;
  model_->setCurrentIndex(-1);
  modelInfo_->clear();
}

int PLLWizLocalOscPage::Validate() {
  // Only a design with tutorial data is checked. On failure the page is filled again from the
  // design, and 0 reports the refusal.
  if (design_.tutorialDataLoaded && !design_.CheckTutorialReference()) {
    platform::ShowMessageBox("Modified data invalid.  Tutorial data reposted.");
    UpdateControls();
    return 0;
  }
  return 1;
}
