// ChipType: the built-in part-number table and the lookups on it.
#include "design/ChipType.h"

#include "design/PLLChipData.h"

// Translates between part names and integer codes through one constant map that is built on the
// first call and shared by reference. Setting a chip searches by name and stores 0 when nothing
// matches, while GetPartName scans the values for the stored code. The block tests in the header
// work on that code alone, so a part's group follows from its number in this table and not from
// the spelling of its name.
const std::map<std::string, int>& ChipTypeTable() {
  // A new entry needs a nonzero code, since 0 means unknown. The number also decides the block
  // tests: 500 to 512, for example, makes IsDataConverter true.
  static const std::map<std::string, int> table{
      {"KSX5332", 1},     {"KSX5330", 2},     {"KSX5334", 3},      {"KSX5336", 4},      {"KSX5333", 5},
      {"KSX5338", 6},     {"KSX5331", 7},     {"KSX5331HV", 8},    {"KSX5838L_RF", 9},  {"KSX5838L_IF", 10},
      {"KSX5362", 11},    {"KSX5360", 12},    {"KSX5364", 13},     {"KSX53686", 14},    {"KSX5663", 15},
      {"KSX5668", 16},    {"KSX5660", 17},    {"KSX5834L_RF", 18}, {"KSX5834L_IF", 19}, {"KSX5898_RF", 20},
      {"KSX5898_IF", 21}, {"KSX5391", 22},    {"KSX5395", 23},     {"KSX5392", 24},     {"KSX5390", 25},
      {"KSX5394", 26},    {"KSX5397", 27},    {"KSX5396", 28},     {"KSX5396HV", 29},   {"KSX5393", 30},
      {"KSX5399", 31},    {"KSX5398HV", 32},  {"KSX53938", 40},    {"KSX53931", 41},    {"KSX5371", 42},
      {"KSX5372", 43},    {"KSX5196", 44},    {"KSX5193", 45},     {"KSX5199", 46},     {"KSX5199-2", 47},
      {"KSX5199-3", 48},  {"KSX5192", 49},    {"KSX5391A", 50},    {"KSX5327", 51},     {"KSX5126-0", 60},
      {"KSX5126-1", 61},  {"KSX5126-2", 62},  {"KSX5126-3", 63},   {"KSX5126-4", 64},   {"KSX5126-5", 65},
      {"KSX5126-6", 66},  {"KSX5126-7", 67},  {"KSX5126-8", 68},   {"KSX5126-9", 69},   {"KSX9199", 70},
      {"KSX9192", 71},    {"KSX5397A", 72},   {"KSX5103", 73},     {"KSX9236", 74},     {"KSX5108", 75},
      {"KSX5100", 76},    {"KSX5104", 77},    {"KSX5124", 78},     {"KSX9233", 79},     {"KSX53936", 80},
      {"KSX5148", 81},    {"KSX5148a", 82},   {"KSX7636", 100},    {"KSX0636", 101},    {"KSX0633", 102},
      {"KSX0638", 103},   {"KSX0763", 104},   {"KSX0686", 105},    {"KSX0686-1", 106},  {"KSX0683", 107},
      {"KSX0689", 108},   {"KMQ2063", 200},   {"KMQ2068", 201},    {"KMQ2061", 221},    {"KMQ2065", 222},
      {"KMQ2263", 223},   {"KMQ2268", 224},   {"KMQ2261", 225},    {"KMQ2265", 226},    {"KMQ2299", 227},
      {"KMQ2463", 228},   {"KMQ2462", 229},   {"KMQ2460", 230},    {"KMQ2096", 231},    {"KMQ2496", 232},
      {"KDV59336", 233},  {"KMQ2091", 234},   {"KMQ2099", 235},    {"KMQ2238", 236},    {"KMQ2286", 237},
      {"KMQ2086", 237},   {"KMQ2486", 238},   {"KMQ2483", 239},    {"KMQ2276", 240},    {"KTZ061", 300},
      {"KTZ065", 301},    {"KTZ416", 340},    {"KTZ418", 341},     {"KTZ411", 342},     {"KTZ487", 343},
      {"KTZ415", 344},    {"KTZ419", 345},    {"KTZ0097", 346},    {"KTZ4477", 347},    {"KTZ3613", 348},
      {"KTZ063", 349},    {"KTZ068", 350},    {"KTZ025", 380},     {"KTZ029", 381},     {"KTZ041", 382},
      {"KTZ460", 383},    {"KTZ020", 384},    {"KTZ027", 385},     {"KTZ004", 386},     {"KTZ517", 390},
      {"KTZ556", 391},    {"KTZ274", 392},    {"KTZ277", 393},     {"KTZ1032", 394},    {"KTZ5627", 395},
      {"KPW2754-1", 401}, {"KPW2754-2", 402}, {"KPW2754-3", 403},  {"KPW2754-4", 404},  {"KPW2759", 405},
      {"KPW2750", 406},   {"KPW2752-1", 407}, {"KPW2752-2", 408},  {"KPW2752-3", 409},  {"KPW2752-4", 410},
      {"KDV7308", 500},   {"KDV7643", 501},   {"KDV7648", 502},    {"KDV7303", 503},    {"KDV7301", 504},
      {"KDV7305", 505},   {"KDV7309", 506},   {"KDV7302", 507},    {"KDV7300", 508},    {"KDV7742", 509},
      {"KDV7744", 510},   {"KDV7860", 511},   {"KDV7867", 512},
  };
  return table;
}

namespace {

int CodeOf(const std::string& partName) {
  const auto& table = ChipTypeTable();
  // Uses find because the map is const and an unknown name must not add an entry.
  auto it = table.find(partName);
  return it == table.end() ? 0 : it->second;
}

}  // namespace

bool ChipType::SetFromPartName(const std::string& partName) {
  // A failed lookup overwrites the old code with 0, so the previous part is not kept.
  code = CodeOf(partName);
  return code != 0;
}

bool ChipType::SetFromChipData(const PLLChipData& chip) {
  // A model name that misses leaves 0 behind, which the family lookup then replaces if it
  // succeeds.
  if (SetFromPartName(chip.modelName)) return true;
  if (!chip.Family.empty()) return SetFromPartName(chip.Family);
  return false;
}

std::string ChipType::GetPartName() const {
  // Two names can share a code, so the round trip may change the name: KMQ2286 stores 237, and the
  // scan in key order then returns KMQ2086.
  for (const auto& [name, value] : ChipTypeTable())
    if (value == code && code != 0) return name;
  return "Unknown";
}

bool ChipType::IsDataConverter(const std::string& partName) const {
  // Works on a temporary so this object keeps its code. KDV7308 gives 500 and passes; KDV59336
  // gives 233 and does not, despite the similar prefix.
  ChipType other;
  other.SetFromPartName(partName);
  return other.IsDataConverter();
}
