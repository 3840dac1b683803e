// The workbook's window in its child frame: one page at a time (worksheet, list or rich-text view) above the
// scrolling tab strip that selects it, and the two buttons that page through a tutorial.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/ScrollTab.h"
#include "app/WorkbookViewLink.h"
#include "platform/core/Commands.h"

class CYADesktopWorkbookDoc;
class QPushButton;

class CYAWorkbookView : public QWidget, public WorkbookViewLink, public ScrollTabOwner {
 public:
  static constexpr int kTabStripId = 110;
  static constexpr int kPrevButtonId = 111;
  static constexpr int kNextButtonId = 112;
  static constexpr int kFirstChildId = 0xE900;
  static constexpr int kTabMenu = 131;

  // The page views the workbook view makes for worksheets and list pages: a
  // sheet's view must be a SheetViewLink, a list page a CEdListView. By
  // default the worksheet view and the parameter list's window; null puts
  // the default back.
  using SheetViewMaker = std::function<QWidget*(CYADoc* sheet, QWidget* parent)>;
  using ListViewMaker = std::function<QWidget*(CYADesktopWorkbookDoc* workbook, QWidget* parent)>;
  static void SetSheetViewMaker(SheetViewMaker maker);
  static void SetListViewMaker(ListViewMaker maker);
  // The tab's new name from the name dialog; false on Cancel. Null puts the
  // desktop's dialog back (tests answer it themselves).
  using RenameDialog = std::function<bool(QWidget* parent, std::string& name)>;
  static void SetRenameDialog(RenameDialog dialog);

  CYAWorkbookView(CYADesktopWorkbookDoc* workbook, QWidget* parent = nullptr);
  ~CYAWorkbookView() override;

  // The frame calls it after creating the view: attaches it to its workbook,
  // which then gives the sheets read from a file their views.
  void OnInitialUpdate();
  CYADesktopWorkbookDoc* GetWorkbook() const { return workbook_; }

  // WorkbookViewLink
  SheetViewLink* CreateSheetView(const char* tabName, CYADoc* sheet) override;
  CEdListView* CreateListView(const char* tabName, CYADesktopWorkbookDoc* workbook) override;
  bool CreateRichView(const char* tabName, YARichEditDoc* page, int append) override;
  int SelectTab(const char* name) override;
  int RemoveSheetTab(SheetViewLink* view) override;
  int RemovePageViews(YARichEditDoc* page) override;
  int SetSheetTabVisible(SheetViewLink* view, int visible, int select) override;
  int SetTabVisible(const char* name, int visible, int select) override;
  std::string GetActiveTabName() const override;
  int RenameTab(const char* name, const char* newName) override;
  int AttachSheetAction(const char* tabName, int code) override;
  int PostToView(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;
  void ShowWorkbookWindow(bool show) override;
  void UpdateFrameTitle() override;
  // The workbook is going: every page view, which shows its documents, goes first.
  void ForgetWorkbook() override;

  // ScrollTabOwner: brings a page to the front.
  void ShowView(QWidget* view, int initialUpdate) override;
  // The tab menu and the tutorial buttons.
  int OnCommand(unsigned id, int code, platform::CommandState* state, void* handlerInfo) override;

  int RemoveViewTab(QWidget* view);
  int RenameViewTab(QWidget* view, const std::string& name);
  int SetViewTabVisible(QWidget* view, int visible, int select);
  int SetTabVisible(const char* name, int visible) { return SetTabVisible(name, visible, 0); }
  void SetViewsShown(int shown);
  int ViewsShown() const { return pagesShown_; }
  // The tab menu's Rename.
  void OnRenameTab();
  void OnPrevTutorialPage();
  void OnNextTutorialPage();

  ScrollTab& Tabs() { return *tabs_; }
  QWidget* ActivePageView() const { return activeView_; }
  QPushButton* PrevButton() const { return prevButton_; }
  QPushButton* NextButton() const { return nextButton_; }
  QSize PageArea() const { return {pageWidth_, pageHeight_}; }
  // The page views in creation order.
  std::vector<QWidget*> PageViews() const;
  // The popup of menu 318 the active page shows in the menu bar; -1 for none.
  int GetViewMenuIndex() const { return viewMenuIndex_; }

  // The frame follows the page in front (its active view, its menu) and the title.
  void SetActiveViewObserver(std::function<void(QWidget*)> observer) {
    activeObserver_ = std::move(observer);
  }
  void SetViewMenuObserver(std::function<void(int)> observer) { menuObserver_ = std::move(observer); }
  void SetTitleObserver(std::function<void()> observer) { titleObserver_ = std::move(observer); }

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  enum class PageKind { Sheet, List, Rich };
  struct Page {
    QWidget* view;
    PageKind kind;
    CYADoc* sheet;
    YARichEditDoc* page;
  };
  Page* FindPage(const QWidget* view);
  // No page is in front any more; the frame hears of it.
  void ForgetActiveView();
  Page* FindSheetPage(SheetViewLink* link);
  // Takes the new page view: identifier, geometry, tab, selection.
  void AddPage(QWidget* view, const Page& page, const char* tabName, bool append);
  void DestroyPage(QWidget* view);
  void UpdateViewMenu(int index);
  void UpdateTutorialButtons();
  bool TutorialPageInFront() const;
  void ShowTutorialButtons();
  void LayoutPage();

  CYADesktopWorkbookDoc* workbook_;  // not owned
  ScrollTab* tabs_;
  QWidget* activeView_ = nullptr;
  int lastChildId_ = kFirstChildId;
  int pageWidth_ = 100;
  int pageHeight_ = 100;
  int pagesShown_ = 1;
  QPushButton* nextButton_;
  QPushButton* prevButton_;
  int buttonWidth_ = 0;
  int buttonHeight_ = 0;
  int viewMenuIndex_ = -1;
  std::vector<Page> pages_;
  std::function<void(QWidget*)> activeObserver_;
  std::function<void(int)> menuObserver_;
  std::function<void()> titleObserver_;
};
