// The plot menu's axes and mask commands: what the sheet is given, what OK applies and keeps as last.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/RecordingSinks.h"
#include "presentation/AxisSettings.h"
#include "presentation/PlotDocument.h"
#include "presentation/PlotPeripheryCommands.h"
#include "tests/presentation/PlotWorld.h"

namespace {

using Pages = std::vector<std::pair<std::string, AxisSettings*>>;

// Runs the plot's commands with a function standing in for the axes sheet. The X axis starts at
// fixed limits of 0 to 100, so a test can tell an applied edit, 50, from an untouched axis.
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
  // The runner is global and the tests' lambdas capture locals by reference, so one left installed
  // could be called after those locals are gone.
  void TearDown() override { SetAxesSheetRunner(nullptr); }
  int Run(unsigned id) { return plot.OnCommand(id, platform::CommandCode::Execute, nullptr, nullptr); }

  PlotDocument plot{"Plot"};
};

TEST_F(AxesCommandTest, OkAppliesTheEditedAxesAndKeepsTheOldOnesAsLast) {
  std::vector<std::string> titles;
  // The sheet edits each axis's settings through the page's pointer, and the returned true means
  // OK. The first page is the X axis and arrives holding its current limit of 100.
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
  // Y is kept as well although its page was not edited: OK saves each axis that had a page. The
  // second Y axis had none, so its flag stays 0.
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
    // Edited and then cancelled, to show that the pointer leads to a working copy and not to the
    // axis itself.
    pages[0].second->high = 50;
    return false;
  });
  // Cancelling still counts as handling the command, so the answer is 1 as with OK.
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
  // Sets the flag without supplying a trace. The menu entry follows the flag, while running the
  // command needs the trace itself and so shows nothing.
  plot.hasMask = 1;
  plot.OnCommand(PlotCommand::kMaskEdit, platform::CommandCode::UpdateState, &state, nullptr);
  EXPECT_TRUE(state.IsEnabled());
  // Without a mask trace there is nothing to edit.
  EXPECT_EQ(Run(PlotCommand::kMaskEdit), 1);
  EXPECT_EQ(plot.maskShown, 0);
}

}  // namespace

namespace {

// A plot over one computed curve, and a scratch folder for its files.
struct TraceFileWorld : PlotWorld {
  TraceFileWorld() {
    total = system->Add("Total");
    FillCurve(total, new YALinearRange(1, 3, 3), {-10, -20, -30});
    total->xTitle = "Offset";
    plot = std::make_unique<PlotDocument>("Plot");
    plot->BindResult(doc.FindByPath("System.Total", 0));
    // The process number in the name keeps test programs running at the same time out of each
    // other's files.
    folder = std::filesystem::temp_directory_path() / ("ostrel-traces-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  // The runners go first because their lambdas refer to the test's world. The folder is then
  // removed with whatever the test wrote in it.
  ~TraceFileWorld() {
    SetLoadTraceRunner(nullptr);
    SetSaveTraceRunner(nullptr);
    std::filesystem::remove_all(folder);
  }
  std::string Path(const char* name) const { return (folder / name).string(); }
  int Run(unsigned id) { return plot->OnCommand(id, platform::CommandCode::Execute, nullptr, nullptr); }

  YARealResult* total = nullptr;
  std::unique_ptr<PlotDocument> plot;
  std::filesystem::path folder;
  platform::RecordingMessageSink messages;
  // Declared after messages, so it is destroyed first and does not outlive the sink it refers to.
  platform::ScopedMessageSink scoped{messages};
};

// Binary mode keeps line ends as they were written, so the export is compared byte for byte. A
// file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(TraceCommands, LoadedTraceBecomesTheShownFileTraceAndTheChoicesAreKept) {
  TraceFileWorld w;
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // command reads it.
  std::ofstream(w.Path("t.txt")) << "Freq, Noise\n10, -90\n100, -100\n";
  platform::CommandState state(PlotCommand::kLoadTrace);
  w.plot->OnCommand(PlotCommand::kLoadTrace, platform::CommandCode::UpdateState, &state, nullptr);
  EXPECT_TRUE(state.IsEnabled());
  SetLoadTraceRunner([&](TraceLoadChoices& c) {
    EXPECT_EQ(c.firstLine, 1);  // "Titles - ignore" by default
    c.fileName = w.Path("t.txt");
    return true;
  });
  EXPECT_EQ(w.Run(PlotCommand::kLoadTrace), 1);
  ASSERT_TRUE(w.plot->fileTrace);
  EXPECT_EQ(w.plot->fileTraceLoaded, 1);
  EXPECT_EQ(w.plot->fileTraceShown, 1);
  // Two values from three lines: the title line was skipped and the second column became the
  // values.
  EXPECT_EQ(w.plot->fileTrace->values.n, 2);
  EXPECT_EQ(w.plot->fileTrace->values[1], -100);
  EXPECT_EQ(w.plot->loadFileName, w.Path("t.txt"));
  EXPECT_TRUE(w.messages.Shown().empty());
}

TEST(TraceCommands, RefusedImportShowsWhyAndKeepsTheOldTrace) {
  TraceFileWorld w;
  std::ofstream(w.Path("bad.txt")) << "10, -90\n20, x\n";
  SetLoadTraceRunner([&](TraceLoadChoices& c) {
    c.fileName = w.Path("bad.txt");
    // With no title line to skip, the first row is data and reads well; the x in the second row
    // then fails. The good row is not kept either, so a refused file leaves no partial trace.
    c.firstLine = 0;
    return true;
  });
  w.Run(PlotCommand::kLoadTrace);
  EXPECT_FALSE(w.plot->fileTrace);
  EXPECT_EQ(w.plot->fileTraceLoaded, 0);
  EXPECT_EQ(w.messages.Texts(),
            std::vector<std::string>{"Unreadable number on line 2 in file, loading aborted"});
}

TEST(TraceCommands, ExportOverwritesTheFileAndReportsAFileItCannotWrite) {
  TraceFileWorld w;
  const std::string path = w.Path("out.csv");
  // Earlier contents that must be gone afterwards; appending would leave "old" in front of the
  // heading.
  std::ofstream(path) << "old";
  SetSaveTraceRunner([&](TraceSaveChoices& c) {
    c.fileName = path;
    return true;
  });
  w.Run(PlotCommand::kSaveCsv);
  // The heading pairs the curve's X title with the result's name, and each row pairs an X of the
  // linear range 1, 2, 3 with its value.
  EXPECT_EQ(ReadAll(path), "Offset , Total\n1 , -10\n2 , -20\n3 , -30\n");
  EXPECT_EQ(w.plot->csvFileName, path);

  // Nothing creates the "missing" folder, so opening a file inside it fails.
  const std::string unreachable = w.Path("missing/out.csv");
  SetSaveTraceRunner([&](TraceSaveChoices& c) {
    c.fileName = unreachable;
    return true;
  });
  w.Run(PlotCommand::kSaveCsv);
  // One message in all also proves that the first, successful export showed none.
  ASSERT_EQ(w.messages.Shown().size(), 1u);
  // Searching from position 0 makes this a test of the beginning; the reason after the colon is
  // left uncompared.
  EXPECT_EQ(w.messages.Texts()[0].rfind("Could not save " + unreachable + ": ", 0), 0u);
}

}  // namespace
