// The application object: its start-up order, the shared objects it owns and its settings.
#include "app/CYAApp.h"

#include <QApplication>
#include <QCursor>
#include <QPrinter>
#include <QWidget>
#include <filesystem>

#include "analysis/PlotMask.h"
#include "analysis/SystemDialogs.h"
#include "app/CMainFrame.h"
#include "app/FileDropOpener.h"
#include "app/LibraryProvisioning.h"
#include "app/StartupHooks.h"
#include "controls/AxisScalePPage.h"
#include "controls/ELDoublePropertySheet.h"
#include "controls/EditPlotMaskDialog.h"
#include "controls/MarkerPositionDialog.h"
#include "controls/PLLOptionsDialog.h"
#include "controls/ProgramDetailsDialog.h"
#include "controls/ReportOptionsDialog.h"
#include "controls/TraceFileDialogs.h"
#include "controls/YADrawRectproperties.h"
#include "design/DesignApplication.h"
#include "design/PLLContext.h"
#include "design/PLLDefaults.h"
#include "foundation/ErrorDescription.h"
#include "library/ChipLibraryIndex.h"
#include "library/ChipSelectorGuide.h"
#include "library/ELObjTemplate.h"
#include "library/ObjectTemplates.h"
#include "library/VCOShortformCatalogue.h"
#include "library/VCOShortformSelList.h"
#include "loopfilter/LoopFilterTypeRegistration.h"
#include "platform/core/Archive.h"
#include "platform/core/EventGuard.h"
#include "platform/core/InstallDir.h"
#include "platform/core/MessageSink.h"
#include "platform/core/Profile.h"
#include "platform/gui/KeptPixelsStyle.h"
#include "platform/gui/ProjectFonts.h"
#include "presentation/PlotDocContext.h"
#include "presentation/PlotFormattedText.h"
#include "presentation/PlotPeripheryCommands.h"
#include "presentation/PlotSchematic.h"
#include "presentation/PlotSchematicLibrary.h"
#include "schematic/DrawFonts.h"
#include "schematic/YAPLLSchematic.h"

namespace {

// Brings the application up in a fixed order, publishes its shared objects to the rest of the
// program and withdraws them again at the end. The constructor sets the global pointer and the
// failure describer; InitInstance then loads profile, folders, settings, templates and indexes,
// creates the main window and opens a file named on the command line. Later calls work on that
// state, so those that use the profile need InitInstance to have created it. ExitInstance writes
// settings and recent files, and the destructor takes back what was installed globally.
CYAApp* g_app = nullptr;

bool FolderExists(const std::string& path) {
  std::error_code ec;
  // The error_code form makes a path that cannot be examined count as no folder instead of
  // throwing.
  return std::filesystem::is_directory(path, ec);
}

// The plots' dialogs open over the main window.
void InstallPlotDialogs(QWidget* mainWindow) {
  // A runner added here needs its counterpart in RemovePlotDialogs, or it keeps pointing at a
  // window that is gone.
  InstallReportOptionsRunner(mainWindow);
  InstallPlotMaskEditor(mainWindow);
  InstallAxesSheetRunner(mainWindow);
  InstallTraceFileDialogs(mainWindow);
  InstallMarkerPositionDialog(mainWindow);
  InstallDrawObjectDialogs(mainWindow);
  InstallProgrammingAssistant(mainWindow);
  InstallPLLOptionsDialog(mainWindow);
  InstallPropertiesSheet(mainWindow);
}

// The installed dialogs hold the main window, which goes with the application.
void RemovePlotDialogs() {
  ReportOptionsSheet::SetRunner(nullptr);
  PlotMask::SetEditRunner(nullptr);
  SetAxesSheetRunner(nullptr);
  SetLoadTraceRunner(nullptr);
  SetSaveTraceRunner(nullptr);
  SetMarkerPositionRunner(nullptr);
  InstallDrawObjectDialogs(nullptr);
  InstallProgrammingAssistant(nullptr);
  InstallPLLOptionsDialog(nullptr);
  InstallPropertiesSheet(nullptr);
}

}  // namespace

CYAApp* GetApp() { return g_app; }
// Callers can get null here, before the application is constructed or after it is destroyed.
YAFontManager* GetFontManager() { return g_app ? &g_app->GetFontManager() : nullptr; }

CYAApp::CYAApp(StartupHooks* hooks)
    : hooks_(hooks), host_(folders_), templates_(std::make_unique<ELObjTemplateManager>()) {
  // Only default hooks are owned; hooks passed in must outlive this object, which calls them
  // through a plain pointer.
  if (!hooks_) {
    ownHooks_ = std::make_unique<StartupHooks>();
    hooks_ = ownHooks_.get();
  }
  // Set in the constructor, so GetApp already answers while InitInstance runs its steps.
  g_app = this;
  // Whatever a command, an open or a posted call throws is told in the program's own words.
  previousDescriber_ = platform::SetFailureDescriber(ErrorMessageText);
}

CYAApp::~CYAApp() {
  // The host lets go of the window before it is destroyed, and the window goes while the objects
  // it may reach through the application still exist.
  host_.SetMainWindow(nullptr);
  mainWindow_.reset();
  // These globals are set only by InitInstance; an application that never started leaves them
  // alone.
  if (started_) {
    RemovePlotDialogs();
    SetDrawFontLookup(nullptr);
    SetShell(nullptr);
    SetLibraryHost(nullptr);
    SetObjectTemplates(nullptr);
    // The engine holds a plain pointer to defaults_, which is freed with this object's members.
    DesignApplication::Running().defaults = nullptr;
  }
  if (vcoCatalogueInstalled_) VCOShortformSource::SetCurrent(previousVCOCatalogue_);
  platform::SetFailureDescriber(previousDescriber_);
  // The global is cleared only if it still names this object, so a later application keeps its
  // place.
  if (g_app == this) g_app = nullptr;
}

void CYAApp::Step(const char* name) {
  if (observer_) observer_(name);
}

bool CYAApp::InitInstance(const std::vector<std::string>& arguments) {
  // Before the first window, so that every one is laid out in the shipped fonts.
  platform::gui::UseProjectFonts();
  platform::gui::UseKeptPixelsStyle();
  // The one thing the command line says: a design to open, or none and the start-up flow.
  Step("command line");
  // The first argument that is neither empty nor starts with a dash wins: "-x", "a", "b" gives
  // "a". Later names are ignored, and dashes alone leave the start-up flow wanted.
  std::string file;
  for (const std::string& a : arguments)
    if (!a.empty() && a[0] != '-' && file.empty()) file = a;
  startupFlowWanted_ = file.empty();

  // Set before the first global is installed, so the destructor withdraws them even when a later
  // step returns false.
  started_ = true;
  SetShell(this);
  SetLibraryHost(&host_);

  Step("profile key");
  profile_ = std::make_unique<platform::Profile>(AppSettings::kProfileKey, AppSettings::kProfileName);

  Step("install folder");
  // Folders come before the settings, which are loaded with them, and before every resource path
  // built below.
  folders_.SetInstallFolder(platform::InstallDir());
  folders_.SetUserDataFolder(platform::UserDataFolder() + "/" + AppSettings::kProfileKey + "/" + kTitle);

  Step("recent files");
  ReadRecentFiles();

  Step("settings");
  settings_.Load(*profile_, folders_, FolderExists);

  Step("templates.dat");
  // The manager is installed before it is filled, so a damaged file costs a message but start-up
  // goes on with the manager in place.
  SetObjectTemplates(templates_.get());
  try {
    templates_->Load("templates.dat");
  } catch (const platform::ArchiveError& e) {
    platform::ShowMessageBox("The object templates " + e.File() + " are damaged: " + e.Message());
  }

  Step("document template");
  // The kinds of drawing object the workbook's documents read from their files.
  RegisterPlotObjectMakers();
  RegisterSchematicObjectMaker();
  RegisterResultsTextMaker();
  // The loop's picture on the "Schematic" worksheet, and its kind of drawing object.
  InstallLoopSchematicMaker();
  // Drawing texts take their fonts by role from the application's manager.
  SetDrawFontLookup([this](int role) -> std::optional<platform::Font> {
    // A role without a font yields an empty optional, leaving the choice to the caller. The lookup
    // captures this object, so the destructor has to clear it.
    const FontDescription* font = fonts_.GetFont(role);
    return font ? std::optional<platform::Font>(font->ToFont()) : std::nullopt;
  });
  hooks_->RegisterDocumentTemplate(*this);

  Step("schematic libraries");
  hooks_->LoadSchematicLibraries(*this);
  // The plots' schematic objects draw their symbols from the generic library.
  InstallSchematicLibrarySymbolLookup();

  Step("restricted chip index");
  restricted_ = std::make_unique<ChipLibraryIndex>();
  restricted_->BuildNDAIndex();
  Step("standard chip index");
  standard_ = std::make_unique<ChipLibraryIndex>();
  standard_->BuildStandardIndex();

  Step("main frame");
  // The frame the hook returns is owned here from now on; null ends start-up.
  mainWindow_.reset(hooks_->CreateMainFrame(*this));
  if (!mainWindow_) return false;
  host_.SetMainWindow(mainWindow_.get());
  InstallPlotDialogs(mainWindow_.get());
  // A dropped file takes the same hook as one named on the command line.
  new FileDropOpener(mainWindow_.get(),
                     [this](const std::string& path) { hooks_->OpenDocumentFile(*this, path); });

  // No empty document is ever made at start: without a file there is nothing to open.
  Step("no empty document");

  Step("loop-filter topologies");
  RegisterLoopFilterTypes();

  Step("plldef.dat");
  defaults_ = std::make_unique<PLLDefaults>();
  defaults_->Load(GetAppPathFile(AppFolders::kResource, "plldef.dat").c_str());
  DesignApplication::Running().defaults = defaults_.get();

  // The designs build their lists of suitable VCOs (the frequency page its modules) from this catalogue.
  if (!vcoCatalogueInstalled_)
    previousVCOCatalogue_ = VCOShortformSource::SetCurrent(&VCOShortformCatalogue::Instance());
  // The flag keeps a repeated call from recording our own catalogue as the previous one, which the
  // destructor restores.
  vcoCatalogueInstalled_ = true;
  if (folders_.LibraryFolderValid()) {
    Step("VCO short-form lists");
    BuildVCOShortformCaches();
  }

  Step("open file");
  // The file opens only after the makers, topologies, defaults and catalogue are in place. A
  // failure returns before the window is ever shown.
  if (!file.empty() && !hooks_->OpenDocumentFile(*this, file)) return false;
  mainWindow_->show();
  return true;
}

void CYAApp::RunStartupFlowIfWanted() {
  // The flag stays set, so calling this again runs the flow again.
  if (startupFlowWanted_) hooks_->RunStartupFlow(*this);
}

void CYAApp::ReadRecentFiles() { recent_.Read(*profile_, AppSettings::Section(RecentFileList::kSection)); }

void CYAApp::AddRecentFile(const std::string& path) {
  recent_.Add(path);
  // With no window yet, or one of another class, the cast gives null and only the list changes.
  // The list reaches the profile in ExitInstance.
  if (auto* frame = dynamic_cast<CMainFrame*>(mainWindow_.get())) frame->RefreshRecentFileMenus();
}

void CYAApp::RemoveRecentFile(const std::string& path) {
  if (!recent_.Remove(path)) return;
  if (auto* frame = dynamic_cast<CMainFrame*>(mainWindow_.get())) frame->RefreshRecentFileMenus();
}

void CYAApp::BuildVCOShortformCaches() {
  // Both objects are temporary; what matters is what selecting each library kind leaves behind, so
  // the catalogue must be installed first.
  PLLContext design;
  VCOShortformSelList list(&design, false, false, 1);
  list.SetLibraryKind(1, false);
  list.SetLibraryKind(2, false);
}

void CYAApp::ExitInstance() {
  // Without a profile, start-up never got far enough to have settings to write.
  if (!profile_) return;
  const bool saved = settings_.Save(*profile_, folders_);
  // Both writes run before either result is tested, so a failure of the first does not lose the
  // recent files, and one message covers both.
  const bool listed = recent_.Write(*profile_, AppSettings::Section(RecentFileList::kSection));
  if (!saved || !listed)
    platform::ShowMessageBox("The settings could not be written to " + profile_->FilePath() + ".");
}

std::optional<std::string> CYAApp::WritableUserDataFile(const std::string& name) const {
  const std::string& folder = folders_.UserDataFolder();
  // An empty folder would turn the name into a path relative to the working directory.
  if (folder.empty()) {
    platform::ShowMessageBox("There is no folder for " + name + ": the user's data folder is not known.");
    return std::nullopt;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The second test catches a path that exists but is not a folder when no error was reported.
  if (ec || !FolderExists(folder)) {
    platform::ShowMessageBox("Could not make the folder " + folder + " for " + name + ": " +
                             (ec ? ec.message() : std::string("it is not a folder")));
    return std::nullopt;
  }
  // The name is appended without a separator, so the folder must end in one.
  return folder + name;
}

void CYAApp::BeginWaitCursor() {
  // Calls nest: only the first sets the cursor and only the matching last End restores it, because
  // Qt stacks override cursors and each one set needs one restore.
  if (waitCursors_++ == 0 && qApp) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CYAApp::EndWaitCursor() {
  // A surplus call finds the count at zero and does nothing, so it cannot remove a cursor set
  // elsewhere.
  if (waitCursors_ > 0 && --waitCursors_ == 0 && qApp) QApplication::restoreOverrideCursor();
}

bool CYAApp::IsRestrictedChip(const std::string& name) const {
  // Until the restricted index exists, no chip counts as restricted.
  return restricted_ && restricted_->Contains(name);
}

std::string CYAApp::GetChipLibraryName(const std::string& name) const {
  PLLContext design;
  ChipSelectorGuide guide(&design, 0);
  std::string file = guide.GetLibraryFile(name);
  // The guide's answer comes first, so a chip it finds never gets the mark, even if the restricted
  // index holds it too.
  if (file.empty() && IsRestrictedChip(name)) file = "#";
  return file;
}

std::string CYAApp::GetTutorialListPath() const {
  return tutorial_ ? GetAppPathFile(AppFolders::kResource, "tutlist.txt") : std::string();
}

int CYAApp::NextTipIndex(int count) {
  const std::string section = AppSettings::Section("Settings");
  // A stored index out of the range of tips (a profile edited by hand) starts them again.
  const int stored = profile_->GetInt(section, "index", 0);
  // With a count of 10000, a stored 4 gives 5 and 9998 gives 9999, while 9999, anything higher and
  // negatives give 0. A count of 1 or less always gives 0.
  const int index = stored >= 0 && stored < count - 1 ? stored + 1 : 0;
  // Stored at once, so the step forward survives even if the caller never reports back through
  // SetTipIndex.
  profile_->WriteInt(section, "index", index);
  return index;
}

// Writes the entry NextTipIndex reads, so the next start continues one past this index.
void CYAApp::SetTipIndex(int index) { profile_->WriteInt(AppSettings::Section("Settings"), "index", index); }
