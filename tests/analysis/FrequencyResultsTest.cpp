// The frequency-domain results: catalogue, objects made on demand, axis limits and what each filler writes.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>

#include "analysis/FrequencyResults.h"
#include "analysis/LeakageSpurs.h"
#include "analysis/PlotMask.h"
#include "analysis/SpurEstimates.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YADualRealResult.h"
#include "dataflow/YAMaskResult.h"
#include "dataflow/YARange.h"
#include "dataflow/YARealResult.h"
#include "dataflow/YAResultsSource.h"

namespace {

const double kPi = 3.14159265358979323846;
namespace F = FrequencyResultFlags;
namespace Id = FrequencyResultId;

// A minimal results source bound to a workbook document, which is what MakeFrequencyResult takes
// as its owner.
class Owner : public YAResultsSource {
 public:
  explicit Owner(YAWorkbookDocObject* doc) : YAResultsSource("FreqDomain", doc) {}
};

// One row of the axis test: n says how many leading values count, apart from how many are stored.
// For a row with fitted false, ymin and ymax repeat the values the test starts from.
struct LimitCase {
  std::vector<double> values;
  int n;
  bool fitted;
  double ymin, ymax;
};

class AxisLimitTest : public ::testing::TestWithParam<LimitCase> {};

// The rows follow one rule: the smallest counted value is rounded down to a multiple of ten and
// held at -160 or below, and the top lies 100 above. So -165 gives -170 to -70, while -150 is
// pulled down to -160 to -60.
TEST_P(AxisLimitTest, FromTheSmallestValue) {
  const LimitCase& c = GetParam();
  Vector<double> v(static_cast<int>(c.values.size()));
  for (int i = 0; i < v.n; ++i) v[i] = c.values[static_cast<std::size_t>(i)];
  // Starting values that no fitted row expects, so a call that returns false must leave both
  // limits as they were.
  double ymin = 1, ymax = 2;
  EXPECT_EQ(FitPhaseNoiseAxisLimits(v, c.n, ymin, ymax), c.fitted);
  EXPECT_EQ(ymin, c.ymin);
  EXPECT_EQ(ymax, c.ymax);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, AxisLimitTest, ::testing::Values(
    LimitCase{{-90, -165, -120}, 3, true, -170, -70},
    LimitCase{{-90, -175}, 2, true, -180, -80},
    LimitCase{{-90, -150}, 2, true, -160, -60},
    LimitCase{{-160}, 1, true, -160, -60},
    LimitCase{{-170}, 1, true, -170, -70},
    LimitCase{{-100, 50}, 2, true, -160, -60},          // the largest value is not consulted
    LimitCase{{-100, -200}, 1, true, -160, -60},        // values past n (spur triples) neither
    LimitCase{{}, 0, false, 1, 2},
    LimitCase{{-100}, 0, false, 1, 2}));
// clang-format on

class ResultsFixture : public ::testing::Test {
 protected:
  // Takes ownership of the new result and passes a null through for an id that cannot be made. The
  // range arguments, 1 Hz to 1 kHz at 10 points per decade, give 31 points on the logarithmic
  // axes.
  std::unique_ptr<YAResult> Make(int id) {
    return std::unique_ptr<YAResult>(MakeFrequencyResult(&owner, id, 1, 1e3, 10));
  }

  // Must stay ahead of owner, which takes its address during construction. Members are destroyed
  // in reverse order, so the document also outlives the source.
  CYAWorkbookDoc doc{"Book"};
  Owner owner{&doc};
};

TEST_F(ResultsFixture, Catalogue) {
  const char* names[] = {"LoopGain",         "VCOToOutput",         "RefToOutput",
                         "OutputPhaseNoise", "ReferenceSpurs",      "ModulationResponse",
                         "AuxOPPhaseNoise",  "OffsetOscPhaseNoise", "OffsetOscModulationResponse"};
  // Runs parallel to names, in catalogue order. The ids between 5 and 13, and 14, belong to parts
  // of the output phase noise, which are made as its companions.
  const int ids[] = {0, 1, 2, 3, 4, 5, 13, 15, 16};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(kFrequencyResults[i].id, ids[i]);
    EXPECT_STREQ(kFrequencyResults[i].name, names[i]);
    auto r = Make(ids[i]);
    ASSERT_NE(r, nullptr) << ids[i];
    EXPECT_EQ(r->GetName(), names[i]);
    EXPECT_EQ(r->typeCode, ids[i]);
  }
  // The first four are real part ids but cannot be made on their own; 17 and -1 lie outside the
  // catalogue.
  for (int id : {6, 7, 12, 14, 17, -1}) EXPECT_EQ(MakeFrequencyResult(&owner, id, 1, 1e3, 10), nullptr) << id;
}

TEST_F(ResultsFixture, FlagsLimitsAndLinks) {
  auto gain = Make(Id::kLoopGain);
  EXPECT_EQ(gain->GetResultKind(), YAResult::kReal);
  // The whole word is compared, so setting one more flag at construction shows up here.
  EXPECT_EQ(gain->flags, 3u | F::kBit17);
  EXPECT_EQ(gain->curveLabel, "Amplitude");
  ASSERT_NE(gain->nextCompanion, nullptr);
  EXPECT_EQ(gain->companionMode, YAResult::kOneCompanion);
  EXPECT_EQ(gain->nextCompanion->parentResult, gain.get());
  EXPECT_EQ(gain->nextCompanion->curveLabel, "Phase");
  EXPECT_EQ(gain->nextCompanion->GetName(), "");
  EXPECT_EQ(static_cast<YARealResult*>(gain->nextCompanion)->intValue, 1);
  EXPECT_EQ(gain->nextCompanion->secondary, 1);  // plotted on the second y axis
  EXPECT_EQ(gain->GetXRange()->IsLogarithmic(), 1);
  EXPECT_EQ(gain->GetXRange()->GetCount(), 31);

  auto pn = Make(Id::kOutputPhaseNoise);
  EXPECT_EQ(pn->flags, 3u | F::kFixedY | F::kBit17 | F::kBit21);
  EXPECT_EQ(pn->GetYMin(), -160);
  EXPECT_EQ(pn->GetYMax(), -60);
  EXPECT_EQ(pn->companionMode, YAResult::kCompanionChain);
  // This is chain order, not id order: LO has id 12 but sits between Ref (7) and Chip (8).
  const char* parts[] = {"VCO", "Ref", "LO", "Chip", "SDM", "Loop Filter", "Prescaler", "Mask"};
  const int partIds[] = {6, 7, 12, 8, 9, 10, 11, 14};
  int i = 0;
  // Passing the head itself yields the first companion, passing a companion yields the one after
  // it, and null ends the walk.
  for (YAResult* c = pn->NextCompanion(pn.get()); c; c = pn->NextCompanion(c), ++i) {
    // Stops a chain that is too long before it indexes past the two arrays; the count after the
    // loop catches one that is too short.
    ASSERT_LT(i, 8);
    EXPECT_EQ(c->GetName(), parts[i]);
    EXPECT_EQ(c->typeCode, partIds[i]);
  }
  EXPECT_EQ(i, 8);
  EXPECT_EQ(pn->FindCompanion(Id::kMask)->GetResultKind(), YAResult::kMask);

  auto spurs = Make(Id::kReferenceSpurs);
  EXPECT_EQ(spurs->flags, 3u | F::kFixedY | F::kBit21);
  EXPECT_EQ(spurs->GetYMin(), -100);
  EXPECT_EQ(spurs->GetYMax(), 0);
  // This axis ignores the range given to Make: it has ten harmonics on each side of the carrier,
  // -10 to 10, until a fill puts real offsets on it.
  EXPECT_EQ(spurs->GetXRange()->GetCount(), 21);
  EXPECT_EQ(spurs->GetXRange()->GetStart(), -10);

  auto aux = Make(Id::kAuxOPPhaseNoise);
  EXPECT_EQ(aux->flags, 3u | F::kFixedY | F::kBit21);
  EXPECT_EQ(Make(Id::kOffsetOscPhaseNoise)->flags, 3u);
  EXPECT_EQ(Make(Id::kVCOToOutput)->GetResultKind(), YAResult::kDualReal);
  // The companion's type code does not follow one pattern: it is 0 here although the parent's id
  // is 5, while RefToOutput's companion repeats its parent's 2.
  EXPECT_EQ(Make(Id::kModulationResponse)->nextCompanion->typeCode, 0);
  EXPECT_EQ(Make(Id::kRefToOutput)->nextCompanion->typeCode, 2);
}

// A pass on 1 Hz .. 1 kHz, 10 points per decade.
class FillFixture : public ResultsFixture {
 protected:
  FillFixture() : grid(1, 1e3, 10, 1), lg(grid.GetCount()), total(grid.GetCount()), part(grid.GetCount()) {
    for (int i = 0; i < lg.n; ++i) {
      const double f = grid.ValueAt(i);
      // A gain of 100/f behind a 1 ms delay: the phase runs to -360 degrees at 1 kHz.
      lg[i] = (100 / f) * std::exp(std::complex<double>(0, -2 * kPi * f * 1e-3));
      // Falls 10 dB per decade, from -120 dB at 1 Hz to -150 dB at 1 kHz; each part is a flat -130
      // dB.
      total[i] = 1e-12 / f;
      part[i] = 1e-13;
    }
    // The inputs hold pointers to the fixture's members, so a test can change spurs and fill again
    // without setting the pointer anew.
    in.grid = &grid;
    in.analysisFrequency = 70e6;
    in.loopGain = &lg;
    in.closedLoop = &lg;
    in.total = &total;
    // Every part has a vector, so a part that ends up without data was left out because of the
    // other inputs, not because of a null pointer.
    in.vco = in.reference = in.chip = in.loopFilter = in.lo = in.sigmaDelta = in.prescaler = &part;
    in.spurs = &spurs;
  }

  // Declared before the vectors because their sizes come from grid.GetCount() in the initializer
  // list, and members are built in declaration order.
  YALogarithmicRange grid;
  Vector<std::complex<double>> lg;
  Vector<double> total;
  Vector<double> part;
  SpurFigures spurs;
  FrequencyResultInputs in;
};

TEST_F(FillFixture, LoopGainAndUnwrappedPhase) {
  auto r = Make(Id::kLoopGain);
  ASSERT_EQ(FillFrequencyResult(in, r.get()), 1);
  auto& gain = static_cast<YARealResult&>(*r);
  auto& phase = static_cast<YARealResult&>(*r->nextCompanion);
  EXPECT_EQ(gain.caption, "Open Loop Gain at 70.0MHz");
  ASSERT_EQ(gain.values.n, grid.GetCount());
  for (int i = 0; i < gain.values.n; ++i) {
    const double f = grid.ValueAt(i);
    EXPECT_NEAR(gain.values[i], 20 * std::log10(100 / f), 1e-9);
    // The principal angle would wrap once past 500 Hz: at about 501 Hz the phase is -180.4
    // degrees, which std::arg gives as +179.6. Neighbouring grid points differ by at most about 74
    // degrees, so the unwrapping is unambiguous.
    EXPECT_NEAR(phase.values[i], -360 * f * 1e-3, 1e-6) << f;
  }
  EXPECT_EQ(gain.yTitle, "Gain");
  EXPECT_EQ(gain.yUnits, "dB");
  EXPECT_EQ(gain.xTitle, "Frequency");
  EXPECT_EQ(gain.flags & (F::kBit0 | F::kBit21 | F::kBit22 | F::kTitleSet),
            F::kBit0 | F::kBit21 | F::kBit22 | F::kTitleSet);
  EXPECT_EQ(phase.yUnits, "deg");
  EXPECT_EQ(phase.flags & F::kFixedY, F::kFixedY);
  // The fixed axis does not follow the data, which runs down to -360 degrees here.
  EXPECT_EQ(phase.yMin, -180);
  EXPECT_EQ(phase.computed, 1);  // valid with its parent, so its plot trace takes the data
}

// Which result reads which transfer function: the closed loop here differs from the loop gain.
struct TransferCase {
  int id;
  const char* caption;
  bool closedLoop;  // else the loop gain
  bool phase;       // a phase companion, unwrapped, is filled too
};

// Uses WithParamInterface because FillFixture already derives from ::testing::Test, and
// TestWithParam would bring in a second copy of that base.
class TransferFill : public FillFixture, public ::testing::WithParamInterface<TransferCase> {};

TEST_P(TransferFill, ReadsItsOwnTransferFunction) {
  const TransferCase& c = GetParam();
  Vector<std::complex<double>> t(lg.n);
  // The fixture points both inputs at the same vector. With G / (1 + G) in place of one, they are
  // far apart: at 1 Hz the loop gain is 40 dB and the closed loop about -0.1 dB, so reading the
  // wrong one fails.
  for (int i = 0; i < t.n; ++i) t[i] = lg[i] / (1.0 + lg[i]);
  in.closedLoop = &t;
  auto r = Make(c.id);
  ASSERT_EQ(FillFrequencyResult(in, r.get()), 1);
  auto& g = static_cast<YARealResult&>(*r);
  EXPECT_EQ(g.caption, c.caption);
  EXPECT_EQ(g.yTitle, "Gain");
  EXPECT_EQ(g.yUnits, "dB");
  const Vector<std::complex<double>>& x = c.closedLoop ? t : lg;
  ASSERT_EQ(g.values.n, x.n);
  for (int i = 0; i < x.n; ++i) EXPECT_NEAR(g.values[i], 10 * std::log10(std::norm(x[i])), 1e-9) << i;
  // Rows without a phase stop here, before nextCompanion is dereferenced.
  if (!c.phase) return;
  auto& p = static_cast<YARealResult&>(*r->nextCompanion);
  ASSERT_EQ(p.values.n, x.n);
  for (int i = 0; i < x.n; ++i) {
    // The same angle as x, and never a jump of half a turn or more between neighbours.
    const double a = p.values[i] * kPi / 180;
    // Sine and cosine are compared because the unwrapped angle may differ from std::arg by whole
    // turns, such as -286 against 74 degrees at 794 Hz.
    EXPECT_NEAR(std::cos(a), std::cos(std::arg(x[i])), 1e-9) << i;
    EXPECT_NEAR(std::sin(a), std::sin(std::arg(x[i])), 1e-9) << i;
    if (i) {
      // This is what detects a missing unwrap: a wrapped loop-gain phase would jump from about
      // -143 to +180 degrees between 398 and 501 Hz.
      EXPECT_LT(std::fabs(p.values[i] - p.values[i - 1]), 180) << i;
    }
  }
  EXPECT_EQ(p.yTitle, "Phase");
  EXPECT_EQ(p.computed, 1);
  EXPECT_EQ(p.flags & (F::kBit0 | F::kFixedY), F::kBit0 | F::kFixedY);
  EXPECT_EQ(p.yMax, 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Results, TransferFill, ::testing::Values(
    TransferCase{Id::kLoopGain, "Open Loop Gain at 70.0MHz", false, true},
    TransferCase{Id::kRefToOutput, "Closed Loop Gain at 70.0MHz", true, true},
    TransferCase{Id::kOffsetOscPhaseNoise, "Offset Osc Mod Response at VCO Freq = 70.0MHz", true, false},
    TransferCase{Id::kOffsetOscModulationResponse, "Offset Osc Mod Response at VCO Freq = 70.0MHz", true, false}));
// clang-format on

TEST_F(FillFixture, ModulationResponsePhaseIsMinusTheAngleOfOnePlusTheLoopGain) {
  auto r = Make(Id::kModulationResponse);
  ASSERT_EQ(FillFrequencyResult(in, r.get()), 1);
  auto& m = static_cast<YARealResult&>(*r);
  auto& p = static_cast<YARealResult&>(*r->nextCompanion);
  EXPECT_EQ(m.yTitle, "Modulation Response");
  EXPECT_EQ(m.flags & (F::kTitleSet | F::kBit21), F::kTitleSet | F::kBit21);
  ASSERT_EQ(p.values.n, lg.n);
  // The response goes as 1 / (1 + G), so its phase is the negated angle of the denominator. It is
  // the principal value from atan2, within half a turn either way.
  for (int i = 0; i < lg.n; ++i) {
    const std::complex<double> d = 1.0 + lg[i];
    EXPECT_NEAR(p.values[i], -std::atan2(d.imag(), d.real()) * 180 / kPi, 1e-9) << i;
  }
  EXPECT_EQ(p.yUnits, "deg");
  EXPECT_NE(p.flags & F::kBit0, 0u);
}

TEST_F(FillFixture, ModulationResponse) {
  auto r = Make(Id::kModulationResponse);
  ASSERT_EQ(FillFrequencyResult(in, r.get()), 1);
  auto& m = static_cast<YARealResult&>(*r);
  EXPECT_EQ(m.caption, "FM Response at 70.0MHz");
  // The 1e-20 keeps the logarithm finite if 1 + G reaches zero, where the level would stop at 200
  // dB.
  for (int i = 0; i < m.values.n; ++i)
    EXPECT_NEAR(m.values[i], -10 * std::log10(std::norm(1.0 + lg[i]) + 1e-20), 1e-9);
  // The same result object is filled again, so the refusal also has to mark a result that held
  // data a moment ago.
  in.translationLoop = true;
  EXPECT_EQ(FillFrequencyResult(in, r.get()), 0);
  EXPECT_NE(m.flags & F::kNoData, 0u);
  // Cleared so that the 0x2000 flag alone accounts for the next refusal.
  in.translationLoop = false;
  in.analysisFlags = 0x2000;
  EXPECT_EQ(FillFrequencyResult(in, r.get()), 0);
}

TEST_F(FillFixture, PhaseNoiseWithTwoPlottedSpurs) {
  spurs.plottedCount = 2;
  spurs.triples = {10, -120, -90, 20, -123, -95};
  auto r = Make(Id::kOutputPhaseNoise);
  ASSERT_EQ(FillFrequencyResult(in, r.get()), 1);
  auto& pn = static_cast<YARealResult&>(*r);
  const int n = grid.GetCount();
  // Two spurs of three numbers each follow the grid values, so index n + 3 is the second spur's
  // offset and n + 5 its last number.
  ASSERT_EQ(pn.values.n, n + 6);
  EXPECT_NEAR(pn.values[0], -120, 1e-9);
  EXPECT_NEAR(pn.values[n - 1], -150, 1e-6);
  EXPECT_EQ(pn.values[n + 3], 20);
  EXPECT_EQ(pn.values[n + 5], -95);
  EXPECT_EQ(pn.thirdText, "Worst case Fractional-N spurs shown");
  EXPECT_NE(pn.flags & F::kSpurTriples, 0u);
  EXPECT_EQ(pn.caption, "Phase Noise at 70.0MHz");
  EXPECT_EQ(pn.yUnits, "dBc/Hz");
  EXPECT_EQ(pn.yMin, -160);  // the smallest is -150
  // Not a translation loop, no modulator, no prescaler: those parts have no data.
  EXPECT_EQ(pn.FindCompanion(Id::kVCO)->computed, 1);
  EXPECT_NEAR(static_cast<YARealResult*>(pn.FindCompanion(Id::kVCO))->values[3], -130, 1e-9);
  for (int id : {Id::kLO, Id::kSDM, Id::kPrescaler}) {
    EXPECT_EQ(pn.FindCompanion(id)->computed, 0) << id;
    EXPECT_NE(pn.FindCompanion(id)->flags & F::kNoData, 0u) << id;
  }
}

TEST_F(FillFixture, PhaseNoiseNotes) {
  auto r = Make(Id::kOutputPhaseNoise);
  auto& pn = static_cast<YARealResult&>(*r);
  spurs.plottedCount = 1;
  spurs.triples = {300, -140, -100};
  spurs.integerBoundary.aboveNoise = 1;
  in.phaseNoisePrefix = "RF Out - ";
  FillFrequencyResult(in, r.get());
  EXPECT_EQ(pn.thirdText, "Integer Boundary Spur shown");
  EXPECT_EQ(pn.caption, "RF Out - Phase Noise at 70.0MHz");
  EXPECT_EQ(pn.values.n, grid.GetCount() + 3);
  // Only the note depends on aboveNoise here; the spur is still plotted, so its triple flag stays
  // set.
  spurs.integerBoundary.aboveNoise = 0;
  FillFrequencyResult(in, r.get());
  EXPECT_EQ(pn.thirdText, "");
  EXPECT_NE(pn.flags & F::kSpurTriples, 0u);
  // The triples vector still holds three numbers, so plottedCount decides what is appended. The
  // refill must also shrink the values and clear the flag left by the earlier one.
  spurs.plottedCount = 0;
  FillFrequencyResult(in, r.get());
  EXPECT_EQ(pn.values.n, grid.GetCount());
  EXPECT_EQ(pn.flags & F::kSpurTriples, 0u);
}

TEST_F(FillFixture, TheMaskTravelsWithThePhaseNoise) {
  PlotMask mask;
  std::string errors;
  // The carriage return separates two segments, and the k and M suffixes scale the frequencies.
  ASSERT_TRUE(mask.ParseText("10.0k, -90.0, 1.00M, -130\r100, -70, 1k, -80, 10k, -90", errors));
  mask.name = "Spec A";
  mask.thickness = 2;
  in.mask = &mask;
  auto r = Make(Id::kOutputPhaseNoise);
  ASSERT_EQ(FillFrequencyResult(in, r.get()), 1);
  auto* m = dynamic_cast<YAMaskResult*>(r->FindCompanion(Id::kMask));
  ASSERT_NE(m, nullptr);
  // Each segment is stored as its point count followed by its frequency and level pairs: 1 + 2 x 2
  // numbers, then 1 + 2 x 3, making 12.
  const double expected[] = {2, 1e4, -90, 1e6, -130, 3, 100, -70, 1e3, -80, 1e4, -90};
  ASSERT_EQ(m->maskValues.n, 12);
  for (int i = 0; i < 12; ++i) EXPECT_DOUBLE_EQ(m->maskValues[i], expected[i]) << i;
  EXPECT_EQ(m->thirdText, "Mask: \"Spec A\"");
  EXPECT_EQ(m->value2, 2);
  // The result keeps a pointer to the caller's mask, so the mask must outlive any use of it; here
  // it is declared before the result and destroyed after it.
  EXPECT_EQ(m->mask, &mask);
  EXPECT_TRUE(m->HasData());
}

TEST_F(FillFixture, AuxiliaryPhaseNoiseStartsFromTheTotal) {
  auto r = Make(Id::kAuxOPPhaseNoise);
  auto& aux = static_cast<YARealResult&>(*r);
  EXPECT_EQ(FillFrequencyResult(in, r.get()), 0);  // no auxiliary output
  in.auxOutputActive = true;
  in.auxPhaseNoisePrefix = "RFoutB - ";
  spurs.plottedCount = 1;
  // Unlike the output phase noise, this result builds its triple from the integer boundary
  // figures: offset, curve level at that offset, spur level. The triples vector is not set in this
  // test.
  spurs.integerBoundary.shownOnPlot = 1;
  spurs.integerBoundary.aboveNoise = 1;
  spurs.integerBoundary.offset = 15;
  spurs.integerBoundary.level = -100;
  ASSERT_EQ(FillFrequencyResult(in, r.get()), 1);
  EXPECT_EQ(aux.caption, "RFoutB - Phase Noise at 70.0MHz");
  const int n = grid.GetCount();
  ASSERT_EQ(aux.values.n, n + 3);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(aux.values[i], -120 - 10 * std::log10(grid.ValueAt(i)), 1e-9);
  // 15 Hz lies between the grid points 10^1.1 and 10^1.2, where the curve is -131 and -132 dB; the
  // logarithmic grid draws the straight line between them in log f.
  EXPECT_EQ(aux.values[n], 15);
  EXPECT_NEAR(aux.values[n + 1], -131 - (std::log10(15.0) - 1.1) / 0.1, 1e-9);
  EXPECT_EQ(aux.values[n + 2], -100);
  EXPECT_EQ(aux.thirdText, "Integer Boundary Spur shown");
  EXPECT_NE(aux.flags & F::kSpurTriples, 0u);
  EXPECT_EQ(aux.flags & (F::kBit0 | F::kBit21 | F::kTitleSet), F::kBit0 | F::kBit21 | F::kTitleSet);
  EXPECT_EQ(aux.yTitle, "Phase Noise");
  EXPECT_EQ(aux.yUnits, "dBc/Hz");
  EXPECT_EQ(aux.xTitle, "Frequency");
  EXPECT_EQ(aux.yMin, -160);  // the smallest is -150

  // Here the triple flag goes together with the note, whereas the output phase noise keeps its
  // flag in the same situation.
  spurs.integerBoundary.aboveNoise = 0;
  FillFrequencyResult(in, r.get());
  EXPECT_EQ(aux.thirdText, "");
  EXPECT_EQ(aux.flags & F::kSpurTriples, 0u);
  // This field decides whether the three extra values are appended at all, even with plottedCount
  // still 1.
  spurs.integerBoundary.shownOnPlot = 0;
  FillFrequencyResult(in, r.get());
  EXPECT_EQ(aux.values.n, n);
}

TEST_F(FillFixture, ReferenceSpursSymmetric) {
  Vector<std::complex<double>> path(10);
  // Entry k belongs to harmonic k + 1 of the 100 kHz phase detector frequency, so its magnitude is
  // 10 / (k + 1).
  for (int k = 0; k < 10; ++k) path[k] = std::complex<double>(0, 1e6 / ((k + 1) * 1e5));
  LeakageInputs li;
  li.chargePumpCurrent = 1e-3;
  li.leakageCurrent = 1e-9;
  li.spurForwardPath = &path;
  LeakageSpurs leakage;
  ComputeLeakageSpurs(li, leakage);
  in.leakage = &leakage;
  in.pdFrequency = 1e5;
  auto r = Make(Id::kReferenceSpurs);
  ASSERT_EQ(FillFrequencyResult(in, r.get()), 1);
  auto& s = static_cast<YARealResult&>(*r);
  EXPECT_EQ(s.caption, "Leakage Spurs at 70.0MHz");
  ASSERT_EQ(s.values.n, 21);
  // The middle of the 21 points is the carrier at 0 dB. Harmonic k + 1 sits at 11 + k and is
  // mirrored at 9 - k, so the first is at 11 and 9, with a level of -160 dB.
  EXPECT_EQ(s.values[10], 0);
  for (int k = 0; k < 10; ++k) {
    // (Il |Z Kv / fk|)^2 with |Z Kv / fk| = 10 / (k+1)
    const double expected = 20 * std::log10(1e-9 * 10 / (k + 1));
    EXPECT_NEAR(s.values[11 + k], expected, 1e-9);
    EXPECT_EQ(s.values[9 - k], s.values[11 + k]);
  }
  EXPECT_EQ(s.GetXRange()->GetStart(), -1e6);
  EXPECT_EQ(s.GetXRange()->GetStop(), 1e6);
  EXPECT_EQ(s.xTitle, "Offset Frequency");
  EXPECT_EQ(s.yTitle, "Spur Level");

  li.phaseDetectorType = 1;
  // Recomputes into the object the inputs already point to, so the next fill sees the change.
  ComputeLeakageSpurs(li, leakage);
  EXPECT_EQ(FillFrequencyResult(in, r.get()), 0);
  EXPECT_NE(s.flags & F::kNoData, 0u);
  // The levels of the earlier successful fill must not survive a refused one.
  for (int i = 0; i < s.values.n; ++i) EXPECT_EQ(s.values[i], 0);
}

TEST_F(FillFixture, OffsetOscillatorAndTheUnfilled) {
  auto r = Make(Id::kOffsetOscModulationResponse);
  ASSERT_EQ(FillFrequencyResult(in, r.get()), 1);
  auto& o = static_cast<YARealResult&>(*r);
  EXPECT_EQ(o.caption, "Offset Osc Mod Response at VCO Freq = 70.0MHz");
  EXPECT_NEAR(o.values[0], 40, 1e-9);  // |T| = 100 at 1 Hz
  auto v = Make(Id::kVCOToOutput);
  EXPECT_EQ(FillFrequencyResult(in, v.get()), 0);
  // Nothing is filled before the first pass.
  FrequencyResultInputs none;
  // The result was filled successfully above, so the refusal comes from the default inputs alone.
  EXPECT_EQ(FillFrequencyResult(none, r.get()), 0);
}

}  // namespace
