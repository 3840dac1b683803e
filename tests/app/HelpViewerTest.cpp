// Help: context ids and keywords found and missing, the contents at 0, the boxes that carry help, renders.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTextBrowser>
#include <fstream>

#include "app/HelpViewer.h"
#include "dataflow/YAShell.h"
#include "platform/core/RecordingSinks.h"
#include "tests/app/AppTestSupport.h"

namespace {

// Opens HelpViewer by context id or by keyword and checks which page it shows and what its note
// says. Most lookups run on the help folder of the build; one test writes a small folder of its
// own to reach a topic whose page file is absent. A lookup ends in one of three ways: the topic's
// page with an empty note, the contents page with a note naming what was asked for, or no page
// with a note naming the file. Message boxes are tested through a recording sink, by the help id
// they carry.
const std::string kHelp = OSTREL_BINARY_DIR "/data/help/";

struct ContextRow {
  int id;
  const char* page;  // empty: no topic
};

class HelpContexts : public ::testing::TestWithParam<ContextRow> {};

// An empty page in the row selects the not-found branch. The note must then hold the id in
// decimal: 0x20000 + 213 has to appear as 131285.
TEST_P(HelpContexts, ShowTheirPageOrSaySoOverTheContents) {
  HelpViewer viewer(kHelp);
  viewer.ShowHelp(GetParam().id);
  EXPECT_TRUE(viewer.isVisible());
  const std::string page = GetParam().page;
  if (page.empty()) {
    EXPECT_EQ(viewer.Page(), "index.html");
    EXPECT_TRUE(viewer.Note().contains(QString::number(GetParam().id))) << viewer.Note().toStdString();
  } else {
    EXPECT_EQ(viewer.Page().toStdString(), page);
    EXPECT_TRUE(viewer.Note().isEmpty());
    EXPECT_FALSE(viewer.Browser()->toPlainText().isEmpty());
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ids, HelpContexts, ::testing::Values(
    ContextRow{0,                "index.html"},
    ContextRow{20006,            "about.html"},
    ContextRow{20007,            "support.html"},
    ContextRow{0x30000 + 1112,   "fatal-error.html"},
    ContextRow{0x30000 + 1111,   "missing-file.html"},
    ContextRow{0x20000 + 213,    ""},
    ContextRow{12345,            ""}));
// clang-format on

TEST(HelpViewer, AKeywordShowsItsPageOrTheContents) {
  // One viewer serves all the lookups, so the failed one at the end must replace the page and the
  // empty note left by the successful ones.
  HelpViewer viewer(kHelp);
  for (const char* keyword : {"Tarvis_Options", "Library_Update_Errors", "library file editor"}) {
    viewer.ShowHelpKeyword(keyword);
    EXPECT_NE(viewer.Page(), "index.html") << keyword;
    EXPECT_TRUE(viewer.Note().isEmpty()) << keyword;
  }
  viewer.ShowHelpKeyword("Tarvis_options");  // keywords match exactly
  EXPECT_EQ(viewer.Page(), "index.html");
  EXPECT_TRUE(viewer.Note().contains("Tarvis_options"));
  EXPECT_TRUE(viewer.Browser()->toPlainText().contains("Contents"));
}

TEST(HelpViewer, APageMissingFromTheFolderSaysSo) {
  apptest::IsolatedFolders dirs;
  const std::string folder = dirs.Path("help/");
  std::filesystem::create_directories(folder);
  // Columns are split by a tab. The comment line and the row with a non-numeric id must not keep
  // 20007 from being found.
  std::ofstream(folder + "contexts.txt") << "# id\tpage\n20007\tgone.html\nnot a number\tx.html\n";
  std::ofstream(folder + "keywords.txt") << "k\tgone.html\n";
  HelpViewer viewer(folder);
  viewer.ShowHelp(20007);
  // Unlike an unknown id, a known topic without its file does not fall back to index.html. PageOf
  // still returns gone.html, because the topic table does not depend on the file being there.
  EXPECT_TRUE(viewer.Page().isEmpty());
  EXPECT_TRUE(viewer.Note().contains("gone.html"));
  EXPECT_FALSE(viewer.Topics().PageOfKeyword("x").has_value());
  EXPECT_EQ(viewer.Topics().PageOf(20007), "gone.html");
}

// Boxes raised with a string-table id carry help at id + 0x30000; literal texts carry none.
TEST(HelpViewer, OnlyStringTableBoxesCarryHelp) {
  // Declared before the scoped sink that refers to it, so it outlives the redirection.
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scoped(boxes);
  ShowStringMessage(1218);
  ShowTextMessage("CreateProcess failed.");
  ASSERT_EQ(boxes.Shown().size(), 2u);
  EXPECT_EQ(boxes.Shown()[0].text, "Unable to find internet browser.   ");
  EXPECT_EQ(boxes.Shown()[0].helpId, 0x30000 + 1218);
  EXPECT_EQ(boxes.Shown()[1].helpId, 0);
}

TEST(HelpViewer, Renders) {
  HelpViewer viewer(kHelp);
  viewer.ShowHelp(20007);
  EXPECT_TRUE(guitest::SaveRenders(&viewer, "help-viewer"));
  viewer.ShowHelp(4242);
  EXPECT_TRUE(guitest::SaveRenders(&viewer, "help-viewer-missing"));
}

}  // namespace
