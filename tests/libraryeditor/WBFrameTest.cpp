// The editor's main window over a library: the model bar, navigation, the text page and saving.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QToolBar>

#include "app/CEdListViewWidget.h"
#include "app/TextLoggingView.h"
#include "dataflow/ELDouble.h"
#include "dataflow/ELModel.h"
#include "library/LibraryHost.h"
#include "libraryeditor/CYAApp.h"
#include "libraryeditor/LibraryModelEditInfoWindow.h"
#include "libraryeditor/VCOLibWBDoc.h"
#include "libraryeditor/WBFrame.h"
#include "platform/core/FileChooser.h"
#include "platform/core/HelpSink.h"
#include "platform/core/RecordingSinks.h"
#include "tests/libraryeditor/EditorTestSupport.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// Base for the main window tests. Members are built top down and destroyed bottom up, so the frame
// goes before the document and application it was built on, and the temporary folder goes after
// them all.
class FrameTest : public ::testing::Test {
 protected:
  FrameTest() {
    // This runs in the constructor body, after the members exist, so the recorder catches messages
    // from here on, not those sent while the frame was being built.
    platform::SetMessageSink(&messages_);
    // Zed has a key the editor does not write, so it is edited as its text; Alpha in the parameter list.
    path_ = dirs_.Write(
        "VCO/v.lib",
        "// VCOs\n.model Zed\nNotes = \"n\"\nKv = 20M\n.endmodel\n\n.model Alpha\nKv = 10M\n.endmodel\n");
    // Zed comes first in the file but last in the model combo, so starting on Zed shows that the
    // option chose it and not a default position.
    app_.ReadCommandLine({path_, "-mZed"});
    // Tests start with no file chooser; a test that needs a dialog answered installs its own.
    frame_.SetFileChooser(nullptr);
  }
  // The sink holds the address of a member, so it must be cleared before that member is destroyed.
  ~FrameTest() override { platform::SetMessageSink(nullptr); }
  // Replaces the page's text as typing does.
  void Type(const char* text) {
    // textCursor() returns a copy, but inserting through it changes the widget's own document.
    // With the whole text selected, insertText replaces it in one edit, and change signals fire as
    // they do for keys. A cursor also ignores the read-only flag, so call this with a text-edited
    // model on the page.
    QTextCursor cursor = frame_.TextEdit()->textCursor();
    cursor.select(QTextCursor::Document);
    cursor.insertText(QString::fromUtf8(text));
  }

  editortest::TempFolder dirs_;
  editortest::InstalledEditorTemplates templates_;
  platform::RecordingMessageSink messages_;
  editortest::ScriptedPrompts prompts_;
  kestrane::CYAApp app_;
  // The document reports through prompts_, which is declared above it and so outlives it. The flag
  // is false for a VCO library; the reference library test below passes true.
  VCOLibWBDoc doc_{&prompts_, false};
  WBFrame frame_{app_, doc_};
  std::string path_;
};

TEST_F(FrameTest, TheCommandLineModelIsShownAndStepsFollowTheCombo) {
  ASSERT_TRUE(frame_.OpenLibrary(path_));
  EXPECT_EQ(frame_.ModelCombo()->count(), 2);
  EXPECT_EQ(frame_.ModelCombo()->currentText(), "Zed");
  // The text runs from .model to .endmodel with a final newline. The comment line at the top of
  // the file belongs to the library, not to Zed.
  EXPECT_EQ(frame_.TextEdit()->toPlainText(), ".model Zed\nNotes = \"n\"\nKv = 20M\n.endmodel\n");
  EXPECT_FALSE(frame_.TextEdit()->isReadOnly());
  // Stepping follows the combo's order, Alpha then Zed, not the file's. Zed is therefore the end
  // of the list, and the previous model is Alpha.
  EXPECT_FALSE(frame_.Action(WBFrame::kNextModel)->isEnabled());
  EXPECT_TRUE(frame_.Action(WBFrame::kPrevModel)->isEnabled());
  EXPECT_FALSE(frame_.Action(WBFrame::kUndoModelChanges)->isEnabled());
  EXPECT_EQ(frame_.Action(WBFrame::kPrevModel)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Left));
  frame_.Action(WBFrame::kPrevModel)->trigger();
  EXPECT_EQ(frame_.ModelCombo()->currentText(), "Alpha");
  // The page shows what saving would write for the object's values.
  EXPECT_EQ(frame_.TextEdit()->toPlainText(), ".model Alpha\nKv = 10M\nV0 = 0\n.endmodel\n");
  // Alpha is edited through the parameter list, so its page is just a view of the result. V0 = 0
  // appears there although the file does not give it.
  EXPECT_TRUE(frame_.TextEdit()->isReadOnly());
  EXPECT_GT(frame_.ParameterList()->CountRows(), 5);
  EXPECT_EQ(frame_.TitleText(), "v.lib - VCO Library Editor");
}

TEST_F(FrameTest, TextEditsAreStoredWhenLeavingTheModelAndSaved) {
  ASSERT_TRUE(frame_.OpenLibrary(path_));
  // The typed text has no newline after .endmodel; the stored text checked below has gained one.
  Type(".model Zed\nNotes = \"n\"\nKv = 30M\n.endmodel");
  EXPECT_TRUE(doc_.IsModified());
  EXPECT_TRUE(frame_.Action(WBFrame::kUndoModelChanges)->isEnabled());
  // Leaving the model is what moves the page's text into the document. Until then the edit exists
  // just on the page, although the document already counts as modified.
  frame_.ExecuteCommand(WBFrame::kPrevModel);
  EXPECT_EQ(doc_.FindModel("Zed")->text, ".model Zed\nNotes = \"n\"\nKv = 30M\n.endmodel\n");
  // An empty path means saving under the library's own name. Lines are written with CR LF, and a
  // blank line follows the heading comment and both models.
  ASSERT_TRUE(frame_.Save({}));
  // Alpha was only looked at: its text stays as read.
  EXPECT_EQ(editortest::TempFolder::Read(path_),
            "// VCOs\r\n\r\n.model Zed\r\nNotes = \"n\"\r\nKv = 30M\r\n.endmodel\r\n\r\n.model Alpha\r\nKv = "
            "10M\r\n.endmodel\r\n\r\n");
  EXPECT_EQ(frame_.TitleText(), "v.lib - VCO Library Editor");
}

TEST_F(FrameTest, AnEditedTextThatFailsItsChecksIsNotStored) {
  ASSERT_TRUE(frame_.OpenLibrary(path_));
  // V1 and V2 are both 3 while F1 and F2 differ, which is enough to fail the check.
  Type(".model Zed\nKv = 100M\nF1 = 1G\nF2 = 1.2G\nV1 = 3\nV2 = 3\n.endmodel");
  frame_.ExecuteCommand(WBFrame::kPrevModel);
  // The failed check cancels the step, so Zed stays current and the user can correct the text.
  EXPECT_EQ(doc_.CurrentModel()->name, "Zed");
  ASSERT_FALSE(prompts_.messages.empty());
  EXPECT_EQ(prompts_.messages.back(), "V1 must be <= V2\n");
  Type(".model Zed\nKv = 1M\nBogus = \"x\"\n.endmodel");
  // Saving first stores the page's text, so the unknown key stops it before anything is written
  // and the file on disk stays as it was.
  EXPECT_FALSE(frame_.Save({}));
  ASSERT_FALSE(prompts_.messages.empty());
  EXPECT_NE(prompts_.messages.back().find("Bogus"), std::string::npos) << prompts_.messages.back();
  EXPECT_EQ(editortest::TempFolder::Read(path_).find("Bogus"), std::string::npos);
}

TEST_F(FrameTest, AnInvalidModelIsReportedInTheMessageWindow) {
  const std::string bad =
      dirs_.Write("VCO/bad.lib", ".model Zed\nKv = 100M\nF1 = 1G\nF2 = 1.2G\nV1 = 3\nV2 = 3\n.endmodel\n");
  ASSERT_TRUE(frame_.OpenLibrary(bad));
  // A stored model that fails its checks does not stop the library from opening. The complaint
  // goes to the message window, unlike a failed edit, which is reported through the prompts.
  EXPECT_NE(frame_.MessageWindow()->toPlainText().indexOf("V1 must be <= V2"), -1)
      << frame_.MessageWindow()->toPlainText().toStdString();
  frame_.ExecuteCommand(WBFrame::kAutoRecalc);
  // Compares the menu's check mark with the document's state, whichever state the command left it
  // in.
  EXPECT_EQ(frame_.Action(WBFrame::kAutoRecalc)->isChecked(), doc_.IsAutoRecalcChecked());
}

TEST_F(FrameTest, AValueEditedInTheParameterListIsWrittenBack) {
  ASSERT_TRUE(frame_.OpenLibrary(path_));
  // Moves to the first combo entry, Alpha. ModelObject() is useful here because Alpha is held as
  // parameter values; Zed is held as text.
  frame_.ExecuteCommand(WBFrame::kStartModel);
  ASSERT_EQ(doc_.CurrentModel()->name, "Alpha");
  ELDouble* kv = doc_.ModelObject().Number("Kv");
  ASSERT_NE(kv, nullptr);
  // A nonzero result means the value was accepted. 25e6 is then written as 25M, and the page
  // follows without a further command.
  ASSERT_NE(kv->SetValueChecked(25e6, 1, 1), 0);
  EXPECT_TRUE(doc_.IsModified());
  EXPECT_EQ(frame_.TextEdit()->toPlainText(), ".model Alpha\nKv = 25M\nV0 = 0\n.endmodel\n");
  ASSERT_TRUE(frame_.Save({}));
  // Because Alpha was edited, it is written from its values, V0 = 0 included. A model that was
  // just looked at keeps its original text.
  EXPECT_NE(editortest::TempFolder::Read(path_).find(".model Alpha\r\nKv = 25M\r\nV0 = 0\r\n.endmodel\r\n"),
            std::string::npos);
}

TEST_F(FrameTest, APhaseNoiseTablePastedFromTheClipboardIsWritten) {
  const std::string lib =
      dirs_.Write("VCO/pn.lib", ".model Zed\nKv = 1M\nV0 = 0\nPNTable = {10, -80, 100, -100}\n.endmodel\n");
  ASSERT_TRUE(frame_.OpenLibrary(lib));
  ASSERT_TRUE(frame_.Action(WBFrame::kPastePhaseNoiseTable)->isEnabled());
  // Columns are split by tabs and rows by CR LF, as spreadsheets copy them. 1e5 is read as a
  // number and comes back as 100000.
  QGuiApplication::clipboard()->setText(QStringLiteral("10\t-90\r\n1000\t-130\r\n1e5\t-150\r\n"));
  frame_.ExecuteCommand(WBFrame::kPastePhaseNoiseTable);
  EXPECT_EQ(frame_.TextEdit()->toPlainText(),
            ".model Zed\nKv = 1M\nV0 = 0\nPNTable = {\n10,-90,\n1000,-130,\n100000,-150\n}\n.endmodel\n");
  EXPECT_TRUE(doc_.IsModified());
  frame_.ExecuteCommand(WBFrame::kCopyPhaseNoiseTable);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "10\t-90\n1000\t-130\n100000\t-150\n");
  // The first column must rise from row to row; here it falls from 10 to 1, so the paste is
  // refused with a message.
  QGuiApplication::clipboard()->setText(QStringLiteral("10\t-90\n1\t-130\n"));
  frame_.ExecuteCommand(WBFrame::kPastePhaseNoiseTable);
  ASSERT_FALSE(prompts_.messages.empty());
  EXPECT_EQ(prompts_.messages.back(), "Bad PN table format - frequencies not increasing");
  // The table has three rows and is set to four, so a row of 0,0 is added. The row 100000,-150
  // before it shows that the refused paste left the table alone.
  doc_.ApplyPhaseNoiseTableProperties(1, 4, 0);
  EXPECT_NE(frame_.TextEdit()->toPlainText().indexOf("100000,-150,\n0,0\n}"), -1)
      << frame_.TextEdit()->toPlainText().toStdString();
}

TEST_F(FrameTest, TheModelBarDocksBesideTheToolbarAndStaysWhenTheToolbarIsHidden) {
  // isVisible() is true just for widgets in a shown window, so the visibility checks below need
  // this.
  frame_.show();
  EXPECT_EQ(frame_.toolBarArea(frame_.ModelBar()), Qt::TopToolBarArea);
  frame_.addToolBar(Qt::LeftToolBarArea, frame_.Toolbar());
  // The toolbar was moved by code, so the test asks for the docking itself. The model bar then
  // takes the toolbar's area, left instead of top.
  frame_.DockModelBarBeside();
  EXPECT_EQ(frame_.toolBarArea(frame_.ModelBar()), Qt::LeftToolBarArea);
  frame_.Action(WBFrame::kViewToolbar)->trigger();
  EXPECT_FALSE(frame_.Toolbar()->isVisible());
  EXPECT_TRUE(frame_.ModelBar()->isVisible());
  EXPECT_EQ(frame_.toolBarArea(frame_.ModelBar()), Qt::LeftToolBarArea);
}

// Answers the open and save dialogs with a path, recording what they were asked.
class FakeChooser : public platform::FileChooser {
 public:
  bool Choose(const platform::FileChoice& choice, std::string* path) override {
    asked.push_back(choice);
    // An empty answer acts as a cancelled dialog: the request is still recorded, but path is left
    // untouched.
    if (answer.empty()) return false;
    *path = answer;
    return true;
  }
  std::vector<platform::FileChoice> asked;
  std::string answer;
};

TEST_F(FrameTest, OpenStartsInTheLibraryFolderAndSaveAfterNewAsksForAName) {
  FakeChooser chooser;
  frame_.SetFileChooser(&chooser);
  chooser.answer = path_;
  frame_.ExecuteCommand(WBFrame::kFileOpen);
  ASSERT_EQ(chooser.asked.size(), 1u);
  EXPECT_EQ(chooser.asked[0].initialName, "VCO/*.lib");
  EXPECT_TRUE(chooser.asked[0].open);
  EXPECT_EQ(doc_.PathName(), path_);
  frame_.ExecuteCommand(WBFrame::kFileNew);
  EXPECT_EQ(doc_.ModelCount(), 0);
  chooser.answer = dirs_.Path("VCO/new.lib");
  // After New the library has no name, so saving with an empty path has to ask for one. That is
  // the second request; New itself asked nothing.
  ASSERT_TRUE(frame_.Save({}));
  ASSERT_EQ(chooser.asked.size(), 2u);
  EXPECT_FALSE(chooser.asked[1].open);
  // A library without models or heading is written as a single blank line.
  EXPECT_EQ(editortest::TempFolder::Read(dirs_.Path("VCO/new.lib")), "\r\n");
  // Saved once, the library keeps its name.
  EXPECT_TRUE(frame_.Save({}));
  EXPECT_EQ(chooser.asked.size(), 2u);
  // The chooser is local to this test and dies before the frame, so the frame must let go of it.
  frame_.SetFileChooser(nullptr);
}

TEST_F(FrameTest, HelpOpensTheEditorsTopicByItsKeyword) {
  platform::RecordingHelpSink help;
  platform::SetHelpSink(&help);
  frame_.ExecuteCommand(WBFrame::kUsingEditor);
  frame_.ExecuteCommand(WBFrame::kHelpTopics);
  // The sink is local, so it is removed once both commands have run. One command asks for help by
  // keyword, the other by context number 0.
  platform::SetHelpSink(nullptr);
  EXPECT_EQ(help.Keywords(), std::vector<std::string>{"library file editor"});
  EXPECT_EQ(help.Contexts(), std::vector<int>{0});
}

TEST_F(FrameTest, UndoBringsBackTheStoredText) {
  ASSERT_TRUE(frame_.OpenLibrary(path_));
  // This text is not a valid model, yet undo works: it restores the stored text and does not check
  // what it throws away.
  Type("garbage");
  frame_.ExecuteCommand(WBFrame::kUndoModelChanges);
  EXPECT_EQ(frame_.TextEdit()->toPlainText(), ".model Zed\nNotes = \"n\"\nKv = 20M\n.endmodel\n");
  EXPECT_EQ(doc_.IsModelEdited(), 0);
}

// At the size it starts at, the frame shows every button of its tool bar and model bar (none folded
// behind the bars' extension arrow) and a message window 50 pixels high.
TEST_F(FrameTest, AtItsFirstSizeNoButtonIsFoldedAndTheMessageWindowIsFiftyPixelsHigh) {
  ASSERT_TRUE(frame_.OpenLibrary(path_));
  frame_.show();
  // The bars and the message window get their final sizes when the window is laid out on screen,
  // so measuring earlier could give other values.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame_));
  EXPECT_EQ(frame_.MessageWindow()->height(), 50);
  const QList<QToolBar*> bars = frame_.findChildren<QToolBar*>();
  ASSERT_EQ(bars.size(), 2);
  for (QToolBar* bar : bars) {
    // This is the name Qt itself gives a toolbar's extension button. The button exists even when
    // everything fits and is then hidden, so a null result would mean the lookup failed, not that
    // the bar fits.
    auto* more = bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_NE(more, nullptr);
    EXPECT_FALSE(more->isVisible()) << bar->windowTitle().toStdString();
  }
}

TEST_F(FrameTest, RenderFrameWithALibrary) {
  ASSERT_TRUE(frame_.OpenLibrary(path_));
  frame_.ExecuteCommand(WBFrame::kStartModel);
  // A fixed size keeps the picture independent of the frame's starting size. Alpha is chosen first
  // so that the parameter list is in the picture.
  frame_.resize(900, 480);
  frame_.show();
  EXPECT_TRUE(guitest::SaveRenders(&frame_, "kestrane-frame"));
}

}  // namespace

namespace {

TEST(VCOLibWBDocText, RenamingAModelShownAsTextRewritesItsModelLine) {
  editortest::TempFolder dirs;
  editortest::InstalledEditorTemplates templates;
  editortest::ScriptedPrompts prompts;
  VCOLibWBDoc doc(&prompts, true);
  ASSERT_EQ(doc.OnOpenDocument(
                dirs.Write("Ref/r.lib", ".model OCXO1\nNotes = \"n\"\nFrequency = 10M\n.endmodel\n")),
            1);
  doc.CreatePages('r', "OCXO1");
  // The scripted answers stand for the user: true accepts the dialog, and names supplies what was
  // typed. They must be set before OnEditInfo runs.
  prompts.answers = {true};
  prompts.names = {"OCXO 2"};
  doc.OnEditInfo();
  // The record reads title, model name, maker. The maker is empty because this model gives none.
  EXPECT_EQ(prompts.asked.back(), "Edit Reference Model Info|OCXO1|");
  EXPECT_EQ(doc.CurrentModel()->name, "OCXO 2");
  // The new name contains a space, so it is quoted on the .model line. The remaining lines stay as
  // they were.
  EXPECT_EQ(doc.CurrentModel()->text, ".model \"OCXO 2\"\nNotes = \"n\"\nFrequency = 10M\n.endmodel\n");
  EXPECT_EQ(doc.Combo().SelectedText(), "OCXO 2");
  EXPECT_TRUE(doc.IsModified());
}

TEST(VCOLibWBDocObject, ModelInfoOfAModelInTheParameterListIsWrittenBack) {
  editortest::TempFolder dirs;
  editortest::InstalledEditorTemplates templates;
  editortest::ScriptedPrompts prompts;
  VCOLibWBDoc doc(&prompts, false);
  ASSERT_TRUE(doc.OnOpenDocument(dirs.Write("VCO/v.lib", ".model M\nManuf = \"Old\"\nKv = 1M\n.endmodel\n")));
  doc.CreatePages(0, "");
  // Makes sure the model is held as values, so the new name and maker must reach the file through
  // the object and not through a text rewrite.
  ASSERT_EQ(doc.IsModelObjectInUse(), 1);
  prompts.answers = {true};
  prompts.names = {"M 2"};
  prompts.makers = {"New"};
  doc.OnEditInfo();
  EXPECT_EQ(prompts.asked.back(), "Edit VCO Model Info|M|Old");
  EXPECT_EQ(doc.CurrentModel()->name, "M 2");
  ASSERT_EQ(doc.OnSaveDocument(doc.PathName()), 1);
  // The leading blank line is what follows an empty heading. V0 = 0 is added because the model is
  // written from its values.
  EXPECT_EQ(editortest::TempFolder::Read(doc.PathName()),
            "\r\n.model \"M 2\"\r\nManuf = \"New\"\r\nKv = 1M\r\nV0 = 0\r\n.endmodel\r\n\r\n");
}

class EditInfoWindowTest : public ::testing::Test {
 protected:
  EditInfoWindowTest() {
    platform::SetMessageSink(&messages_);
    // Clears any library host set earlier, so these windows run without one.
    SetLibraryHost(nullptr);
  }
  ~EditInfoWindowTest() override { platform::SetMessageSink(nullptr); }
  platform::RecordingMessageSink messages_;
};

TEST_F(EditInfoWindowTest, ATakenOrEmptyNameKeepsTheWindowOpen) {
  const std::vector<std::string> others = {"VCO2"};
  LibraryModelEditInfoDialog record;
  record.title = "Edit VCO Model Info";
  record.modelName = "VCO1";
  // The record holds a pointer, so the list must outlive the window. It holds the other models'
  // names, not the one being edited.
  record.existingNames = &others;
  record.duplicateMessage = LibraryWBDoc::kDuplicateNameMessage;
  LibraryModelEditInfoWindow window(record);
  EXPECT_EQ(window.windowTitle(), "Edit VCO Model Info");
  window.NameField()->setText("VCO2");
  window.accept();
  // Rejected is also a dialog's result before it has been accepted, so this shows that accept()
  // turned the name down and left the window open.
  EXPECT_EQ(window.result(), QDialog::Rejected);
  ASSERT_EQ(messages_.Texts().size(), 1u);
  EXPECT_EQ(messages_.Texts()[0], "There is already a model called \"VCO2\", please choose another name");
  // A name made of spaces counts as empty. The record still says VCO1 afterwards, since fields are
  // copied to it when the window accepts them.
  window.NameField()->setText("  ");
  window.accept();
  EXPECT_EQ(window.result(), QDialog::Rejected);
  EXPECT_EQ(record.modelName, "VCO1");
  window.NameField()->setText("VCO3");
  window.MakerField()->setText("Maker");
  window.accept();
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_EQ(record.modelName, "VCO3");
  EXPECT_EQ(record.maker, "Maker");
}

TEST_F(EditInfoWindowTest, RenderModelInfo) {
  LibraryModelEditInfoDialog record;
  record.title = "Edit Reference Model Info";
  record.modelName = "OCXO1";
  record.maker = "Some Maker";
  record.makerWebPage = "https://maker.example/";
  LibraryModelEditInfoWindow window(record);
  QStringList labels;
  // findChildren returns the labels in child order, so the comparison checks their sequence as
  // well as their wording, and an extra label would fail it.
  for (const QLabel* label : window.findChildren<QLabel*>()) labels << label->text();
  EXPECT_EQ(labels, (QStringList{"Model Name:  ", "Manufacturer:  ", "Manufacturer's Website:  ",
                                 "Product webpage:  "}));
  window.show();
  EXPECT_TRUE(guitest::SaveRenders(&window, "kestrane-model-info"));
}

}  // namespace
