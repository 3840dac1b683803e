// Layout of the starting-options page in dialog units and its binding to the four choices.
#include "wizard/PLLWizBasics.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>

#include "design/PLLContext.h"
#include "platform/gui/DialogUnits.h"
#include "platform/gui/GroupBoxControls.h"
#include "wizard/DialogItems.h"

// Builds four groups of two radios and keeps them in step with the four indices in rules_. A click
// writes its index at once; DoDataExchange moves all four either way and, on saving, has the rules
// put them into the design record. UpdateControls refreshes the radios and then disables what the
// chip or the output kind rules out. The group ids 0 and 1 are the index values themselves, so the
// order of the two texts given to AddGroup matters.
PLLWizBasics::PLLWizBasics(PLLContext& design, WizardState* shared, QWidget* parent)
    : WizardPage(kPageId, shared, parent), design_(design), rules_(design) {
  setWindowTitle(QStringLiteral("Corvelle Starting Options"));
  QGroupBox* box = nullptr;
  output_ = AddGroup(0, "The PLL has to:", 3242, "produce a range of equal spaced output frequencies", 3250,
                     "produce a single output frequency", 6, &box);
  type_ = AddGroup(0, "The PLL is:", 3244, "an Integer-N PLL", 3252, "a Fractional-N PLL", 50, &box);
  channels_ = AddGroup(3255, "Tarvis should:", 3243, "check that all channels can be generated", 3251,
                       "not check that all channels can be generated", 94, &channelBox_);
  loop_ = AddGroup(3254, "Loop Type", 3245, "Conventional PLL", 3246, "Translation PLL using KSX5563A", 138,
                   &loopBox_);
  const platform::gui::DialogUnits du(font());
  setMinimumSize(du.Size(317, 182));

  connect(output_, &QButtonGroup::idClicked, this, [this](int id) {
    rules_.outputKind = id;
    EnableChannelCheck();
  });
  connect(type_, &QButtonGroup::idClicked, this, [this](int id) { rules_.pllType = id; });
  connect(channels_, &QButtonGroup::idClicked, this, [this](int id) { rules_.channelCheck = id; });
  connect(loop_, &QButtonGroup::idClicked, this, [this](int id) { rules_.loopType = id; });
}

// The box only frames the radios: they are children of the page, placed in page coordinates, and
// the QButtonGroup makes them exclusive. With y = 50 they lie at 61 and 74. A boxId of 0 leaves
// the box without an identifier.
QButtonGroup* PLLWizBasics::AddGroup(int boxId, const char* title, int firstId, const char* first,
                                     int secondId, const char* second, int y, QGroupBox** box) {
  const platform::gui::DialogUnits du(font());
  *box = new QGroupBox(QString::fromLatin1(title), this);
  if (boxId) SetDialogItemId(*box, boxId);
  (*box)->setGeometry(du.X(7), du.Y(y), du.X(303), du.Y(40));
  auto* group = new QButtonGroup(this);
  const int ids[] = {firstId, secondId};
  const char* texts[] = {first, second};
  for (int i = 0; i < 2; ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(texts[i]), this);
    SetDialogItemId(radio, ids[i]);
    radio->setGeometry(du.X(16), du.Y(y + 11 + 13 * i), du.X(280), du.Y(11));
    group->addButton(radio, i);
  }
  return group;
}

// The cast is unchecked, so controlId must belong to a radio.
QRadioButton* PLLWizBasics::Radio(int controlId) const {
  return static_cast<QRadioButton*>(GetDialogItem(const_cast<PLLWizBasics*>(this), controlId));
}

void PLLWizBasics::OnInitDialog() {
  WizardPage::OnInitDialog();
  // A translation loop is never started here; the choice only reflects an existing design.
  platform::gui::ShowGroupBoxControls(loopBox_, false);
}

bool PLLWizBasics::DoDataExchange(bool save) {
  QButtonGroup* groups[] = {output_, type_, channels_, loop_};
  int* indices[] = {&rules_.outputKind, &rules_.pllType, &rules_.channelCheck, &rules_.loopType};
  for (int i = 0; i < 4; ++i) {
    // checkedId is -1 when no radio is checked; for the loop type, Exchange then leaves the
    // record's mode alone.
    if (save) {
      *indices[i] = groups[i]->checkedId();
      continue;
    }
    // An index outside the group leaves every radio unchecked.
    groups[i]->setExclusive(false);
    // An exclusive group refuses to uncheck its checked radio, hence the switch around this line.
    // setChecked does not emit idClicked, so nothing is written back to the rules.
    for (QAbstractButton* b : groups[i]->buttons()) b->setChecked(groups[i]->id(b) == *indices[i]);
    groups[i]->setExclusive(true);
  }
  if (save) rules_.Exchange();
  return true;
}

void PLLWizBasics::EnableChannelCheck() {
  platform::gui::EnableGroupBoxControls(channelBox_, rules_.outputKind != 1);
}

void PLLWizBasics::UpdateControls() {
  DoDataExchange(false);
  const PLLWizBasicsRules::Enabled e = rules_.GetEnabled();
  Radio(3242)->setEnabled(e.range);
  Radio(3250)->setEnabled(e.single);
  Radio(3244)->setEnabled(e.integerN);
  Radio(3252)->setEnabled(e.fractionalN);
  // Needed here because setting the radios from code does not run the click handler.
  EnableChannelCheck();
}

int PLLWizBasics::Validate() {
  const int passed = rules_.Validate(IsMovingForward() != 0);
  // On a refusal the rules have reloaded their choices, so the radios must be brought into line.
  if (!passed) UpdateControls();
  return passed;
}
