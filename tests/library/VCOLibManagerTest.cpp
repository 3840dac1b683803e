// Tests of the VCO library reader: tuning laws, options, VCXO figures, tables, bands and phase noise.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestLibraryHost.h"
#include "design/PLLContext.h"
#include "design/VCOContext.h"
#include "foundation/Exceptions.h"
#include "library/LibraryFileErrorDlg.h"
#include "library/LibraryInputStream.h"
#include "library/VCOLibManager.h"

namespace {

// Runs model texts through the VCO library reader and compares the resulting VCOContext, or the
// error text, with expected values. Model wraps a body in its begin and end lines; the fixture
// writes it below the host's VCO folder, opens the library by name and loads the model from it, in
// that order. Failures reach the tests through the host's recorded error texts and editor calls,
// which pile up within a test. Most checks are table driven, with one row for a body and what it
// must give.
std::string Model(const std::string& name, const std::string& body) {
  return ".model " + name + "\n" + body + "\n.endmodel\n\n";
}

// The framework builds a new fixture for each test, so folder tree and recorded messages start
// empty. Within one test Load may be called repeatedly: it overwrites the same file and opens it
// with a new manager.
class VCOLibManagerTest : public ::testing::Test {
 protected:
  // Loads the one model "V" of a plain library with this body.
  bool Load(const std::string& body, VCOContext& r) {
    host.Write("Libs/VCO/Test.lib", Model("V", body));
    VCOLibManager m;
    // An ASSERT cannot be used here because it returns without a value, and this function returns
    // bool.
    EXPECT_EQ(m.OpenByName("Test"), 1);
    return m.LoadModel("V", r, 0);
  }
  std::string OnlyError() const {
    // With no error or several, the marker text is returned, so a comparison with an expected
    // message fails in both cases. A test that provokes a second error must clear errorTexts
    // first.
    return host.errorTexts.size() == 1 ? host.errorTexts[0] : "<none or many>";
  }

  // Declared in the fixture so that it is registered before a test body creates a manager and
  // outlives that manager.
  TestLibraryHost host;
};

// Copies the n entries into a standard vector, which the test macros can compare element by
// element and print on failure.
std::vector<double> Values(const Vector<double>& v) { return std::vector<double>(v.data, v.data + v.n); }

// ---------------------------------------------------------------- tuning law and option word

struct LawRow {
  const char* what;
  const char* body;
  // Rows expect 0 for Kv alone, 1 for F1 without Kv, 2 for a table, 3 for Kv with F1 and 4 for
  // multiband. A VCXO without a table also gives 3.
  int law;
  // Bit 0x1 marks a VCO, 0x2 a VCXO and 0x100 a VCXO whose limits are given. Options from the
  // model are joined to these: 1 + OPT_QUADRUPLER gives 0x40001, so a VCO bit already stated is
  // not added a second time, and a fraction such as 0.7 is dropped.
  unsigned options;
};

// Bodies with several keys fix the precedence: a table beats Kv, and multiband beats both unless
// the model is a VCXO.
class VCOTuningLaw : public VCOLibManagerTest, public ::testing::WithParamInterface<LawRow> {};

TEST_P(VCOTuningLaw, FollowsTheKeysPresent) {
  const LawRow& row = GetParam();
  VCOContext r;
  // Stops on a failed load, since the fields compared below would say nothing about the tuning
  // law.
  ASSERT_TRUE(Load(row.body, r)) << row.what << ": " << OnlyError();
  EXPECT_EQ(r.tuningLaw, row.law) << row.what;
  EXPECT_EQ(r.options, row.options) << row.what;
  EXPECT_EQ(r.kind, 0) << row.what;
  EXPECT_EQ(r.modelName, "V");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Models, VCOTuningLaw, ::testing::Values(
    LawRow{"Kv alone: ideal",                "Kv = 20M",                                                      0, 0x1},
    LawRow{"F1 alone: two point",            "F1 = 1G\nF2 = 2G",                                              1, 0x1},
    LawRow{"Kv and F1: data-sheet Kv",       "Kv = 20M\nF1 = 1G",                                             3, 0x1},
    LawRow{"a table wins over Kv",           "Kv = 20M\nTuningTable = {0, 1G, 5, 2G}",                        2, 0x1},
    LawRow{"equal voltages pass",            "TuningTable = {0, 1G, 1, 1.5G, 1, 1.6G, 2, 2G}",                2, 0x1},
    LawRow{"bands make a table law",         "TuningBands = {\"A\"}\nTuningTable.dim = 1\nTuningTable[0] = {0, 1G, 5, 2G}", 2, 0x1},
    LawRow{"multiband model wins",           "Kv = 20M\nTuningTable = {0, 1G, 5, 2G}\nMultibandModel = MBO_AUTO_VCOSEL", 4, 0x1},
    LawRow{"multiband table",                "Multiband = {0, 0, 0, 1G, 2G, 0}",                              4, 0x1},
    LawRow{"VCXO without table: 3",          "VCXO_Fpull = 50\nF0 = 10M",                                     3, 0x2},
    LawRow{"VCXO table: 2, bands unseen",    "VCXO_Fpull = 50\nTuningTable = {0, 9M, 5, 11M}\nMultibandModel = 1", 2, 0x2},
    LawRow{"VCXO with F1 and F2: limits",    "VCXO_Fpull = 50\nF1 = 9M\nF2 = 11M",                            3, 0x102},
    LawRow{"SERIES is the limits bit",       "VCXO_Fpull = 20\noptions = SERIES",                             3, 0x102},
    LawRow{"options are OR-ed in",           "Kv = 1M\noptions = SPECIAL_FUNCTION + OPT_DOUBLER + 0.7",       0, 0x108001},
    LawRow{"an explicit VCO bit stays",      "Kv = 1M\noptions = 1 + OPT_QUADRUPLER",                         0, 0x40001}
));
// clang-format on

// ---------------------------------------------------------------- numbered errors

struct ErrorRow {
  const char* what;
  const char* body;
  // Holds the message from "Error" on, without the prefix and the closing blank that the test
  // adds. The comparison is exact, so the double blanks after "Error 303:" and "Error 307:" count.
  const char* text;
};

// Each body breaks one rule and is otherwise complete. The noise rows, for instance, carry Kv =
// 1M, because without a tuning law the model would fail with error 300.
class VCOKeyErrors : public VCOLibManagerTest, public ::testing::WithParamInterface<ErrorRow> {};

TEST_P(VCOKeyErrors, FailWithTheirText) {
  const ErrorRow& row = GetParam();
  VCOContext r;
  EXPECT_FALSE(Load(row.body, r)) << row.what;
  // Key-check errors carry no detail; the blank before it stays.
  EXPECT_EQ(OnlyError(), std::string("Syntax Error in model V: ") + row.text + " ") << row.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Models, VCOKeyErrors, ::testing::Values(
    ErrorRow{"no law",                   "F0 = 1G\nF2 = 2G",                                   "Error 300: Kv, F1 or TuningTable must be defined for VCO"},
    ErrorRow{"table of 3",               "TuningTable = {0, 1G, 5}",                           "Error 301: Number of TuningTable entries must be >4 and even."},
    ErrorRow{"table of 5",               "TuningTable = {0, 1G, 5, 2G, 6}",                    "Error 301: Number of TuningTable entries must be >4 and even."},
    ErrorRow{"table of 2",               "TuningTable = {0, 1G}",                              "Error 301: Number of TuningTable entries must be >4 and even."},
    ErrorRow{"band table of 3",          "TuningBands = {\"A\", \"B\"}\nTuningTable.dim = 2\nTuningTable[0] = {0, 1G, 5, 2G}\nTuningTable[1] = {0, 1G, 5}", "Error 301: Number of TuningTable entries must be >4 and even."},
    ErrorRow{"falling voltage",          "TuningTable = {0, 1G, 2, 1.5G, 1, 2G}",              "Error 302: Voltage entries in TuningTable must increase"},
    ErrorRow{"multiband of 9",           "Multiband = {1, 2, 3, 4, 5, 6, 7, 8, 9}",            "Error 306: Number of entries in multiband tuning table must be >= 6 and a multiple of 3"},
    ErrorRow{"noise table odd",          "Kv = 1M\nPNTable = {1k, -90, 10k}",                  "Error 303:  Number of entries in phase noise table must be >= 2 and even."},
    ErrorRow{"noise offsets fall",       "Kv = 1M\nPNTable = {10k, -90, 1k, -100}",            "Error 304: Frequencies in phase noise table must be > 0 and increasing."},
    ErrorRow{"noise level -301",         "Kv = 1M\nPNTable = {1k, -301}",                      "Error 305: Noise entries in phase noise table must be in range -300dBc/Hz to 0dBc/Hz."},
    ErrorRow{"no measurement frequency", "Kv = 1M\nPNMeasFreq = {}\nPNTable = {1k, -90}",      "Error 307:  Must have at least one phase noise measurement frequency"}
));
// clang-format on

// ---------------------------------------------------------------- values of the wrong kind

struct KindRow {
  // These rows cover values that parse but have the wrong type, and VCXO voltages that coincide.
  // When V1 and V2 are both stated the error points at V2; when V1 = 5 meets the default V2 of 5
  // it points at V1, the one line there is.
  const char* what;
  const char* body;
  const char* text;
  // Its first occurrence in the file must be the offending line. Leading blanks belong to it: in
  // the LextL0 row the line starts at offset 17 and the key at 19, and 17 is expected.
  const char* line;  // the line the error dialog opens the editor at
};

// Uses the fixture's host but not Load, because the test needs the complete file text to work out
// the expected position.
class VCOValueKinds : public VCOLibManagerTest, public ::testing::WithParamInterface<KindRow> {};

TEST_P(VCOValueKinds, FailTheModelAtTheLineOfTheKey) {
  const KindRow& row = GetParam();
  const std::string file = Model("V", row.body);
  host.Write("Libs/VCO/Test.lib", file);
  // Must be set before the load: with this answer the reader goes on to open the editor, which the
  // host records instead of starting one.
  host.errorDialogResult = LibraryFileErrorDlg::kEditFile;
  VCOLibManager m;
  ASSERT_EQ(m.OpenByName("Test"), 1);
  VCOContext r;
  EXPECT_FALSE(m.LoadModel("V", r, 0)) << row.what;
  // Unlike the numbered errors, these messages end without a blank.
  EXPECT_EQ(OnlyError(), std::string("Syntax Error in model V: ") + row.text) << row.what;
  ASSERT_EQ(host.editorCalls.size(), 1u) << row.what;
  // The position is a character offset from the start of the file, not a line number. For the body
  // Kv = "fast" it is 9: eight characters of ".model V" and the line break.
  EXPECT_EQ(host.editorCalls[0].second, static_cast<int>(file.find(row.line))) << row.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Models, VCOValueKinds, ::testing::Values(
    KindRow{"text for a flagged figure", "Kv = 1M\nVcc = \"five\"",            "Number expected for Vcc",                        "Vcc ="},
    KindRow{"text for Kv",               "Kv = \"fast\"",                       "Number or table of numbers expected for Kv",     "Kv ="},
    KindRow{"vector for a plain number", "Kv = 1M\n  LextL0 = {1n, 2n}",        "Number expected for LextL0",                     "  LextL0"},
    KindRow{"text for a limit",          "F1 = 1G\nF2 = 2G\nFmin = \"low\"",    "Number or table of numbers expected for Fmin",   "Fmin ="},
    KindRow{"text for a nominal",        "Kv = 1M\nNomPN10k = \"-90\"",         "Number expected for NomPN10k",                   "NomPN10k"},
    KindRow{"text for the resonator Q",  "Kv = 1M\nQLoaded = \"high\"",          "Number or table of numbers expected for QLoaded", "QLoaded"},
    KindRow{"text for a noise floor",    "Kv = 1M\nPNCorner = 10k\nPNFloor = \"low\"", "Number or table of numbers expected for PNFloor", "PNFloor"},
    KindRow{"texts for a noise table",   "Kv = 1M\nPNTable = {\"1k\", \"-90\"}", "Number or table of numbers expected for PNTable", "PNTable"},
    KindRow{"text for the measured freq", "Kv = 1M\nPNMeasFreq = \"1G\"\nPNTable = {1k, -90}", "Number or table of numbers expected for PNMeasFreq", "PNMeasFreq"},
    KindRow{"VCXO with V1 = V2",         "VCXO_Fpull = 50\nF0 = 10M\nV1 = 2.5\nV2 = 2.5", "VCXO tuning voltages V1 and V2 must differ: V1 = V2", "V2 ="},
    KindRow{"VCXO with V1 at V2's default", "VCXO_Fpull = 50\nF0 = 10M\nV1 = 5", "VCXO tuning voltages V1 and V2 must differ: V1 = V2", "V1 ="}
));
// clang-format on

TEST_F(VCOLibManagerTest, ALevelOfZeroAndAFourEntryTablePass) {
  // Fixes the accepted ends of the ranges: four table entries pass where two fail, levels of 0 and
  // -300 pass where -301 fails.
  VCOContext r;
  ASSERT_TRUE(Load("TuningTable = {0, 1G, 5, 2G}\nPNTable = {1k, 0, 10k, -300}", r)) << OnlyError();
  EXPECT_EQ(r.TuningTable.n, 4);
}

// ---------------------------------------------------------------- values

TEST_F(VCOLibManagerTest, ScalesFrequenciesByFscale) {
  // With fscale = 1e6 the frequencies, Kv and FPush are multiplied, so F0 = 100 becomes 100e6. In
  // the tuning table just the second entry of each pair scales: 900 becomes 900e6 while the
  // voltages 0 and 5 stay. Power is no frequency and keeps its 3.
  VCOContext r;
  ASSERT_TRUE(
      Load("fscale = 1e6\nF0 = 100\nKv = 20\nTuningTable = {0, 900, 5, 1100}\nFPush = 2\nFmax = 1200\n"
           "Power = 3\nNotes = \"test part\"",
           r))
      << OnlyError();
  EXPECT_EQ(r.F0.value, 100e6);
  EXPECT_EQ(r.Kv.value, 20e6);
  EXPECT_EQ(Values(r.TuningTable), (std::vector<double>{0, 900e6, 5, 1100e6}));
  EXPECT_EQ(r.Fmax.value, 1200e6);
  EXPECT_EQ(r.FPush, 2e6);
  EXPECT_EQ(r.Power, 3);
  // Compared for equality, so a bit set for a figure the model does not state fails the test as
  // well.
  EXPECT_EQ(r.datasheetItems, 0x80u | 0x8u);
  EXPECT_EQ(r.Notes, "test part");
  EXPECT_EQ(r.V1.value, 0);  // program defaults where the model gives nothing
  EXPECT_EQ(r.V2.value, 5);
  // The value 5 alone could have come from the model; the flag tells a filled-in default from a
  // stated figure.
  EXPECT_TRUE(r.V2.IsDefaulted());
}

struct VCXORow {
  const char* what;
  const char* body;
  // Worked from the first row: 50 ppm of 10 MHz is 500 Hz, so F1 and F2 are 9.9995 and 10.0005
  // MHz, and 1000 Hz over the default 0 to 5 V gives a Kv of 200.
  double f1, f2, kv;
};

// The units of Kv depend on the form. With a pull around F0 it comes out in Hz per volt: 10 ppm of
// 10 MHz gives 100. With limits it stays in ppm per volt: 2 x 50 over 0.5 to 2.5 V gives 50, and a
// stated 7 remains 7.
class VCXODerivations : public VCOLibManagerTest, public ::testing::WithParamInterface<VCXORow> {};

TEST_P(VCXODerivations, GiveTheTuningFigures) {
  const VCXORow& row = GetParam();
  VCOContext r;
  ASSERT_TRUE(Load(row.body, r)) << row.what << ": " << OnlyError();
  // The limits come from multiplying by a ppm factor, which binary floating point cannot hold
  // exactly, hence a tolerance instead of equality.
  EXPECT_NEAR(r.F1.value, row.f1, 1e-6) << row.what;
  EXPECT_NEAR(r.F2.value, row.f2, 1e-6) << row.what;
  EXPECT_NEAR(r.Kv.value, row.kv, 1e-9) << row.what;
}

// Expected: F1,2 = (1 -/+ pull 1e-6) F0; Kv = (F2 - F1)/(V2 - V1), F0 Kv 1e-6, or 2 pull/(V2 - V1).
// clang-format off
INSTANTIATE_TEST_SUITE_P(Models, VCXODerivations, ::testing::Values(
    VCXORow{"pull only",            "VCXO_Fpull = 50\nF0 = 10M",                                   9.9995e6, 10.0005e6, 200},
    VCXORow{"Kv in ppm per volt",   "VCXO_Fpull = 50\nF0 = 10M\nKv = 10",                          9.9995e6, 10.0005e6, 100},
    VCXORow{"pull over 1 to 4 V",   "VCXO_Fpull = 30\nF0 = 100M\nV1 = 1\nV2 = 4",                  99.997e6, 100.003e6, 2000},
    VCXORow{"limits, Kv derived",   "VCXO_Fpull = 50\nF1 = 9M\nF2 = 11M\nV1 = 0.5\nV2 = 2.5",      9e6, 11e6, 50},
    VCXORow{"limits, Kv given",     "VCXO_Fpull = 50\nF1 = 9M\nF2 = 11M\nKv = 7",                  9e6, 11e6, 7}
));
// clang-format on

struct MultibandRow {
  const char* what;
  const char* table;
  // The first two entries choose which positions hold frequencies, counted from one. In {0, 0, 3,
  // 4, 5, 6} both are zero, so 4 and 5 become 40 and 50 while 3 and 6 stay.
  std::vector<double> expected;
};

class VCOMultiband : public VCOLibManagerTest, public ::testing::WithParamInterface<MultibandRow> {};

TEST_P(VCOMultiband, ScalesTheFrequencyEntries) {
  const MultibandRow& row = GetParam();
  VCOContext r;
  // A Multiband table is itself a tuning law, so the body needs no Kv. The factor 10 makes a
  // scaled entry easy to tell from one left alone.
  ASSERT_TRUE(Load(std::string("fscale = 10\nMultiband = ") + row.table, r)) << OnlyError();
  EXPECT_EQ(Values(r.Multiband), row.expected) << row.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tables, VCOMultiband, ::testing::Values(
    MultibandRow{"second entry set: 2, 4, 6",  "{1, 2, 3, 4, 5, 6}",                         {1, 20, 3, 40, 5, 60}},
    MultibandRow{"first entry set: 3 to 6",    "{1, 0, 3, 4, 5, 6}",                         {1, 0, 30, 40, 50, 60}},
    MultibandRow{"neither: 4 and 5",           "{0, 0, 3, 4, 5, 6}",                         {0, 0, 3, 40, 50, 6}},
    MultibandRow{"12 entries: two bands",      "{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}",    {1, 20, 3, 40, 5, 60, 7, 80, 9, 100, 11, 120}}
));
// clang-format on

TEST_F(VCOLibManagerTest, ReadsBandsWithTheirLimitsAndOwnNoiseTables) {
  // The .dim key gives the number of tables, and the indexed lines fill one per band name. Limits
  // arrive as one array per key, with entry i going to band i.
  VCOContext r;
  ASSERT_TRUE(
      Load("TuningBands = {\"Low\", \"High\"}\nTuningTable.dim = 2\n"
           "TuningTable[0] = {0, 1G, 5, 1.5G}\nTuningTable[1] = {0, 1.4G, 5, 2G}\n"
           "BandFmax = {1.45G, 1.95G}\nBandFmin = {1.05G, 1.42G}\n"
           "PNTable.dim = 2\nPNTable[0] = {10k, -100, 100k, -125}\nPNTable[1] = {10k, -95, 100k, -120}\n"
           "PNFloor = -158",
           r))
      << OnlyError();
  // Guards the indexing below: with fewer bands those lines would read past the end.
  ASSERT_EQ(r.TuningBands.n, 2);
  EXPECT_EQ(r.TuningBands[0].name, "Low");
  EXPECT_EQ(r.TuningBands[1].name, "High");
  EXPECT_EQ(r.TuningBands[1].BandFmax, 1.95e9);
  EXPECT_EQ(r.TuningBands[0].BandFmin, 1.05e9);
  // The model gives no nominal limits, and a missing array leaves zero instead of a copy of
  // BandFmax.
  EXPECT_EQ(r.TuningBands[0].BandFmaxNom, 0);
  EXPECT_EQ(Values(r.TuningBands[1].table), (std::vector<double>{0, 1.4e9, 5, 2e9}));
  EXPECT_EQ(r.phaseNoise.kind, PhaseNoiseData::kTable);
  for (int b = 0; b < 2; ++b) {
    const VCOContext::VCOTuningBand& band = r.TuningBands[b];
    // Set because the noise tables are given per band; PNFloor is given once, and its -158 must
    // reach both bands.
    EXPECT_TRUE(band.flags & VCOContext::VCOTuningBand::kOwnPhaseNoise);
    EXPECT_EQ(band.phaseNoise.kind, PhaseNoiseData::kTable);
    EXPECT_EQ(band.phaseNoise.pointTable.n, 4);
    EXPECT_EQ(band.phaseNoise.floor.value, -158);
  }
  // Entries alternate offset and level, so index 1 is the level at 10 kHz. The -95 of the second
  // band, against -100 in the first, shows that the tables are not mixed up.
  EXPECT_EQ(r.TuningBands[1].phaseNoise.pointTable[1], -95);
}

TEST_F(VCOLibManagerTest, BandFaultsFailTheModelWithAMessage) {
  // The record is shared by both loads; that does no harm here, as both must fail and none of its
  // fields are compared.
  VCOContext r;
  // Two tables, one name.
  EXPECT_FALSE(
      Load("TuningBands = {\"A\"}\nTuningTable.dim = 2\n"
           "TuningTable[0] = {0, 1G, 5, 2G}\nTuningTable[1] = {0, 1G, 5, 2G}",
           r));
  EXPECT_EQ(OnlyError(), "Syntax Error in model V: Vector subscript out of range ");
  // Without this the next failure would be the second entry, and OnlyError would return its
  // marker.
  host.errorTexts.clear();
  // Per-band noise tables need per-band measurement frequencies.
  EXPECT_FALSE(
      Load("TuningBands = {\"A\"}\nTuningTable.dim = 1\nTuningTable[0] = {0, 1G, 5, 2G}\n"
           "PNTable.dim = 1\nPNTable[0] = {10k, -100}\nPNMeasFreq = {1G}",
           r));
  // The parser's message is the name and " should be array", joined here with a blank.
  EXPECT_EQ(OnlyError(), "Syntax Error in model V: PNMeasFreq  should be array");
}

struct NoiseRow {
  const char* what;
  const char* body;
  // 0 stands for no noise form, 1 for corner, 2 for offset and level, 3 for resonator and 4 for a
  // table; where several are present the higher number wins.
  int kind;
  double floor, corner, level, q;
};

// The figures of a losing form fall back to their defaults: with PNCorner = 20k beside an offset
// form, corner is expected as 100e3. PNFloor is not lost that way: beside a table its -170 is
// kept.
class VCONoiseForms : public VCOLibManagerTest, public ::testing::WithParamInterface<NoiseRow> {};

TEST_P(VCONoiseForms, TheLastPresentFormWins) {
  const NoiseRow& row = GetParam();
  VCOContext r;
  // Kv = 1M supplies the tuning law, so the row without noise keys still loads.
  ASSERT_TRUE(Load(std::string("Kv = 1M\n") + row.body, r)) << OnlyError();
  const PhaseNoiseData& n = r.phaseNoise;
  EXPECT_EQ(n.kind, row.kind) << row.what;
  EXPECT_EQ(n.floor.value, row.floor) << row.what;
  EXPECT_EQ(n.corner.value, row.corner) << row.what;
  EXPECT_EQ(n.pointLevel.value, row.level) << row.what;
  EXPECT_EQ(n.loadedQ.value, row.q) << row.what;
}

// Defaults of the program: floor -160, corner 100k, level -100, Q 30.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Models, VCONoiseForms, ::testing::Values(
    NoiseRow{"none",                     "",                                          0, -160, 100e3, -100, 30},
    NoiseRow{"corner",                   "PNCorner = 20k\nPNFloor = -165",            1, -165, 20e3,  -100, 30},
    NoiseRow{"offset wins over corner",  "PNCorner = 20k\nPNOffsetFreq = 10k\nPNLevel = -110", 2, -160, 100e3, -110, 30},
    NoiseRow{"resonator, read as Qloaded", "QLoaded = 1\nQloaded = 45",               3, -160, 100e3, -100, 45},
    NoiseRow{"resonator, one spelling",  "Qloaded = 55",                              3, -160, 100e3, -100, 55},
    NoiseRow{"resonator, other spelling", "QLoaded = 65",                             3, -160, 100e3, -100, 65},
    NoiseRow{"table wins over corner",   "PNCorner = 20k\nPNTable = {1k, -80, 1M, -150}\nPNFloor = -170", 4, -170, 100e3, -100, 30}
));
// clang-format on

// ---------------------------------------------------------------- finding libraries

TEST_F(VCOLibManagerTest, FindsTheScrambledFormFirst) {
  // FindLibraryKind gives 0 for no file, 1 for the plain .lib and 2 for the scrambled .ldr. One
  // manager answers all three calls, so the folder must be looked at anew each time.
  VCOLibManager m;
  EXPECT_EQ(m.FindLibraryKind("Both"), 0);
  host.Write("Libs/VCO/Both.lib", Model("Plain", "Kv = 1M"));
  EXPECT_EQ(m.FindLibraryKind("Both"), 1);
  std::string scrambled = Model("Hidden", "Kv = 2M");
  // Scrambles the string in place, so the readable text must not be needed after this call.
  ScrambleLibraryBytes(scrambled.data(), scrambled.size(), 1);
  host.Write("Libs/VCO/Both.ldr", scrambled);
  EXPECT_EQ(m.FindLibraryKind("Both"), 2);

  ASSERT_EQ(m.OpenByName("Both"), 1);
  VCOContext r;
  // The two files hold differently named models. Loading "Hidden" and failing on "Plain" proves
  // that the .ldr was opened and that the .lib was not merged into it.
  ASSERT_TRUE(m.LoadModel("Hidden", r, 0));
  EXPECT_EQ(r.Kv.value, 2e6);
  EXPECT_FALSE(m.LoadModel("Plain", r, 0));
}

TEST_F(VCOLibManagerTest, TheIntegratedNameNeverOpens) {
  // The file exists and its model is valid, so the refusal below can come from nothing but the
  // name. A missing library gives the same 0.
  host.Write("Libs/VCO/Vanto_Integrated.lib", Model("X", "Kv = 1M"));
  VCOLibManager m;
  EXPECT_EQ(m.OpenByName("Vanto_Integrated"), 0);
  EXPECT_EQ(m.GetModelCount(), 0);
  EXPECT_EQ(m.OpenByName("Missing"), 0);
}

// ParseModel runs with no library open, so no file stands behind an error. With 0 as the last
// argument a syntax error is thrown as BadSyntax; with 1 it becomes a false result. A null text
// gives false even with 0. The host is there to show that no error dialog appears on any of these
// paths.
TEST(VCOLibManager, WithoutALibraryTheErrorGoesToTheCaller) {
  TestLibraryHost host;
  VCOLibManager m;
  VCOContext r;
  // The dangling plus sign leaves the expression without its second operand.
  const std::string text = Model("Free", "Kv = 1M +");
  EXPECT_THROW(m.ParseModel(text.c_str(), r, 0), BadSyntax);
  EXPECT_FALSE(m.ParseModel(text.c_str(), r, 1));
  EXPECT_FALSE(m.ParseModel(nullptr, r, 0));
  // The same manager and record parse a good text after the failures, so a thrown error must leave
  // both usable.
  EXPECT_TRUE(m.ParseModel(Model("Free", "Kv = 3M").c_str(), r, 0));
  EXPECT_EQ(r.modelName, "Free");
  // The stamp is the checksum of the text exactly as passed in, including the .model line and the
  // blank line at the end.
  EXPECT_EQ(r.libraryStamp, YALibraryManager::ModelChecksum(Model("Free", "Kv = 3M").c_str()));
  EXPECT_TRUE(host.errorTexts.empty());
}

// The design record names the library by its bare name, without folder or extension, and the same
// form is written back.
TEST_F(VCOLibManagerTest, OpensTheLibraryTheDesignRecordNamesAndWritesBackTheOpenOne) {
  host.Write("Libs/VCO/Kept.lib", Model("K", "Kv = 1M"));
  PLLContext design;
  design.vcoLibraryFile = "Kept";
  VCOLibManager m;
  m.LoadFromContext(design);
  EXPECT_EQ(m.GetModelNames(), std::vector<std::string>{"K"});
  // A different name is planted first; otherwise a SaveToContext that did nothing would pass too.
  design.vcoLibraryFile = "Other";
  m.SaveToContext(design);
  EXPECT_EQ(design.vcoLibraryFile, "Kept");

  design.vcoLibraryFile = "Missing";
  // The failed open must also let go of "Kept". If the old library stayed open, the save would
  // write its name back instead of an empty one.
  m.LoadFromContext(design);
  m.SaveToContext(design);
  EXPECT_EQ(design.vcoLibraryFile, "");
}

// The maker's shipped VCO library holds the transmit VCO of its translation loop.
TEST_F(VCOLibManagerTest, ShippedMakersLibraryLoadsTheTranslationLoopVCO) {
  // Reads the library from the build's data folder, so that data must have been built before this
  // test runs.
  std::ifstream in(std::string(OSTREL_BINARY_DIR) + "/data/libraries/VCO/Veltronic.lib", std::ios::binary);
  ASSERT_TRUE(in);
  // The host looks for VCO libraries in its temporary tree, so the file is copied there before it
  // can be opened by name.
  host.Write("Libs/VCO/Veltronic.lib", std::string(std::istreambuf_iterator<char>(in), {}));
  VCOLibManager m;
  ASSERT_EQ(m.OpenByName("Veltronic"), 1);
  // Compares the complete list, so a model added to the shipped library has to be added here as
  // well.
  EXPECT_EQ(m.GetModelNames(), std::vector<std::string>{"KSX5563A"});
  VCOContext r;
  ASSERT_TRUE(m.LoadModel("KSX5563A", r, 0)) << OnlyError();
  EXPECT_EQ(r.modelName, "KSX5563A");
  EXPECT_EQ(r.Fmin.value, 4e9);
  EXPECT_EQ(r.Fmax.value, 8e9);
  EXPECT_TRUE(host.errorTexts.empty());
}

}  // namespace
