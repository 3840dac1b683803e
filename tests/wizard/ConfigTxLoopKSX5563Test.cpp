// The transmit translation-loop configuration without its dialog: the mixer LO side by PD sign, the LO
// given, a PFD chip without N divider, unreachable outputs that keep the fields, the refused OK, range
// messages, the committed design and route, the given-frequency boxes and the fields bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <utility>

#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/TranslationLoopConfig.h"
#include "design/VCOContext.h"
#include "schematic/DrawObject.h"
#include "schematic/DrawTextBox.h"
#include "tests/wizard/TxLoopPlans.h"
#include "tests/wizard/WizardLibrarySupport.h"
#include "wizard/ConfigTxLoopKSX5563.h"
#include "wizard/WizardPage.h"
#include "wizard/WizardState.h"

namespace {

using Config = ConfigTxLoopKSX5563;

class Host : public ConfigDialogHost {
 public:
  void EnableNext(bool on) override { nextCalls.push_back(on); }
  void SetMessageText(const std::vector<std::string>* lines) override {
    shown = lines ? *lines : std::vector<std::string>{};
  }
  std::vector<bool> nextCalls;
  std::vector<std::string> shown;
};

// A drawing that holds a text box for every name it is given, and notes the names asked for and the
// condition commands applied.
class Surface : public ConfigDrawingSurface {
 public:
  explicit Surface(std::set<std::string> names) : names_(std::move(names)) {}
  void ShowSubSchematic(const YASubSchematic&) override {}
  bool ProcessNamedTextRequest(NamedTextRequest& request) override {
    asked.push_back(request.name);
    if (!names_.count(request.name)) return false;
    boxes.push_back(std::make_unique<DrawTextBox>());
    request.result = boxes.back().get();
    return true;
  }
  int ApplyCommandToAll(int code, void* argument) override {
    commands.emplace_back(code, static_cast<const char*>(argument));
    return 0;
  }
  void Repaint() override {}
  void EditField(int viewId) override { edited.push_back(viewId); }
  void SetListener(YAUpdateSource*) override {}

  std::vector<std::string> asked;
  std::vector<std::pair<int, std::string>> commands;
  std::vector<int> edited;
  std::vector<std::unique_ptr<DrawTextBox>> boxes;

 private:
  std::set<std::string> names_;
};

const std::set<std::string> kAllNames{
    "CHIP_NAME",  "FREQ_REF", "FREQ_VCO", "FREQ_PD", "FREQ_OUT", "FREQ_LO", "IF_FREQ",   "PD_INVERT",
    "LO_DOUBLER", "MIXER_LO", "N",        "D",       "COMMENT",  "WARNING", "SPEC_FREF", "SPEC_FLO"};

class TxLoopConfigTest : public ::testing::Test {
 protected:
  // Every commit loads the loop's VCO from the shipped library.
  TxLoopConfigTest() { libraries.Install("libraries/VCO/Veltronic.lib", "Libs/VCO"); }
  TranslationLoopConfig& FixedLoop(int options) { return txlooptest::FixedLoop(design, options); }
  TranslationLoopConfig& TunedLoop(int mode, int options) {
    return txlooptest::TunedLoop(design, mode, options);
  }
  Config& Open(int options, const char* chip = "KTZ274") {
    config = std::make_unique<Config>(design, chip, options);
    config->SetHost(&host);
    config->Initialise();
    return *config;
  }
  static bool Editable(const ELDouble& v) { return (v.GetStateFlags() & ELDoubleFlags::Editable) != 0; }
  static bool Hidden(const ELStringView* view) {
    const auto* box = dynamic_cast<const DrawTextBox*>(view);
    return box && (box->boxFlags & DrawTextBox::kBoxHidden);
  }

  wizardtest::LibraryFixtureHost libraries;
  PLLContext design;
  Host host;
  std::unique_ptr<Config> config;
};

}  // namespace

// Reference given: PD = Ref 500 MHz, IF = N x PD = 1 GHz; "Normal" mixes from below (LO 6 - 1 = 5 GHz),
// "Inverted" from above (7 GHz, above the LO range). The doubler halves the LO the mixer needs.
TEST_F(TxLoopConfigTest, TheMixerLOSideFollowsThePDSign) {
  FixedLoop(5);
  Config& c = Open(5);
  EXPECT_EQ(c.subSchematicName, "KSX5563A_LoopNDiv2");
  EXPECT_DOUBLE_EQ(c.output.Value(), 1.5e9);
  EXPECT_DOUBLE_EQ(c.vco.Value(), 6e9);
  EXPECT_DOUBLE_EQ(c.d.Value(), 4);
  EXPECT_DOUBLE_EQ(c.n.Value(), 2);
  EXPECT_DOUBLE_EQ(c.ref.Value(), 500e6);
  EXPECT_DOUBLE_EQ(c.pd.Value(), 500e6);
  EXPECT_DOUBLE_EQ(c.ifFreq.Value(), 1e9);
  EXPECT_DOUBLE_EQ(c.mixerLO.Value(), 5e9);
  EXPECT_DOUBLE_EQ(c.lo.Value(), 5e9);
  EXPECT_EQ(c.pdInvert.GetCurrentText(), "Normal");
  EXPECT_TRUE(host.shown.empty());

  ASSERT_EQ(c.pdInvert.SelectByText("Inverted", 1), 1);
  EXPECT_DOUBLE_EQ(c.mixerLO.Value(), 7e9);
  EXPECT_DOUBLE_EQ(c.lo.Value(), 7e9);
  EXPECT_EQ(host.shown, std::vector<std::string>{"Max LO Frequency is 6.6GHz"});

  ASSERT_EQ(c.loDoubler.SelectByText("Enabled", 1), 1);
  EXPECT_DOUBLE_EQ(c.lo.Value(), 3.5e9);
  // The formatter pads a one-digit number to the width of two.
  EXPECT_EQ(host.shown, std::vector<std::string>{"Min LO Freq. into doubler is  4GHz"});

  // A new reference moves the IF and the LO: 6 GHz - 2 x 300 MHz.
  ASSERT_EQ(c.pdInvert.SelectByText("Normal", 1), 1);
  ASSERT_EQ(c.loDoubler.SelectByText("Disabled", 1), 1);
  ASSERT_EQ(c.ref.SetValueChecked(300e6, 1, 1), 1);
  EXPECT_DOUBLE_EQ(c.ifFreq.Value(), 600e6);
  EXPECT_DOUBLE_EQ(c.lo.Value(), 5.4e9);
  // Without the invert function "Inverted" cannot take the LO above the VCO.
  FixedLoop(1);
  Config& plain = Open(1, "KTZ556");
  ASSERT_EQ(plain.pdInvert.SelectByText("Inverted", 1), 1);
  EXPECT_DOUBLE_EQ(plain.mixerLO.Value(), 5e9);
  // This configuration never switches Next off.
  EXPECT_TRUE(std::find(host.nextCalls.begin(), host.nextCalls.end(), false) == host.nextCalls.end());
}

// LO given and equal to the VCO: nothing is left to compare, so IF, PD and Ref are 0 and the sign
// "Inverted"; OK is refused and the record keeps everything.
TEST_F(TxLoopConfigTest, AnLOEqualToTheVCOGivesIFZeroAndIsRefused) {
  TranslationLoopConfig& loop = FixedLoop(5);
  Config& c = Open(5);
  WizardState state;
  WizardPage caller(352, &state);
  c.callerPage = &caller;
  c.loBox.Notify(1, 3, 1);
  ASSERT_EQ(c.specification, Config::kLOGiven);
  ASSERT_EQ(c.lo.SetValueChecked(6e9, 1, 1), 1);
  EXPECT_DOUBLE_EQ(c.mixerLO.Value(), 6e9);
  EXPECT_DOUBLE_EQ(c.ifFreq.Value(), 0);
  EXPECT_DOUBLE_EQ(c.pd.Value(), 0);
  EXPECT_DOUBLE_EQ(c.ref.Value(), 0);
  EXPECT_EQ(c.pdInvert.GetCurrentText(), "Inverted");
  EXPECT_EQ(host.shown, (std::vector<std::string>{"Min PD Freq is  1MHz", "Min IF Frequency is 50MHz",
                                                  "VCO freq > LO freq to mixer so need normal PD gain"}));
  EXPECT_EQ(c.pdInvert.GetStatusText(), "VCO freq > LO freq to mixer so need normal PD gain");

  std::vector<std::string> errors;
  EXPECT_EQ(c.Validate(errors), 0);
  EXPECT_EQ(errors, std::vector<std::string>{"Ref Freq and PD Freq must be > 0"});
  const double pdBefore = design.pdFrequency;
  const double refBefore = design.referenceFrequency;
  c.Commit();
  EXPECT_EQ(design.pdFrequency, pdBefore);
  EXPECT_EQ(design.referenceFrequency, refBefore);
  EXPECT_EQ(loop.fixedLOFrequency, 0);
  EXPECT_TRUE(state.pageRoute.empty());
  EXPECT_TRUE(design.vcoModelName.empty());

  // LO 5.2 GHz below the VCO: IF 800 MHz, PD = Ref = 800 / 2 = 400 MHz, "Normal".
  ASSERT_EQ(c.lo.SetValueChecked(5.2e9, 1, 1), 1);
  EXPECT_DOUBLE_EQ(c.pd.Value(), 400e6);
  EXPECT_DOUBLE_EQ(c.ref.Value(), 400e6);
  EXPECT_EQ(c.pdInvert.GetCurrentText(), "Normal");
  errors.clear();
  EXPECT_EQ(c.Validate(errors), 1);
  EXPECT_TRUE(errors.empty());
}

// A PFD chip that compares the IF directly: the drawing is asked for no "N", the loop runs and commits
// with N 1 whatever N holds, and a chip without the invert function hides the invert field.
TEST_F(TxLoopConfigTest, APFDWithoutNDividerBindsNoNAndCommitsNOne) {
  TranslationLoopConfig& loop = FixedLoop(4);
  Config& c = Open(4, "KTZ1032");
  EXPECT_EQ(c.subSchematicName, "KSX5563A_LoopNoDivs2");
  Surface surface(kAllNames);
  c.drawing = &surface;
  EXPECT_EQ(c.BindFields(), 1);
  EXPECT_EQ(std::count(surface.asked.begin(), surface.asked.end(), "N"), 0);
  EXPECT_EQ(surface.asked.size(), 15u);
  EXPECT_EQ(c.n.CountViews(), 0);
  EXPECT_EQ(c.chipNameText.GetText(), "KTZ1032");

  c.n.SetValue(3, 0);
  ASSERT_EQ(c.ref.SetValueChecked(900e6, 1, 1), 1);
  EXPECT_DOUBLE_EQ(c.ifFreq.Value(), 900e6);
  EXPECT_DOUBLE_EQ(c.lo.Value(), 5.1e9);
  c.Commit();
  EXPECT_EQ(loop.n, 1);
  EXPECT_EQ(loop.fixedLOFrequency, 5.1e9);
  EXPECT_EQ(loop.pdFrequency, 900e6);
}

// A PFD chip whose library leaves its smallest N unset: the chip's settings divide the IF of 1 GHz by 1,
// N refuses a typed 0 (PD = IF / 0 and a noise estimate of -inf), and the committed estimate is
// -219 + 10 log10(1 GHz) + 20 log10(1).
TEST_F(TxLoopConfigTest, NNeverGoesBelowOne) {
  for (const auto& [low, high] : {std::pair{0.0, 8.0}, std::pair{0.0, 0.0}}) {
    SCOPED_TRACE(high);
    TranslationLoopConfig& loop = FixedLoop(5);
    loop.SetNRange(low, high);
    design.chipKind = 0;
    design.GetOrCreateChipData()->PDNoiseFloor.value = -219;
    Config& c = Open(5);
    EXPECT_EQ(c.n.Value(), 1);
    EXPECT_EQ(c.pd.Value(), 1e9);
    double typed = 0;
    EXPECT_EQ(c.n.Validate(&typed), 0);
    EXPECT_EQ(typed, 1);
    typed = 3;
    EXPECT_EQ(c.n.Validate(&typed), 1);
    c.Commit();
    EXPECT_EQ(loop.n, 1);
    EXPECT_NEAR(design.inBandPhaseNoise, -219 + 90, 1e-9);
  }
}

// clang-format off
struct BindRow { int options; int mode; const char* sub; bool askedN; int invCode; int noSpecCode; };
// Options bit 0 N divider, bit 1 reference-divider loop, bit 2 invert function; INV holds with the
// invert function, NOSPEC outside the fixed-frequency mode.
const BindRow kBindRows[] = {
    {0, 1, "KSX5563A_LoopNoDivs2", false, 109, 109},
    {4, 2, "KSX5563A_LoopNoDivs2", false, 108, 108},
    {1, 1, "KSX5563A_LoopNDiv2",   true,  109, 109},
    {5, 4, "KSX5563A_LoopNDiv2",   true,  108, 108},
    {2, 3, "KSX5563A_LoopRDiv2",   false, 109, 108},
    {7, 3, "KSX5563A_LoopNRDivs2", true,  108, 108},
    {3, 3, "KSX5563A_LoopNRDivs2", true,  109, 108},
};
// clang-format on

TEST_F(TxLoopConfigTest, TheDrawingAndItsFieldsFollowTheOptions) {
  for (const BindRow& row : kBindRows) {
    EXPECT_STREQ(Config::SubSchematicFor(row.options), row.sub) << row.options;
    design.SetTranslationLoopMode(row.mode);
    Config c(design, "KTZ5627", row.options);
    c.Initialise();
    EXPECT_EQ(c.subSchematicName, row.sub);
    Surface surface(kAllNames);
    c.drawing = &surface;
    EXPECT_EQ(c.BindFields(), 1) << row.options;
    EXPECT_EQ(std::count(surface.asked.begin(), surface.asked.end(), "N") == 1, row.askedN) << row.options;
    EXPECT_EQ(surface.commands,
              (std::vector<std::pair<int, std::string>>{{row.invCode, "INV"}, {row.noSpecCode, "NOSPEC"}}))
        << row.options;
    c.drawing = nullptr;
  }
  // A name the drawing lacks is a miss.
  design.SetTranslationLoopMode(1);
  Config c(design, "KTZ5627", 5);
  c.Initialise();
  std::set<std::string> names = kAllNames;
  names.erase("MIXER_LO");
  Surface surface(names);
  c.drawing = &surface;
  EXPECT_EQ(c.BindFields(), 0);
  c.drawing = nullptr;
}

// Tuned by the output frequency: settings come from the plan; a frequency it cannot reach shows the
// warning and keeps every field as it was.
TEST_F(TxLoopConfigTest, AnUnreachableOutputKeepsTheFields) {
  TunedLoop(2, 5);
  Config& c = Open(5);
  Surface surface(kAllNames);
  c.drawing = &surface;
  c.BindFields();
  // The middle, 1.25 GHz, is VCO 5 GHz: unreachable, so the defaults stay.
  EXPECT_DOUBLE_EQ(c.output.Value(), 1.25e9);
  EXPECT_TRUE(c.IsUnreachable());
  EXPECT_DOUBLE_EQ(c.ref.Value(), 10e6);
  EXPECT_DOUBLE_EQ(c.d.Value(), 1);
  EXPECT_EQ(c.warning.GetText(), "Warning - Frequency\r\nunreachable");
  ASSERT_NE(c.warning.FirstView(), nullptr);
  EXPECT_FALSE(Hidden(c.warning.FirstView()));
  EXPECT_EQ(c.output.GetStatusText(), "Warning - Frequency\r\nunreachable");
  EXPECT_TRUE(Editable(c.output));
  EXPECT_FALSE(Editable(c.ref));
  EXPECT_EQ(c.comment.GetText(),
            "Vary the output freqency to observethe \nLO / Ref settings chosen.\nTip: place the cursor over "
            "the output\nfrequency and use the mouse wheel.");

  // 1.28 GHz: VCO 5.12 GHz from below the 5 GHz LO, PD = (5.12 - 5) GHz / 10 = 12 MHz, the reference.
  ASSERT_EQ(c.output.SetValueChecked(1.28e9, 1, 1), 1);
  EXPECT_FALSE(c.IsUnreachable());
  EXPECT_TRUE(Hidden(c.warning.FirstView()));
  EXPECT_EQ(c.output.GetStatusText(), "");
  EXPECT_DOUBLE_EQ(c.vco.Value(), 5.12e9);
  EXPECT_DOUBLE_EQ(c.d.Value(), 4);
  EXPECT_DOUBLE_EQ(c.lo.Value(), 5e9);
  EXPECT_DOUBLE_EQ(c.mixerLO.Value(), 5e9);
  EXPECT_NEAR(c.ifFreq.Value(), 120e6, 1e-3);
  EXPECT_NEAR(c.pd.Value(), 12e6, 1e-6);
  EXPECT_NEAR(c.ref.Value(), 12e6, 1e-6);
  EXPECT_EQ(c.pdInvert.GetCurrentText(), "Normal");

  // Back into the gap: everything stays as 1.28 GHz left it.
  ASSERT_EQ(c.output.SetValueChecked(1.25e9, 1, 1), 1);
  EXPECT_TRUE(c.IsUnreachable());
  EXPECT_DOUBLE_EQ(c.vco.Value(), 5.12e9);
  EXPECT_NEAR(c.ref.Value(), 12e6, 1e-6);
  EXPECT_DOUBLE_EQ(c.d.Value(), 4);

  // 1.22 GHz: VCO 4.88 GHz under the LO, mixed from above with the PD inverted.
  ASSERT_EQ(c.output.SetValueChecked(1.22e9, 1, 1), 1);
  EXPECT_DOUBLE_EQ(c.vco.Value(), 4.88e9);
  EXPECT_NEAR(c.pd.Value(), 12e6, 1e-6);
  EXPECT_EQ(c.pdInvert.GetCurrentText(), "Inverted");
  EXPECT_TRUE(host.shown.empty());
}

// Commit in mode 1 writes the fixed design into the plan and the record, loads the loop's VCO and
// routes through loop filter, reference, LO and setup after the caller.
TEST_F(TxLoopConfigTest, CommitWritesTheFixedDesignAndTheRoute) {
  libraries.Install("libraries/VCO/Veltronic.lib", "Libs/VCO");
  TranslationLoopConfig& loop = FixedLoop(5);
  design.chipKind = 0;
  design.GetOrCreateChipData()->PDNoiseFloor.value = -219;
  design.pdOutputType = 3;
  design.speedupType = 2;
  design.lockDetectType = 1;
  design.modulus = 8;
  design.modulus2 = 4;
  design.prescalerSettingName = "P8";
  design.SetVariablePrescalerSetting(1);
  design.SetModulationEnabled(1);
  Config& c = Open(5);
  WizardState state;
  WizardPage caller(352, &state);
  c.callerPage = &caller;
  ASSERT_EQ(c.pdInvert.SelectByText("Inverted", 1), 1);
  ASSERT_EQ(c.loDoubler.SelectByText("Enabled", 1), 1);
  ASSERT_EQ(c.ref.SetValueChecked(400e6, 1, 1), 1);  // IF 800 MHz, mixer LO 6.8 GHz, LO 3.4 GHz
  c.Commit();

  EXPECT_TRUE(design.IsFixedFrequency());
  EXPECT_EQ(design.referenceFrequency, 400e6);
  EXPECT_EQ(loop.fixedOutputFrequency, 1.5e9);
  EXPECT_EQ(loop.referenceFrequency, 400e6);
  EXPECT_EQ(loop.fixedLOFrequency, 3.4e9);
  EXPECT_EQ(loop.fixedVCODivider, 4);
  EXPECT_EQ(loop.fixedVCOFrequency, 6e9);
  EXPECT_EQ(loop.n, 2);
  EXPECT_EQ(loop.pdFrequency, 400e6);
  EXPECT_TRUE(loop.fixedLODoubled);
  EXPECT_TRUE(loop.fixedPDSignNegative);
  for (double f : {design.pdFrequency, design.channelSpacing, design.enteredSpacing}) EXPECT_EQ(f, 400e6);
  EXPECT_FALSE(design.IsModulationEnabled());
  EXPECT_TRUE(design.prescalerSettingName.empty());
  EXPECT_FALSE(design.HasVariablePrescalerSetting());
  EXPECT_EQ(design.speedupType, 0);
  EXPECT_EQ(design.lockDetectType, 0);
  EXPECT_EQ(design.pdOutputType, 3);
  EXPECT_EQ(design.modulus, 0);
  EXPECT_EQ(design.modulus2, 0);
  // -219 + 10 log10(400 MHz) + 20 log10(2).
  EXPECT_NEAR(design.inBandPhaseNoise, -219 + 86.0206 + 6.0206, 1e-3);
  EXPECT_EQ(design.inBandNoiseFrequency, 6e9);
  EXPECT_EQ(design.vcoModelName, "KSX5563A");
  EXPECT_EQ(design.vcoLibraryFile, "Veltronic");
  EXPECT_EQ(design.vcoKind, 0);
  ASSERT_NE(design.vcoLibraryData, nullptr);
  EXPECT_EQ(design.vcoLibraryData->modelName, "KSX5563A");
  // The shipped model tunes over the whole VCO range of the loop, which the output divider follows.
  EXPECT_LE(design.vcoLibraryData->Fmin.value, loop.vcoRange.low);
  EXPECT_GE(design.vcoLibraryData->Fmax.value, loop.vcoRange.high);
  EXPECT_EQ(design.vcoDivider, 4);
  EXPECT_TRUE(design.IsVCODividerOutsideLoop());
  EXPECT_EQ(design.vcoMultiplier, 1);
  EXPECT_EQ(state.pageRoute, (std::vector<int>{352, 229, 228, 224, 299}));
}

// Outside mode 1 the plan keeps its tuning; only the fixed-reference modes write the reference, and a
// design without a library chip is estimated from the floor -233.
TEST_F(TxLoopConfigTest, CommitOutsideTheFixedModeLeavesThePlan) {
  for (int mode : {2, 3, 4}) {
    TranslationLoopConfig& loop = TunedLoop(mode, 5);
    design.referenceFrequency = 10e6;
    design.chipKind = 1;
    design.SetFixedFrequency(1);
    Config& c = Open(mode == 3 ? 7 : 5);
    c.output.SetValueChecked(1.28e9, 1, 1);
    c.Commit();
    EXPECT_FALSE(design.IsFixedFrequency()) << mode;
    EXPECT_EQ(loop.fixedLOFrequency, 0) << mode;
    EXPECT_DOUBLE_EQ(design.referenceFrequency, mode == 2 ? 10e6 : c.ref.Value()) << mode;
    EXPECT_DOUBLE_EQ(design.pdFrequency, c.pd.Value()) << mode;
    EXPECT_DOUBLE_EQ(design.inBandPhaseNoise, loop.GetInBandNoise(-233, 0)) << mode;
  }
}

// The other range messages: a PD above the PFD chip's, a VCO outside the loop's and an IF above the
// mixer's, each with the field's status; a plain PFD asked to mix from above.
TEST_F(TxLoopConfigTest, RangeMessagesNameTheLimit) {
  TranslationLoopConfig& loop = FixedLoop(5);
  loop.SetPFDPDRange(1e6, 100e6);
  loop.vcoRange = Interval(5e9, 4e9);
  Config& c = Open(5);
  ASSERT_EQ(c.n.SetValueChecked(3, 1, 1), 1);  // IF 1.5 GHz, LO 4.5 GHz
  EXPECT_EQ(host.shown, (std::vector<std::string>{"Max PD Freq is 100MHz", "Max VCO Frequency is  5GHz",
                                                  "Max IF Frequency is 1.1GHz"}));
  EXPECT_EQ(c.pd.GetStatusText(), "Max PD Freq is 100MHz");
  EXPECT_EQ(c.ifFreq.GetStatusText(), "Max IF Frequency is 1.1GHz");
  EXPECT_EQ(c.lo.GetStatusText(), "");

  FixedLoop(1);
  Config& plain = Open(1, "KTZ556");
  plain.loBox.Notify(1, 3, 1);
  ASSERT_EQ(plain.lo.SetValueChecked(6.5e9, 1, 1), 1);  // IF 500 MHz, PD 250 MHz
  EXPECT_EQ(host.shown, std::vector<std::string>{"VCO freq < LO freq to mixer, need PD gain inverted"});
  EXPECT_EQ(plain.pdInvert.GetStatusText(), "");
}

// The Ref and LO boxes take turns: the given one is typed, the other computed.
TEST_F(TxLoopConfigTest, TheGivenFrequencyBoxesSwitchWhatIsTyped) {
  FixedLoop(5);
  Config& c = Open(5);
  EXPECT_TRUE(c.refBox.IsChecked());
  EXPECT_FALSE(c.loBox.IsChecked());
  EXPECT_TRUE(Editable(c.ref));
  EXPECT_FALSE(Editable(c.lo));
  for (const ELDouble* v : {&c.d, &c.ifFreq, &c.mixerLO, &c.output, &c.pd, &c.vco})
    EXPECT_FALSE(Editable(*v));
  EXPECT_TRUE(Editable(c.n));
  EXPECT_TRUE(c.pdInvert.IsEditable());
  EXPECT_TRUE(c.loDoubler.IsEditable());
  EXPECT_FALSE(c.chipNameText.IsEditable());
  EXPECT_EQ(c.comment.GetText(),
            "Enter the desired Ref frequency and, \nif necessary, adjust the other settings\nto get the "
            "desired LO Frequency.");

  c.loBox.Notify(1, 3, 1);
  EXPECT_FALSE(c.refBox.IsChecked());
  EXPECT_EQ(c.specification, Config::kLOGiven);
  EXPECT_TRUE(Editable(c.lo));
  EXPECT_FALSE(Editable(c.ref));
  EXPECT_EQ(c.comment.GetText(),
            "Enter the desired LO frequency and, \nif necessary, adjust the other settings\nto get the "
            "desired Reference Frequency.");

  // Clearing the LO box gives the reference back.
  c.loBox.Notify(1, 3, 0);
  EXPECT_TRUE(c.refBox.IsChecked());
  EXPECT_EQ(c.specification, Config::kReferenceGiven);
  EXPECT_TRUE(Editable(c.ref));

  // Tabbing past the last field starts again at the reference.
  Surface surface(kAllNames);
  c.drawing = &surface;
  c.Notify(0, 1, 0);
  EXPECT_EQ(surface.edited, std::vector<int>{Config::kRef});
}

// clang-format off
struct UpdateRow { int id; int accepted; };
const UpdateRow kUpdates[] = {
    {Config::kChipName, 0}, {Config::kPDInvert, 1}, {Config::kRef, 1}, {Config::kVCO, 1},
    {Config::kPD, 0}, {Config::kOutput, 1}, {Config::kLO, 1}, {Config::kIF, 0}, {Config::kMixerLO, 0},
    {Config::kN, 1}, {Config::kR, 1}, {Config::kD, 1}, {Config::kLODoubler, 1}, {Config::kAuto, 0},
    {Config::kManual, 0}, {Config::kSpecRef, 0}, {Config::kSpecLO, 0}, {Config::kComment, 0},
    {Config::kWarning, 0},
};
// clang-format on

TEST_F(TxLoopConfigTest, ComputedFieldsRefuseChanges) {
  FixedLoop(5);
  Config& c = Open(5);
  for (const UpdateRow& row : kUpdates) EXPECT_EQ(c.CheckUpdate(row.id), row.accepted) << row.id;
  // A PD typed in is restored.
  EXPECT_EQ(c.pd.SetValueChecked(1e6, 1, 1), 0);
  EXPECT_DOUBLE_EQ(c.pd.Value(), 500e6);
  EXPECT_EQ(c.GetTitle(), "");
  EXPECT_EQ(c.helpId, 21002);
  EXPECT_EQ(c.AutoSize(), 1);
  EXPECT_EQ(c.hideChooser, 0);
}

// Reconfiguring a committed fixed design reads it back from the plan: 400 MHz, inverted, doubled.
TEST_F(TxLoopConfigTest, ReconfiguringReadsTheCommittedDesignBack) {
  FixedLoop(5);
  Config& first = Open(5);
  ASSERT_EQ(first.pdInvert.SelectByText("Inverted", 1), 1);
  ASSERT_EQ(first.loDoubler.SelectByText("Enabled", 1), 1);
  ASSERT_EQ(first.ref.SetValueChecked(400e6, 1, 1), 1);
  first.Commit();
  design.SetReconfiguring(1);
  Config& again = Open(5);
  EXPECT_DOUBLE_EQ(again.ref.Value(), 400e6);
  EXPECT_DOUBLE_EQ(again.n.Value(), 2);
  EXPECT_EQ(again.loDoubler.GetCurrentText(), "Enabled");
  EXPECT_EQ(again.pdInvert.GetCurrentText(), "Inverted");
  // 6 GHz + 2 x 400 MHz at the mixer, half of it into the doubler.
  EXPECT_DOUBLE_EQ(again.mixerLO.Value(), 6.8e9);
  EXPECT_DOUBLE_EQ(again.lo.Value(), 3.4e9);
}

// A limit pair the plan never set checks nothing.
TEST_F(TxLoopConfigTest, AnUnsetLimitPairGivesNoMessage) {
  TranslationLoopConfig& loop = FixedLoop(5);
  loop.pfdPDRange = Interval();
  loop.nRange = Interval();
  Config& c = Open(5);
  EXPECT_TRUE(host.shown.empty());
  EXPECT_EQ(c.pd.GetStatusText(), "");
  // N may be typed freely, as a value the limits let through.
  double typed = 3;
  EXPECT_EQ(c.n.Validate(&typed), 1);
  EXPECT_EQ(typed, 3);
  // With the plan's N range 2 to 8, 9 is held at 8.
  FixedLoop(5);
  Config& limited = Open(5);
  typed = 9;
  EXPECT_EQ(limited.n.Validate(&typed), 0);
  EXPECT_EQ(typed, 8);
}

// The loop's VCO is read before anything is written: without its library, or with a library that no
// longer holds the model, OK is refused with both named and the record keeps the VCO it had.
TEST_F(TxLoopConfigTest, ALoopVCOThatCannotBeReadIsRefusedAndNothingIsWritten) {
  const std::string library = libraries.Folder("Libs/VCO") + "Veltronic.lib";
  for (bool truncated : {false, true}) {
    libraries.Install("libraries/VCO/Veltronic.lib", "Libs/VCO");
    if (truncated)
      std::filesystem::resize_file(library, 12);
    else
      std::filesystem::remove(library);
    TranslationLoopConfig& loop = FixedLoop(5);
    design.vcoModelName = "Earlier";
    design.vcoLibraryFile = "EarlierLib";
    design.GetOrCreateLibraryVCOData()->modelName = "Earlier";
    design.pdFrequency = 25e3;
    Config& c = Open(5);
    WizardState state;
    WizardPage caller(352, &state);
    c.callerPage = &caller;
    std::vector<std::string> errors;
    EXPECT_EQ(c.Validate(errors), 0) << truncated;
    EXPECT_EQ(errors, std::vector<std::string>{"Unable to load VCO model KSX5563A from library Veltronic"});
    c.Commit();
    EXPECT_EQ(design.vcoModelName, "Earlier") << truncated;
    EXPECT_EQ(design.vcoLibraryFile, "EarlierLib");
    EXPECT_EQ(design.vcoLibraryData->modelName, "Earlier");
    EXPECT_EQ(design.pdFrequency, 25e3);
    EXPECT_EQ(loop.fixedLOFrequency, 0);
    EXPECT_TRUE(state.pageRoute.empty());
  }
}

// A PD range typed outside the PFD chip's leaves the plan without one; the estimate then takes the PD the
// loop runs at instead of the log of 0.
TEST_F(TxLoopConfigTest, APlanWithoutAPDRangeIsEstimatedAtTheLoopsPD) {
  TranslationLoopConfig& loop = TunedLoop(2, 5);
  ASSERT_FALSE(loop.SetPDRange(200e6, 300e6));
  design.chipKind = 1;
  Config& c = Open(5);
  ASSERT_EQ(c.output.SetValueChecked(1.28e9, 1, 1), 1);
  ASSERT_NEAR(c.pd.Value(), 12e6, 1e-6);
  c.Commit();
  ASSERT_TRUE(std::isfinite(design.inBandPhaseNoise)) << design.inBandPhaseNoise;
  // -233 + 10 log10(12 MHz) + 20 log10(10).
  EXPECT_NEAR(design.inBandPhaseNoise, -233 + 70.7918 + 20, 1e-3);
}
