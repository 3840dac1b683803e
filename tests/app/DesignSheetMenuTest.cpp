// The design window's Sheet menu, chosen with the mouse in the program started on the tutorial design: its
// zoom, tool, group and form-mode items reach the worksheet in front and show its states, and it renders.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMimeData>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <functional>

#include "analysis/PLLManager.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CYAApp.h"
#include "app/CYAView.h"
#include "app/CYAWorkbookView.h"
#include "app/DialogEditText.h"
#include "app/StartupHooks.h"
#include "controls/DrawingOptionsDialog.h"
#include "controls/EditSnapGridDlg.h"
#include "controls/YAResultsBrowser.h"
#include "platform/core/RecordingSinks.h"
#include "schematic/DrawGroupObject.h"
#include "schematic/YADrawRectangle.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ProgramTestSupport.h"
#include "tests/app/TutorialProgram.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {


QString Plain(const QString& text) {
  QString plain = text.section(QLatin1Char('\t'), 0, 0);
  plain.remove(QLatin1Char('&'));
  return plain;
}

QStringList Texts(const QList<QAction*>& actions) {
  QStringList texts;
  for (QAction* a : actions) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return texts;
}

class SheetMenu : public apptest::TutorialProgram {
 protected:
  SheetMenu() { frameSize = QSize(1400, 900); }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TutorialProgram::SetUp());
    ASSERT_NE(Sheet("Schematic"), nullptr);
  }
  ~SheetMenu() override { CloseMenus(); }

  // Brings the worksheet's tab to the front; its view, or null when the page is no worksheet.
  CYAView* Sheet(const char* name) {
    auto* pages = dynamic_cast<CYAWorkbookView*>(window->WorkbookView());
    if (!pages || pages->SelectTab(name) != 1) return nullptr;
    QApplication::processEvents();
    return dynamic_cast<CYAView*>(window->CurrentView());
  }
  CYAView* Current() const { return dynamic_cast<CYAView*>(window->CurrentView()); }

  // The pop-up `title` (the Sheet menu unless named) as a click on its title opens it, and the item at
  // `path` ("Draw>Line") with the sub-menus on the way opened as the pointer opens them; null when an item
  // is missing.
  QAction* OpenItem(const QString& path, QMenu** shown = nullptr,
                    const QString& title = QStringLiteral("Sheet")) {
    QMenuBar* bar = frame->menuBar();
    QMenu* menu = nullptr;
    for (QAction* a : bar->actions())
      if (a->menu() && Plain(a->text()) == title) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(a).center());
        menu = a->menu();
      }
    if (!menu || !QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) return nullptr;
    const QStringList parts = path.split(QLatin1Char('>'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
      QAction* found = nullptr;
      for (QAction* a : menu->actions())
        if (!a->isSeparator() && Plain(a->text()) == parts[i]) found = a;
      if (!found) return nullptr;
      if (i + 1 == parts.size()) {
        if (shown) *shown = menu;
        return found;
      }
      menu->setActiveAction(found);
      QMenu* sub = found->menu();
      if (!sub || !QTest::qWaitFor([sub] { return sub->isVisible(); }, 2000)) return nullptr;
      menu = sub;
    }
    return nullptr;
  }
  // Clicks the item; false when it is missing or greyed.
  bool Choose(const QString& path, const QString& title = QStringLiteral("Sheet")) {
    QMenu* menu = nullptr;
    QAction* item = OpenItem(path, &menu, title);
    const bool enabled = item && item->isEnabled();
    if (enabled) QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    CloseMenus();
    QApplication::processEvents();
    return enabled;
  }
  bool Enabled(const QString& path, const QString& title = QStringLiteral("Sheet")) {
    const QAction* item = OpenItem(path, nullptr, title);
    const bool enabled = item && item->isEnabled();
    CloseMenus();
    return enabled;
  }
  bool Checked(const QString& path) {
    const QAction* item = OpenItem(path);
    const bool checked = item && item->isChecked();
    CloseMenus();
    return checked;
  }
  void CloseMenus() {
    if (!frame) return;
    for (QMenu* m : frame->findChildren<QMenu*>())
      if (m->isVisible()) m->hide();
  }
  // Runs `act` on the next modal dialog once it is open.
  template <typename Dialog, typename Act>
  static void OnNextModal(Act act) {
    QTimer::singleShot(0, [act] {
      auto* open = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
      ASSERT_NE(open, nullptr);
      act(*open);
    });
  }

  // Clicks at a logical point of the worksheet in front.
  void Click(DrawPoint p) {
    QTest::mouseClick(Current()->viewport(), Qt::LeftButton, {}, Current()->LogicalToDevicePoint(p));
  }
  // A rectangle drawn with the menu's tool from corner to corner.
  void DrawRectangle(DrawPoint from, DrawPoint to) {
    ASSERT_TRUE(Choose("Draw>Rectangle"));
    Click(from);
    QTest::mouseMove(Current()->viewport(), Current()->LogicalToDevicePoint(to));
    Click(to);
  }

};

TEST_F(SheetMenu, ZoomItemsReachTheWorksheetInFrontAndARefusedZoomChangesNothing) {
  QStringList bar = Texts(frame->menuBar()->actions());
  ASSERT_GE(bar.size(), 3);
  EXPECT_EQ(bar.mid(bar.size() - 3), (QStringList{"&Sheet", "&View", "&Help"}));
  QMenu* sheetMenu = nullptr;
  ASSERT_NE(OpenItem("Zoom 50%", &sheetMenu), nullptr);
  EXPECT_EQ(Texts(sheetMenu->actions()),
            (QStringList{"Zoom 50%", "Zoom 100%", "Zoom 125%", "Zoom 150%", "Zoom 200%", "Zoom n%...", "-",
                         "&Grid...", "Drawing &Options...", "-", "&Draw", "G&roup", "&Apply Drawing Options",
                         "-", "&Form Mode"}));
  CloseMenus();

  CYAView* schematic = Current();
  ASSERT_EQ(schematic->Zoom(), 100);
  ASSERT_TRUE(Choose("Zoom 150%"));
  EXPECT_EQ(schematic->Zoom(), 150);
  // Another worksheet in front takes the next zoom; the one behind keeps its own.
  CYAView* plots = Sheet("FreqDomain");
  ASSERT_NE(plots, nullptr);
  ASSERT_TRUE(Choose("Zoom 200%"));
  EXPECT_EQ(plots->Zoom(), 200);
  EXPECT_EQ(schematic->Zoom(), 150);

  OnNextModal<YAEditParamDlg>([](YAEditParamDlg& d) {
    EXPECT_EQ(d.Field()->text(), "200");
    d.Field()->setText("500");
    d.accept();
  });
  ASSERT_TRUE(Choose("Zoom n%..."));
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Zoom must be between 25% and 400%"});
  EXPECT_EQ(plots->Zoom(), 200);
  OnNextModal<YAEditParamDlg>([](YAEditParamDlg& d) {
    d.Field()->setText("75");
    d.accept();
  });
  ASSERT_TRUE(Choose("Zoom n%..."));
  EXPECT_EQ(plots->Zoom(), 75);

  // With the parameter list focused, the items still work on the worksheet in front.
  window->ParameterList()->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(Choose("Zoom 125%"));
  EXPECT_EQ(plots->Zoom(), 125);

  // A page that is no worksheet greys the whole pop-up.
  auto* pages = dynamic_cast<CYAWorkbookView*>(window->WorkbookView());
  ASSERT_EQ(pages->SelectTab("Report"), 1);
  QApplication::processEvents();
  for (const char* item : {"Zoom 100%", "Zoom n%...", "Grid...", "Draw>Line", "Form Mode"})
    EXPECT_FALSE(Enabled(item)) << item;
  EXPECT_EQ(boxes.Texts().size(), 1u);
}

TEST_F(SheetMenu, AToolItemIsCheckedWhileItsToolIsCurrentAndSelectUnchecksIt) {
  // clang-format off
  struct ToolItem { const char* path; int code; };
  const ToolItem kTools[] = {
      {"Draw>Line", 1}, {"Draw>Poly-line", 2}, {"Draw>Text", 3}, {"Draw>Rectangle", 4},
      {"Draw>Plot...", 5}, {"Draw>Dot", 17}, {"Draw>Text Box", 20}, {"Draw>Icon", 22},
      {"Draw>Schematic>Resistor", 6}, {"Draw>Schematic>Inductor", 7}, {"Draw>Schematic>Capacitor", 8},
      {"Draw>Schematic>Ground", 9}, {"Draw>Schematic>VCO", 10}, {"Draw>Schematic>Reference", 11},
      {"Draw>Schematic>Component without Symbol", 12}, {"Draw>Schematic>Terminal", 13},
      {"Draw>Schematic>Pin", 14}, {"Draw>Schematic>Bus", 15}, {"Draw>Schematic>Mixer", 18},
      {"Draw>Schematic>Filter", 19}, {"Draw>Schematic>Multiplexer", 21}};
  // clang-format on
  CYAView* view = Current();
  EXPECT_TRUE(Checked("Draw>Select"));
  const char* previous = nullptr;
  for (const ToolItem& t : kTools) {
    // The plot tool asks for the result to plot first.
    if (t.code == 5) OnNextModal<YAResultsBrowser>([](YAResultsBrowser& d) { d.reject(); });
    ASSERT_TRUE(Choose(t.path)) << t.path;
    EXPECT_EQ(view->Edit().Tool().code, t.code) << t.path;
    EXPECT_EQ(view->GetMode(), CYAView::kPlacing) << t.path;
    EXPECT_TRUE(Checked(t.path)) << t.path;
    EXPECT_FALSE(Checked("Draw>Select")) << t.path;
    if (previous) {
      EXPECT_FALSE(Checked(previous)) << previous << " after " << t.path;
    }
    previous = t.path;
  }
  ASSERT_TRUE(Choose("Draw>Select"));
  EXPECT_EQ(view->Edit().Tool().code, 0);
  EXPECT_EQ(view->GetMode(), CYAView::kIdle);
  EXPECT_TRUE(Checked("Draw>Select"));
  EXPECT_FALSE(Checked(previous));
  EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(SheetMenu, GroupAndApplyDrawingOptionsWaitForASelectionAndGroupDrawnRectangles) {
  CYAView* view = Current();
  const int before = view->Sheet().CountObjects();
  EXPECT_FALSE(Enabled("Group"));
  EXPECT_FALSE(Enabled("Apply Drawing Options"));
  // Two rectangles in the empty corner above the loop's right end, drawn with the menu's tool.
  DrawRectangle({1700, -100}, {1850, -250});
  DrawRectangle({2000, -100}, {2150, -250});
  ASSERT_EQ(view->Sheet().CountObjects(), before + 2);
  ASSERT_TRUE(Choose("Draw>Select"));
  EXPECT_FALSE(Enabled("Group"));

  // One by a click: the colour of the drawing options can be applied to it.
  Click({1700, -175});
  ASSERT_EQ(view->GetMode(), CYAView::kSelection);
  EXPECT_TRUE(Enabled("Apply Drawing Options"));
  EXPECT_TRUE(Enabled("Group"));
  view->DrawOptions().lineColour = platform::Rgb(0, 160, 0);
  ASSERT_TRUE(Choose("Apply Drawing Options"));
  Click({1900, -40});  // nothing there: the selection ends, applied
  EXPECT_EQ(view->GetMode(), CYAView::kIdle);
  auto* first = dynamic_cast<YADrawRectangle*>(view->Sheet().HitTest({1700, -175}, 2, nullptr));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->colour, platform::Rgb(0, 160, 0));

  // Both in a band: Group makes them one object.
  const QPoint from = view->LogicalToDevicePoint({1650, -50});
  const QPoint to = view->LogicalToDevicePoint({2200, -300});
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
  QTest::mouseMove(view->viewport(), (from + to) / 2);
  QTest::mouseMove(view->viewport(), to);
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
  ASSERT_EQ(view->Selection().GetState(), YASelectManager::kSeveral);
  ASSERT_TRUE(Choose("Group"));
  EXPECT_EQ(view->GetMode(), CYAView::kIdle);
  EXPECT_EQ(view->Sheet().CountObjects(), before + 1);
  EXPECT_NE(dynamic_cast<DrawGroupObject*>(view->Sheet().HitTest({2000, -175}, 2, nullptr)), nullptr);
  EXPECT_FALSE(Enabled("Group"));
  EXPECT_FALSE(Enabled("Apply Drawing Options"));
}

TEST_F(SheetMenu, FormModeIsToggledAndCheckedWhileOn) {
  CYAView* view = Current();
  EXPECT_FALSE(Checked("Form Mode"));
  ASSERT_TRUE(Choose("Form Mode"));
  EXPECT_TRUE(view->Form().FormMode());
  EXPECT_TRUE(Checked("Form Mode"));
  ASSERT_TRUE(Choose("Form Mode"));
  EXPECT_FALSE(view->Form().FormMode());
  EXPECT_FALSE(Checked("Form Mode"));
}

TEST_F(SheetMenu, GridAndDrawingOptionsItemsOpenTheirDialogsForTheWorksheet) {
  CYAView* view = Current();
  ASSERT_FALSE(view->GridShown());
  bool opened = false;
  OnNextModal<EditSnapGridDlg>([&opened](EditSnapGridDlg& d) {
    opened = true;
    d.ShowBox()->setChecked(true);
    d.accept();
  });
  ASSERT_TRUE(Choose("Grid..."));
  EXPECT_TRUE(opened);
  EXPECT_TRUE(view->GridShown());
  opened = false;
  OnNextModal<DrawingOptionsDialog>([&opened](DrawingOptionsDialog& d) {
    opened = true;
    d.reject();
  });
  ASSERT_TRUE(Choose("Drawing Options..."));
  EXPECT_TRUE(opened);
}

// The pop-up and its Draw and Schematic sub-menus as they open on a worksheet drawing rectangles at 150 %
// with form mode on.
TEST_F(SheetMenu, RenderTheSheetMenuWithItsStates) {
  ASSERT_TRUE(Choose("Zoom 150%"));
  ASSERT_TRUE(Choose("Form Mode"));
  ASSERT_TRUE(Choose("Draw>Rectangle"));
  QMenu* shown = nullptr;
  ASSERT_NE(OpenItem("Form Mode", &shown), nullptr);
  EXPECT_TRUE(guitest::SaveRenders(shown, "design-sheet-menu"));
  CloseMenus();
  ASSERT_NE(OpenItem("Draw>Rectangle", &shown), nullptr);
  EXPECT_TRUE(guitest::SaveRenders(shown, "design-sheet-menu-draw"));
  CloseMenus();
  ASSERT_NE(OpenItem("Draw>Schematic>Resistor", &shown), nullptr);
  EXPECT_TRUE(guitest::SaveRenders(shown, "design-sheet-menu-schematic"));
  EXPECT_TRUE(guitest::SaveRenders(frame, "design-sheet-menu-window"));
}

// The menu takes the focus from the worksheet as it opens; the selection stays, so Edit > Copy copies it.
// Copy is offered only while something is selected.
TEST_F(SheetMenu, EditCopyFromTheMenuKeepsTheSelectionAndPutsItsPictureOnTheClipboard) {
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
  CYAView* view = Sheet("FreqDomain");
  ASSERT_NE(view, nullptr);
  view->setFocus(Qt::MouseFocusReason);
  QApplication::clipboard()->clear();
  EXPECT_FALSE(Enabled("Copy", QStringLiteral("Edit")));
  Click({500, -300});  // inside "Open Loop Gain and Phase"
  ASSERT_EQ(view->GetMode(), CYAView::kSelection);
  ASSERT_TRUE(view->hasFocus());
  EXPECT_TRUE(Enabled("Copy", QStringLiteral("Edit")));
  EXPECT_EQ(view->GetMode(), CYAView::kSelection) << "opening the menu dropped the selection";
  ASSERT_TRUE(Choose("Copy", QStringLiteral("Edit")));
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(copied->hasImage()) << copied->formats().join(' ').toStdString();
  EXPECT_TRUE(copied->data(QStringLiteral("image/svg+xml")).contains("<svg"))
      << copied->formats().join(' ').toStdString();
}

}  // namespace
