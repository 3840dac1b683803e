// Moving between, adding, copying, renaming and deleting the models of a library.
#include <gtest/gtest.h>

#include "library/LibraryHost.h"
#include "libraryeditor/LibraryWBDoc.h"
#include "tests/libraryeditor/EditorTestSupport.h"

namespace {

// Stands in for an editor's document: the hooks that check, store, load and edit a model return
// scripted results and log model names, so the tests see which steps LibraryWBDoc takes and in
// what order. With the defaults, checking and storing succeed and the info edit is refused.
class TestDoc : public LibraryWBDoc {
 public:
  explicit TestDoc(LibraryDocPrompts* p) : LibraryWBDoc(p) {}
  int ValidateCurrentModel() override { return valid; }
  // The name is logged before the result is returned, so a refused store is logged as well.
  int StoreCurrentModel() override {
    stored.push_back(CurrentModel()->name);
    return store;
  }
  void LoadCurrentModel() override { loaded.push_back(CurrentModel()->name); }
  // An empty infoName plays a refused dialog. Otherwise the name field alone changes; the model's
  // text keeps its old .model line, which the copy test relies on.
  int EditModelInfo(LibraryModel* model) override {
    if (infoName.empty()) return 0;
    model->name = infoName;
    return 1;
  }
  int valid = 1;
  int store = 1;
  std::string infoName;
  std::vector<std::string> loaded;
  std::vector<std::string> stored;
};

class LibraryModelCommandsTest : public ::testing::Test {
 protected:
  // A failed ASSERT here leaves this helper, not the calling test. CreatePages gets no letter and
  // no name, so the first model in combo order is shown.
  void Open(const std::string& bytes) {
    path_ = dirs_.Write("VCO/v.lib", bytes);
    ASSERT_EQ(doc_.OnOpenDocument(path_), 1);
    doc_.CreatePages(0, "");
  }
  std::string Current() const { return doc_.CurrentModel() ? doc_.CurrentModel()->name : "<none>"; }
  // Lists the models by index, which is the order of the file and not that of the combo.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < doc_.ModelCount(); ++i) names.push_back(doc_.ModelAt(i)->name);
    return names;
  }
  editortest::TempFolder dirs_;
  editortest::ScriptedPrompts prompts_;
  // Declared after prompts_ because it is built with its address; members are destroyed in
  // reverse, so the document goes before the prompts it points to.
  TestDoc doc_{&prompts_};
  std::string path_;
};

TEST_F(LibraryModelCommandsTest, NavigationFollowsTheAlphabetNotTheFile) {
  Open(".model delta\n.endmodel\n.model Alpha\n.endmodel\n.model charlie\n.endmodel\n");
  // The first entry in combo order is shown at first.
  EXPECT_EQ(Current(), "Alpha");
  // Navigation() is a set of bits: the first entry has just the next bit, a middle one has both,
  // the last has just the previous bit.
  EXPECT_EQ(doc_.Navigation(), LibraryWBDoc::kHasNext);
  doc_.StepModel(LibraryWBDoc::kStepNext);
  EXPECT_EQ(Current(), "charlie");
  EXPECT_EQ(doc_.Navigation(), LibraryWBDoc::kHasPrevious | LibraryWBDoc::kHasNext);
  doc_.StepModel(LibraryWBDoc::kStepEnd);
  EXPECT_EQ(Current(), "delta");
  EXPECT_EQ(doc_.Navigation(), LibraryWBDoc::kHasPrevious);
  // A step past the last entry does nothing. It does not load again either: the list below has
  // "delta" once.
  doc_.StepModel(LibraryWBDoc::kStepNext);
  EXPECT_EQ(Current(), "delta");
  doc_.StepModel(LibraryWBDoc::kStepStart);
  EXPECT_EQ(Current(), "Alpha");
  EXPECT_EQ(doc_.loaded, (std::vector<std::string>{"Alpha", "charlie", "delta", "Alpha"}));
  // Loading a model never counts as a change.
  EXPECT_FALSE(doc_.IsModified());
}

TEST_F(LibraryModelCommandsTest, AnInvalidModelIsNotLeft) {
  Open(".model A\n.endmodel\n.model B\n.endmodel\n");
  doc_.valid = 0;
  doc_.StepModel(LibraryWBDoc::kStepNext);
  // Choosing by name in the combo must pass the same check as stepping, and the combo's text must
  // fall back to the model still shown.
  doc_.OnModelSelected("B");
  EXPECT_EQ(Current(), "A");
  EXPECT_EQ(doc_.Combo().SelectedText(), "A");
  // A model whose edits cannot be stored stays shown, and the combo goes back to it.
  doc_.valid = 1;
  doc_.store = 0;
  // The model now passes its check, so it has to be in use and edited for the refused store to be
  // what stops the step.
  doc_.SetModelObjectInUse(1);
  doc_.SetModelEdited(1);
  doc_.StepModel(LibraryWBDoc::kStepNext);
  EXPECT_EQ(Current(), "A");
  EXPECT_EQ(doc_.Combo().SelectedText(), "A");
}

TEST_F(LibraryModelCommandsTest, CommandLineModelIsShownOnlyForItsLetters) {
  path_ = dirs_.Write("VCO/v.lib", ".model A\n.endmodel\n.model VCO1\n.endmodel\n");
  ASSERT_EQ(doc_.OnOpenDocument(path_), 1);
  // 'm' lets the name count, so VCO1 is shown although A comes first.
  doc_.CreatePages('m', "VCO1");
  EXPECT_EQ(Current(), "VCO1");
  TestDoc other(&prompts_);
  ASSERT_EQ(other.OnOpenDocument(path_), 1);
  // With 'x' the name is ignored and the first model is shown, as if none had been given.
  other.CreatePages('x', "VCO1");
  EXPECT_EQ(other.CurrentModel()->name, "A");
  TestDoc missing(&prompts_);
  ASSERT_EQ(missing.OnOpenDocument(path_), 1);
  // 'r' lets the name count too, but no model has it: nothing is shown, and there is no fallback
  // to A.
  missing.CreatePages('r', "nothing");
  EXPECT_EQ(missing.CurrentModel(), nullptr);
}

TEST_F(LibraryModelCommandsTest, NewModelsTakeDefaultNamesAndGoLast) {
  Open(".model model001\n.endmodel\n.model zeta\n.endmodel\n");
  prompts_.answers = {true};
  doc_.OnNewModel();
  // model001 is taken, so the first default name is model002; the name dialog sees the other names.
  EXPECT_EQ(prompts_.asked.back(), "Edit Model Name|model002");
  EXPECT_EQ(prompts_.othersSeen, (std::vector<std::string>{"model001", "zeta"}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"model001", "zeta", "model002"}));
  EXPECT_EQ(Current(), "model002");
  EXPECT_TRUE(doc_.IsModified());
  EXPECT_EQ(doc_.IsModelEdited(), 1);
  // Refused: nothing is added and the number is given back.
  prompts_.answers = {false};
  doc_.OnNewModel();
  EXPECT_EQ(doc_.ModelCount(), 3);
  prompts_.answers = {true};
  prompts_.names = {"Aardvark"};
  doc_.OnNewModel();
  // The refused try was offered model003 as well. Had its number not been given back, this one
  // would be model004.
  EXPECT_EQ(prompts_.asked.back(), "Edit Model Name|model003");
  // New models are appended whatever their name, so "Aardvark" is last here although it sorts
  // first.
  EXPECT_EQ(Names().back(), "Aardvark");
  ASSERT_EQ(doc_.WriteLibraryFile(path_), 1);
  const std::string saved = editortest::TempFolder::Read(path_);
  EXPECT_LT(saved.find(".model zeta"), saved.find("model002"));
}

TEST_F(LibraryModelCommandsTest, DefaultNamesGiveUpAfterTwentyTaken) {
  std::string bytes;
  for (int i = 1; i <= 20; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "model%03d", i);
    bytes += std::string(".model ") + name + "\n.endmodel\n";
  }
  Open(bytes);
  // The order of these two calls matters. The first tries model001 to model020, finds them taken
  // and returns the fixed text; the counter stays where it stopped, so the second starts at 21.
  EXPECT_EQ(doc_.MakeNewModelName(), "new model name");
  EXPECT_EQ(doc_.MakeNewModelName(), "model021");
}

TEST_F(LibraryModelCommandsTest, InsertCopyKeepsTheCopyOnlyWhenItsInfoIsAccepted) {
  Open(".model A\nKv = 1\n.endmodel\n.model B\n.endmodel\n");
  doc_.infoName = "A copy";
  doc_.OnInsertCopy();
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "A copy"}));
  // The copy's text gets the default name in quotes and keeps the body. "A copy" is missing from
  // it because the stub renames the field alone.
  EXPECT_EQ(doc_.ModelAt(2)->text, ".model \"model001\"\nKv = 1\n.endmodel\n");
  EXPECT_EQ(doc_.Combo().SelectedText(), "A copy");
  EXPECT_TRUE(doc_.IsModified());
  // Cleared so that the last check of the flag speaks for the refused copy and not for the
  // accepted one.
  doc_.SetModifiedFlag(0);
  doc_.infoName.clear();
  doc_.OnInsertCopy();
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "A copy"}));
  EXPECT_EQ(Current(), "A copy");
  EXPECT_FALSE(doc_.IsModified());
  // The number of the refused copy is used again.
  EXPECT_EQ(doc_.MakeNewModelName(), "model002");
}

TEST_F(LibraryModelCommandsTest, ACopyOfAModelThatCannotBeStoredGoesAndTheModelStays) {
  Open(".model A\nKv = 1\n.endmodel\n.model B\n.endmodel\n");
  doc_.infoName = "A copy";
  // The info edit would be accepted here, so it is the refused store of A that makes the copy go.
  doc_.store = 0;
  doc_.SetModelObjectInUse(1);
  doc_.SetModelEdited(1);
  doc_.OnInsertCopy();
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Current(), "A");
  EXPECT_EQ(doc_.Combo().SelectedText(), "A");
}

TEST_F(LibraryModelCommandsTest, DeleteShowsTheNextModelAndTheLastLeavesNone) {
  Open(".model A\n.endmodel\n.model B\n.endmodel\n.model C\n.endmodel\n");
  doc_.StepModel(LibraryWBDoc::kStepNext);
  prompts_.answers = {false};
  doc_.OnDeleteModel();
  EXPECT_EQ(prompts_.asked.back(), "Confirm Delete|Are you sure you want to delete model: B");
  EXPECT_EQ(doc_.ModelCount(), 3);
  prompts_.answers = {true};
  doc_.OnDeleteModel();
  EXPECT_EQ(Current(), "C");
  prompts_.answers = {true};
  doc_.OnDeleteModel();
  // C was the last entry, so there is no next model and the remaining A is shown.
  EXPECT_EQ(Current(), "A");
  prompts_.answers = {true};
  doc_.OnDeleteModel();
  EXPECT_EQ(doc_.ModelCount(), 0);
  EXPECT_EQ(doc_.CurrentModel(), nullptr);
  EXPECT_EQ(doc_.Combo().Count(), 0);
  EXPECT_TRUE(doc_.IsModified());
}

TEST_F(LibraryModelCommandsTest, EditingTheHeaderMarksTheLibraryModified) {
  Open("// old\n.model A\n.endmodel\n");
  prompts_.answers = {true};
  // Accepting the dialog with the same text is no change, so the library stays unmodified.
  prompts_.texts = {"// old\n"};
  doc_.OnFileHeader();
  EXPECT_FALSE(doc_.IsModified());
  prompts_.answers = {true};
  prompts_.texts = {"// new\n"};
  doc_.OnFileHeader();
  EXPECT_EQ(doc_.HeaderText(), "// new\n");
  EXPECT_TRUE(doc_.IsModified());
  // The header belongs to the library and not to a model, so the model's own edited flag stays
  // clear.
  EXPECT_EQ(doc_.IsModelEdited(), 0);
  ASSERT_EQ(doc_.OnSaveDocument(path_), 1);
  // Saving turns the line feeds into CR LF and puts an empty line after the header and after the
  // model.
  EXPECT_EQ(editortest::TempFolder::Read(path_), "// new\r\n\r\n.model A\r\n.endmodel\r\n\r\n");
}

TEST_F(LibraryModelCommandsTest, UndoReloadsTheStoredText) {
  Open(".model A\n.endmodel\n");
  // Nothing is modified yet, so undo does not load; the one load counted is that of opening.
  doc_.OnUndoModelChanges();
  EXPECT_EQ(doc_.loaded.size(), 1u);
  doc_.SetModifiedFlag(1);
  doc_.OnUndoModelChanges();
  EXPECT_EQ(doc_.loaded.size(), 2u);
  EXPECT_EQ(doc_.IsModelEdited(), 0);
  // Undo clears the model's edited flag but leaves the library's, which may stand for other
  // changes.
  EXPECT_TRUE(doc_.IsModified());
}

}  // namespace
