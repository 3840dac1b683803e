// Tests of the library index, model reading, appending, backup and fingerprints.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "TestLibraryHost.h"
#include "library/YALibraryManager.h"
#include "platform/core/Archive.h"

namespace {

using Names = std::vector<std::string>;

// Each test drives a manager over library files written through the host, then checks three
// things: the manager's answers, the bytes on disk and what the host recorded of dialogs, messages
// and editor calls. GoogleTest builds a new fixture for each test, so no index or recorded text
// carries over.
class YALibraryManagerTest : public ::testing::Test {
 protected:
  // A library in the user's VCO folder.
  std::string Library(const std::string& bytes, const std::string& file = "Test.lib") {
    // The path it gives back is what Open takes together with -1, -1, and what GetLibraryName and
    // the recorded dialogs are compared with.
    return host.Write("Libs/VCO/" + file, bytes);
  }
  // Goes through FindModel and ReadModelText, so it also checks that the index found by name leads
  // to the right bytes.
  std::string ModelText(YALibraryManager& m, const std::string& name) {
    std::string text;
    // EXPECT rather than ASSERT, because a fatal assertion can be used just in functions that
    // return void. An unlisted name gives index -1, fails here with the name shown, and the test
    // goes on.
    EXPECT_TRUE(m.ReadModelText(m.FindModel(name), text)) << name;
    return text;
  }

  // Declared before the manager on purpose: members are built in this order and destroyed in
  // reverse, so the host is there for the manager's whole life.
  TestLibraryHost host;
  YALibraryManager m;
};

// One library text with the outcome of opening it. A result of 1 means indexed, even with no
// models at all; 0 means refused, and then names stays empty. The error text is compared in
// refused rows, so the others leave it blank.
struct IndexRow {
  const char* what;
  const char* text;
  int result;
  Names names;
  const char* error;  // text shown in the library-file error dialog
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class YALibraryManagerIndex : public YALibraryManagerTest, public ::testing::WithParamInterface<IndexRow> {};

TEST_P(YALibraryManagerIndex, IndexesOrReports) {
  const IndexRow& row = GetParam();
  std::string path = Library(row.text);
  EXPECT_EQ(m.Open(path, -1, -1), row.result) << row.what;
  EXPECT_EQ(m.GetModelNames(), row.names) << row.what;
  if (row.result == 1) {
    EXPECT_TRUE(host.errorTexts.empty()) << row.what;
    EXPECT_EQ(m.GetLibraryName(), path);
  } else {
    // Exactly one dialog for each refused file. The check is fatal because the next lines index
    // the first entry.
    ASSERT_EQ(host.errorTexts.size(), 1u) << row.what;
    EXPECT_EQ(host.errorTexts[0], row.error) << row.what;
    EXPECT_EQ(host.errorFiles[0], path);
    // A refused file leaves nothing behind, not even the models read before the error: the
    // "tokenizer error" row has a complete model A ahead of the bad line.
    EXPECT_EQ(m.GetModelCount(), 0);
    EXPECT_EQ(m.GetLibraryName(), "");
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, YALibraryManagerIndex, ::testing::Values(
    IndexRow{"empty file",          "",                                                   1, {}, ""},
    IndexRow{"comments only",       "// a\nfree text\n\n",                                1, {}, ""},
    IndexRow{"comment after name",  ".model A // note\n.endmodel\n",                      1, {"A"}, ""},
    IndexRow{"body, block, blanks", ".model A\n Kv = 1\n<Tab>\n.x\n</Tab>\n.endmodel\n\n\n.model \"B c\"\r\n.ENDMODEL\r\n", 1, {"A", "B c"}, ""},
    IndexRow{"duplicate names",     ".model A\n.endmodel\n.model A\n.endmodel\n",        1, {"A", "A"}, ""},
    IndexRow{"no final line feed",  ".model A\nKv = 1\n.endmodel",                        0, {}, "Line 3: <cr> expected following .endmodel"},
    IndexRow{"block after last",    ".model A\n.endmodel\n<Info>\n</Info>\n",             0, {}, "Line 5: .model expected"},
    IndexRow{"text before model",   "junk\n.foo A\n",                                     0, {}, "Line 2: .model expected"},
    IndexRow{"missing name",        ".model\n.endmodel\n",                                0, {}, "Line 2: missing model name"},
    IndexRow{"two names",           ".model A B\n.endmodel\n",                            0, {}, "Line 1: <cr> expected following .model modelname"},
    IndexRow{"unclosed model",      ".model A\n.model B\n",                               0, {}, "Line 2: .endmodel expected"},
    IndexRow{"text after end word", ".model A\n.endmodel x\n",                            0, {}, "Line 2: <cr> expected following .endmodel"},
    IndexRow{"tokenizer error",     ".model A\n.endmodel\n.9\n",                          0, {}, "Line 3: non-alpha character following '.'"}));
// clang-format on

TEST_F(YALibraryManagerTest, ModelRangeRunsFromDotToAfterClosingLineFeed) {
  // 9 + 31 + 10 = 50 bytes from the dot to the line feed of the closing line.
  const std::string model = ".model A\n" + std::string(30, 'x') + "\n.endmodel\n";
  // Guards the arithmetic above, since the sizes and buffer lengths below depend on it.
  ASSERT_EQ(model.size(), 50u);
  ASSERT_EQ(m.Open(Library("// head\n" + model + "\n.model B\n.endmodel\n"), -1, -1), 1);
  // Sizes include room for a closing NUL: 50 bytes give 51, and the 9 + 10 bytes of model B give
  // 20. Indexes outside the list give 0 instead of failing.
  EXPECT_EQ(m.GetModelSize(0), 51);
  EXPECT_EQ(m.GetModelSize(1), 20);
  EXPECT_EQ(m.GetModelSize(2), 0);
  EXPECT_EQ(m.GetModelSize(-1), 0);
  EXPECT_EQ(m.GetMaxModelSize(), 51);
  // The offset counts from the start of the file, past the 8 bytes of "// head\n".
  EXPECT_EQ(m.GetModelStart(0), 8);

  char buffer[64];
  // The filler shows whether a refused read touched the buffer; after the failed call the first
  // byte must still be '#'.
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_FALSE(m.ReadModel(0, buffer, 50));  // no room for the NUL
  EXPECT_EQ(buffer[0], '#');
  EXPECT_FALSE(m.ReadModel(2, buffer, 64));
  ASSERT_TRUE(m.ReadModel(0, buffer, 51));
  EXPECT_EQ(std::string(buffer), model);
}

// Models named zzzz... take up index slots but are left out of the name list. A is first in the
// list yet has index 1, so using a list position as a model index would read zzzzFirst instead.
// Look models up with FindModel.
TEST_F(YALibraryManagerTest, HiddenModelsAreCountedNotListedAndShiftNothing) {
  ASSERT_EQ(m.Open(Library(".model zzzzFirst\nh\n.endmodel\n.model A\na\n.endmodel\n.model B\nb\n"
                           ".endmodel\n.model zzzzEnd\n.endmodel\n"),
                   -1, -1),
            1);
  EXPECT_EQ(m.GetModelNames(), (Names{"A", "B"}));
  EXPECT_EQ(m.GetModelCount(), 4);
  EXPECT_EQ(ModelText(m, "A"), ".model A\na\n.endmodel\n");
  EXPECT_EQ(ModelText(m, "B"), ".model B\nb\n.endmodel\n");
  // A hidden model cannot be reached by name either, although GetModelCount includes it.
  EXPECT_EQ(m.FindModel("zzzzFirst"), -1);
}

// Lookup compares case exactly and stops at the first match, so the second "A" is indexed and
// listed but its text is out of reach by name.
TEST_F(YALibraryManagerTest, DuplicateNameFindsTheFirst) {
  ASSERT_EQ(m.Open(Library(".model A\none\n.endmodel\n.model A\ntwo\n.endmodel\n"), -1, -1), 1);
  EXPECT_EQ(m.FindModel("A"), 0);
  EXPECT_EQ(m.FindModel("a"), -1);
  EXPECT_EQ(ModelText(m, "A"), ".model A\none\n.endmodel\n");
}

TEST_F(YALibraryManagerTest, ReopeningTheSameNameUsesTheIndex) {
  std::string path = Library(".model A\n.endmodel\n");
  ASSERT_EQ(m.Open(path, -1, -1), 1);
  // The file now holds B, but opening the same name again answers from the index and still lists
  // A. Code that changes a library behind the manager can't rely on Open to notice.
  Library(".model B\n.endmodel\n");
  EXPECT_EQ(m.Open(path, -1, -1), 1);
  EXPECT_EQ(m.GetModelNames(), (Names{"A"}));
  // A failed open is not cached.
  YALibraryManager other;
  std::string later = host.Folder("Libs/VCO") + "Later.lib";
  // A file that does not exist gives 0 without any dialog or message, unlike a file with bad
  // content. The name is not kept, so the next Open of the same path looks at the disk again and
  // finds C.
  EXPECT_EQ(other.Open(later, -1, -1), 0);
  EXPECT_EQ(other.GetLibraryName(), "");
  Library(".model C\n.endmodel\n", "Later.lib");
  EXPECT_EQ(other.Open(later, -1, -1), 1);
  EXPECT_EQ(other.GetModelNames(), (Names{"C"}));
  EXPECT_TRUE(host.errorTexts.empty());
  EXPECT_TRUE(host.messages.empty());
}

// The host answers the error dialog with kEditFile, which makes the manager open the editor on the
// file. The position is a byte offset: 9 bytes of ".model A\n" and 10 of ".endmodel\n" put the
// ".9" at 19.
TEST_F(YALibraryManagerTest, EditFileOpensTheEditorAtTheError) {
  host.errorDialogResult = LibraryFileErrorDlg::kEditFile;
  std::string path = Library(".model A\n.endmodel\n.9\n");
  EXPECT_EQ(m.Open(path, -1, -1), 0);
  ASSERT_EQ(host.editorCalls.size(), 1u);
  EXPECT_EQ(host.editorCalls[0].first, path);
  EXPECT_EQ(host.editorCalls[0].second, 19);
}

// The using declaration makes ReportModelError callable from the test without a change to the
// manager's own interface.
class ModelErrorProbe : public YALibraryManager {
 public:
  using YALibraryManager::ReportModelError;
};

// Positions passed in count from the model's first byte, and the manager adds the model's start in
// the file to get the editor position.
TEST_F(YALibraryManagerTest, ModelErrorsPlaceTheEditorInsideTheModel) {
  host.errorDialogResult = LibraryFileErrorDlg::kEditFile;
  ModelErrorProbe probe;
  std::string path = Library("// head\n.model A\nKv = ?\n.endmodel\n");
  ASSERT_EQ(probe.Open(path, -1, -1), 1);
  probe.ReportModelError("A", "Syntax Error in model A: bad", 14, 1);  // quiet: nothing
  EXPECT_TRUE(host.errorTexts.empty());
  probe.ReportModelError("A", "Syntax Error in model A: bad", 14, 0);
  // With no position the editor goes to the start of the model, offset 8. With a model that is not
  // listed there is no start to add to, so the 3 is dropped and the editor opens at 0. The text is
  // shown in both cases.
  probe.ReportModelError("A", "no position", -1, 0);
  probe.ReportModelError("B", "not listed", 3, 0);
  EXPECT_EQ(host.errorTexts, (Names{"Syntax Error in model A: bad", "no position", "not listed"}));
  ASSERT_EQ(host.editorCalls.size(), 3u);
  // 8 is where the model starts and 14 is the '?' inside it: 9 bytes of header line, then 5 of "Kv
  // = ".
  EXPECT_EQ(host.editorCalls[0], std::make_pair(path, 8 + 14));
  EXPECT_EQ(host.editorCalls[1].second, 8);
  EXPECT_EQ(host.editorCalls[2].second, 0);
}

// Appending adds to the end and leaves the bytes already there alone, so a file with plain line
// feeds ends up with mixed line ends. White space at the end of the body is dropped before the
// closing line is written, and a name with a space gets quotes so that it reads back as one name.
TEST_F(YALibraryManagerTest, AppendQuotesNamesAndWritesTextLineEnds) {
  const std::string original = ".model A\n.endmodel\n";
  std::string path = Library(original);
  ASSERT_EQ(m.Open(path, -1, -1), 1);
  ASSERT_TRUE(m.AppendModel("My VCO", "Kv = 1  \n\n\t", false));
  ASSERT_TRUE(m.AppendModel("Bare_1", "F0 = 2", false));
  EXPECT_EQ(TestLibraryHost::Read(path), original +
                                             "\r\n.model \"My VCO\"\r\nKv = 1\r\n.endmodel\r\n\r\n"
                                             "\r\n.model Bare_1\r\nF0 = 2\r\n.endmodel\r\n\r\n");
  EXPECT_EQ(m.GetModelNames(), (Names{"A", "My VCO", "Bare_1"}));
  // The blank lines written around a model do not belong to it: its range runs from the dot to the
  // line feed of the closing line.
  EXPECT_EQ(ModelText(m, "Bare_1"), ".model Bare_1\r\nF0 = 2\r\n.endmodel\r\n");
  // The last argument allows replacing. Without it a name already in the library is refused, which
  // keeps AppendModel from creating duplicates.
  EXPECT_FALSE(m.AppendModel("A", "x", false));  // present, not replacing
  EXPECT_EQ(m.GetModelNames().size(), 3u);
}

TEST_F(YALibraryManagerTest, AppendingToANewLibraryIndexesIt) {
  const std::string path = host.Folder("Libs/VCO") + "Fresh.lib";
  // The failed open still tells the manager which file is meant; the first append then creates
  // that file and turns the open result into 1.
  ASSERT_EQ(m.Open(path, -1, -1), 0);  // not there yet
  ASSERT_TRUE(m.AppendModel("A", "a = 1", false));
  EXPECT_EQ(m.GetOpenResult(), 1);
  EXPECT_EQ(m.GetModelNames(), (Names{"A"}));
  ASSERT_TRUE(m.AppendModel("B", "b = 2", false));
  EXPECT_EQ(m.GetModelNames(), (Names{"A", "B"}));
  EXPECT_FALSE(m.AppendModel("A", "a = 3", false));  // present: no second "A"
  EXPECT_EQ(TestLibraryHost::Read(path),
            "\r\n.model A\r\na = 1\r\n.endmodel\r\n\r\n\r\n.model B\r\nb = 2\r\n.endmodel\r\n\r\n");
  EXPECT_EQ(ModelText(m, "B"), ".model B\r\nb = 2\r\n.endmodel\r\n");
  EXPECT_TRUE(host.messages.empty());
}

// A folder named like a library in a library folder is no library: opening it, or adding a model to it,
// is refused with a message, and nothing throws.
TEST_F(YALibraryManagerTest, AFolderNamedLikeALibraryIsRefused) {
  const std::string path = host.Folder("Libs/VCO") + "Folder.lib";
  std::filesystem::create_directories(path);
  EXPECT_EQ(m.Open(path, -1, -1), 0);
  EXPECT_FALSE(m.AppendModel("A", "a = 1", false));
  // Both calls were refused, yet there is a single message between them.
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "Unable to read library file: \n\"" + path + "\"");
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

// A .lib ending in either case is swapped for .bak; any other name gets .bak added. This keeps
// "Old.bak" from being its own backup, and the ".lib" inside "my.library/" from being mistaken for
// the extension.
struct BackupNameRow {
  const char* what;
  const char* folder;  // below Libs/VCO, created by the test
  const char* file;
  const char* backup;  // file name of the backup beside it
};

class YALibraryManagerBackupNames : public YALibraryManagerTest,
                                    public ::testing::WithParamInterface<BackupNameRow> {};

TEST_P(YALibraryManagerBackupNames, ReplaceAndDeleteWorkForAnyFileName) {
  const BackupNameRow& row = GetParam();
  const std::string folder = host.Folder("Libs/VCO") + row.folder;
  std::filesystem::create_directories(folder);
  const std::string original = ".model A\nold\n.endmodel\n.model B\nb\n.endmodel\n";
  const std::string path = host.Write(std::string("Libs/VCO/") + row.folder + row.file, original);
  ASSERT_EQ(m.Open(path, -1, -1), 1);
  ASSERT_TRUE(m.AppendModel("A", "new", true)) << row.what;
  // The backup must hold the bytes from before the replacement, since this copy is the one place
  // where the old text of A survives.
  EXPECT_EQ(TestLibraryHost::Read(folder + row.backup), original) << row.what;
  EXPECT_EQ(m.GetModelNames(), (Names{"B", "A"}));
  // This second change needs a backup of its own while the first one still lies under the same
  // name, so it works only if an existing backup can be replaced.
  ASSERT_TRUE(m.BackupLibrary("B")) << row.what;
  EXPECT_EQ(m.GetModelNames(), (Names{"A"}));
  EXPECT_EQ(TestLibraryHost::Read(path), "\r\n.model A\r\nnew\r\n.endmodel\r\n\r\n");
  EXPECT_TRUE(host.messages.empty()) << row.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, YALibraryManagerBackupNames, ::testing::Values(
    BackupNameRow{"plain",                  "",            "Test.lib",  "Test.bak"},
    BackupNameRow{"folder with .lib in it", "my.library/", "Test.lib",  "Test.bak"},
    BackupNameRow{"upper-case extension",   "",            "MASKS.LIB", "MASKS.bak"},
    BackupNameRow{"another extension",      "",            "Masks.txt", "Masks.txt.bak"},
    BackupNameRow{"named like a backup",    "",            "Old.bak",   "Old.bak.bak"},
    BackupNameRow{"no extension",           "my.library/", "Masks",     "Masks.bak"}));
// clang-format on

TEST_F(YALibraryManagerTest, AFailedBackupIsReportedAndChangesNothing) {
  const std::string original = ".model A\nold\n.endmodel\n";
  const std::string path = Library(original);
  // A folder where the backup would go cannot be deleted to make room.
  std::filesystem::create_directories(host.Folder("Libs/VCO") + "Test.bak/keep");
  ASSERT_EQ(m.Open(path, -1, -1), 1);
  EXPECT_FALSE(m.AppendModel("A", "new", true));
  EXPECT_FALSE(m.BackupLibrary("A"));
  EXPECT_EQ(TestLibraryHost::Read(path), original);
  EXPECT_EQ(m.GetModelNames(), (Names{"A"}));
  // One message for each refused call.
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0], "Unable to delete file: \n\"" + host.Folder("Libs/VCO") + "Test.bak\"");
}

// The name is a std::string rather than a char pointer, because one row holds a NUL that would
// otherwise cut it short.
struct UnwritableNameRow {
  const char* what;
  std::string name;
  const char* message;
};

// The length limit depends on how the name has to be written: 126 characters bare, 125 in quotes.
// The last row has 125 letters and a space, 126 in all, which would fit bare but needs quotes and
// is refused.
class YALibraryManagerUnwritableNames : public YALibraryManagerTest,
                                        public ::testing::WithParamInterface<UnwritableNameRow> {};

// Written, each of these would leave a library that no longer opens (or a model renamed).
TEST_P(YALibraryManagerUnwritableNames, AreRefusedBeforeAnythingIsWritten) {
  const UnwritableNameRow& row = GetParam();
  const std::string original = ".model A\n.endmodel\n";
  const std::string path = Library(original);
  ASSERT_EQ(m.Open(path, -1, -1), 1);
  EXPECT_FALSE(m.AppendModel(row.name, "x = 1", false)) << row.what;
  // The name is checked before the file is touched, so the old bytes must be intact.
  EXPECT_EQ(TestLibraryHost::Read(path), original) << row.what;
  ASSERT_EQ(host.messages.size(), 1u) << row.what;
  EXPECT_EQ(host.messages[0], row.message) << row.what;
}

// Shared by the rows that fail on a character; the rows that fail on length quote the start of the
// name instead.
const char* const kUnwritable =
    "A model name holding a line break, a double quote or a NUL character cannot be written to a library.";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, YALibraryManagerUnwritableNames, ::testing::Values(
    UnwritableNameRow{"line feed",       "My\nVCO",                kUnwritable},
    UnwritableNameRow{"carriage return", "My\r\nVCO",             kUnwritable},
    UnwritableNameRow{"NUL",             std::string("My\0VCO", 6), kUnwritable},
    UnwritableNameRow{"double quote",    "say \"hi\"",            kUnwritable},
    UnwritableNameRow{"127 bare",        std::string(127, 'v'),    "The model name \"vvvvvvvvvvvvvvv...\" is longer than the 126 characters a library holds."},
    UnwritableNameRow{"126 quoted",      std::string(125, 'v') + " ", "The model name \"vvvvvvvvvvvvvvv...\" is longer than the 125 characters a library holds."}));
// clang-format on

TEST_F(YALibraryManagerTest, NamesAtTheLengthLimitAreWrittenAndReadBack) {
  const std::string path = Library(".model A\n.endmodel\n");
  ASSERT_EQ(m.Open(path, -1, -1), 1);
  const std::string bare(126, 'v');
  const std::string quoted = std::string(124, 'q') + " ";
  ASSERT_TRUE(m.AppendModel(bare, "x = 1", false));
  ASSERT_TRUE(m.AppendModel(quoted, "x = 2", false));
  EXPECT_EQ(m.GetModelNames(), (Names{"A", bare, quoted}));
}

TEST_F(YALibraryManagerTest, AppendRefusesLibrariesNamedByKind) {
  host.Write("Libs/VCO/Kinded.lib", ".model A\n.endmodel\n");
  // The same file would accept an append if opened by its path. Opened by base name and kind, it
  // is read-only for AppendModel, even in a user folder.
  ASSERT_EQ(m.Open("Kinded", 1, 0), 1);
  EXPECT_FALSE(m.AppendModel("B", "x", false));
  EXPECT_EQ(TestLibraryHost::Read(host.Folder("Libs/VCO") + "Kinded.lib"), ".model A\n.endmodel\n");
}

TEST_F(YALibraryManagerTest, DeletingAModelKeepsTheLibraryAndABackup) {
  const std::string original = ".model A\na\n.endmodel\n\n.model B\nb\n.endmodel\n.model C\nc\n.endmodel\n";
  std::string path = Library(original);
  ASSERT_EQ(m.Open(path, -1, -1), 1);
  // Despite its name, BackupLibrary also deletes the named model from the library once the copy is
  // made.
  m.BackupLibrary("B");
  EXPECT_EQ(TestLibraryHost::Read(host.Folder("Libs/VCO") + "Test.bak"), original);
  // The cut covers exactly the range of B, so the blank line before it stays. C moves to a lower
  // offset, and reading it below shows that the index was rebuilt.
  EXPECT_EQ(TestLibraryHost::Read(path), ".model A\na\n.endmodel\n\n.model C\nc\n.endmodel\n");
  EXPECT_EQ(m.GetModelNames(), (Names{"A", "C"}));
  EXPECT_EQ(ModelText(m, "C"), ".model C\nc\n.endmodel\n");
  m.BackupLibrary("Nothing");  // not listed: no backup, no change
  // A second backup would have overwritten this one with the two-model file, so finding the first
  // text again proves none was made.
  EXPECT_EQ(TestLibraryHost::Read(host.Folder("Libs/VCO") + "Test.bak"), original);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(YALibraryManagerTest, ReplacingAModelPutsTheNewTextUnderItsName) {
  const std::string original = ".model A\nold\n.endmodel\n.model B\nb\n.endmodel\n";
  std::string path = Library(original);
  ASSERT_EQ(m.Open(path, -1, -1), 1);
  ASSERT_TRUE(m.AppendModel("A", "new", true));
  EXPECT_EQ(TestLibraryHost::Read(host.Folder("Libs/VCO") + "Test.bak"), original);
  // Replacing removes the old model and appends the new one, so A moves behind B. Indexes held
  // from before the call are no longer valid.
  EXPECT_EQ(m.GetModelNames(), (Names{"B", "A"}));
  EXPECT_EQ(ModelText(m, "A"), ".model A\r\nnew\r\n.endmodel\r\n");
}

TEST_F(YALibraryManagerTest, LibrariesOutsideTheUserFoldersAreNeverChanged) {
  const std::string original = ".model A\n.endmodel\n";
  // Both paths lead to the same file. The second begins with the library folder and leaves it
  // through "..", so comparing the start of the path text would wrongly accept it.
  for (std::string path :
       {host.Write("Elsewhere/Doc.lib", original), host.Folder("Libs/VCO") + "../../Elsewhere/Doc.lib"}) {
    host.messages.clear();
    YALibraryManager other;
    ASSERT_EQ(other.Open(path, -1, -1), 1);
    EXPECT_FALSE(other.AppendModel("B", "x", false));
    EXPECT_FALSE(other.AppendModel("A", "x", true));
    other.BackupLibrary("A");
    EXPECT_EQ(TestLibraryHost::Read(path), original);
    EXPECT_FALSE(std::filesystem::exists(host.Folder("Elsewhere") + "Doc.bak"));
    // One message for each of the three refused calls. The list is cleared at the top of the loop
    // so that this count holds for the second path too.
    ASSERT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(host.messages[0],
              "The library file \"" + path + "\" is not inside a library folder and is not changed.");
  }
}

// The mask editor keeps its masks in the user's mask libraries: it adds,
// replaces and deletes masks there like any other library in a user folder.
TEST_F(YALibraryManagerTest, TheMaskEditorChangesLibrariesInTheMaskFolder) {
  std::string path = host.Write("Libs/Mask/Masks.lib", ".mask A\n1\n.endmask\n");
  YALibraryManager masks;
  // Set before Open, because the keyword decides which control words the index looks for.
  // Appending uses it as well: B can be listed afterwards only if it was written as a mask.
  masks.SetModelKeyword("mask");
  ASSERT_EQ(masks.Open(path, -1, -1), 1);
  ASSERT_TRUE(masks.AppendModel("B", "2", false));
  EXPECT_EQ(masks.GetModelNames(), (Names{"A", "B"}));
  masks.BackupLibrary("A");
  EXPECT_EQ(masks.GetModelNames(), (Names{"B"}));
  EXPECT_TRUE(std::filesystem::exists(host.Folder("Libs/Mask") + "Masks.bak"));
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(YALibraryManagerTest, ChecksumIgnoresSurroundingWhiteSpace) {
  // zlib.crc32(b".model A\nKv = 1\n.endmodel") in python3
  EXPECT_EQ(YALibraryManager::ModelChecksum(".model A\nKv = 1\n.endmodel"), 0x70a32cfau);
  EXPECT_EQ(YALibraryManager::ModelChecksum(" \t\r\n.model A\nKv = 1\n.endmodel\r\n\v\f  "), 0x70a32cfau);
  EXPECT_NE(YALibraryManager::ModelChecksum(".model A\nKv = 2\n.endmodel"), 0x70a32cfau);
  // 0 stands for no text at all. That is why blank text, whose CRC is also 0, gives 1: the two
  // cases stay apart.
  EXPECT_EQ(YALibraryManager::ModelChecksum(nullptr), 0u);
  EXPECT_EQ(YALibraryManager::ModelChecksum("  \n"), 1u);  // CRC of nothing is 0, stored as 1
}

TEST_F(YALibraryManagerTest, OtherModelWords) {
  m.SetModelKeyword("mask");
  ASSERT_EQ(m.Open(Library(".mask M1\n.endmask\n"), -1, -1), 1);
  EXPECT_EQ(m.GetModelNames(), (Names{"M1"}));
}

TEST_F(YALibraryManagerTest, ScrambledAndDataSheet) {
  EXPECT_FALSE(m.IsScrambled());
  host.Write("Libs/VCO/S.lib", "");
  // With kind 1 the manager finds the file in the VCO folder from its base name. The third
  // argument picks the form: 1 opens the .ldr file, while -1 leaves the choice to the kind's
  // default, here .lib.
  ASSERT_EQ(m.Open("S", 1, -1), 1);
  EXPECT_FALSE(m.IsScrambled());  // VCO libraries default to plain text
  YALibraryManager s;
  host.Write("Libs/VCO/S.ldr", "");
  ASSERT_EQ(s.Open("S", 1, 1), 1);
  EXPECT_TRUE(s.IsScrambled());
  EXPECT_EQ(s.GetDataSheetPath(), "S.pdf");  // the base has no folder
  EXPECT_FALSE(s.HasDataSheet());
}

TEST_F(YALibraryManagerTest, ScrambledLibraryFromTheToolReadsLikeItsPlainSource) {
  // Sample.ldr was written from Sample.lib by tools/ldrwriter.
  const std::string data = std::string(OSTREL_TEST_DATA_DIR) + "/library/";
  host.Write("Libs/VCO/Sample.ldr", TestLibraryHost::Read(data + "Sample.ldr"));
  ASSERT_EQ(m.Open("Sample", 1, 1), 1);
  YALibraryManager plain;
  // The plain source is opened by path and lies outside the library folders; that prevents
  // changes, not reading.
  ASSERT_EQ(plain.Open(data + "Sample.lib", -1, -1), 1);
  EXPECT_EQ(m.GetModelNames(), (Names{"V1", "V 2"}));
  EXPECT_EQ(plain.GetModelNames(), m.GetModelNames());
  EXPECT_EQ(ModelText(m, "V 2"), ".model \"V 2\"\nKv = 20M\n.endmodel\n");
  EXPECT_EQ(ModelText(plain, "V 2"), ModelText(m, "V 2"));
}

TEST_F(YALibraryManagerTest, ArchiveFormIsTheLibraryName) {
  std::string path = Library(".model A\n.endmodel\n");
  ASSERT_EQ(m.Open(path, -1, -1), 1);
  platform::Archive out = platform::Archive::ForStoring();
  // Only the name is stored, not the models, so loading has to open the library again and lists
  // whatever the file holds by then.
  m.Serialize(out);
  platform::Archive check = platform::Archive::FromBytes(out.Bytes());
  EXPECT_EQ(check.ReadString(), path);

  YALibraryManager reopened;
  platform::Archive in = platform::Archive::FromBytes(out.Bytes());
  reopened.Serialize(in);
  EXPECT_EQ(reopened.GetModelNames(), (Names{"A"}));

  YALibraryManager dropped;
  // With reopening off, the stored name must still be read from the archive, or the next object in
  // it would start at the wrong place. AtEnd checks this.
  dropped.SetReopenOnLoad(0);
  platform::Archive again = platform::Archive::FromBytes(out.Bytes());
  dropped.Serialize(again);
  EXPECT_EQ(dropped.GetLibraryName(), "");
  EXPECT_TRUE(again.AtEnd());
}

}  // namespace
