// Tests of the loop-filter manager: type switching, design inputs, the recalculation decision, noise switch,
// document section.
#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "dataflow/EdListRow.h"
#include "dataflow/EdListRows.h"
#include "design/PLLContext.h"
#include "foundation/Vector.h"
#include "loopfilter/LoopFilter.h"
#include "loopfilter/LoopFilterA_CP.h"
#include "loopfilter/LoopFilterManager.h"
#include "loopfilter/LoopFilterSystem.h"
#include "loopfilter/LoopFilterTypeRegistration.h"
#include "platform/core/Archive.h"
#include "tests/design/TestBytes.h"
#include "tests/loopfilter/LoopFilterFakes.h"

namespace {

// The loop K/(j·f) of the filter tests, a polarity the test decides and a
// report note that is recorded.
class FakeSystem : public LoopFilterSystem {
 public:
  // Ties the loop-gain source to the test's document, so that a change raised on it goes through
  // the same recalculation manager as a change in the filter.
  explicit FakeSystem(YAWorkbookDocObject* doc) : loopGain(doc) {}
  // Forwards to the fake host, so a test sets the loop by replacing host.gain and does not need
  // another system class.
  std::complex<double> GetOpenLoopGainFactor(double f) override { return host.GetOpenLoopGainFactor(f); }
  double GetInBandPhaseNoise(double* kv) override { return host.GetInBandPhaseNoise(kv); }
  double GetChargePumpCurrent(int fullChip) override { return host.GetChargePumpCurrent(fullChip); }
  int IsFastlockActive() override { return 0; }
  double GetSwitchResistance(int) override { return 0; }
  int GetResistorSeries() override { return 3; }
  int GetCapacitorSeries() override { return 2; }
  std::vector<std::string> GetOpAmpModelNames() override { return {}; }
  bool LoadOpAmpModel(const std::string&, OpAmpData&) override { return false; }
  // Answers what the test has set and counts the calls. The count tells which changes led the
  // manager to check the polarity; an answer of 0 ends the recalculation with error 404.
  int FixLoopPolarity() override {
    ++polarityChecks;
    return polarityFixable;
  }
  YADataSource* GetLoopGainSource() override { return &loopGain; }
  void SetLoopFilterDesignNote(int designed) override { note = designed; }

  FakeHost host;
  FakeSource loopGain;
  int polarityFixable = 1;
  int polarityChecks = 0;
  // -1 is a value the tests never expect from the manager, which gives 1 for a designed filter and
  // 0 in components mode. It therefore means that no note was given since the last reset.
  int note = -1;
};

// Registers the types before the lookup, so a test can ask for a type by name without any set-up.
// An unknown name is only an EXPECT failure, because an ASSERT cannot be used in a function that
// returns a value; the test then goes on with the invalid type.
LoopFilterType Type(const char* name) {
  RegisterLoopFilterTypes();
  const LoopFilterType t = FindLoopFilterType(name);
  EXPECT_TRUE(t.IsValid()) << name;
  return t;
}

// Counts the syntheses; the active filters compute no components of their own yet.
class CountingFilter : public LoopFilterA_CP {
 public:
  using LoopFilterA_CP::LoopFilterA_CP;
  // Counts before calling the base class, so a synthesis that throws is counted too.
  void Synthesize(YARecalcManager* run) override {
    ++syntheses;
    LoopFilterA_CP::Synthesize(run);
  }
  int syntheses = 0;
};

// Puts the counting filter in place of the normal one through the virtual factory. The manager
// runs its own code otherwise, so the tests see its real decisions.
class CountingManager : public LoopFilterManager {
 public:
  using LoopFilterManager::LoopFilterManager;

 protected:
  std::unique_ptr<LoopFilter> MakeFilter(LoopFilterContext& inputs, const LoopFilterType& type,
                                         LoopFilterSystem* system) override {
    // Only family 3 gets the counting class; the other families, including those without a class,
    // take the manager's normal path. The cast to CountingFilter in the ChangeBits test relies on
    // this.
    if (type.family != 3) return LoopFilterManager::MakeFilter(inputs, type, system);
    return std::make_unique<CountingFilter>(inputs, type, this, system);
  }
};

class Manager : public ::testing::Test {
 protected:
  // Automatic recalculation stays off while the fixture is built. A test that does not call
  // MakeFilter keeps it off and has to call Recalc itself.
  Manager() {
    world.doc.GetRecalcManager()->autoRecalc = 0;
    manager.ConnectDataSources();
  }
  // A PreFil filter designed once.
  void MakeFilter(const char* type = "CPA_PreFil") {
    // A failing ASSERT here leaves only this helper, not the test that called it, so the test
    // would carry on without a designed filter.
    ASSERT_EQ(1, manager.SetFilterType(Type(type), 1));
    // An inverting filter needs the chip's polarity turned round, as the system does.
    const double k = manager.GetSign() * system.host.k;
    system.host.gain = [k](double f) { return std::complex<double>(0.0, -k / f); };
    // Automatic recalculation is still off, so the first design has to be asked for. Errors end up
    // in the log and are not thrown, which is why the log is compared with an empty text. This run
    // checks the polarity as well, so the counter is cleared after it.
    world.doc.GetRecalcManager()->Recalc(1);
    ASSERT_EQ("", world.Log());
    system.polarityChecks = 0;
    // From here on every change is recalculated as it is made, as after an edit.
    world.doc.GetRecalcManager()->autoRecalc = 1;
  }
  // Asks the present filter each time. Pointers taken before a reset or a type change belong to
  // the filter that was replaced and must not be used afterwards.
  Vector<ELDouble*> Components() {
    Vector<ELDouble*> parts;
    manager.GetFilter()->ListComponents(parts);
    return parts;
  }

  // The order of these members matters: the system and the manager take the address of the
  // document and the manager that of the system. Each is built after what it points to and
  // destroyed before it.
  FilterWorld world;
  FakeSystem system{&world.doc};
  CountingManager manager{&system, "LoopFilter", &world.doc};
};

// The getters fall back to fixed answers without a filter, and the validation passes. Only the
// recalculation reports the lack, as error 600 in the log; nothing is thrown to the caller.
TEST_F(Manager, WithoutAFilterAnswersTheDefaultsAndRecalculationFails) {
  EXPECT_EQ(1, manager.GetSign());
  EXPECT_EQ(1000.0, manager.GetLoopBandwidth());
  EXPECT_EQ(45.0, manager.GetPhaseMargin());
  EXPECT_EQ(nullptr, manager.GetOpAmp());
  EXPECT_EQ(nullptr, manager.GetVCOGainRecord());
  EXPECT_EQ(1, manager.ValidateInputs(-1));
  world.doc.GetRecalcManager()->Recalc(1);
  EXPECT_NE(std::string::npos, world.Log().find("Error 600: Internal Error - LFM Recalc 001")) << world.Log();
}

TEST_F(Manager, AFamilyWithoutAClassLeavesNoFilter) {
  MakeFilter();
  // Keeps a registered name but gives it a family that has no class. The filter made before is
  // dropped and not kept under the wrong type, while the type choice still shows the name asked
  // for.
  LoopFilterType unknown = Type("CPP_2C");
  unknown.family = 6;
  PLLContext record;
  record.loopFilterType = unknown;
  std::string messages;
  manager.ApplyContext(record, messages);
  EXPECT_EQ(nullptr, manager.GetFilter());
  EXPECT_EQ("CPP_2C", manager.typeChoice.GetText());
  world.doc.GetRecalcManager()->Recalc(1);
  EXPECT_NE(std::string::npos, world.Log().find("LFM Recalc 001")) << world.Log();
}

TEST_F(Manager, RefusedPolarityStopsWithError404) {
  MakeFilter();
  system.polarityFixable = 0;
  // MakeFilter has turned automatic recalculation on, so this call recalculates before it returns
  // and the counter and the log can be read at once.
  system.loopGain.Changed(1);
  EXPECT_EQ(1, system.polarityChecks);
  EXPECT_NE(std::string::npos,
            world.Log().find("Error 404: PLL Chip Phase Detector does not support appropriate polarity"))
      << world.Log();
}

// How each kind of change is recalculated: the pole is spoiled without
// telling anyone, so a redesign puts it back; the syntheses are counted.
struct ChangeCase {
  const char* what;
  // These bits are handed to Changed as they are; 0 means that the manager signals nothing and one
  // of the two flags below makes the change.
  std::uint32_t managerBits;  // what the filter signals through the manager
  bool loopGain;              // a change of the VCO, chip, prescaler or specifications
  bool everything;            // Recalc All
  bool designs, synthesises;
};

class ChangeBits : public Manager, public ::testing::WithParamInterface<ChangeCase> {};

// Tells a redesign from a mere synthesis by its traces. A redesign overwrites the spoiled pole,
// while a synthesis leaves it and only raises the counter. A pole of 3000, for example, is set to
// 21000: after a component change it is still 21000, after a change of a design target it is not.
TEST_P(ChangeBits, RedesignOrResynthesiseAsTheChangeAsks) {
  const ChangeCase& c = GetParam();
  MakeFilter();
  LoopFilter* filter = manager.GetFilter();
  const double pole = filter->pole.Value();
  auto* counting = static_cast<CountingFilter*>(filter);
  // The recalculation in MakeFilter has already synthesised, so the count starts again here.
  counting->syntheses = 0;
  filter->pole.SetValue(pole * 7, 0);
  system.note = -1;

  if (c.managerBits) manager.Changed(c.managerBits);
  if (c.loopGain) system.loopGain.Changed(1);
  if (c.everything) world.doc.GetRecalcManager()->Recalc(1);

  ASSERT_EQ("", world.Log());
  // The pole is compared with the same product that was stored, so an untouched pole is exactly
  // equal and no tolerance is needed.
  EXPECT_EQ(c.designs, filter->pole.Value() != pole * 7) << c.what;
  EXPECT_EQ(c.synthesises ? 1 : 0, counting->syntheses) << c.what;
  // The polarity depends on the loop around the filter, so it is checked after a loop-gain change
  // or a full recalculation. The manager's own bits do not lead to a check, not even 0x10, which
  // redesigns.
  EXPECT_EQ(c.loopGain || c.everything ? 1 : 0, system.polarityChecks) << c.what;
  // The note was set to -1 above, so 1 shows that this recalculation gave it, also where nothing
  // was redesigned.
  EXPECT_EQ(1, system.note) << c.what;  // phase-margin mode
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Changes, ChangeBits, ::testing::Values(
    ChangeCase{"design target", 0x2,  false, false, true,  true},
    ChangeCase{"design mode",   0x4,  false, false, true,  true},
    ChangeCase{"component",     0x8,  false, false, false, true},
    ChangeCase{"everything",    0x10, false, false, true,  true},
    ChangeCase{"loop gain",     0,    true,  false, false, true},
    ChangeCase{"recalc all",    0,    false, true,  true,  true}));
// clang-format on

TEST_F(Manager, ComponentsModeClearsTheReportNote) {
  MakeFilter();
  EXPECT_EQ(1, system.note);
  // Build moves the filter to components mode, where the values no longer come from a design, and
  // the note has gone from 1 to 0 when it returns.
  manager.Build();
  EXPECT_EQ(LoopFilter::kComponents, manager.GetFilter()->GetDesignMode());
  EXPECT_EQ(0, system.note);
}

TEST_F(Manager, SameTypeNameKeepsTheFilterUnlessTheRecordAsksForAReset) {
  MakeFilter();
  LoopFilter* before = manager.GetFilter();
  ELDouble* part = Components()[0];
  // A value marking this particular filter: it survives as long as the filter is kept and is lost
  // once the filter is made anew.
  part->SetValue(12345, 0);

  PLLContext record;
  record.loopFilterType = Type("CPA_PreFil");
  record.loopFilter.loopBandwidth = 777;
  record.SetResetLoopFilter(0);
  std::string messages;
  manager.ApplyContext(record, messages);
  EXPECT_EQ(before, manager.GetFilter());
  EXPECT_EQ(12345, Components()[0]->Value());

  record.SetResetLoopFilter(1);
  // The same record is applied again with only the reset flag changed. The result is judged by
  // values and not by the pointer, since a new filter may be given the address of the old one.
  manager.ApplyContext(record, messages);
  ASSERT_NE(nullptr, manager.GetFilter());
  EXPECT_EQ(777, manager.GetFilter()->loopBandwidth.Value());
  EXPECT_NE(12345, Components()[0]->Value());
}

TEST_F(Manager, ARecordInComponentsModeGivesAFilterInPhaseMarginMode) {
  PLLContext record;
  record.loopFilterType = Type("CPA_PreFil");
  // Components mode is not taken over from the record: the filter starts in phase-margin mode, but
  // with the record's margin of 55 and not the default 45.
  record.loopFilter.designMode = LoopFilterContext::kComponents;
  record.loopFilter.phaseMargin = 55;
  std::string messages;
  manager.ApplyContext(record, messages);
  ASSERT_NE(nullptr, manager.GetFilter());
  EXPECT_EQ(LoopFilter::kPhaseMargin, manager.GetFilter()->GetDesignMode());
  EXPECT_EQ(55, manager.GetFilter()->phaseMargin.Value());
}

TEST_F(Manager, ATypeChangeCarriesTheDesignInputs) {
  MakeFilter();
  LoopFilter* old = manager.GetFilter();
  // The values differ from the defaults, such as 1000 for the bandwidth and 45 for the margin, so
  // a new filter that carried nothing over could not pass.
  old->loopBandwidth.SetValue(2345, 0);
  old->phaseMargin.SetValue(52, 0);
  old->zero.SetValue(410, 0);
  old->pole.SetValue(9100, 0);
  old->SetDesignMode(LoopFilter::kPoleZero);

  ASSERT_EQ(1, manager.SetFilterType(Type("CPA_PPFil"), 0));
  // The old pointer is not used from here on, because the type change has put another filter in
  // its place; the checks compare with the numbers set above.
  LoopFilter* now = manager.GetFilter();
  EXPECT_EQ("CPA_PPFil", manager.GetType().name);
  EXPECT_EQ("CPA_PPFil", manager.typeChoice.GetText());
  EXPECT_EQ(std::vector<std::string>{"CPA_PPFil"}, manager.typeChoice.GetOptionTexts());
  EXPECT_EQ(20193, manager.typeChoice.GetHelpId());
  EXPECT_EQ(2345, now->loopBandwidth.Value());
  EXPECT_EQ(52, now->phaseMargin.Value());
  EXPECT_EQ(410, now->zero.Value());
  EXPECT_EQ(9100, now->pole.Value());
  EXPECT_EQ(LoopFilter::kPoleZero, now->GetDesignMode());
  EXPECT_EQ(1, manager.IsInverting());  // flags 0x1 of the catalogue entry
}

TEST_F(Manager, FillContextWritesTheFilterValuesAndType) {
  MakeFilter("CPA_PPFil");
  // Set on the filter alone and without a recalculation, so the record can only show 3100 if
  // FillContext reads the filter's present value.
  manager.GetFilter()->loopBandwidth.SetValue(3100, 0);
  PLLContext record;
  manager.FillContext(record);
  EXPECT_EQ(3100, record.loopFilter.loopBandwidth);
  EXPECT_EQ("CPA_PPFil", record.loopFilterType.name);
  EXPECT_EQ(3, record.loopFilterType.family);
}

// Lists the names of the components whose noise is switched off. An empty result therefore means
// that no component has been silenced.
std::vector<std::string> NoisyComponents(LoopFilter* filter) {
  Vector<ELDouble*> parts;
  filter->ListComponents(parts);
  std::vector<std::string> off;
  for (int i = 0; i < parts.n; ++i)
    if (parts[i]->GetStateFlags() & ELDoubleFlags::NoiseOff) off.push_back(parts[i]->GetName());
  return off;
}

TEST_F(Manager, NoiseIconTogglesTheFilterNoiseAndTwoClicksRestoreIt) {
  MakeFilter();
  EdListRows rows;
  manager.AddParameterRows(&rows, 0);
  ASSERT_NE(nullptr, manager.GetNoiseIcon());
  EXPECT_EQ(3, manager.GetNoiseIcon()->GetImage());
  EXPECT_FALSE(rows.GetChildren(manager.GetRow()->id).empty());  // the filter's rows below
  // Both arguments have to be 2 for a click to count. The two calls with a single 2 are answered
  // with 0, and the next one then switches the noise off, so neither of them had toggled it.
  EXPECT_EQ(0, manager.Notify(2, 1, 0));
  EXPECT_EQ(0, manager.Notify(1, 2, 0));
  EXPECT_EQ(1, manager.Notify(2, 2, 0));
  EXPECT_EQ(LoopFilterManager::kNoiseOff, manager.GetStateBits());
  EXPECT_EQ(2, manager.GetNoiseIcon()->GetImage());
  EXPECT_FALSE(NoisyComponents(manager.GetFilter()).empty());
  // Toggling must leave automatic recalculation on, or later edits would no longer be
  // recalculated.
  EXPECT_EQ(1, world.doc.GetRecalcManager()->autoRecalc);

  EXPECT_EQ(1, manager.Notify(2, 2, 0));
  EXPECT_EQ(0u, manager.GetStateBits());
  EXPECT_EQ(3, manager.GetNoiseIcon()->GetImage());
  EXPECT_TRUE(NoisyComponents(manager.GetFilter()).empty());
}

TEST_F(Manager, SwitchingIndividualNoiseControlOffRestoresTheNoise) {
  MakeFilter();
  EdListRows rows;
  manager.AddParameterRows(&rows, 0);
  manager.Broadcast(LoopFilterManager::kIndividualNoiseControl, 1);
  EXPECT_TRUE(manager.GetNoiseIcon()->IsShown());
  // Switches the noise off while the icon can be seen. When the control is then withdrawn, the
  // icon is hidden and the noise has to come back by itself, as there would be no icon left to
  // click.
  manager.Notify(2, 2, 0);
  manager.Broadcast(LoopFilterManager::kIndividualNoiseControl, 0);
  EXPECT_EQ(0u, manager.GetStateBits());
  EXPECT_EQ(3, manager.GetNoiseIcon()->GetImage());
  EXPECT_FALSE(manager.GetNoiseIcon()->IsShown());
}

// Writes by hand the part of a section that comes before the filter: inputs, state word, type
// name. Serialize works on a copy because the inputs are const here.
std::vector<std::uint8_t> Section(const LoopFilterContext& inputs, std::int32_t state,
                                  const std::string& name) {
  platform::Archive out = platform::Archive::ForStoring("doc.pll");
  LoopFilterContext copy = inputs;
  copy.Serialize(out);
  out.WriteInt32(state);
  out.WriteString(name);
  return out.Bytes();
}

// A second document whose manager reads a stored section; true when every byte was used.
struct Reloaded {
  bool Load(const std::vector<std::uint8_t>& bytes) {
    platform::Archive in = platform::Archive::FromBytes(bytes, "doc.pll");
    manager.Serialize(in);
    // Bytes left over would mean that reading and writing disagree on the length, and whatever
    // follows in a document would then be read from the wrong place. A load that fails throws and
    // does not return false.
    return in.AtEnd();
  }
  FilterWorld world;
  FakeSystem system{&world.doc};
  // The plain manager, not the counting one, so a stored filter is built by the program's own
  // factory.
  LoopFilterManager manager{&system, "LoopFilter", &world.doc};
};

TEST_F(Manager, StoredSectionIsInputsStateAndTypeNameThenTheFilter) {
  MakeFilter("CPA_PPFil");
  manager.Notify(2, 2, 0);
  manager.GetFilter()->loopBandwidth.SetValue(2750, 0);
  platform::Archive out = platform::Archive::ForStoring("doc.pll");
  manager.Serialize(out);
  const std::vector<std::uint8_t>& bytes = out.Bytes();
  // 2 + 8 + 5 x 8 + 8 + 8 + 8 bytes of design inputs (version 3), then the state word and the name.
  const std::size_t at = 2 + 4 + 4 + 5 * 8 + 8 + 4 + 4 + 8 + 4;
  // The sum above is 78, so the state word starts at byte 78. Word, length byte and nine letters
  // take 14 bytes and end at 92; asking for more than 92 makes sure that a filter section follows
  // the name.
  ASSERT_GT(bytes.size(), at + 4 + 1 + 9);
  // The state word has its low byte first: 0x20 is the noise-off bit set by the click above. The 9
  // is the length of the name.
  EXPECT_EQ((std::vector<std::uint8_t>{0x20, 0, 0, 0, 9, 'C', 'P', 'A', '_', 'P', 'P', 'F', 'i', 'l'}),
            std::vector<std::uint8_t>(bytes.begin() + at, bytes.begin() + at + 14));

  Reloaded reloaded;
  EXPECT_TRUE(reloaded.Load(bytes));
  const LoopFilterManager& loaded = reloaded.manager;
  EXPECT_EQ(LoopFilterManager::kNoiseOff, loaded.GetStateBits());
  ASSERT_NE(nullptr, loaded.GetFilter());
  EXPECT_EQ("CPA_PPFil", loaded.GetType().name);
  EXPECT_EQ(2750, loaded.GetFilter()->loopBandwidth.Value());
}

TEST_F(Manager, EveryPassiveFamilyIsBuiltAndItsSectionReloads) {
  for (const char* name : {"CPP_2C_RX", "CPP_3C", "CPP_4C", "CPP_3CLR"}) {
    SCOPED_TRACE(name);
    // One manager serves for the four names, so each pass also replaces the filter of the pass
    // before.
    ASSERT_EQ(1, manager.SetFilterType(Type(name), 1));
    ASSERT_NE(nullptr, manager.GetFilter());
    EXPECT_TRUE(HasLoopFilterClass(manager.GetType().family));
    manager.GetFilter()->loopBandwidth.SetValue(3210, 0);
    platform::Archive out = platform::Archive::ForStoring("doc.pll");
    manager.Serialize(out);

    Reloaded reloaded;
    EXPECT_TRUE(reloaded.Load(out.Bytes()));
    const LoopFilterManager& loaded = reloaded.manager;
    ASSERT_NE(nullptr, loaded.GetFilter());
    EXPECT_EQ(name, loaded.GetType().name);
    EXPECT_EQ(3210, loaded.GetFilter()->loopBandwidth.Value());
  }
}

// The filter of the stored type is built before its section is read: cut anywhere, the manager keeps its
// own type, inputs, state and filter.
TEST_F(Manager, EveryCutOfTheSectionLeavesTheManagerAsItWas) {
  MakeFilter("CPA_PPFil");
  manager.Notify(2, 2, 0);
  manager.GetFilter()->loopBandwidth.SetValue(2750, 0);
  // Stores a manager as bytes. It makes the record to be cut and also serves as the snapshot:
  // equal bytes before and after a refused load cover type, inputs, state and filter in one
  // comparison.
  auto stored = [](LoopFilterManager& part) {
    platform::Archive out = platform::Archive::ForStoring("doc.pll");
    part.Serialize(out);
    return out.Bytes();
  };
  const std::vector<std::uint8_t> record = stored(manager);
  Reloaded open;
  // The open manager differs from the record in type, bandwidth (1800 against 2750) and noise
  // state, so anything taken over from a cut record would show in its bytes.
  ASSERT_EQ(1, open.manager.SetFilterType(Type("CPP_3C"), 1));
  open.manager.GetFilter()->loopBandwidth.SetValue(1800, 0);
  ExpectEveryCutRefusedWithNothingChanged(
      record, [&] { return stored(open.manager); },
      [&](platform::Archive& in) { open.manager.Serialize(in); });
  EXPECT_EQ("CPP_3C", open.manager.GetType().name);
}

TEST_F(Manager, AStoredTypeThisProgramCannotBuildFailsTheLoadAndChangesNothing) {
  LoopFilterContext inputs;
  inputs.loopBandwidth = 4321;
  for (const char* name : {"NoSuchFilter", "CPP_9Z"}) {
    // The state 0x20 and the bandwidth 4321 differ from what the manager holds, so the checks
    // below would notice if either were stored before the type is refused.
    std::vector<std::uint8_t> bytes = Section(inputs, 0x20, name);
    bytes.insert(bytes.end(), 64, 0);  // whatever the filter's section held
    platform::Archive in = platform::Archive::FromBytes(bytes, "doc.pll");
    try {
      manager.Serialize(in);
      // Does not end the test as FAIL would, so the second name is tried even if the first was
      // accepted.
      ADD_FAILURE() << name << " was accepted";
    } catch (const platform::ArchiveError& e) {
      EXPECT_NE(std::string::npos, std::string(e.what()).find(name)) << e.what();
    }
    EXPECT_EQ(nullptr, manager.GetFilter());
    EXPECT_EQ(0u, manager.GetStateBits());
    EXPECT_EQ(1000, manager.GetDesignInputs().loopBandwidth);
  }
}

TEST_F(Manager, ADesignWhoseTypeBuiltNoFilterIsSavedSoThatItReloads) {
  MakeFilter();
  LoopFilterType unbuildable = Type("CPP_2C");
  // The family is changed only in this record. A section naming CPP_2C would be looked up again on
  // loading, give the registered family and expect a filter section that was never written.
  unbuildable.family = 7;  // a known name, but no topology behind it
  PLLContext record;
  record.loopFilterType = unbuildable;
  record.loopFilter.loopBandwidth = 2600;
  record.SetResetLoopFilter(1);
  std::string messages;
  manager.ApplyContext(record, messages);
  ASSERT_EQ(nullptr, manager.GetFilter());

  platform::Archive out = platform::Archive::ForStoring("doc.pll");
  manager.Serialize(out);
  LoopFilterContext inputs;
  inputs.loopBandwidth = 2600;
  // The whole section is compared, so a difference from the default inputs in anything but the
  // bandwidth would fail here as well.
  EXPECT_EQ(Section(inputs, 0, ""), out.Bytes());  // no name, as no filter section follows

  Reloaded reloaded;
  EXPECT_TRUE(reloaded.Load(out.Bytes()));
  const LoopFilterManager& loaded = reloaded.manager;
  EXPECT_EQ(nullptr, loaded.GetFilter());
  // The bandwidth comes back although no filter exists to hold it: the manager keeps the design
  // inputs itself.
  EXPECT_EQ(2600, loaded.GetDesignInputs().loopBandwidth);
}

TEST_F(Manager, ASectionWithoutAFilterLoadsWithoutOne) {
  LoopFilterContext inputs;
  inputs.loopBandwidth = 4321;
  const std::vector<std::uint8_t> bytes = Section(inputs, 0, "");
  platform::Archive in = platform::Archive::FromBytes(bytes, "doc.pll");
  manager.Serialize(in);
  // The section ends with the name, so reaching the end without an error shows that the manager
  // did not look for a filter section after it.
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(nullptr, manager.GetFilter());
  EXPECT_EQ(4321, manager.GetDesignInputs().loopBandwidth);
}

}  // namespace
