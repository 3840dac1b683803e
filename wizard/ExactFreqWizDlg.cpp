// Layout of the exact-frequency dialog in dialog units; OK closes it only from its own button.
#include "wizard/ExactFreqWizDlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "controls/ELDblEdit.h"
#include "dataflow/YAShell.h"
#include "platform/gui/DialogUnits.h"
#include "wizard/DialogItems.h"

namespace {

// Lays out the dialog in dialog units scaled by its font and leaves the arithmetic to calc_. The
// caller sets the inputs on calc_ between construction and Open, which binds the edits and runs
// the first calculation. The Calculate button and OK both commit the edits first and stop at the
// first one refused. Results come back through the calculated callback into ShowOutcome, which
// refreshes the text, the OK button and the colour of the result.
QLabel* Text(QWidget* parent, const char* text, const platform::gui::DialogUnits& du, int x, int y, int w,
             int h = 8) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setGeometry(du.X(x), du.Y(y), du.X(w), du.Y(h));
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setWordWrap(true);
  return label;
}

QPushButton* Button(QWidget* parent, const char* text, const platform::gui::DialogUnits& du, int x, int y,
                    int w) {
  auto* button = new QPushButton(QString::fromLatin1(text), parent);
  button->setGeometry(du.X(x), du.Y(y), du.X(w), du.Y(14));
  // Buttons in a QDialog are auto-default otherwise, and a focused one would click itself on
  // Enter; switched off, the key reaches keyPressEvent.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

ExactFreqWizDlg::ExactFreqWizDlg(QWidget* parent) : QDialog(parent) {
  const platform::gui::DialogUnits du(font());
  Text(this, "If frequencies don't terminate, please enter at least 11 significant digits", du, 7, 7, 290);
  Text(this, "e.g. 10MHz, 61.44MHz, but for 100MHz/3 enter 33.333333333MHz", du, 7, 18, 290);
  Text(this, "High accuracy is needed for both Fpd and Channel Spacing", du, 7, 29, 290);
  Text(this, "Fpd", du, 7, 44, 80);
  Text(this, "Change Channel Spacing and press Calculate:", du, 7, 62, 150);
  resultLabel_ = Text(this, "MOD2", du, 7, 80, 80);
  SetDialogItemId(resultLabel_, 3345);
  // Indexed by value identifier minus one, so both tables must keep the order Fpd, spacing,
  // result.
  static const int kEditIds[] = {3575, 3576, 3577};
  static const int kRows[] = {42, 60, 78};
  for (int id = ExactFreqCalc::kFpd; id <= ExactFreqCalc::kResult; ++id) {
    auto* edit = new ELDblEdit(this);
    SetDialogItemId(edit, kEditIds[id - 1]);
    edit->setGeometry(du.X(160), du.Y(kRows[id - 1]), du.X(90), du.Y(12));
    edits_[id - 1] = edit;
  }
  calculate_ = Button(this, "Calculate", du, 256, 59, 50);
  SetDialogItemId(calculate_, 3574);
  outcome_ = Text(this, "", du, 7, 96, 300, 44);
  SetDialogItemId(outcome_, 3578);
  Text(
      this,
      "You can change Fpd here to reduce rounding errors in the calculation of MOD2, but significant changes "
      "need to be made back on the Frequency page of the Wizard.",
      du, 7, 144, 300, 18);
  ok_ = Button(this, "Accept this MOD2", du, 7, 168, 80);
  QPushButton* cancel = Button(this, "Cancel", du, 120, 168, 60);
  QPushButton* help = Button(this, "Help", du, 246, 168, 60);
  SetDialogItemId(help, 57670);
  setFixedSize(du.Size(314, 190));

  calc_.calculated = [this] { ShowOutcome(); };
  connect(calculate_, &QPushButton::clicked, this, [this] {
    for (ELDblEdit* edit : edits_)
      if (!edit->Commit()) return;
    // Called even if no edit changed, because Open leaves OK disabled and a successful calculation
    // is what enables it.
    calc_.Calculate();
  });
  connect(ok_, &QPushButton::clicked, this, &ExactFreqWizDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [] {
    YAHelpContext context;
    context.SetHelpId(ExactFreqCalc::kHelpId);
    context.ShowHelp(false);
  });
}

void ExactFreqWizDlg::Open() {
  // These texts depend on channelsMode, which the caller sets after construction.
  setWindowTitle(QString::fromLatin1(calc_.Caption()));
  resultLabel_->setText(QString::fromLatin1(calc_.ResultLabel()));
  ok_->setText(QString::fromLatin1(calc_.OkText()));
  for (int id = ExactFreqCalc::kFpd; id <= ExactFreqCalc::kResult; ++id)
    calc_.Value(id).AttachView(edits_[id - 1]);
  // The callback inside this call paints the outcome before OK is withdrawn, hence the second
  // ShowOutcome after it.
  calc_.Open();
  ShowOutcome();  // with OK disabled until the user's own calculation
  calculate_->setFocus();
}

void ExactFreqWizDlg::ShowOutcome() {
  outcome_->setText(QString::fromStdString(calc_.Outcome()));
  ok_->setEnabled(calc_.OkEnabled());
  QPalette palette = edits_[ExactFreqCalc::kResult - 1]->palette();
  // The normal colour comes from WindowText, which is left untouched here; reading Text would
  // return the red of an earlier failure.
  palette.setColor(QPalette::Text, calc_.failed ? QColor(Qt::red) : palette.color(QPalette::WindowText));
  edits_[ExactFreqCalc::kResult - 1]->setPalette(palette);
}

void ExactFreqWizDlg::accept() {
  for (ELDblEdit* edit : edits_)
    if (!edit->Commit()) return;
  // Read after the commits, so that text still being typed counts.
  calc_.Accept();
  QDialog::accept();
}

void ExactFreqWizDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter is swallowed unless an enabled OK has the focus, so finishing a number with it does
    // not close the dialog. Other keys, Escape included, keep QDialog's handling.
    if (ok_->hasFocus() && ok_->isEnabled()) accept();
    return;
  }
  QDialog::keyPressEvent(event);
}
