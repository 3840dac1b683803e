// Qt keys as the virtual-key codes that parameters and their owners are sent.
#pragma once

namespace platform::gui {

// 0 for a key without a code. Letters give their capital (65..90) and digits
// 48..57, as the key itself and not the character typed.
int ToVirtualKey(int qtKey);
// The Qt key of a virtual-key code; 0 for a code the table does not hold.
int FromVirtualKey(int virtualKey);

}  // namespace platform::gui
