// Tests of the start page's rules: the kind a visit starts with, the two chip lists, and what leaving
// writes for the chosen chip, its wizard defaults included.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/VCOContext.h"
#include "library/ELObjTemplate.h"
#include "library/LibraryObject.h"
#include "library/ObjectTemplates.h"
#include "platform/core/RecordingSinks.h"
#include "tools/templatec/TemplateSource.h"
#include "wizard/PLLWizStartRules.h"

namespace {

namespace rules = PLLWizStartRules;

// One visit to the page. The fields after the name are handed to DecideKind in this order, and the
// name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct KindCase {
  const char* name;
  bool forward, reconfiguring, preselected;
  // Kinds are 0 for general, 1 for complex and 2 for restricted. The stored value may lie outside
  // that range, and the table covers 3 and -1.
  int current, stored;
  bool restrictedExist;
  int expected;
};

class StartKind : public ::testing::TestWithParam<KindCase> {};

// clang-format off
const KindCase kKinds[] = {
    {"ForwardNewTakesTheStoredKind",         true,  false, false, 1, 1, false, 1},
    {"StoredRestrictedWithoutRestrictedChips", true, false, false, 1, 2, false, 0},
    {"StoredRestrictedWithRestrictedChips",  true,  false, false, 0, 2, true,  2},
    {"BackWithoutAChip",                     false, false, false, 2, 1, true,  0},
    {"ReconfiguringForward",                 true,  true,  false, 0, 0, false, 1},
    {"ReconfiguringBack",                    false, true,  false, 2, 0, false, 1},
    {"ForwardWithAChipKeepsTheKind",         true,  false, true,  2, 0, true,  2},
    {"ReconfiguringWithAChipKeepsTheKind",   false, true,  true,  1, 0, false, 1},
    // A profile value no radio stands for opens the general kind.
    {"StoredKindAboveTheRadios",             true,  false, false, 1, 3, true,  0},
    {"StoredKindBelowTheRadios",             true,  false, false, 1, -1, true, 0},
};
// clang-format on

TEST_P(StartKind, FollowsTheVisit) {
  const KindCase& c = GetParam();
  PLLContext design;
  // Starts at 1 so that the 0 expected below proves DecideKind wrote it; the design holds no chip
  // that could turn it on.
  int showEndOfLife = 1;
  // Going forward without a chip, a stored 2 gives 2 when restricted chips exist and 0 when they
  // do not. Reconfiguring without a chip gives 1 whatever is stored, and going forward with a chip
  // keeps the current kind.
  EXPECT_EQ(rules::DecideKind(c.forward, c.reconfiguring, c.preselected, c.current, c.stored,
                              c.restrictedExist, design, &showEndOfLife),
            c.expected);
  EXPECT_EQ(showEndOfLife, 0);
}

INSTANTIATE_TEST_SUITE_P(Visits, StartKind, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// Back to the page with a chip chosen on it: the chip decides, and its end-of-life mark turns the box on.
TEST(StartKindBack, AChipChosenBeforeDecidesTheKind) {
  PLLContext design;
  design.chipKind = 0;
  design.libraryChipData = std::make_shared<PLLChipData>();
  design.chipName = "KMQ6120";
  int eol = 0;
  // The current kind passed in is 0, yet the result is complex: on the way back the chip's name
  // decides, not the radio last used.
  EXPECT_EQ(rules::DecideKind(false, false, true, 0, 0, false, design, &eol), rules::kComplex);
  EXPECT_EQ(eol, 0);
  design.libraryChipData->Options = PLLChipData::OPT_EOL;
  design.chipName = "KSX5331";
  // The reverse case: the current kind is 1 and the name leads to general.
  EXPECT_EQ(rules::DecideKind(false, false, true, 1, 0, false, design, &eol), rules::kGeneral);
  EXPECT_EQ(eol, 1);
  design.SetNDAChip(1);
  // The name is still that of a general chip, so the restricted result comes from the mark alone.
  EXPECT_EQ(rules::DecideKind(false, false, true, 0, 0, true, design, &eol), rules::kRestricted);
  // The restricted mark without restricted chips installed falls back on the name.
  EXPECT_EQ(rules::DecideKind(false, false, true, 0, 0, false, design, &eol), rules::kGeneral);
}

TEST(StartLists, ModulatorAndConverterPartsGoToTheComplexListTheRestAfterChooseLater) {
  std::vector<std::string> general, complex;
  // The match is on the start of the name: KDV7308 and KMQ6120 move to the complex list, while
  // XKDV1 stays general although it contains KDV. Both lists keep the input order.
  rules::SplitChipNames({"KSX5331", "KDV7308", "TPL-2208", "KMQ6120", "XKDV1"}, general, complex);
  EXPECT_EQ(general, (std::vector<std::string>{"choose later", "KSX5331", "TPL-2208", "XKDV1"}));
  EXPECT_EQ(complex, (std::vector<std::string>{"KDV7308", "KMQ6120"}));
  // The vectors still hold the names from the first call, so this also checks that old contents
  // are cleared.
  rules::SplitChipNames({}, general, complex);
  EXPECT_EQ(general, std::vector<std::string>{"choose later"});
  EXPECT_TRUE(complex.empty());
  // The guide's choice: only the modulators open the complex kind.
  EXPECT_TRUE(rules::IsComplexGuideChoice("KMQ6120"));
  // This differs from the list split above: the same converter goes into the complex list there,
  // but choosing it in the guide does not open the complex kind.
  EXPECT_FALSE(rules::IsComplexGuideChoice("KDV7308"));
}

TEST(StartNotes, EndOfLifeAndTheDividedOutputNote) {
  PLLChipData chip;
  EXPECT_EQ(rules::EndOfLifeNote(chip), "");
  chip.Options = PLLChipData::OPT_EOL;
  EXPECT_EQ(rules::EndOfLifeNote(chip), "Not recommended for new designs\r\nVisit chip webpage for status");
  for (int code : {405, 406})
    EXPECT_EQ(rules::GeneralChipNote(code),
              "Design the PLL for VCO frequencies.  You can\r\nsimulate the phase noise on the divided "
              "output later");
  // The code just below the two that carry the note gets none.
  EXPECT_EQ(rules::GeneralChipNote(404), "");
}

// The shipped "WizardDefaults" template installed, as the program installs it at start-up.
class StartCommit : public ::testing::Test {
 protected:
  StartCommit() {
    std::ifstream in(std::string(OSTREL_SOURCE_DIR) + "/data/templates/wizard.tpl");
    CompileTemplateSource(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                          "wizard.tpl", templates);
    // Installs a pointer to a fixture member for code outside the fixture, which is why the
    // destructor has to take it back before the member goes.
    SetObjectTemplates(&templates);
    // Both marks start at 1, so a test that finds 0 knows CommitChoice cleared it.
    design.SetChipPreselected(1);
    design.SetExternalPrescaler(1);
  }
  ~StartCommit() override { SetObjectTemplates(nullptr); }
  // Gives the design's own record, so what a test writes here is what CommitChoice reads.
  PLLChipData& Chip() { return *design.GetOrCreateChipData(); }

  ELObjTemplateManager templates;
  PLLContext design;
};

TEST_F(StartCommit, ChooseLaterClearsTheMarkAndSetsNoChip) {
  design.chipName = "TPL-2208";
  // An empty result means there is nothing to tell the user. The library name passed in is
  // ignored, because no chip was chosen.
  EXPECT_EQ(rules::CommitChoice(design, rules::kGeneral, "choose later", "Veltronic"), "");
  EXPECT_EQ(design.IsChipPreselected(), 0);
  EXPECT_EQ(design.IsNDAChip(), 0);
  // The old name stays in the design; it is the cleared mark that says no chip is chosen.
  EXPECT_EQ(design.chipName, "TPL-2208");
  EXPECT_EQ(design.chipLibraryFile, "");
  EXPECT_EQ(design.wizardDefaults, nullptr);
}

TEST_F(StartCommit, AGeneralChipBecomesTheDesignsLibraryChipWithItsDefaults) {
  Chip().modelName = "KSX5331";
  // The block is template text kept with the chip. Its M suffix scales by a million, so Fref =
  // 19.2M is read back below as 19.2e6.
  Chip().DefaultsBlock = "loopFilter = \"CPP_3C\"\nFref = 19.2M\n";
  EXPECT_EQ(rules::CommitChoice(design, rules::kGeneral, "KSX5331", "Veltronic"), "");
  EXPECT_EQ(design.IsChipPreselected(), 1);
  EXPECT_EQ(design.chipKind, 0);
  EXPECT_EQ(design.chipName, "KSX5331");
  EXPECT_EQ(design.chipType.GetCode(), 7);
  EXPECT_EQ(design.chipLibraryFile, "Veltronic");
  // Asserted because the next lines dereference it.
  ASSERT_NE(design.wizardDefaults, nullptr);
  double fref = 0;
  EXPECT_TRUE(design.wizardDefaults->GetDouble("Fref", fref));
  EXPECT_EQ(fref, 19.2e6);
  // An external VCO keeps the prescaler.
  EXPECT_EQ(design.HasExternalPrescaler(), 1);
}

TEST_F(StartCommit, ARestrictedChipHasNoLibraryFileAndAnIntegratedVCODropsThePrescaler) {
  Chip().modelName = "TPL-9840E";
  // Called for its effect: from here on the chip has an integrated VCO, which is what makes the
  // commit drop the prescaler.
  Chip().GetOrCreateIntegratedVCO();
  // A library name is passed on purpose, to show that a restricted chip does not take it over.
  EXPECT_EQ(rules::CommitChoice(design, rules::kRestricted, "TPL-9840E", "Veltronic_NDA"), "");
  EXPECT_EQ(design.IsNDAChip(), 1);
  EXPECT_EQ(design.chipLibraryFile, "");
  EXPECT_EQ(design.HasExternalPrescaler(), 0);
  // With the integrated VCO switched off the prescaler stays.
  design.SetExternalPrescaler(1);
  // The prescaler mark had to be raised again first, as the commit above cleared it. With this
  // option on, the VCO is still in the record but no longer counts.
  Chip().EnableOption(PLLContext::kIntegratedVCODisabled, 1);
  rules::CommitChoice(design, rules::kRestricted, "TPL-9840E", "");
  EXPECT_EQ(design.HasExternalPrescaler(), 1);
}

TEST_F(StartCommit, ADamagedDefaultsBlockIsNamedWithTheChipAndLeavesNoDefaults) {
  Chip().modelName = "KSX5331";
  // The doubled equals sign cannot be parsed, which triggers the format error.
  Chip().DefaultsBlock = "lbw = = 3\n";
  // Defaults from an earlier chip are put in place, so the null expected below shows they were
  // removed and not just never set.
  design.SetChipWizardDefaults(std::make_shared<LibraryObject>("WizardDefaults"));
  const std::string message = rules::CommitChoice(design, rules::kGeneral, "KSX5331", "Veltronic");
  const std::string head = "Format error in defaults for KSX5331 :\n";
  EXPECT_EQ(message.substr(0, head.size()), head);
  // The parser's own detail follows the heading. Its wording is not fixed here, only that there is
  // some.
  EXPECT_GT(message.size(), head.size());
  EXPECT_EQ(design.wizardDefaults, nullptr);
  EXPECT_EQ(Chip().DefaultsBlock, "lbw = = 3\n");
  // The message does not stop the commit: the chip is set in the design, its damaged block is left
  // unchanged, and just the defaults are absent.
  EXPECT_EQ(design.chipName, "KSX5331");
}

}  // namespace
