// The settings of one plot axis as the axis-scale page edits them and the plot keeps them for "Last".
#pragma once

#include <string>

struct AxisSettings {
  int showLabel = 0;
  int autoScale = 1;  // "Autoscale on new data"
  int logScale = 0;
  int byDivisions = 0;     // 1: numDivs is given and divisionSize follows; 0: the reverse
  double ticScale = 1.0;   // the axis's common tic factor
  int numDivs = 10;        // 1..50
  int minorTics = 0;       // per division of a linear range, 0..10
  int minorPerDecade = 0;  // 0, 3 or 9
  double divisionSize = 1.0;
  int centreSpan = 0;  // low and high hold centre and span
  double low = 1.0;    // start, or centre
  double high = 10.0;  // stop, or span
  int engMultipliers = 1;
  std::string units;

  // True when the settings are usable; with fix, each fault is repaired too.
  bool Validate(bool fix);
};
