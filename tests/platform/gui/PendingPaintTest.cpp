// Painting during long work: a window shown and updated inside the work is painted, and due timers fire.
#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>

#include "platform/gui/PendingPaint.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

class CountingWidget : public QWidget {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

// No event loop runs between the steps, as none runs during the work.
TEST(LetPendingPaintThrough, PaintsAWindowShownAndUpdatedDuringTheWork) {
  CountingWidget w;
  w.resize(120, 40);
  w.show();
  EXPECT_EQ(w.paints, 0);
  platform::gui::LetPendingPaintThrough();
  EXPECT_GE(w.paints, 1);
  const int shown = w.paints;
  w.update();
  platform::gui::LetPendingPaintThrough();
  EXPECT_EQ(w.paints, shown + 1);
  platform::gui::LetPendingPaintThrough();
  EXPECT_EQ(w.paints, shown + 1);  // nothing pending, nothing painted
}

// A timer that updates the window (a moving progress bar) is painted in the same pass.
TEST(LetPendingPaintThrough, DueTimersFireAndWhatTheyUpdateIsPainted) {
  CountingWidget w;
  w.resize(120, 40);
  w.show();
  platform::gui::LetPendingPaintThrough();
  const int shown = w.paints;
  bool fired = false;
  QTimer::singleShot(0, &w, [&] {
    fired = true;
    w.update();
  });
  platform::gui::LetPendingPaintThrough();
  EXPECT_TRUE(fired);
  EXPECT_EQ(w.paints, shown + 1);
}

}  // namespace
