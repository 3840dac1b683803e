// Key chords to and from Qt, and the keys an in-place editor takes before the window's accelerators.
#include "platform/gui/KeyChords.h"

#include <QKeyEvent>

#include "platform/gui/VirtualKey.h"

namespace platform::gui {

// Modifiers other than Shift, Ctrl and Alt, such as the keypad flag, are dropped, so they make no
// difference to the chord.
KeyChord ToKeyChord(const QKeyEvent& event) {
  KeyChord chord;
  chord.key = ToVirtualKey(event.key());
  const Qt::KeyboardModifiers mods = event.modifiers();
  if (mods & Qt::ShiftModifier) chord.modifiers |= KeyMod::Shift;
  if (mods & Qt::ControlModifier) chord.modifiers |= KeyMod::Ctrl;
  if (mods & Qt::AltModifier) chord.modifiers |= KeyMod::Alt;
  return chord;
}

QKeySequence ToKeySequence(const KeyChord& key) {
  const int qtKey = FromVirtualKey(key.key);
  if (qtKey == 0) return QKeySequence();
  Qt::KeyboardModifiers mods;
  if (key.modifiers & KeyMod::Shift) mods |= Qt::ShiftModifier;
  if (key.modifiers & KeyMod::Ctrl) mods |= Qt::ControlModifier;
  if (key.modifiers & KeyMod::Alt) mods |= Qt::AltModifier;
  return QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(qtKey)));
}

// Qt sends a ShortcutOverride before it tries the window's shortcuts. The type is tested first
// because the cast to QKeyEvent holds only for key events; an event the editor does not keep is
// returned without being accepted here.
bool AcceptEditorShortcut(QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride) return false;
  if (!EditorKeepsKey(ToKeyChord(*static_cast<QKeyEvent*>(event)))) return false;
  event->accept();
  return true;
}

}  // namespace platform::gui
