// The edge walk of clock waveforms.
#include <gtest/gtest.h>

#include <vector>

#include "dataflow/ClockWaveformState.h"

namespace {

// Counts are in periods of f: at 1 MHz, high 3 and low 1 make a cycle of 3 us high and 1 us low.
// With both 0 the wave is square, half a period each.
ClockWaveform Wave(double f, int high, int low, int delay, int level) {
  ClockWaveform w;
  w.frequency = f;
  w.highCycles = high;
  w.lowCycles = low;
  w.delayCycles = delay;
  w.initialLevel = level;
  return w;
}

struct Edge {
  double time;
  int level;
};

// Takes at most n edges and stops early when NextEdge returns 0, so the size tells whether the
// walk ended. It moves s along.
std::vector<Edge> Edges(ClockWaveformState& s, int n) {
  std::vector<Edge> edges;
  Edge e{};
  for (int i = 0; i < n && s.NextEdge(&e.time, &e.level); ++i) edges.push_back(e);
  return edges;
}

}  // namespace

TEST(ClockWaveformState, SquareWaveFromInsideAHighHalf) {
  ClockWaveformState s;
  s.StartAt(Wave(1e6, 0, 0, 0, 0), 0.25e-6);
  double t;
  int level;
  // 0.25 us lies in the high half from 0 to 0.5 us; the time given is that half's start, not the
  // time asked for.
  EXPECT_EQ(s.GetTimeAndLevel(&t, &level), 1);
  EXPECT_DOUBLE_EQ(t, 0);
  const std::vector<Edge> e = Edges(s, 2);
  ASSERT_EQ(e.size(), 2u);
  EXPECT_DOUBLE_EQ(e[0].time, 0.5e-6);
  EXPECT_EQ(e[0].level, 0);
  EXPECT_DOUBLE_EQ(e[1].time, 1e-6);
  EXPECT_EQ(e[1].level, 1);
}

TEST(ClockWaveformState, DelayedStartWaitsAtInitialLevel) {
  ClockWaveformState s;
  s.StartAt(Wave(1e6, 3, 1, 2, 0), 1e-6);
  EXPECT_EQ(s.state, ClockWaveformState::kBeforeStartLow);
  double t;
  int level;
  EXPECT_EQ(s.GetTimeAndLevel(&t, &level), 0);
  // Before the delay ends there is no edge to go back to, so the time asked for comes back. The
  // first rise is at 2 us, then 3 us high and 1 us low give 5 and 6 us.
  EXPECT_DOUBLE_EQ(t, 1e-6);
  const std::vector<Edge> e = Edges(s, 3);
  ASSERT_EQ(e.size(), 3u);
  EXPECT_DOUBLE_EQ(e[0].time, 2e-6);
  EXPECT_EQ(e[0].level, 1);
  EXPECT_DOUBLE_EQ(e[1].time, 5e-6);
  EXPECT_EQ(e[1].level, 0);
  EXPECT_DOUBLE_EQ(e[2].time, 6e-6);
  EXPECT_EQ(e[2].level, 1);
}

TEST(ClockWaveformState, InitialHighStartsCyclesLow) {
  ClockWaveformState s;
  // Starting high, the first edge at 2 us must fall, so the cycle begins with its low period, 2 to
  // 3 us.
  s.StartAt(Wave(1e6, 3, 1, 2, 1), 2.5e-6);
  EXPECT_EQ(s.state, ClockWaveformState::kLow);
  double t;
  EXPECT_EQ(s.GetTimeAndLevel(&t, nullptr), 0);
  EXPECT_DOUBLE_EQ(t, 2e-6);
  const std::vector<Edge> e = Edges(s, 1);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_DOUBLE_EQ(e[0].time, 3e-6);
  EXPECT_EQ(e[0].level, 1);
}

TEST(ClockWaveformState, LaterCycleAndLowPart) {
  ClockWaveformState s;
  // Cycle 4 periods from 2 us: x = 9.5 us lies in the low period (9..10 us) of the second cycle.
  s.StartAt(Wave(1e6, 3, 1, 2, 0), 9.5e-6);
  EXPECT_EQ(s.state, ClockWaveformState::kLow);
  EXPECT_DOUBLE_EQ(s.time, 9e-6);
  const std::vector<Edge> e = Edges(s, 1);
  EXPECT_DOUBLE_EQ(e[0].time, 10e-6);
}

// A frequency of 0 has no period: the walk gives no edges instead of NaN times.
TEST(ClockWaveformState, NoFrequencyNoEdges) {
  ClockWaveformState s;
  s.StartAt(Wave(0, 0, 0, 0, 1), 1e-6);
  int level;
  EXPECT_EQ(s.GetTimeAndLevel(nullptr, &level), 1);
  EXPECT_TRUE(Edges(s, 5).empty());
}
