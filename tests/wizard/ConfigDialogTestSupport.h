// What the configuration-dialog tests share: the shipped drawings' schematic libraries, the dialog shown over
// a configuration, and the drawing's fields by name.
#pragma once

#include <gtest/gtest.h>

#include <QTest>

#include "schematic/DrawObject.h"
#include "schematic/DrawTextBox.h"
#include "schematic/YASchematicLib.h"
#include "wizard/CConfigDialog.h"

namespace wizardtest {

// The build's schematic libraries, where the configurations' drawings are; fails when none loads.
inline void LoadShippedSchematics() {
  LoadSchematicLibs(OSTREL_BINARY_DIR "/data/");
  ASSERT_NE(GetSchematicLib(1), nullptr);
}
// The next test starts without them.
inline void DropSchematics() {
  SetSchematicLib(1, nullptr);
  SetSchematicLib(2, nullptr);
}

// Shows the dialog over the configuration, inside the wizard or outside it, and waits until it is on screen.
inline void ShowConfigDialog(CConfigDialog& dialog, ConfigDlgConfiguration& config, bool wizard) {
  dialog.SetWizardMode(wizard);
  dialog.SetConfiguration(&config);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
}

// The drawing's text box of that name; null when the drawing has none.
inline DrawTextBox* Field(CConfigDialog& dialog, const char* name) {
  NamedTextRequest request;
  request.code = NamedTextRequest::kGetTextView;
  request.name = name;
  return dialog.ProcessNamedTextRequest(request) ? dynamic_cast<DrawTextBox*>(request.result) : nullptr;
}

}  // namespace wizardtest
