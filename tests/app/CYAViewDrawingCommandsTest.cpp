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

// A spacing the dialog takes (above 0) but that is no whole number of units, or more units than a
// sheet could use, still gives the view a spacing it can snap to and draw: one unit at the least, a
// hundred metres at the most.
TEST_F(ViewDrawingCommands, GridSpacingsBeyondWholeUnitsAreBoundedNotWrapped) {
  struct Case {
    const char* typed;
    int units;
    int snapped;  // where 1.7e6 snaps to
  };
  // Typed as in the dialog: the prefix, and the unit follows.
  for (const Case c : {Case{"1T", 1000000, 2000000}, Case{"1k", 1000000, 2000000},
                       Case{"0.1k", 1000000, 2000000}, Case{"1u", 1, 1700000}}) {
    OnNextModal<EditSnapGridDlg>([c](EditSnapGridDlg& d) {
      Type(d.SnapEdit(), c.typed);
      Type(d.VisibleEdit(), c.typed);
      d.accept();
      EXPECT_FALSE(d.isVisible()) << c.typed;
      if (d.isVisible()) d.reject();
    });
    EXPECT_TRUE(platform::ExecuteCommand(&view, CYAView::kGridProperties));
    EXPECT_EQ(view.SnapSpacing().cx, c.units) << c.typed;
    EXPECT_EQ(view.SnapSpacing().cy, c.units) << c.typed;
    EXPECT_EQ(view.GridSpacing().cx, c.units) << c.typed;
    EXPECT_EQ(view.GridSpacing().cy, c.units) << c.typed;
    EXPECT_EQ(view.SnapPoint({1700000, -1700000}), (DrawPoint{c.snapped, -c.snapped})) << c.typed;
  }
  EXPECT_TRUE(messages.Shown().empty());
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
