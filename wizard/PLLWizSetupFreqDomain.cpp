// The frequency-domain setup dialog: four stepped frequency edits, the jitter switch and "Defaults".
#include "wizard/PLLWizSetupFreqDomain.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "controls/ELDblEdit.h"
#include "design/PLLContext.h"
#include "platform/core/HelpSink.h"
#include "platform/gui/DialogUnits.h"
#include "wizard/DialogItems.h"
#include "wizard/WizardPage.h"

namespace {

// Edit and spin control of each parameter, in parameter order.
constexpr int kEditIds[4] = {3593, 3594, 3596, 3597};
// Index i in both tables, in edits_ and in spins_ stands for parameter i + 1 of the rules: index 2
// is kJitterStart (3), with edit 3596 and spin control 3588.
constexpr int kSpinIds[4] = {3590, 3587, 3588, 3589};

}  // namespace

PLLWizSetupFreqDomain::PLLWizSetupFreqDomain(PLLContext& design, QWidget* parent)
    : QDialog(parent), design_(design) {
  setWindowTitle(QStringLiteral("Frequency Domain Analysis Setup"));
  const platform::gui::DialogUnits du(font());
  auto* range = new QGroupBox(QStringLiteral("Phase Noise and Loop Gain Frequency Range"), this);
  Place(range, 7, 4, 226, 44);
  auto label = [this](const char* text, int x, int y, int w) {
    auto* l = new QLabel(QString::fromLatin1(text), this);
    Place(l, x, y, w, 10);
    return l;
  };
  label("Lowest", 14, 18, 40);
  label("Highest", 14, 32, 40);
  jitterCheck_ =
      new QCheckBox(QStringLiteral("Calculate Jitter by Integrating Phase Noise over the range:"), this);
  SetDialogItemId(jitterCheck_, 3595);
  Place(jitterCheck_, 7, 54, 226, 12);
  toText_ = label("to ", 92, 72, 12);
  SetDialogItemId(toText_, 3599);
  // In dialog units. The last two share a row around "to": the first edit ends at 80, its arrows
  // at 90, the text runs from 92 to 104, and there the second edit begins.
  const int places[4][2] = {{56, 16}, {56, 30}, {14, 70}, {104, 70}};
  for (int i = 0; i < 4; ++i) {
    auto* edit = new ELDblEdit(this);
    SetDialogItemId(edit, kEditIds[i]);
    Place(edit, places[i][0], places[i][1], 66, 12);
    edits_[i] = edit;
    auto* box = new QWidget(this);
    SetDialogItemId(box, kSpinIds[i]);
    Place(box, places[i][0] + 67, places[i][1], 9, 12);
    for (bool up : {true, false}) {
      auto* arrow = new QToolButton(box);
      // Arrow() finds the buttons by these names, so the two places must agree.
      arrow->setObjectName(up ? QStringLiteral("up") : QStringLiteral("down"));
      arrow->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
      arrow->setGeometry(0, up ? 0 : du.Y(6), du.X(9), du.Y(6));
      // Both loop variables are captured by value, since they are gone when a click arrives. The
      // click steps the rules' value, not the text in the edit.
      connect(arrow, &QToolButton::clicked, this, [this, i, up] { rules_.Param(i + 1).Step(up ? 1 : 0); });
    }
    spins_[i] = box;
  }
  auto* defaults = new QPushButton(QStringLiteral("Defaults"), this);
  SetDialogItemId(defaults, 3410);
  Place(defaults, 7, 92, 50, 14);
  auto* note =
      new QLabel(QStringLiteral("To set all values to Corvelle default values, press 'Defaults'"), this);
  note->setWordWrap(true);
  Place(note, 62, 90, 171, 18);
  // On the dialog as its resource has them, never shown.
  for (auto [id, text] : {std::pair{3598, "Save"}, std::pair{3602, "Clear Saved Values"}}) {
    auto* b = new QPushButton(QString::fromLatin1(text), this);
    SetDialogItemId(b, id);
    b->hide();
  }
  auto* savedNote = new QLabel(this);
  SetDialogItemId(savedNote, 3608);
  savedNote->hide();
  auto* buttons =
      new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  Place(buttons, 7, 112, 226, 16);
  setFixedSize(du.Size(240, 134));

  rules_.Load(design_);
  for (int i = 0; i < 4; ++i) rules_.Param(i + 1).AttachView(edits_[i]);
  jitterCheck_->setChecked(rules_.jitter != 0);
  // Called directly because toggled is not connected yet, and a new box that stays unchecked would
  // emit nothing anyway.
  ShowJitter(rules_.jitter != 0);

  connect(jitterCheck_, &QCheckBox::toggled, this, [this](bool on) {
    rules_.jitter = on ? 1 : 0;
    ShowJitter(on);
  });
  connect(defaults, &QPushButton::clicked, this, [this] { rules_.RestoreDefaults(); });
  // accept is virtual, so this connection to the base slot still runs the override below, which
  // stores the values.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this,
          [] { platform::CurrentHelpSink().ShowHelp(kDialogId + WizardPage::kHelpOffset); });
}

// Members are destroyed after this body but before QWidget's destructor deletes the children, so
// edits left to Qt would outlive rules_. An edit deleted here leaves its parent's child list and
// is not deleted twice.
PLLWizSetupFreqDomain::~PLLWizSetupFreqDomain() {
  // The edit boxes are views of the rules' values and must go before them.
  for (ELDblEdit*& edit : edits_) {
    delete edit;
    edit = nullptr;
  }
}

// The scale comes from the dialog's own font. Coordinates count from the dialog's corner, also for
// controls drawn inside the group box, because they are its siblings and not its children.
void PLLWizSetupFreqDomain::Place(QWidget* w, int x, int y, int width, int height) {
  const platform::gui::DialogUnits du(font());
  w->setGeometry(du.X(x), du.Y(y), du.X(width), du.Y(height));
}

// Looks the id up in kSpinIds; an id that is not there gives null, which the caller has to expect.
QToolButton* PLLWizSetupFreqDomain::Arrow(int spinId, bool up) const {
  for (int i = 0; i < 4; ++i)
    if (kSpinIds[i] == spinId)
      return spins_[i]->findChild<QToolButton*>(up ? QStringLiteral("up") : QStringLiteral("down"));
  return nullptr;
}

// Indexes 2 and 3 are the jitter start and stop. Hiding them leaves their values in the rules, so
// switching jitter on again shows what was there.
void PLLWizSetupFreqDomain::ShowJitter(bool on) {
  for (int i = 2; i < 4; ++i) {
    edits_[i]->setVisible(on);
    spins_[i]->setVisible(on);
  }
  toText_->setVisible(on);
}

// The only place where the dialog writes to the design. The values go in before the base call
// closes the dialog, so a caller sees them once it returns.
void PLLWizSetupFreqDomain::accept() {
  rules_.Store(design_);
  QDialog::accept();
}
