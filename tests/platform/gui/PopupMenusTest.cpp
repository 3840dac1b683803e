// Tests of pop-up menus on the desktop: states asked before showing, sub-menus and radio marks, the chosen
// command executed.
#include <gtest/gtest.h>

#include <QActionGroup>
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

TEST(WidgetMenuHost, StatesComeFirstAndTheChoiceIsExecutedAndRenders) {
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

// The unit choice of a table: a radio group in a sub-menu, with one unit
// the table cannot take.
class UnitTarget : public CommandTarget {
 public:
  int OnCommand(unsigned id, int code, CommandState* state, void*) override {
    if (id < 10 || id > 21) return 0;
    if (code != CommandCode::UpdateState) {
      executed.push_back(id);
      if (id >= 11 && id <= 14) unit = id;
      return 1;
    }
    asked.push_back(id);
    if (id >= 11 && id <= 14) state->SetRadio(id == unit);
    if (id == 14) state->Enable(false);
    if (id == 21) state->SetCheck(1);
    return 1;
  }
  unsigned unit = 13;
  std::vector<unsigned> asked, executed;
};

PopupMenu UnitMenu() {
  PopupMenu units;
  units.AddItem(11, "&Hz");
  units.AddItem(12, "&kHz");
  units.AddItem(13, "&MHz");
  units.AddItem(14, "&GHz");
  units.AddSeparator();
  units.AddItem(21, "&Scale Entries");
  PopupMenu m;
  m.AddItem(10, "&Properties");
  m.AddSubMenu("&Units", units);
  m.AddItem(99, "&Copy");  // no handler: greyed
  return m;
}

TEST(WidgetMenuHost, ASubMenuAsksForItsRadioStatesWhenItOpensAndRenders) {
  QWidget window;
  UnitTarget target;
  gui::WidgetMenuHost host(&window);
  host.SetRunner([&](QMenu& menu, const QPoint& at) -> QAction* {
    EXPECT_EQ(target.asked, (std::vector<unsigned>{10}));  // the top level, before it shows
    EXPECT_FALSE(ActionNamed(menu, "&Copy")->isEnabled());
    QAction* unitsItem = ActionNamed(menu, "&Units");
    EXPECT_TRUE(unitsItem && unitsItem->menu());
    if (!unitsItem || !unitsItem->menu()) return nullptr;
    QMenu* units = unitsItem->menu();
    units->popup(at + QPoint(80, 0));
    EXPECT_EQ(target.asked, (std::vector<unsigned>{10, 11, 12, 13, 14, 21}));
    QAction* mhz = ActionNamed(*units, "&MHz");
    QAction* hz = ActionNamed(*units, "&Hz");
    QAction* ghz = ActionNamed(*units, "&GHz");
    QAction* scale = ActionNamed(*units, "&Scale Entries");
    EXPECT_TRUE(mhz->isChecked());
    EXPECT_TRUE(hz->isCheckable());
    EXPECT_FALSE(hz->isChecked());
    EXPECT_FALSE(ghz->isEnabled());
    // One exclusive group draws the four as radio marks; the check box after the separator is apart.
    EXPECT_TRUE(mhz->actionGroup() && mhz->actionGroup()->isExclusive());
    EXPECT_EQ(hz->actionGroup(), mhz->actionGroup());
    EXPECT_EQ(scale->actionGroup(), nullptr);
    EXPECT_TRUE(scale->isChecked());
    EXPECT_TRUE(guitest::SaveRenders(units, "popup-submenu-radio"));

    // Opened again after the choice changed, it asks again and moves the mark.
    units->hide();
    target.unit = 11;
    units->popup(at + QPoint(80, 0));
    EXPECT_TRUE(hz->isChecked());
    EXPECT_FALSE(mhz->isChecked());
    units->hide();
    return ActionNamed(*units, "&kHz");
  });
  EXPECT_TRUE(host.TrackPopupMenu(UnitMenu(), 40, 30, &target));
  EXPECT_EQ(target.executed,
            (std::vector<unsigned>{12}));  // a choice in a sub-menu comes back like any other
  EXPECT_EQ(target.unit, 12u);
}

}  // namespace
