// Journeys on the tutorial design: an edit in the parameter list travels to the plots, the schematic and
// the report; the design saved under a new name, closed and opened again is the same design.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/CChildFrame.h"
#include "app/CEdListViewWidget.h"
#include "app/CMainFrame.h"
#include "app/CYAApp.h"
#include "app/CYAWorkbookView.h"
#include "app/PLLWorkbookDoc.h"
#include "controls/CListEditCtrl.h"
#include "controls/YARichEditView.h"
#include "platform/core/Commands.h"
#include "tests/journeys/DesignJourney.h"

namespace {

namespace fs = std::filesystem;

// The tutorial chip sets its charge-pump current itself (one value, no list to choose from): its cell takes
// no typing. The loop bandwidth is the user's, and its edit travels everywhere.
TEST_F(DesignJourney, AnEditOfTheLoopBandwidthReachesPlotsSchematicAndReportRender) {
  ASSERT_TRUE(OpenTutorialCopy());
  Render("edit-before");
  const QImage plotsBefore = SheetImage("FreqDomain");
  const QImage schematicBefore = SheetImage("Schematic");
  Render("edit-schematic-before");
  const std::string reportBefore = ReportText();
  ASSERT_FALSE(reportBefore.empty());

  const std::string current = ParameterText("CP Current");
  ASSERT_FALSE(current.empty()) << ShownRows();
  EXPECT_FALSE(EditParameter("CP Current", "1.25m", false));
  EXPECT_EQ(current, ParameterText("CP Current"));

  const std::string before = ParameterText("Loop Bandwidth");
  ASSERT_FALSE(before.empty()) << ShownRows();
  ASSERT_TRUE(EditParameter("Loop Bandwidth", "3.5k"));
  const std::string after = ParameterText("Loop Bandwidth");
  EXPECT_EQ(0u, after.find("3.5")) << after;
  EXPECT_TRUE(Document()->IsModified());
  // AutoRecalc ran with no key asked for it, and without a warning.
  EXPECT_EQ("", MessageText());
  Render("edit-after");

  EXPECT_NE(plotsBefore, SheetImage("FreqDomain")) << "the plots did not change";
  EXPECT_NE(schematicBefore, SheetImage("Schematic")) << "the schematic's labels did not change";
  Render("edit-schematic-after");
  const std::string reportAfter = ReportText();
  EXPECT_NE(reportBefore, reportAfter) << "the report did not change";
  // The report written again shows from its first line, as a page read afresh does.
  auto* report = dynamic_cast<YARichEditView*>(WorkbookView()->ActivePageView());
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(0, report->GetFirstVisibleLine());
  EXPECT_EQ(report->verticalScrollBar()->minimum(), report->verticalScrollBar()->value());
  EXPECT_TRUE(boxes.Texts().empty()) << boxes.All();
}

// The editing keys of an open box are the box's, whatever the list under it or the window's accelerators
// would make of them.
TEST_F(DesignJourney, TheEditingKeysOfTheParameterBoxEditItsText) {
  ASSERT_TRUE(OpenTutorialCopy());
  CListEditCtrl* box = OpenParameterBox("Loop Bandwidth");
  ASSERT_NE(box, nullptr) << ShownRows();
  QPointer<CListEditCtrl> alive(box);
  const QString shown = box->text();
  ASSERT_FALSE(shown.isEmpty());
  const auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods) {
    QTest::keyClick(box, k, mods);
    return alive && ParameterList()->TextEditor() == box;
  };
  box->setCursorPosition(1);
  ASSERT_TRUE(key(Qt::Key_A, Qt::ControlModifier)) << "Ctrl+A closed the box";
  EXPECT_EQ(box->selectedText(), shown);
  ASSERT_TRUE(key(Qt::Key_C, Qt::ControlModifier)) << "Ctrl+C closed the box";
  EXPECT_EQ(QApplication::clipboard()->text(), shown);
  ASSERT_TRUE(key(Qt::Key_X, Qt::ControlModifier)) << "Ctrl+X closed the box";
  EXPECT_EQ(box->text(), "");
  ASSERT_TRUE(key(Qt::Key_V, Qt::ControlModifier)) << "Ctrl+V closed the box";
  ASSERT_TRUE(key(Qt::Key_Insert, Qt::ShiftModifier)) << "Shift+Insert closed the box";
  EXPECT_EQ(box->text(), shown + shown);
  ASSERT_TRUE(key(Qt::Key_Z, Qt::ControlModifier)) << "Ctrl+Z closed the box";
  EXPECT_EQ(box->text(), shown);
  box->selectAll();
  ASSERT_TRUE(key(Qt::Key_Delete, Qt::ShiftModifier)) << "Shift+Delete closed the box";
  EXPECT_EQ(box->text(), "");
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_EQ(ParameterList()->Editor(), nullptr);
  EXPECT_EQ(shown.toStdString(), ParameterText("Loop Bandwidth"));
  EXPECT_FALSE(Document()->IsModified());
  EXPECT_TRUE(boxes.Texts().empty()) << boxes.All();
}

TEST_F(DesignJourney, SavedAsClosedAndReopenedTheDesignIsTheSameRender) {
  ASSERT_TRUE(OpenTutorialCopy());
  // The report's first line is the time of its analysis, which a reopened design does again.
  const std::string report = ReportTextWithoutTime();
  const QImage plots = SheetImage("FreqDomain");
  const std::string saved = dirs.Path("My Loop.pll");

  hands.OnDialog<QFileDialog>("name the file", [&](QFileDialog& d) { TypeFileName(d, saved); });
  ASSERT_TRUE(journey::ChooseMenu(Frame(), "File", "Save As...")) << "no Save As in the design's menu";
  ASSERT_TRUE(hands.WaitDone()) << hands.Failures().front();
  ASSERT_TRUE(fs::exists(saved)) << boxes.All();
  EXPECT_FALSE(Document()->IsModified());
  EXPECT_EQ(saved, Document()->GetDocumentPath());
  Render("saved");

  // Closed with the window's own close; an unmodified design asks nothing.
  ASSERT_TRUE(journey::ChooseMenu(Frame(), "File", "Exit"));
  ASSERT_TRUE(journey::WaitFor([this] { return DesignWindowCount() == 0 || !Frame().isVisible(); }));
  Stop();
  EXPECT_TRUE(boxes.Texts().empty()) << boxes.All();

  ASSERT_TRUE(Start({saved}));
  ASSERT_EQ(1, DesignWindowCount());
  EXPECT_EQ(report, ReportTextWithoutTime()) << "the report text is not the same";
  EXPECT_EQ(plots, SheetImage("FreqDomain")) << "the plots do not draw the same pixels";
  EXPECT_FALSE(Document()->IsModified());
  Render("reopened");
  EXPECT_TRUE(boxes.Texts().empty()) << boxes.All();
}

// Every item of the design window's menu reaches a command some target on the route answers, and the
// commands the document's menu sends by their identifiers are there to be chosen. The Sheet pop-up's items
// are the current worksheet's, so a worksheet is brought to the front first.
TEST_F(DesignJourney, EveryItemOfTheDesignMenuReachesACommandTheProgramAnswers) {
  ASSERT_TRUE(OpenTutorialCopy());
  ASSERT_TRUE(ClickTab("Schematic"));
  const platform::MenuBar& menu = Design()->DocumentMenu();
  ASSERT_FALSE(menu.empty());
  std::vector<unsigned> ids;
  std::function<void(const platform::PopupMenu&, const std::string&)> walk = [&](const platform::PopupMenu& m,
                                                                                 const std::string& where) {
    for (const platform::MenuItem& item : m.Items()) {
      if (item.IsSubMenu()) {
        walk(*item.subMenu, where + ">" + item.text);
      } else if (!item.IsSeparator()) {
        ids.push_back(item.id);
        platform::CommandState state(item.id);
        EXPECT_NE(0, Frame().Route().OnCommand(item.id, platform::CommandCode::UpdateState, &state, nullptr))
            << where << ">" << item.text << " (" << item.id << ") reaches no command";
      }
    }
  };
  for (const platform::MenuPopup& popup : menu) walk(popup.menu, popup.text);
  // The application's commands the document's menu sends, and the design's own links.
  for (unsigned id : {33008u, 33017u, 33055u, 33058u, 33059u, 33009u, 33010u, 33013u, 33014u, 33050u, 33051u,
                      33052u, 33093u, 33015u})
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << "no item sends " << id;
}

}  // namespace
