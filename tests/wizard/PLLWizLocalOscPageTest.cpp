// Tests of the local oscillator page: the translation loop's LO requirement, the library models and
// their ranges, a model that did not load refused on leaving, missing libraries, and the page's render.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "design/OscillatorData.h"
#include "design/PLLContext.h"
#include "design/TranslationLoopConfig.h"
#include "platform/core/RecordingSinks.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/wizard/WizardTestSupport.h"
#include "wizard/DialogItems.h"
#include "wizard/PLLWizLocalOscPage.h"
#include "wizard/PLLWizLocalOscRules.h"

namespace {

// One loop mode with the sentence expected for it. A count of 0 means that no list of frequencies
// is set, as in modes 1 and 4.
struct RequirementCase {
  const char* what;
  int mode;
  int count;  // LO frequencies of modes 2 and 3
  const char* text;
};

class LORequirement : public ::testing::TestWithParam<RequirementCase> {};

TEST_P(LORequirement, NamesTheFrequenciesTheLoopNeeds) {
  const RequirementCase& c = GetParam();
  PLLContext design;
  auto config = std::make_shared<TranslationLoopConfig>();
  config->SetModeOnly(c.mode);
  // Fixed frequency and range are set in all modes, with values that differ from the first listed
  // one. A text built from the wrong source therefore fails: one listed LO must read 1.7GHz, not
  // 1.8GHz.
  config->fixedLOFrequency = 1.8e9;
  if (c.count) config->SetLOFrequencies(c.count, 1.7e9, 1.75e9, 1.8e9, 1.85e9);
  // Passed with the higher bound first on purpose; the expected text for mode 4 has 1.9GHz before
  // 2.1GHz.
  config->SetLORange(2.1e9, 1.9e9);
  design.translationLoop = config;
  EXPECT_EQ(PLLWizLocalOscRules::RequirementText(design), c.text) << c.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Modes, LORequirement, ::testing::Values(
    RequirementCase{"fixed LO",        1, 0, "Translation Loop requires a fixed LO frequency of 1.8GHz"},
    RequirementCase{"one listed LO",   2, 1, "Translation Loop requires a fixed LO frequency of 1.7GHz"},
    RequirementCase{"two listed LOs",  3, 2, "Translation Loop requires a LO that can tune to:\n1.7GHz and 1.75GHz"},
    RequirementCase{"four listed LOs", 2, 4,
                    "Translation Loop requires a LO that can tune to:\n1.7GHz, 1.75GHz, 1.8GHz and 1.85GHz"},
    RequirementCase{"LO range, lower bound first", 4, 0,
                    "Translation Loop requires a LO that can tune over\n(1.9GHz, 2.1GHz)"}));
// clang-format on

TEST(LORequirementWithoutLoop, IsEmpty) {
  // A new context has no translation loop set here, so the rule has to cope with its absence and
  // return an empty text.
  PLLContext design;
  EXPECT_EQ(PLLWizLocalOscRules::RequirementText(design), "");
}

// The reference libraries in a folder of the test's own.
class LOShell : public wizardtest::DataFolderShell {
 public:
  // Read at the time of each call, so the fixture can fill it after the shell exists. It must end
  // in a slash because file names are appended directly.
  std::string references;
  std::string GetAppPath(int kind) override {
    return kind == 4 ? references : wizardtest::DataFolderShell::GetAppPath(kind);
  }
};

// The constructor prepares a loop that needs four LO frequencies. A test then writes libraries,
// sets the LO kind and calls Open, in that order, as the page looks for libraries when it opens.
struct LocalOscPage : ::testing::Test, wizardtest::PageItems<LocalOscPage> {
  LocalOscPage() {
    shell.references = folder.path().toStdString() + "/";
    auto config = std::make_shared<TranslationLoopConfig>();
    config->SetModeOnly(2);
    config->SetLOFrequencies(4, 1.7e9, 1.75e9, 1.8e9, 1.85e9);
    design.translationLoop = config;
  }
  // Tunable has limits and is shown with a range, Fixed has only a frequency, and Broken can be
  // listed but fails to load because its value is empty. The temporary stream closes at the end of
  // the statement, so the file is complete before a page reads it.
  void WriteLOs() {
    std::ofstream(shell.references + "LOs.lib")
        << ".model Tunable\nFrequency = 1.8G\nFmin = 1.6G\nFmax = 1.9G\n.endmodel\n\n"
           ".model Fixed\nFrequency = 1.75G\n.endmodel\n\n"
           ".model Broken\nFrequency = \n.endmodel\n\n";
  }
  PLLWizLocalOscPage& Open() {
    page = std::make_unique<PLLWizLocalOscPage>(design, &state);
    return wizardtest::Opened(*page);
  }
  void PickModel(const char* name) {
    wizardtest::ChooseEntry(Item<QComboBox>(3033), QString::fromLatin1(name));
  }

  QTemporaryDir folder;
  LOShell shell;
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scopedBoxes{boxes};
  PLLContext design;
  WizardState state;
  // Declared last and so destroyed first, before the design and state it was given by reference.
  std::unique_ptr<PLLWizLocalOscPage> page;
};

TEST_F(LocalOscPage, ListsTheLoopsLOsAndTheModelsRangeOrFrequency) {
  WriteLOs();
  design.loKind = 0;
  Open();
  EXPECT_EQ(Text(3667),
            "Translation Loop requires a LO that can tune to:\n1.7GHz, 1.75GHz, 1.8GHz and 1.85GHz");
  EXPECT_EQ(Item<QComboBox>(3032)->currentText(), "LOs");
  // The library found is written to the record on opening, before any exchange.
  EXPECT_EQ(design.loLibraryFile, "LOs");
  EXPECT_EQ(Text(3069), "Model: \"Tunable\"\nFrequency usable from 1.6GHz to 1.9GHz");
  PickModel("Fixed");
  EXPECT_EQ(Text(3069), "Model: \"Fixed\"\nFrequency: 1.75GHz");
  // Passing true stores the page into the record; the result says whether the page may be left.
  ASSERT_TRUE(page->DoDataExchange(true));
  EXPECT_EQ(design.loKind, 0);
  EXPECT_EQ(design.loModelName, "Fixed");
  EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(LocalOscPage, AModelThatDidNotLoadIsRefusedOnLeaving) {
  WriteLOs();
  design.loKind = 0;
  Open();
  PickModel("Broken");
  // The failed model does not stay selected, so the missing selection is what the refusal below
  // rests on.
  EXPECT_EQ(Item<QComboBox>(3033)->currentIndex(), -1);
  EXPECT_EQ(Text(3069), "");
  // The library's error is told as the model is read; leaving is refused on its own.
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0].rfind("Syntax error in library file:", 0), 0u);
  boxes.Clear();
  EXPECT_FALSE(page->DoDataExchange(true));
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Invalid LO selection"}));
  // A custom LO needs no model and may leave.
  QTest::mouseClick(Item<QRadioButton>(3035), Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_FALSE(Item<QComboBox>(3032)->isEnabled());
  EXPECT_FALSE(Item<QComboBox>(3033)->isEnabled());
  EXPECT_TRUE(page->DoDataExchange(true));
  EXPECT_EQ(design.loKind, 1);
}

// A library whose models cannot even be listed loads no model: leaving with it is refused, whether it
// is the only library or was chosen after another library's model had loaded.
TEST_F(LocalOscPage, ALibraryThatCannotBeReadIsRefusedOnLeaving) {
  // The model has no .endmodel, so the file cannot be listed at all, unlike Broken, which fails
  // only when it is chosen.
  std::ofstream(shell.references + "Unfinished.lib") << ".model Half\nFrequency = 1.8G\n";
  design.loKind = 0;
  Open();
  EXPECT_EQ(Item<QComboBox>(3033)->currentIndex(), -1);
  boxes.Clear();
  EXPECT_FALSE(page->DoDataExchange(true));
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Invalid LO selection"}));

  WriteLOs();
  design.loLibraryFile = "LOs";
  design.loModelName = "Tunable";
  // Activating the page again makes it look at the folder and the record anew, so the library just
  // written is found.
  page->OnSetActive();
  ASSERT_EQ(Text(3069), "Model: \"Tunable\"\nFrequency usable from 1.6GHz to 1.9GHz");
  // ChooseEntry may fail inside its own body, which would not end this test; the wrapper stops it
  // here.
  ASSERT_NO_FATAL_FAILURE(wizardtest::ChooseEntry(Item<QComboBox>(3032), QStringLiteral("Unfinished")));
  // The other library's models are not offered as this one's.
  EXPECT_EQ(Item<QComboBox>(3033)->count(), 0);
  EXPECT_EQ(Text(3069), "");
  boxes.Clear();
  EXPECT_FALSE(page->DoDataExchange(true));
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Invalid LO selection"}));
  // A refused exchange leaves the model name in the record as it was.
  EXPECT_EQ(design.loModelName, "Tunable");
}

TEST_F(LocalOscPage, CustomKeepsTheListsAndLibraryReEnablesThem) {
  WriteLOs();
  design.loKind = 1;
  Open();
  EXPECT_EQ(page->KindIndex(), 1);
  EXPECT_FALSE(Item<QComboBox>(3033)->isEnabled());
  // All three models are counted, Broken included, since listing them does not need their values
  // to be readable.
  EXPECT_EQ(Item<QComboBox>(3033)->count(), 3);
  page->ChooseKind(0);
  EXPECT_TRUE(Item<QComboBox>(3032)->isEnabled());
  EXPECT_TRUE(Item<QComboBox>(3033)->isEnabled());
}

TEST_F(LocalOscPage, WithoutLibrariesTheLOIsCustomAfterOneMessage) {
  design.loKind = 0;
  Open();
  // The whole list is compared, so the message must appear exactly once.
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Error 103: Unable to locate Reference libraries."}));
  EXPECT_EQ(page->LibrariesFound(), 0);
  EXPECT_EQ(page->KindIndex(), 1);
  // With no library found, asking for the library kind does not enable the list, and leaving still
  // stores kind 1, custom.
  page->ChooseKind(0);
  EXPECT_FALSE(Item<QComboBox>(3032)->isEnabled());
  EXPECT_TRUE(page->DoDataExchange(true));
  EXPECT_EQ(design.loKind, 1);
}

TEST_F(LocalOscPage, LocalOscPageRender) {
  WriteLOs();
  design.loKind = 0;
  Open();
  page->adjustSize();
  // The new size takes effect through pending layout events, which are handled before the picture
  // is taken.
  QApplication::processEvents();
  EXPECT_TRUE(guitest::SaveRenders(page.get(), "wizard-local-oscillator"));
}

}  // namespace
