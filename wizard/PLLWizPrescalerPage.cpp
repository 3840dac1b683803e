// Layout of the prescaler page in dialog units: library and model lists, the two ratios and the frequency
// plan.
#include "wizard/PLLWizPrescalerPage.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "controls/ELDblEdit.h"
#include "dataflow/YAShell.h"
#include "design/PLLContext.h"
#include "design/PrescalerData.h"
#include "library/PrescalerLibManager.h"
#include "library/PrescalerSelectorGuide.h"
#include "platform/core/MessageSink.h"
#include "platform/core/WebLink.h"
#include "platform/gui/DialogUnits.h"
#include "platform/gui/SelectorGuideDialog.h"
#include "wizard/DialogItems.h"

namespace {

// Lays out the prescaler page and keeps its lists, ratio edits and frequency plan in step with the
// design. OnInitDialog creates the library manager, which UpdateControls needs to fill the library
// list. From there a library choice runs through ReloadModels to SelectModel, which loads the
// record, hands its ratio to the rules and ends in Refresh. modelLoaded_ tells whether that record
// stands for the model shown, and both Refresh and Validate depend on it. Leaving the page stores
// the ratio through the rules, and kept_ then settles which library part the design holds.
constexpr int kFromLibraryId = 3358;
constexpr int kCustomId = 3359;
constexpr int kCustomSpinId = 3384;
constexpr int kDivNSpinId = 3585;
// The string-table number of the missing-libraries message.
constexpr int kNoLibrariesMessage = 1105;

}  // namespace

PLLWizPrescalerPage::PLLWizPrescalerPage(PLLContext& design, WizardState* shared, QWidget* parent)
    : WizardPage(kPageId, shared, parent),
      design_(design),
      rules_(design),
      kept_(design.prescalerLibraryFile, design.prescalerModelName, design.prescalerLibraryData) {
  setWindowTitle(QStringLiteral("PLL Prescaler Selection"));
  auto* instruction = new QLabel(
      QStringLiteral(
          "To use a prescaler choose \"custom\" and enter the division ratio,  or select a library "
          "model."),
      this);
  instruction->setWordWrap(true);
  Place(instruction, 7, 4, 303, 18);
  auto* source = new QGroupBox(QStringLiteral("Prescaler"), this);
  Place(source, 7, 24, 303, 96);
  kind_ = new QButtonGroup(this);
  // The index serves as button id, as prescalerKind and as offset from the first control id: for i
  // = 1 the radio gets 3358 + 1 = 3359, which is kCustomId, and sits at y = 36 + 14 = 50.
  const char* kinds[] = {"From Library", "Custom"};
  for (int i = 0; i < 2; ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(kinds[i]), this);
    SetDialogItemId(radio, kFromLibraryId + i);
    Place(radio, 14, 36 + 14 * i, 70, 10);
    kind_->addButton(radio, i);
  }
  // An id of 0 leaves the label without a dialog item id, for text that is not looked up later.
  auto addLabel = [this](int id, const char* text, int x, int y, int w) {
    auto* label = new QLabel(QString::fromLatin1(text), this);
    if (id) SetDialogItemId(label, id);
    Place(label, x, y, w, 10);
    return label;
  };
  addLabel(0, "Prescaler Library", 90, 36, 64);
  library_ = new QComboBox(this);
  SetDialogItemId(library_, 3356);
  Place(library_, 156, 34, 148, 12);
  addLabel(0, "Prescaler Model", 90, 52, 64);
  model_ = new QComboBox(this);
  SetDialogItemId(model_, 3357);
  Place(model_, 156, 50, 148, 12);
  description_ = new QLabel(this);
  SetDialogItemId(description_, 3360);
  description_->setWordWrap(true);
  description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Place(description_, 14, 66, 230, 50);
  guide_ = new QPushButton(QStringLiteral("Selector Guide"), this);
  SetDialogItemId(guide_, 3373);
  Place(guide_, 246, 66, 60, 14);
  datasheet_ = new QPushButton(QStringLiteral("Online Datasheet"), this);
  SetDialogItemId(datasheet_, 3374);
  Place(datasheet_, 246, 84, 60, 14);

  ratioLabel_ = addLabel(3385, "Division Ratio", 14, 128, 56);
  customEdit_ = new ELDblEdit(this);
  SetDialogItemId(customEdit_, 3355);
  Place(customEdit_, 72, 126, 40, 12);
  customSpin_ = AddSpinArrows(kCustomSpinId, 113, 126, [this](bool up) { Spin(kCustomSpinId, up); });
  noiseNote_ = addLabel(3386, " Phase noise details can be entered later.", 126, 128, 150);
  // In the custom ratio's place: only one of the two shows at a time.
  divNLabel_ = addLabel(0, "Div N", 14, 128, 56);
  divNEdit_ = new ELDblEdit(this);
  SetDialogItemId(divNEdit_, 3583);
  Place(divNEdit_, 72, 126, 40, 12);
  divNSpin_ = AddSpinArrows(kDivNSpinId, 113, 126, [this](bool up) { Spin(kDivNSpinId, up); });
  plan_ = new QLabel(this);
  SetDialogItemId(plan_, 3375);
  plan_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Place(plan_, 7, 146, 303, 28);
  // The size follows from the plan label: it ends at x = 7 + 303 = 310 and y = 146 + 28 = 174,
  // which leaves 7 units on the right and 4 below.
  const platform::gui::DialogUnits du(font());
  setMinimumSize(du.Size(317, 178));

  // Set after the controls exist, because Refresh writes to several of them.
  rules_.onChange = [this] { Refresh(); };
  // idClicked and activated fire on user actions, not on setChecked or setCurrentIndex. Code that
  // changes a radio or list must therefore call ChooseKind, SelectLibrary or SelectModel itself,
  // and ChooseKind can check a radio without calling itself again.
  connect(kind_, &QButtonGroup::idClicked, this, [this](int id) { ChooseKind(id); });
  connect(library_, &QComboBox::activated, this, [this](int) { SelectLibrary(library_->currentText()); });
  connect(model_, &QComboBox::activated, this, [this](int) { SelectModel(model_->currentText()); });
  kept_.Watch(library_, model_);
  connect(guide_, &QPushButton::clicked, this, [this] { RunSelectorGuide(); });
  connect(datasheet_, &QPushButton::clicked, this, [this] { OpenDatasheet(); });
}

// Members are destroyed before the QWidget base deletes its children, so without these deletes the
// edits would outlive the ratios in rules_. Deleting a child also removes it from its parent, so
// Qt does not delete it twice.
PLLWizPrescalerPage::~PLLWizPrescalerPage() {
  // The edit boxes are views of the two ratios and must go before them.
  delete customEdit_;
  delete divNEdit_;
}

QToolButton* PLLWizPrescalerPage::Arrow(int spinId, bool up) const {
  QWidget* box = spinId == kCustomSpinId ? customSpin_ : divNSpin_;
  return SpinArrow(box, up);
}

// The cast is unchecked, so the id must belong to one of the two radios.
QRadioButton* PLLWizPrescalerPage::Radio(int controlId) const {
  return static_cast<QRadioButton*>(GetDialogItem(const_cast<PLLWizPrescalerPage*>(this), controlId));
}

void PLLWizPrescalerPage::Spin(int spinId, bool up) {
  // At exactly 2 a down press does nothing, while an up press still steps.
  if (spinId == kCustomSpinId) {
    // The custom ratio never steps below 2.
    if (up || rules_.CustomRatio().Value() > 2) rules_.CustomRatio().Step(up ? 1 : 0);
    return;
  }
  rules_.DivN().Step(up ? 1 : 0);
}

// Views and library manager are ready before the base class runs its own step, so whatever that
// step calls can use them.
void PLLWizPrescalerPage::OnInitDialog() {
  rules_.CustomRatio().AttachView(customEdit_);
  rules_.DivN().AttachView(divNEdit_);
  libraries_ = std::make_unique<PrescalerLibManager>();
  libraries_->SetReopenOnLoad(0);
  WizardPage::OnInitDialog();
}

// Loading treats a nonzero kind as custom and puts the design's ratio into the edit of that kind.
// Saving copies just the radio into the rules, not into the design; checkedId is -1 when no radio
// is checked, and the kind then stays as it was.
bool PLLWizPrescalerPage::DoDataExchange(bool save) {
  if (!save) {
    rules_.prescalerKind = design_.prescalerKind == 0 ? 0 : 1;
    if (QAbstractButton* b = kind_->button(rules_.prescalerKind)) b->setChecked(true);
    ELDouble& ratio = rules_.prescalerKind == 1 ? rules_.CustomRatio() : rules_.DivN();
    ratio.SetValue(design_.prescalerRatio, 1);
    return true;
  }
  if (kind_->checkedId() >= 0) rules_.prescalerKind = kind_->checkedId();
  return true;
}

void PLLWizPrescalerPage::UpdateControls() {
  DoDataExchange(false);
  // Must precede the list filling, which overwrites the library and model names in the design.
  kept_.Enter(design_.IsReconfiguring() != 0, design_.prescalerKind == 0);
  libraryRecord_ = design_.GetOrCreateLibraryPrescalerData();
  customRecord_ = design_.GetOrCreateCustomPrescalerData();
  // A ratio of 0 or 1 becomes 2. DoDataExchange has already shown the old value, so the custom
  // branch below sets the ratio again.
  if (design_.prescalerRatio < 2) design_.prescalerRatio = 2;
  const int kind = rules_.prescalerKind;
  const int found = libraries_ ? FillComboWithFiles(libraries_->GetFolder(), library_, "*.lib") : 0;
  if (found > 0) {
    rules_.librariesFound = 1;
    // findText gives -1 for a library that is not in the folder; the first one is then shown, and
    // the design takes its name so that both agree.
    const int at = library_->findText(QString::fromStdString(design_.prescalerLibraryFile));
    library_->setCurrentIndex(at < 0 ? 0 : at);
    design_.prescalerLibraryFile = library_->currentText().toStdString();
    ReloadModels();
  } else {
    platform::MessageBox box;
    box.text = "Error 105: Unable to locate Prescaler libraries.";
    box.helpId = kNoLibrariesMessage + kMessageHelpOffset;
    platform::ShowMessageBox(box);
    rules_.librariesFound = 0;
  }
  // Without libraries a design that asked for a library prescaler also ends up as custom.
  if (kind == 1 || !rules_.librariesFound) {
    ChooseKind(1);
    rules_.CustomRatio().SetValue(design_.prescalerRatio, 1);
  } else {
    ChooseKind(0);
    // ChooseKind(0) has already loaded the model and passed its ratio with false. This call
    // repeats that with true when the design is re-configured or the user did not arrive by moving
    // forward.
    if (modelLoaded_) rules_.TakeModelRatio(*libraryRecord_, design_.IsReconfiguring() || !IsMovingForward());
  }
  Refresh();
}

void PLLWizPrescalerPage::ChooseKind(int kind) {
  if (kind == 0 && !rules_.librariesFound) kind = 1;
  if (QAbstractButton* b = kind_->button(kind)) b->setChecked(true);
  rules_.prescalerKind = kind;
  const bool custom = kind == 1;
  library_->setEnabled(!custom);
  model_->setEnabled(!custom);
  description_->setEnabled(!custom);
  customEdit_->setEnabled(custom);
  for (QWidget* w : {static_cast<QWidget*>(ratioLabel_), static_cast<QWidget*>(noiseNote_),
                     static_cast<QWidget*>(customEdit_), customSpin_})
    w->setVisible(custom);
  // Loads the shown model again, so that modelLoaded_ and the ratio match the list after a spell
  // in custom mode.
  if (!custom) SelectModel(model_->currentText());
  Refresh();
}

// Choosing the same library again changes nothing, so the model and its ratio stay as they are.
void PLLWizPrescalerPage::SelectLibrary(const QString& title) {
  if (title.toStdString() == design_.prescalerLibraryFile) return;
  design_.prescalerLibraryFile = title.toStdString();
  ReloadModels();
}

void PLLWizPrescalerPage::ReloadModels() {
  if (!libraries_) return;
  if (ShowLibraryModels(model_, *libraries_, design_.prescalerLibraryFile, design_.prescalerModelName)) {
    SelectModel(model_->currentText());
  } else {
    // Neither the models nor the loaded record of the library shown before stand for this one.
    modelLoaded_ = false;
    Refresh();
  }
}

// The name goes into the design before the load is tried and stays there if it fails; modelLoaded_
// then turns false, and Validate refuses the page in library mode.
void PLLWizPrescalerPage::SelectModel(const QString& name) {
  design_.prescalerModelName = name.toStdString();
  if (!libraryRecord_) libraryRecord_ = design_.GetOrCreateLibraryPrescalerData();
  modelLoaded_ = libraries_ && libraries_->Open(design_.prescalerLibraryFile, -1, -1) == 1 &&
                 libraries_->LoadModel(design_.prescalerModelName, *libraryRecord_, 0);
  if (modelLoaded_) rules_.TakeModelRatio(*libraryRecord_, false);
  Refresh();
}

void PLLWizPrescalerPage::Refresh() {
  const bool library = rules_.LibraryMode();
  if (library && modelLoaded_) {
    description_->setText(QString::fromStdString(rules_.Description(*libraryRecord_)));
    datasheet_->setVisible(!libraryRecord_->Webpage.empty());
    // The Div N controls appear only for a model with a table of ratios. They share their place
    // with the custom ratio, which ChooseKind hides in library mode, while the other branch here
    // hides Div N.
    const bool table = libraryRecord_->divN.HasTable();
    for (QWidget* w : {static_cast<QWidget*>(divNLabel_), static_cast<QWidget*>(divNEdit_), divNSpin_}) {
      w->setVisible(table);
      w->setEnabled(table);
    }
  } else {
    description_->clear();
    datasheet_->setVisible(false);
    for (QWidget* w : {static_cast<QWidget*>(divNLabel_), static_cast<QWidget*>(divNEdit_), divNSpin_})
      w->setVisible(false);
  }
  plan_->setText(QString::fromStdString(rules_.FrequencyPlan(rules_.Ratio())));
}

int PLLWizPrescalerPage::Validate() {
  // A library prescaler whose model did not load has no ratio or limits to stand for; it is refused
  // before anything is written, so the record keeps its prescaler.
  if (rules_.LibraryMode() && !modelLoaded_) {
    platform::ShowMessageBox("Invalid Prescaler selection");
    return 0;
  }
  // Takes the name from the list as shown. The rules get a null record for a custom ratio, which
  // has no model to check against.
  design_.prescalerModelName = model_->currentText().toStdString();
  return rules_.Validate(rules_.LibraryMode() ? libraryRecord_ : nullptr);
}

// The rules store first, because the following lines read the kind and ratio from the design.
// PutBack comes before the record is fetched, since it may give back another one.
void PLLWizPrescalerPage::StoreToDesign() {
  rules_.Store();
  kept_.PutBack(design_.prescalerKind == 0);
  // A record given back still takes the ratio chosen here from its table, as the shown model did.
  PrescalerData* record = design_.prescalerKind == 0 ? design_.prescalerLibraryData.get() : nullptr;
  if (record && record->divN.HasTable()) record->divN.SetSelected(design_.prescalerRatio);
}

// Counts as the user's own choice, hence the call to Chosen. The library has to be selected before
// the model is looked up, because that refills the model list. A library not found ends the method
// before either list changes; a model not found leaves the new library with the model it came up
// with.
void PLLWizPrescalerPage::TakeGuideSelection(const std::string& library, const std::string& model) {
  YAWaitCursor busy;
  kept_.Chosen();
  if (!Radio(kFromLibraryId)->isChecked()) ChooseKind(0);
  const int at = library_->findText(QString::fromStdString(library), Qt::MatchExactly);
  if (at < 0) return;
  library_->setCurrentIndex(at);
  SelectLibrary(library_->currentText());
  const int modelAt = model_->findText(QString::fromStdString(model), Qt::MatchExactly);
  if (modelAt < 0) return;
  model_->setCurrentIndex(modelAt);
  SelectModel(model_->currentText());
}

void PLLWizPrescalerPage::RunSelectorGuide() {
  PrescalerSelectorGuide guide(&design_, 1);
  platform::gui::SelectorGuideDialog dialog(guide, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // The selection can be null even after OK, and the page then stays as it was.
  if (const PrescalerShortform* chosen = guide.GetSelection())
    TakeGuideSelection(chosen->libraryTitle, chosen->partName);
}

void PLLWizPrescalerPage::OpenDatasheet() {
  // Repeats the test by which Refresh shows the button, and also covers a call made before a
  // record exists.
  if (libraryRecord_ && !libraryRecord_->Webpage.empty()) platform::OpenWebLink(libraryRecord_->Webpage);
}
