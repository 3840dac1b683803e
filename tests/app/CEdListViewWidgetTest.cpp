// The parameter list on the desktop, driven by simulated keys, clicks and the wheel offscreen: editing a
// number in place with its units kept, refusals, option cells, and renders of the tutorial design's list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <string>
#include <vector>

#include "app/CEdListViewWidget.h"
#include "app/CYADesktopWorkbookDoc.h"
#include "app/ContextHelp.h"
#include "controls/CComboInListView.h"
#include "controls/CListEditCtrl.h"
#include "dataflow/ELDouble.h"
#include "dataflow/ELModel.h"
#include "platform/gui/InfoTip.h"
#include "platform/gui/Printing.h"
#include "tests/dataflow/TextViewFakes.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

using namespace ELDoubleFlags;

// A group with a number (100 MHz, steps of 1 MHz) and a choice of three amplifiers under it.
class ListWidget : public ::testing::Test {
 protected:
  void SetUp() override {
    fout.Init("Fout", &owner, 1, "Hz", 100e6, Initial | Editable, 0);
    fout.SetStepIncrement(1e6);
    const std::vector<std::string> amps = {"OPA-1 low noise", "OPA-2 rail to rail"};
    amp.Init("Loop Amp", &owner, 2, &amps,
             ELModelFlags::TextList | ELModelFlags::WithIdeal | ELModelFlags::Editable, 0);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    list = new CEdListViewWidget(&window);
    layout->addWidget(list);
    EdListRow* group = list->AddRow("Synthesizer", 0);
    fout.CreateCells(list->AddRow("", group->id));
    amp.CreateCells(list->AddRow("", group->id));
    group->SetExpanded(1);
    window.resize(320, 160);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    list->setFocus();
    list->SelectCell(1, 1);
  }
  ELStringSubItem* Cell(int shown) const {
    return dynamic_cast<ELStringSubItem*>(list->GetShownRow(shown)->GetSubItem(1));
  }
  QPoint CentreOf(int shown) const {
    const EdListRect r = Cell(shown)->GetRect();
    return QPoint((r.left + r.right) / 2 - list->GetScrollX(), (r.top + r.bottom) / 2 - list->GetScrollY());
  }
  QString EditText() const { return list->TextEditor() ? list->TextEditor()->text() : QString("(closed)"); }

  RecordingOwner owner;
  ELDouble fout;
  ELModel amp;
  QWidget window;
  CEdListViewWidget* list = nullptr;  // the window's
};

TEST_F(ListWidget, ADigitOpensTheBoxWithTheUnitsAndAPrefixLetterReplacesTheirs) {
  QTest::keyClick(list, '3');
  ASSERT_NE(list->TextEditor(), nullptr);
  EXPECT_EQ(EditText(), "3MHz");
  EXPECT_EQ(list->TextEditor()->cursorPosition(), 1);
  EXPECT_TRUE(Cell(1)->IsEditorOpen());
  QTest::keyClick(list->TextEditor(), 'k');
  EXPECT_EQ(EditText(), "3kHz");
  QTest::keyClick(list->TextEditor(), Qt::Key_Return);
  EXPECT_EQ(list->Editor(), nullptr);
  EXPECT_DOUBLE_EQ(fout.Value(), 3e3);
  EXPECT_EQ(Cell(1)->Text(), fout.GetText());
  EXPECT_FALSE(Cell(1)->IsEditorOpen());
  EXPECT_TRUE(list->hasFocus());
}

TEST_F(ListWidget, AMinusFirstThenADigitKeepsTheSignAndEscapeChangesNothing) {
  const std::string before = Cell(1)->Text();
  QTest::keyClick(list, '-');
  ASSERT_NE(list->TextEditor(), nullptr);
  EXPECT_EQ(EditText(), "-");
  QTest::keyClick(list->TextEditor(), '5');
  EXPECT_EQ(EditText(), "-5MHz");
  QTest::keyClick(list->TextEditor(), Qt::Key_Escape);
  EXPECT_EQ(list->Editor(), nullptr);
  EXPECT_DOUBLE_EQ(fout.Value(), 100e6);
  EXPECT_EQ(Cell(1)->Text(), before);
  EXPECT_EQ(owner.Count("CheckUpdate"), 0);
}

TEST_F(ListWidget, ReturnOnAnUnchangedTextClosesWithoutAskingTheParameter) {
  QTest::keyClick(list, Qt::Key_Return);
  ASSERT_NE(list->TextEditor(), nullptr);
  EXPECT_EQ(EditText().toStdString(), Cell(1)->Text());
  QTest::keyClick(list->TextEditor(), Qt::Key_Return);
  EXPECT_EQ(list->Editor(), nullptr);
  EXPECT_EQ(owner.Count("CheckUpdate"), 0);
}

TEST_F(ListWidget, AnEditableOptionBoxTakesAtMost32Characters) {
  auto* box = new CComboInListView({"a", "b"}, 1, Cell(2), nullptr, list->viewport(), true, "typed");
  EXPECT_TRUE(box->isEditable());
  EXPECT_EQ(box->lineEdit()->maxLength(), 32);
  EXPECT_EQ(box->currentText(), "typed");
  QTest::keyClicks(box->lineEdit(), QString(40, 'w'));
  EXPECT_EQ(box->currentText().size(), 32);
  delete box;
}

// A commit whose recalculation rebuilds the rows takes the edited cell away: the box closes and
// touches nothing that went (ASan would report it).
TEST_F(ListWidget, TheBoxClosesWhenItsCommitDeletesItsCell) {
  owner.onCheck = [this] {
    owner.onCheck = nullptr;
    fout.ReleaseCells();
    list->RemoveRow(list->GetShownRow(1));
    list->RecalcLayout();
  };
  QTest::keyClick(list, '9');
  ASSERT_NE(list->TextEditor(), nullptr);
  QTest::keyClick(list->TextEditor(), Qt::Key_Return);
  EXPECT_EQ(list->Editor(), nullptr);
  EXPECT_DOUBLE_EQ(fout.Value(), 9e6);
  EXPECT_EQ(list->GetShownRowCount(), 2);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ListWidget, PageDownInTheBoxCommitsAndThenSteps) {
  QTest::keyClick(list, '2');
  ASSERT_EQ(EditText(), "2MHz");
  QTest::keyClick(list->TextEditor(), Qt::Key_PageDown);
  EXPECT_EQ(list->Editor(), nullptr);
  EXPECT_DOUBLE_EQ(fout.Value(), 1e6);
  EXPECT_EQ(Cell(1)->Text(), fout.GetText());
}

TEST_F(ListWidget, ARefusedTextKeepsTheBoxAndItsFocusAndShowsWhy) {
  const std::string before = Cell(1)->Text();
  QTest::keyClick(list, '3');
  QTest::keyClick(list->TextEditor(), 'x');
  ASSERT_EQ(EditText(), "3xMHz");
  QTest::keyClick(list->TextEditor(), Qt::Key_Return);
  ASSERT_NE(list->TextEditor(), nullptr);
  EXPECT_EQ(QApplication::focusWidget(), list->TextEditor());
  EXPECT_TRUE(list->InfoTipText().startsWith("Syntax Error\n\nUnexpected symbols: x"))
      << list->InfoTipText().toStdString();
  EXPECT_EQ(Cell(1)->Text(), before);
  EXPECT_EQ(Cell(1)->GetFlags() & ELStringView::kActiveEdit, 0u);
  // A key on the list while the box keeps its refused text is dropped.
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(list->GetCurrentRowIndex(), 1);
  EXPECT_NE(list->TextEditor(), nullptr);
  // The wheel does nothing either.
  const QPoint at = CentreOf(1);
  QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase,
                    false);
  QApplication::sendEvent(list->viewport(), &wheel);
  EXPECT_DOUBLE_EQ(fout.Value(), 100e6);
  QTest::keyClick(list->TextEditor(), Qt::Key_Escape);
  EXPECT_EQ(list->Editor(), nullptr);
  EXPECT_EQ(list->InfoTipText(), "");
  EXPECT_EQ(Cell(1)->Text(), before);
}

// A key the box has no use for ends in the box: the list under it would take a lone Ctrl or Shift as a key
// of its own and close the box.
TEST_F(ListWidget, ALoneModifierKeyInTheBoxKeepsItOpen) {
  QTest::keyClick(list, Qt::Key_Return);
  CListEditCtrl* edit = list->TextEditor();
  ASSERT_NE(edit, nullptr);
  const QString shown = edit->text();
  edit->setCursorPosition(1);
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  ASSERT_EQ(list->TextEditor(), edit) << "Ctrl+A closed the box";
  EXPECT_EQ(edit->selectedText(), shown);
  // A lone Shift, on its way to a capital, is no key of the list's either.
  QTest::keyClick(edit, Qt::Key_Shift);
  ASSERT_EQ(list->TextEditor(), edit) << "Shift closed the box";
  EXPECT_DOUBLE_EQ(fout.Value(), 100e6);
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(list->Editor(), nullptr);

  // The same in an option box whose text may be typed.
  const std::string choice = amp.GetText();
  ASSERT_TRUE(list->OpenChoiceEditor(Cell(2), Cell(2)->GetRect(), {"a", "b"}, 0, true, "typed", 8));
  CComboInListView* box = list->ChoiceEditor();
  ASSERT_NE(box, nullptr);
  box->lineEdit()->setCursorPosition(2);
  QTest::keyClick(box->lineEdit(), Qt::Key_A, Qt::ControlModifier);
  ASSERT_EQ(list->ChoiceEditor(), box) << "Ctrl+A closed the option box";
  EXPECT_EQ(box->lineEdit()->selectedText(), "typed");
  QTest::keyClick(box->lineEdit(), Qt::Key_Escape);
  EXPECT_EQ(list->Editor(), nullptr);
  EXPECT_EQ(amp.GetText(), choice);
}

TEST_F(ListWidget, TheWheelOverTheCurrentValueStepsIt) {
  const QPoint at = CentreOf(1);
  QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase,
                    false);
  QApplication::sendEvent(list->viewport(), &wheel);
  EXPECT_DOUBLE_EQ(fout.Value(), 101e6);
}

// A disabled list leaves the wheel to the scroll view: the list scrolls and no value steps.
TEST_F(ListWidget, TheWheelOnADisabledListScrollsIt) {
  for (int i = 0; i < 40; ++i) list->AddRow("filler", 0);
  list->RecalcLayout();
  list->Enable(0);
  const QPoint at = CentreOf(1);
  QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase,
                    false);
  QApplication::sendEvent(list->viewport(), &wheel);
  EXPECT_GT(list->GetScrollY(), 0);
  EXPECT_DOUBLE_EQ(fout.Value(), 100e6);
}

TEST_F(ListWidget, AClickOnTheCurrentCellOpensItsEditorAndADoubleClickSelectsAndOpens) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CentreOf(1));
  ASSERT_NE(list->TextEditor(), nullptr);
  EXPECT_EQ(EditText().toStdString(), Cell(1)->Text());
  EXPECT_TRUE(list->TextEditor()->hasSelectedText());
  QTest::keyClick(list->TextEditor(), Qt::Key_Escape);
  list->SelectCell(0, 0);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, CentreOf(2));
  EXPECT_EQ(list->GetCurrentRowIndex(), 2);
  EXPECT_NE(list->ChoiceEditor(), nullptr);
}

TEST_F(ListWidget, AnOptionCellOpensItsListAtOnceAndCommitsTheChoice) {
  list->SelectCell(2, 1);
  QTest::keyClick(list, '5');  // no typing starts an option's edit
  EXPECT_EQ(list->Editor(), nullptr);
  QTest::keyClick(list, Qt::Key_Return);
  CComboInListView* box = list->ChoiceEditor();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->count(), 3);
  EXPECT_EQ(box->currentText().toStdString(), amp.GetText());
  EXPECT_TRUE(box->view()->isVisible());
  box->setCurrentIndex(2);
  emit box->activated(2);
  EXPECT_EQ(list->Editor(), nullptr);
  EXPECT_EQ(amp.GetText(), "OPA-2 rail to rail");
  EXPECT_EQ(Cell(2)->Text(), "OPA-2 rail to rail");
}

// Right on a row with a help id offers "What's this"; its command opens help at that id.
TEST_F(ListWidget, RightClickOnALabelOffersWhatsThis) {
  list->GetShownRow(1)->helpId = 4410;
  QStringList items;
  list->MenuHost().SetRunner([&items](QMenu& menu, const QPoint&) -> QAction* {
    for (QAction* a : menu.actions()) items << a->text();
    return nullptr;
  });
  const EdListRect label = list->GetShownRow(1)->labelRect;
  list->SelectCell(1, 1);
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(label.left + 5, label.top + 5));
  EXPECT_EQ(items, QStringList{"What's this"});
  EXPECT_EQ(list->GetContextMenuHandler(), list->GetShownRow(1));
  // The menu's command comes back through the list's routing to the row first.
  platform::CommandState state(ELCommand::First + 2);
  EXPECT_EQ(list->OnCommand(ELCommand::First + 2, platform::CommandCode::UpdateState, &state, nullptr), 1);
  // Printing is the list's own.
  platform::CommandState print(CEdListViewWidget::kCommandPrint);
  EXPECT_EQ(
      list->OnCommand(CEdListViewWidget::kCommandPrint, platform::CommandCode::UpdateState, &print, nullptr),
      1);
  EXPECT_TRUE(print.IsEnabled());
  items.clear();
  list->GetShownRow(2)->helpId = 0;
  const EdListRect other = list->GetShownRow(2)->labelRect;
  list->SelectCell(2, 1);
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(other.left + 5, other.top + 5));
  EXPECT_TRUE(items.isEmpty());
}

// A right click while the box keeps a refused text is dropped: no menu, the current cell stays.
TEST_F(ListWidget, RightClickWhileTheBoxKeepsARefusedTextShowsNoMenu) {
  list->GetShownRow(1)->helpId = 4410;
  list->GetShownRow(2)->helpId = 4420;
  int menus = 0;
  list->MenuHost().SetRunner([&menus](QMenu&, const QPoint&) -> QAction* {
    ++menus;
    return nullptr;
  });
  QTest::keyClick(list, '3');
  QTest::keyClick(list->TextEditor(), 'x');
  QTest::keyClick(list->TextEditor(), Qt::Key_Return);
  ASSERT_NE(list->TextEditor(), nullptr);
  const EdListRect own = list->GetShownRow(1)->labelRect;
  const EdListRect other = list->GetShownRow(2)->labelRect;
  for (const QPoint at :
       {CentreOf(1), QPoint(own.left + 5, own.top + 5), QPoint(other.left + 5, other.top + 5)}) {
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(menus, 0) << at.x() << "," << at.y();
    EXPECT_EQ(list->GetCurrentRowIndex(), 1);
    EXPECT_NE(list->TextEditor(), nullptr);
  }
  QTest::keyClick(list->TextEditor(), Qt::Key_Escape);
}

// Context help over a row opens the row's topic; off the rows the window around the list answers.
TEST_F(ListWidget, ContextHelpOverARowGivesItsHelpId) {
  list->GetShownRow(1)->helpId = 4410;
  const EdListRect label = list->GetShownRow(1)->labelRect;
  const QPoint onRow(label.left + 5, label.top + 5);
  EXPECT_EQ(HelpIdAtPoint(list->viewport(), list->viewport()->mapToGlobal(onRow), 20001), 4410);
  const QPoint belowRows(5, list->GetLayoutHeight() + 20);
  EXPECT_EQ(HelpIdAtPoint(list->viewport(), list->viewport()->mapToGlobal(belowRows), 20001), 20001);
}

// Printed, the list breaks between rows: every page starts at a row's top.
TEST_F(ListWidget, PagesBreakBetweenRows) {
  for (int i = 0; i < 400; ++i) list->AddRow("filler", 0);
  platform::PageSource& pages = list->Pages();
  const int count = pages.PageCount();
  // 277 mm of A4 inside 10 mm margins, at 0.4233 mm a unit: 654 units a page; 400 rows of 19 are 7600 and
  // more.
  EXPECT_GE(count, 11);
  const int height = static_cast<int>(2770 / CEdListPages::kScale);
  EXPECT_EQ(height, 654);
  for (int p = 1; p < count; ++p) {
    const int top = list->Pages().PageCount() > 0 ? static_cast<CEdListPages&>(pages).PageTop(p, height) : 0;
    bool atRow = false;
    for (int i = 0; i < list->GetShownRowCount(); ++i) atRow = atRow || list->GetShownRow(i)->rect.top == top;
    EXPECT_TRUE(atRow) << "page " << p << " starts at " << top;
  }
  const std::string pdf = guitest::RenderDir() + "parameter-list-print.pdf";
  EXPECT_TRUE(platform::gui::PrintToPdf(pdf, pages));
}

// The list's initial update makes it the workbook's parameter list, which takes the workbook's styles
// once all three windows are there.
TEST(ListWidgetWorkbook, InitialUpdateAttachesTheListToItsWorkbook) {
  CYADesktopWorkbookDoc doc;
  CEdListViewWidget list;
  list.OnInitialUpdate(&doc);
  EXPECT_EQ(doc.GetParameterListView(), &list);
  EXPECT_EQ(list.GetWorkbook(), &doc);
}

}  // namespace
