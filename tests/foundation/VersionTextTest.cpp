// Tests of VersionText: splitting at the points and comparing major and minor.
#include <gtest/gtest.h>

#include "foundation/VersionText.h"

namespace {

// Checks how version texts are split into three numbers and that comparing them stops after the
// first two, so texts differing only in build count as equal. One table drives the splitting and
// another drives Compare and IsNewerThan together.
struct SplitCase {
  const char* text;
  int major, minor, build;
};

class VersionTextParse : public ::testing::TestWithParam<SplitCase> {};

TEST_P(VersionTextParse, SplitsAtFirstTwoPoints) {
  VersionText v(GetParam().text);
  EXPECT_EQ(v.text, GetParam().text);
  EXPECT_EQ(v.major, GetParam().major);
  EXPECT_EQ(v.minor, GetParam().minor);
  EXPECT_EQ(v.build, GetParam().build);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, VersionTextParse, ::testing::Values(
    SplitCase{"5.80.01", 5, 80, 1},
    SplitCase{"6", 6, 0, 0},
    SplitCase{"6.1", 6, 1, 0},
    SplitCase{"", 0, 0, 0},
    SplitCase{"..", 0, 0, 0},
    SplitCase{"5b.80x.7 beta", 5, 80, 7},
    SplitCase{"1.2.3.4", 1, 2, 3}));
// clang-format on

struct CompareCase {
  const char* self;
  const char* other;
  // 1 when self is newer, -1 when older. Parts compare as numbers: 10.0 is above 9.99, though it
  // sorts lower as text.
  int result;
};

class VersionTextCompare : public ::testing::TestWithParam<CompareCase> {};

TEST_P(VersionTextCompare, ComparesMajorThenMinor) {
  VersionText v(GetParam().self);
  EXPECT_EQ(v.Compare(GetParam().other), GetParam().result);
  // A result of 0 must give false here, as for 5.80.01 against 5.80.07.
  EXPECT_EQ(v.IsNewerThan(GetParam().other), GetParam().result > 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Pairs, VersionTextCompare, ::testing::Values(
    CompareCase{"5.80.01", "5.80.07", 0},
    CompareCase{"5.80.01", "5.79.99", 1},
    CompareCase{"5.80.01", "6.00.00", -1},
    CompareCase{"5.80.01", "5.81", -1},
    CompareCase{"10.0", "9.99", 1},
    CompareCase{"5.80", "", 1}));
// clang-format on

}  // namespace
