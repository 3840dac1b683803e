// The library file as the editor reads it into header and model blocks and writes it back.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "library/LibraryFileErrorDlg.h"
#include "library/LibraryHost.h"
#include "libraryeditor/LibraryWBDoc.h"
#include "tests/libraryeditor/EditorTestSupport.h"

namespace {

using RecordingHost = editortest::RecordingLibraryHost;

// A document whose models may always be left and stored, as the VCO document's valid models are.
class TestDoc : public LibraryWBDoc {
 public:
  explicit TestDoc(LibraryDocPrompts* p) : LibraryWBDoc(p) {}
  // Both this and StoreCurrentModel return valid, so a test can set it to 0 to make the document
  // fail to leave or store a model.
  int ValidateCurrentModel() override { return valid; }
  int StoreCurrentModel() override {
    ++stores;
    return valid;
  }
  void LoadCurrentModel() override { loaded.push_back(CurrentModel()->name); }
  // An empty infoName acts like a cancelled dialog and leaves the model alone; otherwise the model
  // takes that name.
  int EditModelInfo(LibraryModel* model) override {
    if (infoName.empty()) return 0;
    model->name = infoName;
    return 1;
  }
  int valid = 1;
  int stores = 0;
  std::string infoName;
  std::vector<std::string> loaded;
};

class LibraryFileFormTest : public ::testing::Test {
 protected:
  // Errors in the text of a library file arrive in host_.errors, while the document's own messages
  // and questions go to prompts_. The destructor clears the global pointer because host_ ends with
  // the fixture.
  LibraryFileFormTest() { SetLibraryHost(&host_); }
  ~LibraryFileFormTest() override { SetLibraryHost(nullptr); }
  // The names are in the order of the models in the document, which several tests rely on.
  std::vector<std::string> Names(const LibraryWBDoc& doc) const {
    std::vector<std::string> names;
    for (int i = 0; i < doc.ModelCount(); ++i) names.push_back(doc.ModelAt(i)->name);
    return names;
  }
  RecordingHost host_;
  editortest::TempFolder dirs_;
  editortest::ScriptedPrompts prompts_;
};

struct ReadErrorCase {
  const char* bytes;
  const char* error;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the one inherited from the fixture.
class ReadErrorTest : public LibraryFileFormTest, public ::testing::WithParamInterface<ReadErrorCase> {};

TEST_P(ReadErrorTest, RefusedWithItsLineAndNothingRead) {
  const std::string path = dirs_.Write("VCO/bad.lib", GetParam().bytes);
  LibraryWBDoc doc(&prompts_);
  EXPECT_EQ(doc.ReadLibraryFile(path), 0);
  ASSERT_EQ(host_.errors.size(), 1u);
  EXPECT_EQ(host_.errors[0], GetParam().error);
  EXPECT_EQ(doc.ModelCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ReadErrorTest,
    ::testing::Values(
        ReadErrorCase{"// lib\n.model A\nKv = 1\n.endmodel", "Line 4: <cr> expected following .endmodel"},
        ReadErrorCase{".model A\n.endmodel\n\n.param x\n", "Line 4: .model expected"},
        ReadErrorCase{".model A\nKv = 1\n.param x\n.endmodel\n", "Line 3: .endmodel expected"},
        ReadErrorCase{"\n.model A extra\n.endmodel\n", "Line 2: <cr> expected following .model modelname"},
        ReadErrorCase{".model\n.endmodel\n", "Line 1: missing model name"},
        ReadErrorCase{".model A\n.endmodel x\n", "Line 2: <cr> expected following .endmodel"},
        ReadErrorCase{".model A\nKv = 1\n", "Line 3: .endmodel expected"}));

TEST_F(LibraryFileFormTest, BlocksHeaderAndDuplicateNames) {
  const std::string path =
      dirs_.Write("VCO/dup.lib",
                  "// header\r\n\r\n.model A // first\r\nKv = 1\r\n.endmodel\r\n"
                  ".model A\n.endmodel\n\n\n.MODEL \"A\"\n.ENDMODEL\n.model B\n.endmodel\n");
  LibraryWBDoc doc(&prompts_);
  ASSERT_EQ(doc.ReadLibraryFile(path), 1);
  // The keywords are matched in either case and the quotes are not part of a name, so three models
  // are called A. The first keeps the name and the later ones get the next free number.
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"A", "A (1)", "A (2)", "B"}));
  EXPECT_EQ(doc.HeaderText(), "// header\r\n\r\n");
  EXPECT_EQ(doc.ModelAt(0)->text, ".model A // first\r\nKv = 1\r\n.endmodel\r\n");
  // The duplicate was renamed to A (2), but its text still says A: a new name does not touch the
  // stored text. The blank lines before it are not part of the text either.
  EXPECT_EQ(doc.ModelAt(2)->text, ".MODEL \"A\"\n.ENDMODEL\n");
  EXPECT_TRUE(host_.errors.empty());
}

// The header is every byte before the first model, and with no model the whole text: a last line without
// a line break is part of it.
TEST_F(LibraryFileFormTest, AHeaderWithoutALastLineBreakIsReadWhole) {
  // clang-format off
  const std::pair<const char*, const char*> cases[] = {
      {"// only a comment", "// only a comment"},
      {"// c1\n// c2", "// c1\n// c2"},
      {"// c1\r\n\r\n// c2", "// c1\r\n\r\n// c2"},
      {"// c1\n.model A\n.endmodel\n", "// c1\n"},
  };
  // clang-format on
  for (const auto& [bytes, header] : cases) {
    LibraryWBDoc doc(&prompts_);
    ASSERT_EQ(doc.ReadLibraryFile(dirs_.Write("VCO/header.lib", bytes)), 1) << bytes;
    EXPECT_EQ(doc.HeaderText(), header) << bytes;
  }
}

TEST_F(LibraryFileFormTest, EveryDuplicateGetsAFreeName) {
  // The name A (1) is taken from the start, so the numbering has to skip it. Of the 21 models
  // called A the first keeps its name and the other twenty get A (2) to A (21).
  std::string bytes = ".model \"A (1)\"\n.endmodel\n";
  for (int i = 0; i < 21; ++i) bytes += ".model A\n.endmodel\n";
  LibraryWBDoc doc(&prompts_);
  ASSERT_EQ(doc.ReadLibraryFile(dirs_.Write("VCO/many.lib", bytes)), 1);
  const std::vector<std::string> names = Names(doc);
  EXPECT_EQ(names[1], "A");
  EXPECT_EQ(names[2], "A (2)");
  EXPECT_EQ(names.back(), "A (21)");
  // A set drops repeated names, so equal sizes prove that the names are all different.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

TEST_F(LibraryFileFormTest, MissingFileIsReportedAndTheShownLibraryStays) {
  const std::string good = dirs_.Write("VCO/good.lib", ".model A\n.endmodel\n");
  // The line break after .endmodel is missing, so this file can be opened but not read.
  const std::string bad = dirs_.Write("VCO/bad.lib", ".model B\n.endmodel");
  LibraryWBDoc doc(&prompts_);
  ASSERT_EQ(doc.OnOpenDocument(good), 1);
  EXPECT_EQ(doc.OnOpenDocument(dirs_.Path("VCO/none.lib")), 0);
  EXPECT_EQ(prompts_.messages, std::vector<std::string>{"Unable to open file " + dirs_.Path("VCO/none.lib")});
  EXPECT_EQ(doc.OnOpenDocument(bad), 0);
  // Both failed openings leave the model and the path of the first library in place, so a failed
  // read must not clear the document first.
  EXPECT_EQ(Names(doc), std::vector<std::string>{"A"});
  EXPECT_EQ(doc.PathName(), good);
}

TEST_F(LibraryFileFormTest, WritingNormalisesLineEndsAndBlankLines) {
  const std::string path = dirs_.Write("VCO/n.lib", "// only\n\n\n\n\n// comments\n");
  LibraryWBDoc doc(&prompts_);
  ASSERT_EQ(doc.ReadLibraryFile(path), 1);
  EXPECT_EQ(doc.ModelCount(), 0);
  ASSERT_EQ(doc.WriteLibraryFile(path), 1);
  // Five line feeds become two (n/4 rounded up), and one is appended.
  EXPECT_EQ(editortest::TempFolder::Read(path), "// only\r\n\r\n// comments\r\n\r\n");

  const std::string models = dirs_.Write("VCO/m.lib",
                                         "// h\r\n.model A\r\n\r\nKv = 1\r\n.endmodel\r\n\r\n\r\n\r\n"
                                         "// between\r\n.model B\n.endmodel\n");
  // The same document reads another file here, and what it held before must be gone from the
  // output.
  ASSERT_EQ(doc.ReadLibraryFile(models), 1);
  ASSERT_EQ(doc.WriteLibraryFile(models), 1);
  // The two line feeds after .model A become one, so the blank line inside the model disappears.
  // The four after its .endmodel come out as two, which leaves one blank line before the comment.
  // Bare line feeds are written as carriage return and line feed.
  EXPECT_EQ(editortest::TempFolder::Read(models),
            "// h\r\n\r\n.model A\r\nKv = 1\r\n.endmodel\r\n\r\n// between\r\n.model B\r\n.endmodel\r\n\r\n");
}

TEST_F(LibraryFileFormTest, LoadSaveLoadKeepsModelsAndTheTextBetweenThem) {
  const std::string path = dirs_.Write("VCO/r.lib",
                                       "// lib\n.model A\nKv = 1\n.endmodel\n<notes>\nsome text\n</notes>\n"
                                       "// about B\n\n.model \"B c\"\nKv = 2\n.endmodel\n// end\n");
  LibraryWBDoc first(&prompts_);
  ASSERT_EQ(first.ReadLibraryFile(path), 1);
  ASSERT_EQ(first.WriteLibraryFile(path), 1);
  // A new document has only the file to go by, so whatever it finds must have been written by the
  // first one.
  LibraryWBDoc second(&prompts_);
  ASSERT_EQ(second.ReadLibraryFile(path), 1);
  ASSERT_EQ(Names(second), (std::vector<std::string>{"A", "B c"}));
  EXPECT_EQ(second.ModelAt(1)->text, ".model \"B c\"\r\nKv = 2\r\n.endmodel\r\n");
  const std::string saved = editortest::TempFolder::Read(path);
  // Text between two models that belongs to neither must survive a save, and so must the comment
  // after the last model, checked next.
  EXPECT_NE(saved.find("<notes>\r\nsome text\r\n</notes>\r\n// about B\r\n"), std::string::npos);
  EXPECT_NE(saved.find(".endmodel\r\n// end\r\n"), std::string::npos);
  // A second save writes the same bytes.
  ASSERT_EQ(second.WriteLibraryFile(path), 1);
  EXPECT_EQ(editortest::TempFolder::Read(path), saved);
}

TEST_F(LibraryFileFormTest, SaveAsksBeforeWritingIntoTheBackupFolder) {
  // Two spellings of the folder name are tried because the check must not depend on the case of
  // the B.
  for (const char* folder : {"libBackup", "libbackup"}) {
    const std::string path = dirs_.Write(std::string(folder) + "/v.lib", ".model A\n.endmodel\n");
    const std::string before = editortest::TempFolder::Read(path);
    TestDoc doc(&prompts_);
    ASSERT_EQ(doc.OnOpenDocument(path), 1);
    doc.SetModifiedFlag(1);
    // The assignment replaces the whole queue, so each save has exactly one answer waiting.
    prompts_.answers = {false};
    EXPECT_EQ(doc.OnSaveDocument(path), 0) << folder;
    EXPECT_EQ(editortest::TempFolder::Read(path), before);
    ASSERT_FALSE(prompts_.asked.empty());
    // The question has no caption, so the recorded entry starts with the separator.
    EXPECT_EQ(prompts_.asked.back(), std::string("|") + LibraryWBDoc::kBackupQuestion);
    prompts_.answers = {true};
    EXPECT_EQ(doc.OnSaveDocument(path), 1);
    // The file has no header, and the empty header is written as a single line break. The model is
    // followed by one more.
    EXPECT_EQ(editortest::TempFolder::Read(path), "\r\n.model A\r\n.endmodel\r\n\r\n");
  }
  // Elsewhere nothing is asked.
  prompts_.asked.clear();
  const std::string plain = dirs_.Write("VCO/v.lib", ".model A\n.endmodel\n");
  TestDoc doc(&prompts_);
  ASSERT_EQ(doc.OnOpenDocument(plain), 1);
  EXPECT_EQ(doc.OnSaveDocument(plain), 1);
  EXPECT_TRUE(prompts_.asked.empty());
}

TEST_F(LibraryFileFormTest, AStoreThatFailsWritesNothing) {
  const std::string path = dirs_.Write("VCO/v.lib", ".model A\n.endmodel\n");
  TestDoc doc(&prompts_);
  ASSERT_EQ(doc.OnOpenDocument(path), 1);
  doc.SetModifiedFlag(1);
  // Set only after the library has been opened, so that just the save meets the failure.
  doc.valid = 0;
  EXPECT_EQ(doc.OnSaveDocument(path), 0);
  // The bare line feeds are still there. A completed write would have turned them into carriage
  // return and line feed, so the file was not rewritten.
  EXPECT_EQ(editortest::TempFolder::Read(path), ".model A\n.endmodel\n");
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(LibraryFileFormTest, AnUnwritableFileIsReportedAndStaysModified) {
  TestDoc doc(&prompts_);
  doc.NewLibrary(dirs_.Path("VCO"), "Untitled");
  // A new library already has a full path built from the folder and the title, yet it still has to
  // ask for a name before its first save.
  EXPECT_TRUE(doc.SaveNeedsName());
  EXPECT_EQ(doc.PathName(), dirs_.Path("VCO") + "/Untitled.lib");
  doc.SetModifiedFlag(1);
  // The folder does not exist, so the file cannot be opened for writing.
  const std::string path = dirs_.Path("no-such-folder/x.lib");
  EXPECT_EQ(doc.OnSaveDocument(path), 0);
  EXPECT_EQ(prompts_.messages.back(), "Error: Unable to open \"" + path + "\" for writing");
  EXPECT_TRUE(doc.IsModified());
  // After the failure the document is still modified and still without a chosen name, so the
  // changes are not taken for saved.
  EXPECT_TRUE(doc.SaveNeedsName());
}

}  // namespace
