// Tests of the reference-input slew noise term.
#include <gtest/gtest.h>

#include <cmath>

#include "design/ParamValue.h"
#include "models/SlewNoiseTerm.h"
#include "platform/core/Archive.h"

namespace {

TEST(SlewNoiseTerm, CombinesOnAPowerScale) {
  SlewNoiseTerm t;
  t.level = -210;
  t.referenceSlew = 0;
  EXPECT_DOUBLE_EQ(-222, t.Combine(5, -222));  // no term
  t.referenceSlew = 10;
  // Floor 0 stands for "none": level + 10 log10(2) at the reference slew.
  EXPECT_NEAR(-210 + 3.0103, t.Combine(10, 0), 1e-4);
  // A tenth of the slew adds 20 dB to the term: -190 over -220 (python: 10*log10(1e-19+1e-22)).
  EXPECT_NEAR(-189.99566, t.Combine(1, -220), 1e-5);
  EXPECT_NEAR(-190, t.GetTerm(1), 1e-12);
}

TEST(SlewNoiseTerm, LoadsThePairOfTheAmplifierIndex) {
  ParamValue p;
  Vector<double> v;
  const double values[] = {2.0, -205, 8, -212, 40};
  v.Assign(5, values);
  p.SetTable(v);
  SlewNoiseTerm t;
  t.LoadFromTable(p, 1);
  EXPECT_EQ(-212, t.level);
  EXPECT_EQ(40, t.referenceSlew);
  t.LoadFromTable(p, 2);  // beyond the table: no term
  EXPECT_EQ(0, t.referenceSlew);
  EXPECT_DOUBLE_EQ(-200, t.Combine(1, -200));
}

TEST(SlewNoiseTerm, RoundTrip) {
  SlewNoiseTerm t;
  t.level = -205.5;
  t.referenceSlew = 12;
  platform::Archive out = platform::Archive::ForStoring("t.pll");
  t.Serialize(out);
  EXPECT_EQ(18u, out.Bytes().size());
  platform::Archive in = platform::Archive::FromBytes(out.Bytes(), "t.pll");
  SlewNoiseTerm u;
  u.Serialize(in);
  EXPECT_EQ(-205.5, u.level);
  EXPECT_EQ(12, u.referenceSlew);
}

}  // namespace
