// The welcome file read from bytes written here by hand: records by number, the scramble, and damage.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "presentation/AdFile.h"

namespace {

// The keystream as the file format states it: the state starts at the seed
// and before each byte becomes state times the multiplier modulo the
// modulus; the byte is combined with the new state's low byte.
std::string Scrambled(std::string text) {
  std::uint64_t state = 20240418;
  for (char& c : text) {
    state = state * 48271 % 2147483647;
    c = static_cast<char>(c ^ static_cast<char>(state & 0xFF));
  }
  return text;
}

std::string Word(std::uint32_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
          static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}

const std::string kSignature = "WEL1";

std::string Record(std::uint32_t number, const std::string& page) {
  const std::string payload = Scrambled(page);
  return kSignature + Word(number) + Word(static_cast<std::uint32_t>(payload.size())) + payload;
}

class WelcomeFile : public ::testing::Test {
 protected:
  std::string Save(const std::string& bytes) {
    std::ofstream(path_, std::ios::binary) << bytes;
    return path_.string();
  }
  void TearDown() override { std::filesystem::remove(path_); }

 private:
  std::filesystem::path path_ =
      std::filesystem::temp_directory_path() / ("wel-" + std::to_string(::getpid()) + ".dat");
};

TEST_F(WelcomeFile, RecordsAreFoundByNumberInAnyOrderAndRoundTheCount) {
  // Stored out of order: the reader looks records up by their number.
  const std::string bytes = kSignature + Word(3) + Record(2, "{\\rtf1 third}") + Record(0, "{\\rtf1 first}") +
                            Record(1, "{\\rtf1 second}");
  AdFile file(Save(bytes));
  ASSERT_TRUE(file.Valid());
  EXPECT_EQ(file.Count(), 3);
  EXPECT_EQ(file.GetRecord(0), "{\\rtf1 first}");
  EXPECT_EQ(file.GetRecord(2), "{\\rtf1 third}");
  EXPECT_EQ(file.GetRecord(4), "{\\rtf1 second}");  // 4 modulo 3
  // The writer lays the same records out in order.
  EXPECT_EQ(AdFile::Write({"{\\rtf1 first}", "{\\rtf1 second}"}),
            kSignature + Word(2) + Record(0, "{\\rtf1 first}") + Record(1, "{\\rtf1 second}"));
}

TEST_F(WelcomeFile, DamageEndsTheSearchAndABadHeaderMakesNoFile) {
  const std::string good = Record(0, "{\\rtf1 a}");
  std::string badMarker = Record(1, "{\\rtf1 b}");
  badMarker[0] = 'X';
  AdFile marker(Save(kSignature + Word(2) + good + badMarker));
  ASSERT_TRUE(marker.Valid());
  EXPECT_TRUE(marker.GetRecord(0).has_value());
  EXPECT_FALSE(marker.GetRecord(1).has_value());

  // A length past the end of the file is refused, not read.
  AdFile longer(Save(kSignature + Word(1) + kSignature + Word(0) + Word(0x7FFFFFF0) + "short"));
  ASSERT_TRUE(longer.Valid());
  EXPECT_FALSE(longer.GetRecord(0).has_value());
  AdFile cut(Save(kSignature + Word(1) + good.substr(0, good.size() - 3)));
  EXPECT_FALSE(cut.GetRecord(0).has_value());

  EXPECT_FALSE(AdFile(Save("WEL2" + Word(1) + good)).Valid());
  EXPECT_FALSE(AdFile(Save(kSignature)).Valid());
  EXPECT_FALSE(AdFile(Save(kSignature + Word(1000000))).Valid());  // more records than the bytes can hold
  EXPECT_FALSE(AdFile("/no/such/wel.dat").Valid());
  EXPECT_FALSE(AdFile().GetRecord(0).has_value());
}

}  // namespace
