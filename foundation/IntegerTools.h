// Integer and bit tools for divider and band-code searches, and exact frequency ratios.
#pragma once

// Greatest common divisor of two frequencies in hertz, both rounded to whole hertz first.
// 0 when either is not positive, above 2e15 (where whole hertz stop being exact) or rounds to 0.
double FrequencyGcd(double a, double b);

// The first of start ... start + count - 1 that divides n, written to divisor. False when
// count <= 1, when start < 1 or when none divides n.
bool FindDivisor(int n, int start, int* divisor, int count);

// Whether a dual-modulus prescaler p / p + 1 can form every division ratio from a to b.
bool ContiguousRatios(int a, int b, int p);

// The smallest power of two >= n (1 for n <= 1).
int NextPowerOfTwo(int n);

// floor(log2 n) for n >= 1, 0 for n <= 1.
int IntLog2(int n);

// The trial code of step (>= 1) of a bit-by-bit search over the codes 0 ... count - 1, the
// codes of earlier steps being in code. Steps past the lowest bit leave code as it is.
int SuccessiveApproximationCode(int step, int code, int count);

// Expands x into at most maxTerms continued-fraction terms (stopping early when the remainder
// is 0 or its reciprocal exceeds limit) and writes the last convergent (1 / 0 when no term was
// stored). Returns the number of terms written to terms. The expansion also stops before a term,
// or a numerator or denominator of the convergent, that int cannot hold (and at a NaN); then
// *outOfRange, when given, is set true, so the fraction is known to be the closest int can carry
// rather than the one the limit asked for.
int ContinuedFraction(double x, int* terms, int maxTerms, int* numerator, int* denominator, int limit,
                      bool* outOfRange = nullptr);
