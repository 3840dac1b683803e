// Tests of the library editor's model record and the model information dialog's name check.
#include <gtest/gtest.h>

#include <memory>

#include "TestLibraryHost.h"
#include "library/LibraryMaintenanceDialogs.h"
#include "library/LibraryModel.h"

namespace {

// Checks that copying a model yields an independent record with a new name, a matching first line
// and its own data buffer, and that the two dialogs turn input or closing into the right result.
// The copy cases are table rows fed to one parameterised test; the dialog tests replace the
// library host to capture messages or to supply an answer.
struct CopyRow {
  const char* what;
  // Null asks Copy to build the name from the original's: "X" becomes "X(copy)".
  const char* newName;
  const char* text;
  const char* copyName;
  const char* copyText;
};

class LibraryModelCopy : public ::testing::TestWithParam<CopyRow> {};

// Only a first line that starts with .model is rewritten, with the name in quotes, and a trailing
// comment on it is lost: ".model X // c" copied as "Y 2" becomes ".model "Y 2"". A blank first
// line or another control word leaves the text as it was.
TEST_P(LibraryModelCopy, NamesAndRewritesFirstLine) {
  const CopyRow& row = GetParam();
  LibraryModel m;
  m.name = "X";
  m.text = row.text;
  m.state = 7;
  // The caller owns the returned copy, hence the unique_ptr.
  std::unique_ptr<LibraryModel> c(m.Copy(row.newName));
  EXPECT_EQ(c->name, row.copyName) << row.what;
  EXPECT_EQ(c->text, row.copyText) << row.what;
  EXPECT_EQ(c->state, 7);
  EXPECT_EQ(m.text, row.text);  // the original is untouched
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, LibraryModelCopy, ::testing::Values(
    CopyRow{"no new name",        nullptr, ".model X\nKv = 1\n.endmodel\n", "X(copy)", ".model \"X(copy)\"\nKv = 1\n.endmodel\n"},
    CopyRow{"new name",           "Y 2",   ".model X // c\nKv\n",           "Y 2",     ".model \"Y 2\"\nKv\n"},
    CopyRow{"blank line first",   "Y",     "\n.model X\n.endmodel\n",       "Y",       "\n.model X\n.endmodel\n"},
    CopyRow{"other control word", "Y",     ".mask X\n.endmask\n",           "Y",       ".mask X\n.endmask\n"},
    CopyRow{"single line",        "Y",     ".model X",                      "Y",       ".model \"Y\".model X"},
    CopyRow{"empty text",         "Y",     "",                              "Y",       ""}));
// clang-format on

TEST(LibraryModel, CopyDuplicatesTheDataBuffer) {
  LibraryModel m;
  ASSERT_NE(m.Allocate(8), nullptr);
  // Nine bytes do not fit in eight: the call returns 0 and stores nothing, not even a truncated
  // part.
  EXPECT_EQ(m.SetData("abcdefghi", 9), 0);  // beyond the capacity
  EXPECT_EQ(m.GetLength(), 0);
  ASSERT_EQ(m.SetData("abc", 3), 1);
  std::unique_ptr<LibraryModel> c(m.Copy(nullptr));
  // The copy keeps the full capacity of 8, not just the 3 bytes in use.
  EXPECT_EQ(c->GetCapacity(), 8);
  EXPECT_EQ(c->GetLength(), 3);
  ASSERT_NE(c->GetData(), m.GetData());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(c->GetData()), 3), "abc");
  m.FreeData();
  EXPECT_EQ(m.GetCapacity(), 0);
  EXPECT_EQ(m.GetData(), nullptr);
  // With the buffer freed, a copy still succeeds and simply has no data.
  std::unique_ptr<LibraryModel> empty(m.Copy("E"));
  EXPECT_EQ(empty->GetData(), nullptr);
}

TEST(LibraryModelEditInfoDialog, RefusesAnExistingNameOnly) {
  TestLibraryHost host;
  LibraryModelEditInfoDialog d;
  d.modelName = "VCO1";
  EXPECT_TRUE(d.AcceptEnteredValues());  // no list: any name
  EXPECT_EQ(d.GetCaption(), "Dialog");
  std::vector<std::string> names{"VCO1", "VCO2"};
  d.existingNames = &names;
  // The message is a printf-style format: %s takes the model name and %% prints one percent sign.
  d.duplicateMessage = "A model named %s already exists (100%%).";
  EXPECT_FALSE(d.AcceptEnteredValues());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "Error - Duplicate Names: A model named VCO1 already exists (100%).");
  d.modelName = "vco1";  // the comparison is exact
  EXPECT_TRUE(d.AcceptEnteredValues());
  d.title = "Model Info";
  EXPECT_EQ(d.GetCaption(), "Model Info");
}

TEST(LibraryFileErrorDlg, ClosingCountsAsEditFile) {
  // Returning 0 stands for a dialog closed without a button, which DoModal must turn into
  // kEditFile.
  struct Host : TestLibraryHost {
    int ShowLibraryFileError(LibraryFileErrorDlg&) override { return 0; }  // closed by Escape
  } host;
  LibraryFileErrorDlg d;
  EXPECT_EQ(d.DoModal(), LibraryFileErrorDlg::kEditFile);
}

}  // namespace
