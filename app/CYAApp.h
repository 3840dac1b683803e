// CYAApp: the application object of Ostrel: start-up in its fixed order, shared objects, folders, settings.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/AppFolders.h"
#include "app/AppLibraryHost.h"
#include "app/AppSettings.h"
#include "app/DesignWizardRunner.h"
#include "app/RecentFileList.h"
#include "app/YAFontManager.h"
#include "dataflow/YAShell.h"
#include "platform/core/EventGuard.h"

class ChipLibraryIndex;
class LibraryProvisioning;
class ELObjTemplateManager;
class PLLContext;
class PLLDefaults;
class QPrinter;
class QWidget;
class StartupHooks;
class VCOShortformSource;

namespace platform {
class FileChooser;
class Profile;
}  // namespace platform

// One object for the life of the process. It installs itself as the shell
// and its library host and object templates as the engine's at start-up;
// the desktop's message, help and web-link sinks are installed by the
// program before it starts (tests install recording ones).
class CYAApp : public YAShell {
 public:
  static constexpr const char* kVersionString = "5.80.01";
  static constexpr const char* kTitle = "Corvelle";
  static constexpr int kRecentFileCount = 4;

  // `hooks` (not owned) supplies what later parts of the program bring; null takes the defaults.
  explicit CYAApp(StartupHooks* hooks = nullptr);
  ~CYAApp() override;
  CYAApp(const CYAApp&) = delete;
  CYAApp& operator=(const CYAApp&) = delete;

  // Start-up in its fixed order from the program's arguments (without the
  // program's own name); false when the program must end.
  bool InitInstance(const std::vector<std::string>& arguments);
  // Writes the settings back.
  void ExitInstance();

  // Called with the name of each start-up step as it begins.
  void SetStepObserver(std::function<void(const std::string&)> observer) { observer_ = std::move(observer); }

  // Exactly when no file was named: the start-up flow runs after the splash.
  bool StartupFlowWanted() const { return startupFlowWanted_; }
  // Runs the start-up flow when it is wanted (the splash closing calls it).
  void RunStartupFlowIfWanted();
  // The splash over the main frame as it is made; the program turns it on, tests leave it off.
  void SetSplashEnabled(bool on) { splashEnabled_ = on; }
  bool SplashEnabled() const { return splashEnabled_; }
  // Welcome pages or a tip, provisioning, the tutorial question and the start dialog.
  void OnStartupFlow();
  void OnViewWelcomePages();
  // Opens a design file as a dropped or chosen one is opened.
  bool OpenDocumentFile(const std::string& path);

  // YAShell
  std::string GetAppPath(int kind) override { return folders_.GetPath(kind); }
  void BeginWaitCursor() override;
  void EndWaitCursor() override;

  std::string GetAppPathFile(int kind, const std::string& file) const {
    return folders_.GetPath(kind) + file;
  }
  // A file the program writes for its user ("fonts.sav", "results.txt", "diag.txt"): in the per-user data
  // folder.
  std::string UserDataFile(const std::string& name) const { return folders_.UserDataFolder() + name; }
  // The same file about to be written: its folder is made when missing. Null, after a message naming the
  // folder, when there is no folder or it cannot be made.
  std::optional<std::string> WritableUserDataFile(const std::string& name) const;
  void SetLibraryFolder(const std::string* path) { folders_.SetLibraryFolder(path); }
  AppFolders& Folders() { return folders_; }
  AppSettings& Settings() { return settings_; }
  platform::Profile& Profile() { return *profile_; }
  YAFontManager& GetFontManager() { return fonts_; }
  ELObjTemplateManager& Templates() { return *templates_; }
  const ChipLibraryIndex* RestrictedChipIndex() const { return restricted_.get(); }
  const ChipLibraryIndex* StandardChipIndex() const { return standard_.get(); }
  const PLLDefaults* ChipDefaults() const { return defaults_.get(); }
  AppLibraryHost& LibraryHost() { return host_; }
  // The File menu's recent designs, most recent first.
  const std::vector<std::string>& RecentFiles() const { return recent_.Files(); }
  // A design opened or saved under `path` goes to the front of the list, and every File menu shows it.
  void AddRecentFile(const std::string& path);
  void RemoveRecentFile(const std::string& path);
  QWidget* MainWindow() const { return mainWindow_.get(); }
  // The printer every print run starts from; Print Setup chooses its paper,
  // orientation and margins for the whole session.
  QPrinter& Printer();

  bool IsRestrictedChip(const std::string& name) const;
  // The title of the chip library that holds the chip; "#" for a chip only
  // the restricted libraries hold; empty when none holds it.
  std::string GetChipLibraryName(const std::string& name) const;
  std::string GetVersionString() const { return kVersionString; }
  void SetLastFile(const std::string& path) { settings_.lastFile = path; }
  std::string GetTutorialListPath() const;
  int NextTipIndex(int count);
  void SetTipIndex(int index);
  PLLContext* PendingDesign() const { return pendingDesign_.get(); }
  // The record File New runs the wizard on: marked as a new design, so the pages take every reset a new
  // design wants, with the application's default library names.
  static std::unique_ptr<PLLContext> NewDesignRecord();
  bool TutorialRunning() const { return tutorial_; }

  // The new-design wizard on the record (File New, "PLL Configuration"): true
  // on Finish. Without an installed wizard nothing is shown and it is false.
  bool RunDesignWizard(PLLContext& design);
  void SetDesignWizardRunner(DesignWizardRunner runner) { wizardRunner_ = std::move(runner); }

  // The application's commands; false for a command it does not handle.
  bool OnCommand(unsigned id);

  // Help: 0 opens the contents.
  void ShowHelpContext(int contextId);

  // Child programs (argument vectors, never a command line) and the desktop.
  bool EditReferenceInEditor(const std::string& library, const std::string& model, bool wait);
  bool EditVCOInEditor(const std::string& library, const std::string& model, bool wait);
  void OpenTextEditorAtLine(const std::string& path, int line) { host_.OpenTextEditorAtLine(path, line); }
  // The tool is shown and confirmed before its first run in this session.
  bool RunChipProgrammingTool(const std::string& program, const std::string& settingsFile, bool wait);
  // An address without scheme; only web addresses are opened. When the
  // desktop has no browser for it, says so.
  bool OpenWebLink(const std::string& address);
  // Opens an existing local file with the desktop's viewer; false after a message otherwise.
  bool OpenWithShell(const std::string& path);
  // Opens a folder in the desktop's file manager; false when it is no folder or nothing answered.
  bool OpenFolderOnDesktop(const std::string& folder);
  // The library folder kept current from the shipped libraries; a copy that
  // meets problems asks, in the "Library Update Errors" window, to try again.
  LibraryProvisioning& Provisioning();
  void ProvisionLibraries();
  bool AddChipLibraryFile(const std::string& path, bool backup);
  bool AddRestrictedChipLibraryFile(const std::string& path);
  // "Customise &Tarvis": another library folder, the default one, or a fresh copy.
  void OnCustomise();

  // Last-write stamps of a library of the VCO or reference folder; 0 when it does not exist.
  std::int64_t GetLibraryFileTime(const std::string& library) const;
  std::int64_t GetReferenceLibraryFileTime(const std::string& library) const;

  // Replaces the starting of detached programs (tests record them).
  void SetDetachedStarter(std::function<bool(const std::vector<std::string>&)> starter) {
    startDetached_ = std::move(starter);
  }
  // Where File Open asks for the design; null takes the desktop's dialog (tests choose).
  void SetOpenChooser(platform::FileChooser* chooser) { openChooser_ = chooser; }
  // Replaces the desktop's opener of files, folders and web pages (tests record them).
  void SetDesktopOpener(std::function<bool(const std::string&)> opener) {
    openOnDesktop_ = std::move(opener);
  }

 private:
  void Step(const char* name);
  void ReadRecentFiles();
  void BuildVCOShortformCaches();
  void FileNew();
  void OpenFileFrom(const std::string& folder);
  void ExploreLibraryFolder();
  void ShowAbout();
  void PrintSetup();
  bool StartDetached(const std::vector<std::string>& argv);

  StartupHooks* hooks_;
  std::unique_ptr<StartupHooks> ownHooks_;
  std::function<void(const std::string&)> observer_;
  std::function<bool(const std::vector<std::string>&)> startDetached_;
  std::function<bool(const std::string&)> openOnDesktop_;
  DesignWizardRunner wizardRunner_;
  platform::FileChooser* openChooser_ = nullptr;
  AppFolders folders_;
  AppSettings settings_;
  AppLibraryHost host_;
  std::unique_ptr<platform::Profile> profile_;
  YAFontManager fonts_;
  std::unique_ptr<ELObjTemplateManager> templates_;
  std::unique_ptr<ChipLibraryIndex> restricted_;
  std::unique_ptr<ChipLibraryIndex> standard_;
  std::unique_ptr<PLLDefaults> defaults_;
  VCOShortformSource* previousVCOCatalogue_ = nullptr;
  bool vcoCatalogueInstalled_ = false;
  platform::FailureDescriber previousDescriber_ = nullptr;
  std::unique_ptr<LibraryProvisioning> provisioning_;
  bool splashEnabled_ = false;
  std::unique_ptr<PLLContext> pendingDesign_;
  RecentFileList recent_{kRecentFileCount};
  std::set<std::string> confirmedTools_;
  std::unique_ptr<QWidget> mainWindow_;
  std::unique_ptr<QPrinter> printer_;
  bool startupFlowWanted_ = false;
  bool tutorial_ = false;
  bool started_ = false;
  int waitCursors_ = 0;
};

// The running application; null outside its life.
CYAApp* GetApp();
// The running application's font manager; null without one.
YAFontManager* GetFontManager();

// The application's commands.
namespace AppCommand {
constexpr unsigned FileNew = 57600;
constexpr unsigned FileOpen = 57601;
constexpr unsigned OpenRefDesign = 33029;
constexpr unsigned PrintSetup = 57606;
constexpr unsigned About = 57664;
constexpr unsigned Help = 57670;
constexpr unsigned RunTutorial = 32853;
constexpr unsigned Support = 33013;
constexpr unsigned UsersForum = 33014;
constexpr unsigned VendorPllPage = 33009;
constexpr unsigned MakerWebSite = 33010;
constexpr unsigned WelcomePages = 33017;
constexpr unsigned Options = 33008;
constexpr unsigned ExploreLibraries = 33055;
constexpr unsigned VCOLibraryEditor = 33058;
constexpr unsigned ReferenceLibraryEditor = 33059;
constexpr unsigned StartupFlow = 32891;
}  // namespace AppCommand
