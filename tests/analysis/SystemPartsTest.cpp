// The frequency analysis and the auxiliary outputs as parts of the real system manager: a design pushed
// in and read back, the document body and the chip-programming settings, with the parts their makers
// build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "analysis/AuxiliaryOutputs.h"
#include "analysis/FrequencyAnalysis.h"
#include "analysis/PLLSweepAnalysis.h"
#include "analysis/SystemFrequencyHost.h"
#include "dataflow/YADataLink.h"
#include "dataflow/YARange.h"
#include "dataflow/YARealResult.h"
#include "design/PLLContext.h"
#include "design/PLLSpecifications.h"
#include "foundation/SimpleIniFile.h"
#include "models/PLLSimpleSynthChip.h"
#include "models/VCO.h"
#include "platform/core/Archive.h"
#include "platform/core/MessageSink.h"
#include "platform/core/RecordingSinks.h"
#include "tests/analysis/HeadlessSystem.h"
#include "tests/analysis/OldAuxiliaryBody.h"

namespace {

PLLManagerParts RealParts() {
  PLLManagerParts parts;
  parts.auxOutputs = MakeSystemAuxiliaryOutputs;
  parts.frequencyAnalysis = MakeSystemFrequencyAnalysis;
  return parts;
}

class SystemParts : public ::testing::Test {
 protected:
  // The order matters: the hooks are set before the design is applied so that its sheet changes
  // are recorded, and the leftovers are put into the auxiliary outputs before it so that applying
  // has something to replace.
  void SetUp() override {
    previousSink = platform::SetMessageSink(&boxes);
    Hook(world.system);
    design.SetTutorialDesign();
    design.loopFilterType = FindLoopFilterType("CPP_2C");
    design.SetResetLoopFilter(1);
    // An opened design: the analysis takes the stored grid and frequency.
    design.SetResetOtherParameters(0);
    design.freqDomainMinFrequency = 30;
    design.freqDomainMaxFrequency = 2e7;
    design.freqDomainPointsPerDecade = 20;
    design.analysisFrequency = design.minOutputFrequency;
    // The expectations on the auxiliary outputs hold for an external VCO, so the setup stops if
    // the tutorial design ever has an integrated one.
    ASSERT_FALSE(design.UsesIntegratedVCO());
    // Children are found by name and returned as a base type. The cast gives null for a wrong name
    // as well as a wrong type, which the assertions below catch.
    fa = dynamic_cast<FrequencyAnalysis*>(world.system.FindChild("FreqDomain"));
    aux = dynamic_cast<AuxiliaryOutputs*>(world.system.FindChild("AuxOutputs"));
    ASSERT_NE(nullptr, fa);
    ASSERT_NE(nullptr, aux);
    // Left from an earlier design; the tutorial's chip has no second output.
    aux->available = 1;
    aux->kind = 3;
    aux->paths.resize(1);
    world.system.ApplyContext(&design);
  }
  // Puts the former sink back while the recorder still exists.
  void TearDown() override { platform::SetMessageSink(previousSink); }
  // Visibility and titles go into one list, for example "100 hidden" or "100" followed by a title,
  // so their order can be seen as well.
  void Hook(PLLManager& system) {
    system.showWorksheet = [this](int sheet, bool shown) {
      sheets.push_back(std::to_string(sheet) + (shown ? " shown" : " hidden"));
    };
    system.titleWorksheet = [this](int sheet, const std::string& title) {
      sheets.push_back(std::to_string(sheet) + " " + title);
    };
  }
  std::vector<std::uint8_t> Save() {
    platform::Archive ar = platform::Archive::ForStoring("design.pll");
    world.system.Serialize(ar);
    return ar.Bytes();
  }

  platform::RecordingMessageSink boxes;
  platform::MessageSink* previousSink = nullptr;
  SystemWorld world{RealParts()};
  std::vector<std::string> sheets;
  PLLContext design;
  FrequencyAnalysis* fa = nullptr;
  AuxiliaryOutputs* aux = nullptr;
};

TEST_F(SystemParts, ADesignReachesBothParts) {
  EXPECT_EQ(30, fa->minFreq.Value());
  EXPECT_EQ(2e7, fa->maxFreq.Value());
  EXPECT_EQ(20, fa->pointsPerDecade.Value());
  EXPECT_EQ(design.minOutputFrequency, fa->GetAnalysisFrequency());

  // External VCO, no divider on the chip: path mode without a path.
  EXPECT_EQ(8, aux->kind);
  EXPECT_TRUE(aux->paths.empty());
  EXPECT_FALSE(aux->IsAvailable());
  std::vector<std::string> auxSheet;
  // A search limited to position 0 tests for the prefix. The space after 100 keeps out sheets
  // whose numbers merely begin with those digits.
  for (const std::string& call : sheets)
    if (call.rfind("100 ", 0) == 0) auxSheet.push_back(call);
  // One entry only: the sheet is hidden and gets no title.
  EXPECT_EQ((std::vector<std::string>{"100 hidden"}), auxSheet);
  // Switching the output on shows the sheet when the change is checked, not when the value is
  // selected, so CheckUpdate has to come first.
  aux->output.SelectIndex(1, 0);
  ASSERT_EQ(1, aux->CheckUpdate(AuxiliaryOutputs::kOutput));
  EXPECT_EQ("100 shown", sheets.back());
}

// Walks the source's list of users. User and value must match on the same link, so a link of that
// user with another value does not count.
bool Hears(const YADataSource& source, const YADataUser* user, std::uint32_t value) {
  for (YADataLink* l = source.FirstUserLink(); l; l = l->next)
    if (l->user == user && l->value == value) return true;
  return false;
}

TEST_F(SystemParts, TheAuxiliaryOutputsFollowTheOperatingPointAndTheAnalysisFollowsThem) {
  aux->ConnectDataSources();
  fa->ConnectDataSources();
  EXPECT_TRUE(Hears(*world.system.GetAnalysisSettingsSource(), aux, 1));
  EXPECT_TRUE(Hears(*aux, fa, 2));
  // An enabled output recalculates with the analysis and ends.
  world.system.ConnectDataSources();
  aux->available = 1;
  aux->output.SelectIndex(1, 0);
  // The links above are not enough by themselves: the two parts now depend on each other's
  // neighbours, and the recalculation has to come to an end without an error in the log.
  world.doc.GetRecalcManager()->Recalc(1);
  EXPECT_EQ(std::string::npos, world.Log().find("Error")) << world.Log();
  // Shows that the analysis really ran; a recalculation that skipped it would leave the log free
  // of errors as well.
  EXPECT_TRUE(fa->Pass().Count() > 0);
}

// A DDS output: a typed frequency is checked against half the output frequency of the present
// settings: never recalculated at first, then recalculated at 100 MHz and moved to 130 MHz with
// recalculation off.
TEST_F(SystemParts, TheDDSCheckTakesTheOutputFrequencyOfThePresentSettings) {
  aux->available = 1;
  aux->kind = 10;
  aux->output.SelectIndex(1, 0);
  aux->frequency.SetValue(25e6, 0);  // 100 MHz / 4
  // The output runs at 100 MHz here, so the limit is 50 MHz and 25 MHz passes, with a division of
  // 100 / 25 = 4.
  EXPECT_EQ(1, aux->ValidateInputs(AuxiliaryOutputs::kFrequency)) << world.Log();
  EXPECT_DOUBLE_EQ(25e6, aux->frequency.Value());
  EXPECT_DOUBLE_EQ(4, aux->dividerN.Value());

  // From here on a calculated output frequency of 100 MHz exists. A check that used it would
  // refuse the 52 MHz below, as the limit would still be 50 MHz.
  aux->Calculate(nullptr, 1);
  // Moves the output to 130 MHz without recalculating, so the present setting and the last
  // calculated one differ.
  fa->analysisAt.SetValue(design.maxOutputFrequency, 0);
  ASSERT_EQ(1, fa->CheckUpdate(FrequencyAnalysis::kAnalysisAt));
  aux->frequency.SetValue(52e6, 0);  // above half the old 100 MHz, below half of 130 MHz
  EXPECT_EQ(1, aux->ValidateInputs(AuxiliaryOutputs::kFrequency)) << world.Log();
  EXPECT_DOUBLE_EQ(52e6, aux->frequency.Value());
  EXPECT_DOUBLE_EQ(2.5, aux->dividerN.Value());
  // Half of 130 MHz is 65 MHz, so 70 MHz is refused. The input is then set to the limit of 65 MHz
  // and the division to 130 / 65 = 2, rather than being left at the refused value.
  aux->frequency.SetValue(70e6, 0);
  EXPECT_EQ(0, aux->ValidateInputs(AuxiliaryOutputs::kFrequency));
  EXPECT_DOUBLE_EQ(65e6, aux->frequency.Value());
  EXPECT_DOUBLE_EQ(2, aux->dividerN.Value());
  EXPECT_NE(std::string::npos, world.Log().find("Effective division by DDS must be >= 2")) << world.Log();
}

TEST_F(SystemParts, TheRecordGetsTheAnalysisSettingsBack) {
  // Changed in the part after the design was applied, so 5e7 and 40 can reach the record only from
  // the part. The lower limit and the analysis frequency are left alone and must come back as
  // applied.
  fa->maxFreq.SetValue(5e7, 0);
  fa->pointsPerDecade.SetValue(40, 0);
  PLLContext record;
  world.system.FillContext(&record);
  EXPECT_EQ(30, record.freqDomainMinFrequency);
  EXPECT_EQ(5e7, record.freqDomainMaxFrequency);
  EXPECT_EQ(40, record.freqDomainPointsPerDecade);
  EXPECT_EQ(design.minOutputFrequency, record.analysisFrequency);
}

TEST_F(SystemParts, TheBodyCarriesBothSections) {
  // Differs from the 2e7 of the applied design, so a loaded value of 5e7 must have come through
  // the body.
  fa->maxFreq.SetValue(5e7, 0);
  aux->available = 1;
  // Applying the tutorial design left the outputs without a path, so one is built by hand to have
  // a list with content in the section.
  aux->paths.resize(1);
  aux->paths[0].name = "RFoutB";
  aux->paths[0].stages = {1, 4};
  aux->output2Name = "RFoutB";
  aux->dividerN.SetValue(4, 0);
  aux->output.SelectIndex(1, 0);
  const std::vector<std::uint8_t> body = Save();
  std::string error;
  // The loading System needs the same two makers, since the parts read their own sections. Without
  // them nothing would take those bytes from the body.
  std::unique_ptr<PLLManager> loaded = ReadSystemBody(
      body, "design.pll", [this] { return std::make_unique<PLLManager>("System", &world.doc, RealParts()); },
      &error);
  ASSERT_NE(nullptr, loaded) << error;
  auto* fa2 = dynamic_cast<FrequencyAnalysis*>(loaded->FindChild("FreqDomain"));
  auto* aux2 = dynamic_cast<AuxiliaryOutputs*>(loaded->FindChild("AuxOutputs"));
  ASSERT_NE(nullptr, fa2);
  ASSERT_NE(nullptr, aux2);
  EXPECT_EQ(30, fa2->minFreq.Value());
  EXPECT_EQ(5e7, fa2->maxFreq.Value());
  EXPECT_EQ(20, fa2->pointsPerDecade.Value());
  EXPECT_EQ(design.minOutputFrequency, fa2->GetAnalysisFrequency());
  EXPECT_EQ(8, aux2->kind);
  EXPECT_TRUE(aux2->IsAvailable());
  ASSERT_EQ(1u, aux2->paths.size());
  EXPECT_EQ((std::vector<int>{1, 4}), aux2->paths[0].stages);
  EXPECT_EQ("RFoutB", aux2->GetOutputName(2));
  EXPECT_EQ(4, aux2->dividerN.Value());
  EXPECT_TRUE(aux2->IsOutputEnabled());
  EXPECT_EQ(fa->GetModulus(), fa2->GetModulus());

  // Without the two parts the body is shorter by exactly their sections.
  platform::Archive faBytes = platform::Archive::ForStoring();
  fa->SerializePart(faBytes);
  platform::Archive auxBytes = platform::Archive::ForStoring();
  aux->SerializePart(auxBytes);
  // Made without any makers, so its body has neither section, while the design applied to it is
  // the same.
  PLLManager bare("System", &world.doc);
  bare.ApplyContext(&design);
  platform::Archive bareBody = platform::Archive::ForStoring("design.pll");
  bare.Serialize(bareBody);
  // Sizes are compared and not bytes, because the two Systems do not hold the same settings: the
  // upper limit was changed to 5e7 in one of them alone.
  EXPECT_EQ(body.size(), bareBody.Bytes().size() + faBytes.Bytes().size() + auxBytes.Bytes().size());
}

TEST_F(SystemParts, AnOldAuxiliaryBodyTakesTheChipTypeFromTheDesignRecord) {
  // A value unlike the tutorial chip's code. Finding 7 after the load shows that the type was
  // looked up from the chip's name and not carried over.
  aux->chipType = 99;
  std::vector<std::uint8_t> body = Save();
  platform::Archive current = platform::Archive::ForStoring();
  aux->SerializePart(current);
  const std::vector<std::uint8_t> section = current.Bytes();
  // The section is located by its own bytes, so the test does not need to know what precedes it in
  // the body.
  const auto at = std::search(body.begin(), body.end(), section.begin(), section.end());
  ASSERT_NE(body.end(), at);
  const std::vector<std::uint8_t> old = OldAuxiliaryBody(*aux, 3);
  // Taken before the erase, which invalidates the iterator. The old section may have another
  // length, but it goes in at the same offset, so the items on both sides stay in order.
  const auto offset = at - body.begin();
  body.erase(at, at + static_cast<std::ptrdiff_t>(section.size()));
  body.insert(body.begin() + offset, old.begin(), old.end());
  std::string error;
  std::unique_ptr<PLLManager> loaded = ReadSystemBody(
      body, "design.pll", [this] { return std::make_unique<PLLManager>("System", &world.doc, RealParts()); },
      &error);
  ASSERT_NE(nullptr, loaded) << error;
  auto* aux2 = dynamic_cast<AuxiliaryOutputs*>(loaded->FindChild("AuxOutputs"));
  ASSERT_NE(nullptr, aux2);
  EXPECT_EQ("KSX5331", design.chipName);
  EXPECT_EQ(7, aux2->chipType);  // the part-number table's code of the tutorial chip
  EXPECT_EQ("AUX", aux2->GetOutputName(2));
  EXPECT_TRUE(aux2->paths.empty());
}

TEST_F(SystemParts, TheProgrammingSettingsHoldTheAnalysisSection) {
  SimpleIniFile ini;
  world.system.WriteProgramSettings(ini);
  std::string text;
  ini.AppendText(text);
  const std::size_t at = text.find("[FreqDomain]");
  ASSERT_NE(std::string::npos, at) << text;
  // The settings text writes numbers as %f does, with six decimals. At the tutorial's 100 MHz the
  // line reads Frequency=100000000.000000.
  char frequency[64];
  std::snprintf(frequency, sizeof frequency, "Frequency=%f", fa->GetAnalysisFrequency());
  // The search starts at the section's heading, so a Frequency key in an earlier section does not
  // satisfy it.
  EXPECT_NE(std::string::npos, text.find(frequency, at)) << text;
}

TEST_F(SystemParts, OnlyAnOutputTakenFromTheVCOUndoesTheMainOutputsDivider) {
  // The main output is the VCO through its own divide-by-4; the auxiliary divider is 5.
  VCO* vco = world.system.GetVCO();
  ASSERT_NE(nullptr, vco);
  vco->dividerPresent = 1;
  vco->divider.SetRatio(4);
  // Without noise of its own the divider changes the level only by its ratio, which makes the
  // expected shift exact.
  vco->divider.ClearNoise();
  vco->multiplier = 1;
  struct Case {
    int kind;
    double shiftDb;  // from the main output's noise
  };
  // Kind 4 divides the VCO: +20 log 4 back to the VCO, then -20 log 5. Kind 9 divides the main
  // output itself: -20 log 5 only.
  const Case cases[] = {{4, 20 * std::log10(4.0) - 20 * std::log10(5.0)}, {9, -20 * std::log10(5.0)}};
  SystemFrequencyHost host(world.system);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The state is set anew for each case, so nothing the first case left in the outputs
    // influences the second.
    aux->available = 1;
    aux->kind = c.kind;
    aux->flags = 0;
    aux->outputDivider.SetRatio(5);
    aux->outputDivider.ClearNoise();
    aux->dividerN.SetValue(5, 0);
    aux->frequency.SetValue(1e8, 0);
    YARealResult r("AuxOPPhaseNoise", nullptr, 13, 0, 0);
    r.SetXRange(new YALogarithmicRange(1e3, 1e6, 1, 1));
    // The values must match the range in number, one for each frequency point.
    r.values.dimension(r.GetXRange()->GetCount());
    for (int i = 0; i < r.values.n; ++i) r.values[i] = -60;
    // Works on the curve in place: r goes in as the main output's noise and comes out as the
    // auxiliary output's.
    host.CarryToAuxOutput(r, -300, 5e8);
    // Kind 4 gives +12.04 - 13.98 = -1.94 dB, so about -61.94. Kind 9 gives -13.98 dB, so about
    // -73.98. The input is flat and the shift does not depend on frequency, so every point has the
    // same result.
    for (int i = 0; i < r.values.n; ++i) EXPECT_NEAR(-60 + c.shiftDb, r.values[i], 1e-6) << i;
  }
}

// The design record at the head of a stored body also names the analysis's and the sweep's points per decade,
// but the parts' own sections, read after it, are what the parts hold, and the body saved next fills its
// record from the parts. A record holding counts neither part accepts, with the sweep on or off, or in a body
// from before the sweep was stored, so leaves both parts as stored, and what is saved from them reopens.
TEST(StoredPointsPerDecade, ACountInTheDesignRecordNeverReachesThePartsOrTheNextSave) {
  // Restores the sink in its destructor, so this also happens when an assertion leaves the test
  // early. The recorder is declared before the pointer and is therefore built before it is
  // installed.
  struct QuietBoxes {
    QuietBoxes() : previous(platform::SetMessageSink(&boxes)) {}
    ~QuietBoxes() { platform::SetMessageSink(previous); }
    platform::RecordingMessageSink boxes;
    platform::MessageSink* previous;
  } quiet;
  PLLManagerParts parts;
  parts.frequencyAnalysis = MakeSystemFrequencyAnalysis;
  parts.sweep = [](PLLManager& m) -> YAResultsSource* { return new PLLSweepAnalysis("Sweep", &m, &m); };
  // Uses EXPECT because ASSERT returns without a value and cannot stand in a lambda that returns
  // one. The pointers may thus be null, and a caller has to check them before relying on them.
  auto partsOf = [](PLLManager& s) {
    auto* fa = dynamic_cast<FrequencyAnalysis*>(s.FindChild("FreqDomain"));
    auto* sweep = dynamic_cast<PLLSweepAnalysis*>(s.FindChild("Sweep"));
    EXPECT_NE(nullptr, fa);
    EXPECT_NE(nullptr, sweep);
    return std::make_pair(fa, sweep);
  };
  // Generic, so that the manager, a design record and a chip can all be turned into bytes the same
  // way.
  auto bytesOf = [](auto& item) {
    platform::Archive ar = platform::Archive::ForStoring("design.pll");
    item.Serialize(ar);
    return ar.Bytes();
  };
  // After the body's version word and flag word.
  constexpr std::ptrdiff_t kRecordAt = 6;
  // Reads one record starting at the given offset. The archive is given the rest of the body too,
  // but the record stops after its own fields.
  auto storedRecord = [](const std::vector<std::uint8_t>& body, std::ptrdiff_t at) {
    platform::Archive in =
        platform::Archive::FromBytes(std::vector<std::uint8_t>(body.begin() + at, body.end()));
    PLLContext record;
    record.Serialize(in);
    return record;
  };

  struct Case {
    // A pointer to a member, so one loop can damage either count. In held.*c.count the member
    // c.count is taken first and then applied to held.
    int PLLContext::*count;
    int value;
  };
  // Zero, too large and negative, for each of the two counts. With the sweep on and off, and with
  // and without its section, that makes 24 runs.
  const Case cases[] = {
      {&PLLContext::freqDomainPointsPerDecade, 0},  {&PLLContext::freqDomainPointsPerDecade, 1000},
      {&PLLContext::freqDomainPointsPerDecade, -5}, {&PLLContext::sweepPointsPerDecade, 0},
      {&PLLContext::sweepPointsPerDecade, 1000},    {&PLLContext::sweepPointsPerDecade, -5},
  };
  for (const Case& c : cases) {
    for (int enabled : {0, 1}) {
      for (bool withSweepSection : {true, false}) {
        SCOPED_TRACE(std::to_string(c.value) +
                     (c.count == &PLLContext::sweepPointsPerDecade ? " sweep" : " analysis") +
                     (enabled ? " on" : " off") + (withSweepSection ? "" : " version 5"));
        // A new world for each run, so a damaged body cannot affect the next one.
        SystemWorld world{parts};
        PLLContext design;
        design.SetTutorialDesign();
        design.loopFilterType = FindLoopFilterType("CPP_2C");
        design.SetResetLoopFilter(1);
        design.SetResetOtherParameters(0);
        design.freqDomainMinFrequency = 30;
        design.freqDomainMaxFrequency = 2e7;
        // 40 and 8 differ from all the damaged counts and from the sweep's default of 20, so each
        // result below shows where it came from.
        design.freqDomainPointsPerDecade = 40;
        design.analysisFrequency = design.minOutputFrequency;
        design.sweepPointsPerDecade = 8;
        design.SetSweepEnabled(enabled);
        world.system.ApplyContext(&design);
        ASSERT_EQ(40, partsOf(world.system).first->pointsPerDecade.Value());
        ASSERT_EQ(8, partsOf(world.system).second->pointsPerDecade.Value());

        std::vector<std::uint8_t> body = bytesOf(world.system);
        PLLContext held;
        world.system.FillContext(&held);
        const std::vector<std::uint8_t> record = bytesOf(held);
        // Confirms that the record really lies at kRecordAt before anything is written there.
        ASSERT_TRUE(std::equal(record.begin(), record.end(), body.begin() + kRecordAt));
        held.*c.count = c.value;
        const std::vector<std::uint8_t> damaged = bytesOf(held);
        // The count takes the same room whatever its value, so the record can be replaced in place
        // without moving what follows.
        ASSERT_EQ(record.size(), damaged.size());
        std::copy(damaged.begin(), damaged.end(), body.begin() + kRecordAt);
        std::ptrdiff_t recordAt = kRecordAt;
        if (!withSweepSection) {
          // Version 5: no flag word, no simple-chip item, no sweep section.
          platform::Archive sweepBytes = platform::Archive::ForStoring();
          partsOf(world.system).second->SerializePart(sweepBytes);
          const std::vector<std::uint8_t>& tail = sweepBytes.Bytes();
          // Compared from the end backwards: the sweep's section must be the last thing in the
          // body, or cutting the tail would remove something else.
          ASSERT_TRUE(std::equal(tail.rbegin(), tail.rend(), body.rbegin()));
          body.resize(body.size() - tail.size());
          const std::vector<std::uint8_t> simple = bytesOf(*world.system.GetSimpleChip());
          // The search starts behind the record, whose bytes are not part of the chip's item.
          const auto at = std::search(body.begin() + kRecordAt + static_cast<std::ptrdiff_t>(damaged.size()),
                                      body.end(), simple.begin(), simple.end());
          ASSERT_NE(body.end(), at);
          // A second match would make it unclear which one is the chip's item, so the bytes must
          // occur just once.
          ASSERT_EQ(body.end(), std::search(at + 1, body.end(), simple.begin(), simple.end()));
          body.erase(at, at + static_cast<std::ptrdiff_t>(simple.size()));
          // Removes the flag word, bytes 2 to 5. This comes after the other cuts because it moves
          // everything behind it, and kRecordAt no longer fits afterwards: the record now starts
          // at 2.
          body.erase(body.begin() + 2, body.begin() + kRecordAt);
          body[0] = 5;
          body[1] = 0;
          recordAt = 2;
        }
        // Reads the damaged count back out of the finished body, so the test cannot pass merely
        // because the damage went to the wrong place.
        ASSERT_EQ(c.value, storedRecord(body, recordAt).*c.count);

        auto make = [&] { return std::make_unique<PLLManager>("System", &world.doc, parts); };
        std::string error;
        std::unique_ptr<PLLManager> opened = ReadSystemBody(body, "design.pll", make, &error);
        ASSERT_NE(nullptr, opened) << error;
        const auto [fa, sweep] = partsOf(*opened);
        // partsOf only reports a missing part, so the pointers are checked here before they are
        // used.
        ASSERT_TRUE(fa && sweep);
        EXPECT_EQ(40, fa->pointsPerDecade.Value());
        // A body without the sweep's section leaves the sweep off, as it was made.
        EXPECT_EQ(withSweepSection ? 8 : 20, sweep->pointsPerDecade.Value());
        // The sweep is on only if the body had its section and that section was stored with the
        // sweep on.
        EXPECT_EQ(withSweepSection && enabled, sweep->IsEnabled());

        const std::vector<std::uint8_t> saved = bytesOf(*opened);
        // A save uses the newest layout even when the System was read from a version 5 body, so
        // the record is back at offset 6, behind the flag word.
        const PLLContext written = storedRecord(saved, kRecordAt);
        EXPECT_EQ(40, written.freqDomainPointsPerDecade);
        EXPECT_EQ(withSweepSection ? 8 : 20, written.sweepPointsPerDecade);
        // Closes the circle: the record was filled from the parts, so the damaged count is gone
        // and the new body opens.
        EXPECT_NE(nullptr, ReadSystemBody(saved, "design.pll", make, &error)) << error;
      }
    }
  }
}

}  // namespace
