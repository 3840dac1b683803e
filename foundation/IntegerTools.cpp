// Integer and bit tools for divider and band-code searches, and exact frequency ratios.
#include "foundation/IntegerTools.h"

#include <climits>
#include <cmath>

double FrequencyGcd(double a, double b) {
  // Above 2e15 the quotient c / r can round up to the next integer and Euclid goes wrong.
  constexpr double kLargest = 2e15;
  if (!(a > 0.0) || !(b > 0.0) || a > kLargest || b > kLargest) return 0.0;
  double c = std::floor(a + 0.5);
  double r = std::floor(b + 0.5);
  if (c == 0.0 || r == 0.0) return 0.0;
  for (;;) {
    c -= std::floor(c / r) * r;
    if (c == 0.0) return r;
    const double t = c;
    c = r;
    r = t;
  }
}

bool FindDivisor(int n, int start, int* divisor, int count) {
  // A start below 1 would reach a division by zero.
  if (count <= 1 || start < 1) return false;
  const long long last = static_cast<long long>(start) + count - 1;
  for (long long i = start; i <= last; ++i) {
    if (n % i == 0) {
      *divisor = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

bool ContiguousRatios(int a, int b, int p) {
  // In 64 bits: a prescaler modulus read from a damaged catalogue may sit at the int limit.
  if (a >= static_cast<long long>(p) * (p - 1LL)) return true;
  return p > 0 && a / p == b / p && a / p >= b % p;
}

int NextPowerOfTwo(int n) {
  unsigned p = 1;
  while (p < static_cast<unsigned>(n > 0 ? n : 1) && p < 0x40000000u) p <<= 1;
  return static_cast<int>(p);
}

int IntLog2(int n) {
  if (n <= 1) return 0;
  unsigned u = static_cast<unsigned>(n);
  int k = 0;
  while (u > 1) {
    u >>= 1;
    ++k;
  }
  return k;
}

int SuccessiveApproximationCode(int step, int code, int count) {
  if (count <= 1 || step < 1) return code;
  unsigned bit = static_cast<unsigned>(NextPowerOfTwo(count)) / 2;
  for (int s = 1; s < step && bit != 0; ++s) bit >>= 1;
  if (bit == 0) return code;
  const unsigned kept = static_cast<unsigned>(code) & ~(2 * bit - 1);
  const int trial = static_cast<int>(kept | bit);
  return trial >= count ? count - 1 : trial;
}

int ContinuedFraction(double x, int* terms, int maxTerms, int* numerator, int* denominator, int limit,
                      bool* outOfRange) {
  // The convergent is kept as the expansion goes, so the term that would carry it past int is
  // never stored; terms and convergents of int fit in 64 bits without overflow.
  long long h1 = 1, h2 = 0, k1 = 0, k2 = 1;
  bool stopped = false;
  int k = 0;
  while (k < maxTerms) {
    const double t = std::floor(x);
    if (!(t >= INT_MIN && t <= INT_MAX)) {  // also not a number
      stopped = true;
      break;
    }
    const long long term = static_cast<long long>(t);
    const long long h = term * h1 + h2;
    const long long q = term * k1 + k2;
    if (h < INT_MIN || h > INT_MAX || q < INT_MIN || q > INT_MAX) {
      stopped = true;
      break;
    }
    terms[k++] = static_cast<int>(term);
    h2 = h1;
    h1 = h;
    k2 = k1;
    k1 = q;
    if (x - t == 0.0) break;
    x = 1.0 / (x - t);
    if (x > limit) break;
  }
  *numerator = static_cast<int>(h1);
  *denominator = static_cast<int>(k1);
  if (outOfRange) *outOfRange = stopped;
  return k;
}
