// Tests of the divider product table: its range, which factor a shared division keeps, and rebuilds.
#include <gtest/gtest.h>

#include <vector>

#include "design/DividerProductTable.h"

namespace {

std::vector<int> Walk(DividerProductTable& t, int start) {
  std::vector<int> divisions;
  t.SetStart(start);
  int n = 0, f = 0;
  while (int p = t.Next(&n, &f)) {
    EXPECT_EQ(n * f, p);
    divisions.push_back(p);
  }
  return divisions;
}

TEST(DividerProductTable, CounterTwoToFiftyWithFourFactors) {
  DividerProductTable t;
  t.Setup(2, 50, 5, 7, 8, 11);
  EXPECT_TRUE(t.valid);
  EXPECT_EQ(t.factorCount, 4);
  int first = 0, last = 0;
  t.GetFirstLast(&first, &last);
  EXPECT_EQ(first, 10);
  EXPECT_EQ(last, 550);

  // Counted independently (python: {n*f for f in 5,7,8,11 for n in 2..50}):
  // 165 divisions, starting 10, 14, 15, 16, 20, 21, 22, 24.
  std::vector<int> all = Walk(t, 1);
  EXPECT_EQ(all.size(), 165u);
  EXPECT_EQ(std::vector<int>(all.begin(), all.begin() + 8),
            (std::vector<int>{10, 14, 15, 16, 20, 21, 22, 24}));
  EXPECT_EQ(all.back(), 550);

  int n = 0, f = 0;
  t.SetStart(40);
  EXPECT_EQ(t.Next(&n, &f), 40);  // 8 × 5 and 5 × 8: the factor entered last
  EXPECT_EQ(f, 8);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(t.Next(&n, &f), 42);  // 6 × 7
  EXPECT_EQ(f, 7);
}

TEST(DividerProductTable, BackwardKeepsTheFirstFactor) {
  DividerProductTable t;
  t.forward = false;
  t.Setup(2, 50, 5, 7, 8, 11);
  int n = 0, f = 0;
  t.SetStart(40);
  EXPECT_EQ(t.Next(&n, &f), 40);
  EXPECT_EQ(f, 5);
  EXPECT_EQ(n, 8);
}

TEST(DividerProductTable, FactorsStopAtTheFirstZero) {
  DividerProductTable t;
  t.Setup(2, 10, 8, 0, 11, 0);
  EXPECT_EQ(t.factorCount, 1);
  EXPECT_EQ(Walk(t, 0), (std::vector<int>{16, 24, 32, 40, 48, 56, 64, 72, 80}));
}

TEST(DividerProductTable, NothingIsBuiltFromEqualLimits) {
  DividerProductTable t;
  t.Setup(5, 5, 8, 0, 0, 0);
  EXPECT_FALSE(t.valid);
  int first = -1, last = -1;
  t.GetFirstLast(&first, &last);
  EXPECT_EQ(first, -1);  // nothing found, nothing written
  EXPECT_EQ(last, -1);
  int n = 0, f = 0;
  t.SetStart(1);
  EXPECT_EQ(t.Next(&n, &f), 0);
}

TEST(DividerProductTable, RebuildWithChangedLimitsStaysInsideTheTable) {
  DividerProductTable t;
  t.Setup(2, 50, 5, 7, 8, 11);
  // Limits that would not build a fresh table rebuild this one.
  t.Setup(5, 5, 8, 0, 0, 0);
  EXPECT_EQ(Walk(t, 1), (std::vector<int>{40}));
  t.Setup(-3, 2, 8, 0, 0, 0);
  EXPECT_EQ(Walk(t, 1), (std::vector<int>{8, 16}));
  t.Setup(4, -2, 8, 0, 0, 0);
  EXPECT_EQ(Walk(t, 1), (std::vector<int>{}));
  // Factors out of order reach past nMax times the last one.
  t.Setup(2, 4, 11, 5, 0, 0);
  EXPECT_EQ(Walk(t, 1), (std::vector<int>{10, 15, 20, 22, 33, 44}));
  // A start beyond the table is its end.
  int n = 0, f = 0;
  t.SetStart(1000);
  EXPECT_EQ(t.Next(&n, &f), 0);
}

}  // namespace
