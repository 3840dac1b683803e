// Rich-text pages: loading from files and streams, the context menu, and page names from data.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/core/RecordingSinks.h"
#include "presentation/RichTextPageName.h"
#include "presentation/RichTextReport.h"
#include "presentation/YARichEditDoc.h"

namespace {

// Tests the rich-text page as the target of loads from files and of a streamed report, then its
// context menu and the making of page paths from names. A load replaces the content and scrolls an
// attached view back, which this counting view records; a failed load must leave the page empty,
// not with its former text. Messages go to a recording sink, so the tests can check whether one
// was shown.
class CountingView : public RichTextPageView {
 public:
  void ScrollToFirstLine() override { ++scrolls; }
  int scrolls = 0;
};

std::string TempFile(const char* name, const std::string& content) {
  const std::string path = std::string(OSTREL_BINARY_DIR) + "/" + name;
  // Binary mode keeps the bytes as given, so the file size equals the string's length. The unnamed
  // stream closes at the end of the statement, so the file is complete before anyone opens it.
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

TEST(YARichEditDoc, LoadsAFileAndScrollsTheViewBack) {
  CountingView view;
  YARichEditDoc doc;
  doc.SetView(&view);
  const std::string rtf = "{\\rtf1 Welcome\\par second\\par}";
  const std::string path = TempFile("page_welcome.rtf", rtf);
  ASSERT_TRUE(doc.LoadFromFile(path.c_str()));
  // Each \par ends a line. The blank after the first one only closes the control word, so "second"
  // has no blank before it.
  EXPECT_EQ(doc.Content().PlainText(), "Welcome\nsecond\n");
  // The size counts the rich-text source with its control words, not the plain text.
  EXPECT_EQ(doc.FileSize(), static_cast<int>(rtf.size()));
  EXPECT_EQ(view.scrolls, 1);
  ASSERT_TRUE(doc.LoadFromFile(path.c_str()));
  // Loading the same file again scrolls again: it is the load that counts, not a change in the
  // text.
  EXPECT_EQ(view.scrolls, 2);
  std::remove(path.c_str());
}

TEST(YARichEditDoc, MissingOrBadFileEmptiesThePage) {
  YARichEditDoc doc;
  const std::string path = TempFile("page_good.rtf", "{\\rtf1 text\\par}");
  // The page needs content first, or its emptiness after the failed load would prove nothing. The
  // same load is repeated below before the null path is tried.
  ASSERT_TRUE(doc.LoadFromFile(path.c_str()));
  EXPECT_FALSE(doc.LoadFromFile((path + ".missing").c_str()));
  EXPECT_TRUE(doc.Content().Empty());
  EXPECT_EQ(doc.FileSize(), 0);
  ASSERT_TRUE(doc.LoadFromFile(path.c_str()));
  EXPECT_FALSE(doc.LoadFromFile(nullptr));
  EXPECT_TRUE(doc.Content().Empty());
  const std::string bad = TempFile("page_bad.rtf", "not rich text");
  EXPECT_FALSE(doc.LoadFromFile(bad.c_str()));
  EXPECT_TRUE(doc.Content().Empty());
  std::remove(path.c_str());
  std::remove(bad.c_str());
}

TEST(YARichEditDoc, TheReportStreamsIntoThePage) {
  platform::RecordingMessageSink sink;
  // Declared after the sink, so the redirection ends before the sink is destroyed.
  platform::ScopedMessageSink scope(sink);
  YARichEditDoc page;
  RichTextReport report(4096);
  report.WriteHeader();
  report.WriteLine("Report");
  report.WriteEnd();
  EXPECT_EQ(report.StreamTo(page), 1);
  ASSERT_EQ(page.Content().paragraphs.size(), 2u);
  // The line written is the second paragraph of the page, and it carries a blank at its end.
  EXPECT_EQ(page.Content().paragraphs[1].Text(), "Report ");
  EXPECT_TRUE(sink.Shown().empty());
}

TEST(YARichEditDoc, AStreamThatIsNotRichTextFails) {
  platform::RecordingMessageSink sink;
  platform::ScopedMessageSink scope(sink);
  YARichEditDoc page;
  RichTextReport report(4096);
  // WriteHeader is left out on purpose, so the stream does not open as rich text.
  report.WriteLine("no header");
  EXPECT_EQ(report.StreamTo(page), 0);
  EXPECT_EQ(sink.Texts(), std::vector<std::string>{"RichEdit Stream Unsuccessful"});
  EXPECT_TRUE(page.Content().Empty());
}

TEST(YARichEditDoc, ContextMenu) {
  YARichEditDoc page;
  const auto commands = page.ContextMenuCommands();
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_STREQ(commands[0].caption, "Select All");
  EXPECT_EQ(commands[0].command, 57642);
  EXPECT_STREQ(commands[1].caption, "Copy");
  EXPECT_EQ(commands[1].command, 57634);
  // The flag empties the whole menu instead of disabling single entries.
  page.noContextMenu = 1;
  EXPECT_TRUE(page.ContextMenuCommands().empty());
  EXPECT_EQ(YARichEditDoc().readOnly, 1);
}

struct PageNameCase {
  const char* name;
  const char* path;  // empty: refused
};

class PageNameTest : public ::testing::TestWithParam<PageNameCase> {};

// A good name gets the folder in front and .rtf behind it, and may hold a blank. A name with a
// slash, backslash or colon, the name .. and the empty name give an empty path instead.
TEST_P(PageNameTest, OnlyBareNames) {
  EXPECT_EQ(PageFilePath("/opt/ostrel/tutorial", GetParam().name), GetParam().path);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PageNameTest, ::testing::Values(
    PageNameCase{"Step1", "/opt/ostrel/tutorial/Step1.rtf"},
    PageNameCase{"notes v2", "/opt/ostrel/tutorial/notes v2.rtf"},
    PageNameCase{"../secret", ""},
    PageNameCase{"..", ""},
    PageNameCase{"sub/page", ""},
    PageNameCase{"sub\\page", ""},
    PageNameCase{"/etc/passwd", ""},
    PageNameCase{"C:page", ""},
    PageNameCase{"", ""}));
// clang-format on

}  // namespace
