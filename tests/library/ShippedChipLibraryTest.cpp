// Tests of the chip libraries the build ships: read under the installed key, every chip into a chip record.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "design/PLLChipData.h"
#include "library/ChipLibraryIndex.h"
#include "library/ChipLibraryKey.h"
#include "library/EncChipLibManager.h"
#include "platform/core/Archive.h"
#include "tests/library/TestLibraryHost.h"

namespace {

using Names = std::vector<std::string>;

const std::string kDataDir = std::string(OSTREL_BINARY_DIR) + "/data/";
const std::string kChipFolder = kDataDir + "libraries/Chip5.80/";
const std::string kRestrictedFolder = kDataDir + "libraries/ChipX/";
const std::string kSourceDir = std::string(OSTREL_SOURCE_DIR) + "/data/libraries/";

// What a readable chip description says of each chip, in its order: the
// expected values come from the description, not from the built library.
struct DescribedChip {
  std::string name;
  std::string manuf;
  double fMaxV = 0;
  bool fractional = false;                             // "Options" names FRACTIONAL_N
  std::map<std::string, std::vector<double>> numbers;  // the keys of kFractionalKeys it states
};

// What every fractional-N chip states of its own: its floor in fractional mode, the order of its
// modulator and the base of its fractional spurs.
const char* const kFractionalKeys[] = {"PDNoiseFloorFrac", "SigDeltaOrder", "FracNSpurBase"};

std::vector<DescribedChip> Described(const std::string& source) {
  std::ifstream in(kSourceDir + source);
  EXPECT_TRUE(in) << source;
  std::vector<DescribedChip> chips;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string key, rest;
    if (!(fields >> key) || key[0] == '#') continue;
    std::getline(fields >> std::ws, rest);
    if (key == "chip") chips.push_back(DescribedChip{rest, {}, 0, false, {}});
    if (chips.empty()) continue;
    if (key == "Manuf") chips.back().manuf = rest;
    if (key == "FMax_V") chips.back().fMaxV = std::stod(rest);
    if (key == "Options")
      chips.back().fractional = (" " + rest + " ").find(" FRACTIONAL_N ") != std::string::npos;
    for (const char* k : kFractionalKeys) {
      if (key != k) continue;
      std::istringstream words(rest);
      std::vector<double>& values = chips.back().numbers[key];
      for (double v; words >> v;) values.push_back(v);
    }
  }
  return chips;
}

Names NamesOf(const std::vector<DescribedChip>& chips) {
  Names names;
  for (const DescribedChip& c : chips) names.push_back(c.name);
  return names;
}

// The program's folders over the build's data folder, whose keys/ holds the installed key.
class ShippedDataHost : public TestLibraryHost {
 public:
  std::string GetAppPath(int kind) override {
    if (kind == kChipLibraryFolder) return kChipFolder;
    if (kind == kRestrictedChipFolder) return kRestrictedFolder;
    if (kind == kProgramDataFolder) return kDataDir;
    return TestLibraryHost::GetAppPath(kind);
  }
};

class ShippedChipLibraryTest : public testing::Test {
 protected:
  // No key set in use: the managers read the installed one, as the program does.
  void SetUp() override { SetChipLibraryKey(std::nullopt); }
  void TearDown() override { SetChipLibraryKey(std::nullopt); }

  ShippedDataHost host;
};

struct ShippedLibrary {
  const char* path;  // below the build's data folder
  const char* source;
  int ndaMode;
};

class EveryShippedChip : public ShippedChipLibraryTest, public testing::WithParamInterface<ShippedLibrary> {};

TEST_P(EveryShippedChip, ReadsIntoAChipRecord) {
  const ShippedLibrary& library = GetParam();
  const std::vector<DescribedChip> described = Described(library.source);
  ASSERT_FALSE(described.empty());
  EncChipLibManager manager;
  manager.SetNDAMode(library.ndaMode);
  ASSERT_EQ(manager.Open(kDataDir + library.path), 1) << testing::PrintToString(host.messages);
  EXPECT_EQ(manager.GetChipNames(), NamesOf(described));
  // One record serves every read, as the callers use it.
  PLLChipData chip;
  for (const DescribedChip& expected : described) {
    SCOPED_TRACE(expected.name);
    ASSERT_EQ(manager.ReadChip(expected.name, chip), 1);
    EXPECT_EQ(chip.modelName, expected.name);
    EXPECT_EQ(chip.Manuf, expected.manuf);
    EXPECT_EQ(chip.FMax_V.value, expected.fMaxV);
    if (!expected.fractional) continue;
    const std::map<std::string, const ParamValue*> record = {{"PDNoiseFloorFrac", &chip.PDNoiseFloorFrac},
                                                             {"SigDeltaOrder", &chip.SigDeltaOrder},
                                                             {"FracNSpurBase", &chip.FracNSpurBase}};
    for (const char* key : kFractionalKeys) {
      auto stated = expected.numbers.find(key);
      ASSERT_NE(stated, expected.numbers.end()) << key << " is not stated";
      const ParamValue& p = *record.at(key);
      EXPECT_TRUE(p.IsSet() && !p.IsDefaulted()) << key;
      std::vector<double> held;
      if (p.IsTableValued())
        for (int i = 0; i < p.table.n; ++i) held.push_back(p.table[i]);
      else
        held.push_back(p.value);
      EXPECT_EQ(held, stated->second) << key;
    }
    EXPECT_GE(chip.SigDeltaOrder.value, 1) << "a fractional-N chip has a modulator";
  }
  EXPECT_TRUE(host.messages.empty()) << testing::PrintToString(host.messages);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Libraries, EveryShippedChip, testing::Values(
    ShippedLibrary{"libraries/Chip5.80/Veltronic.lib", "Chip5.80/Veltronic.lib.chipsrc", 0},
    ShippedLibrary{"libraries/ChipX/Veltronic_NDA.lix", "ChipX/Veltronic_NDA.lix.chipsrc", 1}));
// clang-format on

TEST_F(ShippedChipLibraryTest, MakersLibraryOpensByItsBareName) {
  EncChipLibManager manager;
  ASSERT_EQ(manager.Open("Veltronic"), 1);
  EXPECT_EQ(manager.LibraryPath(), kChipFolder + "Veltronic.lib");
  EXPECT_EQ(manager.GetChipNames(), NamesOf(Described("Chip5.80/Veltronic.lib.chipsrc")));
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(ShippedChipLibraryTest, RestrictedLibraryOpensOnlyInNDAMode) {
  const std::string restricted = kRestrictedFolder + "Veltronic_NDA.lix";
  EncChipLibManager ordinary;
  EXPECT_EQ(ordinary.Open(restricted), 0);
  EXPECT_TRUE(ordinary.GetChipNames().empty());
  EXPECT_EQ(host.messages,
            (Names{EncChipLibManager::MessageText(EncChipLibManager::kCorruptMessageId, restricted)}));

  // And the other way round: the ordinary library is no restricted one.
  host.messages.clear();
  EncChipLibManager nda;
  nda.SetNDAMode(1);
  EXPECT_EQ(nda.Open(kChipFolder + "Veltronic.lib"), 0);
  EXPECT_TRUE(nda.GetChipNames().empty());
  EXPECT_TRUE(host.messages.empty());
}

// The tutorial design names this chip: 100 to 130 MHz in 25 kHz channels from
// a 10 MHz reference (N 4000 to 5200, R 400), a charge pump on 5 V and an
// open-drain lock-detect output (the design's lock-detect type 2).
TEST_F(ShippedChipLibraryTest, TutorialChipServesTheTutorialDesign) {
  EncChipLibManager manager;
  ASSERT_EQ(manager.Open("Veltronic"), 1);
  PLLChipData chip;
  ASSERT_EQ(manager.ReadChip("KSX5331", chip), 1);
  EXPECT_EQ(chip.modelName, "KSX5331");
  EXPECT_EQ(chip.Options & PLLChipData::INTEGER_N, PLLChipData::INTEGER_N);
  EXPECT_EQ(chip.Options & PLLChipData::FRACTIONAL_N, 0u);
  EXPECT_EQ(chip.pdType, 0);  // charge pump
  EXPECT_LE(chip.FMin_V.value, 100e6);
  EXPECT_GE(chip.FMax_V.value, 130e6);
  EXPECT_GE(chip.FMax_R.value, 10e6);
  EXPECT_LE(chip.FMin_PD.value, 25e3);
  EXPECT_GE(chip.FMax_PD.value, 25e3);
  EXPECT_LE(chip.NMin.value, 4000);
  EXPECT_GE(std::ldexp(1.0, static_cast<int>(chip.NBits.value)) - 1, 5200);
  EXPECT_LE(chip.RMin.value, 400);
  EXPECT_GE(std::ldexp(1.0, static_cast<int>(chip.RBits.value)) - 1, 400);
  EXPECT_EQ(chip.PD_VSupply.value, 5.0);
  EXPECT_GE(chip.Vp, 5.0);
  EXPECT_NE(chip.LD_Types & PLLChipData::LD_ANALOGUE_OD, 0);
  EXPECT_EQ(chip.ldKind, 2);  // "Analogue OD"
  EXPECT_TRUE(host.messages.empty()) << testing::PrintToString(host.messages);
}

// What the wizard reads of the special chips: the reference page of the two-amplifier family
// reads five jitter entries and opens the product page; a phase-frequency detector without an N
// divider divides by 1 and a translation-loop PD chip states its PD range.
TEST_F(ShippedChipLibraryTest, SpecialChipsCarryWhatTheWizardReads) {
  EncChipLibManager manager;
  ASSERT_EQ(manager.Open("Veltronic"), 1);
  PLLChipData chip;
  for (const char* name : {"KSX5100", "KSX5104", "KSX5124"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(manager.ReadChip(name, chip), 1);
    ASSERT_TRUE(chip.RefInJitterData.IsTableValued());
    ASSERT_EQ(chip.RefInJitterData.table.n, 5);
    EXPECT_GT(chip.RefInJitterData.table[0], 0);
    EXPECT_GT(chip.RefInJitterData.table[2], 0);
    EXPECT_GT(chip.RefInJitterData.table[4], 0);
    EXPECT_FALSE(chip.OnlineDatasheet.empty());
  }
  // The figures the translation-loop page states under its chip box: a 1.3 GHz PFD each, the N
  // divider's input limit and its range.
  struct PD {
    const char* name;
    bool pfdOnly;
    double nMin, nMax;
    double divMax;
  };
  for (const PD pd : {PD{"KTZ517", true, 1, 1, 1.3e9}, PD{"KTZ556", false, 2, 32, 2.8e9},
                      PD{"KTZ274", false, 12, 259, 7e9}, PD{"KTZ277", false, 56, 519, 7e9},
                      PD{"KTZ1032", true, 1, 1, 1.3e9}, PD{"KTZ5627", false, 2, 32, 2.9e9}}) {
    SCOPED_TRACE(pd.name);
    ASSERT_EQ(manager.ReadChip(pd.name, chip), 1);
    EXPECT_EQ(chip.HasOption(PLLChipData::PFD_ONLY), pd.pfdOnly);
    EXPECT_TRUE(chip.NMin.IsSet() && chip.NMax.IsSet());
    EXPECT_EQ(chip.NMin.value, pd.nMin);
    EXPECT_EQ(chip.NMax.value, pd.nMax);
    EXPECT_EQ(chip.FMax_V.value, pd.divMax);
    EXPECT_EQ(chip.FMax_PD.value, 1.3e9);
    EXPECT_GE(chip.FMax_R.value, 1.3e9);
    EXPECT_TRUE(chip.FMin_PD.IsSet() && chip.FMax_PD.IsSet());
    EXPECT_LT(chip.FMin_PD.value, chip.FMax_PD.value);
    // A dual-modulus prescaler P counts every N from P (P - 1) on and passes the divider's input on
    // divided by P; a plain counter counts every N.
    if (chip.PrescalerN.IsSet()) {
      const double p = chip.PrescalerN.value;
      EXPECT_LE(p * (p - 1), pd.nMin);
      EXPECT_GE(chip.FMax_PrescalerOut.value * p, pd.divMax);
    }
  }
  EXPECT_TRUE(host.messages.empty()) << testing::PrintToString(host.messages);
}

// The two indexes the program builds at start-up find each library in its own folder.
TEST_F(ShippedChipLibraryTest, StartUpIndexesListTheShippedChips) {
  const Names ordinaryNames = NamesOf(Described("Chip5.80/Veltronic.lib.chipsrc"));
  const Names restrictedNames = NamesOf(Described("ChipX/Veltronic_NDA.lix.chipsrc"));
  ChipLibraryIndex restricted;
  ChipLibraryIndex standard;
  EXPECT_EQ(restricted.BuildNDAIndex(), static_cast<int>(restrictedNames.size()));
  EXPECT_EQ(standard.BuildStandardIndex(), static_cast<int>(ordinaryNames.size()));
  Names names;
  restricted.GetChipNames(names);
  EXPECT_EQ(names, restrictedNames);
  standard.GetChipNames(names);
  EXPECT_EQ(names, ordinaryNames);

  PLLChipData chip;
  const auto reader = [&chip](platform::Archive& ar) { chip.Serialize(ar); };
  EXPECT_EQ(restricted.ReadChip(restrictedNames.front(), reader), 1);
  EXPECT_EQ(chip.modelName, restrictedNames.front());
  EXPECT_EQ(restricted.ReadChip(ordinaryNames.front(), reader), 0);
  EXPECT_TRUE(host.messages.empty()) << testing::PrintToString(host.messages);
}

}  // namespace
