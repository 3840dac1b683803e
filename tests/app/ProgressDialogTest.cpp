// The progress dialog: Cancel only sets its flag, Pump lets its own input through and drops every other
// window's, and its renders.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "app/FileDropOpener.h"
#include "app/ProgressDialog.h"
#include "tests/app/AppTestSupport.h"

namespace {

// Posts a full click (press and release) to a widget, as the window system queues one.
void PostClick(QWidget* w) {
  const QPointF at = QRectF(w->rect()).center();
  const QPointF global = w->mapToGlobal(at);
  QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                 Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                 Qt::NoButton, Qt::NoModifier));
}

QPushButton* CancelButton(ProgressDialog& d) {
  return d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
}

TEST(ProgressDialog, CancelOnlySetsTheFlagAndTheNextPumpAnswersIt) {
  ProgressDialog dialog;
  dialog.show();
  EXPECT_FALSE(dialog.Pump());
  PostClick(CancelButton(dialog));
  EXPECT_TRUE(dialog.Pump());  // the click reaches the dialog inside the pump
  EXPECT_TRUE(dialog.Cancelled());
  EXPECT_TRUE(dialog.isVisible());  // the owner closes it
  EXPECT_TRUE(dialog.Pump());

  ProgressDialog escaped;
  escaped.show();
  QTest::keyClick(&escaped, Qt::Key_Escape);
  EXPECT_TRUE(escaped.Cancelled());
  EXPECT_TRUE(escaped.isVisible());
  escaped.close();  // the owner's close still closes
  EXPECT_FALSE(escaped.isVisible());
}

// The window system hands a click or a key to the dialog's window first, and
// the window passes it on to the button: both must get through the pump.
TEST(ProgressDialog, CancelClickedOrEscapeTypedThroughTheWindowSystemReachesItInsideAPump) {
  QWidget mainWindow;
  mainWindow.show();
  for (const bool byKey : {false, true}) {
    ProgressDialog dialog(&mainWindow);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
    QWindow* window = dialog.windowHandle();
    QPushButton* cancel = CancelButton(dialog);
    const QPoint at = cancel->mapTo(&dialog, cancel->rect().center());
    QTimer::singleShot(0, &dialog, [=] {
      if (byKey)
        QTest::keyClick(window, Qt::Key_Escape);
      else
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
    });
    EXPECT_TRUE(dialog.Pump()) << (byKey ? "Escape" : "click");
  }
}

// The computation calls Pump between its steps: a click on another window's
// button then must not run that button's command inside the computation, nor later.
TEST(ProgressDialog, NoOtherCommandRunsDuringAPumpedComputation) {
  QWidget mainWindow;
  auto* recalc = new QPushButton(QStringLiteral("Recalculate"), &mainWindow);
  int commands = 0;
  QObject::connect(recalc, &QPushButton::clicked, [&commands] { ++commands; });
  mainWindow.show();
  ProgressDialog dialog(&mainWindow);
  dialog.show();
  for (int step = 0; step <= 100; step += 25) {
    PostClick(recalc);
    dialog.SetPos(step);
    EXPECT_FALSE(dialog.Pump());
  }
  // The same click as the window system hands it to the main window.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
  QTimer::singleShot(0, &dialog, [&] {
    QTest::mouseClick(mainWindow.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      recalc->mapTo(&mainWindow, recalc->rect().center()));
  });
  EXPECT_FALSE(dialog.Pump());
  QCoreApplication::processEvents();
  EXPECT_EQ(commands, 0);
  EXPECT_EQ(dialog.Pos(), 100);
  dialog.close();
  PostClick(recalc);
  QCoreApplication::processEvents();
  EXPECT_EQ(commands, 1);  // once the computation is done, the window answers again
}

// A file dropped on the main window would open a design inside the computation.
TEST(ProgressDialog, NoFileDroppedOnAnotherWindowOpensDuringAPumpedComputation) {
  QWidget mainWindow;
  std::vector<std::string> opened;
  new FileDropOpener(&mainWindow, [&opened](const std::string& path) { opened.push_back(path); });
  mainWindow.show();
  ProgressDialog dialog(&mainWindow);
  dialog.show();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QStringLiteral("/designs/a.pll"))});
  const QPointF at(10, 10);
  QCoreApplication::postEvent(
      &mainWindow, new QDragEnterEvent(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(&mainWindow,
                              new QDropEvent(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier));
  EXPECT_FALSE(dialog.Pump());
  EXPECT_TRUE(opened.empty());
  dialog.close();
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&mainWindow, &enter);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&mainWindow, &drop);
  EXPECT_EQ(opened, (std::vector<std::string>{"/designs/a.pll"}));  // the window takes drops again
}

// Closing the main window, or a design window inside it, during the computation would delete the documents
// it works on: the close waits until the computation has ended and the dialog is gone, then happens.
TEST(ProgressDialog, AWindowClosedDuringAPumpedComputationClosesOnlyOnceItHasEnded) {
  QWidget mainWindow;
  mainWindow.setAttribute(Qt::WA_DeleteOnClose, false);
  mainWindow.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
  QWidget other;
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  auto dialog = std::make_unique<ProgressDialog>();
  dialog->show();
  // As the window system asks (through the window, as the title bar's close does) and as a command asks.
  QTimer::singleShot(0, dialog.get(), [&] {
    mainWindow.windowHandle()->close();
    other.close();
  });
  EXPECT_FALSE(dialog->Pump());
  EXPECT_FALSE(dialog->Pump());
  EXPECT_TRUE(mainWindow.isVisible());
  EXPECT_TRUE(other.isVisible());
  EXPECT_EQ(dialog->HeldCloses(), 2u);
  // The dialog's own close is its owner's and is not held.
  dialog->close();
  EXPECT_FALSE(dialog->isVisible());
  QCoreApplication::processEvents();
  EXPECT_TRUE(mainWindow.isVisible());  // still inside the computation's end
  dialog.reset();
  QCoreApplication::processEvents();
  EXPECT_FALSE(mainWindow.isVisible());
  EXPECT_FALSE(other.isVisible());
}

TEST(ProgressDialog, ShowsItsTwoTextsAndBarAndRenders) {
  ProgressDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), "Progress meter");
  EXPECT_EQ(dialog.FirstText()->text(), "Time simulation in progress ");
  dialog.SetTexts("Time simulation in progress ", "Step 3 of 8: lock time");
  dialog.SetPos(40);
  dialog.SetPos(140);
  EXPECT_EQ(dialog.Pos(), 100);
  dialog.SetPos(40);
  dialog.show();
  dialog.Pump();
  EXPECT_EQ(dialog.SecondText()->text(), "Step 3 of 8: lock time");
  EXPECT_TRUE(guitest::SaveRenders(&dialog, "progress-dialog"));
}

}  // namespace
