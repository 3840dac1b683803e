// What the editor saves the main program can read: a library that would not read again is refused with
// the reader's message and nothing is written; a file that is no library file is refused when opened;
// edits of a model shown as text are never dropped unseen.
#include <gtest/gtest.h>

#include <QTextEdit>
#include <filesystem>
#include <set>

#include "dataflow/ELDouble.h"
#include "dataflow/ELModel.h"
#include "dataflow/ELTable.h"
#include "library/LibraryFileErrorDlg.h"
#include "library/LibraryHost.h"
#include "libraryeditor/CYAApp.h"
#include "libraryeditor/VCOLibWBDoc.h"
#include "libraryeditor/WBFrame.h"
#include "platform/core/RecordingSinks.h"
#include "tests/libraryeditor/EditorTestSupport.h"

namespace {

// Shown ("Ideal") holds only keys the editor writes; Texted has a key it does not write, so it is edited as
// its text.
constexpr const char* kLibrary =
    "// my VCOs\n\n.model Ideal\nManuf = \"Acme\"\nKv = 20M\nV0 = 2\nF0 = 1G\n.endmodel\n\n"
    ".model Texted\nNotes = \"n\"\nKv = 30M\nPNTable = {100, -80, 1k, -120, 10k, -140}\n.endmodel\n";

using RecordingHost = editortest::RecordingLibraryHost;

class SavedLibraryChecks : public ::testing::Test {
 protected:
  SavedLibraryChecks() {
    SetLibraryHost(&host_);
    platform::SetMessageSink(&boxes_);
    path_ = dirs_.Write("VCO/mine.lib", kLibrary);
    app_.ReadCommandLine({path_, "-mIdeal"});
  }
  ~SavedLibraryChecks() override {
    platform::SetMessageSink(nullptr);
    SetLibraryHost(nullptr);
  }
  // The text page of a model shown as text, edited as a user would.
  void TypeOnTextPage(const std::string& text) {
    frame_.TextEdit()->setPlainText(QString::fromStdString(text));
    frame_.TextEdit()->document()->setModified(true);
  }
  std::string Saved() const { return editortest::TempFolder::Read(path_); }

  RecordingHost host_;
  platform::RecordingMessageSink boxes_;
  editortest::TempFolder dirs_;
  editortest::InstalledEditorTemplates templates_;
  editortest::ScriptedPrompts prompts_;
  kestrane::CYAApp app_;
  VCOLibWBDoc doc_{&prompts_, false};
  WBFrame frame_{app_, doc_};
  std::string path_;
};

struct RefusedCase {
  const char* name;
  // What the user changes before saving.
  void (*edit)(SavedLibraryChecks& test, VCOLibWBDoc& doc, editortest::ScriptedPrompts& prompts,
               WBFrame& frame);
  const char* message;  // a part of the message shown
};

class RefusedSave : public SavedLibraryChecks, public ::testing::WithParamInterface<RefusedCase> {
 public:
  using SavedLibraryChecks::TypeOnTextPage;
};

TEST_P(RefusedSave, IsToldWithTheReadersMessageAndWritesNothing) {
  ASSERT_TRUE(frame_.OpenLibrary(path_));
  GetParam().edit(*this, doc_, prompts_, frame_);
  prompts_.messages.clear();
  EXPECT_FALSE(frame_.Save({}));
  EXPECT_EQ(Saved(), kLibrary);
  ASSERT_FALSE(prompts_.messages.empty());
  EXPECT_NE(prompts_.messages.back().find(GetParam().message), std::string::npos) << prompts_.messages.back();
  EXPECT_TRUE(doc_.IsModified());
}

void EditHeader(VCOLibWBDoc& doc, editortest::ScriptedPrompts& prompts, const std::string& header) {
  prompts.texts.push_back(header);
  prompts.answers.push_back(true);
  doc.OnFileHeader();
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, RefusedSave,
    ::testing::Values(
        RefusedCase{"HeaderStatement",
                    [](SavedLibraryChecks&, VCOLibWBDoc& doc, editortest::ScriptedPrompts& p, WBFrame&) {
                      EditHeader(doc, p, "// my VCOs\n.param x = 1\n");
                    },
                    "Line 2: .model expected"},
        RefusedCase{"HeaderBlockNotClosed",
                    [](SavedLibraryChecks&, VCOLibWBDoc& doc, editortest::ScriptedPrompts& p, WBFrame&) {
                      EditHeader(doc, p, "// my VCOs\n<notes>\nabout them\n");
                    },
                    "Missing end of block for <notes>"},
        RefusedCase{"StatementAfterTheModelOnItsTextPage",
                    [](SavedLibraryChecks& t, VCOLibWBDoc& doc, editortest::ScriptedPrompts&, WBFrame& f) {
                      f.ExecuteCommand(WBFrame::kEndModel);
                      ASSERT_EQ(doc.CurrentModel()->name, "Texted");
                      ASSERT_FALSE(doc.IsModelObjectInUse());
                      static_cast<RefusedSave&>(t).TypeOnTextPage(
                          ".model Texted\nNotes = \"n\"\nKv = 30M\n.endmodel\n.param y = 2\n");
                    },
                    "Line 5: .model expected"},
        RefusedCase{"TextPageTheProgramRefuses",
                    [](SavedLibraryChecks& t, VCOLibWBDoc& doc, editortest::ScriptedPrompts&, WBFrame& f) {
                      f.ExecuteCommand(WBFrame::kEndModel);
                      ASSERT_FALSE(doc.IsModelObjectInUse());
                      static_cast<RefusedSave&>(t).TypeOnTextPage(
                          ".model Texted\nNotes = \"n\"\nF0 = 1G\n.endmodel\n");
                    },
                    "Error 300: Kv, F1 or TuningTable must be defined for VCO"},
        RefusedCase{"RequiredValueClearedInTheParameterList",
                    [](SavedLibraryChecks&, VCOLibWBDoc& doc, editortest::ScriptedPrompts&, WBFrame&) {
                      ASSERT_TRUE(doc.IsModelObjectInUse());
                      // An empty cell of an omit_ok value marks it Not Used.
                      doc.ModelObject().Number("Kv")->SetUnused(1, 1, 1);
                      ASSERT_TRUE(doc.ModelObject().Number("Kv")->IsOmitted());
                      doc.SetModifiedFlag(true);
                    },
                    "Variable \"Kv\" must be defined"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// Every shipped library, in the editor of its kind: it saves, and it reads again; the sample libraries
// made for the editor open every model in the parameter list, one for each tuning law and noise form the
// list edits, and save every model as the list writes it, through the program's reader.
struct ShippedCase {
  const char* file;
  bool reference;
  bool editable;  // every model opens in the parameter list
};

class ShippedLibraries : public ::testing::TestWithParam<ShippedCase> {};

TEST_P(ShippedLibraries, SaveReadAgainAndTheSamplesOpenInTheParameterList) {
  const ShippedCase& c = GetParam();
  RecordingHost host;
  SetLibraryHost(&host);
  editortest::TempFolder dirs;
  editortest::InstalledEditorTemplates templates;
  editortest::ScriptedPrompts prompts;
  kestrane::CYAApp app;
  const std::string copy =
      dirs.Write(std::string("copy/") + c.file,
                 editortest::TempFolder::Read(std::string(OSTREL_SOURCE_DIR) + "/data/libraries/" + c.file));
  app.ReadCommandLine(c.reference ? std::vector<std::string>{copy, "-r"} : std::vector<std::string>{copy});
  {
    VCOLibWBDoc doc(&prompts, c.reference);
    WBFrame frame(app, doc);
    ASSERT_TRUE(frame.OpenLibrary(copy));
    std::set<int> laws, kinds;
    frame.ExecuteCommand(WBFrame::kStartModel);
    for (int i = 0; i < doc.ModelCount(); ++i) {
      ASSERT_NE(doc.CurrentModel(), nullptr);
      if (c.editable) {
        EXPECT_TRUE(doc.IsModelObjectInUse()) << doc.CurrentModel()->name;
        std::string lines;
        EXPECT_EQ(doc.ModelObject().Validate(lines), 1) << doc.CurrentModel()->name << ": " << lines;
        laws.insert(doc.ModelObject().GetTuningLaw());
        kinds.insert(doc.ModelObject().GetPhaseNoiseKind());
        // Stored as the parameter list writes it, so that the save reads what the editor wrote.
        doc.SetModelEdited(1);
      }
      frame.ExecuteCommand(WBFrame::kNextModel);
    }
    if (c.editable && !c.reference) {
      EXPECT_EQ(laws, (std::set<int>{VCO_ELObject::IDEAL, VCO_ELObject::TWOPOINT, VCO_ELObject::TUNINGTABLE,
                                     VCO_ELObject::DATASHEET_KV, VCO_ELObject::MULTIBAND,
                                     VCO_ELObject::VCXO_PULLING}));
    }
    if (c.editable) {
      EXPECT_EQ(kinds, (std::set<int>{VCO_ELObject::NONE, VCO_ELObject::TWO_CORNER, VCO_ELObject::POINT_FLOOR,
                                      VCO_ELObject::LEESON, VCO_ELObject::PN_TABLE}));
    }
    doc.SetModifiedFlag(true);
    prompts.messages.clear();
    EXPECT_TRUE(frame.Save({})) << (prompts.messages.empty() ? std::string() : prompts.messages.back());
    EXPECT_TRUE(frame.OpenLibrary(copy));
    EXPECT_TRUE(host.errors.empty()) << host.errors.front();
  }
  SetLibraryHost(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedLibraries,
                         ::testing::Values(ShippedCase{"VCO/Halvard_VCO.lib", false, false},
                                           ShippedCase{"VCO/Veltronic.lib", false, false},
                                           ShippedCase{"VCO/Brenhold_Editable_VCO.lib", false, true},
                                           ShippedCase{"Ref/Orvane_Reference.lib", true, false},
                                           ShippedCase{"Ref/Brenhold_Editable_Reference.lib", true, true}));

TEST_F(SavedLibraryChecks, AFolderIsRefusedWhenOpenedAndTheLibraryShownStays) {
  ASSERT_TRUE(frame_.OpenLibrary(path_));
  const std::string folder = dirs_.Path("VCO/folder.lib");
  std::filesystem::create_directories(folder);
  prompts_.messages.clear();
  EXPECT_FALSE(frame_.OpenLibrary(folder));
  ASSERT_EQ(prompts_.messages.size(), 1u);
  EXPECT_EQ(prompts_.messages[0], "Unable to open file " + folder);
  EXPECT_EQ(doc_.ModelCount(), 2);
}

// A read-only library (the shipped ones are) is replaced only when the user says so, and stays read-only.
TEST_F(SavedLibraryChecks, SavingOverAReadOnlyLibraryAsksAndKeepsItsMark) {
  namespace fs = std::filesystem;
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read;
  ASSERT_TRUE(frame_.OpenLibrary(path_));
  fs::permissions(path_, readOnly, fs::perm_options::replace);
  doc_.SetModifiedFlag(true);
  prompts_.answers = {false};
  EXPECT_FALSE(frame_.Save({}));
  ASSERT_EQ(prompts_.asked.size(), 1u);
  EXPECT_EQ(prompts_.asked[0], "|" + path_ + " is read-only.\nDo you want to replace it?");
  EXPECT_EQ(Saved(), kLibrary);
  EXPECT_TRUE(doc_.IsModified());
  prompts_.answers = {true};
  EXPECT_TRUE(frame_.Save({}));
  EXPECT_NE(Saved(), kLibrary);  // written again, in the writer's line ends
  EXPECT_EQ(fs::status(path_).permissions(), readOnly);
}

// The tables of a model shown as text can be looked at but not typed into: a typed cell is refused with
// the reason, and the saved text keeps what it had.
TEST_F(SavedLibraryChecks, ATypedCellOfATextModelsTableIsRefusedWithItsReason) {
  ASSERT_TRUE(frame_.OpenLibrary(path_));
  frame_.ExecuteCommand(WBFrame::kEndModel);
  ASSERT_FALSE(doc_.IsModelObjectInUse());
  ELDouble* cell = doc_.ModelObject().PhaseNoiseTable().GetCell(2, 1);
  ASSERT_NE(cell, nullptr);
  EXPECT_DOUBLE_EQ(cell->Value(), -140);
  host_.messages.clear();
  EXPECT_EQ(cell->SetValueChecked(-150, 1, 1), 0);
  EXPECT_DOUBLE_EQ(cell->Value(), -140);
  EXPECT_EQ(host_.messages, std::vector<std::string>{VCOLibWBDoc::kTextModelTables});
  EXPECT_FALSE(doc_.IsModified());
  EXPECT_TRUE(frame_.Save({}));
  EXPECT_NE(Saved().find("PNTable = {100, -80, 1k, -120, 10k, -140}"), std::string::npos) << Saved();
  // A model the parameter list edits takes typed cells.
  frame_.ExecuteCommand(WBFrame::kStartModel);
  ASSERT_TRUE(doc_.IsModelObjectInUse());
  EXPECT_EQ(doc_.ModelObject().TablesReadOnlyReason(), "");
}

// Edit Info on a model shown as text shows its maker and web pages, keeps what is typed there and stops
// when the text being edited cannot be stored.
TEST_F(SavedLibraryChecks, EditInfoOnATextModelCarriesItsFieldsAndStopsOnARefusedStore) {
  ASSERT_TRUE(frame_.OpenLibrary(path_));
  frame_.ExecuteCommand(WBFrame::kEndModel);
  ASSERT_FALSE(doc_.IsModelObjectInUse());
  TypeOnTextPage(".model Texted\nNotes = \"n\"\nKv = 30M\nV1 = 3\nV2 = 1\nF1 = 1G\nF2 = 1.1G\n.endmodel\n");
  prompts_.names.push_back("Renamed");
  prompts_.answers.push_back(true);
  doc_.OnEditInfo();
  EXPECT_EQ(doc_.CurrentModel()->name, "Texted");
  ASSERT_FALSE(prompts_.messages.empty());
  EXPECT_NE(prompts_.messages.back().find("V1 must be <= V2\n"), std::string::npos)
      << prompts_.messages.back();
  // What was typed stays on the page.
  EXPECT_NE(frame_.TextEdit()->toPlainText().toStdString().find("V1 = 3\nV2 = 1"), std::string::npos);

  TypeOnTextPage(".model Texted\nNotes = \"n\"\nManuf = \"Old Works\"\nKv = 30M\n.endmodel\n");
  prompts_.answers.clear();
  prompts_.names.clear();
  prompts_.asked.clear();
  prompts_.names.push_back("Renamed");
  prompts_.makers.push_back("New Works");
  prompts_.answers.push_back(true);
  doc_.OnEditInfo();
  ASSERT_EQ(prompts_.asked.size(), 1u);
  EXPECT_EQ(prompts_.asked[0], "Edit VCO Model Info|Texted|Old Works");
  EXPECT_EQ(doc_.CurrentModel()->name, "Renamed");
  EXPECT_EQ(doc_.CurrentModel()->text,
            ".model Renamed\nNotes = \"n\"\nManuf = \"New Works\"\nKv = 30M\n.endmodel\n");
  EXPECT_EQ(frame_.TextEdit()->toPlainText().toStdString(), doc_.CurrentModel()->text);
}

// A model whose body does not parse is shown as text with what is wrong in it.
TEST_F(SavedLibraryChecks, ASyntaxErrorInAModelsBodyIsShown) {
  ASSERT_TRUE(frame_.OpenLibrary(path_));
  const std::string bad = dirs_.Write("VCO/bad.lib", ".model B\nKv = 1M\nV0 = = 2\n.endmodel\n");
  prompts_.messages.clear();
  ASSERT_TRUE(frame_.OpenLibrary(bad));
  ASSERT_NE(doc_.CurrentModel(), nullptr);
  EXPECT_FALSE(doc_.IsModelObjectInUse());
  ASSERT_EQ(prompts_.messages.size(), 1u);
  EXPECT_NE(prompts_.messages[0].find("primary expected"), std::string::npos) << prompts_.messages[0];
}

// Graph Ranges redraws the graphs at once and does not count as a change of the library.
TEST_F(SavedLibraryChecks, NewGraphRangesRedrawWithoutMarkingTheLibrary) {
  ASSERT_TRUE(frame_.OpenLibrary(path_));
  VCOGraphRanges ranges = doc_.ModelObject().GraphRanges();
  ranges.fixedRanges = 1;
  ranges.startVolts = 1;
  ranges.stopVolts = 3;
  ranges.points = 21;
  int redraws = 0;
  doc_.SetChangeObserver([&redraws] { ++redraws; });
  doc_.OnGraphRanges(ranges);
  EXPECT_GE(redraws, 1);
  EXPECT_FALSE(doc_.IsModified());
  EXPECT_EQ(doc_.IsModelEdited(), 0);
  EXPECT_EQ(doc_.ModelObject().GraphRanges().points, 21);
}

}  // namespace
