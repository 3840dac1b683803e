// What the wizard tests share: the build's data folder as the resources, and reading the sheet's buttons.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "dataflow/YAShell.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "wizard/PLLWizChipPage.h"
#include "wizard/WizardPage.h"
#include "wizard/WizardPropSheet.h"

namespace wizardtest {

// Folder kind 10, where the rich-text pages and the chip-library key are, is
// the build's data folder; the chip folder (kind 2) is the shell's own copy of
// the shipped chip library, where the chip page may write its caches.
class DataFolderShell : public YAShell {
 public:
  DataFolderShell() {
    QFile::copy(QStringLiteral(OSTREL_BINARY_DIR "/data/libraries/Chip5.80/Veltronic.lib"),
                chips_.filePath(QStringLiteral("Veltronic.lib")));
    SetShell(this);
  }
  ~DataFolderShell() override { SetShell(nullptr); }
  DataFolderShell(const DataFolderShell&) = delete;
  DataFolderShell& operator=(const DataFolderShell&) = delete;
  std::string GetAppPath(int kind) override {
    if (kind == 2) return chips_.path().toStdString() + "/";
    return kind == 10 ? OSTREL_BINARY_DIR "/data/" : std::string();
  }

 private:
  QTemporaryDir chips_;
};

// While it lives, the chip page's dialogs (the selector guide a new design
// opens by itself) are answered with Cancel, so that a walk never waits on one.
class CancelledChipPageDialogs {
 public:
  CancelledChipPageDialogs()
      : previous_(PLLWizChipPage::SetDialogRunner([](QDialog&) { return int(QDialog::Rejected); })) {}
  ~CancelledChipPageDialogs() { PLLWizChipPage::SetDialogRunner(previous_); }
  CancelledChipPageDialogs(const CancelledChipPageDialogs&) = delete;
  CancelledChipPageDialogs& operator=(const CancelledChipPageDialogs&) = delete;

 private:
  PLLWizChipPage::DialogRunner previous_;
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
