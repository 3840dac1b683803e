// VCOShortformSelList: finding the libraries, compiling their ".sfm" caches and searching them.
#include "library/VCOShortformSelList.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "design/VCOContext.h"
#include "library/LibraryHost.h"
#include "library/LibraryInputStream.h"
#include "library/VCOLibManager.h"
#include "platform/core/Archive.h"
#include "platform/core/FileTime.h"
#include "platform/core/ReadFile.h"
#include "platform/core/SaveFile.h"

namespace {

constexpr int kVCOLocation = 1;
// Every record of a cache takes at least this many bytes, which bounds a damaged count.
constexpr std::size_t kMinRecordBytes = 100;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Caches written before 20 February 2013 (local time) predate the present record form.
std::int64_t CacheFormatDate() {
  std::tm t{};
  t.tm_year = 2013 - 1900;
  t.tm_mon = 1;
  t.tm_mday = 20;
  t.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&t));
}

void RemoveFile(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

// What a library file looked like when it was last compiled: its write time and size.
struct FileStamp {
  std::filesystem::file_time_type written;
  std::uintmax_t size = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& path) {
  std::error_code ec;
  FileStamp stamp;
  stamp.written = std::filesystem::last_write_time(path, ec);
  stamp.size = std::filesystem::file_size(path, ec);
  return stamp;
}

// Libraries whose compile failed, for the whole run: each failure is shown
// once, and the library is compiled again only after its file changes.
std::map<std::string, FileStamp>& FailedCompiles() {
  static std::map<std::string, FileStamp> failed;
  return failed;
}

}  // namespace

VCOShortformSelList::VCOShortformSelList() { SetListType(1); }

VCOShortformSelList::VCOShortformSelList(const PLLContext* design, bool designFilter, bool checkTuning,
                                         int listType)
    : designRecord(design), designFilter(designFilter), checkTuning(checkTuning) {
  SetListType(listType);
  DeleteAll();
}

VCOShortformSelList::VCOShortformSelList(const VCODesignFigures* design, bool designFilter, bool checkTuning,
                                         int listType)
    : design(design), designFilter(designFilter), checkTuning(checkTuning) {
  SetListType(listType);
  DeleteAll();
}

void VCOShortformSelList::SetListType(int type) {
  listType = type;
  if (type == 2) {
    typeMask = 2;
    title = "Choose VCXO";
  } else if (type == 1) {
    typeMask = 1;
    title = "Choose VCO";
  }
}

void VCOShortformSelList::Report(const std::string& text) {
  if (progress) progress->SetStatusText(text);
}

std::string VCOShortformSelList::Extension() const {
  return libraryFormat == kLibraryScrambled ? ".ldr" : ".lib";
}

void VCOShortformSelList::SetLibraryKind(int kind, bool append) {
  if (!append) DeleteAll();
  const LibraryLocation location = GetLibraryLocation(kVCOLocation);
  scrambleKind = location.scrambleKind;
  LibraryHost& host = GetLibraryHost();
  if (kind == 1) {
    libraryFormat = GetVCOLibraryFormat();
    folder = host.GetAppPath(libraryFormat == kLibraryPlainInAlt ? location.alternativeFolderKind
                                                                 : location.mainFolderKind);
  } else {
    libraryFormat = kLibraryPlain;
    folder = host.GetAppPath(location.mainFolderKind);
  }
  Report("Searching for libraries");
  RefreshShortforms();
  Search();
}

// Listed by name without regard to case, the order in which the program's
// home file system returns a folder.
std::vector<std::string> VCOShortformSelList::ListLibraries() const {
  std::vector<std::string> names;
  std::error_code ec;
  const std::string extension = Extension();
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_directory(ec)) continue;
    const std::filesystem::path& p = it->path();
    if (p.extension().string() != extension) continue;
    names.push_back(p.stem().string());
  }
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
  return names;
}

std::vector<std::string> VCOShortformSelList::SearchOrder(const std::vector<std::string>& libraries) const {
  std::string bytes;
  if (!platform::ReadFileBytes(folder + kSearchOrderFile, bytes)) return libraries;
  std::istringstream in(bytes);
  std::vector<std::string> ordered;
  std::vector<bool> taken(libraries.size(), false);
  std::string word;
  while (in >> word) {
    for (std::size_t i = 0; i < libraries.size(); ++i) {
      if (taken[i] || Lower(libraries[i]) != Lower(word)) continue;
      taken[i] = true;
      ordered.push_back(libraries[i]);
      break;
    }
  }
  for (std::size_t i = 0; i < libraries.size(); ++i)
    if (!taken[i]) ordered.push_back(libraries[i]);
  return ordered;
}

bool VCOShortformSelList::IsUpToDate(const std::string& name) const {
  const std::int64_t cache = platform::FileModificationTime(ShortformPath(name));
  if (cache == 0 || cache < CacheFormatDate()) return false;
  return !platform::IsWrittenAfter(folder + name + Extension(), ShortformPath(name));
}

bool VCOShortformSelList::FailedUnchanged(const std::string& name) const {
  const std::string path = folder + name + Extension();
  const auto it = FailedCompiles().find(path);
  return it != FailedCompiles().end() && it->second == StampOf(path);
}

void VCOShortformSelList::RefreshShortforms() {
  for (const std::string& name : ListLibraries())
    if (!IsUpToDate(name) && !FailedUnchanged(name)) CompileLibrary(name, ShortformPath(name));
}

bool VCOShortformSelList::CompileLibrary(const std::string& name, const std::string& shortformPath) {
  const std::string path = folder + name + Extension();
  const FileStamp before = StampOf(path);
  const bool compiled = CompileFile(name, shortformPath);
  if (compiled)
    FailedCompiles().erase(path);
  else
    FailedCompiles()[path] = before;
  return compiled;
}

bool VCOShortformSelList::CompileFile(const std::string& name, const std::string& shortformPath) {
  Report("Compiling library: " + name);
  // A cache that no longer describes its library must not be searched.
  RemoveFile(shortformPath);
  // Both forms of a name share this cache: it always describes the form OpenByName prefers.
  VCOLibManager library;
  if (library.OpenByName(name) != 1) return false;

  // A model that fails has shown its error; it stays out of the cache, so that
  // the library is compiled, and the model tried, again once the file changes.
  std::vector<std::unique_ptr<VCOShortform>> rows;
  for (const std::string& model : library.GetModelNames()) {
    VCOContext record;
    if (!library.LoadModel(model, record, 0)) continue;
    auto row = std::make_unique<VCOShortform>();
    row->FillFrom(record);
    rows.push_back(std::move(row));
  }
  platform::Archive ar = platform::Archive::ForStoring(shortformPath);
  ar.WriteUInt32(static_cast<std::uint32_t>(rows.size()));
  for (auto& row : rows) row->Serialize(ar);
  return platform::SaveArchive(shortformPath, ar).ok;
}

bool VCOShortformSelList::ReadShortforms(const std::string& name, const std::string& path,
                                         const VCODesignFigures* figures) {
  std::vector<std::unique_ptr<VCOShortform>> kept;
  try {
    platform::Archive ar = platform::Archive::FromFile(path);
    const std::uint32_t count = ar.ReadUInt32();
    const std::size_t limit = std::min<std::size_t>(count, ar.Bytes().size() / kMinRecordBytes);
    for (std::size_t i = 0; i < limit; ++i) {
      auto row = std::make_unique<VCOShortform>();
      row->Serialize(ar);
      row->library = name;
      if (!(row->options & static_cast<std::uint32_t>(typeMask))) continue;
      if (row->options & VCOShortform::kOptionSpecialFunction) continue;
      if (designFilter && figures &&
          !row->MatchesDesign(*figures, designDividerOnly ? -1 : 0, checkTuning != 0))
        continue;
      kept.push_back(std::move(row));
    }
  } catch (const platform::ArchiveError&) {
    return false;
  }
  for (auto& row : kept) Append(row.release());
  return true;
}

void VCOShortformSelList::Search() {
  VCODesignFigures recordFigures;
  const VCODesignFigures* figures = design;
  if (designRecord) {
    recordFigures = VCODesignFigures::Of(*designRecord);
    figures = &recordFigures;
  }
  for (const std::string& name : SearchOrder(ListLibraries())) {
    Report("Searching library: " + name);
    const std::string path = ShortformPath(name);
    if (platform::FileModificationTime(path) == 0) continue;  // no cache: the library could not be compiled
    // A damaged cache is compiled afresh once; one that stays damaged is left out.
    if (!ReadShortforms(name, path, figures) && !FailedUnchanged(name) && CompileLibrary(name, path))
      ReadShortforms(name, path, figures);
  }
}
