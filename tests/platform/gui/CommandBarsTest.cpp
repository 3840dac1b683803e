// Tests of a main window's command bars: menu-bar pop-ups that change with the active view and ask for their
// states when they open, tool-bar buttons and status panes updated from command states, and accelerators.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <string>
#include <vector>

#include "platform/gui/CommandBars.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

using namespace platform;

namespace Id {
// Each id is answered by one recorder: Save and the recalc pair by Document, the table ids by the
// views a test creates, and the rest by App. An id that stood in two sets would make it unclear
// which target a command had reached.
constexpr unsigned New = 57600, Open = 57601, Save = 57603, About = 57664;
constexpr unsigned AutoRecalc = 32804, ManualRecalc = 32805;
constexpr unsigned TableProperties = 33100, TablePaste = 33101, NoiseProperties = 33110;
constexpr unsigned Caps = 59137, Num = 59138, Line = 59139;
}  // namespace Id

// Answers a fixed set of commands and records what it was asked and sent.
class Recorder : public CommandTarget {
 public:
  explicit Recorder(std::vector<unsigned> ids) : ids_(std::move(ids)) {}
  // An id outside ids_ returns 0 and leaves no trace, so the lists hold just what this target
  // accepted. Any code other than UpdateState counts as an execution, and state is dereferenced
  // for UpdateState alone, where it must not be null.
  int OnCommand(unsigned id, int code, CommandState* state, void*) override {
    if (std::find(ids_.begin(), ids_.end(), id) == ids_.end()) return 0;
    if (code == CommandCode::UpdateState) {
      asked.push_back(id);
      Update(id, *state);
    } else {
      executed.push_back(id);
      Execute(id);
    }
    return 1;
  }
  // Ids are appended in call order and repeats are kept, so comparing a whole vector also proves
  // that nothing extra was asked or sent.
  std::vector<unsigned> asked, executed;

 protected:
  // The empty defaults let a plain Recorder stand in for a view: it accepts its commands and
  // leaves their states as they came.
  virtual void Update(unsigned, CommandState&) {}
  virtual void Execute(unsigned) {}

 private:
  std::vector<unsigned> ids_;
};

class Document : public Recorder {
 public:
  Document() : Recorder({Id::Save, Id::AutoRecalc, Id::ManualRecalc}) {}
  bool modified = false;
  bool autoRecalc = false;

 protected:
  // One flag drives two commands in opposite directions: with autoRecalc true, AutoRecalc is
  // checked and ManualRecalc is disabled.
  void Update(unsigned id, CommandState& state) override {
    if (id == Id::Save) state.Enable(modified);
    if (id == Id::AutoRecalc) state.SetCheck(autoRecalc ? 1 : 0);
    if (id == Id::ManualRecalc) state.Enable(!autoRecalc);
  }
  // Save and ManualRecalc change nothing here; they show up only in executed.
  void Execute(unsigned id) override {
    if (id == Id::AutoRecalc) autoRecalc = !autoRecalc;
  }
};

class App : public Recorder {
 public:
  App() : Recorder({Id::New, Id::Open, Id::About, Id::Caps, Id::Num, Id::Line}) {}
  bool caps = false;
  int line = 12;

 protected:
  void Update(unsigned id, CommandState& state) override {
    if (id == Id::Caps) state.Enable(caps);
    if (id == Id::Line) state.SetText("Ln " + std::to_string(line));
  }
};

// An id of 0 makes a separator and its text is ignored, so 0 cannot serve as a command here.
PopupMenu Items(std::vector<std::pair<unsigned, std::string>> items) {
  PopupMenu m;
  for (auto& [id, text] : items) id == 0 ? m.AddSeparator() : m.AddItem(id, text);
  return m;
}

CommandTable Table() {
  // In each text the part before the newline is expected back as the status tip and the part after
  // it as the tool tip. AutoRecalc is given no picture, which covers a button without one.
  CommandTable t;
  const std::string dir = OSTREL_TEST_DATA_DIR "/platform/gui/";
  t.Add(Id::New, "Create a new design\nNew", dir + "new.svg");
  t.Add(Id::Open, "Open an existing design\nOpen", dir + "open.svg");
  t.Add(Id::Save, "Save the active design\nSave", dir + "save.svg");
  t.Add(Id::AutoRecalc, "Recalculate after every change\nAutoRecalc");
  t.Add(Id::ManualRecalc, "Recalculate now\nManual Recalc", dir + "recalc.svg");
  // The key is given as a virtual key code; the accelerator test expects 120 to come out as F9.
  t.AddAccelerator({120, KeyMod::None}, Id::ManualRecalc);
  t.AddAccelerator({'N', KeyMod::Ctrl}, Id::New);
  return t;
}

// A frame of the shape the application will have: its own pop-ups, a chain
// from the active view through the document to the application.
struct Frame {
  Frame() : bars(window, table, chain) {
    window.setCentralWidget(new QLabel("sheet", &window));
    // The closing 2 is the place for the view's pop-ups: after the first two, File and Recalc, and
    // before View, as the title checks confirm.
    bars.SetFrameMenu(
        {{"&File", Items({{Id::New, "&New\tCtrl+N"}, {Id::Open, "&Open..."}, {Id::Save, "&Save"}})},
         {"&Recalc", Items({{Id::AutoRecalc, "&AutoRecalc"}, {Id::ManualRecalc, "&Manual Recalc\tF9"}})},
         {"&View", Items({{Id::Caps, "&Toolbar"}})},
         {"&Help", Items({{Id::About, "&About"}})}},
        2);
    Activate(nullptr, {});
  }
  // Sets the targets and the menu together, so the pop-ups on show belong to the view that gets
  // the commands. The view comes first in the chain and may be null; document and app must still
  // be reached then.
  void Activate(CommandTarget* view, MenuBar viewMenu) {
    chain.SetTargets({view, &document, &app});
    bars.SetViewMenu(std::move(viewMenu));
  }
  // The title must match in full, with its ampersand. The result is null when no such pop-up is on
  // the bar, and the tests look a pop-up up again after an Activate instead of keeping the old
  // pointer.
  QMenu* Popup(const QString& title) {
    for (QAction* a : window.menuBar()->actions())
      if (a->text() == title) return a->menu();
    return nullptr;
  }
  std::vector<std::string> Titles() {
    std::vector<std::string> t;
    for (QAction* a : window.menuBar()->actions()) t.push_back(a->text().toStdString());
    return t;
  }

  // The order of these members matters: bars is built from window, table and chain, so it must be
  // declared after them, and it is then also destroyed before them.
  QMainWindow window;
  CommandTable table = Table();
  Document document;
  App app;
  CommandChain chain;
  gui::CommandBars bars;
};

// Compares the whole text, including the ampersand and a shortcut after a tab, as in "&Manual
// Recalc\tF9".
QAction* ActionNamed(QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions())
    if (a->text() == text) return a;
  return nullptr;
}

TEST(CommandBars, MenuBarPopupsFollowTheActiveViewAndAskWhenTheyOpen) {
  Frame f;
  // The two views share no command, so their records tell them apart.
  Recorder tuning({Id::TableProperties, Id::TablePaste}), noise({Id::NoiseProperties});
  EXPECT_EQ(f.Titles(), (std::vector<std::string>{"&File", "&Recalc", "&View", "&Help"}));

  f.Activate(&tuning,
             {{"&Tuning Table", Items({{Id::TableProperties, "&Properties"}, {Id::TablePaste, "&Paste"}})}});
  EXPECT_EQ(f.Titles(), (std::vector<std::string>{"&File", "&Recalc", "&Tuning Table", "&View", "&Help"}));
  QMenu* table = f.Popup("&Tuning Table");
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(tuning.asked.empty());  // nothing is asked until the pop-up opens
  // popup() returns at once, where exec() would wait for the menu to close, so the questions asked
  // on opening can be checked on the next line.
  table->popup(QPoint(10, 10));
  EXPECT_EQ(tuning.asked, (std::vector<unsigned>{Id::TableProperties, Id::TablePaste}));
  table->hide();

  f.Activate(&noise, {{"&Phase Noise Table", Items({{Id::NoiseProperties, "&Properties"}})}});
  EXPECT_EQ(f.Titles(),
            (std::vector<std::string>{"&File", "&Recalc", "&Phase Noise Table", "&View", "&Help"}));
  f.Activate(nullptr, {});
  EXPECT_EQ(f.Titles(), (std::vector<std::string>{"&File", "&Recalc", "&View", "&Help"}));

  // The Recalc pop-up shows the document's states each time it opens, and its commands reach the document.
  QMenu* recalc = f.Popup("&Recalc");
  ASSERT_NE(recalc, nullptr);
  recalc->popup(QPoint(10, 10));
  QAction* autoItem = ActionNamed(recalc, "&AutoRecalc");
  QAction* manual = ActionNamed(recalc, "&Manual Recalc\tF9");
  ASSERT_TRUE(autoItem && manual);
  EXPECT_FALSE(autoItem->isChecked());
  EXPECT_TRUE(manual->isEnabled());
  EXPECT_EQ(manual->statusTip(), "Recalculate now");
  recalc->hide();
  // Document flips autoRecalc from false to true here, so the next opening must show the reverse
  // of the first: AutoRecalc checked and Manual Recalc disabled.
  autoItem->trigger();
  EXPECT_EQ(f.document.executed, (std::vector<unsigned>{Id::AutoRecalc}));
  recalc->popup(QPoint(10, 10));
  EXPECT_TRUE(autoItem->isChecked());
  EXPECT_FALSE(manual->isEnabled());
  recalc->hide();

  // A command of the view's pop-up reaches the view that is active, not the one that was.
  f.Activate(&tuning, {{"&Tuning Table", Items({{Id::TableProperties, "&Properties"}})}});
  QMenu* again = f.Popup("&Tuning Table");
  ASSERT_NE(again, nullptr);
  again->popup(QPoint(10, 10));
  ActionNamed(again, "&Properties")->trigger();
  again->hide();
  EXPECT_EQ(tuning.executed, (std::vector<unsigned>{Id::TableProperties}));
  EXPECT_TRUE(noise.executed.empty());
}

// Finds the button through the command id kept in its action's data. The result is null for an
// unknown id or when the action's widget is not a tool button, so check it before use.
QToolButton* ButtonOf(QToolBar* bar, unsigned id) {
  for (QAction* a : bar->actions())
    if (a->data().toUInt() == id) return qobject_cast<QToolButton*>(bar->widgetForAction(a));
  return nullptr;
}

TEST(CommandBars, ToolBarButtonsAndStatusPanesShowTheCommandStatesAndRenders) {
  Frame f;
  // The 0 becomes a separator and counts as an action: six entries, with the separator at index 3.
  QToolBar* bar = f.bars.SetToolBar({Id::New, Id::Open, Id::Save, 0, Id::AutoRecalc, Id::ManualRecalc});
  // Pane 0 has no command and shows the idle message; the others take their text from their
  // command's state.
  f.bars.SetStatusBar({{0, ""}, {Id::Caps, "CAP"}, {Id::Num, "NUM"}, {Id::Line, "Ln 000"}},
                      "For Help, press F1");
  f.window.resize(420, 150);
  f.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));

  ASSERT_EQ(bar->actions().size(), 6);
  EXPECT_TRUE(bar->actions()[3]->isSeparator());
  QToolButton* save = ButtonOf(bar, Id::Save);
  QToolButton* autoRecalc = ButtonOf(bar, Id::AutoRecalc);
  QToolButton* manual = ButtonOf(bar, Id::ManualRecalc);
  ASSERT_TRUE(save && autoRecalc && manual);
  EXPECT_EQ(save->defaultAction()->toolTip(), "Save");
  EXPECT_EQ(save->defaultAction()->statusTip(), "Save the active design");
  EXPECT_FALSE(save->isEnabled());
  EXPECT_FALSE(autoRecalc->isChecked());
  EXPECT_TRUE(manual->isEnabled());
  EXPECT_EQ(f.bars.Pane(0)->text(), "For Help, press F1");
  EXPECT_EQ(f.bars.Pane(1)->text(), "");  // caps lock off: blank, but the pane keeps its width
  EXPECT_GT(f.bars.Pane(1)->minimumWidth(), 0);
  EXPECT_EQ(f.bars.Pane(2)->text(), "NUM");
  EXPECT_EQ(f.bars.Pane(3)->text(), "Ln 12");
  // These fields are set without telling the bars. The update after the click below has to pick up
  // all three, not just the state of the clicked command.
  f.document.modified = true;
  f.app.caps = true;
  f.app.line = 7;
  EXPECT_TRUE(guitest::SaveRenders(&f.window, "command-bars-before"));

  // A click on a button sends its command; the update after it shows every new state.
  QTest::mouseClick(autoRecalc, Qt::LeftButton);
  EXPECT_EQ(f.document.executed, (std::vector<unsigned>{Id::AutoRecalc}));
  // Runs the event loop once, so that an update waiting there is done before the checks.
  QTest::qWait(0);
  EXPECT_TRUE(autoRecalc->isChecked());
  EXPECT_FALSE(manual->isEnabled());
  EXPECT_TRUE(save->isEnabled());
  EXPECT_EQ(f.bars.Pane(1)->text(), "CAP");
  EXPECT_EQ(f.bars.Pane(3)->text(), "Ln 7");
  EXPECT_TRUE(guitest::SaveRenders(&f.window, "command-bars-after"));

  // A disabled button cannot be clicked into a command.
  QTest::mouseClick(manual, Qt::LeftButton);
  EXPECT_EQ(f.document.executed.size(), 1u);

  // Any key in the window brings the states up to date.
  f.app.caps = false;
  // Shift alone sends no command, so the blank pane can only come from the key press itself.
  QTest::keyClick(f.window.centralWidget(), Qt::Key_Shift);
  QTest::qWait(0);
  EXPECT_EQ(f.bars.Pane(1)->text(), "");
}

TEST(CommandBars, AcceleratorsSendTheirCommandOnlyWhileItIsEnabled) {
  Frame f;
  f.bars.InstallAccelerators();
  f.window.show();
  f.window.activateWindow();
  // Shortcuts work only in an active window, so being exposed is not enough here.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window));
  QWidget* sheet = f.window.centralWidget();
  sheet->setFocusPolicy(Qt::StrongFocus);
  sheet->setFocus();

  ASSERT_NE(f.bars.AcceleratorAction(Id::ManualRecalc), nullptr);
  EXPECT_EQ(f.bars.AcceleratorAction(Id::ManualRecalc)->shortcut(), QKeySequence(Qt::Key_F9));
  // F9 belongs to the document and Ctrl+N to the application, so the two keys check both ends of
  // the chain behind the absent view.
  QTest::keyClick(sheet, Qt::Key_F9);
  QTest::keyClick(sheet, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(f.document.executed, (std::vector<unsigned>{Id::ManualRecalc}));
  EXPECT_EQ(f.app.executed, (std::vector<unsigned>{Id::New}));

  // Nothing refreshes the bars between this change and the key, so F9 must be judged by the
  // current state; the count stays at 1 from the first press.
  f.document.autoRecalc = true;  // Manual Recalc is now disabled
  QTest::keyClick(sheet, Qt::Key_F9);
  EXPECT_EQ(f.document.executed.size(), 1u);
}

}  // namespace
