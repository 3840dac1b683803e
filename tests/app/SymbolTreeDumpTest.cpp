// The results tree dump against text written by hand.
#include <gtest/gtest.h>

#include <sstream>

#include "app/SymbolTreeDump.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YARealResult.h"
#include "dataflow/YAResultsSource.h"

namespace {

// Builds small symbol trees by hand and compares the text and the return value of DumpSymbolTree
// with them. Source stubs out the calculating side of YAResultsSource and makes AddPlaceholder
// public, so a tree can be filled without running a recalculation.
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

TEST(SymbolTreeDumpTest, WritesSymbolsResultsAndChildrenIndentedByLevel) {
  CYAWorkbookDoc doc{"Workbook"};
  auto* system = new Source("System", &doc);
  doc.AddChild(system);
  auto* freq = new Source("FreqDomain", &doc);
  system->AddChild(freq);
  freq->AddPlaceholder("LoopGain", 1);
  // Phase shows up twice in the dump: as a line under the results of FreqDomain and as a symbol
  // one level deeper.
  freq->AddChild(new YARealResult("Phase", freq, 1, 0, 0));
  system->AddChild(new Source("VCO", &doc));

  std::ostringstream out;
  // The return value counts the symbols written: Workbook, System, VCO, FreqDomain, Phase and
  // LoopGain make 6.
  EXPECT_EQ(6, DumpSymbolTree(doc, 0, out));
  // Children are linked in at the head, so the newest comes first.
  EXPECT_EQ(
      "Symbol: Workbook\n"
      "  has no results\n"
      "  has 1 symbols\n"
      "  Symbol: System\n"
      "    has 0 results\n"
      "    has 2 symbols\n"
      "    Symbol: VCO\n"
      "      has 0 results\n"
      "    Symbol: FreqDomain\n"
      "      has 2 results\n"
      "      - Phase\n"
      "      - LoopGain  -- is placeholder\n"
      "      has 2 symbols\n"
      "      Symbol: Phase\n"
      "        has no results\n"
      "      Symbol: LoopGain\n"
      "        has no results\n",
      out.str());
}

TEST(SymbolTreeDumpTest, IndentStopsGrowingAtThirtyLevels) {
  CYAWorkbookDoc doc{"Deep"};
  std::ostringstream out;
  DumpSymbolTree(doc, 45, out);
  // Level 45 is cut to 30, and at two spaces a level that gives 60; the result line adds its own
  // two.
  EXPECT_EQ(std::string(60, ' ') + "Symbol: Deep\n" + std::string(60, ' ') + "  has no results\n", out.str());
}

}  // namespace
