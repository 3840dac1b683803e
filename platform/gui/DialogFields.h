// Dialog fields read on OK with their range checks, and the buttons a dialog's controls must recognise.
#pragma once

class QLineEdit;
class QWidget;

namespace platform::gui {

// Each reads the field into *out, or shows the range message in an OK box,
// puts the focus back into the field with its text selected and returns false.
bool ReadFloatField(QLineEdit* field, double min, double max, float* out);
bool ReadIntField(QLineEdit* field, int min, int max, int* out);

// The button that cancels its dialog: by its role in a button box, else by
// its text "Cancel" in any letter case.
bool IsCancelButton(const QWidget* widget);

}  // namespace platform::gui
