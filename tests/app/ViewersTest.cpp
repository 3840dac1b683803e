// The library error window and its Edit File, the read-only file viewer, the text and number dialogs, the
// about box and the bare main window, with their renders.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <fstream>

#include "app/AboutDialog.h"
#include "app/AppFolders.h"
#include "app/AppLibraryHost.h"
#include "app/CYAApp.h"
#include "app/DialogEditText.h"
#include "app/LibraryFileErrorWindow.h"
#include "app/StartupHooks.h"
#include "app/TextFileViewer.h"
#include "library/LibraryFileErrorDlg.h"
#include "platform/core/RecordingSinks.h"
#include "tests/app/AppTestSupport.h"

namespace {

std::string WriteLibrary(const apptest::IsolatedFolders& dirs) {
  const std::string path = dirs.Path("VCO/Broken.lib");
  std::filesystem::create_directories(dirs.Path("VCO"));
  std::ofstream out(path);
  for (int i = 1; i <= 60; ++i) out << "line " << i << (i == 42 ? " Kvco = 12,,5" : "") << "\n";
  return path;
}

TEST(LibraryFileError, EditFileOpensTheViewerAtTheLineAndOkOpensNothingAndRenders) {
  apptest::IsolatedFolders dirs;
  const std::string path = WriteLibrary(dirs);
  AppFolders folders;
  AppLibraryHost host(folders);
  SetLibraryHost(&host);
  std::vector<std::string> shown;
  bool rendered = false;
  host.SetDialogHook([&](QWidget& w) {
    // The hook gets the window before it runs, so the clicks wait in a 0 ms timer until its event
    // loop is active.
    QTimer::singleShot(0, &w, [&, wp = &w] {
      if (auto* error = dynamic_cast<LibraryFileErrorWindow*>(wp)) {
        // Recorded before the button is chosen: the size is 1 only for the first window, which
        // gets Edit File; the later one gets OK.
        shown.push_back("error");
        if (!rendered) rendered = guitest::SaveRenders(error, "library-file-error");
        (shown.size() == 1 ? error->EditButton() : error->OkButton())->click();
      } else if (auto* viewer = dynamic_cast<TextFileViewer*>(wp)) {
        shown.push_back("viewer at " + std::to_string(viewer->CurrentLine()));
        EXPECT_TRUE(viewer->Text()->isReadOnly());
        EXPECT_EQ(viewer->Text()->textCursor().selectedText(), "line 42 Kvco = 12,,5");
        EXPECT_TRUE(guitest::SaveRenders(viewer, "text-file-viewer"));
        // The viewer has to be closed here, or OpenTextEditorAtLine would not return to the test.
        viewer->reject();
      }
    });
  });
  LibraryFileErrorDlg dialog;
  dialog.fileName = path;
  dialog.errorText = "Number expected at line 42";
  // DoModal only reports the choice; opening the file is left to the caller, which the next
  // statement plays.
  ASSERT_EQ(dialog.DoModal(), LibraryFileErrorDlg::kEditFile);
  GetLibraryHost().OpenTextEditorAtLine(path, 41);  // what the library code does on Edit File
  EXPECT_EQ(dialog.DoModal(), LibraryFileErrorDlg::kOk);
  EXPECT_EQ(shown, (std::vector<std::string>{"error", "viewer at 41", "error"}));
  EXPECT_TRUE(rendered);
  // host is a local object, so it must be unregistered before it goes out of scope.
  SetLibraryHost(nullptr);
}

TEST(TextFileViewer, ALineBeyondTheEndShowsTheLastAndAMissingFileSaysWhy) {
  apptest::IsolatedFolders dirs;
  const std::string path = WriteLibrary(dirs);
  TextFileViewer viewer;
  ASSERT_TRUE(viewer.Open(path, 500));
  EXPECT_EQ(viewer.CurrentLine(), 60);  // the empty line after the last line feed
  ASSERT_TRUE(viewer.Open(path, 0));
  EXPECT_EQ(viewer.Text()->textCursor().selectedText(), "line 1");
  EXPECT_FALSE(viewer.Open(dirs.Path("none.lib"), 3));
  // The failed open also clears the text of the file opened before, and the label names the
  // missing file.
  EXPECT_TRUE(viewer.Text()->toPlainText().isEmpty());
  EXPECT_TRUE(viewer.findChild<QLabel*>()->text().contains("none.lib"));
}

TEST(DialogEditText, AddsEachLineWithCarriageReturnAndLineFeedReadOnlyAndRenders) {
  DialogEditText dialog;
  dialog.text = "Translation loop\r\n";
  dialog.lines = {"IF  = 70 MHz", "LO  = 1.8 GHz"};
  dialog.caption = "Design report";
  dialog.fixedFont = true;
  dialog.show();
  // Showing the dialog appends the lines to text itself, so the member holds the full report
  // afterwards.
  EXPECT_EQ(dialog.text, "Translation loop\r\nIF  = 70 MHz\r\nLO  = 1.8 GHz\r\n");
  EXPECT_TRUE(dialog.Edit()->isReadOnly());
  EXPECT_EQ(dialog.windowTitle(), "Design report");
  EXPECT_TRUE(dialog.Edit()->toPlainText().contains("LO  = 1.8 GHz"));
  dialog.hide();
  dialog.show();  // showing again does not add the lines twice
  EXPECT_EQ(dialog.Edit()->toPlainText().count("IF"), 1);
  EXPECT_TRUE(guitest::SaveRenders(&dialog, "text-dialog"));
}

TEST(YAEditParamDlg, TakesANumberAndRefusesTextAndRenders) {
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scoped(boxes);
  YAEditParamDlg dialog;
  dialog.prompt = "Zoom n%";
  dialog.value = 150;
  dialog.caption = "Zoom";
  dialog.show();
  EXPECT_EQ(dialog.Field()->text(), "150");
  EXPECT_EQ(dialog.windowTitle(), "Zoom");
  EXPECT_TRUE(guitest::SaveRenders(&dialog, "number-prompt"));
  // Empty, trailing letters, not a number, and too large for a double: each is refused with one
  // message, the dialog stays open and value keeps 150.
  for (const char* bad : {"", "12x", "nan", "1e999"}) {
    dialog.Field()->setText(bad);
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible()) << bad;
    EXPECT_EQ(dialog.value, 150) << bad;
  }
  EXPECT_EQ(boxes.Shown().size(), 4u);
  // Spaces around the number are accepted. 62.5 has an exact binary form, so comparing with
  // EXPECT_EQ is sound.
  dialog.Field()->setText(" 62.5 ");
  dialog.accept();
  EXPECT_EQ(dialog.value, 62.5);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(AboutDialog, StatesVersionAndBuildAndRenders) {
  // Version and build date are fixed texts, so a change to either in the dialog must be made here
  // too.
  EXPECT_EQ(AboutDialog::VersionLine(), "Corvelle Version 5.80.01");
  EXPECT_EQ(AboutDialog::BuildLine(), "Build Date: Apr 18 2024");
  AboutDialog about;
  EXPECT_TRUE(guitest::SaveRenders(&about, "about-box"));
}

TEST(MainWindow, TheDefaultHooksMakeTheMainFrameAndRenders) {
  apptest::IsolatedFolders dirs;
  StartupHooks hooks;
  CYAApp app(&hooks);
  ASSERT_TRUE(app.InitInstance({}));
  auto* frame = qobject_cast<QMainWindow*>(app.MainWindow());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->windowTitle(), "Corvelle");
  QStringList menus;
  for (QAction* a : frame->menuBar()->actions()) menus << a->text();
  // The ampersands mark the keyboard shortcuts and are part of the action text, so they belong in
  // the comparison.
  EXPECT_EQ(menus, (QStringList{"&File", "&View", "&Help"}));
  EXPECT_TRUE(guitest::SaveRenders(frame, "main-window"));
}

}  // namespace
