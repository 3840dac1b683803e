// The setup page: the loop's starting bandwidth and phase margin, the FSK figures, the ranges and resets.
#include "wizard/PLLWizSetupPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "app/InformationBox.h"
#include "controls/ELDblEdit.h"
#include "controls/EditELDoubleDlg.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "library/ChipWizardDefaults.h"
#include "library/LibraryObject.h"
#include "platform/core/MessageSink.h"
#include "platform/gui/DialogUnits.h"
#include "wizard/DialogItems.h"
#include "wizard/PLLWizPhaseMarginWarning.h"
#include "wizard/PLLWizSetupFreqDomain.h"

namespace {

// Entry i belongs to the parameter whose identifier is i, so the order must follow kBandwidthId to
// kDataRateId; OnInitDialog pairs edits and values by the same index.
constexpr int kEditIds[4] = {3338, 3339, 3340, 3341};
// Entry i is the radio of set i in PLLWizSetupRules::Set. The button group gets the same index as
// its id, so checkedId() can go to ApplySet as it stands.
constexpr int kSetIds[3] = {3600, 3601, 3612};
constexpr int kResetIds[3] = {3486, 3487, 3488};
constexpr int kModulationId = 3342;
constexpr int kResetTextId = 3489;
constexpr int kAnalysisTextId = 3604;
constexpr int kJitterTextId = 3603;
constexpr int kKindTextId = 3606;
constexpr int kSetDefaultsId = 3349;
constexpr int kChangeId = 3605;
constexpr int kUndoId = 3607;
// The FSK group: its frame, labels and the two edits.
constexpr int kModulationGroup[] = {3348, 3345, 3350, 3340, 3351, 3341};

void Tell(const std::string& text) { platform::ShowMessageBox(text); }

}  // namespace

// Builds and connects the controls with placeholder figures only; the design's own come later
// through LoadFromDesign and UpdateControls.
PLLWizSetupPage::PLLWizSetupPage(PLLContext& design, WizardState* shared, QWidget* parent)
    : WizardPage(kPageId, shared, parent), design_(design), rules_(design) {
  setWindowTitle(QStringLiteral("PLL Setup"));
  const std::uint32_t hz = ELDoubleFlags::PrefixInUnits | ELDoubleFlags::EngMultipliers;
  values_[kBandwidthId].Init("Loop Bandwidth", this, kBandwidthId, "Hz", 1000, hz, 20182);
  values_[kPhaseMarginId].Init("Phase Margin", this, kPhaseMarginId, "deg", 45, 0, 20183);
  values_[kDeviationId].Init("FSK Deviation", this, kDeviationId, "Hz", 1000, hz, 0);
  values_[kDataRateId].Init("Data Rate", this, kDataRateId, "Hz", 10000, hz, 0);
  for (ELDouble& v : values_) v.SetEditable(1);

  const platform::gui::DialogUnits du(font());
  auto addLabel = [this](const char* text, int x, int y, int w, int h = 10) {
    auto* label = new QLabel(QString::fromLatin1(text), this);
    Place(label, x, y, w, h);
    return label;
  };
  auto addButton = [this](const char* text, int id, int x, int y, int w) {
    auto* button = new QPushButton(QString::fromLatin1(text), this);
    SetDialogItemId(button, id);
    Place(button, x, y, w, 14);
    return button;
  };
  // One index picks the edit's slot, its dialog id and, in OnInitDialog, its value, so an edit is
  // always added under its parameter identifier.
  auto addEdit = [this](int index, int x, int y) {
    edits_[index] = new ELDblEdit(this);
    SetDialogItemId(edits_[index], kEditIds[index]);
    Place(edits_[index], x, y, 70, 12);
  };

  auto* loop = new QGroupBox(QStringLiteral("Loop Parameters"), this);
  Place(loop, 7, 4, 150, 48);
  addLabel("Loop Bandwidth", 14, 18, 60);
  addEdit(kBandwidthId, 78, 16);
  addLabel("Phase Margin", 14, 34, 60);
  addEdit(kPhaseMarginId, 78, 32);
  kindText_ = addLabel("", 7, 56, 150);
  SetDialogItemId(kindText_, kKindTextId);

  auto* defaults = new QGroupBox(QStringLiteral("Default Settings"), this);
  Place(defaults, 163, 4, 147, 66);
  sets_ = new QButtonGroup(this);
  const char* sets[] = {"Fast Locking", "Low Jitter", "New Design default"};
  for (int i = 0; i < 3; ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(sets[i]), this);
    SetDialogItemId(radio, kSetIds[i]);
    Place(radio, 170, 15 + 12 * i, 130, 10);
    sets_->addButton(radio, i);
  }
  addButton("Set Defaults", kSetDefaultsId, 170, 52, 64);
  addButton("Undo Changes", kUndoId, 240, 52, 64);

  modulation_ = new QCheckBox(QStringLiteral("Enable Modulation"), this);
  SetDialogItemId(modulation_, kModulationId);
  Place(modulation_, 7, 72, 100, 10);
  auto* fsk = new QGroupBox(QStringLiteral("FSK Modulation"), this);
  // The frame and the two FSK labels carry ids, unlike the loop labels, because ShowModulation
  // finds the group's members by id to hide them together.
  SetDialogItemId(fsk, 3348);
  Place(fsk, 7, 84, 150, 44);
  SetDialogItemId(addLabel("Deviation", 14, 98, 60), 3345);
  addEdit(kDeviationId, 78, 96);
  SetDialogItemId(addLabel("Data Rate", 14, 114, 60), 3350);
  addEdit(kDataRateId, 78, 112);

  analysisText_ = addLabel("", 7, 134, 236, 18);
  SetDialogItemId(analysisText_, kAnalysisTextId);
  jitterText_ = addLabel("", 7, 154, 236, 18);
  SetDialogItemId(jitterText_, kJitterTextId);
  addButton("Change", kChangeId, 250, 145, 60);

  resetText_ = addLabel(
      "If you wish Corvelle to reset any parameters as if this was a new design, check the items below. ", 7,
      178, 303, 18);
  resetText_->setWordWrap(true);
  SetDialogItemId(resetText_, kResetTextId);
  const char* resets[] = {"Loop Filter", "Lock Detect Circuit", "All Other Parameters"};
  const int resetPlaces[3][2] = {{14, 80}, {100, 100}, {206, 104}};
  for (int i = 0; i < 3; ++i) {
    resets_[i] = new QCheckBox(QString::fromLatin1(resets[i]), this);
    SetDialogItemId(resets_[i], kResetIds[i]);
    Place(resets_[i], resetPlaces[i][0], 198, resetPlaces[i][1], 10);
  }
  setMinimumSize(du.Size(317, 212));

  // idClicked comes from a user's click only. The setChecked calls in ApplySet and DoDataExchange
  // do not emit it, so showing a choice never applies the set a second time.
  connect(sets_, &QButtonGroup::idClicked, this, [this](int id) { ApplySet(id); });
  // toggled also fires when DoDataExchange sets the box from the design, so the FSK group follows
  // the box in both cases.
  connect(modulation_, &QCheckBox::toggled, this, [this](bool on) { ShowModulation(on); });
  connect(static_cast<QPushButton*>(GetDialogItem(this, kSetDefaultsId)), &QPushButton::clicked, this,
          [this] { SetDefaults(); });
  connect(static_cast<QPushButton*>(GetDialogItem(this, kUndoId)), &QPushButton::clicked, this,
          [this] { UndoChanges(); });
  connect(static_cast<QPushButton*>(GetDialogItem(this, kChangeId)), &QPushButton::clicked, this,
          [this] { ChangeRanges(); });
}

PLLWizSetupPage::~PLLWizSetupPage() {
  // The edit boxes are views of the values and must go before them.
  for (ELDblEdit*& edit : edits_) {
    // Left to Qt, the child widgets would be deleted in the QWidget base destructor, which runs
    // after the member values_ is gone. Deleting a child here also takes it off its parent's list,
    // so it is not deleted twice.
    delete edit;
    edit = nullptr;
  }
}

// The id is not checked; it must lie between kBandwidthId and kDataRateId.
ELDouble& PLLWizSetupPage::Param(int id) { return values_[id]; }


void PLLWizSetupPage::OnInitDialog() {
  for (int i = 0; i < 4; ++i) values_[i].AttachView(edits_[i]);
  WizardPage::OnInitDialog();
}

void PLLWizSetupPage::LoadFromDesign() {
  // A design being re-configured does not count as new here even when IsNewDesign() is set, so its
  // figures are kept and the reset boxes are offered.
  newDesign_ = design_.IsNewDesign() && !design_.IsReconfiguring() ? 1 : 0;
  modulationOn_ = design_.IsModulationEnabled();
  resetLoopFilter_ = resetLockDetect_ = resetOthers_ = 0;
  // -1 is also what the button group reports when no radio is checked, so it stands for "no set
  // chosen" in both directions of DoDataExchange.
  defaultSet_ = -1;
  // A new design starts with jitter integrated; a design re-configured keeps the choice its report has.
  if (newDesign_) design_.SetJitterIntegrationEnabled(1);
  // Dropped first so that a design without a library chip does not keep the defaults read for an
  // earlier chip.
  chipDefaults_.reset();
  if (const PLLChipData* chip = design_.GetLibraryChip()) {
    std::string message;
    chipDefaults_ = ReadChipWizardDefaults(*chip, message);
    if (!message.empty()) Tell(message);
  }
  // The rules hold a plain pointer to the object this page owns, so they must be told each time
  // chipDefaults_ is replaced; null makes them fall back on the design's wizard defaults.
  rules_.SetChipDefaults(chipDefaults_.get());
}

// Moves the check boxes and the radio choice between members and controls: to the controls when
// save is false, back when it is true. The four figures do not pass through here; they live in
// values_.
bool PLLWizSetupPage::DoDataExchange(bool save) {
  QCheckBox* boxes[3] = {resets_[0], resets_[1], resets_[2]};
  int* members[3] = {&resetLoopFilter_, &resetLockDetect_, &resetOthers_};
  if (!save) {
    modulation_->setChecked(modulationOn_ != 0);
    for (int i = 0; i < 3; ++i) boxes[i]->setChecked(*members[i] != 0);
    // A defaultSet_ of -1 matches no button, so button() gives null and the other branch clears
    // whatever radio is still shown.
    if (QAbstractButton* b = sets_->button(defaultSet_)) {
      b->setChecked(true);
    } else if (QAbstractButton* checked = sets_->checkedButton()) {
      // A group with no choice needs its exclusivity lifted to clear the one shown.
      sets_->setExclusive(false);
      checked->setChecked(false);
      sets_->setExclusive(true);
    }
    return true;
  }
  modulationOn_ = modulation_->isChecked() ? 1 : 0;
  for (int i = 0; i < 3; ++i) *members[i] = boxes[i]->isChecked() ? 1 : 0;
  defaultSet_ = sets_->checkedId();
  return true;
}

// The order matters: the starting set and the warning may change the loop section, the figures and
// ranges are then derived from it, and only after that is the arrival snapshot taken.
void PLLWizSetupPage::UpdateControls() {
  if (newDesign_) {
    // This writes the set into the design at once, so the bandwidth used further down for the
    // frequency range is already the new one.
    ApplySet(PLLWizSetupRules::kNewDesignSet);
  } else {
    design_.loopFilter.bandwidthChoice = PLLWizSetupRules::kCurrentDesign;
  }
  // The reset boxes have no say in a new design, for which StoreLoop resets everything.
  resetText_->setVisible(!newDesign_);
  for (QCheckBox* box : resets_) box->setVisible(!newDesign_);
  // Asked before ShowFigures and before the snapshot, so a margin changed by accepting is both
  // shown and part of the arrival state.
  if (rules_.NeedsPhaseMarginWarning()) {
    std::unique_ptr<InformationBox> box = MakePhaseMarginWarning(design_, this);
    if (box->exec() == QDialog::Accepted) AcceptPhaseMarginWarning(design_);
  }
  ShowFigures();
  // Must come before ShowTexts, which quotes the analysis range set here.
  if (newDesign_) design_.SetFrequencyDomainRangeForBandwidth(design_.loopFilter.loopBandwidth);
  ShowTexts();
  // Taken after the starting set is applied, so in a new design Undo Changes returns to that set,
  // and leaving the page untouched does not count as a change in StoreLoop.
  arrival_ = design_.loopFilter;
  // Stepping by one channel spacing keeps the deviation on the grid that RoundDeviation enforces.
  values_[kDeviationId].SetStepIncrement(design_.channelSpacing);
  values_[kDeviationId].SetValue(rules_.RoundDeviation(design_.fskDeviation), 1);
  values_[kDataRateId].SetValue(design_.fskDataRate, 1);
  modulation_->setEnabled(design_.IsModulationEnabled() != 0);
  // The group shows only when the design allows modulation and the box is checked; either one
  // alone leaves it hidden.
  ShowModulation(design_.IsModulationEnabled() && modulation_->isChecked());
}

void PLLWizSetupPage::ShowModulation(bool show) {
  for (int id : kModulationGroup)
    if (QWidget* w = GetDialogItem(this, id)) w->setVisible(show);
}

// Reads from the design's loop section, so figures typed but not yet stored are overwritten in the
// edits.
void PLLWizSetupPage::ShowFigures() {
  values_[kBandwidthId].SetValue(design_.loopFilter.loopBandwidth, 1);
  values_[kPhaseMarginId].SetValue(design_.loopFilter.phaseMargin, 1);
}

void PLLWizSetupPage::ShowTexts() {
  analysisText_->setText(QString::fromStdString(rules_.AnalysisRangeText()));
  jitterText_->setText(QString::fromStdString(rules_.JitterRangeText()));
  kindText_->setText(QString::fromLatin1(PLLWizSetupRules::KindText(design_.loopFilter.bandwidthChoice)));
}

// *v is both the proposed value and the answer; on Cancel it is left as it was and false is
// returned.
bool PLLWizSetupPage::AskNoiseAt10k(double* v) {
  EditELDoubleDlg dialog(this);
  dialog.SetTitle("Optimising Loop Bandwidth");
  dialog.SetPrompt("No phase noise data for VCO\nEnter phase noise at 10kHz offset");
  dialog.SetUnits("dBc/Hz");
  dialog.SetValue(*v);
  if (dialog.exec() != QDialog::Accepted) return false;
  *v = dialog.Value();
  return true;
}

// Makes the set, writes it into the design and refreshes the page. When MakeSet returns false, for
// instance because no noise crossing is found, the design and the shown figures stay as they are.
void PLLWizSetupPage::ApplySet(int set) {
  PLLWizSetupRules::Loop loop;
  if (!rules_.MakeSet(
          set, [this](double* v) { return AskNoiseAt10k(v); }, &loop))
    return;
  rules_.Apply(loop);
  // The radio follows the kind of set that was made, not the one asked for: "New Design default"
  // can yield the low-jitter set, for a translation loop for example, and then radio 1 is checked
  // instead of radio 2.
  defaultSet_ = loop.kind == PLLWizSetupRules::kFastLocking ? PLLWizSetupRules::kFastSet
                : loop.kind == PLLWizSetupRules::kLowJitter ? PLLWizSetupRules::kLowJitterSet
                                                            : PLLWizSetupRules::kNewDesignSet;
  if (QAbstractButton* b = sets_->button(defaultSet_)) b->setChecked(true);
  ShowFigures();
  ShowTexts();
}

// A click on a radio already applies its set; this button applies the checked one again, for
// instance after its figures were typed over.
void PLLWizSetupPage::SetDefaults() {
  const int set = sets_->checkedId();
  if (set < 0) {
    Tell("No Default type selected");
    return;
  }
  ApplySet(set);
}

// Puts back the whole loop section, including the kind, and reloads the edits so that typed
// figures go too. The FSK figures, the analysis range and the reset boxes are not touched.
void PLLWizSetupPage::UndoChanges() {
  design_.loopFilter = arrival_;
  ShowFigures();
  ShowTexts();
}

// The dialog is given the design itself, so after OK only the texts quoting the ranges need
// renewing.
void PLLWizSetupPage::ChangeRanges() {
  PLLWizSetupFreqDomain dialog(design_, this);
  if (dialog.exec() == QDialog::Accepted) ShowTexts();
}

// Returns 1 to accept an edited value and 0 to refuse it. Too large a bandwidth, a margin out of
// range or an off-grid deviation is corrected rather than refused.
int PLLWizSetupPage::CheckUpdate(int id) {
  if (id < kBandwidthId || id > kDataRateId) return 0;
  ELDouble& p = values_[id];
  switch (id) {
    case kBandwidthId:
      // A loop needs a bandwidth to be designed for.
      if (!(p.Value() > 0)) {
        // The negated comparison refuses NaN as well as zero and negative values.
        Tell("Loop bandwidth must be > 0");
        return 0;
      }
      // With a 1 MHz phase-detector frequency, a typed 500 kHz becomes 300 kHz.
      p.SetRawValue(rules_.ClipBandwidth(p.Value()));
      break;
    case kPhaseMarginId:
      p.SetRawValue(PLLWizSetupRules::ClipPhaseMargin(p.Value()));
      break;
    case kDeviationId:
      p.SetRawValue(rules_.RoundDeviation(p.Value()));
      // The FSK figures return early because they do not make the loop user modified.
      return 1;
    default:
      if (PLLWizSetupRules::DataRateAccepted(p.Value())) return 1;
      Tell("Data rate must be > 0");
      return 0;
  }
  // Only a bandwidth or margin gets here. The kind enters the design now, the figures not until
  // StoreToDesign; StoreLoop sees the changed kind and writes them.
  design_.loopFilter.bandwidthChoice = PLLWizSetupRules::kUserModified;
  ShowTexts();
  return 1;
}

// Relies on UpdateControls having taken arrival_, against which StoreLoop decides whether the loop
// changed. The FSK figures are stored whether or not modulation is on.
void PLLWizSetupPage::StoreToDesign() {
  rules_.StoreLoop(arrival_, values_[kBandwidthId].Value(), values_[kPhaseMarginId].Value(),
                   resetLoopFilter_ != 0, resetLockDetect_ != 0, resetOthers_ != 0);
  design_.fskDeviation = values_[kDeviationId].Value();
  design_.fskDataRate = values_[kDataRateId].Value();
}
