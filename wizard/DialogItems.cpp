// Control identifiers kept as a property of each control, found among the dialog's descendants.
#include "wizard/DialogItems.h"

#include <QVariant>
#include <QWidget>

#include "platform/gui/RadioGroup.h"

namespace {
// Keeps each control's number as a dynamic property on the widget itself, so a lookup searches the
// dialog's descendants and no separate table has to be kept in step.
constexpr const char* kControlId = "controlId";
}

void SetDialogItemId(QWidget* control, int controlId) {
  if (control) control->setProperty(kControlId, controlId);
}

QWidget* GetDialogItem(QWidget* dialog, int controlId) {
  if (!dialog) return nullptr;
  for (QWidget* child : dialog->findChildren<QWidget*>()) {
    const QVariant id = child->property(kControlId);
    // An untagged widget yields an invalid variant; without the validity test its toInt() of 0
    // would match a search for 0.
    if (id.isValid() && id.toInt() == controlId) return child;
  }
  return nullptr;
}

void EnableDialogItem(QWidget* dialog, int controlId, bool enable) {
  if (QWidget* control = GetDialogItem(dialog, controlId)) control->setEnabled(enable);
}

void ExchangeRadioGroup(QWidget* dialog, int firstControlId, int* index, bool save) {
  if (QWidget* first = GetDialogItem(dialog, firstControlId))
    platform::gui::ExchangeRadioGroup(first, index, save);
}
