// Table-driven CRC-32, one byte at a time.
#include "foundation/Crc32.h"

#include <array>
#include <cstdint>

namespace {

// Computes a checksum one byte at a time; the table, built at compile time, replaces eight shift
// steps with one lookup.
constexpr std::array<std::uint32_t, 256> MakeTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kTable = MakeTable();

}  // namespace

unsigned CRC32(const char* data, int length) {
  std::uint32_t crc = 0xFFFFFFFFu;
  // A length of 0 or less skips the loop, and the final XOR then gives 0.
  for (int i = 0; i < length; ++i)
    crc = kTable[(crc ^ static_cast<unsigned char>(data[i])) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}
