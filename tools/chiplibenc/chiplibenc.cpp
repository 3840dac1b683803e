// chiplibenc: writes an enciphered chip library from a list of plain chip records.
//
//   chiplibenc ENCIPHERING.key MANIFEST OUTPUT
//
// The manifest is text, one entry a line ('#' starts a comment line):
//   kind ordinary|restricted
//   chip NAME hex BYTE...       the plain record given as hex bytes
//   chip NAME file PATH         the plain record in a file (relative to the manifest)
// Chips are written in manifest order. The output is written only when every
// record could be enciphered and read back.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/Exceptions.h"
#include "library/ChipLibraryKey.h"
#include "library/DecFilter.h"
#include "library/EncChipLibManager.h"
#include "library/ILine.h"
#include "platform/core/Archive.h"
#include "platform/core/SaveFile.h"

namespace {

// One cipher operation takes this many plain bytes. Encipher pads to a multiple of it and steps
// through the data by it.
constexpr int kPlainBlockBytes = 4 * kChipLibraryPlainWords;
constexpr int kCipherBlockBytes = 4 * kChipLibraryModulusWords;
// Zero bytes that WriteLibrary puts between a chip's three header words and its payload. The name
// list entry has none, and the size word does not count them.
constexpr int kReservedBytes = 20;

// One manifest entry. The record holds the bytes before padding and may be empty, for example when
// no byte follows "hex".
struct Chip {
  std::string name;
  std::vector<std::uint8_t> record;
};

// The exception ends in main, which prints the text and returns 1.
[[noreturn]] void Fail(const std::string& text) { throw std::runtime_error(text); }

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read " + path);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Appends to chips in line order. The kind line may stand anywhere, even after the chips, and if
// it is repeated the last one wins.
void ReadManifest(const std::string& path, bool& restricted, std::vector<Chip>& chips) {
  std::ifstream in(path);
  if (!in) Fail("cannot read " + path);
  bool kindGiven = false;
  std::string line;
  for (int lineNo = 1; std::getline(in, line); ++lineNo) {
    std::istringstream fields(line);
    std::string word;
    // Skips blank lines too. A '#' counts only as the first character of the line's first word;
    // after hex bytes it is taken as a byte and fails.
    if (!(fields >> word) || word[0] == '#') continue;
    std::string where = path + ":" + std::to_string(lineNo) + ": ";
    if (word == "kind") {
      std::string kind;
      fields >> kind;
      if (kind != "ordinary" && kind != "restricted") Fail(where + "kind is ordinary or restricted");
      restricted = kind == "restricted";
      kindGiven = true;
    } else if (word == "chip") {
      Chip chip;
      std::string form;
      if (!(fields >> chip.name >> form)) Fail(where + "chip needs a name and a record");
      if (form == "hex") {
        for (std::string byte; fields >> byte;) {
          std::size_t used = 0;
          unsigned long v = 0;
          // stoul throws when there are no digits or the number is too large. Setting used to 0
          // then sends both cases to the one check below, since a word read from the stream is
          // never empty.
          try {
            v = std::stoul(byte, &used, 16);
          } catch (const std::exception&) {
            used = 0;
          }
          // Comparing used with the length refuses trailing characters: "1G" stops after one of
          // two. "100" is read whole but gives 256, so the range test refuses it.
          if (used != byte.size() || v > 0xFF) Fail(where + "\"" + byte + "\" is not a hex byte");
          chip.record.push_back(static_cast<std::uint8_t>(v));
        }
      } else if (form == "file") {
        std::string file;
        if (!(fields >> file)) Fail(where + "file needs a path");
        // An absolute path replaces the manifest's folder instead of being joined to it.
        chip.record = ReadFileBytes((std::filesystem::path(path).parent_path() / file).string());
      } else {
        Fail(where + "a record is given as hex or file");
      }
      chips.push_back(std::move(chip));
    } else {
      Fail(where + "unknown entry \"" + word + "\"");
    }
  }
  if (!kindGiven) Fail(path + ": kind is missing");
}

// Lowest byte first, whatever the host's byte order: 0x01020304 is stored as 04 03 02 01. Entry
// headers and cipher words both go through here.
void AppendWord(std::vector<std::uint8_t>& out, std::uint32_t w) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
}

// Enciphers plain bytes (zero padded to whole blocks) with the private exponent.
std::vector<std::uint8_t> Encipher(const ChipLibraryKey& key, std::vector<std::uint8_t> plain,
                                   const std::string& what) {
  while (plain.size() % kPlainBlockBytes != 0) plain.push_back(0);
  // Padding adds nothing to empty input, so it becomes one block of zeros and still yields a
  // payload.
  if (plain.empty()) plain.assign(kPlainBlockBytes, 0);
  ILine modulus, exponent;
  modulus.LoadWords(key.modulus, kChipLibraryModulusWords);
  modulus.Normalize();
  exponent.LoadWords(key.privateExponent.data(), static_cast<int>(key.privateExponent.size()));
  exponent.Normalize();
  std::vector<std::uint8_t> out;
  for (std::size_t b = 0; b < plain.size(); b += kPlainBlockBytes) {
    std::uint32_t words[kChipLibraryPlainWords];
    for (int w = 0; w < kChipLibraryPlainWords; ++w) {
      words[w] = 0;
      // Joins bytes lowest first, so 01 02 00 00 gives 0x00000201. Widening before the shift keeps
      // a high top byte out of a signed int's sign bit.
      for (int i = 0; i < 4; ++i) words[w] |= std::uint32_t{plain[b + 4 * w + i]} << (8 * i);
      words[w] ^= key.mixing;
    }
    // The deciphered block must keep its top word, so that word may not be the mixing word.
    if (words[kChipLibraryPlainWords - 1] == 0)
      Fail(what + ": plain bytes " + std::to_string(b + 8) + " to " + std::to_string(b + 11) +
           " equal the mixing word, which the cipher cannot carry; choose another key set");
    ILine block;
    block.LoadWords(words, kChipLibraryPlainWords);
    block.PowMod(exponent, modulus);
    // Writes a fixed number of words per block, filling with zeros when the result is shorter, so
    // that blocks stay at equal spacing in the payload.
    for (int w = 0; w < kChipLibraryModulusWords; ++w)
      AppendWord(out, w < block.WordCount() ? block.Word(w) : 0);
  }
  if (out.size() > static_cast<std::size_t>(EncChipLibManager::kMaxPayloadBytes))
    Fail(what + ": the enciphered payload of " + std::to_string(out.size()) + " bytes exceeds " +
         std::to_string(EncChipLibManager::kMaxPayloadBytes));
  // Read it back as the program will.
  DecFilter filter;
  // Sized to the padded data, because the payload does not record how many bytes were padding.
  std::vector<std::uint8_t> check(plain.size());
  // The order matters: Init sets up the filter, Decipher fills check, and only then is check
  // compared with the plain bytes.
  if (!filter.Init(key.modulus, kChipLibraryModulusWords, key.exponent, kChipLibraryPlainWords, key.mixing) ||
      filter.Decipher(out.data(), static_cast<int>(out.size()), check.data(),
                      static_cast<int>(check.size())) != static_cast<int>(plain.size()) ||
      check != plain)
    Fail(what + ": does not decipher to its plain bytes; the key file's exponents do not match");
  return out;
}

// Lays out the name list as entry 0, then the chips from 1 in the order of the names, so the
// second chip has index 2. An entry starts with kind, index and payload size, and all of them
// carry the same kind.
std::vector<std::uint8_t> WriteLibrary(const ChipLibraryKey& key, bool restricted,
                                       const std::vector<Chip>& chips) {
  const std::uint32_t kind = restricted ? key.restrictedKind : key.ordinaryKind;
  std::vector<std::string> names;
  for (const Chip& c : chips) names.push_back(c.name);
  platform::Archive list = platform::Archive::ForStoring();
  list.WriteStringList(names);
  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> payload = Encipher(key, list.Bytes(), "the list of chip names");
  AppendWord(out, kind);
  AppendWord(out, 0);
  AppendWord(out, static_cast<std::uint32_t>(payload.size()));
  out.insert(out.end(), payload.begin(), payload.end());
  for (std::size_t k = 0; k < chips.size(); ++k) {
    payload = Encipher(key, chips[k].record, "chip " + chips[k].name);
    AppendWord(out, kind);
    AppendWord(out, static_cast<std::uint32_t>(k + 1));
    AppendWord(out, static_cast<std::uint32_t>(payload.size()));
    out.insert(out.end(), kReservedBytes, 0);
    out.insert(out.end(), payload.begin(), payload.end());
  }
  return out;
}

}  // namespace

// Returns 2 for a wrong argument count, 1 for a failure and 0 on success. The whole library is
// built in memory before the save, so an earlier failure never touches the output path.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: chiplibenc ENCIPHERING.key MANIFEST OUTPUT\n");
    return 2;
  }
  try {
    ChipLibraryKey key = ReadChipLibraryKey(argv[1]);
    if (key.privateExponent.empty())
      Fail(std::string(argv[1]) + " has no private-exponent: not an enciphering key");
    // Only a starting value: ReadManifest either sets it from a kind line or fails.
    bool restricted = false;
    std::vector<Chip> chips;
    ReadManifest(argv[2], restricted, chips);
    std::vector<std::uint8_t> bytes = WriteLibrary(key, restricted, chips);
    platform::SaveResult saved = platform::SaveFileAtomically(argv[3], bytes);
    if (!saved) Fail(saved.message);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "chiplibenc: %s\n", e.what());
    return 1;
  } catch (const XLine& e) {
    std::fprintf(stderr, "chiplibenc: arithmetic fault %d while enciphering\n", e.code);
    return 1;
  }
  return 0;
}
