// The key table both ways: navigation, editing and function keys, letters and digits.
#include "platform/gui/VirtualKey.h"

#include <Qt>

namespace platform::gui {

// Translates between Qt keys and virtual-key codes. Letters, digits and F1 to F24 are mapped by
// their offset within contiguous ranges, and the remaining keys go through the switch. The reverse
// function holds no codes for those keys: it runs a list of candidates through the forward
// function until one gives the code. A code changed in the switch therefore holds both ways, while
// a new key must also join that list.
int ToVirtualKey(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  // Key_F5 gives 112 + 4 = 116.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; it shares code 9, so the reverse lookup gives Tab for both.
    case Qt::Key_Backtab:
      return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Shift:
      return 16;
    case Qt::Key_Control:
      return 17;
    case Qt::Key_Alt:
      return 18;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Space:
      return 32;
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_PageDown:
      return 34;
    case Qt::Key_End:
      return 35;
    case Qt::Key_Home:
      return 36;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_Insert:
      return 45;
    case Qt::Key_Delete:
      return 46;
    case Qt::Key_Menu:
      return 93;
    default:
      return 0;
  }
}

int FromVirtualKey(int code) {
  if (code >= 'A' && code <= 'Z') return Qt::Key_A + (code - 'A');
  if (code >= '0' && code <= '9') return Qt::Key_0 + (code - '0');
  if (code >= 112 && code <= 135) return Qt::Key_F1 + (code - 112);
  // The keys of the table above that a code names, the first of each pair.
  static constexpr int kKeys[] = {Qt::Key_Backspace, Qt::Key_Tab,      Qt::Key_Return, Qt::Key_Shift,
                                  Qt::Key_Control,   Qt::Key_Alt,      Qt::Key_Escape, Qt::Key_Space,
                                  Qt::Key_PageUp,    Qt::Key_PageDown, Qt::Key_End,    Qt::Key_Home,
                                  Qt::Key_Left,      Qt::Key_Up,       Qt::Key_Right,  Qt::Key_Down,
                                  Qt::Key_Insert,    Qt::Key_Delete,   Qt::Key_Menu};
  // No listed key maps to 0, so code 0 matches nothing and ends at the 0 below.
  for (int key : kKeys)
    if (ToVirtualKey(key) == code) return key;
  return 0;
}

}  // namespace platform::gui
