// DividerGroup: the ratios one chip divider can realise, and the register value for each.
#pragma once

#include "foundation/Vector.h"

// Either an explicit list of ratios, or a register range [min, max] with
// optional half-integer ratios and an optional divide-by-2 stage behind it.
// Each choice records its answer (ratio, register value, half and stage flags).
class DividerGroup {
 public:
  // List mode; an empty list gives range mode [1, 1].
  explicit DividerGroup(const Vector<double>& ratios);
  DividerGroup(double min, double max, int halfInteger, int divideBy2);
  virtual ~DividerGroup() = default;

  // The largest ratio N with f·N <= limit; returns f·N, 0 when none.
  double ChooseLargestRatio(double f, double limit);
  // The nearest achievable ratio at or below (at or above) x; 0 when none.
  double RoundDownToValidRatio(double x);
  double RoundUpToValidRatio(double x);
  double GetMinRatio() const { return halfInteger ? min / 2 : min; }
  int IsRatioAchievable(double ratio, double tolerance) const;

  double GetChosenRatio() const { return chosenRatio; }
  int GetRegisterValue() const { return registerValue; }
  int GetHalfFlag() const { return halfFlag; }
  int GetDivideBy2Used() const { return divideBy2Used; }

 private:
  void UpdateLimits();
  void SetRegisterFromRatio(double x);
  void ApplyDivideBy2Rule();

  double lowestPlainRatio = 0;
  double lowestDivideBy2Ratio = 0;
  double overallMax = 0;
  int halfInteger = 0;
  int divideBy2 = 0;
  double min = 1;
  double max = 1;
  int listMode = 0;
  Vector<double> ratios;
  double chosenRatio = 1;
  int registerValue = 0;
  int halfFlag = 0;
  int divideBy2Used = 0;
};
