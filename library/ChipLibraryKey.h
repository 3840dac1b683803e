// The chip-library key set: read from a key file installed with the program, never built in.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A modulus of four words deciphers 16-byte blocks into 12 plain bytes.
inline constexpr int kChipLibraryModulusWords = 4;
inline constexpr int kChipLibraryPlainWords = 3;
// Where the installed key file lies below the program data folder.
inline constexpr char kChipLibraryKeyFile[] = "keys/chiplib.key";

// Key file: text lines "name value ...", '#' starts a comment line; numbers in
// decimal or with 0x; words least significant first. Every name once:
//   modulus          four words, the top one not zero
//   exponent         deciphering exponent, 1 to 2147483647
//   mixing           word XORed into every plain word
//   ordinary         file-kind word of ordinary libraries
//   restricted       file-kind word of restricted libraries (not the ordinary one)
//   private-exponent four words; only in the enciphering key file of the tools
struct ChipLibraryKey {
  std::uint32_t modulus[kChipLibraryModulusWords] = {};
  std::int32_t exponent = 0;
  std::uint32_t mixing = 0;
  std::uint32_t ordinaryKind = 0;
  std::uint32_t restrictedKind = 0;
  std::vector<std::uint32_t> privateExponent;  // empty unless the file gives one
};

// A key file that is missing or malformed; the text names the file and, for a
// bad line, its number.
class ChipLibraryKeyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

ChipLibraryKey ReadChipLibraryKey(const std::string& path);

// The key set that chip-library managers use: the one set with
// SetChipLibraryKey, else the program data folder's key file, read at the
// first call and kept. Throws ChipLibraryKeyError while that file is unusable.
const ChipLibraryKey& CurrentChipLibraryKey();
// Replaces the key set in use; no value reads the installed file again at the
// next use.
void SetChipLibraryKey(std::optional<ChipLibraryKey> key);
