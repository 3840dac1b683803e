// The worksheet view's grid and drawing-options commands, driven through their dialogs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "app/CYAView.h"
#include "controls/DrawingOptionsDialog.h"
#include "controls/ELDblEdit.h"
#include "controls/EditSnapGridDlg.h"
#include "platform/core/RecordingSinks.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

class ViewDrawingCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    view.resize(400, 300);
    view.OnInitialUpdate();
  }
  template <typename Dialog, typename Act>
  void OnNextModal(Act act) {
    QTimer::singleShot(0, [act] {
      auto* open = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
      ASSERT_NE(open, nullptr);
      act(*open);
    });
  }
  static void Type(ELDblEdit* edit, const char* text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }

  platform::RecordingMessageSink messages;
  platform::ScopedMessageSink scoped{messages};
  CYADoc sheet;
  CYAView view{sheet};
};

TEST_F(ViewDrawingCommands, GridPropertiesShowTheSpacingsInMetresAndTakeThemBackRoundedToUnits) {
  view.SetSnapOn(false);
  OnNextModal<EditSnapGridDlg>([](EditSnapGridDlg& d) {
    EXPECT_DOUBLE_EQ(d.SnapSpacing().Value(), 0.0025);  // 25 units of 0.1 mm
    EXPECT_DOUBLE_EQ(d.VisibleSpacing().Value(), 0.005);
    EXPECT_FALSE(d.SnapBox()->isChecked());
    EXPECT_FALSE(d.ShowBox()->isChecked());
    Type(d.SnapEdit(), "1.26m");  // 12.6 units: rounded to 13
    Type(d.VisibleEdit(), "10m");
    QTest::mouseClick(d.SnapBox(), Qt::LeftButton);
    QTest::mouseClick(d.ShowBox(), Qt::LeftButton);
    d.accept();
  });
  EXPECT_TRUE(platform::ExecuteCommand(&view, CYAView::kGridProperties));
  EXPECT_TRUE(messages.Shown().empty());
  EXPECT_EQ(view.SnapSpacing().cx, 13);
  EXPECT_EQ(view.SnapSpacing().cy, 13);
  EXPECT_EQ(view.GridSpacing().cx, 100);
  EXPECT_EQ(view.GridSpacing().cy, 100);
  EXPECT_TRUE(view.SnapOn());
  EXPECT_TRUE(view.GridShown());
}

TEST_F(ViewDrawingCommands, CancellingTheGridDialogChangesNothing) {
  OnNextModal<EditSnapGridDlg>([](EditSnapGridDlg& d) {
    Type(d.SnapEdit(), "1m");
    d.reject();
  });
  EXPECT_TRUE(platform::ExecuteCommand(&view, CYAView::kGridProperties));
  EXPECT_EQ(view.SnapSpacing().cx, 25);
  EXPECT_TRUE(view.SnapOn());
}

TEST_F(ViewDrawingCommands, DrawingOptionsEditTheOptionsNewObjectsTake) {
  view.DrawOptions().dotRadius = 7;
  OnNextModal<DrawingOptionsDialog>([](DrawingOptionsDialog& d) {
    EXPECT_EQ(d.RadiusEdit()->text(), "7");
    d.Styles()->button(1)->click();  // Dash
    d.RadiusEdit()->setText("12");
    d.accept();
  });
  EXPECT_TRUE(platform::ExecuteCommand(&view, CYAView::kDrawingOptions));
  EXPECT_EQ(view.DrawOptions().penStyle, 1);
  EXPECT_EQ(view.DrawOptions().dotRadius, 12);
  // The options stay bound to the sheet.
  EXPECT_EQ(view.DrawOptions().docDelegate, &sheet.GetDelegate());
}

}  // namespace
