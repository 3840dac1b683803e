// Field reading through platform/core's checks; the message goes through the current message sink.
#include "platform/gui/DialogFields.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <string>

#include "platform/core/DialogData.h"
#include "platform/core/MessageSink.h"

namespace platform::gui {

namespace {

// Always returns false, so the readers can end with `message.empty() || Refuse(...)`: an empty
// message means the value was taken, and the box appears only on failure. The focus moves after
// the box call, so the field holds it once the call returns.
bool Refuse(QLineEdit* field, const std::string& message) {
  ShowMessageBox(message, MessageButtons::Ok);
  field->setFocus(Qt::OtherFocusReason);
  field->selectAll();
  return false;
}

}  // namespace

bool ReadFloatField(QLineEdit* field, double min, double max, float* out) {
  const std::string message = platform::ReadFloatField(field->text().toStdString(), min, max, out);
  return message.empty() || Refuse(field, message);
}

bool ReadIntField(QLineEdit* field, int min, int max, int* out) {
  const std::string message = platform::ReadIntField(field->text().toStdString(), min, max, out);
  return message.empty() || Refuse(field, message);
}

// A null widget or one that is no button fails the cast and gives false.
bool IsCancelButton(const QWidget* widget) {
  const auto* button = qobject_cast<const QAbstractButton*>(widget);
  if (!button) return false;
  if (const auto* box = qobject_cast<const QDialogButtonBox*>(button->parentWidget())) {
    const QDialogButtonBox::ButtonRole role = box->buttonRole(const_cast<QAbstractButton*>(button));
    // InvalidRole means the button sits in the box without having been added to it; the text then
    // decides.
    if (role != QDialogButtonBox::InvalidRole) return role == QDialogButtonBox::RejectRole;
  }
  // The mnemonic mark goes first, so "&Cancel" matches.
  return button->text().remove(QLatin1Char('&')).compare(QStringLiteral("cancel"), Qt::CaseInsensitive) == 0;
}

}  // namespace platform::gui
