// Tests of the linear, logarithmic and vector ranges.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <sstream>
#include <vector>

#include "dataflow/YARange.h"
#include "foundation/Exceptions.h"
#include "platform/core/Archive.h"

namespace {

// Sizes the range from the list, then writes each point through operator[]. The lists in these
// tests are in ascending order, which the interval searches below rely on.
std::unique_ptr<YAVectorRange> Points(std::initializer_list<double> xs) {
  auto r = std::make_unique<YAVectorRange>(static_cast<int>(xs.size()));
  int i = 0;
  for (double x : xs) (*r)[i++] = x;
  return r;
}

// Three points from 0 to 1 give a step of 1 / (3 - 1) = 0.5. The exact comparisons need the last
// value to be 1.0 itself, not a sum that lands close to it.
TEST(YARange, LinearIteratesAndFillsEndingExactlyOnStop) {
  YALinearRange r(0.0, 1.0, 3);
  YARangeIterator it;
  std::vector<double> seen;
  // First both loads the iterator and tells whether there is a point to visit. Next reports
  // through it.more, so the step must copy that flag after advancing, or the loop would test a
  // stale value.
  for (bool more = r.First(it); more; r.Next(it), more = it.more) seen.push_back(it.x);
  EXPECT_EQ(seen, (std::vector<double>{0.0, 0.5, 1.0}));
  Vector<double> out(0);
  // The second argument asks for extra elements after the points: 3 + 2 = 5, with the last point
  // still at index 2.
  r.Fill(out, 2);
  ASSERT_EQ(out.n, 5);
  EXPECT_EQ(out[2], 1.0);
}

TEST(YARange, LogarithmicFillOverwritesLastPointWithStop) {
  // 0.1 is not exact in binary, so 1 * 1.1^... drifts; Fill must still end on stop.
  YALogarithmicRange r(1.0, 7.0, 13, 0);
  Vector<double> out(0);
  r.Fill(out, 0);
  ASSERT_EQ(out.n, 13);
  EXPECT_EQ(out[12], 7.0);
  EXPECT_EQ(out[0], 1.0);
}

struct PerDecadeRow {
  double start, stop;
  int perDecade;
  int count;
  // Derived from the resulting count, not from perDecade, because the points are spread evenly in
  // the logarithm between the exact bounds.
  double ratio;  // from python3: (stop/start) ** (1/(count-1))
};

class YARangePerDecade : public ::testing::TestWithParam<PerDecadeRow> {};

// With mode 1 the third argument is points per decade and the count follows from the grid. For
// 1500 to 1e6 at 10 per decade, 10 * log10(1500) = 31.76 rounds down to 31 and 10 * log10(1e6) =
// 60, so the count is 60 - 31 + 1 = 30.
TEST_P(YARangePerDecade, CountsGridPointsTouchedBySpan) {
  const PerDecadeRow& row = GetParam();
  YALogarithmicRange r(row.start, row.stop, row.perDecade, 1);
  EXPECT_EQ(r.GetCount(), row.count);
  double ratio = 0.0;
  ASSERT_EQ(r.GetRatio(&ratio), 1);
  EXPECT_NEAR(ratio, row.ratio, 1e-12);
  // The bounds stay as given instead of moving to grid points, which is why the 1500 row has a
  // ratio of 1.2513 and not 10 ** 0.1 = 1.2589.
  EXPECT_EQ(r.GetStart(), row.start);
  EXPECT_EQ(r.GetStop(), row.stop);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Grid, YARangePerDecade, ::testing::Values(
    PerDecadeRow{1e3,  1e6, 10,  31,   1.2589254117941673},   // 10 ** 0.1
    PerDecadeRow{1e3,  1e6, 400, 1001, 1.0069316688518042},   // 1201 grid points capped at 1001: 1000 ** (1/1000)
    PerDecadeRow{1500, 1e6, 10,  30,   1.251342409221497}));  // lo 31, hi 60
// clang-format on

TEST(YARange, PerDecadeGridOverAWideSpanIsCappedNotOverflowed) {
  // 1e-150 to 1e150 at 10^8 points per decade spans grid indices -1.5e10 to
  // 1.5e10, beyond int: the count is the cap, 1001, and the ratio
  // (1e300)^(1/1000) = 10^0.3.
  YALogarithmicRange r(1e-150, 1e150, 100000000, 1);
  EXPECT_EQ(r.GetCount(), 1001);
  double ratio = 0.0;
  r.GetRatio(&ratio);
  EXPECT_NEAR(ratio, 1.9952623149688795, 1e-12);
}

struct BadLogRange {
  const char* what;
  double start, stop;
  // In mode 0, n is the number of points; in mode 1 it is points per decade. The two modes
  // therefore have different lower limits and messages.
  int n, mode;
  const char* message;
};

class YALogarithmicRangeBounds : public ::testing::TestWithParam<BadLogRange> {};

TEST_P(YALogarithmicRangeBounds, AreRefusedAndLeaveTheRangeAsItWas) {
  const BadLogRange& c = GetParam();
  // A valid range whose values differ from those in the bad rows, so a Set that stored some fields
  // before throwing would show up in the checks below.
  YALogarithmicRange r(10.0, 1000.0, 3, 0);
  try {
    r.Set(c.start, c.stop, c.n, c.mode);
    // FAIL returns from the test body, so the checks of the unchanged state run only after a
    // refusal.
    FAIL() << "accepted " << c.what;
  } catch (const XError& e) {
    EXPECT_STREQ(e.message, c.message) << c.what;
  }
  EXPECT_EQ(r.GetStart(), 10.0);
  EXPECT_EQ(r.GetStop(), 1000.0);
  EXPECT_EQ(r.GetCount(), 3);
  double ratio = 0.0;
  r.GetRatio(&ratio);
  // (1000 / 10) ** (1 / 2) = 10, the ratio of the original three points.
  EXPECT_NEAR(ratio, 10.0, 1e-12);
  EXPECT_THROW(YALogarithmicRange(c.start, c.stop, c.n, c.mode), XError) << c.what;
}

constexpr const char* kBadBounds = "Logarithmic range needs finite bounds with 0 < start <= stop";
constexpr double kInf = std::numeric_limits<double>::infinity();
// Comparisons with NaN are false, so a check written only as "start <= 0" or "stop < start" would
// let it through; the NaN row guards against that.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, YALogarithmicRangeBounds, ::testing::Values(
    BadLogRange{"start 0",            0.0,    1e6,  31, 0, kBadBounds},
    BadLogRange{"negative start",     -1e3,   1e6,  10, 1, kBadBounds},
    BadLogRange{"stop below start",   1e6,    1e3,  31, 0, kBadBounds},
    BadLogRange{"NaN start",          kNaN,   1e6,  31, 0, kBadBounds},
    BadLogRange{"infinite stop",      1e3,    kInf, 10, 1, kBadBounds},
    BadLogRange{"one point",          1e3,    1e6,  1,  0, "Logarithmic range needs at least 2 points"},
    BadLogRange{"negative count",     1e3,    1e6,  -4, 0, "Logarithmic range needs at least 2 points"},
    BadLogRange{"no points a decade", 1e3,    1e6,  0,  1, "Logarithmic range needs at least 1 point per decade"}));
// clang-format on

struct IntervalRow {
  const char* what;
  int kind;  // 0 linear 0..10 (11 points), 1 log 1..1000 (4 points), 2 vector {1, 2, 10}
  double x;
  double xAfter;
  // The lower point of the interval, so it stops at count - 2: the 11-point linear range gives 9
  // for anything past its end.
  int index;
  // Position within the interval, 0 at its lower point and 1 at its upper. Logarithmic ranges
  // measure it in the logarithm, the others in x: for the vector, x = 4 between 2 and 10 gives (4
  // - 2) / 8 = 0.25.
  double fraction;
};

std::unique_ptr<YARange> MakeRange(int kind) {
  if (kind == 0) return std::make_unique<YALinearRange>(0.0, 10.0, 11);
  if (kind == 1) return std::make_unique<YALogarithmicRange>(1.0, 1000.0, 4, 0);
  return Points({1.0, 2.0, 10.0});
}

class YARangeInterval : public ::testing::TestWithParam<IntervalRow> {};

TEST_P(YARangeInterval, ClampsAndFindsFraction) {
  const IntervalRow& row = GetParam();
  auto r = MakeRange(row.kind);
  double x = row.x;
  // Must be initialized: a vector range reads the index as its starting guess before writing the
  // answer.
  int i = 0;
  double t = r->Interval(&x, &i);
  EXPECT_EQ(i, row.index);
  EXPECT_NEAR(t, row.fraction, 1e-12);
  EXPECT_NEAR(x, row.xAfter, 1e-12);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Kinds, YARangeInterval, ::testing::Values(
    IntervalRow{"linear below",  0, -3.0,   0.0,    0, 0.0},
    IntervalRow{"linear above",  0, 12.0,   10.0,   9, 1.0},
    IntervalRow{"linear inside", 0, 2.25,   2.25,   2, 0.25},
    IntervalRow{"log below",     1, 0.5,    1.0,    0, 0.0},
    IntervalRow{"log above",     1, 5000.0, 1000.0, 2, 1.0},
    IntervalRow{"log inside",    1, 31.622776601683793, 31.622776601683793, 1, 0.5},  // 10 ** 1.5
    IntervalRow{"vector below",  2, 0.0,    1.0,    0, 0.0},
    IntervalRow{"vector above",  2, 11.0,   10.0,   1, 1.0},
    IntervalRow{"vector inside", 2, 4.0,    4.0,    1, 0.25}));
// clang-format on

struct LocateRow {
  int kind;
  double x;
  double xAfter;
  int index;
};

class YARangeLocate : public ::testing::TestWithParam<LocateRow> {};

// Unlike Interval, Locate can return the last point's own index, 10 for the 11-point range, and
// replaces x with that point's value. Nearness on a logarithmic range is judged in the logarithm:
// 40 goes to 100 although 10 is closer by plain difference.
TEST_P(YARangeLocate, SnapsToNearestPoint) {
  const LocateRow& row = GetParam();
  auto r = MakeRange(row.kind);
  double x = row.x;
  int i = 0;
  r->Locate(&x, &i);
  EXPECT_EQ(i, row.index);
  EXPECT_NEAR(x, row.xAfter, 1e-9);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Kinds, YARangeLocate, ::testing::Values(
    LocateRow{0, 3.4,  3.0,    3},
    LocateRow{0, 3.6,  4.0,    4},
    LocateRow{0, 99.0, 10.0,   10},
    LocateRow{1, 40.0, 100.0,  2},   // log10(40) = 1.60 rounds to 2
    LocateRow{1, 0.1,  1.0,    0},
    LocateRow{2, 2.4,  2.0,    1},
    LocateRow{2, 7.0,  10.0,   2},
    LocateRow{2, 6.0,  2.0,    1},   // equally near: the lower point is kept
    LocateRow{2, 0.5,  1.0,    0},
    LocateRow{2, 12.0, 10.0,   2}));
// clang-format on

TEST(YARange, VectorIntervalStartsFromGuess) {
  auto r = Points({0.0, 1.0, 2.0, 3.0, 4.0});
  double x = 0.5;
  int i = 3;  // a guess above the answer walks down
  EXPECT_NEAR(r->Interval(&x, &i), 0.5, 1e-12);
  EXPECT_EQ(i, 0);
  x = 3.5;
  i = -7;  // an out-of-range guess is clamped first
  EXPECT_NEAR(r->Interval(&x, &i), 0.5, 1e-12);
  EXPECT_EQ(i, 3);
}

TEST(YARange, IndexOfIsNotClampedExceptForVectors) {
  YALinearRange lin(0.0, 10.0, 11);
  // Rounds down, not toward zero: -2.5 with a step of 1 gives -3. Callers must check the bounds
  // themselves before using such an index.
  EXPECT_EQ(lin.IndexOf(-2.5), -3);
  EXPECT_EQ(lin.IndexOf(12.5), 12);
  YALogarithmicRange lg(1.0, 1000.0, 4, 0);
  EXPECT_EQ(lg.IndexOf(0.05), -2);  // log10(0.05) = -1.3
  auto v = Points({1.0, 2.0, 10.0});
  EXPECT_EQ(v->IndexOf(-1.0), 0);
  // A value equal to an interior vector point belongs to the interval below it, so 2.0 gives 0 and
  // not 1.
  EXPECT_EQ(v->IndexOf(2.0), 0);
  EXPECT_EQ(v->IndexOf(3.0), 1);
  EXPECT_EQ(v->IndexOf(50.0), 1);
}

TEST(YARange, CopyFromOnlyBetweenSameKind) {
  YALinearRange lin(0.0, 1.0, 3);
  YALogarithmicRange lg(10.0, 1000.0, 3, 0);
  // A copy between kinds returns 0 and leaves the target untouched, which the next checks confirm.
  EXPECT_EQ(lin.CopyFrom(&lg), 0);
  EXPECT_EQ(lin.GetStop(), 1.0);
  EXPECT_EQ(lin.GetCount(), 3);
  EXPECT_EQ(lg.CopyFrom(&lin), 0);
  EXPECT_EQ(lg.GetStart(), 10.0);

  YALinearRange other(5.0, 9.0, 5);
  EXPECT_EQ(lin.CopyFrom(&other), 1);
  double step = 0.0;
  lin.GetStep(&step);
  // The step follows the copied bounds and count: (9 - 5) / (5 - 1) = 1.
  EXPECT_EQ(step, 1.0);
  EXPECT_EQ(lin.GetCount(), 5);

  auto v = Points({1.0, 3.0});
  auto w = Points({4.0, 5.0, 6.0});
  EXPECT_EQ(v->CopyFrom(w.get()), 1);
  EXPECT_EQ(v->GetCount(), 3);
  (*w)[0] = -1.0;  // a copy, not a share
  EXPECT_EQ(v->GetStart(), 4.0);
}

TEST(YARange, SetModesKeepCountUnlessAsked) {
  YALinearRange lin(0.0, 1.0, 3);
  lin.Set(0.0, 4.0, 99, 7);
  EXPECT_EQ(lin.GetCount(), 3);
  EXPECT_EQ(lin.GetStop(), 4.0);
  YALogarithmicRange lg(1.0, 100.0, 3, 0);
  // Mode 2 ignores the 99 and moves only the bounds. A recomputed ratio would be (1e4) ** (1 / 2)
  // = 100.
  lg.Set(1.0, 1e4, 99, 2);
  EXPECT_EQ(lg.GetCount(), 3);
  double ratio = 0.0;
  lg.GetRatio(&ratio);
  EXPECT_NEAR(ratio, 10.0, 1e-12);  // still the old ratio
}

TEST(YARange, Interpolates) {
  YALinearRange lin(0.0, 10.0, 3);
  Vector<double> vals(3);
  vals[0] = 10.0;
  vals[1] = 20.0;
  vals[2] = 1000.0;
  EXPECT_NEAR(lin.InterpolateLinear(2.5, &vals), 15.0, 1e-12);
  // Outside the range the end value is held, not extrapolated.
  EXPECT_NEAR(lin.InterpolateLinear(-4.0, &vals), 10.0, 1e-12);
  EXPECT_NEAR(lin.InterpolateLinear(40.0, &vals), 1000.0, 1e-12);
  // halfway between 10 and 1000 in log10 is 2; times scale 20 gives 40
  vals[1] = 1000.0;
  vals[0] = -10.0;  // the magnitude is used
  // The end magnitudes have logarithms 1 and 3, and x = 2.5 lies halfway along the first step of
  // 5.
  EXPECT_NEAR(lin.InterpolateLog(2.5, &vals, 20.0, 0.0), 40.0, 1e-12);
}

TEST(YARange, PrintsItsOneLineForms) {
  std::ostringstream a, b, c;
  YALinearRange(0.0, 1.5, 4).Print(a);
  YALogarithmicRange(1000.0, 1e6, 31, 0).Print(b);
  Points({1.0, 2.5})->Print(c);
  EXPECT_EQ(a.str(), "Linear Range from 0 to 1.5 with 4 points\n");
  // 1e6 appears as 1e+06 because default stream formatting keeps six significant digits.
  EXPECT_EQ(b.str(), "Logarithmic Range from 1000 to 1e+06 with 31 points\n");
  EXPECT_EQ(c.str(), "Vector Range  with 2 points\n\tv[0] = 1\n\tv[1] = 2.5\n");
}

TEST(YARange, CloneCopiesPoints) {
  YALogarithmicRange lg(1e3, 1e6, 10, 1);
  // Clone hands back a raw pointer that the caller owns, hence the unique_ptr.
  std::unique_ptr<YARange> c(lg.Clone());
  EXPECT_EQ(c->IsLogarithmic(), 1);
  EXPECT_EQ(c->GetCount(), 31);
  // Three decades at 10 per decade make 31 points, so index 30 is the last one.
  EXPECT_NEAR(c->ValueAt(30), 1e6, 1e-6);
  auto v = Points({1.0, 2.0, 10.0});
  std::unique_ptr<YARange> cv(v->Clone());
  EXPECT_EQ(cv->IsVector(), 1);
  EXPECT_EQ(cv->ValueAt(2), 10.0);
  EXPECT_THROW(cv->ValueAt(3), XError);
}

}  // namespace

namespace {

// Writes the high half of each byte first, in lowercase, to match the text of Python's hex().
std::string HexOf(const std::vector<std::uint8_t>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// The record is little-endian: ratio at byte 0, stop at 8, start at 16 and a 4-byte count at 24,
// 28 bytes in all. Reordering the fields would break stored documents.
TEST(YALogarithmicRangeArchive, StoresRatioStopStartCount) {
  YALogarithmicRange r(1e3, 1e6, 31, 0);
  platform::Archive out = platform::Archive::ForStoring();
  r.Serialize(out);
  // python3: struct.pack('<dddi', (1e6/1e3)**(1/30), 1e6, 1e3, 31).hex()
  EXPECT_EQ(HexOf(out.Bytes()), "0426fcf88e24f43f0000000080842e410000000000408f401f000000");
  ASSERT_EQ(out.Bytes().size(), static_cast<std::size_t>(YALogarithmicRange::kArchiveBytes));

  // Differs from the stored range in start, stop and count, so the checks pass only if loading
  // replaces them.
  YALogarithmicRange back(1.0, 10.0, 2, 0);
  platform::Archive in = platform::Archive::FromBytes(out.Bytes());
  back.Serialize(in);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(back.GetCount(), 31);
  EXPECT_EQ(back.GetStart(), 1e3);
  EXPECT_EQ(back.GetStop(), 1e6);
  platform::Archive again = platform::Archive::ForStoring();
  back.Serialize(again);
  // Equal bytes after a second store show that the ratio also survives loading bit for bit.
  EXPECT_EQ(again.Bytes(), out.Bytes());
}

TEST(YALogarithmicRangeArchive, RefusesUnusableOrShortRecords) {
  YALogarithmicRange good(1e3, 1e6, 31, 0);
  platform::Archive out = platform::Archive::ForStoring();
  good.Serialize(out);
  std::vector<std::uint8_t> bytes = out.Bytes();

  std::vector<std::uint8_t> onePoint = bytes;
  // Low byte of the count; the higher bytes are already zero, so 31 becomes 1, below the minimum
  // of 2.
  onePoint[24] = 1;  // count 1
  std::vector<std::uint8_t> negative = bytes;
  // Byte 23 is the top byte of the start value, and its highest bit is the sign.
  negative[23] |= 0x80;  // start -1000
  // One byte short, so the three doubles can be read but the count cannot.
  std::vector<std::uint8_t> shortRecord(bytes.begin(), bytes.end() - 1);
  for (const auto& b : {onePoint, negative, shortRecord}) {
    YALogarithmicRange r(1.0, 10.0, 2, 0);
    platform::Archive in = platform::Archive::FromBytes(b, "design.pll");
    EXPECT_THROW(r.Serialize(in), platform::ArchiveError);
    EXPECT_EQ(r.GetCount(), 2);  // unchanged
    EXPECT_EQ(r.GetStop(), 10.0);
  }
}

}  // namespace
