// EncChipLibManager: path rules, the index load and the walk to one chip record.
#include "library/EncChipLibManager.h"

#include <filesystem>
#include <fstream>

#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "foundation/Exceptions.h"
#include "library/ChipLibraryKey.h"
#include "library/LibraryHost.h"
#include "platform/core/Archive.h"

namespace {

constexpr int kCannotOpen = 1;
constexpr int kCorrupt = 2;
constexpr int kReservedBytes = 20;
constexpr int kPlainBytesMax =
    EncChipLibManager::kMaxPayloadBytes / (4 * kChipLibraryModulusWords) * (4 * kChipLibraryPlainWords);

// A library file read front to back; every length is checked against what is
// left before anything is read for it.
class RecordFile {
 public:
  explicit RecordFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw LibException(kCannotOpen);
    in_.open(path, std::ios::binary);
    if (!in_) throw LibException(kCannotOpen);
    in_.seekg(0, std::ios::end);
    std::streamoff size = in_.tellg();
    in_.seekg(0, std::ios::beg);
    if (size < 0 || !in_) throw LibException(kCannotOpen);
    remaining_ = static_cast<std::uint64_t>(size);
  }

  std::uint32_t ReadWord() {
    std::uint8_t b[4];
    Read(b, 4);
    return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
           std::uint32_t{b[3]} << 24;
  }
  void Read(void* out, std::uint64_t count) {
    if (count > remaining_) throw LibException(kCorrupt);
    in_.read(static_cast<char*>(out), static_cast<std::streamsize>(count));
    if (!in_) throw LibException(kCorrupt);
    remaining_ -= count;
  }
  // The payload length of a record header, refused when it cannot be a payload.
  int ReadPayloadLength() {
    std::uint32_t n = ReadWord();
    if (n > static_cast<std::uint32_t>(EncChipLibManager::kMaxPayloadBytes) || n > remaining_)
      throw LibException(kCorrupt);
    return static_cast<int>(n);
  }

 private:
  std::ifstream in_;
  std::uint64_t remaining_ = 0;
};

// The plain bytes of one record's payload, as an archive naming the library.
platform::Archive DecipherPayload(DecFilter& filter, const std::uint8_t* payload, int length,
                                  const std::string& path) {
  std::vector<std::uint8_t> plain(kPlainBytesMax);
  int plainBytes = filter.Decipher(payload, length, plain.data(), static_cast<int>(plain.size()));
  if (plainBytes == 0) throw LibException(kCorrupt);
  plain.resize(plainBytes);
  return platform::Archive::FromBytes(std::move(plain), path);
}

}  // namespace

EncChipLibManager::EncChipLibManager() : filter_(std::make_unique<DecFilter>()) {
  try {
    const ChipLibraryKey& key = CurrentChipLibraryKey();
    if (!filter_->Init(key.modulus, kChipLibraryModulusWords, key.exponent, kChipLibraryPlainWords,
                       key.mixing))
      keyError_ = "The chip-library key set cannot be used.";
    ordinaryKind_ = key.ordinaryKind;
    restrictedKind_ = key.restrictedKind;
  } catch (const ChipLibraryKeyError& e) {
    keyError_ = e.what();
  }
}

EncChipLibManager::~EncChipLibManager() = default;

std::string EncChipLibManager::MessageText(int messageId, const std::string& path) {
  std::string text = messageId == kMissingMessageId
                         ? "Error 111: Can't find file %s\nReinstall Vanto Tarvis."
                         : "Error 110: File %s is corrupted.\nReinstall Vanto Tarvis.";
  // The path is put in as text, never used as a format.
  return text.replace(text.find("%s"), 2, path);
}

void EncChipLibManager::Report(int messageId) const {
  if (quiet_) return;
  GetLibraryHost().ShowMessage(MessageText(messageId, libraryPath_));
}

void EncChipLibManager::ResolvePath() {
  if (!restrictedMode_ && libraryName_.find('.') == std::string::npos)
    libraryPath_ = GetLibraryHost().GetAppPath(kChipLibraryFolder) + libraryName_ + ".lib";
  else
    libraryPath_ = libraryName_;
}

int EncChipLibManager::Open(const std::string& libraryName) {
  if (libraryName == libraryName_ && loadResult_ != 0) return loadResult_;
  // A refused name leaves the loaded library in place under its own name, so
  // that the chips still listed are read from the library that lists them.
  if (restrictedMode_ && libraryName.find("NDA") == std::string::npos) return 0;
  libraryName_ = libraryName;
  kindWord_ = restrictedMode_ ? restrictedKind_ : ordinaryKind_;
  loadResult_ = LoadIndex();
  return loadResult_;
}

int EncChipLibManager::LoadIndex() {
  chipNames_.clear();
  if (libraryName_.empty()) return 0;
  ResolvePath();
  if (!keyError_.empty()) {
    GetLibraryHost().ShowMessage(keyError_);
    return 0;
  }
  int messageId = 0;
  try {
    RecordFile file(libraryPath_);
    std::uint32_t kind = file.ReadWord();
    std::uint32_t number = file.ReadWord();
    if (kind != kindWord_ || number != 0) throw LibException(kCorrupt);
    std::vector<std::uint8_t> payload(file.ReadPayloadLength());
    file.Read(payload.data(), payload.size());
    platform::Archive ar =
        DecipherPayload(*filter_, payload.data(), static_cast<int>(payload.size()), libraryPath_);
    chipNames_ = ar.ReadStringList();
    return 1;
  } catch (const LibException& e) {
    messageId = e.code == kCannotOpen ? kMissingMessageId : kCorruptMessageId;
  } catch (...) {
    // Archive faults, arithmetic faults: the file is not what it claims.
    messageId = kCorruptMessageId;
  }
  Report(messageId);
  chipNames_.clear();
  return 0;
}

int EncChipLibManager::ReadChip(const std::string& chipName, const ChipRecordReader& reader) {
  int position = -1;
  for (int i = 0; i < static_cast<int>(chipNames_.size()); ++i)
    if (chipNames_[i] == chipName) position = i;  // the last of equal names counts
  if (position < 0) return 0;
  const std::uint32_t wanted = static_cast<std::uint32_t>(position) + 1;

  ResolvePath();
  int messageId = 0;
  try {
    RecordFile file(libraryPath_);
    // One buffer serves every record walked over; only the wanted one is deciphered.
    std::vector<std::uint8_t> buffer(kMaxPayloadBytes);
    int length = 0;
    for (;;) {
      std::uint32_t kind = file.ReadWord();
      std::uint32_t number = file.ReadWord();
      length = file.ReadPayloadLength();
      if (number != 0) {
        std::uint8_t reserved[kReservedBytes];
        file.Read(reserved, kReservedBytes);
      }
      if (kind != kindWord_) throw LibException(kCorrupt);
      // The payload must still fit after the reserved bytes.
      file.Read(buffer.data(), static_cast<std::uint64_t>(length));
      if (number == wanted) break;
    }
    platform::Archive ar = DecipherPayload(*filter_, buffer.data(), length, libraryPath_);
    if (reader) reader(ar);
    return 1;
  } catch (const LibException& e) {
    messageId = e.code == kCannotOpen ? kMissingMessageId : kCorruptMessageId;
  } catch (...) {
    messageId = kCorruptMessageId;
  }
  Report(messageId);
  return 0;
}

int EncChipLibManager::ReadChip(const std::string& chipName, PLLChipData& chip) {
  return ReadChip(chipName, [&chip](platform::Archive& payload) { chip.Serialize(payload, 0); });
}

int EncChipLibManager::ApplyContext(const PLLContext& design) { return Open(design.chipLibraryFile); }

void EncChipLibManager::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteString(libraryName_);
  } else {
    Open(ar.ReadString());
  }
}
