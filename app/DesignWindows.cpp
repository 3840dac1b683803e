// The design document's template: a design document in a window of the main frame.
#include "app/DesignWindows.h"

#include <filesystem>

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CYAApp.h"
#include "app/CYAView.h"
#include "app/CYAWorkbookView.h"
#include "app/DesignMenu.h"
#include "app/PLLWorkbookDoc.h"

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

bool OpenDesignFile(CYAApp& app, const std::string& path) {
  auto design = std::make_unique<PLLWorkbookDoc>();
  if (!design->OnOpenDocument(path)) return false;
  design->SetTitle(std::filesystem::path(path).filename().string());
  return ShowDesignWindow(app, std::move(design));
}

bool OpenNewDesign(CYAApp& app) {
  static int count = 0;
  auto design = std::make_unique<PLLWorkbookDoc>();
  design->OnNewDocument();
  design->SetTitle("PLL" + std::to_string(++count));
  return ShowDesignWindow(app, std::move(design));
}
