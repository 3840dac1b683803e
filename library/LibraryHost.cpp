// Default application services of the library code and the library location table.
#include "library/LibraryHost.h"

#include <filesystem>
#include <string>
#include <vector>

#include "dataflow/YAShell.h"
#include "library/LibraryFileErrorDlg.h"
#include "platform/core/InstallDir.h"
#include "platform/core/MessageSink.h"
#include "platform/core/Process.h"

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

std::string LibraryHost::GetAppPath(int folderKind) { return ::GetAppPath(folderKind); }

void LibraryHost::ShowMessage(const std::string& text, const std::string& caption) {
  platform::MessageBox box;
  box.text = text;
  box.caption = caption;
  platform::ShowMessageBox(box);
}

// Without a window of its own the dialog is told as a message box; it offers
// no Edit File, so nothing starts an editor unasked.
int LibraryHost::ShowLibraryFileError(LibraryFileErrorDlg& dialog) {
  platform::MessageBox box;
  box.caption = LibraryFileErrorDlg::kCaption;
  box.text = std::string(LibraryFileErrorDlg::kHeading) + "\n" + dialog.fileName + "\n" + dialog.errorText;
  box.icon = platform::MessageIcon::Error;
  platform::ShowMessageBox(box);
  return LibraryFileErrorDlg::kOk;
}

// The editor gets the file and the one-based position as separate
// arguments; no shell sees the file name.
void LibraryHost::OpenTextEditorAtLine(const std::string& path, int position) {
  std::vector<std::string> argv{platform::InstallDir() + "bin/multipad", path, std::to_string(position + 1)};
  if (!RunProgram(argv)) ShowMessage("CreateProcess failed.");
}

bool LibraryHost::RunProgram(const std::vector<std::string>& argv) {
  return platform::RunAndWait(argv).started;
}

bool LibraryHost::RunLibraryEditor(const std::string& libraryPath, const char* mode,
                                   const std::string& model) {
  const std::string m = mode ? mode : "";
  const int folder = m == "-m" ? kVCOLibraryFolder : m == "-r" ? kReferenceLibraryFolder : -1;
  const std::string root = folder < 0 ? std::string() : GetAppPath(folder);
  if (root.empty() || !IsInside(Resolved(libraryPath), Resolved(root))) return false;
  if (RunProgram({platform::InstallDir() + kLibraryEditorProgram, libraryPath, m + model})) return true;
  ShowMessage("CreateProcess failed.");
  return false;
}

bool LibraryHost::IsInUserLibraryFolder(const std::string& path) {
  std::filesystem::path file = Resolved(path);
  for (int kind : {kChipLibraryFolder, kRestrictedChipFolder, kVCOLibraryFolder, kReferenceLibraryFolder,
                   kPrescalerLibraryFolder, kOpAmpLibraryFolder, kMaskLibraryFolder}) {
    std::string folder = GetAppPath(kind);
    if (!folder.empty() && IsInside(file, Resolved(folder))) return true;
  }
  return false;
}

LibraryHost& GetLibraryHost() { return g_host ? *g_host : DefaultHost(); }
void SetLibraryHost(LibraryHost* host) { g_host = host; }
