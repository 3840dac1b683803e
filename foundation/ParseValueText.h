// Reading a typed value with an optional SI prefix letter and unit.
#pragma once

#include <string>

// Reads a number, an optional prefix letter (T G M k m u n p f) and the unit
// `unitTemplate` (null counts as empty; a '~' after its first character stands
// for a denominator prefix, as in "V/~s"). Trailing white space and a unit found
// at the end are removed from `text`. A bare number is taken in the group
// `defaultGroup` (the power of 1000 of the value as it is shown) unless a blank,
// an exponent or a prefix letter says otherwise. On success `*errorPosition` is
// -1; on failure it is the position in the (trimmed) text where reading stopped.
// The number text is read in the C locale.
bool ParseValueText(std::string& text, double* value, const char* unitTemplate, int* errorPosition,
                    int defaultGroup);
