// Tests of the model-text symbol kinds: kind numbers, vector copies and array element ownership.
#include <gtest/gtest.h>

#include <string>

#include "foundation/Symbol.h"

namespace {

TEST(Symbol, KindNumbersAndVectorCopies) {
  Symbol number("n", 3);
  VectorSymbol vector("v");
  vector.values.dimension(2);
  vector.values[0] = 1.5;
  vector.values[1] = -2;
  vector.count = 2;
  StringSymbol text("s", "abc");
  BlockSymbol block("b", "raw");
  VectorOfStringsSymbol texts("t");
  ArraySymbol array("a");
  EXPECT_EQ(number.Kind(), 1);
  EXPECT_EQ(vector.Kind(), 2);
  EXPECT_EQ(text.Kind(), 3);
  EXPECT_EQ(block.Kind(), 4);
  EXPECT_EQ(texts.Kind(), 5);
  EXPECT_EQ(array.Kind(), 6);
  EXPECT_TRUE(vector.IsVector());
  EXPECT_FALSE(texts.IsVector());

  Vector<double> out(5);
  out.Fill(9);
  EXPECT_EQ(number.CopyValues(out), 0);
  EXPECT_EQ(out.n, 5);  // left alone
  EXPECT_EQ(vector.CopyValues(out), 2);
  ASSERT_EQ(out.n, 2);  // resized to the count, old contents dropped
  EXPECT_EQ(out[0], 1.5);
  EXPECT_EQ(out[1], -2);
}

TEST(ArraySymbol, SlotsTakeOneElementEach) {
  ArraySymbol array("a");
  array.SetDimension(2);
  EXPECT_EQ(array.dimension, 2);
  EXPECT_EQ(array.GetElement(0), nullptr);
  auto* first = new Symbol("a", 1);
  EXPECT_TRUE(array.SetElement(0, first));
  auto* second = new Symbol("a", 2);
  EXPECT_FALSE(array.SetElement(0, second));  // occupied
  EXPECT_FALSE(array.SetElement(2, second));  // outside
  EXPECT_FALSE(array.SetElement(-1, second));
  EXPECT_EQ(array.GetElement(0), first);
  EXPECT_TRUE(array.DeleteElement(0));
  EXPECT_FALSE(array.DeleteElement(0));
  EXPECT_TRUE(array.SetElement(0, second));
  EXPECT_EQ(array.GetElement(0)->value, 2);
  array.SetDimension(1);  // elements held before are deleted (the sanitizer sees a leak otherwise)
  EXPECT_EQ(array.GetElement(0), nullptr);
}

}  // namespace
