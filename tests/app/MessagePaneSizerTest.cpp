// The message pane's sizing against a splitter of two rows, and the message window's stream buffer.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/LogWindowBuffer.h"
#include "app/MessagePaneSizer.h"

namespace {

// Row 0 the worksheets, row 1 the message pane.
class FakeRows : public SplitterRows {
 public:
  FakeRows(int above, int pane, int client) : heights{above, pane}, client(client) {}
  int RowHeight(int row) const override { return heights[static_cast<std::size_t>(row)]; }
  void SetRowHeights(int row, int height, int rowAbove, int heightAbove) override {
    heights[static_cast<std::size_t>(row)] = height;
    heights[static_cast<std::size_t>(rowAbove)] = heightAbove;
    ++layouts;
  }
  int ClientHeight() const override { return client; }

  std::vector<int> heights;
  int client;
  int layouts = 0;
};

struct GrowCase {
  int client;
  int expected;
};

class AutoGrowth : public ::testing::TestWithParam<GrowCase> {};

// Five lines of 15 pixels need 90 (the lines plus one), never more than a third of the splitter.
TEST_P(AutoGrowth, FitsTheLinesPlusOneUpToAThirdOfTheSplitter) {
  FakeRows rows(GetParam().client, 0, GetParam().client);
  MessagePaneSizer pane;
  pane.SetRow(&rows, 1);
  EXPECT_TRUE(pane.Grow(15, 5));
  EXPECT_EQ(rows.heights[1], GetParam().expected);
  EXPECT_EQ(rows.heights[0], GetParam().client - GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Client, AutoGrowth,
                         ::testing::Values(GrowCase{270, 90}, GrowCase{600, 90}, GrowCase{240, 80},
                                           GrowCase{150, 50}));

TEST(MessagePaneSizer, AnAutoShownPaneCollapsesToWhereItStartedAfterGrowingOncePerMessage) {
  FakeRows rows(600, 20, 620);
  MessagePaneSizer pane;
  pane.SetRow(&rows, 1);
  // The manager asks after every message: the pane grows line by line.
  for (int lines = 1; lines <= 4; ++lines) pane.AutoShow(false, 15, lines);
  EXPECT_EQ(rows.heights[1], 75);
  EXPECT_TRUE(pane.AutoShown());
  // The next recalculation leaves the log empty.
  pane.AutoShow(true, 15, 1);
  EXPECT_EQ(rows.heights, (std::vector<int>{600, 20}));
  EXPECT_FALSE(pane.AutoShown());
}

TEST(MessagePaneSizer, APaneTallEnoughAlreadyStaysAsItIs) {
  FakeRows rows(400, 200, 600);
  MessagePaneSizer pane;
  pane.SetRow(&rows, 1);
  EXPECT_FALSE(pane.Grow(15, 5));
  pane.AutoShow(false, 15, 5);
  EXPECT_FALSE(pane.AutoShown());
  EXPECT_EQ(rows.layouts, 0);
  // An empty log collapses only a pane that grew by itself.
  pane.AutoShow(true, 15, 1);
  EXPECT_EQ(rows.heights, (std::vector<int>{400, 200}));
}

TEST(MessagePaneSizer, ShowWithoutAutoShowOpensToTheLinesSettingAtMostAThird) {
  FakeRows rows(600, 0, 600);
  MessagePaneSizer pane;
  pane.SetRow(&rows, 1);
  pane.SetAutoShow(false);
  EXPECT_TRUE(pane.Grow(15, 1));
  EXPECT_EQ(rows.heights[1], 150);  // 10 lines
  FakeRows small(300, 0, 300);
  pane.SetRow(&small, 1);
  EXPECT_TRUE(pane.Grow(15, 1));
  EXPECT_EQ(small.heights[1], 100);
  // Without auto show nothing grows by itself.
  FakeRows idle(600, 0, 600);
  pane.SetRow(&idle, 1);
  pane.AutoShow(false, 15, 8);
  EXPECT_EQ(idle.heights[1], 0);
}

TEST(MessagePaneSizer, HidingGivesTheRowAboveItsSavedHeightAndSwitchesAutoShowOn) {
  FakeRows rows(600, 0, 600);
  MessagePaneSizer pane;
  pane.SetRow(&rows, 1);
  pane.SetAutoShow(false);
  ASSERT_TRUE(pane.Grow(15, 3));
  EXPECT_EQ(rows.heights, (std::vector<int>{450, 150}));
  EXPECT_TRUE(pane.Collapse(0));
  EXPECT_EQ(rows.heights, (std::vector<int>{600, 0}));
  EXPECT_TRUE(pane.GetAutoShow());
  // Nothing to collapse: no change, and auto show is still switched on.
  pane.SetAutoShow(false);
  EXPECT_FALSE(pane.Collapse(0));
  EXPECT_TRUE(pane.GetAutoShow());
  // Without a saved height the row above takes what the pane gives up.
  FakeRows fresh(0, 300, 300);
  pane.SetRow(&fresh, 1);
  EXPECT_TRUE(pane.Collapse(100));
  EXPECT_EQ(fresh.heights, (std::vector<int>{200, 100}));
}

TEST(LogWindowBuffer, HandsOnEightyCharactersAtATimeAndWhateverIsLeftOnAFlushWithoutCarriageReturns) {
  std::vector<std::string> pieces;
  LogWindowBuffer buffer([&](const std::string& text) { pieces.push_back(text); });
  std::ostream out(&buffer);
  out << std::string(80, 'a');
  EXPECT_TRUE(pieces.empty());
  out << 'b';
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0], std::string(80, 'a'));
  out << "c\r\nd" << std::flush;
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[1], "bc\nd");
  out.flush();
  EXPECT_EQ(pieces.size(), 2u);
}

}  // namespace
