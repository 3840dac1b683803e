// Rounding and stepping through the preferred-number series E6..E96 and the 1-2-5 sequence.
#pragma once

// Nearest value of the series in logarithmic distance, in any decade; a tie
// goes to the upper value. Defined for positive x.
double RoundToE6(double x);
double RoundToE12(double x);
double RoundToE24(double x);
double RoundToE48(double x);
double RoundToE96(double x);

// Series numbers: 1 E6, 2 E12, 3 E24, 4 E48, 5 E96; any other returns x unchanged.
double RoundToPreferredValue(double x, int series);

// The series value next above (up) or below x; x itself when x <= 0.
double StepE12(double x, bool up);
double StepE24(double x, bool up);
double StepE48(double x, bool up);
double StepE96(double x, bool up);

// The next 1-2-5 value away from zero (up for positive x, down for negative)
// or towards it, sign kept: 1 -> 2 -> 5 -> 10 and 5 -> 2 -> 1 -> 0.5; 0 stays 0.
double NextValue125(double x, bool up);
