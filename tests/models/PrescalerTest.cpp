// Tests of the prescaler: ratio and noise in and out of use, derived corner, scaling, checks, record,
// archive.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/EdListRows.h"
#include "dataflow/YARange.h"
#include "dataflow/YARealResult.h"
#include "dataflow/YARecalcManager.h"
#include "dataflow/YATextMessageLog.h"
#include "design/PLLContext.h"
#include "design/PrescalerData.h"
#include "foundation/SimpleIniFile.h"
#include "models/ModelHost.h"
#include "models/Prescaler.h"
#include "platform/core/Archive.h"

namespace {

// Supplies the two things the prescaler asks its analysis for. The frequency is a plain member, so
// a test can read it to work out the output frequency: 400 MHz divided by N.
class Host : public ModelHost {
 public:
  double GetAnalysisFrequency() override { return analysis; }
  // Two points a decade from 100 Hz to 100 kHz make seven points.
  void GetFrequencyRange(YALogarithmicRange& out) override { out.Set(100, 1e5, 2, 1); }
  double analysis = 400e6;
};

class PrescalerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Messages from the checks are collected in the log, where the tests can search their text.
    doc.GetRecalcManager()->SetErrorSink(&log);
    // With automatic recalculation off, results are computed only when a test asks for them.
    doc.GetRecalcManager()->autoRecalc = 0;
  }
  // In use, divide by n, a 2 Corner curve with no flicker, measured at fmeas.
  void TwoCorner(double n, double floor, double fcor, double fmeas) {
    ps.inUse = 1;
    ps.divideN.SetValue(n, 0);
    ps.noiseModel.SelectIndex(Prescaler::kTwoCorner, 0);
    ps.pnFloor.SetValue(floor, 0);
    ps.corner.SetValue(fcor, 0);
    ps.flickerCorner.SetValue(0, 0);
    ps.measFreq.SetValue(fmeas, 0);
  }
  CYAWorkbookDoc doc;
  YATextMessageLog log;
  Host host;
  // The prescaler is given pointers to the host and the document, so it is declared after them and
  // destroyed before them.
  Prescaler ps{"Prescaler", &host, &doc};
};

TEST_F(PrescalerTest, NotInUseDividesByOneAndIsSilent) {
  // The curve is set up fully and only the switch is turned off, so the silence below can come
  // from nothing else.
  TwoCorner(4, -150, 1000, 100e6);
  ps.inUse = 0;
  EXPECT_EQ(ps.GetDivideRatio(), 1);
  // -300 is the level reported for silence, while the matching power ratio further down is exactly
  // 0.
  EXPECT_EQ(ps.LevelAt(1000), -300);
  YALogarithmicRange range(100, 1e4, 1, 1);
  Vector<double> power, level;
  ps.EvaluatePower(range, power);
  ps.EvaluateRange(range, level);
  ASSERT_EQ(power.n, 3);
  ASSERT_EQ(level.n, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(power[i], 0);
    EXPECT_EQ(level[i], -300);
  }
  YAResult* r = ps.CreateResult(0, nullptr);
  EXPECT_EQ(ps.CalculateResult(r, 0), 0);
  // The same bit is expected to be clear on the result of a prescaler in use, in
  // ResultTitleAndRange.
  EXPECT_TRUE(r->flags & 0x2000000u);
  SimpleIniFile ini;
  ps.WriteProgramSettings(ini);
  std::string text;
  ini.AppendText(text);
  // Out of use, the prescaler writes not even an empty section.
  EXPECT_EQ(text, "");
  // Nothing is checked while the prescaler is not in the loop.
  ps.divideN.SetValue(1, 0);
  // N = 1 is refused when the prescaler is in use, where 2 is the least allowed.
  EXPECT_EQ(ps.ValidateInputs(Prescaler::kDivideId), 1);
  EXPECT_EQ(log.Text(), "");

  ps.inUse = 1;
  ps.divideN.SetValue(4, 0);
  EXPECT_EQ(ps.GetDivideRatio(), 4);
  ps.WriteProgramSettings(ini);
  ini.AppendText(text);
  // The text was still empty before this call, so the comparison covers everything that was
  // appended.
  EXPECT_EQ(text, "\n[FixedPrescaler]\nDivN=4\n");
}

struct CornerCase {
  const char* what;
  // f1 is the flicker corner and k its exponent. An f1 of 0 removes the flicker term, so k has no
  // effect in the first two cases.
  double level, at, floor, f1, k;
  double corner;  // fpt sqrt(10^((Lpt - Lfl)/10) / (1 + (f1/fpt)^k) - 1), worked by hand
};
// GoogleTest prints a failing case through this operator, which gives its label instead of raw
// bytes.
std::ostream& operator<<(std::ostream& os, const CornerCase& c) { return os << c.what; }

// TEST_P needs a fixture that is both a test and a parameter source, so the shared fixture is
// joined with the parameter interface.
class Corner : public PrescalerTest, public ::testing::WithParamInterface<CornerCase> {};

// clang-format off
const CornerCase kCorners[] = {
  {"20 dB over the floor at 1 kHz", -140, 1000, -160, 0,   1,   9949.874371},  // 1000 sqrt(99)
  {"10 dB at 10 kHz",               -150, 1e4,  -160, 0,   1,   30000.0},      // 1e4 sqrt(9)
  {"with a flicker corner",         -140, 1000, -160, 500, 1,   8103.497187},  // 1000 sqrt(100/1.5 - 1)
  {"flicker exponent 2",            -140, 1000, -160, 500, 2,   8888.194417},  // 1000 sqrt(100/1.25 - 1)
};
// clang-format on

TEST_P(Corner, PointAndFloorGiveTheCorner) {
  // In the third case the point is 20 dB over the floor, a power ratio of 100. The flicker factor
  // there is 1 + 500 / 1000 = 1.5, which leaves 66.67. Taking off 1 for the floor and then the
  // root gives 8.1035, and times 1 kHz that is 8103.5 Hz.
  const CornerCase& c = GetParam();
  ps.inUse = 1;
  ps.noiseModel.SelectIndex(Prescaler::kPointFloor, 0);
  ps.pnLevel.SetValue(c.level, 0);
  ps.offset.SetValue(c.at, 0);
  ps.pnFloor.SetValue(c.floor, 0);
  ps.flickerCorner.SetValue(c.f1, 0);
  ps.exponent.SetValue(c.k, 0);
  // Accepting the edit also writes the derived corner into its own field, which is read next.
  EXPECT_EQ(ps.CheckUpdate(Prescaler::kLevelId), 1);
  EXPECT_NEAR(ps.corner.Value(), c.corner, 1e-5);
  // Measured at the output frequency the curve passes through its point.
  ps.measFreq.SetValue(host.analysis / ps.divideN.Value(), 0);
  EXPECT_NEAR(ps.LevelAt(c.at), c.level, 1e-9);
}
INSTANTIATE_TEST_SUITE_P(Prescaler, Corner, ::testing::ValuesIn(kCorners));

TEST_F(PrescalerTest, PointTooCloseToTheFloorIsRefusedAndTheCornerKept) {
  ps.inUse = 1;
  ps.noiseModel.SelectIndex(Prescaler::kPointFloor, 0);
  // A corner that the inputs could not produce shows whether the refused edit has overwritten it.
  ps.corner.SetValue(2500, 0);
  // The point lies 5 dB under the floor. The power ratio is 0.316, and taking off 1 leaves a
  // negative number under the root.
  ps.pnLevel.SetValue(-165, 0);
  ps.pnFloor.SetValue(-160, 0);
  EXPECT_EQ(ps.CheckUpdate(Prescaler::kLevelId), 0);
  EXPECT_EQ(ps.corner.Value(), 2500);
}

TEST_F(PrescalerTest, OutputFrequencyScalesFloorBy3AndCornerRegionBy6dB) {
  // fout = 400 MHz / 4 = fmeas: the measured curve itself, Lfl + 10 log10(1 + fcor^2 / f^2).
  TwoCorner(4, -150, 1000, 100e6);
  EXPECT_NEAR(ps.LevelAt(1000), -150 + 10 * std::log10(2.0), 1e-9);
  EXPECT_NEAR(ps.LevelAt(100), -150 + 10 * std::log10(101.0), 1e-9);
  // Both levels are taken at N = 4, before the ratio changes. At 10 MHz the floor dominates, at 1
  // Hz the corner region.
  const double farAbove = ps.LevelAt(1e7), farBelow = ps.LevelAt(1);
  // Half the output frequency.
  ps.divideN.SetValue(8, 0);
  // The tolerance is wider than elsewhere because neither region is pure. At 1 Hz the floor still
  // holds about a millionth of the power, which moves the difference by a few millionths of a dB.
  EXPECT_NEAR(farAbove - ps.LevelAt(1e7), 10 * std::log10(2.0), 1e-4);
  EXPECT_NEAR(farBelow - ps.LevelAt(1), 20 * std::log10(2.0), 1e-4);
  // A range gives the same figures, as power ratios and as levels.
  YALogarithmicRange range(1, 1e7, 1, 1);
  Vector<double> power, level;
  ps.EvaluatePower(range, power);
  ps.EvaluateRange(range, level);
  // One point a decade from 1 Hz to 10 MHz makes eight, so index 3 is 1 kHz.
  ASSERT_EQ(level.n, 8);
  EXPECT_NEAR(level[0], ps.LevelAt(1), 1e-9);
  EXPECT_NEAR(level[7], ps.LevelAt(1e7), 1e-9);
  EXPECT_NEAR(10 * std::log10(power[3]), ps.LevelAt(1000), 1e-9);
}

TEST_F(PrescalerTest, TwoCornerEditsShowThePointAndAreAccepted) {
  TwoCorner(4, -150, 1000, 100e6);
  // The offset equals the corner, so the corner term equals the floor and the point shown lies 3
  // dB above it.
  ps.offset.SetValue(1000, 0);
  ps.pnFloor.SetValue(-152, 0);
  EXPECT_EQ(ps.CheckUpdate(Prescaler::kFloorId), 1);
  EXPECT_NEAR(ps.pnLevel.Value(), -152 + 10 * std::log10(2.0), 1e-9);
  ps.measFreq.SetValue(200e6, 0);  // r = 1/2: floor -3 dB, corner excess -6 dB
  EXPECT_EQ(ps.CheckUpdate(Prescaler::kMeasFreqId), 1);
  // At r = 1/2 the floor power is multiplied by 1/2 and the corner excess by 1/4. At the corner
  // offset that makes 0.5 + 0.25 = 0.75 of the measured floor, written here as 0.5 * (1 + 0.5).
  EXPECT_NEAR(ps.pnLevel.Value(), 10 * std::log10(std::pow(10, -15.2) * 0.5 * (1 + 0.5)), 1e-9);
  // A silenced prescaler still shows its curve's point.
  ps.Notify(Prescaler::kIconId, 2, 0);
  ps.pnFloor.SetValue(-150, 0);
  EXPECT_EQ(ps.CheckUpdate(Prescaler::kFloorId), 1);
  EXPECT_NEAR(ps.pnLevel.Value(), 10 * std::log10(std::pow(10, -15.0) * 0.75), 1e-9);
  EXPECT_EQ(ps.CheckUpdate(Prescaler::kExponentId), 0);
}

TEST_F(PrescalerTest, ChecksReportEveryProblemTogether) {
  ps.inUse = 1;
  ps.divideN.SetValue(1, 0);
  ps.corner.SetValue(-1, 0);
  ps.flickerCorner.SetValue(-1, 0);
  ps.exponent.SetValue(0, 0);
  ps.pnFloor.SetValue(1, 0);
  ps.pnLevel.SetValue(2, 0);
  ps.offset.SetValue(0, 0);
  ps.measFreq.SetValue(-5, 0);
  // -1 asks for all the checks at once instead of those of a single input.
  ps.ValidateInputs(-1);
  const std::string texts[] = {"Prescaler N must be >= 2",
                               "Corner Freq must be >= 0",
                               "Flicker denominator coeff must be >= 0  (default = 1)",
                               "Phase Noise Floor must be < 0dBc/Hz",
                               "Phase Noise Level must be < 0dBc/Hz",
                               "Phase Noise Offset must be > 0",
                               "Phase Noise Measurement frequency must be > 0"};
  const std::string all = log.Text();
  for (const std::string& t : texts) EXPECT_NE(all.find(t), std::string::npos) << t << "\n" << all;
  // Both corners are negative and share one text, so it has to appear twice. The second search
  // starts one character after the first hit.
  EXPECT_NE(all.find("Corner Freq must be >= 0", all.find("Corner Freq must be >= 0") + 1),
            std::string::npos);
  EXPECT_EQ(ps.CheckUpdate(Prescaler::kDivideId), 0);
  EXPECT_EQ(ps.CheckUpdate(Prescaler::kCornerId), 0);
  ps.divideN.SetValue(2, 0);
  // The edit is accepted although the other inputs still hold bad values, so an edit of N is
  // judged on N alone.
  EXPECT_EQ(ps.CheckUpdate(Prescaler::kDivideId), 1);
}

TEST_F(PrescalerTest, NoiseSwitchAndIndividualNoiseControl) {
  TwoCorner(4, -150, 1000, 100e6);
  EdListRows list;
  ps.CreateRows(&list, 0);
  // Broadcast 101 switches individual noise control on or off, and with it the icon in the row.
  ps.Broadcast(101, 1);
  EdListRow* row = list.GetChildren(0)[0];
  auto* icon = dynamic_cast<ELIconSubItem*>(row->GetSubItem(2));
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(icon->IsShown());
  // The icon shows image 3 while the noise counts and image 2 while it is silenced.
  EXPECT_EQ(icon->GetImage(), 3);
  // The click reaches the prescaler through the icon's own source.
  EXPECT_EQ(icon->GetSource()->Notify(icon->GetTag(), 2, 0), 1);
  EXPECT_TRUE(ps.IsNoiseOff());
  EXPECT_EQ(icon->GetImage(), 2);
  EXPECT_EQ(ps.LevelAt(1000), -300);
  ps.Broadcast(101, 0);
  // Switching the control off also brings the noise back. Otherwise the prescaler would stay
  // silent with no icon left to click.
  EXPECT_FALSE(ps.IsNoiseOff());
  EXPECT_FALSE(icon->IsShown());
  EXPECT_EQ(icon->GetImage(), 3);
  // An id that is not the icon's is left unhandled, which the 0 reports.
  EXPECT_EQ(ps.Notify(5, 2, 0), 0);
}

TEST_F(PrescalerTest, ListGoingFirstLeavesNoIconBehind) {
  auto list = std::make_unique<EdListRows>();
  ps.CreateRows(list.get(), 0);
  // The rows go with the list, while the prescaler lives on. The calls after this must work
  // without reaching for the icon that was in them.
  list.reset();
  ps.Broadcast(101, 1);
  // The switch itself belongs to the prescaler, so a click is still handled when there is no icon
  // to redraw.
  EXPECT_EQ(ps.Notify(Prescaler::kIconId, 2, 0), 1);
  ps.Broadcast(101, 0);
}

TEST_F(PrescalerTest, RowsPerNoiseModel) {
  ps.inUse = 1;
  EdListRows list;
  ps.CreateRows(&list, 0);
  EdListRow* top = list.GetChildren(0)[0];
  EXPECT_EQ(top->GetText(), "Prescaler");
  const std::vector<EdListRow*> sub = list.GetChildren(top->id);
  ASSERT_EQ(sub.size(), 2u);
  EXPECT_EQ(sub[0]->GetText(), "Divide N");
  // The listed rows are collected afresh on each call, since UpdateRows changes which of them are
  // shown.
  auto values = [&] {
    std::vector<std::string> out;
    for (EdListRow* r : list.GetChildren(sub[1]->id))
      if (r->IsListed()) out.push_back(r->GetText());
    return out;
  };
  // With the model the prescaler starts with, no value row is listed.
  EXPECT_EQ(values(), std::vector<std::string>());
  ps.noiseModel.SelectIndex(Prescaler::kPointFloor, 0);
  ps.UpdateRows();
  EXPECT_EQ(values(), std::vector<std::string>(
                          {"PN Level", "   at ", "PN Floor", "1/f Corner", "1/f exponent", "Meas Freq Out"}));
  EXPECT_TRUE(ps.pnLevel.GetStateFlags() & ELDoubleFlags::Editable);
  // A row can be listed and still be closed to editing, as the exponent is here.
  EXPECT_FALSE(ps.exponent.GetStateFlags() & ELDoubleFlags::Editable);
  ps.noiseModel.SelectIndex(Prescaler::kTwoCorner, 0);
  ps.UpdateRows();
  EXPECT_EQ(values(),
            std::vector<std::string>({"Corner", "1/f Corner", "1/f exponent", "PN Floor", "Meas Freq Out"}));
  ps.custom = 0;
  ps.UpdateRows();
  // With custom off the values are shown but locked.
  EXPECT_FALSE(ps.corner.GetStateFlags() & ELDoubleFlags::Editable);
  ps.inUse = 0;
  ps.UpdateRows();
  EXPECT_FALSE(top->IsListed());
  EXPECT_FALSE(sub[0]->IsListed());
}

TEST_F(PrescalerTest, LibraryRecordMeasuredAtTheInput) {
  struct Case {
    double n, measN, measured, expectedN, expectedFreq;
  };
  // The input frequency over the measurement ratio, or over the prescaler's own N when that is unset.
  const Case cases[] = {{8, 0, 1.6e9, 8, 200e6}, {8, 4, 1.6e9, 8, 400e6}, {1, 0, 1e9, 2, 500e6}};
  for (const Case& c : cases) {
    PrescalerData rec;
    rec.divN.SetValue(c.n);
    // A ratio of 0 in the table means that the field is left unset in the record.
    if (c.measN > 0) rec.PN_MeasN.SetValue(c.measN);
    rec.PN_MeasFreq.SetValue(c.measured);
    rec.measuredAtInput = 1;
    rec.noiseKind = 1;
    ps.ApplyData(rec);
    EXPECT_EQ(ps.divideN.Value(), c.expectedN);
    // 1.6 GHz over its own N of 8 gives 200 MHz, and over a measurement ratio of 4 gives 400 MHz.
    // In the last case N = 1 is first raised to 2, so 1 GHz becomes 500 MHz.
    EXPECT_EQ(ps.measFreq.Value(), c.expectedFreq);
    EXPECT_EQ(ps.GetNoiseModel(), Prescaler::kPointFloor);
    PrescalerData out;
    ps.FillData(out);
    // The frequency was converted to the output when the record was applied, so it is written back
    // as an output figure. Keeping the input mark would divide it again on the next load.
    EXPECT_EQ(out.measuredAtInput, 0);
    EXPECT_EQ(out.PN_MeasFreq.value, c.expectedFreq);
    // The same prescaler runs through all the cases, so the last one also shows that an unset
    // ratio clears the 4 left by the case before.
    EXPECT_EQ(out.PN_MeasN.IsNotUsed(), c.measN == 0);
  }
}

TEST_F(PrescalerTest, DesignRecordInAndOut) {
  PLLContext ctx;
  ctx.SetExternalPrescaler(1);
  ctx.prescalerKind = 1;
  ctx.prescalerRatio = 6;
  ctx.GetOrCreateCustomPrescalerData()->PNFloor.SetValue(-155);
  std::string messages;
  ps.ApplyContext(ctx, messages);
  EXPECT_TRUE(ps.IsInUse());
  EXPECT_EQ(ps.divideN.Value(), 6);
  EXPECT_EQ(ps.pnFloor.Value(), -155);
  EXPECT_EQ(ps.prescalerChoice.GetText(), "custom");
  // A fractional N is cut, not rounded, when it goes into the design record: 5.7 becomes 5.
  ps.divideN.SetValue(5.7, 0);
  PLLContext out;
  ps.FillContext(out);
  EXPECT_TRUE(out.HasExternalPrescaler());
  EXPECT_EQ(out.prescalerRatio, 5);
  EXPECT_EQ(out.GetOrCreateCustomPrescalerData()->PNFloor.value, -155);
  ctx.SetExternalPrescaler(0);
  ps.ApplyContext(ctx, messages);
  EXPECT_FALSE(ps.IsInUse());
  // The record still says that there is a prescaler from the earlier call, so FillContext has to
  // clear that actively.
  ps.FillContext(out);
  EXPECT_FALSE(out.HasExternalPrescaler());
}

TEST_F(PrescalerTest, ResultTitleAndRange) {
  TwoCorner(4, -150, 1000, 100e6);
  YAResult* r = ps.CreateResult(0, nullptr);
  ASSERT_NE(r, nullptr);
  // Index 0 is the only result here, and index 1 gives null.
  EXPECT_EQ(ps.CreateResult(1, nullptr), nullptr);
  EXPECT_EQ(ps.CalculateResult(r, 0), 1);
  auto* real = dynamic_cast<YARealResult*>(r);
  // The value text keeps a place for the sign.
  EXPECT_EQ(real->caption, "Prescaler Phase Noise: Fout =  100MHz");
  EXPECT_TRUE(real->flags & 0x1000000u);
  EXPECT_TRUE(real->flags & 0x200000u);
  EXPECT_FALSE(real->flags & 0x2000000u);
  EXPECT_EQ(real->xTitle, "Offset Frequency");
  EXPECT_EQ(real->yTitle, "SSB Phase Noise (dBc/Hz)");
  ASSERT_EQ(real->values.n, 7);  // 100 Hz to 100 kHz at 2 a decade, the analysis's range
  // At two points a decade the third point is 1 kHz: 100, 316, 1000.
  EXPECT_NEAR(real->values[2], ps.LevelAt(1000), 1e-9);
}

// The first list is taken by value, so the caller's bytes stay as they were and the joined copy is
// returned.
std::vector<std::uint8_t> Cat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(PrescalerTest, ArchiveLayoutOlderFormAndUnreadableRecords) {
  TwoCorner(4, -150, 1000, 100e6);
  // Values other than the defaults are stored, so that the bytes compared below are telling.
  ps.flags = Prescaler::kNoiseOff;
  ps.custom = 0;
  ps.libraryName = "ps";
  ps.notes = "n";
  platform::Archive out = platform::Archive::ForStoring();
  ps.Serialize(out);
  // version 2, flags 0x20, in use 1, custom 0, model 2, "ps", "n" (length-prefixed texts), then the
  // parameters.
  const std::vector<std::uint8_t> head = {2, 0, 0x20, 0, 0, 0, 1, 0,   0,   0, 0,  0,
                                          0, 0, 2,    0, 0, 0, 2, 'p', 's', 1, 'n'};
  // The assertion keeps the range taken from the front of the bytes within bounds.
  ASSERT_GT(out.Bytes().size(), head.size());
  EXPECT_EQ(std::vector<std::uint8_t>(out.Bytes().begin(), out.Bytes().begin() + head.size()), head);

  // Version 1 has neither the exponent nor the measurement ratio.
  auto part = [](auto& p) {
    platform::Archive a = platform::Archive::ForStoring();
    p.Serialize(a);
    return a.Bytes();
  };
  // A second prescaler lends its parameters for the hand-made record, so the one under test can
  // take the values only from the archive.
  Prescaler src("Prescaler", &host, &doc);
  src.divideN.SetValue(3, 0);
  src.pnFloor.SetValue(-171, 0);
  src.offset.SetValue(77, 0);
  // version 1, flags 0, in use 1, custom 1, model 1, two empty texts, the choice, then the seven values.
  std::vector<std::uint8_t> v1 = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0};
  v1 = Cat(v1, part(src.prescalerChoice));
  // The order is that of the version 1 layout. A changed order would put the values into the wrong
  // parameters.
  for (auto* p : {&src.divideN, &src.corner, &src.flickerCorner, &src.pnFloor, &src.pnLevel, &src.measFreq,
                  &src.offset})
    v1 = Cat(v1, part(*p));
  // Version 1 says nothing about these two, so they are given other values first. Loading must
  // reset them to an exponent of 1 and an unset ratio, not leave them standing.
  ps.exponent.SetValue(2.5, 0);
  ps.measN.SetValue(9);
  platform::Archive in = platform::Archive::FromBytes(v1);
  ps.Serialize(in);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(ps.exponent.Value(), 1);
  EXPECT_TRUE(ps.measN.IsNotUsed());
  EXPECT_EQ(ps.divideN.Value(), 3);
  EXPECT_EQ(ps.pnFloor.Value(), -171);
  EXPECT_EQ(ps.offset.Value(), 77);
  EXPECT_EQ(ps.GetNoiseModel(), Prescaler::kPointFloor);

  // Newer, truncated and a model the program does not know: refused, nothing changed.
  std::vector<std::uint8_t> newer = v1, truncated = v1, badModel = v1;
  // 3 is one above the version that the prescaler writes.
  newer[0] = 3;
  // Only the last three bytes are missing, so nearly all values can be read before the error
  // shows. Nothing may be applied until the whole record has been read.
  truncated.resize(truncated.size() - 3);
  // Byte 14 is the low byte of the model: two bytes of version come before it, then four each for
  // the flags, the in-use switch and custom.
  badModel[14] = 7;
  for (const auto& bytes : {newer, truncated, badModel}) {
    // The records hold -171, so a load that was partly applied would show up as a floor other than
    // -140.
    ps.pnFloor.SetValue(-140, 0);
    platform::Archive bad = platform::Archive::FromBytes(bytes);
    EXPECT_THROW(ps.Serialize(bad), platform::ArchiveError);
    EXPECT_EQ(ps.pnFloor.Value(), -140);
    EXPECT_EQ(ps.divideN.Value(), 3);
    EXPECT_EQ(ps.GetNoiseModel(), Prescaler::kPointFloor);
  }

  // The current form reads back what it wrote.
  platform::Archive again = platform::Archive::FromBytes(out.Bytes());
  ps.Serialize(again);
  EXPECT_TRUE(again.AtEnd());
  EXPECT_EQ(ps.divideN.Value(), 4);
  // The version 1 record had cleared the flags, so the silenced state can only come from the bytes
  // read here.
  EXPECT_TRUE(ps.IsNoiseOff());
  EXPECT_EQ(ps.libraryName, "ps");
}

}  // namespace
