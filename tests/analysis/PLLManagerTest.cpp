// Tests of the system manager: its component tree, wiring, chip-model choice, loop-gain services and a
// System recalculated without a display.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/PLLManager.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/EdListRow.h"
#include "dataflow/EdListRows.h"
#include "dataflow/YARecalcManager.h"
#include "dataflow/YATextMessageLog.h"
#include "design/LoopFilterType.h"
#include "design/PLLContext.h"
#include "design/PLLSpecifications.h"
#include "design/TranslationLoopConfig.h"
#include "library/EncChipLibManager.h"
#include "library/LibraryHost.h"
#include "loopfilter/LoopFilter.h"
#include "loopfilter/LoopFilterManager.h"
#include "loopfilter/LoopFilterTypeRegistration.h"
#include "models/PLLSimpleSynthChip.h"
#include "models/PLLSynthChip.h"
#include "models/Prescaler.h"
#include "models/ReferenceOscillator.h"
#include "models/VCO.h"
#include "tests/analysis/HeadlessSystem.h"
#include "tests/analysis/RecordingReportSink.h"

namespace {

// The tutorial's design frequency: the geometric centre of 100 to 130 MHz.
const double kDesignFrequency = std::sqrt(100e6 * 130e6);

// Counts what arrives from the node it is subscribed to.
class RecordingUser : public YADataSource {
 public:
  explicit RecordingUser(YAWorkbookDocObject* doc) : YADataSource(doc) {}
  // Bits are ORed in rather than assigned, so several recalculations add up and a later one cannot
  // hide an earlier bit.
  void Calculate(YARecalcManager*, int) override { seen |= inputMask_; }
  std::uint32_t seen = 0;
};

// A stand-in component that notes the broadcasts it hears.
class RecordingChild : public YAResultsSource {
 public:
  // The list is borrowed and may be null; a test that passes one declares it before the world, so
  // it outlives the children pointing at it.
  RecordingChild(const char* name, YAWorkbookDocObject* owner, std::vector<std::string>* heard)
      : YAResultsSource(name, owner), heard_(heard) {}
  void Broadcast(int, int) override {
    if (heard_) heard_->push_back(GetName());
  }

 private:
  std::vector<std::string>* heard_;
};

// Every place the other layers fill, filled by stand-ins.
PLLManagerParts AllParts(std::vector<std::string>* heard = nullptr) {
  PLLManagerParts parts;
  // A factory of factories: the inner lambda runs later, when the manager builds its tree, so it
  // copies the name pointer and the list pointer. The names are string literals and therefore
  // still valid then.
  auto child = [heard](const char* name) {
    return [name, heard](PLLManager& m) { return new RecordingChild(name, &m, heard); };
  };
  parts.auxOutputs = child("AuxOutputs");
  parts.frequencyAnalysis = child("FreqDomain");
  parts.timeSimulation = child("TimeDomain");
  parts.report = child("Report");
  parts.sweep = child("Sweep");
  return parts;
}

std::vector<std::string> ChildNames(const YASymbol& s) {
  std::vector<std::string> names;
  for (YASymbol* c = s.FirstChild(); c; c = s.NextChild(c)) names.push_back(c->GetName());
  return names;
}

// Counts links, not distinct users, so a user linked twice counts twice.
int CountUsers(const YADataSource& source) {
  int n = 0;
  for (YADataLink* l = source.FirstUserLink(); l; l = l->next) ++n;
  return n;
}

TEST(PLLManagerTree, ElevenChildrenFromSweepBackToReferenceWithOneSynthChip) {
  SystemWorld world(AllParts());
  const std::vector<std::string> expected = {"Sweep",      "Report",    "TimeDomain", "FreqDomain",
                                             "AuxOutputs", "Prescaler", "Synth Chip", "LoopFilter",
                                             "VCO",        "Local Osc", "Reference"};
  EXPECT_EQ(expected, ChildNames(world.system));
  EXPECT_EQ(world.system.GetFullChip(), world.system.FindChild("Synth Chip"));
  EXPECT_NE(nullptr, world.system.GetSimpleChip());
  EXPECT_NE(static_cast<PLLSynthChipI*>(world.system.GetSimpleChip()), world.system.GetFullChip());
  EXPECT_EQ(std::string(PLLSynthChipI::kName), world.system.GetSimpleChip()->GetName());
  EXPECT_FALSE(world.system.GetSimpleChip()->IsActive());
  EXPECT_EQ(world.system.GetFullChip(), world.system.GetActiveChip());
  EXPECT_EQ(nullptr, world.system.GetSimpleChip()->GetParent());
  EXPECT_EQ("System.LoopFilter", world.system.GetLoopFilterManager()->GetPathName());
}

// The order of broadcasting is kept apart from the child order: Sweep is the first child but hears
// last, and AuxOutputs is a child that hears nothing. A change that simply walked the children
// would fail here.
TEST(PLLManagerTree, BroadcastsGoInTheirOrderAndMissTheAuxiliaryOutputs) {
  std::vector<std::string> heard;
  SystemWorld world(AllParts(&heard));
  world.system.Broadcast(105, 0);
  EXPECT_EQ((std::vector<std::string>{"TimeDomain", "FreqDomain", "Report", "Sweep"}), heard);
}

TEST(PLLManagerTree, WithoutThePartsOfOtherLayersTheExistingChildrenKeepTheirOrder) {
  SystemWorld world;
  EXPECT_EQ(
      (std::vector<std::string>{"Prescaler", "Synth Chip", "LoopFilter", "VCO", "Local Osc", "Reference"}),
      ChildNames(world.system));
}

// The tutorial design pushed into what exists of the System: specifications,
// reference, prescaler, VCO, the chip from the shipped library and a loop
// filter. Everything is wired and listed as the document does it.
class HeadlessSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplyTutorialToComponents(world.system, design);
    world.system.ConnectDataSources();
    world.system.AttachParameterList(&rows, 0);
    world.system.SetReportSink(&report);
  }
  SystemWorld world;
  PLLContext design;
  EdListRows rows;
  RecordingReportSink report;
};

TEST_F(HeadlessSystem, TutorialChipComesFromTheShippedLibrary) {
  EXPECT_EQ(10e6, world.system.GetReferenceFrequency());
  EXPECT_EQ(1.0, world.system.GetPrescalerDivide());
  EXPECT_EQ("KSX5331", world.system.GetFullChip()->GetModelName());
  EXPECT_EQ("Veltronic", world.system.GetChipLibraryFileName());
  EXPECT_TRUE(world.libraries.messages.empty());
}

TEST_F(HeadlessSystem, ChipLinkComesFromTheChipRecordAndStaysForACustomChip) {
  world.system.UpdateChipPages();
  EXPECT_EQ("quellin.example/ksx5331.pdf", world.system.GetChipWebPage());
  EXPECT_EQ("", world.system.GetVCOWebPage());  // the tutorial's VCO is a custom one
  EXPECT_FALSE(world.system.CanEditVCO());
  EXPECT_FALSE(world.system.CanEditReference());  // and so is its reference
  // A custom chip has no record to read: the old link stays.
  world.system.GetFullChip()->chipChoice.SetSelectionText("Custom", 0);
  world.system.UpdateChipPages();
  EXPECT_EQ("quellin.example/ksx5331.pdf", world.system.GetChipWebPage());
}

TEST_F(HeadlessSystem, RecalculatesWithoutADisplayAndDesignsTheFilter) {
  world.doc.GetRecalcManager()->Recalc(1);
  EXPECT_EQ(std::string::npos, world.Log().find("Error")) << world.Log();
  LoopFilter* filter = world.system.GetLoopFilterManager()->GetFilter();
  ASSERT_NE(nullptr, filter);
  // Tutorial: bandwidth a tenth of the 25 kHz channel spacing; zero and pole lie
  // symmetrically about it whatever the further poles.
  const double f = 2500;
  EXPECT_DOUBLE_EQ(f, filter->loopBandwidth.Value());
  // Symmetry on a logarithmic scale means zero * pole = f * f = 6.25e6; a zero at 1000 Hz, for
  // instance, would need a pole at 6250 Hz. The tolerance is relative, here 6.25.
  EXPECT_NEAR(f * f, filter->zero.Value() * filter->pole.Value(), 1e-6 * f * f);
  // The product alone would also hold with the two exchanged, so the zero is required to lie below
  // the bandwidth.
  EXPECT_LT(filter->zero.Value(), f);
  EXPECT_EQ(1, report.designNote);
  // The design's VCO gain went into the filter's record on the way.
  EXPECT_EQ(design.customVCOKv, filter->GetVCOGainRecord().kv);
  EXPECT_NEAR(kDesignFrequency, filter->GetVCOGainRecord().vcoFrequency, 1);
  // The group row and the component rows below it.
  ASSERT_NE(nullptr, world.system.GetGroupRow());
  EXPECT_EQ("System", world.system.GetGroupRow()->GetText());
  EXPECT_FALSE(world.system.GetGroupRow()->IsExpanded());
}

TEST_F(HeadlessSystem, OrdinaryLoopGainFactorIsKdKvOverJxN) {
  LoopFilter* filter = world.system.GetLoopFilterManager()->GetFilter();
  ASSERT_NE(nullptr, filter);
  // The record starts out marked as holding only a gain, so that finding it kValid at the end
  // proves that the gain calculation rewrote it.
  filter->GetVCOGainRecord().flags = VCOGainRecord::kKvOnly;
  const double kd = world.system.GetFullChip()->GetNormalPhaseDetectorGain();
  // The division ratio is the design frequency over the channel spacing, about 114.0175 MHz / 25
  // kHz = 4560.7; it need not be an integer here.
  const double n = world.system.GetSpecifications()->GetDesignFrequency() / 25e3;
  EXPECT_NEAR(kDesignFrequency, world.system.GetSpecifications()->GetDesignFrequency(), 1);
  for (double x : {10.0, 2500.0, 1e6}) {
    const std::complex<double> g = world.system.GetOpenLoopGainFactor(x);
    // Dividing by j turns the factor onto the negative imaginary axis: at x = 2500 it is about
    // -1.052j * kd, and it falls as 1/x.
    const std::complex<double> expected = kd * 12e6 / (std::complex<double>(0, 1) * x * n);
    EXPECT_NEAR(expected.real(), g.real(), 1e-12 * std::abs(expected)) << x;
    EXPECT_NEAR(expected.imag(), g.imag(), 1e-12 * std::abs(expected)) << x;
  }
  // With a gain of zero both sides and the tolerance would be zero, and the comparisons above
  // would pass without testing anything.
  EXPECT_GT(kd, 0);
  EXPECT_EQ(VCOGainRecord::kValid, filter->GetVCOGainRecord().flags);
  EXPECT_EQ(12e6, filter->GetVCOGainRecord().kv);
  EXPECT_EQ(world.system.GetSpecifications()->GetDesignFrequency(), filter->GetVCOGainRecord().vcoFrequency);
}

// One translation-loop mode and what the gain calculation must leave in the filter's VCO gain
// record: its flags and its frequency.
struct TranslationCase {
  int mode;
  std::uint32_t recordFlags;
  double recordFrequency;
};

class TranslationGain : public HeadlessSystem, public ::testing::WithParamInterface<TranslationCase> {};

TEST_P(TranslationGain, UsesTheLoopsDivisionRatioAndDesignKv) {
  const TranslationCase& c = GetParam();
  auto loop = std::make_unique<TranslationLoopConfig>();
  loop->mode = c.mode;
  loop->n = 8;
  loop->SetNRange(8, 8);
  loop->fixedVCOFrequency = 2.4e9;
  loop->vcoRange1 = Interval{2.3e9, 2.5e9};
  // The specifications take ownership, so loop is null from here on; the manager's flag below is
  // set as well, ORed in to keep its other flags.
  world.system.GetSpecifications()->translationLoop = std::move(loop);
  world.system.SetFlags(world.system.GetFlags() | PLLManager::kTranslationLoop);
  LoopFilter* filter = world.system.GetLoopFilterManager()->GetFilter();
  filter->GetVCOGainRecord() = VCOGainRecord{};
  // The 5 is a marker that no real frequency would match: mode 1 must replace it with the fixed
  // 2.4 GHz, while mode 2 fills in the gain alone and must leave it.
  filter->GetVCOGainRecord().vcoFrequency = 5;

  const double kd = world.system.GetFullChip()->GetNormalPhaseDetectorGain();
  const double x = 3000;
  const std::complex<double> g = world.system.GetOpenLoopGainFactor(x);
  // An ideal-Kv VCO has the same Kv everywhere, so every mode's design Kv is 12 MHz/V.
  const std::complex<double> expected = kd * 12e6 / (std::complex<double>(0, 1) * x * 8.0);
  EXPECT_NEAR(expected.imag(), g.imag(), 1e-12 * std::abs(expected));
  EXPECT_NEAR(0.0, g.real(), 1e-12 * std::abs(expected));
  EXPECT_EQ(c.recordFlags, filter->GetVCOGainRecord().flags);
  EXPECT_NEAR(12e6, filter->GetVCOGainRecord().kv, 1e-3);
  EXPECT_EQ(c.recordFrequency, filter->GetVCOGainRecord().vcoFrequency);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Modes, TranslationGain, ::testing::Values(
    TranslationCase{1, VCOGainRecord::kValid,  2.4e9},
    TranslationCase{2, VCOGainRecord::kKvOnly, 5}));
// clang-format on

TEST_F(HeadlessSystem, InBandFloorIsChipFloorPlusTwentyLogNPlusTenLogFpd) {
  double kv = 0;
  const double floor = world.system.GetFullChip()->GetPNFloor();
  const double n = world.system.GetSpecifications()->GetDesignFrequency() / 25e3;
  // Traced: 20 log10(4560.7) is about 73.18 dB and 10 log10(25e3) about 43.98 dB, so the result
  // lies about 117.16 dB above the chip's floor. The VCO gain comes back through the pointer,
  // which may be null when the caller does not want it.
  EXPECT_NEAR(floor + 20 * std::log10(n) + 10 * std::log10(25e3), world.system.GetInBandNoiseFloor(&kv),
              1e-9);
  EXPECT_EQ(12e6, kv);
  EXPECT_DOUBLE_EQ(world.system.GetInBandNoiseFloor(nullptr), world.system.GetInBandPhaseNoise(nullptr));
}

struct PolarityCase {
  const char* what;
  int law;  // VCO tuning law; 99 has no known slope
  double kv;
  const char* filter;  // null: no filter
  int chipPolarity;    // before
  // Bit mask of the polarities the chip accepts while the loop is being fixed: 3 accepts both, 1
  // refuses -1, and 0 is used where no turn should be needed.
  std::uint32_t allowed;
  int expectedPolarity, expectedResult;
};

class Polarity : public HeadlessSystem, public ::testing::WithParamInterface<PolarityCase> {};

// The loop's sign is the product of the VCO slope, the filter and the chip, and only the chip is
// turned. All three negative gives -1, so the chip goes to 1 and the product becomes (-1) * (-1) *
// 1 = 1. A tuning law without a known slope does not count as negative.
TEST_P(Polarity, TurnsTheChipRoundOnlyForANegativeLoop) {
  const PolarityCase& c = GetParam();
  VCO* vco = world.system.GetVCO();
  vco->tuningLaw = c.law;
  vco->kv.SetValue(c.kv, 0);
  LoopFilterManager* lf = world.system.GetLoopFilterManager();
  if (c.filter) {
    lf->SetFilterType(FindLoopFilterType(c.filter), 1);
  } else {
    LoopFilterType none;
    lf->SetFilterType(none, 1);
  }
  PLLSynthChip* chip = world.system.GetFullChip();
  // Both polarities are allowed first, so that either starting polarity can be set; the case's own
  // limit follows only then. In the other order a chip limited to one polarity could refuse its
  // starting value.
  chip->SetCapabilities(PLLSynthChip::PD_CHARGE_PUMP, 3, 0, 0, 0);
  ASSERT_EQ(1, chip->SetPolarity(c.chipPolarity));
  chip->SetCapabilities(PLLSynthChip::PD_CHARGE_PUMP, c.allowed, 0, 0, 0);
  // The result is 1 both when the chip was turned and when no turn was needed, and 0 when the chip
  // refuses, in which case it keeps the polarity it had.
  EXPECT_EQ(c.expectedResult, world.system.FixLoopPolarity()) << c.what;
  EXPECT_EQ(c.expectedPolarity, chip->GetPolarity()) << c.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Loops, Polarity, ::testing::Values(
    PolarityCase{"positive loop",             VCO::kIdealKv, 12e6,  nullptr,      1,  3,  1, 1},
    PolarityCase{"falling VCO",               VCO::kIdealKv, -12e6, nullptr,      1,  3, -1, 1},
    PolarityCase{"falling VCO, refused",      VCO::kIdealKv, -12e6, nullptr,      1,  1,  1, 0},
    PolarityCase{"inverting filter",          VCO::kIdealKv, 12e6,  "CPA_PreFil", 1,  3, -1, 1},
    PolarityCase{"all three negative",        VCO::kIdealKv, -12e6, "CPA_PreFil", -1, 3,  1, 1},
    PolarityCase{"no slope",                  99,            12e6,  nullptr,      1,  3,  1, 1},
    PolarityCase{"no slope, inverting",       99,            12e6,  "CPA_PreFil", -1, 0, -1, 1}));
// clang-format on

TEST(PLLManagerQueries, AnswersOfASystemWithoutAFilter) {
  SystemWorld world;
  EXPECT_EQ(1000.0, world.system.GetLoopBandwidth());
  EXPECT_EQ(45.0, world.system.GetPhaseMargin());
  EXPECT_EQ(0.0, world.system.GetPDLoadParameter(102));
  EXPECT_EQ(nullptr, world.system.GetOpAmp());
  // Starts at 7, so the 0 read afterwards must have been written by the call, which reports the
  // missing filter by returning 0.
  double bandwidth = 7;
  EXPECT_EQ(0, world.system.GetLoopBandwidth(&bandwidth));
  EXPECT_EQ(0.0, bandwidth);
  // The options the filters and the VCO read.
  world.system.GetOptions().resistorSeries = 5;
  world.system.GetOptions().capacitorSeries = 0;
  world.system.GetOptions().cubicSpline = 0;
  EXPECT_EQ(5, world.system.GetResistorSeries());
  EXPECT_EQ(0, world.system.GetCapacitorSeries());
  EXPECT_FALSE(world.system.UseCubicSplineForVCOTuning());
}

TEST(PLLManagerChips, SimpleAndBackMovesTheChipUsersTwiceAndLeavesTheFlagClear) {
  SystemWorld world(AllParts());
  PLLManager& m = world.system;
  m.ConnectDataSources();
  PLLSynthChipI* full = m.GetFullChip();
  PLLSynthChipI* simple = m.GetSimpleChip();
  EXPECT_FALSE(m.GetSimpleChip()->IsActive());
  const int users = CountUsers(*full);
  // A switch moves all links of the chip that is left, including those the simple chip had of its
  // own. With 5 users and 1 own link, the counts for full and simple would run 5 and 1, then 0 and
  // 6, and after switching back 6 and 0.
  const int simpleOwn = CountUsers(*simple);
  ASSERT_GT(users, 0);

  m.SelectChipModel(true);
  EXPECT_EQ(simple, m.GetActiveChip());
  EXPECT_TRUE(m.GetSimpleChip()->IsActive());
  EXPECT_EQ(0u, m.GetFullChip()->chipFlags & PLLSynthChip::kActive);
  EXPECT_EQ(0, CountUsers(*full));
  EXPECT_EQ(users + simpleOwn, CountUsers(*simple));
  EXPECT_NE(0u, m.GetFlags() & PLLManager::kSimpleChip);

  // Asked again: the pointer stays, no link moves.
  m.SelectChipModel(true);
  EXPECT_EQ(simple, m.GetActiveChip());
  EXPECT_EQ(users + simpleOwn, CountUsers(*simple));

  m.SelectChipModel(false);
  EXPECT_EQ(full, m.GetActiveChip());
  EXPECT_EQ(users + simpleOwn, CountUsers(*full));
  EXPECT_EQ(0, CountUsers(*simple));
  EXPECT_EQ(0u, m.GetFlags() & PLLManager::kSimpleChip);
}

// Who hears what: the manager passes the bit of its input on; the loop-gain
// node fires on the VCO's tuning and noise-free changes, the chip's PD and
// mode changes and every specification change.
struct WiringCase {
  const char* source;
  // The change bits the source announces; managerSees is then the union of the bits the manager
  // passes on, in the manager's own numbering.
  std::uint32_t mask;
  std::uint32_t managerSees;
  bool loopGainFires;
};

class Wiring : public ::testing::TestWithParam<WiringCase> {};

TEST_P(Wiring, EachSourceReachesTheManagerWithItsBit) {
  const WiringCase& c = GetParam();
  SystemWorld world;
  PLLManager& m = world.system;
  m.ConnectDataSources();
  // One user for each bit the manager may pass on.
  std::vector<std::unique_ptr<RecordingUser>> bitUsers;
  // Each bit has its own user, subscribed to that bit and told of it by the same bit, so the ORed
  // masks read back as the manager's output.
  for (std::uint32_t bit : {0x2u, 0x4u, 0x8u, 0x10u}) {
    bitUsers.push_back(std::make_unique<RecordingUser>(&world.doc));
    m.AddUser(bitUsers.back().get(), bit, bit);
  }
  RecordingUser loopGainUser(&world.doc);
  m.GetLoopGainNode()->AddUser(&loopGainUser, 0xFFFFFFFFu, 0x1);
  YADataSource* source = nullptr;
  // The cases are built before any system exists, so they name their source and the pointer is
  // looked up here; a name that matches none leaves it null and stops the test below.
  const std::string name = c.source;
  if (name == "specifications") source = m.GetSpecifications();
  if (name == "VCO") source = m.GetVCO();
  if (name == "chip") source = m.GetActiveChip();
  if (name == "reference") source = m.GetReference();
  if (name == "prescaler") source = m.GetPrescaler();
  ASSERT_NE(nullptr, source);
  // A filter, so that a loop-gain change has something to recalculate.
  m.GetLoopFilterManager()->SetFilterType(FindLoopFilterType("CPA_AmpCPP"), 1);
  // Changed then leads to the users' Calculate without a Recalc call in the test, so the bits are
  // ready to read on the next lines.
  world.doc.GetRecalcManager()->autoRecalc = 1;
  source->Changed(c.mask);
  // For the reference's 0x2 the union is 0x8 | 0x2 = 0xA: one bit for the reference itself and the
  // specifications' bit, since they change with it.
  std::uint32_t seen = 0;
  for (const auto& user : bitUsers) seen |= user->seen;
  EXPECT_EQ(c.managerSees, seen) << c.source << " " << c.mask << world.Log();
  EXPECT_EQ(c.loopGainFires, loopGainUser.seen != 0) << c.source << " " << c.mask;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Sources, Wiring, ::testing::Values(
    WiringCase{"specifications", 0x1, 0x2,  true},
    WiringCase{"VCO",            0x2, 0x4,  true},
    WiringCase{"VCO",            0x8, 0,    true},
    WiringCase{"VCO",            0x4, 0,    false},
    WiringCase{"chip",           0x1, 0x10, true},
    WiringCase{"chip",           0x2, 0x10, false},
    // The reference's frequency and the prescaler also reach the specifications.
    WiringCase{"reference",      0x2, 0xA,  true},
    WiringCase{"reference",      0x4, 0,    false},
    WiringCase{"prescaler",      0x4, 0x2,  true}));
// clang-format on

}  // namespace
