// Renders of the tutorial design's parameter list at the test's scale: expanded groups, an open editor,
// and a refused value with its message tip.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include "app/CEdListViewWidget.h"
#include "controls/CListEditCtrl.h"
#include "platform/gui/InfoTip.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/presentation/TutorialWorld.h"

namespace {

// The list as the design window shows it, filled by the tutorial design's System.
class TutorialList : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.Complete());
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    list = new CEdListViewWidget(&window);
    layout->addWidget(list);
    // The workbook's styles and the design document's.
    list->SetListStyle(0x0C | 0x11 | 0x33, 0);
    world.system->AttachParameterList(list, 0);
    // The System group and the groups under it open, as after a few clicks.
    EdListRow* system = world.system->GetGroupRow();
    ASSERT_NE(system, nullptr);
    system->SetExpanded(1);
    int opened = 0;
    for (EdListRow* group : list->GetChildren(system->id))
      if (!list->GetChildren(group->id).empty() && opened++ < 7) group->SetExpanded(1);
    window.resize(list->GetPaneWidth(), 640);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    list->setFocus();
  }
  // The first shown row whose value cell is an editable number.
  int FirstNumberRow() const {
    for (int i = 0; i < list->GetShownRowCount(); ++i) {
      EdListSubItem* cell = list->GetShownRow(i)->GetSubItem(1);
      if (cell && (cell->GetCellFlags() & EdListSubItem::kTypingStartsEdit) &&
          (dynamic_cast<ELStringSubItem*>(cell)->GetFlags() & ELStringView::kEditable))
        return i;
    }
    return -1;
  }
  // The window with the message tip drawn where it stands on the screen, on a canvas that holds both.
  QImage WithTip() const {
    const double ratio = window.devicePixelRatioF();
    const QImage shot = guitest::Grab(const_cast<QWidget*>(&window), ratio);
    const platform::gui::InfoTip* tip = list->InfoTipWindow();
    if (!tip || !tip->isVisible()) return shot;
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    const QRect tipRect(tip->mapToGlobal(QPoint(0, 0)) - origin, tip->size());
    const QRect all = QRect(QPoint(0, 0), window.size()).united(tipRect);
    QImage image(all.size() * ratio, QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawImage(-all.topLeft(), shot);
    p.drawImage(tipRect.topLeft() - all.topLeft(),
                guitest::Grab(const_cast<platform::gui::InfoTip*>(tip), ratio));
    return image;
  }

  TutorialWorld world;
  QWidget window;
  CEdListViewWidget* list = nullptr;  // the window's
};

TEST_F(TutorialList, RenderExpandedGroups) {
  EXPECT_GT(list->GetShownRowCount(), 10);
  ASSERT_TRUE(guitest::SaveRenders(&window, "parameter-list-tutorial"));
}

TEST_F(TutorialList, RenderAnOpenEditorAndARefusedValue) {
  const int row = FirstNumberRow();
  ASSERT_GE(row, 0);
  list->SelectCell(row, 1);
  QTest::keyClick(list, '4');
  ASSERT_NE(list->TextEditor(), nullptr);
  ASSERT_TRUE(guitest::SaveRenders(&window, "parameter-list-editor"));
  QTest::keyClick(list->TextEditor(), 'q');
  QTest::keyClick(list->TextEditor(), Qt::Key_Return);
  ASSERT_NE(list->TextEditor(), nullptr);
  ASSERT_FALSE(list->InfoTipText().isEmpty());
  const double ratio = window.devicePixelRatioF();
  const std::string file =
      guitest::RenderDir() + "parameter-list-refused-" + std::to_string(qRound(ratio * 100)) + ".png";
  ASSERT_TRUE(WithTip().save(QString::fromStdString(file)));
}

}  // namespace
