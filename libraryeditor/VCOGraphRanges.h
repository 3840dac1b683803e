// The ranges over which the editor plots a model's tuning law and phase noise, and the checks they pass.
#pragma once

#include <string>

struct VCOGraphRanges {
  int fixedRanges = 0;  // 1: the tuning law is plotted from start to stop volts
  double startVolts = 0;
  double stopVolts = 5.0;
  int points = 50;
  double phaseNoiseStart = 100;
  double phaseNoiseStop = 1e8;
};

// The problems of a set of ranges in the order they are told; empty when they fit together.
std::string GraphRangeProblems(double startVolts, double stopVolts, double points, double phaseNoiseStart,
                               double phaseNoiseStop);
