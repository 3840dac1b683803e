// The library editor's application object without its windows.
#include "libraryeditor/CYAApp.h"

#include <algorithm>
#include <filesystem>

#include "foundation/ErrorDescription.h"
#include "library/ELObjTemplate.h"
#include "library/ObjectTemplates.h"
#include "libraryeditor/HostProduct.h"
#include "libraryeditor/YACommandLineInfo.h"
#include "platform/core/Archive.h"
#include "platform/core/Profile.h"

namespace kestrane {

namespace {

// Keeps the editor's start-up state and answers questions about it: mode, host product, folders,
// recent files and object templates. ReadCommandLine sets the mode, which chooses the profile name
// and the library subfolder; FindHostProduct sets the host name and version, from which the
// recent-file section is built. Both therefore come before the recent-file calls. The first object
// constructed becomes the running one, and its pointer is shared through this variable.
CYAApp* g_running = nullptr;

}  // namespace

CYAApp::CYAApp() : templates_(std::make_unique<ELObjTemplateManager>()) {
  if (!g_running) g_running = this;
  // Whatever a command throws is told in the program's own words.
  previousDescriber_ = platform::SetFailureDescriber(ErrorMessageText);
}

// Undoes what the object installed globally. The templates are withdrawn only if they are still
// this object's, because templates_ is destroyed right afterwards and the global pointer would
// dangle.
CYAApp::~CYAApp() {
  platform::SetFailureDescriber(previousDescriber_);
  if (GetObjectTemplates() == templates_.get()) SetObjectTemplates(nullptr);
  if (g_running == this) g_running = nullptr;
}

CYAApp* CYAApp::Running() { return g_running; }

void CYAApp::ReadCommandLine(const std::vector<std::string>& arguments) {
  YACommandLineInfo info('r');
  info.Parse(arguments);
  pendingLetter_ = info.CommandLetter();
  pendingModel_ = info.ModelName();
  referenceMode_ = info.IsReferenceMode();
  fileName_ = info.FileName();
}

std::string CYAApp::ApplicationName() const {
  return referenceMode_ ? "Reference Library Editor" : "VCO Library Editor";
}

void CYAApp::FindHostProduct(const std::string& programPath) {
  const std::filesystem::path folder = std::filesystem::path(programPath).parent_path();
  // "bin/editor" gives "bin/". A bare "editor" has no parent and gives an empty folder, for which
  // the search below uses ".".
  programFolder_ = folder.empty() ? std::string() : folder.string() + "/";
  hostName_.clear();
  hostVersion_.clear();
  libraryFolder_.clear();
  ProgramVersion host;
  if (FindHostInFolder(programFolder_.empty() ? "." : programFolder_, host)) {
    hostName_ = host.internalName;
    hostVersion_ = host.productVersion;
  }
  // The host keeps its library folder in its own profile; with no host nothing is found.
  if (hostName_.empty()) return;
  platform::Profile hostProfile(kProfileKey, hostName_);
  // The host's version is part of the section name: version "2.1" reads "lib dir" from "2.1
  // FileInfo".
  libraryFolder_ = hostProfile.GetString(hostVersion_ + " FileInfo", "lib dir", "");
}

std::string CYAApp::GetPath(int kind) const {
  if (kind == kProgramFolder) return programFolder_;
  if (kind == kLibraryFolder) return libraryFolder_ + (referenceMode_ ? "Ref/" : "VCO/");
  return {};
}

int CYAApp::TakeCommandLineModel(char& letter, std::string& name) {
  // A zero letter means nothing is pending; both outputs then stay as they were.
  if (pendingLetter_ == 0) return 0;
  letter = pendingLetter_;
  name = pendingModel_;
  pendingLetter_ = 0;
  pendingModel_.clear();
  return 1;
}

// The profile differs by mode and this section by host and version, so each combination has its
// own list.
std::string CYAApp::RecentFileSection() const { return hostName_ + " " + hostVersion_ + " Recent File List"; }

void CYAApp::LoadRecentFileList() {
  recentFiles_.clear();
  platform::Profile own(kProfileKey, ApplicationName());
  for (int i = 1; i <= kRecentFileCount; ++i) {
    const std::string f = own.GetString(RecentFileSection(), "File" + std::to_string(i));
    // Empty entries are skipped, so the list in memory has no gaps even if the stored numbering
    // does.
    if (!f.empty()) recentFiles_.push_back(f);
  }
}

// Writes the list in memory over the stored one, so LoadRecentFileList must run first or the
// earlier entries are lost. With A, B, C, D stored, adding C gives C, A, B, D, and adding E
// instead gives E, A, B, C.
void CYAApp::AddToRecentFileList(const std::string& path) {
  if (path.empty()) return;
  recentFiles_.erase(std::remove(recentFiles_.begin(), recentFiles_.end(), path), recentFiles_.end());
  recentFiles_.insert(recentFiles_.begin(), path);
  if (recentFiles_.size() > static_cast<std::size_t>(kRecentFileCount)) recentFiles_.resize(kRecentFileCount);
  platform::Profile own(kProfileKey, ApplicationName());
  // All four entries are written, the unused ones as empty text, so that no old path survives
  // behind a shorter list.
  for (int i = 1; i <= kRecentFileCount; ++i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    own.WriteString(RecentFileSection(), "File" + std::to_string(i),
                    k < recentFiles_.size() ? recentFiles_[k] : "");
  }
}

std::string CYAApp::RecentMenuText(const std::string& path) {
  if (path.size() <= static_cast<std::size_t>(kRecentMenuTextLength)) return path;
  // A path of 35 characters becomes "..." and its last 27, 30 in total; the end is kept because it
  // holds the file name.
  return "..." + path.substr(path.size() - (kRecentMenuTextLength - 3));
}

// The manager is installed before loading and stays installed when loading fails. A false result
// from Load and an ArchiveError give different messages; other exceptions pass through. On success
// `error` is left alone.
bool CYAApp::LoadTemplates(const std::string& path, std::string& error) {
  SetObjectTemplates(templates_.get());
  try {
    if (templates_->Load(path.c_str())) return true;
    error = "The object templates " + path + " could not be read.";
  } catch (const platform::ArchiveError& e) {
    error = "The object templates " + e.File() + " are damaged: " + e.Message();
  }
  return false;
}

ELObjTemplate* CYAApp::FindObjectTemplate(const std::string& name) const {
  // The leading "::" is needed: the plain name would find this member again and recurse without
  // end.
  return ::FindObjectTemplate(name.c_str());
}

}  // namespace kestrane
