// Rounding of values to short decimal forms: decade steps, significant digits, decade ranges.
#pragma once

// 1, 2, 5 or 10 times the decade of x (2, 5 or 10 when coarse); always positive, 0 for x = 0.
double RoundToDecadeStep(double x, bool coarse);

// 10 to the power nearest to log10(x); 0 for x <= 0.
double NearestPowerOfTen(double x);

// x rounded to the given number of significant digits: mode -1 down, 0 nearest, 1 up
// (in magnitude), any other mode unrounded.
double RoundToSignificant(double x, int digits, int mode);

// The decades around x, widened by one decade where x lies within margin of a decade edge.
// False (and nothing written) for x <= 0 or a margin outside [0, 0.316].
bool DecadeRange(double x, double margin, double* low, double* high);

bool IsNearInteger(double x, double tolerance);
