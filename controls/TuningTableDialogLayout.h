// What the two tuning-table dialogs share of their layout: the unit column and the OK/Cancel column.
#pragma once

#include <QString>

class QButtonGroup;
class QDialog;
class QLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tuningtable {

// The label over the Hz, kHz, MHz and GHz buttons, each in the group under its unit index.
QVBoxLayout* MakeUnitColumn(const QString& label, QButtonGroup* group, QWidget* parent);

struct DialogButtons {
  QPushButton* ok;
  QPushButton* cancel;
};

// Units on the left, the dialog's own part in the middle, OK (default) and
// Cancel on the right, wired to accept and reject; `below`, when given, under
// the units and the middle.
DialogButtons LayOutDialog(QDialog* dialog, QLayout* units, QWidget* middle, QWidget* below = nullptr);

}  // namespace tuningtable
