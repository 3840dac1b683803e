// Journey: every right-click menu of a design window - the parameter list's rows, the worksheets' objects
// (plots among them, the schematic's components) and the report - walked item by item with the mouse.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <typeinfo>

#include "app/CChildFrame.h"
#include "app/CEdListViewWidget.h"
#include "app/CMainFrame.h"
#include "app/CYAView.h"
#include "app/CYAWorkbookView.h"
#include "app/PLLWorkbookDoc.h"
#include "controls/YARichEditView.h"
#include "dataflow/EdListRow.h"
#include "presentation/PlotDocContext.h"
#include "presentation/PlotDocument.h"
#include "schematic/CYADoc.h"
#include "schematic/DrawObject.h"
#include "tests/journeys/CommandWatch.h"
#include "tests/journeys/DesignJourney.h"

namespace {

// The axes set to the lower or upper half of their range, as the user sets them in Scale > Axes, so that an
// AutoScale item or Scale > Last has something to change.
void ZoomIn(PlotDocument& plot, bool upper) {
  for (RectPlotAxis* axis : {&plot.xAxis, &plot.yAxis, &plot.y2Axis}) {
    const double low = axis->xMin, high = axis->xMax;
    if (axis->logScale && low > 0 && high / low >= 100)
      axis->SetLogRange(upper ? low * 10 : low, upper ? high : high / 10, axis->numMinorTics);
    else if (!axis->logScale && high > low)
      axis->SetLinearRange(upper ? (low + high) / 2 : low, upper ? high : (low + high) / 2, 0, axis->numDivs,
                           axis->numMinorTics);
  }
  plot.RequestLayout();
  plot.Refresh();
  QCoreApplication::processEvents();
}

class ContextMenus : public DesignJourney {
 protected:
  // Every group of the list opened by a click on its box, as the user opens them to reach their rows.
  void OpenEveryGroup() {
    CEdListViewWidget* list = ParameterList();
    for (bool opened = true; opened;) {
      opened = false;
      std::function<void(int)> walk = [&](int parent) {
        for (EdListRow* row : list->GetChildren(parent)) {
          if (opened || !row->IsListed() || !list->IsShown(row->id)) continue;
          if (!list->GetChildren(row->id).empty() && !row->IsExpanded()) {
            list->EnsureVisible(row->rect);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, Centre(row->boxRect));
            opened = row->IsExpanded();
            if (opened) return;
          }
          walk(row->id);
        }
      };
      walk(0);
    }
  }
  QPoint Centre(const EdListRect& r) const {
    const CEdListViewWidget* list = ParameterList();
    return QPoint((r.left + r.right) / 2 - list->GetScrollX(), (r.top + r.bottom) / 2 - list->GetScrollY());
  }
  std::vector<int> ShownRowIds() const {
    std::vector<int> ids;
    CEdListViewWidget* list = ParameterList();
    std::function<void(int)> walk = [&](int parent) {
      for (EdListRow* row : list->GetChildren(parent)) {
        if (!row->IsListed() || !list->IsShown(row->id)) continue;
        ids.push_back(row->id);
        walk(row->id);
      }
    };
    walk(0);
    return ids;
  }
  EdListRow* Row(int id) const {
    for (EdListRow* row : ParameterList()->GetChildren(0))
      if (EdListRow* found = Within(row, id)) return found;
    return nullptr;
  }
  EdListRow* Within(EdListRow* row, int id) const {
    if (row->id == id) return row;
    for (EdListRow* child : ParameterList()->GetChildren(row->id))
      if (EdListRow* found = Within(child, id)) return found;
    return nullptr;
  }
};

// Every enabled item of every right-click menu of the tutorial's window does something the user sees:
// a dialog or a message opens, help is asked for, the clipboard, the design or the window's picture
// changes. Each kind of row and object is walked once per item, on the first row or object that offers it.
TEST_F(ContextMenus, EveryEnabledItemOfEveryRightClickMenuDoesSomething) {
  ASSERT_TRUE(OpenTutorialCopy());
  journey::CommandWatch watch;
  WatchTheProgram(watch);
  QStringList walked, idle, excused;

  // The parameter list: each row by its value, or by its label where it has no value.
  OpenEveryGroup();
  CEdListViewWidget* list = ParameterList();
  for (int id : ShownRowIds()) {
    EdListRow* row = Row(id);
    if (!row || !list->IsShown(id)) continue;
    EdListSubItem* value = row->GetSubItem(1);
    YAContextMenuHandler* handler = value ? value->GetMenuHandler() : row->GetMenuHandler();
    if (!handler) continue;
    const EdListRect r = value ? value->GetRect() : row->labelRect;
    list->EnsureVisible(r);
    const QPoint at = Centre(r);
    idle << journey::IdleContextItems(
        watch, Frame(), QString::fromStdString("row \"" + row->GetText() + "\""),
        QString::fromLatin1(typeid(*handler).name()),
        [list, at] { QTest::mouseClick(list->viewport(), Qt::RightButton, {}, at); }, walked);
    if (!Document()) break;
  }
  ASSERT_NE(Document(), nullptr);
  const qsizetype listItems = walked.size();
  // A group's row, a numeric parameter's and a model choice's menus were met.
  for (const char* menu :
       {"EdListRow [What's this]", "ELDouble [What's this, Properties", "ELModel [What's this]"})
    EXPECT_FALSE(walked.filter(QLatin1String(menu)).isEmpty()) << menu;

  // The worksheets: each kind of object by a right-click on its middle.
  for (const CYADoc* sheet = Document()->Sheets().head; sheet; sheet = sheet->next) {
    if (!ClickTab(sheet->GetTitle())) continue;
    auto* view = dynamic_cast<CYAView*>(WorkbookView()->ActivePageView());
    if (!view) continue;
    for (const DrawObject* o = sheet->FirstObject(); o; o = o->next) {
      DrawRect b;
      o->GetBounds(&b);
      const DrawPoint middle{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
      const QPoint at = view->LogicalToDevicePoint(middle);
      if (!o->HitTest(middle, 2) || !view->viewport()->rect().contains(at)) continue;
      const QString kind = QString::fromLatin1(typeid(*o).name());
      std::string what = o->Describe(false);
      what = what.substr(0, what.find('\n'));
      const QString where = QString::fromStdString(sheet->GetTitle() + ": " + what);
      // The plot the click meets, the last drawn of those under it.
      const PlotDocContext* plot = nullptr;
      for (const DrawObject* under = sheet->FirstObject(); under; under = under->next)
        if (auto* p = dynamic_cast<const PlotDocContext*>(under);
            p && p->plotDoc && under->HitTest(middle, 2))
          plot = p;
      idle << journey::IdleContextItems(
          watch, Frame(), where, kind,
          [view, at] { QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at); }, walked,
          [plot, &excused, where](const QString& item) {
            if (!plot) return;
            const PlotDocument& doc = *plot->plotDoc;
            // Last swaps with the scale stored before: the other half, so that the two differ.
            if (item.startsWith(QStringLiteral("AutoScale>"))) ZoomIn(*plot->plotDoc, false);
            if (item == QStringLiteral("Scale>Last")) ZoomIn(*plot->plotDoc, true);
            // Last is offered whenever a scale is stored; one stored only for a second axis the plot does
            // not show swaps out of sight.
            if (item == QStringLiteral("Scale>Last") && !doc.lastXSaved && !doc.lastYSaved && !doc.y2Shown)
              excused << where + QStringLiteral(": ") + item;
          });
      // What the right-click selected is let go, so the next object is met as the user meets it.
      QTest::keyClick(view->viewport(), Qt::Key_Escape);
    }
  }
  EXPECT_GT(walked.size(), listItems + 10) << walked.join(QStringLiteral(", ")).toStdString();

  // The report.
  ASSERT_TRUE(ClickTab("Report"));
  QWidget* page = WorkbookView()->ActivePageView();
  auto* report = dynamic_cast<YARichEditView*>(page);
  if (!report && page) report = page->findChild<YARichEditView*>();
  ASSERT_NE(report, nullptr);
  const qsizetype before = walked.size();
  idle << journey::IdleContextItems(
      watch, Frame(), QStringLiteral("report"), QStringLiteral("report"),
      [report] {
        QTest::mouseClick(report->viewport(), Qt::RightButton, {}, report->viewport()->rect().center());
      },
      walked);
  EXPECT_EQ(walked.size(), before + 2) << "the report's Select All and Copy";

  for (const QString& item : excused) idle.removeAll(item);
  EXPECT_TRUE(idle.isEmpty()) << idle.join(QStringLiteral("\n")).toStdString();
}

}  // namespace
