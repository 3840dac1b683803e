// The application's commands, its child programs, help and the desktop's opener.
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrinter>
#include <QUrl>
#include <filesystem>

#include "app/AboutDialog.h"
#include "app/CYAApp.h"
#include "app/ChildPrograms.h"
#include "app/DesignFileNames.h"
#include "app/DesignWindows.h"
#include "app/PLLWorkbookDoc.h"
#include "app/StartupHooks.h"
#include "controls/PageSetupDialog.h"
#include "dataflow/RecalcMessageTexts.h"
#include "design/PLLContext.h"
#include "platform/core/FileChooser.h"
#include "platform/core/FileTime.h"
#include "platform/core/HelpSink.h"
#include "platform/core/MessageSink.h"
#include "platform/core/NumberText.h"
#include "platform/core/Process.h"
#include "platform/core/WebLink.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/SessionPrinter.h"

namespace {

// The vendor's and the maker's pages.
constexpr const char* kUsersForum = "www.brenhold.example/forum";
// Like the forum address, these carry no scheme; OpenWebLink passes them through WebLinkAddress
// before anything is opened.
constexpr const char* kVendorPllPage = "www.brenhold.example/pll";
constexpr const char* kMakerWebSite = "www.brenhold.example";

// For starts where the text names no program; RunChipProgrammingTool builds its own message with
// the name in it.
constexpr const char* kCreateProcessFailed = "CreateProcess failed.";

// The error_code overload answers false instead of throwing, so a missing file and one that cannot
// be examined look the same to the caller.
bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

// Runs the action for a command id and answers whether the id is known here. True does not mean
// success: a cancelled wizard or an editor that failed to start still answers true, and false
// leaves the id for the caller to deal with.
bool CYAApp::OnCommand(unsigned id) {
  switch (id) {
    case AppCommand::FileNew:
      FileNew();
      return true;
    case AppCommand::FileOpen:
      OpenFileFrom({});
      return true;
    case AppCommand::OpenRefDesign: {
      const std::string folder = folders_.LibraryFolder() + "ReferenceDesigns/";
      if (std::filesystem::is_directory(folder)) OpenFileFrom(folder);
      return true;
    }
    case AppCommand::PrintSetup:
      PrintSetup();
      return true;
    case AppCommand::About:
      ShowAbout();
      return true;
    case AppCommand::Help:
      ShowHelpContext(0);
      return true;
    case AppCommand::RunTutorial:
      // The flag is up while FileNew runs the wizard and opens the document, so code called from
      // there can tell a tutorial run from an ordinary new design. It has to drop again
      // afterwards, or the next FileNew would count as a tutorial too.
      tutorial_ = true;
      FileNew();
      tutorial_ = false;
      return true;
    case AppCommand::Support:
      ShowHelpContext(20007);
      return true;
    case AppCommand::UsersForum:
      OpenWebLink(kUsersForum);
      return true;
    case AppCommand::VendorPllPage:
      OpenWebLink(kVendorPllPage);
      return true;
    case AppCommand::MakerWebSite:
      OpenWebLink(kMakerWebSite);
      return true;
    case AppCommand::WelcomePages:
      hooks_->ShowWelcomePages(*this);
      return true;
    case AppCommand::Options:
      hooks_->ShowOptions(*this);
      return true;
    case AppCommand::ExploreLibraries:
      ExploreLibraryFolder();
      return true;
    case AppCommand::VCOLibraryEditor:
      if (!StartDetached(VCOEditorCommand(folders_))) ShowTextMessage(kCreateProcessFailed);
      return true;
    case AppCommand::ReferenceLibraryEditor:
      if (!StartDetached(ReferenceEditorCommand(folders_))) ShowTextMessage(kCreateProcessFailed);
      return true;
    case AppCommand::StartupFlow:
      RunStartupFlowIfWanted();
      return true;
    default:
      return false;
  }
}

std::unique_ptr<PLLContext> CYAApp::NewDesignRecord() { return std::make_unique<PLLContext>(nullptr, 1); }

// The record stays in pendingDesign_ while the wizard fills it and while OpenNewDocument runs, as
// that hook is handed only the application. It is dropped afterwards whether or not a document was
// opened, so the hook must take what it needs before it returns.
void CYAApp::FileNew() {
  pendingDesign_ = NewDesignRecord();
  if (RunDesignWizard(*pendingDesign_)) hooks_->OpenNewDocument(*this);
  pendingDesign_.reset();
}

// With no runner set the answer is false, just as for a wizard that was declined, and FileNew then
// opens nothing.
bool CYAApp::RunDesignWizard(PLLContext& design) { return wizardRunner_ && wizardRunner_(*this, design); }

void CYAApp::OpenFileFrom(const std::string& folder) {
  platform::FileChoice choice;
  choice.open = true;
  choice.mustExist = true;
  choice.title = "Open";
  choice.filter = PLLWorkbookDoc::kFileFilter;
  // Beside the design in front, else in the user's designs folder.
  choice.initialFolder = folder.empty() ? DesignDialogFolder(ActiveDesignPath(*this)) : folder;
  // Built even when openChooser_ replaces it, because the reference below needs an object that
  // lives until Choose has returned.
  platform::gui::DesktopFileChooser desktop;
  platform::FileChooser& chooser = openChooser_ ? *openChooser_ : desktop;
  std::string path;
  if (chooser.Choose(choice, &path)) hooks_->OpenDocumentFile(*this, path);
}

void CYAApp::ExploreLibraryFolder() { OpenFolderOnDesktop(folders_.LibraryFolder()); }

// Answers false, with no message, for an empty name or one that is not an existing directory. A
// set openOnDesktop_ gets the bare path, while Qt gets it as a file URL.
bool CYAApp::OpenFolderOnDesktop(const std::string& folder) {
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return false;
  return openOnDesktop_ ? openOnDesktop_(folder)
                        : QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder)));
}

void CYAApp::ShowAbout() {
  AboutDialog about(mainWindow_.get());
  about.exec();
}

// Created on first use and then kept, so what PrintSetup changes is what later callers of
// Printer() find.
QPrinter& CYAApp::Printer() {
  if (!printer_) printer_ = std::make_unique<platform::gui::SessionPrinter>();
  return *printer_;
}

// The dialog changes the printer only on OK.
void CYAApp::PrintSetup() { PageSetupDialog::Run(mainWindow_.get(), Printer()); }

void CYAApp::ShowHelpContext(int contextId) { platform::CurrentHelpSink().ShowHelp(contextId); }

// A set startDetached_ takes the place of the platform call. The answer tells only whether the
// child started, not how it ended.
bool CYAApp::StartDetached(const std::vector<std::string>& argv) {
  if (startDetached_) return startDetached_(argv);
  return platform::StartDetached(argv).started;
}

// With wait, the host runs the editor and its answer goes back unchanged, with no message from
// here. Without wait, the editor is started detached and a failed start is reported. The library
// name comes without folder or extension: "abc" in the library folder "/u/lib/" gives
// "/u/lib/Ref/abc.lib".
bool CYAApp::EditReferenceInEditor(const std::string& library, const std::string& model, bool wait) {
  const std::string path = folders_.GetPath(AppFolders::kReference) + library + ".lib";
  if (wait) return host_.RunLibraryEditor(path, "-r", model);
  if (StartDetached(LibraryEditorOnModel(folders_, path, "-r", model))) return true;
  ShowTextMessage(kCreateProcessFailed);
  return false;
}

// Works as EditReferenceInEditor does, but on a file in the VCO folder and with "-m" in place of
// "-r" before the model.
bool CYAApp::EditVCOInEditor(const std::string& library, const std::string& model, bool wait) {
  const std::string path = folders_.GetPath(AppFolders::kVCO) + library + ".lib";
  if (wait) return host_.RunLibraryEditor(path, "-m", model);
  if (StartDetached(LibraryEditorOnModel(folders_, path, "-m", model))) return true;
  ShowTextMessage(kCreateProcessFailed);
  return false;
}

// Asks before a program is started for the first time. Consent is kept under the exact program
// text, so the same tool with another settings file starts unasked, while the same tool under a
// differently written path asks again. A refusal is not recorded, and the next call repeats the
// question.
bool CYAApp::RunChipProgrammingTool(const std::string& program, const std::string& settingsFile, bool wait) {
  if (!confirmedTools_.count(program)) {
    platform::MessageBox box;
    box.text =
        "Start the chip-programming tool\n" + program + "\nwith the settings file\n" + settingsFile + "?";
    box.buttons = platform::MessageButtons::YesNo;
    box.icon = platform::MessageIcon::Question;
    if (platform::ShowMessageBox(box) != platform::MessageAnswer::Yes) return false;
    confirmedTools_.insert(program);
  }
  const std::vector<std::string> argv = ChipToolCommand(program, settingsFile);
  const bool started = wait ? host_.RunProgram(argv) : StartDetached(argv);
  if (!started) ShowTextMessage(platform::FormatC("CreateProcess failed: \"%s\"", program.c_str()));
  return started;
}

// Text that WebLinkAddress does not accept gives false silently; message 1218 appears only when an
// accepted address could not be opened.
bool CYAApp::OpenWebLink(const std::string& address) {
  const std::optional<std::string> url = platform::WebLinkAddress(address);
  if (!url) return false;
  bool opened = false;
  if (openOnDesktop_) {
    opened = openOnDesktop_(*url);
  } else {
    // Strict parsing, as for every web link: the address reaches the browser as one URL or not at all.
    const QUrl parsed(QString::fromStdString(*url), QUrl::StrictMode);
    opened = parsed.isValid() && QDesktopServices::openUrl(parsed);
  }
  if (!opened) ShowStringMessage(1218);
  return opened;
}

// The file test comes first, so a folder or a missing name gets message 1111 with its path and
// never reaches the desktop. Message 1217 therefore means that the file was there but did not
// open.
bool CYAApp::OpenWithShell(const std::string& path) {
  if (!IsRegularFile(path)) {
    platform::ShowMessageBox(platform::FormatC(RecalcMessageText(1111), path.c_str()),
                             platform::MessageButtons::Ok, 1111 + kMessageHelpOffset);
    return false;
  }
  const bool opened = openOnDesktop_
                          ? openOnDesktop_(path)
                          : QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
  if (!opened) ShowStringMessage(1217);
  return opened;
}

// Builds the same path as EditVCOInEditor, so stamps taken before and after an edit refer to the
// file the editor was given.
std::int64_t CYAApp::GetLibraryFileTime(const std::string& library) const {
  return platform::FileWriteStamp(folders_.GetPath(AppFolders::kVCO) + library + ".lib");
}

std::int64_t CYAApp::GetReferenceLibraryFileTime(const std::string& library) const {
  return platform::FileWriteStamp(folders_.GetPath(AppFolders::kReference) + library + ".lib");
}
