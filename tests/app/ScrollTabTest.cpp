// Tests of the tab strip (grip, arrows, selection, visibility, per-tab scroll state, tab menu) and the tab
// name dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <memory>
#include <string>
#include <vector>

#include "app/DlgEdTabName.h"
#include "app/ScrollTab.h"
#include "platform/core/RecordingSinks.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// A workbook view standing in for the owner: records the pages brought to
// the front and the tab-menu commands, and greys all but Rename.
class OwnerWindow : public QWidget, public ScrollTabOwner {
 public:
  // The window is both the strip's parent widget and its owner. As a member, the strip is
  // destroyed before the QWidget base, so it has left the child list before the base deletes its
  // children.
  OwnerWindow() : strip(this, this) {}
  void ShowView(QWidget* view, int initialUpdate) override { shown.push_back({view, initialUpdate}); }
  int OnCommand(unsigned id, int code, platform::CommandState* state, void*) override {
    // Relies on the tab commands having consecutive ids from Insert to Copy; 0 tells the caller
    // that the id was not handled.
    if (id < ScrollTab::kInsertCommand || id > ScrollTab::kCopyCommand) return 0;
    // State queries are answered before anything is recorded, so executed holds only commands that
    // were really run.
    if (code == platform::CommandCode::UpdateState) {
      if (state) state->Enable(id == ScrollTab::kRenameCommand);
      return 1;
    }
    executed.push_back(id);
    return 1;
  }

  struct Shown {
    QWidget* view;
    int initialUpdate;
  };
  ScrollTab strip;
  std::vector<Shown> shown;
  std::vector<unsigned> executed;
};

class ScrollTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner.resize(1000, 300);
    // The scroll bar's thickness depends on the style in use, so the expected geometry is computed
    // from it instead of being written as fixed pixels.
    extent = owner.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The strip is as high as the thicker of the scroll bar and the bold name with 4 pixels to
    // spare: with an extent of 16 and a bold height of 15 it is 19.
    height = std::max(extent, QFontMetrics(owner.strip.BoldFont()).height() + 4);
  }
  // Tabs for new pages as the workbook view makes them: appended, laid out, selected.
  ViewTab* Add(const std::string& name) {
    // Pages live on the heap so that their addresses, which the tabs keep, stay valid when the
    // vector grows.
    pages.push_back(std::make_unique<QWidget>());
    ViewTab* tab = owner.strip.AddTab(pages.back().get(), name);
    owner.strip.Relayout();
    owner.strip.SelectTab(tab, 1);
    return tab;
  }
  void Mouse(QEvent::Type type, Qt::MouseButton button, QPoint at) {
    // Qt reports the buttons still held after the event, so a release carries none while a press
    // or move carries the button.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, owner.strip.mapToGlobal(at), button, held, Qt::NoModifier);
    // sendEvent delivers at once, so the strip has already reacted when this returns.
    QApplication::sendEvent(&owner.strip, &event);
  }
  void Click(Qt::MouseButton button, QPoint at) {
    Mouse(QEvent::MouseButtonPress, button, at);
    Mouse(QEvent::MouseButtonRelease, button, at);
  }
  void Drag(int fromX, int toX) {
    const int y = owner.strip.height() / 2;
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, {fromX, y});
    Mouse(QEvent::MouseMove, Qt::LeftButton, {toX, y});
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {toX, y});
  }

  OwnerWindow owner;
  std::vector<std::unique_ptr<QWidget>> pages;
  int extent = 0;
  int height = 0;
};

TEST_F(ScrollTabTest, GripStartsAtSevenTenthsAndKeepsItsShareOfTheWidth) {
  // PlaceAtBottom returns the height it took, and the strip fills the bottom of the client area.
  EXPECT_EQ(owner.strip.PlaceAtBottom(1000, 300), height);
  EXPECT_EQ(owner.strip.geometry(), QRect(0, 300 - height, 1000, height));
  EXPECT_EQ(owner.strip.Slant(), height / 2);
  EXPECT_EQ(owner.strip.SplitPosition(), 700);
  // The arrows take the first 5/3 of an extent: with an extent of 16 the tabs start at 26 and are
  // 674 wide, ending at the grip.
  EXPECT_EQ(owner.strip.TabArea(), QRect(5 * extent / 3, 0, 700 - 5 * extent / 3, height));
  EXPECT_EQ(owner.strip.ScrollBar()->geometry().right(), 999);
  EXPECT_EQ(owner.strip.ScrollBar()->geometry().left(), owner.strip.GripRect().right() + 1);
  EXPECT_EQ(owner.strip.LargestSplit(), 1000 - 2 * extent);

  owner.strip.PlaceAtBottom(1500, 300);
  // The grip keeps its 7/10 share: 700 x 1500 / 1000 = 1050.
  EXPECT_EQ(owner.strip.SplitPosition(), 1050);
  EXPECT_EQ(owner.strip.ScrollBar()->geometry().right(), 1499);
  // 1050 x 1001 / 1500 = 700.7, rounded up.
  owner.strip.PlaceAtBottom(1001, 300);
  EXPECT_EQ(owner.strip.SplitPosition(), 701);
  // Laying out again at the same width must not round a second time, or the grip would creep to
  // the right.
  owner.strip.Relayout();
  EXPECT_EQ(owner.strip.SplitPosition(), 701);
}

TEST_F(ScrollTabTest, GripDragsByTheDistanceMovedWithinTheTabAreaAndTheLargestSplit) {
  owner.strip.PlaceAtBottom(1000, 300);
  // The grip is held one pixel inside its left edge; only the distance counts, so the split goes
  // from 700 to exactly 500.
  const int grip = owner.strip.GripRect().left() + 1;
  Drag(grip, grip - 200);
  EXPECT_EQ(owner.strip.SplitPosition(), 500);
  EXPECT_EQ(owner.strip.ScrollBar()->geometry().left(), 500 + owner.strip.GripRect().width());

  // Past the right limit: the moves beyond it are ignored and the release is clamped.
  Drag(500, 5000);
  EXPECT_EQ(owner.strip.SplitPosition(), owner.strip.LargestSplit());
  // Past the left one: never left of the tab area, even when the grip was held off its left edge.
  const int right = owner.strip.GripRect().right();
  // Holding the right edge puts the pointer a grip's width off the split, which the limit has to
  // allow for.
  Drag(right, -300);
  EXPECT_GE(owner.strip.SplitPosition(), owner.strip.TabArea().left());
  EXPECT_LE(owner.strip.SplitPosition(), owner.strip.TabArea().left() + 1);
}

TEST_F(ScrollTabTest, ArrowsScrollTheTabsOnlyWhileTheyOverflowOrAreScrolled) {
  owner.strip.PlaceAtBottom(1000, 300);
  Add("Components");
  Add("FreqDomain");
  EXPECT_FALSE(owner.strip.Overflow());
  EXPECT_FALSE(owner.strip.LeftArrow()->isEnabled());
  EXPECT_FALSE(owner.strip.RightArrow()->isEnabled());

  // Makes 32 tabs with the two above, too many for the 700 pixels left of the grip.
  for (int i = 0; i < 30; ++i) Add("Worksheet " + std::to_string(i));
  EXPECT_TRUE(owner.strip.Overflow());
  EXPECT_TRUE(owner.strip.LeftArrow()->isEnabled());
  EXPECT_FALSE(owner.strip.RightArrow()->isEnabled());

  owner.strip.LeftArrow()->click();
  // The left arrow moves the tabs to the left, so the index of the first tab shown goes up; the
  // right arrow stays grey while that index is 0.
  EXPECT_EQ(owner.strip.FirstShown(), 1);
  EXPECT_TRUE(owner.strip.RightArrow()->isEnabled());
  // The first tab shown now starts where the first one did.
  const ViewTab* second = owner.strip.NextVisibleTab(owner.strip.FirstVisibleTab());
  // FirstVisibleTab means the first tab not hidden, even if it is scrolled out of sight, so the
  // next one is the tab now in front.
  EXPECT_EQ(second->rect.left(), owner.strip.TabArea().left() + owner.strip.Slant());

  // The bound of 40 exceeds the 32 tabs, so an arrow that never greys ends in a failed check and
  // not in an endless loop.
  for (int i = 0; i < 40 && owner.strip.LeftArrow()->isEnabled(); ++i) owner.strip.LeftArrow()->click();
  EXPECT_FALSE(owner.strip.Overflow());
  EXPECT_LE(owner.strip.FirstShown(), 32);
  owner.strip.RightArrow()->click();
  // One step back may or may not make the tabs overflow again, depending on the font; if it does,
  // the left arrow must be enabled.
  EXPECT_TRUE(owner.strip.LeftArrow()->isEnabled() || !owner.strip.Overflow());
  for (int i = 0; i < 40 && owner.strip.RightArrow()->isEnabled(); ++i) owner.strip.RightArrow()->click();
  EXPECT_EQ(owner.strip.FirstShown(), 0);
  // Called directly, past the greyed arrow: the index must not drop below 0.
  owner.strip.LineRight();
  EXPECT_EQ(owner.strip.FirstShown(), 0);
}

TEST_F(ScrollTabTest, AClickSelectsTheTabUnderItAndAHiddenTabIsRefused) {
  owner.strip.PlaceAtBottom(1000, 300);
  ViewTab* a = Add("Components");
  ViewTab* b = Add("FreqDomain");
  ASSERT_EQ(owner.strip.CurrentTab(), b);
  // Add has already brought pages to the front, so the record is emptied to count only what the
  // clicks cause.
  owner.shown.clear();

  Click(Qt::LeftButton, a->rect.center());
  ASSERT_EQ(owner.shown.size(), 1u);
  EXPECT_EQ(owner.shown[0].view, a->view);
  // A click does not ask for an initial update, whereas Add passes 1 for a new page.
  EXPECT_EQ(owner.shown[0].initialUpdate, 0);
  EXPECT_EQ(owner.strip.CurrentTab(), a);
  EXPECT_EQ(owner.strip.ActiveView(), a->view);
  EXPECT_EQ(a->selected, 1);
  EXPECT_EQ(b->selected, 0);
  Click(Qt::LeftButton, a->rect.center());  // already selected: nothing
  EXPECT_EQ(owner.shown.size(), 1u);

  // True means that the named tab is current, not that anything changed, so no page is shown
  // again.
  EXPECT_TRUE(owner.strip.SelectTabByName("Components"));  // the current one
  EXPECT_EQ(owner.shown.size(), 1u);
  // Tab names are matched with their case.
  EXPECT_FALSE(owner.strip.SelectTabByName("freqdomain"));
  EXPECT_EQ(owner.strip.FindView("FreqDomain"), b->view);
  EXPECT_EQ(owner.strip.FindView("Report"), nullptr);

  owner.strip.SetTabVisible(b, 0, 0);
  // Refusal leaves the current tab as it was.
  EXPECT_FALSE(owner.strip.SelectTab(b, 0));
  EXPECT_FALSE(owner.strip.SelectTabByName("FreqDomain"));
  EXPECT_EQ(owner.strip.CurrentTab(), a);
}

TEST_F(ScrollTabTest, HidingTheCurrentTabSelectsTheFirstVisibleAndShowingATabDoesNotSelectIt) {
  owner.strip.PlaceAtBottom(1000, 300);
  ViewTab* a = Add("Components");
  ViewTab* b = Add("FreqDomain");
  ViewTab* c = Add("TimeDomain");
  EXPECT_EQ(owner.strip.SetTabVisible(a, 0, 0), 1);
  EXPECT_EQ(owner.strip.CurrentTab(), c);  // a was not current

  EXPECT_EQ(owner.strip.SetViewTabVisible(c->view, 0, 0), 1);
  // Tab a is already hidden, so b is the first visible one.
  EXPECT_EQ(owner.strip.CurrentTab(), b);
  EXPECT_EQ(owner.strip.ActiveView(), b->view);
  EXPECT_EQ(c->selected, 0);

  // Shown again, even when asked to select: it stays in the back.
  EXPECT_EQ(owner.strip.SetTabVisibleByName("TimeDomain", 1, 1), 1);
  EXPECT_EQ(c->visible, 1);
  EXPECT_EQ(owner.strip.CurrentTab(), b);
  // Already visible and asked to select: selected.
  EXPECT_EQ(owner.strip.SetTabVisibleByName("TimeDomain", 1, 1), 1);
  EXPECT_EQ(owner.strip.CurrentTab(), c);

  QWidget stranger;
  // An unknown view or name gives 0 and changes nothing, as the count of three tabs below
  // confirms.
  EXPECT_EQ(owner.strip.SetViewTabVisible(&stranger, 0, 0), 0);
  EXPECT_EQ(owner.strip.SetTabVisibleByName("Report", 0, 0), 0);
  EXPECT_EQ(owner.strip.RemoveTabOfView(&stranger), 0);
  EXPECT_EQ(owner.strip.RenameTabOfView(&stranger, "x"), 0);
  EXPECT_EQ(owner.strip.Tabs().size(), 3u);

  // With no visible tab left to fall back on, none stays selected.
  EXPECT_EQ(owner.strip.HideAllTabs(), 1);
  EXPECT_EQ(owner.strip.FirstVisibleTab(), nullptr);
  for (const auto& tab : owner.strip.Tabs()) EXPECT_EQ(tab->selected, 0);
}

TEST_F(ScrollTabTest, RemovingTheSelectedTabSelectsTheFirstVisibleAndRenamingRelaysTheTabs) {
  owner.strip.PlaceAtBottom(1000, 300);
  ViewTab* a = Add("Components");
  Add("FreqDomain");
  // Keeps the page and not the ViewTab, because the strip owns the tab and removing it would leave
  // that pointer dangling.
  QWidget* last = Add("TimeDomain")->view;
  // Copied before the rename, which lays the tabs out again and changes a->rect without a call to
  // Relayout here.
  const int width = a->rect.width();
  EXPECT_EQ(owner.strip.RenameTabOfView(a->view, "Components and more"), 1);
  EXPECT_EQ(a->name, "Components and more");
  EXPECT_GT(a->rect.width(), width);

  EXPECT_EQ(owner.strip.RemoveTabOfView(last), 1);
  EXPECT_EQ(owner.strip.Tabs().size(), 2u);
  // The selection goes to the first visible tab, not to the removed tab's neighbour.
  EXPECT_EQ(owner.strip.CurrentTab(), a);
  EXPECT_EQ(owner.strip.ActiveView(), a->view);
}

TEST_F(ScrollTabTest, EachWorksheetTabGetsItsOwnHorizontalScrollPositionBack) {
  owner.strip.PlaceAtBottom(1000, 300);
  ViewTab* a = Add("Components");
  QScrollBar* bar = owner.strip.ScrollBar();
  bar->setRange(0, 500);
  bar->setPageStep(50);
  bar->setValue(120);
  // Selecting the new tab is what stores the bar's range and position in the tab being left.
  ViewTab* b = Add("FreqDomain");
  EXPECT_EQ(a->scroll.maximum, 500);
  EXPECT_EQ(a->scroll.position, 120);
  bar->setRange(0, 300);
  bar->setValue(250);

  // Restoring must not scroll the page going to the back, which still listens to the bar.
  int moves = 0;
  // Connected only after b's values are set, so it counts just the changes made by the switch. The
  // bar goes from 250 to 120 without a signal.
  QObject::connect(bar, &QScrollBar::valueChanged, [&moves] { ++moves; });
  owner.strip.SelectTab(a, 0);
  EXPECT_EQ(moves, 0);
  EXPECT_EQ(bar->maximum(), 500);
  EXPECT_EQ(bar->pageStep(), 50);
  EXPECT_EQ(bar->value(), 120);
  // Switching back shows that b's own 300 and 250 were stored when it was left, not overwritten by
  // a's values.
  owner.strip.SelectTab(b, 0);
  EXPECT_EQ(bar->maximum(), 300);
  EXPECT_EQ(bar->value(), 250);
}

TEST_F(ScrollTabTest, ARightClickSelectsTheTabAndOpensTheTabMenuForTheOwner) {
  owner.strip.PlaceAtBottom(1000, 300);
  ViewTab* a = Add("Components");
  Add("FreqDomain");
  std::vector<std::pair<std::string, bool>> items;
  // The runner takes the place of the real popup, which would wait for a user, and returns the
  // action to count as chosen.
  owner.strip.MenuHost().SetRunner([&](QMenu& menu, const QPoint&) -> QAction* {
    QAction* rename = nullptr;
    for (QAction* action : menu.actions()) {
      // Text and state are copied because the menu need not outlive the call.
      items.push_back({action->text().toStdString(), action->isEnabled()});
      if (action->text() == "&Rename") rename = action;
    }
    return rename;
  });
  Click(Qt::RightButton, a->rect.center());
  EXPECT_EQ(owner.strip.CurrentTab(), a);
  // The enabled flags come from the owner's OnCommand, which enables Rename alone.
  const std::vector<std::pair<std::string, bool>> expected = {
      {"&Insert", false}, {"&Delete", false}, {"&Rename", true}, {"&Copy", false}};
  EXPECT_EQ(items, expected);
  EXPECT_EQ(owner.executed, std::vector<unsigned>{ScrollTab::kRenameCommand});

  // Off every tab: no menu.
  items.clear();
  // Two short tabs end well before the right end of the tab area, so this point lies on none.
  Click(Qt::RightButton, QPoint(owner.strip.TabArea().right() - 2, 2));
  EXPECT_TRUE(items.empty());
}

TEST_F(ScrollTabTest, StripWithSeveralTabsRenders) {
  owner.resize(600, 120);
  owner.show();
  owner.strip.PlaceAtBottom(600, 120);
  Add("Components");
  ViewTab* freq = Add("FreqDomain");
  Add("TimeDomain");
  Add("Schematic");
  Add("Report");
  owner.strip.SelectTab(freq, 0);
  for (const auto& tab : owner.strip.Tabs()) {
    // The selected tab is drawn in bold, which is wider, so each tab is measured in the font it is
    // painted with.
    const QFontMetrics m(tab.get() == freq ? owner.strip.BoldFont() : owner.strip.NormalFont());
    EXPECT_GE(tab->rect.width(), m.horizontalAdvance(QString::fromStdString(tab->name)));
    EXPECT_GE(tab->rect.height(), m.height() + 2) << "the name would be clipped";
  }
  EXPECT_TRUE(guitest::SaveRenders(&owner.strip, "scroll-tab"));
}

// The name dialog: taken names refused with the message, other texts given back.
class DlgEdTabNameTest : public ::testing::Test {
 protected:
  platform::RecordingMessageSink messages;
  // Declared after the sink it refers to, so it is destroyed first.
  platform::ScopedMessageSink scoped{messages};
};

TEST_F(DlgEdTabNameTest, ATakenNameIsRefusedWithTheMessageAndTheDialogStaysOpen) {
  const std::vector<std::string> taken = {"Components", "FreqDomain"};
  DlgEdTabName dialog;
  dialog.name = "Sheet1";
  // The dialog holds a pointer to the list, so the list is declared first and outlives it.
  dialog.takenNames = &taken;
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Edit Worksheet Name");
  // The old name starts out selected, so typing replaces it.
  EXPECT_EQ(dialog.Field()->selectedText(), "Sheet1");

  dialog.Field()->setText("FreqDomain");
  dialog.accept();
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].text,
            "There is already a worksheet called \"FreqDomain\", please choose another name");
  EXPECT_EQ(messages.Shown()[0].caption, "Error - Duplicate Names");
  EXPECT_TRUE(dialog.isVisible());
  // The name field changes only when the text is accepted; a refusal keeps the old value for the
  // caller.
  EXPECT_EQ(dialog.name, "Sheet1");

  dialog.Field()->setText("freqdomain");  // the comparison is exact
  dialog.accept();
  EXPECT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.name, "freqdomain");
}

TEST_F(DlgEdTabNameTest, TheFormatTakesTheNameAsTextAndWithoutTakenNamesAnyNameIsAccepted) {
  // A name made of format specifiers: it must be put in for the format's %s as plain text and
  // never be read as a format itself.
  const std::vector<std::string> taken = {"%s%n"};
  DlgEdTabName dialog;
  dialog.caption = "Rename Model";
  dialog.duplicateFormat = "Model %s exists";
  dialog.takenNames = &taken;
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Rename Model");
  dialog.Field()->setText("%s%n");
  dialog.accept();
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].text, "Model %s%n exists");

  DlgEdTabName free;
  free.name = "Components";
  free.show();
  free.accept();  // another tab's name: no list, no check
  EXPECT_EQ(free.result(), QDialog::Accepted);
  EXPECT_EQ(free.name, "Components");
  // Still the one message from the refused name above; the second dialog added none.
  EXPECT_TRUE(messages.Shown().size() == 1u);
}

TEST_F(DlgEdTabNameTest, DialogRenders) {
  DlgEdTabName dialog;
  dialog.name = "FreqDomain";
  dialog.show();
  EXPECT_TRUE(guitest::SaveRenders(&dialog, "tab-name-dialog"));
}

}  // namespace
