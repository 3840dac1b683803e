// The plot menu's axes and mask commands: what the sheet is given, what OK applies and keeps as last.
#include <gtest/gtest.h>

#include "presentation/AxisSettings.h"
#include "presentation/PlotDocument.h"
#include "presentation/PlotPeripheryCommands.h"

namespace {

using Pages = std::vector<std::pair<std::string, AxisSettings*>>;

class AxesCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AxisSettings x;
    x.low = 0;
    x.high = 100;
    x.divisionSize = 10;
    x.autoScale = 0;
    plot.xAxis.ApplySettings(x);
  }
  void TearDown() override { SetAxesSheetRunner(nullptr); }
  int Run(unsigned id) { return plot.OnCommand(id, platform::CommandCode::Execute, nullptr, nullptr); }

  PlotDocument plot{"Plot"};
};

TEST_F(AxesCommandTest, OkAppliesTheEditedAxesAndKeepsTheOldOnesAsLast) {
  std::vector<std::string> titles;
  SetAxesSheetRunner([&](const Pages& pages) {
    for (const auto& page : pages) titles.push_back(page.first);
    EXPECT_EQ(pages[0].second->high, 100);
    pages[0].second->high = 50;
    return true;
  });
  EXPECT_EQ(Run(PlotCommand::kScaleAxes), 1);
  EXPECT_EQ(titles, (std::vector<std::string>{"X Axis", "Y Axis"}));
  AxisSettings now;
  plot.xAxis.GetSettings(now);
  EXPECT_EQ(now.high, 50);
  EXPECT_EQ(plot.lastXSaved, 1);
  EXPECT_EQ(plot.lastYSaved, 1);
  EXPECT_EQ(plot.lastY2Saved, 0);
  EXPECT_EQ(plot.lastX.high, 100);
}

TEST_F(AxesCommandTest, SecondAxisGetsItsPageAndCancelChangesNothing) {
  plot.y2Shown = 1;
  std::size_t count = 0;
  SetAxesSheetRunner([&](const Pages& pages) {
    count = pages.size();
    EXPECT_EQ(pages.back().first, "Y2 Axis");
    pages[0].second->high = 50;
    return false;
  });
  EXPECT_EQ(Run(PlotCommand::kScaleAxes), 1);
  EXPECT_EQ(count, 3u);
  AxisSettings now;
  plot.xAxis.GetSettings(now);
  EXPECT_EQ(now.high, 100);
  EXPECT_EQ(plot.lastXSaved, 0);
}

TEST_F(AxesCommandTest, MaskEditIsEnabledOnlyWithAMask) {
  platform::CommandState state(PlotCommand::kMaskEdit);
  EXPECT_EQ(plot.OnCommand(PlotCommand::kMaskEdit, platform::CommandCode::UpdateState, &state, nullptr), 1);
  EXPECT_FALSE(state.IsEnabled());
  plot.hasMask = 1;
  plot.OnCommand(PlotCommand::kMaskEdit, platform::CommandCode::UpdateState, &state, nullptr);
  EXPECT_TRUE(state.IsEnabled());
  // Without a mask trace there is nothing to edit.
  EXPECT_EQ(Run(PlotCommand::kMaskEdit), 1);
  EXPECT_EQ(plot.maskShown, 0);
}

}  // namespace
