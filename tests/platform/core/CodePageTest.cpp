// The single-byte code page against characters looked up by hand.
#include <gtest/gtest.h>

#include "platform/core/CodePage.h"

namespace {

struct CodePageCase {
  unsigned char byte;
  char32_t unicode;
};

TEST(CodePage, MapsBothWays) {
  // The cases cover ASCII, bytes from 0x80 to 0x9F, whose characters have unrelated Unicode
  // numbers, and bytes from 0xA0 up, where both numbers agree.
  const CodePageCase cases[] = {
      {'A', U'A'},    {0x7F, 0x7F},   {0x80, 0x20AC}, {0x85, 0x2026}, {0x93, 0x201C},
      {0x94, 0x201D}, {0x96, 0x2013}, {0x97, 0x2014}, {0x99, 0x2122}, {0x9F, 0x0178},
      {0xA0, 0x00A0}, {0xB0, 0x00B0}, {0xB5, 0x00B5}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
  };
  for (const CodePageCase& c : cases) {
    EXPECT_EQ(platform::FromCodePage(c.byte), c.unicode) << int(c.byte);
    // Plain char may be signed, and 0x80 would then compare as -128 against 128; hence the cast.
    EXPECT_EQ(static_cast<unsigned char>(platform::ToCodePage(c.unicode)), c.byte) << int(c.byte);
  }
}

TEST(CodePage, UndefinedBytesAndForeignCharacters) {
  // Bytes without an assigned character keep their number: 0x81 becomes U+0081.
  for (unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
    EXPECT_EQ(platform::FromCodePage(b), char32_t(b)) << int(b);
  // Characters the code page has no byte for.
  for (char32_t c : {char32_t(0x0100), char32_t(0x03A9), char32_t(0x4E2D), char32_t(0x1F600)})
    EXPECT_EQ(platform::ToCodePage(c), '?') << int(c);
}

}  // namespace
