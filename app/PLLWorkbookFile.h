// PLLWorkbookFile: the envelope of a ".pll" file around the system body and the worksheets.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Archive;
}

// What the envelope carries itself; the system body and the worksheets are
// written and read by their owners through PLLWorkbookFileParts.
struct PLLWorkbookFileHeader {
  // Header tag version of the file read; files are always written with kHeaderVersion.
  int headerVersion = 0;
  // "major.minor.build" of the program that wrote the file; empty in files before version 7.
  std::string programVersion;
  int tutorialMode = 0;
  int chipPageShown = 0;
  std::string chipPageKey;
  std::string chipPageCaption;
  // Low 32 bits of the Unix time of writing; read and ignored.
  std::uint32_t timeSaved = 0;
};

// The parts of the file that belong to other objects.
class PLLWorkbookFileParts {
 public:
  virtual ~PLLWorkbookFileParts() = default;
  // The system manager's body, in either direction.
  virtual void SerializeSystem(platform::Archive& ar) = 0;
  virtual int SheetCount() const = 0;
  virtual std::string SheetTitle(int index) const = 0;
  // The worksheet's own archive form (its title is written by the envelope).
  virtual void StoreSheet(platform::Archive& ar, int index) = 0;
  // Creates a sheet of that title and reads its archive form into it.
  virtual void LoadSheet(platform::Archive& ar, const std::string& title) = 0;
};

class PLLWorkbookFile {
 public:
  static constexpr const char* kHeaderTag = "PLLWBDocHdrX515W3e674d3137e4b5";
  static constexpr const char* kFormatTag = "PLLWBDocFmt8131ac8137b69fb4522";
  static constexpr const char* kFooterTag = "PLLWBDocFtr38392e6b13fe068a9d6";
  static constexpr int kHeaderVersion = 7, kHeaderSubVersion = 256;
  static constexpr int kTagVersion = 7;
  static constexpr const char* kNewerFileMessage =
      "File Format Error: File created with Corvelle V%s, Update Corvelle to open this file";

  PLLWorkbookFileHeader header;
  // The tutorial pages, written only in tutorial mode; the workbook checks the names it is given.
  std::vector<std::string> tutorialList;
  // The notes file's bytes unchanged; absent when the workbook has no notes.
  std::optional<std::vector<std::uint8_t>> notes;
  // Sheets in the file read; the workbook's sheet counter takes it.
  int sheetCount = 0;

  // Writes the whole file; the program version and time come from the caller's header.
  void Store(platform::Archive& ar, PLLWorkbookFileParts& parts);
  // Reads the whole file; throws platform::ArchiveError naming the cause for
  // anything it cannot accept. A file from a newer program is reported in a
  // message box first. The parts read what is theirs in file order, so a
  // failed read must be thrown away whole by the caller.
  void Load(platform::Archive& ar, PLLWorkbookFileParts& parts, const std::string& programVersion);

  // Which header versions this program reads.
  static bool AcceptsHeaderVersion(int version, int subVersion);
  // True when "major.minor[.build]" names a later program than ours; the build is not compared.
  static bool IsNewerProgram(const std::string& fileVersion, const std::string& ourVersion);
};
