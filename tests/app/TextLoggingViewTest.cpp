// The message window: what the recalculation manager writes, help per line, the pane in a splitter, the
// properties, and its renders.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include "app/CYADesktopWorkbookDoc.h"
#include "app/MessageWindowProperties.h"
#include "app/TextLoggingView.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/RecalcMessageTexts.h"
#include "dataflow/YARecalcManager.h"
#include "platform/core/RecordingSinks.h"
#include "tests/app/AppTestSupport.h"

namespace {

// Checks the message window from the written line to the height of its pane. Text arrives through
// WriteLine, WriteHelpMessage, the log stream or a workbook's recalculation manager; the view
// keeps help ids by line, and AutoShow turns the number of screen lines into a splitter height.
// Pane supplies the splitter, Sinks catches message boxes and help calls, and PressOk works the
// modal properties dialog from inside its own event loop. Most layout checks are in units of the
// font's line spacing, so they do not depend on the font installed.
constexpr int kWarning = 1610;  // "Warning 610: Cannot set Fastlock Icp to 4x normal Icp"
constexpr int kChipError = 1400;

// Registers both sinks for as long as the object lives. The destructor sets them to null and not
// to the earlier ones, so two of these must not be nested.
struct Sinks {
  platform::RecordingMessageSink boxes;
  platform::RecordingHelpSink help;
  Sinks() {
    platform::SetMessageSink(&boxes);
    platform::SetHelpSink(&help);
  }
  ~Sinks() {
    platform::SetMessageSink(nullptr);
    platform::SetHelpSink(nullptr);
  }
};

// A frame's two rows: the worksheets above, the message window below.
struct Pane {
  QSplitter splitter{Qt::Vertical};
  // Raw pointers are enough here: addWidget makes the splitter the parent, and it deletes both
  // widgets.
  QWidget* sheets = new QWidget;
  TextLoggingView* log = new TextLoggingView;
  explicit Pane(int height = 600) {
    splitter.addWidget(sheets);
    splitter.addWidget(log);
    splitter.resize(500, height);
    // The pane starts with height 0, so any later height comes from the view itself or from a
    // command.
    splitter.setSizes({height, 0});
    splitter.show();
    // Row 1 is the log's index in the splitter, so this has to match the order of the addWidget
    // calls.
    log->SetSplitterRow(&splitter, 1);
  }
  int Height() const { return splitter.sizes()[1]; }
};

// Lines count from 0, and a line here is a text block, not a wrapped screen line.
QString Line(const TextLoggingView& log, int n) { return log.document()->findBlockByNumber(n).text(); }

TEST(TextLoggingView, RemembersTheHelpOfTheFirstFiftyMessagesOnTheirLastLines) {
  TextLoggingView log;
  log.WriteLine("Recalculating");
  log.WriteHelpMessage("\t", kChipError, "two\nlines");
  EXPECT_EQ(Line(log, 1), QString("\t") + RecalcMessageText(kChipError) + "two");
  EXPECT_EQ(Line(log, 2), "lines");
  // The help belongs to the line that ends the message.
  EXPECT_EQ(log.HelpIdOfLine(1), 0);
  // The help id is the message number plus 0x30000: 1400 + 196608 = 198008.
  EXPECT_EQ(log.HelpIdOfLine(2), kChipError + 0x30000);
  for (int i = 0; i < 49; ++i) log.WriteHelpMessage("\t", kWarning, nullptr);
  EXPECT_EQ(log.HelpEntryCount(), 50);
  EXPECT_EQ(log.HelpIdOfLine(51), kWarning + 0x30000);
  log.WriteHelpMessage("\t", kChipError, " the 51st");
  EXPECT_EQ(Line(log, 52), QString("\t") + RecalcMessageText(kChipError) + " the 51st");
  EXPECT_EQ(log.HelpIdOfLine(52), 0);
  EXPECT_EQ(log.HelpEntryCount(), 50);
  // This takes the bare message number, without the 0x30000 that HelpIdOfLine adds.
  EXPECT_TRUE(log.IsHelpIdLogged(kWarning));
  EXPECT_EQ(log.LineCount(), 54);  // and the empty line after the last line break

  log.Clear();
  EXPECT_TRUE(log.IsEmpty());
  EXPECT_FALSE(log.IsHelpIdLogged(kWarning));
  EXPECT_EQ(log.HelpIdOfLine(2), 0);
}

TEST(TextLoggingView, IsEmptyWithNoTextOrOneLineShorterThanTwoCharacters) {
  struct Case {
    const char* text;
    bool empty;
  };
  // A lone line feed is shorter than "xy" but makes two lines, so the log no longer counts as
  // empty.
  for (const Case& c : {Case{"", true}, Case{"x", true}, Case{"xy", false}, Case{"\n", false}}) {
    TextLoggingView log;
    log.LogStream() << c.text << std::flush;
    EXPECT_EQ(log.IsEmpty(), c.empty) << '"' << c.text << '"';
  }
}

TEST(TextLoggingView, ShowsTheEnginesTextInTheProgramsCodePage) {
  TextLoggingView log;
  // The single bytes 0xB5 and 0x80 must come out as the micro sign and the euro sign, as in
  // Windows-1252. The "s" is no hex digit, so it ends the escape before it.
  log.WriteLine("settles in 5 \xB5s, costs 3 \x80");
  EXPECT_EQ(Line(log, 0), QString::fromUtf8("settles in 5 \u00B5s, costs 3 \u20AC"));
}

TEST(TextLoggingView, AttachedToItsWorkbookItTakesTheManagersWarningsOnce) {
  CYAWorkbookDoc workbook;
  Pane pane;
  pane.log->OnInitialUpdate(workbook);
  YARecalcManager& manager = *workbook.GetRecalcManager();
  manager.AddWarning(kWarning, nullptr, 1);
  manager.AddWarning(kWarning, nullptr, 1);
  manager.AddWarning(kChipError, "again", 0);
  // The repeated warning is written once: one warning, one error and the empty last line make
  // three.
  EXPECT_EQ(pane.log->LineCount(), 3);
  EXPECT_EQ(Line(*pane.log, 0), QString("\t") + RecalcMessageText(kWarning));
  EXPECT_GT(pane.Height(), 0);  // shown by itself
}

TEST(TextLoggingView, GrowsByLinesUpToAThirdOfTheFrameAndCollapsesWhenTheLogEmpties) {
  Pane pane(600);
  TextLoggingView& log = *pane.log;
  for (int i = 0; i < 3; ++i) {
    log.WriteHelpMessage("\t", kWarning, nullptr);
    log.AutoShow();
  }
  const int line = log.LineHeight();
  ASSERT_GT(line, 0);
  // Measured against the font's line spacing, so the heights below hold for whatever font is in
  // use.
  EXPECT_EQ(line, QFontMetrics(log.LogFont()).lineSpacing());
  EXPECT_EQ(pane.Height(), line * 5);  // three messages, the empty line and one more
  for (int i = 0; i < 40; ++i) {
    log.WriteHelpMessage("\t", kWarning, nullptr);
    log.AutoShow();
  }
  // By now there are 43 messages, and with the empty line and the spare one they would ask for 45
  // lines. The pane stops at a third of the splitter's inner height, rounded down.
  EXPECT_EQ(pane.Height(), pane.splitter.contentsRect().height() / 3);
  log.Clear();
  log.AutoShow();
  EXPECT_EQ(pane.Height(), 0);
  // The worksheets get back the whole height except the splitter's handle.
  EXPECT_EQ(pane.splitter.sizes()[0], 600 - pane.splitter.handleWidth());
}

// In a narrow frame a long message takes several screen lines: the line height is still one line, and the
// pane fits every screen line plus one.
TEST(TextLoggingView, AMessageThatWrapsCountsItsScreenLinesAndNotAsOneTallLine) {
  Pane pane(900);
  // A width of 160 pixels is meant to make the warning wrap; the assertion on lineCount below
  // stops the test if it does not.
  pane.splitter.resize(160, 900);
  TextLoggingView& log = *pane.log;
  log.WriteHelpMessage("\t", kWarning, nullptr);
  log.WriteLine("short");
  ASSERT_GT(log.document()->firstBlock().layout()->lineCount(), 1);
  const int spacing = QFontMetrics(log.LogFont()).lineSpacing();
  EXPECT_EQ(log.LineHeight(), spacing);
  log.AutoShow();
  int screenLines = 0;
  // Adds up the wrapped lines of every block, including the empty last one, to get the height
  // independently of the view.
  for (QTextBlock b = log.document()->firstBlock(); b.isValid(); b = b.next())
    screenLines += b.layout()->lineCount();
  EXPECT_EQ(pane.Height(), spacing * (screenLines + 1));
}

// Show and Hide of the workbook's Message Window menu.
void ShowPane(TextLoggingView& log) {
  // Auto show goes off first, the same state the workbook's Show command leaves behind in the next
  // test.
  log.SetAutoShow(0);
  log.Grow();
}

TEST(TextLoggingView, TheWorkbooksShowOpensTenLinesAndHideClosesAndSwitchesAutoShowOn) {
  CYADesktopWorkbookDoc workbook;
  Pane pane(900);
  TextLoggingView& log = *pane.log;
  // This ties the log to the workbook; the commands below are sent to the workbook and still move
  // this pane.
  log.OnInitialUpdate(workbook);
  EXPECT_TRUE(platform::ExecuteCommand(&workbook, CYADesktopWorkbookDoc::kCommandMessageShow));
  EXPECT_EQ(log.GetAutoShow(), 0);
  // The log has no text here, so the ten lines come from the setting, whose default is 10, and not
  // from the content.
  EXPECT_EQ(pane.Height(), log.LineHeight() * 10);
  EXPECT_EQ(platform::QueryCommandState(&workbook, CYADesktopWorkbookDoc::kCommandMessageAutoShow).GetCheck(),
            0);
  EXPECT_TRUE(platform::ExecuteCommand(&workbook, CYADesktopWorkbookDoc::kCommandMessageHide));
  EXPECT_EQ(pane.Height(), 0);
  // Hiding does more than close the pane: it also turns auto show back on, which the Show command
  // had turned off.
  EXPECT_EQ(log.GetAutoShow(), 1);
}

TEST(TextLoggingView, MessageHelpIsOfferedOnlyOnALineThatHasHelpAndF1FallsBackToTheWindowsTopic) {
  Sinks sinks;
  Pane pane;
  TextLoggingView& log = *pane.log;
  log.WriteLine("no help here");
  log.WriteHelpMessage("\t", kWarning, nullptr);
  // The pane must be open before cursorRect is used, as the test clicks at positions inside the
  // visible text.
  ShowPane(log);
  platform::RecordingMenuHost menus;
  // The recording host answers each menu with this command, as if the user had picked it.
  menus.choice = TextLoggingView::kCommandMessageHelp;
  log.OpenContextMenu(log.cursorRect(QTextCursor(log.document()->findBlockByNumber(1))).center(), &menus);
  ASSERT_EQ(menus.Menus().size(), 1u);
  EXPECT_EQ(menus.Menus()[0].menu.Ids(),
            (std::vector<unsigned>{TextLoggingView::kCommandMessageHelp, TextLoggingView::kCommandHide,
                                   TextLoggingView::kCommandProperties}));
  EXPECT_TRUE(menus.Menus()[0].states[0].IsEnabled());
  EXPECT_EQ(sinks.help.Contexts(), (std::vector<int>{kWarning + 0x30000}));

  log.OpenContextMenu(log.cursorRect(QTextCursor(log.document()->firstBlock())).center(), &menus);
  EXPECT_FALSE(menus.Menus()[1].states[0].IsEnabled());
  EXPECT_EQ(sinks.help.Contexts().size(), 1u);

  // F1 asks for the caret's line: the message's, then a line without help.
  QTextCursor caret(log.document()->findBlockByNumber(1));
  // F1 goes by the caret and the context menu by the mouse position, so the caret is moved here
  // explicitly.
  log.setTextCursor(caret);
  log.setFocus();
  QTest::keyClick(&log, Qt::Key_F1);
  log.setTextCursor(QTextCursor(log.document()->firstBlock()));
  QTest::keyClick(&log, Qt::Key_F1);
  EXPECT_EQ(sinks.help.Contexts(), (std::vector<int>{kWarning + 0x30000, kWarning + 0x30000, 20001}));
  // HelpIdAt already contains the fallback to 20001, whereas HelpIdOfLine returns 0 for a line
  // without help.
  EXPECT_EQ(log.HelpIdAt(log.cursorRect(QTextCursor(log.document()->firstBlock())).center()), 20001);

  menus.choice = TextLoggingView::kCommandHide;
  log.OpenContextMenu(QPoint(1, 1), &menus);
  EXPECT_EQ(pane.Height(), 0);
}

// Presses OK on the properties dialog once it runs, after `edit`.
std::function<void(QDialog&)> PressOk(std::function<void(MessageWindowProperties&)> edit) {
  return [edit](QDialog& d) {
    // A timer of 0 ms fires once the dialog's event loop runs. edit is captured by value because
    // the outer function has returned by then, and d as context drops the call if the dialog is
    // gone.
    QTimer::singleShot(0, &d, [&d, edit] {
      auto& dialog = static_cast<MessageWindowProperties&>(d);
      edit(dialog);
      dialog.accept();
      if (dialog.isVisible()) dialog.reject();  // refused: leave as the user would after the message
    });
  };
}

TEST(TextLoggingView, PropertiesRefuseOutOfRangeFieldsAndStoreWhatOkAccepts) {
  Sinks sinks;
  struct Case {
    const char* lines;
    const char* seconds;
    const char* message;
  };
  // Lines must be a whole number from 1 to 20, so "2.5" fails too. Seconds may have a fraction but
  // must be above 0 and at most 20, so "20.5" fails and so does a word.
  for (const Case& c : {Case{"21", "2", "Number of lines to display must be > 0 and <= 20"},
                        Case{"0", "2", "Number of lines to display must be > 0 and <= 20"},
                        Case{"2.5", "2", "Number of lines to display must be > 0 and <= 20"},
                        Case{"5", "0", "Timeout must be > 0 and <= 20 seconds"},
                        Case{"5", "20.5", "Timeout must be > 0 and <= 20 seconds"},
                        Case{"5", "two", "Timeout must be > 0 and <= 20 seconds"}}) {
    sinks.boxes.Clear();
    TextLoggingView log;
    log.RunProperties(PressOk([&](MessageWindowProperties& d) {
      d.LinesField()->setText(c.lines);
      d.SecondsField()->setText(c.seconds);
    }));
    EXPECT_EQ(sinks.boxes.Texts(), (std::vector<std::string>{c.message})) << c.lines << " " << c.seconds;
    // A refused OK stores nothing: both defaults, 10 lines and 2000 ms, are still there after the
    // dialog closes.
    EXPECT_EQ(log.Settings().lines, 10);
    EXPECT_EQ(log.Settings().showForMs, 2000);
  }

  TextLoggingView log;
  log.RunProperties(PressOk([](MessageWindowProperties& d) {
    EXPECT_EQ(d.SecondsField()->text(), "2");
    EXPECT_EQ(d.LinesField()->text(), "10");
    d.LinesField()->setText("20");
    d.SecondsField()->setText("2.5");
  }));
  EXPECT_EQ(log.Settings().lines, 20);
  // The dialog works in seconds and the settings in milliseconds: "2.5" is stored as 2500, and
  // 2000 was shown as "2".
  EXPECT_EQ(log.Settings().showForMs, 2500);
}

TEST(TextLoggingView, TheNumbersAreEditableOnlyWithAutoShowAndSwitchingItOnCollapsesThePane) {
  Pane pane;
  TextLoggingView& log = *pane.log;
  // Opening the pane this way turns auto show off, which is why the dialog starts with its number
  // fields disabled.
  ShowPane(log);
  ASSERT_GT(pane.Height(), 0);
  log.RunProperties(PressOk([](MessageWindowProperties& d) {
    EXPECT_FALSE(d.AutoShowBox()->isChecked());
    EXPECT_FALSE(d.LinesField()->isEnabled());
    d.AutoShowBox()->click();
    EXPECT_TRUE(d.LinesField()->isEnabled());
    EXPECT_TRUE(d.SecondsField()->isEnabled());
  }));
  EXPECT_EQ(log.GetAutoShow(), 1);
  // The log is empty, so once auto show is on again nothing holds the pane open.
  EXPECT_EQ(pane.Height(), 0);
}

TEST(TextLoggingView, AFontChosenCountsOnlyWithOk) {
  TextLoggingView log;
  const QFont before = log.LogFont();
  QFont big = before;
  big.setPixelSize(30);
  // Builds the callback for either ending. ok is copied because it is a parameter of a call that
  // is over when the timer fires; the font is a local of the test and outlives the dialog.
  const auto choose = [&](bool ok) {
    return [&, ok](QDialog& d) {
      QTimer::singleShot(0, &d, [&d, &big, ok] {
        auto& dialog = static_cast<MessageWindowProperties&>(d);
        dialog.SetFontChooser([&big](QFont& f) {
          f = big;
          return true;
        });
        dialog.FontButton()->click();
        ok ? dialog.accept() : dialog.reject();
      });
    };
  };
  log.RunProperties(choose(false));
  // The font was chosen in the dialog, but leaving by reject must not pass it on to the log.
  EXPECT_EQ(log.LogFont(), before);
  log.RunProperties(choose(true));
  EXPECT_EQ(log.LogFont().pixelSize(), 30);
  EXPECT_EQ(log.LineHeight(), QFontMetrics(log.LogFont()).lineSpacing());
}

TEST(TextLoggingView, MessagesAndPropertiesRender) {
  Pane pane(400);
  TextLoggingView& log = *pane.log;
  log.WriteLine("Recalculating ...");
  log.WriteHelpMessage("\t", kWarning, nullptr);
  log.WriteHelpMessage("\t", kChipError, "Fpfd above the chip's limit");
  log.WriteLine("\t\t2 warnings,  processing complete ");
  // Without this the pane would still have height 0 and the picture would show no messages.
  log.AutoShow();
  EXPECT_TRUE(guitest::SaveRenders(&pane.splitter, "message-window"));
  MessageWindowProperties dialog(log.Settings(), log.LogFont());
  EXPECT_TRUE(guitest::SaveRenders(&dialog, "message-window-properties"));
}

}  // namespace
