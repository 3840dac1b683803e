// VCO libraries: finding the plain or scrambled form, loading one model and reporting its errors.
#include "library/VCOLibManager.h"

#include <filesystem>

#include "design/PLLContext.h"
#include "design/PLLDefaults.h"
#include "design/VCOContext.h"
#include "foundation/Exceptions.h"
#include "foundation/SymbolParser.h"
#include "library/LibraryHost.h"
#include "library/LibraryInputStream.h"
#include "library/ModelKeyReading.h"

namespace {

// Finds which form of a VCO library exists on disk, opens it, and turns one model's text into a
// VCOContext. Opening goes through FindLibraryKind, and the outcome stays in the inherited library
// members, where SaveToContext reads it. LoadModel fetches a model's text and hands it to
// ParseModel, which runs the text, checks the kinds of its keys and only then fills the record.
constexpr int kVCOLocation = 1;

bool FileExists(const std::string& path) {
  // With the error_code overload a missing or unreadable path does not throw; it counts as no
  // file.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

struct NamedNumber {
  const char* name;
  double value;
};

// The option, multiband, output and inductor words a VCO model may use.
constexpr NamedNumber kVCONames[] = {
    {"SERIES", 256},
    {"Vanto_VCO", 8192},
    {"SPECIAL_FUNCTION", 0x100000},
    {"OPT_DOUBLER", 0x8000},
    {"DOUBLER_SEP_OP", 0x10000},
    {"DOUBLER_ALWAYS", 0x20000},
    {"OPT_QUADRUPLER", 0x40000},
    {"QUADRUPLER_SEP_OP", 0x80000},
    {"MBO_AUTO_VCOSEL", 1},
    {"MBO_KMQ2483", 2},
    {"MBO_TRANSITION_KV", 4},
    {"MBO_KSX5103", 8},
    {"MBO_KSX5100", 16},
    {"MBO_KSX5148", 32},
    {"MBO_5V_VTUNE", 256},
    {"MBO_TUNING_BANDS_OVERLAP", 512},
    {"MBO_LOWBAND_PRIORITY", 1024},
    {"MBO_NO_DATA", 2048},
    {"OP_SINE", 1},
    {"OP_HCMOS", 2},
    {"OP_LVDS", 3},
    {"OP_LVPECL", 4},
    {"OP_PECL", 5},
    {"LEXT_CAN_BE_UNUSED", 256},
};

}  // namespace

VCOLibManager::VCOLibManager() = default;
VCOLibManager::~VCOLibManager() = default;

std::string VCOLibManager::GetFolder() { return GetLibraryHost().GetAppPath(kVCOLibraryFolder); }

void VCOLibManager::LoadFromContext(PLLContext& record) { OpenByName(record.vcoLibraryFile); }

void VCOLibManager::SaveToContext(PLLContext& record) {
  record.vcoLibraryFile = openResult_ == 1 ? libraryName_ : std::string();
}

void VCOLibManager::PrepareName() {
  if (libraryName_ == kIntegratedName) libraryName_.clear();
}

int VCOLibManager::FindLibraryKind(const std::string& baseName) {
  const int format = GetVCOLibraryFormat();
  // Only these two formats have another file to try first. When that file is missing, the search
  // falls back to the plain form.
  if (format == kLibraryScrambled || format == kLibraryPlainInAlt) {
    if (FileExists(LibraryInputStream::ResolvePath(baseName, kVCOLocation, format))) return 2;
  }
  if (FileExists(LibraryInputStream::ResolvePath(baseName, kVCOLocation, kLibraryPlain))) return 1;
  return 0;
}

int VCOLibManager::OpenByName(const std::string& baseName) {
  switch (FindLibraryKind(baseName)) {
    case 2:
      return Open(baseName, kVCOLocation, GetVCOLibraryFormat()) == 1 ? 1 : 0;
    case 1:
      return Open(baseName, kVCOLocation, -1) == 1 ? 1 : 0;
    default:
      // Neither form exists: this open failed, and no earlier library stays open.
      libraryName_.clear();
      names_.clear();
      modelCount_ = 0;
      // SaveToContext tests this value, so after a failed open it writes an empty library name.
      openResult_ = 0;
      return 0;
  }
}

bool VCOLibManager::LoadModel(const std::string& name, VCOContext& record, int quiet) {
  // ParseModel takes the requested name from the record, so it must be stored before that call.
  record.modelName = name;
  std::string text;
  if (!modelkeys::ReadNamedModel(*this, name, text)) return false;
  return ParseModel(text.c_str(), record, quiet);
}

bool VCOLibManager::ParseModel(const char* text, VCOContext& record, int quiet) {
  // Carried across the reset, so that an error raised before the model's frame gives a name is
  // still reported under the requested one.
  const std::string requested = record.modelName;
  record.Reset(nullptr);
  record.modelName = requested;
  record.kind = 0;
  if (text == nullptr) return false;
  // Taken from the raw text before parsing, so a model that fails still has its checksum.
  record.libraryStamp = ModelChecksum(text);
  try {
    SymbolParser parser(text, true);
    modelkeys::DefineTruthNames(parser);
    // The words must be known before the frame is parsed, because the model's values may use them:
    // SERIES and OPT_DOUBLER together make 256 + 32768 = 33024.
    for (const NamedNumber& n : kVCONames) parser.DefineNumber(n.name, n.value, false);
    record.modelName = modelkeys::ParseModelFrame(parser);
    // Needs the parsed symbols for the kinds and the raw text for the positions, so it sits
    // between parsing the frame and reading the keys.
    CheckKeyKinds(parser, text);
    ReadKeys(record, parser);
    return true;
  } catch (const BadSyntax& e) {
    if (quiet) return false;
    if (libraryPath_.empty()) throw;
    ReportModelError(record.modelName, modelkeys::SyntaxErrorText(record.modelName, e, true), e.position,
                     quiet);
    return false;
  } catch (const XError& e) {
    // A band list shorter than its tables: the model fails instead of the program.
    if (quiet) return false;
    // This error carries no text position, hence -1. Wrapping it lets a caller without an open
    // library catch BadSyntax for both kinds of failure.
    const BadSyntax wrapped(-1, e.message, "");
    if (libraryPath_.empty()) throw wrapped;
    ReportModelError(record.modelName, modelkeys::SyntaxErrorText(record.modelName, wrapped, true), -1,
                     quiet);
    return false;
  }
}
