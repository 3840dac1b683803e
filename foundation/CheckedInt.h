// Converting a double that means a whole number (a count, an order, a word) to int without undefined
// behaviour.
#pragma once

// Whether x is a number with low <= x <= high, the range the caller's count has a meaning in.
bool FitsIntRange(double x, int low, int high);

// The integer part of x held to [low, high]: below low (or not a number) gives low, above high gives high.
// Defined for every double, where static_cast<int> is not for a NaN or a value int cannot hold.
int CheckedInt(double x, int low, int high);
// The same over the whole int range, for a value whose own checks give its meaning.
int CheckedInt(double x);
