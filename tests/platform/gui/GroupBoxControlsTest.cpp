// Group-box helpers: which siblings lie inside the frame, and what a non-group-box does.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "platform/gui/GroupBoxControls.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

using platform::gui::EnableGroupBoxControls;
using platform::gui::ShowGroupBoxControls;

// A box at (10,10) 200x100: two controls inside, one touching the inner edge,
// one reaching one pixel past the bottom frame, one outside.
struct GroupFixture : ::testing::Test {
  QWidget dialog;
  QGroupBox* box = new QGroupBox(QStringLiteral("Arrows"), &dialog);
  QCheckBox* inside = new QCheckBox(QStringLiteral("Start"), &dialog);
  QLineEdit* edge = new QLineEdit(&dialog);
  QCheckBox* overlapping = new QCheckBox(QStringLiteral("Large"), &dialog);
  QPushButton* outside = new QPushButton(QStringLiteral("OK"), &dialog);

  GroupFixture() {
    dialog.resize(300, 200);
    box->setGeometry(10, 10, 200, 100);  // rows 10..109
    inside->setGeometry(20, 30, 80, 20);
    edge->setGeometry(110, 89, 100, 21);       // last row 109, last column 209: exactly on the frame
    overlapping->setGeometry(20, 90, 80, 21);  // last row 110: one pixel past the frame
    outside->setGeometry(220, 10, 60, 24);
  }
};

TEST_F(GroupFixture, EnablesOnlyWhatLiesWhollyInside) {
  EXPECT_EQ(EnableGroupBoxControls(box, false), 3);  // box, inside, edge
  EXPECT_FALSE(box->isEnabled());
  EXPECT_FALSE(inside->isEnabled());
  EXPECT_FALSE(edge->isEnabled());
  EXPECT_TRUE(overlapping->isEnabled());
  EXPECT_TRUE(outside->isEnabled());
  EXPECT_EQ(EnableGroupBoxControls(box, true), 3);
  EXPECT_TRUE(inside->isEnabled());
}

TEST_F(GroupFixture, ShowsAndHidesOnlyWhatLiesWhollyInside) {
  dialog.show();
  EXPECT_EQ(ShowGroupBoxControls(box, false), 3);
  EXPECT_TRUE(box->isHidden());
  EXPECT_TRUE(inside->isHidden());
  EXPECT_TRUE(edge->isHidden());
  EXPECT_FALSE(overlapping->isHidden());
  EXPECT_FALSE(outside->isHidden());
  EXPECT_EQ(ShowGroupBoxControls(box, true), 3);
  EXPECT_TRUE(inside->isVisible());
}

TEST_F(GroupFixture, AnythingButAGroupBoxChangesNothing) {
  EXPECT_EQ(EnableGroupBoxControls(outside, false), 0);
  EXPECT_EQ(ShowGroupBoxControls(nullptr, false), 0);
  EXPECT_TRUE(outside->isEnabled());
  EXPECT_TRUE(inside->isEnabled());
}

}  // namespace
