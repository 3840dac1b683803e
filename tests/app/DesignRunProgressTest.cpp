// A time simulation long enough to keep the design window waiting, in the program started on the tutorial
// design: the progress dialog opens, its bar moves, and Cancel pressed with the mouse ends the run with the
// design as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <vector>

#include "analysis/PLLManager.h"
#include "analysis/PLLTimeSimulation.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CYAApp.h"
#include "app/PLLWorkbookDoc.h"
#include "app/ProgressDialog.h"
#include "dataflow/YARecalcManager.h"
#include "loopfilter/LoopFilter.h"
#include "loopfilter/LoopFilterManager.h"
#include "platform/core/RecordingSinks.h"
#include "tests/app/TutorialProgram.h"

namespace {

ProgressDialog* ShownProgressDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* dialog = dynamic_cast<ProgressDialog*>(w); dialog && dialog->isVisible()) return dialog;
  return nullptr;
}

class LongTransient : public apptest::TutorialProgram {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TutorialProgram::SetUp());
    design = AsPLLWorkbookDoc(window->Workbook());
    ASSERT_NE(design, nullptr);
    timeDomain = dynamic_cast<PLLTimeSimulation*>(design->GetSystem()->FindChild("TimeDomain"));
    ASSERT_NE(timeDomain, nullptr);
    ASSERT_TRUE(timeDomain->IsEnabled());
  }

  PLLWorkbookDoc* design = nullptr;
  PLLTimeSimulation* timeDomain = nullptr;
};

TEST_F(LongTransient, TheProgressDialogOpensItsBarMovesAndCancelEndsTheRunWithTheDesignAsItWas) {
  // 100 ms of simulated time in 20 ns steps: many seconds of stepping, far past the dialog's delay, and the
  // bar moves on within a fraction of one.
  TimeDomainSettings& settings = timeDomain->Settings();
  // Both as typed: the user's values, which the run's defaults leave alone.
  ASSERT_TRUE(settings.stopTime.SetValueChecked(0.1, 0, 1));
  ASSERT_TRUE(settings.maxTimeStep.SetValueChecked(2e-8, 0, 1));
  const double bandwidth = design->GetSystem()->GetLoopFilterManager()->GetFilter()->loopBandwidth.Value();
  const bool modified = design->IsModified();

  // Watches from inside the run (timers fire while the dialog pumps): once the bar has moved on, Cancel
  // is clicked.
  std::vector<int> positions;
  QString title, firstText, secondText;
  bool cancelled = false;
  QElapsedTimer clock;
  qint64 cancelledAt = 0, openedAt = 0;
  QTimer watch;
  watch.setInterval(50);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    ProgressDialog* dialog = ShownProgressDialog();
    if (!dialog || cancelled) return;
    if (!openedAt) openedAt = clock.elapsed();
    title = dialog->windowTitle();
    firstText = dialog->FirstText()->text();
    secondText = dialog->SecondText()->text();
    if (positions.empty() || positions.back() != dialog->Pos()) positions.push_back(dialog->Pos());
    if (positions.size() < 2) return;
    QPushButton* cancel = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    cancelled = true;
    cancelledAt = clock.elapsed();
  });
  watch.start();
  clock.start();
  design->GetRecalcManager()->Recalc(1);
  watch.stop();

  ASSERT_TRUE(cancelled) << "no progress dialog was seen with a moving bar: " << timeDomain->Run().passes
                         << " passes, " << settings.stopTime.Value() << " s, "
                         << timeDomain->Run().frequency.n << " points, " << clock.elapsed() << " ms";
  EXPECT_EQ(title, "Progress meter");
  EXPECT_EQ(firstText, "Running time simulation");
  EXPECT_EQ(secondText, "Press Cancel or ESC to abort");
  EXPECT_EQ(timeDomain->Run().cancelled, 1);
  EXPECT_LT(clock.elapsed() - cancelledAt, 20000)
      << "Cancel did not end the run: opened " << openedAt << " ms, cancelled " << cancelledAt
      << " ms, ended " << clock.elapsed();
  EXPECT_EQ(ShownProgressDialog(), nullptr) << "the run left its dialog up";
  // The run stopped part way: what it had simulated is there, the settings and the design are as they were.
  ASSERT_GT(timeDomain->Run().frequency.n, 1);
  EXPECT_LT(timeDomain->Run().frequency.n, 100000000);
  EXPECT_EQ(settings.stopTime.Value(), 0.1);
  EXPECT_EQ(settings.maxTimeStep.Value(), 2e-8);
  EXPECT_EQ(design->GetSystem()->GetLoopFilterManager()->GetFilter()->loopBandwidth.Value(), bandwidth);
  EXPECT_EQ(design->IsModified(), modified);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(boxes.Texts().empty()) << (boxes.Texts().empty() ? "" : boxes.Texts().front());
}

}  // namespace
