// Tests of the simple chip model of data-converter clock designs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "FakeChipHost.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/EdListRow.h"
#include "dataflow/EdListRows.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/PLLContext_KDV764x.h"
#include "models/FastlockContext.h"
#include "models/IntegrationContext.h"
#include "models/PLLSimpleSynthChip.h"
#include "platform/core/Archive.h"
#include "platform/core/RecordingSinks.h"

namespace {

// Shared fixture: a design with a noise floor, a flicker figure and two permitted charge-pump
// currents, 2.5 and 5 mA, ready to be applied to the chip. The host is declared before the chip,
// which is constructed with its address.
class SimpleChip : public ::testing::Test {
 protected:
  void SetUp() override {
    design.chipKind = 0;
    design.chipName = "KDV7640";
    PLLChipData* r = design.GetOrCreateChipData();
    r->PDNoiseFloor.SetValue(-215);
    r->PD_PN10kHz.SetValue(-118);
    r->Icp.SetTable(Values({2.5e-3, 5e-3}));
  }
  // Applies the design and insists that it raised no messages, so each test starts from a cleanly
  // applied chip.
  void Apply() {
    std::string messages;
    chip.ApplyContext(design, messages);
    EXPECT_EQ("", messages);
  }
  std::vector<std::uint8_t> Stored(PLLSimpleSynthChip& c) {
    platform::Archive ar = platform::Archive::ForStoring("simple chip");
    c.Serialize(ar);
    return ar.Bytes();
  }

  CYAWorkbookDoc doc;
  FakeChipHost host{&doc};
  PLLSimpleSynthChip chip{"Synth Chip", &host, &doc};
  PLLContext design;
};

// A chip-type code and the labels expected for it, in index order: R, N, M, D, L. For 500, 503 and
// 507 the first slot reads "Divider M" and the third "Fixed Divider", so a label does not always
// match the parameter behind it.
struct LabelRow {
  int code;
  const char* labels[5];
};

class DividerLabels : public SimpleChip, public ::testing::WithParamInterface<LabelRow> {};

TEST_P(DividerLabels, FollowTheChipFamily) {
  EdListRows list;
  // The rows must exist first, since the test also checks the text shown in the row of the first
  // divider.
  chip.AddParameterRows(&list, 0);
  chip.chipType.code = GetParam().code;
  // Writing the code directly does not rename anything by itself here, so the labels are refreshed
  // explicitly.
  chip.NameDividers();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(GetParam().labels[i], chip.GetDividerLabel(i)) << i;
  // The rows show the labels; the parameters keep their names.
  ASSERT_NE(nullptr, chip.dividerR.GetRow());
  EXPECT_EQ(GetParam().labels[0], chip.dividerR.GetRow()->GetText());
  EXPECT_EQ("Divider R", chip.dividerR.GetName());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, DividerLabels, ::testing::Values(
    LabelRow{503, {"Divider M", "Divider N", "Fixed Divider", "Divider D", "Divider L"}},
    LabelRow{500, {"Divider M", "Divider N", "Fixed Divider", "Divider D", "Divider L"}},
    LabelRow{507, {"Divider M", "Divider N", "Fixed Divider", "Divider D", "Divider L"}},
    LabelRow{501, {"Divider R", "Divider N", "Divider M", "Divider D", "Divider L"}},
    LabelRow{512, {"Divider R", "Divider N", "Divider M", "Divider D", "Divider L"}},
    LabelRow{0,   {"Divider R", "Divider N", "Divider M", "Divider D", "Divider L"}},
    LabelRow{513, {"Divider R", "Divider N", "Divider M", "Divider D", "Divider L"}}));
// clang-format on

struct CurrentRow {
  bool reset;
  double wizardIcp;
  double expected;
};

class CurrentOnApply : public SimpleChip, public ::testing::WithParamInterface<CurrentRow> {};

TEST_P(CurrentOnApply, NewDesignsTakeTheWizardCurrentExistingOnesKeepTheUsers) {
  // 4 mA is deliberately not one of the permitted currents: in the reapplied case it must survive
  // as it is, without being moved to the nearest entry.
  chip.icp.SetValue(4e-3, 0);  // the user's
  design.SetResetOtherParameters(GetParam().reset ? 1 : 0);
  // On a reset the proposal is moved to the closest table entry: 3 mA is 0.5 from 2.5 and 2 from
  // 5, so it becomes 2.5 mA; 4 mA is 1.5 and 1 away, so it becomes 5 mA.
  host.wizardIcp = GetParam().wizardIcp;
  Apply();
  EXPECT_DOUBLE_EQ(GetParam().expected, chip.icp.Value());
  EXPECT_DOUBLE_EQ(GetParam().expected, chip.GetChargePumpCurrent());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, CurrentOnApply, ::testing::Values(
    CurrentRow{true,  3e-3, 2.5e-3},   // nearest allowed
    CurrentRow{true,  4e-3, 5e-3},
    CurrentRow{true,  0,    5e-3},     // none given: the largest
    CurrentRow{false, 3e-3, 4e-3}));   // reapplied: kept
// clang-format on

TEST_F(SimpleChip, ApplyTakesNameNoiseFiguresAndTheConverterDividers) {
  auto* clock = new PLLContext_KDV764x();
  // All five values differ, so a divider copied into the wrong parameter would be noticed.
  clock->dividerR = 2;
  clock->dividerN = 40;
  clock->dividerM = 3;
  clock->dividerD = 5;
  clock->dividerL = 7;
  design.SetCustomContext(clock);
  Apply();
  EXPECT_EQ("KDV7640", chip.GetModelName());
  EXPECT_EQ(-215, chip.GetPNFloor());
  EXPECT_EQ(-118, chip.GetFlickerNoise(DividerSettings()));
  EXPECT_EQ(2, chip.dividerR.Value());
  EXPECT_EQ(40, chip.dividerN.Value());
  EXPECT_EQ(3, chip.dividerM.Value());
  EXPECT_EQ(5, chip.dividerD.Value());
  EXPECT_EQ(7, chip.dividerL.Value());
  ASSERT_NE(nullptr, chip.context);
  EXPECT_NE(clock, chip.context.get());  // a copy of its own

  PLLContext out;
  // Preset to something other than the expected 0, so the test shows that FillContext really
  // writes the kind.
  out.chipKind = 1;
  chip.FillContext(out);
  EXPECT_EQ("KDV7640", out.chipName);
  EXPECT_EQ("KDV7640", out.chipNameAtFill);
  EXPECT_EQ(0, out.chipKind);
  ASSERT_NE(nullptr, out.GetCustomContext());
  // The filled design gets its own copy as well, so neither side holds the other's object.
  EXPECT_NE(chip.context.get(), out.GetCustomContext());
  // The cast is unchecked; it relies on the chip having been given a context of this very type
  // above.
  EXPECT_EQ(40, static_cast<PLLContext_KDV764x*>(out.GetCustomContext())->dividerN);
}

TEST_F(SimpleChip, NoiseSwitchAndIndividualNoiseControl) {
  Apply();
  // This notification turns the noise off. The floor then reads -300 and the flicker figure 0,
  // while the stored values stay and return once noise is enabled again.
  chip.Notify(2, 2, 0);
  EXPECT_FALSE(chip.IsNoiseEnabled());
  EXPECT_EQ(-300, chip.GetPNFloor());
  EXPECT_EQ(0, chip.GetFlickerNoise(DividerSettings()));
  // The broadcast value is inverted with respect to noise: 1 leaves it off and 0 switches it on.
  chip.Broadcast(ELBroadcast::SwitchIcons, 1);
  EXPECT_FALSE(chip.IsNoiseEnabled());
  chip.Broadcast(ELBroadcast::SwitchIcons, 0);
  EXPECT_TRUE(chip.IsNoiseEnabled());
  EXPECT_EQ(-215, chip.GetPNFloor());
  // Marking the one figure unused silences it alone, although noise as a whole is enabled.
  chip.flicker.SetUnused(1, 0, 0);
  EXPECT_EQ(0, chip.GetFlickerNoise(DividerSettings()));
}

TEST_F(SimpleChip, PlainPositiveChargePumpWithoutFastlock) {
  Apply();
  // Returning 0 means the negative polarity was refused; the chip stays at +1.
  EXPECT_EQ(0, chip.SetPolarity(-1));
  EXPECT_EQ(1, chip.GetPolarity());
  // Gain per radian: 5 mA over 2 pi, about 0.796 mA/rad. Without a fastlock mode the normal gain
  // is the same number.
  EXPECT_DOUBLE_EQ(5e-3 / (2 * M_PI), chip.GetPhaseDetectorGain());
  EXPECT_DOUBLE_EQ(chip.GetPhaseDetectorGain(), chip.GetNormalPhaseDetectorGain());
  FastlockContext fl;
  fl.enabled = 1;
  chip.SetupFastlock(fl, 0);
  EXPECT_EQ(0, fl.enabled);
  IntegrationContext ic;
  // These fields start at values the chip must clear, so a setup that leaves one untouched fails
  // the checks below.
  ic.cycleCount = 4;
  ic.negativePolarity = 1;
  ic.resistivePathOn = 1;
  ic.lockDetectType = 3;
  ic.options = IntegrationContext::kCycleSlipReduction;
  chip.SetupIntegrationContext(ic);
  EXPECT_EQ(0, ic.pdType);
  EXPECT_EQ(1, ic.outputIsCurrent);
  // The integration takes the full pump current here, not the per-radian gain checked earlier, so
  // the factor 2 pi must not be applied.
  EXPECT_DOUBLE_EQ(5e-3, ic.pdGain);
  EXPECT_EQ(1e6, ic.upperRail);
  EXPECT_EQ(-1e6, ic.lowerRail);
  EXPECT_EQ(0, ic.midSupplyVoltage);
  EXPECT_EQ(0, ic.leakageCurrent);
  EXPECT_EQ(0, ic.negativePolarity);
  EXPECT_EQ(0, ic.resistivePathOn);
  EXPECT_EQ(0, ic.cycleLimit);
  EXPECT_EQ(0, ic.cycleCount);
  // Tests the cycle-slip bit alone; nothing is required of the other option bits.
  EXPECT_EQ(0u, ic.options & IntegrationContext::kCycleSlipReduction);
  EXPECT_EQ(0, ic.lockDetectType);
}

TEST_F(SimpleChip, OnlyTheChargePumpCurrentIsEditable) {
  EXPECT_EQ(1, chip.CheckUpdate(8));
  // A return of 0 refuses the edit; of the ids tried, 8 alone, the charge-pump current, is
  // accepted.
  for (int id : {1, 3, 4, 7, 9, 10}) EXPECT_EQ(0, chip.CheckUpdate(id)) << id;
}

TEST_F(SimpleChip, RowsFollowTheActiveFlag) {
  EdListRows list;
  chip.AddParameterRows(&list, 0);
  EdListRow* row = chip.chipChoice.GetRow();
  ASSERT_NE(nullptr, row);
  // The row exists from the start but stays unlisted until the chip is made active.
  EXPECT_EQ(0, row->IsListed());
  chip.SetActive(true);
  EXPECT_EQ(1, row->IsListed());
}

TEST_F(SimpleChip, RecordRoundTripsAndRefusesDamage) {
  auto* clock = new PLLContext_KDV764x();
  clock->dividerN = 40;
  design.SetCustomContext(clock);
  Apply();
  chip.note1 = "first";
  chip.note2 = "second";
  chip.flags |= PLLSimpleSynthChip::kIntegratedVCO;
  chip.chipType.code = 505;
  // Both locks are taken off before saving, so finding them set on the loaded chip proves that
  // they are restored whatever their state was.
  chip.pnFloor.SetLibraryLocked(0);
  chip.flicker.SetLibraryLocked(0);
  const std::vector<std::uint8_t> bytes = Stored(chip);
  // The record opens with version 1 as a 16-bit number, low byte first.
  EXPECT_EQ(1, bytes[0]);
  EXPECT_EQ(0, bytes[1]);

  PLLSimpleSynthChip other("Synth Chip", &host, &doc);
  platform::Archive in = platform::Archive::FromBytes(bytes, "simple chip");
  other.Serialize(in);
  EXPECT_TRUE(in.AtEnd());
  // The two notes are stored apart and joined with a line break when asked for.
  EXPECT_EQ("first\nsecond", other.GetNotes());
  EXPECT_EQ(1, other.UsesIntegratedVCO());
  EXPECT_EQ(505, other.GetChipType().GetCode());
  EXPECT_EQ("KDV7640", other.GetModelName());
  EXPECT_EQ(40, other.dividerN.Value());
  ASSERT_NE(nullptr, other.context);
  EXPECT_EQ(40, static_cast<PLLContext_KDV764x*>(other.context.get())->dividerN);
  EXPECT_TRUE(other.pnFloor.GetStateFlags() & ELDoubleFlags::LibraryLocked);
  EXPECT_TRUE(other.flicker.GetStateFlags() & ELDoubleFlags::LibraryLocked);
  // Both chips are stored afresh rather than compared with the earlier bytes, which were taken
  // while the locks were being cleared for the test.
  EXPECT_EQ(Stored(chip), Stored(other));  // both locked again now

  // The end of the record is missing, so reading fails only after most entries have been read. The
  // note and the empty context must nevertheless be as before.
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 5);
  PLLSimpleSynthChip third("Synth Chip", &host, &doc);
  third.note1 = "kept";
  platform::Archive damaged = platform::Archive::FromBytes(cut, "simple chip");
  EXPECT_THROW(third.Serialize(damaged), platform::ArchiveError);
  EXPECT_EQ("kept", third.note1);
  EXPECT_EQ(nullptr, third.context);
}

// The record is tried on a scratch chip first: that read keeps quiet, and the user hears of a stored
// choice that is no option once, from the read that counts.
TEST_F(SimpleChip, AStrayStoredChoiceIsReportedOnce) {
  const std::vector<std::string> options = {"Alpha", "Beta"};
  chip.unnamedChoice.Init("Kept", nullptr, 2, &options, ELModelFlags::TextList, 0);
  chip.unnamedChoice.SetSelectionText("Alpha", 0);
  std::vector<std::uint8_t> bytes = Stored(chip);
  // The text comes before the choice's name and list: the first "Alpha" is the text.
  const std::string good = "Alpha";
  auto at = std::search(bytes.begin(), bytes.end(), good.begin(), good.end());
  ASSERT_NE(bytes.end(), at);
  // Same length, so the record still parses, and the entry in the option list stays whole: "Alphx"
  // is no option but "Alpha" still is.
  at[4] = 'x';
  platform::RecordingMessageSink sink;
  // Installed before loading, so it records the messages of both the trial read and the real one.
  platform::ScopedMessageSink scope(sink);
  PLLSimpleSynthChip other("Synth Chip", &host, &doc);
  platform::Archive in = platform::Archive::FromBytes(bytes, "simple chip");
  other.Serialize(in);
  ASSERT_EQ(1u, sink.Texts().size());
  EXPECT_NE(std::string::npos, sink.Texts()[0].find("\"Alphx\"")) << sink.Texts()[0];
  EXPECT_EQ("Alpha", other.unnamedChoice.GetText());
}

}  // namespace
