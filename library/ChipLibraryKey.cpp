// Reading and checking chip-library key files, and the key set in use.
#include "library/ChipLibraryKey.h"

#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

#include "library/LibraryHost.h"
#include "platform/core/ReadFile.h"

namespace {

// Turns the text lines of a key file into a ChipLibraryKey and holds the one key set in use.
// ReadChipLibraryKey throws at the first bad line and looks for missing entries after the last
// one, so a key it returns has every required entry. CurrentChipLibraryKey fills the shared slot
// when it is empty; SetChipLibraryKey replaces or empties the same slot.
std::optional<ChipLibraryKey>& KeyInUse() {
  static std::optional<ChipLibraryKey> key;
  return key;
}

[[noreturn]] void Fail(const std::string& path, int line, const std::string& why) {
  std::string where = "Chip-library key file " + path;
  if (line > 0) where += ", line " + std::to_string(line);
  throw ChipLibraryKeyError(where + ": " + why);
}

// Succeeds only when the whole field is a number: "0x1F" gives 31, while "12a" fails because the
// conversion stops before the end. The prefix is skipped by hand since from_chars does not accept
// it.
bool ParseNumber(const std::string& text, std::uint64_t& value) {
  int base = 10;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    first += 2;
  }
  auto [end, ec] = std::from_chars(first, last, value, base);
  return ec == std::errc() && end == last;
}

}  // namespace

ChipLibraryKey ReadChipLibraryKey(const std::string& path) {
  std::string bytes;
  const bool read = static_cast<bool>(platform::ReadFileBytes(path, bytes));
  std::istringstream in(bytes);
  if (!read) Fail(path, 0, "cannot be read (the program's installation is incomplete)");
  ChipLibraryKey key;
  std::set<std::string> seen;
  std::string text;
  for (int lineNo = 1; std::getline(in, text); ++lineNo) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::istringstream fields(text);
    std::string name;
    // Skipped lines still advance lineNo, so messages give the line's true position in the file.
    if (!(fields >> name) || name[0] == '#') continue;
    std::vector<std::uint64_t> values;
    for (std::string field; fields >> field;) {
      std::uint64_t v = 0;
      // Parsed in 64 bits so that a value too large for a word is refused here; the narrowing
      // casts further down then lose nothing.
      if (!ParseNumber(field, v) || v > 0xFFFFFFFFu)
        Fail(path, lineNo, "\"" + field + "\" is not a 32-bit number");
      values.push_back(v);
    }
    if (!seen.insert(name).second) Fail(path, lineNo, "\"" + name + "\" is given twice");
    // Has to run before values is indexed, as a line may carry any count of numbers, even none.
    auto expect = [&](std::size_t count) {
      if (values.size() != count)
        Fail(path, lineNo, "\"" + name + "\" needs " + std::to_string(count) + " number(s)");
    };
    if (name == "modulus") {
      expect(kChipLibraryModulusWords);
      for (int i = 0; i < kChipLibraryModulusWords; ++i)
        key.modulus[i] = static_cast<std::uint32_t>(values[i]);
      // Words run from least to most significant, so the last one is the top word.
      if (key.modulus[kChipLibraryModulusWords - 1] == 0)
        Fail(path, lineNo, "the modulus's top word is zero");
    } else if (name == "exponent") {
      expect(1);
      if (values[0] < 1 || values[0] > 0x7FFFFFFF) Fail(path, lineNo, "the exponent is out of range");
      key.exponent = static_cast<std::int32_t>(values[0]);
    } else if (name == "mixing") {
      expect(1);
      key.mixing = static_cast<std::uint32_t>(values[0]);
    } else if (name == "ordinary") {
      expect(1);
      key.ordinaryKind = static_cast<std::uint32_t>(values[0]);
    } else if (name == "restricted") {
      expect(1);
      key.restrictedKind = static_cast<std::uint32_t>(values[0]);
    } else if (name == "private-exponent") {
      expect(kChipLibraryModulusWords);
      key.privateExponent.assign(values.begin(), values.end());
    } else {
      Fail(path, lineNo, "unknown entry \"" + name + "\"");
    }
  }
  // The private exponent is not in this list, so a file without it is accepted and leaves that
  // vector empty.
  for (const char* required : {"modulus", "exponent", "mixing", "ordinary", "restricted"})
    if (!seen.count(required)) Fail(path, 0, std::string("\"") + required + "\" is missing");
  if (key.ordinaryKind == key.restrictedKind) Fail(path, 0, "the two file-kind words are equal");
  return key;
}

const ChipLibraryKey& CurrentChipLibraryKey() {
  std::optional<ChipLibraryKey>& key = KeyInUse();
  if (!key) {
    // Never a path relative to the working folder: without a data folder there is no key.
    std::string folder = GetLibraryHost().GetAppPath(kProgramDataFolder);
    if (folder.empty())
      throw ChipLibraryKeyError("Chip-library key file: the program data folder is not known");
    // If reading throws, the slot stays empty and the next call tries the file again.
    key = ReadChipLibraryKey(folder + kChipLibraryKeyFile);
  }
  return *key;
}

void SetChipLibraryKey(std::optional<ChipLibraryKey> key) { KeyInUse() = std::move(key); }
