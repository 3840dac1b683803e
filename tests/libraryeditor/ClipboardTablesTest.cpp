// Copying and pasting the tuning and phase-noise tables through the clipboard as tab-separated text.
#include <gtest/gtest.h>

#include "dataflow/YAMessageLog.h"
#include "libraryeditor/VCOLibWBDoc.h"
#include "platform/gui/RenderTargets.h"
#include "presentation/PlotDocContext.h"
#include "presentation/PlotDocument.h"
#include "schematic/CYADoc.h"
#include "tests/library/TestLibraryHost.h"
#include "tests/libraryeditor/EditorTestSupport.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// The tests drive a VCOLibWBDoc with library text written to a temporary folder and check its
// table copy and paste handlers, the messages a recalculation logs for a refused model, and the
// plots on the graphs sheet. The clipboard and the unit question are replaced by two small fakes,
// so the fields a test sets beforehand decide how a paste goes. Open calls OnOpenDocument and then
// CreatePages, and the handlers are called only after both, apart from one check on a document
// with no library yet. The log and graph tests build their host, folder, templates and prompts as
// locals instead of using the fixture.
class FakeClipboard : public LibraryClipboard {
 public:
  void SetText(const std::string& t) override { text = t; }
  // With hasText false the call fails and leaves t untouched, as for a clipboard that holds no
  // text.
  bool GetText(std::string& t) override {
    if (!hasText) return false;
    t = text;
    return true;
  }
  // Starts non-empty so that a copy that writes an empty string differs from one that never calls
  // SetText.
  std::string text = "stale";
  bool hasText = true;
};

class UnitAsker : public TuningPasteAsker {
 public:
  // On entry u carries the unit the document offers, so it is saved before being overwritten. It
  // is overwritten even when answer is false, so the caller must look at the result before using
  // u.
  bool AskUnit(const std::vector<double>& values, int& u) override {
    seen = values;
    shownUnit = u;
    u = unit;
    return answer;
  }
  int unit = 1;
  int shownUnit = -1;
  bool answer = true;
  std::vector<double> seen;
};

class ClipboardTablesTest : public ::testing::Test {
 protected:
  // A failed ASSERT leaves only this helper and skips CreatePages; the calling test still goes on.
  // Two calls with the same folder overwrite the same t.lib.
  void Open(VCOLibWBDoc& doc, const std::string& folder, const std::string& bytes) {
    ASSERT_EQ(doc.OnOpenDocument(dirs_.Write(folder + "/t.lib", bytes)), 1);
    doc.CreatePages(0, "");
  }
  // The documents are locals of the tests, so they are destroyed before these members, which they
  // refer to.
  TestLibraryHost host_;
  editortest::TempFolder dirs_;
  editortest::InstalledEditorTemplates templates_;
  editortest::ScriptedPrompts prompts_;
  FakeClipboard clipboard_;
  UnitAsker asker_;
};

TEST_F(ClipboardTablesTest, CopyingATableTheModelDoesNotUseEmptiesTheClipboard) {
  VCOLibWBDoc doc(&prompts_, false);
  Open(doc, "VCO", ".model K\nKv = 1M\n.endmodel\n");
  doc.OnCopyTuningTable(clipboard_);
  EXPECT_EQ(clipboard_.text, "");
  Open(doc, "VCO", ".model T\nfscale = 1e6\nTuningTable = {0, 900, 5, 1100}\n.endmodel\n");
  doc.OnCopyTuningTable(clipboard_);
  // The frequencies come out as the library writes them, 900 and not 900e6, with a tab between the
  // columns and a line feed after each row.
  EXPECT_EQ(clipboard_.text, "0\t900\n5\t1100\n");
}

TEST_F(ClipboardTablesTest, APastedTuningTableTakesTheChosenUnit) {
  VCOLibWBDoc doc(&prompts_, false);
  Open(doc, "VCO", ".model T\nfscale = 1e6\nTuningTable = {0, 900, 5, 1100}\n.endmodel\n");
  clipboard_.text = "0\t950000\r\n2.5\t1000000\r\n5\t1050000\r\n";
  asker_.unit = 1;  // kHz
  ASSERT_EQ(doc.OnPasteTuningTable(clipboard_, asker_), 1);
  // For this table with fscale = 1e6 the document offers unit 2, before the asker replaces it with
  // 1.
  EXPECT_EQ(asker_.shownUnit, 2);
  EXPECT_EQ(asker_.seen.size(), 6u);
  VCO_ELObject& m = doc.ModelObject();
  // The vector alternates voltage and frequency, so index 1 is the frequency of the first row:
  // 950000 kHz is 950e6 Hz.
  EXPECT_DOUBLE_EQ(m.TuningVector()[1], 950e6);
  EXPECT_EQ(m.TuningTable().GetColumnTitles()[1], "Freq (kHz)");
  std::string text;
  ASSERT_EQ(m.GetTuningTableText(text), 1);
  EXPECT_EQ(text, "0\t950000\n2.5\t1000000\n5\t1050000\n");
  // Cancel in the unit dialog, and a refused text, leave the table as it is.
  asker_.answer = false;
  // This text is well formed, so only the false answer can cause the refusal.
  clipboard_.text = "0\t1\n1\t2\n";
  EXPECT_EQ(doc.OnPasteTuningTable(clipboard_, asker_), 0);
  clipboard_.text = "0\t1\n1\tx\n";
  EXPECT_EQ(doc.OnPasteTuningTable(clipboard_, asker_), 0);
  // The answer is still false here, so the 0 above would not tell a bad cell from a cancel; the
  // message does.
  EXPECT_EQ(prompts_.messages.back(), "Bad format in cell:\n      \"x\"");
  ASSERT_EQ(m.GetTuningTableText(text), 1);
  EXPECT_EQ(text, "0\t950000\n2.5\t1000000\n5\t1050000\n");
}

TEST_F(ClipboardTablesTest, APhaseNoiseTableIsTakenOnlyByATableModel) {
  VCOLibWBDoc doc(&prompts_, true);
  EXPECT_FALSE(doc.CanPasteTuningTable());
  Open(doc, "Ref", ".model R\nFrequency = 10M\nPNFloor = -160\nPNCorner = 1k\n.endmodel\n");
  clipboard_.text = "10\t-90\n1000\t-140\n";
  EXPECT_EQ(doc.OnPastePhaseNoiseTable(clipboard_), 1);
  EXPECT_TRUE(prompts_.messages.empty());
  std::string text;
  // The paste returned 1 without a message, yet this model is described by PNFloor and PNCorner
  // and still has no table text. A result of 1 therefore does not prove that the table was taken.
  EXPECT_EQ(doc.ModelObject().GetPhaseNoiseTableText(text), 0);
  Open(doc, "Ref", ".model R\nFrequency = 10M\nPNTable = {10, -80, 100, -100}\n.endmodel\n");
  ASSERT_EQ(doc.OnPastePhaseNoiseTable(clipboard_), 1);
  ASSERT_EQ(doc.ModelObject().GetPhaseNoiseTableText(text), 1);
  EXPECT_EQ(text, "10\t-90\n1000\t-140\n");
  clipboard_.hasText = false;
  EXPECT_EQ(doc.OnPastePhaseNoiseTable(clipboard_), 0);
}

}  // namespace

namespace {

class RecordingLog : public YAMessageLog {
 public:
  // Either pointer may be null and is then written as empty text, because building a std::string
  // from a null pointer is undefined.
  void WriteHelpMessage(const char* prefix, int id, const char* detail) override {
    lines.push_back(std::string(prefix ? prefix : "") + "#" + std::to_string(id) + " " +
                    (detail ? detail : ""));
  }
  void WriteLine(const std::string& line) override { lines.push_back(line); }
  void Clear() override { lines.clear(); }
  bool HasMessage(int) const override { return false; }
  void AutoShow() override {}
  std::vector<std::string> lines;
};

TEST(LibraryRecalculation, AnInvalidModelEndsTheRecalculationWithItsChecks) {
  TestLibraryHost host;
  editortest::TempFolder dirs;
  editortest::InstalledEditorTemplates templates;
  editortest::ScriptedPrompts prompts;
  RecordingLog log;
  VCOLibWBDoc doc(&prompts, false);
  // The qualified name picks the base class function directly, without virtual dispatch. The log
  // has to be set before RecalcAll, whose messages the test reads.
  doc.CYAWorkbookDoc::SetMessageWindow(&log);
  ASSERT_TRUE(doc.OnOpenDocument(
      dirs.Write("VCO/t.lib", ".model A\nKv = 100M\nF1 = 1G\nF2 = 1.2G\nV1 = 3\nV2 = 3\n.endmodel\n")));
  doc.CreatePages(0, "");
  doc.RecalcAll();
  std::string all;
  // The lines are joined so that the search does not depend on which line holds the text.
  for (const std::string& l : log.lines) all += l + "|";
  EXPECT_NE(all.find("V1 must be <= V2"), std::string::npos) << all;
  EXPECT_FALSE(doc.IsModified());
}

}  // namespace

namespace {

TEST(LibraryGraphs, TheGraphsSheetPlotsTheModelsResultsAt100And200Percent) {
  TestLibraryHost host;
  editortest::TempFolder dirs;
  editortest::InstalledEditorTemplates templates;
  editortest::ScriptedPrompts prompts;
  RegisterPlotObjectMakers();
  VCOLibWBDoc doc(&prompts, false);
  ASSERT_TRUE(doc.OnOpenDocument(
      dirs.Write("VCO/g.lib",
                 ".model G\nfscale = 1e6\nKv = 40\nF1 = 900\nF2 = 1100\nV1 = 0\nV2 = 5\n"
                 "TuningTable = {0, 900, 2.5, 1010, 5, 1100}\nPNTable = {100, -60, 1e4, -100, 1e6, -140}\n"
                 "PNFloor = -160\n.endmodel\n")));
  doc.CreatePages(0, "");
  CYADoc* graphs = doc.GraphsSheet();
  ASSERT_NE(graphs, nullptr);
  EXPECT_EQ(graphs->GetTitle(), "Graphs");
  ASSERT_EQ(graphs->CountObjects(), 2);
  // Building the pages and their plots must not count as an edit of the library.
  EXPECT_FALSE(doc.IsModified());
  doc.RecalcAll();
  std::vector<PlotDocContext*> plots;
  // The objects form a list linked through next. An object of another type would give a null
  // entry, which the assertions below catch, and the count of 2 checked above makes both indexes
  // valid.
  for (DrawObject* o = graphs->FirstObject(); o; o = o->next)
    plots.push_back(dynamic_cast<PlotDocContext*>(o));
  ASSERT_NE(plots[0], nullptr);
  ASSERT_NE(plots[1], nullptr);
  for (PlotDocContext* p : plots) {
    ASSERT_GT(p->plotDoc->traces.count, 0);
    EXPECT_TRUE(p->plotDoc->FindTrace(TraceId::kMain)->hasData);
  }
  const int w = 480, h = 780;
  for (double ratio : {1.0, 2.0}) {
    const QImage image = platform::gui::RenderToImage(
        w, h, platform::Rgb(255, 255, 255),
        [&](platform::DrawContext& dc) {
          // The mapping uses the same w and h in both passes; only ratio changes between the two
          // pictures.
          dc.SetMapping({60, -1420, 940, 20}, {0, 0, double(w), double(h)});
          graphs->DrawAll(dc, false);
        },
        ratio);
    const std::string file = guitest::RenderDir() + "kestrane-graphs" + (ratio > 1 ? "-200.png" : "-100.png");
    EXPECT_TRUE(platform::gui::SavePng(image, file)) << file;
  }
}

}  // namespace
