// Tests of the prescaler, reference-oscillator and op-amp library readers.
#include <gtest/gtest.h>

#include <string>

#include "TestLibraryHost.h"
#include "design/OpAmpData.h"
#include "design/OscillatorData.h"
#include "design/PLLContext.h"
#include "design/PrescalerData.h"
#include "library/LibraryFileErrorDlg.h"
#include "library/OpAmpLibManager.h"
#include "library/PrescalerLibManager.h"
#include "library/RefLibManager.h"

namespace {

// Writes small model libraries under the test host and loads them through the prescaler, reference
// and op-amp managers. A test writes the file first, opens the library by its name without folder
// or extension, then loads a model into a data record. The managers differ in keys, defaults and
// predefined names. The host records error dialogs and editor calls, so a test can compare the
// exact text shown. The last test carries library names from a design record into the managers and
// out to another record.
std::string Model(const std::string& name, const std::string& body) {
  return ".model " + name + "\n" + body + "\n.endmodel\n\n";
}

// ---------------------------------------------------------------- prescaler

struct PrescalerRow {
  const char* what;
  const char* body;
  bool loads;
  double divN;
  // The value is 0 without noise keys, 1 for the offset form and 2 for the corner form. When a
  // model gives both PNOffsetFreq and PNCorner, it is 1.
  int noiseKind;
  // Expected datasheetItems bits. In the rows below FMin alone gives 0x4, FMax alone 0x8 and
  // either noise form 0x30, while divN sets none.
  unsigned flags;
  // Compared, like measFreq, only when noiseKind is not 0. An offset form that names no
  // measurement frequency is expected at the input and 1 GHz.
  int measuredAtInput;
  double measFreq;
  const char* error;  // shown in the error dialog; empty when none
};

class PrescalerKeys : public ::testing::TestWithParam<PrescalerRow> {
 protected:
  TestLibraryHost host;
};

TEST_P(PrescalerKeys, ReadsTheModel) {
  const PrescalerRow& row = GetParam();
  host.Write("Libs/Prescaler/Dividers.lib", Model("P1", row.body));
  PrescalerLibManager m;
  ASSERT_EQ(m.Open("Dividers", -1, -1), 1);
  PrescalerData r;
  EXPECT_EQ(m.LoadModel("P1", r, 0), row.loads) << row.what;
  // The record is checked even when the load fails: divN = 1 is refused, and the record then holds
  // 2, the same value a model without divN gets.
  EXPECT_EQ(r.divN.value, row.divN) << row.what;
  EXPECT_EQ(r.noiseKind, row.noiseKind) << row.what;
  EXPECT_EQ(r.datasheetItems, row.flags) << row.what;
  if (row.noiseKind != 0) {
    EXPECT_EQ(r.measuredAtInput, row.measuredAtInput) << row.what;
    EXPECT_EQ(r.PN_MeasFreq.value, row.measFreq) << row.what;
  }
  // An empty string means that no error dialog may appear, which is checked as strictly as the
  // text of an expected one.
  if (*row.error) {
    ASSERT_EQ(host.errorTexts.size(), 1u) << row.what;
    EXPECT_EQ(host.errorTexts[0], row.error) << row.what;
  } else {
    EXPECT_TRUE(host.errorTexts.empty()) << row.what;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Models, PrescalerKeys, ::testing::Values(
    PrescalerRow{"no divN gives 2",            "FMin = 10M",                                     true,  2, 0, 0x4,  1, 0,    ""},
    PrescalerRow{"divN below 2 fails at 2",    "divN = 1",                                       false, 2, 0, 0,    1, 0,    "Syntax Error in model P1: Bad divide ratio for P1 "},
    PrescalerRow{"FMax alone flags 0x8",       "divN = 4\nFMax = 6G",                            true,  4, 0, 0x8,  1, 0,    ""},
    PrescalerRow{"corner form",                "divN = 8\nPNCorner = 10k\nPN_MeasFreqOut = 2G",  true,  8, 2, 0x30, 0, 2e9,  ""},
    PrescalerRow{"offset form wins",           "divN = 2\nPNCorner = 10k\nPNOffsetFreq = 1k",    true,  2, 1, 0x30, 1, 1e9,  ""},
    PrescalerRow{"measured at the input",      "PNOffsetFreq = 100\nPN_MeasFreqIn = 3G",         true,  2, 1, 0x30, 1, 3e9,  ""},
    PrescalerRow{"texts and supply",           "Manuf = \"Orvane\"\nWebpage = \"x.example/p\"\nVcc = 3.3\nIcc = 40m", true, 2, 0, 0xC2, 1, 0, ""},
    PrescalerRow{"TRUE is predefined",         "divN = 2 * TRUE + 2",                            true,  4, 0, 0,    1, 0,    ""}
));
// clang-format on

TEST(PrescalerLibManager, ReadsTheNoiseFiguresOfTheOffsetForm) {
  TestLibraryHost host;
  host.Write("Libs/Prescaler/Dividers.lib",
             Model("P2", "divN = {2, 4}\nPNOffsetFreq = 10k\nPNLevel = -150\nPNFloor = -158\nPN_MeasN = 4"));
  PrescalerLibManager m;
  ASSERT_EQ(m.Open("Dividers", -1, -1), 1);
  PrescalerData r;
  ASSERT_TRUE(m.LoadModel("P2", r, 0));
  // A list in braces makes divN a table of ratios, where the other tests give it one number.
  EXPECT_TRUE(r.divN.HasTable());
  EXPECT_EQ(r.PNOffsetFreq.value, 10e3);
  EXPECT_EQ(r.PNLevel.value, -150);
  EXPECT_EQ(r.PNFloor.value, -158);
  EXPECT_EQ(r.PNFlickerAlpha.value, 1);
  // The model does not set this key, so the value 1 is a default and marked as one. The mark tells
  // it apart from a 1 written in the file.
  EXPECT_TRUE(r.PNFlickerAlpha.IsDefaulted());
  EXPECT_EQ(r.PN_MeasN.value, 4);
  EXPECT_FALSE(r.PN_MeasN.IsNotUsed());
  EXPECT_NE(r.libraryStamp, 0u);
}

TEST(PrescalerLibManager, AModelThatIsNotListedFailsQuietly) {
  TestLibraryHost host;
  host.Write("Libs/Prescaler/Dividers.lib", Model("P1", "divN = 2"));
  PrescalerLibManager m;
  ASSERT_EQ(m.Open("Dividers", -1, -1), 1);
  PrescalerData r;
  EXPECT_FALSE(m.LoadModel("P9", r, 0));
  // The requested name is stored even though the load failed, so a filled modelName does not prove
  // that the record was loaded.
  EXPECT_EQ(r.modelName, "P9");
  EXPECT_TRUE(host.errorTexts.empty());
}

// ---------------------------------------------------------------- reference

TEST(RefLibManager, ReadsFrequencyRangeAndAMeasuredTable) {
  TestLibraryHost host;
  host.Write("Libs/Ref/Crystals.lib",
             Model("TCXO26",
                   "Frequency = 26M\nFmin = 25M\nFmax = 27M\nNotes = \"stable\"\n"
                   "PNMeasFreq = {10M, 100M}\nPNTable = {10, -90, -70, 1k, -130, -110, 1k, -140, -120}"));
  RefLibManager m;
  ASSERT_EQ(m.Open("Crystals", -1, -1), 1);
  OscillatorData r;
  ASSERT_TRUE(m.LoadModel("TCXO26", r, 0));
  EXPECT_EQ(r.Frequency.value, 26e6);
  EXPECT_EQ(r.Fmin.value, 25e6);
  EXPECT_EQ(r.Fmax.value, 27e6);
  EXPECT_EQ(r.Notes, "stable");
  EXPECT_EQ(r.phaseNoise.kind, PhaseNoiseData::kTable);
  EXPECT_EQ(r.phaseNoise.carrierFrequencies.n, 2);
  // Counts single numbers, not rows. Two carrier frequencies make rows of three, an offset and one
  // level for each carrier, so three rows give 9. The offset 1k appears twice, which the table
  // allows.
  EXPECT_EQ(r.phaseNoise.pointTable.n, 9);
}

struct RefErrorRow {
  const char* what;
  const char* body;
  const char* error;  // empty: the model loads
};

class RefNoiseTables : public ::testing::TestWithParam<RefErrorRow> {};

// A row holds one offset and one level per measurement frequency. With two frequencies, five
// numbers do not fill rows of three and give Error 303, while six load. Levels must lie between
// -300 and 0.
TEST_P(RefNoiseTables, ChecksTheTable) {
  const RefErrorRow& row = GetParam();
  TestLibraryHost host;
  host.Write("Libs/Ref/Crystals.lib", Model("R", row.body));
  RefLibManager m;
  ASSERT_EQ(m.Open("Crystals", -1, -1), 1);
  OscillatorData r;
  const bool ok = m.LoadModel("R", r, 0);
  EXPECT_EQ(ok, *row.error == 0) << row.what;
  if (*row.error) {
    ASSERT_EQ(host.errorTexts.size(), 1u) << row.what;
    // The expected text ends in a space because the dialog joins message and detail with one, and
    // these errors have no detail.
    EXPECT_EQ(host.errorTexts[0], std::string("Syntax Error in model R: ") + row.error + " ") << row.what;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tables, RefNoiseTables, ::testing::Values(
    RefErrorRow{"two frequencies need rows of three", "PNMeasFreq = {10M, 20M}\nPNTable = {10, -90, -80, 100, -120}", "Error 303:  Number of entries in phase noise table must be >= 2 and even."},
    RefErrorRow{"rows of three pass",                 "PNMeasFreq = {10M, 20M}\nPNTable = {10, -90, -80, 100, -120, -110}", ""},
    RefErrorRow{"an empty measurement list",          "PNMeasFreq = {}\nPNTable = {10, -90}", "Error 307:  Must have at least one phase noise measurement frequency"},
    RefErrorRow{"decreasing offsets",                 "PNTable = {100, -90, 10, -120}", "Error 304: Frequencies in phase noise table must be > 0 and increasing."},
    RefErrorRow{"a negative first offset",            "PNTable = {-1, -90, 10, -120}", "Error 304: Frequencies in phase noise table must be > 0 and increasing."},
    RefErrorRow{"equal offsets and zero pass",        "PNTable = {0, -90, 10, -120, 10, 0}", ""},
    RefErrorRow{"a level below -300",                 "PNTable = {10, -301}", "Error 305: Noise entries in phase noise table must be in range -300dBc/Hz to 0dBc/Hz."},
    RefErrorRow{"a level above 0",                    "PNTable = {10, 0.5}", "Error 305: Noise entries in phase noise table must be in range -300dBc/Hz to 0dBc/Hz."},
    RefErrorRow{"TRUE is predefined",                 "Frequency = 10M * TRUE", ""}
));
// clang-format on

// ---------------------------------------------------------------- op amp

TEST(OpAmpLibManager, ReadsEveryKeyAndDefaultsTheRest) {
  TestLibraryHost host;
  host.Write("Libs/OpAmp/Amps.lib",
             Model("OA1",
                   "Description = \"low noise\"\nVNoise = 3n\nINoise = 1p\nVOffset = 25u\nIOffset = 10n\n"
                   "IBias = 50n\nVnCornerFreq = 2k"));
  OpAmpLibManager m;
  ASSERT_EQ(m.Open("Amps", -1, -1), 1);
  OpAmpData r;
  ASSERT_TRUE(m.LoadModel("OA1", r, 0));
  EXPECT_EQ(r.Description, "low noise");
  // Values scaled by suffixes such as n and p may differ from the literals in the last bits, so
  // these use the tolerant comparison. The corner frequencies are whole numbers and are compared
  // exactly.
  EXPECT_DOUBLE_EQ(r.VNoise.value, 3e-9);
  EXPECT_DOUBLE_EQ(r.INoise.value, 1e-12);
  EXPECT_DOUBLE_EQ(r.VOffset.value, 25e-6);
  EXPECT_DOUBLE_EQ(r.IOffset.value, 10e-9);
  EXPECT_DOUBLE_EQ(r.IBias.value, 50e-9);
  EXPECT_EQ(r.VnCornerFreq.value, 2000);
  EXPECT_EQ(r.InCornerFreq.value, 0);
  // The value 0 alone would not show whether the file gave it, so the default mark is checked too.
  EXPECT_TRUE(r.InCornerFreq.IsDefaulted());
  EXPECT_FALSE(r.VNoise.IsDefaulted());
}

TEST(OpAmpLibManager, KnowsNoTruthNamesAndJoinsMessageAndDetail) {
  TestLibraryHost host;
  // A valid model goes first so that the failing one does not start at offset 0. An editor
  // position counted from the start of the model would then be wrong.
  const std::string first = Model("OA0", "VNoise = 1n");
  // The same name works in the prescaler and reference libraries above, where TRUE is predefined.
  const std::string bad = Model("OA2", "VNoise = TRUE");
  host.Write("Libs/OpAmp/Amps.lib", first + bad);
  // Makes the host answer the error dialog with the edit choice, which leads to the editor call
  // checked below.
  host.errorDialogResult = LibraryFileErrorDlg::kEditFile;
  OpAmpLibManager m;
  ASSERT_EQ(m.Open("Amps", -1, -1), 1);
  OpAmpData r;
  EXPECT_FALSE(m.LoadModel("OA2", r, 0));
  ASSERT_EQ(host.errorTexts.size(), 1u);
  EXPECT_EQ(host.errorTexts[0], "Syntax Error in model OA2: Undefined Symbol - TRUE");
  // The editor opens inside the failing model, at "TRUE" of the second model
  // (the parser reports the offset at or just after the offending name).
  ASSERT_EQ(host.editorCalls.size(), 1u);
  // Offsets count from the start of the file: the length of the first model plus the place of TRUE
  // within the second. The upper bound adds 4, the length of that word.
  const int at = static_cast<int>(first.size() + bad.find("TRUE"));
  EXPECT_GE(host.editorCalls[0].second, at);
  EXPECT_LE(host.editorCalls[0].second, at + 4);

  host.errorTexts.clear();
  // With 1 as the last argument the load fails as before but shows no dialog. The old text is
  // cleared first so that a new one would be seen.
  EXPECT_FALSE(m.LoadModel("OA2", r, 1));
  EXPECT_TRUE(host.errorTexts.empty());
}

TEST(OpAmpLibManager, ALoadLeavesNothingOfTheModelBefore) {
  TestLibraryHost host;
  host.Write("Libs/OpAmp/Amps.lib", Model("A", "Notes = \"first\"\nVNoise = 9n") + Model("B", "INoise = 2p"));
  OpAmpLibManager m;
  ASSERT_EQ(m.Open("Amps", -1, -1), 1);
  OpAmpData r;
  ASSERT_TRUE(m.LoadModel("A", r, 0));
  // Uses the same record again on purpose. Model B sets neither Notes nor VNoise, so anything left
  // in them would come from model A.
  ASSERT_TRUE(m.LoadModel("B", r, 0));
  EXPECT_EQ(r.Notes, "");
  EXPECT_EQ(r.VNoise.value, 0);
  EXPECT_TRUE(r.VNoise.IsDefaulted());
}

TEST(ComponentLibManagers, OpenAndRecordTheirDesignRecordFields) {
  TestLibraryHost host;
  host.Write("Libs/Prescaler/Dividers.lib", Model("P1", "divN = 2"));
  host.Write("Libs/Ref/Crystals.lib", Model("R1", "Frequency = 10M"));
  host.Write("Libs/OpAmp/Amps.lib", Model("A1", "VNoise = 1n"));
  PLLContext design;
  design.prescalerLibraryFile = "Dividers";
  design.referenceLibraryFile = "Crystals";
  // No such library is written, so the op-amp manager ends up with no models after loading from
  // the design.
  design.opAmpLibraryFile = "Missing";
  PrescalerLibManager prescalers;
  RefLibManager references;
  OpAmpLibManager opAmps;
  prescalers.LoadFromContext(design);
  references.LoadFromContext(design);
  opAmps.LoadFromContext(design);
  // FindModel returns a position counted from 0, so 0 here means the first model was found.
  EXPECT_EQ(prescalers.FindModel("P1"), 0);
  EXPECT_EQ(references.FindModel("R1"), 0);
  EXPECT_EQ(opAmps.GetModelCount(), 0);

  // A fresh record, so the names found in it can only come from the managers and not from the
  // design they were loaded from.
  PLLContext saved;
  prescalers.SaveToContext(saved);
  references.SaveToContext(saved);
  // The old name has to be cleared: a manager whose library did not open overwrites the field and
  // does not leave it alone, nor does it write back "Missing".
  saved.opAmpLibraryFile = "stale";
  opAmps.SaveToContext(saved);
  EXPECT_EQ(saved.prescalerLibraryFile, "Dividers");
  EXPECT_EQ(saved.referenceLibraryFile, "Crystals");
  EXPECT_EQ(saved.opAmpLibraryFile, "");
}

}  // namespace
