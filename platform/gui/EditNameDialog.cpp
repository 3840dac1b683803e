// The name dialog: a label, an edit field with the focus, OK and Cancel.
#include "platform/gui/EditNameDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/gui/DialogUnits.h"

namespace platform::gui {

// The button box is wired to the virtual accept, so OK runs the override that stores the name. The
// field's least width is in dialog units and follows the font.
EditNameDialog::EditNameDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Edit Name"));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  label_ = new QLabel(QStringLiteral("Name"), this);
  field_ = new QLineEdit(this);
  label_->setBuddy(field_);
  field_->setMinimumWidth(DialogUnits(font()).X(140));
  row->addWidget(label_);
  row->addWidget(field_, 1);
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// The caller fills the members after construction, so they are applied here. An empty label or
// caption keeps the current text, while the field takes `name` even when empty.
void EditNameDialog::showEvent(QShowEvent* event) {
  if (!label.empty()) label_->setText(QString::fromStdString(label));
  if (!caption.empty()) setWindowTitle(QString::fromStdString(caption));
  field_->setText(QString::fromStdString(name));
  field_->setFocus();
  QDialog::showEvent(event);
}

// Stored before the base call closes the dialog. Cancel goes through reject and leaves `name`
// unchanged.
void EditNameDialog::accept() {
  name = field_->text().toStdString();
  QDialog::accept();
}

}  // namespace platform::gui
