// The rich-text page view on the offscreen platform: what it shows, its Edit menu, scrolling back and
// printing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include "controls/YARichEdViewer.h"
#include "controls/YARichEditView.h"
#include "platform/core/RecordingSinks.h"
#include "presentation/RichTextReport.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// Written by hand: a centred red title, a tabbed line with an en dash (0x96 in the
// code page, a control character in Latin-1) and a line break, a plain line.
const char kPage[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue160;}\n"
    "\\pard\\qc\\cf1\\b\\fs32 Design Report\\par\n"
    "\\pard\\tx1440\\tx2880\\cf0\\b0\\fs20 Band\\tab 10\\'96 20 MHz\\line second\\par\n"
    "\\pard\\cf2\\fs24 plain \\b bold\\par\n"
    "}";

// One row names a run of kPage by block and fragment, both counted from 0: {2, ..., 1} is the bold
// "bold" after "plain " in the third paragraph. text is the whole block's text, not the run's, so
// the two rows for block 2 repeat it.
struct BlockCase {
  int block;
  const char* text;
  Qt::Alignment alignment;
  int fragment;
  bool bold;
  double points;
  QColor colour;  // invalid: the automatic colour
};

class RichPageRendering : public ::testing::TestWithParam<BlockCase> {};

TEST_P(RichPageRendering, EachParagraphIsABlockAndEachRunAFragment) {
  YARichEditDoc doc;
  ASSERT_TRUE(doc.ReadFrom(kPage));
  YARichEditView view(doc);
  const BlockCase& c = GetParam();
  // The page holds three \par, the last one right before the closing brace, and that one must not
  // leave a fourth, empty block behind.
  ASSERT_EQ(view.document()->blockCount(), 3);
  const QTextBlock block = view.document()->findBlockByNumber(c.block);
  EXPECT_EQ(block.text(), QString::fromUtf8(c.text));
  EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, c.alignment);
  // A block gives its fragments only through an iterator, so the run is reached by stepping. The
  // check for the end comes before fragment() is used, so a block with too few runs stops the test
  // here.
  QTextBlock::iterator it = block.begin();
  for (int i = 0; i < c.fragment; ++i) ++it;
  ASSERT_FALSE(it.atEnd());
  const QTextCharFormat f = it.fragment().charFormat();
  EXPECT_EQ(f.fontWeight() == QFont::Bold, c.bold);
  // \fs counts half points: \fs32 gives 16 points, \fs20 gives 10 and \fs24 gives 12.
  EXPECT_EQ(f.fontPointSize(), c.points);
  // An unset foreground is a brush of style NoBrush whose color() still reads as black, so
  // comparing colours could not tell automatic text from black text. The style is checked instead.
  if (c.colour.isValid())
    EXPECT_EQ(f.foreground().color(), c.colour);
  else
    EXPECT_EQ(f.foreground().style(), Qt::NoBrush);
}

// A default-constructed QColor is invalid, which is what sends a case to the brush style check
// above.
const QColor kAuto;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Page, RichPageRendering, ::testing::Values(
    BlockCase{0, "Design Report",                        Qt::AlignHCenter, 0, true,  16, QColor(255, 0, 0)},
    BlockCase{1, "Band\t10\u2013 20 MHz\u2028second",    Qt::AlignLeft,    0, false, 10, kAuto},
    BlockCase{2, "plain bold",                           Qt::AlignLeft,    0, false, 12, QColor(0, 0, 160)},
    BlockCase{2, "plain bold",                           Qt::AlignLeft,    1, true,  12, QColor(0, 0, 160)}
));
// clang-format on

TEST(RichPageView, TabStopsAreTakenFromTwipsAtTheScreenResolution) {
  YARichEditDoc doc;
  ASSERT_TRUE(doc.ReadFrom(kPage));
  YARichEditView view(doc);
  // Qt keeps tab positions in the units of the layout, here pixels. At 96 dots per inch \tx1440
  // and \tx2880 would give 96 and 192.
  const QList<QTextOption::Tab> tabs = view.document()->findBlockByNumber(1).blockFormat().tabPositions();
  ASSERT_EQ(tabs.size(), 2);
  // 1440 twips are an inch.
  EXPECT_DOUBLE_EQ(tabs[0].position, view.logicalDpiX());
  EXPECT_DOUBLE_EQ(tabs[1].position, 2.0 * view.logicalDpiX());
  // The stops belong to the paragraph that names them; the title has no \tx and so must have none.
  EXPECT_TRUE(view.document()->findBlockByNumber(0).blockFormat().tabPositions().isEmpty());
}

// kPage with its second paragraph's figures, its third paragraph's alignment and its last run's weight
// changed; the title is the same.
const char kChangedPage[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue160;}\n"
    "\\pard\\qc\\cf1\\b\\fs32 Design Report\\par\n"
    "\\pard\\tx1440\\tx2880\\cf0\\b0\\fs20 Band\\tab 12\\'96 24 MHz\\line second\\par\n"
    "\\pard\\qr\\cf2\\fs24 plain \\b0 bold\\par\n"
    "}";

// Block by block and fragment by fragment: the text and every format.
void ExpectSameDocument(const QTextDocument& shown, const QTextDocument& fresh) {
  // A failed ASSERT leaves only this helper, and the calling test goes on. Equal counts also mean
  // that the loop below reaches the last block of both documents.
  ASSERT_EQ(shown.blockCount(), fresh.blockCount());
  for (QTextBlock a = shown.begin(), b = fresh.begin(); a.isValid() && b.isValid();
       a = a.next(), b = b.next()) {
    EXPECT_EQ(a.text(), b.text());
    EXPECT_TRUE(a.blockFormat() == b.blockFormat()) << a.text().toStdString();
    EXPECT_TRUE(a.charFormat() == b.charFormat()) << a.text().toStdString();
    QTextBlock::iterator i = a.begin(), j = b.begin();
    // The loop ends with the shorter of the two blocks, so a surplus run would go unseen here; the
    // check after it that both iterators are at their end catches that.
    for (; !i.atEnd() && !j.atEnd(); ++i, ++j) {
      EXPECT_EQ(i.fragment().text(), j.fragment().text());
      EXPECT_TRUE(i.fragment().charFormat() == j.fragment().charFormat())
          << i.fragment().text().toStdString();
    }
    EXPECT_TRUE(i.atEnd() && j.atEnd()) << a.text().toStdString();
  }
}

// A report written again after a recalculation mostly repeats itself: the view rewrites only the
// paragraphs that changed, and shows what a view of the new page made afresh shows.
TEST(RichPageView, ReadingAChangedPageRewritesOnlyItsChangedParagraphs) {
  YARichEditDoc doc;
  ASSERT_TRUE(doc.ReadFrom(kPage));
  YARichEditView view(doc);
  // The start of the second block: "Design Report" has 13 characters and its paragraph separator
  // is one more, so this is 14. A change reported below 14 touches the title.
  const int titleEnd = view.document()->findBlockByNumber(1).position();
  std::vector<int> changedAt;
  // Connected once the view is filled, so the first filling is not recorded and changedAt holds
  // only what the next read does.
  QObject::connect(view.document(), &QTextDocument::contentsChange,
                   [&](int position, int, int) { changedAt.push_back(position); });
  ASSERT_TRUE(doc.ReadFrom(kChangedPage));
  // Without any recorded change the loop below would pass without checking anything.
  ASSERT_FALSE(changedAt.empty());
  for (int position : changedAt) EXPECT_GE(position, titleEnd) << "the unchanged title was written again";

  YARichEditDoc freshDoc;
  ASSERT_TRUE(freshDoc.ReadFrom(kChangedPage));
  YARichEditView fresh(freshDoc);
  ExpectSameDocument(*view.document(), *fresh.document());

  // Back again, and to a page of another length, which is filled afresh.
  ASSERT_TRUE(doc.ReadFrom(kPage));
  // The first view has by now gone from kPage to kChangedPage and back, so formats left over from
  // the page in between would show up against a view that has seen kPage alone.
  YARichEditDoc firstDoc;
  ASSERT_TRUE(firstDoc.ReadFrom(kPage));
  YARichEditView first(firstDoc);
  ExpectSameDocument(*view.document(), *first.document());
  ASSERT_TRUE(doc.ReadFrom("{\\rtf1 Notes\\par}"));
  EXPECT_EQ(view.toPlainText(), "Notes");
}

// A read-only page kept behind others is not laid out again at every new text: it takes the last one when
// it is shown, or drawn while still behind.
TEST(RichPageView, APageBehindTakesItsTextWhenShownOrDrawn) {
  // The two ways a waiting page can be made to catch up: true shows the view, false draws it into
  // an image while it stays hidden.
  for (const bool shown : {true, false}) {
    YARichEditDoc doc;
    ASSERT_TRUE(doc.ReadFrom(kPage));
    YARichEditView view(doc);
    view.SetDeferredWhileHidden(true);
    view.resize(300, 200);
    int changes = 0;
    // Counts changes from here on, after the view already holds kPage. It must stay at 0 through
    // both reads, which shows that the text is held back and not merely left unpainted.
    QObject::connect(view.document(), &QTextDocument::contentsChange,
                     [&changes](int, int, int) { ++changes; });
    ASSERT_TRUE(doc.ReadFrom("{\\rtf1 Notes\\par}"));
    ASSERT_TRUE(doc.ReadFrom(kChangedPage));
    EXPECT_EQ(changes, 0) << shown;
    if (shown) {
      view.show();
    } else {
      // The image itself is not looked at. Drawing is only the trigger, and the document is
      // compared afterwards.
      QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
      view.render(&image);
    }
    YARichEditDoc freshDoc;
    ASSERT_TRUE(freshDoc.ReadFrom(kChangedPage));
    YARichEditView fresh(freshDoc);
    // The result must match kChangedPage alone: "Notes", read in between, is superseded before the
    // view ever takes it.
    ExpectSameDocument(*view.document(), *fresh.document());
  }
}

// What the user typed into a page is no part of what it was given: reading the page again shows the page.
TEST(RichPageView, AnEditablePageReadAgainDropsWhatWasTyped) {
  YARichEditDoc doc;
  doc.readOnly = 0;
  ASSERT_TRUE(doc.ReadFrom(kPage));
  YARichEditView view(doc);
  view.moveCursor(QTextCursor::Start);
  view.insertPlainText("typed ");
  ASSERT_TRUE(view.toPlainText().startsWith("typed "));
  // The same text as before, on purpose. A view that compared the new page only with the last one
  // it was given would find no difference and leave "typed " standing; it has to reckon with what
  // its document holds now.
  ASSERT_TRUE(doc.ReadFrom(kPage));
  EXPECT_TRUE(view.toPlainText().startsWith("Design Report")) << view.toPlainText().toStdString();
}

// name becomes the suffix of the test's name, so it must be unique and made of letters, digits or
// underscores. after is the whole text expected once "xy" has been typed.
struct TypingCase {
  const char* name;
  int readOnly;
  const char* after;
};

class RichPageTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(RichPageTyping, OnlyAnEditablePageTakesKeys) {
  YARichEditDoc doc;
  doc.readOnly = GetParam().readOnly;
  ASSERT_TRUE(doc.ReadFrom("{\\rtf1 Notes\\par}"));
  YARichEditView view(doc);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.setFocus();
  // With the cursor at the end the keys append, giving "Notesxy" and not "xyNotes".
  view.moveCursor(QTextCursor::End);
  QTest::keyClicks(view.viewport(), "xy");
  EXPECT_EQ(view.toPlainText().toStdString(), GetParam().after);
  EXPECT_EQ(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

INSTANTIATE_TEST_SUITE_P(Pages, RichPageTyping,
                         ::testing::Values(TypingCase{"ReadOnly", 1, "Notes"},
                                           TypingCase{"Editable", 0, "Notesxy"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Opens a page and replaces the running of its context menu with a function that records the items
// and picks one by its text, so no real popup waits for input.
class RichPageMenu : public ::testing::Test {
 protected:
  void Open(int noContextMenu) {
    doc.noContextMenu = noContextMenu;
    ASSERT_TRUE(doc.ReadFrom(kPage));
    view = std::make_unique<YARichEditView>(doc);
    view->resize(400, 200);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // The function reads choose when the menu opens, not when it is installed, so one Open serves
    // several clicks with different choices. shown keeps the last menu only, while menus counts
    // them all.
    view->MenuHost().SetRunner([this](QMenu& menu, const QPoint&) -> QAction* {
      shown.clear();
      for (QAction* a : menu.actions()) shown.push_back({a->text().toStdString(), a->isEnabled()});
      ++menus;
      for (QAction* a : menu.actions())
        if (a->text() == choose) return a;
      // No item with that text: null stands for a menu closed without a choice.
      return nullptr;
    });
  }
  void RightClick(const char* item) {
    // Must be set before the click, because the menu runs inside mouseClick; the tests check the
    // outcome right after it without waiting.
    choose = QString::fromLatin1(item);
    QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(20, 10));
  }

  // Declared before view so that it is destroyed after it: the view takes itself off the document
  // when it goes.
  YARichEditDoc doc;
  std::unique_ptr<YARichEditView> view;
  std::vector<std::pair<std::string, bool>> shown;
  int menus = 0;
  QString choose;
};

TEST_F(RichPageMenu, SelectAllThenCopyPutsThePageOnTheClipboard) {
  Open(0);
  // A known text put there first, so the last check cannot pass on something an earlier test left
  // on the clipboard.
  QApplication::clipboard()->setText(QStringLiteral("before"));
  RightClick("Select All");
  ASSERT_EQ(menus, 1);
  using Item = std::pair<std::string, bool>;
  // Nothing is selected yet, so there is nothing to copy.
  EXPECT_EQ(shown, (std::vector<Item>{{"Select All", true}, {"Copy", false}}));
  // characterCount() includes the final paragraph separator, which a selection cannot take in.
  // Here it is 48 against 47 selected: 13 + 1 for the title, 22 + 1 for the second paragraph and
  // 10 for the third.
  EXPECT_EQ(view->textCursor().selectedText().size(), view->document()->characterCount() - 1);
  RightClick("Copy");
  EXPECT_EQ(shown, (std::vector<Item>{{"Select All", true}, {"Copy", true}}));
  // The line break inside the second paragraph and the paragraph ends all become \n, so three
  // paragraphs arrive as four lines.
  EXPECT_EQ(QApplication::clipboard()->text(),
            QString::fromUtf8("Design Report\nBand\t10\u2013 20 MHz\nsecond\nplain bold"));
}

TEST_F(RichPageMenu, DismissingTheMenuDoesNothing) {
  Open(0);
  RightClick("");
  EXPECT_EQ(menus, 1);
  EXPECT_FALSE(view->textCursor().hasSelection());
}

TEST_F(RichPageMenu, APageMadeWithoutAMenuShowsNone) {
  Open(1);
  // The choice is a real item: if a menu did open, it would both be counted and leave a selection.
  RightClick("Select All");
  EXPECT_EQ(menus, 0);
  EXPECT_FALSE(view->textCursor().hasSelection());
}

// 80 paragraphs, "word 0" to "word 79". Two pages made with different words have the same number
// of paragraphs but share no text.
std::string LongPage(const char* word) {
  std::string rtf = "{\\rtf1 ";
  for (int i = 0; i < 80; ++i) rtf += std::string(word) + " " + std::to_string(i) + "\\par ";
  return rtf + "}";
}

TEST(RichPageView, ReadingThePageAgainScrollsBackToTheFirstLine) {
  YARichEditDoc doc;
  ASSERT_TRUE(doc.ReadFrom(LongPage("line")));
  YARichEditView view(doc);
  view.resize(300, 120);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  QScrollBar* bar = view.verticalScrollBar();
  // Makes sure there is something to scroll; with an empty range the bar would stand at 0 whatever
  // the view did.
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(bar->maximum());
  ASSERT_GT(bar->value(), 0);
  ASSERT_TRUE(doc.ReadFrom(LongPage("row")));
  // Lets posted layout and scroll events run before the bar is read, so a late scroll away from
  // the top would be noticed.
  QApplication::processEvents();
  EXPECT_EQ(bar->value(), 0);
  EXPECT_TRUE(view.toPlainText().startsWith("row 0\n"));
  // The page asks for it on its own too, with the content unchanged.
  bar->setValue(bar->maximum());
  static_cast<RichTextPageView&>(view).ScrollToFirstLine();
  EXPECT_EQ(bar->value(), 0);
}

TEST(RichPageView, AMissingFileLeavesTheViewEmpty) {
  YARichEditDoc doc;
  ASSERT_TRUE(doc.ReadFrom(kPage));
  YARichEditView view(doc);
  ASSERT_FALSE(view.document()->isEmpty());
  const std::string missing = std::string(OSTREL_BINARY_DIR) + "/no-such-page.rtf";
  // A failed load returns false and also clears the view, so the previous page is not left up as
  // if it were the file asked for.
  EXPECT_FALSE(doc.LoadFromFile(missing.c_str()));
  EXPECT_TRUE(view.document()->isEmpty());
}

TEST(RichPageView, TheViewLeavesTheDocumentWhenItGoes) {
  YARichEditDoc doc;
  {
    YARichEditView view(doc);
    EXPECT_EQ(doc.GetView(), &view);
  }
  EXPECT_EQ(doc.GetView(), nullptr);
  // Reading reaches for the attached view, so a pointer kept past the inner block would be used
  // here after the view is gone.
  EXPECT_TRUE(doc.ReadFrom(kPage));  // no view left to tell
}

TEST(RichPageView, PrintsWithHalfInchMargins) {
  YARichEditDoc doc;
  ASSERT_TRUE(doc.ReadFrom(LongPage("printed")));
  YARichEditView view(doc);
  QBuffer pdf;
  ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
  QPdfWriter writer(&pdf);
  writer.setPageSize(QPageSize(QPageSize::A4));
  view.Print(writer);
  // Read back from the writer after printing: Print sets the margins on the device it is handed,
  // replacing those the writer had.
  const QMarginsF m = writer.pageLayout().margins(QPageLayout::Inch);
  for (double side : {m.left(), m.top(), m.right(), m.bottom()}) EXPECT_NEAR(side, 0.5, 1e-9);
  // 80 lines of 12 points do not fit on one page: the text was laid out and paged.
  EXPECT_TRUE(pdf.data().startsWith("%PDF"));
  // The line end after "/Page" keeps the "/Type /Pages" node of the page tree out of the count;
  // both kinds of line end are accepted.
  EXPECT_GE(pdf.data().count("/Type /Page\n") + pdf.data().count("/Type /Page\r"), 1);
}

TEST(RichPageView, TheOwnersHorizontalBarStandsInForTheViews) {
  YARichEditDoc doc;
  YARichEditView view(doc);
  QScrollBar bar(Qt::Horizontal);
  EXPECT_EQ(view.GetScrollBarCtrl(Qt::Horizontal), nullptr);
  view.SetScrollBarCtrl(&bar);
  EXPECT_EQ(view.GetScrollBarCtrl(Qt::Horizontal), &bar);
  EXPECT_EQ(view.GetScrollBarCtrl(Qt::Vertical), nullptr);
  // Range and value are set on the view's own bar and must appear on the owner's. Further down the
  // owner's bar is moved and the view's must follow, so the link works both ways.
  view.horizontalScrollBar()->setRange(0, 50);
  view.horizontalScrollBar()->setValue(20);
  EXPECT_EQ(bar.maximum(), 50);
  EXPECT_EQ(bar.value(), 20);
  bar.setValue(35);
  EXPECT_EQ(view.horizontalScrollBar()->value(), 35);
  // bar is declared after view and so is destroyed first; detaching it leaves the view holding no
  // pointer to it.
  view.SetScrollBarCtrl(nullptr);
  EXPECT_EQ(view.GetScrollBarCtrl(Qt::Horizontal), nullptr);
}

TEST(RichPageViewer, MakesItsViewOnlyWithADocument) {
  YARichEditDoc doc;  // outlives the pane and its view
  ASSERT_TRUE(doc.ReadFrom(kPage));
  YARichEdViewer pane;
  pane.resize(320, 160);
  // Without a document this does nothing, and the pane can be asked again once it has one.
  pane.CreateView();
  EXPECT_EQ(pane.GetView(), nullptr);
  pane.SetDocument(&doc);
  pane.CreateView();
  ASSERT_NE(pane.GetView(), nullptr);
  EXPECT_EQ(doc.GetView(), pane.GetView());
  EXPECT_EQ(pane.GetView()->objectName(), "101");
  pane.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
  // geometry() is in the pane's coordinates and rect() starts at 0, 0, so equality means the view
  // fills the pane from corner to corner.
  EXPECT_EQ(pane.GetView()->geometry(), pane.rect());
}

// A page as the report writes it, to look at.
TEST(RichPageView, RendersAReportPage) {
  platform::RecordingMessageSink messages;
  platform::ScopedMessageSink scoped{messages};
  RichTextReport report(4096);
  report.WriteHeader();
  report.WriteParagraph("PLL Design Report", 0, 1, 14, 1);
  report.WriteParagraph("Loop filter out of range", 1, 0, 10, 1);
  report.WriteLine(nullptr);
  report.SetTabStops(3, 1300);
  report.SetBold(1);
  report.WriteLine("Offset\tPhase noise\tJitter");
  report.SetBold(0);
  report.WriteLine("1 kHz\t-92.1 dBc/Hz\t1.20 ps");
  report.WriteLine("10 kHz\t-97.4 dBc/Hz\t0.85 ps");
  report.WriteLine("100 kHz\t-118.0 dBc/Hz\t0.31 ps");
  report.WriteEnd();
  YARichEditDoc doc;
  ASSERT_EQ(report.StreamTo(doc), 1);
  YARichEditView view(doc);
  view.resize(420, 200);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  // The header's own empty paragraph, two paragraphs, the empty line and four lines.
  EXPECT_EQ(view.document()->blockCount(), 8);
  EXPECT_TRUE(guitest::SaveRenders(&view, "rich-text-report-page"));
}

}  // namespace
