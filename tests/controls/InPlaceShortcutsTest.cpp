// The edit box and the drop-down as in-place editors in a window whose accelerators use the same keys:
// Return, Escape, Delete, F2 and Ctrl keys reach the editor and send no command.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMainWindow>
#include <QTest>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "controls/ELDblEdit.h"
#include "controls/ELModelEdit.h"
#include "dataflow/ELDouble.h"
#include "dataflow/ELModel.h"
#include "platform/gui/CommandBars.h"
#include "tests/dataflow/TextViewFakes.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

using namespace platform;

class Commands : public CommandTarget {
 public:
  int OnCommand(unsigned id, int code, CommandState*, void*) override {
    if (id < 1 || id > 9) return 0;
    if (code == CommandCode::Execute) executed.push_back(id);
    return 1;
  }
  std::vector<unsigned> executed;
};

// Counts the key presses a widget is given.
class KeyCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Control && key != Qt::Key_Shift) keys.push_back(key);
    return false;
  }
  std::vector<int> keys;
};

struct KeyCase {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  KeyChord chord;
};

class InPlaceEditor : public ::testing::TestWithParam<KeyCase> {
 protected:
  void SetUp() override {
    const KeyCase& c = GetParam();
    table.AddAccelerator(c.chord, 1);
    table.AddAccelerator({120, KeyMod::None}, 2);  // F9, which no editor keeps
    value.Init("Fref", &owner, 1, "Hz", 10e6,
               ELDoubleFlags::Editable | ELDoubleFlags::EngMultipliers | ELDoubleFlags::PrefixInUnits, 0);
    const std::vector<std::string> amps = {"OPA-1 low noise", "OPA-2 rail to rail"};
    model.Init("Loop Amp", &owner, 2, &amps,
               ELModelFlags::TextList | ELModelFlags::WithIdeal | ELModelFlags::Editable, 0);

    auto* sheet = new QWidget(&window);
    auto* layout = new QVBoxLayout(sheet);
    edit = new ELDblEdit(sheet);
    combo = new ELModelEdit(sheet);
    layout->addWidget(edit);
    layout->addWidget(combo);
    sheet->setFocusPolicy(Qt::StrongFocus);
    window.setCentralWidget(sheet);
    value.AttachView(edit);
    model.AttachView(combo);
    bars.InstallAccelerators();
    edit->installEventFilter(&editKeys);
    combo->installEventFilter(&comboKeys);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  void Press(QWidget* w) { QTest::keyClick(w, GetParam().key, GetParam().modifiers); }

  RecordingOwner owner;
  ELDouble value;
  ELModel model;
  QMainWindow window;
  CommandTable table;
  Commands commands;
  gui::CommandBars bars{window, table, commands};
  ELDblEdit* edit = nullptr;
  ELModelEdit* combo = nullptr;
  KeyCounter editKeys, comboKeys;
};

TEST_P(InPlaceEditor, TheKeyReachesTheEditorAndNoAccelerator) {
  const Qt::Key key = GetParam().key;
  // Outside an editor the accelerator is live.
  window.centralWidget()->setFocus();
  Press(window.centralWidget());
  EXPECT_EQ(commands.executed, (std::vector<unsigned>{1}));

  edit->setFocus();
  ASSERT_TRUE(edit->hasFocus());
  Press(edit);
  EXPECT_EQ(editKeys.keys, (std::vector<int>{key}));
  combo->setFocus();
  ASSERT_TRUE(combo->hasFocus());
  Press(combo);
  EXPECT_EQ(comboKeys.keys, (std::vector<int>{key}));
  EXPECT_EQ(commands.executed.size(), 1u);

  // A key the editors do not keep still goes to its accelerator from inside them.
  QTest::keyClick(combo, Qt::Key_F9);
  EXPECT_EQ(commands.executed, (std::vector<unsigned>{1, 2}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, InPlaceEditor, ::testing::Values(
    KeyCase{"Return", Qt::Key_Return, Qt::NoModifier, {13, KeyMod::None}},
    KeyCase{"Escape", Qt::Key_Escape, Qt::NoModifier, {27, KeyMod::None}},
    KeyCase{"Delete", Qt::Key_Delete, Qt::NoModifier, {46, KeyMod::None}},
    KeyCase{"F2", Qt::Key_F2, Qt::NoModifier, {113, KeyMod::None}},
    KeyCase{"CtrlN", Qt::Key_N, Qt::ControlModifier, {'N', KeyMod::Ctrl}},
    KeyCase{"CtrlRight", Qt::Key_Right, Qt::ControlModifier, {39, KeyMod::Ctrl}}
), [](const auto& info) { return std::string(info.param.name); });
// clang-format on

class InPlaceEditKeys : public InPlaceEditor {};

// What the keys do in the edit box while the window has them as accelerators.
TEST_P(InPlaceEditKeys, ReturnCommitsF2RestoresAndEscapeIsSeen) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, "5M");
  EXPECT_EQ(edit->text(), "5MHz");
  QTest::keyClick(edit, Qt::Key_F2);
  EXPECT_EQ(edit->text(), "10.0MHz");  // the committed text is back
  edit->selectAll();
  QTest::keyClicks(edit, "5M");
  QTest::keyClick(edit, Qt::Key_Return);
  double v = 0;
  value.GetValue(&v);
  EXPECT_EQ(v, 5e6);
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_TRUE(edit->EscapePressed());
  EXPECT_TRUE(commands.executed.empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, InPlaceEditKeys, ::testing::Values(
    KeyCase{"Return", Qt::Key_Return, Qt::NoModifier, {13, KeyMod::None}},
    KeyCase{"Escape", Qt::Key_Escape, Qt::NoModifier, {27, KeyMod::None}},
    KeyCase{"F2", Qt::Key_F2, Qt::NoModifier, {113, KeyMod::None}}
), [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
