// The marker position runner over the one-value edit dialog.
#include "controls/MarkerPositionDialog.h"

#include "controls/EditELDoubleDlg.h"
#include "presentation/PlotPeripheryCommands.h"

// The runner keeps the bare `parent` pointer, so that widget must live as long as the runner may
// be called. `value` changes on OK alone; after Cancel the caller's number is untouched.
void InstallMarkerPositionDialog(QWidget* parent) {
  SetMarkerPositionRunner([parent](const std::string& caption, const std::string& prompt,
                                   const std::string& units, double& value) {
    EditELDoubleDlg dialog(parent);
    dialog.SetTitle(caption);
    dialog.SetPrompt(prompt);
    dialog.SetUnits(units);
    dialog.SetValue(value);
    if (dialog.exec() != QDialog::Accepted) return false;
    value = dialog.Value();
    return true;
  });
}
