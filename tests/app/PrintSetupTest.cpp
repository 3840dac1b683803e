// Print Setup: the page-setup dialog on the application's printer, kept on OK and dropped on Cancel.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QPrinter>
#include <QTimer>

#include "app/CYAApp.h"
#include "app/StartupHooks.h"
#include "controls/PageSetupDialog.h"
#include "tests/app/AppTestSupport.h"

namespace {

// Runs the command with the dialog turned to landscape, then closed with OK or Cancel.
bool TurnToLandscape(CYAApp& app, bool accept) {
  bool found = false;
  QTimer::singleShot(0, [&found, accept] {
    auto* dialog = dynamic_cast<PageSetupDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    if (QAbstractButton* button = dialog->Orientation()->button(QPageLayout::Landscape)) {
      button->click();
      found = true;
    }
    if (accept)
      dialog->accept();
    else
      dialog->reject();
  });
  EXPECT_TRUE(app.OnCommand(AppCommand::PrintSetup));
  return found;
}

TEST(PrintSetup, OkKeepsTheChosenLayoutOnTheApplicationsPrinterAndCancelLeavesIt) {
  apptest::IsolatedFolders dirs;
  StartupHooks hooks;
  CYAApp app(&hooks);
  ASSERT_EQ(app.Printer().pageLayout().orientation(), QPageLayout::Portrait);

  ASSERT_TRUE(TurnToLandscape(app, false));
  EXPECT_EQ(app.Printer().pageLayout().orientation(), QPageLayout::Portrait);

  ASSERT_TRUE(TurnToLandscape(app, true));
  EXPECT_EQ(app.Printer().pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(&app.Printer(), &app.Printer());  // one printer for the session
}

}  // namespace
