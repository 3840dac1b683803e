// The web link control offscreen: what a click opens, the visited colour, hover underline and its
// timer, and sizing to the text.
#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "controls/CXHyperLink.h"
#include "platform/core/WebLink.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// Collects the addresses a link asks to open, so the tests can compare them with what was
// expected. The HyperLink fixture puts this recorder in the platform's sink for the length of one
// test, and the tests then click, hover over or retarget a CXHyperLink. The resizing arithmetic is
// a static function, so its test needs neither the fixture nor a widget.
class RecordingLinks : public platform::WebLinkSink {
 public:
  void OpenUrl(const std::string& address) override { opened.push_back(address); }
  std::vector<std::string> opened;
};

class HyperLink : public ::testing::Test {
 protected:
  // SetWebLinkSink hands back the sink it replaces. TearDown needs that pointer, and must run
  // before links is destroyed with the fixture.
  void SetUp() override { previous_ = platform::SetWebLinkSink(&links); }
  void TearDown() override { platform::SetWebLinkSink(previous_); }
  RecordingLinks links;

 private:
  platform::WebLinkSink* previous_ = nullptr;
};

TEST_F(HyperLink, ItsTextIsItsTargetAndAClickOpensItAsVisited) {
  CXHyperLink link("www.vanto-example.com");
  link.show();
  EXPECT_EQ(link.toolTip(), "www.vanto-example.com");
  EXPECT_EQ(link.TextColour().rgb(), CXHyperLink::kLinkColour);
  QTest::mouseClick(&link, Qt::LeftButton, {}, link.rect().center());
  ASSERT_EQ(links.opened, std::vector<std::string>{"http://www.vanto-example.com"});
  EXPECT_TRUE(link.Visited());
  EXPECT_EQ(link.TextColour().rgb(), CXHyperLink::kVisitedColour);
}

TEST_F(HyperLink, EmptyOrRefusedTargetsOpenNothingAndStayUnvisited) {
  EXPECT_FALSE(CXHyperLink::GotoURL(""));
  EXPECT_FALSE(CXHyperLink::GotoURL("file:///etc/passwd"));
  CXHyperLink link("Data sheet", nullptr, "javascript:alert(1)");
  link.show();
  QTest::mouseClick(&link, Qt::LeftButton, {}, link.rect().center());
  EXPECT_TRUE(links.opened.empty());
  EXPECT_FALSE(link.Visited());
  link.SetURL("");
  QTest::mouseClick(&link, Qt::LeftButton, {}, link.rect().center());
  EXPECT_FALSE(link.Visited());
}

TEST_F(HyperLink, HoverUnderlinesUntilTheNextTickAfterThePointerLeaves) {
  CXHyperLink link("https://example.org/a");
  link.move(10, 10);
  link.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&link));
  QCursor::setPos(link.mapToGlobal(link.rect().center()));
  QTest::mouseMove(&link, link.rect().center());
  EXPECT_TRUE(link.Hovering());
  EXPECT_TRUE(link.font().underline());
  EXPECT_EQ(link.TextColour().rgb(), CXHyperLink::kHoverColour);
  // The cursor is moved with no QTest mouse event to the link, so the wait allows three check
  // periods for the timer to see that it has gone.
  QCursor::setPos(link.mapToGlobal(QPoint(link.width() + 50, link.height() + 50)));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !link.Hovering(); }, 3 * CXHyperLink::kHoverCheckMs));
  EXPECT_FALSE(link.font().underline());
  // Always underlined stays so after the pointer has gone.
  link.SetUnderline(CXHyperLink::kUnderlineAlways);
  EXPECT_TRUE(link.font().underline());
}

TEST(HyperLinkSize, ResizingKeepsTheEdgeItsAlignmentNames) {
  // The window spans x from 100 to 180. At 120 wide, right alignment gives 180 - 120 = 60 and
  // centring gives 100 - (120 - 80) / 2 = 80. At 10 high, vertical centring gives 50 + (20 - 10) /
  // 2 = 55.
  const QRect window(100, 50, 80, 20);
  const QSize wider(120, 20);
  EXPECT_EQ(CXHyperLink::SizedTo(window, wider, Qt::AlignLeft | Qt::AlignTop), QRect(100, 50, 120, 20));
  EXPECT_EQ(CXHyperLink::SizedTo(window, wider, Qt::AlignRight | Qt::AlignTop), QRect(60, 50, 120, 20));
  EXPECT_EQ(CXHyperLink::SizedTo(window, wider, Qt::AlignHCenter | Qt::AlignTop), QRect(80, 50, 120, 20));
  EXPECT_EQ(CXHyperLink::SizedTo(window, QSize(80, 10), Qt::AlignLeft | Qt::AlignVCenter),
            QRect(100, 55, 80, 10));
}

TEST_F(HyperLink, ARightAlignedLinkKeepsItsRightEdgeAndRenders) {
  QWidget page;
  page.resize(360, 60);
  CXHyperLink link("Short", &page, "https://example.org");
  link.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  link.setGeometry(40, 20, 200, 20);
  const int right = link.geometry().right();
  link.SetLinkText("A much longer link text than before");
  EXPECT_EQ(link.geometry().right(), right);
  EXPECT_GE(link.width(), link.fontMetrics().horizontalAdvance(link.text()));
  page.show();
  EXPECT_TRUE(guitest::SaveRenders(&page, "hyperlink"));
}

}  // namespace
