// Tests of the current message and help sinks and of the recording fakes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/core/HelpSink.h"
#include "platform/core/MessageSink.h"
#include "platform/core/RecordingSinks.h"

using namespace platform;

// The message sink is process-wide state. This test walks it through install, use and removal,
// then reads back what the recording fake kept.
TEST(MessageSink, BoxesReachTheInstalledSinkUntilItIsRemoved) {
  RecordingMessageSink sink;
  {
    // The scope installs the sink until the inner block closes. The sink itself is declared
    // outside that block, so its record can still be read afterwards.
    ScopedMessageSink scope(sink);
    // One queued answer serves one box. The first call below gets Cancel, and the next two fall
    // back to the fake's own defaults, Ok and Yes.
    sink.QueueAnswer(MessageAnswer::Cancel);
    MessageBox box;
    box.text = "Reference frequency must be a multiple of the the phase detector frequency";
    box.caption = "Invalid Reference Frequency";
    box.buttons = MessageButtons::OkCancel;
    box.icon = MessageIcon::Warning;
    box.helpId = 0x30000 + 1103;
    EXPECT_EQ(ShowMessageBox(box), MessageAnswer::Cancel);
    EXPECT_EQ(ShowMessageBox("CreateProcess failed."), MessageAnswer::Ok);
    EXPECT_EQ(ShowMessageBox("Save changes?", MessageButtons::YesNoCancel), MessageAnswer::Yes);
  }
  ::testing::internal::CaptureStderr();
  // With the scope gone, the text goes to stderr with a newline added and YesNo is answered No,
  // where the fake would have said Yes.
  EXPECT_EQ(ShowMessageBox("after the scope", MessageButtons::YesNo), MessageAnswer::No);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "after the scope\n");

  // Three boxes were shown inside the scope, so a count of 3 also proves that the one shown after
  // it did not arrive. The assertion stops the test before the indexing below could run past the
  // end.
  ASSERT_EQ(sink.Shown().size(), 3u);
  const MessageBox& first = sink.Shown()[0];
  EXPECT_EQ(first.caption, "Invalid Reference Frequency");
  EXPECT_EQ(first.buttons, MessageButtons::OkCancel);
  EXPECT_EQ(first.icon, MessageIcon::Warning);
  EXPECT_EQ(first.helpId, 0x30000 + 1103);
  // A box shown from text alone carries help id 0.
  EXPECT_EQ(sink.Shown()[1].helpId, 0);
  EXPECT_EQ(sink.Texts()[2], "Save changes?");
}

struct AnswerCase {
  MessageButtons buttons;
  MessageAnswer cautious;  // nobody there to press a button
  MessageAnswer enter;     // the recording fake: the first button
  // GoogleTest finds this friend by argument-dependent lookup and names a failing case by its
  // button value instead of dumping raw bytes.
  friend void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << "buttons " << static_cast<int>(c.buttons);
  }
};

class MessageAnswers : public testing::TestWithParam<AnswerCase> {};

TEST_P(MessageAnswers, UnscriptedBoxesGetTheirDefaultAnswers) {
  const AnswerCase& c = GetParam();
  MessageBox box;
  box.text = "question";
  box.buttons = c.buttons;
  ::testing::internal::CaptureStderr();
  // No sink is installed here, so this is the cautious answer. The stderr capture just keeps the
  // test output quiet, and its text is dropped.
  EXPECT_EQ(ShowMessageBox(box), c.cautious);
  ::testing::internal::GetCapturedStderr();
  RecordingMessageSink sink;
  // The fake is called directly, without being installed and with nothing queued, so its default
  // answer shows.
  EXPECT_EQ(sink.Show(box), c.enter);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Buttons, MessageAnswers, testing::Values(
    AnswerCase{MessageButtons::Ok,               MessageAnswer::Ok,     MessageAnswer::Ok},
    AnswerCase{MessageButtons::OkCancel,         MessageAnswer::Cancel, MessageAnswer::Ok},
    AnswerCase{MessageButtons::YesNo,            MessageAnswer::No,     MessageAnswer::Yes},
    AnswerCase{MessageButtons::YesNoCancel,      MessageAnswer::Cancel, MessageAnswer::Yes},
    AnswerCase{MessageButtons::RetryCancel,      MessageAnswer::Cancel, MessageAnswer::Retry},
    AnswerCase{MessageButtons::AbortRetryIgnore, MessageAnswer::Abort,  MessageAnswer::Abort}));
// clang-format on

TEST(HelpSink, RequestsReachTheInstalledSinkOnly) {
  RecordingHelpSink sink;
  {
    ScopedHelpSink scope(sink);
    CurrentHelpSink().ShowHelp(0x30000 + 1110);
    CurrentHelpSink().ShowHelpKeyword("Library_Update_Errors");
  }
  CurrentHelpSink().ShowHelp(1);  // ignored: no GUI sink installed
  // Comparing the whole list proves that the later request for context 1 was not recorded.
  EXPECT_EQ(sink.Contexts(), std::vector<int>{0x30000 + 1110});
  EXPECT_EQ(sink.Keywords(), std::vector<std::string>{"Library_Update_Errors"});
}
