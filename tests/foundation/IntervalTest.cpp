// Tests of frequency ranges and of the range list's merging and cutting.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Interval.h"
#include "foundation/SimpleIntervalList.h"

namespace {

using Ranges = std::vector<std::pair<double, double>>;

// The expected bounds are checked even when result is false, so what a failed intersection leaves
// behind is part of the contract: the shared point when the ranges touch, 0 and 0 when they are
// apart.
struct IntersectCase {
  double low, high;  // the interval, as stored
  double a, b;       // the range intersected with it
  bool result;
  double expectLow, expectHigh;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type; without it a failure would show the case as raw bytes.
void PrintTo(const IntersectCase& c, std::ostream* os) {
  *os << "[" << c.low << ", " << c.high << "] with [" << c.a << ", " << c.b << "]";
}

// clang-format off
const IntersectCase kIntersectCases[] = {
  {0, 10,   5,  8,    true,  5, 8},
  {0, 10,  10, 12,    false, 10, 10},   // touching: a single point
  {0, 10,  11, 12,    false, 0, 0},     // apart: the empty interval
  {0, 10,  -5,  3,    true,  0, 3},
  {0, 10,  -5, 20,    true,  0, 10},
  {10, 0,   5,  8,    true,  5, 8},     // a reversed interval is put in order first
  {0, 10,  -3, -1,    false, 0, 0},
};
// clang-format on

class IntersectTest : public testing::TestWithParam<IntersectCase> {};

TEST_P(IntersectTest, NarrowsToTheCommonPart) {
  const IntersectCase& c = GetParam();
  Interval i(c.low, c.high);
  // Intersect narrows i in place, so the bounds are read after the call. For 0..10 with -5..3 the
  // larger low is 0 and the smaller high is 3, and the result is true because the common part has
  // length.
  EXPECT_EQ(i.Intersect(c.a, c.b), c.result);
  EXPECT_EQ(i.low, c.expectLow);
  EXPECT_EQ(i.high, c.expectHigh);
}

INSTANTIATE_TEST_SUITE_P(Cases, IntersectTest, testing::ValuesIn(kIntersectCases));

TEST(IntervalTest, SetExtendTransform) {
  Interval i;
  i.Set(30, 10);
  EXPECT_EQ(i.low, 10);
  EXPECT_EQ(i.high, 30);

  Interval reversed(50, 40);
  // The reversed interval counts as 40..50 before it is joined with 45..60. Taking the stored
  // bounds as they are would give a low of min(50, 45) = 45 instead of 40.
  reversed.Extend(Interval(45, 60));
  EXPECT_EQ(reversed.low, 40);
  EXPECT_EQ(reversed.high, 60);

  Interval t(1, 3);
  t.Transform(-2, 10);  // 10 - 2 and 10 - 6, flipped into order
  EXPECT_EQ(t.low, 4);
  EXPECT_EQ(t.high, 8);
}

TEST(IntervalTest, IntersectionOfTwoRanges) {
  const Interval overlap = Intersection(0, 10, 5, 20);
  EXPECT_EQ(overlap.low, 5);
  EXPECT_EQ(overlap.high, 10);
  const Interval point = Intersection(0, 5, 5, 9);
  EXPECT_EQ(point.low, 5);
  EXPECT_EQ(point.high, 5);
  // Ranges that are apart give 0 and 0, so the bounds alone do not tell this result from two
  // ranges that touch at 0.
  const Interval apart = Intersection(0, 4, 5, 9);
  EXPECT_EQ(apart.low, 0);
  EXPECT_EQ(apart.high, 0);
}

TEST(IntervalTest, FormatUsesValueTextInHertz) {
  // Value text with SI prefix and as many digits as the value needs: 1.5e6 is "1.5MHz" and
  // 2.25e9 "2.25GHz" (the formatter's documented examples and width rule).
  const Interval i(1.5e6, 2.25e9);
  // The argument picks the layout: 1 gives a bracketed pair, 2 the wording with "to", and the
  // neighbouring values 0 and 3 give empty text.
  EXPECT_EQ(i.Format(1), "(1.5MHz, 2.25GHz)");
  EXPECT_EQ(i.Format(2), "1.5MHz to 2.25GHz");
  EXPECT_EQ(i.Format(0), "");
  EXPECT_EQ(i.Format(3), "");
}

// Copies the bounds in link order without sorting or reordering them, so a comparison with the
// result also checks the order of the nodes. An empty list gives an empty vector.
Ranges Contents(const SimpleIntervalList& list) {
  Ranges out;
  for (const SimpleIntervalList::listInterval* n = list.head; n; n = list.Next(n))
    out.emplace_back(n->low, n->high);
  return out;
}

// Append skips the merging done by Add, so a test can set up overlapping, zero-length or reversed
// ranges. The nodes are allocated here and handed to the list; the tests do not free them.
void Fill(SimpleIntervalList& list, const Ranges& ranges) {
  for (const auto& [lo, hi] : ranges) list.Append(new SimpleIntervalList::listInterval{lo, hi, nullptr});
}

TEST(SimpleIntervalListTest, AddMergesTouchingAndOverlappingRanges) {
  SimpleIntervalList list;
  list.Add(Interval(10, 20));
  EXPECT_EQ(Contents(list), (Ranges{{10, 20}}));
  list.Add(Interval(20, 30));  // touching
  EXPECT_EQ(Contents(list), (Ranges{{10, 30}}));
  list.Add(Interval(12, 15));  // inside
  EXPECT_EQ(Contents(list), (Ranges{{10, 30}}));
  list.Add(Interval(0, 40));  // covering
  EXPECT_EQ(Contents(list), (Ranges{{0, 40}}));
  list.Add(Interval(50, 45));  // apart: appended, in order
  EXPECT_EQ(Contents(list), (Ranges{{0, 40}, {45, 50}}));
  EXPECT_EQ(list.count, 2);
}

TEST(SimpleIntervalListTest, AddGrowsOnlyTheFirstOverlappingRange) {
  SimpleIntervalList list;
  list.Add(Interval(0, 10));
  list.Add(Interval(20, 30));
  // 5..25 overlaps both stored ranges, but only the first grows, to 0..25, and 20..30 stays as it
  // was. A list built with Add can therefore hold overlapping ranges, which Subtract has to
  // handle.
  list.Add(Interval(5, 25));
  EXPECT_EQ(Contents(list), (Ranges{{0, 25}, {20, 30}}));
}

// The list is filled with before, c1..c2 is cut out, and after gives the remaining ranges in link
// order. The name also becomes part of the test name.
struct SubtractCase {
  const char* name;
  Ranges before;
  double c1, c2;
  Ranges after;
};

void PrintTo(const SubtractCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const SubtractCase kSubtractCases[] = {
  {"RightRemainderLonger", {{0, 100}},           40, 50,   {{50, 100}, {0, 40}}},
  {"EqualRemainders",      {{0, 100}},           40, 60,   {{0, 40}, {60, 100}}},
  {"ShortPieceDropped",    {{0, 100}},           0.5, 99,  {{99, 100}}},
  {"PieceOfOneDropped",    {{0, 100}},           1, 50,    {{50, 100}}},
  {"PieceOverOneKept",     {{0, 100}},           1.5, 50,  {{50, 100}, {0, 1.5}}},
  {"CoveringCutRemoves",   {{0, 100}},           -10, 200, {}},
  {"ExactCutRemoves",      {{0, 100}},           0, 100,   {}},
  {"TrimsHigh",            {{0, 100}},           50, 200,  {{0, 50}}},
  {"TrimsLow",             {{0, 100}},           -5, 30,   {{30, 100}}},
  {"CutFromLowEnd",        {{0, 100}},           0, 30,    {{30, 100}}},
  {"CutToHighEnd",         {{0, 100}},           70, 100,  {{0, 70}}},
  {"SpansSeveralRanges",   {{0, 10}, {20, 30}, {40, 50}}, 5, 45, {{0, 5}, {45, 50}}},
  {"Untouched",            {{0, 10}},            20, 30,   {{0, 10}}},
  {"PointRangeDeleted",    {{5, 5}, {0, 10}},    20, 30,   {{0, 10}}},
  // Both overlapping ranges split; the piece made last comes first at the tail.
  {"PiecesLastFirst",      {{0, 25}, {20, 30}},  22, 23,   {{0, 22}, {23, 30}, {20, 22}, {23, 25}}},
};
// clang-format on

class SubtractTest : public testing::TestWithParam<SubtractCase> {};

TEST_P(SubtractTest, CutsTheRangeOut) {
  const SubtractCase& c = GetParam();
  SimpleIntervalList list;
  Fill(list, c.before);
  // When a cut splits a range, the longer remainder stays in place and the shorter goes to the
  // tail if it is longer than 1. Cutting 40..50 from 0..100 keeps 50..100 in place and moves 0..40
  // behind it; with equal remainders the low one stays. Cutting 1..50 leaves a low piece of length
  // exactly 1, which is dropped.
  list.Subtract(Interval(c.c1, c.c2));
  EXPECT_EQ(Contents(list), c.after);
  EXPECT_EQ(list.count, static_cast<int>(c.after.size()));
  // back() on an empty vector is undefined, so the tail is checked only when ranges remain. It
  // must be the last node even after splits and deletions have changed the end of the list.
  if (!c.after.empty()) {
    EXPECT_EQ(list.tail->low, c.after.back().first);
    EXPECT_EQ(list.tail->next, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SubtractTest, testing::ValuesIn(kSubtractCases),
                         [](const testing::TestParamInfo<SubtractCase>& i) {
                           // googletest accepts only letters, digits and underscores here, and
                           // each name must be unique within the suite.
                           return std::string(i.param.name);
                         });

TEST(SimpleIntervalListTest, LengthPositionsSortAndDelete) {
  SimpleIntervalList list;
  Fill(list, {{50, 100}, {0, 40}, {45, 42}});
  // The reversed range 45, 42 counts as 3, not -3.
  EXPECT_EQ(list.TotalLength(), 50 + 40 + 3);
  EXPECT_EQ(list.ItemAt(1), list.head->next);
  EXPECT_EQ(list.ItemAt(3), nullptr);
  EXPECT_EQ(list.ItemAt(-1), nullptr);
  const Interval third = list.GetAt(2);  // stored reversed, returned in order
  EXPECT_EQ(third.low, 42);
  EXPECT_EQ(third.high, 45);
  const Interval missing = list.GetAt(7);
  EXPECT_EQ(missing.low, 0);
  EXPECT_EQ(missing.high, 0);

  // Sort exchanges bounds between nodes, so a pointer kept across it stays valid but may stand for
  // another range: this node held 50..100 and holds 0..40 afterwards.
  SimpleIntervalList::listInterval* first = list.head;
  list.Sort();
  EXPECT_EQ(Contents(list), (Ranges{{0, 40}, {42, 45}, {50, 100}}));
  EXPECT_EQ(list.head, first);  // the nodes stay; their bounds move

  auto stranger =
      std::make_unique<SimpleIntervalList::listInterval>(SimpleIntervalList::listInterval{1, 2, nullptr});
  // Delete refuses a node that is not in the list and leaves it to its owner, here the unique_ptr,
  // which still frees it.
  EXPECT_FALSE(list.Delete(stranger.get()));
  EXPECT_TRUE(list.Delete(list.ItemAt(1)));
  EXPECT_EQ(Contents(list), (Ranges{{0, 40}, {50, 100}}));
}

}  // namespace
