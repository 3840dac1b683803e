// Qt key events and key sequences as the command table's key chords, and the shortcut override of in-place
// editors.
#pragma once

#include <QKeySequence>

#include "platform/core/CommandTable.h"

class QEvent;
class QKeyEvent;

namespace platform::gui {

// The key of 0 when Qt's key has no virtual-key code.
KeyChord ToKeyChord(const QKeyEvent& event);
// An empty sequence for a key the virtual-key table does not hold.
QKeySequence ToKeySequence(const KeyChord& key);

// For the event() of an in-place editor: a shortcut override of a key the
// editor keeps (EditorKeepsKey) is accepted, so the key press comes to the
// editor and no accelerator of the window fires. True when it was accepted.
bool AcceptEditorShortcut(QEvent* event);

}  // namespace platform::gui
