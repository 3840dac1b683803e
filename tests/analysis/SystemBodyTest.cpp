// Tests of the system manager's whole-design traffic: the design record pushed in and read back, the
// document body with its version gates and chip-library decisions, and the chip-programming settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/PLLManager.h"
#include "analysis/SystemPart.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YARecalcManager.h"
#include "dataflow/YATextMessageLog.h"
#include "design/LoopFilterType.h"
#include "design/PLLContext.h"
#include "design/PLLSpecifications.h"
#include "design/TranslationLoopConfig.h"
#include "foundation/SimpleIniFile.h"
#include "library/EncChipLibManager.h"
#include "library/LibraryHost.h"
#include "library/OpAmpLibManager.h"
#include "library/RefLibManager.h"
#include "loopfilter/LoopFilterManager.h"
#include "loopfilter/LoopFilterTypeRegistration.h"
#include "models/LockDetectCircuit.h"
#include "models/PLLSimpleSynthChip.h"
#include "models/PLLSynthChip.h"
#include "models/Prescaler.h"
#include "models/ReferenceOscillator.h"
#include "models/VCO.h"
#include "platform/core/Archive.h"
#include "platform/core/RecordingSinks.h"

namespace {

// Registers itself as the library host on construction and clears the host on destruction, so
// library managers that ask the host for folders find the data under the build directory. Messages
// are collected instead of shown.
class ShippedData : public LibraryHost {
 public:
  ShippedData() { SetLibraryHost(this); }
  ~ShippedData() override { SetLibraryHost(nullptr); }
  // The three library kinds get their own folders; a request of another kind falls through to the
  // data root. Every path ends in a slash, so a caller can append a file name directly.
  std::string GetAppPath(int kind) override {
    const std::string data = std::string(OSTREL_BINARY_DIR) + "/data/";
    if (kind == kChipLibraryFolder) return data + "libraries/Chip5.80/";
    if (kind == kRestrictedChipFolder) return data + "libraries/ChipX/";
    if (kind == kOpAmpLibraryFolder) return data + "libraries/OpAmp/";
    return data;
  }
  void ShowMessage(const std::string& text, const std::string&) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

// A component of the layers above: it notes what it is asked, appends its
// notice when it has one, and stores one tagged word as its item.
class StandInPart : public YAResultsSource, public SystemPart {
 public:
  StandInPart(const char* name, YAWorkbookDocObject* owner, std::vector<std::string>* calls, std::int16_t tag)
      : YAResultsSource(name, owner), calls_(calls), tag_(tag) {}
  // The text is appended rather than assigned, because the manager passes one string along and
  // earlier notices must survive.
  void ApplyDesign(PLLContext&, std::string& messages) override {
    calls_->push_back("apply " + GetName());
    messages += notice;
  }
  void FillDesign(PLLContext&) override { calls_->push_back("fill " + GetName()); }
  // Storing writes the two-byte tag and notes nothing. Reading insists on the part's own tag, so a
  // body with a misplaced or missing item fails at this part instead of feeding its bytes to the
  // next one.
  void SerializePart(platform::Archive& ar) override {
    if (ar.IsStoring()) {
      ar.WriteInt16(tag_);
    } else {
      const std::int16_t tag = ar.ReadInt16();
      if (tag != tag_) ar.Fail("item out of place");
      calls_->push_back("read " + GetName());
    }
  }
  void WritePartSettings(SimpleIniFile& ini) override { ini.SelectSection(section.c_str(), true); }
  void SetPartEnabled(int on) override { calls_->push_back(GetName() + " enabled " + std::to_string(on)); }
  void SetRestricted(int on) override { calls_->push_back(GetName() + " restricted " + std::to_string(on)); }
  std::string notice;
  std::string section;

 private:
  std::vector<std::string>* calls_;
  std::int16_t tag_;
};

// Item tags of the stand-ins.
constexpr std::int16_t kAuxTag = 0x4104, kFreqTag = 0x4115, kTimeTag = 0x4116, kReportTag = 0x4117,
                       kSweepTag = 0x4122;

struct World {
  World() {
    // The types must be registered before MakeTutorial looks one up by name.
    RegisterLoopFilterTypes();
    doc.GetRecalcManager()->SetErrorSink(&log);
    // These tests compare flags, bytes and call order, so no recalculation is wanted when a value
    // changes.
    doc.GetRecalcManager()->autoRecalc = 0;
    // The sink is set for the whole process. The former one is kept for the destructor to put
    // back; otherwise later tests would write to a recorder that no longer exists.
    previousSink = platform::SetMessageSink(&boxes);
  }
  ~World() { platform::SetMessageSink(previousSink); }

  // A System with stand-ins in every place the other layers fill.
  std::unique_ptr<PLLManager> MakeSystem() {
    // The factories capture this World and write into its pointers, so a System made here must be
    // destroyed before the World. Each new System makes aux, freq and the others point at its own
    // parts: after a Load they no longer refer to the parts of the System made before.
    PLLManagerParts parts;
    auto part = [this](const char* name, std::int16_t tag, StandInPart** out) {
      return [this, name, tag, out](PLLManager& m) {
        *out = new StandInPart(name, &m, &calls, tag);
        // StandInPart has two bases, and the factory hands over the YAResultsSource one.
        return static_cast<YAResultsSource*>(*out);
      };
    };
    parts.auxOutputs = part("AuxOutputs", kAuxTag, &aux);
    parts.frequencyAnalysis = part("FreqDomain", kFreqTag, &freq);
    parts.timeSimulation = part("TimeDomain", kTimeTag, &time);
    parts.report = part("Report", kReportTag, &report);
    parts.sweep = part("Sweep", kSweepTag, &sweep);
    auto system = std::make_unique<PLLManager>("System", &doc, std::move(parts));
    // Sheet changes become text such as "103 hidden", which the tests can compare or search for.
    system->showWorksheet = [this](int sheet, bool shown) {
      sheets.push_back(std::to_string(sheet) + (shown ? " shown" : " hidden"));
    };
    // Without a lookup the manager keeps the one it was built with. Setting the World's lookup
    // affects Systems made afterwards, not one that already exists.
    if (lookup) system->chipLibraryLookup = lookup;
    return system;
  }

  // Declared first, so the library host is in place before the document and the rest are built,
  // and is withdrawn after they are gone.
  ShippedData libraries;
  CYAWorkbookDoc doc{"Workbook"};
  YATextMessageLog log;
  platform::RecordingMessageSink boxes;
  platform::MessageSink* previousSink = nullptr;
  std::vector<std::string> calls;
  std::vector<std::string> sheets;
  std::function<std::string(const std::string&)> lookup;
  // Parts of the System made last; not owned here.
  StandInPart *aux = nullptr, *freq = nullptr, *time = nullptr, *report = nullptr, *sweep = nullptr;
};

// The filter type is set after the tutorial values, so it holds whatever filter those values name.
void MakeTutorial(PLLContext& design) {
  design.SetTutorialDesign();
  design.loopFilterType = FindLoopFilterType("CPA_AmpCPP");
  design.SetResetLoopFilter(1);
}

// ApplyContext takes a pointer to a record it may change, so tests apply a fresh record instead of
// reusing one.
PLLContext TutorialDesign() {
  PLLContext design;
  MakeTutorial(design);
  return design;
}

// Gives the bytes an item writes for itself when stored alone. They can be set against the same
// item's stretch of a whole body, because an item's bytes do not depend on what was written before
// it.
template <typename T>
std::vector<std::uint8_t> ItemBytes(T& item) {
  platform::Archive ar = platform::Archive::ForStoring();
  item.Serialize(ar);
  return ar.Bytes();
}

void Append(std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& bytes) {
  to.insert(to.end(), bytes.begin(), bytes.end());
}

// The low byte goes first, as the archive stores words: 0x4115 becomes 15 41.
void AppendInt16(std::vector<std::uint8_t>& to, std::int16_t v) {
  to.push_back(static_cast<std::uint8_t>(v & 0xFF));
  to.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// Four bytes, lowest first: 0x01020304 becomes 04 03 02 01.
void AppendUInt32(std::vector<std::uint8_t>& to, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) to.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

// A body of version v laid out item by item from the table of the document
// format; every item's own bytes come from its component.
std::vector<std::uint8_t> ComposeBody(PLLManager& system, int v) {
  std::vector<std::uint8_t> body;
  AppendInt16(body, static_cast<std::int16_t>(v));
  // The version word takes two bytes and the flags four, so the design record starts at offset 6
  // from version 8 on and at offset 2 before that.
  if (v >= 8) AppendUInt32(body, system.GetFlags());
  PLLContext record;
  system.FillContext(&record);
  Append(body, ItemBytes(record));
  // This item is made afresh from the filled record, so its bytes follow from the record alone.
  // The references below are made the same way.
  OpAmpLibManager opAmps;
  opAmps.LoadFromContext(record);
  Append(body, ItemBytes(opAmps));
  AppendUInt32(body, 0);  // replaced below: the chip library's name
  body.resize(body.size() - 4);
  // Writing the name through an archive gives it the archive's own string format, length included.
  platform::Archive chipName = platform::Archive::ForStoring();
  chipName.WriteString(system.GetChipLibrary()->LibraryName());
  Append(body, chipName.Bytes());
  platform::Archive empty = platform::Archive::ForStoring();
  empty.WriteString("");
  Append(body, empty.Bytes());  // the reserved library manager
  RefLibManager references;
  references.LoadFromContext(record);
  Append(body, ItemBytes(references));
  Append(body, ItemBytes(*system.GetSpecifications()));
  Append(body, ItemBytes(*system.GetVCO()));
  Append(body, ItemBytes(*system.GetLoopFilterManager()));
  Append(body, ItemBytes(*system.GetLockDetect()));
  Append(body, ItemBytes(*system.GetFullChip()));
  // This item sits in the middle of the body, between the full chip and the reference. A reader
  // that got this gate wrong would take all later items from the wrong offset.
  if (v >= 9) Append(body, ItemBytes(*system.GetSimpleChip()));
  Append(body, ItemBytes(*system.GetReference()));
  AppendInt16(body, kFreqTag);
  AppendInt16(body, kTimeTag);
  AppendInt16(body, kReportTag);
  // Versions 2 to 6 each add one item at the end. Version 7 has the same items as 6, while the
  // additions of 8 and 9 lie further forward.
  if (v >= 2) Append(body, ItemBytes(system.GetOptions()));
  if (v >= 3) Append(body, ItemBytes(*system.GetPrescaler()));
  if (v >= 4) AppendInt16(body, kAuxTag);
  if (v >= 5) Append(body, ItemBytes(*system.GetLocalOscillator()));
  if (v >= 6) AppendInt16(body, kSweepTag);
  return body;
}

// The System is not const because saving can change it: it may leave another chip library open.
std::vector<std::uint8_t> SaveBody(PLLManager& system) {
  platform::Archive ar = platform::Archive::ForStoring("design.pll");
  system.Serialize(ar);
  return ar.Bytes();
}

// The World is declared before the System, so the System is destroyed first. It has to be, as it
// refers to the World's document, call list and sheet list.
class SystemBody : public ::testing::Test {
 protected:
  // Each test starts with the tutorial design applied and with empty call and sheet lists. The
  // boxes are not cleared here, so a test that counts boxes clears them itself.
  void SetUp() override {
    system = world.MakeSystem();
    MakeTutorial(design);
    system->ApplyContext(&design);
    world.calls.clear();
    world.sheets.clear();
  }
  // Reads into a newly made System, so the fixture's own is not the target. The result is null
  // when the body is refused. A caller without interest in the message may leave out the error
  // pointer; a local string then takes the text.
  std::unique_ptr<PLLManager> Load(const std::vector<std::uint8_t>& body, std::string* error = nullptr) {
    std::string ignored;
    return ReadSystemBody(body, "design.pll", [this] { return world.MakeSystem(); }, error ? error : &ignored);
  }
  World world;
  std::unique_ptr<PLLManager> system;
  PLLContext design;
};

TEST_F(SystemBody, ApplyServesThePartsInTheirOrderAndShowsNoBoxWithoutANotice) {
  world.calls.clear();
  world.boxes.Clear();
  PLLContext again = TutorialDesign();
  system->ApplyContext(&again);
  // The sweep comes before the report here, unlike the order in which MakeSystem sets the
  // factories.
  EXPECT_EQ((std::vector<std::string>{"apply AuxOutputs", "apply FreqDomain", "apply TimeDomain", "apply Sweep",
                                      "apply Report"}),
            world.calls);
  EXPECT_TRUE(world.boxes.Shown().empty());
  EXPECT_EQ((std::vector<std::string>{"101 hidden"}), world.sheets);
  // No record may stay attached to the manager once the call has returned. The save and load tests
  // check the same.
  EXPECT_EQ(nullptr, system->GetArchiveContext());
}

TEST_F(SystemBody, NoticesOfEveryComponentGoIntoOneBox) {
  world.aux->notice = "Aux output A moved\n";
  // Set so that the report has something to say; if its text were collected, it would appear in
  // the box compared below.
  world.report->notice = "never shown\n";
  world.boxes.Clear();
  PLLContext again = TutorialDesign();
  system->ApplyContext(&again);
  // This must stop the test when it fails, since the next lines index the first box.
  ASSERT_EQ(1u, world.boxes.Shown().size());
  // The report is not given the text: only the auxiliary outputs' notice is there.
  EXPECT_EQ("Aux output A moved\n", world.boxes.Shown()[0].text);
  EXPECT_EQ(platform::MessageButtons::Ok, world.boxes.Shown()[0].buttons);
  EXPECT_EQ(0, world.boxes.Shown()[0].helpId);
}

TEST_F(SystemBody, FillAsksEveryPartButTheAuxiliaryOutputs) {
  PLLContext out;
  system->FillContext(&out);
  // The order differs from applying: the time domain comes before the frequency domain, and the
  // auxiliary outputs are missing because they are not asked.
  EXPECT_EQ((std::vector<std::string>{"fill TimeDomain", "fill FreqDomain", "fill Sweep", "fill Report"}),
            world.calls);
  EXPECT_EQ("KSX5331", out.GetChipModelName());
  EXPECT_EQ(design.maxOutputFrequency, out.maxOutputFrequency);
  EXPECT_EQ(design.minOutputFrequency, out.minOutputFrequency);
}

TEST_F(SystemBody, TranslationLoopSetsItsFlagsAndAnOrdinaryLoopKeepsTheTimeDomainOff) {
  PLLContext loop = TutorialDesign();
  loop.SetTranslationLoopMode(1);
  ASSERT_TRUE(loop.IsTranslationLoop());
  system->ApplyContext(&loop);
  // Both bits are compared at once, so each has to be set; other flags are ignored.
  EXPECT_EQ(PLLManager::kTranslationLoop | PLLManager::kNoTimeDomain,
            system->GetFlags() & (PLLManager::kTranslationLoop | PLLManager::kNoTimeDomain));
  // The list may hold other sheet changes too, so the entry is searched for rather than compared
  // as a whole.
  EXPECT_NE(world.sheets.end(), std::find(world.sheets.begin(), world.sheets.end(), "103 hidden"));
  EXPECT_NE(world.calls.end(), std::find(world.calls.begin(), world.calls.end(), "TimeDomain enabled 0"));

  // Applying an ordinary design clears the translation loop flag but leaves the time domain off:
  // that flag stays until something else clears it.
  PLLContext ordinary = TutorialDesign();
  system->ApplyContext(&ordinary);
  EXPECT_EQ(0u, system->GetFlags() & PLLManager::kTranslationLoop);
  EXPECT_NE(0u, system->GetFlags() & PLLManager::kNoTimeDomain);
}

// The oscillators are tuned to the loop's own plan at its design frequency, whatever the
// components took from the record before.
TEST_F(SystemBody, TranslationLoopTunesBothOscillatorsToItsDesignSettings) {
  // The dividers and multipliers are all 1, so the given frequencies reach the oscillators
  // unscaled and can be compared exactly.
  PLLContext loop = TutorialDesign();
  loop.SetTranslationLoopMode(1);
  ASSERT_NE(nullptr, loop.GetTranslationLoopConfig());
  loop.GetTranslationLoopConfig()->SetFixedDesign(/*output*/ 900e6, /*reference*/ 26e6, /*LO*/ 870e6,
                                                  /*VCO divider*/ 1, /*LO multiplier*/ 1, /*n*/ 1,
                                                  /*reference divider*/ 1, /*PD sign*/ 1);
  system->ApplyContext(&loop);
  EXPECT_EQ(26e6, system->GetReference()->GetFrequency());
  EXPECT_EQ(870e6, system->GetLocalOscillator()->GetFrequency());
}

TEST_F(SystemBody, TimeDomainOffInTheRecordSwitchesTheSimulationOff) {
  PLLContext clock = TutorialDesign();
  clock.SetTimeDomainDisabled(1);
  system->ApplyContext(&clock);
  EXPECT_NE(0u, system->GetFlags() & PLLManager::kNoTimeDomain);
  // Switching the time domain off does not make the design a translation loop, although a
  // translation loop does switch the time domain off.
  EXPECT_EQ(0u, system->GetFlags() & PLLManager::kTranslationLoop);
  EXPECT_NE(world.sheets.end(), std::find(world.sheets.begin(), world.sheets.end(), "103 hidden"));
}

TEST_F(SystemBody, RestrictedFlagFollowsTheRecord) {
  PLLContext restricted = TutorialDesign();
  restricted.SetNDAChip(1);
  system->ApplyContext(&restricted);
  EXPECT_NE(0u, system->GetFlags() & PLLManager::kRestrictedChip);
  // Unlike the time domain flag, this one is cleared again by the next record.
  PLLContext ordinary = TutorialDesign();
  system->ApplyContext(&ordinary);
  EXPECT_EQ(0u, system->GetFlags() & PLLManager::kRestrictedChip);
}

TEST_F(SystemBody, WrittenBodyIsTheVersionNineLayout) {
  // Composed before saving, so the expected bytes describe the System before the save can change
  // anything in it.
  const std::vector<std::uint8_t> expected = ComposeBody(*system, 9);
  EXPECT_EQ(expected, SaveBody(*system));
  EXPECT_EQ(nullptr, system->GetArchiveContext());
}

TEST_F(SystemBody, EachOlderVersionReadsTheItemsItHas) {
  struct Case {
    int version;
    std::vector<std::string> reads;
  };
  // Bodies before version 6 have no sweep item, so the sweep is told to switch off instead of
  // being read. The auxiliary outputs are read after the report because their item lies behind it.
  const std::vector<Case> cases = {
      {1, {"read FreqDomain", "read TimeDomain", "read Report", "Sweep enabled 0"}},
      {2, {"read FreqDomain", "read TimeDomain", "read Report", "Sweep enabled 0"}},
      {3, {"read FreqDomain", "read TimeDomain", "read Report", "Sweep enabled 0"}},
      {4, {"read FreqDomain", "read TimeDomain", "read Report", "read AuxOutputs", "Sweep enabled 0"}},
      {5, {"read FreqDomain", "read TimeDomain", "read Report", "read AuxOutputs", "Sweep enabled 0"}},
      {6, {"read FreqDomain", "read TimeDomain", "read Report", "read AuxOutputs", "read Sweep"}},
      {7, {"read FreqDomain", "read TimeDomain", "read Report", "read AuxOutputs", "read Sweep"}},
      {8, {"read FreqDomain", "read TimeDomain", "read Report", "read AuxOutputs", "read Sweep"}},
      {9, {"read FreqDomain", "read TimeDomain", "read Report", "read AuxOutputs", "read Sweep"}},
  };
  // A value to recognise: versions from 2 on must bring back 17, and version 1, without the
  // options item, must leave the default.
  system->GetOptions().referenceSpurs = 17;
  system->GetLocalOscillator()->inUse = 1;
  // Not the prescaler's default: a body that has the item brings it back.
  system->GetPrescaler()->inUse = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const std::vector<std::uint8_t> body = ComposeBody(*system, c.version);
    // Cleared here and not earlier, because composing the body has just made the parts note their
    // "fill" calls.
    world.calls.clear();
    std::string error;
    std::unique_ptr<PLLManager> loaded = Load(body, &error);
    ASSERT_NE(nullptr, loaded) << error;
    EXPECT_EQ(c.reads, world.calls);
    EXPECT_EQ(c.version >= 2 ? 17 : PLLOptions().referenceSpurs, loaded->GetOptions().referenceSpurs);
    EXPECT_EQ(c.version >= 3, loaded->GetPrescaler()->IsInUse());
    EXPECT_EQ(c.version >= 5, loaded->GetLocalOscillator()->IsInUse());
    EXPECT_EQ(nullptr, loaded->GetArchiveContext());
  }
}

TEST_F(SystemBody, FlagsBeforeVersionEightAreZeroAndTheFullChipComesBack) {
  system->SelectChipModel(true);
  // A second flag is set as well, so the comparison below covers more than the chip choice.
  system->SetFlags(system->GetFlags() | PLLManager::kNoTimeDomain);
  ASSERT_NE(0u, system->GetFlags() & PLLManager::kSimpleChip);

  std::unique_ptr<PLLManager> nine = Load(SaveBody(*system));
  ASSERT_NE(nullptr, nine);
  EXPECT_EQ(system->GetFlags(), nine->GetFlags());
  // The active chip is returned as the common interface, so the simple chip is converted to it
  // before the pointers are compared.
  EXPECT_EQ(static_cast<PLLSynthChipI*>(nine->GetSimpleChip()), nine->GetActiveChip());

  // Version 7 has neither the flag word nor the simple chip's item. The flags must therefore come
  // out as 0 and the full chip must be active.
  std::unique_ptr<PLLManager> seven = Load(ComposeBody(*system, 7));
  ASSERT_NE(nullptr, seven);
  EXPECT_EQ(0u, seven->GetFlags());
  EXPECT_EQ(static_cast<PLLSynthChipI*>(seven->GetFullChip()), seven->GetActiveChip());
}

// An old body read into a System that is already open: what the body lacks must not linger
// from the design that was open before.
TEST_F(SystemBody, AnOldBodyReadIntoAnOpenSystemTakesTheFullChipAndNoLocalOscillator) {
  system->GetLocalOscillator()->inUse = 1;
  const std::vector<std::uint8_t> one = ComposeBody(*system, 1);
  const std::vector<std::uint8_t> seven = ComposeBody(*system, 7);
  for (const auto* body : {&one, &seven}) {
    SCOPED_TRACE(body == &one ? 1 : 7);
    // Set again in each pass, because the read in the pass before has replaced this state.
    system->SelectChipModel(true);
    system->GetLocalOscillator()->inUse = 1;
    ASSERT_NE(0u, system->GetFlags() & PLLManager::kSimpleChip);
    platform::Archive ar = platform::Archive::FromBytes(*body, "design.pll");
    // Reads straight into the open System. ReadSystemBody would build a new one, in which nothing
    // old could linger.
    system->Serialize(ar);
    // All bytes must be used up; leftovers would mean that a version gate skipped an item the body
    // has.
    EXPECT_TRUE(ar.AtEnd());
    EXPECT_EQ(0u, system->GetFlags());
    EXPECT_EQ(static_cast<PLLSynthChipI*>(system->GetFullChip()), system->GetActiveChip());
    // Version 7 carries the local oscillator's item, stored as in use. Version 1 does not, so the
    // read itself has to switch the oscillator off.
    EXPECT_EQ(body == &seven, system->GetLocalOscillator()->IsInUse());
  }
}

TEST_F(SystemBody, ANewerBodyAndEveryTruncationAreRefusedAndTheOpenSystemStays) {
  std::vector<std::uint8_t> body = SaveBody(*system);
  const std::uint32_t flags = system->GetFlags();
  // Systems made by Load get this fixed answer in place of the manager's own lookup.
  world.lookup = [](const std::string&) { return std::string("Veltronic"); };
  std::vector<std::uint8_t> newer = body;
  // The first byte is the low half of the version word, so this turns 9 into 10 and leaves the
  // length unchanged.
  newer[0] = 10;
  std::string error;
  EXPECT_EQ(nullptr, Load(newer, &error));
  EXPECT_NE(std::string::npos, error.find("newer")) << error;

  // Every cut near the head and the tail, and every fifth in between: each
  // read builds a whole System, and all of them would take minutes here.
  for (std::size_t n = 0; n < body.size(); ++n) {
    // In a body of 1000 bytes, the lengths 0 to 63 and 936 to 999 are all tried, and in between
    // 65, 70 and so on up to 935.
    if (n >= 64 && n + 64 < body.size() && n % 5 != 0) continue;
    std::vector<std::uint8_t> cut(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(n));
    // Cleared so that the message of an earlier cut cannot satisfy the check below.
    error.clear();
    ASSERT_EQ(nullptr, Load(cut, &error)) << "a body cut to " << n << " bytes was taken";
    ASSERT_FALSE(error.empty());
  }
  EXPECT_EQ(flags, system->GetFlags());
  EXPECT_EQ("KSX5331", system->GetFullChip()->GetModelName());
  // The uncut body must still load; otherwise the refusals above would prove nothing about the
  // cuts.
  EXPECT_NE(nullptr, Load(body));
}

// A NaN or an infinity put over a stored parameter's value (the first record of that name): the body is
// refused with a message naming the parameter, and the open system is not touched.
TEST_F(SystemBody, ANonFiniteStoredValueIsRefusedNamingItsParameter) {
  const std::vector<std::uint8_t> body = SaveBody(*system);
  world.lookup = [](const std::string&) { return std::string("Veltronic"); };
  // The undamaged body loads with this lookup, so each refusal below comes from the changed value.
  ASSERT_NE(nullptr, Load(body));
  for (const std::string name : {"Kv", "PN Floor", "CP Current", "1/f PN@10kHz", "Frequency"}) {
    // A numeric parameter's record: version word (3), the name with its length byte, the format word,
    // then the value.
    std::vector<std::uint8_t> key = {3, 1, static_cast<std::uint8_t>(name.size())};
    key.insert(key.end(), name.begin(), name.end());
    const auto at = std::search(body.begin(), body.end(), key.begin(), key.end());
    ASSERT_NE(body.end(), at) << name;
    // Skips the key and the four-byte format word. For "Kv" the key has 5 bytes (3, 1, the length
    // 2 and two letters), so the value starts 9 bytes after the match.
    const std::size_t value = static_cast<std::size_t>(at - body.begin()) + key.size() + 4;
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
      std::vector<std::uint8_t> damaged = body;
      // Overwrites the eight bytes of the value in place, so the body keeps its length and all
      // other items stay readable. Copying bytes also avoids any need for alignment.
      std::memcpy(&damaged[value], &bad, sizeof bad);
      std::string error;
      EXPECT_EQ(nullptr, Load(damaged, &error)) << name << " = " << bad;
      EXPECT_NE(std::string::npos,
                error.find("numeric parameter \"" + name + "\": a stored number is not finite"))
          << error;
    }
  }
  // Saving again gives the same bytes, so none of the refused reads reached the open System.
  EXPECT_EQ(body, SaveBody(*system));
}

// The chip library decision of a loaded body: (stored restricted flag, what
// the lookup answers) -> the restricted flag afterwards.
struct LibraryCase {
  bool storedRestricted;
  // A library's name, "#" for a chip that just the restricted index lists, or empty when no
  // library is found.
  std::string answer;
  bool restrictedAfter;
};

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class ChipLibraryOnLoad : public SystemBody, public ::testing::WithParamInterface<LibraryCase> {};

TEST_P(ChipLibraryOnLoad, DecidesTheRestrictedFlag) {
  const LibraryCase& c = GetParam();
  world.boxes.Clear();
  // Replaces all flags, so the body differs between cases in the restricted flag and carries no
  // others.
  system->SetFlags(c.storedRestricted ? PLLManager::kRestrictedChip : 0);
  // Saved before the recording lookup is set, so the question noted below can come only from the
  // load.
  const std::vector<std::uint8_t> body = SaveBody(*system);
  std::vector<std::string> asked;
  world.lookup = [&asked, &c](const std::string& chip) {
    asked.push_back(chip);
    return c.answer;
  };
  std::unique_ptr<PLLManager> loaded = Load(body);
  ASSERT_NE(nullptr, loaded);
  // One question for each load, asked with the chip's model name.
  EXPECT_EQ((std::vector<std::string>{"KSX5331"}), asked);
  EXPECT_EQ(c.restrictedAfter, (loaded->GetFlags() & PLLManager::kRestrictedChip) != 0);
}

// The lookup outweighs the stored flag: "#" sets it and a library name clears it, whatever the
// body said. The sixth pair, a restricted body with an empty answer, fails the load and has its
// own test below.
INSTANTIATE_TEST_SUITE_P(Answers, ChipLibraryOnLoad, ::testing::Values(
    LibraryCase{true, "#", true},
    LibraryCase{true, "Veltronic", false},
    LibraryCase{false, "#", true},
    LibraryCase{false, "Veltronic", false},
    LibraryCase{false, "", false}));

TEST_F(SystemBody, MissingRestrictedLibraryIsShownAndFailsTheLoad) {
  system->SetFlags(PLLManager::kRestrictedChip);
  const std::vector<std::uint8_t> body = SaveBody(*system);
  world.lookup = [](const std::string&) { return std::string(); };
  world.boxes.Clear();
  std::string error;
  EXPECT_EQ(nullptr, Load(body, &error));
  // The failure is reported twice: a box names the chip, and the returned error names the design
  // file.
  EXPECT_EQ((std::vector<std::string>{"Error: Missing Library file for KSX5331"}), world.boxes.Texts());
  EXPECT_NE(std::string::npos, error.find("design.pll")) << error;
}

// Saving leaves the chip library open that holds the design's chip, as loading would; a chip
// only the restricted index lists opens nothing.
TEST_F(SystemBody, SavingOpensTheLibraryThatHoldsTheChip) {
  struct Case {
    std::string answer, openAfter;
  };
  for (const Case& c : {Case{"Veltronic", "Veltronic"}, Case{"#", ""}, Case{"", ""}}) {
    SCOPED_TRACE(c.answer);
    // Each case starts from the same state, so the library found open afterwards is the work of
    // the save.
    system->GetChipLibrary()->Open("");
    // Set on the System itself, because the World's lookup would reach just the Systems made
    // later.
    system->chipLibraryLookup = [&c](const std::string&) { return c.answer; };
    SaveBody(*system);
    EXPECT_EQ(c.openAfter, system->GetChipLibrary()->LibraryName());
    // The name alone could be set without a library being read, so the chip list is checked as
    // well.
    EXPECT_EQ(c.openAfter.empty(), system->GetChipLibrary()->GetChipNames().empty());
  }
}

TEST_F(SystemBody, TheShippedLibrariesAnswerForTheTutorialChip) {
  // No lookup is set here, so the manager's own one runs on the library folders that ShippedData
  // names.
  std::unique_ptr<PLLManager> loaded = Load(SaveBody(*system));
  ASSERT_NE(nullptr, loaded);
  EXPECT_EQ("Veltronic", loaded->GetChipLibrary()->LibraryName());
  EXPECT_EQ(0u, loaded->GetFlags() & PLLManager::kRestrictedChip);
}

TEST_F(SystemBody, SettingsSectionsComeInTheirOrder) {
  // No Load has run in this test, so these pointers still refer to the parts of the fixture's
  // System.
  world.time->section = "TransientSettings";
  world.freq->section = "FreqDomain";
  system->GetPrescaler()->inUse = 1;
  system->GetLocalOscillator()->inUse = 1;
  SimpleIniFile ini;
  system->WriteProgramSettings(ini);
  std::string text;
  ini.AppendText(text);
  std::vector<std::string> sections;
  // A heading counts only at the start of a line, so a bracket inside a value is not taken for
  // one. The name starts two characters after the match: with "\n[Reference]" found at 10, it
  // starts at 12 and ends before the bracket at 21, which gives 21 - 10 - 2 = 9 characters.
  for (std::size_t at = text.find("\n["); at != std::string::npos; at = text.find("\n[", at + 1))
    sections.push_back(text.substr(at + 2, text.find(']', at) - at - 2));
  EXPECT_EQ((std::vector<std::string>{"Specifications", "FixedPrescaler", "ChipSettings", "Reference",
                                      "Local Osc", "TransientSettings", "FreqDomain"}),
            sections);
}

}  // namespace

// The tutorial chip has no cycle-slip switch: its empty choice must not come
// back as a stray "OFF" that the reader then refuses.
TEST_F(SystemBody, ASavedTutorialBodyReadsBackWithoutABox) {
  const std::vector<std::uint8_t> body = SaveBody(*system);
  // Cleared after the save, so just the boxes of the load count.
  world.boxes.Clear();
  ASSERT_NE(nullptr, Load(body));
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(world.boxes.Texts().empty()) << world.boxes.Texts().front();
}
