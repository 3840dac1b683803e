// The table of the code page's bytes 0x80 to 0x9F; the rest equals Latin-1.
#include "platform/core/CodePage.h"

namespace platform {

namespace {

// 0 where the code page leaves the byte to the control character of the same number.
constexpr char16_t kHighControls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

char ToCodePage(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i) {
    if (FromCodePage(static_cast<unsigned char>(0x80 + i)) == c) return static_cast<char>(0x80 + i);
  }
  return '?';
}

char32_t FromCodePage(unsigned char byte) {
  if (byte < 0x80 || byte >= 0xA0) return byte;
  const char16_t mapped = kHighControls[byte - 0x80];
  return mapped != 0 ? mapped : char32_t(byte);
}

}  // namespace platform
