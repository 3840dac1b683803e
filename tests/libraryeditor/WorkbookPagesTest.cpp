// The editor's pages behind the workbook view's tabs: the model's text, its two tables as lists with their
// menus, and its graphs.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>

#include "app/CYAView.h"
#include "app/CYAWorkbookView.h"
#include "controls/CListEditCtrl.h"
#include "dataflow/EdListRow.h"
#include "libraryeditor/CYAApp.h"
#include "libraryeditor/TableSheetView.h"
#include "libraryeditor/VCOLibWBDoc.h"
#include "libraryeditor/WBFrame.h"
#include "platform/core/RecordingSinks.h"
#include "tests/libraryeditor/EditorTestSupport.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// Tab has a tuning table and a phase-noise table; Plain has neither; Zed has a key the editor does not
// write, so it is edited as its text.
constexpr const char* kLibrary =
    ".model Tab\nfscale = 1e6\nKv = 40\nF1 = 900\nF2 = 1100\nV1 = 0\nV2 = 5\n"
    "TuningTable = {0, 900, 2.5, 1010, 5, 1100}\nPNTable = {100, -60, 1e4, -100, 1e6, -140}\n"
    "PNFloor = -160\n.endmodel\n\n.model Plain\nKv = 10M\n.endmodel\n"
    "\n.model Zed\nNotes = \"n\"\nKv = 20M\n.endmodel\n";

// Each test gets its own temporary folder, library, document and frame. The members are declared
// in the order they depend on each other: doc_ is built from prompts_, and frame_ from app_ and
// doc_, so they are also destroyed in the reverse order, frame first. The constructor opens
// nothing; a test starts with OpenLibrary(path_) and then drives the frame through its tabs,
// commands and key presses.
class PagesTest : public ::testing::Test {
 protected:
  // The members all exist when this body runs, so the command line is read after the frame is
  // built but before a test opens the library. The file has to be written first because its path
  // is the command line's first argument.
  PagesTest() {
    platform::SetMessageSink(&messages_);
    path_ = dirs_.Write("VCO/t.lib", kLibrary);
    app_.ReadCommandLine({path_, "-mTab"});
    frame_.resize(1000, 560);
  }
  // The body runs before the members are destroyed, so the global sink pointer is cleared while
  // messages_ still exists and never dangles.
  ~PagesTest() override { platform::SetMessageSink(nullptr); }

  // Returns the names in the order the tab strip walks them, so a comparison with the result
  // checks the order of the tabs as well as which are visible.
  std::vector<std::string> VisibleTabs() {
    std::vector<std::string> names;
    ScrollTab& tabs = frame_.Pages()->Tabs();
    for (ViewTab* t = tabs.FirstVisibleTab(); t; t = tabs.NextVisibleTab(t)) names.push_back(t->name);
    return names;
  }
  // The values the list's data rows show (the rows after the table's title and heading), columns 1 and 2.
  static std::vector<double> Cells(CEdListView* list) {
    std::vector<double> cells;
    // Row 0 is the title and row 1 the heading, so a table of three pairs fills rows 2 to 4 and
    // gives six values, read row by row.
    for (int i = 2; i < list->GetShownRowCount(); ++i) {
      EdListRow* row = list->GetShownRow(i);
      for (int c = 1; c <= 2; ++c) {
        auto* cell = row ? dynamic_cast<ELStringSubItem*>(row->GetSubItem(c)) : nullptr;
        // A missing row or cell gives -1e300, a value no table here holds, so the comparison fails
        // with a readable list instead of a null dereference. Text that is not a number makes
        // std::stod throw, which fails the test too.
        cells.push_back(cell ? std::stod(cell->Text()) : -1e300);
      }
    }
    return cells;
  }

  editortest::TempFolder dirs_;
  editortest::InstalledEditorTemplates templates_;
  platform::RecordingMessageSink messages_;
  editortest::ScriptedPrompts prompts_;
  kestrane::CYAApp app_;
  // The false goes with the -m switch on the command line; the ReferencePages tests below pass
  // true together with -r.
  VCOLibWBDoc doc_{&prompts_, false};
  WBFrame frame_{app_, doc_};
  std::string path_;
};

TEST_F(PagesTest, TheTablesArePagesShownWhileTheModelHasThem) {
  ASSERT_TRUE(frame_.OpenLibrary(path_));
  EXPECT_EQ(VisibleTabs(), (std::vector<std::string>{"Text", "Tuning Table", "Phase Noise Table", "Graphs"}));
  EXPECT_EQ(frame_.Pages()->GetActiveTabName(), "Text");
  // The tuning table shows its frequencies in the unit of the scale, the phase-noise table as written.
  EXPECT_EQ(Cells(doc_.TuningTableView()), (std::vector<double>{0, 900, 2.5, 1010, 5, 1100}));
  EXPECT_EQ(Cells(doc_.PhaseNoiseTableView()), (std::vector<double>{100, -60, 1e4, -100, 1e6, -140}));
  // The file lists Tab first, yet the start command lands on Plain, so the models are not stepped
  // through in file order. Plain has neither table, which must take both table pages away again.
  frame_.ExecuteCommand(WBFrame::kStartModel);
  ASSERT_EQ(frame_.ModelCombo()->currentText(), "Plain");
  EXPECT_EQ(VisibleTabs(), (std::vector<std::string>{"Text", "Graphs"}));
}

TEST_F(PagesTest, EachTablesMenuIsOfferedWhileItsPageIsInFront) {
  ASSERT_TRUE(frame_.OpenLibrary(path_));
  struct Case {
    const char* tab;
    bool tuning, noise;
  };
  // The order of the cases matters: each table's menu is first seen shown and then, in the next
  // case, hidden again, so a menu that stays behind after its page is left fails the test.
  for (const Case& c : {Case{"Tuning Table", true, false}, Case{"Phase Noise Table", false, true},
                        Case{"Graphs", false, false}, Case{"Text", false, false}}) {
    ASSERT_TRUE(frame_.Pages()->Tabs().SelectTabByName(c.tab)) << c.tab;
    EXPECT_EQ(frame_.TuningTableMenu()->menuAction()->isVisible(), c.tuning) << c.tab;
    EXPECT_EQ(frame_.PhaseNoiseTableMenu()->menuAction()->isVisible(), c.noise) << c.tab;
  }
}

TEST_F(PagesTest, TheTuningTablePageCarriesItsHint) {
  ASSERT_TRUE(frame_.OpenLibrary(path_));
  auto* tuning = dynamic_cast<TableSheetView*>(doc_.TuningTableView());
  auto* noise = dynamic_cast<TableSheetView*>(doc_.PhaseNoiseTableView());
  ASSERT_NE(tuning, nullptr);
  ASSERT_NE(noise, nullptr);
  EXPECT_EQ(
      tuning->HintText(),
      "To enter a tuning table either:\n - paste in data from a spreadsheet\n - manually enter data into "
      "the table.  You must set the\n   number of rows correctly using the menu item\n   Tuning Table / "
      "Properties");
  EXPECT_TRUE(noise->HintText().isEmpty());
  // Column 0 comes before the two columns of values, which is why the cells are addressed as
  // columns 1 and 2.
  EXPECT_EQ(tuning->GetColumnCount(), 3);
}

TEST_F(PagesTest, ACellTypedInTheTuningTableReachesTheModelsText) {
  ASSERT_TRUE(frame_.OpenLibrary(path_));
  frame_.show();
  frame_.activateWindow();
  // Keyboard focus takes effect only in an active window, so the wait has to come before setFocus
  // and the key presses.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame_));
  ASSERT_TRUE(frame_.Pages()->Tabs().SelectTabByName("Tuning Table"));
  auto* list = dynamic_cast<TableSheetView*>(doc_.TuningTableView());
  ASSERT_NE(list, nullptr);
  list->setFocus();
  // The second row's frequency.
  list->SelectCell(3, 2);
  // The first key goes to the list itself, opens the cell's editor and becomes its first
  // character. The remaining keys go to that editor: '1' and then "020" replace 1010 with 1020.
  QTest::keyClick(list, '1');
  ASSERT_NE(list->TextEditor(), nullptr);
  QTest::keyClicks(list->TextEditor(), "020");
  QTest::keyClick(list->TextEditor(), Qt::Key_Return);
  EXPECT_EQ(list->Editor(), nullptr);
  // indexOf gives -1 when the text is not found. The table was written on one line in the file, so
  // this also checks that the edit lays it out again with one pair to a line.
  EXPECT_NE(frame_.TextEdit()->toPlainText().indexOf("TuningTable = {\n0,900,\n2.5,1020,\n5,1100\n}"), -1)
      << frame_.TextEdit()->toPlainText().toStdString();
  EXPECT_TRUE(doc_.IsModified());
}

TEST_F(PagesTest, SavingTakesACellStillBeingTyped) {
  ASSERT_TRUE(frame_.OpenLibrary(path_));
  frame_.show();
  frame_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame_));
  ASSERT_TRUE(frame_.Pages()->Tabs().SelectTabByName("Phase Noise Table"));
  auto* list = dynamic_cast<TableSheetView*>(doc_.PhaseNoiseTableView());
  ASSERT_NE(list, nullptr);
  list->setFocus();
  // The last row's phase noise, typed and left open.
  list->SelectCell(4, 2);
  // Row 4 is the third data row, after title and heading. The '-' opens the editor and "150"
  // follows, turning -140 into -150. Return is not pressed, so the value is still in the open
  // editor when Save is called.
  QTest::keyClick(list, '-');
  ASSERT_NE(list->TextEditor(), nullptr);
  QTest::keyClicks(list->TextEditor(), "150");
  // Save has to take the open cell's value into the model before it writes the file; otherwise
  // -140 would be saved and the typed value lost.
  ASSERT_TRUE(frame_.Save({}));
  EXPECT_EQ(list->Editor(), nullptr);
  const std::string saved = editortest::TempFolder::Read(path_);
  // On disk the lines end in \r\n, unlike the \n of the text box, and the values 1e4 and 1e6 come
  // out as 10000 and 1000000.
  EXPECT_NE(saved.find("PNTable = {\r\n100,-60,\r\n10000,-100,\r\n1000000,-150\r\n}"), std::string::npos)
      << saved;
}

TEST_F(PagesTest, RenderFrameWithTheTuningTablePage) {
  ASSERT_TRUE(frame_.OpenLibrary(path_));
  frame_.show();
  ASSERT_TRUE(frame_.Pages()->Tabs().SelectTabByName("Tuning Table"));
  EXPECT_TRUE(guitest::SaveRenders(&frame_, "kestrane-frame-tuning-table"));
}

TEST_F(PagesTest, RenderFrameWithTheGraphsPage) {
  ASSERT_TRUE(frame_.OpenLibrary(path_));
  frame_.show();
  ASSERT_TRUE(frame_.Pages()->Tabs().SelectTabByName("Graphs"));
  auto* view = dynamic_cast<CYAView*>(frame_.Pages()->ActivePageView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Sheet().GetTitle(), "Graphs");
  // Tab has both tables and shows two objects; the reference model R below, with a phase-noise
  // table alone, shows one.
  EXPECT_EQ(view->Sheet().CountObjects(), 2);
  EXPECT_TRUE(guitest::SaveRenders(&frame_, "kestrane-frame-graphs"));
}

TEST_F(PagesTest, RenderFrameWithTheTextPage) {
  ASSERT_TRUE(frame_.OpenLibrary(path_));
  frame_.show();
  ASSERT_TRUE(frame_.Pages()->Tabs().SelectTabByName("Text"));
  // The font's own flag says what was asked for and QFontInfo what the system matched to it.
  // Either one is enough, so the test does not depend on which fonts are installed.
  EXPECT_EQ(frame_.TextEdit()->font().fixedPitch() || QFontInfo(frame_.TextEdit()->font()).fixedPitch(),
            true);
  EXPECT_TRUE(guitest::SaveRenders(&frame_, "kestrane-frame-text"));
}

TEST(ReferencePages, AReferenceModelHasNoTuningTablePageAndOneGraph) {
  editortest::TempFolder dirs;
  editortest::InstalledEditorTemplates templates;
  platform::RecordingMessageSink messages;
  platform::SetMessageSink(&messages);
  editortest::ScriptedPrompts prompts;
  {
    kestrane::CYAApp app;
    const std::string path =
        dirs.Write("Ref/r.lib", ".model R\nFrequency = 10M\nPNTable = {100, -100, 1e4, -140}\n.endmodel\n");
    app.ReadCommandLine({path, "-rR"});
    VCOLibWBDoc doc(&prompts, true);
    WBFrame frame(app, doc);
    ASSERT_TRUE(frame.OpenLibrary(path));
    std::vector<std::string> names;
    ScrollTab& tabs = frame.Pages()->Tabs();
    for (ViewTab* t = tabs.FirstVisibleTab(); t; t = tabs.NextVisibleTab(t)) names.push_back(t->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Text", "Phase Noise Table", "Graphs"}));
    ASSERT_TRUE(tabs.SelectTabByName("Graphs"));
    auto* view = dynamic_cast<CYAView*>(frame.Pages()->ActivePageView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Sheet().CountObjects(), 1);
    ASSERT_TRUE(tabs.SelectTabByName("Phase Noise Table"));
    EXPECT_TRUE(frame.PhaseNoiseTableMenu()->menuAction()->isVisible());
  }
  // The inner block has already destroyed frame, doc and app here, so messages they send while
  // closing still reach the sink.
  platform::SetMessageSink(nullptr);
}

// A resonator (Leeson) model is edited in the parameter list, its figures among the rows, and draws its
// own noise on the graphs page.
TEST(ReferencePages, RenderAResonatorModelInTheParameterListAndItsGraph) {
  editortest::TempFolder dirs;
  editortest::InstalledEditorTemplates templates;
  platform::RecordingMessageSink messages;
  platform::SetMessageSink(&messages);
  editortest::ScriptedPrompts prompts;
  {
    kestrane::CYAApp app;
    const std::string path = dirs.Write(
        "Ref/r.lib",
        ".model O\nFrequency = 50M\nQLoaded = 1\nQloaded = 80k\nPout = 7\nNF = 6\nLeesonFreq = 50M\n"
        ".endmodel\n");
    app.ReadCommandLine({path, "-rO"});
    VCOLibWBDoc doc(&prompts, true);
    WBFrame frame(app, doc);
    ASSERT_TRUE(frame.OpenLibrary(path));
    EXPECT_TRUE(doc.IsModelObjectInUse());
    // The model has no PNTable, so its noise kind has to come from its other keys.
    EXPECT_EQ(doc.ModelObject().GetPhaseNoiseKind(), VCO_ELObject::LEESON);
    frame.show();
    ASSERT_TRUE(frame.Pages()->Tabs().SelectTabByName("Graphs"));
    EXPECT_TRUE(guitest::SaveRenders(&frame, "kestrane-frame-resonator-model"));
  }
  platform::SetMessageSink(nullptr);
}

// A table measured at two carriers shows three columns of cells under one title, and a two-column table
// after it two again.
TEST(ReferencePages, ATableOfTwoCarriersShowsAColumnForEachOnce) {
  editortest::TempFolder dirs;
  editortest::InstalledEditorTemplates templates;
  platform::RecordingMessageSink messages;
  platform::SetMessageSink(&messages);
  editortest::ScriptedPrompts prompts;
  {
    kestrane::CYAApp app;
    // With two carriers the numbers of A's table go in threes, an offset and then one noise value
    // per carrier: 100 with -100 and -90, then 1e4 with -140 and -130. B has no carrier list, so
    // its four numbers are two pairs.
    const std::string path = dirs.Write(
        "Ref/r.lib",
        ".model A\nFrequency = 100M\nPNMeasFreq = {10M, 100M}\nPNTable = {100, -100, -90, 1e4, -140, -130}\n"
        ".endmodel\n\n.model B\nFrequency = 10M\nPNTable = {100, -100, 1e4, -140}\n.endmodel\n");
    app.ReadCommandLine({path, "-rA"});
    VCOLibWBDoc doc(&prompts, true);
    WBFrame frame(app, doc);
    ASSERT_TRUE(frame.OpenLibrary(path));
    CEdListView* list = doc.PhaseNoiseTableView();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetColumnCount(), 4);
    // Title, heading and two rows, each row with its three cells.
    ASSERT_EQ(list->GetShownRowCount(), 4);
    for (int i = 2; i < 4; ++i) {
      EdListRow* row = list->GetShownRow(i);
      ASSERT_NE(row, nullptr);
      for (int c = 1; c <= 3; ++c) EXPECT_NE(row->GetSubItem(c), nullptr) << i << " " << c;
    }
    auto* last = dynamic_cast<ELStringSubItem*>(list->GetShownRow(3)->GetSubItem(3));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(std::stod(last->Text()), -130);
    // The list pointer taken for model A is used again for B, so the same view must drop its extra
    // column, going from 4 to 3. Both tables have two rows, so the row count stays 4.
    frame.ExecuteCommand(WBFrame::kNextModel);
    ASSERT_EQ(doc.CurrentModel()->name, "B");
    EXPECT_EQ(list->GetColumnCount(), 3);
    EXPECT_EQ(list->GetShownRowCount(), 4);
  }
  platform::SetMessageSink(nullptr);
}

struct PrintCase {
  const char* tab;
};

// PagesTest supplies the frame and library, and WithParamInterface supplies GetParam, so the
// fixture is built anew for each tab.
class PrintTest : public PagesTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(PrintTest, PrintAndPreviewShowThePageInFront) {
  ASSERT_TRUE(frame_.OpenLibrary(path_));
  frame_.show();
  ASSERT_TRUE(frame_.Pages()->Tabs().SelectTabByName(GetParam().tab));
  ASSERT_TRUE(frame_.Action(WBFrame::kFilePrint)->isEnabled());
  const std::string pdf = dirs_.Path("printed.pdf");
  FramePrinting::Dialogs dialogs;
  // Stands in for the print dialog, so no window waits for a user. It sends the output to a PDF
  // file, and returning true means the user accepted.
  dialogs.print = [&](QWidget*, QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    return true;
  };
  int previewPages = -1;
  dialogs.preview = [&](QPrintPreviewDialog& preview) {
    auto* widget = preview.findChild<QPrintPreviewWidget*>();
    // A failed ASSERT leaves only this lambda, not the test; previewPages then stays -1 and the
    // check at the end fails as well.
    ASSERT_NE(widget, nullptr);
    // Makes the preview paint its pages now, so that there is a page count to read without showing
    // the dialog.
    widget->updatePreview();
    previewPages = widget->pageCount();
  };
  frame_.Printing().SetDialogs(dialogs);
  frame_.ExecuteCommand(WBFrame::kFilePrint);
  const std::string bytes = editortest::TempFolder::Read(pdf);
  EXPECT_EQ(bytes.substr(0, 4), "%PDF") << GetParam().tab;
  EXPECT_GT(bytes.size(), 1000u);
  frame_.ExecuteCommand(WBFrame::kFilePrintPreview);
  EXPECT_GE(previewPages, 1) << GetParam().tab;
}

INSTANTIATE_TEST_SUITE_P(Pages, PrintTest,
                         ::testing::Values(PrintCase{"Text"}, PrintCase{"Tuning Table"},
                                           PrintCase{"Graphs"}));

TEST_F(PagesTest, PrintingCancelledWritesNothingAndPrintSetupCarriesToTheNextRun) {
  ASSERT_TRUE(frame_.OpenLibrary(path_));
  frame_.show();
  ASSERT_TRUE(frame_.Pages()->Tabs().SelectTabByName("Text"));
  const std::string pdf = dirs_.Path("cancelled.pdf");
  QPageLayout seen;
  // Captured by reference in the print dialog below, so changing it between runs turns the
  // cancelled print into an accepted one without installing the dialogs again.
  bool answer = false;
  FramePrinting::Dialogs dialogs;
  dialogs.setup = [](QWidget*, QPrinter& printer) {
    printer.setPageSize(QPageSize(QPageSize::A5));
    printer.setPageOrientation(QPageLayout::Landscape);
    return true;
  };
  dialogs.print = [&](QWidget*, QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    // The layout is recorded before the answer is returned, so it is known for the cancelled run
    // too: A4 before the setup command, A5 landscape after it.
    seen = printer.pageLayout();
    return answer;
  };
  frame_.Printing().SetDialogs(dialogs);
  frame_.ExecuteCommand(WBFrame::kFilePrint);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
  EXPECT_EQ(seen.pageSize().id(), QPageSize::A4);
  frame_.ExecuteCommand(WBFrame::kFilePrintSetup);
  answer = true;
  frame_.ExecuteCommand(WBFrame::kFilePrint);
  EXPECT_EQ(seen.pageSize().id(), QPageSize::A5);
  EXPECT_EQ(seen.orientation(), QPageLayout::Landscape);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(pdf)));
  EXPECT_TRUE(messages_.Shown().empty());
}

TEST_F(PagesTest, PrintTakesTheParameterListWhileItHasTheFocus) {
  ASSERT_TRUE(frame_.OpenLibrary(path_));
  frame_.show();
  frame_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame_));
  ASSERT_TRUE(frame_.Pages()->Tabs().SelectTabByName("Graphs"));
  EXPECT_EQ(frame_.PrintView(), frame_.Pages()->ActivePageView());
  frame_.ParameterList()->setFocus();
  EXPECT_EQ(frame_.PrintView(), static_cast<QWidget*>(frame_.ParameterList()));
}

TEST_F(PagesTest, CutCopyAndPasteActOnTheTextWithTheFocus) {
  ASSERT_TRUE(frame_.OpenLibrary(path_));
  frame_.show();
  frame_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame_));
  QToolBar* bar = frame_.Toolbar();
  // Clicks the toolbar's real button instead of triggering the action, so the text box must also
  // keep its focus through the click.
  const auto click = [&](int id) {
    QTest::mouseClick(bar->widgetForAction(frame_.Action(id)), Qt::LeftButton);
  };
  const auto enabled = [&](int id) { return frame_.Action(id)->isEnabled(); };
  // Puts known text on the clipboard. The copy below must replace it, and Paste being disabled for
  // Tab cannot be put down to an empty clipboard.
  QGuiApplication::clipboard()->setText("stale");
  // Tab is edited in the parameter list: its text may be copied but not changed.
  QTextEdit* text = frame_.TextEdit();
  text->setFocus();
  QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(enabled(WBFrame::kEditCopy));
  EXPECT_FALSE(enabled(WBFrame::kEditCut));
  EXPECT_FALSE(enabled(WBFrame::kEditPaste));
  click(WBFrame::kEditCopy);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), text->toPlainText().toStdString());
  // Zed is edited as its text.
  frame_.ExecuteCommand(WBFrame::kEndModel);
  ASSERT_EQ(frame_.ModelCombo()->currentText(), "Zed");
  text->setFocus();
  QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
  ASSERT_TRUE(enabled(WBFrame::kEditCut));
  click(WBFrame::kEditCut);
  EXPECT_EQ(text->toPlainText(), "");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), ".model Zed\nNotes = \"n\"\nKv = 20M\n.endmodel\n");
  // After the cut the box is empty and has nothing selected to copy, while the clipboard holds the
  // text just cut, so Paste is enabled.
  EXPECT_FALSE(enabled(WBFrame::kEditCopy));
  ASSERT_TRUE(enabled(WBFrame::kEditPaste));
  click(WBFrame::kEditPaste);
  EXPECT_EQ(text->toPlainText(), ".model Zed\nNotes = \"n\"\nKv = 20M\n.endmodel\n");
  // The text is the same as before the cut, but the document still counts as modified.
  EXPECT_TRUE(doc_.IsModified());
  // Nothing to act on while no text box has the focus.
  frame_.ExecuteCommand(WBFrame::kStartModel);
  ASSERT_EQ(frame_.ModelCombo()->currentText(), "Plain");
  frame_.ParameterList()->setFocus();
  ASSERT_TRUE(frame_.ParameterList()->hasFocus());
  EXPECT_FALSE(enabled(WBFrame::kEditCut));
  EXPECT_FALSE(enabled(WBFrame::kEditCopy));
  // The clipboard still holds Zed's text, so it is the focus on the parameter list that disables
  // Paste here.
  EXPECT_FALSE(enabled(WBFrame::kEditPaste));
}

}  // namespace
