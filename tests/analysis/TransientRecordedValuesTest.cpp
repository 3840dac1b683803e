// Transient runs whose recorded samples, step counts and lock times were captured from a build before the
// stepping loop was made faster: reorganising the step's arithmetic must not move a single result.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "analysis/PLLTimeSimulation.h"
#include "design/PLLContext.h"
#include "loopfilter/LoopFilterManager.h"
#include "tests/analysis/RecordingTransientReport.h"
#include "tests/analysis/TransientTestLoop.h"
#include "tests/analysis/TutorialTimeDomain.h"

namespace {

// What a run is checked by: its counts, lock crossings, last voltage and, for every result vector, a
// few samples and the sum of all of them (so that no sample can move unseen).
struct Captured {
  std::int64_t passes, rejections;
  int points;
  double endTime, finalVoltage;
  double lock[5];
  double sums[7];
  double samples[7][4];  // at 1/7, 2/7, 4/7 of the points and the last
};

const Vector<double>* Channels(const TimeSimulationRun& r, int c) {
  const Vector<double>* v[7] = {&r.time,        &r.frequency,        &r.pdOutput,      &r.phaseError,
                                &r.nodeVoltage, &r.lockDetectOutput, &r.idealFrequency};
  return v[c];
}

int SampleIndex(int points, int k) {
  const int at[4] = {points / 7, 2 * points / 7, 4 * points / 7, points - 1};
  return at[k];
}

// Prints the figures as a table row, for capturing them again after a deliberate change of results.
void Print(const char* name, const TimeSimulationRun& r, const double* lock) {
  std::printf("%s: {%lld, %lld, %d, %.17g, %.17g,\n {", name, static_cast<long long>(r.passes),
              static_cast<long long>(r.rejections), r.time.n, r.endTime, r.finalOutputVoltage);
  for (int i = 0; i < 5; ++i) std::printf("%.17g%s", lock[i], i < 4 ? ", " : "},\n {");
  for (int c = 0; c < 7; ++c) {
    double s = 0;
    for (int i = 0; i < r.time.n; ++i) s += Channels(r, c)->data[i];
    std::printf("%.17g%s", s, c < 6 ? ", " : "},\n {");
  }
  for (int c = 0; c < 7; ++c) {
    std::printf("{");
    for (int k = 0; k < 4; ++k)
      std::printf("%.17g%s", Channels(r, c)->data[SampleIndex(r.time.n, k)], k < 3 ? ", " : "}");
    std::printf("%s", c < 6 ? ",\n  " : "}},\n");
  }
}

void ExpectCaptured(const Captured& want, const TimeSimulationRun& r, const double* lock) {
  EXPECT_EQ(want.passes, r.passes);
  EXPECT_EQ(want.rejections, r.rejections);
  ASSERT_EQ(want.points, r.time.n);
  EXPECT_DOUBLE_EQ(want.endTime, r.endTime);
  EXPECT_DOUBLE_EQ(want.finalVoltage, r.finalOutputVoltage);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(want.lock[i], lock[i]);
  }
  for (int c = 0; c < 7; ++c) {
    SCOPED_TRACE(c);
    double s = 0;
    for (int i = 0; i < r.time.n; ++i) s += Channels(r, c)->data[i];
    EXPECT_DOUBLE_EQ(want.sums[c], s);
    for (int k = 0; k < 4; ++k)
      EXPECT_DOUBLE_EQ(want.samples[c][k], Channels(r, c)->data[SampleIndex(r.time.n, k)]);
  }
}

// The third-order loop with the step a new design has (a twentieth of a reference cycle), all three
// lock detectors on, over 2,000 cycles: many samples, so the min/max intervals record them.
class RecordedLoop : public transient_test::Transient {
 protected:
  void SetUp() override {
    Transient::SetUp();
    in.maxStep = 0.05 / transient_test::kFpd;
    in.stopTime = 2000 / transient_test::kFpd;
    in.useMinMaxSampling = 1;
    in.lock.frequencyOn = in.lock.phaseOn = in.lock.lockDetectOn = 1;
    in.lock.frequencyTolerance[0] = 1e3;
    in.lock.frequencyTolerance[1] = 100;
    in.lock.phaseTolerance[0] = 10;
    in.lock.phaseTolerance[1] = 1;
    in.lock.lockDetectThreshold = 2;
  }
};

TEST_F(RecordedLoop, AThirdOrderStepRecordsWhatItDidBefore) {
  run.Run(in);
  ASSERT_EQ(1, run.minMaxMode);
  double lock[5];
  for (int i = 0; i < 5; ++i) lock[i] = run.lockTimes.Reported(i, run.endTime, transient_test::kFpd);
  const Captured before = {
      40957,
      0,
      1998,
      0.0020000499999987143,
      2.4999999999999614,
      {0.00018565001854726554, 0.00022250000155232943, 0.00017715002793778384, 0.00021375000293218164, 0},
      {1.9950029999999999, 1997999687276.5859, 0.47900000000000037, -252703.68496971956, 4994.9687276587019,
       0, 0},
      {{0.00028499999999999999, 0.00056999999999999998, 0.0011409999999999999, 0.0019970000000000001},
       {1000000007.9990163, 1000000000.0000296, 999999999.99999964, 999999999.99999964},
       {0.001, 0, 0, 0},
       {-0.074661969904354919, -2.3418766925686896e-07, 5.0888874903416267e-11, 5.0888874903416267e-11},
       {2.5000007999016236, 2.5000000000029567, 2.4999999999999614, 2.4999999999999614},
       {0, 0, 0, 0},
       {0, 0, 0, 0}}};
  ExpectCaptured(before, run, lock);
  if (HasFailure()) Print("loop", run, lock);
}

// The tutorial design's own frequency change, 100 to 130 MHz, through its System, with the filters of
// the tutorial's kind.
struct TutorialCase {
  const char* filter;
  Captured before;
};

class RecordedTutorial : public ::testing::TestWithParam<TutorialCase> {};

TEST_P(RecordedTutorial, TheTutorialStepRecordsWhatItDidBefore) {
  TutorialTimeDomain tutorial(GetParam().filter);
  ASSERT_TRUE(tutorial.Complete());
  RecordingTransientReport report;
  tutorial.world.system.SetReportSink(&report);
  PLLTimeSimulation* td = tutorial.td;
  td->Calculate(nullptr, 1);
  ASSERT_EQ(std::string::npos, tutorial.world.Log().find("Error")) << tutorial.world.Log();
  ExpectCaptured(GetParam().before, td->Run(), report.lock);
  if (HasFailure()) Print(GetParam().filter, td->Run(), report.lock);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, RecordedTutorial,
    ::testing::Values(
        TutorialCase{
            "CPP_2C",
            {1447,
             17,
             755,
             0.0027419999999999706,
             3.7499919359978637,
             {0.0024860001811028492, 0, 0, 0, 0.00060200000000000141},
             {1.0316107115966213, 98187807036.480804, 0.10000000000000006, -45423837.851460904,
              11337471.758358086, 3162.0129627645683, 0},
             {{0.00038787919659018965, 0.00077600000000000531, 0.0015600291489282951, 0.0027359999999999711},
              {137246338.05585048, 128464280.98797612, 130094225.28811884, 129999825.09396689},
              {0, 0, 0, 0},
              {-95741.626992476304, -2649.3475805400881, -1364.1698431486257, 6.7105476726953448},
              {21101.113968654168, 13022.785600623367, -2.7376379875931889e-05, 13069.142560085038},
              {2.4312430323785619, 3.9950659525936083, 4.9447834939403723, 4.9996723033504287},
              {0, 0, 0, 0}}}},
        TutorialCase{
            "CPP_3C",
            {1450,
             18,
             755,
             0.0027419999999999706,
             3.7499876340749934,
             {0.002498000363213332, 0, 0, 0, 0.00064200000000000249},
             {1.031799809707127, 98182848120.427994, 0.10400000000000006, -48645493.308513589,
              2833.9873433690036, 3133.0345923412492, 0},
             {{0.00038507178552390543, 0.00077600000000000542, 0.0015600324678793635, 0.0027359999999999711},
              {137542627.27053797, 128017624.73300177, 129946194.7015446, 129999722.65257443},
              {0, 0, 0, 0},
              {-165147.18218786494, 7516.3730819307175, -1519.4967531397504, 10.951517229862045},
              {4.378552272544832, 3.5848020610834812, 3.7455162251287168, 3.7499768877145367},
              {2.140805576533348, 3.7569445835290662, 4.9341385937686191, 4.9995196729941886},
              {0, 0, 0, 0}}}},
        TutorialCase{
            "CPP_4C",
            {1448,
             15,
             755,
             0.0027419999999999697,
             3.7499698149909406,
             {0.0025619999999999836, 0, 0, 0, 0.00064200000000000216},
             {1.0317790282148973, 98192408885.759903, 0.10800000000000007, -47829061.127239168,
              2835.7679145063107, 3122.2185289088911, 0},
             {{0.00038471432543253983, 0.00077600000000000498, 0.0015600448818755134, 0.0027359999999999702},
              {138317258.5166637, 127923859.0475968, 129934212.01566932, 129999444.60478544},
              {0, 0, 0, 0},
              {-144844.31041024442, 2019.320640698156, -2100.4717729925655, 15.756185729534963},
              {4.4282630456057364, 3.5797854995845544, 3.7451822564565078, 3.7499571448035316},
              {2.1845730531580601, 3.8127057045909538, 4.9202363040793244, 4.9992797573562235},
              {0, 0, 0, 0}}}}));

}  // namespace
