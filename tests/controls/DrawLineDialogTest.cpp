// The line's properties dialog driven by simulated clicks, and lines, arrowheads, a poly-line, dots and
// their selection marks drawn through the painter at 100 % and 200 %.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "controls/DrawLineDialog.h"
#include "platform/core/FeedbackOverlay.h"
#include "platform/gui/ColourBox.h"
#include "platform/gui/RenderTargets.h"
#include "schematic/DrawDelegates.h"
#include "schematic/DrawDot.h"
#include "schematic/DrawPolyLine.h"
#include "schematic/YASelectManager.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// Drives the line properties dialog and draws line objects to an image. Given supplies one set of
// properties for the first two tests, which read the widgets and then change them through clicks
// and keys up to OK. The third reaches the dialog through DrawLine::EditProperties, which needs
// InstallDrawLineDialog to have run first. The last test uses no dialog: lines, a poly-line and
// dots draw themselves into one context, and the selection marks go on top through a manager and
// an overlay.
DrawLine::Properties Given() {
  DrawLine::Properties p;
  p.penStyle = 1;
  p.flags = 2 | DrawLine::kArrowFirst | DrawLine::kLargeArrows | DrawLine::kWide;
  p.colour = 0x0000FF;
  p.control = "B:Fastlock";
  return p;
}

}  // namespace

TEST(DrawLineDialog, ShowsWhatItIsGivenAndRenders) {
  DrawLineDialog dlg(Given());
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  EXPECT_EQ(dlg.windowTitle(), "Edit Line Properties");
  EXPECT_EQ(dlg.Styles()->checkedButton()->text(), "Dash");
  // The colour value holds red in its lowest byte, so 0x0000FF appears as QColor(255, 0, 0) and
  // not as blue.
  EXPECT_EQ(dlg.Swatch()->color, QColor(255, 0, 0));
  // In the order of Arrow(i): the first box stands for kArrowFirst and the last for kLargeArrows,
  // the two arrow bits Given sets.
  const bool checked[5] = {true, false, false, false, true};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(dlg.Arrow(i)->isChecked(), checked[i]) << i;
  EXPECT_EQ(dlg.Arrow(3)->text(), "Midpoint (rev)");
  EXPECT_EQ(dlg.ControlEdit()->text(), "B:Fastlock");
  EXPECT_TRUE(guitest::SaveRenders(&dlg, "line-properties"));
}

TEST(DrawLineDialog, OkGivesBackTheArrowBitsStyleAndControl) {
  DrawLineDialog dlg(Given());
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  QTest::mouseClick(dlg.Styles()->button(2), Qt::LeftButton);  // "Dot"
  // A click toggles, so this one clears the arrow Given had set, while the next two set theirs.
  // Large arrows, width 2, kWide and the colour are not touched and must come back unchanged.
  QTest::mouseClick(dlg.Arrow(0), Qt::LeftButton);
  QTest::mouseClick(dlg.Arrow(1), Qt::LeftButton);
  QTest::mouseClick(dlg.Arrow(3), Qt::LeftButton);
  dlg.ControlEdit()->selectAll();
  QTest::keyClicks(dlg.ControlEdit(), "H:Int");
  QTest::mouseClick(dlg.Buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.Result().penStyle, 2);
  EXPECT_EQ(dlg.Result().flags, 2 | DrawLine::kWide | DrawLine::kArrowSecond | DrawLine::kArrowMiddleBack |
                                    DrawLine::kLargeArrows);
  EXPECT_EQ(dlg.Result().control, "H:Int");
  EXPECT_EQ(dlg.Result().colour, 0x0000FFu);
}

TEST(DrawLineDialog, InstalledItEditsTheLineOnARightClick) {
  QWidget host;
  InstallDrawLineDialog(&host);
  DrawLine line({0, 0}, {100, 0}, 1 | DrawLine::kHidden, 0, 0);
  // Queued before EditProperties is called, because that call blocks in the dialog's own event
  // loop. The timer fires inside that loop, when the dialog is the active modal widget, and the OK
  // click lets the call return.
  QTimer::singleShot(0, [] {
    auto* d = static_cast<DrawLineDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    QTest::mouseClick(d->Arrow(1), Qt::LeftButton);
    QTest::mouseClick(d->Buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  EXPECT_EQ(line.EditProperties(nullptr), 1);
  EXPECT_EQ(line.flags, 1 | DrawLine::kArrowSecond);  // the hidden mark cleared until the next condition
  // With the dialog taken out again, EditProperties has nothing to open and reports 0, the result
  // for no edit.
  InstallDrawLineDialog(nullptr);
  EXPECT_EQ(line.EditProperties(nullptr), 0);
}

TEST(DrawLinesRender, ArrowsPolyLineDotsAndHandleMarksAt100And200Percent) {
  std::vector<DrawLine> lines{
      DrawLine({50, 550}, {650, 550}, 3 | DrawLine::kArrowSecond, 0, 0),
      DrawLine({650, 450}, {50, 450}, 3 | DrawLine::kArrowFirst | DrawLine::kArrowMiddle, 0, 0x0000C0),
      DrawLine({50, 350}, {650, 350}, 2 | DrawLine::kWide | DrawLine::kArrowSecond | DrawLine::kLargeArrows,
               1, 0x008000),
      DrawLine({750, 100}, {950, 500},
               2 | DrawLine::kArrowFirst | DrawLine::kArrowSecond | DrawLine::kArrowMiddleBack, 2, 0x800000)};
  DrawPolyLine poly;
  poly.vertices = {{50, 100}, {200, 250}, {350, 100}, {500, 250}, {650, 100}};
  // Set by hand along with the vertices, so it must equal their number, five here. RecalcBounds
  // comes after the points and the pen width have been filled in.
  poly.pointCount = 5;
  poly.penWidth = 3;
  poly.colour = 0x606060;
  poly.RecalcBounds();
  // The dots sit on the poly-line's second and fourth vertices, where the image shows how a dot
  // and a corner overlap.
  std::vector<DrawDot> dots{DrawDot({200, 250}, 12, 0), DrawDot({500, 250}, 12, 0)};

  const double ratio = qApp->devicePixelRatio();
  const QImage image = platform::gui::RenderToImage(
      500, 300, platform::Rgb(255, 255, 255),
      [&](platform::DrawContext& dc) {
        // Two logical units make one unit of the 500 by 300 target, so a pen or dot size of 12
        // comes out as 6 before the device ratio is applied.
        dc.SetMapping({0, 0, 1000, 600}, {0, 0, 500, 300});
        for (DrawLine& l : lines) l.Draw(dc, false);
        poly.Draw(dc, false);
        for (DrawDot& d : dots) d.Draw(dc, false);
        // The selected poly-line's vertex marks, as the view's overlay shows them.
        class Host : public ViewDelegate {
         public:
          // Keeps a reference to the painter's context, so a Host may live no longer than this
          // drawing callback.
          explicit Host(platform::DrawContext& c) : dc_(c) {}
          int CanEditObjects() override { return 1; }
          void PrepareDC(platform::DrawContext&) override {}
          // Runs the callback at once on the context being painted and reports success, so
          // anything the manager draws through its delegate lands in the same image.
          bool WithClientContext(const std::function<void(platform::DrawContext&)>& f) override {
            f(dc_);
            return true;
          }
          void InvalidateRect(const DrawRect*, bool) override {}
          void InvalidateAll() override {}
          DocDelegate* GetDocDelegate() override { return nullptr; }

         private:
          platform::DrawContext& dc_;
        } host(dc);
        YASelectManager manager(&host);
        // The order matters: the poly-line registers its handles with the manager, DrawHandles
        // collects their marks, and the overlay paints them last, above the objects.
        poly.CreateHandles(&manager, false);
        HandleMarks marks;
        manager.DrawHandles(dc, marks);
        platform::FeedbackOverlay overlay;
        overlay.Set(marks);
        overlay.Draw(dc);
      },
      ratio);
  // The ratio goes into the name, 1 giving 100 and 2 giving 200, so that renders at different
  // zooms don't overwrite each other.
  EXPECT_TRUE(platform::gui::SavePng(
      image, guitest::RenderDir() + "draw-lines-" + std::to_string(qRound(ratio * 100)) + ".png"));
}
