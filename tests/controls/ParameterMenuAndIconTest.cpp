// The parameters' menus on a desktop host, the icon cell drawn from the shipped images, and boxes with Help.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include "controls/IconCell.h"
#include "dataflow/ELDouble.h"
#include "dataflow/YAShell.h"
#include "platform/core/RecordingSinks.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/PopupMenus.h"
#include "platform/gui/RenderTargets.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

using namespace ELDoubleFlags;
using platform::Rgb;

TEST(ParameterMenu, DesktopMenuShowsTheStateAndRunsTheChoiceAndRenders) {
  QWidget window;
  platform::gui::WidgetMenuHost host(&window);
  ELDouble p;
  p.Init("Kv", nullptr, 1, "Hz/V", 3e6, Initial | Editable | FromLibrary | Computed | OmitAllowed, 0);
  QStringList texts;
  // The runner takes the place of showing the menu: it receives the filled menu, and the action it
  // returns counts as the user's choice. It must be set before ShowContextMenu is called.
  host.SetRunner([&](QMenu& menu, const QPoint&) {
    QAction* eng = nullptr;
    for (QAction* a : menu.actions()) {
      // Separators are recorded as "-", so the comparison below also checks where the groups of
      // entries divide.
      texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
      if (a->text() == "Eng Multipliers") eng = a;
    }
    EXPECT_TRUE(eng && eng->isChecked());
    EXPECT_TRUE(guitest::SaveRenders(&menu, "parameter-menu"));
    return eng;
  });
  p.ShowContextMenu(0, 0, &host);
  EXPECT_EQ(texts, QStringList({"What's this", "Properties", "-", "Override Library", "User Override",
                                "Set Unused", "Eng Multipliers"}));
  // The entry was checked when the menu opened, so choosing it once must clear the bit.
  EXPECT_EQ(p.GetStateFlags() & EngMultipliers, 0u);
}

TEST(IconCell, ShippedImagesLoadInListOrder) {
  const platform::gui::ImageList icons = ParameterIcons(16);
  ASSERT_EQ(icons.Count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(icons.Image(i).isNull()) << i;
  // Each on and off pair must differ, which catches one picture loaded for both states.
  EXPECT_NE(icons.Image(ELIconImage::SwitchOn), icons.Image(ELIconImage::SwitchOff));
  EXPECT_NE(icons.Image(ELIconImage::NoiseOn), icons.Image(ELIconImage::NoiseOff));
  // The size is given in logical pixels and the ratio multiplies it: 16 at 2.0 makes an image of
  // 32 device pixels.
  EXPECT_EQ(ParameterIcons(16, 2.0).Image(0).size(), QSize(32, 32));
}

// Five cells side by side, 24 x 24 pixels each: every image, then a hidden cell.
QImage Cells(double ratio) {
  // The same ratio goes to the icons and to the target below, so an icon has as many pixels as the
  // area it covers.
  const platform::gui::ImageList icons = ParameterIcons(16, ratio);
  ELIconSubItem cells[5] = {ELIconSubItem(2), ELIconSubItem(2), ELIconSubItem(2), ELIconSubItem(2),
                            ELIconSubItem(2)};
  const int images[5] = {ELIconImage::SwitchOff, ELIconImage::SwitchOn, ELIconImage::NoiseOff,
                         ELIconImage::NoiseOn, ELIconImage::NoiseOn};
  for (int i = 0; i < 5; ++i) {
    cells[i].SetImage(images[i], 0);
    // The fifth cell has an image but is never shown, so its blank area proves that hiding works
    // and not merely that an image is absent.
    if (i < 4) cells[i].ShowIcon(0);
  }
  return platform::gui::RenderToImage(
      120, 24, Rgb(255, 255, 255),
      [&](platform::DrawContext& dc) {
        for (int i = 0; i < 5; ++i) PaintIconCell(dc, cells[i], icons, {24.0 * i, 0, 24.0 * i + 24, 24});
      },
      ratio);
}

TEST(IconCell, ShownCellsDrawTheirImageAndHiddenOnesNothing) {
  const QImage image = Cells(1.0);
  ASSERT_TRUE(image.save(QString::fromStdString(guitest::RenderDir() + "icon-cells-100.png")));
  const QImage big = Cells(2.0);
  ASSERT_TRUE(big.save(QString::fromStdString(guitest::RenderDir() + "icon-cells-200.png")));
  // The cell width is taken from the image height, so one function serves both ratios: cell 1
  // spans columns 24 to 47 at 100 % and 48 to 95 at 200 %. Every pixel that is not pure white
  // counts, smoothed edges included.
  auto inkIn = [](const QImage& im, int cell) {
    const int side = im.height();
    int ink = 0;
    for (int y = 0; y < side; ++y)
      for (int x = side * cell; x < side * cell + side; ++x) ink += im.pixel(x, y) != qRgb(255, 255, 255);
    return ink;
  };
  for (int i = 0; i < 4; ++i) EXPECT_GT(inkIn(image, i), 100) << i;
  EXPECT_EQ(inkIn(image, 4), 0);
  // At 200 % the icon keeps its size on screen: four times the device pixels.
  ASSERT_EQ(big.size(), QSize(240, 48));
  // Twice the width and height give about four times the ink; a quarter either way is allowed
  // because edges smooth differently. With 120 pixels at 100 %, 360 to 600 would pass.
  EXPECT_NEAR(inkIn(big, 1), 4.0 * inkIn(image, 1), 0.25 * 4 * inkIn(image, 1));
  EXPECT_EQ(inkIn(big, 4), 0);
  // The image is centred: the corners of a 24-pixel cell stay clear of a 16-pixel icon.
  EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));
  // The margin is (24 - 16) / 2 = 4, so the icon covers pixels 4 to 19 and its middle must carry
  // ink.
  EXPECT_NE(image.pixel(12, 12), qRgb(255, 255, 255));
}

TEST(MessageWithHelp, HelpButtonOpensTheMessagesContext) {
  platform::RecordingHelpSink help;
  platform::ScopedHelpSink scopedHelp(help);
  platform::gui::DesktopMessageSink sink;
  platform::ScopedMessageSink scoped(sink);
  QString text;
  // The hook runs before the box waits for input, so the clicks are queued with a zero timer and
  // happen once its event loop runs. Help is pressed first, then OK ends the box so that the call
  // showing it can return.
  sink.SetShowHook([&](QMessageBox& box) {
    text = box.text();
    QTimer::singleShot(0, &box, [b = &box] {
      for (QAbstractButton* button : b->buttons())
        if (b->buttonRole(button) == QMessageBox::HelpRole) button->click();
      b->button(QMessageBox::Ok)->click();
    });
  });
  ShowMessageWithHelp(1603, " (2 rows)");
  EXPECT_EQ(text, "Warning 620: Phase Noise Table frequencies outside Freq Domain range (2 rows)");
  // The help context is the message number plus an offset: 1603 + 196608 = 198211.
  EXPECT_EQ(help.Contexts(), (std::vector<int>{1603 + 0x30000}));
  ShowTextMessage("Increment must be > 0");  // a literal text: no Help to press
  // The hook ran for this box too but found no button with the help role, so the count stays at
  // one.
  EXPECT_EQ(help.Contexts().size(), 1u);
}

}  // namespace
