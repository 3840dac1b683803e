// The "Font Size" box of the drawing dialogs: five radio buttons in a row, captions under three.
#pragma once

class QButtonGroup;
class QGroupBox;
class QWidget;

// The buttons go into `group` numbered 0 (smallest role) to 4 (largest), the middle one the normal
// text; the one numbered `checked` is set, none when it is out of range.
QGroupBox* FontSizeChoice(QWidget* parent, QButtonGroup* group, int checked);
