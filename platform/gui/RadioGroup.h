// Exchanging the index of a radio-button group with a dialog's controls.
#pragma once

class QWidget;

namespace platform::gui {

// Marks the widget that begins a new group of controls, as the first control
// of each group in a dialog is marked; a radio group ends before it.
void StartGroup(QWidget* widget);

// The group runs from `first` through its following siblings (in the
// parent's child order) up to the next one that starts a group; only radio
// buttons count, numbered from 0. Saving sets *index to the checked button's
// number, -1 when none is checked. Loading checks exactly the button whose
// number is *index, so an index outside the group unchecks them all.
void ExchangeRadioGroup(QWidget* first, int* index, bool save);

}  // namespace platform::gui
