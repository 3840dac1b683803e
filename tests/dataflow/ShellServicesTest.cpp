// Tests of the shell side of a headless workbook: message texts, the message window, help, folders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataflow/RecalcMessageTexts.h"
#include "dataflow/YARecordingShell.h"
#include "dataflow/YATextMessageLog.h"
#include "platform/core/RecordingSinks.h"

namespace {

struct TextCase {
  int id;
  const char* text;  // null: no text
};

class MessageText : public ::testing::TestWithParam<TextCase> {};

TEST_P(MessageText, IsTheStringTableEntry) {
  const TextCase& c = GetParam();
  const char* text = RecalcMessageText(c.id);
  if (!c.text)
    EXPECT_EQ(text, nullptr);
  else
    EXPECT_STREQ(text, c.text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ids, MessageText, ::testing::Values(
    TextCase{1200, "Error 200: System Specifications - "},
    TextCase{1406, "Warning 406: CSR problem -  "},
    TextCase{1504, "Error 504: Reference -"},
    TextCase{2000, "Error 1000: Time Domain -  "},
    TextCase{1607, "Error 602: Out of Memory - "},
    TextCase{2001, "Error 1001: Time Domain - Loop cannot lock at start frequency."},
    TextCase{1, nullptr}));
// clang-format on

TEST(TextMessageLog, RemembersAtMostFiftyMessagesUntilCleared) {
  YATextMessageLog log;
  log.WriteLine("raw");
  for (int i = 0; i < 51; ++i) log.WriteHelpMessage("\t", 1500 + i, "x");
  EXPECT_EQ(log.Lines().size(), 52u);
  EXPECT_EQ(log.Lines()[1], "\tError 500: VCO - x");
  EXPECT_EQ(log.HelpContextOfLine(0), 0);
  EXPECT_EQ(log.HelpContextOfLine(1), 1500 + 0x30000);
  EXPECT_TRUE(log.HasMessage(1549));
  EXPECT_FALSE(log.HasMessage(1550));  // the fifty-first gets no entry
  log.Clear();
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(log.HasMessage(1500));
}

TEST(ShellServices, HelpBoxesAndFoldersGoWhereTheApplicationSays) {
  YARecordingShell shell;
  shell.SetAppPath(10, "/opt/ostrel/rsr/");
  platform::RecordingHelpSink help;
  platform::RecordingMessageSink boxes;
  {
    YAScopedShell scopedShell(&shell);
    platform::ScopedHelpSink scopedHelp(help);
    platform::ScopedMessageSink scopedBoxes(boxes);
    YAHelpContext context;
    EXPECT_FALSE(context.ShowHelp(false));  // no id set, not forced: nothing
    EXPECT_FALSE(context.ShowHelpIfSet());
    EXPECT_TRUE(context.ShowHelp(true));  // no id set, forced: the contents
    context.SetHelpId(0x30000 + 288);
    EXPECT_TRUE(context.ShowHelp(true));
    EXPECT_TRUE(context.ShowHelpIfSet());
    context.SetHelpId(0);  // still set, but to no topic
    EXPECT_FALSE(context.ShowHelp(true));
    EXPECT_FALSE(context.ShowHelpIfSet());
    ShowHelpKeyword("Library_Update_Errors");
    ShowMessageWithHelp(1500, "Tuning range too small");
    EXPECT_EQ(GetAppPath(10), "/opt/ostrel/rsr/");
    EXPECT_EQ(GetAppPath(11), "");
  }
  EXPECT_EQ(help.Contexts(), (std::vector<int>{0, 0x30000 + 288, 0x30000 + 288}));
  EXPECT_EQ(help.Keywords(), (std::vector<std::string>{"Library_Update_Errors"}));
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, "Error 500: VCO - Tuning range too small");
  EXPECT_EQ(boxes.Shown()[0].helpId, 1500 + 0x30000);
  EXPECT_EQ(GetAppPath(10), "");  // the headless shell again
}

// A missing symbol is told and the program goes on: ending the process would lose every open design.
TEST(ShellServices, ShowErrorAndAbortShowsTheFatalErrorAndReturns) {
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scopedBoxes(boxes);
  ShowErrorAndAbort(kMissingSchematicLibId);
  ShowErrorAndAbort(kMissingChipSchematicLibId);
  ASSERT_EQ(boxes.Shown().size(), 2u);
  EXPECT_EQ(boxes.Shown()[0].text, "Fatal error: Corrupted or missing schdat.lib");
  EXPECT_EQ(boxes.Shown()[1].text, "Fatal error: Corrupted or missing schchipdat.lib");
  EXPECT_EQ(boxes.Shown()[0].helpId, 1112 + 0x30000);
  EXPECT_EQ(boxes.Shown()[1].helpId, 1112 + 0x30000);
}

}  // namespace
