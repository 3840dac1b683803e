// Tokenizer for short texts of numbers.
#include "foundation/NumberParser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <system_error>

#include "foundation/Exceptions.h"
#include "foundation/FormatValue.h"

namespace {

// The multiplier of an SI letter, from the one letter table the formatter keeps.
// Exact: 10^k is exact for k <= 15, and 1 / 10^k rounds like the literal 1e-k.
double PrefixFactor(char c) {
  const int exponent = SIPrefixExponent(c);
  if (exponent == 0) return 0;
  double power = 1;
  for (int k = 0; k < (exponent < 0 ? -exponent : exponent); ++k) power *= 10;
  return exponent > 0 ? power : 1 / power;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

NumberParser::NumberParser(const char* text, bool suffixes)
    : engineeringSuffixes(suffixes), text_(text ? text : "") {
  NextToken();
}

int NumberParser::NextToken() {
  tokenPosition = static_cast<int>(pos_);
  while (pos_ < text_.size() && text_[pos_] != '\r' && std::isspace(static_cast<unsigned char>(text_[pos_])))
    ++pos_;
  if (pos_ >= text_.size()) return tokenType = kEnd;
  const char c = text_[pos_];
  if (c == '\r') {
    ++pos_;
    ++lineNumber;
    lineStart = static_cast<int>(pos_);
    return tokenType = kLineEnd;
  }
  if (c == ',' || c == ';' || c == '{' || c == '}') {
    ++pos_;
    return tokenType = c;
  }
  if (c == '+' || c == '-' || c == '.' || IsDigit(c)) {
    ReadNumber();
    return tokenType = kNumber;
  }
  Fail("Syntax Error: Line %d : Unexpected character \"%c\" in line \"%s\"", c);
}

// What a stream extraction of a double takes: sign, digits with at most one point, and an
// exponent. The digits are converted without the locale so that the point is always ".".
void NumberParser::ReadNumber() {
  const char first = text_[pos_];
  std::size_t p = pos_;
  if (text_[p] == '+' || text_[p] == '-') ++p;
  const std::size_t mantissa = p;
  std::size_t digits = 0;
  for (; p < text_.size() && IsDigit(text_[p]); ++p) ++digits;
  if (p < text_.size() && text_[p] == '.') ++p;
  for (; p < text_.size() && IsDigit(text_[p]); ++p) ++digits;
  const bool hasDigits = digits > 0;
  if (hasDigits && p < text_.size() && (text_[p] == 'e' || text_[p] == 'E')) {
    std::size_t q = p + 1;
    if (q < text_.size() && (text_[q] == '+' || text_[q] == '-')) ++q;
    if (q < text_.size() && IsDigit(text_[q])) {
      while (q < text_.size() && IsDigit(text_[q])) ++q;
      p = q;
    }
  }
  double v = 0;
  const char* begin = text_.data() + mantissa;
  const auto result = std::from_chars(begin, text_.data() + p, v);
  if (!hasDigits || result.ec != std::errc() || result.ptr != text_.data() + p)
    Fail("Syntax Error: Line %d : Number expected after \"%c\" in line \"%s\"", first);
  value = text_[pos_] == '-' ? -v : v;
  pos_ = p;
  if (engineeringSuffixes && pos_ < text_.size()) {
    if (const double factor = PrefixFactor(text_[pos_])) {
      value *= factor;
      ++pos_;
    }
  }
}

double NumberParser::GetNumber(bool advance) {
  const double v = value;
  if (advance) NextToken();
  return v;
}

void NumberParser::SkipNewlines() {
  while (tokenType == kLineEnd) NextToken();
}

std::string NumberParser::GetCurrentLine() const {
  std::size_t p = static_cast<std::size_t>(lineStart);
  if (p < text_.size() && text_[p] == '\n') ++p;  // the feed of a CR LF pair
  std::string line;
  while (p < text_.size() && text_[p] != '\r' && text_[p] != '\n' && line.size() < 255) line += text_[p++];
  return line;
}

void NumberParser::Fail(const char* format, char c) const {
  const std::string line = GetCurrentLine();
  std::string message(128 + line.size(), '\0');
  const int n = std::snprintf(message.data(), message.size(), format, lineNumber, c, line.c_str());
  message.resize(n > 0 ? std::min(static_cast<std::size_t>(n), message.size() - 1) : 0);
  throw NPSyntaxErr(tokenPosition, message.c_str(), "");
}
