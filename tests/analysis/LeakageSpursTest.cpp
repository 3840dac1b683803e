// Leakage spurs: the -300 dBc of a spotless loop, the closed form, the plotted spectrum and the hide flag.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/AnalysisFlags.h"
#include "analysis/LeakageSpurs.h"

namespace {

// Z(fk) j Kv/fk for a plain resistor Z = R: |path| = R Kv / fk.
Vector<std::complex<double>> Path(int k, double fpd, double r, double kv) {
  Vector<std::complex<double>> path(k);
  // Element i belongs to harmonic i + 1, which also keeps fk from being zero. With fpd = 1 MHz, r
  // = 1000 and kv = 10 MHz, path[0] is 10000j and path[1] is 5000j.
  for (int i = 0; i < k; ++i) {
    const double fk = (i + 1) * fpd;
    path[i] = std::complex<double>(r, 0) * std::complex<double>(0, kv / fk);
  }
  return path;
}

TEST(LeakageSpurs, NoLeakageGivesMinus300) {
  const auto path = Path(10, 1e6, 1000, 10e6);
  LeakageInputs in;
  in.chargePumpCurrent = 5e-3;
  // Only the address is stored, so path must outlive the computation.
  in.spurForwardPath = &path;
  LeakageSpurs spurs;
  ComputeLeakageSpurs(in, spurs);
  EXPECT_EQ(spurs.enabled, 1);
  Vector<double> values;
  double start = 0, stop = 0;
  ASSERT_TRUE(ReferenceSpurValues(spurs, 1e6, values, start, stop));
  // Ten harmonics on each side and the carrier at index 10.
  ASSERT_EQ(values.n, 21);
  // Zero spur power is reported as -300, where a plain logarithm would give minus infinity.
  for (int i = 0; i < 21; ++i) EXPECT_DOUBLE_EQ(values[i], i == 10 ? 0 : -300) << i;
}

TEST(LeakageSpurs, ClosedFormAndSymmetry) {
  const double fpd = 1e6, r = 1000, kv = 10e6, il = 1e-9, vdc = 2e-9, icp = 5e-3;
  const auto path = Path(10, fpd, r, kv);
  LeakageInputs in;
  in.chargePumpCurrent = icp;
  in.leakageCurrent = -il;  // the sign does not matter
  in.dcErrorVoltage = vdc;
  in.spurForwardPath = &path;
  LeakageSpurs spurs;
  ComputeLeakageSpurs(in, spurs);
  Vector<double> values;
  double start = 0, stop = 0;
  ASSERT_TRUE(ReferenceSpurValues(spurs, fpd, values, start, stop));
  EXPECT_EQ(start, -10e6);
  EXPECT_EQ(stop, 10e6);
  ASSERT_EQ(values.n, 21);
  EXPECT_EQ(values[10], 0);
  // For k = 0 the amplitude is 3e-9 * 1000 * 10 = 3e-5, a power of 9e-10 or about -90.5 dBc;
  // doubling fk lowers it by 6 dB. The charge-pump current does not enter the expected value.
  for (int k = 0; k < 10; ++k) {
    const double fk = (k + 1) * fpd;
    // (Il + Vdc)^2 |Z|^2 (Kv/fk)^2
    const double s = std::pow((il + vdc) * r * kv / fk, 2);
    EXPECT_NEAR(spurs.spurPower[k], s, 1e-9 * s);
    EXPECT_NEAR(values[10 + k + 1], 10 * std::log10(s), 1e-9);
    EXPECT_EQ(values[10 + k + 1], values[10 - k - 1]);
  }
}

// One combination of detector type and hide flags, with the expected enabled state as 0 or 1.
struct EnabledCase {
  int pdType;
  std::uint32_t flags;
  int enabled;
};

class LeakageEnabledTest : public ::testing::TestWithParam<EnabledCase> {};

TEST_P(LeakageEnabledTest, OnlyForAVisibleChargePump) {
  const auto path = Path(3, 1e6, 1000, 10e6);
  LeakageInputs in;
  in.phaseDetectorType = GetParam().pdType;
  in.analysisFlags = GetParam().flags;
  in.chargePumpCurrent = 1e-3;
  // A real leakage current, so the zeros expected of a disabled case come from the disabling and
  // not from a lack of leakage.
  in.leakageCurrent = 1e-9;
  in.spurForwardPath = &path;
  LeakageSpurs spurs;
  ComputeLeakageSpurs(in, spurs);
  EXPECT_EQ(spurs.enabled, GetParam().enabled);
  Vector<double> values;
  double start = 0, stop = 0;
  EXPECT_EQ(ReferenceSpurValues(spurs, 1e6, values, start, stop), GetParam().enabled == 1);
  if (!GetParam().enabled) {
    // Disabled results are plain zeros, not the -300 of an enabled loop without leakage; an empty
    // vector passes too.
    for (int i = 0; i < values.n; ++i) EXPECT_EQ(values[i], 0);
    EXPECT_EQ(spurs.spurPower[0], 0);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, LeakageEnabledTest, ::testing::Values(
    EnabledCase{0, 0, 1},
    EnabledCase{1, 0, 0},
    EnabledCase{2, 0, 0},
    EnabledCase{0, AnalysisFlags::kHideRefSpurs, 0},
    EnabledCase{0, AnalysisFlags::kHideAcp, 1}));
// clang-format on

TEST(ReportItems, HiddenByTheChip) {
  EXPECT_EQ(IsReportItemShown(0, kReportItemRefSpurs), 1);
  EXPECT_EQ(IsReportItemShown(AnalysisFlags::kHideRefSpurs, kReportItemRefSpurs), 0);
  EXPECT_EQ(IsReportItemShown(AnalysisFlags::kHideRefSpurs, kReportItemAcp), 1);
  EXPECT_EQ(IsReportItemShown(AnalysisFlags::kHideAcp, kReportItemAcp), 0);
  // Item 3 stays hidden although no flag is set, so a clear flag word alone does not make an item
  // shown.
  EXPECT_EQ(IsReportItemShown(0, 3), 0);
}

}  // namespace
