// The stand-alone drawing: list order, hit tests that cycle through overlapping objects, selection by
// rectangle, the arrow-key neighbour of a field, requests by name and the modified flag.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "DrawTestSupport.h"
#include "schematic/DrawDot.h"
#include "schematic/DrawGroupObject.h"
#include "schematic/DrawLine.h"
#include "schematic/YADrawing.h"
#include "schematic/YASelectManager.h"
#include "schematic/YASubSchematic.h"

using namespace drawtest;

namespace {

// An object of given bounds that answers the field and hover commands as a form field does.
class Field : public DrawObject {
 public:
  explicit Field(DrawRect r, bool field = true, std::string name = std::string())
      : isField(field), label(std::move(name)) {
    bounds = r;
  }
  int CreateHandles(YASelectManager*, bool) override { return 0; }
  DrawObject* Clone(bool) const override { return new Field(bounds, isField, label); }
  std::string Describe(bool) const override { return "Field"; }
  bool CopyStateFrom(const DrawObject&, DocDelegate*) override { return false; }
  int ApplyCommand(int code, void* arg) override {
    commands.push_back(code);
    return code == 120 && reinterpret_cast<std::intptr_t>(arg) == 2 && isField ? 1 : 0;
  }
  bool ProcessNamedTextRequest(NamedTextRequest& r) override { return !label.empty() && r.name == label; }
  bool HasToolTip() const override { return !label.empty(); }
  bool HasValidBounds() const override { return measured; }
  void UpdateBounds(platform::DrawContext&) override { measured = true; }

  bool isField;
  std::string label;
  bool measured = true;
  std::vector<int> commands;
};

// A field of 20 x 20 centred on a point.
Field* At(int x, int y, bool field = true) { return new Field({x - 10, y - 10, x + 10, y + 10}, field); }

}  // namespace

TEST(YADrawing, TheNewestObjectIsAtTheHeadAndEveryChangeMarksTheDrawingModified) {
  YADrawing d;
  MappedView view;
  d.SetViewDelegate(&view);
  auto* a = new DrawDot({0, 0}, 3, 0);
  auto* b = new DrawDot({50, 0}, 3, 0);
  d.AddObject(a);
  EXPECT_TRUE(d.IsModified());
  d.AddObject(b);
  EXPECT_EQ(d.FirstObject(), b);
  EXPECT_EQ(b->next, a);

  DrawDot stranger({0, 0}, 3, 0);
  EXPECT_FALSE(d.DeleteObject(&stranger));
  EXPECT_FALSE(d.DetachObject(&stranger));
  EXPECT_TRUE(d.DetachObject(a));
  EXPECT_EQ(d.CountObjects(), 1);
  std::unique_ptr<DrawObject> owned(a);
  EXPECT_TRUE(d.DeleteObject(b));
  EXPECT_EQ(d.CountObjects(), 0);

  // The delegate handed to the objects reaches the drawing and its window.
  DocDelegate* doc = d.GetDocDelegate();
  doc->AddObject(new DrawDot({5, 5}, 3, 0));
  EXPECT_EQ(d.CountObjects(), 1);
  EXPECT_EQ(doc->GetViewDelegate(), &view);
  EXPECT_EQ(doc->GetWorkbook(), nullptr);
}

TEST(YADrawing, HitTestAfterAnObjectCyclesThroughTheOverlappingOnesAndWraps) {
  YADrawing d;
  auto* far = At(500, 500);
  auto* c = At(0, 0);
  auto* b = At(5, 5);
  auto* a = At(2, 2);
  for (DrawObject* o : {static_cast<DrawObject*>(c), static_cast<DrawObject*>(far),
                        static_cast<DrawObject*>(b), static_cast<DrawObject*>(a)})
    d.AddObject(o);
  // List order from the head: a, b, far, c; all but far cover (3, 3).
  const DrawPoint p{3, 3};
  EXPECT_EQ(d.HitTest(p, 2), a);
  EXPECT_EQ(d.HitTest(p, 2, a), b);
  EXPECT_EQ(d.HitTest(p, 2, b), c);
  EXPECT_EQ(d.HitTest(p, 2, c), a);               // from the tail back to the head
  EXPECT_EQ(d.HitTest({500, 500}, 2, far), far);  // the only hit comes back itself
  EXPECT_EQ(d.HitTest({-100, 0}, 2, a), nullptr);
  DrawDot stranger({3, 3}, 3, 0);
  EXPECT_EQ(d.HitTest(p, 2, &stranger), a);  // an object the drawing does not hold: from the head
}

TEST(YADrawing, SelectInRectMakesAnEntryForEveryObjectWhollyInside) {
  YADrawing d;
  auto* inside = new DrawDot({10, 10}, 3, 0);
  auto* across = new DrawDot({100, 10}, 3, 0);
  auto* second = new DrawDot({40, 40}, 3, 0);
  d.AddObject(inside);
  d.AddObject(across);
  d.AddObject(second);
  Slist<DrawSelectContext> entries;
  EXPECT_TRUE(d.SelectInRect({0, 50, 101, 0}, entries));  // corners in any order
  ASSERT_EQ(entries.count, 2);
  // From the head the drawing meets second, then inside; each entry goes to the head.
  EXPECT_EQ(entries.head->object, inside);
  EXPECT_EQ(entries.head->next->object, second);
  EXPECT_EQ(entries.head->copy, nullptr);
  Slist<DrawSelectContext> none;
  EXPECT_FALSE(d.SelectInRect({200, 200, 300, 300}, none));
}

TEST(YADrawing, ArrowKeysFindTheNearestFieldInTheirQuarter) {
  YADrawing d;
  Field* from = At(0, 0);
  Field* right = At(100, 10);
  Field* fartherRight = At(60, 0, false);  // nearer, but not a field
  Field* rightAgain = At(200, 0);
  Field* diagonal = At(100, 100);  // exactly above-right: up
  Field* below = At(100, -100);    // exactly below-right: down
  Field* left = At(-50, 0);
  for (Field* f : {from, right, fartherRight, rightAgain, diagonal, below, left}) d.AddObject(f);
  EXPECT_EQ(d.FindNeighbour(YADrawing::kRight, from), right);
  EXPECT_EQ(d.FindNeighbour(YADrawing::kUp, from), diagonal);
  EXPECT_EQ(d.FindNeighbour(YADrawing::kDown, from), below);
  EXPECT_EQ(d.FindNeighbour(YADrawing::kLeft, from), left);
  EXPECT_EQ(d.FindNeighbour(YADrawing::kLeft, left), nullptr);
  EXPECT_EQ(d.FindNeighbour(YADrawing::kRight, right), rightAgain);
  // A field not yet measured is not reached.
  rightAgain->measured = false;
  EXPECT_EQ(d.FindNeighbour(YADrawing::kRight, right), nullptr);
}

TEST(YADrawing, RequestsByNameCollectionsAndTheExtent) {
  YADrawing d;
  DrawRect empty{1, 1, 1, 1};
  d.GetExtent(&empty);
  EXPECT_EQ(empty, DrawRect{});
  auto* named = new Field({0, 0, 20, 10}, true, "N1");
  auto* plain = new Field({-30, 5, -10, 40}, false);
  d.AddObject(named);
  d.AddObject(plain);
  DrawRect extent;
  d.GetExtent(&extent);
  EXPECT_EQ(extent, (DrawRect{-30, 0, 20, 40}));

  NamedTextRequest r;
  r.name = "N1";
  EXPECT_TRUE(d.ProcessNamedTextRequest(r));
  EXPECT_EQ(r.misses, 0);
  r.name = "N2";
  EXPECT_FALSE(d.ProcessNamedTextRequest(r));
  EXPECT_EQ(r.misses, 1);

  std::vector<DrawObject*> fields{plain};
  EXPECT_EQ(d.CollectObjects(fields, 120, reinterpret_cast<void*>(std::intptr_t{2})), 1);
  EXPECT_EQ(fields, (std::vector<DrawObject*>{named}));
  EXPECT_EQ(d.ApplyCommandToAll(121, nullptr), 0);
  EXPECT_EQ(named->commands.back(), 121);
  EXPECT_EQ(plain->commands.back(), 121);

  EXPECT_EQ(d.ToolTipHitTest({5, 5}), named);
  EXPECT_EQ(d.ToolTipHitTest({-20, 20}), nullptr);  // hit, but no tip
  named->measured = false;
  platform::RecordingDrawContext dc;
  d.MeasureAll(dc);
  EXPECT_TRUE(named->measured);
  EXPECT_EQ(d.FindByViewId(0), nullptr);  // no object is a text view
}

TEST(YADrawing, CopiesOfASubSchematicComeInMemberOrderAndCanReplaceTheDrawing) {
  YASubSchematic sub("S");
  sub.AddChild(new DrawDot({1, 1}, 3, 0));
  sub.AddChild(new DrawLine({0, 0}, {10, 0}, 1, 0, 0));
  YADrawing d;
  d.AddObject(new DrawDot({99, 99}, 3, 0));
  d.AddCopiesOf(sub, false);
  EXPECT_EQ(d.CountObjects(), 3);
  d.AddCopiesOf(sub, true);
  ASSERT_EQ(d.CountObjects(), 2);
  // Added one after the other at the head: the last member first.
  EXPECT_EQ(d.FirstObject()->GetTypeCode(), 1);
  EXPECT_EQ(d.FirstObject()->next->GetTypeCode(), 10);
  EXPECT_EQ(sub.children.count, 2);
}

TEST(YADrawing, AGroupCopiedFromASubSchematicKeepsItsMembersItsEditCopyIsAnEmptyFrame) {
  YASubSchematic sub("S");
  auto* group = new DrawGroupObject;
  group->AddMember(new DrawDot({10, 20}, 3, 0));
  group->AddMember(new DrawLine({0, 0}, {50, 0}, 1, 0, 0));
  group->control = "S:NO_NCTR";
  group->flags = DrawGroupObject::kHidden;
  sub.AddChild(group);
  YADrawing d;
  d.AddCopiesOf(sub, true);
  auto* copied = dynamic_cast<DrawGroupObject*>(d.FirstObject());
  ASSERT_NE(copied, nullptr);
  ASSERT_EQ(copied->members.count, 2);
  EXPECT_NE(copied->members.head, group->members.head);  // copies, not the library's own
  EXPECT_EQ(copied->members.head->GetTypeCode(), 1);
  EXPECT_EQ(copied->members.tail->GetTypeCode(), 10);
  EXPECT_EQ(static_cast<DrawDot*>(copied->members.tail)->centre, (DrawPoint{10, 20}));
  EXPECT_EQ(copied->bounds, group->bounds);
  EXPECT_EQ(copied->control, "S:NO_NCTR");
  EXPECT_TRUE(copied->IsHidden());

  std::unique_ptr<DrawObject> frame(group->Clone(true));
  EXPECT_EQ(static_cast<DrawGroupObject*>(frame.get())->members.count, 0);
  EXPECT_EQ(frame->bounds, group->bounds);
}
