// The chip page: the chip list and its filters, the chip's options, modulus, configuration and figures.
#include "wizard/PLLWizChipPage.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "app/CYAApp.h"
#include "controls/ELDblEdit.h"
#include "dataflow/YAShell.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "foundation/FormatValue.h"
#include "library/ChipLibraryIndex.h"
#include "library/ChipSelectorGuide.h"
#include "library/EncChipLibManager.h"
#include "library/LibraryHost.h"
#include "library/LibraryObject.h"
#include "library/PLLChipShortform.h"
#include "platform/core/MessageSink.h"
#include "platform/core/WebLink.h"
#include "platform/gui/DialogUnits.h"
#include "platform/gui/SelectorGuideDialog.h"
#include "wizard/ChipConfigGuide.h"
#include "wizard/ChipConfigText.h"
#include "wizard/ChipPageRules.h"
#include "wizard/ChipPageStore.h"
#include "wizard/DialogItems.h"
#include "wizard/ExactFreqWizDlg.h"
#include "wizard/WizardPropSheet.h"

namespace {

constexpr int kChipListId = 3025;
constexpr int kFrequencyFilterId = 3213;
constexpr int kSelectorGuideId = 3275;
constexpr int kWebpageId = 3199;
constexpr int kDescriptionId = 3070;
constexpr int kIncompatibleId = 3362;
constexpr int kEndOfLifeId = 3692;
constexpr int kLockDetectGroupId = 3456;
// The first of four consecutive identifiers: the lock-detect radios take 3099 to 3102 in the order
// of their button-group ids, so those numbers must stay free.
constexpr int kLockDetectFirstId = 3099;
// The first of two identifiers, 3090 and 3091, given to the speedup radios in the same way.
constexpr int kSpeedupFirstId = 3090;
constexpr int kExternalVCOId = 3502;
constexpr int kVpGroupId = 3452;
constexpr int kVpLabelId = 3414;
constexpr int kVpEditId = 3241;
constexpr int kConfigGroupId = 3492;
constexpr int kConfigButtonId = 3491;
constexpr int kConfigTextId = 3490;
constexpr int kModulusGroupId = 3217;
constexpr int kModulusLabelId = 3215;
constexpr int kRangeMinId = 3220;
constexpr int kRangeToId = 3214;
constexpr int kRangeMaxId = 3211;
constexpr int kRangeLabelId = 3216;
constexpr int kModulusEditId = 3208;
constexpr int kModulusSpinId = 3379;
constexpr int kProgrammableId = 3505;
constexpr int kFixedId = 3506;
constexpr int kMod1TextId = 3550;
constexpr int kRecalcId = 3383;
constexpr int kExactFreqId = 3579;
constexpr int kPDFrequencyId = 3380;
constexpr int kSpacingId = 3232;
constexpr int kNoiseFloorId = 3454;
constexpr int kNotesId = 3457;
constexpr int kSpacingLabelId = 3455;
constexpr int kClearExactId = 3581;
constexpr int kLibraryListId = 3024;
constexpr int kLibraryLabelId = 3459;
constexpr int kLibChipId = 3026;
constexpr int kPDCPId = 3087;

constexpr int kLibraryMissingMessage = 1101;

// The runner is a function-local static, so all chip pages share one and it is built on first use.
// While it is empty, dialogs run through their own exec().
PLLWizChipPage::DialogRunner& Runner() {
  static PLLWizChipPage::DialogRunner runner;
  return runner;
}

void Tell(const std::string& text) { platform::ShowMessageBox(text); }

std::string Hz(double value) {
  std::string text;
  FormatValue(text, value, 3, "Hz", FormatValueFlags::SIPrefix);
  return text;
}

// Works on a copy of the label's palette and changes the text colour alone, so the label's other
// colours stay as they are.
void SetColour(QLabel* label, bool blue) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, blue ? QColor(Qt::blue) : QColor(Qt::black));
  label->setPalette(palette);
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The chip's names of its divided and undivided output: the first and the last it lists.
std::string OutputName(const PLLChipData& chip, bool divided) {
  if (chip.Outputs.empty()) return std::string();
  // The divided name is the second entry and the undivided name the first. A chip that lists a
  // single output gives that name for both.
  return divided && chip.Outputs.size() > 1 ? chip.Outputs[1] : chip.Outputs[0];
}

}  // namespace

PLLWizChipPage::DialogRunner PLLWizChipPage::SetDialogRunner(DialogRunner runner) {
  // The old runner is moved out before the new one takes its place, so a caller can restore it
  // later by passing the returned value back in.
  DialogRunner previous = std::move(Runner());
  Runner() = std::move(runner);
  return previous;
}

int PLLWizChipPage::RunDialog(QDialog& dialog) {
  // An installed runner replaces exec() altogether. Its answer is compared with QDialog::Accepted
  // by the handlers, so it must return a QDialog result code.
  if (Runner()) return Runner()(dialog);
  return dialog.exec();
}

PLLWizChipPage::PLLWizChipPage(PLLContext& design, WizardState* shared, QWidget* parent)
    : WizardPage(kPageId, shared, parent), design_(design) {
  setWindowTitle(QStringLiteral("PLL Chip Selection"));
  vp_.Init("Vp", this, kVpId, "V", 5, 0, 0);
  vp_.SetStepIncrement(0.1);
  // These are the general limits, above 0 and up to 50 V. The limits of the chosen chip are
  // applied in CheckUpdate, which knows this value by kVpId.
  vp_.SetMinExclusive(0);
  vp_.SetMaxLimit(50);
  vp_.SetEditable(1);
  // Runs when the modulus value is accepted. The range and the mode do not change here, so
  // recomputing and showing the figures is enough.
  modulus_.accepted = [this] {
    RefreshFigures();
    ShowFigures();
  };

  // This helper and the two after it create a control as a child of the page, which makes Qt its
  // owner, then give it its dialog identifier and its place.
  auto label = [this](const char* text, int id, int x, int y, int w, int h) {
    auto* l = new QLabel(QString::fromLatin1(text), this);
    SetDialogItemId(l, id);
    Place(l, x, y, w, h);
    return l;
  };
  auto button = [this](const char* text, int id, int x, int y, int w, int h) {
    auto* b = new QPushButton(QString::fromLatin1(text), this);
    SetDialogItemId(b, id);
    Place(b, x, y, w, h);
    return b;
  };
  auto group = [this](const char* text, int id, int x, int y, int w, int h) {
    auto* g = new QGroupBox(QString::fromLatin1(text), this);
    SetDialogItemId(g, id);
    Place(g, x, y, w, h);
    return g;
  };

  chips_ = new QComboBox(this);
  SetDialogItemId(chips_, kChipListId);
  Place(chips_, 7, 4, 150, 12);
  endOfLife_ = label("", kEndOfLifeId, 162, 2, 148, 17);
  frequencyBox_ = new QCheckBox(QStringLiteral("Only list chips covering frequency range "), this);
  SetDialogItemId(frequencyBox_, kFrequencyFilterId);
  Place(frequencyBox_, 7, 21, 150, 12);
  guideButton_ = button("Selector Guide", kSelectorGuideId, 160, 20, 62, 14);
  webButton_ = button("Visit chip webpage", kWebpageId, 226, 20, 84, 14);

  description_ = label("", kDescriptionId, 7, 38, 200, 46);
  description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  description_->setWordWrap(true);

  group("Lock Detect", kLockDetectGroupId, 212, 36, 98, 54);
  lockDetect_ = new QButtonGroup(this);
  const char* lockTexts[] = {"None", "Voltage O/P", "Open Drain ", "Digital Filter"};
  // The group ids 0 to 3 are the very values kept in lockDetectType_, so checkedId() can be stored
  // without translation. The order of the captions is therefore fixed. The radios stand 10 units
  // apart, at 46, 56, 66 and 76.
  for (int i = 0; i < 4; ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(lockTexts[i]), this);
    SetDialogItemId(radio, kLockDetectFirstId + i);
    Place(radio, 218, 46 + 10 * i, 88, 10);
    lockDetect_->addButton(radio, i);
  }
  group("Speedup Type", 0, 212, 92, 98, 32);
  speedup_ = new QButtonGroup(this);
  const char* speedupTexts[] = {"None", "Switched R1"};
  // Ids 0 and 1 are likewise stored directly in speedupType_.
  for (int i = 0; i < 2; ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(speedupTexts[i]), this);
    SetDialogItemId(radio, kSpeedupFirstId + i);
    Place(radio, 218, 102 + 10 * i, 88, 10);
    speedup_->addButton(radio, i);
  }
  externalVCOBox_ = new QCheckBox(QStringLiteral("External VCO"), this);
  SetDialogItemId(externalVCOBox_, kExternalVCOId);
  Place(externalVCOBox_, 214, 126, 94, 10);

  vpGroup_ = group("Enter Charge Pump Vp", kVpGroupId, 7, 86, 200, 30);
  vpLabel_ = label("", kVpLabelId, 12, 98, 90, 12);
  vpEdit_ = new ELDblEdit(this);
  SetDialogItemId(vpEdit_, kVpEditId);
  Place(vpEdit_, 110, 98, 50, 12);

  configGroup_ = group("Configuration Options", kConfigGroupId, 7, 118, 200, 54);
  configButton_ = button("Choose Configuration", kConfigButtonId, 12, 128, 84, 14);
  configText_ = label("", kConfigTextId, 12, 144, 192, 26);
  configText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  configText_->setWordWrap(true);

  modulusGroup_ = group("Choose Fractional-N Modulus", kModulusGroupId, 212, 138, 98, 90);
  modulusLabel_ = label("Set\r\nModulus", kModulusLabelId, 217, 148, 34, 18);
  modulusEdit_ = new ELDblEdit(this);
  SetDialogItemId(modulusEdit_, kModulusEditId);
  Place(modulusEdit_, 252, 151, 44, 12);
  modulusSpin_ = AddSpinArrows(kModulusSpinId, 297, 151, [this](bool up) { SpinModulus(up); });
  rangeLabel_ = label("Range", kRangeLabelId, 217, 168, 22, 10);
  rangeMin_ = label("", kRangeMinId, 240, 168, 24, 10);
  rangeTo_ = label("to", kRangeToId, 265, 168, 9, 10);
  rangeMax_ = label("", kRangeMaxId, 275, 168, 34, 10);
  programmable_ = new QRadioButton(QStringLiteral("Prog"), this);
  SetDialogItemId(programmable_, kProgrammableId);
  Place(programmable_, 217, 180, 36, 10);
  fixed_ = new QRadioButton(QStringLiteral("Fixed"), this);
  SetDialogItemId(fixed_, kFixedId);
  Place(fixed_, 258, 180, 40, 10);
  // All radios on the page are siblings, and Qt makes ungrouped sibling radios exclude one
  // another. A group of their own keeps these two independent of the lock-detect and speedup
  // choices.
  auto* modes = new QButtonGroup(this);
  modes->addButton(programmable_, ChipModulus::kProgrammable);
  modes->addButton(fixed_, ChipModulus::kFixed);
  mod1Text_ = label("", kMod1TextId, 217, 191, 90, 10);
  recalc_ = button("Recalc", kRecalcId, 217, 201, 36, 13);
  exactButton_ = button("Exact Freq Wizard", kExactFreqId, 217, 214, 90, 13);

  group("", 0, 7, 174, 200, 54);
  label("PD Frequency:", 0, 12, 180, 62, 10);
  pdFrequency_ = label("", kPDFrequencyId, 76, 180, 60, 10);
  spacingLabel_ = label("Channel Spacing:", kSpacingLabelId, 12, 191, 62, 10);
  spacing_ = label("", kSpacingId, 76, 191, 60, 10);
  label("PN Floor:", 0, 12, 202, 62, 10);
  noiseFloor_ = label("", kNoiseFloorId, 76, 202, 64, 10);
  notes_ = label("", kNotesId, 12, 213, 120, 10);
  // A button of two lines: its caption is broken where a multi-line button wraps it.
  clearExact_ = button("Clear Exact\nChannel Settings", kClearExactId, 134, 178, 70, 24);

  // Kept for their identifiers; the page never shows them.
  auto* libraries = new QComboBox(this);
  SetDialogItemId(libraries, kLibraryListId);
  auto* librariesLabel = label("Library", kLibraryLabelId, 0, 0, 10, 10);
  auto* libChip = new QRadioButton(QStringLiteral("Lib Chip"), this);
  SetDialogItemId(libChip, kLibChipId);
  auto* pdcp = label("PD CP", kPDCPId, 0, 0, 10, 10);
  for (QWidget* w : std::initializer_list<QWidget*>{libraries, librariesLabel, libChip, pdcp}) {
    w->hide();
    w->setEnabled(false);
  }

  incompatible_ = new QPlainTextEdit(this);
  SetDialogItemId(incompatible_, kIncompatibleId);
  incompatible_->setReadOnly(true);
  incompatible_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Only the top-left corner counts here: LayOverPage stretches the box from it to the page's far
  // corner before it is shown.
  Place(incompatible_, 7, 35, 10, 10);
  incompatible_->hide();

  const platform::gui::DialogUnits du(font());
  setMinimumSize(du.Size(317, 232));

  // Each edit box becomes a view of a value held by the page. The destructor relies on this
  // pairing.
  vp_.AttachView(vpEdit_);
  modulus_.Value().AttachView(modulusEdit_);

  // QComboBox emits activated for a choice by the user, not for setCurrentIndex(), so ChooseChip
  // can move the selection without calling itself again. The clicked signals below behave the same
  // way towards setChecked().
  connect(chips_, &QComboBox::activated, this, [this](int index) { SelectListEntry(index); });
  connect(frequencyBox_, &QCheckBox::clicked, this, [this](bool on) { SetFrequencyFilter(on); });
  connect(guideButton_, &QPushButton::clicked, this, [this] { OpenSelectorGuide(); });
  connect(webButton_, &QPushButton::clicked, this, [this] { VisitChipWebpage(); });
  connect(configButton_, &QPushButton::clicked, this, [this] { ChooseConfiguration(); });
  connect(programmable_, &QRadioButton::clicked, this,
          [this] { ChooseModulusMode(ChipModulus::kProgrammable); });
  connect(fixed_, &QRadioButton::clicked, this, [this] { ChooseModulusMode(ChipModulus::kFixed); });
  // This handler calculates nothing itself. It returns the focus to the modulus box and makes Next
  // the default button again, since the clicked button may have taken that role.
  connect(recalc_, &QPushButton::clicked, this, [this] {
    modulusEdit_->setFocus();
    if (sheet) sheet->NextButton()->setDefault(true);
  });
  connect(exactButton_, &QPushButton::clicked, this, [this] { OpenExactFrequency(); });
  connect(clearExact_, &QPushButton::clicked, this, [this] { ClearExactChannels(); });
  connect(lockDetect_, &QButtonGroup::idClicked, this, [this](int id) { lockDetectType_ = id; });
  connect(speedup_, &QButtonGroup::idClicked, this, [this](int id) { speedupType_ = id; });
  connect(externalVCOBox_, &QCheckBox::clicked, this, [this](bool on) { externalVCO_ = on ? 1 : 0; });
}

PLLWizChipPage::~PLLWizChipPage() {
  // The edit boxes are views of the two values and must go before them.
  delete vpEdit_;
  // Data members are destroyed before the QWidget base deletes its children, so boxes left to Qt
  // would outlive vp_ and modulus_. Deleting a child also takes it off its parent's list, so it is
  // not deleted twice.
  delete modulusEdit_;
}

QToolButton* PLLWizChipPage::ModulusArrow(bool up) const { return SpinArrow(modulusSpin_, up); }

// The library reader and the name guide are created here, not in the constructor. Until then both
// pointers are null, which is why FillList and ChooseChip test them before use.
void PLLWizChipPage::OnInitDialog() {
  reader_ = std::make_unique<EncChipLibManager>();
  namesGuide_ = std::make_unique<ChipSelectorGuide>(
      &design_, ChipSelectorGuide::kNoObsoleteChips | ChipSelectorGuide::kNoConverterClocks);
  // The check box and the button share a line when they nearly do.
  const int a = frequencyBox_->geometry().center().y();
  const int b = guideButton_->geometry().center().y();
  // Controls whose centre lies within 50 pixels of the mean are centred on it. For centres at 40
  // and 45 the mean is 85 / 2 = 42 in integers, and both move there.
  const int mean = (a + b) / 2;
  for (QWidget* w : {static_cast<QWidget*>(frequencyBox_), static_cast<QWidget*>(guideButton_)})
    if (std::abs(w->geometry().center().y() - mean) < 50) w->move(w->x(), mean - w->height() / 2);
  WizardPage::OnInitDialog();
}

// For a restricted chip the list holds just the design's own chip, the record is read from the
// application's restricted index instead of a library, and the choosing controls are disabled.
bool PLLWizChipPage::Restricted() const { return design_.IsNDAChip() != 0; }

// True when there are configurations for the user to choose from. A summary marked
// defaultConfigOnly does not count, although its first entry is still used by SelectedEntry.
bool PLLWizChipPage::HasTable() const {
  return summary_ && !summary_->defaultConfigOnly && summary_->configCount > 0;
}

// Null means that there is no summary or that it has no configurations. Without a table the first
// entry stands for the chip.
const ChipConfigEntry* PLLWizChipPage::SelectedEntry() const {
  if (!summary_ || summary_->configCount <= 0) return nullptr;
  if (!HasTable()) return &summary_->configs[0];
  // The clamp keeps an index left from a longer table inside this one: with 4 configurations,
  // index 7 gives entry 3.
  return &summary_->configs[std::clamp(configIndex_, 0, summary_->configCount - 1)];
}

ChipModulus::Situation PLLWizChipPage::ModulusSituation() const {
  ChipModulus::Situation s;
  s.designType = design_.GetDesignType();
  s.libraryChip = LibraryChip();
  s.referenceGiven = design_.IsReferenceFixed();
  s.newForward = IsMovingForward() && design_.IsNewDesign();
  s.recordModulus = design_.modulus;
  s.recordModulus2 = design_.modulus2;
  // The entry is passed on only from a real table. For a chip with just its default configuration
  // the modulus rules see null, while the figures still use entry 0.
  s.entry = HasTable() ? SelectedEntry() : nullptr;
  return s;
}

void PLLWizChipPage::LoadFromDesign() {
  // chip_ is the pointer the design hands out, not a copy, so what ChooseChip assigns through it
  // reaches that object at once. The name, library file and types below are held by the page until
  // DoDataExchange(true).
  chip_ = design_.GetOrCreateChipData();
  chipName_ = design_.chipName;
  chipLibraryFile_ = design_.chipLibraryFile;
  pdType_ = design_.pdOutputType;
  speedupType_ = design_.speedupType;
  lockDetectType_ = design_.lockDetectType;
  vp_.SetValue(design_.chargePumpSupply, 1);
}

bool PLLWizChipPage::DoDataExchange(bool save) {
  if (!save) {
    // The values 101 and 2 are shown as the second radio, like 1, and other values as None. The
    // field itself is not changed here.
    const int shownSpeedup = speedupType_ == 101 || speedupType_ == 2 ? 1 : speedupType_;
    if (QAbstractButton* r = speedup_->button(shownSpeedup == 1 ? 1 : 0)) r->setChecked(true);
    if (QAbstractButton* r = lockDetect_->button(std::clamp(lockDetectType_, 0, 3))) r->setChecked(true);
    frequencyBox_->setChecked(frequencyFilter_ != 0);
    externalVCOBox_->setChecked(externalVCO_ != 0);
    return true;
  }
  // checkedId() is -1 when no radio is checked. The field then keeps its value instead of taking
  // -1.
  if (speedup_->checkedId() >= 0) speedupType_ = speedup_->checkedId();
  if (lockDetect_->checkedId() >= 0) lockDetectType_ = lockDetect_->checkedId();
  externalVCO_ = externalVCOBox_->isChecked() ? 1 : 0;
  design_.chipName = chipName_;
  design_.chipLibraryFile = chipLibraryFile_;
  design_.chipKind = 0;
  design_.pdOutputType = pdType_;
  design_.speedupType = speedupType_;
  // The stored type must be compared before it is overwritten below, or a change could not be
  // detected. The filter is also cleared for a new design moving forward, even if the type is the
  // same.
  if ((design_.IsNewDesign() && IsMovingForward()) || design_.lockDetectType != lockDetectType_)
    design_.lockDetectFilter = 0;
  design_.lockDetectType = lockDetectType_;
  design_.chargePumpSupply = vp_.Value();
  if (LibraryChip() && chip_) {
    // A chip without this option cannot have its VCO disabled, so the flag is cleared first and
    // the option is then stored as off.
    if (!chip_->HasOption(PLLChipData::VCO_DISABLE)) externalVCO_ = 0;
    chip_->EnableOption(PLLContext::kIntegratedVCODisabled, externalVCO_ != 0);
  }
  return true;
}

void PLLWizChipPage::CheckLibraries() {
  libraryName_ = kLibraryName;
  // The path is joined as it stands, with no separator added between the folder and the library
  // name.
  const std::string folder = GetLibraryHost().GetAppPath(kChipLibraryFolder);
  // With an error code, is_regular_file reports a failed lookup as false instead of throwing, so
  // an unreadable folder is treated like a missing library.
  std::error_code error;
  librariesFound_ = 1;
  if (!std::filesystem::is_regular_file(folder + libraryName_ + ".lib", error)) {
    platform::MessageBox box;
    box.text = "Error 101: Unable to locate Chip libraries.";
    box.helpId = kLibraryMissingMessage + kMessageHelpOffset;
    platform::ShowMessageBox(box);
    // UpdateControls reads this flag and then neither fills the list nor chooses a chip.
    librariesFound_ = 0;
  }
}

// Rebuilds the list without choosing a chip, so callers must select an entry or call ChooseChip
// afterwards.
void PLLWizChipPage::FillList(const std::string& adoptLibrary) {
  std::vector<std::string> names;
  if (Restricted()) {
    names.push_back(design_.chipName);
  } else {
    // A null reader counts as a missing library, just like one that fails to open. ChooseChip acts
    // on this flag.
    libraryMissing_ = reader_ && reader_->Open(kLibraryName) ? 0 : 1;
    // The adopted name is what OpenSelectorGuide compares with the next selection. The library
    // opened above is still kLibraryName.
    if (!adoptLibrary.empty()) libraryName_ = adoptLibrary;
    ChipSelectorGuide guide(&design_, ChipPageRules::ListOptions(frequencyFilter_ != 0));
    guide.GetChipNames(names, 1);
  }
  chips_->clear();
  // Adding the first item to an empty combo box makes it current, so after a refill the first chip
  // is shown until a caller selects another.
  for (const std::string& name : names) chips_->addItem(Q(name));
}

// Finds the chip in the list, reads its record, checks it against the design and then derives the
// settings that depend on it. With restoring set, the configuration, modulus and VCO choices may
// be taken from what the design already holds; without it they start from defaults.
void PLLWizChipPage::ChooseChip(const std::string& name, bool restoring) {
  // Validity and reasons are cleared first, so each early exit and failed read leaves the chip
  // marked as not valid.
  chipValid_ = 0;
  reasons_.clear();
  if (!Restricted() && libraryMissing_) {
    // Without a library the chip gets default data and a matching summary, so the display code
    // still has both to work with. The modulus, Vp and figures are not recomputed on this path.
    chip_->LoadDefaults(nullptr);
    summary_ = std::make_unique<PLLChipShortform>();
    summary_->FillFrom(*chip_);
    chipName_.clear();
    return;
  }
  if (chips_->count() == 0) {
    chipName_.clear();
  } else {
    const CYAApp* app = GetApp();
    const ChipLibraryIndex* index = app ? app->RestrictedChipIndex() : nullptr;
    // On a first visit, a restricted chip that is absent from the index is reported by name, and
    // the selection and chipName_ stay as they were. A missing application object or index counts
    // as absent.
    if (Restricted() && !leftForward && !(index && index->Contains(name))) {
      char text[300];
      std::snprintf(text, sizeof text, "Error: Missing Library file for %s", name.c_str());
      Tell(text);
    } else {
      const int at = chips_->findText(Q(name), Qt::MatchExactly | Qt::MatchCaseSensitive);
      // A name that is not in the list, for instance because the filter removed it, falls back to
      // the first entry. chipName_ is then read back from the box, so it can differ from the name
      // that was asked for.
      chips_->setCurrentIndex(at < 0 ? 0 : at);
      chipName_ = chips_->currentText().toStdString();
    }
  }
  if (!chipName_.empty()) {
    // The record is read into a local object, so a failed or partial read does not disturb the
    // data behind chip_.
    PLLChipData read;
    bool ok = false;
    if (!Restricted()) {
      chipLibraryFile_ = namesGuide_ ? namesGuide_->GetLibraryFile(chipName_) : std::string();
      ok = reader_ && !chipLibraryFile_.empty() && reader_->Open(chipLibraryFile_) &&
           reader_->ReadChip(chipName_, read);
    } else if (const CYAApp* app = GetApp(); app && app->RestrictedChipIndex()) {
      // Only a result of 1 counts as success. The index hands the stored payload to the lambda,
      // which fills the local record from it.
      ok = app->RestrictedChipIndex()->ReadChip(
               chipName_, [&read](platform::Archive& payload) { read.Serialize(payload, 0); }) == 1;
    }
    if (ok) {
      // The design's chip type is set before the compatibility check, which receives the design,
      // and before the Vp minimum and speedup rules below, which use its code.
      design_.chipType.SetFromChipData(read);
      *chip_ = read;
      summary_ = std::make_unique<PLLChipShortform>();
      summary_->FillFrom(*chip_);
      summary_->libraryTitle = chipLibraryFile_;
      // The check also fills reasons_, the text that ShowDescription lays over the page when the
      // chip does not fit.
      chipValid_ = summary_->CheckCompatibility(&design_, &reasons_) ? 1 : 0;
    }
  }
  // This runs after a failed read too, with whatever type code the design then holds.
  vpMinimum_ = ChipPageRules::VpMinimum(design_.chipType.GetCode());
  if (chipValid_) {
    chipStatus_ = 0;
    pdType_ = ChipPageRules::DefaultPDType(*chip_);
    const int code = design_.chipType.GetCode();
    // For these two type codes the page selects the switched speedup itself, whatever was chosen
    // before.
    if (code == ChipPageRules::kSwitchedSpeedupA || code == ChipPageRules::kSwitchedSpeedupB)
      speedupType_ = 1;
  } else {
    chipStatus_ = -1;
  }
  // The order matters: the modulus range depends on the selected configuration, and the figures
  // depend on both, so they are computed last.
  ChooseDefaultConfiguration(restoring);
  if (summary_)
    modulus_.SetRange(*chip_, ChipPageRules::FixedMod1(*summary_, *chip_), ModulusSituation(), restoring,
                      false);
  ChooseDefaultVp();
  RefreshFigures();
  // The VCO flag is taken from the chip only when restoring and when the chip has the option. A
  // newly chosen chip starts with the box unchecked.
  externalVCO_ = restoring && LibraryChip() && chip_->HasOption(PLLChipData::VCO_DISABLE) &&
                         chip_->IsOptionEnabled(PLLContext::kIntegratedVCODisabled)
                     ? 1
                     : 0;
  externalVCOBox_->setChecked(externalVCO_ != 0);
}

void PLLWizChipPage::ChooseDefaultConfiguration(bool restoring) {
  configIndex_ = summary_ ? ChipPageRules::DefaultConfigIndex(*summary_, design_, restoring) : 0;
  // The flag is true as soon as one configuration of the table has an inductor above zero, so it
  // describes the whole table and not the selected entry.
  hasLext_ = false;
  if (summary_)
    for (int i = 0; i < summary_->configCount; ++i) hasLext_ = hasLext_ || summary_->configs[i].inductor > 0;
  showOutput_ = chip_ && chip_->HasOption(PLLChipData::DIVIDER_OUTPUT | PLLChipData::KSX5196_OUTPUT);
}

void PLLWizChipPage::ChooseDefaultVp() {
  if (!LibraryChip()) return;
  const ChipPageRules::VpChoice choice =
      ChipPageRules::DefaultVp(*chip_, design_.chargePumpSupply, vpMinimum_);
  // ShowVp uses this flag to show or hide the whole Vp group.
  vpKnown_ = choice.known ? 1 : 0;
  vpLabel_->setText(Q(choice.caption));
  vp_.SetValue(choice.vp, 1);
}

// Returns 1 to accept a value and 0 to refuse it after telling the user why. Values other than Vp
// are accepted unchecked here. The minimum is the one set by the last ChooseChip.
int PLLWizChipPage::CheckUpdate(int id) {
  if (id != kVpId) return 1;
  const std::string refusal = ChipPageRules::VpRefusal(*chip_, chipName_, vp_.Value(), vpMinimum_);
  if (refusal.empty()) return 1;
  Tell(refusal);
  return 0;
}

void PLLWizChipPage::RefreshFigures() {
  if (!chip_) return;
  // While the modulus is hidden, 0 is passed, so a MOD1 left in modulus_ does not enter the
  // figures.
  const int mod1 = modulus_.showModulus ? modulus_.mod1 : 0;
  figures_ = ChipFigures::Compute(design_, *chip_, SelectedEntry(), modulus_.Get(), mod1);
  // When the selected entry fixes the modulus, its own PD frequency and spacing replace the
  // computed ones. This must follow Compute, which rewrites the whole structure.
  if (modulus_.showModulus && modulus_.entryFixesModulus) {
    figures_.pdFrequency = modulus_.entryPDFrequency;
    figures_.channelSpacing = modulus_.entrySpacing;
  }
  // An exact-mode note takes precedence over the computed notes, so it is applied last. An empty
  // one leaves them in place.
  const std::string exact = ChipPageRules::ExactModeNote(design_, modulus_.Get(), mod1);
  if (!exact.empty()) figures_.notes = exact;
}

// Fills the page on entry: fields to controls, library check, list, chip and then the display. The
// chip is read again each time, so validity is cleared first.
void PLLWizChipPage::UpdateControls() {
  DoDataExchange(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  chipValid_ = 0;
  chip_ = design_.GetOrCreateChipData();
  // The frequency filter is switched on again at each entry, whatever the user had set before.
  frequencyFilter_ = 1;
  frequencyBox_->setChecked(true);
  CheckLibraries();
  // A preselected chip seen for the first time gets default settings. In the other cases
  // ChooseChip is asked to restore what the design holds.
  const bool preselectedFirstVisit = design_.IsChipPreselected() && !leftForward;
  if (librariesFound_ && LibraryChip()) {
    FillList(std::string());
    if (chips_->count() == 0) Tell("There are no chips in the Library that meet your requirements");
    ChooseChip(design_.chipName, !preselectedFirstVisit);
  }
  // The wait cursor is removed before the guide may open, or it would stay on during that modal
  // dialog.
  QApplication::restoreOverrideCursor();
  // A new design without a preselected chip opens the guide by itself, but only until the page has
  // been left forward once.
  if (!design_.IsChipPreselected() && !leftForward && design_.IsNewDesign()) OpenSelectorGuide();
  double defaultModulus = 0;
  if (IsMovingForward() && design_.IsNewDesign() && design_.IsFractionalN() && modulus_.showModulus &&
      modulus_.editable && design_.wizardDefaults &&
      design_.wizardDefaults->GetDouble("modulus", defaultModulus)) {
    // The user's default modulus is brought into the chip's range: with a range of 2 to 4095, a
    // default of 5000 becomes 4095.
    modulus_.Value().SetValue(std::clamp(defaultModulus, static_cast<double>(modulus_.modulusMin),
                                         static_cast<double>(modulus_.modulusMax)),
                              1);
    // ChooseChip computed the figures with the earlier modulus, so they are computed again.
    RefreshFigures();
  }
  RefreshPage();
}

void PLLWizChipPage::RefreshPage() {
  // A preselected or restricted chip locks the list, the guide and the filter. The other controls
  // of the page are not affected by this.
  const bool free = !design_.IsChipPreselected() && !Restricted();
  chips_->setEnabled(free);
  guideButton_->setEnabled(free);
  frequencyBox_->setEnabled(free);
  webButton_->setEnabled(chip_ && !chip_->OnlineDatasheet.empty());
  ShowDescription();
  ShowModulusControls();
  ShowConfiguration();
  ShowVp();
  ShowFigures();
  externalVCOBox_->setVisible(LibraryChip() && chip_ && chip_->HasOption(PLLChipData::VCO_DISABLE));
  ShowRadios();
}

void PLLWizChipPage::resizeEvent(QResizeEvent* event) {
  WizardPage::resizeEvent(event);
  // A hidden box needs no resizing, because ShowDescription lays it out again before showing it.
  if (incompatible_->isVisible()) LayOverPage();
}

void PLLWizChipPage::LayOverPage() {
  const QPoint corner = incompatible_->pos();
  // The size is what remains right of and below the corner: a 400 by 300 page with the corner at
  // (9, 44) gives 391 by 256. It does not fall below 1 on a very small page.
  incompatible_->setGeometry(corner.x(), corner.y(), std::max(1, width() - corner.x()),
                             std::max(1, height() - corner.y()));
}

void PLLWizChipPage::ShowDescription() {
  if (!chip_) return;
  description_->setText(Q(ChipPageRules::Description(*chip_, chipName_, design_.IsFractionalN())));
  if (chipValid_) {
    incompatible_->hide();
    // The flag is kept besides the call to EnableForward because GetWizardButtons consults it
    // whenever the buttons are asked for.
    forwardEnabled_ = true;
    EnableForward(true);
  } else {
    LayOverPage();
    incompatible_->setPlainText(Q(ChipPageRules::IncompatibilityText(chipName_, reasons_)));
    incompatible_->show();
    // The box must be raised above its siblings, or controls stacked higher would show through it.
    incompatible_->raise();
    forwardEnabled_ = false;
    EnableForward(false);
  }
  endOfLife_->setText(Q(ChipPageRules::EndOfLifeNote(*chip_, chipName_)));
}

void PLLWizChipPage::ShowModulusControls() {
  const bool shown = modulus_.showModulus != 0;
  // A nonzero MOD1 means that the editable value is the second modulus, so the captions change and
  // the exact-frequency button appears. It also guards the logarithm below against zero.
  const bool hasMod1 = shown && modulus_.mod1 != 0;
  modulusGroup_->setTitle(hasMod1 ? QStringLiteral("Choose Fractional-N MOD2")
                                  : QStringLiteral("Choose Fractional-N Modulus"));
  modulusLabel_->setText(hasMod1 ? QStringLiteral("Set\r\nMOD2") : QStringLiteral("Set\r\nModulus"));
  // The exponent is rounded down: 4096 gives 2^12.
  if (hasMod1)
    mod1Text_->setText(
        QString::asprintf("MOD1 fixed at 2^%d", static_cast<int>(std::floor(std::log2(modulus_.mod1)))));
  const bool fixedMode = modulus_.modulusMode == ChipModulus::kFixed;
  for (QWidget* w : std::initializer_list<QWidget*>{modulusGroup_, modulusLabel_, modulusEdit_, modulusSpin_,
                                                    programmable_, fixed_, recalc_})
    w->setVisible(shown);
  // The range has a meaning only while the modulus is programmable, so it is hidden in fixed mode.
  for (QWidget* w : std::initializer_list<QWidget*>{rangeLabel_, rangeMin_, rangeTo_, rangeMax_})
    w->setVisible(shown && !fixedMode);
  mod1Text_->setVisible(hasMod1);
  exactButton_->setVisible(hasMod1);
  modulusEdit_->setEnabled(modulus_.editable);
  modulusEdit_->setReadOnly(!modulus_.editable);
  recalc_->setEnabled(modulus_.editable);
  // Bit 0 allows the programmable mode and bit 1 the fixed one, so 3 enables both radios and 1
  // only the first.
  programmable_->setEnabled((modulus_.modeAvailability & 0x1) != 0);
  fixed_->setEnabled((modulus_.modeAvailability & 0x2) != 0);
  programmable_->setChecked(!fixedMode);
  fixed_->setChecked(fixedMode);
  auto number = [](int n) {
    std::string text;
    FormatValue(text, n, 0, nullptr, FormatValueFlags::Integer);
    return Q(text);
  };
  rangeMin_->setText(number(modulus_.modulusMin));
  rangeMax_->setText(number(modulus_.modulusMax));
}

void PLLWizChipPage::ShowConfiguration() {
  const bool table = HasTable();
  configGroup_->setVisible(table);
  configButton_->setVisible(table);
  configText_->setVisible(table);
  // With a single configuration the text is shown but there is nothing to choose.
  configButton_->setEnabled(table && summary_->configCount > 1);
  // Past this point HasTable guarantees a summary with at least one entry, so SelectedEntry cannot
  // return null below.
  if (!table) return;
  ChipConfigTextOptions options;
  options.showOutput = showOutput_;
  options.dividedOutput = OutputName(*chip_, true);
  options.undividedOutput = OutputName(*chip_, false);
  options.hasLext = hasLext_;
  options.prescalerRatio = static_cast<int>(chip_->FixedPrescaler.value);
  options.prescalerMaxFrequency = chip_->FMax_PrescalerOut.value;
  configText_->setText(Q(ChipConfigText(*SelectedEntry(), options)));
}

void PLLWizChipPage::ShowVp() {
  const bool shown = vpKnown_ != 0;
  vpGroup_->setVisible(shown);
  vpLabel_->setVisible(shown);
  vpEdit_->setVisible(shown);
}

void PLLWizChipPage::ShowFigures() {
  pdFrequency_->setText(Q(Hz(figures_.pdFrequency)));
  spacing_->setText(Q(Hz(figures_.channelSpacing)));
  const bool exactActive = ChipPageRules::ExactModeActive(design_, modulus_.Get());
  const bool spacingShown = figures_.showSpacing;
  // In exact mode 2 the spacing value is hidden while its label stays visible.
  spacing_->setVisible(spacingShown && design_.exactFrequencyMode != 2);
  spacingLabel_->setVisible(spacingShown);
  notes_->setText(Q(figures_.notes));
  notes_->setVisible(spacingShown && !figures_.notes.empty());
  // One decimal in a field at least six characters wide: -213 is shown as -213.0.
  noiseFloor_->setText(QString::asprintf("%6.1f dBc/Hz", figures_.noiseFloor));
  clearExact_->setVisible(exactActive);
  SetColour(pdFrequency_, figures_.pdBlue);
  SetColour(spacing_, figures_.spacingBlue);
  SetColour(notes_, figures_.notesBlue);
}

// Shows the choices the chip supports and replaces a selection it does not offer. The corrected
// types are written back to the fields, so what is stored later agrees with what is shown.
void PLLWizChipPage::ShowRadios() {
  const int ld = chip_ ? chip_->LD_Types : 0;
  const std::vector<bool> enabled = ChipPageRules::LockDetectEnabled(ld);
  // LockDetectEnabled must supply at least four flags, one for each radio, because they are
  // indexed without a check.
  for (int i = 0; i < 4; ++i) lockDetect_->button(i)->setEnabled(enabled[static_cast<std::size_t>(i)]);
  lockDetectType_ = ChipPageRules::ShownLockDetect(lockDetectType_, ld);
  lockDetect_->button(lockDetectType_)->setChecked(true);
  const int types = chip_ ? chip_->SpeedupTypes : 0;
  // Only the switched choice can be disabled. None stays available for every chip.
  speedup_->button(1)->setEnabled(ChipPageRules::SpeedupEnabled(types));
  speedupType_ = ChipPageRules::ShownSpeedup(speedupType_, types);
  speedup_->button(speedupType_)->setChecked(true);
}

int PLLWizChipPage::GetWizardButtons() {
  int buttons = WizardPage::GetWizardButtons();
  if (!forwardEnabled_) {
    buttons &= ~kNext;
    // Finish is swapped for its disabled form, not just removed, when the base class offers it.
    if (buttons & kFinish) buttons = (buttons & ~kFinish) | kDisabledFinish;
  }
  return buttons;
}

void PLLWizChipPage::SelectListEntry(int index) {
  // The type is reset before the choice, so a failed read does not leave the previous chip's type
  // in the design.
  design_.chipType.Reset();
  if (index < 0) {
    chipName_.clear();
    chipValid_ = 0;
  } else {
    ChooseChip(chips_->itemText(index).toStdString(), false);
  }
  RefreshPage();
}

void PLLWizChipPage::SetFrequencyFilter(bool on) {
  frequencyFilter_ = on ? 1 : 0;
  const std::string kept = chipName_;
  FillList(std::string());
  // If the chip is still listed, only the selection is put back, since the refill moved it. The
  // record is not read again, so the user's configuration, modulus and Vp survive.
  const int at = chips_->findText(Q(kept), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (at >= 0) {
    chips_->setCurrentIndex(at);
    return;
  }
  // A chip that dropped out of the list is replaced by the first one left. If the list is empty,
  // the current chip stays.
  if (chips_->count() > 0) ChooseChip(chips_->itemText(0).toStdString(), false);
  RefreshPage();
}

void PLLWizChipPage::OpenSelectorGuide() {
  const bool endOfLife = chip_ && chip_->HasOption(PLLChipData::OPT_EOL);
  const bool keeps = design_.IsChipPreselected() || leftForward || design_.IsReconfiguring();
  ChipSelectorGuide guide(&design_, ChipPageRules::GuideOptions(frequencyFilter_ != 0, endOfLife, keeps));
  platform::gui::SelectorGuideDialog dialog(guide, this);
  // Cancelling, or accepting without a selection, leaves the page as it was.
  if (RunDialog(dialog) != QDialog::Accepted || !guide.GetSelection()) return;
  // The reference points to the guide's selection, so the guide must outlive its use, as it does
  // to the end of this method.
  const PLLChipShortform& chosen = *guide.GetSelection();
  chipKind_ = 0;
  // The list is rebuilt only when the chip comes from a library other than the current one.
  // ChooseChip then looks the name up in that list.
  if (chosen.libraryTitle != libraryName_) FillList(chosen.libraryTitle);
  ChooseChip(chosen.partName, false);
  RefreshPage();
}

void PLLWizChipPage::VisitChipWebpage() {
  if (chip_) platform::OpenWebLink(chip_->OnlineDatasheet);
}

void PLLWizChipPage::ChooseConfiguration() {
  if (!HasTable()) return;
  ChipConfigGuideInput input;
  input.showOutput = showOutput_;
  input.dividedOutput = OutputName(*chip_, true);
  input.undividedOutput = OutputName(*chip_, false);
  input.hasLext = hasLext_;
  input.modulus = modulus_.Get();
  input.mod1 = modulus_.showModulus ? modulus_.mod1 : 0;
  input.current = configIndex_;
  ChipConfigGuide guide(design_, *chip_, *summary_, input);
  platform::gui::SelectorGuideDialog dialog(guide, this);
  if (RunDialog(dialog) != QDialog::Accepted) return;
  const int chosen = guide.GetSelection();
  // An index outside the table is ignored, and the present configuration stays.
  if (chosen < 0 || chosen >= summary_->configCount) return;
  configIndex_ = chosen;
  // A configuration may fix the modulus or bring its own range.
  modulus_.SetRange(*chip_, modulus_.mod1, ModulusSituation(), false, true);
  // The figures are recomputed after the range, since the new entry may have changed the modulus
  // they depend on.
  RefreshFigures();
  ShowModulusControls();
  ShowConfiguration();
  ShowFigures();
}

void PLLWizChipPage::ChooseModulusMode(int mode) {
  if (!chip_) return;
  // The mode can change the value and whether it may be edited, so the figures and the modulus
  // controls are both refreshed afterwards.
  modulus_.ChooseMode(mode, *chip_, ModulusSituation());
  RefreshFigures();
  ShowModulusControls();
  ShowFigures();
}

void PLLWizChipPage::SpinModulus(bool up) {
  if (!modulus_.editable) return;
  // The arrows move by 1 within the range. At a limit the method returns without recomputing
  // anything: at the maximum an up click does nothing.
  const int m = modulus_.Get();
  if (up && m < modulus_.modulusMax)
    modulus_.Value().SetValue(m + 1, 1);
  else if (!up && m > modulus_.modulusMin)
    modulus_.Value().SetValue(m - 1, 1);
  else
    return;
  RefreshFigures();
  ShowFigures();
}

void PLLWizChipPage::OpenExactFrequency() {
  ExactFreqWizDlg dialog(this);
  ExactFreqCalc& calc = dialog.Calc();
  // The calculator must be filled before Open() is called on the dialog. A spacing of zero in the
  // design is replaced by 100000 as the starting value.
  calc.fpd = figures_.pdFrequency;
  calc.spacing = design_.exactFrequency != 0 ? design_.exactFrequency : 100000;
  calc.maxValue = modulus_.modulusMax;
  calc.mod1 = modulus_.mod1;
  calc.channelsMode = design_.chipType.IsOrlanePart() ? 1 : 0;
  dialog.Open();
  if (RunDialog(dialog) != QDialog::Accepted) return;
  modulus_.Value().SetValue(calc.result, 1);
  // The calculator's channel mode becomes exact mode 2 and its other mode becomes 1. The design is
  // updated before the figures, because they and the exact-mode note are computed from it.
  design_.SetExactFrequencyMode(calc.channelsMode ? 2 : 1, calc.spacing, calc.result);
  RefreshFigures();
  ShowModulusControls();
  ShowFigures();
}

void PLLWizChipPage::ClearExactChannels() {
  // Setting the mode to 0 ends exact mode. The modulus keeps the value it had.
  design_.SetExactFrequencyMode(0, 0, 0);
  RefreshFigures();
  ShowFigures();
}

int PLLWizChipPage::Validate() {
  ChipPageStore::PageState page;
  page.chipStatus = chipStatus_;
  page.libraryMissing = libraryMissing_ != 0;
  page.speedupType = speedupType_;
  page.lockDetectType = lockDetectType_;
  page.tutorial = design_.tutorialDataLoaded != 0;
  // A null pointer tells the checks and the storing below that the modulus plays no part for this
  // chip.
  page.modulus = modulus_.showModulus ? &modulus_ : nullptr;
  page.pdFrequency = figures_.pdFrequency;
  // A scratch view tells whether the check will put the tutorial's chip back; it shares no field it changes.
  PLLContext probe(design_);
  // This must be asked before the validation, which can change the design. Afterwards the earlier
  // state could no longer be seen.
  const bool tutorialChanged = page.tutorial && !probe.CheckTutorialChip();
  if (!ChipPageStore::Validate(design_, *chip_, page)) {
    PLLContext after(design_);
    // The page is reloaded only when the tutorial's chip was wrong before and is right now. Either
    // way the result is 0, so the validation counts as failed.
    if (tutorialChanged && after.CheckTutorialChip()) {
      // The record holds the tutorial's chip again: the page shows it.
      LoadFromDesign();
      UpdateControls();
    }
    return 0;
  }
  // The figures reach the design only after all checks have passed. The summary pointer may be
  // null here.
  ChipPageStore::StoreFigures(design_, *chip_, summary_.get(), figures_, page.modulus);
  return 1;
}

// The entry passed on is null when the chip has no configurations. The name, types and Vp are
// stored separately by DoDataExchange(true).
void PLLWizChipPage::StoreToDesign() {
  // A chip without a table stores its one configuration too, so that a previous chip's divider settings go.
  ChipPageStore::StoreChipSettings(design_, *chip_, SelectedEntry());
}
