// The results browser: the list a fixture workbook gives, names written by hand, and its render.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include "controls/YAResultsBrowser.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YARealResult.h"
#include "dataflow/YAResultsSource.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

class Source : public YAResultsSource {
 public:
  Source(const char* name, YAWorkbookDocObject* owner) : YAResultsSource(name, owner) {}
  using YAResultsSource::AddPlaceholder;
  int CheckUpdate(int) override { return 0; }
  int Notify(int, int, int) override { return 0; }
  void UpdateOutputMask() override {}
  int CalculateResult(YAResult*, int) override { return 0; }
  void Calculate(YARecalcManager*, int) override {}
};

// Two sources with results (one nested below a source without any), and a source that has none.
class ResultsWorkbook : public ::testing::Test {
 protected:
  ResultsWorkbook() {
    auto* system = new Source("System", &doc);
    doc.AddChild(system);
    auto* freq = new Source("FreqDomain", &doc);
    system->AddChild(freq);
    freq->AddPlaceholder("LoopGain", 1);
    freq->AddChild(new YARealResult("Phase", freq, 1, 0, 0));
    system->AddChild(new Source("Empty", &doc));
    auto* time = new Source("TimeDomain", &doc);
    doc.AddChild(time);
    time->AddChild(new YARealResult("LockTime", time, 1, 0, 0));
  }
  CYAWorkbookDoc doc{"Workbook"};
};

TEST_F(ResultsWorkbook, ListsEverySourceWithResultsByPathBelowTheWorkbook) {
  const std::vector<ResultsBrowserEntry> list = ListWorkbookResults(doc);
  // Children are linked in at the head, so the newest comes first; results are not sources of their own.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].source, "TimeDomain");
  EXPECT_EQ(list[0].results, std::vector<std::string>{"LockTime"});
  EXPECT_EQ(list[1].source, "System.FreqDomain");
  EXPECT_EQ(list[1].results, (std::vector<std::string>{"Phase", "LoopGain"}));
}

TEST(ResultsBrowserList, AnEmptyWorkbookListsNothing) {
  CYAWorkbookDoc doc{"Workbook"};
  EXPECT_TRUE(ListWorkbookResults(doc).empty());
  YAResultsBrowser browser(doc);
  EXPECT_EQ(browser.Tree()->topLevelItemCount(), 0);
}

TEST_F(ResultsWorkbook, TheBrowserShowsSourcesWithTheirResultsAndRenders) {
  YAResultsBrowser browser(doc);
  QTreeWidget* tree = browser.Tree();
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "TimeDomain");
  ASSERT_EQ(tree->topLevelItem(1)->childCount(), 2);
  EXPECT_EQ(tree->topLevelItem(1)->text(0), "System.FreqDomain");
  EXPECT_EQ(tree->topLevelItem(1)->child(1)->text(0), "LoopGain");
  EXPECT_TRUE(tree->topLevelItem(1)->isExpanded());
  EXPECT_TRUE(guitest::SaveRenders(&browser, "YAResultsBrowser"));
}

}  // namespace
