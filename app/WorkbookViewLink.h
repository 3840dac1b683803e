// What a workbook asks of the window that shows its pages behind the tab strip; the workbook view
// implements it, tests put a stand-in in its place.
#pragma once

#include <cstdint>
#include <string>

class CEdListView;
class CYADesktopWorkbookDoc;
class CYADoc;
class SheetViewLink;
class YARichEditDoc;

class WorkbookViewLink {
 public:
  virtual ~WorkbookViewLink() = default;
  // Each new page view takes a tab named tabName, which is selected with the
  // page's initial update. Null (nothing shown) when no window could be made.
  virtual SheetViewLink* CreateSheetView(const char* tabName, CYADoc* sheet) = 0;
  virtual CEdListView* CreateListView(const char* tabName, CYADesktopWorkbookDoc* workbook) = 0;
  // The tab goes at the end when append is nonzero, else at the front.
  virtual bool CreateRichView(const char* tabName, YARichEditDoc* page, int append) = 0;

  // 1 when a tab of that name was found (and selected).
  virtual int SelectTab(const char* name) = 0;
  // Removes the tab of the sheet's view and destroys the view.
  virtual int RemoveSheetTab(SheetViewLink* view) = 0;
  // Removes the tab of every view of the page and destroys those views; 0 when it has none.
  virtual int RemovePageViews(YARichEditDoc* page) = 0;
  virtual int SetSheetTabVisible(SheetViewLink* view, int visible, int select) = 0;
  virtual int SetTabVisible(const char* name, int visible, int select) = 0;
  virtual std::string GetActiveTabName() const = 0;
  // Gives the tab of that name another name; 0 when there is none.
  virtual int RenameTab(const char* /*name*/, const char* /*newName*/) { return 0; }
  // Code 0 removes the worksheet view's activation action; any other code
  // makes it post message 32770 with that code to this window each time the
  // page is activated. 0 when the tab is not a worksheet's or there is no window.
  virtual int AttachSheetAction(const char* tabName, int code) = 0;

  // Posts (never sends) the message to the window; 0 when it cannot.
  virtual int PostToView(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
  // Hidden while the workbook builds its pages, so nothing is painted half made.
  virtual void ShowWorkbookWindow(bool show) = 0;
  // The workbook's title changed: the frame's caption follows.
  virtual void UpdateFrameTitle() {}
  // The workbook is being destroyed: the views of its documents go with it.
  virtual void ForgetWorkbook() {}
};
