// The workbook's windows, initialisation, worksheets, pages and commands.
#include "app/CYADesktopWorkbookDoc.h"

#include <algorithm>
#include <optional>

#include "app/CYAApp.h"
#include "app/MessagePaneControl.h"
#include "app/WorkbookViewLink.h"
#include "dataflow/CEdListView.h"
#include "dataflow/YAMessageLog.h"
#include "dataflow/YARecalcManager.h"
#include "platform/core/MessageSink.h"
#include "platform/core/SaveFile.h"
#include "presentation/YARichEditDoc.h"

namespace {
// Grid lines both ways, tree lines and the frames of editable cells.
constexpr int kGridStyles = 0x0C;
constexpr int kTreeAndEditStyles = 0x11;
}  // namespace

CYADesktopWorkbookDoc::CYADesktopWorkbookDoc() = default;

CYADesktopWorkbookDoc::~CYADesktopWorkbookDoc() {
  // The view is not owned and so not deleted here. It is told while the sheets still exist, before
  // the list is emptied.
  if (workbookView_) workbookView_->ForgetWorkbook();
  // The sheets' objects may be bound to results of the symbol tree, which the base releases after.
  sheets_.DeleteAll();
}

int CYADesktopWorkbookDoc::PostToView(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  return workbookView_ ? workbookView_->PostToView(message, wParam, lParam) : 0;
}

// Both posted messages are ignored unless a subclass overrides this.
void CYADesktopWorkbookDoc::HandlePostedCommand(unsigned, std::uintptr_t, std::intptr_t) {}

void CYADesktopWorkbookDoc::RefreshSheetViews() {
  if (!workbookView_) return;
  for (CYADoc* s = sheets_.head; s; s = s->next) s->SetView(AddSheetView(s));
  // Of the rich-text pages, the report page alone gets a new view here, titled as CreateRichPage
  // stored it.
  if (reportPage_) workbookView_->CreateRichView(reportPage_->title.c_str(), reportPage_, 1);
}

void CYADesktopWorkbookDoc::PrepareViews() {
  if (!parameterList_) return;
  parameterList_->SetListStyle(kGridStyles, 0);
  parameterList_->SetListStyle(kTreeAndEditStyles, 0);
}

void CYADesktopWorkbookDoc::InitDocument() {
  // MarkInitialised clears this flag further down, so a later call, from a window attached again
  // or from outside, stops here and makes no second set of pages.
  if (!notInitialised_) return;
  PrepareViews();
  OnBeforePages();
  // The window stays hidden until the last statement shows it again. A return added in between
  // would leave it hidden.
  if (workbookView_) workbookView_->ShowWorkbookWindow(false);
  if (tutorialMode_) CreateTutorialPage();
  if (!notesBytes_.empty()) LoadNotesPage();
  // The report page does not exist yet, so GetReportPage gives null in CreatePages unless the
  // subclass made one itself. InitDocumentEditorForm has these two steps the other way round.
  CreatePages();
  if (newDocument_) CreateNewDocumentPages();
  CreateReportPage();
  if (newDocument_) OnAfterReportPage();
  OnBeforeAttach();
  YARecalcManager* manager = GetRecalcManager();
  // Cleared before the sheets attach their objects and set again after page selection; the one
  // Recalc(1) then runs over the finished workbook.
  manager->autoRecalc = 0;
  // From here on IsInitialised is true, so AttachObjects and the later steps see an initialised
  // workbook, and a window attached by one of them cannot start the sequence again.
  MarkInitialised();
  for (CYADoc* s = sheets_.head; s; s = s->next) s->AttachObjects();
  OnAfterAttach();
  if (workbookView_) {
    // The names must match those CreateRichPage was given. With both a tutorial and notes, the
    // Notes tab is selected last and stays in front.
    if (tutorialMode_) workbookView_->SelectTab("Tutorial");
    if (!notesBytes_.empty()) workbookView_->SelectTab("Notes");
  }
  OnAfterPageSelection();
  manager->autoRecalc = 1;
  manager->Recalc(1);
  OnInitialised();
  if (workbookView_) workbookView_->ShowWorkbookWindow(true);
}

void CYADesktopWorkbookDoc::InitDocumentEditorForm() {
  if (!notInitialised_) return;
  if (parameterList_) {
    // The styles are set directly, not through PrepareViews, so a subclass's override of that step
    // does not run in this form.
    parameterList_->SetListStyle(kGridStyles, 0);
    parameterList_->SetListStyle(kTreeAndEditStyles, 0);
  }
  if (workbookView_) workbookView_->ShowWorkbookWindow(false);
  if (tutorialMode_) CreateTutorialPage();
  if (!notesBytes_.empty()) LoadNotesPage();
  CreateReportPage();
  CreatePages();
  YARecalcManager* manager = GetRecalcManager();
  manager->autoRecalc = 0;
  notInitialised_ = 0;
  SetInitialising(false);
  for (CYADoc* s = sheets_.head; s; s = s->next) s->AttachObjects();
  // A notes page may have been created above, but this form does not bring it to the front.
  if (workbookView_ && tutorialMode_) workbookView_->SelectTab("Tutorial");
  manager->autoRecalc = 1;
  manager->Recalc(1);
  OnInitialised();
  if (workbookView_) workbookView_->ShowWorkbookWindow(true);
}

void CYADesktopWorkbookDoc::SetTitle(const std::string& title) {
  // Stored before the view is told, so a view that calls GetTitle while it updates its frame gets
  // the new title.
  title_ = title;
  if (workbookView_) workbookView_->UpdateFrameTitle();
}

bool CYADesktopWorkbookDoc::OnNewDocument() {
  // InitDocument reads this flag for its two new-document steps, so it must be set before the last
  // of the three windows attaches.
  newDocument_ = 1;
  return true;
}

bool CYADesktopWorkbookDoc::OnOpenDocument(const std::string&) {
  // The path is unused here: the base reads no file and just keeps the new-document steps from
  // running.
  newDocument_ = 0;
  return true;
}

bool CYADesktopWorkbookDoc::SaveModified() {
  // The tutorial's changes are never offered for saving.
  if (tutorialMode_) return true;
  // A change in one worksheet is carried over to the workbook's own flag, so the single test below
  // covers both. The sheets' flags stay as they are.
  for (CYADoc* s = sheets_.head; s; s = s->next)
    if (s->IsModified()) SetModifiedFlag(true);
  if (!IsModified()) return true;
  return PromptSaveChanges();
}

void CYADesktopWorkbookDoc::Broadcast(int code, int arg) {
  // The next pointer is read after the call, so a sheet must not be deleted while it handles the
  // broadcast.
  for (CYADoc* s = sheets_.head; s; s = s->next) s->Broadcast(code, arg);
}

CYADoc* CYADesktopWorkbookDoc::AddSheet(const char* name) {
  auto* sheet = new CYADoc;
  sheet->SetTitle(name ? name : "");
  sheet->SetWorkbook(this);
  sheets_.Append(sheet);
  // Title, workbook and list membership are in place before the view is made from them. Without a
  // workbook view the sheet stays unlinked until RefreshSheetViews.
  if (workbookView_) sheet->SetView(AddSheetView(sheet));
  return sheet;
}

SheetViewLink* CYADesktopWorkbookDoc::AddSheetView(CYADoc* sheet) {
  if (!workbookView_ || !sheet) return nullptr;
  return workbookView_->CreateSheetView(sheet->GetTitle().c_str(), sheet);
}

YARichEditDoc* CYADesktopWorkbookDoc::MakeRichPage() { return new YARichEditDoc; }

YARichEditDoc* CYADesktopWorkbookDoc::CreateRichPage(const char* name, int append, int tutorialPage) {
  // pages_ owns the page. Each page is allocated on its own, so reportPage_, tutorialPage_ and
  // notesPage_ stay valid when the vector grows.
  pages_.emplace_back(MakeRichPage());
  YARichEditDoc* page = pages_.back().get();
  page->tutorialPage = tutorialPage;
  if (workbookView_) workbookView_->CreateRichView(name, page, append);
  page->title = name ? name : "";
  return page;
}

CEdListView* CYADesktopWorkbookDoc::CreateListPage(const char* name) {
  // Marks the list view about to be made as a list page. Without it, SetParameterListView would
  // take that view for the parameter list and, during CreatePages, start InitDocument a second
  // time.
  listPageCreation_ = 1;
  CEdListView* view = workbookView_ ? workbookView_->CreateListView(name, this) : nullptr;
  listPageCreation_ = 0;
  return view;
}

void CYADesktopWorkbookDoc::CreateReportPage() {
  // The name is read at this moment, so SetReportPageName has to come first. Each call adds a page
  // and points reportPage_ at the newest.
  reportPage_ = CreateRichPage(reportPageName_.empty() ? "Report" : reportPageName_.c_str(), 1, 0);
}

void CYADesktopWorkbookDoc::AddReportView(YARichEditDoc* page) {
  if (workbookView_ && page) workbookView_->CreateRichView(page->title.c_str(), page, 1);
}

bool CYADesktopWorkbookDoc::DeleteSheet(CYADoc* sheet) {
  bool held = false;
  // Pointers are compared, nothing more, so a sheet that is not in the list is refused without
  // being dereferenced.
  for (CYADoc* s = sheets_.head; s && !held; s = s->next) held = s == sheet;
  if (!held) return false;
  // The view may refuse to remove the tab; the sheet then stays in the list, untouched.
  if (workbookView_ && sheet->GetView() && !workbookView_->RemoveSheetTab(sheet->GetView())) return false;
  sheets_.Remove(sheet);
  delete sheet;
  return true;
}

CYADoc* CYADesktopWorkbookDoc::FindSheetById(int id) const {
  for (CYADoc* s = sheets_.head; s; s = s->next)
    if (s->GetId() == id) return s;
  return nullptr;
}

int CYADesktopWorkbookDoc::ShowSheet(const char* title, int show) {
  for (CYADoc* s = sheets_.head; s; s = s->next) {
    // A null title is matched as an empty one. The search stops at the first match, so a second
    // sheet with the same title keeps its state.
    if (s->GetTitle() != (title ? title : "")) continue;
    s->SetVisible(show);
    return 1;
  }
  return 0;
}

std::string CYADesktopWorkbookDoc::GetActiveSheetName() const {
  return workbookView_ ? workbookView_->GetActiveTabName() : std::string();
}

int CYADesktopWorkbookDoc::AttachSheetAction(const char* tabName, int code) {
  return workbookView_ ? workbookView_->AttachSheetAction(tabName, code) : 0;
}

WorkbookViewLink* CYADesktopWorkbookDoc::SetWorkbookView(WorkbookViewLink* view) {
  WorkbookViewLink* previous = workbookView_;
  // Stored first because MaybeInitialise tests it. When this is the last window, the whole
  // initialisation runs before the previous view is returned.
  workbookView_ = view;
  MaybeInitialise();
  return previous;
}

void CYADesktopWorkbookDoc::SetParameterListView(CEdListView* list) {
  // A list page asked for by the workbook is not the parameter list.
  if (listPageCreation_) {
    // One list view uses up the mark; CreateListPage clears it as well, in case no view came here.
    listPageCreation_ = 0;
    return;
  }
  parameterList_ = list;
  MaybeInitialise();
}

void CYADesktopWorkbookDoc::SetMessageWindow(YAMessageLog* window) {
  // The base class gets the window before MaybeInitialise, so it already has it when InitDocument
  // runs.
  CYAWorkbookDoc::SetMessageWindow(window);
  messageWindow_ = window;
  MaybeInitialise();
}

void CYADesktopWorkbookDoc::MarkInitialised() {
  notInitialised_ = 0;
  SetInitialising(false);
}

bool CYADesktopWorkbookDoc::MaybeInitialise() {
  // The windows may attach in any order. After list and message window this still returns false;
  // the workbook view then completes the set.
  if (!notInitialised_ || !workbookView_ || !parameterList_ || !messageWindow_) return false;
  InitDocument();
  return true;
}

MessagePaneControl* CYADesktopWorkbookDoc::MessagePane() const {
  // Null without a message window and for a log of another kind; OnCommand then disables the four
  // message commands.
  return dynamic_cast<MessagePaneControl*>(messageWindow_);
}

void CYADesktopWorkbookDoc::OnNewSheet() {
  // Deleting a sheet does not lower the counter: after Sheet1 to Sheet3 and one deletion, the next
  // is Sheet4.
  ++sheetCounter_;
  const std::string name = "Sheet" + std::to_string(sheetCounter_);
  AddSheet(name.c_str());
}

void CYADesktopWorkbookDoc::OnDumpGraphCommand() {
  // Only ever into the user's own data folder.
  CYAApp* app = GetApp();
  const std::optional<std::string> path = app ? app->WritableUserDataFile("diag.txt") : std::nullopt;
  if (!path) return;
  const platform::SaveResult saved = platform::SaveFileAtomically(*path, GetRecalcManager()->GraphText());
  if (!saved) platform::ShowMessageBox(saved.message);
}

int CYADesktopWorkbookDoc::OnCommand(unsigned id, int code, platform::CommandState* state,
                                     void* handlerInfo) {
  if (handlerInfo) return 0;
  const bool update = code == platform::CommandCode::UpdateState;
  // The update branches below use state without testing it and depend on this return.
  if (update && !state) return 0;
  MessagePaneControl* pane = MessagePane();
  switch (id) {
    case kCommandNewSheet:
      if (!update) OnNewSheet();
      return 1;
    case kCommandAutoRecalc:
      if (update)
        state->SetCheck(IsAutoRecalcChecked() ? 1 : 0);
      else
        OnAutoRecalc();
      return 1;
    case kCommandManualRecalc:
      if (!update) OnManualRecalc();
      return 1;
    case kCommandRecalcAll:
      if (!update) OnRecalcAll();
      return 1;
    case kCommandDumpGraph:
      if (!update) OnDumpGraphCommand();
      return 1;
    case kCommandMessageAutoShow:
    case kCommandMessageShow:
    case kCommandMessageHide:
    case kCommandMessageProperties:
      if (update) {
        state->Enable(pane != nullptr);
        if (pane && id == kCommandMessageAutoShow) state->SetCheck(pane->GetAutoShow() ? 1 : 0);
        return 1;
      }
      if (!pane) return 1;
      if (id == kCommandMessageAutoShow) {
        pane->SetAutoShow(pane->GetAutoShow() ? 0 : 1);
      } else if (id == kCommandMessageShow) {
        // Showing turns auto-show off before the pane grows; hiding collapses it first and then
        // turns auto-show on.
        pane->SetAutoShow(0);
        pane->Grow();
      } else if (id == kCommandMessageHide) {
        pane->Collapse(0);
        pane->SetAutoShow(1);
      } else {
        pane->OnProperties();
      }
      return 1;
    // Outside tutorial mode an update leaves the state as it was, yet the command still counts as
    // handled.
    case kCommandNextTutorialPage:
      if (!update)
        OnNextTutorialPage();
      else if (tutorialMode_)
        state->Enable(HasNextTutorialPage());
      return 1;
    case kCommandPrevTutorialPage:
      if (!update)
        OnPrevTutorialPage();
      else if (tutorialMode_)
        state->Enable(HasPrevTutorialPage());
      return 1;
    case kCommandFirstTutorialPage:
      if (!update) OnFirstTutorialPage();
      return 1;
    case kCommandAddNotes:
      if (!update) OnAddNotes();
      return 1;
    case kCommandDeleteNotes:
      // Only notes there are can be deleted.
      if (update)
        state->Enable(notesPage_ != nullptr || !notesBytes_.empty());
      else
        OnDeleteNotes();
      return 1;
    default:
      return 0;
  }
}
