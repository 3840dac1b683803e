// Combo-box events of the drop-down editor turned into calls of its core.
#include "controls/ELModelEdit.h"

#include <QKeyEvent>
#include <QSignalBlocker>

#include "platform/gui/KeyChords.h"

ELModelEdit::ELModelEdit(QWidget* parent)
    : QComboBox(parent), ELModelEditCore(static_cast<ELChoiceWindow&>(*this)) {
  // Only a choice of the user reaches the parameter; selections by the program are silent.
  connect(this, &QComboBox::activated, this, [this](int) { SelectionChanged(); });
}

void ELModelEdit::SetCurrentIndex(int i) {
  const QSignalBlocker quiet(this);
  setCurrentIndex(i);
}

bool ELModelEdit::event(QEvent* event) {
  // The list's keys are its own even where the window has them as accelerators.
  if (platform::gui::AcceptEditorShortcut(event)) return true;
  return QComboBox::event(event);
}

void ELModelEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) EscapePressed();
  QComboBox::keyPressEvent(event);
}

void ELModelEdit::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  if (event->reason() == Qt::PopupFocusReason) return;  // its own list opened
  FocusLost();
}
