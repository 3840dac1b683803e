// The translation-loop options page: layout, the PFD chip read from its library, and Next's configuration.
#include "wizard/PLLWizTranslationLoopOptions.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "app/DialogEditText.h"
#include "controls/ELDblEdit.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/TranslationLoopConfig.h"
#include "library/ChipSelectorGuide.h"
#include "library/EncChipLibManager.h"
#include "platform/core/MessageSink.h"
#include "platform/gui/DialogUnits.h"
#include "wizard/DialogItems.h"

using Rules = PLLWizTranslationLoopRules;

namespace {

// Edit boxes by value identifier.
constexpr int kEditIds[Rules::kValueCount] = {
    Rules::kOutputMinEditId, Rules::kOutputMaxEditId, Rules::kPDMinEditId,  Rules::kPDMaxEditId,
    Rules::kLOEditIds[0],    Rules::kLOEditIds[1],    Rules::kLOEditIds[2], Rules::kLOEditIds[3],
    Rules::kCountEditId,     Rules::kReferenceEditId};

// The page's chip lists: no obsolete chips, no converter clocks.
constexpr int kGuideOptions = 40;

// Constructed on first use and empty until the program sets it; CanLeave tests for that before
// calling.
TranslationLoopConfigurationRunner& InstalledRunner() {
  static TranslationLoopConfigurationRunner runner;
  return runner;
}

// Stands in for the modal text dialog when set: ShowReport hands it the filled dialog instead of
// calling exec(), so reports can be looked at without a user.
PLLWizTranslationLoopOptions::DialogRunner& TextDialogRunner() {
  static PLLWizTranslationLoopOptions::DialogRunner runner;
  return runner;
}

// The texts keep their own line ends; a label breaks at the line feed alone.
QString Shown(const char* text) { return QString::fromLatin1(text).remove(QLatin1Char('\r')); }

void Warn(const std::string& text, const char* caption) {
  platform::MessageBox box;
  box.text = text;
  box.caption = caption;
  box.icon = platform::MessageIcon::Warning;
  platform::ShowMessageBox(box);
}

}  // namespace

void SetTranslationLoopConfigurationRunner(TranslationLoopConfigurationRunner runner) {
  InstalledRunner() = std::move(runner);
}

// Hands back the runner that was in place so the caller can restore it later. The old one is moved
// out before the new one is assigned; an empty runner brings the modal dialog back.
PLLWizTranslationLoopOptions::DialogRunner PLLWizTranslationLoopOptions::SetDialogRunner(
    DialogRunner runner) {
  DialogRunner previous = std::move(TextDialogRunner());
  TextDialogRunner() = std::move(runner);
  return previous;
}

// Lays out every control for all four modes at once; which of them are seen is decided later by
// the rules through Apply. chip_ points at the record held by the design, so PFDChosen writes
// straight into the design.
PLLWizTranslationLoopOptions::PLLWizTranslationLoopOptions(PLLContext& design, WizardState* shared,
                                                           QWidget* parent)
    : WizardPage(kPageId, shared, parent),
      design_(design),
      guide_(std::make_unique<ChipSelectorGuide>(&design, kGuideOptions)),
      chip_(design.GetOrCreateChipData()) {
  setWindowTitle(QStringLiteral("Configure Translation Loop Options"));
  // An id of 0 leaves the label without an identifier. Such a label cannot be reached by Apply, so
  // it suits only texts that stay fixed or are set through the returned pointer.
  auto addLabel = [this](int id, const char* text, int x, int y, int w, int h = 9) {
    auto* label = new QLabel(QString::fromLatin1(text), this);
    if (id) SetDialogItemId(label, id);
    Place(label, x, y, w, h);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
  };
  addLabel(0, "Phase detector chip:", 7, 6, 72);
  pfd_ = new QComboBox(this);
  SetDialogItemId(pfd_, kPFDListId);
  Place(pfd_, 80, 4, 70, 12);
  description_ = addLabel(Rules::kDescriptionId, "", 158, 2, 180, 18);
  description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  modes_ = new QButtonGroup(this);
  const char* modes[] = {
      "Fixed Frequency - producing a single output frequency",
      "Tunable with Variable Reference - range of output frequencies",
      "Tunable with Variable Reference Divider - range of output frequencies",
      "Tunable with Variable Local Oscillator, fixed PD Freq - range of output frequencies"};
  // The group's ids 0 to 3 are what rules_.modeIndex holds, so the order of the texts is part of
  // the rules. The rows lie 11 units apart, at 24, 35, 46 and 57.
  for (int i = 0; i < 4; ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(modes[i]), this);
    SetDialogItemId(radio, kFirstModeId + i);
    Place(radio, 7, 24 + 11 * i, 331, 10);
    modes_->addButton(radio, i);
  }

  // Labels built with an empty text get their wording from Apply, which finds them by identifier.
  addLabel(Rules::kOutputPromptId, "", 7, 71, 240);
  addLabel(Rules::kOutputMinLabelId, "Min", 14, 83, 24);
  addLabel(Rules::kOutputMaxLabelId, "Max", 112, 83, 24);
  addLabel(Rules::kReferenceLabelId, "Ref. Freq ", 222, 83, 40);
  addLabel(Rules::kPDPromptId, "", 7, 99, 240);
  addLabel(Rules::kPDMinLabelId, "Min PD Freq:", 7, 111, 54);
  addLabel(Rules::kPDMaxLabelId, "Max PD Freq.:", 132, 111, 54);
  addLabel(Rules::kCountLabelId, "Number of LO Freq. (up to 4)", 7, 129, 114);
  addLabel(Rules::kLOLabelIds[0], "", 7, 145, 54);
  addLabel(Rules::kLOLabelIds[1], "", 7, 159, 54);
  addLabel(Rules::kLOLabelIds[2], "", 132, 145, 54);
  addLabel(Rules::kLOLabelIds[3], "", 132, 159, 54);
  // Edits by value: x, y, width.
  static const int kPlaces[Rules::kValueCount][3] = {
      {40, 81, 64},  {138, 81, 64},  {62, 109, 64},  {188, 109, 64}, {62, 143, 64},
      {62, 157, 64}, {188, 143, 64}, {188, 157, 64}, {122, 127, 30}, {264, 81, 64}};
  // Value identifiers start at 1 and the arrays at 0, hence the id - 1. Value 1 takes row 0, at
  // 40, 81 with width 64; value 9 takes row 8, the narrow count box at 122, 127 with width 30.
  // kPlaces, kEditIds and edits_ must keep the same order.
  for (int id = 1; id <= Rules::kValueCount; ++id) {
    auto* edit = new ELDblEdit(this);
    SetDialogItemId(edit, kEditIds[id - 1]);
    Place(edit, kPlaces[id - 1][0], kPlaces[id - 1][1], kPlaces[id - 1][2], 12);
    edits_[id - 1] = edit;
  }

  QLabel* question = addLabel(Rules::kLOChoiceTextId, "", 7, 175, 140, 20);
  question->setText(Shown("If more than one LO option, choose\r\nthe one that gives:"));
  question->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  loChoice_ = new QButtonGroup(this);
  const char* choices[] = {"Max PD Freq.", "Min LO Freq.", "Min PD Freq.", "Max LO Freq. "};
  static const int kChoicePlaces[4][2] = {{150, 175}, {240, 175}, {150, 186}, {240, 186}};
  for (int i = 0; i < 4; ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(choices[i]), this);
    SetDialogItemId(radio, Rules::kLOChoiceIds[i]);
    Place(radio, kChoicePlaces[i][0], kChoicePlaces[i][1], 84, 10);
    loChoice_->addButton(radio, i);
  }

  auto addButton = [this](int id, const char* text, int x, int w) {
    auto* button = new QPushButton(QString::fromLatin1(text), this);
    SetDialogItemId(button, id);
    Place(button, x, 202, w, 14);
    return button;
  };
  QPushButton* test = addButton(Rules::kTestButtonId, "Test ", 258, 40);
  test->hide();
  QPushButton* vco = addButton(Rules::kVCOCoverageId, "Check VCO coverage", 7, 90);
  QPushButton* loop = addButton(Rules::kLoopCoverageId, "Check Loop Coverage", 102, 90);
  const platform::gui::DialogUnits du(font());
  setMinimumSize(du.Size(345, 222));

  // When the number of local oscillators changes, the rules work out which of their fields to show
  // and the page applies that alone, without going through the whole mode set-up.
  rules_.onCountChanged = [this] {
    PLLWizTranslationLoopRules::Controls c;
    rules_.ShowLOFields(c);
    Apply(c);
  };
  // The signals follow user actions only. A selection made in code has to be followed by an
  // explicit call, as UpdateControls does with PFDChosen.
  connect(modes_, &QButtonGroup::idClicked, this, [this](int id) { ChooseMode(id); });
  connect(loChoice_, &QButtonGroup::idClicked, this, [this](int id) { rules_.loChoice = id; });
  connect(pfd_, &QComboBox::activated, this, [this](int) { PFDChosen(); });
  connect(test, &QPushButton::clicked, this, [this] { RunTest(); });
  connect(vco, &QPushButton::clicked, this, [this] { CheckVCOCoverage(); });
  connect(loop, &QPushButton::clicked, this, [this] { CheckLoopCoverage(); });
}

PLLWizTranslationLoopOptions::~PLLWizTranslationLoopOptions() = default;

// The reader must exist before PFDChosen can read a chip. Attaching each value to its edit box
// ties the numbers in rules_ to the page, so CommitEdits is enough to bring typed text into them.
void PLLWizTranslationLoopOptions::OnInitDialog() {
  reader_ = std::make_unique<EncChipLibManager>();
  for (int id = 1; id <= Rules::kValueCount; ++id) rules_.Value(id).AttachView(edits_[id - 1]);
  WizardPage::OnInitDialog();
}

// Fetched from the design at each use instead of being kept. The coverage checks and PFDChosen
// test the result for null before using it.
TranslationLoopConfig* PLLWizTranslationLoopOptions::Config() const {
  return design_.GetTranslationLoopConfig();
}

void PLLWizTranslationLoopOptions::LoadFromDesign() { rules_.LoadFromDesign(design_); }

// With no radio checked the id is -1, and the value already in the rules is kept.
void PLLWizTranslationLoopOptions::ReadRadios() {
  if (modes_->checkedId() >= 0) rules_.modeIndex = modes_->checkedId();
  if (loChoice_->checkedId() >= 0) rules_.loChoice = loChoice_->checkedId();
}

// Saving fails when an edit box refuses its text. Loading sets only the radios, since the edit
// boxes are attached to their values in OnInitDialog.
bool PLLWizTranslationLoopOptions::DoDataExchange(bool save) {
  if (save) {
    ReadRadios();
    return CommitEdits();
  }
  if (QAbstractButton* b = modes_->button(rules_.modeIndex)) b->setChecked(true);
  if (QAbstractButton* b = loChoice_->button(rules_.loChoice)) b->setChecked(true);
  return true;
}

// Hidden boxes belong to other modes and must not block the user with a value that cannot be seen.
// isHidden() reports a box hidden on its own account, so boxes are still committed while the page
// as a whole is not on screen. The first refusal stops the loop; boxes before it are already
// committed.
bool PLLWizTranslationLoopOptions::CommitEdits() {
  for (ELDblEdit* edit : edits_)
    if (!edit->isHidden() && !edit->Commit()) return false;
  return true;
}

// Carries out what the rules decided about visibility and texts. Identifiers without a control are
// skipped, and texts go to labels only. The radio is set again at the end because the rules may
// have changed loChoice.
void PLLWizTranslationLoopOptions::Apply(const PLLWizTranslationLoopRules::Controls& controls) {
  for (const auto& [id, shown] : controls.shown)
    if (QWidget* w = GetDialogItem(this, id)) w->setVisible(shown);
  for (const auto& [id, text] : controls.texts)
    if (auto* label = qobject_cast<QLabel*>(GetDialogItem(this, id)))
      label->setText(QString::fromStdString(text));
  if (QAbstractButton* b = loChoice_->button(rules_.loChoice)) b->setChecked(true);
}

// The order carries the data: the list is filled, PFDChosen reads the chip and puts its limits
// into the configuration, RefreshLimits takes them from there, and ModeSetUp comes last to decide
// what is shown.
void PLLWizTranslationLoopOptions::UpdateControls() {
  DoDataExchange(false);
  pfd_->clear();
  for (const PLLWizTranslationLoopRules::PFDChip& row : PLLWizTranslationLoopRules::PFDChips())
    pfd_->addItem(QString::fromLatin1(row.partNumber));
  // Tutorial data always starts with the first chip. Otherwise the design's chip is looked up, and
  // a name not in the list gives -1, which the next line turns into entry 0.
  const int at = design_.tutorialDataLoaded ? 0 : pfd_->findText(QString::fromStdString(design_.chipName));
  pfd_->setCurrentIndex(at < 0 ? 0 : at);
  PFDChosen();
  rules_.RefreshLimits(Config());
  Apply(rules_.ModeSetUp());
}

void PLLWizTranslationLoopOptions::ChooseMode(int index) {
  rules_.modeIndex = index;
  if (QAbstractButton* b = modes_->button(index)) b->setChecked(true);
  // The checked choice is saved into the rules first, since Apply sets the radio from
  // rules_.loChoice and would otherwise bring back an older one.
  if (QAbstractButton* b = loChoice_->checkedButton()) rules_.loChoice = loChoice_->id(b);
  Apply(rules_.ModeSetUp());
}

// Takes the selected chip into the rules, then reads its record, and changes the design only after
// the read has succeeded. On failure the rules and the list go back to the previous chip.
void PLLWizTranslationLoopOptions::PFDChosen() {
  // Must be taken before ChoosePFD, which replaces the name that a failed read has to return to.
  const std::string previous = rules_.PFDChipName();
  rules_.ChoosePFD(pfd_->currentText().toStdString());
  const std::string name = rules_.PFDChipName();
  if (name.empty()) return;
  const std::string library = guide_->GetLibraryFile(name);
  PLLChipData read;
  // False as well before OnInitDialog has made the reader, or when the guide knows no library for
  // the chip.
  const bool open = reader_ && !library.empty() && reader_->Open(library);
  // A chip that does not read leaves the design and the page on the chip before: the loop's limits and
  // the configuration's chip would come from nothing.
  if (!open || !reader_->ReadChip(name, read)) {
    platform::ShowMessageBox("The chip " + name + " cannot be read from its library.");
    if (!previous.empty() && rules_.ChoosePFD(previous))
      pfd_->setCurrentIndex(pfd_->findText(QString::fromStdString(previous)));
    // The description is taken after the rollback, so it belongs to whichever chip the rules now
    // hold.
    description_->setText(Shown(rules_.PFDDescription()));
    return;
  }
  description_->setText(Shown(rules_.PFDDescription()));
  design_.chipLibraryFile = library;
  design_.chipKind = 0;
  design_.SetChipName(name.c_str());
  if (!chip_) return;
  *chip_ = read;
  // The design's output type and the configuration's limits are taken from the new record, so both
  // steps have to follow the copy into chip_.
  design_.pdOutputType = chip_->pdType;
  if (TranslationLoopConfig* config = Config()) PLLWizTranslationLoopRules::GiveChipLimits(*config, *chip_);
}

// The edits are committed first so that the report uses the numbers on the screen; if one is
// refused, no report appears.
void PLLWizTranslationLoopOptions::CheckVCOCoverage() {
  TranslationLoopConfig* config = Config();
  if (!config || !CommitEdits()) return;
  ShowReport(rules_.VCOCoverage(*config));
}

void PLLWizTranslationLoopOptions::RunTest() {
  TranslationLoopConfig* config = Config();
  if (!config || !CommitEdits()) return;
  std::vector<std::string> lines = rules_.TestReport(*config);
  // Unlike the VCO report, an empty result opens no dialog.
  if (!lines.empty()) ShowReport(std::move(lines));
}

// The lines are moved into a dialog that lives only for this call, so a runner must not keep a
// reference to it.
void PLLWizTranslationLoopOptions::ShowReport(std::vector<std::string> lines) {
  DialogEditText dialog(this);
  dialog.lines = std::move(lines);
  if (TextDialogRunner())
    TextDialogRunner()(dialog);
  else
    dialog.exec();
}

void PLLWizTranslationLoopOptions::CheckLoopCoverage() {
  TranslationLoopConfig* config = Config();
  if (!config || !CommitEdits()) return;
  // Only a failure is reported; when the range can be reached the button shows nothing.
  if (!rules_.LoopCoverage(*config)) {
    platform::MessageBox box;
    box.text = "Output Frequency Range cannot be achieved";
    box.caption = "Error";
    platform::ShowMessageBox(box);
  }
}

// Goes through the checks in order: the edits commit, the chip's record was read, the rules accept
// and store the values, and a configuration is installed. Any failure keeps the user on the page.
int PLLWizTranslationLoopOptions::CanLeave() {
  ReadRadios();
  if (!CommitEdits()) return 0;
  // With no chip read before, a chip that did not read is still the one chosen; its record, N range and
  // PD limits were never taken.
  const PLLChipData* chip = design_.GetLibraryChip();
  // Comparing the names shows whether the record really belongs to the chosen chip. After a failed
  // first read the rules hold the new name while the design's record has another or none.
  if (!chip || chip->modelName != rules_.PFDChipName()) {
    platform::ShowMessageBox("The chip " + rules_.PFDChipName() + " cannot be read from its library.");
    return 0;
  }
  // Store gets the design itself, so it must come before the runner, which works on the same
  // design. A refusal without a message keeps the user here silently.
  const PLLWizTranslationLoopRules::Leaving leaving = rules_.Store(design_);
  if (!leaving.go) {
    if (!leaving.message.empty()) Warn(leaving.message, "Warning");
    return 0;
  }
  if (!InstalledRunner()) {
    platform::ShowMessageBox("The translation loop of " + rules_.PFDChipName() +
                             " cannot be configured in this version.");
    return 0;
  }
  // The configuration gets this page as its caller along with the options from Store, and its
  // answer decides whether the wizard moves on.
  return InstalledRunner()(design_, this, rules_.PFDChipName(), leaving.options) ? 1 : 0;
}
