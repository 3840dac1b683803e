// The design window as the journeys read and type into it.
#include "tests/journeys/DesignJourney.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "wizard/WizardPropSheet.h"
#include "wizard/WizardPage.h"
#include "platform/gui/SelectorGuideDialog.h"
#include "app/CEdListViewWidget.h"
#include "app/CYAApp.h"
#include "app/CYAWorkbookView.h"
#include "app/PLLWorkbookDoc.h"
#include "app/TextLoggingView.h"
#include "controls/CListEditCtrl.h"
#include "controls/YARichEditView.h"
#include "dataflow/ELDouble.h"
#include "dataflow/EdListRow.h"
#include "dataflow/YAStringSource.h"
#include "tests/journeys/CommandWatch.h"

namespace fs = std::filesystem;

std::string DesignJourney::TutorialPath() {
  return std::string(OSTREL_BINARY_DIR) + "/data/libraries/ReferenceDesigns/Tutorial.pll";
}

// The copy keeps a journey that saves its design from changing the tutorial the other journeys
// start from; one left under the same name is overwritten. A tutorial file that isn't there makes
// copy_file throw, not return false. True needs exactly one design window, with a document in it.
bool DesignJourney::OpenTutorialCopy(const std::string& name) {
  const std::string copy = dirs.Path(name);
  fs::copy_file(TutorialPath(), copy, fs::copy_options::overwrite_existing);
  if (!Start({copy})) return false;
  return DesignWindowCount() == 1 && Document() != nullptr;
}

// Null without a design window, and also when the window's list is of another class, so callers
// test the result before use.
CEdListViewWidget* DesignJourney::ParameterList() const {
  CChildFrame* window = Design();
  return window ? dynamic_cast<CEdListViewWidget*>(window->ParameterList()) : nullptr;
}

namespace {

// Row and cell rectangles are in the list's own coordinates, while a click wants the viewport's,
// so the scroll offset is taken off: left 100, right 200 and a scroll of 30 give x = 120.
// Scrolling makes an earlier result stale, so call it after EnsureVisible.
QPoint Centre(const CEdListViewWidget& list, const EdListRect& r) {
  return QPoint((r.left + r.right) / 2 - list.GetScrollX(), (r.top + r.bottom) / 2 - list.GetScrollY());
}

// Searches depth first from `parent` (0 is the top level) and tests a row before its children, so
// of several equal labels the uppermost wins. A row that is not listed hides its whole branch from
// the search.
EdListRow* FindRow(const CEdListViewWidget& list, int parent, const std::string& label) {
  for (EdListRow* row : list.GetChildren(parent)) {
    // What the list does not show (another chip model's rows) is not the user's to find.
    if (!row->IsListed()) continue;
    if (row->GetText() == label) return row;
    if (EdListRow* found = FindRow(list, row->id, label)) return found;
  }
  return nullptr;
}

}  // namespace

EdListRow* DesignJourney::FindParameter(const std::string& label) {
  CEdListViewWidget* list = ParameterList();
  if (!list) return nullptr;
  // "Group>Label": the row of that label inside the group, where the same label is in several groups.
  const std::size_t within = label.find('>');
  // Only the first '>' splits: "A>B" looks for B inside A, and "A>B>C" for a row labelled "B>C"
  // inside A. The group itself may lie at any depth.
  EdListRow* group = within == std::string::npos ? nullptr : FindRow(*list, 0, label.substr(0, within));
  // A group that is not found ends the search here; going on over the whole list could return the
  // same label from a different group.
  if (within != std::string::npos && !group) return nullptr;
  EdListRow* row = group ? FindRow(*list, group->id, label.substr(within + 1)) : FindRow(*list, 0, label);
  if (!row) return nullptr;
  // Opened from the top down, each closed group by a click on its box.
  std::vector<EdListRow*> above;
  // Inserting at the front puts the outermost group first, as an inner group's box can be clicked
  // only once the groups around it are open.
  for (EdListRow* p = row->parent; p; p = p->parent) above.insert(above.begin(), p);
  for (EdListRow* group : above) {
    if (group->IsExpanded()) continue;
    list->EnsureVisible(group->rect);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, Centre(*list, group->boxRect));
    if (!group->IsExpanded()) return nullptr;
  }
  list->EnsureVisible(row->rect);
  return list->IsShown(row->id) ? row : nullptr;
}

// Finding the row may open groups and scroll the list. An empty result stands for a missing row, a
// cell that holds no string, or an empty text alike.
std::string DesignJourney::ParameterText(const std::string& label) {
  EdListRow* row = FindParameter(label);
  const auto* cell = row ? dynamic_cast<ELStringSubItem*>(row->GetSubItem(1)) : nullptr;
  return cell ? cell->Text() : std::string();
}

CListEditCtrl* DesignJourney::OpenParameterBox(const std::string& label) {
  CEdListViewWidget* list = ParameterList();
  EdListRow* row = FindParameter(label);
  const auto* cell = row ? dynamic_cast<ELStringSubItem*>(row->GetSubItem(1)) : nullptr;
  if (!cell) return nullptr;
  // A row below the list's window is scrolled to first, as the user does.
  list->EnsureVisible(cell->GetRect());
  // Whatever the scrolling left pending is handled before the cell's centre is worked out, so that
  // the click lands where the cell now stands.
  QApplication::processEvents();
  const QPoint at = Centre(*list, cell->GetRect());
  // The first click makes the cell current, the second opens its box with the text selected.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  if (!list->Editor()) QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  return list->TextEditor();
}

// With `expectEditor` false the caller expects a cell that opens no box on clicks: that is then no
// test failure, and the result is false. True means that Return closed the box, not that the value
// was compared; ParameterText reads it back.
bool DesignJourney::EditParameter(const std::string& label, const std::string& text, bool expectEditor) {
  CEdListViewWidget* list = ParameterList();
  EdListRow* row = FindParameter(label);
  const auto* cell = row ? dynamic_cast<ELStringSubItem*>(row->GetSubItem(1)) : nullptr;
  if (!cell) return false;
  CListEditCtrl* editor = OpenParameterBox(label);
  if (!editor && !expectEditor) {
    // Typing on the cell as well: a digit opens the box of a number the user may change.
    QTest::keyClicks(list, QString::fromStdString(text));
    if (list->TextEditor()) QTest::keyClick(list->TextEditor(), Qt::Key_Escape);
    return false;
  }
  if (!editor) {
    YAStringSource* source = cell->GetSource();
    ADD_FAILURE() << "no box opened on " << label << " (edit kind " << (source ? source->GetEditKind() : -1)
                  << ")";
    return false;
  }
  // The box opens with its text selected: the typing replaces it.
  if (!editor->hasSelectedText()) ADD_FAILURE() << "the box opened without its text selected";
  QTest::keyClicks(editor, QString::fromStdString(text));
  QTest::keyClick(editor, Qt::Key_Return);
  if (list->TextEditor())
    ADD_FAILURE() << "the box stayed open with " << list->TextEditor()->text().toStdString();
  return list->TextEditor() == nullptr;
}

// An indented listing for failure messages, two spaces a level. It asks IsListed and not IsShown,
// so rows inside closed groups appear too.
std::string DesignJourney::ShownRows() const {
  CEdListViewWidget* list = ParameterList();
  if (!list) return "(no list)";
  std::string rows;
  std::function<void(int, int)> walk = [&](int parent, int depth) {
    for (EdListRow* row : list->GetChildren(parent)) {
      if (!row->IsListed()) continue;
      rows += std::string(static_cast<std::size_t>(depth) * 2, ' ') + row->GetText() + "\n";
      walk(row->id, depth + 1);
    }
  };
  walk(0, 0);
  return rows;
}

std::string DesignJourney::MessageText() const {
  CChildFrame* window = Design();
  return window && window->MessageWindow() ? window->MessageWindow()->toPlainText().toStdString()
                                           : std::string();
}

// Leaves the sheet's tab selected. A tab or view that can't be reached gives a null image, and two
// null images compare equal, so check for null before comparing.
QImage DesignJourney::SheetImage(const std::string& sheet) {
  if (!ClickTab(sheet)) return QImage();
  QWidget* view = WorkbookView()->ActivePageView();
  QCoreApplication::processEvents();
  return view ? view->grab().toImage() : QImage();
}

std::string DesignJourney::ReportText() {
  if (!ClickTab("Report")) return std::string();
  auto* view = dynamic_cast<YARichEditView*>(WorkbookView()->ActivePageView());
  if (!view) {
    QWidget* page = WorkbookView()->ActivePageView();
    // The active page is either the text view itself or a widget that holds it.
    view = page ? page->findChild<YARichEditView*>() : nullptr;
  }
  return view ? view->toPlainText().toStdString() : std::string();
}

std::string DesignJourney::ReportTextWithoutTime() {
  std::string text = ReportText();
  const std::size_t at = text.find("analysed at ");
  // The newline stays: "X analysed at 10:00\nY" loses 17 characters from position 2 and becomes "X
  // \nY". On a last line without a newline the count is huge, and erase stops at the end of the
  // text.
  if (at != std::string::npos) text.erase(at, text.find('\n', at) - at);
  return text;
}

void DesignJourney::TypeFileName(QFileDialog& dialog, const std::string& path) {
  // This is the object name inside Qt's own file dialog; a native dialog has no such child.
  auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(name, nullptr);
  name->setFocus();
  QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(name, QString::fromStdString(path));
  // The completer's list offers names while typing; Escape puts it away before Return takes the name.
  if (QCompleter* completer = name->completer();
      completer && completer->popup() && completer->popup()->isVisible())
    QTest::keyClick(completer->popup(), Qt::Key_Escape);
  QTest::keyClick(name, Qt::Key_Return);
}

// Both dialog handlers are set before the menu item is chosen, so they are in place when the
// dialogs open. They write to this function's locals, which therefore have to live until WaitDone
// returns. `shown` is filled before the results are asserted, so the caller has the route after a
// failure as well.
void DesignJourney::RunTheTutorialWizard(const std::string& renderPrefix, std::string& shown) {
  std::vector<std::string> route;
  std::string stuck;
  hands.OnDialog<WizardPropSheet>("go through the wizard", [&](WizardPropSheet& sheet) {
    // The bound ends a wizard that keeps changing without ever offering Finish.
    for (int step = 0; step < 30; ++step) {
      WizardPage* page = sheet.GetActivePage();
      ASSERT_NE(page, nullptr);
      route.push_back(std::to_string(page->pageId) + " " + sheet.windowTitle().toStdString());
      // The page is already in the route, so the pictures are numbered from 1.
      guitest::SaveRenders(&sheet, renderPrefix + "-page-" + std::to_string(route.size()));
      if (sheet.FinishButton()->isVisible() && sheet.FinishButton()->isEnabled()) {
        QTest::mouseClick(sheet.FinishButton(), Qt::LeftButton);
        return;
      }
      ASSERT_TRUE(sheet.NextButton()->isVisible() && sheet.NextButton()->isEnabled()) << route.back();
      // A page's explanation pages come before it in the same place: Next moves on when the sheet changes.
      const QImage before = sheet.grab().toImage();
      QTest::mouseClick(sheet.NextButton(), Qt::LeftButton);
      // Both must be unchanged to count as stuck: an explanation page alters the picture while the
      // active page stays the same.
      if (sheet.GetActivePage() == page && sheet.grab().toImage() == before) {
        stuck = route.back();
        return;
      }
    }
  });
  // The first visit of the chip page of a new design opens the chip guide by itself; the tutorial's chip
  // stands chosen in it.
  hands.OnDialog<platform::gui::SelectorGuideDialog>(
      "keep the tutorial's chip in the guide", [&](platform::gui::SelectorGuideDialog& guide) {
        guitest::SaveRenders(&guide, renderPrefix + "-chip-guide");
        QTest::mouseClick(guide.OkButton(), Qt::LeftButton);
      });
  ASSERT_TRUE(journey::ChooseMenu(Frame(), "Help", "Run Tutorial"));
  const bool done = hands.WaitDone();
  shown.clear();
  for (const std::string& r : route) shown += "\n  " + r;
  ASSERT_TRUE(done) << hands.Failures().front() << shown << "\nstuck: " << stuck << "\n" << boxes.All();
  ASSERT_TRUE(stuck.empty()) << "Next stayed on " << stuck << shown << "\n" << boxes.All();
  ASSERT_EQ(1, DesignWindowCount()) << shown << "\n" << boxes.All();
}

std::vector<std::string>& DesignJourney::RecordDesktopOpens() {
  // Returning true reports the page as opened while only its address is noted. The returned list
  // is the fixture's own member, so a caller may clear it between steps.
  App().SetDesktopOpener([this](const std::string& url) {
    desktopOpened.push_back(url);
    return true;
  });
  return desktopOpened;
}

void DesignJourney::WatchTheProgram(journey::CommandWatch& watch) {
  RecordDesktopOpens();
  // The list is captured by reference, so each call gives its size at that moment: "2" before a
  // message box, "3" after it. The lists must outlive the watch.
  const auto count = [](const auto& list) { return [&list] { return std::to_string(list.size()); }; };
  watch.Watch(count(boxes.Texts()));
  watch.Watch([this] { return std::to_string(help.Contexts().size() + help.Keywords().size()); });
  watch.Watch(count(desktopOpened));
  watch.Watch(count(links.opened));
  watch.Watch(count(started));
  watch.Watch([this] { return std::to_string(DesignWindowCount()); });
  watch.Watch([this] { return std::string(Document() && Document()->IsModified() ? "modified" : ""); });
  watch.Watch([this] { return MessageText(); });
  watch.Watch([this] {
    // With an error code, a missing file or empty path yields a fixed time instead of an
    // exception, so a file that appears later still changes the text.
    std::error_code ec;
    const std::string path = Document() ? Document()->GetDocumentPath() : std::string();
    return std::to_string(std::filesystem::last_write_time(path, ec).time_since_epoch().count());
  });
}
