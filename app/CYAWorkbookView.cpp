// The workbook view: page views behind the tab strip, the tab menu, the tutorial buttons and posted messages.
#include "app/CYAWorkbookView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "app/ActionDelegate.h"
#include "app/CEdListViewWidget.h"
#include "app/CYADesktopWorkbookDoc.h"
#include "app/CYAView.h"
#include "app/DlgEdTabName.h"
#include "app/YAScrollView.h"
#include "controls/YARichEditView.h"
#include "dataflow/CEdListView.h"
#include "platform/core/EventGuard.h"
#include "presentation/YARichEditDoc.h"
#include "schematic/CYADoc.h"

namespace {

// Holds the workbook's pages as child widgets, each with a record in pages_ and a tab in the
// strip, and shows one at a time. New pages of each kind go through AddPage; ShowView swaps the
// page in front and keeps activeView_, the menu index and the observers in step with it. Removing
// a page takes the tab, the active pointer, the record and the widget in turn, so that none of
// them outlives the view it names. Posted messages come back through event() to the workbook, and
// LayoutPage divides the window between page and strip.
QWidget* MakeSheetPage(CYADoc* sheet, QWidget* parent) { return new CYAView(*sheet, parent); }

// A function-local static is built on first use, so the maker can be replaced before a view
// exists; all workbook views share it.
CYAWorkbookView::SheetViewMaker& SheetMaker() {
  static CYAWorkbookView::SheetViewMaker maker = MakeSheetPage;
  return maker;
}
QWidget* MakeListPage(CYADesktopWorkbookDoc*, QWidget* parent) { return new CEdListViewWidget(parent); }

CYAWorkbookView::ListViewMaker& ListMaker() {
  static CYAWorkbookView::ListViewMaker maker = MakeListPage;
  return maker;
}
// No list of taken names: a tab may take a name another tab has.
bool RunNameDialog(QWidget* parent, std::string& name) {
  DlgEdTabName dialog(parent);
  dialog.name = name;
  // On Cancel name is left as it came in, so the caller has nothing to restore.
  if (dialog.exec() != QDialog::Accepted) return false;
  name = dialog.name;
  return true;
}

CYAWorkbookView::RenameDialog& RenameRunner() {
  static CYAWorkbookView::RenameDialog dialog = RunNameDialog;
  return dialog;
}

}  // namespace

void CYAWorkbookView::SetSheetViewMaker(SheetViewMaker maker) {
  // An empty std::function tests false and brings the default back. Views already made keep the
  // widgets they have.
  SheetMaker() = maker ? std::move(maker) : SheetViewMaker(MakeSheetPage);
}
void CYAWorkbookView::SetListViewMaker(ListViewMaker maker) {
  ListMaker() = maker ? std::move(maker) : ListViewMaker(MakeListPage);
}
void CYAWorkbookView::SetRenameDialog(RenameDialog dialog) {
  RenameRunner() = dialog ? std::move(dialog) : RenameDialog(RunNameDialog);
}

CYAWorkbookView::CYAWorkbookView(CYADesktopWorkbookDoc* workbook, QWidget* parent)
    : QWidget(parent), workbook_(workbook) {
  tabs_ = new ScrollTab(this, this);
  tabs_->setProperty("controlId", kTabStripId);
  const int arrow = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const QFontMetrics metrics(QApplication::font());
  buttonHeight_ = arrow;
  // Both buttons get the width of the wider label plus a scroll bar's extent: with an extent of 17
  // and labels 14 and 15 wide, each is 32.
  buttonWidth_ = arrow + std::max(metrics.horizontalAdvance(">>"), metrics.horizontalAdvance("<<"));
  prevButton_ = new QPushButton("<<", this);
  nextButton_ = new QPushButton(">>", this);
  prevButton_->setProperty("controlId", kPrevButtonId);
  nextButton_->setProperty("controlId", kNextButtonId);
  prevButton_->setToolTip("Previous Tutorial Page");
  nextButton_->setToolTip("Next Tutorial Page");
  for (QPushButton* b : {prevButton_, nextButton_}) {
    b->setFont(QApplication::font());
    // A click must not take the keyboard focus away from the page.
    b->setFocusPolicy(Qt::NoFocus);
    b->resize(buttonWidth_, buttonHeight_);
    b->hide();
  }
  connect(prevButton_, &QPushButton::clicked, this, [this] { OnPrevTutorialPage(); });
  connect(nextButton_, &QPushButton::clicked, this, [this] { OnNextTutorialPage(); });
}

CYAWorkbookView::~CYAWorkbookView() {
  // Kept in a local because ForgetWorkbook clears workbook_, and the link back to this view still
  // has to be cut.
  CYADesktopWorkbookDoc* workbook = workbook_;
  ForgetWorkbook();
  if (workbook && workbook->GetWorkbookView() == this) workbook->SetWorkbookView(nullptr);
}

// Can run twice, from the workbook and again from the destructor: the second time pages_ is empty
// and workbook_ null, so no page is deleted again.
void CYAWorkbookView::ForgetWorkbook() {
  ForgetActiveView();
  std::vector<Page> pages;
  // The records leave pages_ before a widget is deleted, so a lookup made during the teardown
  // cannot return a page that is going.
  pages.swap(pages_);
  // Nothing is brought to the front while the tabs go.
  tabs_->HideAllTabs();
  for (Page& p : pages) {
    tabs_->RemoveTabOfView(p.view);
    // The sheet lets go of its view before the view is deleted, or it would keep a dangling
    // pointer.
    if (p.kind == PageKind::Sheet && p.sheet) p.sheet->SetView(nullptr);
    delete p.view;
  }
  workbook_ = nullptr;
}

void CYAWorkbookView::OnInitialUpdate() {
  if (!workbook_ || workbook_->IsInitialised()) return;
  // Attached before the refresh, because the sheets get their views through the workbook's view.
  workbook_->SetWorkbookView(this);
  workbook_->RefreshSheetViews();
}

// The result points into the pages_ vector, so it holds only until a page is added or removed.
CYAWorkbookView::Page* CYAWorkbookView::FindPage(const QWidget* view) {
  for (Page& p : pages_)
    if (p.view == view) return &p;
  return nullptr;
}

// The widget and its SheetViewLink base can have different addresses, so the cast has to come
// before the comparison. A null link matches no page, since CreateSheetView admits only widgets
// that pass this cast.
CYAWorkbookView::Page* CYAWorkbookView::FindSheetPage(SheetViewLink* link) {
  for (Page& p : pages_)
    if (p.kind == PageKind::Sheet && dynamic_cast<SheetViewLink*>(p.view) == link) return &p;
  return nullptr;
}

std::vector<QWidget*> CYAWorkbookView::PageViews() const {
  std::vector<QWidget*> views;
  for (const Page& p : pages_) views.push_back(p.view);
  return views;
}

void CYAWorkbookView::AddPage(QWidget* view, const Page& page, const char* tabName, bool append) {
  // Incremented before use, so the first page gets 0xE901. The counter never goes back, so a
  // removed page's identifier is not given out again.
  view->setProperty("controlId", ++lastChildId_);
  view->setGeometry(0, 0, pageWidth_, pageHeight_);
  view->hide();
  if (auto* scroll = dynamic_cast<YAScrollView*>(view)) scroll->SetWorkbookView(this);
  // Recorded before the tab is made and selected, so that FindPage already knows the view if
  // selecting it leads back here.
  pages_.push_back(page);
  ViewTab* tab = tabs_->AddTab(view, tabName ? tabName : "", append);
  tabs_->Relayout();
  tabs_->SelectTab(tab, 1);
}

SheetViewLink* CYAWorkbookView::CreateSheetView(const char* tabName, CYADoc* sheet) {
  if (!SheetMaker() || !sheet) return nullptr;
  QWidget* view = SheetMaker()(sheet, this);
  auto* link = dynamic_cast<SheetViewLink*>(view);
  // A widget without the link interface could not be found by FindSheetPage later, so it is
  // deleted at once and no page is made.
  if (!link) {
    delete view;
    return nullptr;
  }
  AddPage(view, {view, PageKind::Sheet, sheet, nullptr}, tabName, true);
  return link;
}

CEdListView* CYAWorkbookView::CreateListView(const char* tabName, CYADesktopWorkbookDoc* workbook) {
  if (!ListMaker()) return nullptr;
  QWidget* view = ListMaker()(workbook, this);
  auto* list = dynamic_cast<CEdListView*>(view);
  if (!list) {
    delete view;
    return nullptr;
  }
  AddPage(view, {view, PageKind::List, nullptr, nullptr}, tabName, true);
  return list;
}

bool CYAWorkbookView::CreateRichView(const char* tabName, YARichEditDoc* page, int append) {
  if (!page) return false;
  auto* view = new YARichEditView(*page, this);
  view->SetDeferredWhileHidden(true);
  AddPage(view, {view, PageKind::Rich, nullptr, page}, tabName, append != 0);
  return true;
}

int CYAWorkbookView::SelectTab(const char* name) { return tabs_->SelectTabByName(name ? name : "") ? 1 : 0; }

void CYAWorkbookView::ForgetActiveView() {
  // Cleared before the observer is called, so an observer that asks for ActivePageView() gets null
  // too.
  activeView_ = nullptr;
  // The frame's current view would name a window that is going.
  if (activeObserver_) activeObserver_(nullptr);
}

// Leaves the tab strip alone: callers take the tab off first, while the view still exists.
void CYAWorkbookView::DestroyPage(QWidget* view) {
  if (activeView_ == view) ForgetActiveView();
  std::erase_if(pages_, [view](const Page& p) { return p.view == view; });
  delete view;
}

// Takes off the tab only; the widget and its record stay until DestroyPage. Returns 0 when the
// view has no tab.
int CYAWorkbookView::RemoveViewTab(QWidget* view) {
  if (!tabs_->RemoveTabOfView(view)) return 0;
  // Tested after the tab is gone: if the strip has brought another page forward meanwhile,
  // activeView_ names that one and stays.
  if (activeView_ == view) {
    view->hide();
    ForgetActiveView();
  }
  return 1;
}

int CYAWorkbookView::RemoveSheetTab(SheetViewLink* link) {
  Page* page = FindSheetPage(link);
  if (!page) return 0;
  // Copied out because DestroyPage erases the record that page points to.
  QWidget* view = page->view;
  CYADoc* sheet = page->sheet;
  if (!RemoveViewTab(view)) return 0;
  if (sheet) sheet->SetView(nullptr);
  DestroyPage(view);
  return 1;
}

int CYAWorkbookView::RemovePageViews(YARichEditDoc* page) {
  // Collected first, since DestroyPage erases from pages_ and would invalidate a loop running over
  // it. One document may have several views.
  std::vector<QWidget*> views;
  for (const Page& p : pages_)
    if (p.kind == PageKind::Rich && p.page == page) views.push_back(p.view);
  for (QWidget* view : views) {
    RemoveViewTab(view);
    DestroyPage(view);
  }
  return views.empty() ? 0 : 1;
}

int CYAWorkbookView::RenameViewTab(QWidget* view, const std::string& name) {
  return tabs_->RenameTabOfView(view, name);
}

// Changes the tab alone: unlike OnRenameTab, it touches neither the document's title nor the
// modified flag.
int CYAWorkbookView::RenameTab(const char* name, const char* newName) {
  QWidget* view = tabs_->FindView(name ? name : "");
  return view ? RenameViewTab(view, newName ? newName : "") : 0;
}

int CYAWorkbookView::SetViewTabVisible(QWidget* view, int visible, int select) {
  return tabs_->SetViewTabVisible(view, visible, select);
}

int CYAWorkbookView::SetSheetTabVisible(SheetViewLink* link, int visible, int select) {
  Page* page = FindSheetPage(link);
  return page ? SetViewTabVisible(page->view, visible, select) : 0;
}

int CYAWorkbookView::SetTabVisible(const char* name, int visible, int select) {
  return tabs_->SetTabVisibleByName(name ? name : "", visible, select);
}

std::string CYAWorkbookView::GetActiveTabName() const {
  const ViewTab* tab = tabs_->CurrentTab();
  return tab ? tab->name : std::string();
}

int CYAWorkbookView::AttachSheetAction(const char* tabName, int code) {
  Page* page = FindPage(tabs_->FindView(tabName ? tabName : ""));
  if (!page || page->kind != PageKind::Sheet) return 0;
  auto action = [this, code]() -> std::unique_ptr<ActionDelegate> {
    // Code 0 gives the view a null action in place of a delegate that posts.
    if (code == 0) return nullptr;
    return std::make_unique<PostMessageActionDelegate>(this, CYADesktopWorkbookDoc::kPostedSheetAction,
                                                       static_cast<quintptr>(code), 0);
  };
  auto* view = dynamic_cast<YAScrollView*>(page->view);
  if (!view) return 0;
  view->SetActivationAction(action());
  return 1;
}

int CYAWorkbookView::PostToView(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  // Qt takes ownership of the event and delivers it later from the event loop, so the 1 returned
  // means queued, not carried out.
  QCoreApplication::postEvent(this, new PostedMessageEvent(message, wParam, lParam));
  return 1;
}

bool CYAWorkbookView::event(QEvent* event) {
  if (event->type() == PostedMessageEvent::EventType()) {
    const auto* posted = static_cast<PostedMessageEvent*>(event);
    // The workbook may have been forgotten while the message waited in the queue. Messages with
    // other numbers are consumed without effect.
    if (workbook_ && (posted->message == CYADesktopWorkbookDoc::kPostedRun ||
                      posted->message == CYADesktopWorkbookDoc::kPostedSheetAction))
      platform::RunGuarded(
          [&] { workbook_->HandlePostedCommand(posted->message, posted->wparam, posted->lparam); },
          platform::kCommandFailed);
    return true;
  }
  return QWidget::event(event);
}

void CYAWorkbookView::ShowWorkbookWindow(bool show) {
  // Hidden from painting only: the frame keeps its layout while pages are built.
  setUpdatesEnabled(show);
  if (show) update();
}

void CYAWorkbookView::UpdateFrameTitle() {
  if (titleObserver_) titleObserver_();
}

void CYAWorkbookView::ShowView(QWidget* view, int initialUpdate) {
  if (!view) return;
  auto* rich = dynamic_cast<YARichEditView*>(view);
  auto* scroll = dynamic_cast<YAScrollView*>(view);
  const bool tutorial = rich && rich->Document().tutorialPage;
  // Selecting the page already in front repeats neither its initial update nor its activation
  // action.
  if (view == activeView_) {
    // The page already in front may have come with its window: its buttons come with it.
    if (tutorial) ShowTutorialButtons();
    if (activeObserver_) activeObserver_(view);
    return;
  }
  if (activeView_) {
    activeView_->hide();
    // The strip has one scroll bar for all scroll views, so the old page gives it up before the
    // new one takes it.
    if (auto* old = dynamic_cast<YAScrollView*>(activeView_)) old->SetScrollBarCtrl(nullptr);
  }
  if (scroll) {
    scroll->SetScrollBarCtrl(tabs_->ScrollBar());
  } else {
    // A page that is not a scroll view scrolls with bars of its own: the strip's bar, which would still
    // show the last sheet's numbers, offers nothing to scroll.
    tabs_->ScrollBar()->setRange(0, 0);
  }
  // Sized before the initial update, so that the page can work with its real area there.
  view->setGeometry(0, 0, pageWidth_, pageHeight_);
  if (initialUpdate) {
    if (scroll) scroll->OnInitialUpdate();
    // A list page attaches itself; the workbook knows it asked for a page, not its parameter list.
    if (auto* list = dynamic_cast<CEdListViewWidget*>(view); list && workbook_)
      list->OnInitialUpdate(workbook_);
  }
  if (!tutorial) {
    prevButton_->hide();
    nextButton_->hide();
  }
  UpdateViewMenu(scroll ? scroll->GetViewMenuIndex() : -1);
  activeView_ = view;
  // With pages switched off or no height left, the page becomes active but stays hidden;
  // SetViewsShown or LayoutPage shows it later.
  if (pagesShown_ && pageHeight_ > 0) view->show();
  if (activeObserver_) activeObserver_(view);
  // Runs after activeView_, the menu and the observer have switched, so the action meets the new
  // page in front.
  if (scroll) scroll->RunActivationAction();
  if (tutorial) ShowTutorialButtons();
}

bool CYAWorkbookView::TutorialPageInFront() const {
  auto* rich = dynamic_cast<YARichEditView*>(activeView_);
  return rich && rich->Document().tutorialPage;
}

void CYAWorkbookView::ShowTutorialButtons() {
  prevButton_->show();
  nextButton_->show();
  // Page views are created after the buttons and so stack above them; without raising, the page
  // would cover them.
  prevButton_->raise();
  nextButton_->raise();
  UpdateTutorialButtons();
}

void CYAWorkbookView::UpdateViewMenu(int index) {
  viewMenuIndex_ = index;
  if (menuObserver_) menuObserver_(index);
}

void CYAWorkbookView::UpdateTutorialButtons() {
  if (!workbook_) return;
  nextButton_->setEnabled(workbook_->HasNextTutorialPage());
  prevButton_->setEnabled(workbook_->HasPrevTutorialPage());
}

void CYAWorkbookView::OnPrevTutorialPage() {
  if (workbook_) workbook_->OnPrevTutorialPage();
  UpdateTutorialButtons();
}

void CYAWorkbookView::OnNextTutorialPage() {
  if (workbook_) workbook_->OnNextTutorialPage();
  UpdateTutorialButtons();
}

void CYAWorkbookView::OnRenameTab() {
  ViewTab* tab = tabs_->CurrentTab();
  if (!tab || !RenameRunner()) return;
  std::string name = tab->name;
  if (!RenameRunner()(this, name)) return;
  QWidget* view = tab->view;
  // Found by view and not by name, because two tabs may carry the same name.
  tabs_->RenameTabOfView(view, name);
  // The page's document takes the name: for a worksheet, what the file keeps.
  if (Page* page = FindPage(view)) {
    // A sheet's title is what the file keeps: a new one is a change closing must offer to save.
    if (page->sheet && page->sheet->GetTitle() != name) {
      page->sheet->SetTitle(name);
      page->sheet->SetModifiedFlag(true);
    }
    if (page->page) page->page->title = name;
  }
  tabs_->Relayout();
  tabs_->update();
}

int CYAWorkbookView::OnCommand(unsigned id, int code, platform::CommandState* state, void* handlerInfo) {
  if (handlerInfo) return 0;
  // The same identifiers arrive for two purposes: UpdateState only asks whether the menu item is
  // enabled, other codes carry the command out.
  const bool update = code == platform::CommandCode::UpdateState;
  switch (id) {
    case ScrollTab::kInsertCommand:
    case ScrollTab::kDeleteCommand:
    case ScrollTab::kCopyCommand:
      // Offered on the menu, never done.
      if (update && state) state->Enable(false);
      return 1;
    case ScrollTab::kRenameCommand:
      if (update) {
        if (state) state->Enable(tabs_->CurrentTab() != nullptr);
      } else {
        OnRenameTab();
      }
      return 1;
    default:
      return 0;
  }
}

void CYAWorkbookView::LayoutPage() {
  const int stripHeight = tabs_->PlaceAtBottom(width(), height());
  pageWidth_ = width();
  // The page gets what the strip leaves: a window 600 high with a strip of 17 gives 583. A window
  // lower than the strip gives a negative height, and the page is hidden until a later resize.
  pageHeight_ = height() - stripHeight;
  if (activeView_) {
    if (pageHeight_ > 0) {
      activeView_->setGeometry(0, 0, pageWidth_, pageHeight_);
      if (pagesShown_) activeView_->show();
    } else {
      activeView_->hide();
    }
  }
  // Leaves a scroll bar's width free at the right edge. With a width of 800, an extent of 17 and
  // buttons 32 wide, next starts at 751 and previous at 719.
  const int x = width() - buttonWidth_ - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int y = pageHeight_ - buttonHeight_;
  nextButton_->setGeometry(x, y, buttonWidth_, buttonHeight_);
  prevButton_->setGeometry(x - buttonWidth_, y, buttonWidth_, buttonHeight_);
  // The first tutorial page sends the user to these buttons: they stay while a tutorial page is in front,
  // whatever the window's size.
  if (TutorialPageInFront()) {
    ShowTutorialButtons();
  } else {
    nextButton_->hide();
    prevButton_->hide();
  }
}

void CYAWorkbookView::resizeEvent(QResizeEvent*) { LayoutPage(); }

void CYAWorkbookView::SetViewsShown(int shown) {
  pagesShown_ = shown;
  // The active page stays active while hidden, so showing the pages again brings the same one back
  // without going through ShowView.
  if (activeView_) activeView_->setVisible(shown != 0 && pageHeight_ > 0);
  tabs_->setVisible(shown != 0);
  update();
}

void CYAWorkbookView::paintEvent(QPaintEvent*) {
  // The page and strip are hidden in this state, so the view paints the background itself.
  if (pagesShown_) return;
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
}
