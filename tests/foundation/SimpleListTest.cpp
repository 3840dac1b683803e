// Tests of SimpleList<T>, SimpleNameList<T> and SimpleIDList<T>.
#include <gtest/gtest.h>

#include "foundation/SimpleList.h"
#include "tests/foundation/ListTestElements.h"

namespace {

// Exercises the singly linked lists on elements that carry their own next pointer, so adding one
// links the object itself and makes no copy. The lists delete their heap elements in DeleteAll or
// when they go out of scope, which is why the tests append bare new expressions and never free
// them. The searches by name and by id both return the first match in list order, or null.
TEST(SimpleList, AppendKeepsOrderAndCountWalks) {
  SimpleIDList<Tracked> list;
  EXPECT_EQ(list.Count(), 0);
  list.Append(new Tracked(1));
  list.Append(new Tracked(2));
  list.Prepend(new Tracked(0));
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.head->id, 0);
  EXPECT_EQ(list.Next(list.head)->id, 1);
  EXPECT_EQ(list.Next(list.Next(list.head))->next, nullptr);
}

TEST(SimpleList, DeleteAllDeletesHeapElementsAndLeavesEmbeddedOnes) {
  Tracked::destroyed = 0;
  {
    SimpleList<Tracked> list;
    list.Append(new Tracked(1));
    list.Append(new Tracked(2));
    list.DeleteAll();
    EXPECT_EQ(list.head, nullptr);
  }
  // Checked after the list is gone: a count still at 2 shows that its destructor did not delete
  // the elements a second time.
  EXPECT_EQ(Tracked::destroyed, 2);

  Child embedded("inside", 1);
  {
    SimpleNameList<Child> children;
    children.Prepend(new Child("heap"));
    // Prepended last, the embedded child becomes the head, so the cleanup has to get past it to
    // reach the heap child.
    children.Prepend(&embedded);
  }  // ASan reports a bad free here if the embedded child was deleted
  EXPECT_EQ(embedded.label, "inside");
}

struct FindCase {
  const char* name;
  int expectedId;  // -1: not found
};

class SimpleNameListFind : public ::testing::TestWithParam<FindCase> {
 protected:
  void SetUp() override {
    list.Append(new Tracked(1, "Kv"));
    list.Append(new Tracked(2, "Fout"));
    list.Append(new Tracked(3, "Kv"));  // a later duplicate is never found
    list.Append(new Tracked(4, ""));
  }
  SimpleNameList<Tracked> list;
};

TEST_P(SimpleNameListFind, FindsFirstExactMatch) {
  Tracked* found = list.Find(GetParam().name);
  // The ids in the list start at 1, so -1 can stand for a null result.
  EXPECT_EQ(found ? found->id : -1, GetParam().expectedId);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, SimpleNameListFind, ::testing::Values(
    FindCase{"Kv", 1},
    FindCase{"Fout", 2},
    FindCase{"kv", -1},
    FindCase{"FOUT", -1},
    FindCase{"Fou", -1},
    FindCase{"", 4}));
// clang-format on

TEST(SimpleNameList, FindUsesNameGetterAndEmptyListFindsNothing) {
  SimpleNameList<Child> children;
  EXPECT_EQ(children.Find("System"), nullptr);
  children.Append(new Child("System"));
  EXPECT_NE(children.Find("System"), nullptr);
  EXPECT_EQ(children.Find("system"), nullptr);
}

TEST(SimpleIDList, FindsFirstWithId) {
  SimpleIDList<Tracked> list;
  list.Append(new Tracked(5, "first"));
  list.Append(new Tracked(7));
  list.Append(new Tracked(5, "second"));
  // Two elements share id 5, so only the name tells which one was found.
  EXPECT_EQ(list.Find(5)->name, "first");
  EXPECT_EQ(list.Find(7)->id, 7);
  EXPECT_EQ(list.Find(6), nullptr);
}

}  // namespace
