// Tests of template model libraries: indexing by name, the block keyword, model texts and loading models.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "library/ELTemplateLibrary.h"
#include "library/LibraryObject.h"
#include "tests/library/TemplateTestSupport.h"
#include "tests/library/TestLibraryHost.h"

namespace {

// Records what indexing reports and looks for bare names in the data folder.
class RecordingLibrary : public ELTemplateLibrary {
 public:
  // An empty template name is enough for the indexing tests, which never create or load an object.
  RecordingLibrary(const char* templateName, std::string folder)
      : ELTemplateLibrary(templateName), folder_(std::move(folder)) {}
  // Keeps path and text joined as "path: text", the form in which the tests build their expected
  // reports.
  void ReportError(const char* path, const char* text) override {
    reports.push_back(std::string(path) + ": " + text);
  }
  // The folder has to end in a separator: the expected paths below are made by appending the file
  // name directly to it.
  std::string GetFolder() override { return folder_; }
  std::vector<std::string> reports;

 private:
  std::string folder_;
};

struct IndexRow {
  const char* what;
  // Given without the dot. It sets both block lines: "design" means a block opens with .design and
  // closes with .enddesign, in upper or lower case, as the .Design and .endDesign row shows.
  const char* keyword;
  const char* text;
  int result;
  std::vector<std::string> names;
  // Without the path, which the test puts in front. It is not looked at when result is 1, where no
  // report at all may arrive.
  const char* error;  // the text passed to ReportError
};

class TemplateLibraryIndex : public testing::TestWithParam<IndexRow> {};

TEST_P(TemplateLibraryIndex, IndexesOrFailsQuietly) {
  const IndexRow& row = GetParam();
  TestLibraryHost host;
  RecordingLibrary library("", host.Folder("Program/rsr"));
  // Set before Open, because Open does the indexing and needs to know which block lines to expect.
  library.SetBlockKeyword(row.keyword);
  const std::string path = host.Write("Program/rsr/t.lib", row.text);
  EXPECT_EQ(library.Open(path.c_str()), row.result);
  EXPECT_EQ(library.ModelNames(), row.names);
  EXPECT_EQ(library.ModelCount(), static_cast<int>(row.names.size()));
  if (row.result) {
    EXPECT_TRUE(library.reports.empty());
  } else {
    // Whole vectors are compared, so a bad file must be reported exactly once: indexing stops at
    // its first error.
    EXPECT_EQ(library.reports, std::vector<std::string>{path + ": " + row.error});
  }
  // Syntax errors are never shown to the user.
  EXPECT_TRUE(host.messages.empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, TemplateLibraryIndex, testing::Values(
  IndexRow{"comments only",     "model",  "// defaults\nfree text\n\n",                            1, {}, ""},
  IndexRow{"capital end word",  "model",  ".model IntegerN\nFref = 10M\n.ENDMODEL\n.model \"Frac N\"\n.endmodel\n", 1, {"IntegerN", "Frac N"}, ""},
  IndexRow{"block after last",  "model",  ".model A\n.endmodel\n<Info>\n</Info>\n",                0, {}, "Line 5: .model expected"},
  IndexRow{"design blocks",     "design", ".design \"__KDV7308\"\nN = 4\n.enddesign\n.Design D2\n.endDesign\n", 1, {"__KDV7308", "D2"}, ""},
  IndexRow{"model under design","design", ".model A\n.endmodel\n",                                 0, {}, "Line 1: .design expected"},
  IndexRow{"endmodel in design","design", ".design A\n.endmodel\n",                                0, {}, "Line 2: .enddesign expected"},
  IndexRow{"missing name",      "model",  ".model\n.endmodel\n",                                   0, {}, "Line 2: missing model name"}
));
// clang-format on

class TemplateLibrary : public testing::Test {
 protected:
  // Declared ahead of library, whose initializer already asks the host for the folder.
  TestLibraryHost host;
  RecordingLibrary library{"", host.Folder("Program/rsr")};
};

TEST_F(TemplateLibrary, SixtyFiveModelsGrowTheIndexOnceAndKeepTheFirstOffsets) {
  std::string text;
  std::vector<std::string> blocks;
  // 65 is one more than 64, so the last model needs the index to grow to 128 entries. The loop
  // further down reads models on both sides of that step, since growing must carry the earlier
  // offsets over.
  for (int i = 0; i < 65; ++i) {
    // The value line ends in CR LF and the others in LF, so an offset counted on converted line
    // ends would be wrong. Block M0 has 10 + 7 + 10 = 27 bytes.
    blocks.push_back(".model M" + std::to_string(i) + "\nx = " + std::to_string(i) + "\r\n.endmodel\n");
    text += blocks.back();
  }
  const std::string path = host.Write("Program/rsr/many.lib", text);
  ASSERT_EQ(library.Open(path.c_str()), 1);
  EXPECT_EQ(library.ModelCount(), 65);
  EXPECT_EQ(library.GetIndexCapacity(), 128);
  for (int i : {0, 1, 63, 64}) {
    const std::string& block = blocks[static_cast<std::size_t>(i)];
    // The size includes a terminating zero: 28 for the 27 bytes of M0.
    ASSERT_EQ(library.ModelTextSize(i), static_cast<int>(block.size()) + 1) << i;
    // Filled with 'z' so that a missing terminating zero would show as extra text in the
    // comparison below.
    std::vector<char> buffer(block.size() + 1, 'z');
    ASSERT_EQ(library.ReadModelText(i, buffer.data(), static_cast<int>(buffer.size())), 1);
    EXPECT_EQ(std::string(buffer.data()), block) << i;  // carriage returns stay
  }
  // Room for the text but not for its terminating zero, 27 bytes instead of 28, so the read must
  // be refused.
  std::vector<char> small(blocks[0].size());
  EXPECT_EQ(library.ReadModelText(0, small.data(), static_cast<int>(small.size())), 0);
  // The last index is 64. An index outside the range gives 0, which cannot be mistaken for a real
  // size because a size counts at least the terminating zero.
  EXPECT_EQ(library.ModelTextSize(65), 0);
  EXPECT_EQ(library.ModelTextSize(-1), 0);
  EXPECT_EQ(library.FindModel("M64"), 64);
  // Model names are matched with case, unlike the block lines.
  EXPECT_EQ(library.FindModel("m64"), -1);
}

TEST_F(TemplateLibrary, TheSameNameIsIndexedOnceAndAnotherAgain) {
  const std::string path = host.Write("Program/rsr/a.lib", ".model A\n.endmodel\n");
  ASSERT_EQ(library.Open(path.c_str()), 1);
  // The file gains model B, but opening the same name again must not read it, so the list stays at
  // A. Only after b.lib has been opened in between does a.lib get read afresh and show both
  // models.
  host.Write("Program/rsr/a.lib", ".model A\n.endmodel\n.model B\n.endmodel\n");
  ASSERT_EQ(library.Open(path.c_str()), 1);
  EXPECT_EQ(library.ModelNames(), std::vector<std::string>{"A"});
  const std::string other = host.Write("Program/rsr/b.lib", ".model C\n.endmodel\n");
  ASSERT_EQ(library.Open(other.c_str()), 1);
  EXPECT_EQ(library.ModelNames(), std::vector<std::string>{"C"});
  ASSERT_EQ(library.Open(path.c_str()), 1);
  EXPECT_EQ(library.ModelNames(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(TemplateLibrary, ABareNameIsLookedForInTheFolderWithLib) {
  host.Write("Program/rsr/wizdefaults.lib", ".model IntegerN\n.endmodel\n");
  ASSERT_EQ(library.Open("wizdefaults"), 1);
  // The bare name gets the library's folder in front and ".lib" behind; GetPath returns this full
  // path, not the name given.
  EXPECT_EQ(library.GetPath(), host.Folder("Program/rsr") + "wizdefaults.lib");
  // Any '.' makes the name a path as given, even one in a folder name.
  std::filesystem::create_directories(host.Folder("Program/rsr") + "v1.2");
  // The last part has no extension, yet the dot in "v1.2" is enough: neither the folder nor ".lib"
  // may be added.
  const std::string dotted = host.Folder("Program/rsr") + "v1.2/defaults";
  host.Write("Program/rsr/v1.2/defaults", ".model X\n.endmodel\n");
  ASSERT_EQ(library.Open(dotted.c_str()), 1);
  EXPECT_EQ(library.GetPath(), dotted);
}

TEST_F(TemplateLibrary, AMissingFileIsShownAndLeavesNoModels) {
  host.Write("Program/rsr/a.lib", ".model A\n.endmodel\n");
  // A model is loaded first, so that the zero count below proves the failed open cleared the list.
  ASSERT_EQ(library.Open("a"), 1);
  EXPECT_EQ(library.Open("absent"), 0);
  EXPECT_EQ(host.messages,
            std::vector<std::string>{"Unable to open file " + host.Folder("Program/rsr") + "absent.lib"});
  EXPECT_EQ(library.ModelCount(), 0);
  EXPECT_EQ(library.Open(""), 0);
  // After a failure the same name is tried again.
  host.Write("Program/rsr/absent.lib", ".model Z\n.endmodel\n");
  // Had the failed open recorded the name as the current one, this call would not look at the new
  // file.
  EXPECT_EQ(library.Open("absent"), 1);
}

// The shipped converter template, compiled from the source the build compiles.
TEST(TemplateLibraryModels, DesignsLoadIntoObjectsOfTheTemplate) {
  TestLibraryHost host;
  std::ifstream in(std::string(OSTREL_SOURCE_DIR) + "/data/templates/converter.tpl");
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ELObjTemplateManager templates;
  CompileTemplateSource(source, "converter.tpl", templates);
  // Has to come before the prototype is asked for, which finds its template by the name
  // "KDV764xConfig" among the installed ones.
  SetObjectTemplates(&templates);

  ELTemplateLibrary library("KDV764xConfig");
  // An ASSERT, since the next line dereferences the prototype.
  ASSERT_NE(library.GetPrototype(), nullptr);
  EXPECT_NE(library.GetPrototype()->GetTemplate(), nullptr);
  library.SetBlockKeyword("design");
  const std::string path =
      host.Write("Program/rsr/KDV7308config.lib",
                 ".design \"__KDV7308\"\r\ndesc = \"Default design\"\r\nFref = 10M\r\nN = 100\r\n"
                 ".enddesign\r\n.design Broken\nN = \"text\"\n.enddesign\n");
  ASSERT_EQ(library.Open(path.c_str()), 1);
  auto object = library.CreateObject();
  ASSERT_EQ(library.LoadModel(object.get(), "__KDV7308"), 1);
  double fref = 0, n = 0;
  std::string desc;
  EXPECT_EQ(object->GetDouble("Fref", fref), 1);
  // The M suffix scales by a million: 10M is read as 1e7.
  EXPECT_EQ(fref, 1e7);
  EXPECT_EQ(object->GetDouble("N", n), 1);
  EXPECT_EQ(n, 100);
  EXPECT_EQ(object->GetString("desc", desc), 1);
  EXPECT_EQ(desc, "Default design");
  // A model with errors still loads; the value it could not take keeps what it had.
  EXPECT_EQ(library.LoadModel(object.get(), "Broken"), 1);
  EXPECT_EQ(object->GetDouble("N", n), 1);
  EXPECT_EQ(n, 100);
  EXPECT_EQ(library.LoadModel(object.get(), "absent"), 0);
  // The installed set is a local of this test, so the pointer to it is withdrawn before it is
  // destroyed.
  SetObjectTemplates(nullptr);
}

}  // namespace
