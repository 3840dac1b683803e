// The drop-down editor of a model choice on the offscreen platform, picked with the keyboard.
#include <gtest/gtest.h>

#include <QFormLayout>
#include <QLineEdit>
#include <QTest>

#include "controls/ELModelEdit.h"
#include "dataflow/ELModel.h"
#include "tests/dataflow/TextViewFakes.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

using namespace ELModelFlags;

// Tests a drop-down that acts as a view of an ELModel, with changes going both ways. A key press
// in the drop-down is put to the recording owner, which can accept or refuse it, while a change
// made in the model moves the selection without asking. The fixture attaches the view before
// showing the window, then gives the drop-down the focus for the keys.
class DropDown : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<std::string> amps = {"OPA-1 low noise", "OPA-2 rail to rail"};
    // The 5 comes back in the owner's "CheckUpdate 5" record. Ideal and custom are added to the
    // two names, which makes four entries.
    m.Init("Loop Amp", &owner, 5, &amps, TextList | WithIdeal | WithCustom | Editable, 0);
    auto* form = new QFormLayout(&window);
    combo = new ELModelEdit(&window);
    other = new QLineEdit(&window);
    form->addRow(QStringLiteral("Op-amp model:"), combo);
    form->addRow(QStringLiteral("Notes:"), other);
    m.AttachView(combo);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    combo->setFocus();
  }
  // The model holds the owner's address, so the owner is declared first. The window comes after
  // both and is destroyed first, taking its child widgets with it.
  RecordingOwner owner;
  ELModel m;
  QWidget window;
  ELModelEdit* combo = nullptr;
  QLineEdit* other = nullptr;
};

TEST_F(DropDown, ListsIdealCustomThenTheOptionsAndRenders) {
  ASSERT_EQ(combo->count(), 4);
  EXPECT_EQ(combo->itemText(0), "ideal");
  EXPECT_EQ(combo->itemText(1), "custom");
  EXPECT_EQ(combo->itemText(3), "OPA-2 rail to rail");
  EXPECT_EQ(combo->currentText(), "ideal");
  EXPECT_TRUE(combo->isEnabled());
  EXPECT_TRUE(guitest::SaveRenders(&window, "model-drop-down"));
}

TEST_F(DropDown, KeyboardPickIsAskedOfTheOwner) {
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(m.GetText(), "custom");
  EXPECT_EQ(owner.Count("CheckUpdate 5"), 1);
  // From here on the owner refuses, so the model must stay on custom and the drop-down must go
  // back to it.
  owner.accept = 0;
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(m.GetText(), "custom");
  EXPECT_EQ(combo->currentText(), "custom");  // the refused pick is taken back
  // A change by the program moves the selection and asks nobody.
  m.SetSelectionText("OPA-1 low noise", 1);
  EXPECT_EQ(combo->currentText(), "OPA-1 low noise");
  // Two picks were asked, one accepted and one refused; the program's change adds none.
  EXPECT_EQ(owner.Count("CheckUpdate"), 2);
}

TEST_F(DropDown, SingleChoiceIsReadOnlyAndOnOffChoicesShow) {
  m.SetOnOffChoices(1, 1);
  EXPECT_EQ(combo->count(), 4);  // a filled list is not refilled
  const CStringWithID one[] = {{3, "ideal"}};
  m.SetChoices(one, 1, -1);
  // With one choice there is nothing to pick, so the drop-down is disabled.
  EXPECT_FALSE(combo->isEnabled());
  // A new view has an empty list, so attaching it fills in the on and off texts that the old one
  // did not take.
  ELModelEdit fresh(&window);
  m.SetOnOffChoices(1, 1);
  m.AttachView(&fresh);
  ASSERT_EQ(fresh.count(), 2);
  EXPECT_EQ(fresh.itemText(0), "OFF");
  EXPECT_EQ(fresh.currentText(), "ON");
  EXPECT_TRUE(fresh.isEnabled());
}

}  // namespace
