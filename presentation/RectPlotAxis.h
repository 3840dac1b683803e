// One side of a plot frame: maps values to pixels linearly or logarithmically, scales itself, walks its tics.
#pragma once

#include <string>

#include "foundation/Vector.h"

struct AxisSettings;

// The plot document reads and sets the public fields directly (title, units,
// caption position, autoScale, engMultipliers); every change of limits or
// pixel range ends in Recalc, so the mapping and the caption always match.
class RectPlotAxis {
 public:
  // Codes of SetLinearRange and SetLogRange; the axis is unchanged on a fault.
  static constexpr int kOk = 0;
  static constexpr int kLowNotPositive = 1;
  static constexpr int kHighNotPositive = 2;
  static constexpr int kLowNotBelowHigh = 3;
  static constexpr int kBadMinorPerDecade = 4;
  static constexpr int kZeroSpan = 5;
  static constexpr int kEqualLimits = 6;
  static constexpr int kBadDivisions = 7;
  static constexpr int kBadMinorTics = 8;
  // The longest major-tic walk handed out, whatever the step.
  static constexpr int kMaxMajorTics = 1000;

  RectPlotAxis();
  virtual ~RectPlotAxis() = default;

  void SetTitle(const std::string& text);
  void SetPixelRange(int startPixel, int stopPixel);
  // False, the axis unchanged, for limits that no step divides (not finite, or too far apart).
  bool AutoScale(double low, double high, double minTic);
  int SetLinearRange(double a, double b, int centreSpanGiven, int divisions, int minorTicCount);
  int SetLogRange(double low, double high, int minorPerDecade);
  bool SetLogMode(bool force);
  void SetLinearMode();
  void Recalc();

  int ValueToPixel(double x) const;
  double PixelToValue(int p) const;
  double ClampValue(double x) const;
  int ClampPixel(int p) const;
  double GetCentre() const;

  // x = GetMin(); do { ... } while (NextMajorTic(x));
  double GetMin() const;
  bool NextMajorTic(double& x) const;
  void ResetMinorTics();
  bool NextMinorTic(double& x);

  std::string FormatTicValue(double x) const;
  std::string FormatValueWithUnits(double x, int extraDigits) const;

  void GetSettings(AxisSettings& s) const;
  void ApplySettings(const AxisSettings& s);

  std::string title;
  int labelX = 0;
  int labelY = 0;
  std::string units;
  std::string label;  // the caption drawn, rebuilt by Recalc
  int showLabel = 1;
  int autoScale = 1;
  int logScale = 0;
  int byDivisions = 0;
  int engMultipliers = 1;
  double dTicScale = 1.0;
  int numDivs = 9;
  int numMinorTics = 0;
  double xMin = 1.0;
  double xMax = 10.0;
  double xMaxPlus = 10.001;
  int nMin = 0;
  int nMax = 1;
  int tickFormat = 0;
  int tickDigits = 3;
  int centreSpan = 0;
  double xCentre = 5.5;
  double xSpan = 9.0;
  int start = 100;
  int stop = 200;
  double scale = 0.0;
  Vector<double> minorTicValues;
  int nTicIterator = 0;
  double xMajorTic = 1.0;
  double offset = 0.0;

 private:
  void SetDecades(int low, int high);
  void BuildMinorTics();
  void UpdateLinearLabel();
  void UpdateLogLabel();

  mutable int majorTicsGiven_ = 0;
};
