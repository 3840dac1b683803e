// The assistant's window: fields bound to the plain values, spins, labels, summary and the red warnings.
#include "controls/ProgramDetailsDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/ELDblEdit.h"
#include "platform/core/HelpSink.h"
#include "platform/gui/DialogUnits.h"

namespace {

// A pair of small arrows, up above down.
QWidget* SpinPair(QWidget* parent, const std::function<void(bool)>& step) {
  // The pair owns its layout and both arrows, so hiding or deleting this one widget takes the
  // whole spin with it. Refresh() depends on that when it hides a row.
  auto* pair = new QWidget(parent);
  auto* column = new QVBoxLayout(pair);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  for (bool up : {true, false}) {
    auto* arrow = new QToolButton(pair);
    arrow->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
    // With auto-repeat a held arrow keeps sending clicked, so one long press makes many steps.
    arrow->setAutoRepeat(true);
    arrow->setFixedSize(16, 11);
    // `step` is a reference to the caller's temporary, so the lambda must copy it. Using the pair
    // as context ends the connection when the pair goes.
    QObject::connect(arrow, &QToolButton::clicked, pair, [step, up] { step(up); });
    column->addWidget(arrow);
  }
  return pair;
}

}  // namespace

ProgramDetailsDialog::ProgramDetailsDialog(const ProgrammingAssistantValues& values, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QString::fromLatin1(ProgramDetails::kCaption));
  const platform::gui::DialogUnits u(font());
  details_.Take(values);

  auto* layout = new QVBoxLayout(this);
  summary_ = new QLabel(this);
  layout->addWidget(summary_);
  options_ = new QLabel(this);
  layout->addWidget(options_);

  auto* frequencyRow = new QHBoxLayout;
  frequencyRow->addWidget(new QLabel(QStringLiteral("Frequency"), this));
  // All the fields are made here, before any is laid out, so edits_ is complete by id when the
  // frequency row and the register grid below pick theirs.
  for (int id = 0; id < ProgramDetails::kCount; ++id) {
    edits_[id] = new ELDblEdit(this);
    edits_[id]->setMinimumWidth(u.X(id == ProgramDetails::kFrequency ? 90 : 50));
  }
  frequencyRow->addWidget(edits_[ProgramDetails::kFrequency], 1);
  spins_[ProgramDetails::kFrequency] =
      SpinPair(this, [this](bool up) { Spin(ProgramDetails::kFrequency, up); });
  frequencyRow->addWidget(spins_[ProgramDetails::kFrequency]);
  layout->addLayout(frequencyRow);

  auto* updates = new QHBoxLayout;
  auto* regs = new QPushButton(QStringLiteral("^  Update Regs  ^"), this);
  auto* freq = new QPushButton(QStringLiteral("v  Update Freq  v"), this);
  updates->addWidget(regs);
  updates->addWidget(freq);
  layout->addLayout(updates);

  auto* grid = new QGridLayout;
  // The names are indexed by id. The labels of kA and kB get their text from the plain values in
  // Refresh(), since it can change with them.
  const char* names[ProgramDetails::kCount] = {
      "", "Reference Divider\n   R counter", "", "", "FRAC", "FRAC2", "VCO Divider"};
  int row = 0;
  for (int id = ProgramDetails::kR; id < ProgramDetails::kCount; ++id) {
    labels_[id] = new QLabel(QString::fromLatin1(names[id]), this);
    grid->addWidget(labels_[id], row, 0);
    grid->addWidget(edits_[id], row, 1);
    // R and the VCO divider have no arrows, so their spins_ entries stay null and Refresh() has to
    // test for that.
    if (id != ProgramDetails::kR && id != ProgramDetails::kVCODivider) {
      spins_[id] = SpinPair(this, [this, id](bool up) { Spin(id, up); });
      grid->addWidget(spins_[id], row, 2);
    }
    ++row;
  }
  layout->addLayout(grid);
  warning_ = new QLabel(this);
  QPalette red = warning_->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  warning_->setPalette(red);
  layout->addWidget(warning_);

  auto* buttons = new QHBoxLayout;
  auto* finished = new QPushButton(QStringLiteral("Finished"), this);
  auto* help = new QPushButton(QStringLiteral("Help"), this);
  // Without this, QDialog would make these buttons react to Return, while Return is meant to
  // commit the field being edited.
  finished->setDefault(false);
  finished->setAutoDefault(false);
  help->setAutoDefault(false);
  regs->setAutoDefault(false);
  freq->setAutoDefault(false);
  buttons->addStretch(1);
  buttons->addWidget(finished);
  buttons->addWidget(help);
  layout->addLayout(buttons);

  connect(regs, &QPushButton::clicked, this, [this] {
    details_.UpdateRegs();
    Refresh();
  });
  connect(freq, &QPushButton::clicked, this, [this] {
    details_.UpdateFreq();
    Refresh();
  });
  connect(finished, &QPushButton::clicked, this, &QDialog::accept);
  connect(help, &QPushButton::clicked, this,
          [] { platform::CurrentHelpSink().ShowHelp(ProgramDetails::kResourceId + 0x20000); });

  details_.Open();
  // The callback is set after the widgets exist, because Refresh() writes to the labels, fields
  // and spins without testing most of them for null.
  details_.onChanged = [this] { Refresh(); };
  // Ties each value to the field of the same id. From here on the fields are views of details_,
  // which fixes the order of destruction below.
  for (int id = 0; id < ProgramDetails::kCount; ++id) details_.Value(id).AttachView(edits_[id]);
  edits_[ProgramDetails::kR]->setReadOnly(true);
  Refresh();
}

// Members are destroyed before the QDialog base deletes its child widgets, so without this loop
// the fields would outlive the values in details_ that they are attached to. Deleting a child also
// takes it off its parent's list, so the base does not delete it twice.
ProgramDetailsDialog::~ProgramDetailsDialog() {
  // The fields are views of the values: they go first.
  for (ELDblEdit*& edit : edits_) {
    delete edit;
    edit = nullptr;
  }
}

// A frequency step moves by a channel and then recomputes the registers, so that both sides agree.
// A register step is left to StepRegister. Either way the window is redrawn from the plain side
// afterwards.
void ProgramDetailsDialog::Spin(int id, bool up) {
  if (id == ProgramDetails::kFrequency) {
    details_.ChannelStep(up);
    details_.UpdateRegs();
  } else {
    details_.StepRegister(id, up);
  }
  Refresh();
}

void ProgramDetailsDialog::Refresh() {
  summary_->setText(QString::fromStdString(details_.Summary()));
  options_->setText(QString::fromStdString(details_.ReferenceOptions()));
  options_->setVisible(details_.ShowsReferenceOptions());
  labels_[ProgramDetails::kA]->setText(QString::fromStdString(details_.LabelA()));
  labels_[ProgramDetails::kB]->setText(QString::fromStdString(details_.LabelB()));
  // Starts at kR because the frequency has no entry in labels_ and its row stays visible. Label,
  // field and arrows of an id are shown or hidden together.
  for (int id = ProgramDetails::kR; id < ProgramDetails::kCount; ++id) {
    const bool shown = details_.Shows(id);
    labels_[id]->setVisible(shown);
    edits_[id]->setVisible(shown);
    if (spins_[id]) spins_[id]->setVisible(shown);
  }
  warning_->setText(QString::fromStdString(details_.Warning()));
}

// Return in a field commits it there and leaves the window open.
void ProgramDetailsDialog::keyPressEvent(QKeyEvent* event) {
  // Both Return keys are handled here and not passed on, since QDialog would use them to press a
  // default button. If no field has the focus the key is swallowed; other keys, Escape among them,
  // go to the base class.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    for (ELDblEdit* edit : edits_)
      if (edit && edit->hasFocus()) {
        edit->Commit();
        Refresh();
        return;
      }
    return;
  }
  QDialog::keyPressEvent(event);
}

// The runner keeps the bare `parent` pointer, so pass null before that widget is destroyed. Each
// run works on a fresh dialog, and its result is not reported back.
void InstallProgrammingAssistant(QWidget* parent) {
  if (!parent) {
    ProgrammingAssistant::SetRunner(nullptr);
    return;
  }
  ProgrammingAssistant::SetRunner([parent](const ProgrammingAssistantValues& values) {
    ProgramDetailsDialog dialog(values, parent);
    dialog.exec();
  });
}
