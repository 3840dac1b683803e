// The design document's template: a document, its child frame and workbook view.
#include "app/DesignWindows.h"

#include <filesystem>

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CYAApp.h"
#include "app/PLLWorkbookDoc.h"

bool ShowDesignWindow(CYAApp& app, std::unique_ptr<PLLWorkbookDoc> design) {
  auto* main = dynamic_cast<CMainFrame*>(app.MainWindow());
  if (!main || !design) return false;
  auto child = std::make_unique<CChildFrame>();
  // The window makes the desktop's own workbook view and parameter list.
  if (!child->OnCreateClient(*design, ChildFrameViews{})) return false;
  child->TakeWorkbook(std::move(design));
  main->AddChildFrame(child.release());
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
