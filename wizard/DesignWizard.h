// DesignWizard: the new-design wizard's driver: the sheet with its fourteen pages over one design record.
#pragma once

#include <memory>
#include <string>

#include "wizard/WizardState.h"

class CYAApp;
class PLLContext;
class QWidget;
class WizardPropSheet;

class DesignWizard {
 public:
  // What the driver takes from the application.
  struct Options {
    // The application's tutorial flag (set only while Run Tutorial runs File New).
    bool tutorial = false;
    // The application's in-memory "Welcome" flag: the welcome page is shown
    // while it is set, and a finished design clears it. Null: no welcome page.
    int* welcome = nullptr;
  };

  // Builds the sheet and every page over the record (the tutorial design is
  // loaded into it first when the tutorial runs).
  DesignWizard(PLLContext& design, const Options& options, QWidget* parent = nullptr);
  ~DesignWizard();
  DesignWizard(const DesignWizard&) = delete;
  DesignWizard& operator=(const DesignWizard&) = delete;

  WizardPropSheet& Sheet() { return *sheet_; }
  WizardState& State() { return state_; }

  // Runs the sheet modally and concludes; true on Finish.
  bool Run();
  // What follows the sheet's end with `result`: nothing on Cancel; on Finish
  // the tutorial design again, or the warnings a new design's chip asks for.
  bool Conclude(int result);

  // The warning shown after a new design with a transceiver or transmitter chip.
  static std::string LegacyChipWarning(const std::string& chip);

 private:
  void AddPages();

  PLLContext& design_;
  Options options_;
  // Before the sheet: its pages point at it.
  WizardState state_;
  std::unique_ptr<WizardPropSheet> sheet_;
};

// The runner the program installs (CYAApp::SetDesignWizardRunner): the
// wizard over the main window with the application's flags.
bool RunDesignWizard(CYAApp& app, PLLContext& design);
