// DividerGroup: ratio choice, rounding to achievable ratios and the achievability test.
#include "design/DividerGroup.h"

#include <algorithm>
#include <cmath>

#include "design/TruncateToInt.h"

// Finds the realisable ratio nearest a requested value and stores it with the register value and
// flags that produce it. List mode scans the given ratios; range mode tries divide-by-2, plain and
// half-integer regions, with borders that UpdateLimits derives from min and max.
// ChooseLargestRatio hands range cases below the top ratio to RoundDownToValidRatio. A rounding
// that returns 0 leaves the previous ratio and register in place, so test the result before
// reading the getters.
DividerGroup::DividerGroup(const Vector<double>& list) : ratios(list) {
  if (ratios.n > 0) {
    listMode = 1;
    min = *std::min_element(&ratios[0], &ratios[0] + ratios.n);
    max = *std::max_element(&ratios[0], &ratios[0] + ratios.n);
  }
  halfInteger = min < 1 ? 1 : 0;
  UpdateLimits();
}

DividerGroup::DividerGroup(double min, double max, int halfInteger, int divideBy2)
    : halfInteger(halfInteger), divideBy2(divideBy2), min(min), max(max) {
  UpdateLimits();
}

void DividerGroup::UpdateLimits() {
  // With max 127 and half-integer ratios, plain ratios start at 64, because up to 63.5 the doubled
  // ratio still fits the register.
  lowestPlainRatio = halfInteger ? std::floor(max / 2) + 1 : min;
  // The smallest even number above max: 128 for 127, 130 for 128.
  lowestDivideBy2Ratio = max + 2 - std::fmod(max, 2);
  overallMax = divideBy2 ? 2 * max : max;
}

void DividerGroup::SetRegisterFromRatio(double x) {
  // Works in half steps: 2.5 doubles to the odd 5, stored as register 5 with the half flag; 3
  // doubles to 6 and is stored as plain 3.
  double twice = std::floor(2 * x + 0.5);
  if (std::fmod(twice, 2) != 0) {
    halfFlag = 1;
    registerValue = TruncateToInt(std::floor(2 * x));
  } else {
    halfFlag = 0;
    registerValue = TruncateToInt(std::floor(x + 0.5));
  }
}

// Even ratios go through the divide-by-2 stage whenever it exists.
void DividerGroup::ApplyDivideBy2Rule() {
  if (divideBy2 && registerValue % 2 == 0) {
    registerValue /= 2;
    divideBy2Used = 1;
  } else {
    divideBy2Used = 0;
  }
}

double DividerGroup::ChooseLargestRatio(double f, double limit) {
  UpdateLimits();
  if (listMode) {
    // The first entry is never considered.
    chosenRatio = 1;
    double best = 0;
    for (int i = 1; i < ratios.n; ++i) {
      double product = f * ratios[i];
      if (product <= limit && product > best) {
        best = product;
        chosenRatio = ratios[i];
      }
    }
    divideBy2Used = 0;
    SetRegisterFromRatio(chosenRatio);
    return best;
  }
  // Clamps to the top ratio here, because RoundDownToValidRatio answers 0 for anything above it.
  if (limit >= f * overallMax) {
    chosenRatio = overallMax;
    divideBy2Used = divideBy2;
    registerValue = TruncateToInt(divideBy2 ? overallMax / 2 : overallMax);
    halfFlag = 0;
    return f * overallMax;
  }
  return RoundDownToValidRatio(limit / f) * f;
}

double DividerGroup::RoundDownToValidRatio(double x) {
  UpdateLimits();
  if (x > overallMax) return 0;
  if (listMode) {
    double best = 0;
    for (int i = 0; i < ratios.n; ++i)
      if (ratios[i] <= x && ratios[i] > best) best = ratios[i];
    divideBy2Used = 0;
    if (best <= 0) return 0;
    chosenRatio = best;
    SetRegisterFromRatio(best);
    return best;
  }
  if (divideBy2 && x >= lowestDivideBy2Ratio) {
    // With max 127, x = 200.7 gives ratio 200 from register 100 and the stage.
    chosenRatio = 2 * std::floor(x / 2);
    registerValue = TruncateToInt(chosenRatio / 2);
    divideBy2Used = 1;
    halfFlag = 0;
    return chosenRatio;
  }
  if (x >= lowestPlainRatio) {
    chosenRatio = std::floor(x);
    registerValue = TruncateToInt(chosenRatio);
    halfFlag = 0;
    ApplyDivideBy2Rule();
    return chosenRatio;
  }
  if (halfInteger && x >= min / 2) {
    // Rounds down to a half step: 5.7 becomes 5.5, held as register 11 with the half flag.
    chosenRatio = std::floor(2 * x) / 2;
    halfFlag = std::fmod(2 * chosenRatio, 2) > 0 ? 1 : 0;
    registerValue = TruncateToInt(halfFlag ? 2 * chosenRatio : chosenRatio);
    ApplyDivideBy2Rule();
    return chosenRatio;
  }
  return 0;
}

double DividerGroup::RoundUpToValidRatio(double x) {
  UpdateLimits();
  if (x > overallMax) return 0;
  if (listMode) {
    double best = 1e300;
    for (int i = 0; i < ratios.n; ++i)
      if (ratios[i] >= x && ratios[i] < best) best = ratios[i];
    divideBy2Used = 0;
    if (best == 1e300 || best <= 0) return 0;
    chosenRatio = best;
    SetRegisterFromRatio(best);
    return best;
  }
  if (halfInteger && x <= max / 2) {
    // The doubled ratio must reach min: with min 8, x = 3 is raised to 4, which needs register 8.
    chosenRatio = std::max(std::ceil(2 * x) / 2, min / 2);
    // An integer ratio below min is realised as a doubled register too.
    if (std::fmod(2 * chosenRatio, 2) != 0 || chosenRatio < min) {
      registerValue = TruncateToInt(2 * chosenRatio);
      halfFlag = 1;
    } else {
      registerValue = TruncateToInt(chosenRatio);
      halfFlag = 0;
    }
    ApplyDivideBy2Rule();
    return chosenRatio;
  }
  if (x <= max) {
    // Below the register range the smallest register value is the answer,
    // never a ratio the register cannot hold.
    chosenRatio = std::max(std::ceil(x), std::ceil(min));
    registerValue = TruncateToInt(chosenRatio);
    halfFlag = 0;
    ApplyDivideBy2Rule();
    return chosenRatio;
  }
  if (divideBy2 && x <= 2 * max) {
    // Rounds up to an even ratio, since the stage doubles an integer register: 199 becomes 200
    // from register 100.
    chosenRatio = 2 * std::ceil(x / 2);
    registerValue = TruncateToInt(chosenRatio / 2);
    divideBy2Used = 1;
    halfFlag = 0;
    return chosenRatio;
  }
  return 0;
}

int DividerGroup::IsRatioAchievable(double a, double tolerance) const {
  if (listMode) {
    for (int i = 0; i < ratios.n; ++i)
      if (std::fabs(ratios[i] - a) < a * tolerance) return 1;
    return 0;
  }
  double n = std::floor(a + 0.5);
  // The tolerance is relative to a, and the comparison is strict, so a tolerance of 0 rejects even
  // an exact match.
  bool close = std::fabs(a - n) < a * tolerance;
  if (close && n >= min && n <= max) return 1;
  if (close && divideBy2 && std::fmod(n, 2) == 0 && n / 2 >= min && n / 2 <= max) return 1;
  if (halfInteger) {
    // Tests the doubled ratio against the register range: 5.5 needs 11 to lie within min and max.
    double g = std::floor(2 * a + 0.5);
    if (g >= min && g <= max && std::fabs(2 * a - g) < 2 * a * tolerance) return 1;
  }
  return 0;
}
