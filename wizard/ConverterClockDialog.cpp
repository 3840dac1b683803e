// The converter clock configuration run from the wizard, with the template chooser for its standard designs.
#include "wizard/ConverterClockDialog.h"

#include "app/TemplateChooserDialog.h"
#include "wizard/CConfigDialog.h"
#include "wizard/ConfigKDV764x.h"
#include "wizard/WizardPage.h"

// Runs the converter clock configuration modally, in wizard mode when there is a caller page. The
// chooser installed for the run captures the local dialog by reference, so the previous one is put
// back before the function returns. Cancelling the chooser yields an empty string, which picks no
// design.
bool RunConverterClockDialog(PLLContext& design, WizardPage* caller) {
  ConfigKDV764x configuration(design);
  configuration.callerPage = caller;
  CConfigDialog dialog(caller);
  dialog.SetWizardMode(caller != nullptr);
  dialog.SetConfiguration(&configuration);
  const ConfigKDV764x::ConfigChooser previous =
      ConfigKDV764x::SetConfigChooser([&dialog](const std::vector<std::string>& entries) {
        TemplateChooserDialog chooser(&dialog);
        chooser.title = "Choose Standard Config";
        chooser.entries = entries;
        return chooser.exec() == QDialog::Accepted ? chooser.chosen : std::string();
      });
  const bool accepted = dialog.exec() == QDialog::Accepted;
  ConfigKDV764x::SetConfigChooser(previous);
  return accepted;
}
