// Tests of the text face: attaching, removing and releasing views, pushing text, colour and status.
#include <gtest/gtest.h>

#include <memory>

#include "TextViewFakes.h"
#include "dataflow/YAStringSource.h"

namespace {

// A text face whose owner-side answers are scripted.
class ScriptedSource : public YAStringSource {
 public:
  // Keeps the id so that a test can see it was handed on unchanged, then gives the scripted
  // answer: 0 refuses the commit, 1 accepts it.
  int CheckUpdate(int id) override {
    lastId = id;
    return accept;
  }
  int Notify(int, int, int) override { return handle; }
  int accept = 1;
  // Answer of Notify; 0 stands for an event that was not handled.
  int handle = 0;
  int lastId = -1;
};

// Copies the chain in its current order, head first, so tests can compare it whole and notice a
// lost, doubled or misplaced view.
std::vector<ELStringView*> Chain(const YAStringSource& s) {
  std::vector<ELStringView*> out;
  for (ELStringView* v = s.FirstView(); v; v = v->next) out.push_back(v);
  return out;
}

TEST(YAStringSourceViews, AttachBindsWithTagOneOnceAndSendsTheCurrentText) {
  ScriptedSource source;
  source.SetText("1.50kHz");
  RecordingView a, b;
  source.AttachView(&a);
  source.AttachView(&a);  // a second attach is ignored
  source.AttachView(&b);
  source.AttachView(nullptr);
  EXPECT_EQ(Chain(source), (std::vector<ELStringView*>{&b, &a}));  // the newest first
  // One text after two attaches: the ignored second call does not send the text again either.
  EXPECT_EQ(a.texts, std::vector<std::string>{"1.50kHz"});
  EXPECT_EQ(a.GetSource(), &source);
  EXPECT_EQ(a.GetTag(), 1);
  EXPECT_EQ(a.redraws, 0);  // the single-view update does not redraw

  source.SetText("2.00kHz");
  EXPECT_EQ(a.LastText(), "2.00kHz");
  EXPECT_EQ(b.LastText(), "2.00kHz");
  // Unlike attaching, SetText asks each attached view to redraw, once per call.
  EXPECT_EQ(a.redraws, 1);
  EXPECT_EQ(b.redraws, 1);
}

TEST(YAStringSourceViews, RemoveUnbindsAndTellsWhetherTheViewWasAttached) {
  ScriptedSource source;
  RecordingView attached, stranger;
  source.AttachView(&attached);
  EXPECT_EQ(source.RemoveView(nullptr), 0);
  EXPECT_EQ(source.RemoveView(&stranger), 0);
  // ASSERT, because the next lines read the first entry.
  ASSERT_EQ(stranger.sourceCalls.size(), 1u);  // told it has no source all the same
  EXPECT_EQ(stranger.sourceCalls[0].source, nullptr);
  EXPECT_EQ(stranger.sourceCalls[0].tag, 0);

  EXPECT_EQ(source.RemoveView(&attached), 1);
  EXPECT_EQ(attached.GetSource(), nullptr);
  EXPECT_EQ(source.FirstView(), nullptr);
  source.SetText("x");
  // The view may still hold the text it was sent on attaching, so the check is only that the later
  // "x" did not reach it.
  EXPECT_TRUE(attached.texts.empty() || attached.LastText() != "x");
}

// A view shown by one source must keep its place there when another source is
// asked to remove it: unbinding it would stop it leaving that chain when it goes.
TEST(YAStringSourceViews, RemovingAnotherSourcesViewLeavesItBound) {
  ScriptedSource owner, other;
  {
    // The inner block ends the view while its owner still lives, which is the moment when a
    // wrongly unbound view would leave a dead pointer in the chain.
    RecordingView view;
    owner.AttachView(&view);
    // The result is 0, as for a stranger, but here the view must not be told that it has no
    // source.
    EXPECT_EQ(other.RemoveView(&view), 0);
    EXPECT_EQ(view.GetSource(), &owner);
    EXPECT_EQ(Chain(owner), std::vector<ELStringView*>{&view});
  }
  EXPECT_EQ(owner.FirstView(), nullptr);  // the view left the chain when it went
  owner.SetText("no dangling view");
}

TEST(YAStringSourceViews, ReleaseCellViewsKeepsOnlyViewsThatStayInReversedOrder) {
  ScriptedSource source;
  RecordingView cell1, stay1, cell2, stay2(0);
  // Two ways to make a view that stays: clearing the field, or passing 0 to the constructor as for
  // stay2.
  stay1.releasedWithCells = 0;
  // Attached last to first, because each new view goes to the head. The chain then reads cell1,
  // stay1, cell2, stay2, with a released view at the head and another in the middle.
  for (RecordingView* v : {&stay2, &cell2, &stay1, &cell1}) source.AttachView(v);
  ASSERT_EQ(Chain(source), (std::vector<ELStringView*>{&cell1, &stay1, &cell2, &stay2}));
  source.ReleaseCellViews();
  // The order is as if each view that stays were put at the head of a new chain: stay1 first, then
  // stay2 before it.
  EXPECT_EQ(Chain(source), (std::vector<ELStringView*>{&stay2, &stay1}));
  EXPECT_EQ(cell1.GetSource(), nullptr);
  EXPECT_EQ(cell2.GetSource(), nullptr);
  EXPECT_EQ(stay1.GetSource(), &source);

  // With no view left to keep, the head itself must become null.
  ScriptedSource cellsOnly;
  RecordingView c1, c2;
  cellsOnly.AttachView(&c1);
  cellsOnly.AttachView(&c2);
  cellsOnly.ReleaseCellViews();
  EXPECT_EQ(cellsOnly.FirstView(), nullptr);
}

TEST(YAStringSourceViews, ViewsAndSourcesThatGoFirstLeaveNoDanglingLinks) {
  // Outlives the first source, while shortLived below dies before it, so both orders of
  // destruction are covered.
  RecordingView survivor;
  {
    ScriptedSource source;
    source.AttachView(&survivor);
    {
      RecordingView shortLived;
      source.AttachView(&shortLived);
    }
    EXPECT_EQ(Chain(source), std::vector<ELStringView*>{&survivor});
    // Walks the chain after a view has died; a link left to shortLived would be followed here.
    source.SetText("still fine");
  }
  EXPECT_EQ(survivor.GetSource(), nullptr);

  // Attaching to a second source takes the view out of the first one's chain.
  ScriptedSource first, second;
  first.AttachView(&survivor);
  // No RemoveView is called first: a view has a single next link and can be in one chain only, so
  // attaching must take it out of the old one.
  second.AttachView(&survivor);
  EXPECT_EQ(first.FirstView(), nullptr);
  EXPECT_EQ(survivor.GetSource(), &second);

  second.DetachAllViews();
  EXPECT_EQ(second.FirstView(), nullptr);
  EXPECT_EQ(survivor.GetSource(), nullptr);
}

TEST(YAStringSourceViews, ActiveViewColourShowAndStatusReachEveryView) {
  ScriptedSource source;
  RecordingView a, b;
  source.AttachView(&a);
  source.AttachView(&b);
  EXPECT_EQ(source.FindActiveView(), nullptr);
  // Adds the bit to the present flags, since SetFlags replaces the whole set.
  a.SetFlags(a.GetFlags() | ELStringView::kActiveEdit);
  EXPECT_EQ(source.FindActiveView(), &a);

  source.SetTextColor(ELColours::Blue);
  // Blue sits in the high byte, the order of a Windows COLORREF (0x00bbggrr).
  EXPECT_EQ(a.colours, std::vector<std::uint32_t>{0x00FF0000});
  EXPECT_EQ(b.colours, std::vector<std::uint32_t>{0x00FF0000});
  source.ShowViews(0);
  EXPECT_EQ(b.shown, std::vector<int>{0});

  source.SetStatusText(1, "limit reached");
  EXPECT_EQ(source.GetStatusText(), "limit reached");
  source.SetStatusText(1, nullptr);  // no text: emptied, but still shown
  EXPECT_EQ(source.GetStatusText(), "");
  EXPECT_TRUE(a.GetFlags() & ELStringView::kStatusShown);
  EXPECT_TRUE(b.GetFlags() & ELStringView::kStatusShown);
  // Switching the status off ignores the text passed with it and clears the flag in the views.
  source.SetStatusText(0, "ignored");
  EXPECT_EQ(source.GetStatusText(), "");
  EXPECT_FALSE(a.GetFlags() & ELStringView::kStatusShown);
}

TEST(YAStringSourceViews, RefreshFollowsOnlyAcceptedCommitsAndHandledEvents) {
  ScriptedSource source;
  RecordingView v;
  source.AttachView(&v);
  // A refused commit must not refresh the views; the id is still handed to CheckUpdate.
  source.accept = 0;
  EXPECT_EQ(source.CheckUpdateAndRefresh(7), 0);
  EXPECT_EQ(source.lastId, 7);
  EXPECT_EQ(v.refreshes, 0);
  source.accept = 1;
  EXPECT_EQ(source.CheckUpdateAndRefresh(7), 1);
  EXPECT_EQ(v.refreshes, 1);
  // The event is not handled yet, so no refresh follows. The total of 2 at the end confirms it:
  // one for the accepted commit, one for the handled event.
  EXPECT_EQ(source.NotifyAndRefresh(1, 1, 33), 0);
  source.handle = 1;
  EXPECT_EQ(source.NotifyAndRefresh(1, 1, 33), 1);
  EXPECT_EQ(v.refreshes, 2);
}

TEST(ELStringViewDefaults, PromptFollowsTheErrorPromptBit) {
  RecordingView v;
  // Filled beforehand to show that GetPrompt empties the string when there is no prompt, instead
  // of leaving the old text.
  std::string prompt = "stale";
  v.GetPrompt(&prompt);
  EXPECT_EQ(prompt, "");
  v.SetFlags(ELStringView::kErrorPrompt);
  v.GetPrompt(&prompt);
  EXPECT_EQ(prompt, "Enter valid data or press ESC");
  // Sets its own bit only; the error prompt bit set before must survive.
  v.SetEditable(1);
  EXPECT_EQ(v.GetFlags(), ELStringView::kErrorPrompt | ELStringView::kEditable);
}

}  // namespace
