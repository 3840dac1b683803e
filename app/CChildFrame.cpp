// The design window: its splitters, its three views in their order, and the route of its commands.
#include "app/CChildFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/CEdListViewWidget.h"
#include "app/CMainFrame.h"
#include "app/CYAApp.h"
#include "app/CYADesktopWorkbookDoc.h"
#include "app/CYAView.h"
#include "app/CYAWorkbookView.h"
#include "app/TextLoggingView.h"
#include "controls/YARichEditView.h"
#include "dataflow/CYAWorkbookDoc.h"

CChildFrame::CChildFrame(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

CChildFrame::~CChildFrame() {
  // The views detach from the workbook as they go, so they go before it.
  DestroyViews();
}

void CChildFrame::DestroyViews() {
  delete outer_;
  outer_ = nullptr;
  inner_ = nullptr;
  workbookView_ = nullptr;
  parameterList_ = nullptr;
  messageWindow_ = nullptr;
  currentView_ = nullptr;
}

void CChildFrame::TakeWorkbook(std::unique_ptr<CYAWorkbookDoc> workbook) {
  ownedWorkbook_ = std::move(workbook);
}

bool CChildFrame::OnCreateClient(CYAWorkbookDoc& workbook, const ChildFrameViews& views) {
  DestroyViews();
  workbook_ = &workbook;
  outer_ = new QSplitter(Qt::Vertical, this);
  outer_->setObjectName(QStringLiteral("outerSplitter"));
  inner_ = new QSplitter(Qt::Horizontal, outer_);
  inner_->setObjectName(QStringLiteral("innerSplitter"));
  inner_->setFrameShape(QFrame::StyledPanel);
  outer_->addWidget(inner_);

  auto* desktop = dynamic_cast<CYADesktopWorkbookDoc*>(&workbook);
  CYAWorkbookView* pages = nullptr;
  if (views.workbookView) {
    workbookView_ = views.workbookView(inner_);
  } else if (desktop) {
    workbookView_ = pages = new CYAWorkbookView(desktop, inner_);
    pages->SetActiveViewObserver([this](QWidget* view) { SetCurrentView(view); });
    pages->SetTitleObserver([this, desktop] { setWindowTitle(QString::fromStdString(desktop->GetTitle())); });
    setWindowTitle(QString::fromStdString(desktop->GetTitle()));
  }
  if (workbookView_) {
    inner_->addWidget(workbookView_);
    parameterList_ = views.parameterList ? views.parameterList(inner_) : new CEdListViewWidget(inner_);
  }
  if (parameterList_) {
    inner_->insertWidget(0, parameterList_);
    messageWindow_ = new TextLoggingView(outer_);
    outer_->addWidget(messageWindow_);
  }
  if (!messageWindow_) {
    DestroyViews();
    workbook_ = nullptr;
    return false;
  }
  layout()->addWidget(outer_);
  messageWindow_->SetSplitterRow(outer_, kMessageRow);

  // Rows: the pages at least 100 and all the height; the message window none until it has lines to show,
  // when it grows by itself (and goes again when its log empties).
  inner_->setMinimumHeight(100);
  outer_->setCollapsible(0, false);
  outer_->setCollapsible(1, true);
  outer_->setStretchFactor(0, 1);
  outer_->setStretchFactor(1, 0);
  outer_->setSizes({800, 0});
  // Columns: the list its preferred width, at least half of it; the worksheets ideal 1000, at least 150.
  auto* desktopList = views.parameterList ? nullptr : static_cast<CEdListViewWidget*>(parameterList_);
  // A list made by the caller without a width takes the width it asks for itself.
  const int listWidth = views.listWidth ? views.listWidth(parameterList_)
                        : desktopList   ? desktopList->GetPaneWidth()
                                        : parameterList_->sizeHint().width();
  parameterList_->setMinimumWidth(listWidth / 2);
  workbookView_->setMinimumWidth(150);
  inner_->setCollapsible(0, false);
  inner_->setCollapsible(1, false);
  inner_->setStretchFactor(0, 0);
  inner_->setStretchFactor(1, 1);
  inner_->setSizes({listWidth, 1000});

  if (pages)
    pages->OnInitialUpdate();
  else if (views.initialUpdate)
    views.initialUpdate(workbookView_);
  if (desktopList)
    desktopList->OnInitialUpdate(desktop);
  else if (views.initialUpdate)
    views.initialUpdate(parameterList_);
  messageWindow_->OnInitialUpdate(workbook);
  return true;
}

CYADoc* CChildFrame::GetActiveDocument() const {
  const auto* link = dynamic_cast<const SheetViewLink*>(currentView_);
  const auto* workbook = dynamic_cast<const CYADesktopWorkbookDoc*>(workbook_);
  if (!link || !workbook) return nullptr;
  for (CYADoc* sheet = workbook->Sheets().head; sheet; sheet = sheet->next)
    if (sheet->GetView() == link) return sheet;
  return nullptr;
}

void CChildFrame::closeEvent(QCloseEvent* event) {
  if (auto* workbook = dynamic_cast<CYADesktopWorkbookDoc*>(workbook_);
      workbook && !workbook->SaveModified()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void CChildFrame::ActivateNextPane(bool previous) {
  QWidget* panes[] = {parameterList_, workbookView_, messageWindow_};
  int at = -1;
  QWidget* focus = QApplication::focusWidget();
  for (int i = 0; i < 3; ++i)
    if (panes[i] && focus && (focus == panes[i] || panes[i]->isAncestorOf(focus))) at = i;
  const int next = at < 0 ? 0 : (at + (previous ? 2 : 1)) % 3;
  if (panes[next]) panes[next]->setFocus(Qt::TabFocusReason);
}

namespace {

constexpr unsigned kPrint = CYAView::kPrint, kPrintDirect = CYAView::kPrintDirect,
                   kPrintPreview = CYAView::kPrintPreview;

// A rich-text page in front (the report, notes, tutorial or chip page) prints as its document: the view
// itself knows only selecting and copying.
int PrintTextPage(YARichEditView& page, unsigned id, int code, platform::CommandState* state) {
  if (id != kPrint && id != kPrintDirect && id != kPrintPreview) return 0;
  if (code == platform::CommandCode::UpdateState) {
    if (state) state->Enable(true);
    return 1;
  }
  CYAApp* app = GetApp();
  QPrinter local(QPrinter::HighResolution);
  QPrinter& printer = app ? app->Printer() : local;
  if (id == kPrintPreview) {
    QPrintPreviewDialog preview(&printer, &page);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &page,
                     [&page](QPrinter* p) { page.Print(*p); });
    preview.exec();
    return 1;
  }
  if (id == kPrint) {
    QPrintDialog dialog(&printer, &page);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted) return 1;
  }
  page.Print(printer);
  return 1;
}

}  // namespace

int CChildFrame::OnCommand(unsigned id, int code, platform::CommandState* state, void* handlerInfo) {
  // The current worksheet view first: it handles most commands of a design.
  if (auto* view = dynamic_cast<platform::CommandTarget*>(currentView_))
    if (view->OnCommand(id, code, state, handlerInfo)) return 1;
  if (auto* page = dynamic_cast<YARichEditView*>(currentView_))
    if (PrintTextPage(*page, id, code, state)) return 1;
  // Then the pane with the focus, when it is not the worksheet view already asked.
  QWidget* focus = QApplication::focusWidget();
  for (QWidget* pane :
       {static_cast<QWidget*>(parameterList_), workbookView_, static_cast<QWidget*>(messageWindow_)}) {
    if (!pane || !focus || (focus != pane && !pane->isAncestorOf(focus))) continue;
    if (auto* target = dynamic_cast<platform::CommandTarget*>(pane); target && pane != currentView_)
      if (target->OnCommand(id, code, state, handlerInfo)) return 1;
  }
  if (auto* workbook = dynamic_cast<platform::CommandTarget*>(workbook_))
    if (workbook->OnCommand(id, code, state, handlerInfo)) return 1;
  if (id == FrameCommand::NextPane || id == FrameCommand::PrevPane) {
    if (code != platform::CommandCode::UpdateState) ActivateNextPane(id == FrameCommand::PrevPane);
    return 1;
  }
  return 0;
}
