// The workbook view: pages behind the tab strip for a workbook attached in the frame's order, hidden sheets,
// each page's own horizontal scroll position, the strip's bar drawn as the page in front shows, the tab menu,
// renaming, posted messages, the activation action, the tutorial buttons; and renders of a workbook window at
// 100 % and 200 %.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "app/CEdListViewWidget.h"
#include "app/CYADesktopWorkbookDoc.h"
#include "app/CYAView.h"
#include "app/CYAWorkbookView.h"
#include "app/YAScrollView.h"
#include "controls/YARichEditView.h"
#include "dataflow/CEdListView.h"
#include "dataflow/YARecordingShell.h"
#include "dataflow/YATextMessageLog.h"
#include "platform/core/RecordingSinks.h"
#include "platform/gui/QPainterDrawContext.h"
#include "presentation/YARichEditDoc.h"
#include "schematic/CYADoc.h"
#include "schematic/YADrawRectangle.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// Stands in for the worksheet view: draws the whole sheet's objects over a white page.
class StandInSheetView : public YAScrollView, public SheetViewLink {
 public:
  // The bar's range comes from the sheet's width alone, so it doesn't depend on the window's size.
  // A QScrollBar clamps a value to its range, so the 200 that a scroll test sets holds only while
  // the sheet is at least 800 units wide (800 / 4 = 200).
  StandInSheetView(CYADoc* sheet, QWidget* parent) : YAScrollView(parent), sheet_(sheet) {
    horizontalScrollBar()->setRange(0, sheet->GetSheetSize().cx / 4);
    horizontalScrollBar()->setPageStep(100);
  }
  ViewDelegate* GetSheetViewDelegate() override { return nullptr; }
  // Passes the sheet's visibility on to the workbook view, which has the tab strip. A view not yet
  // linked to a workbook view ignores the request.
  void ShowSheetTab(bool visible) override {
    if (GetWorkbookView()) GetWorkbookView()->SetViewTabVisible(this, visible ? 1 : 0, 0);
  }
  void SetSheetHelpId(int) override {}
  void SheetSizeChanged() override {}
  // Counted rather than flagged, so a test can tell one initial update from two.
  void OnInitialUpdate() override { ++initialUpdates; }
  int initialUpdates = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    platform::gui::QPainterDrawContext dc(painter);
    const double w = viewport()->width(), h = viewport()->height();
    const DrawSize size = sheet_->GetSheetSize();
    // Sheet units per pixel. The larger of the two ratios makes the whole sheet fit both ways: a
    // 2600 by 1900 sheet in a 640 by 320 viewport gives 4.06 and 5.94, and 5.94 is used.
    const double units = std::max(size.cx / w, size.cy / h);
    const double x0 = horizontalScrollBar()->value() * units;
    // Sheet y is 0 at the top edge and negative below it, so the visible part spans -h * units to
    // 0. Both axes use the same units, which keeps the proportions, and one step of the bar moves
    // the drawing by one pixel.
    dc.SetMapping(platform::LogicalRect{x0, -h * units, x0 + w * units, 0}, platform::DeviceRect{0, 0, w, h});
    sheet_->DrawAll(dc, false);
  }

 private:
  // Borrowed from the workbook; this view never deletes it.
  CYADoc* sheet_;
};

// A workbook with a fixed set of pages that records the posted commands it receives, so tests can
// compare their order and arguments.
class PostedWorkbook : public CYADesktopWorkbookDoc {
 public:
  void CreatePages() override {
    // The order here is the tab order the tests expect. Schematic must stay last, because the
    // rectangles below go to the tail of the sheet list.
    for (const char* name : {"Components", "FreqDomain", "TimeDomain", "Schematic"}) AddSheet(name);
    CYADoc* schematic = Sheets().tail;
    // The sheet runs from its top left corner at (0, 0) down to y = -1900.
    for (DrawRect r : {DrawRect{100, -200, 1300, -1000}, DrawRect{1500, -200, 2400, -800},
                       DrawRect{300, -1200, 2200, -1700}}) {
      // The sheet is handed the raw pointer and nothing here deletes it.
      auto* rect = new YADrawRectangle;
      rect->SetFrameRect(r);
      rect->widthFlags = 2;
      rect->colour = 0x00000080;
      schematic->AddObject(rect);
    }
  }
  // Throws before recording, so a failed command leaves no entry in `posted`. The test of throwing
  // work counts on this when it expects one entry after one failed and one good command.
  void HandlePostedCommand(unsigned message, std::uintptr_t w, std::intptr_t l) override {
    if (throwOnPost) throw std::runtime_error("posted work failed");
    posted.push_back({message, w, l});
  }
  bool throwOnPost = false;
  struct Posted {
    unsigned message;
    std::uintptr_t w;
    std::intptr_t l;
    // Compares all three fields, which lets a test check a whole vector of posted commands in one
    // comparison.
    bool operator==(const Posted&) const = default;
  };
  std::vector<Posted> posted;
};

// A workbook, the two windows it is given and its view, set up in two steps. Construction leaves
// the view without page views, so a test can add sheets, load a tutorial or change the view maker
// before it calls Attach.
struct Window {
  // The maker is static and shared by all workbook views. It is consulted when Attach makes the
  // page views, so a test that clears it after this constructor but before Attach gets the real
  // worksheet view.
  Window() {
    CYAWorkbookView::SetSheetViewMaker(
        [](CYADoc* sheet, QWidget* parent) -> QWidget* { return new StandInSheetView(sheet, parent); });
    view = std::make_unique<CYAWorkbookView>(&doc);
    view->resize(640, 360);
    view->show();
  }
  // The view goes first, while the workbook, list and log it works with still exist. The static
  // maker is then cleared so that it can't reach the next test.
  ~Window() {
    view.reset();
    CYAWorkbookView::SetSheetViewMaker(nullptr);
  }
  // Call once, after anything that must exist before the window does. The order is the initial
  // update, then the parameter list, then the message window; afterwards the report stands in
  // front unless a tutorial was loaded.
  void Attach() {
    view->OnInitialUpdate();
    doc.SetParameterListView(&list);
    doc.SetMessageWindow(&log);
  }
  std::vector<std::string> TabNames() const {
    std::vector<std::string> names;
    for (const auto& tab : view->Tabs().Tabs()) names.push_back(tab->name);
    return names;
  }
  StandInSheetView* SheetView(const char* name) {
    return dynamic_cast<StandInSheetView*>(view->Tabs().FindView(name));
  }

  PostedWorkbook doc;
  CEdListView list;
  YATextMessageLog log;
  std::unique_ptr<CYAWorkbookView> view;
};

}  // namespace

TEST(CYAWorkbookView, SheetsReadBeforeTheWindowGetOneViewAndTabEachAndTheReportOne) {
  Window w;
  w.doc.AddSheet("Aux");  // read from a file, before any window
  w.Attach();
  // Sheets that were there before the window keep their place ahead of the ones CreatePages adds,
  // and the report comes last.
  EXPECT_EQ(w.TabNames(), (std::vector<std::string>{"Aux", "Components", "FreqDomain", "TimeDomain",
                                                    "Schematic", "Report"}));
  // Five worksheets and one report.
  EXPECT_EQ(w.view->PageViews().size(), 6u);
  for (const CYADoc* s = w.doc.Sheets().head; s; s = s->next) {
    ASSERT_NE(s->GetView(), nullptr) << s->GetTitle();
    // Exactly one update: a sheet that was present before Attach must not be initialised a second
    // time when the other pages are added.
    EXPECT_EQ(dynamic_cast<StandInSheetView*>(s->GetView())->initialUpdates, 1) << s->GetTitle();
  }
  EXPECT_EQ(w.doc.GetActiveSheetName(), "Report");
  EXPECT_NE(dynamic_cast<YARichEditView*>(w.view->ActivePageView()), nullptr);
  // A page view stands in the page area, the strip below it.
  EXPECT_EQ(w.view->ActivePageView()->geometry(), QRect(QPoint(0, 0), w.view->PageArea()));
  // 360 is the height given to the window in the fixture, so page area and strip fill it with
  // neither gap nor overlap.
  EXPECT_EQ(w.view->PageArea().height() + w.view->Tabs().height(), 360);
}

TEST(CYAWorkbookView, HidingTheCurrentSheetSelectsTheFirstVisibleTab) {
  Window w;
  w.Attach();
  ASSERT_EQ(w.view->SelectTab("TimeDomain"), 1);
  EXPECT_EQ(w.doc.ShowSheet("TimeDomain", 0), 1);
  // The first visible tab is taken, not a neighbour of the hidden one: Components comes to the
  // front although FreqDomain and Schematic stand next to TimeDomain.
  EXPECT_EQ(w.doc.GetActiveSheetName(), "Components");
  // A hidden tab can't be brought to the front by name; SelectTab answers 0 until the sheet is
  // shown again.
  EXPECT_EQ(w.view->SelectTab("TimeDomain"), 0);
  EXPECT_EQ(w.doc.ShowSheet("TimeDomain", 1), 1);
  EXPECT_EQ(w.doc.GetActiveSheetName(), "Components");  // shown again, not selected
  EXPECT_EQ(w.view->SelectTab("TimeDomain"), 1);
}

// The strip has one bar, which serves whichever worksheet is in front, so each position must
// survive while another page uses the bar. Traced: 200 on Components, 0 on the untouched
// FreqDomain, 50 there, then 200 again on the return to Components.
TEST(CYAWorkbookView, EachWorksheetKeepsItsHorizontalScrollPosition) {
  Window w;
  w.Attach();
  QScrollBar* strip = w.view->Tabs().ScrollBar();
  w.view->SelectTab("Components");
  strip->setValue(200);
  EXPECT_EQ(w.SheetView("Components")->horizontalScrollBar()->value(), 200);
  w.view->SelectTab("FreqDomain");
  EXPECT_EQ(strip->value(), 0);
  strip->setValue(50);
  w.view->SelectTab("Components");
  EXPECT_EQ(strip->value(), 200);
  EXPECT_EQ(w.SheetView("FreqDomain")->horizontalScrollBar()->value(), 50);
  // The strip's bar goes to the page in front alone. The page behind answers null and keeps its 50
  // in its own bar.
  EXPECT_EQ(w.SheetView("FreqDomain")->GetScrollBarCtrl(Qt::Horizontal), nullptr);
  EXPECT_EQ(w.SheetView("Components")->GetScrollBarCtrl(Qt::Horizontal), strip);
}

TEST(CYAWorkbookView, TheTabMenuGreysInsertDeleteAndCopyAndRenameTakesATakenName) {
  Window w;
  w.Attach();
  for (unsigned id : {ScrollTab::kInsertCommand, ScrollTab::kDeleteCommand, ScrollTab::kCopyCommand,
                      ScrollTab::kRenameCommand}) {
    platform::CommandState state(id);
    // The view answers 1 for all four commands, the greyed ones too: the result says that the
    // state was set, and the state says whether the command may run.
    EXPECT_EQ(w.view->OnCommand(id, platform::CommandCode::UpdateState, &state, nullptr), 1);
    EXPECT_EQ(state.IsEnabled(), id == ScrollTab::kRenameCommand) << id;
  }
  w.view->SelectTab("Schematic");
  // The dialog receives the present name, writes the new one into the same string and returns true
  // to accept it.
  CYAWorkbookView::SetRenameDialog([](QWidget*, std::string& name) {
    EXPECT_EQ(name, "Schematic");
    name = "Components";
    return true;
  });
  w.view->OnCommand(ScrollTab::kRenameCommand, platform::CommandCode::Execute, nullptr, nullptr);
  // The dialog is static as well; left in place it would answer renames in later tests.
  CYAWorkbookView::SetRenameDialog(nullptr);
  EXPECT_EQ(w.TabNames(),
            (std::vector<std::string>{"Components", "FreqDomain", "TimeDomain", "Components", "Report"}));
  // Two tabs now share a name, so the sheet is reached by its position in the list and not by a
  // lookup.
  EXPECT_EQ(w.doc.Sheets().tail->GetTitle(), "Components");  // the sheet's name, as the file keeps it
}

// The workbook renames a page's tab by its name (the design's chip page takes the chip's name).
TEST(CYAWorkbookView, ATabIsRenamedByItsName) {
  Window w;
  w.Attach();
  EXPECT_EQ(w.view->RenameTab("Report", "KSX5331"), 1);
  // An unknown name gives 0 and leaves the tabs as they are, which the list below confirms.
  EXPECT_EQ(w.view->RenameTab("NoSuchTab", "Other"), 0);
  EXPECT_EQ(w.TabNames(),
            (std::vector<std::string>{"Components", "FreqDomain", "TimeDomain", "Schematic", "KSX5331"}));
  EXPECT_EQ(w.view->SelectTab("KSX5331"), 1);
}

TEST(CYAWorkbookView, PostedMessagesAndTheSheetActionReachTheWorkbookAfterTheCurrentMessage) {
  Window w;
  w.Attach();
  // Posting only queues the command. Nothing reaches the workbook until the view's posted events
  // are sent below.
  EXPECT_EQ(w.doc.PostToView(CYADesktopWorkbookDoc::kPostedRun, 7, 9), 1);
  EXPECT_TRUE(w.doc.posted.empty());
  EXPECT_EQ(w.doc.AttachSheetAction("Report", 3), 0);  // not a worksheet
  EXPECT_EQ(w.doc.AttachSheetAction("FreqDomain", 3), 1);
  // FreqDomain comes to the front twice and Components, which has no action, once in between. That
  // makes two action messages.
  w.view->SelectTab("FreqDomain");
  w.view->SelectTab("Components");
  w.view->SelectTab("FreqDomain");
  QCoreApplication::sendPostedEvents(w.view.get());
  using P = PostedWorkbook::Posted;
  // Delivery keeps the order of posting: the run command with its own arguments first, then the
  // two activations, each carrying the action number 3 and a zero.
  EXPECT_EQ(w.doc.posted, (std::vector<P>{{32769, 7, 9}, {32770, 3, 0}, {32770, 3, 0}}));
  // Action 0 takes the action off the sheet, so bringing it to the front again leaves the count at
  // three.
  EXPECT_EQ(w.doc.AttachSheetAction("FreqDomain", 0), 1);
  w.view->SelectTab("Components");
  w.view->SelectTab("FreqDomain");
  QCoreApplication::sendPostedEvents(w.view.get());
  EXPECT_EQ(w.doc.posted.size(), 3u);
}

// Posted work runs from the event loop: what it throws is shown there and goes no further.
TEST(CYAWorkbookView, PostedWorkThatThrowsIsReportedAndTheViewGoesOn) {
  // Sink and scope are declared before the window and so outlive it: a message shown while the
  // window closes is still recorded here.
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scoped{boxes};
  Window w;
  w.Attach();
  w.doc.throwOnPost = true;
  w.doc.PostToView(CYADesktopWorkbookDoc::kPostedRun, 7, 9);
  // sendPostedEvents runs the handler on this call stack, so an exception the view let through
  // would surface here. Qt doesn't support exceptions that leave an event handler, hence the view
  // has to catch it.
  EXPECT_NO_THROW(QCoreApplication::sendPostedEvents(w.view.get()));
  ASSERT_EQ(1u, boxes.Shown().size());
  EXPECT_EQ("The command could not be completed: posted work failed", boxes.Shown()[0].text);
  w.doc.throwOnPost = false;
  w.doc.PostToView(CYADesktopWorkbookDoc::kPostedRun, 1, 2);
  QCoreApplication::sendPostedEvents(w.view.get());
  // The failed command threw before it was recorded, so the single entry is the one posted after
  // it.
  EXPECT_EQ(1u, w.doc.posted.size());
}

// A sheet's new name is what the next save writes: closing must offer it. Other pages' names are not kept.
TEST(CYAWorkbookView, RenamingASheetMarksItChangedAndTheWorkbookOffersToSave) {
  // The three rows separate the conditions: a sheet given the name it already has, a page that is
  // no worksheet, and a real rename of a worksheet. Only the last counts as a change.
  struct Case {
    const char* tab;
    const char* name;
    bool changed;
  };
  // clang-format off
  const Case cases[] = {
      {"Schematic", "Schematic", false},
      {"Report",    "Text",      false},
      {"Schematic", "Loop",      true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tab) + " to " + c.name);
    // A new window for each row, so a flag set by one case can't carry over to the next.
    Window w;
    w.Attach();
    // Clears whatever building the pages left in the flags, on the workbook and on each sheet.
    // Without this a row that expects no change could fail for reasons other than the rename.
    w.doc.SetModifiedFlag(false);
    for (CYADoc* s = w.doc.Sheets().head; s; s = s->next) s->SetModifiedFlag(false);
    ASSERT_EQ(1, w.view->SelectTab(c.tab));
    const std::string name = c.name;
    CYAWorkbookView::SetRenameDialog([name](QWidget*, std::string& n) {
      n = name;
      return true;
    });
    w.view->OnCommand(ScrollTab::kRenameCommand, platform::CommandCode::Execute, nullptr, nullptr);
    CYAWorkbookView::SetRenameDialog(nullptr);
    bool anySheetChanged = false;
    for (CYADoc* s = w.doc.Sheets().head; s; s = s->next)
      anySheetChanged = anySheetChanged || s->IsModified();
    EXPECT_EQ(c.changed, anySheetChanged);
    // The sheets' flags are read before this call and the workbook's after it, so the check holds
    // whether the rename itself or SaveModified carries the change up to the workbook.
    w.doc.SaveModified();
    EXPECT_EQ(c.changed, w.doc.IsModified());
  }
}

TEST(CYAWorkbookView, DeletedSheetLosesItsTabAndView) {
  Window w;
  w.Attach();
  // The third sheet in the order of CreatePages; the assertion below catches a change in that
  // order.
  CYADoc* time = w.doc.Sheets().head->next->next;
  ASSERT_EQ(time->GetTitle(), "TimeDomain");
  w.view->SelectTab("TimeDomain");
  // The sheet is in front when it is deleted, so the view must also choose another page. As with
  // hiding, that is the first visible tab. The pointer isn't used after this call.
  EXPECT_TRUE(w.doc.DeleteSheet(time));
  EXPECT_EQ(w.TabNames(), (std::vector<std::string>{"Components", "FreqDomain", "Schematic", "Report"}));
  EXPECT_EQ(w.view->PageViews().size(), 4u);
  EXPECT_EQ(w.doc.GetActiveSheetName(), "Components");
}

namespace {

// A tutorial of two pages in a folder of their own.
class TutorialWindow : public ::testing::Test {
 protected:
  // The process id in the folder's name keeps test programs running at the same time out of each
  // other's files. The list holds bare file names, so the shell has to know the folder they are in
  // before a test loads the list.
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("ostrel-tutview-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    shell_.SetAppPath(CYADesktopWorkbookDoc::kTutorialFolderKind, folder_.string() + "/");
    for (const char* page : {"one", "two"})
      std::ofstream(folder_ / (std::string(page) + ".rtf"))
          << "{\\rtf1\\ansi\\b Tutorial page " << page << "\\b0\\par Press >> for the next page.\\par}";
    // The order in the list is the page order: one.rtf is entry 0 and two.rtf is entry 1.
    std::ofstream(folder_ / "list.txt") << "one.rtf two.rtf";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string List() const { return (folder_ / "list.txt").string(); }

  std::filesystem::path folder_;
  YARecordingShell shell_;
  // Declared after the shell so that it is built later and destroyed earlier: the shell it refers
  // to outlives it.
  YAScopedShell scoped_{&shell_};
};

}  // namespace

TEST_F(TutorialWindow, TheButtonsFollowTheTutorialPageAtAnySize) {
  Window w;
  // Loaded before Attach, so the window opens with the tutorial page in front instead of the
  // report.
  w.doc.LoadTutorialList(List().c_str());
  w.Attach();
  EXPECT_EQ(w.doc.GetActiveSheetName(), "Tutorial");
  EXPECT_TRUE(w.view->PrevButton()->isVisible());
  EXPECT_TRUE(w.view->NextButton()->isVisible());
  // Entry 0 of two has nothing before it. After one click entry 1 is the last, and the two buttons
  // swap their states.
  EXPECT_FALSE(w.view->PrevButton()->isEnabled());
  EXPECT_TRUE(w.view->NextButton()->isEnabled());
  w.view->NextButton()->click();
  EXPECT_EQ(w.doc.GetTutorialEntry(), 1);
  EXPECT_TRUE(w.view->PrevButton()->isEnabled());
  EXPECT_FALSE(w.view->NextButton()->isEnabled());
  // Both sit on the strip at the right.
  EXPECT_EQ(w.view->NextButton()->geometry().bottom() + 1, w.view->PageArea().height());
  EXPECT_EQ(w.view->PrevButton()->geometry().right() + 1, w.view->NextButton()->geometry().left());

  // The first page sends the user to them: a window made smaller or larger keeps them, on the strip.
  for (const QSize size : {QSize(700, 400), QSize(1100, 760)}) {
    w.view->resize(size);
    // Lets the events that follow the resize run before the buttons' places are read.
    QApplication::processEvents();
    EXPECT_TRUE(w.view->NextButton()->isVisible()) << size.width();
    EXPECT_TRUE(w.view->PrevButton()->isVisible()) << size.width();
    EXPECT_EQ(w.view->NextButton()->geometry().bottom() + 1, w.view->PageArea().height());
  }
  // Brought to the front again while it is in front (the window opening on it).
  w.view->SelectTab("Tutorial");
  EXPECT_TRUE(w.view->NextButton()->isVisible());
  w.view->SelectTab("Components");
  EXPECT_FALSE(w.view->NextButton()->isVisible());
  // The buttons are placed anew when the window changes size; that must not show them while a
  // worksheet is in front.
  w.view->resize(900, 600);
  QApplication::processEvents();
  EXPECT_FALSE(w.view->NextButton()->isVisible());  // only a tutorial page has them
  w.view->SelectTab("Tutorial");
  EXPECT_TRUE(w.view->NextButton()->isVisible());
  w.view->SelectTab("Components");
  EXPECT_FALSE(w.view->NextButton()->isVisible());
}

TEST_F(TutorialWindow, WorkbookWindowRender) {
  Window w;
  CYAWorkbookView::SetSheetViewMaker(nullptr);  // the worksheet view itself
  w.doc.LoadTutorialList(List().c_str());
  w.Attach();
  QApplication::processEvents();
  EXPECT_TRUE(guitest::SaveRenders(w.view.get(), "workbook-tutorial-page"));
  w.view->SelectTab("Schematic");
  QApplication::processEvents();
  EXPECT_TRUE(guitest::SaveRenders(w.view.get(), "workbook-worksheet"));
  // More tabs than fit: the strip scrolls them.
  for (int i = 0; i < 8; ++i) w.doc.OnNewSheet();
  w.view->SelectTab("Components");
  w.view->resize(480, 300);
  QApplication::processEvents();
  EXPECT_TRUE(guitest::SaveRenders(w.view.get(), "workbook-many-tabs"));
}

// Built by hand instead of with the fixture, whose destructor removes the view first. Here the
// workbook is on the heap so that it can go while the view is still alive.
TEST(CYAWorkbookView, AWorkbookClosedBeforeItsWindowTakesItsPageViewsWithIt) {
  CYAWorkbookView::SetSheetViewMaker(
      [](CYADoc* sheet, QWidget* parent) -> QWidget* { return new StandInSheetView(sheet, parent); });
  auto doc = std::make_unique<PostedWorkbook>();
  CEdListView list;
  YATextMessageLog log;
  CYAWorkbookView view(doc.get());
  view.resize(400, 300);
  view.OnInitialUpdate();
  doc->SetParameterListView(&list);
  doc->SetMessageWindow(&log);
  // The four worksheets of CreatePages and the report.
  ASSERT_EQ(view.PageViews().size(), 5u);
  // The view must drop its pointer to the workbook and all its page views here. It is used below
  // and destroyed at the end of the scope, both without a workbook.
  doc.reset();
  EXPECT_EQ(view.GetWorkbook(), nullptr);
  EXPECT_TRUE(view.PageViews().empty());
  EXPECT_EQ(view.ActivePageView(), nullptr);
  EXPECT_EQ(view.GetActiveTabName(), "");
  CYAWorkbookView::SetSheetViewMaker(nullptr);
}

TEST(CYAWorkbookView, AListPageIsTheParameterListsWindowAndNotTheParameterList) {
  Window w;
  w.Attach();
  CEdListView* table = w.doc.CreateListPage("Tuning Table");
  ASSERT_NE(table, nullptr);
  EXPECT_NE(dynamic_cast<CEdListViewWidget*>(table), nullptr);
  EXPECT_EQ(w.doc.GetParameterListView(), &w.list);
  // The workbook is in this state only while the page is being made; it must be over once
  // CreateListPage returns.
  EXPECT_FALSE(w.doc.IsCreatingListPage());
  EXPECT_EQ(w.doc.GetActiveSheetName(), "Tuning Table");
}

TEST(CYAWorkbookView, WorksheetsAreShownInTheWorksheetViewByDefault) {
  Window w;
  CYAWorkbookView::SetSheetViewMaker(nullptr);
  w.Attach();
  for (const CYADoc* s = w.doc.Sheets().head; s; s = s->next) {
    auto* view = dynamic_cast<CYAView*>(s->GetView());
    ASSERT_NE(view, nullptr) << s->GetTitle();
    EXPECT_EQ(view->GetWorkbookView(), w.view.get());
  }
  EXPECT_EQ(w.doc.AttachSheetAction("TimeDomain", 2), 1);
  w.view->SelectTab("TimeDomain");
  QCoreApplication::sendPostedEvents(w.view.get());
  EXPECT_EQ(w.doc.posted, (std::vector<PostedWorkbook::Posted>{{32770, 2, 0}}));
  // Hidden through the sheet, the tab goes and the first visible one comes to the front.
  w.doc.ShowSheet("TimeDomain", 0);
  EXPECT_EQ(w.doc.GetActiveSheetName(), "Components");
}

namespace {

// The bar as drawn matches a bar of the same size given the numbers alone: same pixels, so the same
// thumb length and place.
::testing::AssertionResult DrawnWith(QScrollBar& drawn, int maximum, int page, int value) {
  QScrollBar bar(drawn.orientation());
  bar.resize(drawn.size());
  // The range goes in before the value because a bar clamps its value at once. A new bar runs from
  // 0 to 99, so a value of 300 set first would stay at 99.
  bar.setRange(0, maximum);
  bar.setPageStep(page);
  bar.setValue(value);
  // Both images are brought to one pixel format, so that only what was drawn can differ.
  const QImage want = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage got = drawn.grab().toImage().convertToFormat(QImage::Format_RGB32);
  if (want.size() != got.size()) return ::testing::AssertionFailure() << "sizes differ";
  int first = -1, last = -1;
  const bool across = drawn.orientation() == Qt::Horizontal;
  const int length = across ? got.width() : got.height();
  // Walks the middle line along the bar only to tell where the two differ. If the thumb should
  // cover 100 to 199 but covers 120 to 219, the report says 100 to 219.
  for (int at = 0; at < length; ++at) {
    const QPoint p = across ? QPoint(at, got.height() / 2) : QPoint(got.width() / 2, at);
    if (want.pixel(p) == got.pixel(p)) continue;
    if (first < 0) first = at;
    last = at;
  }
  // The whole images are compared as well, so a difference off the middle line still fails; the
  // message then gives -1 for both places.
  if (first < 0 && want == got) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "drawn (range " << drawn.minimum() << ".." << drawn.maximum() << ", page " << drawn.pageStep()
         << ", value " << drawn.value() << ") differs from 0.." << maximum << ", page " << page << ", value "
         << value << " along the bar from " << first << " to " << last << " of " << length;
}

}  // namespace

// The strip's bar is the worksheet's own while the sheet is in front, thumb size and place as the view
// shows the sheet, also after the window grew; under the report, which scrolls only up and down, it
// offers nothing to scroll.
TEST(CYAWorkbookView, TheStripsBarDrawsThePageInFront) {
  Window w;
  CYAWorkbookView::SetSheetViewMaker(nullptr);
  w.Attach();
  QScrollBar* strip = w.view->Tabs().ScrollBar();
  ASSERT_TRUE(w.view->SelectTab("FreqDomain"));
  w.view->resize(1000, 700);
  QApplication::processEvents();
  auto* sheet = dynamic_cast<CYAView*>(w.view->ActivePageView());
  ASSERT_NE(sheet, nullptr);
  const int shown = sheet->viewport()->width();
  QScrollBar* own = sheet->horizontalScrollBar();
  // With nothing to scroll, the comparisons below would hold without proving anything.
  ASSERT_GT(own->maximum(), 0) << "the sheet is wider than the view";
  EXPECT_EQ(own->pageStep(), shown);
  // The thumb's share of the bar is page / (range + page). With 980 pixels shown and a maximum of
  // 1020 it takes 49 %, so a wrong page step shows up as a wrong thumb length.
  EXPECT_EQ(strip->pageStep(), shown);
  EXPECT_EQ(strip->maximum(), own->maximum());
  EXPECT_TRUE(DrawnWith(*strip, own->maximum(), shown, 0));
  // The sheet shows its top, and so does its own vertical bar.
  QScrollBar* down = sheet->verticalScrollBar();
  EXPECT_EQ(down->value(), 0);
  EXPECT_TRUE(DrawnWith(*down, down->maximum(), sheet->viewport()->height(), 0));

  // Leaves the sheet half way before the report takes over the strip's bar, so the return below
  // has a position to restore.
  strip->setValue(own->maximum() / 2);
  ASSERT_TRUE(w.view->SelectTab("Report"));
  EXPECT_EQ(strip->minimum(), strip->maximum());
  // With an empty range the thumb fills the bar whatever the page step is, so the strip's own page
  // step serves as the expected one.
  EXPECT_TRUE(DrawnWith(*strip, 0, strip->pageStep(), 0));

  ASSERT_TRUE(w.view->SelectTab("FreqDomain"));
  EXPECT_EQ(own->value(), own->maximum() / 2);
  // `shown` still holds, since the window hasn't changed size since it was read.
  EXPECT_TRUE(DrawnWith(*strip, own->maximum(), shown, own->maximum() / 2));
}

TEST(CYAWorkbookView, TheScrollBarsOfAWorksheetAndTheReportRender) {
  Window w;
  CYAWorkbookView::SetSheetViewMaker(nullptr);
  w.Attach();
  w.view->resize(1000, 700);
  ASSERT_TRUE(w.view->SelectTab("FreqDomain"));
  QApplication::processEvents();
  EXPECT_TRUE(guitest::SaveRenders(w.view.get(), "workbook-worksheet-scroll-bars"));
  ASSERT_TRUE(w.view->SelectTab("Report"));
  auto* report = dynamic_cast<YARichEditView*>(w.view->ActivePageView());
  ASSERT_NE(report, nullptr);
  QString text;
  // Eighty lines make the text taller than the page, so that the vertical bar has something to
  // show.
  for (int line = 1; line <= 80; ++line) text += QStringLiteral("Report line %1\n").arg(line);
  report->setPlainText(text);
  // The render is meant to show the top of the text, and the check of the bar's value below makes
  // sure of it.
  report->ScrollToFirstLine();
  QApplication::processEvents();
  EXPECT_EQ(report->verticalScrollBar()->value(), 0);
  EXPECT_TRUE(guitest::SaveRenders(w.view.get(), "workbook-report-scroll-bars"));
}
