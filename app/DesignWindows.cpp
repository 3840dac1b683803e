// The design document's template: a design document in a window of the main frame.
#include "app/DesignWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <filesystem>

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CYAApp.h"
#include "app/CYAView.h"
#include "app/CYAWorkbookView.h"
#include "app/DesignMenu.h"
#include "app/PLLWorkbookDoc.h"
#include "platform/core/EventGuard.h"

void RegisterDesignViews() {
  // The workbook view makes each sheet's view as its own child; the view shows and hides its tab there.
  CYAWorkbookView::SetSheetViewMaker([](CYADoc* sheet, QWidget* parent) -> QWidget* {
    if (!sheet) return nullptr;
    auto* view = new CYAView(*sheet, parent);
    view->SetWorkbookView(dynamic_cast<CYAWorkbookView*>(parent));
    return view;
  });
}

bool ShowDesignWindow(CYAApp& app, std::unique_ptr<PLLWorkbookDoc> design) {
  auto* main = dynamic_cast<CMainFrame*>(app.MainWindow());
  if (!main || !design) return false;
  CChildFrame* window = main->OpenDesignWindow(std::move(design));
  if (!window) return false;
  // Saving, printing and the design's commands are reached through the menu the window brings.
  window->SetDocumentMenu(DesignMenu(app.RecentFiles()));
  main->UpdateFrameMenu();
  return true;
}

QMdiSubWindow* FindDesignWindow(CYAApp& app, const std::string& path) {
  auto* main = dynamic_cast<CMainFrame*>(app.MainWindow());
  if (!main) return nullptr;
  for (QMdiSubWindow* sub : main->MdiArea()->subWindowList()) {
    const auto* window = dynamic_cast<const CChildFrame*>(sub->widget());
    const PLLWorkbookDoc* design = window ? AsPLLWorkbookDoc(window->Workbook()) : nullptr;
    if (!design || design->GetDocumentPath().empty()) continue;
    std::error_code ec;
    if (std::filesystem::equivalent(design->GetDocumentPath(), path, ec)) return sub;
  }
  return nullptr;
}

std::string ActiveDesignPath(CYAApp& app) {
  auto* main = dynamic_cast<CMainFrame*>(app.MainWindow());
  const auto* window = main ? dynamic_cast<const CChildFrame*>(main->ActiveChildFrame()) : nullptr;
  const PLLWorkbookDoc* design = window ? AsPLLWorkbookDoc(window->Workbook()) : nullptr;
  return design ? design->GetDocumentPath() : std::string();
}

bool OpenDesignFile(CYAApp& app, const std::string& path) {
  // Two documents of one file would each overwrite the other's edits: the open one comes to the front.
  if (QMdiSubWindow* open = FindDesignWindow(app, path)) {
    open->widget()->show();
    if (QMdiArea* area = open->mdiArea()) area->setActiveSubWindow(open);
    app.AddRecentFile(path);
    return true;
  }
  bool shown = false;
  // Whatever the reading or the first recalculation throws ends this open alone: the document and its
  // window go, and every other design stays as it was.
  const bool completed = platform::RunGuarded(
      [&] {
        auto design = std::make_unique<PLLWorkbookDoc>();
        if (!design->OnOpenDocument(path)) return;
        design->SetTitle(std::filesystem::path(path).filename().string());
        shown = ShowDesignWindow(app, std::move(design));
      },
      "The design " + path + " cannot be opened");
  if (!completed || !shown) return false;
  app.AddRecentFile(path);
  return true;
}

bool OpenNewDesign(CYAApp& app) {
  static int count = 0;
  auto design = std::make_unique<PLLWorkbookDoc>();
  design->OnNewDocument();
  design->SetTitle("PLL" + std::to_string(++count));
  return ShowDesignWindow(app, std::move(design));
}
