// Layout of the group's properties dialog and its use by groups.
#include "controls/DrawGroupObjProperties.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "platform/gui/DialogUnits.h"
#include "schematic/DrawGroupObject.h"

// Lets the user edit one control string and hands it back only on OK. The result starts as the
// given string, and accept replaces it with the edit's text, so Cancel leaves it as it was. The
// install function wraps this in a callback that groups use to open the dialog.
DrawGroupObjProperties::DrawGroupObjProperties(const std::string& control, QWidget* parent)
    : QDialog(parent), result_(control) {
  setWindowTitle(QStringLiteral("Dialog"));
  const platform::gui::DialogUnits du(font());
  control_ = new QLineEdit(QString::fromStdString(control), this);
  control_->setMinimumWidth(du.X(140));
  auto* label = new QLabel(QStringLiteral("Control String: "), this);
  label->setBuddy(control_);
  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(du.X(7), du.Y(7), du.X(7), du.Y(7));
  grid->setHorizontalSpacing(du.X(7));
  grid->addWidget(label, 0, 0);
  grid->addWidget(control_, 0, 1);
  // The buttons span two rows and the empty second row takes the spare height, which keeps the
  // edit at the top.
  grid->addWidget(buttons_, 0, 2, 2, 1, Qt::AlignTop);
  grid->setRowStretch(1, 1);
  control_->setFocus();
}

void DrawGroupObjProperties::accept() {
  result_ = control_->text().toStdString();
  QDialog::accept();
}

void InstallDrawGroupDialog(QWidget* parent) {
  if (!parent) {
    DrawGroupObject::SetPropertiesDialog(nullptr);
    return;
  }
  // The callback keeps the bare pointer, so `parent` must outlive it or be removed first by a call
  // with null. It returns true only after OK and otherwise leaves the caller's string untouched.
  DrawGroupObject::SetPropertiesDialog([parent](std::string& control) {
    DrawGroupObjProperties dialog(control, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    control = dialog.Result();
    return true;
  });
}
