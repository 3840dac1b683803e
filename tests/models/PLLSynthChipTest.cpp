// Tests of the full chip model: options, edits, gains, noise figures, derived currents, checks and warnings.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/EdListRows.h"
#include "dataflow/YARecalcManager.h"
#include "dataflow/YATextMessageLog.h"
#include "design/DividerSettings.h"
#include "design/PLLSpecifications.h"
#include "foundation/Exceptions.h"
#include "models/ChipModelHost.h"
#include "models/PLLSynthChip.h"

namespace {

const double kPi = 3.14159265358979323846;

// Gives the chip its surroundings from plain public fields, so a test sets a frequency or a
// divider directly and the chip sees it at its next call. The specifications stay owned by the
// host; the chip gets a pointer to them.
class Host : public ChipModelHost {
 public:
  explicit Host(YAWorkbookDocObject* doc) : specs(doc) {}
  PLLSpecifications* GetSpecifications() override { return &specs; }
  double GetReferenceFrequency() override { return reference; }
  void GetAnalysisDividerSettings(DividerSettings* out) override { *out = settings; }
  YADataSource* GetAnalysisSettingsSource() override { return nullptr; }
  std::vector<std::string> GetChipModelNames() override { return {}; }
  PLLSpecifications specs;
  // With the fixture's detector frequency of 1 MHz this gives a reference ratio of 10.
  double reference = 10e6;
  DividerSettings settings;
};

Vector<double> Values(std::initializer_list<double> v) {
  Vector<double> out;
  out.Assign(static_cast<int>(v.size()), v.begin());
  return out;
}

// Base of the chip tests: a document whose messages go to a text log, a stub host and one chip. A
// test sets fields, runs an edit check or a calculation, then reads the fields back or searches
// the log.
class Chip : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.GetRecalcManager()->SetErrorSink(&log);
    // The tests call Calculate themselves, at the point where their inputs are complete.
    doc.GetRecalcManager()->autoRecalc = 0;
    host.specs.pdFreq.SetValue(1e6, 0);
  }
  std::string Log() const { return log.Text(); }
  // One recalculation of the chip alone, with its warnings written as the manager does.
  void Recalc() {
    chip.Calculate(nullptr, 1);
    chip.ReportWarnings();
  }
  // The host takes this document's address and the chip takes both, so the order of these members
  // matters: the chip is destroyed first and the document last.
  CYAWorkbookDoc doc;
  YATextMessageLog log;
  Host host{&doc};
  PLLSynthChip chip{"Synth Chip", &host, &doc};
};

TEST_F(Chip, OptionListsFollowTheCapabilityWords) {
  // The five arguments are the detector types, the polarities (1 positive, 2 negative, 3 both),
  // the lock-detect kinds, the speed-up modes and the speed-up type.
  chip.SetCapabilities(PLLSynthChip::PD_DUAL_PFD_VOUT | PLLSynthChip::PD_DUALOP_PFD_IOUT, 1,
                       PLLSynthChip::LD_DIGITAL | PLLSynthChip::LD_ANALOGUE | PLLSynthChip::LD_OD_PTYPE, 0,
                       0);
  // Two detector types share one text, so the text alone cannot tell which type is chosen.
  EXPECT_EQ((std::vector<std::string>{"PhiR PhiV", "PhiR PhiV"}), chip.pdChoice.GetOptionTexts());
  // "None" is offered without a bit of its own. The position in this list is not the kind number:
  // the digital filter comes last here but is kind 3, after which the P-type output is kind 4.
  EXPECT_EQ((std::vector<std::string>{"None", "Analogue", "An. OD Ptype", "Dig. Filter"}),
            chip.lockDetect.GetOptionTexts());
  EXPECT_EQ((std::vector<std::string>{"positive"}), chip.polarityChoice.GetOptionTexts());
  EXPECT_EQ((std::vector<std::string>{"Ref Counter", "Ext Timer"}), chip.timeoutChoice.GetOptionTexts());

  // Speed-up type 2 without the chip's switched R1/R2 mode: only "None", and Mode falls back.
  chip.SetCapabilities(31, 3, 31, PLLSynthChip::FL_SWR1_2xBW | PLLSynthChip::FL_SWR1_4xBW, 2);
  EXPECT_EQ((std::vector<std::string>{"None"}), chip.speedupModeChoice.GetOptionTexts());
  EXPECT_EQ((std::vector<std::string>{"Normal"}), chip.modeChoice.GetOptionTexts());
  // The mode bits are the same as before; only the type has changed from 2 to 1, and that is
  // enough to bring both modes back.
  chip.SetCapabilities(31, 3, 31, PLLSynthChip::FL_SWR1_2xBW | PLLSynthChip::FL_SWR1_4xBW, 1);
  EXPECT_EQ((std::vector<std::string>{"None", "sw R1 2xBW", "sw R1 4xBW"}),
            chip.speedupModeChoice.GetOptionTexts());
  // 3 is a mode number, not a position counted from 0: it picks the 4x mode, which stands at
  // position 2, as the factor of 4.0 confirms.
  chip.SetSpeedupMode(3);
  EXPECT_EQ((std::vector<std::string>{"Normal", "FL Off", "FL Always"}), chip.modeChoice.GetOptionTexts());
  EXPECT_EQ(4.0, chip.GetFastlockFactor());
  // Type 101 replaces the timeout choices and moves timeoutKind along with them.
  chip.SetCapabilities(31, 3, 31, PLLSynthChip::FL_DIFF_SWR1_8xBW, 101);
  EXPECT_EQ((std::vector<std::string>{"Binary", "Linear"}), chip.timeoutChoice.GetOptionTexts());
  EXPECT_EQ(2, chip.timeoutKind);
}

// A refused polarity returns 0 and leaves the old one in force. 0 is refused as well, since only 1
// and -1 name a polarity; an accepted change also updates polaritySign.
TEST_F(Chip, PolarityIsRefusedUnlessAllowed) {
  chip.SetCapabilities(31, 1, 31, 0, 0);
  EXPECT_EQ(0, chip.SetPolarity(-1));
  EXPECT_EQ(0, chip.SetPolarity(0));
  EXPECT_EQ(1, chip.GetPolarity());
  chip.SetCapabilities(31, 3, 31, 0, 0);
  EXPECT_EQ(1, chip.SetPolarity(-1));
  EXPECT_EQ(-1, chip.GetPolarity());
  EXPECT_EQ(-1.0, chip.polaritySign);
}

// The link works both ways: Vmin takes Vmax out of use, and the way back starts from Vmax.
TEST_F(Chip, VminAndVmaxLeaveAndEnterNotUsedTogether) {
  chip.vmin.SetUnused(1, 1, 1);
  EXPECT_TRUE(chip.vmax.GetStateFlags() & ELDoubleFlags::NotUsed);
  chip.vmax.SetUnused(0, 1, 1);
  EXPECT_FALSE(chip.vmin.GetStateFlags() & ELDoubleFlags::NotUsed);
}

// `accepted` is the expected answer of CheckUpdate and `mask` the change bit that the edit must
// leave in the input mask.
struct MaskCase {
  int id;
  std::uint32_t mask;
  int accepted;
  // GoogleTest finds this function by argument lookup and prints its text when a case fails,
  // instead of the bytes of the struct.
  friend void PrintTo(const MaskCase& c, std::ostream* os) { *os << "id " << c.id; }
};

class ChangeMask : public Chip, public ::testing::WithParamInterface<MaskCase> {};

// Each accepted id raises a single bit, for example 4 for id 3 and 32 for id 5. The refused ids
// must leave the mask at 0. The mask is read after CheckUpdate because the edit is what sets it.
TEST_P(ChangeMask, EachEditSignalsItsMask) {
  const MaskCase& c = GetParam();
  EXPECT_EQ(c.accepted, chip.CheckUpdate(c.id));
  EXPECT_EQ(c.mask, chip.GetInputMask());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Edits, ChangeMask, ::testing::Values(
  MaskCase{3, 4, 1}, MaskCase{4, 1, 1}, MaskCase{5, 32, 1}, MaskCase{6, 8, 1},
  MaskCase{9, 2, 1}, MaskCase{17, 2, 1}, MaskCase{21, 1, 1}, MaskCase{30, 1, 1},
  MaskCase{39, 16, 1}, MaskCase{54, 32, 1}, MaskCase{59, 8, 1}, MaskCase{66, 16, 1},
  MaskCase{1, 0, 0}, MaskCase{12, 0, 0}, MaskCase{34, 0, 0}, MaskCase{37, 0, 0}, MaskCase{47, 0, 0}
));
// clang-format on

TEST_F(Chip, RejectedEditOfItsOwnParameterKeepsTheOldValue) {
  // SetValue stores 0.4 without a range check; the refusal comes from CheckUpdate.
  chip.rMin.SetValue(0.4, 0);
  EXPECT_EQ(0, chip.CheckUpdate(17));
  EXPECT_NE(std::string::npos,
            Log().find("Error 400: Synthesizer Chip - Min ref divide ratio must be >= 0.5"));
  // The limit itself is allowed: 0.5 passes where 0.4 did not.
  chip.rMin.SetValue(0.5, 0);
  EXPECT_EQ(1, chip.ValidateInputs(-1));
}

struct GainCase {
  const char* what;
  int pdType;
  const char* polarity;
  double gain;  // closed form, over 2 pi = 6.283185307
  friend void PrintTo(const GainCase& c, std::ostream* os) { *os << c.what; }
};

class Gain : public Chip, public ::testing::WithParamInterface<GainCase> {};

// The three sources get different sizes (5 mA, 5 V, 10 mA), so a gain taken from the wrong one
// fails. The tristate type gives half the voltage gain, 2.5 / 2 pi, and a type outside the known
// ones gives 0.
TEST_P(Gain, ByPhaseDetectorType) {
  const GainCase& c = GetParam();
  chip.icp.SetValue(0.005, 0);
  chip.vmax.SetValue(5, 0);
  chip.vmin.SetValue(0, 0);
  chip.iSink.SetValue(0.01, 0);
  chip.pdTypeIndex = c.pdType;
  chip.polarityChoice.SetSelectionText(c.polarity, 0);
  EXPECT_NEAR(c.gain, chip.GetPhaseDetectorGain(), 1e-12);
  // No speed-up mode is set here, so the normal gain must equal the gain in use.
  EXPECT_NEAR(c.gain, chip.GetNormalPhaseDetectorGain(), 1e-12);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Types, Gain, ::testing::Values(
  GainCase{"charge pump 5 mA positive", 0, "positive", 0.005 / (2 * kPi)},
  GainCase{"charge pump 5 mA negative", 0, "negative", -0.005 / (2 * kPi)},
  GainCase{"voltage outputs 5 V",       1, "positive", 5 / (2 * kPi)},
  GainCase{"tristate: half",            2, "positive", 2.5 / (2 * kPi)},
  GainCase{"current outputs: I sink",   3, "positive", 0.01 / (2 * kPi)},
  GainCase{"unknown type",              7, "positive", 0}
));
// clang-format on

TEST_F(Chip, FastlockAlwaysUsesTheFastlockCurrentButTheNormalGainDoesNot) {
  // The order counts: the capability word opens the speed-up modes, and without one of those the
  // Mode list holds "Normal" alone. Mode 2 is "FL Always".
  chip.SetCapabilities(31, 3, 31, PLLSynthChip::FL_SWR1_2xBW, 1);
  chip.SetSpeedupMode(1);
  chip.SetMode(2);
  chip.icp.SetValue(0.001, 0);
  chip.fastlockIcp.SetValue(0.004, 0);
  // The gain in use comes from the 4 mA fastlock current, while the normal gain below still comes
  // from 1 mA.
  EXPECT_NEAR(0.004 / (2 * kPi), chip.GetPhaseDetectorGain(), 1e-15);
  EXPECT_NEAR(0.001 / (2 * kPi), chip.GetNormalPhaseDetectorGain(), 1e-15);
  EXPECT_EQ(1, chip.IsFastlockActive());
}

TEST_F(Chip, NoiseOffGivesNoFloorAndNoFlicker) {
  chip.pnFloor.SetValue(-215, 0);
  chip.flicker.SetValue(-110, 0);
  DividerSettings ds;
  EXPECT_EQ(-215, chip.GetPNFloor());
  // This notification switches the noise off, and the same call again switches it back on. While
  // it is off the getters answer kNoNoise and 0, but the stored figures stay: afterwards the
  // flicker is -110 again.
  EXPECT_EQ(1, chip.Notify(2, 2, 0));
  EXPECT_EQ(PLLSynthChipI::kNoNoise, chip.GetPNFloor());
  EXPECT_EQ(0, chip.GetFlickerNoise(ds));
  EXPECT_EQ(1, chip.Notify(2, 2, 0));
  EXPECT_EQ(-110, chip.GetFlickerNoise(ds));
}

TEST_F(Chip, InBandNoiseFromTheFigureOfMeritModel) {
  // Built-in model, integer mode, 2 GHz at the chip, 2.5 mA, Vmax 4 V (vcp 2 V): floor -229.5.
  chip.SetCapabilities(PLLSynthChip::PD_CHARGE_PUMP | PLLSynthChip::PD_ORLANE_FRAC_AB, 3, 31, 0, 0);
  chip.icp.SetValue(0.0025, 0);
  // Vp is set rather than Vmax, because the calculation makes Vmax follow Vp.
  chip.vp.SetValue(4, 0);
  host.settings.vcoFrequency = 2e9;
  Recalc();
  // The in-band sum below is built on this floor, so the test stops here if the floor is wrong.
  ASSERT_NEAR(-229.5, chip.GetPNFloor(), 1e-9);
  EXPECT_NEAR(-129.1, chip.flicker.Value(), 1e-9);
  // In-band = floor + 20 log10 N + 10 log10 fPD with N = 2 GHz / 1 MHz = 2000:
  // -229.5 + 66.0206 + 60 = -103.4794 (python: -229.5+20*log10(2000)+10*log10(1e6)).
  const double n = 2e9 / host.specs.GetPDFrequency();
  EXPECT_NEAR(-103.4794,
              chip.GetPNFloor() + 20 * std::log10(n) + 10 * std::log10(host.specs.GetPDFrequency()), 1e-4);
}

TEST_F(Chip, ReferenceInputTermIsAddedOnceNotOncePerRecalculation) {
  chip.chipFlags |= PLLSynthChip::kRefInputModel;
  ParamValue table;
  // The entries are the largest input voltage, the noise level of the term and the slew rate to
  // which that level belongs.
  table.SetTable(Values({2.0, -210, 10}));
  chip.refInputTable = table;
  chip.pnFloor.SetValue(-220, 0);
  chip.slewRate.SetValue(1, 0);  // "Slew Rate" given directly
  Recalc();
  // 10 log10(10^-22 + 10^-19) with the term -210 + 20 log10(10 / 1) = -190 (python): -189.99566.
  EXPECT_NEAR(-189.99566, chip.pnFloor.Value(), 1e-5);
  // The second run must start again from the chip's own -220. Adding the term to the stored result
  // would give about -186.99 instead.
  Recalc();
  EXPECT_NEAR(-189.99566, chip.pnFloor.Value(), 1e-5);
}

// The fields after `specify` are the inputs; `slew`, `volts2` and `dbm2` are the values expected
// after the update.
struct RefCase {
  const char* what;
  int specify;
  double volts, dbm, rise;
  double slew, volts2, dbm2;
  friend void PrintTo(const RefCase& c, std::ostream* os) { *os << c.what; }
};

class ReferenceInput : public Chip, public ::testing::WithParamInterface<RefCase> {};

TEST_P(ReferenceInput, SlewRateFromTheChosenDescription) {
  const RefCase& c = GetParam();
  chip.chipFlags |= PLLSynthChip::kRefInputModel;
  ParamValue table;
  table.SetTable(Values({2.0, -210, 10}));  // at most 2 Vp-p
  chip.refInputTable = table;
  // Ids 2 and 3 describe a sine by voltage or by power, 4 and 5 an edge by its 10-90 % or 20-80 %
  // risetime.
  chip.specify.SelectById(c.specify);
  chip.voltagePP.SetValue(c.volts, 0);
  chip.powerTo50R.SetValue(c.dbm, 0);
  chip.risetime.SetValue(c.rise, 0);
  // A sine of 1 Vp-p has amplitude 0.5, so its slew is 0.5 w = 3.14e7 and its power 10 log10(2.5)
  // = 3.98 dBm. An edge uses only its measured part of the swing: 0.6 V in 2 ns gives 0.3e9.
  chip.UpdateReferenceInput(10e6);
  // The tolerance is relative, since the expected slew rates run from about 2e7 to 8e8.
  EXPECT_NEAR(c.slew, chip.slewRate.Value(), c.slew * 1e-9);
  // Whichever of voltage and power was not given is worked out from the other, and both show the
  // limit: 3 Vp-p becomes 2 Vp-p and 10 dBm. The edge forms leave both alone.
  EXPECT_NEAR(c.volts2, chip.voltagePP.Value(), 1e-9);
  EXPECT_NEAR(c.dbm2, chip.powerTo50R.Value(), 1e-6);
}

// w = 2 pi 10 MHz. Sine amplitude a: slew a w, power 10 log10(10 a^2); power p: a = sqrt(10^(p/10) / 10).
// clang-format off
INSTANTIATE_TEST_SUITE_P(Forms, ReferenceInput, ::testing::Values(
  RefCase{"sine 1 Vp-p",          2, 1, 0, 1e-9, 0.5 * 2 * kPi * 1e7, 1, 3.9794001},
  RefCase{"sine limited to 2 Vp-p", 2, 3, 0, 1e-9, 1.0 * 2 * kPi * 1e7, 2, 10.0},
  RefCase{"sine power 0 dBm",     3, 1, 0, 1e-9, std::sqrt(0.1) * 2 * kPi * 1e7, 2 * std::sqrt(0.1), 0},
  RefCase{"sine power limited",   3, 1, 20, 1e-9, std::sqrt(std::pow(10.0, (20 * std::log10(2.0) + 3.98) / 10) * 0.1) * 2 * kPi * 1e7,
                                  2 * std::sqrt(std::pow(10.0, (20 * std::log10(2.0) + 3.98) / 10) * 0.1), 20 * std::log10(2.0) + 3.98},
  RefCase{"10-90 % edge",         4, 1, 0, 1e-9, 0.8e9, 1, 0},
  RefCase{"20-80 % edge",         5, 1, 0, 2e-9, 0.3e9, 1, 0}
));
// clang-format on

struct RefLimitCase {
  const char* what;
  int specify;
  int id;  // the parameter edited
  double slew, volts, rise;
  int accepted;
  const char* text;  // after "Error 400: Synthesizer Chip - "; null when accepted
  friend void PrintTo(const RefLimitCase& c, std::ostream* os) { *os << c.what; }
};

class ReferenceInputLimits : public Chip, public ::testing::WithParamInterface<RefLimitCase> {};

// The slew term is level + 20 log10(reference slew / slew): a slew of 0 gives an infinite floor.
TEST_P(ReferenceInputLimits, EditsThatLeaveNoFiniteSlewAreRefused) {
  const RefLimitCase& c = GetParam();
  chip.chipFlags |= PLLSynthChip::kRefInputModel;
  chip.specify.SelectById(c.specify);
  chip.slewRate.SetValue(c.slew, 0);
  chip.voltagePP.SetValue(c.volts, 0);
  chip.risetime.SetValue(c.rise, 0);
  EXPECT_EQ(c.accepted, chip.CheckUpdate(c.id)) << c.what;
  // A null text marks an accepted edit, which must also leave the log empty.
  if (c.text)
    EXPECT_NE(std::string::npos, Log().find(std::string("Error 400: Synthesizer Chip - ") + c.text)) << Log();
  else
    EXPECT_EQ("", Log());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Edges, ReferenceInputLimits, ::testing::Values(
  RefLimitCase{"slew rate 0",            1, 66, 0,    1, 1e-9, 0, "Reference slew rate must be > 0"},
  RefLimitCase{"negative slew rate",     1, 66, -5,   1, 1e-9, 0, "Reference slew rate must be > 0"},
  RefLimitCase{"smallest slew rate",     1, 66, 1e-9, 1, 1e-9, 1, nullptr},
  RefLimitCase{"sine of 0 Vp-p",         2, 68, 10,   0, 1e-9, 0, "Reference amplitude must not be 0 Vp-p"},
  RefLimitCase{"sine of -1 Vp-p",        2, 68, 10,  -1, 1e-9, 1, nullptr},
  RefLimitCase{"edge of 0 Vp-p",         4, 68, 10,   0, 1e-9, 0, "Reference amplitude must be > 0 Vp-p"},
  RefLimitCase{"edge of zero risetime",  5, 70, 10,   1, 0,    0, "Reference risetime must be > 0"},
  RefLimitCase{"edge of 1 ns",           5, 70, 10,   1, 1e-9, 1, nullptr}
));
// clang-format on

TEST_F(Chip, RsetScalesTheCurrentLists) {
  // These are multipliers, not currents; the setup turns them into currents by the scale of the
  // chosen kind.
  chip.icp.SetAllowedValues(Values({0.1, 0.2}));
  chip.rsetKind = 1;
  chip.vx.SetValue(20, 0);
  chip.r0.SetValue(0, 0);
  chip.rsetNom.SetValue(2000, 0);
  // Rset starts at its nominal 2000, so the scale is 0.01 and the entries become 1 mA and 2 mA.
  chip.SetupRsetCurrents(true);
  // Kind 1: scale = Vx / (R0 + Rset) = 20 / 2000.
  EXPECT_NEAR(0.002, chip.icp.GetAllowedValue(1), 1e-15);
  EXPECT_NEAR(0.001, chip.icp.GetAllowedValue(0), 1e-15);
  // Rset above "Rset Max" is brought back to it: 20 / 50000.
  chip.rset.SetValue(80000, 0);
  // The new scale applies to the original multipliers, not to the currents just computed: 0.2 x 20
  // / 50000 = 0.08 mA.
  chip.UpdateRsetCurrents();
  EXPECT_EQ(50000, chip.rset.Value());
  EXPECT_NEAR(0.2 * 20 / 50000, chip.icp.GetAllowedValue(1), 1e-15);
  // Kind 3, Rset Not Used: the nominal current itself.
  chip.rsetKind = 3;
  chip.rsetInom.SetValue(0.0015, 0);
  // The list now holds scaled currents, so fresh multipliers are needed before the setup for
  // another kind: 0.2 x 1.5 mA = 0.3 mA.
  chip.icp.SetAllowedValues(Values({0.1, 0.2}));  // the library's multipliers again
  chip.SetupRsetCurrents(true);
  EXPECT_TRUE(chip.rset.GetStateFlags() & ELDoubleFlags::NotUsed);
  EXPECT_NEAR(0.0015 * 0.2, chip.icp.GetAllowedValue(1), 1e-15);
}

struct PairCase {
  const char* what;
  double listed;  // the allowed current nearest to 16 mA / 16
  bool warns;
  friend void PrintTo(const PairCase& c, std::ostream* os) { *os << c.what; }
};

class FastlockPair : public Chip, public ::testing::WithParamInterface<PairCase> {};

// A bandwidth four times as wide needs sixteen times the current, so 16 mA in fastlock asks for 1
// mA in normal use. If the list has no such entry the nearest is taken and a warning follows, as
// with 1.25 mA.
TEST_P(FastlockPair, NormalCurrentIsAQuarterBandwidthAway) {
  const PairCase& c = GetParam();
  doc.GetRecalcManager()->autoRecalc = 1;
  chip.SetCapabilities(31, 3, 31, PLLSynthChip::FL_SWR1_4xBW, 1);
  chip.fastlockIcp.SetValue(0.016, 0);
  // The outer entries, 0.1 mA and 10 mA, lie much further from 1 mA, so the middle one is picked
  // in each case.
  chip.icp.SetAllowedValues(Values({0.0001, c.listed, 0.01}));
  // ReportWarnings is not called, so warning 610 must come from the calculation itself.
  chip.Calculate(nullptr, 1);
  EXPECT_DOUBLE_EQ(c.listed, chip.icp.Value());
  EXPECT_EQ(c.warns,
            Log().find("Warning 610: Cannot set Fastlock Icp to 4x normal Icp") != std::string::npos);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lists, FastlockPair, ::testing::Values(
  PairCase{"exactly a sixteenth", 0.001, false},
  PairCase{"a quarter above",     0.00125, true},
  PairCase{"a quarter below",     0.00075, true}
));
// clang-format on

struct CSRCase {
  double fPD;
  std::uint32_t bits;
  friend void PrintTo(const CSRCase& c, std::ostream* os) { *os << c.fPD; }
};

class CycleSlip : public Chip, public ::testing::WithParamInterface<CSRCase> {};

// The ratio is the 10 MHz reference over the detector frequency: 20 MHz gives 0.5, and 3.3 MHz
// gives 3.03, rounded to the odd 3.
TEST_P(CycleSlip, ReferenceRatioWarnings) {
  chip.SetCapabilities(PLLSynthChip::PD_CHARGE_PUMP | PLLSynthChip::PD_CSR_VANTO, 3, 31, 0, 0);
  chip.csrTable.SetValue(8);
  chip.csr.SelectIndex(1, 0);
  host.specs.pdFreq.SetValue(GetParam().fPD, 0);
  chip.Calculate(nullptr, 1);
  // The whole word is compared, so any other warning bit also fails the case.
  EXPECT_EQ(GetParam().bits, chip.warnings);
  EXPECT_EQ(1, chip.csrState);
  EXPECT_EQ(8, chip.csrValue);
}

// Reference 10 MHz.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Ratios, CycleSlip, ::testing::Values(
  CSRCase{20e6, PLLSynthChip::kWarnCSRDoubler},  // r = 0.5: the doubler
  CSRCase{3.3e6, PLLSynthChip::kWarnCSROddR},    // R = 3
  CSRCase{10e6, 0},                              // R = 1
  CSRCase{5e6, 0}                                // R = 2
));
// clang-format on

TEST_F(Chip, AChipWithoutTheCycleSlipSwitchKeepsNoChoiceOfIt) {
  chip.SetCapabilities(PLLSynthChip::PD_CHARGE_PUMP | PLLSynthChip::PD_CSR_VANTO, 3, 31, 0, 0);
  chip.csr.SelectIndex(1, 0);
  ASSERT_EQ("ON", chip.csr.GetText());
  // Losing the capability must empty the list and its text; a leftover "ON" would be a choice that
  // this chip does not offer.
  chip.SetCapabilities(PLLSynthChip::PD_CHARGE_PUMP, 3, 31, 0, 0);
  EXPECT_EQ(0, chip.csr.CountOptions());
  EXPECT_EQ("", chip.csr.GetText());
}

TEST_F(Chip, WarningsAreWrittenInOrderWithTheirTexts) {
  chip.SetCapabilities(
      PLLSynthChip::PD_CHARGE_PUMP | PLLSynthChip::PD_CSR_VANTO | PLLSynthChip::PD_CSR_POSITIVE_ONLY, 3, 31,
      PLLSynthChip::FL_SWR1_2xBW, 1);
  chip.SetSpeedupMode(1);
  // Polarity 3 in the capability word permits the negative sign, which must be set for the last of
  // the four warnings.
  chip.SetPolarity(-1);
  chip.csr.SelectIndex(1, 0);  // CSR table 0: not at this Icp
  // 10 / 3.3 rounds to 3, an odd R above 1, which brings the second warning.
  host.specs.pdFreq.SetValue(3.3e6, 0);
  Recalc();
  const std::string text = Log();
  const char* expected[] = {
      "Warning 406: CSR problem -  CSR not supported at this Icp - see datasheet",
      "Warning 406: CSR problem -  to use CSR, R must be 1 or even - see datasheet",
      "Warning 406: CSR problem -  cannot use Fastlock with CSR - see datasheet",
      "Warning 406: CSR problem -  cannot use CSR with negative PD gain with KSX5392/0"};
  // Each search starts where the previous line was found, so a line that comes too early in the
  // log counts as not found.
  std::size_t at = 0;
  for (const char* line : expected) {
    const std::size_t found = text.find(line, at);
    ASSERT_NE(std::string::npos, found) << line << "\n" << text;
    at = found;
  }
}

struct DitherCase {
  int chipCode;
  double fPD;
  bool warns;
  friend void PrintTo(const DitherCase& c, std::ostream* os) { *os << c.chipCode << " at " << c.fPD; }
};

class Dither : public Chip, public ::testing::WithParamInterface<DitherCase> {};

// The limit depends on the chip code, and the check is strict: code 28 warns at 30 MHz but passes
// at exactly 26 MHz.
TEST_P(Dither, LimitByChipFamily) {
  const DitherCase& c = GetParam();
  chip.chipType.code = c.chipCode;
  host.specs.pllType = 1;
  host.specs.pdFreq.SetValue(c.fPD, 0);
  chip.noiseMode.SetArrayOptionCount(2);
  chip.noiseMode.SetArrayOption(0, "Low Noise");
  chip.noiseMode.SetArrayOption(1, "Dither ON");
  // Entry 1 is "Dither ON"; the limit applies to that choice.
  chip.noiseMode.SelectIndex(1, 0);
  Recalc();
  // Only this bit is tested, since other warnings may be raised in the same run.
  EXPECT_EQ(c.warns, (chip.warnings & PLLSynthChip::kWarnDither) != 0);
  // The warning bit is written to the log as error 405, not as a numbered warning.
  if (c.warns) {
    EXPECT_NE(std::string::npos, Log().find("Error 405: Chip out of spec - PD freq of ")) << Log();
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Families, Dither, ::testing::Values(
  DitherCase{28, 30e6, true},  DitherCase{28, 26e6, false},   // 26 MHz, at the limit passes
  DitherCase{30, 27e6, true},  DitherCase{29, 21e6, true},
  DitherCase{32, 20e6, false}, DitherCase{31, 30e6, false}    // 1 GHz for the others
));
// clang-format on

TEST_F(Chip, DitherWarningNamesBothFrequencies) {
  chip.chipType.code = 28;
  host.specs.pllType = 1;
  host.specs.pdFreq.SetValue(30e6, 0);
  chip.noiseMode.SetArrayOptionCount(1);
  chip.noiseMode.SetArrayOption(0, "Dither ON");
  chip.noiseMode.SelectIndex(0, 0);
  // The text is composed during the calculation, so it can be read without writing the warnings.
  chip.Calculate(nullptr, 1);
  EXPECT_EQ("PD freq of 30.0M exceeds limit of 26.0M when dither is enabled", chip.warningText1);
}

TEST_F(Chip, PrescalerLimits) {
  // "Prescaler P" 8 without "Min ctgs div.": e = 56; the lowest input is 40 x fPD.
  chip.prescalerP.SetValue(8, 0);
  // With this value out of use the limit is worked out from the prescaler: 8 x 7 = 56, above the
  // 40 steps of 1 MHz in the lowest frequency.
  chip.minContiguous.SetUnused(1, 0, 0);
  host.specs.flags = PLLSpecifications::kCheckAllChannels;
  host.specs.minFreq.SetValue(40e6, 0);
  host.specs.maxFreq.SetValue(60e6, 0);
  Recalc();
  EXPECT_NE(std::string::npos,
            Log().find("Warning 611: Cannot achieve contiguous channels with this prescaler ratio"));
  chip.psMaxOutFreq.SetValue(7e6, 0);  // 60 MHz / 8 = 7.5 MHz
  // The exception is caught by hand because its code and its message are both checked; FAIL covers
  // the case where nothing is thrown.
  try {
    chip.Calculate(nullptr, 1);
    FAIL() << "no recalculation error";
  } catch (const XRecalc& e) {
    EXPECT_EQ(1405, e.code);
    EXPECT_EQ("Prescaler output frequency too high", e.message);
  }
}

TEST_F(Chip, ContiguousLimitOfALargePrescalerDoesNotOverflow) {
  // P = 65536: e = P (P - 1) = 4294901760 (python: 65536*65535), past a 32-bit int; 40 < e.
  chip.prescalerP.SetValue(65536, 0);
  chip.minContiguous.SetUnused(1, 0, 0);
  host.specs.flags = PLLSpecifications::kCheckAllChannels;
  host.specs.minFreq.SetValue(40e6, 0);
  host.specs.maxFreq.SetValue(60e6, 0);
  Recalc();
  EXPECT_NE(std::string::npos,
            Log().find("Warning 611: Cannot achieve contiguous channels with this prescaler ratio"));
}

struct LimitCase {
  const char* what;
  double leakage, icp;
  int ok;
  friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.what; }
};

class Limits : public Chip, public ::testing::WithParamInterface<LimitCase> {};

// The limit is a tenth of the pump current, 0.1 mA for 1 mA. The edge itself passes, and the sign
// is ignored: -0.101 mA is refused just like +0.101 mA.
TEST_P(Limits, LeakageAndCurrentAtTheirEdges) {
  const LimitCase& c = GetParam();
  chip.leakage.SetValue(c.leakage, 0);
  chip.icp.SetValue(c.icp, 0);
  EXPECT_EQ(c.ok, chip.ValidateInputs(22));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Edges, Limits, ::testing::Values(
  LimitCase{"leakage a tenth of Icp", 0.0001, 0.001, 1},
  LimitCase{"leakage above a tenth",  0.000101, 0.001, 0},
  LimitCase{"negative leakage",      -0.000101, 0.001, 0}
));
// clang-format on

TEST_F(Chip, DormantChipChecksNothingAndHidesItsRows) {
  EdListRows list;
  chip.AddParameterRows(&list, 0);
  chip.icp.SetValue(0, 0);
  EXPECT_EQ(0, chip.ValidateInputs(21));
  // The pump current is still 0, so the accepted check below is due to the chip being inactive.
  chip.SetActive(false);
  EXPECT_EQ(1, chip.ValidateInputs(21));
  EXPECT_FALSE(list.GetChildren(0)[0]->IsListed());
}

TEST_F(Chip, RowLayoutsByPhaseDetectorType) {
  EdListRows list;
  chip.AddParameterRows(&list, 0);
  // Id 0 is the root of the list, and the chip's own row is its first child.
  EdListRow* chipRow = list.GetChildren(0)[0];
  std::vector<EdListRow*> groups = list.GetChildren(chipRow->id);
  // Groups 5, 6 and 7 are indexed below, so a wrong count must stop the test here.
  ASSERT_EQ(8u, groups.size());
  EdListRow* pdRow = groups[5];
  EXPECT_EQ("Phase Detector", pdRow->GetText());
  // Rows that do not apply may stay in the tree unlisted, so only the listed ones are compared, in
  // their order.
  auto shown = [&](int parent) {
    std::vector<std::string> out;
    for (EdListRow* r : list.GetChildren(parent))
      if (r->IsListed()) out.push_back(r->GetText());
    return out;
  };
  // Charge pump, fixed current, integer-N, no options: the plain rows.
  EXPECT_EQ((std::vector<std::string>{"CP Current", "Polarity", "Leakage", "AB Pulse", "Vp", "Vmin", "Vmax",
                                      "Max Freq.", "PN Floor", "1/f PN@10kHz"}),
            shown(pdRow->id));
  chip.SetPDType(3);
  chip.RefreshParameterRows();
  EXPECT_EQ((std::vector<std::string>{"Polarity", "Vp", "I sink", "Max Freq.", "PN Floor", "1/f PN@10kHz"}),
            shown(pdRow->id));
  chip.SetPDType(0);
  chip.rsetKind = 1;
  chip.RefreshParameterRows();
  EdListRow* first = list.GetChildren(pdRow->id)[0];
  EXPECT_EQ("Rset", first->GetText());
  EXPECT_EQ((std::vector<std::string>{"Vx", "R0", "Rset Min", "Rset Max", "Rset Nom"}), shown(first->id));
  // Unlike rows that are only hidden, the five rows under "Rset" are removed from the list, which
  // the total count shows.
  const int before = list.CountRows();
  chip.rsetKind = 0;
  chip.RefreshParameterRows();
  EXPECT_EQ(before - 5, list.CountRows());
  // Lock detect and fastlock rows.
  chip.SetCapabilities(31, 3, 31, PLLSynthChip::FL_SWR1_2xBW, 1);
  chip.SetLockDetectKind(3);
  chip.SetSpeedupMode(1);
  chip.RefreshParameterRows();
  EXPECT_EQ((std::vector<std::string>{"Vhigh", "Vlow", "T Pass", "N Pass", "T Fail"}), shown(groups[6]->id));
  EXPECT_EQ((std::vector<std::string>{"Timeout", "Fastlock Icp", "Charge Txfr"}), shown(groups[7]->id));
}

TEST_F(Chip, SinePowerShowsPowerAndLocksTheSlewRate) {
  EdListRows list;
  chip.chipFlags |= PLLSynthChip::kRefInputModel;
  chip.AddParameterRows(&list, 0);
  // Id 3 describes the sine by its power. The slew rate is then a result, so its field must no
  // longer take edits, and the power row takes its place among the children of "Slew Rate".
  chip.specify.SelectById(3);
  EXPECT_EQ(1, chip.CheckUpdate(67));
  EdListRow* slewRow = list.GetChildren(list.GetChildren(0)[0]->id)[2];
  EXPECT_EQ("Slew Rate", slewRow->GetText());
  EXPECT_EQ("Pwr to 50R", list.GetChildren(slewRow->id)[1]->GetText());
  EXPECT_FALSE(chip.slewRate.GetStateFlags() & ELDoubleFlags::Editable);
}

}  // namespace

namespace {

// `floor` and `flicker` are the expected figures; the test stores -200 and -100 beforehand.
struct FamilyCase {
  int code;
  int mode;
  int noiseModeIndex;
  double floor, flicker;
  friend void PrintTo(const FamilyCase& c, std::ostream* os) {
    *os << "code " << c.code << " mode " << c.mode;
  }
};

class ForcedFigures : public Chip, public ::testing::WithParamInterface<FamilyCase> {};

// Codes 42 and 43 replace the stored figures by fixed ones that depend on Mode: -216 and -110 for
// modes 0 and 1, -122 flicker for mode 2. There the noise mode also counts, with a floor of -228
// for entry 0 and -218 for entry 1. Code 41 keeps its own values.
TEST_P(ForcedFigures, FamiliesFortyTwoAndFortyThree) {
  const FamilyCase& c = GetParam();
  chip.chipType.code = c.code;
  chip.SetCapabilities(31, 3, 31, PLLSynthChip::FL_SWR1_2xBW, 1);
  chip.SetSpeedupMode(1);
  chip.SetMode(c.mode);
  chip.noiseMode.SetArrayOptionCount(2);
  chip.noiseMode.SetArrayOption(0, "Low Noise");
  chip.noiseMode.SetArrayOption(1, "Low Spur");
  chip.noiseMode.SelectIndex(c.noiseModeIndex, 0);
  chip.pnFloor.SetValue(-200, 0);
  chip.flicker.SetValue(-100, 0);
  DividerSettings ds;
  EXPECT_EQ(c.floor, chip.GetPNFloor());
  // GetPNFloor is more than a read: the forced floor also lands in the parameter, which held -200
  // before the call.
  EXPECT_EQ(c.floor, chip.pnFloor.Value());
  EXPECT_EQ(c.flicker, chip.GetFlickerNoise(ds));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Codes, ForcedFigures, ::testing::Values(
  FamilyCase{42, 0, 0, -216, -110}, FamilyCase{43, 1, 0, -216, -110},
  FamilyCase{42, 2, 0, -228, -122}, FamilyCase{43, 2, 1, -218, -122},
  FamilyCase{41, 2, 1, -200, -100}
));
// clang-format on

TEST_F(Chip, FlickerListPicksTheEntryOfTheChannelKind) {
  // Entry 0 serves integer channels and entry 1 fractional ones; a modulus of 0 in the divider
  // settings means integer.
  chip.flicker.SetAllowedValues(Values({-112, -106}));
  DividerSettings ds;
  ds.modulus = 0;
  EXPECT_EQ(-112, chip.GetFlickerNoise(ds));
  ds.modulus = 4095;  // a fractional channel
  EXPECT_EQ(-106, chip.GetFlickerNoise(ds));
}

struct PulseCase {
  int code;
  int pllType;
  double fPD;
  double pulse;
  friend void PrintTo(const PulseCase& c, std::ostream* os) { *os << "code " << c.code << " at " << c.fPD; }
};

class AntiBacklash : public Chip, public ::testing::WithParamInterface<PulseCase> {};

// The pulse starts at 5 ns, a value that no forced case expects, so the row with code 12 shows
// that the calculation left it alone.
TEST_P(AntiBacklash, PulseWidthByFamily) {
  const PulseCase& c = GetParam();
  chip.chipType.code = c.code;
  chip.abPulse.SetValue(5e-9, 0);
  host.specs.pllType = c.pllType;
  host.specs.pdFreq.SetValue(c.fPD, 0);
  chip.Calculate(nullptr, 1);
  EXPECT_DOUBLE_EQ(c.pulse, chip.abPulse.Value());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Families, AntiBacklash, ::testing::Values(
  PulseCase{30, 1, 1e6, 6e-9},   PulseCase{45, 0, 1e6, 3e-9},
  PulseCase{31, 0, 81e6, 1.6e-9}, PulseCase{70, 0, 80e6, 2.6e-9},
  PulseCase{12, 0, 90e6, 5e-9}   // other families keep their value
));
// clang-format on

TEST_F(Chip, LeakageTakesTheSignedOffsetAndHiKAddsItsCurrent) {
  chip.leakage.SetValue(1e-9, 0);
  chip.iOffset.SetValue(2e-6, 0);
  // "Source" adds the offset and "Sink" subtracts it, so with the list in use the leakage is 2.001
  // uA or -1.999 uA.
  chip.offsetDir.SelectIndex(1, 0);                  // "Source"
  EXPECT_DOUBLE_EQ(1e-9, chip.GetLeakageCurrent());  // no offset list: the offset is not in use
  chip.chipFlags |= PLLSynthChip::kOffsetList;
  EXPECT_DOUBLE_EQ(1e-9 + 2e-6, chip.GetLeakageCurrent());
  chip.offsetDir.SelectIndex(2, 0);  // "Sink"
  EXPECT_DOUBLE_EQ(1e-9 - 2e-6, chip.GetLeakageCurrent());

  // HiK: Vmax / (2 R) on top of the charge-pump current: 5 V / (2 x 1 kOhm) = 2.5 mA.
  chip.icp.SetValue(0.001, 0);
  chip.vmax.SetValue(5, 0);
  chip.hiKResistor.SetValue(1000);
  // Choosing HiK is not enough: the extra current counts only once the chip has the HiK flag.
  chip.hiKMode.SelectIndex(1, 0);
  EXPECT_DOUBLE_EQ(0.001, chip.GetChargePumpCurrent());  // HiK not available on this chip
  chip.chipFlags |= PLLSynthChip::kHiKAvailable;
  EXPECT_DOUBLE_EQ(0.0035, chip.GetChargePumpCurrent());
  // The gain follows the total of 3.5 mA, not the 1 mA set for the pump.
  EXPECT_NEAR(0.0035 / (2 * kPi), chip.GetPhaseDetectorGain(), 1e-15);
}

TEST_F(Chip, CycleSlipPreventionOptionsFromItsTable) {
  // A table that starts with 1 lists thresholds, each of which becomes an option naming its time.
  // One that starts with 0 gives an option without text. The table is set before the capabilities
  // because the options are built from it there.
  chip.csrTable.SetTable(Values({1, 1e-6, 2.5e-6}));
  chip.SetCapabilities(PLLSynthChip::PD_CHARGE_PUMP | PLLSynthChip::PD_CSR_ORLANE, 3, 31, 0, 0);
  EXPECT_EQ((std::vector<std::string>{"OFF", "CSP > 1.00us", "CSP > 2.50us"}), chip.csr.GetOptionTexts());
  EXPECT_EQ("CSP", chip.csr.GetLabel());
  chip.csr.SelectIndex(2, 0);
  chip.Calculate(nullptr, 1);
  // State 3 goes with the threshold of the chosen option; the plain cycle-slip switch gives state
  // 1.
  EXPECT_EQ(3, chip.csrState);
  EXPECT_DOUBLE_EQ(2.5e-6, chip.cspThreshold);
  chip.csrTable.SetTable(Values({0, 1e-6}));
  // Only the table has changed, so the options must be rebuilt by hand.
  chip.BuildCSROptions();
  EXPECT_EQ((std::vector<std::string>{"OFF", ""}), chip.csr.GetOptionTexts());
}

struct SpeedupCase {
  const char* what;
  int type;
  // The current asked for, with 0 for no request; `icp` and `fastlock` are the expected
  // selections.
  double requested;
  double icp, fastlock;
  friend void PrintTo(const SpeedupCase& c, std::ostream* os) { *os << c.what; }
};

class SpeedupCurrents : public Chip, public ::testing::WithParamInterface<SpeedupCase> {};

// Without speed-up the current nearest to the request is taken, so 1.8 mA gives 2 mA, and no
// request gives the largest, 4 mA. With speed-up the normal current follows from the 16 mA
// fastlock current, and the request is 0 in those cases.
TEST_P(SpeedupCurrents, NormalAndFastlockCurrentsForTheDesign) {
  const SpeedupCase& c = GetParam();
  chip.SetCapabilities(31, 3, 31, PLLSynthChip::FL_SWR1_4xBW, c.type);
  chip.icp.SetAllowedValues(Values({0.0005, 0.001, 0.002, 0.004}));
  chip.fastlockIcp.SetAllowedValues(Values({0.004, 0.016}));
  chip.SetCurrentsForSpeedupType(c.requested);
  EXPECT_DOUBLE_EQ(c.icp, chip.icp.Value());
  EXPECT_DOUBLE_EQ(c.fastlock, chip.fastlockIcp.Value());
}

// Factor 4 (FL_SWR1_4xBW): 16 mA / 16 = 1 mA; type 101 takes a quarter: 4 mA.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Types, SpeedupCurrents, ::testing::Values(
  SpeedupCase{"none, asked 1.8 mA",  0, 0.0018, 0.002, 0.004},
  SpeedupCase{"none, nothing asked", 0, 0,      0.004, 0.004},
  SpeedupCase{"switched R1",         1, 0,      0.001, 0.016},
  SpeedupCase{"differential",      101, 0,      0.004, 0.016}
));
// clang-format on

TEST_F(Chip, NoiseModeSelectsItsFloorAndSpurBase) {
  // The entries run parallel to the noise modes: selecting mode 1 takes the second floor, -212.
  chip.pnFloor.SetAllowedValues(Values({-218, -212}));
  chip.fracNSpurTable.SetTable(Values({1, -60}));
  chip.noiseMode.SetArrayOptionCount(2);
  chip.noiseMode.SetArrayOption(0, "Low Noise");
  chip.noiseMode.SetArrayOption(1, "Low Spur");
  chip.noiseMode.SelectIndex(1, 0);
  EXPECT_EQ(1, chip.CheckUpdate(39));
  EXPECT_EQ(-212, chip.pnFloor.Value());
  EXPECT_EQ(-60, chip.fracNSpurBase.Value());
  EXPECT_FALSE(chip.fracNSpurBase.GetStateFlags() & ELDoubleFlags::NotUsed);
  chip.noiseMode.SelectIndex(0, 0);
  // Going back to mode 0 must restore its floor and also take the spur base out of use, or the -60
  // of the other mode would remain in force.
  chip.ApplyNoiseMode();
  EXPECT_EQ(-218, chip.pnFloor.Value());
  EXPECT_TRUE(chip.fracNSpurBase.GetStateFlags() & ELDoubleFlags::NotUsed);
}

}  // namespace

namespace {

TEST_F(Chip, PrescalerChoicePicksTheEntriesOfItsIndex) {
  chip.prescalerP.SetAllowedValues(Values({8, 16, 32}));
  // Both lists run parallel to the prescaler list and hold P (P - 1): 8 x 7 = 56, 16 x 15 = 240,
  // 32 x 31 = 992. Checking the prescaler edit moves them to the same position.
  chip.nMin.SetAllowedValues(Values({56, 240, 992}));
  chip.minContiguous.SetAllowedValues(Values({56, 240, 992}));
  chip.prescalerP.SelectAllowedValue(1);
  EXPECT_EQ(1, chip.CheckUpdate(8));
  EXPECT_EQ(240, chip.nMin.Value());
  EXPECT_EQ(240, chip.minContiguous.Value());
  EXPECT_EQ(PLLSynthChip::kChangeDividers, chip.GetInputMask());
}

TEST_F(Chip, LockDetectWindowOfTheLibraryTable) {
  chip.SetCapabilities(31, 3, PLLSynthChip::LD_DIGITAL | PLLSynthChip::LD_ORLANE, 0, 0);
  // Kind 1: the shorter of 10 us and a 36 degree window at 1 MHz (36 / 360 / 1e6 = 100 ns).
  chip.lockDetectTable = Values({1, 10e-6, 36});
  chip.Calculate(nullptr, 1);
  EXPECT_DOUBLE_EQ(100e-9, chip.tPass.Value());
  EXPECT_DOUBLE_EQ(100e-9, chip.tFail.Value());
  // Kind 2 gives the time directly, with no regard to the detector frequency, and leaves the field
  // open to edits.
  chip.lockDetectTable = Values({2, 4e-6});
  chip.Calculate(nullptr, 1);
  EXPECT_DOUBLE_EQ(4e-6, chip.tPass.Value());
  EXPECT_TRUE(chip.tPass.GetStateFlags() & ELDoubleFlags::Editable);
}

TEST_F(Chip, VaryingPrescalerSkipsThePrescalerChecks) {
  chip.prescalerP.SetValue(8, 0);
  chip.psMaxOutFreq.SetValue(1e6, 0);
  EXPECT_THROW(chip.Calculate(nullptr, 1), XRecalc);
  // The inputs still break the output limit; only the flag changes between the throwing call and
  // this one, so it alone turns the check off.
  chip.chipFlags |= PLLSynthChip::kPrescalerVaries;
  EXPECT_NO_THROW(chip.Calculate(nullptr, 1));
}

TEST_F(Chip, SupplyFollowsVpUnlessTheUserSetIt) {
  chip.SetCapabilities(PLLSynthChip::PD_CHARGE_PUMP | PLLSynthChip::PD_HAS_VCPMID, 3, 31, 0, 0);
  chip.vp.SetValue(3.3, 0);
  chip.Calculate(nullptr, 1);
  EXPECT_EQ(3.3, chip.vmax.Value());
  EXPECT_EQ(0, chip.vmin.Value());
  // The preset goes to the middle of the supply, 3.3 / 2.
  EXPECT_DOUBLE_EQ(1.65, chip.vpreset.Value());
  chip.vmax.SetValue(3.0, 0);
  // The mark keeps 3.0 V through the next calculation, which would otherwise set Vmax to Vp again.
  chip.vmax.MarkUserOverride();
  chip.Calculate(nullptr, 1);
  EXPECT_EQ(3.0, chip.vmax.Value());
  // Without Vp there is no supply to follow, so both limits go out of use, even the Vmax that the
  // user had set.
  chip.vp.SetUnused(1, 0, 0);
  chip.Calculate(nullptr, 1);
  EXPECT_TRUE(chip.vmax.GetStateFlags() & ELDoubleFlags::NotUsed);
  EXPECT_TRUE(chip.vmin.GetStateFlags() & ELDoubleFlags::NotUsed);
  // The preset must lie strictly inside the supply.
  chip.vp.SetUnused(0, 0, 0);
  // Equal to Vp is already too high, so the edge value itself is refused.
  chip.vpreset.SetValue(3.3, 0);
  EXPECT_EQ(0, chip.ValidateInputs(26));
  EXPECT_NE(std::string::npos, Log().find("CP Vpreset must be > 0  and  < Vp"));
}

}  // namespace
