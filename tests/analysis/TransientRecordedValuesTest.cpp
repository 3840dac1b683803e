// Transient runs whose recorded samples, step counts and lock times were captured from a build before the
// stepping loop was made faster: reorganising the step's arithmetic must not move a single result.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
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
  // Both counts are compared exactly, while the doubles below go through EXPECT_DOUBLE_EQ, which
  // lets them differ by 4 units in the last place.
  std::int64_t passes, rejections;
  int points;
  double endTime, finalVoltage;
  // Entry i is lock time i of the run. The fifth is 0 in the rows of the third-order loop, the
  // second to fourth in those of the tutorial.
  double lock[5];
  // In the order of Channels, as are the rows of samples. A floating-point sum depends on its
  // order, so these run from the first point to the last.
  double sums[7];
  double samples[7][4];  // at 1/7, 2/7, 4/7 of the points and the last
};

// The order of this list is the order of sums and samples in the captured rows, so a vector moved
// here puts all of them out of step. c must be 0 to 6, and the pointer is good only as long as the
// run.
const Vector<double>* Channels(const TimeSimulationRun& r, int c) {
  const Vector<double>* v[7] = {&r.time,        &r.frequency,        &r.pdOutput,      &r.phaseError,
                                &r.nodeVoltage, &r.lockDetectOutput, &r.idealFrequency};
  return v[c];
}

// Integer division picks the points: 1998 points give 285, 570, 1141 and 1997, which in the loop's
// min/max runs lie at as many microseconds. An empty run would give -1 for the last, so there must
// be at least one point.
int SampleIndex(int points, int k) {
  const int at[4] = {points / 7, 2 * points / 7, 4 * points / 7, points - 1};
  return at[k];
}

// Prints the figures as a table row, for capturing them again after a deliberate change of results.
void Print(const char* name, const TimeSimulationRun& r, const double* lock) {
  // Seventeen significant digits bring a double back exactly once the row is pasted into the
  // source, and the braces follow the order of the fields of Captured.
  std::printf("%s: {%lld, %lld, %d, %.17g, %.17g,\n {", name, static_cast<long long>(r.passes),
              static_cast<long long>(r.rejections), r.time.n, r.endTime, r.finalOutputVoltage);
  for (int i = 0; i < 5; ++i) std::printf("%.17g%s", lock[i], i < 4 ? ", " : "},\n {");
  for (int c = 0; c < 7; ++c) {
    double s = 0;
    // Every vector is read up to the length of time, so each must hold at least as many entries.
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
  // Sums and samples can be compared only for the same number of points, as SampleIndex depends on
  // it. ASSERT leaves this function alone, so the caller still goes on to print the new row.
  ASSERT_EQ(want.points, r.time.n);
  EXPECT_DOUBLE_EQ(want.endTime, r.endTime);
  EXPECT_DOUBLE_EQ(want.finalVoltage, r.finalOutputVoltage);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(want.lock[i], lock[i]);
  }
  for (int c = 0; c < 7; ++c) {
    SCOPED_TRACE(c);
    // Added up in the same order as in Print, so that a row printed there compares equal here.
    double s = 0;
    for (int i = 0; i < r.time.n; ++i) s += Channels(r, c)->data[i];
    EXPECT_DOUBLE_EQ(want.sums[c], s);
    for (int k = 0; k < 4; ++k)
      EXPECT_DOUBLE_EQ(want.samples[c][k], Channels(r, c)->data[SampleIndex(r.time.n, k)]);
  }
}

// What the loop of RecordedLoop recorded: also what it records with a progress report or a mixer at
// 0 Hz, which change nothing.
const Captured kLoopBefore = {
    40957,
    0,
    1998,
    0.0020000499999987143,
    2.4999999999999614,
    {0.00018565001854726554, 0.00022250000155232943, 0.00017715002793778384, 0.00021375000293218164, 0},
    {1.9950029999999999, 1997999687276.5859, 0.47900000000000037, -252703.68496971956, 4994.9687276587019, 0,
     0},
    {{0.00028499999999999999, 0.00056999999999999998, 0.0011409999999999999, 0.0019970000000000001},
     {1000000007.9990163, 1000000000.0000296, 999999999.99999964, 999999999.99999964},
     {0.001, 0, 0, 0},
     {-0.074661969904354919, -2.3418766925686896e-07, 5.0888874903416267e-11, 5.0888874903416267e-11},
     {2.5000007999016236, 2.5000000000029567, 2.4999999999999614, 2.4999999999999614},
     {0, 0, 0, 0},
     {0, 0, 0, 0}}};

// The third-order loop with the step a new design has (a twentieth of a reference cycle), all three
// lock detectors on, over 2,000 cycles: many samples, so the min/max intervals record them.
class RecordedLoop : public transient_test::Transient {
 protected:
  // The base sets every input first, among them a maximum step of 1, 400 cycles and no min/max
  // sampling. The lines below replace those, so it has to be called before them.
  void SetUp() override {
    Transient::SetUp();
    // 0.05 / 1 MHz is 50 ns, so 2,000 cycles are 40,000 full steps; the captured 40,957 passes are
    // more because some steps are shorter.
    in.maxStep = 0.05 / transient_test::kFpd;
    // This is 2 ms. The captured run ends at 2.00005 ms, one maximum step later.
    in.stopTime = 2000 / transient_test::kFpd;
    // The 40,957 passes leave 1,998 points 1 us apart, whose times add up to 1997 x 1998 / 2 us =
    // 1.995003 s, the first of the captured sums.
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
  // The capture holds only for min/max recording, so the mode the run really used is checked
  // before any figure.
  ASSERT_EQ(1, run.minMaxMode);
  double lock[5];
  for (int i = 0; i < 5; ++i) lock[i] = run.lockTimes.Reported(i, run.endTime, transient_test::kFpd);
  ExpectCaptured(kLoopBefore, run, lock);
  // HasFailure also sees failures raised inside ExpectCaptured, so one wrong figure prints the
  // whole row.
  if (HasFailure()) Print("loop", run, lock);
}

// The same loop where the stepping leaves its run of maximum steps: rejected steps, thinned recording,
// a fastlock that ends on a reference edge, the phase detector's reset pulse, a lock-detect circuit
// that charges, a progress report that is looked at every 501st pass, and a mixer (at 0 Hz, so the
// divider sees the VCO's own frequency through the mixer's arithmetic).
enum class Variant { kRejections, kThinned, kFastlock, kResetPulse, kChargingLockDetect, kProgress, kMixer };

// The row is held whole, so a variant that must change nothing can name kLoopBefore itself.
struct VariantCase {
  const char* name;
  Variant variant;
  Captured before;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// VariantCase; otherwise a case would be shown as raw bytes.
void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.name; }

// A clock that passes a second at every other look, so the dialog opens early and every later look
// moves its bar.
class CountingProgress : public TimeSimulationProgress {
 public:
  // Reading the clock is what moves it: successive calls return 600, 1200 and 1800 ms without any
  // real waiting.
  std::int64_t ElapsedMs() override { return ms += 600; }
  void Open(const char*, const char*) override { opened = 1; }
  bool Update(int) override {
    ++updates;
    return false;
  }
  void Close() override {}
  std::int64_t ms = 0;
  int opened = 0, updates = 0;
};

// WithParamInterface and not TestWithParam, because RecordedLoop already derives from
// testing::Test and a second such base would be ambiguous.
class RecordedLoopVariant : public RecordedLoop, public ::testing::WithParamInterface<VariantCase> {
 protected:
  // Has to run after SetUp and before run.Run. GoogleTest builds a new fixture for every case, so
  // nothing changed here has to be undone.
  void Prepare(Variant v) {
    switch (v) {
      case Variant::kRejections:
        // Turns down calls 37, 74, 111 and so on, and offers a third of the step for the retry: 50
        // ns becomes 16.7 ns, the amount by which the second captured lock time is later than in
        // kLoopBefore.
        filter.reject = [this](IntegrationContext& c) {
          if (++calls % 37 != 0) return false;
          c.stepRejected = 1;
          c.retryStep = c.stepLength / 3;
          return true;
        };
        break;
      case Variant::kThinned:
        // 300 us is still past the last lock crossing at 222.5 us, so the lock times equal those
        // of kLoopBefore. Without min/max intervals the 6,300 passes are thinned to 1,499 points.
        in.stopTime = 300 / transient_test::kFpd;
        in.useMinMaxSampling = 0;
        break;
      case Variant::kFastlock:
        // Four times the 1 mA of the base fixture, which shows as 0.004 in the first captured
        // sample of pdOutput.
        chip.fastlockIcp.SetValue(4e-3, 0);
        chip.SetCapabilities(31, 3, 31, PLLSynthChip::FL_SWR1_2xBW | PLLSynthChip::FL_SWR1_4xBW, 1);
        chip.SetSpeedupMode(1);
        chip.SetTimeoutKind(0);
        chip.SetMode(0);
        // 300 intervals of 1 us: the sample at 285 us falls within the fastlock, while the second
        // and fourth lock times, 372 and 363 us, come after it.
        chip.refIntervals.SetValue(300, 0);
        break;
      case Variant::kResetPulse:
        // Transient::SetUp set NotUsed through the first argument. Here it stands second, which
        // takes the flag off again so that the pulse width below counts.
        chip.abPulse.ChangeStateFlags(0, ELDoubleFlags::NotUsed);
        // The 3 ns show in the capture: the run ends at 2.000003 ms, and the four lock times that
        // are not zero each come 3 ns later than in kLoopBefore.
        chip.abPulse.SetValue(3e-9, 0);
        break;
      case Variant::kChargingLockDetect:
        // Only the lock-detect channel differs from kLoopBefore: its sum goes from 0 to 2034.6,
        // while the counts, lock times and other channels are the same figures.
        lockDetect.SetType(LockDetectCircuit::kAnalogue);
        break;
      case Variant::kProgress:
        run.SetProgress(&progress);
        break;
      case Variant::kMixer:
        in.mixing = 1;
        in.mixingOffset = 0;
        break;
    }
  }
  long calls = 0;
  CountingProgress progress;
};

TEST_P(RecordedLoopVariant, RecordsWhatItDidBefore) {
  // The variant has to be in place before the run starts. No minMaxMode check follows as in the
  // plain test, because kThinned switches that recording off.
  Prepare(GetParam().variant);
  run.Run(in);
  double lock[5];
  for (int i = 0; i < 5; ++i) lock[i] = run.lockTimes.Reported(i, run.endTime, transient_test::kFpd);
  ExpectCaptured(GetParam().before, run, lock);
  if (HasFailure()) Print(GetParam().name, run, lock);
  if (GetParam().variant == Variant::kProgress) {
    // Looks at passes 501, 1002, ...: the first finds less than a second gone, the second opens the
    // dialog and every one from there moves the bar.
    const std::int64_t looks = (run.passes + run.rejections) / 501;
    EXPECT_EQ(1, progress.opened);
    // For this run 40,957 / 501 gives 81 whole looks, so 80 updates are expected.
    EXPECT_EQ(looks - 1, progress.updates);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Loop, RecordedLoopVariant,
    ::testing::Values(
        VariantCase{
            "rejections",
            Variant::kRejections,
            {43163,
             1216,
             1998,
             0.0020000499999987091,
             2.5000000000001803,
             {0.00018565001854231573, 0.00022251666821864729, 0.00017715002792903533, 0.00021375000293173696,
              0},
             {1.9950029999999999, 1997999684801.3689, 0.77200000000000057, -252693.90706630511,
              4994.968480136994, 0, 0},
             {{0.00028499999999999999, 0.00056999999999999998, 0.0011409999999999999, 0.0019970000000000001},
              {1000000007.9907569, 1000000000.0000297, 999999999.99999964, 1000000000.0000017},
              {0.001, 0, 0.001, 0},
              {-0.074605301961128134, -2.3418766925686896e-07, 0, 1.6640662093417121e-08},
              {2.5000007990756812, 2.5000000000029678, 2.4999999999999614, 2.5000000000001701},
              {0, 0, 0, 0},
              {0, 0, 0, 0}}}},
        VariantCase{
            "thinned",
            Variant::kThinned,
            {6300,
             0,
             1499,
             0.00030000000011420652,
             2.5000005391303666,
             {0.00018565001854726554, 0.00022250000155232943, 0.00017715002793778384, 0.00021375000293218164,
              0},
             {0.22470280799118936, 1498999482538.8564, 0.29900000000000021, -1263673.1774439814,
              3747.4482538856264, 0, 0},
             {{4.3000000000000551e-05, 8.575091895537238e-05, 0.00017125003648116262, 0.0002997500001197466},
              {1000343022.9098895, 1000076142.9928837, 1000001511.6649884, 1000000005.5031064},
              {0.001, 0, 0, 0},
              {-3958.1990996180139, -309.72459565596904, -12.997652355395468, -0.041612575884319325},
              {2.5343022909889439, 2.5076142992883734, 2.5001511664988341, 2.5000005503106388},
              {0, 0, 0, 0},
              {0, 0, 0, 0}}}},
        VariantCase{
            "fastlock",
            Variant::kFastlock,
            {41096,
             0,
             1998,
             0.0020000499999987091,
             2.4999999999999614,
             {0.00020370002158465116, 0.00037185000188959895, 0.00019830002816714694, 0.0003634000028232779,
              0},
             {1.9950029999999999, 1997999650835.3428, 0.97000000000000075, -63198.063909271645,
              4994.9650835343209, 0, 0},
             {{0.00028499999999999999, 0.00056999999999999998, 0.0011409999999999999, 0.0019970000000000001},
              {1000000050.9196912, 1000000000.0042324, 999999999.99999964, 999999999.99999964},
              {0.0040000000000000001, 0, 0, 0},
              {-1.0406450747382223, -6.5845766339389655e-05, 5.0888874903416267e-11, 5.0888874903416267e-11},
              {2.5000050919691201, 2.5000000004232388, 2.4999999999999614, 2.4999999999999614},
              {0, 0, 0, 0},
              {0, 0, 0, 0}}}},
        VariantCase{
            "resetPulse",
            Variant::kResetPulse,
            {44000,
             0,
             1998,
             0.0020000029999988943,
             2.4999999999999614,
             {0.00018565301854532392, 0.00022250300155218707, 0.00017715302793427435, 0.00021375300293202044,
              0},
             {1.9950029999999999, 1997999686926.1418, 0.99900000000000078, -252701.56195802111,
              4994.968692614254, 0, 0},
             {{0.00028499999999999999, 0.00056999999999999998, 0.0011409999999999999, 0.0019970000000000001},
              {1000000007.9957037, 1000000000.000029, 999999999.99999964, 999999999.99999964},
              {0.001, 0, 0.001, 0.001},
              {-0.074638955823047581, -2.3418766925686896e-07, 0, 0},
              {2.5000007995703712, 2.5000000000028986, 2.4999999999999618, 2.4999999999999614},
              {0, 0, 0, 0},
              {0, 0, 0, 0}}}},
        VariantCase{
            "chargingLockDetect",
            Variant::kChargingLockDetect,
            {40957,
             0,
             1998,
             0.0020000499999987143,
             2.4999999999999614,
             {0.00018565001854726554, 0.00022250000155232943, 0.00017715002793778384, 0.00021375000293218164,
              0},
             {1.9950029999999999, 1997999687276.5859, 0.47900000000000037, -252703.68496971956,
              4994.9687276587019, 2034.6428985649816, 0},
             {{0.00028499999999999999, 0.00056999999999999998, 0.0011409999999999999, 0.0019970000000000001},
              {1000000007.9990163, 1000000000.0000296, 999999999.99999964, 999999999.99999964},
              {0.001, 0, 0, 0},
              {-0.074661969904354919, -2.3418766925686896e-07, 5.0888874903416267e-11,
               5.0888874903416267e-11},
              {2.5000007999016236, 2.5000000000029567, 2.4999999999999614, 2.4999999999999614},
              {1.0000000000001186, 1.0000000000000195, 1.000000000000014, 1.000000000000014},
              {0, 0, 0, 0}}}},
        VariantCase{"progress", Variant::kProgress, kLoopBefore},
        VariantCase{"mixer", Variant::kMixer, kLoopBefore}));

// The tutorial design's own frequency change, 100 to 130 MHz, through its System, with the filters of
// the tutorial's kind.
struct TutorialCase {
  // Looked up with FindLoopFilterType in TutorialDesign, so it has to be the name of a registered
  // type; it also labels the case in the test output.
  const char* filter;
  Captured before;
};

void PrintTo(const TutorialCase& c, std::ostream* os) { *os << c.filter; }

class RecordedTutorial : public ::testing::TestWithParam<TutorialCase> {};

TEST_P(RecordedTutorial, TheTutorialStepRecordsWhatItDidBefore) {
  TutorialTimeDomain tutorial(GetParam().filter);
  // Otherwise a time simulation or filter that was not found would end in the use of a null
  // pointer below.
  ASSERT_TRUE(tutorial.Complete());
  RecordingTransientReport report;
  // Has to be set before Calculate, because the lock times compared below are the ones that reach
  // the report, not ones asked of the run.
  tutorial.world.system.SetReportSink(&report);
  PLLTimeSimulation* td = tutorial.td;
  td->Calculate(nullptr, 1);
  // Errors go to the world's log, so it is searched first and shown; otherwise they would appear
  // only as wrong figures.
  ASSERT_EQ(std::string::npos, tutorial.world.Log().find("Error")) << tutorial.world.Log();
  ExpectCaptured(GetParam().before, td->Run(), report.lock);
  if (HasFailure()) Print(GetParam().filter, td->Run(), report.lock);
}

// These runs reject steps by themselves, 17, 18 and 15 times, and end near 130 MHz. With 755
// points SampleIndex takes 107, 215, 431 and 754.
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
