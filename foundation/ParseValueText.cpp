// Reading a typed value with an optional SI prefix letter and unit.
#include "foundation/ParseValueText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/FormatValue.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

double ScaleByPowerOfTen(double v, int exponent) {
  // Dividing by an exact power keeps 5 milli exactly 0.005.
  const double factor = std::pow(10.0, std::abs(exponent));
  return exponent >= 0 ? v * factor : v / factor;
}

// Decimal order of magnitude of a span of digits, point and exponent that
// from_chars refused as out of range: positive means overflow.
bool SpanOverflows(const char* first, const char* last) {
  long order = 0;
  bool seenNonZero = false;
  bool afterPoint = false;
  const char* p = first;
  for (; p != last && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.') {
      afterPoint = true;
    } else if (!seenNonZero) {
      if (*p != '0') {
        seenNonZero = true;
        if (afterPoint) --order;
      } else if (afterPoint) {
        --order;
      }
    } else if (!afterPoint) {
      ++order;
    }
  }
  long exponent = 0;
  if (p != last) {
    ++p;
    bool negative = false;
    if (p != last && (*p == '+' || *p == '-')) negative = *p++ == '-';
    for (; p != last && IsDigit(*p); ++p) exponent = std::min(exponent * 10 + (*p - '0'), 100000L);
    if (negative) exponent = -exponent;
  }
  return order + exponent > 0;
}

enum class ReadResult { Number, Nothing, Infinite };

// What strtod reads: leading white space, sign, digits, decimal point and
// exponent, nothing else (no hexadecimal, no "inf" or "nan").
ReadResult ReadNumber(const std::string& text, double& number, std::size_t& end) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || !(IsDigit(text[i]) || text[i] == '.')) return ReadResult::Nothing;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  double v = 0;
  const auto result = std::from_chars(first, last, v, std::chars_format::general);
  if (result.ec == std::errc::invalid_argument) return ReadResult::Nothing;
  if (result.ec == std::errc::result_out_of_range) {
    if (SpanOverflows(first, result.ptr)) return ReadResult::Infinite;
    v = 0;  // underflow reads as zero, as strtod gives it
  }
  number = negative ? -v : v;
  end = static_cast<std::size_t>(result.ptr - text.data());
  return ReadResult::Number;
}

}  // namespace

bool ParseValueText(std::string& text, double* value, const char* unitTemplate, int* errorPosition,
                    int defaultGroup) {
  while (!text.empty() && IsSpace(text.back())) text.pop_back();
  const std::string unit = unitTemplate != nullptr ? unitTemplate : "";
  const std::size_t n = unit.size();

  // A unit counts only when it is not the whole text and ends the text.
  bool unitFound = false;
  int denominatorExponent = 0;
  const std::size_t tilde = unit.find('~');
  if (tilde == std::string::npos || tilde == 0) {
    const std::size_t at = text.find(unit);
    if (n > 0 && at != std::string::npos && at > 0 && at + n == text.size()) {
      text.erase(at);
      unitFound = true;
    }
  } else {
    static constexpr struct {
      const char* letter;
      int exponent;
    } kForms[] = {{"", 0}, {"m", 3}, {"u", 6}, {"n", 9}, {"p", 12}, {"f", 15}};
    for (const auto& form : kForms) {
      const std::string candidate = unit.substr(0, tilde) + form.letter + unit.substr(tilde + 1);
      const std::size_t at = text.find(candidate);
      if (at == std::string::npos || at == 0) continue;
      // The first form met decides, even when it stands elsewhere than at the end.
      if (at + candidate.size() == text.size()) {
        text.erase(at);
        unitFound = true;
        denominatorExponent = form.exponent;
      }
      break;
    }
  }

  *errorPosition = -1;
  double number = 0;
  std::size_t pos = 0;
  if (ReadNumber(text, number, pos) != ReadResult::Number) {
    *errorPosition = 0;
    return false;
  }
  *value = number;

  int group = defaultGroup;
  bool hasExponent = false;
  for (std::size_t i = 0; i < text.size() && i <= pos; ++i) {
    if (text[i] == ' ') group = 0;
    if (text[i] == 'e' || text[i] == 'E') {
      group = 0;
      hasExponent = true;
    }
  }
  if (pos < text.size() && IsSpace(text[pos])) {
    group = 0;
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
  }
  bool prefixSeen = false;
  if (pos < text.size() && std::strchr("TGMkmunpf", text[pos]) != nullptr) {
    *value = ScaleByPowerOfTen(*value, SIPrefixExponent(text[pos]));
    ++pos;
    prefixSeen = true;
    group = 0;
  }
  if (denominatorExponent != 0) {
    *value = ScaleByPowerOfTen(*value, denominatorExponent);
    prefixSeen = true;
    group = 0;
  }
  // "1e3k" is ambiguous: the exponent and the letter would both scale it.
  if (hasExponent && prefixSeen) {
    *errorPosition = static_cast<int>(pos);
    return false;
  }
  if (!unitFound) {
    const std::size_t remaining = text.size() - pos;
    if (n > 0 && remaining > 0) {
      if (remaining < n || text.compare(pos, n, unit) != 0) {
        *errorPosition = static_cast<int>(pos);
        return false;
      }
      pos += n;
    } else if (group != 0) {
      // A bare number typed over a value shown as 10.0kHz is meant in kilohertz.
      *value = ScaleByPowerOfTen(*value, 3 * std::clamp(group, -200, 200));
    }
  }
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
  if (pos < text.size()) {
    *errorPosition = static_cast<int>(pos);
    return false;
  }
  return true;
}
