// The shared columns of the tuning-table dialogs, sized in dialog units.
#include "controls/TuningTableDialogLayout.h"

#include <QButtonGroup>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "models/TuningTableDialogs.h"
#include "platform/gui/DialogUnits.h"

namespace tuningtable {

// The group's button ids are the unit constants, so its checkedId() is the unit itself. No button
// is checked here, so the initial choice is left to the caller. The column has no parent until it
// is added to a layout.
QVBoxLayout* MakeUnitColumn(const QString& label, QButtonGroup* group, QWidget* parent) {
  auto* column = new QVBoxLayout;
  column->addWidget(new QLabel(label, parent));
  const char* names[] = {"Hz", "kHz", "MHz", "GHz"};
  for (int unit = TuningTableUnits::kHz; unit <= TuningTableUnits::kGHz; ++unit) {
    auto* b = new QRadioButton(QString::fromLatin1(names[unit]), parent);
    group->addButton(b, unit);
    column->addWidget(b);
  }
  column->addStretch(1);
  return column;
}

DialogButtons LayOutDialog(QDialog* dialog, QLayout* units, QWidget* middle, QWidget* below) {
  const platform::gui::DialogUnits du(dialog->font());
  DialogButtons b{new QPushButton(QStringLiteral("OK"), dialog),
                  new QPushButton(QStringLiteral("Cancel"), dialog)};
  b.ok->setDefault(true);
  // Auto-default would make Cancel the default button while it has focus; without it Enter still
  // goes to OK.
  b.cancel->setAutoDefault(false);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(b.ok);
  buttons->addWidget(b.cancel);
  buttons->addStretch(1);
  // Becomes the dialog's own layout, so the dialog must not have one yet.
  auto* grid = new QGridLayout(dialog);
  grid->setContentsMargins(du.X(7), du.Y(7), du.X(7), du.Y(7));
  grid->setHorizontalSpacing(du.X(10));
  grid->addLayout(units, 0, 0);
  grid->addWidget(middle, 0, 1);
  grid->addLayout(buttons, 0, 2);
  if (below) grid->addWidget(below, 1, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  // accept is virtual, so a dialog's override runs although the connection names QDialog's.
  QObject::connect(b.ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(b.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return b;
}

}  // namespace tuningtable
