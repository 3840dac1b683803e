// Layout of the output-frequency page in dialog units and its binding to the plan's values and flags.
#include "wizard/PLLWizFreqReqtsPage.h"

#include <QCheckBox>
#include <QLabel>

#include "controls/ELDblEdit.h"
#include "design/PLLContext.h"
#include "platform/gui/DialogUnits.h"
#include "wizard/DialogItems.h"

// Builds the page for entering the output frequencies and keeps its controls in step with plan_,
// which holds the values, flags and rules. The constructor makes the controls; OnInitDialog then
// attaches each edit to its plan value. UpdateControls loads the plan from the design and sets
// check boxes, texts and visibility from it. Clicks on the check boxes go straight into the plan,
// and Validate and GetNextPageId leave their decisions to it.
PLLWizFreqReqtsPage::PLLWizFreqReqtsPage(PLLContext& design, WizardState* shared, QWidget* parent)
    : WizardPage(kPageId, shared, parent), design_(design) {
  setWindowTitle(QStringLiteral("Output Frequency Requirements"));
  AddLabel(0, "Specify the Output Frequency requirements for your PLL synthesizer", 7, 7, 300);
  AddLabel(0,
           "All frequencies are entered in Hz.   To enter 10MHz simply type \"10M\" or \"10e6\",  to enter "
           "22.5kHz type \"22.5k\" or \"22.5e3\" and so on.",
           7, 20, 300, 18)
      ->setWordWrap(true);
  maximumLabel_ = AddLabel(3231, "Maximum Frequency", 7, 46, 90);
  minimumLabel_ = AddLabel(3233, "Minimum Frequency", 7, 64, 90);
  thirdLabel_ = AddLabel(3232, "Channel Spacing", 7, 82, 90);
  static const int kEditIds[] = {3039, 3038, 3040, 3234};
  static const int kRows[] = {44, 62, 80, 148};
  // Plan ids serve as one-based indices: id - 1 picks the control id, the row and the slot in
  // edits_, so these arrays must keep the order of the ids.
  for (int id = FreqReqtsPlan::kMaximum; id <= FreqReqtsPlan::kReference; ++id) {
    auto* edit = new ELDblEdit(this);
    SetDialogItemId(edit, kEditIds[id - 1]);
    const platform::gui::DialogUnits du(font());
    // The reference edit starts at 130 because its check box, 120 wide from 7, reaches to 127.
    edit->setGeometry(du.X(id == FreqReqtsPlan::kReference ? 130 : 100), du.Y(kRows[id - 1]), du.X(80),
                      du.Y(12));
    edits_[id - 1] = edit;
  }
  explanation_ = AddLabel(3243, "", 7, 98, 300, 18);
  explanation_->setWordWrap(true);
  AddLabel(0,
           "If you have a given reference frequency that you must use then check the box below and enter "
           "the frequency.   Otherwise the reference frequency can be selected later.",
           7, 122, 300, 18)
      ->setWordWrap(true);
  const platform::gui::DialogUnits du(font());
  referenceBox_ = new QCheckBox(QStringLiteral("Use Reference Frequency of:"), this);
  SetDialogItemId(referenceBox_, 3237);
  referenceBox_->setGeometry(du.X(7), du.Y(148), du.X(120), du.Y(12));
  prescalerBox_ = new QCheckBox(QStringLiteral("Use an External Prescaler"), this);
  SetDialogItemId(prescalerBox_, 3361);
  prescalerBox_->setGeometry(du.X(7), du.Y(168), du.X(150), du.Y(12));
  setMinimumSize(du.Size(314, 186));
  // clicked fires for the user's action and not for setChecked, so refreshing the boxes from the
  // plan does not write back into it.
  connect(referenceBox_, &QCheckBox::clicked, this, [this](bool on) {
    plan_.referenceGiven = on ? 1 : 0;
    ShowReferenceEdit();
  });
  connect(prescalerBox_, &QCheckBox::clicked, this,
          [this](bool on) { plan_.externalPrescaler = on ? 1 : 0; });
}

QLabel* PLLWizFreqReqtsPage::AddLabel(int id, const char* text, int x, int y, int w, int h) {
  auto* label = new QLabel(QString::fromLatin1(text), this);
  // An id of 0 marks fixed text that gets no dialog item id.
  if (id) SetDialogItemId(label, id);
  const platform::gui::DialogUnits du(font());
  label->setGeometry(du.X(x), du.Y(y), du.X(w), du.Y(h));
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

void PLLWizFreqReqtsPage::OnInitDialog() {
  for (int id = FreqReqtsPlan::kMaximum; id <= FreqReqtsPlan::kReference; ++id)
    plan_.Value(id).AttachView(edits_[id - 1]);
  WizardPage::OnInitDialog();
}

// Carries the two flags only; the frequencies reach the plan through the attached edits. It
// returns true both ways, so it never blocks a page change.
bool PLLWizFreqReqtsPage::DoDataExchange(bool save) {
  if (!save) {
    referenceBox_->setChecked(plan_.referenceGiven != 0);
    prescalerBox_->setChecked(plan_.externalPrescaler != 0);
    return true;
  }
  plan_.referenceGiven = referenceBox_->isChecked() ? 1 : 0;
  plan_.externalPrescaler = prescalerBox_->isChecked() ? 1 : 0;
  return true;
}

void PLLWizFreqReqtsPage::ShowReferenceEdit() {
  edits_[FreqReqtsPlan::kReference - 1]->setVisible(plan_.ReferenceShown());
}

void PLLWizFreqReqtsPage::UpdateControls() {
  prescalerBox_->setEnabled(!design_.UsesIntegratedVCO());
  // Load must come before the lines below, which read the plan's flags to set the boxes and to
  // decide whether the reference edit shows.
  plan_.Load(design_, IsMovingForward() != 0);
  referenceBox_->setChecked(plan_.referenceGiven != 0);
  prescalerBox_->setChecked(plan_.externalPrescaler != 0);
  ShowReferenceEdit();
  const FreqReqtsPlan::Labels labels = FreqReqtsPlan::LabelsFor(design_.GetDesignType());
  minimumLabel_->setText(QString::fromLatin1(labels.minimum));
  thirdLabel_->setText(QString::fromLatin1(labels.third));
  explanation_->setText(QString::fromLatin1(labels.explanation));
  // Label and edit are hidden together, so no box is left without its caption.
  maximumLabel_->setVisible(labels.showMaximum);
  edits_[FreqReqtsPlan::kMaximum - 1]->setVisible(labels.showMaximum);
}

int PLLWizFreqReqtsPage::Validate() {
  // A page without shared state is validated as outside tutorial mode.
  const int passed = plan_.Validate(design_, state && state->tutorialMode);
  // After a refusal the boxes are set again from the flags the plan now holds.
  if (!passed) DoDataExchange(false);
  return passed;
}

int PLLWizFreqReqtsPage::GetNextPageId() { return plan_.NextPageId(design_); }
