// The tutorial list text: joined with ";" and split by the editing rule.
#include <gtest/gtest.h>

#include "app/TutorialListText.h"

namespace {

// Runs a table of texts through SplitTutorialPages and checks JoinTutorialPages on lists of none,
// one and three pages. The two are not exact opposites, since splitting can drop empty pages.
struct SplitCase {
  const char* text;
  std::vector<std::string> pages;
};

class TutorialListSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(TutorialListSplitTest, SplitsAsTheListEditorDoes) {
  // An empty page in the middle is dropped, a trailing separator gives an empty last page, and a
  // text without any separator between pages stays whole.
  EXPECT_EQ(GetParam().pages, SplitTutorialPages(GetParam().text)) << GetParam().text;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, TutorialListSplitTest, ::testing::Values(
    SplitCase{"t1.rtf", {"t1.rtf"}},
    SplitCase{"", {""}},
    SplitCase{";t1.rtf", {";t1.rtf"}},
    SplitCase{"t1.rtf;t2.rtf;t3.rtf", {"t1.rtf", "t2.rtf", "t3.rtf"}},
    SplitCase{"t1.rtf;;t3.rtf", {"t1.rtf", "t3.rtf"}},
    SplitCase{"t1.rtf;t2.rtf;", {"t1.rtf", "t2.rtf", ""}},
    SplitCase{";t1.rtf;t2.rtf", {"t2.rtf"}}));
// clang-format on

TEST(TutorialListTextTest, JoinsWithNoTrailingSeparator) {
  EXPECT_EQ("", JoinTutorialPages({}));
  EXPECT_EQ("a.rtf", JoinTutorialPages({"a.rtf"}));
  EXPECT_EQ("a.rtf;b.rtf;c.rtf", JoinTutorialPages({"a.rtf", "b.rtf", "c.rtf"}));
}

}  // namespace
