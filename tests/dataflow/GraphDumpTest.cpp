// Tests of the diagnostic graph dump in the dot language.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "DataFlowNodes.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YASymbol.h"
#include "dataflow/YATraceUser.h"

namespace {

// A data source that is also a symbol, as components and results are.
class SymbolSource : public YADataSource, public YASymbol {
 public:
  // One flag decides both the symbol type and IsResult, so the same class can stand for a
  // component, whose edges are dumped, and for a result, whose edges are left out.
  SymbolSource(YAWorkbookDocObject* owner, const char* name, bool result)
      : YADataSource(owner), YASymbol(name), result(result) {}
  int GetSymbolType() const override { return result ? kResult : kResultsSource; }
  int IsResult() const override { return result; }
  bool result;
};

class Trace : public YATraceUser {
 public:
  void Calculate(YARecalcManager*, int) override {}
  // The dump writes this label after "Trc", where a plain user gets its address after "Usr".
  std::string GetTraceLabel() const override { return "Loop Gain"; }
};

// Gives the address in hex without a prefix, as the dump prints it. Callers first cast to the base
// class the dump works with, since a base part can lie at another address than the whole object.
std::string Address(const void* p) {
  std::ostringstream out;
  out << std::hex << reinterpret_cast<std::uintptr_t>(p);
  return out.str();
}

std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps the line ends as they were written, so the comparison sees the exact bytes.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(GraphDump, WritesOneEdgePerLinkWithoutResults) {
  CYAWorkbookDoc doc("Design1");
  Trace trace;
  LoggingUser plain("P", nullptr);
  SymbolSource chip(&doc, "Chip", false);
  SymbolSource gain(&doc, "LoopGain", true);
  LoggingSource anonymous(&doc, "anon", nullptr);
  chip.AddUser(&anonymous, -1, 1);
  chip.AddUser(&gain, -1, 1);   // an edge into a result: omitted
  gain.AddUser(&trace, -1, 1);  // an edge out of a result: omitted
  anonymous.AddUser(&plain, -1, 1);
  anonymous.AddUser(&trace, -1, 1);

  const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "dataflow_graph_dump.dot";
  {
    // The old text makes the exact comparison fail if the dump appends instead of replacing. The
    // inner block closes this stream before the dump opens the same path.
    std::ofstream old(path);
    old << "old contents that must go\n";
  }
  ASSERT_EQ(doc.OnDumpGraph(path.string()), 1);
  const std::string a = Address(static_cast<YADataSource*>(&anonymous));
  // Five links give three edges, since the two that touch "LoopGain" are dropped. The anonymous
  // source has no symbol name and appears by address. Its trace edge comes before its plain one
  // although the plain user was linked first: a source's newest link is written first.
  EXPECT_EQ(ReadFile(path),
            "digraph G {\n"
            "\"Sym Chip\" -> \"Src " +
                a +
                "\"\n"
                "\"Src " +
                a +
                "\" -> \"Trc Loop Gain\"\n"
                "\"Src " +
                a + "\" -> \"Usr " + Address(static_cast<YADataUser*>(&plain)) +
                "\"\n"
                "}\n");
  std::filesystem::remove(path);
}

TEST(GraphDump, APathThatCannotBeOpenedWritesAndReportsNothing) {
  CYAWorkbookDoc doc("Design1");
  // The parent folder does not exist, so the file cannot be opened; the dump must answer 0 and
  // must not create the folder or the file.
  const std::filesystem::path missing =
      std::filesystem::path(testing::TempDir()) / "no_such_folder" / "diag.txt";
  EXPECT_EQ(doc.OnDumpGraph(missing.string()), 0);
  EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
