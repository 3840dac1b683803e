// Dialog field reading: the whole text must be one number, then the range applies.
#include "platform/core/DialogData.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/core/NumberText.h"

namespace platform {

namespace {

// Turns the text of a dialog field into a number, or into the message to show instead. The double
// reader parses the whole text and then applies the range, and the float reader goes through it;
// the integer reader scans for itself, so that fractions and exponents are refused. All of them
// write the output only after the checks have passed.
bool OnlyBlanks(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return *p == '\0';
}

bool ParseWhole(const std::string& text, double* x) {
  const char* end = nullptr;
  const double v = ParseDoubleC(text.c_str(), &end);
  // An end still at the start means no number was read. NaN has to be refused here, because it
  // would pass both range comparisons in ReadDoubleField.
  if (end == text.c_str() || !OnlyBlanks(end) || !std::isfinite(v)) return false;
  *x = v;
  return true;
}

std::string NumberRange(double min, double max) {
  return FormatC("Please enter a number between %g and %g.", min, max);
}

}  // namespace

std::string ReadDoubleField(const std::string& text, double min, double max, double* out) {
  double x = 0;
  if (!ParseWhole(text, &x) || x < min || x > max) return NumberRange(min, max);
  *out = x;
  return std::string();
}

std::string ReadFloatField(const std::string& text, double min, double max, float* out) {
  double x = 0;
  const std::string message = ReadDoubleField(text, min, max, &x);
  if (message.empty()) *out = static_cast<float>(x);
  return message;
}

std::string ReadIntField(const std::string& text, int min, int max, int* out) {
  const std::string message = FormatC("Please enter an integer between %d and %d.", min, max);
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  // Digits only, with an optional sign: "2.5" or "1e1" are not integers.
  const char* q = p + ((*p == '-' || *p == '+') ? 1 : 0);
  if (*q < '0' || *q > '9') return message;
  // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would reject
  // a good number.
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(p, &end, 10);
  // The range is compared as long, before the cast, so a value too wide for int cannot wrap into
  // the range.
  if (errno == ERANGE || !OnlyBlanks(end) || v < min || v > max) return message;
  *out = static_cast<int>(v);
  return std::string();
}

}  // namespace platform
