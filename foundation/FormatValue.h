// Engineering-notation value text with SI prefix letters, and ordinal numbers.
#pragma once

#include <string>

// Bits of the flag word taken by FormatValue.
namespace FormatValueFlags {
constexpr unsigned SIPrefix = 0x01;             // scale into a power-of-1000 group and write its letter
constexpr unsigned Integer = 0x02;              // whole number (only without SIPrefix)
constexpr unsigned FixedDecimals = 0x04;        // the digit count is the number of decimals
constexpr unsigned AutoDigits = 0x08;           // digit count taken from the value (see FormatValue)
constexpr unsigned PowerOfTwo = 0x10;           // with Integer and no units: 2^n for n >= 16
constexpr unsigned PlainFixed = 0x20;           // fixed decimals, units directly after, no letter
constexpr unsigned PrefixInDenominator = 0x40;  // k and above go into the unit's '~' as m, u, n, p
}  // namespace FormatValueFlags

// Writes `value` followed by `units` (null counts as empty) into `out` and
// returns the power-of-1000 group whose letter was written (0 when none).
// Without AutoDigits the digit word is the digit count; with it, the low 4
// bits are the minimum and bits 4..9 the maximum (0 meaning 8). Number text
// is always in the C locale.
int FormatValue(std::string& out, double value, int digitWord, const char* units, unsigned flags);

// Significant digits of `value` written with at most maxDigits digits,
// trailing zeros dropped (1.5e6 with 8 gives 2, zero gives 1); 3 when the
// conversion cannot be made (maxDigits outside 1..31, or a value that is not finite).
int CountSignificantDigits(double value, int maxDigits);

// Letter of group floor(log10(x) / 3): "fpnum" for -5..-1, "kMGT" for 1..4;
// NUL for group 0, outside -5..4 and for x that has no logarithm.
char SIPrefixLetter(double x);
// Letter of group -floor(log10(x) / 3), the reciprocal of SIPrefixLetter.
char SIPrefixLetterInverse(double x);
char SIPrefixLetterOfGroup(int group);
// Power of ten of a prefix letter (T 12 ... f -15); 0 for any other character.
// Case matters: "M" is mega, "m" milli.
int SIPrefixExponent(char letter);

// For n > 0 writes n with its English ordinal suffix (1st, 12th, 22nd);
// for n <= 0 leaves `out` as it is.
void FormatOrdinal(std::string& out, int n);
