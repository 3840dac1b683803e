// "wel.dat": the welcome pages, one rich-text page a numbered record, each payload scrambled.
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

// The file holds a signature and a record count, then records of a marker
// (the signature again), the record number, the payload length and the
// payload. The scramble keeps casual readers and editors from the pages; it
// is obfuscation, not protection.
class AdFile {
 public:
  static constexpr std::uint32_t kSignature = 0x314C4557;  // "WEL1"
  static constexpr std::uint32_t kSeed = 20240418;
  static constexpr std::uint32_t kMultiplier = 48271;
  static constexpr std::uint32_t kModulus = 2147483647;
  // No welcome page comes near this; a larger length is damage.
  static constexpr std::uint32_t kMaxPayload = 16u << 20;

  AdFile() = default;
  explicit AdFile(const std::string& path) { Open(path); }

  // False when the file cannot be read or does not start with the signature.
  bool Open(const std::string& path);
  bool Valid() const { return valid_; }
  int Count() const { return count_; }
  // The unscrambled payload of record n (taken modulo the count); nothing
  // when the file is not valid, the record is not there or a record before
  // it is damaged.
  std::optional<std::string> GetRecord(int n);

  // Scrambling is its own inverse.
  static void Scramble(std::string& bytes);
  // The whole file for the pages, numbered from 0 in order.
  static std::string Write(const std::vector<std::string>& pages);

 private:
  std::ifstream file_;
  std::uint64_t size_ = 0;
  int count_ = 0;
  bool valid_ = false;
};
