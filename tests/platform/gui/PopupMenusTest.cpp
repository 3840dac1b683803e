// Tests of pop-up menus on the desktop: states asked before showing, the chosen command executed.
#include <gtest/gtest.h>

#include <QMenu>
#include <QWidget>

#include "platform/gui/PopupMenus.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

using namespace platform;

class Target : public CommandTarget {
 public:
  int OnCommand(unsigned id, int code, CommandState* state, void*) override {
    if (code == CommandCode::UpdateState) {
      asked.push_back(id);
      if (id == 2) state->SetCheck(1);
      if (id == 3) state->Enable(false);
    } else {
      executed.push_back(id);
    }
    return 1;
  }
  std::vector<unsigned> asked, executed;
};

PopupMenu Sample() {
  PopupMenu m;
  m.AddItem(1, "What's this");
  m.AddItem(2, "Eng Multipliers");
  m.AddSeparator();
  m.AddItem(3, "Set Unused");
  return m;
}

QAction* ActionNamed(QMenu& menu, const QString& text) {
  for (QAction* a : menu.actions())
    if (a->text() == text) return a;
  return nullptr;
}

TEST(WidgetMenuHost, StatesComeFirstAndTheChoiceIsExecuted) {
  QWidget window;
  window.resize(200, 100);
  Target target;
  gui::WidgetMenuHost host(&window);
  QPoint shownAt;
  host.SetRunner([&](QMenu& menu, const QPoint& at) {
    shownAt = at;
    EXPECT_EQ(menu.actions().size(), 4);
    EXPECT_TRUE(menu.actions()[2]->isSeparator());
    QAction* eng = ActionNamed(menu, "Eng Multipliers");
    QAction* unused = ActionNamed(menu, "Set Unused");
    EXPECT_TRUE(eng && eng->isChecked());
    EXPECT_TRUE(unused && !unused->isEnabled());
    EXPECT_FALSE(ActionNamed(menu, "What's this")->isChecked());
    EXPECT_TRUE(guitest::SaveRenders(&menu, "popup-menu"));
    return eng;
  });
  EXPECT_TRUE(host.TrackPopupMenu(Sample(), 40, 30, &target));
  EXPECT_EQ(shownAt, QPoint(40, 30));
  EXPECT_EQ(target.asked, (std::vector<unsigned>{1, 2, 3}));
  EXPECT_EQ(target.executed, (std::vector<unsigned>{2}));

  host.SetRunner([](QMenu&, const QPoint&) { return static_cast<QAction*>(nullptr); });  // dismissed
  EXPECT_TRUE(host.TrackPopupMenu(Sample(), 0, 0, &target));
  EXPECT_EQ(target.executed.size(), 1u);
  EXPECT_FALSE(host.TrackPopupMenu(PopupMenu(), 0, 0, &target));  // nothing to show
}

}  // namespace
