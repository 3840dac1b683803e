// The edit mode of a drawing window driven by simulated events: a click against a rubber band, snapping
// to 25 and 50, Control's release, handle drags, Tab through overlapping objects, new lines and
// poly-lines ended by Escape or a right click, and what each drawing tool makes.
#include <gtest/gtest.h>

#include <memory>

#include "DrawTestSupport.h"
#include "schematic/CYADoc.h"
#include "schematic/DrawDot.h"
#include "schematic/DrawEditController.h"
#include "schematic/DrawGroupObject.h"
#include "schematic/DrawLine.h"
#include "schematic/DrawPolyLine.h"
#include "schematic/DrawTool.h"
#include "schematic/SchematicComponent.h"
#include "schematic/YADrawOptions.h"
#include "schematic/YADrawText.h"
#include "schematic/YADrawing.h"

using namespace drawtest;

namespace {

// The window: its client context maps two logical units onto a pixel; the container is the drawing's.
class WindowView : public MappedView {
 public:
  // Keeps a reference, so the drawing has to outlive the view.
  explicit WindowView(YADrawing& d) : drawing(d) {}
  DocDelegate* GetDocDelegate() override { return drawing.GetDocDelegate(); }
  YADrawing& drawing;
};

class EditMode : public ::testing::Test {
 protected:
  EditMode() {
    drawing.SetViewDelegate(&view);
    edit.SetDrawing(&drawing);
    // Fixes the drag width at 8, and with it the limit of 4 units between a click and a band that
    // these tests count on.
    edit.SetDragSize({8, 8});
  }
  DrawDot* Dot(int x, int y, int radius = 10) {
    auto* d = new DrawDot({x, y}, radius, 0);
    // The drawing adds at the head of its list, so the dot made last is the first one found.
    drawing.AddObject(d);
    return d;
  }
  // No move comes between press and release. On a handle of the selected object the press starts a
  // drag; elsewhere it first applies the selection in hand, and the release then selects anew.
  void Click(DrawPoint p) {
    edit.OnLeftDown(p);
    edit.OnLeftUp(p);
  }
  // The release repeats the point of the move. Whether this counts as a band or a click depends on
  // the distance alone.
  void Band(DrawPoint from, DrawPoint to) {
    edit.OnLeftDown(from);
    edit.OnMouseMove(to);
    edit.OnLeftUp(to);
  }

  // The order matters: the view binds the drawing and the controller binds the view, so each is
  // built after what it refers to and destroyed before it.
  YADrawing drawing;
  WindowView view{drawing};
  DrawEditController edit{view};
};

}  // namespace

TEST_F(EditMode, AClickSelectsTheObjectUnderThePointAWiderDragTheObjectsInsideTheBand) {
  DrawDot* left = Dot(100, 100);
  DrawDot* right = Dot(300, 100);
  // The tolerance is 2 while nothing is selected and becomes 8 once an object is.
  EXPECT_EQ(edit.GetHitTolerance(), 2);
  // Three units across is under half the drag width of 8: a click.
  edit.OnLeftDown({100, 100});
  // A press on empty ground and one on an unselected object both begin as a band; the release
  // decides whether it was a click.
  EXPECT_EQ(edit.GetState(), DrawEditController::kRubberBand);
  edit.OnMouseMove({103, 102});
  edit.OnLeftUp({103, 102});
  EXPECT_EQ(edit.GetState(), DrawEditController::kSelected);
  EXPECT_EQ(edit.Manager().GetState(), YASelectManager::kOne);
  EXPECT_EQ(edit.Manager().GetFirstSelected(), left);
  EXPECT_EQ(edit.GetHitTolerance(), 8);
  EXPECT_FALSE(edit.IsCapturing());

  // A press off the handles ends the selection and starts a band, shown on the overlay.
  edit.OnLeftDown({50, 50});
  // The press itself ends the selection, before any move or release.
  EXPECT_FALSE(left->inEdit);
  edit.OnMouseMove({350, 150});
  ASSERT_EQ(edit.Feedback().Shapes().size(), 1u);
  // This refers into the overlay's own list, so it is read before the release changes the overlay.
  const platform::FeedbackShape& band = edit.Feedback().Shapes()[0];
  EXPECT_EQ(band.kind, platform::FeedbackShape::Kind::Frame);
  EXPECT_EQ(band.pen.colour, DrawEditController::kBandColour);
  EXPECT_EQ(band.pen.style, platform::PenStyle::Dot);
  edit.OnLeftUp({350, 150});
  EXPECT_EQ(edit.GetState(), DrawEditController::kSelected);
  // The band covers x from 50 to 350 and y from 50 to 150, and the dots reach from 90 to 110 and
  // from 290 to 310, so both lie wholly inside.
  EXPECT_EQ(edit.Manager().GetState(), YASelectManager::kSeveral);
  EXPECT_TRUE(left->inEdit && right->inEdit);

  edit.OnChar(DrawEditController::kCharEscape);
  // Sorted, the band runs from 150 to 350 across, which leaves out the left dot ending at 110.
  Band({150, 150}, {350, 50});  // takes in only the right dot, corners in any order
  EXPECT_EQ(edit.Manager().GetFirstSelected(), right);
  edit.OnChar(DrawEditController::kCharEscape);
  // A band that takes in nothing goes back to idle and clears its frame from the overlay.
  Band({500, 500}, {600, 600});
  EXPECT_EQ(edit.GetState(), DrawEditController::kIdle);
  EXPECT_TRUE(edit.Feedback().Empty());
  Click({700, 700});
  EXPECT_EQ(edit.GetState(), DrawEditController::kIdle);
}

TEST_F(EditMode, AMoveOfHalfTheDragWidthIsStillAClickOneUnitMoreIsABand) {
  DrawDot* dot = Dot(100, 100);
  // Half of 8 is 4. Each axis is tried on its own, the second one downwards, so the sign of the
  // move must not matter.
  for (DrawPoint up : {DrawPoint{104, 100}, DrawPoint{100, 96}}) {
    Band({100, 100}, up);
    EXPECT_EQ(edit.Manager().GetFirstSelected(), dot);
    // Drops the selection; otherwise the next press at the same point would land on the dot's
    // handle and start a drag.
    edit.OnChar(DrawEditController::kCharEscape);
  }
  // A band five units wide takes in no dot of radius 10.
  for (DrawPoint up : {DrawPoint{105, 100}, DrawPoint{100, 95}}) {
    // The dot spans 90 to 110, far more than the band from 100 to 105. A click here would have
    // selected it, so idle proves that this was a band.
    Band({100, 100}, up);
    EXPECT_EQ(edit.GetState(), DrawEditController::kIdle);
  }
}

struct SnapCase {
  int spacing;
  DrawPoint in;
  DrawPoint out;
};

class Snapping : public ::testing::TestWithParam<SnapCase> {};

// Each coordinate goes to the nearest multiple of the spacing: with 25, 12 gives 0 and 13 gives
// 25. An odd spacing has no whole number halfway between two multiples, so the axes can differ
// only in the cases with 50, where -25 gives 0 for x and -50 for y.
TEST_P(Snapping, XRoundsHalvesUpAndYAwayFromZero) {
  YADrawing drawing;
  WindowView view(drawing);
  DrawEditController edit(view);
  edit.SetSnapSpacing({GetParam().spacing, GetParam().spacing});
  EXPECT_EQ(edit.Snap(GetParam().in), GetParam().out);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Grid, Snapping, ::testing::Values(
  SnapCase{25, {12, 12}, {0, 0}},
  SnapCase{25, {13, 13}, {25, 25}},
  SnapCase{25, {-12, -12}, {0, 0}},
  SnapCase{25, {-13, -13}, {-25, -25}},
  SnapCase{50, {-25, -25}, {0, -50}},   // x rounds the half up, y away from zero
  SnapCase{50, {25, 25}, {50, 50}},
  SnapCase{50, {-26, 24}, {-50, 0}}
));
// clang-format on

TEST_F(EditMode, HandleDragsSnapUnlessControlIsHeldAndControlsReleaseTurnsSnappingOn) {
  DrawDot* dot = Dot(100, 100);
  Click({100, 100});
  ASSERT_EQ(edit.GetState(), DrawEditController::kSelected);
  // The dot's handle is its whole area; the drag moves it by the snapped offset.
  edit.OnLeftDown({100, 100});
  EXPECT_EQ(edit.GetState(), DrawEditController::kDragging);
  EXPECT_TRUE(edit.IsCapturing());
  // 112 is 12 past 100 and 13 short of 125; 163 is 13 past 150 and 12 short of 175.
  edit.OnMouseMove({112, 163});  // snaps to (100, 175)
  EXPECT_FALSE(edit.Feedback().Empty());
  edit.OnLeftUp({112, 163});
  EXPECT_EQ(edit.GetState(), DrawEditController::kSelected);
  // A drag changes a working copy. The original takes the new place only when the selection is
  // applied.
  EXPECT_EQ(dot->centre, (DrawPoint{100, 100}));  // the copy moved
  Click({600, 600});                              // off the handles: applied
  EXPECT_EQ(dot->centre, (DrawPoint{100, 175}));

  // The dot has to be picked again at its new centre, because the last click left nothing
  // selected.
  Click({100, 175});
  // The second argument says whether the key press is an auto-repeat.
  edit.OnKeyDown(DrawEditController::kKeyControl, false);
  EXPECT_FALSE(edit.IsSnapOn());
  edit.OnLeftDown({100, 175});
  // With snapping on, this point would round back to (100, 175) and the dot would not move, so the
  // check on its centre below proves that snapping was off.
  edit.OnMouseMove({107, 181});
  edit.OnLeftUp({107, 181});
  // Control goes up after the button, so the whole drag runs without snapping.
  edit.OnKeyUp(DrawEditController::kKeyControl);
  EXPECT_TRUE(edit.IsSnapOn());
  // Ends the selection by applying it: the dot takes the dragged position. Escape is the way to
  // discard.
  edit.CancelSelection();
  EXPECT_EQ(edit.GetState(), DrawEditController::kIdle);
  EXPECT_EQ(dot->centre, (DrawPoint{107, 181}));

  // Released, Control turns snapping on even when it had been off; an auto-repeat changes nothing.
  edit.SetSnapOn(false);
  edit.OnKeyUp(DrawEditController::kKeyControl);
  EXPECT_TRUE(edit.IsSnapOn());
  edit.OnKeyDown(DrawEditController::kKeyControl, true);
  EXPECT_TRUE(edit.IsSnapOn());
}

TEST_F(EditMode, EscapeDiscardsADraggedSelectionARightClickElsewhereAppliesIt) {
  DrawDot* dot = Dot(100, 100);
  // Escape comes first because it leaves the dot at (100, 100), where the second pass needs to
  // find it.
  for (bool escape : {true, false}) {
    SCOPED_TRACE(escape);
    Click({100, 100});
    edit.OnLeftDown({100, 100});
    // Both coordinates are multiples of 25, so snapping does not alter the drag.
    edit.OnMouseMove({150, 150});
    edit.OnLeftUp({150, 150});
    ASSERT_EQ(edit.GetState(), DrawEditController::kSelected);
    if (escape)
      edit.OnChar(DrawEditController::kCharEscape);
    else
      EXPECT_EQ(edit.OnRightDown({600, 600}, {0, 0}), DrawEditController::kRightNothing);
    EXPECT_EQ(edit.GetState(), DrawEditController::kIdle);
    EXPECT_FALSE(dot->inEdit);
    EXPECT_EQ(dot->centre, escape ? (DrawPoint{100, 100}) : (DrawPoint{150, 150}));
  }
}

TEST_F(EditMode, TabAfterAClickCyclesThroughTheObjectsUnderThePressPoint) {
  // With radius 10, all three dots cover (3, 3).
  DrawDot* c = Dot(0, 0);
  DrawDot* b = Dot(5, 5);
  DrawDot* a = Dot(2, 2);  // from the head: a, b, c
  Click({3, 3});
  EXPECT_EQ(edit.Manager().GetFirstSelected(), a);
  // Each Tab searches on from the object now selected, at the point of the press. The third one
  // passes the end of the list and comes back to a.
  for (DrawDot* expected : {b, c, a}) {
    edit.OnChar(DrawEditController::kCharTab);
    EXPECT_EQ(edit.GetState(), DrawEditController::kSelected);
    EXPECT_EQ(edit.Manager().GetFirstSelected(), expected);
  }
  // After a band Tab does nothing.
  edit.OnChar(DrawEditController::kCharEscape);
  Band({-50, -50}, {50, 50});
  // Remembered to show that Tab leaves both the first entry and the number selected alone.
  DrawObject* banded = edit.Manager().GetFirstSelected();
  edit.OnChar(DrawEditController::kCharTab);
  EXPECT_EQ(edit.Manager().GetFirstSelected(), banded);
  EXPECT_EQ(edit.Manager().GetState(), YASelectManager::kSeveral);
}

TEST_F(EditMode, ANewLineTakesTwoClicksAndTheToolStaysArmed) {
  edit.ArmTool(DrawTool::kLine);
  EXPECT_EQ(edit.GetState(), DrawEditController::kToolArmed);
  edit.OnLeftDown({-2, 1});  // snaps to the origin
  EXPECT_EQ(edit.GetState(), DrawEditController::kPlacing);
  // The line is in the drawing from the first click on, while its second end still follows the
  // pointer.
  ASSERT_EQ(drawing.CountObjects(), 1);
  edit.OnMouseMove({60, 30});
  EXPECT_FALSE(edit.Feedback().Empty());
  // Snaps to (100, 50) and ends the line. The tool stays armed, so another press would start the
  // next one.
  edit.OnLeftDown({99, 52});
  EXPECT_EQ(edit.GetState(), DrawEditController::kToolArmed);
  auto* line = dynamic_cast<DrawLine*>(drawing.FirstObject());
  ASSERT_NE(line, nullptr);
  EXPECT_FALSE(line->inEdit);
  EXPECT_EQ(line->start, (DrawPoint{0, 0}));
  EXPECT_EQ(line->end, (DrawPoint{100, 50}));
  EXPECT_TRUE(edit.Feedback().Empty());
  // Escape with the tool armed goes back to selecting.
  edit.OnChar(DrawEditController::kCharEscape);
  EXPECT_EQ(edit.GetState(), DrawEditController::kIdle);
  EXPECT_EQ(edit.Tool().code, DrawTool::kSelect);
}

TEST_F(EditMode, ANewTextOpensItsEditorAtTheClickAndIsDroppedWhenTheEditorIsCancelled) {
  bool accept = false;
  // The editor is shared by all texts, so the former one is kept and put back at the end. The
  // lambda holds accept by reference, so the later change reaches it without setting the editor
  // again.
  YADrawText::Editor before = YADrawText::SetEditor([&accept](YADrawText::Edit& e) {
    e.text = "Fout";
    return accept;
  });
  edit.ArmTool(DrawTool::kText);
  edit.OnLeftDown({310, 290});
  EXPECT_EQ(edit.GetState(), DrawEditController::kToolArmed);
  // A cancelled editor leaves no object behind, though the tool remains armed for another try.
  EXPECT_EQ(drawing.CountObjects(), 0);
  accept = true;
  edit.OnLeftDown({310, 290});
  auto* text = dynamic_cast<YADrawText*>(drawing.FirstObject());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "Fout");
  // 310 lies 10 past 300 and 290 lies 10 short of it, so both snap to 300.
  EXPECT_EQ(text->anchor, (DrawPoint{300, 300}));
  YADrawText::SetEditor(before);
}

TEST_F(EditMode, APolyLineEndedByEscapeIsDeletedEndedByARightClickOnItsMovingPointIsKept) {
  edit.ArmTool(DrawTool::kPolyLine);
  edit.OnLeftDown({0, 0});
  // Fixes the second vertex; a further one then follows the pointer.
  edit.OnLeftDown({100, 0});
  edit.OnMouseMove({100, 100});
  EXPECT_EQ(edit.GetState(), DrawEditController::kPlacing);
  // Escape during placing drops the whole chain but keeps the tool; only with the tool armed and
  // nothing in hand does it return to selecting.
  edit.OnChar(DrawEditController::kCharEscape);
  EXPECT_EQ(edit.GetState(), DrawEditController::kToolArmed);
  EXPECT_EQ(drawing.CountObjects(), 0);
  EXPECT_FALSE(edit.IsCapturing());

  edit.OnLeftDown({0, 0});
  edit.OnLeftDown({100, 0});
  edit.OnMouseMove({100, 100});
  // The click ends the chain and counts as handled, so no menu is asked for.
  EXPECT_EQ(edit.OnRightDown({100, 100}, {0, 0}), DrawEditController::kRightHandled);
  EXPECT_EQ(edit.GetState(), DrawEditController::kToolArmed);
  auto* kept = dynamic_cast<DrawPolyLine*>(drawing.FirstObject());
  ASSERT_NE(kept, nullptr);
  ASSERT_EQ(kept->pointCount, 2);  // the moving vertex goes
  EXPECT_EQ(kept->vertices[0], (DrawPoint{0, 0}));
  EXPECT_EQ(kept->vertices[1], (DrawPoint{100, 0}));

  // A right click before a second vertex leaves one point: the chain is dropped.
  edit.OnLeftDown({200, 200});
  edit.OnMouseMove({300, 200});
  edit.OnRightDown({300, 200}, {0, 0});
  // The one object left is the poly-line kept above.
  EXPECT_EQ(drawing.CountObjects(), 1);
}

TEST_F(EditMode, ARightClickSelectsFirstAndAsksForTheMenuOnlyOverAnObject) {
  DrawDot* dot = Dot(100, 100);
  EXPECT_EQ(edit.OnRightDown({600, 600}, {10, 10}), DrawEditController::kRightNothing);
  EXPECT_EQ(edit.GetState(), DrawEditController::kIdle);
  // The right click selects the dot just as a left click would, and only then asks for the menu.
  EXPECT_EQ(edit.OnRightDown({100, 100}, {10, 10}), DrawEditController::kRightShowMenu);
  EXPECT_EQ(edit.GetState(), DrawEditController::kSelected);
  EXPECT_EQ(edit.Manager().GetFirstSelected(), dot);
  // Losing the focus while the menu is open keeps the selection; afterwards it applies it.
  edit.SetMenuOpen(true);
  // Opening a menu takes the focus away; applying the selection here would leave the menu's
  // commands nothing to work on.
  edit.OnFocusLost();
  EXPECT_EQ(edit.GetState(), DrawEditController::kSelected);
  edit.SetMenuOpen(false);
  edit.OnFocusLost();
  EXPECT_EQ(edit.GetState(), DrawEditController::kIdle);
  EXPECT_FALSE(dot->inEdit);
}

TEST_F(EditMode, PaintingInASelectionLeavesOutTheObjectsInEdit) {
  Dot(100, 100);
  Dot(300, 100);
  platform::RecordingDrawContext dc = view.Context();
  edit.Paint(dc);
  // The count with both dots drawn is the measure for the second painting.
  const std::size_t all = dc.Calls().size();
  Click({100, 100});
  // Without this the calls of the first painting would be counted again.
  dc.ClearCalls();
  edit.Paint(dc);
  EXPECT_LT(dc.Calls().size(), all);
  // The dot that is not selected must still be drawn.
  EXPECT_FALSE(dc.Calls().empty());
}

struct ToolCase {
  int code;
  int typeCode;  // 0: nothing made
  int kind;      // the component kind, -1 when not a component
};

class Tools : public ::testing::TestWithParam<ToolCase> {};

TEST_P(Tools, EachCodeMakesItsObject) {
  const ToolCase& c = GetParam();
  YADrawOptions options;
  options.lineColour = 0x123456;
  DrawTool tool;
  // The tool is given a pointer, so the options are declared before it and outlive it.
  tool.SetDrawOptions(&options);
  tool.code = c.code;
  // The tool hands over a new object that no drawing holds yet, so the test owns it.
  std::unique_ptr<DrawObject> made(tool.CreateObject());
  if (c.typeCode == 0) {
    EXPECT_EQ(made, nullptr);
    return;
  }
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetTypeCode(), c.typeCode);
  // Each row with a kind of 0 or more has type code 51, the component, and the cast relies on
  // that.
  if (c.kind >= 0) {
    EXPECT_EQ(static_cast<SchematicComponent*>(made.get())->kind, c.kind);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Codes, Tools, ::testing::Values(
  ToolCase{0, 0, -1}, ToolCase{23, 0, -1}, ToolCase{100, 0, -1}, ToolCase{-1, 0, -1},
  ToolCase{1, 1, -1}, ToolCase{2, 2, -1}, ToolCase{3, 15, -1}, ToolCase{4, 14, -1},
  ToolCase{6, 51, 1}, ToolCase{7, 51, 9}, ToolCase{8, 51, 2}, ToolCase{9, 51, 3},
  ToolCase{10, 51, 5}, ToolCase{11, 51, 6}, ToolCase{12, 51, 4}, ToolCase{13, 54, -1},
  ToolCase{14, 51, 7}, ToolCase{15, 51, 8}, ToolCase{16, 51, 0}, ToolCase{17, 10, -1},
  ToolCase{18, 51, 10}, ToolCase{19, 51, 11}, ToolCase{20, 16, -1}, ToolCase{21, 51, 12},
  ToolCase{22, 17, -1}
));
// clang-format on

TEST(DrawTool, NewObjectsTakeTheOptionsAndAComponentWithoutSymbolShowsOnlyItsLabels) {
  YADrawOptions options;
  options.lineColour = 0x123456;
  options.dotRadius = 7;
  DrawTool tool;
  tool.code = DrawTool::kDot;
  std::unique_ptr<DrawObject> plain(tool.CreateObject());
  // Without options set, the tool falls back on the values of a default YADrawOptions.
  EXPECT_EQ(static_cast<DrawDot*>(plain.get())->radius, YADrawOptions().dotRadius);
  tool.SetDrawOptions(&options);
  std::unique_ptr<DrawObject> dot(tool.CreateObject());
  EXPECT_EQ(static_cast<DrawDot*>(dot.get())->radius, 7);
  EXPECT_EQ(static_cast<DrawDot*>(dot.get())->colour, 0x123456u);

  tool.code = DrawTool::kNoSymbol;
  std::unique_ptr<DrawObject> bare(tool.CreateObject());
  EXPECT_EQ(static_cast<SchematicComponent*>(bare.get())->graphic, nullptr);
  tool.code = DrawTool::kResistor;
  std::unique_ptr<DrawObject> resistor(tool.CreateObject());
  EXPECT_NE(static_cast<SchematicComponent*>(resistor.get())->graphic, nullptr);
}

TEST(EditModeOnASheet, AWorksheetIsSelectedBandedAndDrawnOnAsADrawingIs) {
  CYADoc sheet;
  class SheetView : public MappedView {
   public:
    // Differs from WindowView only in the container: the document delegate comes from the sheet,
    // not from a drawing.
    explicit SheetView(CYADoc& s) : sheet(s) {}
    DocDelegate* GetDocDelegate() override { return &sheet.GetDelegate(); }
    CYADoc& sheet;
  } view(sheet);
  auto* a = new DrawDot({100, 100}, 10, 0);
  auto* b = new DrawDot({200, 100}, 10, 0);
  sheet.AddObject(a);
  sheet.AddObject(b);
  DrawEditController edit(view);
  // SetSheet takes the place of SetDrawing; the events that follow are the same as for a drawing.
  edit.SetSheet(&sheet);
  edit.SetDragSize({8, 8});
  edit.OnLeftDown({50, 50});
  edit.OnMouseMove({250, 150});
  edit.OnLeftUp({250, 150});
  ASSERT_EQ(edit.Manager().GetState(), YASelectManager::kSeveral);
  // The sheet's list runs a, b: as in a drawing, the entry of the object met last is at the head.
  EXPECT_EQ(edit.Manager().GetFirstSelected(), b);
  // Replaces the two dots with one group holding them, so the sheet's count falls from 2 to 1.
  edit.Manager().FinishSelection(YASelectManager::kGroup);
  ASSERT_EQ(sheet.CountObjects(), 1);
  EXPECT_NE(dynamic_cast<const DrawGroupObject*>(sheet.FirstObject()), nullptr);
  edit.CancelSelection();

  edit.ArmTool(DrawTool::kDot);
  edit.OnLeftDown({310, 290});
  EXPECT_EQ(edit.GetState(), DrawEditController::kToolArmed);
  ASSERT_EQ(sheet.CountObjects(), 2);
  // The new dot is centred on the snapped point of the click.
  auto* placed = dynamic_cast<const DrawDot*>(sheet.FirstObject()->next);
  // The sheet adds at the end of its list, so the new dot follows the group. In a drawing it would
  // have been the first object.
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->centre, (DrawPoint{300, 300}));
  EXPECT_FALSE(placed->inEdit);
  edit.SetSheet(nullptr);
  // With no sheet to work on, a press starts no band and the state stays idle.
  edit.OnLeftDown({0, 0});
  EXPECT_EQ(edit.GetState(), DrawEditController::kIdle);
}
