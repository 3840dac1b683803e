// Tests of ReadWords on small files written by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/ReadWords.h"

namespace {

// Checks that ReadWords splits a file at whitespace, replaces what the caller's list held and
// tells by its result whether the file could be read. Write puts the text on disk and hands back
// the path, so a test can create and read the file in one expression, and TearDown removes it
// afterwards. Lists that start with "stale" show whether old entries are dropped, on failure too.
class ReadWordsFile : public ::testing::Test {
 protected:
  std::string Write(const std::string& content) {
    // Binary mode keeps "\r\n" as given on all platforms. The temporary stream closes at the end
    // of this statement, so the content is on disk before the path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }
  void TearDown() override { std::filesystem::remove(path); }

  std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("readwords_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
};

TEST_F(ReadWordsFile, TwoLinesOfThreeWordsGiveSixEntries) {
  std::vector<std::string> words{"stale"};
  ASSERT_TRUE(ReadWords(Write("alpha beta\tgamma\r\n  delta epsilon zeta\n").c_str(), words));
  EXPECT_EQ(words, (std::vector<std::string>{"alpha", "beta", "gamma", "delta", "epsilon", "zeta"}));
}

TEST_F(ReadWordsFile, LongWordsAreKeptWholeAndEmptyFileGivesNothing) {
  std::string longWord(100, 'w');
  std::vector<std::string> words;
  ASSERT_TRUE(ReadWords(Write(longWord + " end").c_str(), words));
  EXPECT_EQ(words, (std::vector<std::string>{longWord, "end"}));
  // Rewrites the same file; words still holds two entries here, so an empty result also proves the
  // clearing.
  ASSERT_TRUE(ReadWords(Write(" \n\t ").c_str(), words));
  EXPECT_TRUE(words.empty());
}

TEST(ReadWords, MissingFileGivesFalseAndEmptyList) {
  std::vector<std::string> words{"stale"};
  EXPECT_FALSE(ReadWords("/nonexistent/folder/searchOrder.txt", words));
  EXPECT_TRUE(words.empty());
}

TEST(ReadWords, FolderGivesFalseAndEmptyList) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("readwords_folder_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(folder);
  std::vector<std::string> words{"stale"};
  EXPECT_FALSE(ReadWords(folder.string().c_str(), words));
  EXPECT_TRUE(words.empty());
  std::filesystem::remove(folder);
}

}  // namespace
