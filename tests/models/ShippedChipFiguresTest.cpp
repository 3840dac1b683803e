// The shipped chips in the chip model: the noise floor, flicker, modulator order and fractional spur
// base a design computes with are the figures each chip's readable description states.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FakeChipHost.h"
#include "ShippedDataFolders.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YARecalcManager.h"
#include "dataflow/YATextMessageLog.h"
#include "design/DividerSettings.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "library/ChipLibraryKey.h"
#include "library/EncChipLibManager.h"
#include "models/PLLSynthChip.h"
#include "platform/core/RecordingSinks.h"

namespace {

const std::string kDataDir = std::string(OSTREL_BINARY_DIR) + "/data/";
const std::string kSourceDir = std::string(OSTREL_SOURCE_DIR) + "/data/libraries/";

// What a description says of one chip: the numbers of each key, as written.
struct Described {
  std::string name;
  bool integer = false, fractional = false, noiseModes = false;
  std::map<std::string, std::vector<double>> numbers;
  bool States(const char* key) const { return numbers.count(key) != 0; }
  double First(const char* key) const { return numbers.at(key).front(); }
};

std::vector<Described> ReadDescriptions(const std::string& source) {
  std::ifstream in(kSourceDir + source);
  EXPECT_TRUE(in) << source;
  std::vector<Described> chips;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string key, rest;
    if (!(fields >> key) || key[0] == '#') continue;
    std::getline(fields >> std::ws, rest);
    if (key == "chip") {
      chips.emplace_back();
      chips.back().name = rest;
    }
    if (chips.empty() || key == "chip") continue;
    Described& c = chips.back();
    if (key == "Options") {
      c.integer = (" " + rest + " ").find(" INTEGER_N ") != std::string::npos;
      c.fractional = (" " + rest + " ").find(" FRACTIONAL_N ") != std::string::npos;
    }
    if (key == "PNMode") c.noiseModes = true;
    std::istringstream words(rest);
    std::vector<double> values;
    for (double v; words >> v;) values.push_back(v);
    if (!values.empty()) c.numbers[key] = values;
  }
  return chips;
}

struct ShippedLibrary {
  const char* path;  // below the build's data folder
  const char* source;
  int ndaMode;
};

// What the chip model computes with, for one design kind.
struct Figures {
  double floor, flicker;
  int order;
};

class ShippedChipFigures : public ::testing::TestWithParam<ShippedLibrary> {
 protected:
  void SetUp() override {
    SetChipLibraryKey(std::nullopt);
    doc.GetRecalcManager()->SetErrorSink(&log);
    doc.GetRecalcManager()->autoRecalc = 0;
  }
  void TearDown() override { SetChipLibraryKey(std::nullopt); }

  // The chip as a design of the given kind brings it in from the shipped library.
  Figures Apply(const std::string& name, bool fractional, double* spurBase) {
    PLLSynthChip chip{"Synth Chip", &host, &doc};
    PLLContext design;
    design.chipKind = 0;
    design.chipName = name;
    design.chipLibraryFile = "maker.lib";
    design.SetFractionalN(fractional ? 1 : 0);
    design.SetResetOtherParameters(1);
    std::string messages;
    chip.ApplyContext(design, messages);
    EXPECT_EQ(name, chip.GetModelName());
    DividerSettings channel;
    channel.modulus = fractional ? 8 : 0;
    channel.frac = fractional ? 1 : 0;
    *spurBase = 0;
    if (!chip.GetFracNSpurBase(spurBase)) *spurBase = 1;  // no spur base: a level no chip states
    return Figures{chip.GetPNFloor(), chip.GetFlickerNoise(channel), chip.GetSDMOrder()};
  }

  ShippedDataFolders folders;
  CYAWorkbookDoc doc;
  YATextMessageLog log;
  FakeChipHost host{&doc};
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scope{boxes};
};

TEST_P(ShippedChipFigures, EveryChipComputesWithTheFiguresItsDescriptionStates) {
  const ShippedLibrary& library = GetParam();
  const std::vector<Described> described = ReadDescriptions(library.source);
  ASSERT_FALSE(described.empty());
  EncChipLibManager manager;
  manager.SetNDAMode(library.ndaMode);
  ASSERT_EQ(manager.Open(kDataDir + library.path), 1) << testing::PrintToString(folders.messages);
  for (const Described& c : described) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(manager.ReadChip(c.name, host.AddChip(c.name)), 1);
    ASSERT_TRUE(c.States("PDNoiseFloor")) << "every chip states the floor an integer-N design reads";
    const double flicker = c.States("PD_PN10kHz") ? c.First("PD_PN10kHz") : 0;
    const int order = c.States("SigDeltaOrder") ? static_cast<int>(c.First("SigDeltaOrder")) : 0;
    double spur = 0;
    if (c.integer) {
      const Figures f = Apply(c.name, false, &spur);
      EXPECT_EQ(c.First("PDNoiseFloor"), f.floor) << "integer-N floor";
      EXPECT_EQ(flicker, f.flicker) << "integer-N flicker";
      EXPECT_EQ(order, f.order) << "integer-N modulator order";
    }
    if (c.fractional) {
      // A chip that also runs integer-N has a fractional floor of its own; the first noise mode is
      // the one a new design starts in.
      const double floor = c.integer ? c.First("PDNoiseFloorFrac") : c.First("PDNoiseFloor");
      if (!c.integer && c.States("PDNoiseFloorFrac")) {
        EXPECT_EQ(c.First("PDNoiseFloorFrac"), floor) << "a fractional-only chip has one floor";
      }
      const Figures f = Apply(c.name, true, &spur);
      EXPECT_EQ(floor, f.floor) << "fractional-N floor";
      EXPECT_EQ(flicker, f.flicker) << "fractional-N flicker";
      EXPECT_EQ(order, f.order) << "fractional-N modulator order";
      EXPECT_EQ(c.First("FracNSpurBase"), spur) << "fractional spur base";
    }
  }
  EXPECT_TRUE(folders.messages.empty()) << testing::PrintToString(folders.messages);
  EXPECT_TRUE(boxes.Texts().empty()) << testing::PrintToString(boxes.Texts());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Libraries, ShippedChipFigures, testing::Values(
    ShippedLibrary{"libraries/Chip5.80/Veltronic.lib", "Chip5.80/Veltronic.lib.chipsrc", 0},
    ShippedLibrary{"libraries/ChipX/Veltronic_NDA.lix", "ChipX/Veltronic_NDA.lix.chipsrc", 1}));
// clang-format on

// The model fixes the floor and flicker of two chip types whatever their records say (-216 dBc/Hz
// and -110 dBc/Hz in normal operation); their descriptions state those figures, so that the library
// and the results agree.
TEST(ShippedChipFixedFigures, TheTwoChipTypesWithFixedFiguresStateThem) {
  const std::vector<Described> described = ReadDescriptions("Chip5.80/Veltronic.lib.chipsrc");
  int found = 0;
  for (const Described& c : described) {
    if (c.name != "KSX5371" && c.name != "KSX5372") continue;
    SCOPED_TRACE(c.name);
    ++found;
    EXPECT_EQ(-216, c.First("PDNoiseFloor"));
    EXPECT_EQ(-216, c.First("PDNoiseFloorFrac"));
    EXPECT_EQ(-110, c.First("PD_PN10kHz"));
  }
  EXPECT_EQ(2, found);
}

}  // namespace
