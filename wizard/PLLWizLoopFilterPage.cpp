// The loop-filter page: stepping through the suitable topologies with a preview, the op amp and its rails.
#include "wizard/PLLWizLoopFilterPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "app/YAViewer.h"
#include "controls/ELDblEdit.h"
#include "design/LoopFilterType.h"
#include "design/OpAmpData.h"
#include "design/PLLContext.h"
#include "library/OpAmpLibManager.h"
#include "platform/core/MessageSink.h"
#include "platform/gui/DialogUnits.h"
#include "schematic/SchematicComponent.h"
#include "schematic/YASchematicLib.h"
#include "schematic/YASubSchematic.h"
#include "wizard/DialogItems.h"

namespace {

// Steps through the loop-filter topologies that rules_ offers, with a drawing of each, and sets
// the op amp's kind, model and supply rails. UpdateControls reads the design, lets rules_ adjust
// the entry state, fills the library lists and finally builds the topology list. Building the list
// and stepping both end in ShowTopology, which writes the displayed topology to the design at
// once. A library choice runs through RefreshModelList to SelectModel; a failed load leaves a
// negative noise value in libraryRecord_, which Validate refuses. kindIndex_ decides which op-amp
// controls are enabled, with kChipPreset standing for an op amp the chip brings.
constexpr int kViewerId = 3045;
constexpr int kPrevId = 3046;
constexpr int kNextId = 3043;
constexpr int kDescriptionId = 3072;
constexpr int kIncludeActiveId = 3611;
constexpr int kIdealId = 3092;
constexpr int kLibraryId = 3097;
constexpr int kModelId = 3098;
constexpr int kNegativeEditId = 3241;
constexpr int kPositiveEditId = 3242;
constexpr int kRailsNoteId = 3472;
// The message of string 1104 and its help context.
constexpr int kNoLibrariesHelp = 0x30000 + 1104;

constexpr int kSheetWidth = 900;
constexpr int kSheetHeight = 500;
constexpr int kWideSheetWidth = 1200;
constexpr int kWideSheetHeight = 670;
// The speed-up setting of the differential switched topologies, which draw wider.
constexpr int kDifferentialSpeedup = 101;

void Tell(const std::string& text, const std::string& caption = {}, int helpId = 0) {
  platform::MessageBox box;
  box.text = text;
  box.caption = caption;
  box.helpId = helpId;
  platform::ShowMessageBox(box);
}

}  // namespace

PLLWizLoopFilterPage::PLLWizLoopFilterPage(PLLContext& design, WizardState* shared, QWidget* parent)
    : WizardPage(kPageId, shared, parent),
      design_(design),
      rules_(design),
      kept_(design.opAmpLibraryFile, design.opAmpModelName, design.opAmpLibraryData) {
  setWindowTitle(QStringLiteral("Loop Filter Selection"));
  sheet_.SetSheetSize(kSheetWidth, kSheetHeight);
  const double limits[2] = {-PLLWizLoopFilterRules::kRailLimit, PLLWizLoopFilterRules::kRailLimit};
  // Both rails get the same step and symmetric limits and differ in name, id and sign. The 15 and
  // -15 given here are replaced by the design's rails when DoDataExchange(false) runs.
  for (ELDouble* rail : {&positiveRail_, &negativeRail_}) {
    const bool positive = rail == &positiveRail_;
    rail->Init(positive ? "V+" : "V-", this, positive ? kPositiveRailId : kNegativeRailId, "V",
               positive ? 15 : -15, 0, 0);
    rail->SetStepIncrement(0.5);
    rail->SetLimits(limits);
    rail->SetEditable(1);
  }

  viewer_ = new YAViewer(sheet_, this);
  SetDialogItemId(viewer_, kViewerId);
  Place(viewer_, 7, 4, 303, 96);
  prev_ = new QPushButton(QStringLiteral("<< Prev"), this);
  SetDialogItemId(prev_, kPrevId);
  Place(prev_, 7, 103, 50, 14);
  next_ = new QPushButton(QStringLiteral("Next >>"), this);
  SetDialogItemId(next_, kNextId);
  Place(next_, 260, 103, 50, 14);
  includeActive_ = new QCheckBox(QStringLiteral("Include Active Filters"), this);
  SetDialogItemId(includeActive_, kIncludeActiveId);
  Place(includeActive_, 112, 105, 100, 10);
  description_ = new QLabel(this);
  SetDialogItemId(description_, kDescriptionId);
  description_->setAlignment(Qt::AlignCenter);
  Place(description_, 7, 119, 303, 28);

  auto* opAmp = new QGroupBox(QStringLiteral("Op Amp"), this);
  Place(opAmp, 7, 148, 303, 50);
  kind_ = new QButtonGroup(this);
  const char* kinds[] = {"Ideal", "Custom", "Library"};
  for (int i = 0; i < 3; ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(kinds[i]), this);
    // The index is also the button id and is used as the kind, so the order of the texts must
    // match kIdeal, kCustom and kLibrary.
    SetDialogItemId(radio, kIdealId + i);
    Place(radio, 14, 158 + 12 * i, 44, 10);
    kind_->addButton(radio, i);
  }
  auto addLabel = [this](const char* text, int x, int y, int w) {
    auto* label = new QLabel(QString::fromLatin1(text), this);
    Place(label, x, y, w, 10);
    return label;
  };
  addLabel("Op Amp Library", 62, 159, 54);
  library_ = new QComboBox(this);
  SetDialogItemId(library_, kLibraryId);
  Place(library_, 118, 157, 110, 12);
  addLabel("Op Amp Model", 62, 173, 54);
  model_ = new QComboBox(this);
  SetDialogItemId(model_, kModelId);
  Place(model_, 118, 171, 110, 12);
  addLabel("V-", 236, 159, 12);
  negativeEdit_ = new ELDblEdit(this);
  SetDialogItemId(negativeEdit_, kNegativeEditId);
  Place(negativeEdit_, 250, 157, 52, 12);
  addLabel("V+", 236, 173, 12);
  positiveEdit_ = new ELDblEdit(this);
  SetDialogItemId(positiveEdit_, kPositiveEditId);
  Place(positiveEdit_, 250, 171, 52, 12);
  railsNote_ =
      new QLabel(QStringLiteral("Check op amp datasheet that Supply Rails are within device limits"), this);
  SetDialogItemId(railsNote_, kRailsNoteId);
  Place(railsNote_, 62, 185, 244, 10);
  const platform::gui::DialogUnits du(font());
  setMinimumSize(du.Size(317, 202));

  // Done once the rails are set up and the edits exist. From here on the edits must be deleted
  // before the rails, which the destructor sees to.
  negativeRail_.AttachView(negativeEdit_);
  positiveRail_.AttachView(positiveEdit_);

  connect(prev_, &QPushButton::clicked, this, [this] { Step(-1); });
  connect(next_, &QPushButton::clicked, this, [this] { Step(+1); });
  // clicked ignores setChecked, so UpdateControls can set this box without raising the warning
  // about the integrated VCO.
  connect(includeActive_, &QCheckBox::clicked, this, [this] { ActiveFiltersClicked(); });
  connect(kind_, &QButtonGroup::idClicked, this, [this](int id) { ChooseKind(id); });
  connect(library_, &QComboBox::activated, this, [this](int) { SelectLibrary(library_->currentText()); });
  connect(model_, &QComboBox::activated, this, [this](int) { SelectModel(model_->currentText()); });
  kept_.Watch(library_, model_);
}

// Qt would delete these children in the QWidget destructor, which runs after the members of this
// class are gone. Deleting them here also takes them off the parent's child list, so they are not
// deleted twice.
PLLWizLoopFilterPage::~PLLWizLoopFilterPage() {
  // The edit boxes are views of the rails, and the viewer shows the sheet: both go first.
  delete negativeEdit_;
  delete positiveEdit_;
  delete viewer_;
}

void PLLWizLoopFilterPage::OnInitDialog() {
  // Without the manager UpdateControls counts no libraries and reports error 104.
  libraries_ = std::make_unique<OpAmpLibManager>();
  WizardPage::OnInitDialog();
}

bool PLLWizLoopFilterPage::DoDataExchange(bool save) {
  if (!save) {
    kindIndex_ = design_.opAmpKind;
    positiveRail_.SetValue(design_.opAmpPositiveRail, 1);
    negativeRail_.SetValue(design_.opAmpNegativeRail, 1);
    // The kind may have no radio button, as with -1, hence the null check.
    if (QAbstractButton* b = kind_->button(kindIndex_)) b->setChecked(true);
    return true;
  }
  // A chip-supplied op amp is displayed with the Custom button checked. Reading the button then
  // would turn the preset into a custom op amp, so kChipPreset is kept.
  if (kind_->checkedId() >= 0 && kindIndex_ != kChipPreset) kindIndex_ = kind_->checkedId();
  // With no kind known, nothing is written and the design keeps its op amp.
  if (kindIndex_ == -1) return true;
  design_.opAmpModelName = model_->currentText().toStdString();
  design_.opAmpKind = kindIndex_;
  design_.opAmpPositiveRail = positiveRail_.Value();
  design_.opAmpNegativeRail = negativeRail_.Value();
  return true;
}

// Accepts a change of either rail only if the pair passes together, since the rule compares both
// values. Other ids return 0 without a message.
int PLLWizLoopFilterPage::CheckUpdate(int id) {
  if (id != kNegativeRailId && id != kPositiveRailId) return 0;
  if (const char* refusal = PLLWizLoopFilterRules::CheckRails(negativeRail_.Value(), positiveRail_.Value())) {
    Tell(refusal);
    return 0;
  }
  return 1;
}

void PLLWizLoopFilterPage::UpdateControls() {
  // Comes first so that kindIndex_ and the rails start from the design; when Validate calls this
  // method, it also discards the rejected entries.
  DoDataExchange(false);
  // Must precede the library search below, which may overwrite the design's library file and model
  // name.
  kept_.Enter(design_.IsReconfiguring() != 0, design_.opAmpKind == kLibrary);
  // Packs three flags into one number: 1 for moving forward, 2 for a design not being
  // reconfigured, 4 for a preselected chip. Moving forward in a design that is not being
  // reconfigured gives 1 + 2 = 3, or 7 with a chip.
  const int situation = (IsMovingForward() ? 1 : 0) + (design_.IsReconfiguring() ? 0 : 2) +
                        (design_.IsChipPreselected() ? 4 : 0);
  bool railsSet = false;
  std::string refusal;
  const PLLWizLoopFilterRules::ActiveBox box = rules_.Enter(situation, &railsSet, &refusal);
  if (!refusal.empty()) Tell(refusal);
  // kindIndex_ was read before rules_.Enter ran, so the library kind is taken from the design
  // again here. 3 and 7 are the cases of moving forward without reconfiguring.
  if (design_.opAmpKind == kLibrary && (situation == 3 || situation == 7)) {
    kindIndex_ = kLibrary;
    if (QAbstractButton* b = kind_->button(kLibrary)) b->setChecked(true);
  }
  // The rail values were also read before Enter, so they are shown again when it reports having
  // set them.
  if (railsSet) {
    negativeRail_.SetValue(design_.opAmpNegativeRail, 1);
    positiveRail_.SetValue(design_.opAmpPositiveRail, 1);
  }
  includeActive_->setEnabled(box.enabled);
  includeActive_->setChecked(box.checked);

  libraryRecord_ = design_.GetOrCreateLibraryOpAmpData();
  customRecord_ = design_.GetOrCreateCustomOpAmpData();
  const int found = libraries_ ? FillComboWithFiles(libraries_->GetFolder(), library_, "*.lib") : 0;
  if (found > 0) {
    librariesFound_ = 1;
    // A library that is not in the folder gives -1; the first one is then used and recorded in the
    // design, so that list and design agree.
    const int at = library_->findText(QString::fromStdString(design_.opAmpLibraryFile));
    library_->setCurrentIndex(at < 0 ? 0 : at);
    design_.opAmpLibraryFile = library_->currentText().toStdString();
    RefreshModelList();
  } else {
    Tell("Error 104: Unable to locate Op Amp libraries.", {}, kNoLibrariesHelp);
    librariesFound_ = 0;
    // Only the library kind needs a library file, so the other kinds stay as they are.
    if (kindIndex_ == kLibrary) kindIndex_ = kCustom;
  }
  // ChooseKind overwrites kindIndex_, so the preset is put back after the Custom button is
  // checked. The lists are emptied last and show just "Integrated", which DoDataExchange(true)
  // will store as the model name.
  if (kindIndex_ == kChipPreset) {
    ChooseKind(kCustom);
    kindIndex_ = kChipPreset;
    library_->clear();
    model_->clear();
    model_->addItem(QStringLiteral("Integrated"));
    model_->setCurrentIndex(0);
  } else {
    ChooseKind(kindIndex_ < 0 ? kIdeal : kindIndex_);
  }
  // Resets any enlargement made by ShowTopology for an earlier drawing, so it has to come before
  // the list is built.
  sheet_.SetSheetSize(design_.speedupType == kDifferentialSpeedup ? kWideSheetWidth : kSheetWidth,
                      design_.speedupType == kDifferentialSpeedup ? kWideSheetHeight : kSheetHeight);
  // Runs last because ShowTopology enables the op-amp controls from kindIndex_ and the checked
  // button, both settled above.
  BuildTopologyList();
}

// Rebuilds the list from the check box and lets the rules choose the entry to show, so an index
// from the old list is never reused.
void PLLWizLoopFilterPage::BuildTopologyList() {
  topologies_ = rules_.BuildList(includeActive_->isChecked());
  current_ = rules_.ChooseCurrent(topologies_);
  ShowTopology();
  EnableStepButtons();
}

// With three topologies last is 2: Prev is off at index 0 and Next at index 2. For an empty list
// last is -1, which keeps Next off.
void PLLWizLoopFilterPage::EnableStepButtons() {
  const int last = static_cast<int>(topologies_.size()) - 1;
  prev_->setEnabled(current_ > 0);
  next_->setEnabled(current_ >= 0 && current_ < last);
}

void PLLWizLoopFilterPage::ShowTopology() {
  if (current_ < 0 || current_ >= static_cast<int>(topologies_.size())) return;
  const std::string& name = topologies_[static_cast<std::size_t>(current_)];
  const YASchematicLib* lib = GetSchematicLib(1);
  const YASubSchematic* symbol = lib ? lib->FindSubSchematic(name) : nullptr;
  const LoopFilterType entry = FindLoopFilterType(name.c_str());
  // Nothing is changed until both the drawing and the table entry are found, so the design and the
  // preview move together.
  if (!symbol || !entry.IsValid()) return;
  // Showing a topology is choosing it: there is no separate confirmation, and the name is also
  // kept in the rules.
  design_.loopFilterType = entry;
  rules_.remembered = name;

  sheet_.RemoveAllObjects();
  // The library's symbol is const and stays where it is; the copy is the one moved onto the sheet.
  auto* copy = new YASubSchematic(*symbol);
  copy->RecalcBounds();
  const DrawRect r = copy->bounds.Normalised();
  const int w = r.Width();
  const int h = r.Height();
  DrawSize size = sheet_.GetSheetSize();
  // The sheet must exceed the drawing by a twentieth each way. If either side is too small, both
  // are set from the drawing: one of 1000 by 400 on a 900 by 500 sheet gives 1050 by 420.
  if (size.cx < w * 21 / 20 || size.cy < h * 21 / 20) {
    size = {w * 21 / 20, h * 21 / 20};
    sheet_.SetSheetSize(size.cx, size.cy);
  }
  // Centred: y grows upward, so the sheet runs from 0 down to minus its height.
  const int spareX = std::max(0, size.cx - w);
  const int spareY = std::max(0, size.cy - h);
  // A drawing of 700 by 300 on a 900 by 500 sheet has 200 to spare each way, so its left edge
  // moves to x = 100 and r.bottom to y = -100.
  DrawSize move{spareX / 2 - r.left, -spareY / 2 - r.bottom};
  copy->MoveBy(&move);
  sheet_.AddObject(copy);
  // A null argument hides.
  sheet_.ApplyCommand(SchematicCommand::kShowLabels, nullptr);
  sheet_.ApplyCommand(SchematicCommand::kShowTerminals, nullptr);
  // Follows the changes of sheet size and content, so that the view is fitted to the new drawing.
  viewer_->Refit();
  viewer_->update();

  description_->setText(QString::fromStdString(entry.description));
  EnableOpAmpControls(PLLWizLoopFilterRules::NeedsOpAmp(name));
}

void PLLWizLoopFilterPage::EnableOpAmpControls(bool enable) {
  // An op amp the chip brings stays as it is.
  const bool kinds = enable && kindIndex_ != kChipPreset;
  for (int i = 0; i < 3; ++i)
    if (QAbstractButton* b = kind_->button(i)) b->setEnabled(kinds);
  negativeEdit_->setEnabled(kinds);
  positiveEdit_->setEnabled(kinds);
  // Uses the checked button, so a kind must have been chosen before this is called.
  const bool lists = kinds && kind_->checkedId() == kLibrary;
  library_->setEnabled(lists);
  model_->setEnabled(lists);
  // Depends on enable rather than kinds, so the note also shows for a chip's own op amp while the
  // controls are locked.
  railsNote_->setVisible(enable);
}

void PLLWizLoopFilterPage::Step(int direction) {
  const int to = current_ + direction;
  // A step past either end, or with no current topology, is ignored.
  if (current_ < 0 || to < 0 || to >= static_cast<int>(topologies_.size())) return;
  current_ = to;
  ShowTopology();
  EnableStepButtons();
}

void PLLWizLoopFilterPage::ActiveFiltersClicked() {
  // The warning does not stop the change: active filters are included and the list is rebuilt in
  // either case.
  if (includeActive_->isChecked() && design_.UsesIntegratedVCO())
    Tell(
        "This design uses an integrated VCO. Ensure that the active filter output does not exceed the "
        "allowable voltage range on the VCO tuning pin. Corvelle does not check this.",
        "Warning");
  BuildTopologyList();
}

void PLLWizLoopFilterPage::ChooseKind(int kind) {
  // The library kind cannot be chosen without library files; Custom takes its place.
  if (kind == kLibrary && !librariesFound_) kind = kCustom;
  if (QAbstractButton* b = kind_->button(kind)) b->setChecked(true);
  kindIndex_ = kind;
  // The Library button is disabled when the shown topology needs no op amp, and the lists then
  // stay disabled as well.
  const bool lists = kind == kLibrary && kind_->button(kLibrary)->isEnabled();
  library_->setEnabled(lists);
  model_->setEnabled(lists);
}

void PLLWizLoopFilterPage::SelectLibrary(const QString& title) {
  // Picking the library already in use keeps the loaded model.
  if (title.toStdString() == design_.opAmpLibraryFile) return;
  design_.opAmpLibraryFile = title.toStdString();
  RefreshModelList();
}

void PLLWizLoopFilterPage::RefreshModelList() {
  if (design_.opAmpLibraryFile.empty() || !libraries_) return;
  // The model is loaded by an explicit call because a combo filled from code does not emit
  // activated.
  if (ShowLibraryModels(model_, *libraries_, design_.opAmpLibraryFile, design_.opAmpModelName))
    SelectModel(model_->currentText());
  else
    ShowNotLoaded();
}

void PLLWizLoopFilterPage::SelectModel(const QString& name) {
  design_.opAmpModelName = name.toStdString();
  if (!libraryRecord_) libraryRecord_ = design_.GetOrCreateLibraryOpAmpData();
  // Each step depends on the one before: the manager, then the opened file, then the model read
  // into the record.
  const bool loaded = libraries_ && libraries_->Open(design_.opAmpLibraryFile, -1, -1) == 1 &&
                      libraries_->LoadModel(design_.opAmpModelName, *libraryRecord_, 0);
  if (!loaded) ShowNotLoaded();
}

void PLLWizLoopFilterPage::ShowNotLoaded() {
  if (!libraryRecord_) libraryRecord_ = design_.GetOrCreateLibraryOpAmpData();
  // A negative noise value marks the record as not loaded, and clearing the selection shows the
  // same to the user.
  libraryRecord_->VNoise.value = -1;
  model_->setCurrentIndex(-1);
}

void PLLWizLoopFilterPage::StoreToDesign() {
  rules_.StoreToDesign();
  // Passes on whether the design now uses a library op amp, the same test that was given to Enter.
  kept_.PutBack(design_.opAmpKind == kLibrary);
}

int PLLWizLoopFilterPage::Validate() {
  // The mark counts only for the library kind, so a failed load does not hold back a user who
  // switched to Ideal or Custom.
  if (kindIndex_ == kLibrary && libraryRecord_ && libraryRecord_->VNoise.value < 0) {
    Tell("Invalid OpAmp selection");
    return 0;
  }
  if (design_.tutorialDataLoaded && !design_.CheckTutorialLoopFilterType()) {
    Tell("Modified data invalid.  Tutorial data reposted.");
    // Fills the page again from the design before 0 reports the refusal.
    UpdateControls();
    return 0;
  }
  return 1;
}
