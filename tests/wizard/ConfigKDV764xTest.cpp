// The converter clock PLL configuration without its dialog: the default design from the library, the
// Auto pick, the refused fields, the committed design and route, and refusals that leave the record.
#include <gtest/gtest.h>

#include <cmath>

#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/PLLContext_KDV764x.h"
#include "library/ChipLibraryKey.h"
#include "library/EncChipLibManager.h"
#include "library/LibraryObject.h"
#include "tests/wizard/ConverterTestSupport.h"
#include "tests/wizard/WizardLibrarySupport.h"
#include "tests/wizard/WizardTestSupport.h"
#include "wizard/ConfigKDV764x.h"
#include "wizard/WizardPage.h"
#include "wizard/WizardState.h"

namespace {

class Host : public ConfigDialogHost {
 public:
  void EnableNext(bool on) override { nextEnabled = on; }
  void SetMessageText(const std::vector<std::string>* lines) override {
    shown = lines ? *lines : std::vector<std::string>{};
  }
  bool nextEnabled = true;
  std::vector<std::string> shown;
};

// Designs written here, not the shipped file, so that the expected settings are worked from them.
constexpr const char* kDesigns =
    ".design \"__KDV7308\"\n"
    "Fref = 500M\n"
    "Fout = 6000M\n"
    "L = 4\n"
    ".enddesign\n"
    ".design \"__KDV7643\"\n"
    "Fref = 400M\n"
    ".enddesign\n"
    ".design \"__KDV7303\"\n"
    "Fout = 1000k\n"
    ".enddesign\n"
    ".design \"Clock 6 GHz\"\n"
    "FVCO = 12000M\n"
    "desc = \"6 GHz from 500 MHz\"\n"
    "Fout = 6000M\n"
    ".enddesign\n"
    ".design \"Too fast\"\n"
    "FVCO = 14000M\n"
    ".enddesign\n";

class ConfigKDV764xTest : public ::testing::Test {
 protected:
  ConfigKDV764xTest() { host.Write("Program/rsr/KDV7308config.lib", kDesigns); }

  void Chip(const char* name, bool prescalerChoice = false) {
    convertertest::MakeConverterChip(design, name, prescalerChoice);
  }
  std::unique_ptr<ConfigKDV764x> Open() {
    auto config = std::make_unique<ConfigKDV764x>(design);
    config->SetHost(&dialog);
    config->Initialise();
    return config;
  }

  wizardtest::LibraryFixtureHost host;
  PLLContext design;
  Host dialog;
};

// Worked by hand from "__KDV7308" (Fout 6 GHz given, Fref 500 MHz remembered): only D 2 puts the VCO
// (12 GHz) in range; the reference 1.5 GHz x R / N nearest 500 MHz is R 2, N 6 (PD 250 MHz), which
// outranks R 3, N 9 and R 4, N 12 of the same ratio by its PD frequency.
TEST_F(ConfigKDV764xTest, TheDefaultDesignGivesTheDACClockAndTheAutoPick) {
  Chip("KDV7308");
  auto config = Open();
  EXPECT_EQ(config->GetTitle(), "Configure PLL for KDV7308");
  EXPECT_EQ(config->subSchematicName, "KDV7308config7");
  EXPECT_EQ(config->kind, 2);
  // Fref and Fout both given: the converter clock is the one specified.
  EXPECT_EQ(config->specification, KDV764xSearch::kConverterClockGiven);
  EXPECT_TRUE(config->dacClkBox.IsChecked());
  EXPECT_FALSE(config->clkInBox.IsChecked());
  EXPECT_TRUE(config->autoBox.IsChecked());
  EXPECT_DOUBLE_EQ(config->clkIn.Value(), 500e6);
  EXPECT_DOUBLE_EQ(config->dacClk.Value(), 6e9);
  EXPECT_EQ(config->r.Value(), 2);
  EXPECT_EQ(config->n.Value(), 6);
  EXPECT_EQ(config->p.Value(), 8);
  EXPECT_EQ(config->d.Value(), 2);
  EXPECT_EQ(config->mux.GetCurrentText(), "D2");
  EXPECT_DOUBLE_EQ(config->pd.Value(), 250e6);
  EXPECT_DOUBLE_EQ(config->vco.Value(), 12e9);
  EXPECT_DOUBLE_EQ(config->clkOut.Value(), 12e9 / (4 * 2));
  // The design record owns the template object now.
  ASSERT_TRUE(design.wizardDefaults);
  double fref = 0;
  EXPECT_TRUE(design.wizardDefaults->GetDouble("Fref", fref));
  EXPECT_DOUBLE_EQ(fref, 500e6);
  EXPECT_TRUE(dialog.shown.empty());
  EXPECT_TRUE(dialog.nextEnabled);
}

TEST_F(ConfigKDV764xTest, CommitWritesTheFixedFrequencyDesignAndTheRoute) {
  Chip("KDV7308");
  auto config = Open();
  WizardState state;
  WizardPage caller(3000, &state);
  config->callerPage = &caller;
  std::vector<std::string> errors;
  EXPECT_EQ(config->Validate(errors), 1);
  EXPECT_TRUE(errors.empty());
  config->Commit();

  const auto* context = dynamic_cast<const PLLContext_KDV764x*>(design.GetCustomContext());
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->dividerN, 6);
  EXPECT_EQ(context->dividerR, 2);
  EXPECT_EQ(context->dividerM, 8);
  EXPECT_EQ(context->dividerD, 2);
  EXPECT_EQ(context->dividerL, 4);
  EXPECT_DOUBLE_EQ(context->clockInputFrequency, 500e6);
  EXPECT_DOUBLE_EQ(context->outputFrequency, 6e9);
  EXPECT_EQ(context->choice1, KDV764xSearch::kConverterClockGiven);
  EXPECT_EQ(context->choice2, ConfigKDV764x::kAutoMode);

  EXPECT_TRUE(design.IsFixedFrequency());
  EXPECT_TRUE(design.ChecksAllChannels());
  EXPECT_FALSE(design.IsFractionalN());
  EXPECT_FALSE(design.IsTranslationLoop());
  EXPECT_FALSE(design.HasExternalPrescaler());
  EXPECT_TRUE(design.IsReferenceFixed());
  EXPECT_FALSE(design.UsesReferenceDoubler());
  EXPECT_TRUE(design.IsTimeDomainDisabled());
  EXPECT_DOUBLE_EQ(design.maxOutputFrequency, 6e9);
  EXPECT_DOUBLE_EQ(design.minOutputFrequency, 6e9);
  EXPECT_DOUBLE_EQ(design.pdFrequency, 250e6);
  EXPECT_DOUBLE_EQ(design.channelSpacing, 250e6);
  EXPECT_DOUBLE_EQ(design.enteredSpacing, 250e6);
  EXPECT_DOUBLE_EQ(design.referenceFrequency, 500e6);
  EXPECT_DOUBLE_EQ(design.inBandNoiseFrequency, 12e9);
  // The lower of the chip's floors, the total division 6 x 8 and the PD frequency.
  EXPECT_NEAR(design.inBandPhaseNoise, -226 + 20 * std::log10(48.0) + 10 * std::log10(250e6), 1e-9);
  EXPECT_EQ(design.chipKind, 0);
  EXPECT_DOUBLE_EQ(design.chargePumpSupply, 1.8);
  EXPECT_EQ(design.modulus, 0);
  EXPECT_EQ(design.vcoKind, 0);
  EXPECT_EQ(design.vcoModelName, "KDV7308");
  EXPECT_TRUE(design.vcoLibraryFile.empty());
  EXPECT_EQ(design.vcoDivider, 2);
  EXPECT_TRUE(design.IsVCODividerOutsideLoop());
  EXPECT_EQ(design.configMarks, 3);
  EXPECT_EQ(state.pageRoute, (std::vector<int>{3000, 228, 299}));
}

// The prescaler structure with the reference given: the offered converter clocks are every visible
// setting's, the pick follows the typed clock, and a second reference search gives new clocks.
TEST_F(ConfigKDV764xTest, WithTheReferenceGivenTheClocksAreOfferedAndPicked) {
  Chip("KDV7643", true);
  auto config = Open();
  EXPECT_EQ(config->kind, 1);
  EXPECT_EQ(config->subSchematicName, "KDV764xConfig1");
  EXPECT_EQ(config->specification, KDV764xSearch::kReferenceGiven);
  Vector<double> offered;
  ASSERT_TRUE(config->dacClk.GetAllowedValues(&offered));
  int visible = 0;
  for (const auto& c : config->Candidates()) visible += c.IsHidden() ? 0 : 1;
  EXPECT_EQ(offered.n, visible);
  for (int i = 1; i < offered.n; ++i) EXPECT_LT(offered[i - 1], offered[i]);
  // The clock nearest the remembered 4 GHz was picked, and its setting shows.
  const double clock = config->dacClk.Value();
  for (int i = 0; i < offered.n; ++i) EXPECT_GE(std::abs(offered[i] - 4e9), std::abs(clock - 4e9));
  const double pd = 400e6 / config->r.Value();
  EXPECT_DOUBLE_EQ(config->pd.Value(), pd);
  EXPECT_DOUBLE_EQ(config->vco.Value(), pd * config->p.Value() * config->n.Value());
  EXPECT_NEAR(config->vco.Value() / config->d.Value(), clock, 1e-3);

  // Typing a clock picks the nearest offered one's setting without a new search.
  const std::size_t before = config->Candidates().size();
  config->dacClk.SetValue(offered[offered.n - 1], 0);
  EXPECT_EQ(config->CheckUpdate(ConfigKDV764x::kDacClk), 1);
  EXPECT_EQ(config->Candidates().size(), before);
  EXPECT_NEAR(config->vco.Value() / config->d.Value(), offered[offered.n - 1], 1e-3);
}

// In Auto the end the user gives is typed freely and the other end is picked from the offered list;
// switching the given end hands the list over, so no stale list is left on the end now typed.
TEST_F(ConfigKDV764xTest, SwitchingTheGivenEndInAutoFreesTheTypedEnd) {
  Chip("KDV7643", true);
  auto config = Open();
  ASSERT_EQ(config->specification, KDV764xSearch::kReferenceGiven);
  EXPECT_TRUE(config->dacClk.GetAllowedValues(nullptr));
  EXPECT_FALSE(config->clkIn.GetAllowedValues(nullptr));

  config->dacClkBox.SetChecked(1);
  config->Notify(ConfigKDV764x::kSpecDacClk, 3, 1);
  ASSERT_EQ(config->specification, KDV764xSearch::kConverterClockGiven);
  EXPECT_FALSE(config->dacClk.GetAllowedValues(nullptr));
  EXPECT_TRUE(config->clkIn.GetAllowedValues(nullptr));

  config->clkInBox.SetChecked(1);
  config->Notify(ConfigKDV764x::kSpecClkIn, 3, 1);
  ASSERT_EQ(config->specification, KDV764xSearch::kReferenceGiven);
  EXPECT_FALSE(config->clkIn.GetAllowedValues(nullptr));
  EXPECT_TRUE(config->dacClk.GetAllowedValues(nullptr));
}

TEST_F(ConfigKDV764xTest, ComputedFieldsAndTheMuxAreRefusedAndDMovesTheMux) {
  Chip("KDV7308");
  auto config = Open();
  for (int id : {ConfigKDV764x::kPD, ConfigKDV764x::kMux, ConfigKDV764x::kClkOut, ConfigKDV764x::kAuto,
                 ConfigKDV764x::kManual, ConfigKDV764x::kSpecClkIn, ConfigKDV764x::kSpecDacClk})
    EXPECT_EQ(config->CheckUpdate(id), 0) << id;
  // Into Manual by the check box; its partner clears, and D is typed.
  config->manualBox.SetChecked(1);
  config->Notify(ConfigKDV764x::kManual, 3, 1);
  EXPECT_FALSE(config->autoBox.IsChecked());
  EXPECT_EQ(config->mode, ConfigKDV764x::kManualMode);
  EXPECT_TRUE(config->d.GetStateFlags() & ELDoubleFlags::Editable);
  EXPECT_FALSE(config->p.GetStateFlags() & ELDoubleFlags::Editable);  // fixed 8 on this structure
  config->d.SetValue(3, 0);
  EXPECT_EQ(config->CheckUpdate(ConfigKDV764x::kD), 1);
  EXPECT_EQ(config->mux.GetCurrentText(), "D3");
  // Manual with the converter clock given: VCO = 6 GHz x 3 is out of range, and Next goes off.
  EXPECT_DOUBLE_EQ(config->vco.Value(), 18e9);
  EXPECT_DOUBLE_EQ(config->pd.Value(), 18e9 / (8 * 6));
  EXPECT_DOUBLE_EQ(config->clkIn.Value(), 18e9 / (8 * 6) * 2);
  EXPECT_FALSE(dialog.nextEnabled);
  ASSERT_FALSE(dialog.shown.empty());
  EXPECT_EQ(dialog.shown.back().rfind("Max VCO Freq is 12.5", 0), 0u) << dialog.shown.back();
  EXPECT_NE(config->vco.GetStatusText().find("Max VCO Freq is"), std::string::npos);
}

TEST_F(ConfigKDV764xTest, TheKDV7303NeverOffersAnUndividedClock) {
  Chip("KDV7303");
  auto config = Open();
  EXPECT_EQ(config->subSchematicName, "KDV7303config");
  EXPECT_EQ(config->mux.GetOptionTexts(), (std::vector<std::string>{"D2", "D3"}));
  Vector<double> dividers;
  ASSERT_TRUE(config->d.GetAllowedValues(&dividers));
  for (int i = 0; i < dividers.n; ++i) EXPECT_GE(dividers[i], 2);
  for (const auto& c : config->Candidates()) EXPECT_GE(c.D, 2);
}

// A converter clock of 1 MHz reaches nothing: the list offers 0, the pick has no dividers, OK is refused
// with its reason and the record keeps everything it had.
TEST_F(ConfigKDV764xTest, NoSettingRefusesOKAndCommitLeavesTheRecord) {
  Chip("KDV7303");
  design.pdFrequency = 1e6;
  design.referenceFrequency = 10e6;
  const std::uint32_t flags = design.flags;
  auto config = Open();
  EXPECT_TRUE(config->Candidates().empty());
  Vector<double> offered;
  ASSERT_TRUE(config->clkIn.GetAllowedValues(&offered));
  ASSERT_EQ(offered.n, 1);
  EXPECT_EQ(offered[0], 0);
  EXPECT_EQ(config->r.Value(), 0);
  EXPECT_EQ(config->n.Value(), 0);
  EXPECT_FALSE(config->HasSetting());
  std::vector<std::string> errors;
  EXPECT_EQ(config->Validate(errors), 0);
  EXPECT_EQ(errors, (std::vector<std::string>{ConfigKDV764x::kNoSetting}));
  WizardState state;
  WizardPage caller(3000, &state);
  config->callerPage = &caller;
  config->Commit();
  EXPECT_EQ(design.GetCustomContext(), nullptr);
  EXPECT_EQ(design.flags, flags);
  EXPECT_DOUBLE_EQ(design.pdFrequency, 1e6);
  EXPECT_DOUBLE_EQ(design.referenceFrequency, 10e6);
  EXPECT_TRUE(state.pageRoute.empty());
}

TEST_F(ConfigKDV764xTest, AMissingOrDamagedLibraryIsToldAndTheRecordKeepsItsDefaults) {
  Chip("KDV7308");
  std::filesystem::remove(host.Folder("Program/rsr") + "KDV7308config.lib");
  auto missing = Open();
  EXPECT_FALSE(missing->designLibrary);
  EXPECT_EQ(host.messages, (std::vector<std::string>{"Missing KDV7308config.lib"}));
  EXPECT_FALSE(design.wizardDefaults);

  // A folder of that name is told as missing, once, and opens nothing.
  host.messages.clear();
  std::filesystem::create_directories(host.Folder("Program/rsr") + "KDV7308config.lib");
  auto folder = Open();
  EXPECT_FALSE(folder->designLibrary);
  EXPECT_EQ(host.messages, (std::vector<std::string>{"Missing KDV7308config.lib"}));
  std::filesystem::remove(host.Folder("Program/rsr") + "KDV7308config.lib");

  host.messages.clear();
  host.Write("Program/rsr/KDV7308config.lib", ".design \"__KDV7308\"\nFout = 6000M\n");
  auto damaged = Open();
  EXPECT_FALSE(damaged->designLibrary);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find("KDV7308config.lib is damaged"), std::string::npos) << host.messages[0];
  EXPECT_FALSE(design.wizardDefaults);
  EXPECT_EQ(design.GetCustomContext(), nullptr);
  // The dialog's own values: a 4 GHz converter clock.
  EXPECT_DOUBLE_EQ(damaged->dacClk.Value(), 4e9);
}

TEST_F(ConfigKDV764xTest, ReconfiguringStartsFromTheCommittedSettings) {
  Chip("KDV7308");
  Open()->Commit();
  design.SetReconfiguring(1);
  auto again = Open();
  EXPECT_EQ(again->r.Value(), 2);
  EXPECT_EQ(again->n.Value(), 6);
  EXPECT_EQ(again->l.Value(), 4);
  EXPECT_DOUBLE_EQ(again->dacClk.Value(), 6e9);
  EXPECT_DOUBLE_EQ(again->clkIn.Value(), 500e6);
  EXPECT_TRUE(again->dacClkBox.IsChecked());
  EXPECT_DOUBLE_EQ(again->pd.Value(), 250e6);
}

// A table of one entry is a list of one value, not a plain value. With D only 2, "__KDV7308" (Fout 6 GHz
// given, Fref 500 MHz remembered) reaches the VCO 12 GHz; R 2, N 6 (PD 250 MHz) gives the reference
// 500 MHz and outranks R 3, N 9 and R 4, N 12 of the same ratio. The converter clock spans
// 8.5 GHz / 2 to 12.5 GHz / 2.
TEST_F(ConfigKDV764xTest, AOneEntryDividerTableIsAListOfOneValue) {
  Chip("KDV7308");
  design.libraryChipData->nVCO_Div.SetTable(convertertest::Table({2}));
  auto config = Open();
  Vector<double> dividers;
  ASSERT_TRUE(config->d.GetAllowedValues(&dividers));
  ASSERT_EQ(dividers.n, 1);
  EXPECT_EQ(dividers[0], 2);
  ASSERT_FALSE(config->Candidates().empty());
  for (const auto& c : config->Candidates()) EXPECT_EQ(c.D, 2);
  EXPECT_TRUE(config->HasSetting());
  EXPECT_EQ(config->d.Value(), 2);
  EXPECT_EQ(config->mux.GetCurrentText(), "D2");
  EXPECT_EQ(config->r.Value(), 2);
  EXPECT_EQ(config->n.Value(), 6);
  EXPECT_DOUBLE_EQ(config->pd.Value(), 250e6);
  EXPECT_DOUBLE_EQ(config->vco.Value(), 12e9);
  EXPECT_DOUBLE_EQ(config->maxConverterClock, 6.25e9);
  EXPECT_DOUBLE_EQ(config->minConverterClock, 4.25e9);
  EXPECT_TRUE(dialog.shown.empty()) << testing::PrintToString(dialog.shown);
}

// The prescaler and the auxiliary divider take a one-entry table as their list just the same.
TEST_F(ConfigKDV764xTest, OneEntryPrescalerAndAuxTablesAreListsOfOneValue) {
  struct Row {
    ParamValue PLLChipData::*entry;
    ELDouble ConfigKDV764x::*parameter;
    double value;
  };
  const Row rows[] = {{&PLLChipData::PrescalerN, &ConfigKDV764x::p, 11},
                      {&PLLChipData::nVCO_Div, &ConfigKDV764x::d, 3},
                      {&PLLChipData::nAuxDiv, &ConfigKDV764x::l, 16}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    Chip("KDV7643", true);
    ((*design.libraryChipData).*row.entry).SetTable(convertertest::Table({row.value}));
    auto config = Open();
    Vector<double> allowed;
    ASSERT_TRUE(((*config).*row.parameter).GetAllowedValues(&allowed));
    ASSERT_EQ(allowed.n, 1);
    EXPECT_EQ(allowed[0], row.value);
  }
}

// N and R are chosen from 2..50 and 1..4 when the chip does not say, and when there is no library chip.
TEST_F(ConfigKDV764xTest, UnsetCounterRangesAreTwoToFiftyAndOneToFour) {
  const auto expectRange = [](const ELDouble& v, int first, int last) {
    Vector<double> allowed;
    ASSERT_TRUE(v.GetAllowedValues(&allowed)) << v.GetName();
    ASSERT_EQ(allowed.n, last - first + 1) << v.GetName();
    for (int i = 0; i < allowed.n; ++i) EXPECT_EQ(allowed[i], first + i) << v.GetName();
  };
  {
    SCOPED_TRACE("no library chip");
    PLLContext custom;
    custom.SetChipName("KDV7308");
    ASSERT_EQ(custom.GetLibraryChip(), nullptr);
    ConfigKDV764x config(custom);
    config.SetHost(&dialog);
    config.Initialise();
    expectRange(config.n, 2, 50);
    expectRange(config.r, 1, 4);
  }
  {
    SCOPED_TRACE("chip without counter ranges");
    Chip("KDV7308");
    for (ParamValue* v : {&design.libraryChipData->NMin, &design.libraryChipData->NMax,
                          &design.libraryChipData->RMin, &design.libraryChipData->RMax})
      v->SetUnset(true);
    auto config = Open();
    expectRange(config->n, 2, 50);
    expectRange(config->r, 1, 4);
  }
}

// Every counter divides a frequency: a typed 0 in N, R, D, L or P is refused and held at 1, so that
// neither the PD frequency (ClkIn / R, VCO / (P x N)) nor CLKOUT (VCO / (L x D)) becomes infinite.
TEST_F(ConfigKDV764xTest, ACounterTypedZeroIsHeldAtOne) {
  Chip("KDV7643");
  auto config = Open();
  for (ELDouble* v : {&config->n, &config->r, &config->d, &config->l, &config->p}) {
    double typed = 0;
    EXPECT_EQ(v->Validate(&typed), 0) << v->GetName();
    EXPECT_EQ(typed, 1) << v->GetName();
    typed = -2;
    EXPECT_EQ(v->Validate(&typed), 0) << v->GetName();
  }
  double typed = 4;
  EXPECT_EQ(config->l.Validate(&typed), 1);
  EXPECT_EQ(typed, 4);
}

TEST_F(ConfigKDV764xTest, StandardConfigsAreTheChipsVCORangesOwn) {
  Chip("KDV7308");
  auto config = Open();
  EXPECT_EQ(config->StandardConfigs(), (std::vector<std::string>{"Clock 6 GHz|6 GHz from 500 MHz"}));
}

}  // namespace

namespace {

// The shipped chip library and designs, read as the program reads them.
class ShippedDataHost : public wizardtest::LibraryFixtureHost {
 public:
  std::string GetAppPath(int kind) override {
    if (kind == kProgramDataFolder) return wizardtest::Built("");
    return LibraryFixtureHost::GetAppPath(kind);
  }
};

}  // namespace

// Each shipped converter chip has a starting design that reaches a setting, and wizard defaults naming
// its op amp.
TEST(ShippedConverterChips, EachOpensOnItsDefaultDesignWithASetting) {
  ShippedDataHost host;
  SetChipLibraryKey(std::nullopt);
  EncChipLibManager manager;
  ASSERT_EQ(manager.Open(wizardtest::Built("libraries/Chip5.80/Veltronic.lib")), 1);
  // clang-format off
  struct Row { const char* chip; int kind; int specification; };
  const Row rows[] = {{"KDV7308", 2, KDV764xSearch::kConverterClockGiven},
                      {"KDV7303", 2, KDV764xSearch::kConverterClockGiven},
                      {"KDV7643", 1, KDV764xSearch::kReferenceGiven}};
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.chip);
    PLLContext design;
    design.SetChipName(row.chip);
    design.chipKind = 0;
    design.libraryChipData = std::make_shared<PLLChipData>();
    ASSERT_EQ(manager.ReadChip(row.chip, *design.libraryChipData), 1);
    EXPECT_NE(design.libraryChipData->DefaultsBlock.find("opAmp = \"VT-OA"), std::string::npos);
    ConfigKDV764x config(design);
    config.Initialise();
    EXPECT_EQ(config.kind, row.kind);
    EXPECT_EQ(config.specification, row.specification);
    EXPECT_TRUE(design.wizardDefaults);
    EXPECT_TRUE(config.HasSetting());
    EXPECT_TRUE(config.Messages().empty()) << testing::PrintToString(config.Messages());
    EXPECT_FALSE(config.StandardConfigs().empty());
  }
  EXPECT_TRUE(host.messages.empty()) << testing::PrintToString(host.messages);
}
