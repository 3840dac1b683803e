// Tests of phase unwrapping in degrees.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/PhaseUnwrap.h"

namespace {

std::vector<double> Unwrapped(std::vector<double> in) {
  Vector<double> v(static_cast<int>(in.size()));
  for (int i = 0; i < v.n; ++i) v[i] = in[i];
  UnwrapPhaseDegrees(v);
  std::vector<double> out;
  for (int i = 0; i < v.n; ++i) out.push_back(v[i]);
  return out;
}

}  // namespace

TEST(UnwrapPhaseDegrees, RemovesWholeTurnsAgainstTheUnwrappedPredecessor) {
  using V = std::vector<double>;
  EXPECT_EQ(Unwrapped({170, -170, -150}), (V{170, 190, 210}));
  // The wrap is carried on, then undone when the raw phase comes back across the cut.
  EXPECT_EQ(Unwrapped({170, -170, -150, 170}), (V{170, 190, 210, 170}));
  // Falling phase over two turns.
  EXPECT_EQ(Unwrapped({-90, 150, 30, -90, 150}), (V{-90, -210, -330, -450, -570}));
  // A step of exactly -180 is folded to +180; one of exactly +180 is kept.
  EXPECT_EQ(Unwrapped({0, -180}), (V{0, 180}));
  EXPECT_EQ(Unwrapped({0, 180}), (V{0, 180}));
  EXPECT_EQ(Unwrapped({42}), (V{42}));
  EXPECT_EQ(Unwrapped({}), (V{}));
}
