// Tests of the desktop message boxes: buttons and answers, and the Help button that opens the box's context.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <vector>

#include "platform/core/RecordingSinks.h"
#include "platform/gui/MessageBoxes.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;

// Runs modal message boxes with no person present. A test gives the sink a show hook, and the hook
// queues a zero-delay timer on the box it is handed. The timer fires once Show is running its
// event loop, presses a button or dismisses the box, and so lets Show return. The hook must be set
// before Show is called, and what it notes in the test's locals is checked only afterwards. Help
// buttons are looked up by role, with null meaning that the box has none.
QAbstractButton* ButtonWithRole(QMessageBox& box, QMessageBox::ButtonRole role) {
  for (QAbstractButton* b : box.buttons())
    if (box.buttonRole(b) == role) return b;
  return nullptr;
}

TEST(DesktopMessageSink, HelpOpensTheContextAndLeavesTheBoxOpenAndRenders) {
  platform::RecordingHelpSink help;
  // Declared after the recorder it refers to, so it is destroyed first.
  platform::ScopedHelpSink scopedHelp(help);
  platform::gui::DesktopMessageSink sink;
  bool stillOpen = false;
  bool rendered = false;
  sink.SetShowHook([&](QMessageBox& box) {
    // The pointer is captured by value because the hook's reference parameter is gone when the
    // timer fires. The other captures are locals of the test, which is still waiting in Show. With
    // the box as context, the timer dies with it.
    QTimer::singleShot(0, &box, [&, b = &box] {
      rendered = guitest::SaveRenders(b, "message-box-help");
      QAbstractButton* helpButton = ButtonWithRole(*b, QMessageBox::HelpRole);
      ASSERT_NE(helpButton, nullptr);
      EXPECT_EQ(helpButton->text(), "&Help");
      helpButton->click();
      // Has to be read before the click on Ok, which closes the box and would make this false in
      // every case.
      stillOpen = b->isVisible();
      b->button(QMessageBox::Ok)->click();
    });
  });
  platform::MessageBox box;
  box.text = "The loop filter cannot be realised.";
  box.helpId = 0x30000 + 612;
  EXPECT_EQ(sink.Show(box), MessageAnswer::Ok);
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(rendered);
  EXPECT_EQ(help.Contexts(), (std::vector<int>{0x30000 + 612}));
}

struct AnswerCase {
  const char* name;
  MessageButtons buttons;
  // Also picks how the box is ended, by a click on this button or by reject().
  QMessageBox::StandardButton press;  // NoButton: close the box
  MessageAnswer answer;
  int buttonCount;
};

class BoxAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(BoxAnswer, TheButtonPressedIsTheAnswer) {
  const AnswerCase& c = GetParam();
  platform::gui::DesktopMessageSink sink;
  int count = 0;
  // Starts at the failing value, as count does, so a hook that never ran cannot pass for a box
  // without Help.
  bool hasHelp = true;
  sink.SetShowHook([&](QMessageBox& box) {
    count = static_cast<int>(box.buttons().size());
    hasHelp = ButtonWithRole(box, QMessageBox::HelpRole) != nullptr;
    QTimer::singleShot(0, &box, [&c, b = &box] {
      if (c.press == QMessageBox::NoButton)
        b->reject();
      else
        b->button(c.press)->click();
    });
  });
  platform::MessageBox box;
  box.text = "Save changes?";
  box.buttons = c.buttons;
  EXPECT_EQ(sink.Show(box), c.answer);
  EXPECT_EQ(count, c.buttonCount);
  EXPECT_FALSE(hasHelp);  // a literal text carries no Help
}

// A box without a caption of its own is titled with the running program's name, as its windows are; a
// caption the box names is kept.
TEST(DesktopMessageSink, ABoxWithoutACaptionCarriesTheProgramsName) {
  // The application name is shared by the whole process, so it is saved here and put back before
  // the result is checked.
  const QString savedName = QCoreApplication::applicationName();
  QCoreApplication::setApplicationName(QStringLiteral("Corvelle"));
  platform::gui::DesktopMessageSink sink;
  std::vector<QString> titles;
  sink.SetShowHook([&](QMessageBox& box) {
    titles.push_back(box.windowTitle());
    QTimer::singleShot(0, &box, [b = &box] { b->button(QMessageBox::Ok)->click(); });
  });
  platform::MessageBox plain;
  plain.text = "The design has no chip.";
  sink.Show(plain);
  // A copy, so the two boxes differ in nothing but the caption.
  platform::MessageBox named = plain;
  named.caption = "Configuration Error";
  sink.Show(named);
  QCoreApplication::setApplicationName(savedName);
  EXPECT_EQ(titles,
            (std::vector<QString>{QStringLiteral("Corvelle"), QStringLiteral("Configuration Error")}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Buttons, BoxAnswer, ::testing::Values(
    AnswerCase{"Ok",          MessageButtons::Ok,          QMessageBox::Ok,       MessageAnswer::Ok,     1},
    AnswerCase{"No",          MessageButtons::YesNoCancel, QMessageBox::No,       MessageAnswer::No,     3},
    AnswerCase{"Yes",         MessageButtons::YesNo,       QMessageBox::Yes,      MessageAnswer::Yes,    2},
    AnswerCase{"Retry",       MessageButtons::RetryCancel, QMessageBox::Retry,    MessageAnswer::Retry,  2},
    AnswerCase{"ClosedIsCancel", MessageButtons::OkCancel, QMessageBox::NoButton, MessageAnswer::Cancel, 2}
), [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
