// The rectangle's properties dialog driven by simulated clicks and keys, and rectangles with captions,
// texts and the icon strip drawn through the painter, at 100 % and 200 %.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <optional>

#include "controls/YADrawRectproperties.h"
#include "platform/gui/RenderTargets.h"
#include "schematic/DrawFonts.h"
#include "schematic/YADrawIcon.h"
#include "schematic/YADrawText.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// Tests the rectangle properties dialog and draws rectangles, texts and icons to an image. Given
// feeds the tests that open the dialog directly; another opens it through
// YADrawRectangle::EditProperties after InstallDrawObjectDialogs has run. For the render,
// DefaultRoles replaces the font lookup while it is in scope, so text sizes don't depend on
// settings. Both the installed dialogs and the font lookup are shared state, which the tests put
// back or clear when done.
YADrawRectangle::Properties Given() {
  YADrawRectangle::Properties p;
  p.caption = "Loop filter";
  p.captionMode = 2;
  p.fontRole = 2;
  p.control = "S:Fastlock";
  return p;
}

// Roles 0 to 4 as the application's defaults size them: 2 to 5 mm.
class DefaultRoles {
 public:
  // Keeps the lookup that was in force, so the destructor can restore it however the test ends.
  // Heights are in tenths of a millimetre: role 3 gives 40, which is 4 mm.
  DefaultRoles()
      : previous_(SetDrawFontLookup([](int role) -> std::optional<platform::Font> {
          static constexpr double kHeights[] = {20, 25, 30, 40, 50};
          // Checked before the array is indexed; a role outside 0 to 4 yields no font.
          if (role < 0 || role > 4) return std::nullopt;
          platform::Font f;
          f.family = "Liberation Sans";
          f.height = kHeights[role];
          return f;
        })) {}
  ~DefaultRoles() { SetDrawFontLookup(previous_); }

 private:
  DrawFontLookup previous_;
};

}  // namespace

TEST(RectanglePropertiesDialog, ShowsWhatItIsGivenAndRenders) {
  YADrawRectproperties dlg(Given());
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  EXPECT_EQ(dlg.windowTitle(), "Rectangle Properties");
  EXPECT_EQ(dlg.CaptionEdit()->toPlainText(), "Loop filter");
  EXPECT_EQ(dlg.FontSizes()->checkedId(), 2);
  EXPECT_EQ(dlg.Modes()->checkedId(), 2);
  EXPECT_EQ(dlg.ControlEdit()->text(), "S:Fastlock");
  EXPECT_EQ(dlg.FontSizes()->buttons().size(), 5);
  EXPECT_TRUE(guitest::SaveRenders(&dlg, "rectangle-properties"));
}

TEST(RectanglePropertiesDialog, OkGivesBackTheEditsAndCancelNothing) {
  YADrawRectproperties dlg(Given());
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  QTest::mouseClick(dlg.Modes()->button(1), Qt::LeftButton);
  QTest::mouseClick(dlg.FontSizes()->button(4), Qt::LeftButton);
  dlg.CaptionEdit()->selectAll();
  QTest::keyClicks(dlg.CaptionEdit(), "VCO");
  // Return goes to the caption field, where it starts a new line and must not press the default
  // button. The typing around it gives VCO, a line break and module.
  QTest::keyClick(dlg.CaptionEdit(), Qt::Key_Return);
  QTest::keyClicks(dlg.CaptionEdit(), "module");
  dlg.ControlEdit()->clear();
  QTest::keyClicks(dlg.ControlEdit(), "H:Int");
  QTest::mouseClick(dlg.Buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.Result().caption, "VCO\nmodule");
  EXPECT_EQ(dlg.Result().captionMode, 1);
  EXPECT_EQ(dlg.Result().fontRole, 4);
  EXPECT_EQ(dlg.Result().control, "H:Int");

  YADrawRectproperties cancelled(Given());
  cancelled.show();
  QTest::mouseClick(cancelled.Modes()->button(0), Qt::LeftButton);
  QTest::mouseClick(cancelled.Buttons()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
  EXPECT_EQ(cancelled.result(), QDialog::Rejected);
  // Mode 0 was clicked before Cancel, yet the result still holds the mode 2 it was given.
  EXPECT_EQ(cancelled.Result().captionMode, 2);
}

TEST(RectanglePropertiesDialog, InstalledItEditsTheRectangle) {
  QWidget host;
  InstallDrawObjectDialogs(&host);
  YADrawRectangle r;
  r.style = 0x0001;
  // Has to be queued first, since EditProperties below doesn't return until the modal dialog is
  // closed; the lambda runs from inside that wait.
  QTimer::singleShot(0, [] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    auto* d = static_cast<YADrawRectproperties*>(dlg);
    d->CaptionEdit()->setPlainText("PLL");
    QTest::mouseClick(d->Modes()->button(1), Qt::LeftButton);
    QTest::mouseClick(d->Buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  EXPECT_EQ(r.EditProperties(nullptr), 1);
  EXPECT_EQ(r.caption, "PLL");
  // The caption mode is kept from bit 8 up: mode 1 adds 0x0100, and the low bit set before the
  // edit survives.
  EXPECT_EQ(r.style, 0x0101);
  InstallDrawObjectDialogs(nullptr);
  EXPECT_EQ(r.EditProperties(nullptr), 0);
}

TEST(DrawObjectsRender, CaptionsTextsAndIconsAt100And200Percent) {
  DefaultRoles roles;
  QWidget host;
  InstallDrawObjectDialogs(&host);
  // Index 3 is the last image drawn below; if it can't be loaded the test stops here, before
  // rendering a picture without its icons.
  ASSERT_NE(YADrawIcon::Image(3), nullptr);

  YADrawRectangle groupBox;
  groupBox.SetFrameRect({50, 550, 750, 300});
  groupBox.caption = "Loop filter";
  // Works out to 0x2200, with caption mode 2 in the bits from 8 up. The second rectangle below has
  // 0x4101, with mode 1.
  groupBox.style = (2 << 8) | (2 << 12);
  YADrawRectangle centred;
  centred.SetFrameRect({850, 550, 1350, 300});
  centred.caption = "VCO";
  centred.style = (1 << 8) | (4 << 12) | 1;
  centred.colour = platform::Rgb(0, 0, 160);

  std::vector<YADrawText> texts;
  struct Placed {
    DrawPoint anchor;
    std::int32_t align;
    const char* text;
  };
  // Each code joins one horizontal bit from the low three with one vertical bit from the next
  // three: 0x09 is 1 + 8, left and hanging below; 0x12 is 2 + 0x10, centred both ways; 0x24 is 4 +
  // 0x20, right and standing on the anchor.
  for (const Placed& p :
       {Placed{{100, 250}, 0x09, "Left, hanging below"}, Placed{{700, 150}, 0x12, "Centred\r\non two lines"},
        Placed{{1350, 100}, 0x24, "Right, standing on"}}) {
    YADrawText t;
    t.anchor = p.anchor;
    t.SetFontRole(1);
    t.SetText(p.text);
    t.SetAlignment(p.align);
    texts.push_back(t);
  }
  std::vector<YADrawIcon> icons(4);
  for (int i = 0; i < 4; ++i) {
    // Anchors lie 60 units apart at x = 100, 160, 220 and 280. An icon is 32 units wide at this
    // mapping, which leaves 28 between neighbours.
    icons[i].anchor = {100 + 60 * i, 470};
    icons[i].imageIndex = i;
  }

  const double ratio = qApp->devicePixelRatio();
  const QImage image = platform::gui::RenderToImage(
      700, 300, platform::Rgb(255, 255, 255),
      [&](platform::DrawContext& dc) {
        // Maps 1400 units to 700 pixels, two to one. An icon of 16 pixels therefore covers 32
        // units, from x = 100 to 132 and from y = 470 - 32 = 438 to 470, the bounds expected after
        // drawing.
        dc.SetMapping({0, 0, 1400, 600}, {0, 0, 700, 300});
        groupBox.Draw(dc, false);
        centred.Draw(dc, false);
        for (YADrawText& t : texts) t.Draw(dc, false);
        for (YADrawIcon& i : icons) i.Draw(dc, false);
      },
      ratio);
  // Sixteen device pixels of the image, whatever the zoom.
  EXPECT_EQ(icons[0].bounds, (DrawRect{100, 438, 132, 470}));
  EXPECT_TRUE(platform::gui::SavePng(
      image, guitest::RenderDir() + "draw-objects-" + std::to_string(qRound(ratio * 100)) + ".png"));
  InstallDrawObjectDialogs(nullptr);
}
