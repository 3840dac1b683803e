// Default application services of the library code and the library location table.
#include "library/LibraryHost.h"

#include <filesystem>

#include "library/LibraryFileErrorDlg.h"

namespace {

LibraryHost& DefaultHost() {
  static LibraryHost host;
  return host;
}

LibraryHost* g_host = nullptr;

// Canonical form that tolerates missing trailing parts, so that ".." and
// symbolic links cannot lead a path out of a folder.
std::filesystem::path Resolved(const std::string& p) {
  std::error_code ec;
  std::filesystem::path r = std::filesystem::weakly_canonical(std::filesystem::absolute(p, ec), ec);
  return ec ? std::filesystem::path() : r.lexically_normal();
}

bool IsInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
  if (file.empty() || folder.empty()) return false;
  auto f = file.begin();
  for (auto d = folder.begin(); d != folder.end(); ++d) {
    if (d->empty()) continue;  // the trailing separator of a folder
    if (f == file.end() || *f != *d) return false;
    ++f;
  }
  return f != file.end();
}

}  // namespace

LibraryLocation GetLibraryLocation(int locationKind) {
  if (locationKind == 1) return {1, 1, kVCOTextFolder, kVCOLibraryFolder, 0};
  return {0, 0, kNoFolder, kProgramDataFolder, 0};
}

int GetVCOLibraryFormat() { return 1; }

std::string LibraryHost::GetAppPath(int) { return {}; }
void LibraryHost::ShowMessage(const std::string&, const std::string&) {}
int LibraryHost::ShowLibraryFileError(LibraryFileErrorDlg&) { return LibraryFileErrorDlg::kOk; }
void LibraryHost::OpenTextEditorAtLine(const std::string&, int) {}

bool LibraryHost::IsInUserLibraryFolder(const std::string& path) {
  std::filesystem::path file = Resolved(path);
  for (int kind : {kChipLibraryFolder, kRestrictedChipFolder, kVCOLibraryFolder, kReferenceLibraryFolder,
                   kPrescalerLibraryFolder, kOpAmpLibraryFolder}) {
    std::string folder = GetAppPath(kind);
    if (!folder.empty() && IsInside(file, Resolved(folder))) return true;
  }
  return false;
}

LibraryHost& GetLibraryHost() { return g_host ? *g_host : DefaultHost(); }
void SetLibraryHost(LibraryHost* host) { g_host = host; }
