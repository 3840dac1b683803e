// Tests of the information tip: where its pointer lands, its size with and without an icon, the show delay,
// auto-hide and the tooltip-like tools.
#include <gtest/gtest.h>

#include <QCursor>
#include <QMouseEvent>
#include <QTest>

#include "platform/gui/InfoTip.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

using platform::gui::InfoTip;

const QString kText =
    QStringLiteral("Syntax Error\n\nUnexpected symbols: x\nEnter new value or press F2 for previous value");

QPixmap Icon(int size) {
  QPixmap p(size, size);
  p.fill(QColor(200, 0, 0));
  return p;
}

TEST(InfoTip, PopupPointerTipStandsOnThePointWithTheBodyAboveAndRenders) {
  QWidget owner;
  owner.resize(300, 200);
  owner.show();
  InfoTip tip(&owner);
  const QPoint point(400, 300);
  tip.Show(kText, &point, false);
  EXPECT_FALSE(tip.isVisible());  // not before the show delay
  QTRY_VERIFY(tip.isVisible());
  EXPECT_EQ(tip.Text(), kText);
  const QRect g = tip.geometry();
  const int h = g.height() - InfoTip::kPointer;  // the body
  EXPECT_EQ(tip.BodyRect(), QRect(0, 0, g.width(), h));
  // The pointer (7, h - 7), (7, h + 8), (15, h - 7): its tip on the point, the body above it.
  EXPECT_EQ(g.topLeft() + QPoint(7, h + 8), QPoint(400, 300));
  EXPECT_LT(g.top() + h, 300);
  // Wide enough for the longest line, high enough for all four, 7 pixels around the text.
  const QFontMetrics m(tip.font());
  EXPECT_GE(g.width(),
            m.horizontalAdvance(QStringLiteral("Enter new value or press F2 for previous value")) + 14);
  EXPECT_GE(h, 4 * m.height() + 14);
  const QImage image = tip.grab().toImage();
  const auto at = [&image](int x, int y) {
    const double r = image.devicePixelRatio();
    return image.pixelColor(qRound(x * r), qRound(y * r));
  };
  EXPECT_EQ(at(g.width() / 2, 3), QColor(255, 255, 225));
  EXPECT_EQ(at(9, h + 2).alpha(), 255);            // inside the pointer
  EXPECT_EQ(at(g.width() - 3, h + 4).alpha(), 0);  // beside it
  EXPECT_FALSE(tip.AutoHideRunning());
  EXPECT_TRUE(guitest::SaveRenders(&tip, "info-tip"));
}

TEST(InfoTip, LongLineBreaksAtSpacesWithinTheWrapWidthAndRenders) {
  QWidget owner;
  InfoTip tip(&owner);
  QString text;
  for (int i = 0; i < 30; ++i) text += QStringLiteral("value ");
  tip.ShowAt(text.trimmed(), QPoint(400, 300));
  EXPECT_TRUE(tip.isVisible());  // the edit boxes' form shows at once
  EXPECT_FALSE(tip.AutoHideRunning());
  const QFontMetrics m(tip.font());
  ASSERT_GT(m.horizontalAdvance(text), 2 * 400);
  EXPECT_LE(tip.width(), 400 + 2 * InfoTip::kMargin);  // the wrap width and the margins
  EXPECT_GT(tip.height(), 2 * m.lineSpacing());
  EXPECT_TRUE(guitest::SaveRenders(&tip, "info-tip-wrapped"));
}

TEST(InfoTip, AnIconWidensTheBodyAndAnEmptyTextIsAFourteenPixelSquareAndRenders) {
  QWidget owner;
  InfoTip tip(&owner);
  tip.ShowAt(QStringLiteral("Out of range"), QPoint(100, 100));
  const QRect plain = tip.BodyRect();
  tip.SetIcon(Icon(16));
  EXPECT_EQ(tip.IconWidth(), 16);
  EXPECT_EQ(tip.IconHeight(), 16);
  EXPECT_EQ(tip.BodyRect().width(), plain.width() + 16 + 5);
  EXPECT_EQ(tip.BodyRect().height(), std::max(plain.height(), 16 + 14));
  tip.SetIcon(Icon(40));  // taller than the text: the body grows to it and its margins
  EXPECT_EQ(tip.BodyRect().height(), 40 + 14);
  tip.OnTimer(InfoTip::kShowToStay);
  const QImage image = tip.grab().toImage();
  const double r = image.devicePixelRatio();
  EXPECT_EQ(image.pixelColor(qRound(27 * r), qRound(27 * r)), QColor(200, 0, 0));  // the icon at (7, 7)
  EXPECT_TRUE(guitest::SaveRenders(&tip, "info-tip-icon"));

  tip.SetIcon(QPixmap());
  EXPECT_EQ(tip.IconWidth(), 0);
  tip.ShowAt(QString(), QPoint(100, 100));
  EXPECT_EQ(tip.BodyRect(), QRect(0, 0, 14, 14));
}

TEST(InfoTip, AutoHideHidesOnceTheCursorIsOffThePointAndOtherwiseTheTipStays) {
  QWidget owner;
  InfoTip tip(&owner);
  QCursor::setPos(20, 20);
  ASSERT_EQ(QCursor::pos(), QPoint(20, 20)) << "the platform does not move the cursor";

  // Shown at a point other than the cursor's: gone at the first check, by the real timer.
  const QPoint elsewhere(300, 300);
  tip.Show(kText, &elsewhere, true);
  QTRY_VERIFY(tip.isVisible());
  EXPECT_TRUE(tip.AutoHideRunning());
  QTRY_VERIFY_WITH_TIMEOUT(!tip.isVisible(), 5000);
  EXPECT_FALSE(tip.AutoHideRunning());

  // Shown at the cursor: it stays while the mouse is still, and goes at the first check after it moved.
  tip.Show(kText, nullptr, true);
  EXPECT_EQ(tip.Anchor(), QPoint(20, 20));
  tip.OnTimer(InfoTip::kShowWithAutoHide);
  tip.OnTimer(InfoTip::kAutoHideCheck);
  tip.OnTimer(InfoTip::kAutoHideCheck);
  EXPECT_TRUE(tip.isVisible());
  QCursor::setPos(21, 20);
  tip.OnTimer(InfoTip::kAutoHideCheck);
  EXPECT_FALSE(tip.isVisible());

  // Without auto-hide no check runs; only its owner hides it.
  tip.Show(kText, &elsewhere, false);
  tip.OnTimer(InfoTip::kShowToStay);
  EXPECT_FALSE(tip.AutoHideRunning());
  EXPECT_TRUE(tip.isVisible());
  tip.Hide();
  EXPECT_FALSE(tip.isVisible());
}

TEST(InfoTip, AChildTipHasNoPointerAndStandsAtTheAnchorInsideItsOwner) {
  QWidget owner;
  owner.resize(400, 300);
  owner.move(50, 40);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  InfoTip tip(&owner, true);
  const QPoint at = owner.mapToGlobal(QPoint(30, 60));
  tip.Show(QStringLiteral("Value"), &at, false);
  tip.OnTimer(InfoTip::kShowToStay);
  EXPECT_EQ(tip.parentWidget(), &owner);
  EXPECT_EQ(tip.geometry(), QRect(QPoint(30, 60), tip.BodyRect().size()));
}

TEST(InfoTip, ToolsShowTheirTextAtTheCursorAndAPressOrAnotherWindowHidesIt) {
  QWidget owner, tool, other;
  InfoTip tip(&owner);
  tip.AddTool(&tool, QStringLiteral("Reference frequency"), Icon(16));
  const auto move = [&](QWidget* over, QPoint global) {
    QMouseEvent e(QEvent::MouseMove, QPointF(5, 5), QPointF(global), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    tip.RelayEvent(over, &e);
  };
  move(&tool, {120, 80});
  EXPECT_TRUE(tip.ShowPending());
  EXPECT_EQ(tip.Text(), "Reference frequency");
  EXPECT_EQ(tip.Anchor(), QPoint(120, 80));
  EXPECT_EQ(tip.IconWidth(), 16);
  tip.OnTimer(InfoTip::kShowWithAutoHide);
  EXPECT_TRUE(tip.AutoHideRunning());

  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(120, 80), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  tip.RelayEvent(&tool, &press);
  EXPECT_FALSE(tip.isVisible());

  move(&tool, {121, 80});
  tip.OnTimer(InfoTip::kShowWithAutoHide);
  EXPECT_TRUE(tip.isVisible());
  move(&other, {300, 80});
  EXPECT_FALSE(tip.isVisible());
  EXPECT_FALSE(tip.ShowPending());

  tip.RemoveTool(&tool);
  move(&tool, {122, 80});
  EXPECT_FALSE(tip.ShowPending());
}

}  // namespace
