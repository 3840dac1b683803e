// EncChipLibManager: one enciphered chip library, its chip names and the reading of one chip record.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library/DecFilter.h"

class PLLChipData;
class PLLContext;
namespace platform {
class Archive;
}

// Fills a chip record from its plain archive form. Anything it throws counts
// as a corrupt library.
using ChipRecordReader = std::function<void(platform::Archive& payload)>;

// A chip library: an index record listing the chip names, then one record per
// chip, every payload enciphered under the chip-library key set. Ordinary
// libraries (".lib") and restricted ones (".lix", names containing "NDA")
// carry different file-kind words. Failures are shown to the user through the
// library host and never thrown to the caller.
class EncChipLibManager {
 public:
  // Every payload must fit this buffer; a longer one marks a corrupt library.
  static constexpr int kMaxPayloadBytes = 20000;
  // The string-table entries of the two messages.
  static constexpr int kCorruptMessageId = 1110;
  static constexpr int kMissingMessageId = 1111;

  EncChipLibManager();
  virtual ~EncChipLibManager();
  EncChipLibManager(const EncChipLibManager&) = delete;
  EncChipLibManager& operator=(const EncChipLibManager&) = delete;

  // Restricted mode from the next Open on.
  void SetNDAMode(int flag) { restrictedMode_ = flag; }
  // While quiet, a library that cannot be opened is not shown.
  void SetQuiet(int flag) { quiet_ = flag; }
  // Non-zero when the library's index is loaded. A bare name (no '.') in
  // ordinary mode stands for "<chip library folder><name>.lib"; the same name
  // again after a successful load does not touch the file.
  int Open(const std::string& libraryName);
  const std::vector<std::string>& GetChipNames() const { return chipNames_; }
  // 1 when the chip's record was read and handed to `reader`; 0 when the name
  // is not listed (nothing shown) or reading failed (shown).
  int ReadChip(const std::string& chipName, const ChipRecordReader& reader);
  // The same, filling `chip` from its archive form; after a failure it keeps
  // what was read into it.
  int ReadChip(const std::string& chipName, PLLChipData& chip);
  // Opens the design's chip library; the result is that of Open.
  int ApplyContext(const PLLContext& design);
  // The design keeps its chip library name: there is nothing to fill.
  void FillContext(PLLContext&) {}
  // Stores the library name; loading reads one and opens it, ignoring the result.
  void Serialize(platform::Archive& ar);

  const std::string& LibraryName() const { return libraryName_; }
  const std::string& LibraryPath() const { return libraryPath_; }

  // The message texts; "%s" stands for the library path.
  static std::string MessageText(int messageId, const std::string& path);

 private:
  int LoadIndex();
  void ResolvePath();
  void Report(int messageId) const;

  std::vector<std::string> chipNames_;
  int loadResult_ = 0;
  std::string libraryName_;
  std::string libraryPath_;
  int restrictedMode_ = 0;
  int quiet_ = 0;
  std::unique_ptr<DecFilter> filter_;
  std::uint32_t kindWord_ = 0;
  std::uint32_t ordinaryKind_ = 0;
  std::uint32_t restrictedKind_ = 0;
  std::string keyError_;  // why the filter has no key; empty when it has one
};
