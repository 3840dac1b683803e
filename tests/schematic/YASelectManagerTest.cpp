// The selection manager over a drawing: copies moved by the group handle and applied once per changed
// object, groups made in the reverse of the entry order, a single object left ungrouped, discarded
// and deleted selections, new poly-lines taking vertices until finished, and the overlay feedback.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "DrawTestSupport.h"
#include "schematic/DrawDot.h"
#include "schematic/DrawGroupObject.h"
#include "schematic/DrawLine.h"
#include "schematic/DrawPolyLine.h"
#include "schematic/YADrawOptions.h"
#include "schematic/YADrawing.h"
#include "schematic/YASelectManager.h"

using namespace drawtest;

namespace {

// Forwards to the drawing, counting the changes it is told of.
class CountingDrawingDoc : public DocDelegate {
 public:
  // The drawing is held by reference and must outlive this object.
  explicit CountingDrawingDoc(YADrawing& d) : drawing(d) {}
  void AddObject(DrawObject* o) override { drawing.AddObject(o); }
  void DeleteObject(DrawObject* o) override { drawing.DeleteObject(o); }
  void DetachObject(DrawObject* o) override { drawing.DetachObject(o); }
  // Counts without passing the call on. Adding objects may count too, so tests set `modified` to 0
  // just before the step they measure.
  void SetModified() override { ++modified; }
  CYAWorkbookDoc* GetWorkbook() override { return nullptr; }
  ViewDelegate* GetViewDelegate() override { return drawing.GetViewDelegate(); }
  YADrawing& drawing;
  int modified = 0;
};

// A window over the drawing that notes what it is asked to draw at once.
class SelectionView : public MappedView {
 public:
  explicit SelectionView(DocDelegate& d) : doc(d) {}
  DocDelegate* GetDocDelegate() override { return &doc; }
  // Nothing is painted. The pointers stay in the list until a test clears it, so `Drew` answers
  // for everything since the last clearing.
  void DrawObjectNow(DrawObject& o) override { drawn.push_back(&o); }
  bool Drew(const DrawObject* o) const { return std::find(drawn.begin(), drawn.end(), o) != drawn.end(); }
  DocDelegate& doc;
  std::vector<DrawObject*> drawn;
};

class Selection : public ::testing::Test {
 protected:
  // The drawing is given its document and view before the manager is attached, because the manager
  // is handed only the view and has to reach the document through it.
  Selection() {
    drawing.SetDocDelegate(&doc);
    drawing.SetViewDelegate(&view);
    manager.Attach(&view);
  }
  DrawDot* Dot(int x, int y) {
    // With a radius of 3, a dot at (0, 0) has the bounds -3 to 3 both ways; the expected
    // rectangles below are built from this.
    auto* d = new DrawDot({x, y}, 3, 0);
    drawing.AddObject(d);
    return d;
  }
  // Plays a whole drag with one stop halfway. The result must depend on the start and end alone:
  // from (50, 20) to (60, 15) is a move by (10, -5), whatever the stop added in between.
  void Drag(SelectHandle* h, DrawPoint from, DrawPoint to) {
    manager.SetActiveHandle(h);
    h->StartDrag(from);
    h->DragTo({(from.x + to.x) / 2, (from.y + to.y) / 2});
    h->Drop(to);
  }

  // Each of the next three members refers to or is attached to earlier ones, so the order of
  // declaration matters: it sets the order of construction and, reversed, of destruction.
  YADrawing drawing;
  CountingDrawingDoc doc{drawing};
  SelectionView view{doc};
  YASelectManager manager;
};

}  // namespace

TEST_F(Selection, TheGroupHandleMovesBothCopiesAndApplyingMovesTheObjectsOnce) {
  DrawDot* a = Dot(0, 0);
  DrawDot* b = Dot(100, 50);
  DrawDot* outside = Dot(500, 500);
  // The rectangle covers the first two dots and not the one at (500, 500), so the activation below
  // must count two objects.
  drawing.SelectInRect({-10, -10, 200, 200}, manager.GetSelectionList());
  EXPECT_EQ(manager.ActivateSelection(), 2);
  EXPECT_EQ(manager.GetState(), YASelectManager::kSeveral);
  EXPECT_TRUE(a->inEdit && b->inEdit);
  EXPECT_FALSE(outside->inEdit);
  ASSERT_EQ(manager.HandleCount(), 1);  // only the group handle
  // The union of both dots: -3 on the near sides, 100 + 3 and 50 + 3 on the far ones.
  EXPECT_EQ(manager.GetSelectionRect(), (DrawRect{-3, -3, 103, 53}));

  Drag(manager.GetFirstHandle(), {50, 20}, {60, 15});
  // The old rectangle moved by (10, -5). It follows the copies, while the originals have not moved
  // yet.
  EXPECT_EQ(manager.GetSelectionBounds(), (DrawRect{7, -8, 113, 48}));
  EXPECT_EQ(a->centre, (DrawPoint{0, 0}));  // the originals wait for the end

  doc.modified = 0;
  manager.FinishSelection(YASelectManager::kApply);
  EXPECT_EQ(a->centre, (DrawPoint{10, -5}));
  EXPECT_EQ(b->centre, (DrawPoint{110, 45}));
  EXPECT_EQ(outside->centre, (DrawPoint{500, 500}));
  // One change for each object that moved, and none for the steps of the drag or for the dot
  // outside.
  EXPECT_EQ(doc.modified, 2);
  EXPECT_FALSE(a->inEdit || b->inEdit);
  EXPECT_TRUE(view.Drew(a) && view.Drew(b));
  EXPECT_EQ(manager.GetState(), YASelectManager::kNothing);
  EXPECT_EQ(manager.HandleCount(), 0);
  EXPECT_EQ(manager.EditCopies().count, 0);
  EXPECT_EQ(manager.GetFirstSelected(), nullptr);
}

TEST_F(Selection, GroupingThreeObjectsMakesOneGroupInTheReverseOfTheEntryOrder) {
  DrawDot* a = Dot(0, 0);
  DrawDot* b = Dot(50, 0);
  DrawDot* c = Dot(100, 0);
  DrawDot* left = Dot(300, 0);
  // The returned list is not needed here, but as in the other tests the call comes before the
  // first AddToSelection.
  manager.GetSelectionList();
  for (DrawObject* o :
       {static_cast<DrawObject*>(a), static_cast<DrawObject*>(b), static_cast<DrawObject*>(c)})
    manager.AddToSelection(o);  // the entries from the head: c, b, a
  manager.ActivateSelection();
  manager.FinishSelection(YASelectManager::kGroup);
  // The group takes the place of its three members, which leaves it and the dot at x = 300.
  ASSERT_EQ(drawing.CountObjects(), 2);
  auto* group = dynamic_cast<DrawGroupObject*>(drawing.FirstObject());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(drawing.FirstObject()->next, left);
  ASSERT_EQ(group->members.count, 3);
  // New entries go to the head of the selection, so they read c, b, a; taking them in reverse
  // gives the members the order in which the dots were added.
  EXPECT_EQ(group->members.head, a);
  EXPECT_EQ(group->members.head->next, b);
  EXPECT_EQ(group->members.tail, c);
  EXPECT_EQ(group->bounds, (DrawRect{-3, -3, 103, 3}));
  EXPECT_EQ(group->docDelegate, &doc);
  // The members live on inside the group, so their edit marks have to be cleared just as for
  // objects that stay in the drawing.
  EXPECT_FALSE(a->inEdit || b->inEdit || c->inEdit);
  EXPECT_TRUE(view.Drew(group));
  EXPECT_EQ(manager.GetState(), YASelectManager::kNothing);
}

TEST_F(Selection, ASingleObjectIsNotGroupedAndStaysSelected) {
  DrawDot* a = Dot(0, 0);
  manager.GetSelectionList();
  manager.AddToSelection(a);
  EXPECT_EQ(manager.ActivateSelection(), 1);
  EXPECT_EQ(manager.GetState(), YASelectManager::kOne);
  EXPECT_EQ(manager.GetFirstSelected(), a);
  EXPECT_EQ(manager.HandleCount(), 1);
  // A group needs more than one object. The request is refused without ending the selection: the
  // handle, the state and the edit mark stay, and the next call can still delete the object.
  manager.FinishSelection(YASelectManager::kGroup);
  EXPECT_EQ(manager.GetState(), YASelectManager::kOne);
  EXPECT_EQ(manager.HandleCount(), 1);
  EXPECT_EQ(drawing.FirstObject(), a);
  EXPECT_TRUE(a->inEdit);
  manager.FinishSelection(YASelectManager::kDelete);
  EXPECT_EQ(drawing.CountObjects(), 0);
  EXPECT_EQ(manager.GetState(), YASelectManager::kNothing);
}

TEST_F(Selection, DiscardingAGroupDragLeavesTheGroupUnmovedAndUndrawnApplyingMovesIt) {
  auto* group = new DrawGroupObject(&doc);
  // The group's bounds come to (90, 90) to (210, 160), from radius 10 around the two centres.
  group->AddMember(new DrawDot({100, 100}, 10, 0));
  group->AddMember(new DrawDot({200, 150}, 10, 0));
  drawing.AddObject(group);
  // Discarding comes first because it must leave the group in place, so both rounds start from the
  // same bounds.
  for (int mode : {YASelectManager::kDiscard, YASelectManager::kApply}) {
    SCOPED_TRACE(mode);
    manager.GetSelectionList();
    manager.AddToSelection(group);
    const int repaintsBefore = view.invalidated;
    manager.ActivateSelection();
    EXPECT_EQ(view.invalidated, repaintsBefore);  // a group is not erased while its edit begins
    ASSERT_EQ(manager.HandleCount(), 1);
    SelectHandle* whole = manager.GetFirstHandle();
    const DrawRect before = group->bounds;
    Drag(whole, {before.left, before.top}, {before.left + 10, before.top});
    const int repaintsDragged = view.invalidated;  // the frame's drop repaints where it was and is
    // Forgets earlier drawing so that the checks below speak only of what finishing the selection
    // draws.
    view.drawn.clear();
    manager.FinishSelection(mode);
    EXPECT_FALSE(group->inEdit);
    if (mode == YASelectManager::kDiscard) {
      EXPECT_EQ(group->bounds, before);
      EXPECT_FALSE(view.Drew(group));
      // A discarded edit leaves the original as it was, so finishing must neither draw it nor ask
      // for a repaint beyond those the drag caused.
      EXPECT_EQ(view.invalidated, repaintsDragged);
    } else {
      EXPECT_EQ(group->bounds, (DrawRect{before.left + 10, before.top, before.right + 10, before.bottom}));
      // AddMember puts each new member at the head, so the tail is the dot added first: 100 + 10
      // gives 110.
      EXPECT_EQ(static_cast<DrawDot*>(group->members.tail)->centre, (DrawPoint{110, 100}));
      EXPECT_TRUE(view.Drew(group));
      EXPECT_EQ(view.invalidated, repaintsDragged + 1);  // erased once at the end of the edit
    }
  }
}

TEST_F(Selection, ANewPolyLineTakesVerticesUntilItIsFinished) {
  YADrawOptions options;
  struct Case {
    // `addVertex` decides whether a third point is placed, and `kept` is whether the line must
    // still be in the drawing afterwards.
    int mode;
    bool addVertex;
    bool kept;
  };
  // clang-format off
  const Case cases[] = {
      {YASelectManager::kDiscard, false, true},   // any mode but apply and delete keeps it
      {YASelectManager::kDelete,  true,  false},
      {YASelectManager::kApply,   false, false},  // one vertex left after the moving one goes
      {YASelectManager::kApply,   true,  true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    auto* line = new DrawPolyLine(options);
    drawing.AddObject(line);
    manager.BeginNewObject(line);
    EXPECT_TRUE(manager.IsDrawingNew());
    // Handles place points in turn: once a point is set, NextHandle gives the handle for the next
    // one, and the line grows until the selection is finished.
    SelectHandle* first = manager.GetFirstHandle();
    ASSERT_NE(first, nullptr);
    first->PlacePoint({0, 0});
    SelectHandle* second = manager.NextHandle(first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->placesPoint, 1);
    // Applying now would drop this point, since the last vertex still counts as the moving one.
    // That leaves (0, 0) alone and the line is removed; with a third point at (100, 100), two
    // vertices remain and it is kept.
    second->PlacePoint({100, 0});
    if (c.addVertex) {
      SelectHandle* third = manager.NextHandle(second);
      ASSERT_NE(third, nullptr);
      EXPECT_NE(third, second);
      third->PlacePoint({100, 100});
    }
    manager.FinishSelection(c.mode);
    EXPECT_FALSE(manager.IsDrawingNew());
    EXPECT_EQ(manager.HandleCount(), 0);
    // Only the addresses are compared, as the line may be gone by now; it is used again only if
    // the drawing still holds it.
    const bool held = drawing.FirstObject() == line;
    EXPECT_EQ(held, c.kept);
    if (held) {
      EXPECT_FALSE(line->inEdit);
      // Empties the drawing for the next case, which looks for its own line at the front.
      drawing.DeleteObject(line);
    }
  }
  EXPECT_EQ(drawing.CountObjects(), 0);
}

TEST_F(Selection, DragFeedbackIsTheCopysOutlineAndTheHandlesThatShowWhileActive) {
  auto* line = new DrawLine({0, 0}, {100, 0}, 1, 0, 0);
  drawing.AddObject(line);
  manager.GetSelectionList();
  manager.AddToSelection(line);
  manager.ActivateSelection();
  // One handle for each end and one for the segment between them.
  ASSERT_EQ(manager.HandleCount(), 3);
  platform::RecordingDrawContext dc = view.Context();
  HandleMarks marks;
  manager.DrawSelectionMarks(dc, marks);
  // The outline of the copy, then the two end squares (the segment handle shows no mark).
  ASSERT_GE(marks.size(), 3u);
  EXPECT_EQ(marks.front().kind, platform::FeedbackShape::Kind::Outline);
  EXPECT_EQ(std::count_if(marks.begin(), marks.end(),
                          [](const auto& s) { return s.kind == platform::FeedbackShape::Kind::Handle; }),
            2);

  // The second handle belongs to the end at (100, 0), so dragging it changes only that end.
  SelectHandle* end = manager.NextHandle(manager.GetFirstHandle());
  Drag(end, {100, 0}, {100, 40});
  marks.clear();
  manager.DrawDragFeedback(dc, marks);
  ASSERT_FALSE(marks.empty());
  EXPECT_TRUE(std::all_of(marks.begin(), marks.end(),
                          [](const auto& s) { return s.kind == platform::FeedbackShape::Kind::Outline; }));
  // The outline follows the copy, not the hidden original.
  platform::FeedbackOverlay overlay;
  overlay.Set(marks);
  // Drops the calls recorded so far, leaving those made by the overlay itself.
  dc.ClearCalls();
  overlay.Draw(dc);
  bool reaches = false;
  // The end point appears as text in the recorded calls; finding the dragged position there shows
  // that the outline was drawn from the copy.
  for (const std::string& call : dc.Calls()) reaches = reaches || call.find("100, 40") != std::string::npos;
  EXPECT_TRUE(reaches);
  EXPECT_EQ(line->end, (DrawPoint{100, 0}));
  manager.FinishSelection(YASelectManager::kApply);
  EXPECT_EQ(line->end, (DrawPoint{100, 40}));
}

TEST_F(Selection, AHandleThatHidesTheOthersIsAloneInTheDragFeedback) {
  // A line whose start handle, while dragged, shows only its own mark, as a plot's marker handle does.
  class MarkedLine : public DrawLine {
   public:
    MarkedLine() : DrawLine({0, 0}, {100, 0}, 1, 0, 0) {}
    // The extra handle is added before the base class adds its own, which makes it the one
    // GetFirstHandle returns in the test.
    int CreateHandles(YASelectManager* m, bool newObject) override {
      if (m)
        m->AddHandle(new RectangularHandle(*m, this, 1,
                                           3 | SelectHandle::kMarkWhileActive | SelectHandle::kHidesOthers,
                                           SelectHandle::kSizeWE));
      return DrawLine::CreateHandles(m, newObject);
    }
    // Copies must keep this type; the inherited Clone would make a plain DrawLine without the
    // extra handle.
    DrawObject* Clone(bool) const override { return new MarkedLine(*this); }
  };
  auto* line = new MarkedLine;
  drawing.AddObject(line);
  manager.GetSelectionList();
  manager.AddToSelection(line);
  manager.ActivateSelection();
  SelectHandle* marker = manager.GetFirstHandle();
  manager.SetActiveHandle(marker);
  // The drag is started but not dropped, because the feedback under test exists only while a
  // handle is being moved.
  marker->StartDrag({0, 0});
  marker->DragTo({0, 20});
  // Brings the handles to the copy's new position, so that the mark checked below stands at y = 20
  // and not at its start.
  manager.UpdateHandles();
  platform::RecordingDrawContext dc = view.Context();
  HandleMarks marks;
  manager.DrawDragFeedback(dc, marks);
  // A single mark means that the copy's outline is suppressed too, not just the other handles.
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].kind, platform::FeedbackShape::Kind::Handle);
  EXPECT_EQ(marks[0].at.y, 20);
  // Another handle active: the copy's outline and no marks of handles that show only while active.
  manager.SetActiveHandle(manager.NextHandle(marker));
  marks.clear();
  manager.DrawDragFeedback(dc, marks);
  ASSERT_FALSE(marks.empty());
  EXPECT_TRUE(std::none_of(marks.begin(), marks.end(),
                           [](const auto& s) { return s.kind == platform::FeedbackShape::Kind::Handle; }));
  manager.FinishSelection(YASelectManager::kDiscard);
}

TEST_F(Selection, AGroupsControlStringEditedOnItsSelectionReachesTheGroupWhenApplied) {
  auto* group = new DrawGroupObject(&doc);
  group->AddMember(new DrawDot({0, 0}, 10, 0));
  group->AddMember(new DrawDot({100, 0}, 10, 0));
  group->control = "S:NO_NCTR";
  drawing.AddObject(group);
  std::string shown;
  DrawGroupObject::PropertiesDialog before =
      DrawGroupObject::SetPropertiesDialog([&shown](std::string& control) {
        // Stands in for the user: it notes the text offered, replaces it and reports the edit as
        // accepted.
        shown = control;
        control = "H:FRAC";
        return true;
      });
  for (int mode : {YASelectManager::kDiscard, YASelectManager::kApply}) {
    SCOPED_TRACE(mode);
    manager.GetSelectionList();
    manager.AddToSelection(group);
    manager.ActivateSelection();
    shown.clear();
    // The point lies between the two dots, whose edges are at x = 10 and x = 90, but inside the
    // group's bounds.
    EXPECT_EQ(manager.OnRightClick({50, 0}), 1);
    // The dialog shows the group's own string, not an empty one.
    EXPECT_EQ(shown, "S:NO_NCTR");
    // Reset after the dialog, so that the count covers only what finishing the selection reports.
    doc.modified = 0;
    manager.FinishSelection(mode);
    if (mode == YASelectManager::kDiscard) {
      // The dialog changed the copy alone. Because the original keeps its string here, the second
      // round is again offered "S:NO_NCTR".
      EXPECT_EQ(group->control, "S:NO_NCTR");
      EXPECT_EQ(doc.modified, 0);
    } else {
      EXPECT_EQ(group->control, "H:FRAC");
      EXPECT_EQ(doc.modified, 1);
      EXPECT_EQ(group->bounds, (DrawRect{-10, -10, 110, 10}));  // not moved
    }
  }
  // The dialog is shared by all groups and captures a local string of this test, so the previous
  // one is put back before that string goes away.
  DrawGroupObject::SetPropertiesDialog(before);
}
