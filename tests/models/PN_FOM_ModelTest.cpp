// Tests of the figure-of-merit noise models: base figures, corrections, mode cache and archive.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include "design/ParamValue.h"
#include "models/PN_FOM_Basic.h"
#include "models/PN_FOM_Model.h"
#include "models/PN_FOM_Orlane.h"
#include "platform/core/Archive.h"
#include "platform/core/RecordingSinks.h"

namespace {

// Wraps a plain list of numbers as the table parameter that the models' setters take, so a test
// can spell out its rows inline.
ParamValue Table(const std::vector<double>& values) {
  ParamValue p;
  Vector<double> v;
  v.Assign(static_cast<int>(values.size()), values.data());
  p.SetTable(v);
  return p;
}

// The natural cubic spline through (x, y) at t, held at the end values outside the points. The
// second derivatives come from the full linear system (zero at both ends) solved by Gaussian
// elimination, independently of the tridiagonal sweep of the code under test.
double NaturalSpline(const std::vector<double>& x, const std::vector<double>& y, double t) {
  // The points must rise strictly in x and there must be at least one. Two equal x values would
  // make an interval of zero, and the slopes below divide by the intervals.
  const std::size_t n = x.size();
  // These two returns also bound the segment search further down: past them t lies strictly inside
  // the points, so the search stops at the last interval at the latest.
  if (t <= x.front()) return y.front();
  if (t >= x.back()) return y.back();
  std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0.0));
  // The first and last equations read 1 * m = 0, the right side being zero from the
  // initialisation. This is the natural end condition.
  a[0][0] = a[n - 1][n - 1] = 1;
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double h0 = x[i] - x[i - 1], h1 = x[i + 1] - x[i];
    a[i][i - 1] = h0;
    a[i][i] = 2 * (h0 + h1);
    a[i][i + 1] = h1;
    // Row i ties three neighbouring second derivatives to the change of slope at point i. For x =
    // 1, 2, 4 and y = 1, 4, 2 the slopes are 3 and -1, so the right side is 6 * (-1 - 3) = -24,
    // the diagonal is 2 * (1 + 2) = 6 and the middle second derivative is -4.
    a[i][n] = 6 * ((y[i + 1] - y[i]) / h1 - (y[i] - y[i - 1]) / h0);
  }
  for (std::size_t c = 0; c < n; ++c) {
    // Row sizes differ widely: the end rows hold 1, while inner rows hold intervals of about 1e9
    // for frequencies or 1e-3 for currents. Taking the largest entry left in the column keeps the
    // division below well conditioned.
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < n; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    std::swap(a[c], a[pivot]);
    // The column is cleared above the pivot as well as below it. The matrix ends up diagonal, so
    // no back substitution is needed.
    for (std::size_t r = 0; r < n; ++r) {
      if (r == c || a[r][c] == 0) continue;
      const double f = a[r][c] / a[c][c];
      // Starting at column c is enough, because the pivot row already holds zeros to the left of
      // it.
      for (std::size_t k = c; k <= n; ++k) a[r][k] -= f * a[c][k];
    }
  }
  std::size_t k = 0;
  while (t > x[k + 1]) ++k;
  const double h = x[k + 1] - x[k];
  // A falls from 1 to 0 and B rises from 0 to 1 across the interval. Both cubic terms vanish at
  // the two ends, so the curve passes through its points.
  const double A = (x[k + 1] - t) / h, B = 1 - A;
  // With the matrix diagonal, each second derivative is its right side over its own diagonal
  // entry.
  const double m0 = a[k][n] / a[k][k], m1 = a[k + 1][n] / a[k + 1][k + 1];
  // With the points 1, 2, 4 and 1, 4, 2 at t = 1.5, A = B = 0.5. The straight line gives 2.5 and
  // the cubic term adds (0.125 - 0.5) * -4 / 6 = 0.25, so the result is 2.75.
  return A * y[k] + B * y[k + 1] + ((A * A * A - A) * m0 + (B * B * B - B) * m1) * h * h / 6;
}

// The mode inputs of one evaluation and the expected figures, read off the built-in tables by hand.
struct OrlaneCase {
  const char* what;
  // In these cases fracMode 1 stands for Frac A and 2 for Frac B, and hiK is 0 or 1.
  int isInteger, fracMode, hiK;
  double fRF, icp, vcp;
  double floor, flicker;
  // GoogleTest finds this by argument-dependent lookup and prints the label for a failing case
  // instead of the raw bytes of the struct.
  friend void PrintTo(const OrlaneCase& c, std::ostream* os) { *os << c.what; }
};

// The fixture holds no model. Each case builds its own in the test body, so curves built for one
// mode cannot carry over into the next case.
class OrlaneDefaults : public ::testing::TestWithParam<OrlaneCase> {};

// For the integer case at 2 GHz the frequency adds 0.5 dB to the floor and 0.9 dB to the flicker,
// while 2.5 mA and 2 V add nothing: -230 + 0.5 = -229.5 and -130 + 0.9 = -129.1. Raising the
// current to 4 mA changes nothing, because the last current point, 0 dB, is held.
TEST_P(OrlaneDefaults, FiguresAtTablePointsAndBeyondTheEnds) {
  const OrlaneCase& c = GetParam();
  PN_FOM_Orlane m;
  // An unset parameter carries no table, so the built-in base figures stay in force.
  m.SetData(ParamValue());
  EXPECT_EQ(1, m.SetMode(c.isInteger, c.fracMode, c.hiK, false));
  EXPECT_NEAR(c.floor, m.GetFloor(c.fRF, c.icp, c.vcp), 1e-9) << c.what;
  EXPECT_NEAR(c.flicker, m.GetFlicker(c.fRF, c.icp, c.vcp), 1e-9) << c.what;
}

// Floor = base + icp + fRF + vcp corrections; flicker likewise (defaults -230/-227/-233/-230, -130).
// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, OrlaneDefaults, ::testing::Values(
  OrlaneCase{"integer at 2 GHz, 2.5 mA, 2 V",  1, 0, 0, 2.0e9, 0.0025, 2.0, -229.5, -129.1},
  OrlaneCase{"Frac A HiK at table points",     0, 1, 1, 1.4e9, 0.001,  0.5, -230 + 3.2 + 5.3 + 3.0, -130 + 1.8 + 1.6 + 4.0},
  OrlaneCase{"Frac B below 1 GHz: first row",  0, 2, 0, 0.5e9, 0.0025, 2.0, -227 + 4.4, -130 + 3.7},
  OrlaneCase{"Frac B above 8 GHz: last row",   0, 2, 0, 9.0e9, 0.0025, 2.0, -227 + 0.0, -130 + 2.3},
  OrlaneCase{"icp above the table: none",      1, 0, 0, 2.0e9, 0.004,  2.0, -229.5, -129.1},
  OrlaneCase{"integer HiK, icp 0.5 mA, 5 V",   1, 0, 1, 8.0e9, 0.0005, 5.0, -233 + 9.8 - 0.7 + 4.5, -130 + 5.8 + 1.1 + 9.0},
  OrlaneCase{"vcp column follows fracMode",    1, 2, 0, 2.0e9, 0.0025, 3.5, -230 + 0.5 + 0.5, -130 + 0.9 + 0.5}
));
// clang-format on

// The built-in correction points the "Frac A" HiK mode (code 4) uses, written out again here.
const std::vector<double> kFreqX = {1.0e9, 1.4e9, 2.0e9, 2.8e9, 4.0e9, 5.6e9, 8.0e9};
// Entry i of each correction list belongs to entry i of its x list, so the lengths must match.
const std::vector<double> kFloorFreqFracAHiK = {6.5, 3.2, 1.5, 0.6, -0.2, 0.0, 0.3};
const std::vector<double> kFlickerFreqFracAHiK = {2.2, 1.8, 1.6, 1.7, 1.7, 1.75, 1.8};
const std::vector<double> kIcpX = {0.0005, 0.001, 0.0015, 0.002, 0.0025};
// The current corrections end at 0 dB for 2.5 mA, so from there upwards the current adds nothing.
const std::vector<double> kFloorIcp = {9.8, 5.3, 2.8, 0.8, 0.0};
const std::vector<double> kFlickerIcp = {5.8, 1.6, 0.6, -0.1, 0.0};
const std::vector<double> kFloorVcpX = {0.0, 0.5, 1.0, 2.0, 2.5, 3.0, 3.5, 4.0, 5.0};
const std::vector<double> kFloorVcpFrac = {5.5, 3.0, 1.0, 0.0, 0.0, 0.2, 0.5, 1.3, 3.0};
// The flicker voltage points are not the floor's: there are seven instead of nine and they stop at
// 4.5 V, so each curve needs its own x list.
const std::vector<double> kFlickerVcpX = {0.0, 0.5, 1.0, 2.0, 3.0, 3.5, 4.5};
const std::vector<double> kFlickerVcpFrac = {6.0, 4.0, 1.0, 0.0, 0.0, 0.5, 9.0};

// Each value lies strictly between two points of its table, in hertz, amperes and volts, so that a
// straight line and a spline give different answers.
struct BetweenRowsCase {
  double fRF, icp, vcp;
};

class OrlaneBetweenRows : public ::testing::TestWithParam<BetweenRowsCase> {};

// Between table points the corrections follow the natural cubic spline, not a straight line.
TEST_P(OrlaneBetweenRows, CorrectionsFollowTheNaturalSpline) {
  const BetweenRowsCase& c = GetParam();
  PN_FOM_Orlane m;
  m.SetData(ParamValue());
  // Fractional mode A with HiK selects the columns copied out above and the base figures -230 and
  // -130.
  m.SetMode(0, 1, 1, false);
  const double floor = -230 + NaturalSpline(kFreqX, kFloorFreqFracAHiK, c.fRF) +
                       NaturalSpline(kIcpX, kFloorIcp, c.icp) + NaturalSpline(kFloorVcpX, kFloorVcpFrac, c.vcp);
  // The flicker sum shares the frequency and current points with the floor but reads the voltage
  // from its own points.
  const double flicker = -130 + NaturalSpline(kFreqX, kFlickerFreqFracAHiK, c.fRF) +
                         NaturalSpline(kIcpX, kFlickerIcp, c.icp) +
                         NaturalSpline(kFlickerVcpX, kFlickerVcpFrac, c.vcp);
  EXPECT_NEAR(floor, m.GetFloor(c.fRF, c.icp, c.vcp), 1e-9);
  EXPECT_NEAR(flicker, m.GetFlicker(c.fRF, c.icp, c.vcp), 1e-9);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Points, OrlaneBetweenRows, ::testing::Values(
  BetweenRowsCase{1.2e9, 0.0007, 0.25},
  BetweenRowsCase{1.7e9, 0.0012, 0.7},
  BetweenRowsCase{3.3e9, 0.0018, 3.2},
  BetweenRowsCase{6.9e9, 0.0022, 4.3}
));
// clang-format on

struct DataCase {
  const char* what;
  int isInteger, fracMode, hiK;
  // These are the bare table figures, with no correction added.
  double floor, flicker;
  friend void PrintTo(const DataCase& c, std::ostream* os) { *os << c.what; }
};

class OrlaneFixedFigures : public ::testing::TestWithParam<DataCase> {};

// The table leads with the selector 1, followed by the floors for integer, fractional, integer HiK
// and fractional HiK, then the integer and the fractional flicker. Frac A with HiK therefore takes
// -232 and -118. HiK does not change which flicker figure is used.
TEST_P(OrlaneFixedFigures, SevenEntryTableGivesItsFiguresWhateverTheOperatingPoint) {
  const DataCase& c = GetParam();
  PN_FOM_Orlane m;
  m.SetData(Table({1, -231, -228, -234, -232, -120, -118}));
  ASSERT_TRUE(m.HasFixedFigures());
  m.SetMode(c.isInteger, c.fracMode, c.hiK, false);
  // The frequencies lie below, inside and above the built-in range of 1 to 8 GHz. With the current
  // and voltage used here the built-in corrections would not be zero, so one that slipped in would
  // show.
  for (double fRF : {0.3e9, 2.0e9, 9e9}) {
    EXPECT_DOUBLE_EQ(c.floor, m.GetFloor(fRF, 0.0007, 4.2)) << c.what;
    EXPECT_DOUBLE_EQ(c.flicker, m.GetFlicker(fRF, 0.0007, 4.2)) << c.what;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, OrlaneFixedFigures, ::testing::Values(
  DataCase{"integer",     1, 0, 0, -231, -120},
  DataCase{"Frac B",      0, 2, 0, -228, -118},
  DataCase{"Frac A, HiK", 0, 1, 1, -232, -118},
  DataCase{"integer HiK", 1, 0, 1, -234, -120}
));
// clang-format on

TEST(PN_FOM_Orlane, SixEntryTableSetsFloorsAndIntegerFlickerOnly) {
  PN_FOM_Orlane m;
  // Selector 0 goes with six entries: four floors and one flicker figure.
  m.SetData(Table({0, -231, -228, -234, -232, -120}));
  EXPECT_FALSE(m.HasFixedFigures());
  m.SetMode(1, 0, 0, false);
  // The figures replace only the base values here. The frequency corrections of 0.5 and 0.9 dB at
  // 2 GHz are still added.
  EXPECT_NEAR(-231 + 0.5, m.GetFloor(2.0e9, 0.0025, 2.0), 1e-9);
  EXPECT_NEAR(-120 + 0.9, m.GetFlicker(2.0e9, 0.0025, 2.0), 1e-9);
}

TEST(PN_FOM_Orlane, MalformedTablesGiveTheDefaults) {
  // Selector 1 needs six figures after it and selector 0 needs five. The first two tables break
  // that rule, and the others carry a selector that is neither 0 nor 1.
  for (const std::vector<double>& t :
       {std::vector<double>{1, -1, -2, -3, -4, -5}, std::vector<double>{0, -1, -2, -3, -4, -5, -6},
        std::vector<double>{2, -1, -2, -3, -4, -5, -6},
        // A selector no counter can hold: still malformed, not an undefined conversion.
        std::vector<double>{1e10, -1, -2, -3, -4, -5, -6}, std::vector<double>{-3e9, -1, -2, -3, -4, -5}}) {
    PN_FOM_Orlane m;
    m.SetData(Table(t));
    m.SetMode(1, 0, 0, false);
    EXPECT_NEAR(-229.5, m.GetFloor(2.0e9, 0.0025, 2.0), 1e-9);
    EXPECT_NEAR(-129.1, m.GetFlicker(2.0e9, 0.0025, 2.0), 1e-9);
  }
  // This table is well formed, so it is the flag alone that must make the model pass over it.
  ParamValue notUsed = Table({1, -1, -2, -3, -4, -5, -6});
  notUsed.flags |= ParamValue::kNotUsed;
  PN_FOM_Orlane m;
  m.SetData(notUsed);
  m.SetMode(1, 0, 0, false);
  EXPECT_NEAR(-229.5, m.GetFloor(2.0e9, 0.0025, 2.0), 1e-9);
}

// Two rows (1 GHz: +1 / +2 dB, 3 GHz: +3 / +6 dB) give a straight line between them.
class BasicModel : public ::testing::Test {
 protected:
  // The order is integer floor, fractional floor, integer flicker, fractional flicker. GoogleTest
  // makes a new fixture for each test, so tables set in one do not reach another.
  void SetUp() override { m.SetFigures(-220, -215, -110, -105); }
  PN_FOM_Basic m;
};

TEST_F(BasicModel, TwoRowsGiveAStraightLineAndATrailingPartRowIsIgnored) {
  for (const std::vector<double>& t :
       {std::vector<double>{1e9, 1, 2, 3e9, 3, 6}, std::vector<double>{1e9, 1, 2, 3e9, 3, 6, 5e9},
        std::vector<double>{1e9, 1, 2, 3e9, 3, 6, 5e9, 9}}) {
    PN_FOM_Basic b;
    b.SetFigures(-220, -215, -110, -105);
    // A row is x, integer correction, fractional correction. The seventh and eighth values start a
    // third row that is never completed.
    b.SetFrequencyTables(Table(t), ParamValue());
    EXPECT_TRUE(b.IsFloorFreqOn());
    b.SetMode(1, 0, 0, false);
    // 2 GHz is halfway between the rows, so the integer column gives (1 + 3) / 2 = 2 dB and the
    // fractional column, checked below, (2 + 6) / 2 = 4 dB.
    EXPECT_NEAR(-218, b.GetFloor(2e9, 0, 0), 1e-9);
    EXPECT_NEAR(-217, b.GetFloor(9e9, 0, 0), 1e-9);  // held at the last row
    b.SetMode(0, 1, 0, false);
    EXPECT_NEAR(-211, b.GetFloor(2e9, 0, 0), 1e-9);
    EXPECT_NEAR(-105, b.GetFlicker(2e9, 0, 0), 1e-9);  // no flicker table
  }
}

TEST_F(BasicModel, BetweenRowsTheCorrectionFollowsTheNaturalSpline) {
  // Three rows: x, integer-mode correction, fractional-mode correction.
  const std::vector<double> x = {1e9, 2e9, 4e9}, integer = {1, 4, 2}, fractional = {2, 3, 7};
  m.SetFrequencyTables(Table({1e9, 1, 2, 2e9, 4, 3, 4e9, 2, 7}), ParamValue());
  // The first argument corrects the floor and the second the flicker, so here only the flicker
  // depends on the current.
  m.SetCurrentTables(ParamValue(), Table({0.001, 0, 1, 0.002, 3, 1, 0.004, 1, 6}));
  for (double f : {1.3e9, 2.5e9, 3.6e9}) {
    m.SetMode(1, 0, 0, false);
    EXPECT_NEAR(-220 + NaturalSpline(x, integer, f), m.GetFloor(f, 0, 0), 1e-9) << f;
    // Scaling by 1e-12 turns 1.3e9 into 0.0013 A, so one loop covers both the frequency and the
    // current table. The frequency can be 0 because the flicker has no frequency table.
    EXPECT_NEAR(-110 + NaturalSpline({0.001, 0.002, 0.004}, {0, 3, 1}, f * 1e-12), m.GetFlicker(0, f * 1e-12, 0),
                1e-9)
        << f;
    m.SetMode(0, 1, 0, false);
    EXPECT_NEAR(-215 + NaturalSpline(x, fractional, f), m.GetFloor(f, 0, 0), 1e-9) << f;
  }
}

// Two rows at one x would make the spline divide by a zero interval.
TEST_F(BasicModel, RowsThatDoNotRiseAreReportedOnceAndLeftOut) {
  // The sink is declared before the scope object that refers to it, so it is destroyed after it.
  platform::RecordingMessageSink messages;
  platform::ScopedMessageSink scope{messages};
  // Only the floor table repeats a frequency. The flicker table is sound and has to survive the
  // rejection of its neighbour.
  m.SetFrequencyTables(Table({1e9, 1, 2, 2e9, 4, 3, 2e9, 5, 6}), Table({1e9, 1, 2, 3e9, 3, 6}));
  m.SetCurrentTables(Table({0.002, 1, 1, 0.001, 2, 2}), ParamValue());
  // Both messages are there before the first SetMode, so the check runs when the tables are set.
  // The assertion stops the test before the indexing below could run past the end.
  ASSERT_EQ(messages.Texts().size(), 2u);
  EXPECT_EQ(messages.Texts()[0],
            "Chip library error: PD_FOM_Freq has two rows at the same frequency or rows out of order; the "
            "correction is left out");
  EXPECT_EQ(messages.Texts()[1],
            "Chip library error: PD_FOM_Icp has two rows at the same current or rows out of order; the "
            "correction is left out");
  EXPECT_FALSE(m.IsFloorFreqOn());
  EXPECT_FALSE(m.IsFloorIcpOn());
  EXPECT_TRUE(m.IsFlickerFreqOn());
  // Each pass forces a rebuild, in fractional, integer and again fractional mode. The bare base
  // figures must come out, and the rebuilds must not repeat the messages.
  for (int pass = 0; pass < 3; ++pass) {
    m.SetMode(pass % 2, 1 - pass % 2, 0, true);
    EXPECT_DOUBLE_EQ(pass % 2 ? -220 : -215, m.GetFloor(2e9, 0.0015, 0));
  }
  EXPECT_EQ(messages.Texts().size(), 2u);
}

// The record is written by hand because the setters leave such a table out, while a loaded table
// arrives without passing through them.
TEST(PN_FOM_Model, AStoredTableWithRowsAtOneFrequencyGivesNoCorrection) {
  platform::Archive out = platform::Archive::ForStoring("t.pll");
  out.WriteInt16(1);
  out.WriteInt32(PN_FOM_Model::kTypeBasic);
  out.WriteInt16(1);
  for (int v : {1, 0, 0, 0}) out.WriteInt32(v);  // integer mode
  out.WriteDouble(-220);
  out.WriteDouble(-215);
  for (int v : {1, 0}) out.WriteInt32(v);  // the frequency floor correction on
  out.WriteDouble(-110);
  out.WriteDouble(-105);
  for (int v : {0, 0}) out.WriteInt32(v);
  const double rows[] = {1e9, 1, 2, 1e9, 4, 3};
  // A table is stored as the count of its values, not of its rows, followed by the values. These
  // two rows share 1 GHz.
  out.WriteInt32(6);
  for (double r : rows) out.WriteDouble(r);
  // The remaining three tables are empty, each stored as a zero count.
  for (int t = 0; t < 3; ++t) out.WriteInt32(0);
  platform::Archive in = platform::Archive::FromBytes(out.Bytes(), "t.pll");
  std::unique_ptr<PN_FOM_Model> loaded(PN_FOM_Model::CreateFromArchive(in));
  ASSERT_TRUE(loaded);
  loaded->SetMode(1, 0, 0, false);
  // The stored switch says the correction is on, yet the base figure must come back unchanged,
  // both at the repeated frequency and above it.
  EXPECT_DOUBLE_EQ(-220, loaded->GetFloor(1e9, 0, 0));
  EXPECT_DOUBLE_EQ(-220, loaded->GetFloor(2e9, 0, 0));
}

TEST_F(BasicModel, FiveValuesDefaultedOrPlainValuesSwitchTheCorrectionOff) {
  ParamValue defaulted = Table({1e9, 1, 2, 3e9, 3, 6});
  defaulted.flags |= ParamValue::kDefaulted;
  ParamValue plain;
  plain.SetValue(3);
  // Five values make only one full row, and a curve needs two. The flicker table has enough rows
  // but is marked as defaulted.
  m.SetFrequencyTables(Table({1e9, 1, 2, 3e9, 3}), defaulted);
  m.SetCurrentTables(plain, ParamValue());
  EXPECT_FALSE(m.IsFloorFreqOn());
  EXPECT_FALSE(m.IsFlickerFreqOn());
  EXPECT_FALSE(m.IsFloorIcpOn());
  // The refused table is not kept either, so nothing of it could be stored later.
  EXPECT_EQ(0, m.GetFlickerFreqTable().n);
  m.SetMode(1, 0, 0, false);
  EXPECT_DOUBLE_EQ(-220, m.GetFloor(2e9, 0.001, 0));
  EXPECT_DOUBLE_EQ(-110, m.GetFlicker(2e9, 0.001, 0));
}

TEST_F(BasicModel, CurrentAndFrequencyCorrectionsAdd) {
  // Both rows carry the same corrections, which gives a flat curve, so the sums below depend on
  // the current alone.
  m.SetFrequencyTables(ParamValue(), Table({1e9, -1, -2, 2e9, -1, -2}));
  m.SetCurrentTables(Table({0.001, 0.5, 1.5, 0.002, 0.5, 1.5}), Table({0.001, 4, 8, 0.003, 8, 16}));
  m.SetMode(1, 0, 0, false);
  EXPECT_NEAR(-220 + 0.5, m.GetFloor(1.5e9, 0.0015, 0), 1e-9);
  // 2 mA is halfway from 1 to 3 mA, so the current adds (4 + 8) / 2 = 6 dB in integer mode and (8
  // + 16) / 2 = 12 dB in fractional mode.
  EXPECT_NEAR(-110 - 1 + 6, m.GetFlicker(1.5e9, 0.002, 0), 1e-9);
  m.SetMode(0, 1, 0, false);
  EXPECT_NEAR(-105 - 2 + 12, m.GetFlicker(1.5e9, 0.002, 0), 1e-9);
}

TEST_F(BasicModel, SameModeTwiceRebuildsNothingUnlessForced) {
  m.SetFrequencyTables(Table({1e9, 1, 2, 3e9, 3, 6}), ParamValue());
  EXPECT_EQ(1, m.SetMode(1, 0, 0, false));
  // New tables are taken but not built into the curves until a rebuild.
  m.SetFrequencyTables(Table({1e9, 10, 20, 3e9, 30, 60}), ParamValue());
  // The mode is unchanged and no rebuild is forced, so the call succeeds but the curves of the
  // first table stay in use.
  EXPECT_EQ(1, m.SetMode(1, 0, 0, false));
  EXPECT_NEAR(-218, m.GetFloor(2e9, 0, 0), 1e-9);
  EXPECT_EQ(1, m.SetMode(1, 0, 0, true));
  // The forced rebuild picks up the new table: (10 + 30) / 2 = 20 dB on top of -220.
  EXPECT_NEAR(-200, m.GetFloor(2e9, 0, 0), 1e-9);
}

TEST_F(BasicModel, StoreThenLoadGivesEqualFiguresAndResults) {
  m.SetFrequencyTables(Table({1e9, 1, 2, 3e9, 3, 6}), Table({1e9, -1, -2, 2e9, -1, -2}));
  m.SetCurrentTables(Table({0.001, 0.5, 1.5, 0.002, 0.5, 1.5}), ParamValue());
  m.SetMode(0, 1, 0, false);
  platform::Archive out = platform::Archive::ForStoring("t.pll");
  m.Serialize(out);
  // version 1, type 2, body version 1, then isInteger 0, fracMode 1.
  const std::vector<std::uint8_t> head = {1, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  ASSERT_GE(out.Bytes().size(), head.size());
  EXPECT_EQ(head, std::vector<std::uint8_t>(out.Bytes().begin(), out.Bytes().begin() + head.size()));

  platform::Archive in = platform::Archive::FromBytes(out.Bytes(), "t.pll");
  std::unique_ptr<PN_FOM_Model> loaded(PN_FOM_Model::CreateFromArchive(in));
  ASSERT_TRUE(loaded);
  // Being at the end shows that the loader consumed exactly what was written, which matters when
  // other data follows in the same archive.
  EXPECT_TRUE(in.AtEnd());
  // The type is asserted first because the static_cast below checks nothing itself.
  ASSERT_EQ(PN_FOM_Model::kTypeBasic, loaded->GetType());
  auto* b = static_cast<PN_FOM_Basic*>(loaded.get());
  // The mode is restored but the curves are not built. SetMode must therefore build them even
  // though it is asked for the mode already stored.
  EXPECT_EQ(0, b->IsUpdated());
  EXPECT_EQ(1, b->GetMode());
  EXPECT_TRUE(b->IsFloorFreqOn() && b->IsFlickerFreqOn() && b->IsFloorIcpOn());
  EXPECT_FALSE(b->IsFlickerIcpOn());
  // n counts single values: two rows of three.
  EXPECT_EQ(6, b->GetFloorIcpTable().n);
  b->SetMode(0, 1, 0, false);
  EXPECT_DOUBLE_EQ(m.GetFloor(2e9, 0.0015, 0), b->GetFloor(2e9, 0.0015, 0));
  EXPECT_DOUBLE_EQ(m.GetFlicker(1.5e9, 0.0015, 0), b->GetFlicker(1.5e9, 0.0015, 0));

  platform::Archive again = platform::Archive::ForStoring("t.pll");
  b->Serialize(again);
  // Storing the loaded model again must give the same bytes, which also covers fields that the
  // checks above do not read.
  EXPECT_EQ(out.Bytes(), again.Bytes());
}

TEST(PN_FOM_Model, OrlaneRecordIsItsHeaderAndUnknownTypeReadsSixBytes) {
  PN_FOM_Orlane o;
  platform::Archive out = platform::Archive::ForStoring("t.pll");
  o.Serialize(out);
  // The record is a two-byte version 1 and a four-byte type 1, low byte first, with no body.
  EXPECT_EQ((std::vector<std::uint8_t>{1, 0, 1, 0, 0, 0}), out.Bytes());
  platform::Archive in = platform::Archive::FromBytes(out.Bytes(), "t.pll");
  std::unique_ptr<PN_FOM_Model> loaded(PN_FOM_Model::CreateFromArchive(in));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(PN_FOM_Model::kTypeOrlane, loaded->GetType());
  EXPECT_TRUE(in.AtEnd());

  platform::Archive unknown = platform::Archive::FromBytes({1, 0, 3, 0, 0, 0, 0xAA, 0xBB}, "t.pll");
  // An unknown type gives a null pointer, not an exception. Only the header is consumed, so the
  // two bytes after it are left for the caller.
  EXPECT_EQ(nullptr, PN_FOM_Model::CreateFromArchive(unknown));
  EXPECT_EQ(6u, unknown.Position());
}

TEST(PN_FOM_Model, TruncatedBasicRecordThrowsTheArchiveError) {
  // The bytes stop after the body version and two of the four bytes of isInteger.
  platform::Archive in = platform::Archive::FromBytes({1, 0, 2, 0, 0, 0, 1, 0, 0, 0}, "t.pll");
  EXPECT_THROW(PN_FOM_Model::CreateFromArchive(in), platform::ArchiveError);
}

}  // namespace
