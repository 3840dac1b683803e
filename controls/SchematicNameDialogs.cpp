// Layout of the terminal-id dialog, its OK, and the installed name and id dialogs.
#include "controls/SchematicNameDialogs.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <climits>

#include "platform/gui/DialogFields.h"
#include "platform/gui/DialogUnits.h"
#include "schematic/YASchTerminal.h"
#include "schematic/YASubSchematic.h"

// Two small modal dialogs edit a sub-schematic's name and a terminal's id, and the installer hands
// them to the schematic classes as callbacks. Each callback copies the caller's value into a fresh
// dialog, runs it, and writes the result back only after OK, returning false otherwise. The
// schematic classes thus reach the dialogs only through the installed functions.
EditSubSchematicNameDialog::EditSubSchematicNameDialog(QWidget* parent) : EditNameDialog(parent) {
  setWindowTitle(QStringLiteral("Edit Sub Schematic Name"));
  Label()->setText(QStringLiteral("Sub Schematic Name"));
}

EditTerminalIdDialog::EditTerminalIdDialog(int id, QWidget* parent) : QDialog(parent), id_(id) {
  setWindowTitle(QStringLiteral("Edit Terminal ID"));
  const platform::gui::DialogUnits du(font());
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("Terminal ID"), this);
  field_ = new QLineEdit(QString::number(id), this);
  field_->setMinimumWidth(du.X(80));
  label->setBuddy(field_);
  row->addWidget(label);
  row->addWidget(field_, 1);
  layout->addLayout(row);
  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons_);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void EditTerminalIdDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Done at show time so that typing at once replaces the old id.
  field_->selectAll();
  field_->setFocus();
}

void EditTerminalIdDialog::accept() {
  // The text is read into a local first, so a refused entry leaves id_ at its last valid value and
  // the dialog open.
  int typed = id_;
  if (!platform::gui::ReadIntField(field_, INT_MIN, INT_MAX, &typed)) return;
  id_ = typed;
  QDialog::accept();
}

void InstallSchematicNameDialogs(QWidget* parent) {
  if (!parent) {
    YASubSchematic::SetNameDialog(nullptr);
    YASchTerminal::SetIdDialog(nullptr);
    return;
  }
  // The callback keeps the bare parent pointer, so parent must live until the callbacks are
  // replaced or removed with a null call.
  YASubSchematic::SetNameDialog([parent](std::string& name) {
    EditSubSchematicNameDialog dialog(parent);
    dialog.name = name;
    if (dialog.exec() != QDialog::Accepted) return false;
    name = dialog.name;
    return true;
  });
  YASchTerminal::SetIdDialog([parent](int& id) {
    EditTerminalIdDialog dialog(id, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    id = dialog.Id();
    return true;
  });
}
