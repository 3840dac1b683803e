// What the tests of the whole program share: its own start-up hooks without the splash, the bundled tutorial
// design it is started on, and forgetting the design views a run leaves installed.
#pragma once

#include <string>

#include "analysis/PLLManager.h"
#include "app/CYAApp.h"
#include "app/CYAWorkbookView.h"
#include "app/StartupHooks.h"

namespace apptest {

// The program's own hooks, with the splash left out.
class NoSplash : public StartupHooks {
 public:
  void ShowSplash(CYAApp&, QWidget&) override {}
};

inline const std::string kTutorial =
    std::string(OSTREL_BINARY_DIR) + "/data/libraries/ReferenceDesigns/Tutorial.pll";

// The document template's views outlive the application; the next test starts without them.
inline void ForgetDesignViews() {
  CYAWorkbookView::SetSheetViewMaker(nullptr);
  PLLManager::SetSchematicMaker(nullptr);
}

}  // namespace apptest
