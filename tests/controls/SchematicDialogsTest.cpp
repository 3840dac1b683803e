// The schematic's three dialogs driven by simulated input through the objects that open them: OK stores
// what was typed, Cancel leaves the object as it was, a bad field is refused with its message and the
// dialog stays open; each rendered at 100 % and 200 %.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "controls/CSchematicComponentProperties.h"
#include "controls/SchematicNameDialogs.h"
#include "controls/YADrawRectproperties.h"
#include "platform/core/RecordingSinks.h"
#include "platform/gui/ColourBox.h"
#include "schematic/YACptGraphic.h"
#include "schematic/YADrawOptions.h"
#include "schematic/YASchTerminal.h"
#include "schematic/YASubSchematic.h"
#include "tests/controls/DialogTestSupport.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// The dialogs installed over a host window for the length of a test.
class SchematicDialogs : public ::testing::Test {
 protected:
  // The objects' EditProperties calls open their dialogs through what is installed here, so each
  // test can edit an object without building the dialog itself.
  void SetUp() override { InstallDrawObjectDialogs(&host_); }
  // Runs before host_ is destroyed, so the installed dialogs do not keep a pointer to a dead
  // window.
  void TearDown() override { InstallDrawObjectDialogs(nullptr); }
  QWidget host_;
};

SchematicComponent::Properties MixerProperties() {
  SchematicComponent::Properties p;
  p.designator = "MX1";
  p.value = "";
  p.designatorVisible = true;
  p.valueVisible = true;
  p.link = "Mixer";
  p.scale = 1.5;
  // Red is in the low byte, so this value is pure red and the swatch is expected to show
  // QColor(255, 0, 0).
  p.colour = 0x0000FF;
  p.control = "S:Offset";
  p.hasPinOptions = true;
  // The pin boxes stand for bits 0x10, 0x20, 0x40 and 0x80 in order, so this checks boxes 0 and 2
  // and leaves 1 and 3 clear.
  p.pins = 0x10 | 0x40;
  return p;
}

}  // namespace

TEST(CSchematicComponentProperties, ShowsWhatItIsGivenAndRenders) {
  CSchematicComponentProperties dlg(MixerProperties());
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  EXPECT_EQ(dlg.windowTitle(), "Edit Component Properties");
  EXPECT_EQ(dlg.DesignatorEdit()->text(), "MX1");
  EXPECT_EQ(dlg.DesignatorEdit()->selectedText(), "MX1");
  // focusWidget() gives the field that has the focus within the dialog even when the window is not
  // active, so being exposed is enough here.
  EXPECT_EQ(dlg.focusWidget(), dlg.DesignatorEdit());
  EXPECT_TRUE(dlg.DesignatorVisible()->isChecked());
  EXPECT_FALSE(dlg.ValueVisible()->isChecked());  // visible, but an empty value shows nothing
  EXPECT_EQ(dlg.ScaleEdit()->text(), "1.5");
  EXPECT_EQ(dlg.Swatch()->color, QColor(255, 0, 0));
  EXPECT_TRUE(dlg.PinGroup()->isVisible());
  const bool pins[4] = {true, false, true, false};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(dlg.Pin(i)->isChecked(), pins[i]) << i;
  EXPECT_TRUE(guitest::SaveRenders(&dlg, "component-properties"));

  SchematicComponent::Properties plain = MixerProperties();
  plain.hasPinOptions = false;
  CSchematicComponentProperties noPins(plain);
  // A child of a window that is not shown is never visible, so without this the check that the pin
  // group is hidden would prove nothing.
  noPins.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&noPins));
  EXPECT_FALSE(noPins.PinGroup()->isVisible());
  EXPECT_TRUE(guitest::SaveRenders(&noPins, "component-properties-no-pins"));
}

TEST_F(SchematicDialogs, ComponentOkStoresTheFieldsAndCancelNothing) {
  SchematicComponent c(SchematicComponent::kMixer, YADrawOptions{});
  c.designator.SetText("MX1");
  c.value.SetText("LO");
  // With all pin bits cleared, the clicks on pins 1 and 3 must give exactly 0x20 | 0x80.
  c.graphic->flags &= ~YACptGraphic::kPinBits;
  // The input is set up before EditProperties is called, because that call returns only once the
  // dialog is closed.
  WhenOpen<CSchematicComponentProperties>([](CSchematicComponentProperties& d) {
    Retype(d.DesignatorEdit(), "MX2");
    Retype(d.ValueEdit(), "RF");
    QTest::mouseClick(d.ValueVisible(), Qt::LeftButton);  // shown -> hidden
    Retype(d.LinkEdit(), "Offset mixer");
    Retype(d.ScaleEdit(), "2.5");
    Retype(d.ControlEdit(), "H:NoOffset");
    QTest::mouseClick(d.Pin(1), Qt::LeftButton);
    QTest::mouseClick(d.Pin(3), Qt::LeftButton);
    QTest::mouseClick(Ok(d.Buttons()), Qt::LeftButton);
  });
  EXPECT_EQ(c.EditProperties(nullptr), 1);
  EXPECT_EQ(c.designator.text, "MX2");
  EXPECT_EQ(c.value.text, "RF");
  EXPECT_FALSE(c.value.Shown());
  EXPECT_EQ(c.link, "Offset mixer");
  // The name of the component is its link text, so editing the link renames it too.
  EXPECT_EQ(c.GetName(), "Offset mixer");
  EXPECT_DOUBLE_EQ(c.scale, 2.5);
  EXPECT_EQ(c.control, "H:NoOffset");
  EXPECT_EQ(c.graphic->flags & YACptGraphic::kPinBits, 0x20u | 0x80u);

  // The same object is edited again, so Cancel has to keep the values stored by the first OK and
  // not the initial ones. Pin 0 would add 0x10 if its click got through.
  WhenOpen<CSchematicComponentProperties>([](CSchematicComponentProperties& d) {
    Retype(d.DesignatorEdit(), "MX9");
    Retype(d.ScaleEdit(), "4");
    QTest::mouseClick(d.Pin(0), Qt::LeftButton);
    QTest::mouseClick(Cancel(d.Buttons()), Qt::LeftButton);
  });
  EXPECT_EQ(c.EditProperties(nullptr), 0);
  EXPECT_EQ(c.designator.text, "MX2");
  EXPECT_DOUBLE_EQ(c.scale, 2.5);
  EXPECT_EQ(c.graphic->flags & YACptGraphic::kPinBits, 0x20u | 0x80u);
}

TEST_F(SchematicDialogs, ComponentScaleOutsideItsRangeIsRefusedAndTheDialogStaysOpen) {
  struct Case {
    const char* typed;
  };
  // One value above the range, one below, one that is not a number and one empty: all four get the
  // same message.
  for (const Case k : {Case{"20"}, Case{"0.05"}, Case{"big"}, Case{""}}) {
    // A new sink for each case, so the single expected text cannot come from the case before.
    platform::RecordingMessageSink messages;
    platform::ScopedMessageSink scoped(messages);
    SchematicComponent c(SchematicComponent::kResistor, YADrawOptions{});
    c.designator.SetText("R1");
    bool stayedOpen = false;
    WhenOpen<CSchematicComponentProperties>([&stayedOpen, k](CSchematicComponentProperties& d) {
      // A valid change next to the bad one: the designator must stay R1, since a refused OK stores
      // none of the fields.
      Retype(d.DesignatorEdit(), "R7");
      Retype(d.ScaleEdit(), QString::fromLatin1(k.typed));
      QTest::mouseClick(Ok(d.Buttons()), Qt::LeftButton);
      // Read inside the callback, while the dialog still exists. The focus must be on the field
      // that was refused.
      stayedOpen = d.isVisible() && d.focusWidget() == d.ScaleEdit();
      // After the refusal the dialog is still running, so it has to be cancelled for
      // EditProperties to return, with 0.
      QTest::mouseClick(Cancel(d.Buttons()), Qt::LeftButton);
    });
    EXPECT_EQ(c.EditProperties(nullptr), 0) << k.typed;
    EXPECT_TRUE(stayedOpen) << k.typed;
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Please enter a number between 0.1 and 10."}))
        << k.typed;
    EXPECT_EQ(c.designator.text, "R1") << k.typed;
    EXPECT_DOUBLE_EQ(c.scale, 1.0) << k.typed;
  }
}

TEST_F(SchematicDialogs, TerminalIdRendersAndOkStoresCancelKeepsAndANonNumberIsRefused) {
  YASchTerminal t({100, 100}, 11);
  WhenOpen<EditTerminalIdDialog>([](EditTerminalIdDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Edit Terminal ID");
    EXPECT_EQ(d.Field()->selectedText(), "11");
    EXPECT_EQ(d.focusWidget(), d.Field());
    EXPECT_TRUE(guitest::SaveRenders(&d, "terminal-id"));
    QTest::keyClicks(d.Field(), "3");  // replaces the selected text
    QTest::mouseClick(Ok(d.Buttons()), Qt::LeftButton);
  });
  EXPECT_EQ(t.EditProperties(nullptr), 1);
  // The key replaced the selected 11; had it been appended, the id would be 113.
  EXPECT_EQ(t.id, 3);

  WhenOpen<EditTerminalIdDialog>([](EditTerminalIdDialog& d) {
    QTest::keyClicks(d.Field(), "12");
    QTest::mouseClick(Cancel(d.Buttons()), Qt::LeftButton);
  });
  EXPECT_EQ(t.EditProperties(nullptr), 0);
  EXPECT_EQ(t.id, 3);

  platform::RecordingMessageSink messages;
  platform::ScopedMessageSink scoped(messages);
  bool stayedOpen = false;
  WhenOpen<EditTerminalIdDialog>([&stayedOpen](EditTerminalIdDialog& d) {
    // The text starts with a valid digit, yet it is refused as a whole rather than read as 2. The
    // check comes with OK: the letter can be typed, and the message appears only then.
    QTest::keyClicks(d.Field(), "2a");
    QTest::mouseClick(Ok(d.Buttons()), Qt::LeftButton);
    stayedOpen = d.isVisible();
    QTest::mouseClick(Cancel(d.Buttons()), Qt::LeftButton);
  });
  EXPECT_EQ(t.EditProperties(nullptr), 0);
  EXPECT_TRUE(stayedOpen);
  // Stops the test here if no message came, because the next line reads the first one.
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_EQ(messages.Texts()[0], "Please enter an integer between -2147483648 and 2147483647.");
  EXPECT_EQ(t.id, 3);
}

TEST_F(SchematicDialogs, SubSchematicNameRendersAndOkStoresCancelKeeps) {
  YASubSchematic s("CPP_2C");
  WhenOpen<EditSubSchematicNameDialog>([](EditSubSchematicNameDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Edit Sub Schematic Name");
    EXPECT_EQ(d.Label()->text(), "Sub Schematic Name");
    EXPECT_EQ(d.Field()->text(), "CPP_2C");
    EXPECT_EQ(d.focusWidget(), d.Field());
    EXPECT_TRUE(guitest::SaveRenders(&d, "sub-schematic-name"));
    Retype(d.Field(), "CPP_3C");
    // The button box is looked up by its type, which relies on the dialog having just one.
    QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  EXPECT_EQ(s.EditProperties(nullptr), 1);
  EXPECT_EQ(s.name, "CPP_3C");

  // Opened again on the renamed object, so what Cancel must keep is CPP_3C, not the name it was
  // created with.
  WhenOpen<EditSubSchematicNameDialog>([](EditSubSchematicNameDialog& d) {
    Retype(d.Field(), "Chip");
    QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
  });
  EXPECT_EQ(s.EditProperties(nullptr), 0);
  EXPECT_EQ(s.name, "CPP_3C");
}
