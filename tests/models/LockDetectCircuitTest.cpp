// Tests of the lock-detect circuit: automatic sizing, rows, checks, time step, start states, record and
// archive.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>

#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/EdListRows.h"
#include "dataflow/YADataSource.h"
#include "dataflow/YARecalcManager.h"
#include "dataflow/YATextMessageLog.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "models/IntegrationContext.h"
#include "models/LockDetectCircuit.h"
#include "models/PLLSynthChip.h"
#include "platform/core/Archive.h"
#include "tests/models/FakeChipHost.h"

namespace {

class Host : public LockDetectHost {
 public:
  PLLSynthChipI* GetChip() override { return chip; }
  YADataSource* GetLoopFilterSource() override { return nullptr; }
  SchematicValueViews* GetSchematic() override { return nullptr; }
  // Zero or a negative bandwidth is still written to bw, but the result 0 tells the caller there
  // is none. The last sizing case relies on this to reach the 1 kHz assumption.
  int GetLoopBandwidth(double* bw) override {
    *bw = bandwidth;
    return bandwidth > 0;
  }
  double GetPDFrequency() override { return pd; }
  PLLSynthChipI* chip = nullptr;
  double bandwidth = 1000;
  double pd = 1e6;
};

class LockDetect : public ::testing::Test {
 protected:
  void SetUp() override {
    // Messages go to the log so that the tests can search its text.
    doc.GetRecalcManager()->SetErrorSink(&log);
    // Automatic recalculation is off so that a test decides when Calculate runs. The test of chip
    // edits turns it on again for itself.
    doc.GetRecalcManager()->autoRecalc = 0;
    host.chip = &chip;
  }
  // Open-drain, "auto", with the given filter (0 Type 1, 1 Type 2) and anti-backlash pulse.
  void Auto(int filter, int pdType, double tAB) {
    // Both choices are needed: the parts are sized for this type with "auto" and left alone if
    // either one differs.
    circuit.SetType(LockDetectCircuit::kAnalogueOD);
    circuit.specify.SelectById(LockDetectCircuit::kAuto);
    circuit.filter.SelectById(filter);
    circuit.pdType = pdType;
    chip.abPulse.SetValue(tAB, 0);
  }
  // The order of these members matters. The chip host, chip and circuit take the document's
  // address, so it is built first and destroyed last; the circuit also needs the host and goes
  // before it.
  CYAWorkbookDoc doc;
  YATextMessageLog log;
  FakeChipHost chipHost{&doc};
  PLLSynthChip chip{"Synth Chip", &chipHost, &doc};
  Host host;
  LockDetectCircuit circuit{&doc, &host};
};

// One sizing problem and its expected parts, in seconds, hertz, ohms and farads. The notes in the
// table use d = tAB * fPD, the share of a comparison period taken by the pulse: 5e-9 * 10e6 =
// 0.05.
struct SizingCase {
  const char* what;
  int filter, pdType;
  double tAB, fPD, bw;
  double R20, R21, C20;  // worked by hand: E24 and E12 nearest on a logarithmic scale
};
// GoogleTest prints a parameter through this operator, so a failing case shows its description and
// not the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const SizingCase& c) { return os << c.what; }

class Sizing : public LockDetect, public ::testing::WithParamInterface<SizingCase> {};

// clang-format off
const SizingCase kSizing[] = {
  // k = 8: R20 = E24(1250) = 1300, C20 = E12(1/(1000 * 10k)) = 100n.
  {"type 1, charge pump, no pulse",       0, 0, 0,      10e6, 1000, 1300, 10000, 1e-7},
  // d = 0.05, k = sqrt(19) - 1 = 3.359: R20 = E24(2977) = 3000, C20 = E12(1.168/(1000 * 4.359 * 3000)) = E12(89.3n) = 82n.
  {"type 2, charge pump, 5 ns at 10 MHz", 1, 0, 5e-9,   10e6, 1000, 3000, 10000, 82e-9},
  // d = min(0.4, 1.0), k = sqrt(5) = 2.236: R20 = E24(447.2) = 430, C20 = E12(1.894/(1000 * 1000)) = 1.8u.
  {"type 1, voltage outputs, d capped",   0, 1, 100e-9, 10e6, 1000, 430,  1000,  1.8e-6},
  // k = 10, d = 0 (no pulse): R20 = E24(100) = 100, C20 = E12(1/(2000 * 11 * 100)) = E12(454.5n) = 470n.
  {"type 2, current outputs, 2 kHz",      1, 3, 0,      1e6,  2000, 100,  1000,  470e-9},
  // No bandwidth: 1 kHz is assumed. Tristate outputs are sized as the charge pump.
  {"type 1, tristate, no filter",         0, 2, 0,      1e6,  0,    1300, 10000, 1e-7},
};
// clang-format on

TEST_P(Sizing, ChoosesPreferredValues) {
  const SizingCase& c = GetParam();
  // The inputs must be in place before Calculate, which is called directly here and reads them
  // from the host, the chip and the circuit.
  host.pd = c.fPD;
  host.bandwidth = c.bw;
  Auto(c.filter, c.pdType, c.tAB);
  circuit.Calculate(nullptr, 1);
  // The tolerance only absorbs rounding; E24 neighbours are about 10 % apart, so a wrong pick
  // fails. The first case also pins the logarithmic scale: 1250 lies midway between 1200 and 1300,
  // but their geometric mean is 1249.0, so 1300 is nearer.
  EXPECT_NEAR(circuit.r20.Value(), c.R20, c.R20 * 1e-9);
  EXPECT_NEAR(circuit.r21.Value(), c.R21, c.R21 * 1e-9);
  EXPECT_NEAR(circuit.c20.Value(), c.C20, c.C20 * 1e-9);
}
INSTANTIATE_TEST_SUITE_P(LockDetect, Sizing, ::testing::ValuesIn(kSizing));

// What is fed from the circuit, as the time simulation is.
class Downstream : public YADataSource {
 public:
  explicit Downstream(YAWorkbookDocObject* doc) : YADataSource(doc) {}
  // Counts passes and reads no input, so the count shows just whether the recalculation got this
  // far.
  void Calculate(YARecalcManager*, int) override { ++calculations; }
  int calculations = 0;
};

// A chip edit passes through the circuit: its links must not carry the mark of an input that
// failed, or nothing after it would ever be recalculated by an edit.
TEST_F(LockDetect, AnEditOfTheChipReachesWhatFollowsTheCircuit) {
  Downstream after(&doc);
  // The links must exist before the edit, since Changed reaches the circuit, and what follows it,
  // through them.
  circuit.ConnectDataSources();
  circuit.AddUser(&after, 0xFFFFFFFFu, 1);
  doc.GetRecalcManager()->autoRecalc = 1;
  chip.Changed(1);
  EXPECT_EQ(1, after.calculations);
  // The second edit matters as much as the first: a failure mark left on a link by the first pass
  // would stop this one, and the count would stay at 1.
  chip.Changed(1);
  EXPECT_EQ(2, after.calculations);
}

// The schematic shows the capacitor in farads as it shows the filter's: "39.0nF", not "39.0n".
TEST_F(LockDetect, TheCapacitorsTextCarriesItsUnit) {
  circuit.c20.SetValue(39e-9, 0);
  EXPECT_EQ(circuit.c20.GetText(), "39.0nF");
}

TEST_F(LockDetect, OnlyTheAutomaticOpenDrainCircuitIsSized) {
  for (int type :
       {LockDetectCircuit::kAnalogue, LockDetectCircuit::kAnalogueOD, LockDetectCircuit::kODPType}) {
    circuit.SetType(type);
    // Each pass breaks one of the two conditions for sizing: the open-drain type gets
    // "Components", and the other two types get "auto".
    circuit.specify.SelectById(type == LockDetectCircuit::kAnalogueOD ? LockDetectCircuit::kComponents
                                                                      : LockDetectCircuit::kAuto);
    // None of these is what sizing would choose for the fixture's inputs, and they are compared
    // exactly because Calculate must not write them at all.
    circuit.r20.SetValue(4700, 0);
    circuit.r21.SetValue(22000, 0);
    circuit.c20.SetValue(3.3e-9, 0);
    circuit.Calculate(nullptr, 1);
    EXPECT_EQ(circuit.r20.Value(), 4700) << type;
    EXPECT_EQ(circuit.r21.Value(), 22000) << type;
    EXPECT_EQ(circuit.c20.Value(), 3.3e-9) << type;
  }
}

TEST_F(LockDetect, RowsFollowTheType) {
  EdListRows list;
  // The rows are created once, before the loop. From then on SetType alone has to list and hide
  // them and change their help.
  circuit.CreateRows(&list, 0);
  struct Case {
    int type;
    std::vector<std::string> rows;
    int help;
  };
  // The diode voltage belongs to the plain analogue type, and the filter choice to the open-drain
  // type. The P-type has "Specify" but no filter.
  const Case cases[] = {
      {LockDetectCircuit::kNone, {}, 20240},
      {LockDetectCircuit::kAnalogue, {"R20", "R21", "C20", "Vcc", "V diode"}, 20241},
      {LockDetectCircuit::kAnalogueOD, {"Specify", "Filter", "R20", "R21", "C20", "Vcc"}, 20242},
      {LockDetectCircuit::kDigitalFilter, {}, 20243},
      {LockDetectCircuit::kODPType, {"Specify", "R20", "R21", "C20", "Vcc"}, 21001},
  };
  for (const Case& c : cases) {
    circuit.SetType(c.type);
    const std::vector<EdListRow*> top = list.GetChildren(0);
    // An assertion that ends the test, because top[0] is read next and must exist.
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0]->helpId, c.help) << c.type;
    // The type number doubles as the index of its text, so type 2 must read "Analogue OD". This
    // includes type 4, which the option list leaves out.
    EXPECT_EQ(circuit.typeChoice.GetText(), std::vector<std::string>({"None", "Analogue", "Analogue OD",
                                                                      "Dig. Filter", "OD PType"})[c.type]);
    std::vector<std::string> shown;
    // Hidden rows remain children of the top row, so only the listed ones are collected, in
    // display order.
    for (EdListRow* row : list.GetChildren(top[0]->id))
      if (row->IsListed()) {
        shown.push_back(row->GetText());
        EXPECT_EQ(row->helpId, c.help) << row->GetText();
      }
    EXPECT_EQ(shown, c.rows) << c.type;
  }
  // Open drain, "auto": the sized parts are the design's, the supply the user's.
  circuit.SetType(LockDetectCircuit::kAnalogueOD);
  circuit.specify.SelectById(LockDetectCircuit::kAuto);
  // CheckUpdate with the row's id follows the selection, as for an edit of that row; the flags are
  // examined after it.
  circuit.CheckUpdate(LockDetectCircuit::kSpecifyId);
  EXPECT_FALSE(circuit.r20.GetStateFlags() & ELDoubleFlags::Editable);
  EXPECT_FALSE(circuit.c20.GetStateFlags() & ELDoubleFlags::Editable);
  EXPECT_TRUE(circuit.vcc.GetStateFlags() & ELDoubleFlags::Editable);
  circuit.specify.SelectById(LockDetectCircuit::kComponents);
  circuit.CheckUpdate(LockDetectCircuit::kSpecifyId);
  EXPECT_TRUE(circuit.r20.GetStateFlags() & ELDoubleFlags::Editable);
  EXPECT_TRUE(circuit.r21.GetStateFlags() & ELDoubleFlags::Editable);
  // The option list never offers the type that only a design record sets.
  EXPECT_EQ(circuit.typeChoice.GetOptionTexts(),
            std::vector<std::string>({"None", "Analogue", "Analogue OD", "Dig. Filter"}));
}

// One zero and one negative value cover both sides of the "> 0" rule. R21 keeps its default and
// must not be reported.
TEST_F(LockDetect, ChecksReportEveryBadPartAndRefuseTheEdit) {
  circuit.SetType(LockDetectCircuit::kAnalogue);
  circuit.r20.SetValue(0, 0);
  circuit.c20.SetValue(-1e-9, 0);
  // Both messages must come from this single call, so the check may not stop at the first bad
  // part.
  circuit.ValidateInputs(-1);
  EXPECT_NE(log.Text().find("R20 must be > 0"), std::string::npos) << log.Text();
  EXPECT_NE(log.Text().find("C20 must be > 0"), std::string::npos) << log.Text();
  EXPECT_EQ(log.Text().find("R21 must be > 0"), std::string::npos) << log.Text();
  // The result 0 refuses the edit and 1 accepts it. The same id is tried again once both parts are
  // positive.
  EXPECT_EQ(circuit.CheckUpdate(LockDetectCircuit::kR20Id), 0);
  circuit.r20.SetValue(1000, 0);
  circuit.c20.SetValue(1e-9, 0);
  EXPECT_EQ(circuit.CheckUpdate(LockDetectCircuit::kR20Id), 1);
  EXPECT_EQ(circuit.CheckUpdate(LockDetectCircuit::kTypeId), 1);
  // No row has the id 99, and an unknown id is refused too.
  EXPECT_EQ(circuit.CheckUpdate(99), 0);
}

// One branch of the network. The capacitor starts at x0 and moves towards settle with a single
// time constant, so x0 has to keep the circuit in that branch for the whole run. With the diode
// conducting, x falls from 5 towards 1.925 V and is still 2.34 V at the end, above the 0.3 + 0.6 =
// 0.9 V where the diode would stop.
struct StepCase {
  const char* what;
  int type, filter, active;
  double vDiode, x0;
  double settle, tau;  // the branch's end value and time constant, from its RC network
};
std::ostream& operator<<(std::ostream& os, const StepCase& c) { return os << c.what; }

// R20 = 1k, R21 = 3k, C20 = 1u, Vcc = 5, Vb = 0.3: R20 || R21 = 750 ohm. A diode of 4.9 V never conducts.
// clang-format off
const StepCase kSteps[] = {
  {"analogue, diode conducting", 1, 0, 0, 0.6, 5.0, (5 / 3000.0 + 0.9 / 1000.0) / (1 / 1000.0 + 1 / 3000.0), 750e-6},
  {"analogue, diode off",        1, 0, 0, 4.9, 0.0, 5.0, 3000e-6},
  {"open drain 1, pin active",   2, 0, 1, 0.6, 5.0, (5 / 3000.0 + 0.3 / 1000.0) / (1 / 1000.0 + 1 / 3000.0), 750e-6},
  {"open drain 1, pin inactive", 2, 0, 0, 0.6, 0.0, 5.0, 3000e-6},
  {"open drain 2, pin active",   2, 1, 1, 0.6, 5.0, 0.3, 1000e-6},
  {"open drain 2, pin inactive", 2, 1, 0, 0.6, 0.0, 5.0, 4000e-6},
  {"P-type, pin active",         4, 0, 1, 0.6, 0.0, 0.3 * 3000 / 4000.0, 750e-6},
  {"P-type, pin inactive",       4, 0, 0, 0.6, 5.0, 0.0, 3000e-6},
};
// clang-format on

class Steps : public LockDetect, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Steps, FollowTheRCNetwork) {
  const StepCase& c = GetParam();
  circuit.SetType(c.type);
  circuit.filter.SelectById(c.filter);
  circuit.r20.SetValue(1000, 0);
  circuit.r21.SetValue(3000, 0);
  circuit.c20.SetValue(1e-6, 0);
  circuit.vcc.SetValue(5, 0);
  circuit.vDiode.SetValue(c.vDiode, 0);
  // A start other than 0 shows that the circuit takes the index it is given, here 3, and claims
  // one state by moving the counter to 4.
  int counter = 3;
  circuit.AssignStateIndex(counter);
  EXPECT_EQ(counter, 4);
  IntegrationContext ic;
  ic.lockDetectLevel = 0.3;
  ic.lockDetectPinActive = c.active;
  const int n = 4000;
  // The step is scaled to each case's time constant, so 4000 steps span two of them whether tau is
  // 750 us or 4 ms.
  ic.stepLength = c.tau / 2000;
  // The vectors are larger than needed: entries 2 and 4 next to the circuit's own must still be 0
  // at the end, which reveals a write outside its state.
  Vector<double> a(5), b(5);
  a.Fill(0);
  b.Fill(0);
  a[3] = c.x0;
  for (int i = 0; i < n; ++i) {
    // The new state comes before the previous one in the arguments. The result is then copied back
    // as the start of the next step.
    circuit.Step(ic, b, a);
    a[3] = b[3];
  }
  // Two time constants: x = end + (x0 - end) e^-2; backward Euler at tau/2000 stays within 0.1 %.
  const double exact = c.settle + (c.x0 - c.settle) * std::exp(-2.0);
  // The tolerance follows the size of the swing. After 4000 steps backward Euler leaves (1 +
  // 1/2000)^-4000 = 0.13540 of it against e^-2 = 0.13534, well inside the limit.
  EXPECT_NEAR(a[3], exact, 1e-3 * std::fabs(c.x0 - c.settle));
  EXPECT_EQ(b[2], 0);
  EXPECT_EQ(b[4], 0);
}
INSTANTIATE_TEST_SUITE_P(LockDetect, Steps, ::testing::ValuesIn(kSteps));

TEST_F(LockDetect, DigitalFilterNodeIsThePinLevelAndNoneWritesNothing) {
  circuit.SetType(LockDetectCircuit::kDigitalFilter);
  int counter = 0;
  circuit.AssignStateIndex(counter);
  IntegrationContext ic;
  Vector<double> prev(1), next(1);
  // The previous value differs from each level tried, so any filtering or memory in this type
  // would show in the result.
  prev[0] = 2.0;
  for (double level : {4.5, 0.1, 3.3}) {
    ic.lockDetectLevel = level;
    // Reset before each step, so that a step that writes nothing cannot pass on an old value.
    next[0] = -1;
    circuit.Step(ic, next, prev);
    EXPECT_EQ(next[0], level);
  }
  // The state index assigned above is still held, yet with type "None" neither the step nor the
  // start state may touch the entry.
  circuit.SetType(LockDetectCircuit::kNone);
  next[0] = -7;
  circuit.Step(ic, next, prev);
  circuit.SetInitialState(ic, next);
  EXPECT_EQ(next[0], -7);
}

TEST_F(LockDetect, StartStates) {
  IntegrationContext ic;
  ic.lockDetectLockedLevel = 4.5;
  ic.lockDetectUnlockedLevel = 0.2;
  // The supply differs from both pin levels, so the expected number tells which source was used.
  circuit.vcc.SetValue(3, 0);
  int counter = 0;
  circuit.AssignStateIndex(counter);
  Vector<double> state(1);
  struct Case {
    int type, startOutOfLock;
    double expected;
  };
  // Types 1 and 2 start at the supply. The digital filter starts at the locked or unlocked level
  // according to startOutOfLock, while the P-type starts at the locked level even when out of
  // lock.
  const Case cases[] = {{1, 0, 3}, {2, 1, 3}, {3, 0, 4.5}, {3, 1, 0.2}, {4, 1, 4.5}};
  for (const Case& c : cases) {
    circuit.SetType(c.type);
    ic.startOutOfLock = c.startOutOfLock;
    state[0] = -1;
    circuit.SetInitialState(ic, state);
    EXPECT_EQ(state[0], c.expected) << c.type << " " << c.startOutOfLock;
  }
}

TEST_F(LockDetect, DesignRecordChoosesFilterAndSupply) {
  PLLContext ctx;
  ctx.lockDetectType = LockDetectCircuit::kAnalogueOD;
  ctx.pdOutputType = 3;
  ctx.chipKind = 0;
  PLLChipData* chipData = ctx.GetOrCreateChipData();
  chipData->modelName = "KTZ416";  // a part of the 300 block
  chipData->VccMax = 3.6;
  // Set against the expected result: a new design must bring "Specify" back to "auto".
  circuit.specify.SelectById(LockDetectCircuit::kComponents);
  circuit.ApplyContext(ctx);
  EXPECT_EQ(circuit.GetType(), LockDetectCircuit::kAnalogueOD);
  EXPECT_EQ(circuit.pdType, 3);
  EXPECT_EQ(circuit.specify.GetOptionIndex(), LockDetectCircuit::kAuto);
  EXPECT_EQ(circuit.filter.GetOptionIndex(), LockDetectCircuit::kFilterType2);
  // The supply is not a copy of VccMax: 3.6 gives 3 V here, while 5 gives 5 V below.
  EXPECT_EQ(circuit.vcc.Value(), 3);

  // Reconfiguring the same type keeps the filter the design holds and the user's "Specify".
  ctx.SetReconfiguring(1);
  ctx.SetResetLockDetect(0);
  // The part name is still the one that led to "Type 2" above, so ending with "Type 1" proves that
  // the filter came from the record.
  ctx.lockDetectFilter = LockDetectCircuit::kFilterType1;
  chipData->VccMax = 5;
  circuit.specify.SelectById(LockDetectCircuit::kComponents);
  circuit.ApplyContext(ctx);
  EXPECT_EQ(circuit.specify.GetOptionIndex(), LockDetectCircuit::kComponents);
  EXPECT_EQ(circuit.filter.GetOptionIndex(), LockDetectCircuit::kFilterType1);
  EXPECT_EQ(circuit.vcc.Value(), 5);
  PLLContext out;
  circuit.FillContext(out);
  EXPECT_EQ(out.lockDetectFilter, LockDetectCircuit::kFilterType1);

  // Another part, a new design: "Type 1"; a custom chip leaves the supply alone.
  ctx.SetReconfiguring(0);
  chipData->modelName = "KMQ2086";
  ctx.chipKind = 1;
  // VccMax is still 5 in the chip data, so a supply that stays at 4 shows it was not consulted.
  circuit.vcc.SetValue(4, 0);
  circuit.ApplyContext(ctx);
  EXPECT_EQ(circuit.filter.GetOptionIndex(), LockDetectCircuit::kFilterType1);
  EXPECT_EQ(circuit.vcc.Value(), 4);
  ctx.lockDetectType = LockDetectCircuit::kODPType;
  circuit.ApplyContext(ctx);
  EXPECT_EQ(circuit.typeChoice.GetText(), "OD PType");
  circuit.FillContext(out);
  // The P-type has no filter choice, and its record gets 0.
  EXPECT_EQ(out.lockDetectFilter, 0);
}

// The five values in the order the record keeps them, each in its own stored form.
std::vector<std::uint8_t> Values(double r20, double r21, double c20, double vcc, double vd) {
  platform::Archive ar = platform::Archive::ForStoring();
  struct Part {
    const char* name;
    int id;
    const char* units;
    double value;
  };
  // The storage order is not the order of the ids: Vcc, id 5, comes before V diode, id 4.
  const Part parts[] = {{"R20", 1, "", r20},
                        {"R21", 2, "", r21},
                        {"C20", 3, "", c20},
                        {"Vcc", 5, "V", vcc},
                        {"V diode", 4, "V", vd}};
  for (const Part& part : parts) {
    ELDouble p;
    p.Init(part.name, nullptr, part.id, part.units, part.value, 0x30, 0);
    p.Serialize(ar);
  }
  return ar.Bytes();
}

// The start of a record: a 16-bit version, then 32-bit words. Header({1}, 1) gives the six bytes 1
// 0 1 0 0 0, low byte first.
std::vector<std::uint8_t> Header(std::initializer_list<std::int32_t> words, int version) {
  platform::Archive ar = platform::Archive::ForStoring();
  ar.WriteInt16(static_cast<std::int16_t>(version));
  for (std::int32_t w : words) ar.WriteInt32(w);
  return ar.Bytes();
}

TEST_F(LockDetect, ArchiveLayoutAndOlderForms) {
  circuit.SetType(LockDetectCircuit::kAnalogueOD);
  circuit.specify.SelectById(LockDetectCircuit::kComponents);
  circuit.filter.SelectById(LockDetectCircuit::kFilterType2);
  circuit.pdType = 4;
  circuit.r20.SetValue(2200, 0);
  circuit.r21.SetValue(1000, 0);
  circuit.c20.SetValue(4.7e-8, 0);
  circuit.vcc.SetValue(3, 0);
  circuit.vDiode.SetValue(0.7, 0);
  platform::Archive out = platform::Archive::ForStoring();
  circuit.Serialize(out);
  // version 3, type 2, Specify 2, Filter 1, PD type 4, then R20, R21, C20, Vcc, V diode.
  const std::vector<std::uint8_t> head = {3, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0};
  platform::Archive parts = platform::Archive::ForStoring();
  // The values are stored through their own Serialize, so this test fixes their order in the
  // record and not the format of a single value.
  for (ELDouble* p : {&circuit.r20, &circuit.r21, &circuit.c20, &circuit.vcc, &circuit.vDiode})
    p->Serialize(parts);
  const std::vector<std::uint8_t>& values = parts.Bytes();
  std::vector<std::uint8_t> expected = head;
  expected.insert(expected.end(), values.begin(), values.end());
  EXPECT_EQ(out.Bytes(), expected);

  // Version 1: no "Specify", filter or PD type.
  std::vector<std::uint8_t> v1 = Header({1}, 1);
  const std::vector<std::uint8_t> v1values = Values(100, 200, 1e-9, 5, 0.6);
  v1.insert(v1.end(), v1values.begin(), v1values.end());
  LockDetectCircuit old(&doc, &host);
  // Filter and PD type are given other values first, so the checks below prove that loading an old
  // record resets them.
  old.filter.SelectById(LockDetectCircuit::kFilterType2);
  old.pdType = 3;
  platform::Archive in = platform::Archive::FromBytes(v1);
  old.Serialize(in);
  // Reading the words that version 1 lacks would consume bytes of the values and miss the exact
  // end.
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(old.GetType(), LockDetectCircuit::kAnalogue);
  // With "Components" the stored parts are kept; "auto" would let an open-drain circuit size them
  // anew.
  EXPECT_EQ(old.specify.GetOptionIndex(), LockDetectCircuit::kComponents);
  EXPECT_EQ(old.filter.GetOptionIndex(), LockDetectCircuit::kFilterType1);
  EXPECT_EQ(old.pdType, 0);
  EXPECT_EQ(old.r21.Value(), 200);
  EXPECT_EQ(old.vDiode.Value(), 0.6);
}

TEST_F(LockDetect, UnreadableArchiveChangesNothing) {
  circuit.SetType(LockDetectCircuit::kAnalogue);
  circuit.r20.SetValue(2200, 0);
  // A well-formed record whose only fault is version 4, one above the version written now. The
  // other two are made from it by changing bytes.
  std::vector<std::uint8_t> newer = Header({2, 1, 0, 0}, 4);
  const std::vector<std::uint8_t> values = Values(1, 2, 3, 4, 5);
  newer.insert(newer.end(), values.begin(), values.end());
  std::vector<std::uint8_t> truncated = newer;
  // The version is lowered to 3 so that the missing bytes are the cause of the refusal. The cut
  // falls in the last value, after the type and R20 could be read, so loading must not store
  // anything before the whole record is in.
  truncated[0] = 3;
  truncated.resize(truncated.size() - 5);
  std::vector<std::uint8_t> badType = newer;
  badType[0] = 3;
  // Byte 2 is the low byte of the type, just after the 16-bit version; 9 is not a type.
  badType[2] = 9;
  for (const auto& bytes : {newer, truncated, badType}) {
    platform::Archive in = platform::Archive::FromBytes(bytes);
    EXPECT_THROW(circuit.Serialize(in), platform::ArchiveError);
    // The same circuit meets all three records. They carry other types and R20 = 1, R21 = 2, so a
    // partial load would show here; 10000 is R21's default.
    EXPECT_EQ(circuit.GetType(), LockDetectCircuit::kAnalogue);
    EXPECT_EQ(circuit.r20.Value(), 2200);
    EXPECT_EQ(circuit.r21.Value(), 10000);
    EXPECT_EQ(circuit.specify.GetOptionIndex(), LockDetectCircuit::kAuto);
  }
}

}  // namespace
