// CYAApp of the library editor: mode, host product, folders and the command-line model.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/EventGuard.h"

class ELObjTemplate;
class ELObjTemplateManager;

namespace kestrane {

// The editor's application object. It lives in a namespace of its own: the
// main program's application object has the same name.
class CYAApp {
 public:
  static constexpr const char* kProfileKey = "Brenhold";
  static constexpr const char* kVersionLine = "Tarvis Library Editor Version 1.30.01";
  static constexpr const char* kHelpKeyword = "library file editor";
  static constexpr int kRecentFileCount = 4;
  static constexpr int kRecentMenuTextLength = 30;

  enum PathKind { kProgramFolder = 10, kLibraryFolder = 11 };

  CYAApp();
  ~CYAApp();
  CYAApp(const CYAApp&) = delete;
  CYAApp& operator=(const CYAApp&) = delete;

  // The running application object, or null.
  static CYAApp* Running();

  // Takes mode, command letter and model name from the arguments (without the program's name).
  void ReadCommandLine(const std::vector<std::string>& arguments);
  // "Reference Library Editor" or "VCO Library Editor"; also the name of the editor's own profile, so
  // that the two modes keep separate settings.
  std::string ApplicationName() const;

  // Program folder := the folder of `programPath` with its trailing '/'; finds the host product among
  // the version files there and reads its library folder from the host's profile (never written).
  void FindHostProduct(const std::string& programPath);

  // Kind 10 the program folder; kind 11 the library folder followed by "Ref/" or "VCO/"; else empty.
  std::string GetPath(int kind) const;
  bool IsReferenceMode() const { return referenceMode_; }
  // Hands out the command-line letter and model name once.
  int TakeCommandLineModel(char& letter, std::string& name);

  // "<host> <version> Recent File List".
  std::string RecentFileSection() const;
  // Reads the recent files from the editor's own profile.
  void LoadRecentFileList();
  const std::vector<std::string>& RecentFiles() const { return recentFiles_; }
  // Puts `path` first in the list and writes the list back to the editor's profile.
  void AddToRecentFileList(const std::string& path);
  // A recent file's menu text: at most 30 characters, the start replaced by "..." when longer.
  static std::string RecentMenuText(const std::string& path);

  // Loads the object templates from a "templates.dat" file and installs them for the engine.
  bool LoadTemplates(const std::string& path, std::string& error);
  ELObjTemplate* FindObjectTemplate(const std::string& name) const;

  const std::string& HostName() const { return hostName_; }
  const std::string& HostVersion() const { return hostVersion_; }
  const std::string& LibraryFolder() const { return libraryFolder_; }
  const std::string& FileName() const { return fileName_; }

 private:
  std::string programFolder_;
  std::string hostName_;
  std::string hostVersion_;
  std::string libraryFolder_;
  bool referenceMode_ = false;
  char pendingLetter_ = 0;
  std::string pendingModel_;
  std::string fileName_;
  std::vector<std::string> recentFiles_;
  std::unique_ptr<ELObjTemplateManager> templates_;
  platform::FailureDescriber previousDescriber_ = nullptr;
};

}  // namespace kestrane
