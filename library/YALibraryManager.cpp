// Indexing, model reading, appending, backup and fingerprints of one library file.
#include "library/YALibraryManager.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/Crc32.h"
#include "foundation/Exceptions.h"
#include "foundation/SymbolParser.h"
#include "foundation/TextForms.h"
#include "library/LibraryBlockIndex.h"
#include "library/LibraryFileErrorDlg.h"
#include "library/LibraryHost.h"
#include "library/LibraryInputStream.h"
#include "library/ModelKeyReading.h"
#include "library/YALibraryParser.h"
#include "platform/core/Archive.h"
#include "platform/core/ReadFile.h"
#include "platform/core/SaveFile.h"

namespace {

// Starting capacity of the two offset vectors. Index doubles them when full, so the 65th model
// takes them to 128 places.
constexpr int kInitialIndexSize = 64;
constexpr std::size_t kMaxErrorText = 1023;

// Puts the path in place of the first "%s", which the format must contain. The path is inserted as
// plain text, so a percent sign in it has no effect.
std::string Quoted(const char* format, const std::string& path) {
  std::string f(format);
  std::size_t at = f.find("%s");
  return f.substr(0, at) + path + f.substr(at + 2);
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  return static_cast<bool>(platform::ReadFileBytes(path, out));
}

// Empty when written; else the reason, naming the file.
std::string WriteFileReplacing(const std::string& path, const std::string& bytes) {
  return platform::SaveFileAtomically(path, std::string_view(bytes)).message;
}

// Line feeds as the library's text form stores them.
std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Both the trimming in AppendModel and the one in ModelChecksum use this set, so changing it also
// changes the checksum of texts that begin or end with the character concerned.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

bool EqualsIgnoringCase(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The backup sits beside the library: its ".lib" extension, in any case, becomes
// ".bak"; a file of another extension keeps it and gains ".bak", so the backup
// is never the library itself. Folders in the path are left as they are.
std::string BackupPathOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = path.find_last_of('.');
  // The dot counts only inside the file name: "/u/parts.LIB" gives "/u/parts.bak", while
  // "/a.lib/parts" has its last dot in a folder and gives "/a.lib/parts.bak".
  if (dot != std::string::npos && dot >= nameStart && EqualsIgnoringCase(path.substr(dot), ".lib"))
    return path.substr(0, dot) + ".bak";
  return path + ".bak";
}

}  // namespace

YALibraryManager::YALibraryManager() = default;
YALibraryManager::~YALibraryManager() = default;

void YALibraryManager::LoadFromContext(PLLContext&) {}
void YALibraryManager::SaveToContext(PLLContext&) {}
// Open calls this once name, kind and format are set and before Index uses them, so an override
// can still adjust them.
void YALibraryManager::PrepareName() {}
std::string YALibraryManager::GetFolder() { return {}; }

int YALibraryManager::Open(const std::string& name, int kind, int format) {
  // A failed open is tried again on the next call, because the shortcut also needs a result of 1.
  // AppendModel and BackupLibrary change the file under the same name, so they index through
  // Reindex, which has no such shortcut.
  if (name == libraryName_ && openResult_ == 1) return 1;
  libraryName_ = name;
  libraryKind_ = kind;
  libraryFormat_ = format;
  PrepareName();
  openResult_ = Index();
  if (openResult_ != 1) libraryName_.clear();
  return openResult_;
}

std::string YALibraryManager::ResolvedPath() const {
  return LibraryInputStream::ResolvePath(libraryPath_, libraryKind_, libraryFormat_);
}

void YALibraryManager::ShowFileError(const std::string& text, int position) {
  LibraryFileErrorDlg dialog;
  dialog.fileName = ResolvedPath();
  dialog.errorText = text;
  if (dialog.DoModal() == LibraryFileErrorDlg::kEditFile) {
    GetLibraryHost().OpenTextEditorAtLine(dialog.fileName, position);
  }
}

void YALibraryManager::ReportModelError(const std::string& name, const std::string& text, int positionInModel,
                                        int quiet) {
  if (quiet) return;
  const int index = FindModel(name);
  int position = 0;
  // Turns a position inside the model into one in the file: a model starting at 1200 with an error
  // at 35 gives 1235, and with an error at -1 gives 1200.
  if (index >= 0) position = starts_[index] + (positionInModel < 0 ? 0 : positionInModel);
  ShowFileError(text, position);
}

bool YALibraryManager::LoadModelText(const std::string& name, std::string& modelName, std::uint32_t& stamp,
                                     int quiet, bool truthNames, bool blankBeforeDetail,
                                     const std::function<void(SymbolParser&)>& readKeys) {
  modelName = name;
  std::string text;
  if (!modelkeys::ReadNamedModel(*this, name, text)) return false;
  // Set before parsing, so a model with a syntax error returns false but still leaves its checksum
  // in `stamp`.
  stamp = ModelChecksum(text.c_str());
  try {
    SymbolParser parser(text.c_str(), true);
    if (truthNames) modelkeys::DefineTruthNames(parser);
    modelName = modelkeys::ParseModelFrame(parser);
    readKeys(parser);
    return true;
  } catch (const BadSyntax& e) {
    // Only BadSyntax is handled here; any other exception from `readKeys` passes to the caller.
    ReportModelError(name, modelkeys::SyntaxErrorText(name, e, blankBeforeDetail), e.position, quiet);
    return false;
  }
}

// Walks the file once, collecting names and byte ranges in file order, then sorts the ranges so
// that listed models come first. The old list is dropped at the start, so a failure leaves no
// models listed. A file that cannot be opened gives 0 quietly, while a syntax error is shown
// first.
int YALibraryManager::Index() {
  names_.clear();
  modelCount_ = 0;
  if (libraryName_.empty()) return 0;
  starts_.dimension(kInitialIndexSize);
  ends_.dimension(kInitialIndexSize);

  const std::string folder = GetFolder();
  // With folder "/u/", the name "parts" becomes "/u/parts.lib". A dot anywhere in the name, even
  // in a folder part, makes it a path that is taken as it stands.
  if (libraryKind_ == -1 && libraryName_.find('.') == std::string::npos) {
    libraryPath_ = folder + libraryName_ + ".lib";
  } else {
    libraryPath_ = libraryName_;
  }
  // Recorded before the file is opened, so that it outlives a failed open and Reindex can form the
  // same path again.
  pathName_ = libraryName_;

  LibraryInputStream stream(libraryPath_, libraryKind_, libraryFormat_);
  if (!stream.IsOpen()) {
    libraryName_.clear();
    return 0;
  }

  // Hidden models are counted but not listed. Listed models keep the first
  // places of the offset vectors, so that a name's position in the list is
  // also the position of its byte range wherever the hidden ones stand.
  std::vector<bool> hidden;
  try {
    YALibraryParser parser(stream.GetStream(), nullptr);
    WalkLibraryBlocks(parser, modelWord_, endWord_, [&](const std::string& name, int start, int end) {
      const bool isHidden = name.compare(0, 4, "zzzz") == 0;
      if (!isHidden) names_.push_back(name);
      hidden.push_back(isHidden);
      // Both vectors grow together and keep equal sizes, so testing one is enough. Hidden models
      // take places here too.
      if (modelCount_ >= starts_.n) {
        starts_.Resize(starts_.n * 2);
        ends_.Resize(ends_.n * 2);
      }
      starts_[modelCount_] = start;
      ends_[modelCount_] = end;
      ++modelCount_;
    });
  } catch (const BadSyntax& e) {
    std::string text = e.message;
    if (!e.detail.empty()) text += " " + e.detail;
    if (text.size() > kMaxErrorText) text.resize(kMaxErrorText);
    // The walk may have collected some models before the error; they are dropped so that no
    // half-built index is used.
    names_.clear();
    modelCount_ = 0;
    ShowFileError(text, e.position);
    return 0;
  }

  Vector<int> starts(starts_.n), ends(ends_.n);
  int k = 0;
  // Pass 0 copies the listed models and pass 1 the hidden ones, each in file order. A file holding
  // A, zzzzB, C has the names A, C and ends with the ranges of A, C, zzzzB, so index 1 means C in
  // both.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < modelCount_; ++i) {
      if (hidden[i] != (pass == 1)) continue;
      starts[k] = starts_[i];
      ends[k] = ends_[i];
      ++k;
    }
  }
  starts_.Swap(starts);
  ends_.Swap(ends);
  return 1;
}

// Gives the first of several models with the same name. Hidden models are not in the list and give
// -1.
int YALibraryManager::FindModel(const std::string& name) const {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int>(i);
  return -1;
}

int YALibraryManager::CopyModelNames(std::vector<std::string>& list) const {
  list = names_;
  return static_cast<int>(list.size());
}

int YALibraryManager::GetModelStart(int index) const {
  // The limit is the count of all models, so the places after the listed names reach the hidden
  // ones.
  return index >= 0 && index < modelCount_ ? starts_[index] : -1;
}

int YALibraryManager::GetModelSize(int index) const {
  if (index < 0 || index >= modelCount_) return 0;
  // The end offset lies one past the model's last byte, and the extra one is room for the NUL: a
  // range of 100 to 350 holds 250 bytes and needs a buffer of 251.
  return ends_[index] - starts_[index] + 1;
}

// Hidden models are included, so a buffer of this size is large enough for ReadModel with any
// valid index. An empty index gives 0.
int YALibraryManager::GetMaxModelSize() const {
  int largest = 0;
  for (int i = 0; i < modelCount_; ++i) largest = std::max(largest, GetModelSize(i));
  return largest;
}

bool YALibraryManager::ReadModel(int index, char* buffer, int size) {
  std::string text;
  // A bad index has size 0 and can pass the size test; ReadModelText then refuses it. The buffer
  // is written only after both tests.
  if (size < GetModelSize(index) || !ReadModelText(index, text)) return false;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

bool YALibraryManager::ReadModelText(int index, std::string& text) {
  if (index < 0 || index >= modelCount_) return false;
  // The stream is opened afresh for each read, with the same path, kind and format as in Index,
  // because the offsets were counted in that stream.
  LibraryInputStream stream(libraryPath_, libraryKind_, libraryFormat_);
  if (!stream.IsOpen()) return false;
  std::istream& in = *stream.GetStream();
  const int length = ends_[index] - starts_[index];
  std::string bytes(static_cast<std::size_t>(length), '\0');
  in.seekg(starts_[index]);
  if (!in.read(bytes.data(), length)) return false;  // the file has shrunk since the index
  // The caller's string changes only here, so every failure above leaves it as it was.
  text.swap(bytes);
  return true;
}

bool YALibraryManager::CheckWritable() {
  if (GetLibraryHost().IsInUserLibraryFolder(libraryPath_)) return true;
  GetLibraryHost().ShowMessage(
      Quoted("The library file \"%s\" is not inside a library folder and is not changed.", libraryPath_));
  return false;
}

bool YALibraryManager::WriteBackup() {
  const std::string backup = BackupPathOf(libraryPath_);
  // The backup has a path of its own, so it is checked separately from the library, which
  // CheckWritable has covered.
  if (!GetLibraryHost().IsInUserLibraryFolder(backup)) {
    GetLibraryHost().ShowMessage(Quoted("Unable to write backup file: \n\"%s\"", backup));
    return false;
  }
  std::error_code ec;
  if (std::filesystem::exists(backup, ec)) {
    if (!std::filesystem::remove(backup, ec) || ec) {
      GetLibraryHost().ShowMessage(Quoted("Unable to delete file: \n\"%s\"", backup));
      return false;
    }
  }
  // The library keeps its place; the backup is a copy, so that no step
  // leaves the library existing only as its backup.
  std::string bytes;
  if (!ReadWholeFile(libraryPath_, bytes)) {
    GetLibraryHost().ShowMessage(Quoted("Unable to rename lib file: \n\"%s\"", libraryPath_));
    return false;
  }
  if (const std::string reason = WriteFileReplacing(backup, bytes); !reason.empty()) {
    GetLibraryHost().ShowMessage(Quoted("Unable to rename lib file: \n\"%s\"", libraryPath_) + "\n" + reason);
    return false;
  }
  return true;
}

// A library that did not exist when it was opened has no name left (the open
// failed), but its path was formed: the name it was formed from indexes it now.
void YALibraryManager::Reindex() {
  libraryName_ = pathName_;
  openResult_ = Index();
  if (openResult_ != 1) libraryName_.clear();
}

void YALibraryManager::ShowReadFailure() {
  GetLibraryHost().ShowMessage(Quoted("Unable to read library file: \n\"%s\"", libraryPath_));
}

// Copies the file without the listed models called `name` and puts `appended` at the end, so a
// replaced model moves behind the others. Both callers have already required kind -1. If the fresh
// index no longer lists the name, nothing is cut and the text is still added.
bool YALibraryManager::RewriteWithout(const std::string& name, const std::string& appended) {
  // Offsets from an index taken before the file changed on disk would cut
  // the wrong bytes, so the file is indexed afresh first.
  Reindex();
  std::string bytes;
  if (openResult_ != 1 || !ReadWholeFile(libraryPath_, bytes)) {
    ShowReadFailure();
    return false;
  }
  std::string kept;
  std::size_t from = 0;
  for (int i = 0; i < static_cast<int>(names_.size()); ++i) {
    if (names_[i] != name) continue;
    const std::size_t start = static_cast<std::size_t>(starts_[i]);
    const std::size_t end = static_cast<std::size_t>(ends_[i]);
    // The cuts must lie inside the file and follow one another without overlap; otherwise the
    // unsigned `start - from` would wrap round to a huge length.
    if (end > bytes.size() || start < from) {
      ShowReadFailure();
      return false;
    }
    // Keeps what lies between the previous cut and this one. Cutting 200 to 300 from 1000 bytes
    // keeps the first 200 here and the last 700 after the loop.
    kept.append(bytes, from, start - from);
    from = end;
  }
  kept.append(bytes, from, std::string::npos);
  kept += appended;
  if (const std::string reason = WriteFileReplacing(libraryPath_, kept); !reason.empty()) {
    GetLibraryHost().ShowMessage(Quoted("Unable to write library file: \n\"%s\"", libraryPath_) + "\n" +
                                 reason);
    return false;
  }
  // The rewrite has moved the models, so the offsets used above no longer fit the file.
  Reindex();
  return true;
}

bool YALibraryManager::CanWriteName(const std::string& name) {
  // The index reads a name back from one line, without escapes, and only up to
  // its length limit; any other name would leave a library that no longer opens.
  if (name.find_first_of(std::string("\r\n\"\0", 4)) != std::string::npos) {
    GetLibraryHost().ShowMessage(
        "A model name holding a line break, a double quote or a NUL character cannot be written to a "
        "library.");
    return false;
  }
  // A name that comes back unchanged is written bare and may use the full limit; one that needs
  // quotes may hold one character less.
  const bool bare = QuoteIfNotIdentifier(name.c_str()) == name;
  const std::size_t limit = bare ? YALibraryParser::kMaxName : YALibraryParser::kMaxName - 1;
  if (name.size() > limit) {
    GetLibraryHost().ShowMessage("The model name \"" + name.substr(0, 15) + "...\" is longer than the " +
                                 std::to_string(limit) + " characters a library holds.");
    return false;
  }
  return true;
}

// A library kind other than -1, or a name already present without `replace`, is refused quietly.
// The later checks show their own messages, and all of them come before the file is touched.
bool YALibraryManager::AppendModel(const std::string& name, const std::string& body, bool replace) {
  if (libraryKind_ != -1) return false;
  const bool present = FindModel(name) >= 0;
  if (present && !replace) return false;
  if (!CanWriteName(name)) return false;
  if (!CheckWritable()) return false;

  std::string trimmed = body;
  while (!trimmed.empty() && IsBlank(trimmed.back())) trimmed.pop_back();
  trimmed += '\n';
  // The leading line break puts the control line on a line of its own even if the file ends
  // without one. Name "X1" with body "a=1" and the default words gives a blank line, ".model X1",
  // "a=1", ".endmodel" and another blank line.
  const std::string text = WithCrLf("\n." + modelWord_ + " " + QuoteIfNotIdentifier(name.c_str()) + "\n" +
                                    trimmed + "." + endWord_ + "\n\n");

  if (present) return WriteBackup() && RewriteWithout(name, text);
  std::string bytes;
  std::error_code ec;
  // A missing file leaves `bytes` empty, and the write below creates it. One that exists but
  // cannot be read must stop here, or the write would replace its contents with the new model
  // alone.
  if (std::filesystem::exists(libraryPath_, ec) && !ReadWholeFile(libraryPath_, bytes)) {
    ShowReadFailure();
    return false;
  }
  if (const std::string reason = WriteFileReplacing(libraryPath_, bytes + text); !reason.empty()) {
    GetLibraryHost().ShowMessage(Quoted("Unable to write library file: \n\"%s\"", libraryPath_) + "\n" +
                                 reason);
    return false;
  }
  Reindex();
  return true;
}

bool YALibraryManager::BackupLibrary(const std::string& name) {
  if (libraryKind_ != -1 || FindModel(name) < 0) return false;
  if (!CheckWritable()) return false;
  // With nothing to append, the rewrite only deletes the model, and it runs only once the backup
  // is written.
  return WriteBackup() && RewriteWithout(name, {});
}

std::uint32_t YALibraryManager::ModelChecksum(const char* text) {
  if (text == nullptr) return 0;
  std::size_t b = 0, e = std::strlen(text);
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  std::uint32_t crc = CRC32(text + b, static_cast<int>(e - b));
  // A computed 0 becomes 1, so that 0 keeps meaning a null pointer. White space at the ends does
  // not count, but a changed line ending inside the text gives another checksum.
  return crc == 0 ? 1 : crc;
}

// Index and AppendModel both use these words, so set them before Open; a library already indexed
// keeps its old index. The word "amp" pairs ".amp" with ".endamp".
void YALibraryManager::SetModelKeyword(const std::string& word) {
  modelWord_ = word;
  endWord_ = "end" + word;
}

std::string YALibraryManager::GetDataSheetPath() { return GetFolder() + libraryName_ + ".pdf"; }

bool YALibraryManager::HasDataSheet() {
  std::error_code ec;
  return std::filesystem::is_regular_file(GetDataSheetPath(), ec);
}

bool YALibraryManager::IsScrambled() const {
  if (libraryKind_ == -1) return false;
  // Format -1 stands for the default format of the library's location. A library opened by file
  // name has returned false already.
  int format = libraryFormat_ == -1 ? GetLibraryLocation(libraryKind_).defaultFormat : libraryFormat_;
  return format == kLibraryScrambled;
}

void YALibraryManager::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteString(libraryName_);
    return;
  }
  // The name is read even when reopening is switched off, so that the archive stands at the next
  // item. Only the name was stored, so the models are indexed again from the file, and the outcome
  // is left in GetOpenResult.
  std::string name = ar.ReadString();
  if (reopenOnLoad_) Open(name, -1, -1);
}
