// Enabling or showing every control that lies inside a group box.
#pragma once

class QWidget;

namespace platform::gui {

// Acts on each sibling of the group box (the box itself included) whose
// geometry lies wholly inside the box's; a control that reaches even one
// pixel past the frame is left alone. Returns how many widgets it acted on:
// 0 when `groupBox` is null or not a QGroupBox.
int EnableGroupBoxControls(QWidget* groupBox, bool enable);
int ShowGroupBoxControls(QWidget* groupBox, bool show);

}  // namespace platform::gui
