// Tests of Slist<T> and Slist_c<T>: linking, unlinking, ownership and copies.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/Slist.h"
#include "tests/foundation/ListTestElements.h"

namespace {

// Checks that head, tail, count and the next links of an Slist stay consistent while elements are
// added, removed, deleted and copied. Ids walks the links from the head and turns the list into
// plain numbers, so one comparison covers both order and membership. Remove only unlinks and
// leaves the element to the caller, while Delete and DeleteAll also destroy it. What is still
// linked when a list goes out of scope is cleaned up by the list.
std::vector<int> Ids(const Slist<Tracked>& list) {
  std::vector<int> ids;
  for (Tracked* e = list.head; e; e = list.Next(e)) ids.push_back(e->id);
  return ids;
}

// Three elements 1, 2, 3 in that order; the test owns whatever it removes.
class SlistOfThree : public ::testing::Test {
 protected:
  // Keeps a pointer to each element beside the list, so a test can still reach one after it was
  // unlinked; elements[i] has id i + 1.
  void SetUp() override {
    for (int i = 0; i < 3; ++i) list.Append(elements[i] = new Tracked(i + 1));
  }
  Slist<Tracked> list;
  Tracked* elements[3] = {};
};

TEST_F(SlistOfThree, RemoveTailMakesPredecessorTheTail) {
  EXPECT_TRUE(list.Remove(elements[2]));
  EXPECT_EQ(list.tail, elements[1]);
  EXPECT_EQ(elements[1]->next, nullptr);
  EXPECT_EQ(list.count, 2);
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 2}));
  // Appending also gives the element back to the list, so this test has nothing to delete itself.
  list.Append(elements[2]);  // the tail still links correctly afterwards
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3}));
}

TEST_F(SlistOfThree, RemoveHeadAndMiddle) {
  EXPECT_TRUE(list.Remove(elements[1]));
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 3}));
  EXPECT_TRUE(list.Remove(elements[0]));
  EXPECT_EQ(list.head, elements[2]);
  EXPECT_EQ(list.tail, elements[2]);
  EXPECT_EQ(list.count, 1);
  // Both were unlinked, so the list no longer frees them; elements[2] is still a member and must
  // not be deleted here.
  delete elements[0];
  delete elements[1];
}

TEST_F(SlistOfThree, RemoveOfForeignElementChangesNothing) {
  Tracked stranger(9);
  EXPECT_FALSE(list.Remove(&stranger));
  EXPECT_FALSE(list.Remove(nullptr));
  EXPECT_EQ(list.count, 3);
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3}));
}

TEST_F(SlistOfThree, DeleteDeletesOnlyMembers) {
  // The counter is static and shared by all tests, so it is reset before the deletions that are to
  // be counted.
  Tracked::destroyed = 0;
  EXPECT_TRUE(list.Delete(elements[1]));
  EXPECT_EQ(Tracked::destroyed, 1);
  // On the heap: a Delete that wrongly accepted it must not free a stack object.
  auto stranger = std::make_unique<Tracked>(9);
  EXPECT_FALSE(list.Delete(stranger.get()));
  EXPECT_EQ(Tracked::destroyed, 1);
  EXPECT_EQ(list.count, 2);
}

TEST_F(SlistOfThree, DeleteAllDeletesEveryElement) {
  Tracked::destroyed = 0;
  list.DeleteAll();
  EXPECT_EQ(Tracked::destroyed, 3);
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.tail, nullptr);
  EXPECT_EQ(list.count, 0);
}

TEST(Slist, RemoveOnlyElementEmptiesList) {
  Slist<Tracked> list;
  Tracked only(1);
  list.Append(&only);
  // The element lives on the stack, so it has to be unlinked before the list goes out of scope.
  EXPECT_TRUE(list.Remove(&only));
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.tail, nullptr);
  EXPECT_EQ(list.count, 0);
}

TEST(Slist, PrependIntoEmptyListSetsTail) {
  Slist<Tracked> list;
  Tracked* first = list.Prepend(new Tracked(1));
  EXPECT_EQ(list.tail, first);
  list.Prepend(new Tracked(2));
  list.Append(new Tracked(3));
  // 1 goes in first, 2 before it and 3 at the end; the last step works only if the first Prepend
  // set the tail.
  EXPECT_EQ(Ids(list), (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(list.count, 3);
  EXPECT_EQ(list.Next(nullptr), nullptr);
}

TEST(Slist, DeleteAllLeavesEmbeddedChildrenAlive) {
  Child embedded("inside", 1);
  {
    Slist<Child> list;
    list.Append(new Child("heap"));
    list.Append(&embedded);
    list.Append(new Child("heap too", 2));
  }  // ASan reports a bad free here if the embedded child was deleted
  EXPECT_EQ(embedded.label, "inside");
}

TEST(Slist_c, CopyHoldsCopiesInSourceOrder) {
  Slist_c<Tracked> source;
  for (int i = 1; i <= 3; ++i) source.Append(new Tracked(i));
  Slist_c<Tracked> copy(source);
  ASSERT_EQ(copy.count, 3);
  EXPECT_NE(copy.head, source.head);
  EXPECT_EQ(Ids(copy), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(copy.tail->next, nullptr);
  Slist_c<Tracked> assigned;
  // Gives the target an element of its own, so the assignment must replace the old content and not
  // add to it.
  assigned.Append(new Tracked(7));
  assigned = source;
  EXPECT_EQ(Ids(assigned), (std::vector<int>{1, 2, 3}));
}

}  // namespace
