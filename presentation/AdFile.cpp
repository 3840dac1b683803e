// Reading and writing the welcome file's records.
#include "presentation/AdFile.h"

namespace {

// Reads and writes a file of numbered, scrambled records built from little-endian 32-bit words.
// Open checks the header and keeps the size and count, on which GetRecord relies as it walks the
// records from the first one at each call. Write builds the same layout as a string. Both pass
// payloads through Scramble, whose sequence restarts for each payload, so one record can be
// decoded without the others.
bool ReadWord(std::ifstream& in, std::uint32_t& value) {
  unsigned char b[4];
  if (!in.read(reinterpret_cast<char*>(b), 4)) return false;
  value = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  return true;
}

void PutWord(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

bool AdFile::Open(const std::string& path) {
  valid_ = false;
  count_ = 0;
  file_ = std::ifstream(path, std::ios::binary);
  if (!file_) return false;
  file_.seekg(0, std::ios::end);
  size_ = static_cast<std::uint64_t>(file_.tellg());
  file_.seekg(0);
  std::uint32_t signature = 0, count = 0;
  if (!ReadWord(file_, signature) || !ReadWord(file_, count) || signature != kSignature) return false;
  // Every record takes at least its 12 header bytes.
  if (count > (size_ - 8) / 12) return false;
  count_ = static_cast<int>(count);
  valid_ = true;
  return true;
}

std::optional<std::string> AdFile::GetRecord(int n) {
  if (!valid_) return std::nullopt;
  // With 5 records, n = -1 gives (-1 + 5) % 5 = 4, the last one. A count of zero must not reach
  // the division.
  const int wanted = count_ == 0 ? n : ((n % count_) + count_) % count_;
  // A failed read in an earlier call leaves the stream in a failed state, in which seekg would not
  // move.
  file_.clear();
  file_.seekg(8);
  for (;;) {
    std::uint32_t marker = 0, number = 0, length = 0;
    if (!ReadWord(file_, marker) || !ReadWord(file_, number) || !ReadWord(file_, length)) return std::nullopt;
    if (marker != kSignature) return std::nullopt;
    const std::uint64_t at = static_cast<std::uint64_t>(file_.tellg());
    // Tested before the string is allocated, so a damaged length does not ask for a huge payload.
    if (length > kMaxPayload || length > size_ - at) return std::nullopt;
    if (static_cast<int>(number) == wanted) {
      std::string payload(length, '\0');
      if (!file_.read(payload.data(), length)) return std::nullopt;
      Scramble(payload);
      return payload;
    }
    file_.seekg(length, std::ios::cur);
  }
}

void AdFile::Scramble(std::string& bytes) {
  std::uint64_t state = kSeed;
  for (char& c : bytes) {
    // The product is formed in 64 bits: a state below 2^31 times a multiplier below 2^16 fits.
    state = state * kMultiplier % kModulus;
    c = static_cast<char>(static_cast<unsigned char>(c) ^ (state & 0xFF));
  }
}

std::string AdFile::Write(const std::vector<std::string>& pages) {
  std::string out;
  PutWord(out, kSignature);
  PutWord(out, static_cast<std::uint32_t>(pages.size()));
  for (std::size_t i = 0; i < pages.size(); ++i) {
    std::string payload = pages[i];
    Scramble(payload);
    PutWord(out, kSignature);
    PutWord(out, static_cast<std::uint32_t>(i));
    PutWord(out, static_cast<std::uint32_t>(payload.size()));
    out += payload;
  }
  return out;
}
