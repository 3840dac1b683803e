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
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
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
#include "controls/ELDblEdit.h"
#include "controls/EditSnapGridDlg.h"
#include "controls/YAResultsBrowser.h"
#include "platform/core/RecordingSinks.h"
#include "presentation/PlotDocContext.h"
#include "presentation/PlotDocument.h"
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

// The plot placed after Draw > Plot... shows the result chosen in the browser, and a recalculation keeps it;
// Cancel in the browser places a plot of nothing.
TEST_F(SheetMenu, PlotItemPlacesAPlotOfTheResultChosenInTheBrowserAndRenders) {
  CYAView* view = Sheet("FreqDomain");
  ASSERT_NE(view, nullptr);
  struct Case {
    const char* source;  // null: Cancel
    const char* result;
    DrawPoint from, to;
  };
  // Below the sheet's own plots, where nothing else is.
  const Case kCases[] = {{"System.FreqDomain", "LoopGain", {100, -2100}, {900, -2600}},
                         {nullptr, nullptr, {1000, -2100}, {1800, -2600}}};
  for (const Case& c : kCases) {
    // The plot tool stays picked after a plot is placed; the browser shows when it is picked again.
    ASSERT_TRUE(Choose("Draw>Select"));
    OnNextModal<YAResultsBrowser>([c](YAResultsBrowser& d) {
      if (!c.source) {
        d.reject();
        return;
      }
      QTreeWidgetItem* chosen = nullptr;
      for (int i = 0; i < d.Tree()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* source = d.Tree()->topLevelItem(i);
        if (source->text(0) != QLatin1String(c.source)) continue;
        for (int j = 0; j < source->childCount(); ++j)
          if (source->child(j)->text(0) == QLatin1String(c.result)) chosen = source->child(j);
      }
      ASSERT_NE(chosen, nullptr) << c.source << "." << c.result << " is not listed";
      d.Tree()->setCurrentItem(chosen);
      d.accept();
    });
    const int before = view->Sheet().CountObjects();
    ASSERT_TRUE(Choose("Draw>Plot..."));
    Click(c.from);
    QTest::mouseMove(view->viewport(), view->LogicalToDevicePoint(c.to));
    Click(c.to);
    ASSERT_EQ(view->Sheet().CountObjects(), before + 1);
    PlotDocContext* placed = nullptr;
    for (DrawObject* o = view->Sheet().FirstObject(); o; o = o->next)
      if (auto* p = dynamic_cast<PlotDocContext*>(o)) placed = p;
    ASSERT_NE(placed, nullptr);
    ASSERT_NE(placed->plotDoc, nullptr);
    if (!c.source) {
      EXPECT_EQ(placed->resultPath, "");
      EXPECT_TRUE(placed->plotDoc->Traces().empty());
      continue;
    }
    EXPECT_EQ(placed->resultPath, "System.FreqDomain.LoopGain");
    ASSERT_FALSE(placed->plotDoc->Traces().empty()) << "the plot shows no trace";
    // Ctrl+F9 recalculates everything: the plot still shows its result.
    QTest::keyClick(frame, Qt::Key_F9, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_FALSE(placed->plotDoc->Traces().empty());
    EXPECT_TRUE(guitest::SaveRenders(view, "design-sheet-placed-plot"));
  }
  EXPECT_TRUE(boxes.Texts().empty());
}

// What the window shows on screen while a corner handle of a drawn rectangle is dragged and while the
// rectangle is moved, step by step and after the drop, is what a fresh paint of the view with its overlay
// draws: no outline is left behind.
TEST_F(SheetMenu, DraggingARectangleLeavesNoOutlineBehindOnScreen) {
  CYAView* view = Current();
  DrawRectangle({1700, -100}, {1850, -250});
  ASSERT_TRUE(Choose("Draw>Select"));
  QWidget* port = view->viewport();
  // Pixels the window last put on screen that differ plainly (not by a shade of antialiasing) from the view
  // painted afresh.
  const auto stale = [&]() -> int {
    QApplication::processEvents();
    const QPoint origin = port->mapTo(frame, QPoint(0, 0));
    const QImage screen =
        frame->screen()->grabWindow(frame->winId()).toImage().copy(QRect(origin, port->size()));
    const QImage fresh = port->grab().toImage().convertToFormat(screen.format());
    int differing = 0;
    for (int y = 0; y < screen.height(); ++y)
      for (int x = 0; x < screen.width(); ++x) {
        const QColor a = screen.pixelColor(x, y), b = fresh.pixelColor(x, y);
        if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) >
            60)
          ++differing;
      }
    return differing;
  };
  ASSERT_EQ(stale(), 0) << "before any drag";
  struct Drag {
    const char* what;
    DrawPoint from, to;
  };
  // The corner out (the rectangle then spans 1700..1950 by -100..-350) and further in than it began: what the
  // larger rectangle covered must not stay on screen.
  // Then the whole rectangle, by its edge between two handles: where it stood must not stay on screen either.
  const Drag kDrags[] = {{"the corner out", {1850, -250}, {1950, -350}},
                         {"the corner in", {1950, -350}, {1780, -180}},
                         {"the whole rectangle moved", {1718, -172}, {1618, -272}}};
  for (const Drag& d : kDrags) {
    Click(d.from);
    ASSERT_EQ(view->GetMode(), CYAView::kSelection) << d.what;
    const QPoint from = view->LogicalToDevicePoint(d.from), to = view->LogicalToDevicePoint(d.to);
    QTest::mousePress(port, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
      QTest::mouseMove(port, from + (to - from) * step / 4);
      EXPECT_EQ(stale(), 0) << d.what << ", step " << step;
    }
    QTest::mouseRelease(port, Qt::LeftButton, {}, to);
    EXPECT_EQ(stale(), 0) << d.what << " after the drop";
    Click({1500, -40});  // nothing there: the selection ends, applied
    EXPECT_EQ(stale(), 0) << d.what << " after the selection ended";
  }
  // Shrunk to 1700..1780 by -100..-180, then moved 100 left and 100 down.
  auto* moved = dynamic_cast<YADrawRectangle*>(view->Sheet().HitTest({1600, -240}, 6, nullptr));
  ASSERT_NE(moved, nullptr);
  const DrawRect f = moved->frame.Normalised();
  // The pointer lands on whole pixels: a pixel is about 4 units at this zoom.
  EXPECT_NEAR(f.left, 1600, 6);
  EXPECT_NEAR(f.right, 1680, 10);
  EXPECT_NEAR(f.top, -280, 10);
  EXPECT_NEAR(f.bottom, -200, 6);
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

// Typed over the snap spacing in Sheet > Grid..., "10mm" keeps the units the box shows and is taken: the
// view snaps to 10 mm (100 units of 0.1 mm).
TEST_F(SheetMenu, TheGridSpacingTakesATypedUnitThatMatchesTheShownOne) {
  CYAView* view = Current();
  QString typed;
  OnNextModal<EditSnapGridDlg>([&typed](EditSnapGridDlg& d) {
    d.SnapEdit()->setFocus();
    d.SnapEdit()->selectAll();
    QTest::keyClicks(d.SnapEdit(), QStringLiteral("10mm"));
    typed = d.SnapEdit()->text();
    d.accept();
  });
  ASSERT_TRUE(Choose("Grid..."));
  EXPECT_EQ(typed, QStringLiteral("10mm"));
  EXPECT_EQ(view->SnapSpacing().cx, 100);
  EXPECT_TRUE(boxes.Texts().empty());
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
