// LetPendingPaintThrough: painting and timers while long work holds the GUI thread, without user input.
#pragma once

namespace platform::gui {

// Long synchronous work on the GUI thread (a catalogue fill, work behind a
// progress dialog or a busy cursor) runs no event loop until it ends, so a
// window it shows stays blank. Called between steps of the work, this
// delivers what is pending: a window just shown is exposed and painted,
// posted updates paint, due timers fire. Mouse and key input stays queued
// until the work is done, so the user cannot start a second command inside
// the first.
void LetPendingPaintThrough();

}  // namespace platform::gui
