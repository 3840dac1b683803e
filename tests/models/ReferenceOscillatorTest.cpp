// Tests of the reference and local oscillators: use, frequency rule, noise switch, checks, export, archive,
// editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/EdListRows.h"
#include "dataflow/YARange.h"
#include "dataflow/YARealResult.h"
#include "dataflow/YARecalcManager.h"
#include "dataflow/YATextMessageLog.h"
#include "design/OscillatorData.h"
#include "design/PLLContext.h"
#include "design/PhaseNoiseData.h"
#include "foundation/SimpleIniFile.h"
#include "models/ModelHost.h"
#include "models/ReferenceOscillator.h"
#include "platform/core/Archive.h"
#include "tests/design/TestBytes.h"
#include "tests/models/RecordingEditorHost.h"

namespace {

class Host : public ModelHost {
 public:
  // Matches the file name SetUp writes, without the extension. The version 2 archive test also
  // expects this name in libraryName, because that form stores no library.
  std::string GetReferenceLibraryName() override { return "Crystals"; }
};

// Ends each record with a blank line so that several can be joined into one library text, as SetUp
// does.
std::string Model(const std::string& name, const std::string& body) {
  return ".model " + name + "\n" + body + "\n.endmodel\n\n";
}

// Two carriers, 10 and 20 MHz: -120 and -110 dBc/Hz at 100 Hz.
const std::string kTable = "PNMeasFreq = {10M, 20M}\nPNTable = {100, -120, -110, 10k, -150, -140}";

// Gives each test both oscillators on one document and host, plus a library holding one model with
// a frequency range and one without.
class Oscillator : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.GetRecalcManager()->SetErrorSink(&log);
    // With automatic recalculation off, each test makes the calculation calls itself.
    doc.GetRecalcManager()->autoRecalc = 0;
    // The same file as the one written next, so a run of the editor with saveAs set overwrites the
    // library the oscillators read.
    libs.savePath = "Libs/Ref/Crystals.lib";
    libs.Write("Libs/Ref/Crystals.lib", Model("RANGED", "Frequency = 10M\nFmin = 5M\nFmax = 30M\n" + kTable) +
                                            Model("FIXED", "Frequency = 12M\n" + kTable));
  }
  CYAWorkbookDoc doc;
  YATextMessageLog log;
  Host host;
  RecordingEditorHost libs;
  // Both oscillators hold the addresses of host and doc, so they are declared after them and
  // destroyed before them.
  ReferenceOscillator ref{"Reference", &host, &doc, ReferenceOscillator::kReference};
  ReferenceOscillator lo{"Local Osc", &host, &doc, ReferenceOscillator::kLocalOscillator};
};

TEST_F(Oscillator, LocalOscillatorOutsideATranslationLoop) {
  EdListRows list;
  lo.CreateRows(&list, 0);
  PLLContext ctx;
  std::string messages;
  // Zero is refused for an oscillator in use. Here validation must still return 1 and log nothing,
  // because this one is out of use.
  lo.frequency.SetValue(0, 0);
  lo.ApplyContext(ctx, messages);
  EXPECT_FALSE(lo.IsInUse());
  EXPECT_FALSE(list.IsShown(list.GetChildren(0)[0]->id));
  YAResult* r = lo.CreateResult(0, nullptr);
  EXPECT_EQ(lo.CalculateResult(r, 0), 0);
  EXPECT_TRUE(r->flags & 0x2000000u);
  EXPECT_EQ(lo.ValidateInputs(-1), 1);
  EXPECT_EQ(log.Text(), "");
  SimpleIniFile ini;
  lo.WriteProgramSettings(ini);
  std::string text;
  ini.AppendText(text);
  EXPECT_EQ(text, "");
  // Filling the design back leaves its local-oscillator fields alone.
  ctx.loFrequency = 7e6;
  lo.FillContext(ctx);
  EXPECT_EQ(ctx.loFrequency, 7e6);
}

TEST_F(Oscillator, EachOscillatorWritesItsOwnSection) {
  ref.SetFrequency(10e6, 0);
  // Without this the local oscillator would write no section at all, as the previous test shows.
  lo.inUse = 1;
  lo.SetFrequency(1.5e6, 0);
  SimpleIniFile ini;
  ref.WriteProgramSettings(ini);
  lo.WriteProgramSettings(ini);
  std::string text;
  ini.AppendText(text);
  EXPECT_EQ(text, "\n[Reference]\nFrequency=10000000.000000\n\n[Local Osc]\nFrequency=1500000.000000\n");
  EXPECT_EQ(ref.Describe(), "Reference = " + ref.frequency.GetText() + "\n");
}

TEST_F(Oscillator, LibraryModelTakesTheDesignFrequencyOnlyWithARange) {
  struct Case {
    const char* model;
    bool recordRange;
    double expected;
  };
  // The design asks for 20 MHz in both cases. RANGED takes it, as 20 lies within 5 to 30 MHz;
  // FIXED stays at its own 12 MHz.
  const Case cases[] = {{"RANGED", true, 20e6}, {"FIXED", false, 12e6}};
  for (const Case& c : cases) {
    PLLContext ctx;
    ctx.referenceLibraryFile = "Crystals";
    ctx.referenceModelName = c.model;
    ctx.referenceKind = 0;
    ctx.referenceFrequency = 20e6;
    // The design carries the range in its own library reference data, matching the Fmin and Fmax
    // of the RANGED record.
    if (c.recordRange) {
      ctx.GetOrCreateLibraryReferenceData()->Fmin.SetValue(5e6);
      ctx.GetOrCreateLibraryReferenceData()->Fmax.SetValue(30e6);
    }
    std::string messages;
    ref.ApplyContext(ctx, messages);
    EXPECT_EQ(ref.custom, 0) << c.model;
    EXPECT_EQ(ref.GetModelName(), c.model);
    EXPECT_EQ(ref.GetFrequency(), c.expected) << c.model;
    EXPECT_NE(ref.modelChecksum, 0u);
  }
  // At 20 MHz the table is the 20 MHz column.
  EXPECT_NEAR(ref.LevelAt(100), -120, 1e-6) << "FIXED keeps the table it was given";
  // The loop ends on FIXED, so RANGED is applied again before its level is read. At 100 Hz the
  // table gives -120 for 10 MHz and -110 for 20 MHz, so -110 proves the column follows the
  // frequency taken from the design.
  PLLContext ctx;
  ctx.referenceLibraryFile = "Crystals";
  ctx.referenceModelName = "RANGED";
  ctx.referenceKind = 0;
  ctx.referenceFrequency = 20e6;
  ctx.GetOrCreateLibraryReferenceData()->Fmin.SetValue(5e6);
  ctx.GetOrCreateLibraryReferenceData()->Fmax.SetValue(30e6);
  std::string messages;
  ref.ApplyContext(ctx, messages);
  EXPECT_NEAR(ref.LevelAt(100), -110, 1e-6);
}

TEST_F(Oscillator, ModelThatCannotBeLoadedKeepsTheCustomReference) {
  PLLContext ctx;
  ctx.referenceKind = 1;
  ctx.referenceFrequency = 19.2e6;
  std::string messages;
  ref.ApplyContext(ctx, messages);
  EXPECT_EQ(ref.GetFrequency(), 19.2e6);
  // The library itself exists, so the pick below can fail only on the model name.
  ref.libraryName = "Crystals";
  // The user's pick goes through the choice, which asks the oscillator.
  EXPECT_EQ(ref.model.SelectByText("NO SUCH MODEL", 1), 0);
  EXPECT_EQ(ref.custom, 1);
  EXPECT_EQ(ref.GetModelName(), "custom");
  // A fresh context, so the kind, name and frequency checked below can only come from FillContext.
  PLLContext out;
  ref.FillContext(out);
  EXPECT_EQ(out.referenceKind, 1);
  EXPECT_EQ(out.referenceModelName, "custom");
  EXPECT_EQ(out.referenceFrequency, 19.2e6);
}

TEST_F(Oscillator, NoiseOffGivesNoNoiseEverywhere) {
  OscillatorData rec;
  rec.phaseNoise.kind = PhaseNoiseData::kCornerFloor;
  ref.SelectModel("custom", &rec);
  // Checks that there is noise to begin with; otherwise the -300 checks below would pass without
  // the switch doing anything.
  ASSERT_GT(ref.LevelAt(1000), -300);
  EXPECT_EQ(ref.Notify(ReferenceOscillator::kIconId, 2, 0), 1);
  EXPECT_TRUE(ref.IsNoiseOff());
  // Five values are expected: 10, 100, 1k, 10k and 100k Hz.
  YALogarithmicRange range(10, 1e5, 1, 1);
  Vector<double> out;
  ref.EvaluateNoise(range, out);
  ASSERT_EQ(out.n, 5);
  for (int i = 0; i < out.n; ++i) EXPECT_EQ(out[i], -300);
  for (double f : {1.0, 1e3, 1e6}) EXPECT_EQ(ref.LevelAt(f), -300);
  // The calculated result is a third route to the noise, after EvaluateNoise and LevelAt, and must
  // give the same -300.
  YAResult* r = ref.CreateResult(0, nullptr);
  ASSERT_EQ(ref.CalculateResult(r, 0), 1);
  auto* real = dynamic_cast<YARealResult*>(r);
  // An empty result would let the loop below pass without checking a value.
  ASSERT_GT(real->values.n, 0);
  for (int i = 0; i < real->values.n; ++i) EXPECT_EQ(real->values[i], -300);
  // rfind with position 0 matches only at the start, so the rest of the caption is left open.
  EXPECT_EQ(real->caption.rfind("Reference Phase Noise at ", 0), 0u) << real->caption;
  // This broadcast turns the noise back on without a second click on the icon.
  ref.Broadcast(101, 0);
  EXPECT_FALSE(ref.IsNoiseOff());
}

TEST_F(Oscillator, FrequencyCheckNamesTheOscillator) {
  ref.frequency.SetValue(0, 0);
  EXPECT_EQ(ref.CheckUpdate(ReferenceOscillator::kFrequencyId), 0);
  // Validation skips a local oscillator that is out of use, so it must be in use for its message
  // to appear.
  lo.inUse = 1;
  lo.frequency.SetValue(-1, 0);
  lo.ValidateInputs(-1);
  EXPECT_NE(log.Text().find("Reference frequency must be > 0"), std::string::npos) << log.Text();
  EXPECT_NE(log.Text().find("Local Osc frequency must be > 0"), std::string::npos) << log.Text();
}

TEST_F(Oscillator, EditorReloadsOnlyWhenTheLibraryChanged) {
  EXPECT_EQ(ref.EditInLibraryEditor(), 0);  // custom: nothing to edit
  EXPECT_TRUE(libs.runs.empty());
  ref.libraryName = "Crystals";
  ASSERT_EQ(ref.SelectModel("FIXED", nullptr), 1);
  EXPECT_EQ(ref.GetFrequency(), 12e6);
  const std::string path = libs.Folder("Libs/Ref") + "Crystals.lib";
  // saveAs is still empty, so the editor starts but the library stays as it was: the call returns
  // 0 and the frequency stays at 12 MHz.
  EXPECT_EQ(ref.EditInLibraryEditor(), 0);
  ASSERT_EQ(libs.runs.size(), 1u);
  // The program path is compared with itself here, so this line fixes only the argument count, the
  // library path and the model option. The next line checks the end of the program path.
  EXPECT_EQ(libs.runs[0], std::vector<std::string>({libs.runs[0][0], path, "-rFIXED"}));
  EXPECT_EQ(libs.runs[0][0].substr(libs.runs[0][0].size() - 12), "bin/kestrane");
  EXPECT_EQ(ref.GetFrequency(), 12e6);
  // The save replaces the whole file, leaving only FIXED, now at 13 MHz. The changed library makes
  // the call return 1 and the model load again.
  libs.saveAs = Model("FIXED", "Frequency = 13M\n" + kTable);
  EXPECT_EQ(ref.EditInLibraryEditor(), 1);
  EXPECT_EQ(ref.GetFrequency(), 13e6);
}

std::vector<std::uint8_t> Bytes(std::initializer_list<std::uint8_t> b) { return b; }
// Takes the first vector by value, so the caller's copy is unchanged unless the result is assigned
// back.
std::vector<std::uint8_t> Cat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
template <class T>
std::vector<std::uint8_t> Stored(T& part) {
  platform::Archive a = platform::Archive::ForStoring();
  part.Serialize(a);
  return a.Bytes();
}

TEST_F(Oscillator, ArchiveLayoutOlderFormAndUnreadableRecords) {
  lo.inUse = 1;
  lo.notes = "n";
  lo.libraryName = "L";
  // Four different bytes show the byte order: they are stored low byte first, as 4, 3, 2, 1.
  lo.modelChecksum = 0x01020304;
  lo.flags = ReferenceOscillator::kNoiseOff;
  platform::Archive out = platform::Archive::ForStoring();
  lo.Serialize(out);
  // version 4, flags, notes, library, checksum, in use, kind 2, the archive-only number, then the parts.
  std::vector<std::uint8_t> expected =
      Bytes({4, 0, 0x20, 0, 0, 0, 1, 'n', 1, 'L', 4, 3, 2, 1, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0});
  // The parts carry no tags in the expected bytes, so their order here must be the order in which
  // Serialize writes them.
  for (auto& part : {Stored(lo.model), Stored(lo.frequency), Stored(lo.phaseNoise), Stored(lo.dds)})
    expected = Cat(expected, part);
  EXPECT_EQ(out.Bytes(), expected);

  // Version 2: notes but no library, checksum, use, kind or DDS.
  ReferenceOscillator src("Reference", &host, &doc, ReferenceOscillator::kReference);
  src.frequency.SetValue(26e6, 0);
  std::vector<std::uint8_t> v2 = Bytes({2, 0, 0, 0, 0, 0, 2, 'o', 'k'});
  for (auto& part : {Stored(src.model), Stored(src.frequency), Stored(src.phaseNoise)}) v2 = Cat(v2, part);
  platform::Archive in = platform::Archive::FromBytes(v2);
  // Loads over an oscillator that already holds other values, so the fields version 2 lacks must
  // be reset: the checksum goes from 0x01020304 to 0 and the library from "L" to "Crystals".
  lo.Serialize(in);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_TRUE(lo.IsInUse());
  EXPECT_EQ(lo.kind, ReferenceOscillator::kReference);
  EXPECT_EQ(lo.libraryName, "Crystals");
  EXPECT_EQ(lo.modelChecksum, 0u);
  EXPECT_EQ(lo.notes, "ok");
  EXPECT_EQ(lo.GetFrequency(), 26e6);
  EXPECT_FALSE(lo.IsNoiseOff());

  std::vector<std::uint8_t> newer = out.Bytes(), truncated = out.Bytes(), badKind = out.Bytes();
  // One above the version that Serialize writes.
  newer[0] = 5;
  // The header is still whole, so the failure comes only near the end, after notes and library
  // could have been read.
  truncated.resize(truncated.size() - 4);
  // Byte 18 is the low byte of the kind: 2 for version, 4 for flags, 2 each for notes and library,
  // then 4 each for checksum and use come before it.
  badKind[18] = 7;
  for (const auto& bytes : {newer, truncated, badKind}) {
    platform::Archive bad = platform::Archive::FromBytes(bytes);
    EXPECT_THROW(lo.Serialize(bad), platform::ArchiveError);
    // The refused bytes hold the notes "n" and library "L", so these checks fail if a load changes
    // the oscillator before it has read everything.
    EXPECT_EQ(lo.GetFrequency(), 26e6);
    EXPECT_EQ(lo.notes, "ok");
    EXPECT_EQ(lo.libraryName, "Crystals");
  }
}

// A record holding a noise table, cut anywhere: the reference keeps its own record, with no "Table"
// option (nor segments) left over from the refused one.
TEST_F(Oscillator, EveryCutOfTheRecordLeavesTheOscillatorAsItWas) {
  ReferenceOscillator source("Reference", &host, &doc, ReferenceOscillator::kReference);
  source.notes = "from the file";
  source.frequency.SetValue(19.2e6, 0);
  PhaseNoiseData table;
  table.kind = PhaseNoiseData::kTable;
  // Six numbers make three pairs of offset and level, and three points are joined by two segments.
  table.pointTable.Assign(6, std::vector<double>{1e2, -120, 1e3, -140, 1e4, -155}.data());
  source.phaseNoise.ApplyData(table);
  ASSERT_EQ(2, source.phaseNoise.GetSegmentCount());
  ref.frequency.SetValue(10e6, 0);
  ref.notes = "open";
  // The helper gets the full record, a way to take the oscillator's present bytes, and a way to
  // load a cut record into it.
  ExpectEveryCutRefusedWithNothingChanged(
      Stored(source), [&] { return Stored(ref); }, [&](platform::Archive& in) { ref.Serialize(in); });
  EXPECT_EQ(0, ref.phaseNoise.GetSegmentCount());
  EXPECT_EQ(4u, ref.phaseNoise.model.GetOptionTexts().size());
}

}  // namespace
