// The program's single-byte code page (Windows-1252) and Unicode, both ways.
#pragma once

namespace platform {

// '?' for a character the code page cannot hold.
char ToCodePage(char32_t c);
// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which the code page leaves undefined,
// map to the control characters of the same number.
char32_t FromCodePage(unsigned char byte);

}  // namespace platform
