// Tests of the constants derived from pi.
#include <gtest/gtest.h>

#include "foundation/MathConstants.h"

namespace {

// Reference digits of pi (17 significant): 3.1415926535897932.
TEST(MathConstants, DerivedFromPi) {
  EXPECT_DOUBLE_EQ(kPi, 3.1415926535897932);
  EXPECT_DOUBLE_EQ(kTwoPi, 6.2831853071795865);
  EXPECT_DOUBLE_EQ(kRadiansPerDegree, 0.017453292519943296);
  EXPECT_DOUBLE_EQ(kTwoPiOver360, 0.017453292519943296);
  EXPECT_DOUBLE_EQ(kFourPiSquared, 39.478417604357434);
  EXPECT_DOUBLE_EQ(kTwoPiSquared, 19.739208802178717);
}

}  // namespace
