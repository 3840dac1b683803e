// Tests of HashTable<T> and nlink: the name hash, buckets, duplicates and iteration.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/HashTable.h"
#include "tests/foundation/ListTestElements.h"

namespace {

struct HashCase {
  const char* name;
  std::int32_t hash;
  int bucketOf15;
};

class NameHash : public ::testing::TestWithParam<HashCase> {};

// Expected values computed independently in python3:
//   h = ((h * 2) ^ (b - 256 if b >= 128 else b)) & 0xffffffff, read back as signed;
//   bucket = abs(h) % 15.
TEST_P(NameHash, DoublesAndXorsSignedBytes) {
  EXPECT_EQ(HashName(GetParam().name), GetParam().hash);
  EXPECT_EQ(HashBucket(HashName(GetParam().name), 15), GetParam().bucketOf15);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, NameHash, ::testing::Values(
    HashCase{"", 0, 0},
    HashCase{"a", 97, 7},
    HashCase{"ab", 160, 10},
    HashCase{"Kv", 224, 14},
    HashCase{"System", 3871, 1},
    HashCase{"LoopGain", 13344, 9},
    HashCase{"caf\xe9", -583, 13},
    HashCase{"\xff", -1, 1},
    HashCase{"abcdefghijklmnopqrstuvwxyz0123456789abcdef", -947911324, 4}));
// clang-format on

TEST(NameHash, MostNegativeHashMapsIntoRange) {
  // 2**31 % 15 == 8 and 2**31 % 7 == 2 (python3).
  EXPECT_EQ(HashBucket(INT32_MIN, 15), 8);
  EXPECT_EQ(HashBucket(INT32_MIN, 7), 2);
}

std::vector<std::string> Walk(const HashTable<Named>& table) {
  std::vector<std::string> names;
  for (Named* e = table.First(); e; e = table.Next(e)) names.push_back(e->name);
  return names;
}

TEST(HashTable, DuplicateAddReturnsExistingAndInsertsNothing) {
  HashTable<Named> table(15);
  auto* first = new Named("Kv", 1);
  EXPECT_EQ(table.Add(first), nullptr);
  auto* second = new Named("Kv", 2);
  EXPECT_EQ(table.Add(second), first);
  EXPECT_EQ(table.count, 1);
  EXPECT_EQ(table.Find("Kv")->value, 1);
  delete second;  // the table did not take it
}

TEST(HashTable, FindIsExactAndCaseSensitive) {
  HashTable<Named> table(1);
  table.Add(new Named("Fout"));
  table.Add(new Named("caf\xe9"));
  EXPECT_NE(table.Find("Fout"), nullptr);
  EXPECT_NE(table.Find("caf\xe9"), nullptr);
  EXPECT_EQ(table.Find("fout"), nullptr);
  EXPECT_EQ(table.Find("Fou"), nullptr);
  EXPECT_EQ(table.Find(""), nullptr);
}

// Buckets from the hash table above: "System" 1, "a" 7, "LoopGain" 9, "ab" 10, "Kv" 14.
TEST(HashTable, IteratesByBucketThenInsertionOrder) {
  HashTable<Named> table(15);
  for (const char* name : {"Kv", "ab", "a", "LoopGain", "System", "\xff"}) table.Add(new Named(name));
  // "\xff" also hashes to bucket 1, after "System" which was added first.
  EXPECT_EQ(Walk(table), (std::vector<std::string>{"System", "\xff", "a", "LoopGain", "ab", "Kv"}));
  EXPECT_EQ(table.count, 6);
  table.DeleteAll();
  EXPECT_EQ(table.count, 0);
  EXPECT_EQ(table.First(), nullptr);
}

TEST(HashTable, NegativeSizeThrowsFixedText) {
  try {
    HashTable<Named> table(-1);
    FAIL() << "no exception";
  } catch (const XError& e) {
    EXPECT_STREQ(e.message, "HashTable - negative table size");
  }
}

TEST(HashTable, WithoutBucketsFindsNothingAndRefusesElements) {
  HashTable<Named> table(0);
  EXPECT_EQ(table.Find("a"), nullptr);
  EXPECT_EQ(table.First(), nullptr);
  Named orphan("a");
  EXPECT_THROW(table.Add(&orphan), XError);
}

TEST(HashTable, DeleteAllLeavesEmbeddedChildrenAlive) {
  Child embedded("inside", 1);
  {
    HashTable<Child> table(3);
    table.Add(new Child("heap"));
    table.Add(&embedded);
    EXPECT_EQ(table.Find("inside"), &embedded);
  }  // ASan reports a bad free here if the embedded child was deleted
  EXPECT_EQ(embedded.label, "inside");
}

TEST(nlink, OwnsACopyOfItsName) {
  std::string source = "Symbol";
  Named a(source.c_str());
  source[0] = 'X';
  EXPECT_STREQ(a.name, "Symbol");
  Named b(a);
  EXPECT_NE(b.name, a.name);
  EXPECT_STREQ(b.name, "Symbol");
  EXPECT_EQ(b.next, nullptr);
}

}  // namespace
