// Tests of Vector<T>: range tests, re-dimensioning, resizing and storage failure.
#include <gtest/gtest.h>

#include <complex>
#include <new>
#include <string>

#include "foundation/Vector.h"

namespace {

// Puts Vector through its range checks, its two ways of changing size, copying and running out of
// storage, and reads n and data directly to see whether storage was kept, replaced or dropped.
// Numbered supplies elements that tell their own index, so kept, cleared and filled elements can
// be told apart. Rationed makes element construction fail on demand through a static budget; the
// tests that lower it use a fixture that restores it, so later tests start with enough.
struct SubscriptCase {
  int count;
  int index;
};

class VectorSubscript : public ::testing::TestWithParam<SubscriptCase> {};

TEST_P(VectorSubscript, OutOfRangeThrowsFixedText) {
  Vector<double> v(GetParam().count);
  const Vector<double>& cv = v;
  // Pass 0 writes through the mutable vector and pass 1 reads through the const reference, so both
  // ways in must make the range test.
  for (auto access : {0, 1}) {
    try {
      if (access == 0)
        v[GetParam().index] = 1.0;
      else
        (void)cv[GetParam().index];
      FAIL() << "no exception";
    } catch (const XError& e) {
      EXPECT_STREQ(e.message, "Vector subscript out of range");
      EXPECT_EQ(e.code, 0);
      EXPECT_EQ(e.reserved, 0);
    }
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Indices, VectorSubscript, ::testing::Values(
    SubscriptCase{0, 0},
    SubscriptCase{0, -1},
    SubscriptCase{3, 3},
    SubscriptCase{3, -1},
    SubscriptCase{3, 1000000},
    SubscriptCase{1, -2147483647 - 1}));
// clang-format on

TEST(Vector, NegativeDimensionThrowsFixedText) {
  try {
    Vector<int> v(-1);
    FAIL() << "no exception";
  } catch (const XError& e) {
    EXPECT_STREQ(e.message, "Bad dimension in Vector::Vector");
    EXPECT_EQ(e.code, 0);
  }
}

TEST(Vector, ZeroCountHasNoStorage) {
  Vector<double> v(0);
  EXPECT_EQ(v.n, 0);
  EXPECT_EQ(v.data, nullptr);
  Vector<double> defaulted;
  EXPECT_EQ(defaulted.n, 0);
  EXPECT_EQ(defaulted.data, nullptr);
}

TEST(Vector, ElementsStartDefault) {
  Vector<std::complex<double>> c(2);
  EXPECT_EQ(c[1], std::complex<double>(0, 0));
  Vector<std::string> s(2);
  EXPECT_TRUE(s[0].empty());
}

// Element i holds 10 + i, which is never 0 or -7, so a kept element cannot pass for a default or a
// filled one. Numbered(3) holds 10, 11, 12.
Vector<int> Numbered(int count) {
  Vector<int> v(count);
  for (int i = 0; i < count; ++i) v[i] = 10 + i;
  return v;
}

struct CountChange {
  int from;
  int to;
};

class VectorDimension : public ::testing::TestWithParam<CountChange> {};

// Re-dimensioning to another count never keeps the old contents, even when it grows.
TEST_P(VectorDimension, DiscardsContents) {
  Vector<int> v = Numbered(GetParam().from);
  v.dimension(GetParam().to);
  ASSERT_EQ(v.n, GetParam().to);
  for (int i = 0; i < v.n; ++i) EXPECT_EQ(v[i], 0) << i;
}

// Resize keeps the first min(old, new) elements.
TEST_P(VectorDimension, ResizeKeepsLeadingElements) {
  Vector<int> v = Numbered(GetParam().from);
  v.Resize(GetParam().to);
  ASSERT_EQ(v.n, GetParam().to);
  // From 3 to 5 this expects 10, 11, 12, 0, 0; from 5 to 3 it expects 10, 11, 12.
  for (int i = 0; i < v.n; ++i) EXPECT_EQ(v[i], i < GetParam().from ? 10 + i : 0) << i;
}

TEST_P(VectorDimension, ResizeWithFillSetsOnlyNewElements) {
  Vector<int> v = Numbered(GetParam().from);
  v.Resize(GetParam().to, -7);
  ASSERT_EQ(v.n, GetParam().to);
  for (int i = 0; i < v.n; ++i) EXPECT_EQ(v[i], i < GetParam().from ? 10 + i : -7) << i;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Counts, VectorDimension, ::testing::Values(
    CountChange{3, 5},
    CountChange{5, 3},
    CountChange{0, 4},
    CountChange{4, 1}));
// clang-format on

TEST(Vector, DimensionToSameCountKeepsElements) {
  Vector<int> v = Numbered(3);
  // The same pointer after the call shows that an equal count neither reallocates nor clears.
  int* storage = v.data;
  v.dimension(3);
  EXPECT_EQ(v.data, storage);
  EXPECT_EQ(v[2], 12);
}

TEST(Vector, DimensionToZeroOrLessLeavesNoStorage) {
  Vector<int> v = Numbered(3);
  v.dimension(0);
  EXPECT_EQ(v.n, 0);
  EXPECT_EQ(v.data, nullptr);
  // Assigning gives v storage again, so the negative count below has something to release.
  v = Numbered(2);
  v.dimension(-4);
  EXPECT_EQ(v.n, 0);  // a negative size would be taken at its word by loops and writers
  EXPECT_EQ(v.data, nullptr);
  EXPECT_THROW(v[0], XError);
  v.dimension(-1);
  EXPECT_EQ(v.n, 0);
}

TEST(Vector, ResizeToZeroKeepsEmptyStorage) {
  Vector<int> v = Numbered(3);
  v.Resize(0);
  EXPECT_EQ(v.n, 0);
  // Unlike dimension(0), which leaves data null, Resize(0) leaves a pointer that is not null, so
  // emptiness must be read from n.
  EXPECT_NE(v.data, nullptr);
  EXPECT_THROW(v[0], XError);
}

TEST(Vector, NegativeResizeThrowsAndLeavesVectorUnchanged) {
  Vector<int> v = Numbered(3);
  int* storage = v.data;
  try {
    v.Resize(-1);
    FAIL() << "no exception";
  } catch (const XMemError& e) {
    // The routine named is dimension although Resize was called.
    EXPECT_STREQ(e.routine, "Vector<T>::dimension");
  }
  EXPECT_EQ(v.n, 3);
  EXPECT_EQ(v.data, storage);
  EXPECT_EQ(v[2], 12);
}

// An element whose construction runs out of storage once a budget is spent:
// stands in for an exhausted allocator.
struct Rationed {
  // One counter serves all Rationed elements. It is tested before it is lowered, so a budget of 2
  // lets two constructions pass and the third throws.
  static inline int budget = 1000;
  Rationed() {
    if (budget-- <= 0) throw std::bad_alloc();
  }
};

class VectorStorageFailure : public ::testing::Test {
 protected:
  // Runs after a failed assertion too, so a spent budget does not leak into the next test.
  void TearDown() override { Rationed::budget = 1000; }
};

TEST_F(VectorStorageFailure, FailedDimensionLeavesVectorEmpty) {
  Vector<Rationed> v(4);
  // Set only after v has its four elements, or building v itself would throw. Of the eight new
  // elements the third fails.
  Rationed::budget = 2;
  try {
    v.dimension(8);
    FAIL() << "no exception";
  } catch (const XMemError& e) {
    EXPECT_STREQ(e.routine, "Vector<T>::dimension");
  }
  // No count without storage: nothing may reach the released elements.
  EXPECT_EQ(v.n, 0);
  EXPECT_EQ(v.data, nullptr);
  EXPECT_THROW(v[0], XError);
}

TEST_F(VectorStorageFailure, FailedResizeLeavesVectorUnchanged) {
  Vector<Rationed> v(4);
  // The old pointer and count must survive the failure, so Resize has to complete the new storage
  // before it gives up the old.
  Rationed* storage = v.data;
  Rationed::budget = 2;
  EXPECT_THROW(v.Resize(8), XMemError);
  EXPECT_EQ(v.n, 4);
  EXPECT_EQ(v.data, storage);
}

TEST_F(VectorStorageFailure, ConstructorAndCopyNameTheirRoutine) {
  Rationed::budget = 2;
  try {
    Vector<Rationed> v(3);
    FAIL() << "no exception";
  } catch (const XMemError& e) {
    EXPECT_STREQ(e.routine, "Vector::Vector");
  }
  // Three constructions pay for v exactly, so the copy fails at its first element. Copying a
  // Rationed does not touch the budget, so the failure shows that the copy default-constructs its
  // elements first.
  Rationed::budget = 3;
  Vector<Rationed> v(3);
  try {
    Vector<Rationed> copy(v);
    FAIL() << "no exception";
  } catch (const XMemError& e) {
    EXPECT_STREQ(e.routine, "Vector copy constructor");
  }
}

// A byte size that cannot be represented fails like an exhausted allocator.
TEST(Vector, UnrepresentableSizeIsStorageFailure) {
  // Each element takes 2^40 bytes, so 2^24 of them need 2^64 bytes, one more than a 64-bit size
  // can hold.
  struct Enormous {
    char bytes[std::size_t{1} << 40];
  };
  EXPECT_THROW(Vector<Enormous> v(1 << 24), XMemError);
}

TEST(Vector, CopyAndAssignmentAreDeep) {
  Vector<std::string> a(2);
  a[0] = "alpha";
  a[1] = "beta";
  Vector<std::string> b(a);
  b[0] = "changed";
  EXPECT_EQ(a[0], "alpha");
  Vector<std::string> c(5);
  c = a;
  EXPECT_EQ(c.n, 2);
  EXPECT_EQ(c[1], "beta");
  // Self-assignment must not release the storage it is about to read.
  c = c;
  EXPECT_EQ(c.n, 2);
  EXPECT_EQ(c[0], "alpha");
}

TEST(Vector, SwapExchangesStorageWithoutCopying) {
  Vector<double> a(2), b(3);
  double* da = a.data;
  double* db = b.data;
  a.Swap(b);
  EXPECT_EQ(a.n, 3);
  EXPECT_EQ(a.data, db);
  EXPECT_EQ(b.n, 2);
  EXPECT_EQ(b.data, da);
}

TEST(Vector, VectorOfPointersLeavesPointeesAlive) {
  auto* kept = new std::string("alive");
  {
    Vector<std::string*> v(2);
    v[0] = kept;
    // Replaces the array that held the pointer; v's destructor then runs at the end of the block.
    // The string is read after both.
    v.dimension(1);
  }
  EXPECT_EQ(*kept, "alive");
  delete kept;
}

TEST(Vector, FillAssignAndContains) {
  Vector<double> v(3);
  v.Fill(2.5);
  EXPECT_EQ(v[0], 2.5);
  EXPECT_EQ(v[2], 2.5);
  const double values[] = {1, 2, 3, 4};
  v.Assign(4, values);
  ASSERT_EQ(v.n, 4);
  EXPECT_EQ(v[3], 4);

  Vector<double> padded(1);
  // The four values of v plus two of padding give n = 6, whatever size padded had before.
  padded.AssignPadded(v, 2, 0.0);
  ASSERT_EQ(padded.n, 6);
  EXPECT_EQ(padded[3], 4);
  EXPECT_EQ(padded[4], 0);
  EXPECT_EQ(padded[5], 0);

  Vector<int> ints = Numbered(3);
  EXPECT_TRUE(ints.Contains(12));
  EXPECT_FALSE(ints.Contains(13));
  // An empty vector contains nothing, not even the default value 0.
  EXPECT_FALSE(Vector<int>(0).Contains(0));
}

}  // namespace
