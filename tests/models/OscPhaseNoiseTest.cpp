// Tests of the plain oscillator phase-noise model used by the optimiser.
#include <gtest/gtest.h>

#include <cmath>

#include "dataflow/YARange.h"
#include "design/PhaseNoiseData.h"
#include "foundation/Exceptions.h"
#include "models/OscPhaseNoise.h"

namespace {

Vector<double> Values(std::initializer_list<double> v) {
  Vector<double> out;
  out.Assign(static_cast<int>(v.size()), v.begin());
  return out;
}

// Evaluate works on a range of frequencies, so a range starting at f is built and its first result
// taken.
double At(const OscPhaseNoise& m, double f) {
  YALogarithmicRange one(f, f * 10, 2, 0);
  Vector<double> out;
  m.Evaluate(one, out);
  return out[0];
}

TEST(OscPhaseNoise, ClosedForms) {
  OscPhaseNoise m;
  // With no data the model gives -300 dB, and Clear must return to this.
  EXPECT_EQ(-300, At(m, 1e3));
  m.SetLeeson(0, 50, 6, 0, 100e6);
  // Worked by hand: -177 + 6 = -171 for the floor, and 100e6 / (2 * 50) = 1e6 for the corner.
  EXPECT_NEAR(-171, m.Lfl, 1e-12);
  EXPECT_NEAR(1e6, m.fcor, 1e-6);
  EXPECT_NEAR(-171 + 10 * std::log10(1 + 1e4), At(m, 1e4), 1e-9);
  m.SetCornerFloor(-160, 1e4, 1e3);
  // At 1 kHz the corner term is (1e4 / 1e3)^2 = 100 and the flicker term 1e3 / 1e3 = 1, about -137
  // dB in all.
  EXPECT_NEAR(-160 + 10 * std::log10(1 + 100.0) + 10 * std::log10(1 + 1.0), At(m, 1e3), 1e-9);
  m.SetPointFloor(-100, 1e4, -160, 1e3);
  // The point lies 60 dB above the floor, a factor of 1e6. Dividing by the flicker factor 1 + 1e3
  // / 1e4 = 1.1 and subtracting 1 leaves the square of corner over offset, so the curve passes
  // through the point.
  const double a = std::pow(10.0, 6.0) / 1.1 - 1;
  EXPECT_NEAR(1e4 * std::sqrt(a), m.fcor, 1e-6);
  EXPECT_NEAR(-100, At(m, 1e4), 1e-9);
  // A level at or below the floor: no corner, the floor and the flicker term remain.
  m.SetPointFloor(-170, 1e4, -160, 1e3);
  EXPECT_EQ(0, m.fcor);
  EXPECT_NEAR(-160 + 10 * std::log10(2.0), At(m, 1e3), 1e-9);
  m.Clear();
  EXPECT_EQ(-300, At(m, 1e3));
}

TEST(OscPhaseNoise, TableExtendsItsLastSegment) {
  PhaseNoiseData d;
  d.kind = PhaseNoiseData::kTable;
  d.floor.SetValue(-177);
  d.pointTable = Values({1e3, -100, 1e4, -120, 1e5, -140});
  OscPhaseNoise m;
  m.ApplyData(d);
  // Starts halfway between the first two points on a logarithmic scale, hence -110. Two decades
  // past the last point, 20 dB per decade gives -180, below the floor of -177.
  YALogarithmicRange range(std::pow(10.0, 3.5), 1e7, 8, 1);
  Vector<double> out;
  m.Evaluate(range, out);
  EXPECT_NEAR(-110, out[0], 1e-9);
  EXPECT_NEAR(-180, out[out.n - 1], 1e-6);  // no roll-off to the floor here
}

TEST(OscPhaseNoise, MultiTableStartsBetweenItsCarriers) {
  PhaseNoiseData d;
  d.kind = PhaseNoiseData::kTable;
  d.carrierFrequencies = Values({1e9, 2e9});
  // Each row is an offset and then one level per carrier. Halfway between the carriers, 1 kHz
  // gives (-90 - 80) / 2 = -85.
  d.pointTable = Values({1e3, -90, -80, 1e4, -110, -100});
  d.tableFloors = Values({-160, -150});
  OscPhaseNoise m;
  m.ApplyData(d);
  EXPECT_EQ(1.5e9, m.carrierFrequency);
  EXPECT_NEAR(-85, At(m, 1e3), 1e-9);
  EXPECT_NEAR(-155, m.Lfl, 1e-9);
  m.SetCarrierFrequency(2e9);
  EXPECT_NEAR(-100, At(m, 1e4), 1e-9);
  // A second record while a carrier is chosen: its rows are interpolated at that carrier.
  d.pointTable = Values({1e3, -70, -60, 1e4, -90, -80});
  m.ApplyData(d);
  // At the starting carrier of 1.5 GHz this would be -85, so -80 shows that the chosen 2 GHz was
  // kept.
  EXPECT_NEAR(-80, At(m, 1e4), 1e-9);
}

TEST(OscPhaseNoise, RefusesATableOfOnePoint) {
  PhaseNoiseData d;
  d.kind = PhaseNoiseData::kTable;
  d.pointTable = Values({1e3, -100});
  OscPhaseNoise m;
  // Gives the model a valid state, which the refused table must leave in place.
  m.SetCornerFloor(-160, 1e4, 0);
  try {
    m.ApplyData(d);
    FAIL();
  } catch (const XError& e) {
    EXPECT_STREQ("Phase-noise table needs at least two points", e.message);
  }
  EXPECT_EQ(1, m.kind);  // what it had
  d.carrierFrequencies = Values({1e9, 2e9});
  // Two carriers need three numbers per row, so four numbers are one row and a fragment.
  d.pointTable = Values({1e3, -90, -80, 1e4});
  EXPECT_THROW(m.ApplyData(d), XError);
}

}  // namespace
