// The shipped VCO and reference models in the oscillator models: every model that states nominal phase
// noise (a NomPN10k or NomPN100k figure, a measured table or a point) computes, at those offsets, what
// its library text states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ShippedDataFolders.h"
#include "VCOTestSupport.h"
#include "design/OscillatorData.h"
#include "design/PLLContext.h"
#include "design/VCOContext.h"
#include "library/RefLibManager.h"
#include "library/VCOLibManager.h"
#include "models/ReferenceOscillator.h"
#include "platform/core/RecordingSinks.h"

namespace {

// Compares two readings of the same libraries. The parser below takes the stated noise points
// straight from the readable text, while the program's library managers open the library by name,
// load the model and pass its record to an oscillator that computes the level at each point. The
// fixture installs the folders and message sink that this loading relies on, so it must exist
// before a library is opened. A message raised on the way fails the test just as a wrong level
// does.
const std::string kSourceDir = std::string(OSTREL_SOURCE_DIR) + "/data/libraries/";

// One stated figure: the level at an offset, for a carrier (0 when the model gives one curve).
struct Stated {
  double carrier, offset, level;
};

// A model that states no noise stays in the list with no points, so the test passes over it
// without loading it.
struct Model {
  std::string name;
  std::vector<Stated> points;
};

// A number as library texts write it, with an engineering suffix.
double Number(std::string text) {
  // The position of a suffix here is its index in the scales, so both lists must keep the same
  // order. Case matters: M is 1e6 and m is 1e-3. "10k" finds k at index 3, drops it and returns 10
  // times 1e3.
  static const std::string suffixes = "TGMkmunpf";
  static const double scales[] = {1e12, 1e9, 1e6, 1e3, 1e-3, 1e-6, 1e-9, 1e-12, 1e-15};
  while (!text.empty() && text.back() == ' ') text.pop_back();
  double scale = 1;
  if (std::size_t at = text.empty() ? std::string::npos : suffixes.find(text.back());
      at != std::string::npos) {
    scale = scales[at];
    text.pop_back();
  }
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // Text left over after the number fails the test but does not stop it; what was parsed is still
  // scaled and returned.
  EXPECT_TRUE(end && *end == '\0') << "not a number: " << text;
  return v * scale;
}

// Braces are optional, so a bare number gives a list of one. "{1k, -90, 10k, -110}" gives 1000,
// -90, 10000, -110.
std::vector<double> Numbers(const std::string& value) {
  std::string inner = value;
  const std::size_t open = inner.find('{'), close = inner.rfind('}');
  if (open != std::string::npos && close != std::string::npos)
    inner = inner.substr(open + 1, close - open - 1);
  std::vector<double> out;
  std::istringstream items(inner);
  for (std::string item; std::getline(items, item, ',');) {
    // For an item of blanks the search finds nothing and the erase empties it, so it is skipped
    // instead of being read as a number.
    item.erase(0, item.find_first_not_of(' '));
    if (!item.empty()) out.push_back(Number(item));
  }
  return out;
}

// Rows of an offset and one level per carrier.
void AddTable(std::vector<Stated>& points, const std::vector<double>& table,
              const std::vector<double>& carriers) {
  // Two carriers make rows of three numbers: with carriers 1e9 and 2e9, the row 1e3, -90, -84
  // becomes -90 at 1e3 for the first and -84 at 1e3 for the second. An incomplete last row is
  // dropped.
  const std::size_t row = carriers.empty() ? 2 : carriers.size() + 1;
  for (std::size_t i = 0; i + row <= table.size(); i += row)
    for (std::size_t k = 1; k < row; ++k)
      points.push_back({carriers.empty() ? 0 : carriers[k - 1], table[i], table[i + k]});
}

// The stated points of every model of a library text, read from the text itself. A table per tuning
// band ("PNTable[b]") is stated for that band's measurement frequencies.
std::vector<Model> ReadModels(const std::string& source) {
  std::ifstream in(kSourceDir + source);
  EXPECT_TRUE(in) << source;
  std::vector<Model> models;
  // Tables and their frequencies are held until the model ends because the text may give them in
  // either order.
  std::map<std::string, std::vector<double>> tables, carriers;  // by "" or "[b]"
  std::vector<double> offset, level;
  auto finish = [&] {
    Model& m = models.back();
    // A band without measurement frequencies gets an empty list from this lookup, which makes its
    // table one of plain offset and level pairs.
    for (const auto& [band, table] : tables) AddTable(m.points, table, carriers[band]);
    if (!offset.empty() && !level.empty()) m.points.push_back({0, offset[0], level[0]});
    // Cleared so that the next model does not inherit these values.
    tables.clear();
    carriers.clear();
    offset.clear();
    level.clear();
  };
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(".model", 0) == 0) {
      // The name, bare or in double quotes.
      std::string name = line.substr(6);
      name.erase(0, name.find_first_not_of(" \t"));
      // On a blank text the search returns npos, and npos + 1 wraps to 0, so everything is erased.
      // Dropping \r lets files with Windows line ends parse alike.
      name.erase(name.find_last_not_of(" \t\r") + 1);
      if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
      models.push_back({name, {}});
      continue;
    }
    if (line.rfind(".endmodel", 0) == 0) {
      finish();
      continue;
    }
    const std::size_t eq = line.find('=');
    if (models.empty() || eq == std::string::npos || line.rfind("//", 0) == 0) continue;
    auto trimmed = [](std::string t) {
      t.erase(0, t.find_first_not_of(" \t"));
      t.erase(t.find_last_not_of(" \t\r") + 1);
      return t;
    };
    const std::string key = trimmed(line.substr(0, eq)), value = trimmed(line.substr(eq + 1));
    // "PNTable[2]" splits into "PNTable" and "[2]", and a key without a bracket gets the band "".
    // The bracket text is what pairs a table with its frequencies.
    const std::size_t bracket = key.find('[');
    const std::string base = key.substr(0, bracket);
    const std::string band = bracket == std::string::npos ? "" : key.substr(bracket);
    if (key == "NomPN10k") models.back().points.push_back({0, 10e3, Number(value)});
    if (key == "NomPN100k") models.back().points.push_back({0, 100e3, Number(value)});
    if (base == "PNTable") tables[band] = Numbers(value);
    if (base == "PNMeasFreq") carriers[band] = Numbers(value);
    if (key == "PNOffsetFreq") offset = Numbers(value);
    if (key == "PNLevel") level = Numbers(value);
  }
  return models;
}

struct ShippedLibrary {
  std::string name;    // as a design names it
  std::string source;  // below data/libraries/
  bool vco;
};

// Every VCO and reference library the build ships, plain or scrambled, by its readable source.
std::vector<ShippedLibrary> EveryShippedLibrary() {
  // The directory listing does not descend, so the scrambled folder has to be named by itself.
  std::vector<ShippedLibrary> libraries;
  for (const char* folder : {"VCO", "VCO/scrambled", "Ref"})
    for (const auto& entry : std::filesystem::directory_iterator(kSourceDir + folder))
      if (entry.path().extension() == ".lib")
        libraries.push_back({entry.path().stem().string(),
                             std::string(folder) + "/" + entry.path().filename().string(), folder[0] == 'V'});
  // Directory order is unspecified; sorting keeps each library at the same parameter index from
  // run to run.
  std::sort(libraries.begin(), libraries.end(),
            [](const ShippedLibrary& a, const ShippedLibrary& b) { return a.source < b.source; });
  return libraries;
}

class ShippedOscillatorNoise : public vco_test::VCOTest,
                               public ::testing::WithParamInterface<ShippedLibrary> {
 protected:
  // The level the oscillator's model computes at one stated point.
  double LevelOfVCO(const std::string& name, const Stated& p) {
    PLLContext design;
    design.vcoKind = 0;
    design.vcoLibraryFile = GetParam().name;
    design.vcoModelName = name;
    // The record is loaded into the design's own library data, which must be filled before the
    // design is applied to the VCO.
    VCOLibManager library;
    EXPECT_EQ(1, library.OpenByName(GetParam().name));
    EXPECT_TRUE(library.LoadModel(name, *design.GetOrCreateLibraryVCOData(), 0));
    std::string messages;
    vco.ApplyContext(design, messages);
    vco.phaseNoise.SelectCarrierFrequency(p.carrier);
    return vco.GetPhaseNoiseAt(p.offset, 0);
  }
  double LevelOfReference(const std::string& name, const Stated& p) {
    OscillatorData record;
    RefLibManager library;
    EXPECT_EQ(1, library.Open(GetParam().name, -1, -1));
    EXPECT_TRUE(library.LoadModel(name, record, 0));
    // Declared before the oscillator that points to it, so it is destroyed after it. Both are new
    // for each point, so no state carries over from the last one.
    vco_test::Host modelHost{&doc};
    ReferenceOscillator reference("Reference", &modelHost, &doc, ReferenceOscillator::kReference);
    reference.ApplyData(record);
    reference.phaseNoise.SelectCarrierFrequency(p.carrier);
    return reference.LevelAt(p.offset);
  }

  // Members are destroyed in reverse order, so the scope ends while the sink it refers to still
  // exists.
  ShippedDataFolders folders;
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scope{boxes};
};

TEST_P(ShippedOscillatorNoise, EveryStatedFigureIsWhatTheModelComputesWithinOneDecibel) {
  const std::vector<Model> models = ReadModels(GetParam().source);
  // A text that opened but held no model would otherwise pass with nothing compared.
  ASSERT_FALSE(models.empty()) << GetParam().source;
  for (const Model& m : models) {
    for (const Stated& p : m.points) {
      SCOPED_TRACE(m.name + " at " + std::to_string(p.offset) + " Hz, carrier " + std::to_string(p.carrier));
      const double level = GetParam().vco ? LevelOfVCO(m.name, p) : LevelOfReference(m.name, p);
      EXPECT_NEAR(p.level, level, 1.0);
    }
  }
  EXPECT_TRUE(folders.messages.empty()) << testing::PrintToString(folders.messages);
  EXPECT_TRUE(boxes.Texts().empty()) << testing::PrintToString(boxes.Texts());
}

// The folders are scanned when the tests are registered, so the libraries must be in place before
// the program starts.
INSTANTIATE_TEST_SUITE_P(Libraries, ShippedOscillatorNoise, ::testing::ValuesIn(EveryShippedLibrary()));

// The parameterised suite cannot notice a library that is absent from its own list, so one known
// file from each of the three folders is looked for here.
TEST(ShippedOscillatorLibraries, TheTableHasThePlainScrambledAndReferenceLibraries) {
  std::vector<std::string> sources;
  for (const ShippedLibrary& l : EveryShippedLibrary()) sources.push_back(l.source);
  for (const char* expected :
       {"VCO/Halvard_VCO.lib", "VCO/scrambled/Orvane_VCO.lib", "Ref/Orvane_Reference.lib"})
    EXPECT_NE(std::find(sources.begin(), sources.end(), expected), sources.end()) << expected;
}

}  // namespace
