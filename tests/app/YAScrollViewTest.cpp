// The scroll-view base: commands go to the current handler first and only its block reaches it, a replaced
// handler is detached, a destroyed view or handler is forgotten, the lent scroll bar follows the view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <memory>

#include "app/YAScrollView.h"
#include "dataflow/ELDouble.h"
#include "dataflow/ELVariable.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// Checks how a scroll view shares its commands and its horizontal bar with objects it does not
// own. The view and its context-menu handler point at each other, so replacing, moving or
// destroying either one has to clear the other's pointer. A command is offered to the handler
// first, and this class records whatever arrives at the view afterwards, which makes the routing
// visible. The lent bar works in both directions until it is given back.
class RecordingScrollView : public YAScrollView {
 public:
  // Returning 1 reports the command as handled, so OnCommand yields 1 whether the handler or the
  // view took it; only the recorded list tells the two apart.
  int OnViewCommand(unsigned id, int, platform::CommandState*, void*) override {
    viewCommands.push_back(id);
    return 1;
  }
  std::vector<unsigned> viewCommands;
};

// The parameter's "What's this" item: inside the handlers' block.
constexpr unsigned kWhatsThis = ELCommand::First + 1;

void Init(ELDouble& p) { p.Init("R1", nullptr, 1, "Ohm", 1000, ELDoubleFlags::Initial, 0); }

}  // namespace

TEST(YAScrollView, CommandsOfTheHandlersBlockReachTheHandlerAndTheRestGoOnToTheView) {
  RecordingScrollView view;
  ELDouble p;
  Init(p);
  view.SetContextMenuHandler(&p);
  // Setting the handler fills in both sides of the link: the view's pointer and the parameter's
  // host.
  EXPECT_EQ(p.GetHost(), &view);
  // These ids are outside the handlers' block, so they must arrive at the view in the order sent
  // although a handler is set.
  for (unsigned id : {32899u, 32805u, 33000u, 57634u}) {
    platform::CommandState state(id);
    EXPECT_EQ(view.OnCommand(id, platform::CommandCode::UpdateState, &state, nullptr), 1);
  }
  EXPECT_EQ(view.viewCommands, (std::vector<unsigned>{32899u, 32805u, 33000u, 57634u}));
  // Emptied so that the check below concerns the next command alone.
  view.viewCommands.clear();
  platform::CommandState state(kWhatsThis);
  EXPECT_EQ(view.OnCommand(kWhatsThis, platform::CommandCode::UpdateState, &state, nullptr), 1);
  EXPECT_TRUE(view.viewCommands.empty());
}

TEST(YAScrollView, TheHandlersMenuComesBackThroughTheViewsRouting) {
  RecordingScrollView view;
  // With no handler set there is no menu to show, and the call says so by returning false.
  EXPECT_FALSE(view.ShowHandlerMenu({0, 0}));
  ELDouble p;
  Init(p);
  view.SetContextMenuHandler(&p);
  std::vector<std::string> items;
  // Takes the place of the interactive popup, which would wait for a user. It notes the item texts
  // and returns null, as if the menu had been closed without a choice.
  view.MenuHost().SetRunner([&](QMenu& menu, const QPoint&) -> QAction* {
    for (QAction* a : menu.actions()) items.push_back(a->text().toStdString());
    return nullptr;
  });
  // True means a menu was shown, even though nothing was picked from it.
  EXPECT_TRUE(view.ShowHandlerMenu({10, 10}));
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.front(), "What's this");
}

TEST(YAScrollView, AReplacedHandlerIsDetachedAndADestroyedOneForgotten) {
  RecordingScrollView view;
  // Held by pointer so that it can be destroyed in the middle of the test while the view and the
  // second handler live on.
  auto first = std::make_unique<ELDouble>();
  Init(*first);
  ELDouble second;
  Init(second);
  view.SetContextMenuHandler(first.get());
  view.SetContextMenuHandler(&second);
  EXPECT_EQ(first->GetHost(), nullptr);
  EXPECT_EQ(second.GetHost(), &view);
  first.reset();  // detached: nothing to tell the view
  EXPECT_EQ(view.GetContextMenuHandler(), &second);
  {
    // Destroyed at the end of this block while still the current handler, so its own destruction
    // has to clear the view's pointer.
    ELDouble third;
    Init(third);
    view.SetContextMenuHandler(&third);
  }
  EXPECT_EQ(view.GetContextMenuHandler(), nullptr);
  platform::CommandState state(kWhatsThis);
  // The id belongs to the handlers' block, but with no handler left it goes on to the view; a
  // stale pointer would be followed here.
  EXPECT_EQ(view.OnCommand(kWhatsThis, platform::CommandCode::UpdateState, &state, nullptr), 1);
  EXPECT_EQ(view.viewCommands, (std::vector<unsigned>{kWhatsThis}));
}

TEST(YAScrollView, AHandlerWhoseViewIsDestroyedForgetsIt) {
  // Declared outside the block so that it outlives the view.
  ELDouble p;
  Init(p);
  {
    RecordingScrollView view;
    view.SetContextMenuHandler(&p);
  }
  EXPECT_EQ(p.GetHost(), nullptr);
}

TEST(YAScrollView, AHandlerTakenByAnotherViewLeavesTheFirst) {
  RecordingScrollView a, b;
  ELDouble p;
  Init(p);
  a.SetContextMenuHandler(&p);
  // A handler has a single host, so joining the second view must also make the first one forget
  // it.
  b.SetContextMenuHandler(&p);
  EXPECT_EQ(a.GetContextMenuHandler(), nullptr);
  EXPECT_EQ(p.GetHost(), &b);
}

TEST(YAScrollView, TheLentBarShowsTheViewsStateAndScrollsIt) {
  RecordingScrollView view;
  // Set before the bar is lent, so the test covers the first copy of the state as well as later
  // changes.
  view.horizontalScrollBar()->setRange(0, 400);
  view.horizontalScrollBar()->setValue(120);
  QScrollBar strip(Qt::Horizontal);
  // A range of its own that could not hold 120: the view's range has to replace it for the value
  // to come across unclipped.
  strip.setRange(0, 99);
  view.SetScrollBarCtrl(&strip);
  EXPECT_EQ(view.GetScrollBarCtrl(Qt::Horizontal), &strip);
  EXPECT_EQ(view.GetScrollBarCtrl(Qt::Vertical), nullptr);
  EXPECT_EQ(strip.maximum(), 400);
  EXPECT_EQ(strip.value(), 120);
  // The other direction: moving the lent bar scrolls the view.
  strip.setValue(300);
  EXPECT_EQ(view.horizontalScrollBar()->value(), 300);
  view.SetScrollBarCtrl(nullptr);
  strip.setValue(10);
  EXPECT_EQ(view.horizontalScrollBar()->value(), 300);  // given back: no longer followed
}

// A resized view refits its bar after the strip took it: the strip's thumb keeps the view's page.
TEST(YAScrollView, TheLentBarFollowsTheViewsPageAndLineSteps) {
  RecordingScrollView view;
  view.horizontalScrollBar()->setRange(0, 400);
  view.horizontalScrollBar()->setPageStep(100);
  QScrollBar strip(Qt::Horizontal);
  view.SetScrollBarCtrl(&strip);
  EXPECT_EQ(strip.pageStep(), 100);
  view.horizontalScrollBar()->setRange(0, 140);
  // The steps change after the range on purpose. Qt's sliders have no signal for a step change, so
  // a bar refreshed only on range or value signals would keep its old page of 100.
  view.horizontalScrollBar()->setPageStep(986);
  view.horizontalScrollBar()->setSingleStep(98);
  EXPECT_EQ(strip.maximum(), 140);
  EXPECT_EQ(strip.pageStep(), 986);
  EXPECT_EQ(strip.singleStep(), 98);
  view.SetScrollBarCtrl(nullptr);
  view.horizontalScrollBar()->setPageStep(50);
  EXPECT_EQ(strip.pageStep(), 986);  // given back: no longer followed
}
