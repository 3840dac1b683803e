// The HTML-subset static: tags and entities read into pieces, wrapping, rules, links and their opening,
// and the colour texts.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>
#include <string>
#include <vector>

#include "controls/CXHTMLStatic.h"
#include "controls/CXNamedColors.h"
#include "platform/core/WebLink.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

using Piece = CXHTMLStatic::Piece;

// The pieces of a text laid out in a control of the given size, with a 12-pixel base font.
class HtmlText : public ::testing::Test {
 protected:
  // Set in pixels, so sizes relative to the base can be checked as plain numbers whatever the
  // screen's resolution: +8 gives 20, big gives 13 and small gives 11.
  HtmlText() {
    QFont f = html.font();
    f.setPixelSize(12);
    html.setFont(f);
  }
  // Each call replaces the control's text and lays it out again without showing it. The default
  // size is roomy enough that short texts do not wrap by accident.
  std::vector<Piece> Pieces(const QString& text, QSize size = QSize(400, 300)) {
    html.SetText(text);
    return html.LayoutText(size).pieces;
  }
  // Puts the text together again, for checks that should not depend on where it was split into
  // pieces.
  QString Joined(const std::vector<Piece>& pieces) {
    QString out;
    for (const Piece& p : pieces) out += p.text;
    return out;
  }
  CXHTMLStatic html;
};

TEST_F(HtmlText, EntitiesShowTheirCharactersAndAreNeverReadAsTags) {
  // The escaped angle brackets must come out as characters. If entities were replaced before the
  // tags were looked for, the x would turn bold and the brackets vanish.
  const auto pieces = Pieces("&lt;b&gt;x&lt;/b&gt; &amp; &bull;&euro;&trade;&copy;&nbsp;&quot;&pound;");
  EXPECT_EQ(Joined(pieces), QString::fromUtf8("<b>x</b> & \u2022\u20AC\u2122\u00A9 \"\u00A3"));
  for (const Piece& p : pieces) EXPECT_FALSE(p.font.bold());
  // An unknown tag shows as text, case does not matter for known ones.
  const auto unknown = Pieces("<blink>a<b>B</B>");
  EXPECT_EQ(Joined(unknown), "<blink>aB");
  // An upper-case B tag works like a lower-case one, so the last piece is bold.
  EXPECT_TRUE(unknown.back().font.bold());
}

TEST_F(HtmlText, BoldNestsByCountAndNeverGoesBelowNothing) {
  // One mark for each piece, B for bold and a dot for anything else. It works because a style tag
  // ends the current piece and starts another.
  auto bolds = [&](const QString& text) {
    QString marks;
    for (const Piece& p : Pieces(text)) marks += p.font.bold() ? 'B' : '.';
    return marks;
  };
  // The depth runs 0, 1, 2, 1, 0, so d is still bold after the first closing tag. A simple on/off
  // flag would give ".BB..".
  EXPECT_EQ(bolds("a<b>b<b>c</b>d</b>e"), ".BBB.");
  EXPECT_EQ(bolds("a<b>b and the rest"), ".B");  // an open bold runs to the end
  // If the count went down to -2 here, the opening tag after b would only bring it to -1 and c
  // would stay plain.
  EXPECT_EQ(bolds("a</b></b>b<b>c"), "..B");     // closing twice at none changes nothing
  EXPECT_EQ(bolds("<i>i</i><u>u</u><strike>s</strike>"), "...");
  const auto styles = Pieces("<i>i</i><u>u</u><strike>s</strike>");
  EXPECT_TRUE(styles[0].font.italic());
  EXPECT_TRUE(styles[1].font.underline());
  EXPECT_TRUE(styles[2].font.strikeOut());
}

TEST_F(HtmlText, FontColoursSizesAndFacesLastUntilTheirCloseTag) {
  // The two colours are written differently on purpose, one as a decimal triple and the other in
  // hex.
  const auto pieces = Pieces("a<font color=\"255,0,0\" bgcolor=\"#00FF00\">red</font>b");
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[1].colour, QColor(255, 0, 0));
  EXPECT_EQ(pieces[1].background, QColor(0, 255, 0));
  EXPECT_EQ(pieces[2].colour, html.palette().color(QPalette::Text));
  // An invalid colour means no background is set, which is not the same as a white or black one.
  EXPECT_FALSE(pieces[2].background.isValid());

  const auto sized = Pieces("x<font size=\"+8\" face=\"Times New Roman\">Big</font><br>next");
  ASSERT_EQ(sized.size(), 3u);
  // The plus sign makes the size relative to the 12-pixel base, so the result is 20 pixels.
  EXPECT_EQ(QFontInfo(sized[1].font).pixelSize(), 12 + 8);
  EXPECT_EQ(sized[1].font.family(), "Times New Roman");
  EXPECT_NE(sized[2].font.family(), "Times New Roman");
  // The line after a sized run starts its descent lower than the break alone would put it.
  const int descent = QFontMetrics(sized[1].font).descent();
  const int lineHeight = QFontMetrics(sized[0].font).height();
  // The new line takes its height from the 12-pixel base font and adds the descent of the 20-pixel
  // run before it.
  EXPECT_EQ(sized[2].box.top(), descent + lineHeight);

  const auto code = Pieces("<code>int</code>x<big>b</big><small>s</small>");
  EXPECT_EQ(code[0].font.family(), "Courier New");
  // Piece 1 is the plain x, so the bigger text is piece 2 and the smaller one piece 3, one pixel
  // either side of 12.
  EXPECT_EQ(QFontInfo(code[2].font).pixelSize(), 13);
  EXPECT_EQ(QFontInfo(code[3].font).pixelSize(), 11);
}

// Sizes at the ends of the integers give the smallest or the largest height, not an overflowed one.
TEST_F(HtmlText, ExtremeFontSizesStayWithinDrawableHeights) {
  struct Case {
    const char* size;
    int pixels;
  };
  // The third size is relative: 12 + 2147483647 does not fit an int, so the sum must be limited
  // before it is formed. The outcomes stop at 1000 and at 1 pixel.
  for (const Case& c : {Case{"2147483647", 1000}, Case{"-2147483648", 1}, Case{"+2147483647", 1000}}) {
    // The control is 3000 pixels high because only whole lines are laid out; a 1000-pixel letter
    // would leave no piece at all in the default size.
    const auto pieces = Pieces(QString("<font size=\"%1\">x</font>").arg(c.size), QSize(3000, 3000));
    ASSERT_FALSE(pieces.empty()) << c.size;
    EXPECT_EQ(pieces[0].font.pixelSize(), c.pixels) << c.size;
  }
}

TEST_F(HtmlText, SubscriptsAndSuperscriptsShiftByHalfTheAscent) {
  const auto pieces = Pieces("f<sub>ref</sub>x<sup>2</sup>");
  // The ascent is that of the surrounding font, halved as an integer. Box tops grow downwards, so
  // a subscript adds the shift and a superscript subtracts it.
  const int half = QFontMetrics(pieces[0].font).ascent() / 2;
  EXPECT_EQ(pieces[1].box.top(), pieces[0].box.top() + half);
  EXPECT_EQ(pieces[3].box.top(), pieces[0].box.top() - half);
}

TEST_F(HtmlText, WordsWrapAtBlanksAndAWordTooWideStandsAlone) {
  const QFontMetrics m(html.font());
  // Room for the first two words and 10 pixels more, too little for the third. Measuring with the
  // control's own font keeps the break in the same place for any font.
  const int width = m.horizontalAdvance("alpha beta ") + 10;
  const auto pieces = Pieces("alpha beta gamma", QSize(width, 200));
  ASSERT_EQ(pieces.size(), 2u);
  // The blank at the break stays with the line it ends, so the next line starts with its word at
  // the left edge.
  EXPECT_EQ(pieces[0].text, "alpha beta ");
  EXPECT_EQ(pieces[1].text, "gamma");
  EXPECT_EQ(pieces[1].box.top(), m.height());
  EXPECT_EQ(pieces[1].box.left(), 0);
  // The long word is wider than 30 pixels. It is neither cut nor dropped but gets a line to itself
  // and runs past the edge.
  const auto wide = Pieces("a Supercalifragilistic b", QSize(30, 200));
  ASSERT_EQ(wide.size(), 3u);
  EXPECT_EQ(wide[1].text, "Supercalifragilistic ");
  EXPECT_GT(wide[1].box.width(), 30);
  // Only whole lines are drawn: a control one line high shows the first.
  EXPECT_EQ(Pieces("alpha beta gamma delta", QSize(width, m.height())).size(), 1u);
}

TEST_F(HtmlText, RulesSpanTheMarginsAndTakeTheirSize) {
  // The first number is the left margin, as the last check of this test shows with its 10.
  html.SetMargins(10, 20);
  html.SetText("<hr>above<hr size=5>below<hr>");
  const auto layout = html.LayoutText(QSize(300, 200));
  ASSERT_EQ(layout.rules.size(), 3u);
  const int line = QFontMetrics(html.font()).height();
  // A rule sits one text line below where it was met, even at the start, and is 2 pixels high
  // unless told otherwise. It begins at 0 and covers the full 300 pixels, margins included.
  EXPECT_EQ(layout.rules[0].box, QRect(0, line, 300, 2));
  // The text after the first rule starts right under it. The second rule is again one line lower
  // and 5 high, which puts the following text at above + line + 5.
  const int above = line + 2;
  EXPECT_EQ(layout.rules[1].box, QRect(0, above + line, 300, 5));
  EXPECT_EQ(layout.rules[2].box.height(), 5);  // a size is kept for the rules after it
  EXPECT_EQ(layout.pieces[1].box.top(), above + line + 5);
  EXPECT_EQ(layout.pieces[1].box.left(), 10);
}

TEST_F(HtmlText, UnclosedTagsShowAsTextAndEndTheLayout) {
  for (const char* text :
       {"a<FONT color=\"red\" and no end", "x<A HREF=\"https://a.org\" never", "<HR size=3"}) {
    const auto pieces = Pieces(text);
    // Blanks are taken out on both sides, so only the visible characters of the unfinished tag
    // have to match.
    EXPECT_EQ(Joined(pieces).remove(' '), QString(text).remove(' ')) << text;
  }
}

// Collects the addresses instead of handing them to a browser, so a test can tell which links were
// opened and that others were not.
class RecordingLinks : public platform::WebLinkSink {
 public:
  void OpenUrl(const std::string& address) override { opened.push_back(address); }
  std::vector<std::string> opened;
};

class HtmlLinks : public HtmlText {
 protected:
  // The sink is shared by the whole process. The earlier one is kept and put back after the test,
  // so nothing points at this fixture's recorder once it is gone.
  void SetUp() override { previous_ = platform::SetWebLinkSink(&links); }
  void TearDown() override { platform::SetWebLinkSink(previous_); }
  RecordingLinks links;

 private:
  platform::WebLinkSink* previous_ = nullptr;
};

TEST_F(HtmlLinks, AQuotedWebLinkOpensAndOtherTargetsDoNot) {
  // The target is passed as it stands in the tag, with its quotes; the address that is opened has
  // them removed.
  EXPECT_TRUE(CXHTMLStatic::OpenTarget("\"https://example.org/tips\""));
  EXPECT_EQ(links.opened, std::vector<std::string>{"https://example.org/tips"});
  // Application commands with and without quotes, a file address, a mail address and an empty
  // target: each returns false.
  for (const char* refused : {"APP:Options", "\"app:Exit\"", "\"file:///etc/hosts\"", "mailto:a@b.c", ""})
    EXPECT_FALSE(CXHTMLStatic::OpenTarget(refused)) << refused;
  // Still the one address from above, so none of the refused targets reached the sink.
  EXPECT_EQ(links.opened.size(), 1u);
}

TEST_F(HtmlLinks, AClickOnALinkRunOpensItsTargetAndRenders) {
  html.resize(320, 80);
  html.SetText("See <a href=\"https://example.org\"><b>our site</b></a> or <a href=\"APP:none\">this</a>.");
  html.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&html));
  // Laid out again at the widget's actual size, so the link rectangles match the places where the
  // clicks land.
  const auto layout = html.LayoutText(html.size());
  ASSERT_EQ(layout.links.size(), 2u);
  // The application link is clicked first, while the list is still empty, so an address opened by
  // mistake would show at once.
  QTest::mouseClick(&html, Qt::LeftButton, {}, layout.links[1].first.center());
  EXPECT_TRUE(links.opened.empty());  // an application command nobody registered
  QTest::mouseClick(&html, Qt::LeftButton, {}, layout.links[0].first.center());
  EXPECT_EQ(links.opened, std::vector<std::string>{"https://example.org"});
  QTest::mouseMove(&html, layout.links[0].first.center());
  EXPECT_TRUE(html.Hovering());
  // A point in the lower left corner of the 80-pixel-high control, away from the links, so the
  // hover state has to be dropped again.
  QTest::mouseMove(&html, QPoint(2, 70));
  EXPECT_FALSE(html.Hovering());
  html.SetText(
      "<b><font size=\"+4\">Did you know...</font></b><br>Press <font color=\"DarkRed\">F9</font> "
      "to recalculate; x<sup>2</sup> and f<sub>ref</sub>; &copy; &euro;<hr>See <a "
      "href=\"https://example.org\">the site</a>.");
  EXPECT_TRUE(guitest::SaveRenders(&html, "html-static"));
}

// The text as written and the three channel values expected from it, each from 0 to 255. Several
// rows expect black because the text cannot be read as a colour.
struct ColourCase {
  const char* text;
  int r, g, b;
};

class ColourTexts : public testing::TestWithParam<ColourCase> {};

TEST_P(ColourTexts, ReadAsNamesHexOrTriples) {
  const ColourCase& c = GetParam();
  // One class reads all three forms. A missing third number counts as 0, and numbers out of range
  // wrap: 300 becomes 300 - 256 = 44 and -1 becomes 255.
  const ColourRef colour = CXNamedColors(c.text).GetColor();
  EXPECT_EQ(RedOf(colour), c.r) << c.text;
  EXPECT_EQ(GreenOf(colour), c.g) << c.text;
  EXPECT_EQ(BlueOf(colour), c.b) << c.text;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, ColourTexts, testing::Values(
    ColourCase{"255,0,0", 255, 0, 0},
    ColourCase{"1,2", 1, 2, 0},
    ColourCase{"300,256,-1", 44, 0, 255},   // modulo 256
    ColourCase{"#1A2b3C", 0x1A, 0x2B, 0x3C},
    ColourCase{"#12345", 0, 0, 0},          // five digits: black
    ColourCase{"#12345G", 0, 0, 0},
    ColourCase{"yellowgreen", 139, 205, 50},
    ColourCase{"BlanchedAlmond", 255, 255, 205},
    ColourCase{"Gray", 127, 127, 127},
    ColourCase{"RebeccaPurple", 0, 0, 0},   // not in the table
    ColourCase{"DarkRed", 139, 0, 0},
    ColourCase{"Lawngreen", 124, 252, 0},
    ColourCase{"LightGrey", 211, 211, 211}));
// clang-format on

}  // namespace
