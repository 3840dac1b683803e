// Radio-group exchange: numbering that skips other controls, the group's end, no choice and a choice outside.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>

#include "platform/gui/RadioGroup.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

using platform::gui::ExchangeRadioGroup;

// "Solid", a check box that is not counted, "Dot", "Dash", then a second
// group that the first must not reach.
struct RadioFixture : ::testing::Test {
  QWidget dialog;
  QRadioButton* solid = new QRadioButton(QStringLiteral("Solid"), &dialog);
  QCheckBox* between = new QCheckBox(QStringLiteral("Large"), &dialog);
  QRadioButton* dot = new QRadioButton(QStringLiteral("Dot"), &dialog);
  QRadioButton* dash = new QRadioButton(QStringLiteral("Dash"), &dialog);
  QRadioButton* nextGroup = new QRadioButton(QStringLiteral("Other"), &dialog);

  RadioFixture() {
    platform::gui::StartGroup(solid);
    platform::gui::StartGroup(nextGroup);
  }
};

TEST_F(RadioFixture, LoadsAndSavesTheIndexOfTheCheckedButton) {
  int index = 2;
  ExchangeRadioGroup(solid, &index, false);
  EXPECT_FALSE(solid->isChecked());
  EXPECT_FALSE(dot->isChecked());
  EXPECT_TRUE(dash->isChecked());
  dot->setChecked(true);
  ExchangeRadioGroup(solid, &index, true);
  EXPECT_EQ(index, 1);
}

TEST_F(RadioFixture, TheGroupEndsAtTheNextGroup) {
  nextGroup->setChecked(true);
  solid->setAutoExclusive(false);  // keep the other group's check where it is
  int index = 0;
  ExchangeRadioGroup(solid, &index, true);
  EXPECT_EQ(index, -1);  // the checked button is in the next group
  index = 3;             // the next group's button would be number 3
  ExchangeRadioGroup(solid, &index, false);
  EXPECT_TRUE(nextGroup->isChecked());
}

TEST_F(RadioFixture, AnIndexOutsideTheGroupUnchecksEveryButton) {
  for (int outside : {-1, 3, 40}) {
    dot->setChecked(true);
    int index = outside;
    ExchangeRadioGroup(solid, &index, false);
    EXPECT_FALSE(solid->isChecked()) << outside;
    EXPECT_FALSE(dot->isChecked()) << outside;
    EXPECT_FALSE(dash->isChecked()) << outside;
    ExchangeRadioGroup(solid, &index, true);
    EXPECT_EQ(index, -1) << outside;  // none checked
  }
  EXPECT_TRUE(dot->autoExclusive());  // still one group for the user
}

}  // namespace
