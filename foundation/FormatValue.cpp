// Engineering-notation value text with SI prefix letters, and ordinal numbers.
#include "foundation/FormatValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// Indexed by group + 5; group 0 has no letter.
constexpr char kLetters[10] = {'f', 'p', 'n', 'u', 'm', '\0', 'k', 'M', 'G', 'T'};
// The reciprocal letters of groups 1..4, written into a unit's denominator.
constexpr char kDenominatorLetters[5] = {'\0', 'm', 'u', 'n', 'p'};

// A digit word outside this range would make the rounding threshold
// meaningless; a double has no more digits to show anyway.
constexpr int kMaxDigits = 40;

std::string Chars(double v, std::chars_format format, int precision) {
  // printf semantics: a negative precision means the default of 6.
  if (precision < 0) precision = 6;
  std::string buffer(static_cast<std::size_t>(precision) + 400, '\0');
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v, format, precision);
  if (result.ec != std::errc()) return std::string();
  buffer.resize(static_cast<std::size_t>(result.ptr - buffer.data()));
  return buffer;
}

// "%.*f"
std::string Fixed(double v, int precision) { return Chars(v, std::chars_format::fixed, precision); }

// "%.*g"; printf treats a precision of 0 as 1.
std::string General(double v, int precision) {
  return Chars(v, std::chars_format::general, precision == 0 ? 1 : precision);
}

// "%*.*f"
std::string FixedWidth(double v, int width, int precision) {
  std::string s = Fixed(v, precision);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
  return s;
}

double ScaleByThousands(double v, int group) {
  // Dividing by an exact power keeps 1500 / 1000 exactly 1.5.
  const double factor = std::pow(1000.0, std::abs(group));
  return group > 0 ? v / factor : v * factor;
}

void ReplaceTilde(std::string& units, char letter) {
  std::string result;
  for (char c : units) {
    if (c != '~')
      result += c;
    else if (letter != '\0')
      result += letter;
  }
  units = result;
}

int DigitCount(double value, int digitWord, unsigned flags) {
  int d = digitWord;
  if (flags & FormatValueFlags::AutoDigits) {
    const int minimum = digitWord & 0xF;
    int maximum = (digitWord >> 4) & 0x3F;
    if (maximum == 0) maximum = 8;
    d = std::max(minimum, CountSignificantDigits(value, maximum));
  }
  return std::clamp(d, 0, kMaxDigits);
}

std::string PlainNotation(double value, int d, unsigned flags) {
  const double c = std::fabs(value);
  if (c > 9999) return General(value, d);
  int k = 0;
  if (c >= 1000)
    k = 4;
  else if (c >= 100)
    k = 3;
  else if (c >= 10)
    k = 2;
  else if (c >= 1)
    k = 1;
  if (k > 0) {
    const int precision = (flags & FormatValueFlags::FixedDecimals) ? d : std::max(d - k, 0);
    return FixedWidth(value, d > k ? d + 1 : d, precision);
  }
  // Below 1 the decimals grow so that d significant digits remain.
  if (c >= 0.1) return FixedWidth(value, d + 1, d);
  if (c >= 0.01) return FixedWidth(value, d + 2, d + 1);
  if (c >= 0.001) return FixedWidth(value, d + 3, d + 2);
  return General(value, d);  // zero, tiny values, NaN
}

}  // namespace

int FormatValue(std::string& out, double value, int digitWord, const char* units, unsigned flags) {
  using namespace FormatValueFlags;
  const std::string plainUnits = units != nullptr ? units : "";
  const int d = DigitCount(value, digitWord, flags);
  // The smallest mantissa that still rounds to 1 with d significant digits.
  const double t = 1.0 - 5.0 * std::pow(10.0, -(d + 1));

  int group = 0;
  char letter = '\0';
  bool denominator = false;
  const double magnitude = std::fabs(value);
  // With PlainFixed the one user shows a dBc level; scaling it without a
  // letter would print a wrong number, so such values stay unscaled.
  if ((flags & SIPrefix) && !(flags & PlainFixed) && std::isfinite(value) &&
      (magnitude >= 1000 || (magnitude > 0 && magnitude < 1))) {
    // Measuring against t moves 999.6e3 into M, so it prints 1.00MHz rather than 1000kHz.
    const int g = static_cast<int>(std::floor((std::log10(magnitude) - std::log10(t)) / 3));
    if (g >= -5 && g <= 4 && g != 0) {
      group = g;
      value = ScaleByThousands(value, g);
      if ((flags & PrefixInDenominator) && g >= 1) {
        letter = kDenominatorLetters[g];
        denominator = true;
      } else {
        letter = kLetters[g + 5];
      }
    }
  }

  if (flags & PlainFixed) {
    out = Fixed(value, d) + plainUnits;
    return 0;
  }
  if ((flags & Integer) && (flags & PowerOfTwo) && plainUnits.empty()) {
    int exponent = 0;
    if (std::frexp(value, &exponent) == 0.5 && exponent > 16) {
      out = "2^" + std::to_string(exponent - 1);
      return 0;
    }
  }
  if ((flags & Integer) && !(flags & SIPrefix)) {
    // Truncated through a 64-bit integer: every whole number below 1e10 fits.
    if (std::fabs(value) < 1e10)
      out = std::to_string(static_cast<long long>(value)) + plainUnits;
    else
      out = Fixed(value, 6) + plainUnits;
    return 0;
  }
  if (!(flags & SIPrefix)) {
    out = PlainNotation(value, d, flags) + plainUnits;
    return 0;
  }

  const double c = std::fabs(value);
  if (!(c <= 9999 && c >= t)) {  // also taken by NaN
    out = General(value, d) + plainUnits;
    return 0;
  }
  std::string shownUnits = plainUnits;
  if (denominator) {
    ReplaceTilde(shownUnits, letter);
  } else {
    if (flags & PrefixInDenominator) ReplaceTilde(shownUnits, '\0');
    // A blank stands in for the missing letter so that columns of values line up.
    shownUnits.insert(shownUnits.begin(), letter != '\0' ? letter : ' ');
  }
  const bool fixedDecimals = (flags & FixedDecimals) != 0;
  int precision;
  if (c >= 100)
    precision = fixedDecimals ? d : std::max(d - 3, 0);
  else if (c >= 10)
    precision = fixedDecimals ? d : std::max(d - 2, 0);
  else
    precision = fixedDecimals ? d : std::max(d - 1, 0);
  out = FixedWidth(value, d + 1, precision) + shownUnits;
  return group;
}

int CountSignificantDigits(double value, int maxDigits) {
  // The digits of "%.*e" are those of an ecvt conversion into a 32-character buffer.
  if (maxDigits < 1 || maxDigits > 31 || !std::isfinite(value)) return 3;
  std::string s = Chars(std::fabs(value), std::chars_format::scientific, maxDigits - 1);
  s = s.substr(0, s.find('e'));
  s.erase(std::remove(s.begin(), s.end(), '.'), s.end());
  const std::size_t first = s.find_first_not_of('0');
  if (first == std::string::npos) return 1;
  const std::size_t last = s.find_last_not_of('0');
  return static_cast<int>(last - first + 1);
}

char SIPrefixLetterOfGroup(int group) {
  if (group < -5 || group > 4) return '\0';
  return kLetters[group + 5];
}

namespace {
// floor(log10(x) / 3), or a group without a letter when x has no logarithm.
int GroupOf(double x) {
  const double g = std::floor(std::log10(x) / 3);
  return std::isfinite(g) ? static_cast<int>(std::clamp(g, -100.0, 100.0)) : 0;
}
}  // namespace

char SIPrefixLetter(double x) { return SIPrefixLetterOfGroup(GroupOf(x)); }

char SIPrefixLetterInverse(double x) { return SIPrefixLetterOfGroup(-GroupOf(x)); }

int SIPrefixExponent(char letter) {
  switch (letter) {
    case 'T':
      return 12;
    case 'G':
      return 9;
    case 'M':
      return 6;
    case 'k':
      return 3;
    case 'm':
      return -3;
    case 'u':
      return -6;
    case 'n':
      return -9;
    case 'p':
      return -12;
    case 'f':
      return -15;
    default:
      return 0;
  }
}

void FormatOrdinal(std::string& out, int n) {
  if (n <= 0) return;
  const char* suffix = "th";
  const int lastTwo = n % 100;
  if (lastTwo < 11 || lastTwo > 13) {
    switch (n % 10) {
      case 1:
        suffix = "st";
        break;
      case 2:
        suffix = "nd";
        break;
      case 3:
        suffix = "rd";
        break;
      default:
        break;
    }
  }
  out = std::to_string(n) + suffix;
}
