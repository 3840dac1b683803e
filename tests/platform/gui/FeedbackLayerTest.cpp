// Tests of the feedback layer over a view: shapes shown, moved and cleared on the screen, each change
// repainting only where the shapes were and are, and the screen as before once they are gone.
#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <cstdlib>

#include "platform/gui/FeedbackLayer.h"
#include "platform/gui/QPainterDrawContext.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

using namespace platform;

// A view that draws stripes and a diagonal in 0.1 mm units, y up, and keeps
// the areas it was asked to repaint.
class StripesView : public QWidget {
 public:
  StripesView() { resize(400, 200); }
  void Prepare(DrawContext& dc) const {
    dc.SetMapping({0, 0, 4000, 2000}, {0, 0, static_cast<double>(width()), static_cast<double>(height())});
  }
  QRegion painted;

 protected:
  void paintEvent(QPaintEvent* event) override {
    painted += event->region();
    QPainter painter(this);
    gui::QPainterDrawContext dc(painter);
    Prepare(dc);
    const Colour colours[] = {Rgb(255, 255, 255), Rgb(230, 240, 255), Rgb(255, 245, 220), Rgb(225, 250, 225)};
    for (int i = 0; i < 8; ++i) dc.FillRect({i * 500.0, 0, (i + 1) * 500.0, 2000}, colours[i % 4]);
    dc.SetPen(Pen{Rgb(200, 0, 0), 20, PenStyle::Solid});
    dc.MoveTo(0, 0);
    dc.LineTo(4000, 2000);
  }
};

class Feedback : public ::testing::Test {
 protected:
  void SetUp() override {
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    Settle();
  }
  // Lets every pending repaint reach the screen.
  void Settle() {
    QTest::qWait(1);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  QImage Screen() const {
    return view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  }
  // Pixels of the area that differ from `base` by more than the rounding of
  // antialiased edges repainted under a clip (a unit or two per channel).
  static int Changed(const QImage& image, const QImage& base, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) {
        const QRgb a = image.pixel(x, y), b = base.pixel(x, y);
        n += std::abs(qRed(a) - qRed(b)) > 8 || std::abs(qGreen(a) - qGreen(b)) > 8 ||
             std::abs(qBlue(a) - qBlue(b)) > 8;
      }
    return n;
  }

  StripesView view;
  FeedbackOverlay overlay;
  gui::FeedbackLayer layer{view, overlay, [this](DrawContext& dc) { view.Prepare(dc); }};
};

TEST_F(Feedback, ShownMovedAndClearedLeavesThePixelsAsBefore) {
  const QImage before = Screen();
  ASSERT_FALSE(before.isNull());
  const QRect whole = before.rect();
  // The band from (500, 300) to (1500, 1200) stands at x 50..150, y 80..170 on the screen.
  const QRect firstEdge(49, 80, 3, 90), secondEdge(199, 80, 3, 90);

  view.painted = QRegion();
  overlay.Set({FeedbackShape::RubberBand({500, 300, 1500, 1200}), FeedbackShape::Handle({2500, 1000})});
  Settle();
  const QImage shown = Screen();
  EXPECT_GT(Changed(shown, before, firstEdge), 10);                 // the dotted left edge
  EXPECT_EQ(QColor(shown.pixel(250, 100)), QColor(192, 192, 192));  // the handle's inside
  EXPECT_EQ(Changed(shown, before, QRect(60, 90, 80, 70)), 0);      // inside the band the drawing shows
  // Only the shapes' areas were repainted, not the view.
  EXPECT_FALSE(view.painted.isEmpty());
  EXPECT_FALSE(view.painted.contains(QPoint(390, 10)));
  EXPECT_FALSE(view.painted.contains(QPoint(200, 150)));  // between the band and the handle
  EXPECT_TRUE(layer.ShownArea().contains(QRect(50, 80, 100, 90)));

  // The band moves; a dragged triangle's outline and its handles come with it.
  Path triangle;
  triangle.MoveTo(3200, 300);
  triangle.LineTo(3800, 300);
  triangle.LineTo(3500, 1500);
  triangle.Close();
  overlay.Set({FeedbackShape::RubberBand({2000, 300, 3000, 1200}),
               FeedbackShape::Outline(triangle, Pen{Rgb(0, 0, 255), 0, PenStyle::Dash}),
               FeedbackShape::Handle({3200, 300}), FeedbackShape::Handle({3800, 300}),
               FeedbackShape::Handle({3500, 1500})});
  Settle();
  const QImage moved = Screen();
  EXPECT_GT(Changed(moved, before, secondEdge), 10);
  // Nothing is left where the band and the handle were.
  EXPECT_EQ(Changed(moved, before, QRect(0, 0, 195, 200)), 0);
  EXPECT_EQ(QColor(moved.pixel(250, 100)), QColor(before.pixel(250, 100)));

  overlay.Clear();
  Settle();
  EXPECT_EQ(Changed(Screen(), before, whole), 0);
}

// Shapes may lie far beyond the view (an object stored far out, a band dragged past the edges): only the part
// on the view is repainted, and coordinates no int holds are never converted to one.
TEST_F(Feedback, ShapesFarBeyondTheViewRepaintOnlyWhatLiesOnIt) {
  const QImage before = Screen();
  ASSERT_FALSE(before.isNull());
  overlay.Set({FeedbackShape::Handle({4e10, 1000}), FeedbackShape::RubberBand({-1e12, 300, 1e12, 1200})});
  Settle();
  // The band's top edge runs across the whole view at y 80; the handle is some 4e9 pixels to the right.
  EXPECT_TRUE(layer.ShownArea().contains(QRect(0, 80, 400, 90)));
  EXPECT_TRUE(layer.rect().contains(layer.ShownArea().boundingRect()));
  EXPECT_GT(Changed(Screen(), before, QRect(0, 79, 400, 3)), 100);
  overlay.Clear();
  Settle();
  EXPECT_EQ(Changed(Screen(), before, before.rect()), 0);
}

// The tests above count screen pixels at 100 %; this one writes the renders of both passes.
TEST_F(Feedback, RendersABandAnOutlineAndHandles) {
  Path triangle;
  triangle.MoveTo(3200, 300);
  triangle.LineTo(3800, 300);
  triangle.LineTo(3500, 1500);
  triangle.Close();
  overlay.Set({FeedbackShape::RubberBand({2000, 300, 3000, 1200}),
               FeedbackShape::Outline(triangle, Pen{Rgb(0, 0, 255), 0, PenStyle::Dash}),
               FeedbackShape::Handle({3200, 300}), FeedbackShape::Handle({3800, 300}),
               FeedbackShape::Handle({3500, 1500})});
  Settle();
  EXPECT_TRUE(guitest::SaveRenders(&view, "feedback-overlay"));
}

TEST_F(Feedback, TheLayerTakesNoInputAndFollowsTheViewsSize) {
  EXPECT_TRUE(layer.testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_EQ(layer.focusPolicy(), Qt::NoFocus);
  view.resize(300, 150);
  EXPECT_EQ(layer.geometry(), QRect(0, 0, 300, 150));
  auto* child = new QWidget(&view);
  child->show();
  // A child the view gets later stays under the feedback.
  EXPECT_EQ(view.children().last(), &layer);
}

}  // namespace
