// What the wizard tests share: the build's data folder as the resources, and reading the sheet's buttons.
#pragma once

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <string>

#include "dataflow/YAShell.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "wizard/WizardPage.h"
#include "wizard/WizardPropSheet.h"

namespace wizardtest {

// Folder kind 10, where the rich-text pages are, is the build's data folder.
class DataFolderShell : public YAShell {
 public:
  DataFolderShell() { SetShell(this); }
  ~DataFolderShell() override { SetShell(nullptr); }
  DataFolderShell(const DataFolderShell&) = delete;
  DataFolderShell& operator=(const DataFolderShell&) = delete;
  std::string GetAppPath(int kind) override {
    return kind == 10 ? OSTREL_BINARY_DIR "/data/" : std::string();
  }
};

// The buttons as the user sees them: "B" Back enabled, "N" Next, "F" Finish, "f" a disabled Finish.
inline std::string Buttons(const WizardPropSheet& sheet) {
  std::string shown;
  if (sheet.BackButton()->isEnabled()) shown += 'B';
  if (sheet.NextButton()->isVisible() && sheet.NextButton()->isEnabled()) shown += 'N';
  if (sheet.FinishButton()->isVisible()) shown += sheet.FinishButton()->isEnabled() ? 'F' : 'f';
  return shown;
}

inline void Click(QPushButton* button) {
  ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->text().toStdString();
  QTest::mouseClick(button, Qt::LeftButton);
}

inline int ActiveId(const WizardPropSheet& sheet) {
  return sheet.GetActivePage() ? sheet.GetActivePage()->pageId : 0;
}

}  // namespace wizardtest
