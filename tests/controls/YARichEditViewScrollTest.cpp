// The report page keeps its place when the report streams a new text into it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <string>

#include "controls/YARichEditView.h"
#include "presentation/ReportText.h"
#include "presentation/RichTextReport.h"

namespace {

RichTextReport& Report(RichTextReport& out, const char* word) {
  out.WriteHeader();
  for (int i = 0; i < 80; ++i) out.WriteLine((std::string(word) + " " + std::to_string(i)).c_str());
  out.WriteEnd();
  return out;
}

// The paragraph at the top of the view, found independently of the view's own count.
QString TopText(YARichEditView& view) {
  return view.document()->findBlock(view.cursorForPosition(QPoint(1, 2)).position()).text();
}

// The view shown with a first report of 80 lines.
void ShowFirstReport(YARichEditView& view, YARichEditDoc& doc) {
  view.resize(300, 120);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  RichTextReport first(RichTextReport::kGrowth);
  ShowReportText(Report(first, "line"), doc);
  QApplication::processEvents();
}

TEST(RichPageViewScroll, ANewReportKeepsTheSameLinesInView) {
  YARichEditDoc doc;
  YARichEditView view(doc);
  ShowFirstReport(view, doc);
  ASSERT_GT(view.verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(0, view.GetFirstVisibleLine());

  // The header's empty paragraph comes first, so "line 30" is paragraph 31.
  view.ScrollLines(31);
  EXPECT_EQ(31, view.GetFirstVisibleLine());
  EXPECT_TRUE(TopText(view).startsWith("line 30"));

  RichTextReport second(RichTextReport::kGrowth);
  ShowReportText(Report(second, "row"), doc);
  QApplication::processEvents();
  EXPECT_EQ(31, view.GetFirstVisibleLine());
  EXPECT_TRUE(TopText(view).startsWith("row 30"));
  // Past the end the view stops at the bottom.
  view.ScrollLines(1000);
  EXPECT_EQ(view.verticalScrollBar()->maximum(), view.verticalScrollBar()->value());
}

// A report page behind the others takes the new text when it is shown, at the lines it was scrolled to.
TEST(RichPageViewScroll, APageBehindShowsTheNewReportAtTheSameLines) {
  YARichEditDoc doc;
  YARichEditView view(doc);
  view.SetDeferredWhileHidden(true);
  ShowFirstReport(view, doc);
  view.ScrollLines(31);
  ASSERT_TRUE(TopText(view).startsWith("line 30"));
  view.hide();

  RichTextReport second(RichTextReport::kGrowth);
  ShowReportText(Report(second, "row"), doc);
  EXPECT_TRUE(view.document()->findBlockByNumber(31).text().startsWith("line 30")) << "laid out while behind";
  view.show();
  QApplication::processEvents();
  EXPECT_EQ(31, view.GetFirstVisibleLine());
  EXPECT_TRUE(TopText(view).startsWith("row 30"));
}

}  // namespace
