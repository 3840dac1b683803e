// PLLWorkbookDoc: the design commands of the Edit, Tools, Libraries and Links menus, and saving.
#include <filesystem>
#include <sstream>

#include "analysis/PLLManager.h"
#include "analysis/PLLSweepAnalysis.h"
#include "app/AppFolders.h"
#include "app/CYAApp.h"
#include "app/ChipLibraryUpdate.h"
#include "app/DesignFileNames.h"
#include "app/FontEditing.h"
#include "app/InformationBox.h"
#include "app/PLLWorkbookDoc.h"
#include "app/ProgramChip.h"
#include "app/TutorialListText.h"
#include "app/WorkbookViewLink.h"
#include "app/YATutorialDialogue.h"
#include "controls/AddLibraryFileDlg.h"
#include "dataflow/YARecalcManager.h"
#include "design/PLLContext.h"
#include "library/ChipSelectorGuide.h"
#include "platform/core/FileChooser.h"
#include "platform/core/HelpSink.h"
#include "platform/core/MessageSink.h"
#include "platform/core/SaveFile.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/SelectorGuideDialog.h"

namespace {

// The Links menu's pages; the addresses are ours to choose.
constexpr const char* kEvaluationBoardsPage = "brenhold.example/evaluation-boards";
constexpr const char* kSupportForumPage = "brenhold.example/forum";
constexpr const char* kSynthesizerPage = "quellin.example/synthesizers";
constexpr const char* kProgramMakerAddress = "brenhold.example";
constexpr const char* kReferenceCircuitAddress = "quellin.example/reference-circuits";

void Check(platform::CommandState* state, bool on) { state->SetCheck(on ? 1 : 0); }

}  // namespace

// One switch serves two calls: with the UpdateState code it only sets the state of the menu item,
// with another code it carries the command out. A case returns 1 once the command is dealt with,
// even when nothing was done.
int PLLWorkbookDoc::OnCommand(unsigned id, int code, platform::CommandState* state, void* handlerInfo) {
  if (handlerInfo) return 0;
  const bool update = code == platform::CommandCode::UpdateState;
  // Past this test the update branches may use state without checking it.
  if (update && !state) return 0;
  CYAApp* app = GetApp();
  // For commands with no state of their own: an update query leaves the item as it is and still
  // counts as handled.
  auto run = [&](auto&& action) {
    if (!update) action();
    return 1;
  };
  auto help = [&](const char* keyword) {
    return run([&] { platform::CurrentHelpSink().ShowHelpKeyword(keyword); });
  };
  // An empty address disables the item. The address is tested again on execution, so the command
  // does nothing if it arrives for a chip or VCO without a page.
  auto link = [&](const std::string& address) {
    if (update) {
      state->Enable(!address.empty());
      return 1;
    }
    if (app && !address.empty()) app->OpenWebLink(address);
    return 1;
  };
  switch (id) {
    case kPLLConfiguration:
      return run([&] { OnPLLConfiguration(); });
    case kPLLOptions:
      return run([&] {
        // Cancel leaves here, so the design is neither marked as changed nor calculated again.
        if (!system_->ShowOptionsDialog()) return;
        // The options are stored with the design: an OK is a change to save.
        SetModifiedFlag(true);
        GetRecalcManager()->Recalc(1);
      });
    case kReportOptions:
      return run([&] { system_->ShowReportOptions(); });
    case kIndividualNoiseControl:
    case kSecondNoiseControl: {
      // The flag and its broadcast code belong together: 0x10 goes with 101 and 0x20 with 103.
      // SwitchNoiseControlsOff uses the same pairs, so a change here must be made there too.
      const std::uint32_t flag = id == kIndividualNoiseControl ? kIndividualNoise : kSecondNoiseSwitch;
      if (update)
        Check(state, (flags_ & flag) != 0);
      else
        ToggleFlag(flag, id == kIndividualNoiseControl ? 101 : 103);
      return 1;
    }
    case kBuild:
      return run([&] { system_->BuildLoopFilter(); });
    case kEvaluationBoards:
      return run([&] {
        InformationBox box(app ? app->MainWindow() : nullptr);
        box.title = "Evaluation Boards";
        box.fileName = "eval.rtf";
        // The one button that visits the page is the box's OK; Cancel closes it.
        box.okCaption = "visit website";
        if (box.exec() == QDialog::Accepted && app) app->OpenWebLink(kEvaluationBoardsPage);
      });
    case kSelectorGuide:
      return run([&] {
        // The guide gets a fresh context that ends with this block. It is not filled from the
        // System, and nothing is applied from it afterwards.
        PLLContext design;
        ChipSelectorGuide guide(&design, ChipSelectorGuide::kNoObsoleteChips);
        platform::gui::SelectorGuideDialog dialog(guide, app ? app->MainWindow() : nullptr);
        dialog.exec();
      });
    case kProgrammingAssistant:
      if (update) {
        // Either mark is enough to disable the assistant: the document's converter clock flag, set
        // by SetDesignFlags, or the System's own translation loop flag.
        state->Enable(!(flags_ & kConverterClock) && !(system_->GetFlags() & PLLManager::kTranslationLoop));
        return 1;
      }
      system_->ShowProgrammingAssistant();
      return 1;
    case kProgramChip:
      if (update) {
        state->Enable(chipProgrammerAvailable_ != 0);
        return 1;
      }
      OnProgramChip();
      return 1;
    case kDisableTimeDomain:
      if (update) {
        state->Enable(!(flags_ & kNoTimeDomainOffer));
        Check(state, !system_->IsTimeDomainEnabled());
        return 1;
      }
      // The flag is tested on execution as well, so a command that arrives while the item is
      // disabled changes nothing.
      if (flags_ & kNoTimeDomainOffer) return 1;
      // The System is switched first because the next two lines read the new state back from it.
      // Switching off only hides the sheet; switching on also needs a calculation to fill it.
      system_->EnableTimeDomain(system_->IsTimeDomainEnabled() ? 0 : 1);
      ShowTimeDomainSheet(system_->IsTimeDomainEnabled());
      if (system_->IsTimeDomainEnabled()) GetRecalcManager()->Recalc(1);
      return 1;
    case kJitterSweep:
      if (update) {
        Check(state, system_->IsJitterSweepEnabled() != 0);
        return 1;
      }
      // The same order as for the time domain: switch, show or hide the sheet by the new state,
      // and calculate only when the sweep is now on.
      system_->SetJitterSweepEnabled(system_->IsJitterSweepEnabled() ? 0 : 1);
      ShowJitterSweepSheet(system_->IsJitterSweepEnabled());
      if (system_->IsJitterSweepEnabled()) GetRecalcManager()->Recalc(1);
      return 1;
    case kEditCurrentVCO:
    case kEditCurrentReference: {
      const bool vco = id == kEditCurrentVCO;
      if (update) {
        state->Enable(vco ? system_->CanEditVCO() : system_->CanEditReference());
        return 1;
      }
      // Only an edit that reports a change, by returning true, costs a new calculation.
      if (vco ? system_->EditCurrentVCO() : system_->EditCurrentReference()) GetRecalcManager()->Recalc(1);
      return 1;
    }
    case kAddChipLibraryUpdate:
      return run([&] { OnAddChipLibraryUpdate(); });
    case kHelpLocatingLibraries:
      return help("library files, locations");
    case kHelpUsingLibraries:
      return help("library files,introduction");
    case kHelpModellingVCO:
      return help("library files, VCO Modelling step by step");
    case kChipWebPage:
      return link(system_->GetChipWebPage());
    case kVCOWebPage:
      return link(system_->GetVCOWebPage());
    case kSupportForum:
      return link(kSupportForumPage);
    case kMakerSynthesizerPage:
      return link(kSynthesizerPage);
    case kProgramMakerPage:
      return link(kProgramMakerAddress);
    case kReferenceCircuitPage:
      return link(kReferenceCircuitAddress);
    case kResetTutorialData:
      if (update) {
        state->Enable(IsTutorialMode());
        return 1;
      }
      if (IsTutorialMode()) ResetTutorialDesign();
      return 1;
    case kFileSave:
    case kFileSaveAs:
      // Save As asks for a path each time, Save only while the design has none.
      return run([&] { DoSave(id == kFileSaveAs || path_.empty()); });
    case kEditFonts:
      return run([&] {
        if (EditFonts(fonts_, app ? app->MainWindow() : nullptr)) SetModifiedFlag(true);
      });
    case kSaveFonts:
      return run([&] {
        // Without an application or a writable place for the file, nothing is saved and no message
        // is shown.
        if (const std::optional<std::string> path =
                app ? app->WritableUserDataFile("fonts.sav") : std::nullopt)
          fonts_.SaveFile(*path);
      });
    case kLoadFonts:
      return run([&] {
        if (app) fonts_.LoadFile(app->UserDataFile("fonts.sav"));
      });
    case kEditTutorialList:
      return run([&] {
        YATutorialDialogue dialog(app ? app->MainWindow() : nullptr);
        // The dialog opens with the present mode and, in tutorial mode, the present pages. Its two
        // fields are read back only after OK, so Cancel leaves the list alone.
        dialog.isTutorial = IsTutorialMode();
        if (IsTutorialMode()) dialog.files = JoinTutorialPages(TutorialList());
        if (dialog.exec() == QDialog::Accepted) EditTutorialList(dialog.isTutorial, dialog.files);
      });
    case kDumpResults:
      return run([&] { OnDumpResults(); });
    // These four numbers are claimed as handled with no effect, which keeps them from the base
    // class below.
    case 33030:
    case 33039:
    case 33053:
    case 33089:
      return 1;
    default:
      // Whatever this class does not know goes on unchanged, update queries included, so the base
      // class also sets the state of its own items.
      return CYADesktopWorkbookDoc::OnCommand(id, code, state, handlerInfo);
  }
}

void PLLWorkbookDoc::OnPLLConfiguration() {
  // The controls go off before the System's state is copied for the wizard, and they stay off if
  // the wizard is cancelled.
  SwitchNoiseControlsOff();
  PLLContext design;
  // The wizard works on this copy. The System sees the choices only through ApplyContext below, so
  // leaving the wizard early keeps the design's configuration.
  system_->FillContext(&design);
  design.SetReconfiguring(1);
  // The record keeps the mark File New gave it; an existing design is no new one: its pages must not
  // start over (the chip guide at once, the wizard defaults) nor its parameters be reset.
  design.SetNewDesign(0);
  CYAApp* app = GetApp();
  if (!app || !app->RunDesignWizard(design)) return;
  // The flags are derived again from the accepted context, since another chip can change which
  // menu items are offered.
  SetDesignFlags(design);
  system_->ApplyContext(&design);
  GetRecalcManager()->Recalc(1);
}

bool PLLWorkbookDoc::PromptSaveChanges() {
  platform::MessageBox box;
  box.text = "Save changes to " + (GetTitle().empty() ? std::string("Untitled") : GetTitle()) + "?";
  box.buttons = platform::MessageButtons::YesNoCancel;
  box.icon = platform::MessageIcon::Warning;
  switch (platform::ShowMessageBox(box)) {
    case platform::MessageAnswer::Yes:
      // The answer is that of the save itself: if the file dialog is cancelled or the write fails,
      // the document stays open and the changes are not lost.
      return DoSave(path_.empty());
    case platform::MessageAnswer::No:
      return true;
    // Cancel, and an answer that is neither Yes nor No, keeps the document open.
    default:
      return false;
  }
}

bool PLLWorkbookDoc::DoSave(bool askForPath) {
  // A local copy is used so that a cancelled dialog or a failed write leaves path_ at the old
  // file; OnSaveDocument changes the member once the file is written.
  std::string path = path_;
  if (askForPath || path.empty()) {
    platform::FileChoice choice;
    choice.open = false;
    choice.mustExist = false;
    choice.defaultExtension = "pll";
    // In the design's own folder under its own name; a new design in the user's designs folder under its
    // title.
    choice.initialFolder = DesignDialogFolder(path_);
    // For a design at "work/loop.pll" the dialog proposes "loop.pll".
    choice.initialName =
        path_.empty() ? ProposedFileName(GetTitle()) : std::filesystem::path(path_).filename().string();
    choice.filter = kFileFilter;
    // The desktop's dialog is the fallback; a chooser given through SetSaveChooser takes its
    // place.
    platform::gui::DesktopFileChooser desktop;
    platform::FileChooser& chooser = saveChooser_ ? *saveChooser_ : desktop;
    if (!chooser.Choose(choice, &path)) return false;
  }
  return OnSaveDocument(path);
}

// The steps build on each other: a tool must have been found, the design must be on disk, the
// settings file is written beside that, and only then is the tool started. A step that fails ends
// the work.
void PLLWorkbookDoc::OnProgramChip() {
  if (!chipProgrammerAvailable_) return;
  // The settings path and text are both made from path_, so an unsaved design has to get its path
  // first, and a changed one is saved so that file and settings agree.
  if (IsModified() || path_.empty()) {
    if (platform::ShowMessageBox(programchip::kSaveQuestion, platform::MessageButtons::OkCancel) !=
        platform::MessageAnswer::Ok)
      return;
    // A save that was cancelled or failed stops here; its message, if there is one, has already
    // been shown.
    if (!DoSave(path_.empty())) return;
  }
  const std::optional<std::string> settingsPath = programchip::SettingsPath(path_);
  if (!settingsPath) {
    platform::ShowMessageBox(programchip::kNotAPllPath);
    return;
  }
  const std::string text = programchip::SettingsText(path_, AppFolders::kVersionText, *system_);
  const platform::SaveResult saved = platform::SaveFileAtomically(*settingsPath, text);
  // If the settings could not be written the tool is not started, as it would be handed a path
  // without the current settings.
  if (!saved) {
    platform::ShowMessageBox(saved.message);
    return;
  }
  if (CYAApp* app = GetApp()) app->RunChipProgrammingTool(chipProgrammerPath_, *settingsPath, false);
}

void PLLWorkbookDoc::OnAddChipLibraryUpdate() {
  CYAApp* app = GetApp();
  AddLibraryFileDlg dialog(app ? app->MainWindow() : nullptr);
  // The backup choice starts switched on; the user's final choice is read from the dialog when the
  // library is added.
  dialog.SetBackup(1);
  if (dialog.exec() != QDialog::Accepted) return;
  // The file is classified before the application touches its libraries. An ignored file ends the
  // command silently, an invalid one with a message, and only the other kinds are added.
  const ChipLibraryUpdate kind = CheckChipLibraryUpdate(dialog.Path());
  if (kind == ChipLibraryUpdate::kIgnored) return;
  if (kind == ChipLibraryUpdate::kInvalid) {
    platform::ShowMessageBox(kNotAChipLibrary);
    return;
  }
  if (!app) return;
  // A restricted library goes in by its own route, which takes no backup choice.
  if (kind == ChipLibraryUpdate::kRestricted)
    app->AddRestrictedChipLibraryFile(dialog.Path());
  else
    app->AddChipLibraryFile(dialog.Path(), dialog.Backup() != 0);
}

// With tutorial set, the pages replace the present list, even if the document was no tutorial
// before. Without it, the mode is left if it was on; otherwise nothing happens.
void PLLWorkbookDoc::EditTutorialList(bool tutorial, const std::string& pages) {
  if (tutorial)
    SetTutorialList(SplitTutorialPages(pages), "The tutorial list");
  else if (IsTutorialMode())
    LeaveTutorialMode();
}

void PLLWorkbookDoc::OnDumpResults() {
  CYAApp* app = GetApp();
  // Only ever into the user's own data folder.
  const std::optional<std::string> path = app ? app->WritableUserDataFile("results.txt") : std::nullopt;
  if (!path) return;
  std::ostringstream text;
  // The dump starts at the document itself with level 0, so it covers the tree from its root. It
  // is gathered in memory first, so the file can be written in one step.
  DumpSymbolTree(this, 0, text);
  const platform::SaveResult saved = platform::SaveFileAtomically(*path, text.str());
  if (!saved) platform::ShowMessageBox(saved.message);
}
