// The transient results filled from a small hand-made run: vectors, titles, limits, highlight, no-data.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/RampProgram.h"
#include "analysis/TimeDomainResults.h"
#include "analysis/TimeSimulationRun.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YARange.h"
#include "dataflow/YARealResult.h"
#include "dataflow/YAResultsSource.h"

namespace {

namespace T = TimeDomainResultType;
// Bits of YARealResult::flags as these tests see them. A fill that returns 0 for a catalogued type
// leaves kNoData set, and a successful one clears it. kFixedY goes with limits the fill wrote to
// yMin and yMax; kLogY is added for the absolute error of a step.
constexpr std::uint32_t kNoData = 0x2000000, kFixedY = 0x8, kLogY = 0x40;

class Owner : public YAResultsSource {
 public:
  explicit Owner(YAWorkbookDocObject* doc) : YAResultsSource("TimeDomain", doc) {}
};

Vector<double> V(std::vector<double> v) {
  Vector<double> out;
  out.Assign(static_cast<int>(v.size()), v.data());
  return out;
}

// Copies the samples out so that gtest can compare and print them as a std::vector; a result with
// n of 0 gives an empty one.
std::vector<double> Values(const YARealResult& r) { return {r.values.data, r.values.data + r.values.n}; }

// Five samples one microsecond apart of a step settling on 1 GHz.
class RunFixture : public ::testing::Test {
 protected:
  // The view holds pointers to the fixture's vectors, so a test that rewrites `frequency` in place
  // or assigns to it changes what the next fill reads, with no need to set the pointer again.
  RunFixture() {
    view.time = &time;
    view.frequency = &frequency;
    view.pdOutput = &pd;
    view.nodeVoltage = &node;
    view.phaseError = &phase;
    view.lockDetectOutput = &ld;
    view.idealFrequency = &ideal;
    view.type = TimeSimulationInputs::kFreqChange;
    view.targetOutputFrequency = 1e9;
    // Later than the last sample at 4 us, so a fill that took its X limit from here instead of
    // from the samples would show.
    view.endTime = 4.5e-6;
  }
  // Each result is allocated on its own, so a reference returned earlier stays valid when a second
  // call makes the vector grow; several tests hold two at once.
  YARealResult& Result() {
    results.push_back(std::make_unique<YARealResult>("R", &owner, 0, 0, 0));
    return *results.back();
  }

  CYAWorkbookDoc doc{"Book"};
  Owner owner{&doc};
  // Declared after `doc` and `owner`, so the results are destroyed before the objects they were
  // constructed with.
  std::vector<std::unique_ptr<YARealResult>> results;
  Vector<double> time = V({0, 1e-6, 2e-6, 3e-6, 4e-6});
  Vector<double> frequency = V({1e9 + 50, 1e9 + 20, 1e9 - 5, 1e9 + 2, 1e9 + 1});
  Vector<double> pd = V({1e-3, -2e-3, 0, 5e-4, 0});
  Vector<double> node = V({0.5, 0.6, 0.7, 0.65, 0.66});
  Vector<double> phase = V({12, -8, 3, -1, 0.5});
  Vector<double> ld = V({0, 0, 1.2, 3.3, 3.3});
  // Climbs 10 Hz per sample, so each sample has a different error against it: the third is -5 - 20
  // = -25 Hz.
  Vector<double> ideal = V({1e9, 1e9 + 10, 1e9 + 20, 1e9 + 30, 1e9 + 40});
  TimeDomainRunView view;
};

TEST_F(RunFixture, Catalogue) {
  const char* names[] = {"TransientResponse", "FrequencyError",   "PhaseDetectorOutput",
                         "NodeOutput",        "OutputPhaseError", "LockDetectOutput"};
  for (int i = 0; i < 6; ++i) {
    // Entry i describes type i + 1, so the order of the table is fixed and 0 is not a valid type.
    EXPECT_EQ(kTimeDomainResults[i].type, i + 1);
    EXPECT_STREQ(kTimeDomainResults[i].name, names[i]);
  }
}

struct CopyCase {
  int type;
  int modulation;  // run type
  // Nonzero means the phase detector samples are a current: the unit becomes A instead of V, and
  // the values stay as they are.
  int current;
  const char* yTitle;
  const char* yUnits;
  const char* caption;
  std::vector<double> values;
};

class CopiedCurve : public RunFixture, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopiedCurve, TimeAxisValuesAndTitles) {
  const CopyCase& c = GetParam();
  view.type = c.modulation ? TimeSimulationInputs::kModulation : TimeSimulationInputs::kFreqChange;
  view.modulationKind = kFSK;
  view.pdOutputIsCurrent = c.current;
  YARealResult& r = Result();
  // Set beforehand so that the flag check below proves a successful fill clears it.
  r.flags |= kNoData;
  ASSERT_EQ(FillTimeDomainResult(r, c.type, view), 1);
  EXPECT_EQ(Values(r), c.values);
  ASSERT_NE(r.GetXRange(), nullptr);
  ASSERT_EQ(r.GetXRange()->GetCount(), 5);
  EXPECT_EQ(r.GetXRange()->ValueAt(3), 3e-6);
  // The limits are the first and last sample times, not view.endTime.
  EXPECT_EQ(r.xMin, 0);
  EXPECT_EQ(r.xMax, 4e-6);
  // Bits 0x1 and 0x4 must be set and kNoData clear, hence 0x5 out of the three masked bits.
  EXPECT_EQ(r.flags & (0x1 | 0x4 | kNoData), 0x5u);
  EXPECT_EQ(r.xTitle, "Time");
  EXPECT_EQ(r.xUnits, "s");
  EXPECT_EQ(r.yTitle, c.yTitle);
  EXPECT_EQ(r.yUnits, c.yUnits);
  EXPECT_EQ(r.caption, c.caption);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Kinds, CopiedCurve, ::testing::Values(
    CopyCase{T::kTransientResponse, 0, 0, "Frequency", "Hz", "", {1e9 + 50, 1e9 + 20, 1e9 - 5, 1e9 + 2, 1e9 + 1}},
    CopyCase{T::kPhaseDetectorOutput, 0, 1, "PD Out", "A", "", {1e-3, -2e-3, 0, 5e-4, 0}},
    CopyCase{T::kPhaseDetectorOutput, 0, 0, "PD Out", "V", "", {1e-3, -2e-3, 0, 5e-4, 0}},
    CopyCase{T::kNodeOutput, 0, 0, "Node Voltage", "V", "", {0.5, 0.6, 0.7, 0.65, 0.66}},
    CopyCase{T::kOutputPhaseError, 0, 0, "Phase Error", "deg", "Output Phase Error", {12, -8, 3, -1, 0.5}},
    CopyCase{T::kOutputPhaseError, 1, 0, "Phase Error", "deg", "Output Phase Error", {12, -8, 3, -1, 0.5}},
    CopyCase{T::kLockDetectOutput, 0, 0, "LD Output", "V", "", {0, 0, 1.2, 3.3, 3.3}}));
// clang-format on

TEST_F(RunFixture, PhaseErrorLimitsWidenForPSK) {
  YARealResult& step = Result();
  ASSERT_EQ(FillTimeDomainResult(step, T::kOutputPhaseError, view), 1);
  // Fixed limits, not fitted ones: the samples reach only from -8 to 12 degrees.
  EXPECT_EQ(step.yMin, -50);
  EXPECT_EQ(step.yMax, 50);
  EXPECT_TRUE(step.flags & kFixedY);
  view.type = TimeSimulationInputs::kModulation;
  // The caption and the wider limits need this kind; a modulation run with kFSK keeps "Output
  // Phase Error" in the table above.
  view.modulationKind = kPSK;
  YARealResult& psk = Result();
  ASSERT_EQ(FillTimeDomainResult(psk, T::kOutputPhaseError, view), 1);
  EXPECT_EQ(psk.caption, "Output Phase");
  EXPECT_EQ(psk.yMin, -180);
  EXPECT_EQ(psk.yMax, 180);
}

struct ErrorCase {
  std::vector<double> offsets;  // output minus target, Hz
  double lower;                 // axis floor for the largest error m
};

class StepError : public RunFixture, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(StepError, AbsoluteErrorOnALogAxis) {
  const ErrorCase& c = GetParam();
  // Only the output moves, while the target stays at 1 GHz. The offsets are multiples of 0.25 Hz,
  // which a double holds exactly beside 1e9, so subtracting the target gives them back without
  // rounding.
  for (int i = 0; i < 5; ++i) frequency[i] = 1e9 + c.offsets[static_cast<std::size_t>(i)];
  YARealResult& r = Result();
  ASSERT_EQ(FillTimeDomainResult(r, T::kFrequencyError, view), 1);
  double m = 0;
  for (int i = 0; i < 5; ++i) {
    // The small term keeps an error of exactly zero above zero, since a log axis cannot show 0.
    const double e = std::abs(c.offsets[static_cast<std::size_t>(i)]) + 1e-14;
    EXPECT_DOUBLE_EQ(r.values[i], e) << i;
    m = std::max(m, e);
  }
  EXPECT_DOUBLE_EQ(r.yMax, m);
  // The tolerance is relative because the expected floors run from 1e-16 to 0.1.
  EXPECT_NEAR(r.yMin, c.lower, c.lower * 1e-9);  // the 1e-14 offset moves m / 100 a little
  // 0x4d is kLogY, kFixedY and the bits 0x4 and 0x1 that the copied curves also carry.
  EXPECT_EQ(r.flags & 0x4d, 0x4du);
  EXPECT_EQ(r.caption, "|Freq Error|");
  EXPECT_EQ(r.yTitle, "Abs Frequency Error");
  EXPECT_EQ(r.yUnits, "Hz");
  EXPECT_EQ(r.thirdText, "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ranges, StepError, ::testing::Values(
    ErrorCase{{50, 20, -5, 2, 1}, 0.1},            // m above 10 Hz: the floor is 0.1 Hz
    ErrorCase{{8, -3, 1, 0.5, 0.25}, 0.08},        // m = 8 Hz: one hundredth of it
    ErrorCase{{2, -9.5, 1, 0.5, 0.25}, 0.095},     // a negative offset counts by its size
    ErrorCase{{0, 0, 0, 0, 0}, 1e-16}));           // settled exactly: the offset alone
// clang-format on

TEST_F(RunFixture, WorstCaseAutocalNote) {
  view.simulationFlags = 0x40;
  view.vcoAutocalFlags = 0x10;
  view.autocalEnabled = 1;
  YARealResult& r = Result();
  FillTimeDomainResult(r, T::kFrequencyError, view);
  EXPECT_EQ(r.thirdText, "Worst case autocal time shown");
  // Each row breaks one of the three conditions and keeps the other two. The same result is filled
  // again, so an empty text also proves that the earlier note is removed.
  for (auto [flags, family, on] : {std::tuple{0x0u, 0x10u, 1}, {0x40u, 0x8u, 1}, {0x40u, 0x10u, 0}}) {
    view.simulationFlags = flags;
    view.vcoAutocalFlags = family;
    view.autocalEnabled = on;
    FillTimeDomainResult(r, T::kFrequencyError, view);
    EXPECT_EQ(r.thirdText, "") << flags << " " << family << " " << on;
  }
}

TEST_F(RunFixture, AutocalStaircaseLeftOutOfTheFrequencyScale) {
  // The first two samples are the band search's trial frequencies.
  frequency = V({3e9, 3e9, 1e9 - 5, 1e9 + 2, 1e9 + 1});
  view.autocalPreRoll = 1;
  view.autocalTime = 2e-6;
  YARealResult& r = Result();
  // Cleared first, so that finding it set afterwards is the fill's doing.
  r.flags &= ~kFixedY;
  ASSERT_EQ(FillTimeDomainResult(r, T::kTransientResponse, view), 1);
  EXPECT_TRUE(r.flags & 0x2);
  EXPECT_TRUE(r.flags & kFixedY);
  EXPECT_EQ(r.yMin, 1e9 - 5);  // from the sample at 2 us on
  EXPECT_EQ(r.yMax, 1e9 + 2);
  // A run that ended inside the search scales to everything.
  view.endTime = 1.5e-6;
  YARealResult& early = Result();
  early.flags &= ~kFixedY;
  ASSERT_EQ(FillTimeDomainResult(early, T::kTransientResponse, view), 1);
  // Only endTime differs from the fill above: 1.5 us lies before the autocalTime of 2 us, so no
  // limits are fixed, although the view still holds samples from 2 us on.
  EXPECT_FALSE(early.flags & kFixedY);
}

struct WindowCase {
  double start, end;
  // `first` is the first sample at or after the start, `last` the first one beyond the end but at
  // least first + 1. For 1.5 to 2.5 us these are samples 2 and 3; for 1.2 to 1.5 us both searches
  // stop at 2, so `last` becomes 3. With no sample after the start, `first` falls back to 0.
  std::uint32_t first, last;
};

class RampError : public RunFixture, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(RampError, SignedErrorWithTheAnalysedRampHighlighted) {
  const WindowCase& c = GetParam();
  view.type = TimeSimulationInputs::kModulation;
  view.modulationKind = kSingleRamp;
  view.windowStart = c.start;
  view.windowEnd = c.end;
  YARealResult& r = Result();
  ASSERT_EQ(FillTimeDomainResult(r, T::kFrequencyError, view), 1);
  // Output minus ideal line with its sign kept, not minus the target: 50 - 0, 20 - 10, -5 - 20, 2
  // - 30, 1 - 40.
  EXPECT_EQ(Values(r), (std::vector<double>{50, 10, -25, -28, -39}));
  EXPECT_EQ(r.yMin, -39);
  EXPECT_EQ(r.yMax, 50);
  EXPECT_TRUE(r.flags & kFixedY);
  // Signed errors include negative values, which a log axis cannot show, so the limits are the
  // plain minimum and maximum.
  EXPECT_FALSE(r.flags & kLogY);
  EXPECT_EQ(r.caption, "Frequency Error");
  EXPECT_EQ(r.yTitle, "Frequency Error");
  // An ASSERT, because the lines below dereference the attachment.
  ASSERT_TRUE(r.HasAttachment());
  EXPECT_EQ(r.attachment->words[0], c.first);
  EXPECT_EQ(r.attachment->words[1], c.last);
  EXPECT_EQ(r.attachment->words[2], 0xC8009Bu);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Windows, RampError, ::testing::Values(
    WindowCase{1e-6, 3e-6, 1, 4},     // a sample exactly at the start belongs to the ramp
    WindowCase{1.5e-6, 2.5e-6, 2, 3},
    WindowCase{1.2e-6, 1.5e-6, 2, 3}, // shorter than a sample spacing: still one segment
    WindowCase{0, 0, 0, 1},           // never opened: from 0 to the next sample
    WindowCase{3e-6, 9e-6, 3, 5},     // still open at the end: to the sample count
    WindowCase{5e-6, 9e-6, 0, 5}));   // opened after the last sample
// clang-format on

TEST_F(RunFixture, NoDataCases) {
  // One combination per row that must give no curve; `flags` goes to view.simulationFlags, where
  // 0x10000 rules out the phase detector output and 0x20000 the lock detect output.
  struct Case {
    int type, runType, kind;
    std::uint32_t flags;
  };
  const int M = TimeSimulationInputs::kModulation, S = TimeSimulationInputs::kFreqChange;
  // clang-format off
  const Case cases[] = {
      {T::kFrequencyError, M, kSawtooth, 0},     // only single ramps and the fast ramp have an ideal line
      {T::kFrequencyError, M, kTriangle, 0},
      {T::kFrequencyError, M, kFSK, 0},
      {T::kPhaseDetectorOutput, S, kFSK, 0x10000},
      {T::kLockDetectOutput, S, kFSK, 0x20000},
      {T::kLockDetectOutput, M, kSingleRamp, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    view.type = c.runType;
    view.modulationKind = c.kind;
    view.simulationFlags = c.flags;
    // A new result per case, so the empty values and title cannot be leftovers from an earlier
    // fill.
    YARealResult& r = Result();
    EXPECT_EQ(FillTimeDomainResult(r, c.type, view), 0) << c.type << " " << c.kind;
    EXPECT_TRUE(r.flags & kNoData) << c.type << " " << c.kind;
    EXPECT_EQ(r.values.n, 0);
    EXPECT_EQ(r.yTitle, "") << "no titles where the curve does not exist";
  }
  // Types outside 1 to 6 are refused by the return value alone; the result is not marked as having
  // no data.
  YARealResult& r = Result();
  EXPECT_EQ(FillTimeDomainResult(r, 7, view), 0);
  EXPECT_EQ(FillTimeDomainResult(r, 0, view), 0);
  EXPECT_FALSE(r.flags & kNoData);
}

TEST_F(RunFixture, AnEmptyRunKeepsThePreviousCurve) {
  YARealResult& r = Result();
  ASSERT_EQ(FillTimeDomainResult(r, T::kNodeOutput, view), 1);
  // Overwritten to show that the failing fill below writes the title again while leaving the curve
  // alone.
  r.yTitle = "old";
  Vector<double> none;
  // Only the time vector is emptied. The node voltages still hold five samples, so it is the
  // missing times that stop the fill.
  view.time = &none;
  EXPECT_EQ(FillTimeDomainResult(r, T::kNodeOutput, view), 0);
  EXPECT_TRUE(r.flags & kNoData);
  EXPECT_EQ(Values(r), (std::vector<double>{0.5, 0.6, 0.7, 0.65, 0.66}));
  EXPECT_EQ(r.GetXRange()->GetCount(), 5);
  EXPECT_EQ(r.yTitle, "Node Voltage");  // titles are refreshed all the same
  view.time = &time;
  ASSERT_EQ(FillTimeDomainResult(r, T::kNodeOutput, view), 1);
  EXPECT_FALSE(r.flags & kNoData);
  // A ramp run whose ideal line was not recorded has no error curve.
  view.type = TimeSimulationInputs::kModulation;
  view.modulationKind = kFastRamp;
  // Time and output frequency are complete here, so the empty ideal line alone makes the fill
  // fail.
  view.idealFrequency = &none;
  YARealResult& ramp = Result();
  EXPECT_EQ(FillTimeDomainResult(ramp, T::kFrequencyError, view), 0);
  EXPECT_TRUE(ramp.flags & kNoData);
}

}  // namespace
