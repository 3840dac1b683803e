// The transmit translation-loop configuration run from the wizard.
#include "wizard/TxLoopConfigDialog.h"

#include "wizard/CConfigDialog.h"
#include "wizard/ConfigTxLoopKSX5563.h"
#include "wizard/WizardPage.h"

// Runs the dialog modally over a configuration that lives for this call, and answers whether it
// was accepted.
bool RunTxLoopConfigDialog(PLLContext& design, WizardPage* caller, const std::string& pfdChipName,
                           int options) {
  ConfigTxLoopKSX5563 configuration(design, pfdChipName, options);
  configuration.callerPage = caller;
  // Declared after the configuration it is given a pointer to, so it is destroyed first.
  CConfigDialog dialog(caller);
  dialog.SetWizardMode(caller != nullptr);
  dialog.SetConfiguration(&configuration);
  return dialog.exec() == QDialog::Accepted;
}
