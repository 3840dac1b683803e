// Shared set-up of the chip-library tests: the test key set, build-made libraries and a small chip record.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "library/ChipLibraryKey.h"
#include "library/EncChipLibManager.h"
#include "platform/core/Archive.h"
#include "tests/library/TestLibraryHost.h"

// Stands for the real chip record: a part name and one value.
struct TestChipRecord {
  std::string part;
  std::uint32_t value = 0;

  ChipRecordReader Reader() {
    return [this](platform::Archive& ar) {
      part = ar.ReadString();
      value = ar.ReadUInt32();
    };
  }
};

class ChipLibraryTest : public testing::Test {
 protected:
  void SetUp() override {
    SetChipLibraryKey(ReadChipLibraryKey(std::string(OSTREL_TEST_DATA_DIR) + "/library/chiplib-test.key"));
  }
  void TearDown() override { SetChipLibraryKey(std::nullopt); }

  // The bytes of a library the build enciphered from tests/data/library/<name>.chips.
  static std::string Built(const std::string& name) {
    return TestLibraryHost::Read(std::string(OSTREL_TEST_CHIPLIB_DIR) + "/" + name);
  }
  // Puts a build-made library (or other bytes) at a path below the host's root.
  std::string Place(const std::string& relative, const std::string& bytes) {
    std::filesystem::create_directories((std::filesystem::path(host.Folder("")) / relative).parent_path());
    return host.Write(relative, bytes);
  }
  static void PutWord(std::string& bytes, std::size_t offset, std::uint32_t word) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(word >> (8 * i));
  }
  static std::uint32_t GetWord(const std::string& bytes, std::size_t offset) {
    std::uint32_t w = 0;
    for (int i = 0; i < 4; ++i) w |= std::uint32_t{static_cast<std::uint8_t>(bytes[offset + i])} << (8 * i);
    return w;
  }
  // Offset of chip record k (1 and up) in library bytes.
  static std::size_t RecordOffset(const std::string& bytes, int k) {
    std::size_t at = 12 + GetWord(bytes, 8);
    for (int i = 1; i < k; ++i) at += 32 + GetWord(bytes, at + 8);
    return at;
  }

  TestLibraryHost host;
};
