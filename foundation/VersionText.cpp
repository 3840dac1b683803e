// Splitting and comparing version texts.
#include "foundation/VersionText.h"

#include <cstring>

namespace {

// Decimal digits from the start of a piece; anything else ends the number.
int LeadingNumber(const char* p, const char* end) {
  int value = 0;
  for (; p < end && *p >= '0' && *p <= '9'; ++p) {
    if (value > (2147483647 - 9) / 10) break;  // a longer run of digits than any version has
    value = value * 10 + (*p - '0');
  }
  return value;
}

}  // namespace

void VersionText::Parse(const char* source) {
  text = source ? source : "";
  const char* begin = text.c_str();
  const char* end = begin + text.size();
  const char* first = std::strchr(begin, '.');
  const char* second = first ? std::strchr(first + 1, '.') : nullptr;
  major = LeadingNumber(begin, first ? first : end);
  minor = first ? LeadingNumber(first + 1, second ? second : end) : 0;
  build = second ? LeadingNumber(second + 1, end) : 0;
}

int VersionText::Compare(const char* other) const {
  VersionText that(other);
  if (major != that.major) return major > that.major ? 1 : -1;
  if (minor != that.minor) return minor > that.minor ? 1 : -1;
  return 0;
}
