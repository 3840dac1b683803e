// Layout of the one-value dialog, its initialisation when shown, and OK reading the committed value.
#include "controls/EditELDoubleDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "controls/ELDblEdit.h"
#include "platform/gui/DialogUnits.h"

// Asks for one number through a prompt, an edit box and an OK/Cancel pair. The constructor builds
// just the layout; the texts and the value reach the controls on the first show, so the caller
// must set them before that. On OK the edit box commits its text to the parameter, the data object
// takes over the result, and then the dialog closes.
EditELDoubleDlg::EditELDoubleDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Dialog"));
  const platform::gui::DialogUnits du(font());
  prompt_ = new QLabel(this);
  prompt_->setMinimumSize(du.Size(120, 26));
  prompt_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  prompt_->setWordWrap(true);
  edit_ = new ELDblEdit(this);
  edit_->setMinimumWidth(du.X(120));
  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(du.X(7), du.Y(7), du.X(7), du.Y(7));
  grid->setHorizontalSpacing(du.X(10));
  grid->addWidget(prompt_, 0, 0);
  grid->addWidget(edit_, 1, 0);
  grid->addWidget(buttons_, 0, 1, 3, 1, Qt::AlignTop);
  grid->setRowStretch(2, 1);
  setMinimumSize(du.Size(187, 96));
}

EditELDoubleDlg::~EditELDoubleDlg() = default;

void EditELDoubleDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Showing a hidden dialog again must not repeat the set-up, which would initialise the parameter
  // anew and attach the box a second time. A title or prompt set after the first show is therefore
  // not displayed.
  if (initialised_) return;
  initialised_ = true;
  if (!data_.title.empty()) setWindowTitle(QString::fromStdString(data_.title));
  prompt_->setText(QString::fromStdString(data_.prompt));
  data_.Init();
  // The parameter is initialised before the box becomes its view, and the text is selected last so
  // that typing replaces the value.
  data_.param.AttachView(edit_);
  edit_->selectAll();
  edit_->setFocus(Qt::OtherFocusReason);
}

// A refused text returns early, leaving the dialog open and the data's Ok step not run.
void EditELDoubleDlg::accept() {
  // OK by a click goes past the box's Return handling: the typed text must be taken first.
  if (!edit_->Commit()) return;
  data_.Ok();
  QDialog::accept();
}
