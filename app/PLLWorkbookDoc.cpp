// PLLWorkbookDoc: construction, the System's hooks, the initialisation, the sheets of a new design and the
// file.
#include "app/PLLWorkbookDoc.h"

#include <ctime>
#include <filesystem>

#include "analysis/LoopSchematic.h"
#include "analysis/PLLManager.h"
#include "analysis/PLLSweepAnalysis.h"
#include "app/AppFolders.h"
#include "app/CYAApp.h"
#include "app/DesignRunProgress.h"
#include "app/DesignSheets.h"
#include "app/PLLWorkbookFile.h"
#include "app/ProgramChip.h"
#include "app/SymbolTreeDump.h"
#include "app/WorkbookViewLink.h"
#include "dataflow/CEdListView.h"
#include "dataflow/YARecalcManager.h"
#include "design/PLLContext.h"
#include "library/LibraryHost.h"
#include "platform/core/Archive.h"
#include "platform/core/MessageSink.h"
#include "platform/core/Profile.h"
#include "platform/core/SaveFile.h"
#include "presentation/FullSystem.h"
#include "presentation/PlotDocContext.h"
#include "presentation/PlotFormattedText.h"
#include "presentation/RichTextPageName.h"
#include "presentation/YARichEditDoc.h"
#include "schematic/YADrawOptions.h"
#include "schematic/YASchematicLib.h"

namespace {

// The chip library's extended option that takes "Disable Time Domain" away.
constexpr std::uint32_t kExtOptionNoTimeDomain = 0x10;
// The design record's flag of a chip chosen from the restricted list, and the worksheets' mark for it.
constexpr int kRestrictedBroadcast = 300;

// The file's parts that belong to the System and the worksheets.
class DocumentParts : public PLLWorkbookFileParts {
 public:
  explicit DocumentParts(PLLWorkbookDoc& doc) : doc_(doc) {
    // The list is taken once, when the object is made, and gives storing a fixed index for each
    // sheet. Sheets that LoadSheet adds later are not in it, so the index methods serve storing
    // only.
    for (CYADoc* s = doc.Sheets().head; s; s = s->next) sheets_.push_back(s);
  }
  void SerializeSystem(platform::Archive& ar) override { doc_.GetSystem()->Serialize(ar); }
  int SheetCount() const override { return static_cast<int>(sheets_.size()); }
  std::string SheetTitle(int i) const override { return sheets_[static_cast<std::size_t>(i)]->GetTitle(); }
  void StoreSheet(platform::Archive& ar, int i) override {
    Serialize(*sheets_[static_cast<std::size_t>(i)], ar);
  }
  // The sheet is created in the document under its stored title before its contents are read into
  // it.
  void LoadSheet(platform::Archive& ar, const std::string& title) override {
    Serialize(*doc_.AddSheet(title.c_str()), ar);
  }

 private:
  void Serialize(CYADoc& sheet, platform::Archive& ar) {
    // The document is told which sheet is being read or written for the length of this call. The
    // mark is cleared on the error path too, because the error travels on to the caller and the
    // document must not be left pointing at this sheet.
    doc_.SetSerialisingSheet(&sheet);
    try {
      sheet.Serialize(ar);
    } catch (const platform::ArchiveError&) {
      doc_.SetSerialisingSheet(nullptr);
      throw;
    }
    doc_.SetSerialisingSheet(nullptr);
  }

  PLLWorkbookDoc& doc_;
  std::vector<CYADoc*> sheets_;
};

std::uint32_t UnixTimeLow32() {
  // Going through an unsigned 64-bit value keeps exactly the low half: a time of 0x100000005 would
  // be stored as 5.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::time(nullptr)));
}

}  // namespace

PLLWorkbookDoc* AsPLLWorkbookDoc(CYAWorkbookDoc* workbook) { return dynamic_cast<PLLWorkbookDoc*>(workbook); }

PLLWorkbookDoc::PLLWorkbookDoc(ReportTextHooks reportHooks) {
  // The symbol libraries of the resource folder, read for this document; the application keeps its own.
  const std::string folder = GetLibraryHost().GetAppPath(AppFolders::kResource);
  schematicLib_ = LoadSchematicLib(folder + kSchematicLibName, this);
  chipSchematicLib_ = LoadSchematicLib(folder + kChipSchematicLibName, this);
  // A hook passed in by the caller is kept. The default asks for the page when it is called, not
  // now, because InitDocument creates the report page only later.
  if (!reportHooks.reportPage) reportHooks.reportPage = [this] { return GetReportPage(); };
  // The unique_ptr lets go of the System and AddChild places it in the workbook's tree; system_ is
  // then just a pointer to that child and must not be deleted here.
  system_ = MakeFullSystem("System", this, std::move(reportHooks)).release();
  AddChild(system_);
  // This needs system_ to be set, since the hooks are stored in the System and its sweep.
  WireSystem();
}

// Defined here and not in the header because the header only declares the types held by the
// unique_ptr members, and deleting them needs their full definitions.
PLLWorkbookDoc::~PLLWorkbookDoc() = default;

YASchematicLib* PLLWorkbookDoc::GetSchematicLibrary(int number) const {
  return number == 1 ? schematicLib_.get() : number == 2 ? chipSchematicLib_.get() : nullptr;
}

PLLSweepAnalysis* PLLWorkbookDoc::GetSweep() const {
  // Gives null when there is no such child or it has another type, so callers must test the
  // result.
  return dynamic_cast<PLLSweepAnalysis*>(system_->FindChild("Sweep"));
}

// Connects the System and its sweep to this document through callbacks. They capture this, so they
// may be called only while the document exists.
void PLLWorkbookDoc::WireSystem() {
  runProgress_ =
      std::make_unique<DesignRunProgress>([] { return GetApp() ? GetApp()->MainWindow() : nullptr; });
  runProgress_->AttachTimeSimulation(*system_);
  // Other sheet numbers are ignored. The jitter sweep's sheet, 102, is not among these three
  // because the sweep has a showWorksheet hook of its own, set below.
  system_->showWorksheet = [this](int sheet, bool shown) {
    if (sheet == kAuxSheet) ShowAuxSheet(shown);
    if (sheet == kSheet101) ShowSheet101(shown);
    if (sheet == kTimeDomainSheet) ShowTimeDomainSheet(shown);
  };
  // An empty page name becomes a null key, which hides the chip page; any other name serves as
  // both file key and tab caption.
  system_->showChipNotes = [this](const std::string& page) {
    if (page.empty())
      LoadChipPage(nullptr, nullptr);
    else
      LoadChipPage(page.c_str(), page.c_str());
  };
  system_->findProgrammingTool = [this](const std::string& chip) { FindChipProgrammer(chip.c_str()); };
  system_->titleWorksheet = [this](int sheet, const std::string& title) {
    if (sheet == kAuxSheet) SetAuxSheetTitle(title.c_str());
  };
  // The hook is set only if an application exists now, and it asks for the application again at
  // each call instead of keeping the pointer.
  if (GetApp())
    system_->chipLibraryLookup = [](const std::string& chip) { return GetApp()->GetChipLibraryName(chip); };
  PLLSweepAnalysis* sweep = GetSweep();
  if (!sweep) return;
  // The sweep gets a sheet's address as an opaque mark. The next hook returns the same kind of
  // address, so the two can be compared to tell whether they mean the same sheet; null means none
  // was found.
  sweep->findWorksheet = [this](const char* name, int) -> const void* {
    for (CYADoc* s = Sheets().head; s; s = s->next)
      if (s->GetTitle() == name) return s;
    return nullptr;
  };
  sweep->currentWorksheet = [this]() -> const void* {
    const std::string active = GetActiveSheetName();
    for (CYADoc* s = Sheets().head; s; s = s->next)
      if (s->GetTitle() == active) return s;
    return nullptr;
  };
  // The name passed in is not used, as ShowJitterSweepSheet finds the sheet by the sweep's fixed
  // name.
  sweep->showWorksheet = [this](const char*, bool shown) { ShowJitterSweepSheet(shown); };
  sweep->Runner().broadcastToDocument = [this](int code, SweepRunner*) { Broadcast(code, 0); };
}

// ---- What the System asks of the document.

std::string PLLWorkbookDoc::ChipTabName() const { return chipTabName_; }

// Shows the page named by key, or hides the chip page when key is null or its file cannot be
// loaded. Both outcomes also set the key, caption and shown mark that Serialize writes, so the
// next opening restores the same state.
void PLLWorkbookDoc::LoadChipPage(const char* key, const char* caption) {
  WorkbookViewLink* view = GetWorkbookView();
  std::string path;
  // A key is a bare file name, so a file can never point the program outside the chip folder.
  if (key) path = PageFilePath(GetLibraryHost().GetAppPath(kChipLibraryFolder), key);
  if (key && chipPage_ && !path.empty() && chipPage_->LoadFromFile(path.c_str())) {
    const std::string tab = caption ? caption : "";
    // chipTabName_ changes only if the view really renamed the tab. It is the name by which the
    // tab is found, here and at the next call, so it must match what the view shows.
    if (view && tab != chipTabName_ && view->RenameTab(chipTabName_.c_str(), tab.c_str())) chipTabName_ = tab;
    chipPage_->title = tab;
    chipPageShown_ = 1;
    chipPageKey_ = key;
    chipPageCaption_ = tab;
    if (view) view->SetTabVisible(chipTabName_.c_str(), 1, 0);
    return;
  }
  if (!key && chipPage_) chipPage_->DeleteContents();
  // A failed load ends here as well, so the document does not keep the key of a page it could not
  // show.
  chipPageKey_.clear();
  chipPageCaption_.clear();
  chipPageShown_ = 0;
  if (view) view->SetTabVisible(chipTabName_.c_str(), 0, 0);
}

void PLLWorkbookDoc::FindChipProgrammer(const char* chipName) {
  // The availability is set to 0 first and to 1 only for a path that is not empty. The Program
  // Chip command is enabled by this value.
  chipProgrammerAvailable_ = 0;
  platform::Profile profile(AppSettings::kProfileKey, AppSettings::kProfileName);
  chipProgrammerPath_ = programchip::FindTool(profile, chipName ? chipName : "");
  chipProgrammerAvailable_ = chipProgrammerPath_.empty() ? 0 : 1;
}

void PLLWorkbookDoc::SetDesignFlags(const PLLContext& design) {
  // Both flags are written on each call, set or cleared, so nothing is left from the chip used
  // before; the other bits stay. With flags 0x50 and a design without a converter clock, this line
  // gives 0x10.
  flags_ = design.IsConverterClockDesign() ? (flags_ | kConverterClock) : (flags_ & ~kConverterClock);
  const bool noTimeDomain = design.LibraryChipHasExtOption(kExtOptionNoTimeDomain);
  flags_ = noTimeDomain ? (flags_ | kNoTimeDomainOffer) : (flags_ & ~kNoTimeDomainOffer);
}

void PLLWorkbookDoc::SetAuxSheetTitle(const char* name) {
  CYADoc* sheet = FindSheetById(kAuxSheet);
  if (!sheet || !name) return;
  // The tab is looked up by the sheet's old title, so it must be renamed before SetTitle replaces
  // that title.
  if (GetWorkbookView()) GetWorkbookView()->RenameTab(sheet->GetTitle().c_str(), name);
  sheet->SetTitle(name);
}

void PLLWorkbookDoc::ShowAuxSheet(int show) {
  // The System may ask for this before the sheets are built; without the sheet the request is
  // dropped. The next two methods do the same.
  if (CYADoc* sheet = FindSheetById(kAuxSheet)) sheet->SetVisible(show);
}

void PLLWorkbookDoc::ShowSheet101(int show) {
  if (CYADoc* sheet = FindSheetById(kSheet101)) sheet->SetVisible(show);
}

void PLLWorkbookDoc::ShowTimeDomainSheet(int show) {
  if (CYADoc* sheet = FindSheetById(kTimeDomainSheet)) sheet->SetVisible(show);
}

void PLLWorkbookDoc::ShowJitterSweepSheet(int show) { ShowSheet(PLLSweepAnalysis::kSheetName, show); }

void PLLWorkbookDoc::RunSweep(SweepRunner* runner) {
  PLLSweepAnalysis* sweep = GetSweep();
  // Only the sweep's own runner is run: the posted word is never trusted further.
  if (!runner || !sweep || runner != &sweep->Runner()) return;
  CYAApp* app = GetApp();
  if (app) app->BeginWaitCursor();
  YARecalcManager* manager = GetRecalcManager();
  // Whatever the run throws, the wait cursor is ended before the error goes on, so each begin has
  // its end.
  try {
    RunJitterSweep(
        *sweep, *system_, [manager] { manager->Recalc(1); }, &manager->autoRecalc, runProgress_.get());
  } catch (...) {
    if (app) app->EndWaitCursor();
    throw;
  }
  if (app) app->EndWaitCursor();
}

int PLLWorkbookDoc::DumpSymbolTree(YASymbol* symbol, int level, std::ostream& out) {
  // The leading :: is needed: without it the name would find this method, which takes a pointer,
  // and the call would not compile.
  return symbol ? ::DumpSymbolTree(*symbol, level, out) : 0;
}

// ---- Initialisation.

void PLLWorkbookDoc::InitDocument() {
  // A second call would create the pages and sheets again, so it ends here.
  if (IsInitialised()) return;
  CEdListView* list = GetParameterListView();
  if (list) list->SetListStyle(kListOptions, 0);
  CYAApp* app = GetApp();
  // A non-null design means a new document is being built; null means its contents came from a
  // file. The context set by SetPendingDesign comes first, and the application's is left alone
  // after a file was read, so it cannot overwrite the opened design.
  PLLContext* design = pendingDesign_ ? pendingDesign_ : (app && !fileRead_ ? app->PendingDesign() : nullptr);
  const std::string tutorialList = app ? app->GetTutorialListPath() : std::string();
  if (design && !tutorialList.empty()) LoadTutorialList(tutorialList.c_str());
  WorkbookViewLink* view = GetWorkbookView();
  // The window stays hidden while pages and sheets are added and is shown again as the last step.
  if (view) view->ShowWorkbookWindow(false);
  if (IsTutorialMode()) CreateTutorialPage();
  // The page must exist before LoadChipPage is called, which otherwise could only hide the tab.
  chipPage_ = CreateRichPage(kChipPageName, 0, 0);
  chipTabName_ = kChipPageName;
  if (!design) {
    if (chipPageShown_) {
      // Copies are needed because LoadChipPage assigns or clears these same members while it still
      // uses the pointers it was given.
      const std::string key = chipPageKey_, caption = chipPageCaption_;
      LoadChipPage(key.c_str(), caption.c_str());
    } else {
      LoadChipPage(nullptr, nullptr);
    }
  }
  if (!GetNotesBytes().empty()) LoadNotesPage();
  if (design) {
    BuildDesignSheets();
    // The broadcast follows the building of the sheets, so that they are there to receive the
    // mark. For an opened file Serialize sends it instead.
    if (design->IsNDAChip()) Broadcast(kRestrictedBroadcast, 1);
  }
  CreateReportPage();
  if (design) {
    SetDesignFlags(*design);
    system_->ApplyContext(design);
    // A new design exists only in memory, so it counts as changed until it is saved.
    SetModifiedFlag(true);
  }
  system_->UpdateChipPages();
  system_->ConnectDataSources();
  system_->AttachParameterList(list, 0);
  YARecalcManager* manager = GetRecalcManager();
  // Automatic recalculation is off while the objects are attached, so half-connected parts set off
  // no calculation. It comes back on below, followed by one full calculation.
  manager->autoRecalc = 0;
  MarkInitialised();
  for (CYADoc* s = Sheets().head; s; s = s->next) s->AttachObjects();
  system_->BindSchematic();
  // The sweep waits for its sheet: showing the sheet wakes it.
  AttachSheetAction(PLLSweepAnalysis::kSheetName, PLLSweepAnalysis::kRunCode);
  if (view) {
    // Notes are selected after the tutorial, so a document with both opens on its notes.
    if (IsTutorialMode()) view->SelectTab("Tutorial");
    if (!GetNotesBytes().empty()) view->SelectTab("Notes");
  }
  manager->autoRecalc = 1;
  manager->Recalc(1);
  // The caller's context is filled back only after the calculation, so it holds the System's
  // resulting state and not just the wizard's input.
  if (design) system_->FillContext(design);
  if (view) view->ShowWorkbookWindow(true);
}

void PLLWorkbookDoc::BuildDesignSheets() {
  for (const DesignSheet& d : DesignSheets()) {
    CYADoc* sheet = AddSheet(d.name);
    // The identifier is what FindSheetById looks for later, so the methods that show, hide or
    // retitle a sheet depend on it.
    sheet->SetId(d.id);
    sheet->SetHelpId(d.helpId);
    // A width of 0 in the table leaves the sheet at its default size.
    if (d.width > 0) sheet->SetSheetSize(d.width, d.height);
    if (d.schematic) {
      // The schematic layer's picture is a drawing object the sheet keeps.
      if (auto* picture = dynamic_cast<DrawObject*>(system_->CreateSchematic())) sheet->AddObject(picture);
      // A schematic sheet holds the drawing alone; its object list is not used.
      continue;
    }
    YADrawOptions options;
    options.docDelegate = &sheet->GetDelegate();
    for (const DesignSheetObject& o : d.objects) {
      DrawObject* object = nullptr;
      if (o.kind == DesignSheetObject::kPlot)
        object = new PlotDocContext(options, o.path, o.title, d.helpId);
      else
        object = new PlotFormattedText(options, o.path, o.title, d.helpId);
      object->SetFrameRect(o.frame);
      sheet->AddObject(object);
    }
  }
}

void PLLWorkbookDoc::SwitchNoiseControlsOff() {
  // ToggleFlag inverts, so each control is tested first; otherwise one that is already off would
  // be switched on.
  if (flags_ & kIndividualNoise) ToggleFlag(kIndividualNoise, 101);
  if (flags_ & kSecondNoiseSwitch) ToggleFlag(kSecondNoiseSwitch, 103);
}

void PLLWorkbookDoc::ToggleFlag(std::uint32_t flag, int broadcastCode) {
  // The receivers get the new state, not the old one: with flags 0x30, toggling 0x10 leaves 0x20
  // and sends 0; toggling it again gives 0x30 and sends 1.
  flags_ ^= flag;
  system_->Broadcast(broadcastCode, (flags_ & flag) ? 1 : 0);
}

void PLLWorkbookDoc::ResetTutorialDesign() {
  PLLContext design;
  design.SetTutorialDesign();
  // Both marks must be on the context before it is applied. The calculation comes last, so one run
  // covers the reset values, the switched-off controls and the broadcast.
  design.SetResetAll(1);
  system_->ApplyContext(&design);
  SwitchNoiseControlsOff();
  system_->Broadcast(104, 0);
  GetRecalcManager()->Recalc(1);
}

void PLLWorkbookDoc::OnTutorialPageChanged() { ResetTutorialDesign(); }

// Work posted for later arrives here. A run message with a code other than the sweep's is dropped,
// and its pointer is only compared in RunSweep before use.
void PLLWorkbookDoc::HandlePostedCommand(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (message == kPostedRun && wParam == static_cast<std::uintptr_t>(PLLSweepAnalysis::kRunCode))
    RunSweep(reinterpret_cast<SweepRunner*>(lParam));
  else if (message == kPostedSheetAction)
    system_->HandlePostedCommand(static_cast<int>(wParam));
}

// ---- The file.

void PLLWorkbookDoc::Serialize(platform::Archive& ar) {
  PLLWorkbookFile file;
  DocumentParts parts(*this);
  if (ar.IsStoring()) {
    file.header.programVersion = CYAApp::kVersionString;
    file.header.tutorialMode = IsTutorialMode() ? 1 : 0;
    file.header.chipPageShown = chipPageShown_;
    file.header.chipPageKey = chipPageKey_;
    file.header.chipPageCaption = chipPageCaption_;
    file.header.timeSaved = clock_ ? clock_() : UnixTimeLow32();
    file.tutorialList = TutorialList();
    // An open but empty notes page is stored as present with no bytes, while a document without
    // notes leaves the value unset; loading keeps the two apart.
    if (GetNotesPage() || !GetNotesBytes().empty())
      file.notes = std::vector<std::uint8_t>(GetNotesBytes().begin(), GetNotesBytes().end());
    file.Store(ar, parts);
    return;
  }
  // Set before the load begins; InitDocument then knows that the contents come from a file and
  // does not take up the application's pending design.
  fileRead_ = 1;
  file.Load(ar, parts, CYAApp::kVersionString);
  // Only the values are restored here. The page itself does not exist yet, and InitDocument loads
  // it from them.
  chipPageShown_ = file.header.chipPageShown;
  chipPageKey_ = file.header.chipPageKey;
  chipPageCaption_ = file.header.chipPageCaption;
  SetSheetCounter(file.sheetCount);
  if (file.header.tutorialMode) SetTutorialList(file.tutorialList, "The design file " + ar.Name());
  if (file.notes) SetNotesBytes(std::string(file.notes->begin(), file.notes->end()));
  // This has to follow the load, because the restricted mark is read from the System's flags,
  // which the file has just supplied.
  const bool restricted = (system_->GetFlags() & PLLManager::kRestrictedChip) != 0;
  Broadcast(kRestrictedBroadcast, restricted ? 1 : 0);
  system_->UpdateReportRestriction();
}

bool PLLWorkbookDoc::OnOpenDocument(const std::string& path) {
  fileRead_ = 0;
  if (!CYADesktopWorkbookDoc::OnOpenDocument(path)) return false;
  try {
    platform::Archive ar = platform::Archive::FromFile(path);
    // An empty file is turned away with its own message before any part of the document is read
    // from it.
    if (ar.AtEnd()) {
      platform::MessageBox box;
      box.text = kFailedToOpen;
      box.icon = platform::MessageIcon::Warning;
      platform::ShowMessageBox(box);
      return false;
    }
    Serialize(ar);
  } catch (const platform::ArchiveError& e) {
    platform::MessageBox box;
    box.text = "The design " + path + " cannot be opened: " + e.Message();
    box.icon = platform::MessageIcon::Error;
    platform::ShowMessageBox(box);
    return false;
  }
  if (!fileRead_) return false;
  // The path is taken only after a complete read, so a failed opening does not make a later save
  // write over that file.
  path_ = path;
  SetModifiedFlag(false);
  return true;
}

bool PLLWorkbookDoc::OnSaveDocument(const std::string& path) {
  platform::Archive ar = platform::Archive::ForStoring(path);
  // The design is first written into the archive object; SaveArchive then puts it on disk, so a
  // failure there returns with path, title and changed marks as they were.
  Serialize(ar);
  const platform::SaveResult saved = platform::SaveArchive(path, ar);
  if (!saved) {
    platform::ShowMessageBox(saved.message);
    return false;
  }
  // Only a design that is on disk is the last file, and every place that names it follows the new name.
  const bool renamed = path != path_;
  path_ = path;
  // The title follows the file only when the path is new, so saving again under the same path
  // keeps the present title.
  if (renamed) SetTitle(std::filesystem::path(path).filename().string());
  if (CYAApp* app = GetApp()) {
    app->SetLastFile(path);
    app->AddRecentFile(path);
  }
  SetModifiedFlag(false);
  // Each sheet has a changed mark of its own besides the document's, and all of them are now on
  // disk.
  for (CYADoc* s = Sheets().head; s; s = s->next) s->SetModifiedFlag(false);
  return true;
}
