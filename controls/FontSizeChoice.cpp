// Layout of the drawing dialogs' font size row.
#include "controls/FontSizeChoice.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

// Builds a row of five radio buttons whose column, group id and size role are the same number. The
// box owns the buttons and captions, and the caller's group only tracks them.
QGroupBox* FontSizeChoice(QWidget* parent, QButtonGroup* group, int checked) {
  auto* box = new QGroupBox(QStringLiteral("Font Size"), parent);
  auto* row = new QGridLayout(box);
  const char* labels[] = {"Smallest", "", "Normal", "", "Largest"};
  for (int role = 0; role < 5; ++role) {
    auto* b = new QRadioButton(box);
    // An empty caption leaves a button with nothing for a screen reader to say, so it is named by
    // position: role 1 becomes "Size 2".
    b->setAccessibleName(*labels[role] ? QString::fromLatin1(labels[role])
                                       : QStringLiteral("Size %1").arg(role + 1));
    group->addButton(b, role);
    row->addWidget(b, 0, role, Qt::AlignHCenter);
    if (*labels[role])
      row->addWidget(new QLabel(QString::fromLatin1(labels[role]), box), 1, role, Qt::AlignHCenter);
  }
  if (QAbstractButton* b = group->button(checked)) b->setChecked(true);
  return box;
}
