// The in-place editors over a text box on a drawing: the edit box commits to the box's value, a refused
// text keeps it open, Escape commits nothing; the option box shows the box's drop rows and commits the
// choice; the box going forgets nothing behind.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include "controls/CComboInListView.h"
#include "controls/CListEditCtrl.h"
#include "dataflow/ELDouble.h"
#include "schematic/DrawTextBox.h"

namespace {

class Owner : public YAUpdateSource {
 public:
  int CheckUpdate(int) override { return 1; }
};

class TextBoxEditors : public ::testing::Test {
 protected:
  void SetUp() override {
    value.Init("Fcomp", &owner, 1, "Hz", 200e3, ELDoubleFlags::Initial | ELDoubleFlags::Editable, 0);
    value.AttachView(&box);
    box.SetFlags(box.GetFlags() | ELStringView::kErrorPrompt);  // as BeginInPlaceEdit leaves it
    window.resize(300, 100);
    window.show();
  }
  Owner owner;
  ELDouble value;
  DrawTextBox box;
  QWidget window;
};

}  // namespace

TEST_F(TextBoxEditors, TheEditBoxCommitsToTheBoxsValue) {
  QPointer<CListEditCtrl> edit = new CListEditCtrl(box.text, &box, nullptr, &window);
  edit->setText(QStringLiteral("25 kHz"));
  ASSERT_TRUE(edit->FinishEdit());
  EXPECT_DOUBLE_EQ(value.Value(), 25e3);
  EXPECT_EQ(box.text, value.GetText());
  EXPECT_FALSE(box.IsEditorOpen());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(edit.isNull());
}

TEST_F(TextBoxEditors, ARefusedTextKeepsTheEditBoxAndEscapeCommitsNothing) {
  const std::string before = box.text;
  QPointer<CListEditCtrl> edit = new CListEditCtrl(box.text, &box, nullptr, &window);
  edit->setText(QStringLiteral("12x"));
  EXPECT_FALSE(edit->FinishEdit());
  EXPECT_FALSE(edit->IsClosed());
  EXPECT_TRUE(box.IsEditorOpen());
  EXPECT_EQ(box.text, before);
  EXPECT_DOUBLE_EQ(value.Value(), 200e3);

  bool returned = false;
  edit->returnFocus = [&returned] { returned = true; };
  QTest::keyClick(edit.data(), Qt::Key_Escape);
  EXPECT_TRUE(returned);
  ASSERT_TRUE(edit->FinishEdit());
  EXPECT_FALSE(box.IsEditorOpen());
  EXPECT_EQ(box.text, before);
  EXPECT_DOUBLE_EQ(value.Value(), 200e3);
}

TEST_F(TextBoxEditors, TheOptionBoxShowsTheBoxsRowsAndCommitsTheChoice) {
  DrawTextBox choice;
  choice.maxDropRows = 4;
  choice.SetFlags(choice.GetFlags() | ELStringView::kErrorPrompt);
  auto* combo = new CComboInListView({"1", "2", "4", "8", "16"}, 1, &choice, nullptr, &window);
  EXPECT_EQ(combo->maxVisibleItems(), 4);
  combo->setCurrentIndex(3);
  ASSERT_TRUE(combo->FinishEdit());
  EXPECT_EQ(choice.text, "8");
  EXPECT_FALSE(choice.IsEditorOpen());
}

TEST_F(TextBoxEditors, AnEditorWhoseBoxWentClosesWithoutCommitting) {
  auto gone = std::make_unique<DrawTextBox>();
  QPointer<CListEditCtrl> edit = new CListEditCtrl("5", gone.get(), nullptr, &window);
  edit->OwnerGone();  // the window hears of the box going
  gone.reset();
  edit->setText(QStringLiteral("6"));
  EXPECT_TRUE(edit->FinishEdit());
}
