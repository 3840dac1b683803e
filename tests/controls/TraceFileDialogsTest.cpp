// The trace load and save dialogs driven by clicks: the separator question, browsing, the overwrite question.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "controls/TraceFileDialogs.h"
#include "platform/core/FileChooser.h"
#include "platform/core/RecordingSinks.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// Drives the trace save and load dialogs through their controls, with nobody at the screen. The
// fixture routes messages into a recording sink, and a test queues its reply before the click or
// accept that raises the question. FixedChooser takes the place of the file browser, answering
// with a preset path and keeping the request it was given. The results are read from the choices
// struct handed to the dialog, once accept() has run.
class FixedChooser : public platform::FileChooser {
 public:
  bool Choose(const platform::FileChoice& c, std::string* path) override {
    asked = c;
    *path = answer;
    return true;
  }
  std::string answer;
  platform::FileChoice asked;
};

class TraceDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    folder = std::filesystem::temp_directory_path() / ("ostrel-tracedlg-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }
  // The cast is unchecked, so pass radio buttons only; 3532, for one, is a check box.
  static bool Checked(QWidget* w) { return static_cast<QRadioButton*>(w)->isChecked(); }

  std::filesystem::path folder;
  platform::RecordingMessageSink messages;
  // Declared after messages, which it refers to, so it is destroyed first.
  platform::ScopedMessageSink scoped{messages};
};

TEST_F(TraceDialogs, TabForACsvNameIsQuestionedAndCancelPutsCommaBackAndRenders) {
  TraceSaveChoices choices;
  choices.fileName = "result.csv";
  PlotSaveTraceDialog dialog(choices);
  dialog.show();
  EXPECT_TRUE(guitest::SaveRenders(&dialog, "save-trace-dialog"));
  // The question is raised inside the click below, so its answer has to be waiting already.
  messages.QueueAnswer(platform::MessageAnswer::Cancel);
  Click(dialog.Control(3528));
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Comma Separated is the correct formatting for .csv "
                                                       "files, press cancel to choose .csv formatting"});
  EXPECT_TRUE(Checked(dialog.Control(3527)));
  // OK keeps the tab choice; a name without ".csv" is not questioned.
  Click(dialog.Control(3528));
  // Nothing is queued for this click, so the sink's own reply lets the tab choice stand.
  EXPECT_TRUE(Checked(dialog.Control(3528)));
  dialog.FileName()->setText("result.txt");
  // Comma is chosen first so that the next click is a real change to tab. The count stays at 2,
  // one for each tab click made under the .csv name.
  Click(dialog.Control(3527));
  Click(dialog.Control(3528));
  EXPECT_EQ(messages.Shown().size(), 2u);
}

TEST_F(TraceDialogs, WithoutComponentsTheirBoxIsClearedAndDisabled) {
  TraceSaveChoices choices;
  choices.includeComponents = true;
  choices.hasComponents = false;
  PlotSaveTraceDialog dialog(choices);
  auto* box = static_cast<QCheckBox*>(dialog.Control(3532));
  EXPECT_FALSE(box->isEnabled());
  EXPECT_FALSE(box->isChecked());
  // No such file exists yet, so accept() has nothing to ask and the message list stays empty.
  dialog.FileName()->setText((folder / "new.csv").string().c_str());
  dialog.accept();
  EXPECT_FALSE(choices.includeComponents);
  EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(TraceDialogs, OnlyATypedNameOfAnExistingFileIsAskedAbout) {
  const std::string existing = (folder / "old.csv").string();
  std::ofstream(existing) << "old";
  TraceSaveChoices choices;
  PlotSaveTraceDialog dialog(choices);
  dialog.FileName()->setText(QString::fromStdString(existing));
  messages.QueueAnswer(platform::MessageAnswer::Cancel);
  dialog.accept();
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].text, "\"" + existing + "\" already exists.\nDo you want to replace it?");
  // Rejected is also the result of a dialog that was never closed; the empty fileName below shows
  // that nothing was stored.
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(choices.fileName, "");

  // Chosen through "...", whose save dialog asked already.
  FixedChooser chooser;
  // Given without its extension, so the dialog has to complete "old" to "old.csv".
  chooser.answer = (folder / "old").string();
  std::ofstream(existing) << "old";
  dialog.SetFileChooser(&chooser);
  Click(dialog.Control(3461));
  EXPECT_FALSE(chooser.asked.open);
  EXPECT_EQ(dialog.FileName()->text().toStdString(), existing);  // ".csv" added
  dialog.accept();
  // Still the one question from the first accept(), although the file exists this time too.
  EXPECT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(choices.fileName, existing);
}

TEST_F(TraceDialogs, LoadDialogBrowsesForAnExistingFileAndTakesItsChoicesAndRenders) {
  TraceLoadChoices choices;
  choices.separator = 1;
  choices.firstLine = 2;
  PlotLoadTraceDialog dialog(choices);
  dialog.show();
  EXPECT_TRUE(guitest::SaveRenders(&dialog, "load-trace-dialog"));
  // Control 3081 stands for firstLine 2 and 3080 for firstLine 1, so the click on 3080 below ends
  // as 1.
  EXPECT_TRUE(Checked(dialog.Control(3081)));
  FixedChooser chooser;
  // FixedChooser only hands the path back, so no such file is needed; mustExist is merely
  // recorded.
  chooser.answer = "/data/noise.csv";
  dialog.SetFileChooser(&chooser);
  Click(dialog.Control(3461));
  EXPECT_TRUE(chooser.asked.open);
  EXPECT_TRUE(chooser.asked.mustExist);
  EXPECT_TRUE(Checked(dialog.Control(3527)));  // a .csv file is comma separated
  Click(dialog.Control(3080));
  dialog.accept();
  EXPECT_EQ(choices.fileName, "/data/noise.csv");
  // It started as 1; browsing to a .csv name moved the choice to comma, which is stored as 0.
  EXPECT_EQ(choices.separator, 0);
  EXPECT_EQ(choices.firstLine, 1);
}

}  // namespace
