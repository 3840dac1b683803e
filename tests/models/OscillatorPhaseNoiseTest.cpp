// Tests of the editable oscillator phase-noise description: levels of every kind, tables, result, checks,
// archive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/EdListRows.h"
#include "dataflow/YARealResult.h"
#include "dataflow/YARecalcManager.h"
#include "dataflow/YATextMessageLog.h"
#include "design/PhaseNoiseData.h"
#include "foundation/Exceptions.h"
#include "models/ModelHost.h"
#include "models/OscillatorPhaseNoise.h"
#include "platform/core/Archive.h"
#include "platform/core/RecordingSinks.h"

namespace {

// Turns a braced list into the library's vector type. The count goes through int, because that is
// what Assign is given here.
Vector<double> Values(std::initializer_list<double> v) {
  Vector<double> out;
  out.Assign(static_cast<int>(v.size()), v.begin());
  return out;
}

// The closed forms, written out independently of the model.
double CornerFloor(double Lfl, double F, double fc, double f) {
  // At f = F the bracket is 2, so the level stands 3.01 dB above Lfl; well below F it climbs 20 dB
  // for each decade towards the carrier.
  double L = Lfl + 10 * std::log10(1 + (F / f) * (F / f));
  // The flicker factor adds up to another 10 dB per decade below fc. With fc = 0 the term would be
  // 10 log10(1) = 0, so skipping it changes nothing.
  if (fc != 0) L += 10 * std::log10(1 + fc / f);
  return L;
}
// Solves CornerFloor for F at the given point: the flicker share at fpt comes off the height above
// the floor, and the rest is inverted. For -100 dB at 1e4 over -177 with no flicker, delta is 77
// and F = 1e4 * sqrt(10^7.7 - 1), about 7.08e7. It needs delta > 0 after the flicker is removed,
// otherwise the square root has a negative argument and gives NaN.
double PointCorner(double Lpt, double fpt, double Lfl, double fc) {
  double delta = Lpt - Lfl;
  if (fc > 0) delta -= 10 * std::log10(1 + fc / fpt);
  return fpt * std::sqrt(std::pow(10.0, delta / 10) - 1);
}

// Shared fixture: a description without a host, whose reports go to a log the tests can read.
// Automatic recalculation is off, so the tests drive each evaluation themselves. The document is
// declared before the owner and the description because both are constructed with its address.
class Noise : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.GetRecalcManager()->SetErrorSink(&log);
    doc.GetRecalcManager()->autoRecalc = 0;
    pn.SetOwner(&owner, 4);
    // The point check further down throws code 1507, seven above the number set here, so changing
    // this value changes that expectation as well.
    pn.SetReportCode(1500);
  }
  // Loads a single table through the design record. The pairs are flat: offset, level, offset,
  // level. No carrier frequencies are given, and the -177 floor is what the roll-off and the
  // tables without segments are checked against.
  void UseTable(std::initializer_list<double> pairs) {
    PhaseNoiseData d;
    d.kind = PhaseNoiseData::kTable;
    d.floor.SetValue(-177);
    d.pointTable = Values(pairs);
    pn.ApplyData(d);
  }
  CYAWorkbookDoc doc;
  YATextMessageLog log;
  YADataSource owner{&doc};
  OscillatorPhaseNoise pn{&doc, "VCO", nullptr};
};

TEST_F(Noise, ClosedFormsAtTheirDefaults) {
  pn.SetModel(0);
  // Kind 0 has two different numbers: the level reads -300 while the floor reads -400.
  // EvaluateRange later reports -300 as the floor for this kind, so the two ways of asking do not
  // agree and must not be swapped.
  EXPECT_EQ(-300, pn.LevelAt(1e3));
  EXPECT_EQ(-400, pn.GetFloor());

  pn.SetModel(1);
  // Exactly 10 log10(2) above the floor means the default corner lies at 1e5. Two decades lower
  // the rise is 40 dB, which gives the -137 of the next check; the 1 in the bracket adds only
  // about 0.0004 dB there.
  EXPECT_NEAR(-177 + 10 * std::log10(2.0), pn.LevelAt(1e5), 1e-9);
  EXPECT_NEAR(-137, pn.LevelAt(1e3), 0.01);
  EXPECT_EQ(-177, pn.GetFloor());

  pn.SetModel(3);
  EXPECT_NEAR(-171, pn.GetFloor(), 1e-12);
  // The ratio 1e4 is (F / f)², so the default Leeson corner is a hundred times 1e4, that is 1e6.
  // The floor of -171 is the noise figure less the resonator power on top of -177, a difference of
  // 6 dB.
  EXPECT_NEAR(-171 + 10 * std::log10(1 + 1e4), pn.LevelAt(1e4), 1e-9);
  EXPECT_NEAR(-131, pn.LevelAt(1e4), 0.01);

  pn.SetModel(2);
  EXPECT_NEAR(-100, pn.LevelAt(1e4), 1e-9);
}

// One given point (Lpt at fpt), a floor, a flicker corner (0 for none) and the offset f at which
// the curve is compared.
struct PointCase {
  double Lpt, fpt, Lfl, fc, f;
};

class PointFloor : public Noise, public ::testing::WithParamInterface<PointCase> {};

TEST_P(PointFloor, FollowsTheCornerRule) {
  const PointCase& c = GetParam();
  pn.level.SetValue(c.Lpt, 0);
  pn.offset.SetValue(c.fpt, 0);
  pn.floor.SetValue(c.Lfl, 0);
  pn.flicker.SetValue(c.fc, 0);
  pn.SetModel(2);
  // The expected corner comes from the test's own inverse, so an error in the model's solution
  // cannot hide. In the second case flicker takes 10 log10(1.1) = 0.41 dB off the 77 dB, leaving
  // 76.59 dB for the corner term.
  const double F = PointCorner(c.Lpt, c.fpt, c.Lfl, c.fc);
  EXPECT_NEAR(CornerFloor(c.Lfl, F, c.fc, c.f), pn.LevelAt(c.f), 1e-9);
  // The curve passes through the given point, flicker or not.
  EXPECT_NEAR(c.Lpt, pn.LevelAt(c.fpt), 1e-9);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PointFloor, ::testing::Values(
    PointCase{-100, 1e4, -177, 0, 1e3},
    PointCase{-100, 1e4, -177, 1e3, 1e2},
    PointCase{-120, 1e5, -160, 2e4, 3e6},
    PointCase{-90, 1e3, -150, 5e2, 1e1}));
// clang-format on

TEST_F(Noise, PointTheFlickerAloneReachesHasNoCorner) {
  // 10 log10(1 + fc/fpt) = 10.4 dB above a floor only 10 dB below the point.
  pn.level.SetValue(-150, 0);
  pn.offset.SetValue(1e4, 0);
  pn.floor.SetValue(-160, 0);
  pn.flicker.SetValue(1e5, 0);
  pn.SetModel(2);
  // Here delta would be 10 - 10.41 = -0.41, for which no real corner exists, so F is passed as 0
  // instead of calling PointCorner. Only floor and flicker remain: -160 + 10 log10(1 + 100), about
  // -139.96 at 1e3.
  EXPECT_NEAR(CornerFloor(-160, 0, 1e5, 1e3), pn.LevelAt(1e3), 1e-9);
}

// The range evaluation must give the same numbers as asking for each offset alone, and it hands
// back the floor through its last argument.
TEST_F(Noise, RangeMatchesPointsAndGivesTheFloor) {
  YALogarithmicRange range(10, 1e7, 10, 1);
  for (int kind : {1, 2, 3}) {
    // Flicker is switched on for Leeson only, so the loop covers the range code both with and
    // without that term. It has to be reset for the other kinds because the same object is used
    // throughout.
    pn.flicker.SetValue(kind == 3 ? 1e3 : 0, 0);
    pn.SetModel(kind);
    Vector<double> out;
    double floorOut = 0;
    pn.EvaluateRange(range, out, &floorOut);
    ASSERT_EQ(range.GetCount(), out.n);
    YARangeIterator it;
    // The range's own iterator supplies both offset and index, so a shifted or differently spaced
    // output would show as a mismatch.
    for (range.First(it); it.more; range.Next(it)) EXPECT_NEAR(pn.LevelAt(it.x), out[it.index], 1e-9) << kind;
    EXPECT_NEAR(kind == 3 ? -171 : -177, floorOut, 1e-12);
  }
  pn.SetModel(0);
  Vector<double> out;
  double floorOut = 0;
  pn.EvaluateRange(range, out, &floorOut);
  EXPECT_EQ(-300, out[3]);
  EXPECT_EQ(-300, floorOut);
}

TEST_F(Noise, TableSegmentsAndRollOff) {
  // The levels fall 20 dB per decade, so every expected value on a segment can be worked out by
  // hand.
  UseTable({1e3, -100, 1e4, -120, 1e5, -140});
  EXPECT_EQ(4, pn.GetKind());
  EXPECT_EQ(2, pn.GetSegmentCount());
  // Interpolation is linear in the logarithm of the offset: 10^3.5 is halfway between 1e3 and 1e4,
  // so the level is halfway between -100 and -120.
  EXPECT_NEAR(-110, pn.LevelAt(std::pow(10.0, 3.5)), 1e-9);
  EXPECT_NEAR(-80, pn.LevelAt(100), 1e-9);  // first segment extended below the table
  EXPECT_NEAR(-140, pn.LevelAt(1e5), 1e-9);
  // Past the last point: Lfl + 10 log10(1 + K / f²), K = flast² (Plast / Pf - 1).
  const double K = 1e10 * (1e-14 / std::pow(10.0, -17.7) - 1);
  // With Plast / Pf = 10^3.7, about 5012, K is about 5.01e13. At 1e7 that leaves 10 log10(1.501) =
  // 1.76 dB above -177, hence the rounded -175.2 below. At flast the same formula returns the last
  // level, so the curve has no step there.
  EXPECT_NEAR(-177 + 10 * std::log10(1 + K / 1e14), pn.LevelAt(1e7), 1e-9);
  EXPECT_NEAR(-175.2, pn.LevelAt(1e7), 0.05);

  YALogarithmicRange range(100, 9e4, 10, 1);
  Vector<double> out;
  // A preset that no floor in this test equals, so it is visible whether the call wrote to it.
  double floorOut = 1;
  pn.EvaluateRange(range, out, &floorOut);
  EXPECT_EQ(1, floorOut);  // every point on a segment: the floor is left alone
  // This range runs past the last table point at 1e5, so some offsets use the roll-off and the
  // floor is reported.
  YALogarithmicRange wide(100, 1e7, 10, 1);
  pn.EvaluateRange(wide, out, &floorOut);
  EXPECT_EQ(-177, floorOut);
  YARangeIterator it;
  for (wide.First(it); it.more; wide.Next(it)) EXPECT_NEAR(pn.LevelAt(it.x), out[it.index], 1e-9);
}

TEST_F(Noise, TableOptionOnlyWithSegments) {
  EXPECT_EQ((std::vector<std::string>{"None", "Corner / Floor", "Point / Floor", "Leeson"}),
            pn.model.GetOptionTexts());
  // One pair is a point but no segment, so the Table choice is not offered even though the record
  // asked for that kind. A second pair makes the first segment, and the option is then appended
  // last and selected.
  UseTable({1e3, -100});
  EXPECT_EQ(0, pn.GetSegmentCount());
  EXPECT_EQ(4u, pn.model.GetOptionTexts().size());
  EXPECT_EQ(-177, pn.LevelAt(1e3));  // a fresh object: Lfl - D everywhere
  UseTable({1e3, -100, 1e4, -120});
  EXPECT_EQ("Table", pn.model.GetOptionTexts().back());
  EXPECT_EQ("Table", pn.model.GetText());
}

TEST_F(Noise, MultiTableInterpolatesBetweenCarriers) {
  PhaseNoiseData d;
  d.kind = PhaseNoiseData::kTable;
  d.floor.SetValue(-170);
  d.carrierFrequencies = Values({1e9, 2e9});
  // Each row is an offset followed by one level per carrier frequency, so a row has 2 + 1 = 3
  // values. Nine values make three rows and two segments.
  d.pointTable = Values({1e3, -90, -80, 1e4, -110, -100, 1e5, -130, -124});
  // One floor per carrier frequency. These replace the single -170 above: the floor reads -160 as
  // soon as the record is applied.
  d.tableFloors = Values({-160, -150});
  pn.ApplyData(d);
  ASSERT_TRUE(pn.IsMultiTable());
  EXPECT_EQ(2, pn.GetSegmentCount());
  EXPECT_NEAR(-90, pn.LevelAt(1e3), 1e-9);  // carrier 0: the first table
  EXPECT_EQ(-160, pn.floor.Value());
  // Halfway between 1e9 and 2e9 the levels are averaged in dB: -90 and -80 give -85, and the
  // floors -160 and -150 give -155. The weight is linear in frequency; a logarithmic one would
  // give about -84.2 at 1e3.
  pn.SelectCarrierFrequency(1.5e9);
  EXPECT_NEAR(-85, pn.LevelAt(1e3), 1e-9);
  EXPECT_NEAR(-105, pn.LevelAt(1e4), 1e-9);
  EXPECT_NEAR(-127, pn.LevelAt(1e5), 1e-9);
  EXPECT_NEAR(-155, pn.floor.Value(), 1e-9);
  // Carriers outside the listed ones are not extrapolated: above the last its column is used
  // unchanged, and below the first that of the first.
  pn.SelectCarrierFrequency(5e9);
  EXPECT_NEAR(-124, pn.LevelAt(1e5), 1e-9);
  EXPECT_EQ(-150, pn.floor.Value());
  pn.SelectCarrierFrequency(0.5e9);
  EXPECT_NEAR(-130, pn.LevelAt(1e5), 1e-9);
}

TEST_F(Noise, MultiTableShorterThanARowHasNoSegments) {
  PhaseNoiseData d;
  d.kind = PhaseNoiseData::kTable;
  d.carrierFrequencies = Values({1e9, 2e9, 3e9, 4e9, 5e9});
  d.pointTable = Values({1e3, -90, -80, -70});  // fewer than the six values of one row
  pn.ApplyData(d);
  EXPECT_EQ(0, pn.GetSegmentCount());
  // Choosing a carrier between two columns with no complete row to interpolate must still work.
  // The level is then simply the floor.
  pn.SelectCarrierFrequency(2.5e9);
  EXPECT_NEAR(pn.floor.Value(), pn.LevelAt(1e4), 1e-9);
}

TEST_F(Noise, ResultTakesTheHostRangeAndHonoursNoiseOff) {
  struct Host : ModelHost {
    // Four points spread logarithmically from 100 to 1e5 fall on whole decades, so index 1 of the
    // result is 1e3.
    void GetFrequencyRange(YALogarithmicRange& out) override { out.Set(100, 1e5, 4, 0); }
  } host;
  OscillatorPhaseNoise withHost(&doc, "Reference", &host);
  withHost.SetModel(1);
  YARealResult r("PhaseNoise", nullptr, 2, 0, 0);
  EXPECT_EQ(1, withHost.CalculateResult(&r, 0));
  ASSERT_EQ(4, r.values.n);
  EXPECT_NEAR(withHost.LevelAt(1e3), r.values[1], 1e-9);
  EXPECT_TRUE(r.flags & 0x200000);
  EXPECT_EQ("Offset Frequency", r.xTitle);
  EXPECT_EQ("SSB Phase Noise (dBc/Hz)", r.yTitle);
  // A second argument of 1 asks for the result with noise off: the level becomes -300, the one
  // kind 0 gives, although the selected kind is still Corner / Floor.
  EXPECT_EQ(1, withHost.CalculateResult(&r, 1));
  EXPECT_EQ(-300, r.values[2]);
  // Without a system: 1 Hz to 10 Hz, ten points a decade.
  pn.SetModel(1);
  pn.CalculateResult(&r, 0);
  // The result object is reused and grows from 4 to 11 values: ten steps over the decade, with
  // both ends included.
  EXPECT_EQ(11, r.values.n);
  EXPECT_NEAR(pn.LevelAt(1), r.values[0], 1e-9);
}

// A parameter id, a value that parameter must refuse, and the text expected in the log.
struct CheckCase {
  int id;
  double value;
  const char* message;
};

class Validation : public Noise, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(Validation, RefusesItsOwnEditAndReportsTheText) {
  const CheckCase& c = GetParam();
  // Maps the id to its parameter. Any id not named here falls through to the test frequency, so a
  // new case with another id needs its own branch.
  ELDouble* p = c.id == 103   ? &pn.corner
                : c.id == 104 ? &pn.flicker
                : c.id == 106 ? &pn.offset
                : c.id == 108 ? &pn.q
                : c.id == 109 ? &pn.noiseFigure
                              : &pn.testFrequency;
  p->SetValue(c.value, 0);
  // A return of 0 refuses the edit. Only the parameter whose id is passed is judged, which is why
  // the other id checked at the end passes while this value is still wrong.
  EXPECT_EQ(0, pn.CheckUpdate(c.id));
  EXPECT_NE(std::string::npos, log.Text().find(c.message)) << log.Text();
  // Another parameter's edit is still accepted while this one is wrong.
  EXPECT_EQ(1, pn.CheckUpdate(c.id == 110 ? 103 : 110));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Validation, ::testing::Values(
    CheckCase{103, 0, "Phase Noise: Corner Freq must be > 0"},
    CheckCase{104, -1, "Phase Noise: Flicker Corner Freq must be >= 0"},
    CheckCase{104, 2e7, "Phase Noise: Flicker Corner Freq must be <= 10MHz"},
    CheckCase{106, 0, "Phase Noise: Offset Freq must be > 0"},
    CheckCase{108, -5, "Phase Noise: Loaded Q must be > 0"},
    CheckCase{109, 0, "Phase Noise: Noise Figure must be > 0dB"},
    CheckCase{110, 0, "Phase Noise: Test Freq must be > 0"}));
// clang-format on

TEST_F(Noise, ModelEditsAndThePointAboveFloorCheck) {
  pn.model.SetSelectionText("Leeson", 0);
  // Id 101 is the model choice: the check carries the newly selected text over into the kind. An
  // id that belongs to no parameter, such as 99, returns 0.
  EXPECT_EQ(1, pn.CheckUpdate(101));
  EXPECT_EQ(3, pn.GetKind());
  EXPECT_EQ(0, pn.CheckUpdate(99));
  pn.SetModel(2);
  // Equal to the default floor on purpose: the point must lie strictly above it, since at equality
  // the corner would be zero.
  pn.level.SetValue(-177, 0);
  try {
    pn.CheckPointAboveFloor();
    FAIL();
  } catch (const XRecalc& e) {
    EXPECT_EQ(1507, e.code);
    EXPECT_EQ("VCO Specified PN Level <= PN Floor", e.message);
  }
  // The level is still -177, but the comparison matters only to the kind that is defined by a
  // point.
  pn.SetModel(1);
  EXPECT_NO_THROW(pn.CheckPointAboveFloor());
}

TEST_F(Noise, RowsFollowTheKind) {
  EdListRows list;
  EdListRow* parent = list.AddRow("VCO", 0);
  pn.CreateRows(&list, parent->id);
  // Walks two levels, the model row under the parent and the parameter rows under that, and keeps
  // the listed ones in display order. The rows are created once; later changes of kind only show
  // or hide them.
  auto shown = [&] {
    std::vector<std::string> names;
    for (EdListRow* model : list.GetChildren(parent->id))
      for (EdListRow* r : list.GetChildren(model->id))
        if (r->IsListed()) names.push_back(r->GetText());
    return names;
  };
  EXPECT_TRUE(shown().empty());
  pn.SetModel(3);
  EXPECT_EQ((std::vector<std::string>{"Resonator Power", "Loaded Q", "Noise Figure", "Flicker Corner",
                                      "Test Freq."}),
            shown());
  pn.SetModel(2);
  EXPECT_EQ((std::vector<std::string>{"PN Floor", "Phase Noise", "  at frequency", "Flicker Corner"}),
            shown());
  // Hiding the description takes the model row away too, not just its parameters.
  pn.SetShown(0);
  EXPECT_TRUE(shown().empty());
  EXPECT_FALSE(list.GetChildren(parent->id)[0]->IsListed());
}

TEST_F(Noise, DesignRecordBothWays) {
  PhaseNoiseData d;
  d.kind = PhaseNoiseData::kLeeson;
  d.resonatorPower.SetValue(3);
  d.loadedQ.SetValue(20);
  d.noiseFigure.SetValue(8);
  d.testFrequency.SetValue(1e9);
  d.locked = 1;
  pn.ApplyData(d);
  EXPECT_EQ(3, pn.GetKind());
  EXPECT_FALSE(pn.model.IsEditable());
  // The Leeson floor is noise figure - 177 - resonator power, here 8 - 177 - 3 = -172.
  EXPECT_NEAR(8 - 177 - 3, pn.GetFloor(), 1e-12);
  // The Leeson corner is the test frequency over twice the loaded Q: 1e9 / (2 * 20) = 2.5e7.
  EXPECT_NEAR(CornerFloor(-172, 1e9 / 40, 0, 1e5), pn.LevelAt(1e5), 1e-9);
  PhaseNoiseData back;
  pn.FillData(back);
  EXPECT_EQ(3, back.kind);
  EXPECT_EQ(20, back.loadedQ.value);
  EXPECT_EQ(1e9, back.testFrequency.value);
  // The lock travels one way: it was applied as 1, yet the record filled from the description
  // reads 0.
  EXPECT_EQ(0, back.locked);
}

// Serialize works in both directions and the archive decides which, so the description is taken by
// non-const reference even for saving.
std::vector<std::uint8_t> Store(OscillatorPhaseNoise& pn) {
  platform::Archive out = platform::Archive::ForStoring("test.pll");
  pn.Serialize(out);
  return out.Bytes();
}

TEST_F(Noise, ArchiveVersionsAndDivisionCorrection) {
  pn.SetModel(1);
  std::vector<std::uint8_t> bytes = Store(pn);
  // The version is a 16-bit number with the low byte first; the edits to byte 0 below therefore
  // change the version alone.
  ASSERT_EQ(4, bytes[0] | bytes[1] << 8);

  // D sits after the version (2 bytes) and the kind (4 bytes).
  std::vector<std::uint8_t> withD = bytes;
  const double D = 6;
  std::memcpy(&withD[6], &D, 8);
  OscillatorPhaseNoise loaded(&doc, "VCO", nullptr);
  platform::Archive in = platform::Archive::FromBytes(withD, "test.pll");
  loaded.Serialize(in);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(1, loaded.GetKind());
  EXPECT_NEAR(-177 - 3, loaded.GetFloor(), 1e-12);  // half the correction
  // The level drops by the whole 6 dB, while the floor checked just above drops by only 3.
  EXPECT_NEAR(pn.LevelAt(1e3) - 6, loaded.LevelAt(1e3), 1e-9);

  // Version 1: no D and neither carrier frequencies nor table floors.
  std::vector<std::uint8_t> v1(bytes.begin(), bytes.begin() + 6);
  v1[0] = 1;
  // Skips bytes 6 to 13, which hold D, and drops the last 8, which belong to the two lists that
  // are empty here.
  v1.insert(v1.end(), bytes.begin() + 14, bytes.end() - 8);
  OscillatorPhaseNoise old(&doc, "VCO", nullptr);
  platform::Archive in1 = platform::Archive::FromBytes(v1, "test.pll");
  old.Serialize(in1);
  EXPECT_TRUE(in1.AtEnd());
  EXPECT_EQ(0, old.GetDivisionCorrection());
  EXPECT_EQ(-177, old.GetFloor());

  std::vector<std::uint8_t> v5 = bytes;
  v5[0] = 5;
  platform::Archive in5 = platform::Archive::FromBytes(v5, "test.pll");
  EXPECT_THROW(old.Serialize(in5), platform::ArchiveError);
}

TEST_F(Noise, LoadingAPointTableSelectsTable) {
  UseTable({1e3, -100});
  // The stored kind is Corner / Floor, but the record also carries a point table, and on loading
  // the table wins. This holds even for a single pair, where no segment exists and the level is
  // the floor.
  pn.SetModel(1);
  std::vector<std::uint8_t> bytes = Store(pn);
  OscillatorPhaseNoise loaded(&doc, "VCO", nullptr);
  platform::Archive in = platform::Archive::FromBytes(bytes, "test.pll");
  loaded.Serialize(in);
  EXPECT_EQ(4, loaded.GetKind());
  EXPECT_EQ(-177, loaded.LevelAt(1e4));
}

// Overwrites four bytes, low byte first. The conversion to unsigned keeps the shifts well defined
// for negative kinds: -1 becomes four bytes of 0xff.
void PutInt32(std::vector<std::uint8_t>& bytes, std::size_t at, int value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + i] = static_cast<std::uint8_t>(static_cast<unsigned>(value) >> (8 * i));
}

void Load(OscillatorPhaseNoise& pn, const std::vector<std::uint8_t>& bytes) {
  platform::Archive in = platform::Archive::FromBytes(bytes, "test.pll");
  pn.Serialize(in);
}

TEST_F(Noise, AKindOutsideNoneToTableIsRefusedAndChangesNothing) {
  pn.SetModel(2);
  const std::vector<std::uint8_t> before = Store(pn);
  // -1 and 5 are the nearest values on either side of the valid 0 to 4.
  for (int kind : {-1, -7, 5, 100}) {
    // The kind sits after the version (2 bytes).
    std::vector<std::uint8_t> bytes = before;
    PutInt32(bytes, 2, kind);
    try {
      Load(pn, bytes);
      ADD_FAILURE() << "kind " << kind << " loaded";
    } catch (const platform::ArchiveError& e) {
      EXPECT_EQ("oscillator phase noise: unknown noise kind " + std::to_string(kind), e.Message());
    }
    // Comparing the saved bytes covers everything the record holds, not just the kind.
    EXPECT_EQ(before, Store(pn)) << kind;
    EXPECT_EQ(2, pn.GetKind());
  }
  // Nor can a caller set one: the kind and the text stay as they were.
  for (int kind : {-2, -100, 5}) {
    EXPECT_EQ(0, pn.SetModel(kind));
    EXPECT_EQ(2, pn.GetKind());
    EXPECT_EQ("Point / Floor", pn.model.GetText());
  }
}

// Every shorter form of a record holding a table: the description keeps its own kind, values and
// options, and no segment of the refused table stays behind.
TEST_F(Noise, EveryTruncationOfTheRecordLeavesTheDescriptionAsItWas) {
  OscillatorPhaseNoise source(&doc, "VCO", nullptr);
  PhaseNoiseData d;
  d.kind = PhaseNoiseData::kTable;
  d.floor.SetValue(-165);
  d.pointTable = Values({1e3, -100, 1e4, -120, 1e5, -140});
  source.ApplyData(d);
  const std::vector<std::uint8_t> bytes = Store(source);
  pn.SetModel(3);
  pn.q.SetValue(80, 1);
  const std::vector<std::uint8_t> before = Store(pn);
  // If both records were equal, a partly loaded one could go unnoticed in the loop below.
  ASSERT_NE(before, bytes);
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    EXPECT_THROW(Load(pn, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + n)),
                 platform::ArchiveError)
        << n;
    ASSERT_EQ(before, Store(pn)) << "cut after " << n << " bytes";
    // Checked apart from the bytes, because segments worked out from a refused table could stay
    // behind without showing in the saved record.
    ASSERT_EQ(0, pn.GetSegmentCount()) << n;
  }
  // The whole record loads, so the refusals above came from the cutting alone.
  Load(pn, bytes);
  EXPECT_EQ(bytes, Store(pn));
  EXPECT_EQ(2, pn.GetSegmentCount());
}

// A damaged option list that holds the damaged text: after the list is rebuilt the kind decides, so the
// text is an option, the index names it, and the next save holds no damaged text.
TEST_F(Noise, ADamagedStoredTextGivesWayToTheKindsText) {
  for (int kind : {0, 1}) {
    OscillatorPhaseNoise source(&doc, "VCO", nullptr);
    source.SetModel(kind);
    std::vector<std::uint8_t> bytes = Store(source);
    const std::string good = kind == 0 ? "None" : "Corner / Floor";
    std::string bad = good;
    // Only the last character changes, so the length stays the same and the rest of the record
    // still reads correctly.
    bad.back() = '\xfe';
    int replaced = 0;
    // The search resumes at the place just overwritten, which no longer matches, so each pass
    // finds the next whole copy and the loop ends.
    for (auto it = bytes.begin();
         (it = std::search(it, bytes.end(), good.begin(), good.end())) != bytes.end(); ++replaced)
      std::copy(bad.begin(), bad.end(), it);
    ASSERT_EQ(2, replaced);  // the text and its entry in the list
    OscillatorPhaseNoise loaded(&doc, "VCO", nullptr);
    Load(loaded, bytes);
    EXPECT_EQ(kind, loaded.GetKind());
    EXPECT_EQ(good, loaded.model.GetText());
    EXPECT_EQ(kind, loaded.model.GetCurrentIndex());
    EXPECT_EQ(Store(source), Store(loaded));
  }
}

// One of the two stored "Point / Floor" damaged: the kind chooses either way. A damaged text is told in
// one box naming what is shown; a damaged list entry beside a whole text loses nothing (the rebuilt list
// holds that text) and shows no box.
TEST_F(Noise, ADamagedStoredTextOrListEntryIsToldOnlyWhenTheTextIsLost) {
  const struct {
    int occurrence;  // the text comes before its name and list: 0 is the text, 1 the list's entry
    std::vector<std::string> boxes;
  } cases[] = {
      {0,
       {"The stored choice \"Point / Floo\xfe\" of \"Phase Noise\" is not one of its options; \"Point / "
        "Floor\" is used instead."}},
      {1, {}}};
  OscillatorPhaseNoise source(&doc, "VCO", nullptr);
  source.SetModel(2);
  const std::string good = "Point / Floor";
  for (const auto& c : cases) {
    std::vector<std::uint8_t> bytes = Store(source);
    auto at = std::search(bytes.begin(), bytes.end(), good.begin(), good.end());
    // Moves on to the wanted copy; the end test keeps at + 1 from stepping past the buffer when
    // there are fewer copies than expected.
    for (int k = 0; k < c.occurrence && at != bytes.end(); ++k)
      at = std::search(at + 1, bytes.end(), good.begin(), good.end());
    ASSERT_NE(bytes.end(), at) << c.occurrence;
    at[good.size() - 1] = 0xfe;
    // A fresh recorder for each case, installed before the load, so boxes from one case cannot be
    // counted in the next.
    platform::RecordingMessageSink boxes;
    platform::ScopedMessageSink scoped(boxes);
    OscillatorPhaseNoise loaded(&doc, "VCO", nullptr);
    Load(loaded, bytes);
    EXPECT_EQ(2, loaded.GetKind()) << c.occurrence;
    EXPECT_EQ("Point / Floor", loaded.model.GetText()) << c.occurrence;
    EXPECT_EQ(c.boxes, boxes.Texts()) << c.occurrence;
    EXPECT_EQ(Store(source), Store(loaded)) << c.occurrence;
  }
}

}  // namespace
