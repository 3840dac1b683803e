// Constants derived from pi, computed once at start-up from atan(1).
#pragma once

#include <cmath>

// Computed rather than written as literals so that every numeric routine sees
// exactly the same values the stored results were computed with.
inline const double kPi = 4.0 * std::atan(1.0);
inline const double kTwoPi = 8.0 * std::atan(1.0);
inline const double kRadiansPerDegree = std::atan(1.0) / 45.0;
inline const double kTwoPiOver360 = kTwoPi / 360.0;    // used where angles are converted per full turn
inline const double kFourPiSquared = kTwoPi * kTwoPi;  // (2 pi)^2
inline const double kTwoPiSquared = 2.0 * kPi * kPi;   // 2 pi^2
