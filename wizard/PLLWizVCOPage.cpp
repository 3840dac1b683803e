// The VCO page: a library model that can serve the design, with its coverage report, or a custom Kv.
#include "wizard/PLLWizVCOPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>

#include "controls/ELDblEdit.h"
#include "dataflow/YAShell.h"
#include "design/PLLContext.h"
#include "design/VCOContext.h"
#include "library/VCOLibManager.h"
#include "library/VCOSelectorGuide.h"
#include "platform/core/MessageSink.h"
#include "platform/core/WebLink.h"
#include "platform/gui/DialogUnits.h"
#include "platform/gui/SelectorGuideDialog.h"
#include "wizard/DialogItems.h"

namespace {

// The two source buttons, and likewise the two search buttons below, need consecutive identifiers,
// because the constructor numbers them as the first plus the loop index.
constexpr int kFromLibraryId = 3030;
constexpr int kCustomId = 3031;
constexpr int kLibraryId = 3028;
constexpr int kModelId = 3029;
constexpr int kVCOSearchId = 3412;
constexpr int kVCXOSearchId = 3413;
constexpr int kCheckTuningId = 3415;
constexpr int kSearchId = 3248;
constexpr int kOnlineId = 3247;
constexpr int kReportId = 3067;
constexpr int kInstructionId = 3163;
constexpr int kKvEditId = 3065;

// "Error 102: Unable to locate VCO libraries." and its help topic.
constexpr int kNoLibrariesId = 1102;

void Tell(const std::string& text) { platform::ShowMessageBox(text); }

// The wait cursor over a library read.
struct WaitCursor {
  // Tying the cursor to a scope ends it on early returns too. Copying is forbidden so that each
  // begin is matched by one end.
  WaitCursor() { GetShell().BeginWaitCursor(); }
  ~WaitCursor() { GetShell().EndWaitCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

PLLWizVCOPage::PLLWizVCOPage(PLLContext& design, WizardState* shared, QWidget* parent)
    : WizardPage(kPageId, shared, parent),
      design_(design),
      rules_(design),
      kept_(design.vcoLibraryFile, design.vcoModelName, design.vcoLibraryData) {
  setWindowTitle(QStringLiteral("VCO Selection"));
  // The page is the update source of Kv, so a changed value comes to CheckUpdate. It starts at 1
  // MHz/V until UpdateControls proposes one.
  kv_.Init("Kv", this, kKvId, "Hz/V", 1e6, ELDoubleFlags::PrefixInUnits | ELDoubleFlags::EngMultipliers, 0);
  kv_.SetEditable(1);
  // The guide runs through a replaceable function; SearchLibraries takes false, or no function at
  // all, as a cancelled search.
  runGuide = [this](VCOSelectorGuide& guide) {
    platform::gui::SelectorGuideDialog dialog(guide, this);
    return dialog.exec() == QDialog::Accepted;
  };

  const platform::gui::DialogUnits du(font());
  auto addLabel = [this](const char* text, int x, int y, int w) {
    auto* label = new QLabel(QString::fromLatin1(text), this);
    Place(label, x, y, w, 10);
    return label;
  };
  auto* source = new QGroupBox(QStringLiteral("VCO Source"), this);
  Place(source, 7, 4, 303, 64);
  kind_ = new QButtonGroup(this);
  const char* kinds[] = {"From Library", "Custom "};
  for (int i = 0; i < 2; ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(kinds[i]), this);
    SetDialogItemId(radio, kFromLibraryId + i);
    Place(radio, 14, 16 + 16 * i, 66, 10);
    // The button index doubles as the stored kind: 0 is a library model and 1 a custom Kv, as in
    // kindIndex_ and design_.vcoKind.
    kind_->addButton(radio, i);
  }
  addLabel("VCO Library", 86, 16, 48);
  library_ = new QComboBox(this);
  SetDialogItemId(library_, kLibraryId);
  Place(library_, 136, 14, 166, 12);
  addLabel("VCO Model", 86, 32, 48);
  model_ = new QComboBox(this);
  SetDialogItemId(model_, kModelId);
  Place(model_, 136, 30, 166, 12);
  addLabel("Kv =", 26, 50, 20);
  kvEdit_ = new ELDblEdit(this);
  SetDialogItemId(kvEdit_, kKvEditId);
  Place(kvEdit_, 48, 48, 70, 12);

  auto* search = new QGroupBox(QStringLiteral("Search Type"), this);
  Place(search, 7, 72, 130, 42);
  searchKind_ = new QButtonGroup(this);
  const char* searches[] = {"VCO", "VCXO"};
  for (int i = 0; i < 2; ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(searches[i]), this);
    SetDialogItemId(radio, kVCOSearchId + i);
    Place(radio, 14 + 50 * i, 84, 44, 10);
    searchKind_->addButton(radio, i);
  }
  checkTuningBox_ = new QCheckBox(QStringLiteral("Check Tuning Voltage"), this);
  SetDialogItemId(checkTuningBox_, kCheckTuningId);
  Place(checkTuningBox_, 14, 98, 118, 10);
  search_ = new QPushButton(QStringLiteral("Search VCO Libraries"), this);
  SetDialogItemId(search_, kSearchId);
  Place(search_, 144, 76, 80, 14);
  online_ = new QPushButton(QStringLiteral("View Online Data"), this);
  SetDialogItemId(online_, kOnlineId);
  Place(online_, 230, 76, 80, 14);

  report_ = new QLabel(QStringLiteral("This VCO tunes from 10MHz (0V) to 20MHz (15V)"), this);
  SetDialogItemId(report_, kReportId);
  report_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Place(report_, 12, 120, 298, 40);
  instruction_ = new QLabel(this);
  SetDialogItemId(instruction_, kInstructionId);
  instruction_->setAlignment(Qt::AlignCenter);
  instruction_->setWordWrap(true);
  Place(instruction_, 7, 162, 303, 20);
  setMinimumSize(du.Size(317, 186));

  kv_.AttachView(kvEdit_);

  // These signals come from user actions only. Setting a button or a list index from code does not
  // raise them, so such code calls ChooseKind or SelectModel itself.
  connect(kind_, &QButtonGroup::idClicked, this, [this](int id) { ChooseKind(id); });
  connect(library_, &QComboBox::activated, this, [this](int) { SelectLibrary(library_->currentText()); });
  connect(model_, &QComboBox::activated, this, [this](int) { SelectModel(model_->currentText()); });
  kept_.Watch(library_, model_);
  connect(search_, &QPushButton::clicked, this, [this] { SearchLibraries(); });
  connect(online_, &QPushButton::clicked, this, [this] { ViewOnlineData(); });
}

// Left to Qt, the child widget would be deleted by the base class destructor, when the member kv_
// is already gone.
PLLWizVCOPage::~PLLWizVCOPage() {
  // The edit box is a view of Kv and must go before it.
  delete kvEdit_;
}


void PLLWizVCOPage::OnInitDialog() {
  // OpenLibrary fails while there is no manager, so it is created before the base class starts the
  // page.
  manager_ = std::make_unique<VCOLibManager>();
  WizardPage::OnInitDialog();
}

bool PLLWizVCOPage::DoDataExchange(bool save) {
  if (!save) {
    // A stored kind other than 1 counts as the library kind.
    kindIndex_ = design_.vcoKind == 1 ? 1 : 0;
    if (QAbstractButton* b = kind_->button(kindIndex_)) b->setChecked(true);
    if (QAbstractButton* b = searchKind_->button(searchType_)) b->setChecked(true);
    checkTuningBox_->setChecked(checkTuning_ != 0);
    return true;
  }
  // With no button checked the identifier is -1, and the kind chosen before is kept.
  if (kind_->checkedId() >= 0) kindIndex_ = kind_->checkedId();
  searchType_ = searchKind_->checkedId() == 1 ? 1 : 0;
  checkTuning_ = checkTuningBox_->isChecked() ? 1 : 0;
  // A model that did not load is refused before anything is written, so the design keeps its VCO.
  if (kindIndex_ == 0 && libraryRecord_ && libraryRecord_->HasNoTuningLaw()) {
    Tell("Invalid VCO selection");
    return false;
  }
  design_.vcoModelName = model_->currentText().toStdString();
  // The library kind is stored only when libraries were found; otherwise the design gets the
  // custom kind even if the library button is checked.
  design_.vcoKind = kindIndex_ != 1 && librariesFound_ ? 0 : 1;
  return true;
}

// Returning 0 refuses the new Kv after telling the user why.
int PLLWizVCOPage::CheckUpdate(int id) {
  if (id != kKvId) return 0;
  if (const char* refusal = PLLWizVCORules::CheckKv(kv_.Value())) {
    Tell(refusal);
    return 0;
  }
  return 1;
}

// Order matters here: kept_ is entered and the records are fetched before the lists are filled,
// since filling them can rewrite the design's library and model names and load a model into
// libraryRecord_.
void PLLWizVCOPage::UpdateControls() {
  DoDataExchange(false);
  // The situation packs three answers into one number: 1 for moving forward, 2 for a design that
  // is not being reconfigured, 4 for a preselected chip. Moving forward in a new design without a
  // preselected chip gives 1 + 2 = 3.
  const int situation = (IsMovingForward() ? 1 : 0) + (design_.IsReconfiguring() ? 0 : 2) +
                        (design_.IsChipPreselected() ? 4 : 0);
  // With the chip's own VCO the lists are not used and the design's record stays the page's.
  kept_.Enter(design_.IsReconfiguring() && !design_.UsesIntegratedVCO(), design_.vcoKind == 0);
  libraryRecord_ = design_.GetOrCreateLibraryVCOData();
  customRecord_ = design_.GetOrCreateCustomVCOData();
  if (FillLibraryList() == 0) {
    platform::ShowMessageBox("Error 102: Unable to locate VCO libraries.", platform::MessageButtons::Ok,
                             kNoLibrariesId + kMessageHelpOffset);
    librariesFound_ = 0;
  } else {
    librariesFound_ = 1;
  }
  integratedVCO_ = design_.UsesIntegratedVCO() ? 1 : 0;
  // The chip's own VCO leaves nothing to choose: a model chosen here would load over the chip's record.
  for (QWidget* w : std::initializer_list<QWidget*>{search_, library_, model_, kvEdit_})
    w->setEnabled(!integratedVCO_);
  for (QAbstractButton* b : kind_->buttons()) b->setEnabled(!integratedVCO_);
  // With an integrated VCO this block is skipped, so no library is opened and no names are
  // changed; the report at the end is still refreshed.
  if (!integratedVCO_) {
    online_->setEnabled(true);
    kv_.SetValue(rules_.ProposedKv(situation, design_.customVCOKv), 1);
    if (librariesFound_) {
      // A library that is no longer listed is replaced by the first one, and the design takes over
      // the title shown so that list and design agree.
      const int at = library_->findText(QString::fromStdString(design_.vcoLibraryFile));
      library_->setCurrentIndex(at < 0 ? 0 : at);
      design_.vcoLibraryFile = library_->currentText().toStdString();
      RefreshModelList();
    }
    // Runs after the lists are filled because it settles which controls stay enabled. Without
    // libraries it must get 1, since ChooseKind returns early for kind 0 then.
    ChooseKind(!librariesFound_ || kindIndex_ == 1 ? 1 : 0);
  }
  ShowCoverageReport();
}

// The entries are kept because the list shows titles only, and FindEntry needs them to get back to
// a file path. A result of 0 makes UpdateControls report the error.
int PLLWizVCOPage::FillLibraryList() {
  libraries_ = PLLWizVCORules::FindLibraries();
  library_->clear();
  for (const PLLWizVCORules::LibAlias& entry : libraries_)
    library_->addItem(QString::fromStdString(entry.title));
  return static_cast<int>(libraries_.size());
}

// An unknown title gives the first entry, the same fallback UpdateControls uses for the list. Null
// means that no library was found.
const PLLWizVCORules::LibAlias* PLLWizVCOPage::FindEntry(const std::string& title) const {
  for (const PLLWizVCORules::LibAlias& entry : libraries_)
    if (entry.title == title) return &entry;
  return libraries_.empty() ? nullptr : &libraries_.front();
}

// False when there is no manager, no entry, or the file does not open. On success the manager
// stands on the design's library, which RefreshModelList and SelectModel rely on.
bool PLLWizVCOPage::OpenLibrary() {
  const PLLWizVCORules::LibAlias* entry = FindEntry(design_.vcoLibraryFile);
  // A title listed without its leading "_" is opened by the file's own name.
  return manager_ && entry && manager_->OpenByName(std::filesystem::path(entry->path).stem().string());
}

void PLLWizVCOPage::RefreshModelList() {
  if (design_.vcoLibraryFile.empty()) return;
  WaitCursor wait;
  if (!OpenLibrary()) return;
  model_->clear();
  // FindEntry cannot be null here, because OpenLibrary has just succeeded with the same title.
  const std::string summary =
      PLLWizVCORules::SummaryPath(FindEntry(design_.vcoLibraryFile)->path, manager_->IsScrambled());
  for (const std::string& name : rules_.SummaryModels(summary)) model_->addItem(QString::fromStdString(name));
  // A model that this library does not hold is replaced by its first one. The SelectModel call
  // below then writes the name shown into the design and loads it.
  const int at = model_->findText(QString::fromStdString(design_.vcoModelName));
  model_->setCurrentIndex(at < 0 ? 0 : at);
  model_->setFocus();
  SelectModel(model_->currentText());
}

// Choosing the current library again returns at once, which spares a second read and keeps the
// chosen model.
void PLLWizVCOPage::SelectLibrary(const QString& title) {
  if (title.toStdString() == design_.vcoLibraryFile) return;
  design_.vcoLibraryFile = title.toStdString();
  RefreshModelList();
}

// The name is stored before the load is tried, and the library is opened anew each time, so the
// load does not depend on which library the manager had open before.
void PLLWizVCOPage::SelectModel(const QString& name) {
  design_.vcoModelName = name.toStdString();
  if (!libraryRecord_) libraryRecord_ = design_.GetOrCreateLibraryVCOData();
  const bool loaded = OpenLibrary() && manager_->LoadModel(design_.vcoModelName, *libraryRecord_, 0);
  if (!loaded) {
    // A failed load must not leave the previous model's tuning law in the record. The cleared law
    // is what makes DoDataExchange refuse the page, and the empty selection shows the user that no
    // model is in use.
    libraryRecord_->ClearTuningLaw();
    model_->setCurrentIndex(-1);
  }
  ShowCoverageReport();
}

// The button is checked here too, because callers other than the click handler use this, and
// ShowCoverageReport reads the kind from the button.
void PLLWizVCOPage::ChooseKind(int kind) {
  if (QAbstractButton* b = kind_->button(kind)) b->setChecked(true);
  kindIndex_ = kind;
  if (kind == 0 && !librariesFound_) return;
  const bool custom = kind == 1;
  library_->setEnabled(!custom);
  model_->setEnabled(!custom);
  kvEdit_->setEnabled(custom);
  ShowCoverageReport();
}

void PLLWizVCOPage::SearchLibraries() {
  VCOSelectorGuide guide(&design_);
  // The guide counts its list types from 1: 1 for VCO, 2 for VCXO.
  guide.SetListType(searchKind_->checkedId() == 1 ? 2 : 1);
  checkTuning_ = checkTuningBox_->isChecked() ? 1 : 0;
  guide.checkTuning = checkTuning_;
  // A cancelled guide, or one closed without a selection, leaves library and model as they were;
  // the tuning check setting is still remembered.
  if (!runGuide || !runGuide(guide) || !guide.GetSelection()) return;
  const VCOShortform& chosen = *guide.GetSelection();
  // The guide names the library by its file; the list shows it without the file's leading "_".
  std::string title = chosen.library;
  title.erase(0, title.find_first_not_of('_'));
  SelectFromGuide(title, chosen.partName);
}

// The library must be selected before the model is looked up, since SelectLibrary is what refills
// the model list. False means that the title or the model is not listed; the steps done until then
// stay in effect.
bool PLLWizVCOPage::SelectFromGuide(const std::string& libraryTitle, const std::string& modelName) {
  WaitCursor wait;
  kept_.Chosen();
  if (kind_->checkedId() != 0) ChooseKind(0);
  const int at = library_->findText(QString::fromStdString(libraryTitle), Qt::MatchExactly);
  if (at < 0) return false;
  library_->setCurrentIndex(at);
  SelectLibrary(library_->currentText());
  const int model = model_->findText(QString::fromStdString(modelName), Qt::MatchExactly);
  if (model < 0) return false;
  model_->setCurrentIndex(model);
  SelectModel(model_->currentText());
  return true;
}

void PLLWizVCOPage::ViewOnlineData() {
  if (libraryRecord_ && !libraryRecord_->Webpage.empty()) platform::OpenWebLink(libraryRecord_->Webpage);
}

// Takes the kind from the checked button and the data from libraryRecord_, so both must be up to
// date before the call. The web button is visible only when the rules say so.
void PLLWizVCOPage::ShowCoverageReport() {
  const bool fromLibrary = kind_->checkedId() == 0;
  const PLLWizVCORules::Coverage coverage = rules_.Report(libraryRecord_, fromLibrary);
  online_->setVisible(coverage.showWebpage);
  report_->setText(QString::fromStdString(coverage.text));
  instruction_->setText(QString::fromLatin1(PLLWizVCORules::Instruction(integratedVCO_ != 0)));
}

// Tutorial data is checked first: if the VCO no longer fits it, the controls are filled again from
// the design and the page stays.
int PLLWizVCOPage::Validate() {
  if (design_.tutorialDataLoaded && !design_.CheckTutorialVCO()) {
    Tell("Modified data invalid.  Tutorial data reposted.");
    UpdateControls();
    return 0;
  }
  // Only a library model is checked here; a custom Kv was already judged by CheckUpdate when it
  // changed.
  if (kindIndex_ == 0 && libraryRecord_) {
    if (const char* refusal = rules_.CheckLibraryVCO(*libraryRecord_)) {
      Tell(refusal);
      return 0;
    }
  }
  return 1;
}

// Relies on design_.vcoKind as DoDataExchange wrote it when saving, so it has to run after that.
// The Kv is stored for the custom kind only.
void PLLWizVCOPage::StoreToDesign() {
  if (design_.vcoKind == 1) rules_.StoreCustomKv(kv_.Value());
  kept_.PutBack(design_.vcoKind == 0);
}
