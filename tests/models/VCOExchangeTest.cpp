// Tests of the VCO's design-record exchange, rows, tuning bands, matching range, archive and library re-read.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "dataflow/EdListRows.h"
#include "design/PLLContext.h"
#include "design/PhaseNoiseData.h"
#include "foundation/SimpleIniFile.h"
#include "platform/core/Archive.h"
#include "tests/design/TestBytes.h"
#include "tests/models/RecordingEditorHost.h"
#include "tests/models/VCOTestSupport.h"

namespace {

using namespace vco_test;

// Follows a VCO through its exchanges with the rest of the program. Design data goes in through
// ApplyContext and out through FillContext, and the tests read the resulting values, options and
// rows from the object's fields. The archive tests build byte streams, partly by hand, to pin the
// stored layout and to show that a refused record changes nothing. The last test runs the library
// editor against a recording host and checks when the model is read again.
std::string Model(const std::string& name, const std::string& body) {
  return ".model " + name + "\n" + body + "\n.endmodel\n\n";
}

// The texts of the listed rows under a row.
std::vector<std::string> Shown(const EdListRows& list, int parent) {
  // Looks at direct children only, and leaves out rows that exist but are hidden.
  std::vector<std::string> out;
  for (EdListRow* r : list.GetChildren(parent))
    if (r->IsListed()) out.push_back(r->GetText());
  return out;
}

TEST_F(VCOTest, CustomVCOTakesKvAndIsCentredOnTheDesign) {
  PLLContext ctx;
  // Kind 1 is the custom VCO, described by the design's Kv alone; kind 0 in the later tests takes
  // a library model.
  ctx.vcoKind = 1;
  ctx.customVCOKv = 25e6;
  ctx.minOutputFrequency = 1e9;
  ctx.maxOutputFrequency = 1.2e9;
  ctx.chargePumpSupply = 3.3;
  std::string messages;
  vco.ApplyContext(ctx, messages);
  EXPECT_EQ(vco.kind, 1);
  EXPECT_EQ(vco.GetModelName(), "custom");
  EXPECT_EQ(vco.kv.Value(), 25e6);
  EXPECT_EQ(vco.f0.Value(), 1.1e9);  // the middle of 1 to 1.2 GHz
  EXPECT_EQ(vco.v0.Value(), 1.65);   // the middle of 0 to 3.3 V
  EXPECT_FALSE(vco.tuningLawChoice.IsEditable());
  EXPECT_EQ(vco.GetLibraryRecord(), nullptr);
  EXPECT_FALSE(vco.CanEditInLibraryEditor());
  EXPECT_EQ(messages, "");
  // A value the user typed stays; a reset of the other parameters centres again.
  vco.f0.MarkUserOverride();
  vco.f0.SetValue(1.05e9, 0);
  // The design is filled from the VCO first, so the next apply starts from the VCO's present
  // state.
  vco.FillContext(ctx);
  ctx.SetResetOtherParameters(0);
  vco.ApplyContext(ctx, messages);
  EXPECT_EQ(vco.f0.Value(), 1.05e9);
  ctx.SetResetOtherParameters(1);
  vco.ApplyContext(ctx, messages);
  EXPECT_EQ(vco.f0.Value(), 1.1e9);
  // Filled back, the design gets the custom record and Kv.
  vco.kv.SetValue(30e6, 0);
  // A fresh design, so the Kv found in its custom record can only have come from this fill.
  PLLContext out;
  vco.FillContext(out);
  EXPECT_EQ(out.vcoKind, 1);
  EXPECT_EQ(out.customVCOKv, 30e6);
  EXPECT_EQ(out.GetOrCreateCustomVCOData()->Kv.value, 30e6);
  EXPECT_EQ(out.GetOrCreateCustomVCOData()->modelName, "custom");
}

TEST_F(VCOTest, LibraryModelAppliedInOrderAndItsStampReported) {
  PLLContext ctx;
  ctx.vcoKind = 0;
  ctx.vcoLibraryFile = "Mine";
  ctx.vcoModelName = "KMQ2496";
  ctx.vcoDivider = 4;
  VCOContext* rec = ctx.GetOrCreateLibraryVCOData();
  rec->tuningLaw = VCOContext::kTwoPoint;
  rec->F1.SetValue(1e9);
  rec->F2.SetValue(2e9);
  rec->DividerN.SetTable(Values({1, 2, 4, 8}));
  // The stamp tells one state of the library from another; a later apply of the same model with a
  // different stamp is what gets reported.
  rec->libraryStamp = 77;
  std::string messages;
  vco.ApplyContext(ctx, messages);
  EXPECT_EQ(messages, "");  // the first apply of a document
  EXPECT_EQ(vco.kind, 0);
  EXPECT_EQ(vco.GetTuningLaw(), VCO::kTwoPoint);
  EXPECT_EQ(vco.libraryStamp, 77u);
  EXPECT_EQ(vco.record.loaded, 1);
  EXPECT_TRUE(vco.flags & VCO::kRegisterDivider);
  // The divider comes from the own copy of the record, its ratio from the design.
  EXPECT_EQ(vco.dividerPresent, 1);
  EXPECT_EQ(vco.divider.GetRatio(), 4);
  EXPECT_TRUE(vco.tuningLawChoice.IsEditable());
  ASSERT_NE(vco.GetLibraryRecord(), nullptr);
  vco.ApplyContext(ctx, messages);
  EXPECT_EQ(messages, "");  // same stamp
  // Applying twice with stamp 78 reports once, because the first apply takes over the new stamp.
  // Stamp 79 then adds the second line, as messages are appended to the string.
  rec->libraryStamp = 78;
  vco.ApplyContext(ctx, messages);
  vco.ApplyContext(ctx, messages);
  rec->libraryStamp = 79;
  vco.ApplyContext(ctx, messages);
  EXPECT_EQ(
      messages,
      "VCO model \"KMQ2496\" library parameters updated\nVCO model \"KMQ2496\" library parameters updated\n");
  // Another model is no update of this one.
  ctx.vcoModelName = "OTHER";
  // The stamp changes along with the name, so it is the different name that keeps the report away.
  // The record still holds the same divider table, yet the register-divider flag is cleared.
  rec->libraryStamp = 80;
  messages.clear();
  vco.ApplyContext(ctx, messages);
  EXPECT_EQ(messages, "");
  EXPECT_FALSE(vco.flags & VCO::kRegisterDivider);
}

TEST_F(VCOTest, ChecksAreReportedTogether) {
  vco.kv.SetValue(0, 0);
  vco.f1.SetValue(0, 0);
  // Both faults are logged in one pass, without stopping at the first. The argument changes the
  // result but not the messages: 4 returns 0 and 5 returns 1.
  EXPECT_EQ(vco.ValidateInputs(4), 0);
  EXPECT_NE(log.Text().find("Kv must not be Zero"), std::string::npos);
  EXPECT_NE(log.Text().find("F1 must be > 0"), std::string::npos);
  // Cleared so that the searches below cannot find the text of the first call.
  log.Clear();
  EXPECT_EQ(vco.ValidateInputs(5), 1);
  EXPECT_NE(log.Text().find("Kv must not be Zero"), std::string::npos);
  EXPECT_NE(log.Text().find("F1 must be > 0"), std::string::npos);
}

TEST_F(VCOTest, MatchingInductanceOutsideItsTableTakesTheEndWithAWarning) {
  vco.matching.SelectIndex(0, 0);
  struct Case {
    double MHz, nH;
    bool warned;
  };
  // The inductance runs from 150 nH at 65 MHz to 25 nH at 400 MHz. The ends themselves give no
  // warning; 500 and 40 MHz take the nearer end and do.
  const Case cases[] = {{65, 150, false}, {400, 25, false}, {500, 25, true}, {40, 150, true}};
  for (const Case& c : cases) {
    log.Clear();
    // All three frequencies are set alike, so the result does not depend on which of them the
    // matching uses.
    host.specs.minFreq.SetValue(c.MHz * 1e6, 0);
    host.specs.maxFreq.SetValue(c.MHz * 1e6, 0);
    host.specs.designFreq.SetValue(c.MHz * 1e6, 0);
    vco.UpdateOutputMatching();
    EXPECT_NEAR(vco.lm.Value(), c.nH * 1e-9, 1e-18) << c.MHz;
    EXPECT_EQ(log.Text().find("65 MHz to 400 MHz") != std::string::npos, c.warned) << c.MHz << log.Text();
  }
}

TEST_F(VCOTest, AtMostTwentyTuningBandsAreListed) {
  host.specs.minFreq.SetValue(1.5e9, 0);
  host.specs.maxFreq.SetValue(1.6e9, 0);
  host.specs.designFreq.SetValue(1.55e9, 0);
  vco.record.TuningBands.dimension(25);
  for (int i = 0; i < 25; ++i) {
    auto& band = vco.record.TuningBands[i];
    band.name = "B" + std::to_string(i);
    // Bands 0 to 2 miss the design's range; every other one covers it.
    band.table = i < 3 ? Values({0, 1e9, 5, 1.2e9}) : Values({0, 1.4e9, 5, 1.7e9});
  }
  vco.tuningBandsFlag = 1;
  vco.RebuildTuningBandOptions(vco.record, 1, true, true);
  std::vector<std::string> all = vco.tuningBand.GetOptionTexts();
  ASSERT_EQ(all.size(), 20u);
  EXPECT_EQ(all.front(), "B0");
  EXPECT_EQ(all.back(), "B19");
  // The last argument chooses between all bands and those that fit the design. The limit counts
  // bands after the choice: cutting to 20 first would have ended the list at B19 with 17 entries.
  vco.RebuildTuningBandOptions(vco.record, 1, true, false);
  std::vector<std::string> fitting = vco.tuningBand.GetOptionTexts();
  ASSERT_EQ(fitting.size(), 20u);
  EXPECT_EQ(fitting.front(), "B3");
  EXPECT_EQ(fitting.back(), "B22");
  // The user's band survives a reload; a fresh list takes the best band again.
  // Picked in the list: six steps down from the best band.
  for (int i = 0; i < 6; ++i) vco.tuningBand.StepSelection(1);
  ASSERT_EQ(vco.tuningBand.GetText(), "B9");
  // With the third argument false the present selection is kept; B9 is still among the fitting
  // bands.
  vco.RebuildTuningBandOptions(vco.record, 1, false, false);
  EXPECT_EQ(vco.tuningBand.GetText(), "B9");
  vco.tuningBandsFlag = 0;
  vco.record.TuningBands.dimension(1);
  vco.RebuildTuningBandOptions(vco.record, 1, true, true);
  EXPECT_EQ(vco.tuningBand.GetOptionTexts().size(), 20u);  // no named bands: nothing rebuilt
}

// One tuning law with the texts of the rows it should show and whether the input capacitance is
// read-only under it.
struct RowsCase {
  const char* what;
  int law;
  std::vector<std::string> values;
  bool readOnly;
};
// Lets the test framework print a case by its description instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const RowsCase& c) { return os << c.what; }

class Rows : public VCOTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(Rows, EachLawShowsItsParameters) {
  const RowsCase& c = GetParam();
  EdListRows list;
  vco.AddParameterRows(&list, 0);
  // Starts from the law that shows the most rows, so that each other law has to hide some. The law
  // is then set in the field directly, and the row update alone must bring the list into line.
  vco.SetTuningLaw(VCO::kDatasheetKv);
  vco.UpdateParameterRows();
  vco.tuningLaw = c.law;
  vco.UpdateParameterRows();
  // The VCO adds one row of its own under the root, and its parameters hang below that row.
  const int own = list.GetChildren(0)[0]->id;
  // Kv Temp, Tuning Band, Tuning Law, R6, R7, R8, O/P Matching, then the noise rows.
  const std::vector<EdListRow*> rows = list.GetChildren(own);
  ASSERT_GE(rows.size(), 7u);
  EXPECT_FALSE(rows[0]->IsListed());
  // The values are children of the Tuning Law row, so a law that shows none leaves that row
  // without listed children.
  EXPECT_EQ(Shown(list, rows[2]->id), c.values);
  EXPECT_EQ(rows[3]->GetText(), "Input Cap.");
  EXPECT_EQ(!(vco.inputCap.GetStateFlags() & ELDoubleFlags::Editable), c.readOnly);
  EXPECT_FALSE(rows[4]->IsListed());  // no external inductor
  EXPECT_FALSE(rows[5]->IsListed());  // no divider
  EXPECT_FALSE(rows[6]->IsListed());  // no matching
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(VCO, Rows, ::testing::Values(
  RowsCase{"ideal Kv",     VCO::kIdealKv,     {"Kv", "f(V0)", "V0"},             true},
  RowsCase{"two points",   VCO::kTwoPoint,    {"V1", "F1", "V2", "F2"},          true},
  RowsCase{"datasheet Kv", VCO::kDatasheetKv, {"Kv", "V1", "F1", "V2", "F2"},    false},
  RowsCase{"table",        VCO::kTable,       {},                                false},
  RowsCase{"multi-band",   VCO::kMultiband,   {},                                false}));
// clang-format on

TEST_F(VCOTest, OutputStageRowsFollowTheRecord) {
  EdListRows list;
  vco.AddParameterRows(&list, 0);
  // These three settings each bring in one of the rows that the previous test finds hidden:
  // inductor, divider and matching.
  vco.lextType = 1;
  vco.dividerPresent = 1;
  vco.matchingShown = 1;
  vco.matching.SelectIndex(1, 0);
  vco.UpdateParameterRows();
  const std::vector<EdListRow*> rows = list.GetChildren(list.GetChildren(0)[0]->id);
  EXPECT_EQ(rows[4]->GetText(), "L(ext)");
  EXPECT_FALSE(vco.lext.GetStateFlags() & ELDoubleFlags::Editable);
  EXPECT_EQ(rows[5]->GetText(), "Divider N");
  // Matching index 1 shows a resistor, a capacitor and the driver figures.
  EXPECT_EQ(Shown(list, rows[6]->id), std::vector<std::string>({"Rm", "Cm", "Driver Current", "Pout (Nom)"}));
  EXPECT_FALSE(vco.driverCurrent.GetStateFlags() & ELDoubleFlags::Editable);
}

TEST_F(VCOTest, WritesNoSettingsSection) {
  SimpleIniFile ini;
  vco.WriteSettingsSection(ini);
  std::string text;
  ini.AppendText(text);
  EXPECT_EQ(text, "");
}

template <class T>
std::vector<std::uint8_t> Stored(T& part) {
  // A part that serializes itself gives its bytes in the current form, so streams can be put
  // together without knowing the inner layout of each part.
  platform::Archive a = platform::Archive::ForStoring();
  part.Serialize(a);
  return a.Bytes();
}
void Append(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& b) {
  out.insert(out.end(), b.begin(), b.end());
}
// Writes the low byte first, as the archive does: 5 becomes 5, 0, 0, 0.
void Int(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

TEST_F(VCOTest, ArchiveCurrentAndOlderFormsAndUnreadableRecords) {
  TwoPoint(1, 1e9, 4, 2e9);
  vco.notes = "n";
  vco.libraryStamp = 5;
  platform::Archive out = platform::Archive::ForStoring();
  vco.Serialize(out);
  const std::vector<std::uint8_t>& bytes = out.Bytes();
  // version 15, flags, kind, law 1, library "", notes "n", no tuning table, no inductor.
  const std::vector<std::uint8_t> head = {15, 0, 0, 0,   0, 0, 0, 0, 0, 0, 1, 0, 0,
                                          0,  0, 1, 'n', 0, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_GT(bytes.size(), head.size());
  // Pins the first 25 bytes exactly: a two-byte version, four-byte numbers, and strings with a
  // length byte in front. The rest is covered by the round trip below.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + head.size()), head);

  VCO back("VCO", &host, &doc);
  platform::Archive in = platform::Archive::FromBytes(bytes);
  back.Serialize(in);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(back.notes, "n");
  EXPECT_EQ(back.libraryStamp, 5u);
  EXPECT_EQ(back.GetTuningLaw(), VCO::kTwoPoint);
  EXPECT_EQ(back.f2.Value(), 2e9);
  platform::Archive again = platform::Archive::ForStoring();
  back.Serialize(again);
  // Storing the copy again must give the same bytes, which also catches a field that was read but
  // not kept.
  EXPECT_EQ(again.Bytes(), bytes);

  // Version 7 under law 4: no design Kv, multi-band model number 1, argument 1 = 5, clock limit 1 MHz.
  VCO src("VCO", &host, &doc);
  // The two version bytes, then the flags and the kind, four zero bytes each. From here on, the
  // order of the pieces must match the order in which version 7 is read.
  std::vector<std::uint8_t> v7 = {7, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Int(v7, VCO::kMultiband);
  v7.insert(v7.end(), {0, 1, 'o', 0, 0, 0, 0});  // library "", notes "o", no tuning table
  for (std::uint32_t w : {0u, 0u, 0u, 0u, 0u, 9u})
    Int(v7, w);  // inductor, divider, bands, matching, index, stamp
  Append(v7, Stored(src.vcoChoice));
  Append(v7, Stored(src.tuningLawChoice));
  for (ELDouble* p : {&src.f0, &src.f1, &src.f2, &src.kv, &src.v1, &src.v2, &src.inputCap})
    Append(v7, Stored(*p));
  Append(v7, Stored(src.phaseNoise));
  Int(v7, 1);  // one band: v = 1, a2, a1, a0, V0
  for (double x : {0.0, 50e6, 1.5e9, 2.0}) {
    platform::Archive d = platform::Archive::ForStoring();
    d.WriteDouble(x);
    Append(v7, d.Bytes());
  }
  Append(v7, Stored(src.record));
  Append(v7, Stored(src.lext));
  Append(v7, Stored(src.dividerN));
  Append(v7, Stored(src.tuningBand));
  Append(v7, Stored(src.v0));
  Append(v7, Stored(src.driverCurrent));
  platform::Archive old = platform::Archive::FromBytes(v7);
  // Reads into a VCO that already holds another record, so values this form does not store must be
  // set to their defaults and not left over.
  back.Serialize(old);
  EXPECT_TRUE(old.AtEnd());
  EXPECT_EQ(back.notes, "o");
  EXPECT_EQ(back.libraryStamp, 9u);
  EXPECT_EQ(back.mbModel, 1);
  EXPECT_EQ(back.mbArg1, 5);
  EXPECT_EQ(back.bandClockLimit, 1e6);
  EXPECT_EQ(back.multiplier, 1);
  ASSERT_EQ(back.bands.n, 1);
  EXPECT_EQ(back.bands[0].a0, 1.5e9);
  // The old form holds no cubic coefficient, so it reads as 0, while 1.5e9 lands in a0 as the
  // third number of the band.
  EXPECT_EQ(back.bands[0].a3, 0);
  EXPECT_EQ(back.coreBandCount, 1);  // versions 4 to 9 count the bands
  EXPECT_TRUE(back.tempData.IsNotUsed());

  // Newer and truncated records are refused and change nothing.
  std::vector<std::uint8_t> newer = bytes, truncated = bytes;
  newer[0] = 16;
  // Losing the last nine bytes makes the read fail late, after the notes and the law have been
  // taken from the stream. They must still be unchanged in the VCO, so a record may take effect
  // only once it is complete.
  truncated.resize(truncated.size() - 9);
  for (const auto& b : {newer, truncated}) {
    platform::Archive bad = platform::Archive::FromBytes(b);
    EXPECT_THROW(back.Serialize(bad), platform::ArchiveError);
    EXPECT_EQ(back.notes, "o");
    EXPECT_EQ(back.GetTuningLaw(), VCO::kMultiband);
    EXPECT_EQ(back.mbArg1, 5);
  }
}

// A record holding a noise table, cut anywhere: the VCO keeps its own record, with no "Table" option
// (nor segments) left over from the refused one.
TEST_F(VCOTest, EveryCutOfTheRecordLeavesTheVCOAsItWas) {
  VCO source("VCO", &host, &doc);
  source.notes = "from the file";
  PhaseNoiseData table;
  table.kind = PhaseNoiseData::kTable;
  table.pointTable = Values({1e3, -90, 1e4, -115, 1e5, -135});
  source.phaseNoise.ApplyData(table);
  // Three table points make two segments, so the source really holds noise data that a partial
  // read could leave behind.
  ASSERT_EQ(2, source.phaseNoise.GetSegmentCount());
  Ideal(40e6, 2, 1.4e9);
  vco.notes = "open";
  // The first function takes a snapshot of the open VCO in its stored form, to compare after a
  // refused read; the second attempts that read.
  ExpectEveryCutRefusedWithNothingChanged(
      Stored(source), [&] { return Stored(vco); }, [&](platform::Archive& in) { vco.Serialize(in); });
  // Segments and option texts are checked on their own, as a leftover there need not show in the
  // stored bytes.
  EXPECT_EQ(0, vco.phaseNoise.GetSegmentCount());
  EXPECT_EQ(4u, vco.phaseNoise.model.GetOptionTexts().size());
}

TEST_F(VCOTest, EditorReloadsOnlyWhenTheLibraryChanged) {
  RecordingEditorHost libs;
  libs.savePath = "Libs/VCO/Mine.lib";
  libs.Write("Libs/VCO/Mine.lib", Model("V1", "Kv = 20M\nF0 = 1G\nTuningTable = {0, 900M, 5, 1100M}"));
  // A custom VCO has no library model to edit, so the call returns 0 without starting the editor.
  EXPECT_EQ(vco.EditInLibraryEditor(), 0);  // custom
  EXPECT_TRUE(libs.runs.empty());
  PLLContext ctx;
  ctx.vcoKind = 0;
  ctx.vcoLibraryFile = "Mine";
  ctx.vcoModelName = "V1";
  std::string messages;
  vco.ApplyContext(ctx, messages);
  EXPECT_TRUE(vco.CanEditInLibraryEditor());
  // The editor runs but the library stays as it was, so nothing is read again and the result is 0.
  EXPECT_EQ(vco.EditInLibraryEditor(), 0);
  ASSERT_EQ(libs.runs.size(), 1u);
  const std::string path = libs.Folder("Libs/VCO") + "Mine.lib";
  // The command has three parts: the program, the library's full path, and -m joined directly to
  // the model name.
  EXPECT_EQ(libs.runs[0].size(), 3u);
  EXPECT_EQ(libs.runs[0][1], path);
  EXPECT_EQ(libs.runs[0][2], "-mV1");
  // From the next run on the library text differs, which makes the call return 1 and brings the
  // new notes into the VCO.
  libs.saveAs = Model("V1", "Notes = \"edited\"\nKv = 30M\nF0 = 1G\nTuningTable = {0, 900M, 5, 1100M}");
  EXPECT_EQ(vco.EditInLibraryEditor(), 1);
  EXPECT_EQ(vco.notes, "edited");
  EXPECT_EQ(vco.record.loaded, 1);
  EXPECT_NE(vco.libraryStamp, 0u);
}

}  // namespace
