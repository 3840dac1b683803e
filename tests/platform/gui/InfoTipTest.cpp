// Tests of the message tip: its arrow points at the given point and every line of the text fits.
#include <gtest/gtest.h>

#include "platform/gui/InfoTip.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

TEST(InfoTip, ArrowTipStandsOnThePointAndTheTextFitsAndRenders) {
  QWidget owner;
  owner.resize(300, 200);
  owner.show();
  platform::gui::InfoTip tip(&owner);
  const QString text =
      QStringLiteral("Syntax Error\n\nUnexpected symbols: x\nEnter new value or press F2 for previous value");
  tip.ShowAt(text, QPoint(400, 300));
  EXPECT_TRUE(tip.isVisible());
  EXPECT_EQ(tip.Text(), text);
  const QRect g = tip.geometry();
  EXPECT_LE(std::abs(g.center().x() - 400), 1);
  EXPECT_EQ(g.bottom() + 1, 300);
  // Wide enough for the longest line, high enough for all four.
  const QFontMetrics m(tip.font());
  EXPECT_GT(g.width(), m.horizontalAdvance(QStringLiteral("Enter new value or press F2 for previous value")));
  EXPECT_GT(g.height(), 4 * m.lineSpacing());
  EXPECT_TRUE(guitest::SaveRenders(&tip, "info-tip"));
}

TEST(InfoTip, LongLineBreaksAtSpacesWithinTheWrapWidthAndRenders) {
  QWidget owner;
  platform::gui::InfoTip tip(&owner);
  QString text;
  for (int i = 0; i < 30; ++i) text += QStringLiteral("value ");
  tip.ShowAt(text.trimmed(), QPoint(400, 300));
  const QFontMetrics m(tip.font());
  ASSERT_GT(m.horizontalAdvance(text), 2 * 400);
  EXPECT_LE(tip.width(), 400 + 2 * 6 + 1);  // the wrap width and the margins
  EXPECT_GT(tip.height(), 2 * m.lineSpacing());
  EXPECT_TRUE(guitest::SaveRenders(&tip, "info-tip-wrapped"));
}

}  // namespace
