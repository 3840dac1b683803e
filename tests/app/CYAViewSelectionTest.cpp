// The worksheet view's selection, tools, form mode and Copy, driven by simulated mouse, keys and commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

#include "app/CYAView.h"
#include "platform/core/RecordingSinks.h"
#include "platform/gui/ClipboardPicture.h"
#include "platform/gui/FeedbackLayer.h"
#include "presentation/PlotDocContext.h"
#include "presentation/PlotDocument.h"
#include "presentation/PlotMarkerHandle.h"
#include "presentation/PlotPeripheryCommands.h"
#include "schematic/DrawGroupObject.h"
#include "schematic/DrawLine.h"
#include "schematic/YADrawRectangle.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/presentation/PlotWorld.h"

namespace {

// The caller hands the new rectangle to a sheet. Top is the larger y, as in (-100, -150), because
// y falls going down the sheet.
YADrawRectangle* Frame(int left, int top, int right, int bottom) {
  auto* r = new YADrawRectangle();
  r->SetFrameRect({left, top, right, bottom});
  return r;
}

class ViewSelection : public ::testing::Test {
 protected:
  void SetUp() override {
    view.resize(500, 400);
    view.OnInitialUpdate();
    view.show();
    // The selection ends when the view loses the focus, so the window is made active and focused
    // before a test selects anything.
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setFocus();
  }
  QPoint At(int x, int y) const { return view.LogicalToDevicePoint({x, y}); }
  void Click(int x, int y) { QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, At(x, y)); }
  // Both ends are viewport pixels, not sheet units, so callers convert with At(). The stop halfway
  // gives the view more than one move between press and release, as a real drag would.
  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view.viewport(), (from + to) / 2);
    QTest::mouseMove(view.viewport(), to);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
  }
  // Asked through the command query rather than of the view's own members, so the tests see the
  // state that the command itself reports.
  bool Enabled(unsigned id) { return platform::QueryCommandState(&view, id).IsEnabled(); }
  int Checked(unsigned id) { return platform::QueryCommandState(&view, id).GetCheck(); }

  // The sink is declared before the scope that refers to it, and the sheet before its view,
  // because members are destroyed in reverse order.
  platform::RecordingMessageSink messages;
  platform::ScopedMessageSink scoped{messages};
  CYADoc sheet;
  CYAView view{sheet};
};

TEST_F(ViewSelection, AClickSelectsAndCopyIsEnabledOnlyThenAndCopiesTheSelection) {
  YADrawRectangle* a = Frame(100, -100, 200, -150);
  sheet.AddObject(a);
  EXPECT_FALSE(Enabled(CYAView::kCopy));
  // On the left edge, halfway down: the frame runs from -100 to -150.
  Click(100, -125);
  ASSERT_EQ(view.GetMode(), CYAView::kSelection);
  EXPECT_EQ(view.Selection().GetFirstSelected(), a);
  EXPECT_TRUE(Enabled(CYAView::kCopy));
  EXPECT_TRUE(platform::ExecuteCommand(&view, CYAView::kCopy));
  // The selection's bounds, 101 by 51 units, widened by one unit: 10.2 by 5.2 mm.
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  const QString svg = QString::fromUtf8(data->data(platform::gui::ClipboardPicture::kSvgMimeType));
  EXPECT_TRUE(svg.contains("width=\"10.2mm\"")) << svg.left(300).toStdString();
  EXPECT_TRUE(svg.contains("height=\"5.2mm\"")) << svg.left(300).toStdString();
  // Losing the focus applies and ends the selection.
  QWidget other;
  other.show();
  other.activateWindow();
  other.setFocus();
  // Focus changes arrive as events, so they are delivered before the mode is read.
  QApplication::processEvents();
  EXPECT_EQ(view.GetMode(), CYAView::kIdle);
  EXPECT_FALSE(Enabled(CYAView::kCopy));
}

TEST_F(ViewSelection, ToolCommandsArmTheToolAndPlaceALinePointByPoint) {
  // Line tool, checked while it is current; choosing it again changes nothing.
  EXPECT_EQ(Checked(CYAView::kSelectTool), 1);
  // 32771 is the line tool's command; the test uses it by number for both running and querying.
  EXPECT_TRUE(platform::ExecuteCommand(&view, 32771));
  EXPECT_EQ(view.GetMode(), CYAView::kPlacing);
  EXPECT_EQ(Checked(32771), 1);
  EXPECT_EQ(Checked(CYAView::kSelectTool), 0);
  EXPECT_TRUE(platform::ExecuteCommand(&view, 32771));
  EXPECT_EQ(view.GetMode(), CYAView::kPlacing);
  // The first click places the start and the second point follows the mouse, on the grid.
  Click(101, -99);
  EXPECT_EQ(view.GetMode(), CYAView::kPlacingPoints);
  // The line is already on the sheet after its first click, which is why Escape has an object to
  // delete.
  ASSERT_EQ(sheet.CountObjects(), 1);
  // Escape while placing the second point deletes the line and keeps the tool.
  QTest::keyClick(&view, Qt::Key_Escape);
  EXPECT_EQ(view.GetMode(), CYAView::kPlacing);
  EXPECT_EQ(sheet.CountObjects(), 0);
  Click(101, -99);
  QTest::mouseMove(view.viewport(), At(240, -160));
  Click(240, -160);
  // Finishing a line leaves the tool armed for the next one, so going back to selecting takes a
  // command of its own.
  EXPECT_EQ(view.GetMode(), CYAView::kPlacing);
  ASSERT_EQ(sheet.CountObjects(), 1);
  auto* line = dynamic_cast<DrawLine*>(sheet.FirstObject());
  ASSERT_NE(line, nullptr);
  // The grid is 25 units: the click at (101, -99) snaps to (100, -100).
  EXPECT_EQ(line->start, (DrawPoint{100, -100}));
  // 240 / 25 is 9.6 and rounds to 10, giving 250; 160 / 25 is 6.4 and rounds to 6, giving -150.
  EXPECT_EQ(line->end, (DrawPoint{250, -150}));
  // The select tool goes back to selecting.
  EXPECT_TRUE(platform::ExecuteCommand(&view, CYAView::kSelectTool));
  EXPECT_EQ(view.GetMode(), CYAView::kIdle);
  EXPECT_EQ(Checked(CYAView::kSelectTool), 1);
}

TEST_F(ViewSelection, AToolChosenDuringASelectionAppliesItsEditsFirst) {
  YADrawRectangle* a = Frame(100, -100, 200, -150);
  sheet.AddObject(a);
  Click(100, -125);
  // Takes the selected rectangle's lower right corner 50 units to the right, so only its right
  // edge should change, from 200 to 250.
  Drag(At(200, -150), At(250, -150));
  ASSERT_EQ(view.GetMode(), CYAView::kSelection);
  EXPECT_EQ(a->frame.right, 200) << "the drag moves the edit copy only";
  EXPECT_TRUE(platform::ExecuteCommand(&view, 32775));  // rectangle
  EXPECT_EQ(view.GetMode(), CYAView::kPlacing);
  // Arming the tool ends the selection and writes the edit copy back, so the object itself now has
  // the dragged edge.
  EXPECT_EQ(a->frame.right, 250);
  EXPECT_EQ(a->inEdit, 0);
}

TEST_F(ViewSelection, GroupingSeveralMakesOneGroupAndASingleObjectStaysAsItIs) {
  sheet.AddObject(Frame(100, -100, 150, -150));
  sheet.AddObject(Frame(200, -100, 250, -150));
  sheet.AddObject(Frame(300, -100, 350, -150));
  // The drag starts on empty sheet and spans 50 to 400 by -50 to -200, which encloses the three
  // frames.
  Drag(At(50, -50), At(400, -200));
  ASSERT_EQ(view.Selection().GetState(), YASelectManager::kSeveral);
  EXPECT_TRUE(platform::ExecuteCommand(&view, CYAView::kGroup));
  EXPECT_EQ(view.GetMode(), CYAView::kIdle);
  // The three rectangles have left the sheet's own list; the group stands there in their place.
  ASSERT_EQ(sheet.CountObjects(), 1);
  EXPECT_NE(dynamic_cast<DrawGroupObject*>(sheet.FirstObject()), nullptr);
  // One object selected: no group, the selection ends.
  Click(125, -125);  // inside the group's bounds
  ASSERT_EQ(view.GetMode(), CYAView::kSelection);
  // The command still counts as handled with one object selected: it ends the selection and adds
  // no second group.
  EXPECT_TRUE(platform::ExecuteCommand(&view, CYAView::kGroup));
  EXPECT_EQ(view.GetMode(), CYAView::kIdle);
  EXPECT_EQ(sheet.CountObjects(), 1);
}

TEST_F(ViewSelection, ApplyDrawingOptionsColoursTheSelectionAndIsEnabledOnlyWithOne) {
  YADrawRectangle* a = Frame(100, -100, 200, -150);
  YADrawRectangle* b = Frame(300, -100, 400, -150);
  sheet.AddObject(a);
  sheet.AddObject(b);
  // Set before anything is selected: the new colour must reach an existing object only through the
  // command.
  view.DrawOptions().lineColour = platform::Rgb(200, 0, 0);
  EXPECT_FALSE(Enabled(CYAView::kApplyDrawingOptions));
  Click(100, -125);
  ASSERT_EQ(view.GetMode(), CYAView::kSelection);
  EXPECT_TRUE(Enabled(CYAView::kApplyDrawingOptions));
  EXPECT_TRUE(platform::ExecuteCommand(&view, CYAView::kApplyDrawingOptions));
  Click(250, -300);  // ends the selection, applying it
  // Read only after the selection has ended, because edits reach the object when the selection is
  // applied.
  EXPECT_EQ(a->colour, platform::Rgb(200, 0, 0));
  EXPECT_EQ(b->colour, 0u) << "only the selection takes the colour";
}

TEST_F(ViewSelection, FormModeIsToggledCheckedAndSelectsNothing) {
  sheet.AddObject(Frame(100, -100, 200, -150));
  Click(100, -125);
  ASSERT_EQ(view.GetMode(), CYAView::kSelection);
  EXPECT_TRUE(platform::ExecuteCommand(&view, CYAView::kFormMode));
  EXPECT_TRUE(view.Form().FormMode());
  EXPECT_EQ(Checked(CYAView::kFormMode), 1);
  EXPECT_EQ(view.GetMode(), CYAView::kIdle) << "the selection is left as Escape leaves it";
  // The same click that selected the rectangle before form mode must now leave the view idle.
  Click(100, -125);
  EXPECT_EQ(view.GetMode(), CYAView::kIdle);
  EXPECT_EQ(view.Form().CurrentField(), nullptr) << "a rectangle is no field";
  EXPECT_TRUE(platform::ExecuteCommand(&view, CYAView::kFormMode));
  EXPECT_EQ(Checked(CYAView::kFormMode), 0);
}

// A view that keeps what its viewport was asked to repaint.
class PaintedView : public CYAView {
 public:
  using CYAView::CYAView;
  // Grows with each paint event until a test empties it, so it holds the union of what was
  // repainted since then.
  QRegion painted;

 protected:
  void paintEvent(QPaintEvent* event) override {
    painted += event->region();
    // The base class still paints, so recording the region does not change what the view shows.
    CYAView::paintEvent(event);
  }
};

TEST(ViewMarker, AMarkerDraggedOnASheetRepaintsOnlyWhereItMoves) {
  PlotWorld world;
  RegisterPlotObjectMakers();
  YARealResult* total = world.system->Add("Total");
  FillCurve(total, new YALogarithmicRange(1e3, 1e6, 4, 0), {-85, -95, -112, -135}, 3);
  CYADoc sheet;
  sheet.SetWorkbook(&world.doc);
  YADrawOptions options;
  options.docDelegate = &sheet.GetDelegate();
  auto* plot = new PlotDocContext(options, "System.Total", "Output Phase Noise", 0);
  plot->SetFrameRect({100, -100, 900, -700});
  sheet.AddObject(plot);
  PaintedView view(sheet);
  view.resize(480, 360);
  view.OnInitialUpdate();
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.setFocus();
  PlotDocument& doc = *plot->plotDoc;
  // The marker is switched on through the plot's own command, before the click that selects the
  // plot, so that its handle is there to be found.
  ASSERT_EQ(doc.OnCommand(PlotCommand::kMarkerEnable, platform::CommandCode::Execute, nullptr, nullptr), 1);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.LogicalToDevicePoint({500, -400}));
  ASSERT_EQ(view.GetMode(), CYAView::kSelection);
  auto* handle = dynamic_cast<PlotMarkerHandle*>(view.Selection().GetFirstHandle());
  ASSERT_NE(handle, nullptr);
  // The corners are put in order first; the middle of the area is then a point inside the handle
  // to grab.
  const DrawRect area = handle->area.Normalised();
  const QPoint grab = view.LogicalToDevicePoint({(area.left + area.right) / 2, (area.top + area.bottom) / 2});
  QTest::mousePress(view.viewport(), Qt::LeftButton, {}, grab);
  ASSERT_EQ(view.GetMode(), CYAView::kDraggingHandle);
  // Repaints caused by the press are delivered now, so that emptying the region below leaves only
  // those of the move.
  QApplication::processEvents();
  const double before = doc.marker.position;
  view.painted = QRegion();
  QTest::mouseMove(view.viewport(), grab + QPoint(50, 0));
  // Repaint requests are queued; without this the region would still be empty when it is checked.
  QApplication::processEvents();
  EXPECT_NE(doc.marker.position, before);
  ASSERT_FALSE(view.painted.isEmpty());
  // Strips round the cursor's old and new places and the readout line, never the whole sheet.
  const QRect shown = view.painted.boundingRect();
  // The bounding rectangle is measured, not the sum of the strips, so the gap between the old and
  // the new place counts too. It must stay below half the viewport's area.
  EXPECT_LT(shown.width() * shown.height(), view.viewport()->width() * view.viewport()->height() / 2)
      << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, grab + QPoint(50, 0));
  EXPECT_EQ(view.GetMode(), CYAView::kSelection);
}

}  // namespace
