// Dialog items by their control identifiers, as the wizard's pages name their controls.
#pragma once

class QWidget;

// Gives a control its identifier inside its dialog.
void SetDialogItemId(QWidget* control, int controlId);
// The control of `dialog` (or of a dialog inside it) with the identifier; null when there is none.
QWidget* GetDialogItem(QWidget* dialog, int controlId);
// Enables or disables the control; nothing when the dialog has no such control.
void EnableDialogItem(QWidget* dialog, int controlId, bool enable);
// The radio-group exchange (platform/gui/RadioGroup.h) from the group's first
// control identifier; an absent control leaves the index as it was.
void ExchangeRadioGroup(QWidget* dialog, int firstControlId, int* index, bool save);
