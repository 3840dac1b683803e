// The start page: kind of design, the chip lists, reading the chosen chip, and the converter configuration.
#include "wizard/PLLWizStartChipOption.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <vector>

#include "app/AppSettings.h"
#include "app/CYAApp.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "library/ChipLibraryIndex.h"
#include "library/ChipSelectorGuide.h"
#include "library/EncChipLibManager.h"
#include "platform/core/Archive.h"
#include "platform/core/MessageSink.h"
#include "platform/core/Profile.h"
#include "platform/gui/DialogUnits.h"
#include "platform/gui/GroupBoxControls.h"
#include "platform/gui/SelectorGuideDialog.h"
#include "wizard/DialogItems.h"
#include "wizard/PLLWizStartRules.h"
#include "wizard/WizardPropSheet.h"

namespace rules = PLLWizStartRules;

namespace {

// Identifiers the constructor attaches to the page's controls. The radio for complex chips has no
// constant of its own: it takes kGeneralRadioId + 1, so 3556 is in use as well and must not be
// given to another control.
constexpr int kGeneralRadioId = 3555;
constexpr int kRestrictedRadioId = 3700;
constexpr int kGeneralGroupId = 3554;
constexpr int kGeneralListId = 3025;
constexpr int kGuideButtonId = 3275;
constexpr int kWebButtonId = 3199;
constexpr int kNotesId = 3457;
constexpr int kGeneralEndOfLifeId = 3690;
constexpr int kComplexGroupId = 3552;
constexpr int kComplexListId = 3538;
constexpr int kComplexHintId = 3553;
constexpr int kOtherEndOfLifeId = 3691;
constexpr int kEndOfLifeBoxId = 3689;
constexpr int kRestrictedListId = 3699;

// Binds the page to the running application. The profile, link and chip index calls ask for the
// application anew and do nothing or return a neutral value when there is none, so the page can
// still be built and shown without it.
class AppStartPageServices : public StartPageServices {
 public:
  const ChipLibraryIndex* RestrictedChips() override {
    CYAApp* app = GetApp();
    return app ? app->RestrictedChipIndex() : nullptr;
  }
  int GetStoredKind() override {
    CYAApp* app = GetApp();
    // Zero is the general kind, so without an application a first visit starts on the general
    // radio.
    if (!app) return 0;
    // Kept in this version's section; a choice stored by earlier builds in the plain one still counts.
    return app->Profile().GetInt(AppSettings::Section("Settings"), "CSO",
                                 app->Profile().GetInt("Settings", "CSO", 0));
  }
  // Writes go to the version's section alone. The plain section keeps its old value, which
  // GetStoredKind stops seeing once this one exists.
  void StoreKind(int kind) override {
    if (CYAApp* app = GetApp()) app->Profile().WriteInt(AppSettings::Section("Settings"), "CSO", kind);
  }
  void OpenWebLink(const std::string& address) override {
    if (CYAApp* app = GetApp()) app->OpenWebLink(address);
  }
  // The dialog works on the caller's guide by reference, which is how ViewSelectorGuide can ask
  // the same guide for its selection after the dialog has closed.
  bool RunSelectorGuide(ChipSelectorGuide& guide, QWidget* parent) override {
    platform::gui::SelectorGuideDialog dialog(guide, parent);
    return dialog.exec() == QDialog::Accepted;
  }
  bool RunConverterConfiguration(PLLContext& design, WizardPage* caller) override {
    return RunInstalledConverterConfiguration(design, caller);
  }
};

// The runner lives in a function-local static, so it is constructed on first use and may be set
// during start-up whatever the order of static initialisation. The reference lets the setter
// replace it in place.
ConverterConfigurationRunner& InstalledRunner() {
  static ConverterConfigurationRunner runner;
  return runner;
}

// A missing index and an index without names count alike. FillLists shows the restricted radio by
// the same condition, so DecideKind and the page agree on whether that kind is on offer.
bool HasRestrictedChips(const ChipLibraryIndex* index) {
  if (!index) return false;
  std::vector<std::string> names;
  index->GetChipNames(names);
  return !names.empty();
}

}  // namespace

std::unique_ptr<StartPageServices> MakeAppStartPageServices() {
  return std::make_unique<AppStartPageServices>();
}

void SetConverterConfigurationRunner(ConverterConfigurationRunner runner) {
  InstalledRunner() = std::move(runner);
}

// The runner is tested before the call because calling an empty std::function throws. Without one
// the user gets a message and the result is false, which CanLeave turns into staying on the page.
bool RunInstalledConverterConfiguration(PLLContext& design, WizardPage* caller) {
  if (InstalledRunner()) return InstalledRunner()(design, caller);
  platform::ShowMessageBox("The clock PLL of " + design.chipName + " cannot be configured in this version.");
  return false;
}

// Builds all controls in code and connects them, but loads no chip: the lists stay empty until
// UpdateControls, and the library reader is made in OnInitDialog. chip_ points at the record held
// by the design, so whatever ReadChip stores there is at once the design's chip data, and the page
// must not delete it.
PLLWizStartChipOption::PLLWizStartChipOption(PLLContext& design, WizardState* shared,
                                             std::unique_ptr<StartPageServices> services, QWidget* parent)
    : WizardPage(kPageId, shared, parent),
      design_(design),
      services_(services ? std::move(services) : MakeAppStartPageServices()),
      guide_(std::make_unique<ChipSelectorGuide>(&design, ChipSelectorGuide::kNoObsoleteChips)),
      chip_(design.GetOrCreateChipData()) {
  setWindowTitle(QStringLiteral("New PLL Wizard"));
  // Each label is a child of the page, which therefore deletes it. The pointer is returned for
  // those labels whose text changes later.
  auto addLabel = [this](const char* text, int x, int y, int w, int h) {
    auto* label = new QLabel(QString::fromLatin1(text), this);
    label->setWordWrap(true);
    Place(label, x, y, w, h);
    return label;
  };
  addLabel(
      "For general purpose synthesizer design choose the first option.\nTo design a loop filter for a PLL "
      "embedded in a complex chip, \nchoose the lower option.\nIf unsure, and your chip is in the lower "
      "option, choose that.",
      7, 2, 303, 36);
  kind_ = new QButtonGroup(this);
  const char* kinds[] = {"General PLL Synthesizer Design (general purpose PLL chips) ",
                         "Loop Filter Design for complex chips containing PLLs", "Chip released under NDA"};
  const int radioIds[] = {kGeneralRadioId, kGeneralRadioId + 1, kRestrictedRadioId};
  const int radioY[] = {40, 133, 189};
  // The button group numbers the radios 0, 1 and 2, the same values as kGeneral, kComplex and
  // kRestricted. checkedId() is used directly as the kind elsewhere, so the order of these arrays
  // must follow those constants.
  for (int i = 0; i < 3; ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(kinds[i]), this);
    SetDialogItemId(radio, radioIds[i]);
    // The third radio is cut to a width of 100: it starts at 7 and ends at 107, which leaves room
    // on the same row for the restricted list at 110. The other two take the full 303.
    Place(radio, 7, radioY[i], i == 2 ? 100 : 303, 10);
    kind_->addButton(radio, i);
  }

  // The box is a sibling of the controls drawn inside it, not their parent, so disabling it
  // through Qt would not reach them. That is why the kind is switched with EnableGroupBoxControls.
  generalGroup_ = new QGroupBox(this);
  SetDialogItemId(generalGroup_, kGeneralGroupId);
  Place(generalGroup_, 7, 51, 303, 79);
  addLabel(
      "If you know which PLL chip you wish to use please choose it from the box below, "
      "otherwise leave set to 'choose later'.",
      14, 55, 290, 18);
  general_ = new QComboBox(this);
  SetDialogItemId(general_, kGeneralListId);
  Place(general_, 14, 76, 120, 12);
  guideButton_ = new QPushButton(QStringLiteral("View Selector Guide"), this);
  SetDialogItemId(guideButton_, kGuideButtonId);
  Place(guideButton_, 140, 75, 80, 14);
  webButton_ = new QPushButton(QStringLiteral("View Chip Webpage"), this);
  SetDialogItemId(webButton_, kWebButtonId);
  Place(webButton_, 224, 75, 80, 14);
  notes_ = addLabel("Notes:", 14, 91, 290, 18);
  SetDialogItemId(notes_, kNotesId);
  generalEndOfLife_ = addLabel("", 14, 110, 290, 18);
  SetDialogItemId(generalEndOfLife_, kGeneralEndOfLifeId);

  complexGroup_ = new QGroupBox(this);
  SetDialogItemId(complexGroup_, kComplexGroupId);
  Place(complexGroup_, 7, 144, 303, 42);
  complex_ = new QComboBox(this);
  SetDialogItemId(complex_, kComplexListId);
  Place(complex_, 14, 150, 120, 12);
  complexHint_ = addLabel("e.g. KMQ6xxx, KDVxxxx devices     ", 140, 152, 164, 10);
  SetDialogItemId(complexHint_, kComplexHintId);
  otherEndOfLife_ = addLabel("", 14, 165, 290, 18);
  SetDialogItemId(otherEndOfLife_, kOtherEndOfLifeId);

  restricted_ = new QComboBox(this);
  SetDialogItemId(restricted_, kRestrictedListId);
  Place(restricted_, 110, 188, 120, 12);
  endOfLife_ = new QCheckBox(
      QStringLiteral("For this project show chips 'Not Recommended for New Designs' - marked (EOL)"), this);
  SetDialogItemId(endOfLife_, kEndOfLifeBoxId);
  Place(endOfLife_, 7, 203, 303, 10);
  const platform::gui::DialogUnits du(font());
  setMinimumSize(du.Size(317, 216));

  // These signals come from user actions and not from setChecked or setCurrentIndex. Code that
  // changes a radio or a list itself must therefore call the matching handler afterwards, as
  // FillLists, ChooseKind and ViewSelectorGuide do.
  connect(kind_, &QButtonGroup::idClicked, this, [this](int id) { ChooseKind(id); });
  connect(general_, &QComboBox::activated, this, [this](int) { GeneralChipChosen(); });
  connect(complex_, &QComboBox::activated, this, [this](int) { ComplexChipChosen(); });
  connect(restricted_, &QComboBox::activated, this, [this](int) { RestrictedChipChosen(); });
  connect(endOfLife_, &QCheckBox::clicked, this, [this] { ShowEndOfLifeClicked(); });
  connect(guideButton_, &QPushButton::clicked, this, [this] { ViewSelectorGuide(); });
  connect(webButton_, &QPushButton::clicked, this, [this] { ViewChipWebpage(); });
}

PLLWizStartChipOption::~PLLWizStartChipOption() = default;


// Until the reader exists ReadChip fails for general and complex chips, so this has to run before
// the lists are filled.
void PLLWizStartChipOption::OnInitDialog() {
  reader_ = std::make_unique<EncChipLibManager>();
  WizardPage::OnInitDialog();
}

bool PLLWizStartChipOption::DoDataExchange(bool save) {
  if (save) {
    // checkedId() is -1 when no radio is checked; the kind held so far is then kept.
    if (kind_->checkedId() >= 0) designKind_ = kind_->checkedId();
    showEndOfLife_ = endOfLife_->isChecked() ? 1 : 0;
  } else {
    if (QAbstractButton* b = kind_->button(designKind_)) b->setChecked(true);
    endOfLife_->setChecked(showEndOfLife_ != 0);
  }
  return true;
}

// The current kind goes in as an argument and is replaced by the answer, and showEndOfLife_ is set
// in the same call. Both must be settled before UpdateControls, which fills the lists from them.
void PLLWizStartChipOption::LoadFromDesign() {
  const bool restrictedExist = HasRestrictedChips(services_->RestrictedChips());
  designKind_ = rules::DecideKind(IsMovingForward() != 0, design_.IsReconfiguring() != 0,
                                  design_.IsChipPreselected() != 0, designKind_, services_->GetStoredKind(),
                                  restrictedExist, design_, &showEndOfLife_);
}

// Refills the three lists, then selects a chip in the list of the current kind and reads it. With
// firstEntries the list goes to its first entry, otherwise to the design's chip. Only the current
// kind's handler is run, because all kinds share the one record behind chip_ and a second read
// would overwrite it.
void PLLWizStartChipOption::FillLists(bool firstEntries) {
  general_->clear();
  complex_->clear();
  std::vector<std::string> names;
  guide_->GetChipNames(names, showEndOfLife_);
  // The message does not end the filling: SplitChipNames still puts "choose later" in the general
  // list, so the page remains usable without a library.
  if (names.empty()) platform::ShowMessageBox("missing Veltronic.lib file");
  std::vector<std::string> general, complex;
  rules::SplitChipNames(names, general, complex);
  for (const std::string& n : general) general_->addItem(QString::fromStdString(n));
  for (const std::string& n : complex) complex_->addItem(QString::fromStdString(n));

  restricted_->clear();
  std::vector<std::string> restrictedNames;
  if (const ChipLibraryIndex* index = services_->RestrictedChips()) index->GetChipNames(restrictedNames);
  const bool anyRestricted = !restrictedNames.empty();
  restricted_->setVisible(anyRestricted);
  kind_->button(rules::kRestricted)->setVisible(anyRestricted);
  for (const std::string& n : restrictedNames) restricted_->addItem(QString::fromStdString(n));

  const std::string& name = design_.chipName;
  switch (designKind_) {
    case rules::kComplex:
      SelectIn(complex_, name, firstEntries);
      ComplexChipChosen();
      // Back to "choose later", so that no general chip appears chosen beside the complex one. The
      // handler is not called, which leaves the complex chip's record in place.
      SelectIn(general_, {}, true);
      break;
    case rules::kRestricted:
      SelectIn(restricted_, name, firstEntries);
      RestrictedChipChosen();
      SelectIn(general_, {}, true);
      break;
    default:
      SelectIn(general_, name, firstEntries);
      GeneralChipChosen();
      SelectIn(complex_, {}, true);
      break;
  }
}

// A name that is not in the list falls back to the first entry, and an empty list gets -1, no
// selection. In a list of five an unknown name makes findText return -1, so index 0 is set;
// `first` skips the search altogether.
void PLLWizStartChipOption::SelectIn(QComboBox* list, const std::string& name, bool first) {
  const int at = first ? -1 : list->findText(QString::fromStdString(name), Qt::MatchExactly);
  list->setCurrentIndex(at >= 0 ? at : (list->count() > 0 ? 0 : -1));
}

// Reads into a local record and copies it over the design's only after success, so a failed read
// leaves the former chip's data whole. Restricted chips come from the index through Serialize, the
// others from the library file the guide names for them.
bool PLLWizStartChipOption::ReadChip(const std::string& name, bool restricted) {
  PLLChipData read;
  int ok = 0;
  if (restricted) {
    const ChipLibraryIndex* index = services_->RestrictedChips();
    ok = index ? index->ReadChip(name, [&read](platform::Archive& ar) { read.Serialize(ar); }) : 0;
  } else if (reader_) {
    const std::string file = guide_->GetLibraryFile(name);
    // The order matters: the file name must be known before it is opened, and the file opened
    // before a chip is read. The first failure skips the rest.
    ok = !file.empty() && reader_->Open(file) && reader_->ReadChip(name, read);
  }
  if (!ok) return false;
  *chip_ = read;
  chipShown_ = true;
  return true;
}

// Brings the notes and the web button in line with the selected chip. For "choose later" nothing
// is read and chip_ keeps the earlier record, so the button must be disabled here or it would open
// the page of that earlier chip.
void PLLWizStartChipOption::GeneralChipChosen() {
  const std::string name = general_->currentText().toStdString();
  if (!rules::IsRealChip(name)) {
    webButton_->setEnabled(false);
    generalEndOfLife_->clear();
    notes_->clear();
    return;
  }
  const bool read = ReadChip(name, false);
  generalEndOfLife_->setText(QString::fromStdString(read ? rules::EndOfLifeNote(*chip_) : std::string()));
  ChipType type;
  type.SetFromPartName(name);
  // This note depends on the part name alone and appears even when the chip's record cannot be
  // read, unlike the end-of-life note.
  notes_->setText(QString::fromStdString(rules::GeneralChipNote(type.GetCode())));
  // After a failed read chip_ still holds another chip's link, so the read result is tested before
  // the link.
  webButton_->setEnabled(read && !chip_->OnlineDatasheet.empty());
}

// An empty name means an empty list, and the labels are then left alone. The example hint
// disappears with the first complex chip taken up and is not set again.
void PLLWizStartChipOption::ComplexChipChosen() {
  const std::string name = complex_->currentText().toStdString();
  if (name.empty()) return;
  complexHint_->clear();
  const bool read = ReadChip(name, false);
  otherEndOfLife_->setText(QString::fromStdString(read ? rules::EndOfLifeNote(*chip_) : std::string()));
}

// Shares the end-of-life label with the complex kind; whichever of the two handlers ran last owns
// its text.
void PLLWizStartChipOption::RestrictedChipChosen() {
  const std::string name = restricted_->currentText().toStdString();
  if (name.empty()) return;
  const bool read = ReadChip(name, true);
  otherEndOfLife_->setText(QString::fromStdString(read ? rules::EndOfLifeNote(*chip_) : std::string()));
}

// Serves both a click on a radio and UpdateControls, hence the explicit setChecked. The groups are
// switched before the handler runs, because GeneralChipChosen then decides the web button by the
// chip. The restricted kind matches neither group, so both are disabled for it.
void PLLWizStartChipOption::ChooseKind(int kind) {
  designKind_ = kind;
  if (QAbstractButton* b = kind_->button(kind)) b->setChecked(true);
  platform::gui::EnableGroupBoxControls(generalGroup_, kind == rules::kGeneral);
  platform::gui::EnableGroupBoxControls(complexGroup_, kind == rules::kComplex);
  switch (kind) {
    case rules::kGeneral:
      restricted_->hide();
      GeneralChipChosen();
      break;
    case rules::kComplex:
      restricted_->hide();
      ComplexChipChosen();
      break;
    default:
      restricted_->show();
      // RestrictedChipChosen returns without reading when the list has no current text, so an
      // entry is selected first if there is one.
      if (restricted_->currentIndex() < 0 && restricted_->count() > 0) restricted_->setCurrentIndex(0);
      RestrictedChipChosen();
      SelectIn(general_, {}, true);
      break;
  }
}

// The guide filters names by this flag, so the lists must be built again. Passing true gives up
// the chip selected in the current kind's list and returns to its first entry.
void PLLWizStartChipOption::ShowEndOfLifeClicked() {
  showEndOfLife_ = endOfLife_->isChecked() ? 1 : 0;
  FillLists(true);
}

// Takes over the chip picked in the guide's dialog; a cancelled dialog or an empty selection
// changes nothing. The list is set before the handler is called, since the handler takes the chip
// from the list's current text.
void PLLWizStartChipOption::ViewSelectorGuide() {
  if (!services_->RunSelectorGuide(*guide_, this)) return;
  const PLLChipShortform* chosen = guide_->GetSelection();
  if (!chosen) return;
  const bool complex = rules::IsComplexGuideChoice(chosen->partName);
  const int kind = complex ? rules::kComplex : rules::kGeneral;
  designKind_ = kind;
  kind_->button(kind)->setChecked(true);
  platform::gui::EnableGroupBoxControls(generalGroup_, !complex);
  platform::gui::EnableGroupBoxControls(complexGroup_, complex);
  QComboBox* list = complex ? complex_ : general_;
  SelectIn(list, chosen->partName, false);
  list->setFocus();
  if (complex)
    ComplexChipChosen();
  else
    GeneralChipChosen();
}

void PLLWizStartChipOption::ViewChipWebpage() {
  if (!chip_->OnlineDatasheet.empty()) services_->OpenWebLink(chip_->OnlineDatasheet);
}

// The mark is set before the configuration opens, so it is already in the design while that runs.
// UpdateControls takes it back to 0.
bool PLLWizStartChipOption::RunConverterConfiguration() {
  design_.SetConverterClockDesign(1);
  return services_->RunConverterConfiguration(design_, this);
}

void PLLWizStartChipOption::UpdateControls() {
  design_.SetConfigMarks(false, false);
  design_.SetConverterClockDesign(0);
  const bool forward = IsMovingForward() != 0;
  const bool reconfiguring = design_.IsReconfiguring() != 0;
  const bool preselected = design_.IsChipPreselected() != 0;
  // The design's chip is selected only if it was preselected and the user is moving back or
  // reconfiguring. Preselected, forward and not reconfiguring gives true, the first entries;
  // preselected and moving back gives false, the chip's name.
  FillLists(!(preselected && !(forward && !reconfiguring)));
  // Comes after FillLists because it reads the chip from the filled lists and hides the restricted
  // list for the other kinds.
  ChooseKind(designKind_);
  autoAdvanced_ = 0;
  if (forward) return;
  if (state) state->pageRoute.clear();
  // Reached only when moving back. A converter chip opens its configuration again straight away;
  // if that is not accepted, the user stays on this page.
  if (!rules::IsConverterChip(design_) || !RunConverterConfiguration()) return;
  // Tells CanLeave that the choice is already committed and configured, so the automatic step
  // forward does not open the configuration a second time.
  autoAdvanced_ = 1;
  // Moving on once this activation has finished, as a key press on the sheet would.
  if (WizardPropSheet* wizard = sheet)
    QTimer::singleShot(0, wizard, [wizard] {
      // The button is tested when the timer fires, not when it is set. The sheet is the timer's
      // context object, so the call is dropped if the sheet has been destroyed by then.
      if (wizard->NextButton()->isVisible() && wizard->NextButton()->isEnabled())
        wizard->NextButton()->click();
    });
}

// Checks the choice, then commits it: the refusals come before anything is stored, so staying
// because of an unreadable chip changes neither the profile nor the design's chip name. Returns 1
// to go on and 0 to stay.
int PLLWizStartChipOption::CanLeave() {
  if (autoAdvanced_) return 1;
  const int kind = kind_->checkedId() >= 0 ? kind_->checkedId() : designKind_;
  if (kind == rules::kRestricted && restricted_->currentIndex() < 0) return 0;
  designKind_ = kind;
  QComboBox* list = kind == rules::kComplex ? complex_ : kind == rules::kRestricted ? restricted_ : general_;
  // Usually the list's handler has read this chip already, modelName matches and no second read is
  // made. A mismatch, for example after a failed read, gets one more try here.
  const std::string name = list->currentText().toStdString();
  // A chip that does not read would leave under its name with the record shown before.
  if (rules::IsRealChip(name) && chip_->modelName != name && !ReadChip(name, kind == rules::kRestricted)) {
    platform::ShowMessageBox("The chip " + name + " cannot be read from its library.");
    return 0;
  }
  // Stored before the converter configuration runs, so the kind is remembered even if the user
  // cancels that.
  services_->StoreKind(designKind_);
  const std::string library = rules::IsRealChip(name) ? guide_->GetLibraryFile(name) : std::string();
  const std::string message = rules::CommitChoice(design_, designKind_, name, library);
  // A message about the wizard defaults only informs; the chip stays committed and leaving goes
  // on.
  if (!message.empty()) platform::ShowMessageBox(message);
  if (rules::IsConverterChip(design_)) return RunConverterConfiguration() ? 1 : 0;
  return 1;
}
