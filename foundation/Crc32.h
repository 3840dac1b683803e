// CRC-32 of a byte string, the fingerprint of a library model's text.
#pragma once

// The reflected CRC-32 with polynomial 0xEDB88320, initial value and final XOR
// 0xFFFFFFFF (the one of Ethernet and zip). A length <= 0 gives 0.
unsigned CRC32(const char* data, int length);
