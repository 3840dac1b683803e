// Tests of a chip's wizard defaults: its "DEFAULTS" statements read under the shipped "WizardDefaults"
// template, and a damaged block refused with the chip's name and the reader's errors.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "design/PLLChipData.h"
#include "library/ChipWizardDefaults.h"
#include "library/LibraryObject.h"
#include "tests/library/TemplateTestSupport.h"

namespace {

// Reads a chip's DefaultsBlock text against the wizard template from the source tree and checks
// the resulting values or the refusal. The fixture loads and installs the template before the chip
// gets its block, then each test passes the chip and a message string to ReadChipWizardDefaults. A
// null result with an empty message means the chip has no block, while a null result with text
// means the block was refused, so callers need both.
std::string ShippedTemplate() {
  std::ifstream in(std::string(OSTREL_SOURCE_DIR) + "/data/templates/wizard.tpl");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ChipDefaults : public testing::Test {
 protected:
  ChipDefaults() : text(ShippedTemplate()), templates(text.c_str()) { chip.modelName = "KDV7308"; }

  // Must stay declared before templates: members are built in declaration order, and templates is
  // constructed from this string's characters.
  std::string text;
  InstalledTemplates templates;
  PLLChipData chip;
  // Starts non-empty so that the tests can tell a cleared message from one that was never touched.
  std::string message = "stale";
};

TEST_F(ChipDefaults, AChipWithoutABlockHasNoneAndNoMessage) {
  EXPECT_EQ(ReadChipWizardDefaults(chip, message), nullptr);
  EXPECT_EQ(message, "");
}

TEST_F(ChipDefaults, TheBlockGivesTheLoopFilterOpAmpAndRails) {
  chip.DefaultsBlock = "loopFilter = \"CPA_PPFil\"\nopAmp = \"VOA-12\"\nopAmpVmin = -5\nopAmpVmax = 12\n";
  const auto defaults = ReadChipWizardDefaults(chip, message);
  ASSERT_NE(defaults, nullptr) << message;
  EXPECT_EQ(message, "");
  std::string s;
  ASSERT_TRUE(defaults->GetString("loopFilter", s));
  EXPECT_EQ(s, "CPA_PPFil");
  ASSERT_TRUE(defaults->GetString("opAmp", s));
  EXPECT_EQ(s, "VOA-12");
  double v = 0;
  ASSERT_TRUE(defaults->GetDouble("opAmpVmin", v));
  EXPECT_EQ(v, -5);
  ASSERT_TRUE(defaults->GetDouble("opAmpVmax", v));
  EXPECT_EQ(v, 12);
  // What the block does not state is absent, not zero.
  EXPECT_FALSE(defaults->GetDouble("Fref", v));
  // The getter returns false for a missing key, so callers must test the result and not rely on
  // the value left in v.
  EXPECT_FALSE(defaults->GetDouble("lbw", v));
}

struct Damaged {
  const char* block;
  // A fragment that must appear somewhere after the fixed heading; the rest of the error text is
  // left open.
  const char* inErrors;
};

class DamagedBlock : public ChipDefaults, public testing::WithParamInterface<Damaged> {};

TEST_P(DamagedBlock, IsRefusedWithTheChipNameAndTheRecordStaysAsItWas) {
  chip.DefaultsBlock = GetParam().block;
  // A copy taken before the call, to show that a refused block changes neither the block text nor
  // the model name.
  PLLChipData before;
  before = chip;
  EXPECT_EQ(ReadChipWizardDefaults(chip, message), nullptr);
  const std::string head = "Format error in defaults for KDV7308 :\n";
  ASSERT_EQ(message.substr(0, head.size()), head) << message;
  EXPECT_NE(message.find(GetParam().inErrors), std::string::npos) << message;
  EXPECT_EQ(chip.DefaultsBlock, before.DefaultsBlock);
  EXPECT_EQ(chip.modelName, before.modelName);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Blocks, DamagedBlock, testing::Values(
    Damaged{"opAmp = \"VOA-12\"\nloopFiltre = \"CPP_2C\"\n", "loopFiltre"},
    Damaged{"opAmpVmin = = 3\n", "Syntax Error"},
    Damaged{"opAmpVmax = \"twelve\"\n", "opAmpVmax"}));
// clang-format on

}  // namespace
