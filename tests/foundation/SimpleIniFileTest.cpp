// Tests of the INI-style settings text: order, replacement, create flags, rendering, refusals.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/Exceptions.h"
#include "foundation/SimpleIniFile.h"

namespace {

std::string Rendered(const SimpleIniFile& ini) {
  std::string out;
  ini.AppendText(out);
  return out;
}

TEST(SimpleIniFile, EmptyObjectRendersNothing) {
  SimpleIniFile ini;
  std::string out = "kept";
  ini.AppendText(out);
  EXPECT_EQ(out, "kept");  // appended to, not cleared
}

TEST(SimpleIniFile, SectionsInCreationOrderWithReplacedValue) {
  SimpleIniFile ini;
  ASSERT_TRUE(ini.SelectSection("A", true));
  ASSERT_TRUE(ini.SetInt("x", 1, true));
  ASSERT_TRUE(ini.SelectSection("B", true));
  ASSERT_TRUE(ini.SetDouble("y", 2.5, true));
  ASSERT_TRUE(ini.SelectSection("A", true));
  ASSERT_TRUE(ini.SetInt("x", 3, true));
  EXPECT_EQ(Rendered(ini), "\n[A]\nx=3\n\n[B]\ny=2.500000\n");
}

TEST(SimpleIniFile, WithoutCreateNothingIsAdded) {
  SimpleIniFile ini;
  ASSERT_TRUE(ini.SelectSection("File", true));
  EXPECT_FALSE(ini.SetString("Path", "a", false));
  EXPECT_EQ(Rendered(ini), "\n[File]\n");

  EXPECT_FALSE(ini.SelectSection("Chip", false));
  EXPECT_EQ(ini.current, nullptr);
  EXPECT_FALSE(ini.SetString("Path", "a", true));
  EXPECT_FALSE(ini.SetInt("n", 1, true));
  EXPECT_EQ(Rendered(ini), "\n[File]\n");

  // An existing key is replaced even without create.
  ASSERT_TRUE(ini.SelectSection("File", false));
  ASSERT_TRUE(ini.SetString("Path", "a", true));
  EXPECT_TRUE(ini.SetString("Path", "b", false));
  EXPECT_EQ(Rendered(ini), "\n[File]\nPath=b\n");
}

TEST(SimpleIniFile, NamesAreCaseSensitiveAndValuesVerbatim) {
  SimpleIniFile ini;
  ini.SelectSection("S", true);
  ini.SetString("Key", "\"C:\\pll\\my design.pll\"", true);
  ini.SetString("key", nullptr, true);
  ini.SetInt("Min", -2147483647 - 1, true);
  ini.SetDouble("F", -1e20, true);
  ini.SetDouble("G", 1.0000005e-7, true);  // below the sixth decimal
  ini.SelectSection("s", true);
  EXPECT_FALSE(ini.SetString(nullptr, "v", true));
  EXPECT_EQ(Rendered(ini),
            "\n[S]\nKey=\"C:\\pll\\my design.pll\"\nkey=\nMin=-2147483648\n"
            "F=-100000000000000000000.000000\nG=0.000000\n\n[s]\n");

  EXPECT_TRUE(ini.SelectSection(nullptr, false));
  EXPECT_EQ(ini.current, nullptr);
  EXPECT_FALSE(ini.SetInt("x", 1, true));
}

class SimpleIniFileLineBreak : public testing::TestWithParam<const char*> {};

// A line break anywhere would let the text add its own lines (an injected "[Chip]" section
// or "Key=..." entry) to the file the programming tool reads.
TEST_P(SimpleIniFileLineBreak, IsRefusedEverywhereAndChangesNothing) {
  const char* bad = GetParam();
  SimpleIniFile ini;
  ini.SelectSection("File", true);
  ini.SetString("Path", "safe", true);
  const std::string before = Rendered(ini);

  // Callers catch the program's own error records, so the refusal is one of them.
  const auto refusal = [](const std::function<void()>& action) -> std::string {
    try {
      action();
    } catch (const XError& e) {
      return e.message;
    }
    return "no refusal";
  };
  EXPECT_EQ(refusal([&] { ini.SetString("Path", bad, true); }),
            "Settings value contains a line break, which would add lines to the settings file");
  EXPECT_EQ(refusal([&] { ini.SetString(bad, "v", true); }),
            "Settings key contains a line break, which would add lines to the settings file");
  EXPECT_EQ(refusal([&] { ini.SelectSection(bad, true); }),
            "Settings section name contains a line break, which would add lines to the settings file");
  EXPECT_EQ(Rendered(ini), before);
  EXPECT_EQ(ini.current, ini.sections.head);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, SimpleIniFileLineBreak, testing::Values(
    "x\n[Chip]\nPart=Other",
    "x\r\nKey=1",
    "x\r",
    "\n"));
// clang-format on

}  // namespace
