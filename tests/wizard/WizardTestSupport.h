// What the wizard tests share: the build's data folder as the resources, reading the sheet's buttons, and a
// page's controls found, read and typed into as the user does.
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "controls/ELDblEdit.h"
#include "dataflow/YAShell.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "wizard/DialogItems.h"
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

// Opens a page as the sheet does: its controls made, the page made active, then shown.
template <class Page>
Page& Opened(Page& page) {
  page.OnInitDialog();
  page.OnSetActive();
  page.show();
  return page;
}

// A fixture's page controls by identifier. `Fixture` holds the open page as `page`, a std::unique_ptr.
template <class Fixture>
class PageItems {
 public:
  template <class T>
  T* Item(int id) {
    return static_cast<T*>(GetDialogItem(static_cast<Fixture*>(this)->page.get(), id));
  }
  bool Shown(int id) { return Item<QWidget>(id)->isVisible(); }
  std::string Text(int id) { return Item<QLabel>(id)->text().toStdString(); }
};

// Replaces the edit's text by key clicks, as the user types over it; the caller says how the value is taken.
inline void TypeOver(ELDblEdit* edit, const char* text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}
// Typed over, then taken as leaving the edit takes it.
inline void TypeAndCommit(ELDblEdit* edit, const char* text) {
  TypeOver(edit, text);
  edit->Commit();
}
// Typed over, then Return.
inline void TypeAndReturn(ELDblEdit* edit, const char* text) {
  TypeOver(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
}

// Chooses the list's entry as a pick from the open list does: current, then activated. Fails when the list
// has no such entry.
inline void ChooseEntry(QComboBox* list, const QString& text) {
  const int at = list->findText(text);
  ASSERT_GE(at, 0) << text.toStdString();
  list->setCurrentIndex(at);
  list->activated(at);
}

}  // namespace wizardtest
