// CChildFrame: the window of one open design: parameter list (left), worksheets (right), message window
// (below), with commands routed first to the worksheet view that is current.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "platform/core/CommandBarLayout.h"
#include "platform/core/Commands.h"

class CYADoc;
class CYAWorkbookDoc;
class QSplitter;
class TextLoggingView;

// How a design window makes the views that show its workbook's pages and
// parameters; each returns its view made as a child of `parent`, or null.
// Without them the window makes the desktop's own: the workbook view
// (CYAWorkbookView, which then tells the window its current page) and the
// parameter list (CEdListViewWidget, as wide as its columns), each attached
// on its initial update.
struct ChildFrameViews {
  std::function<QWidget*(QWidget* parent)> workbookView;
  std::function<QWidget*(QWidget* parent)> parameterList;
  // The parameter list's preferred width: its column's ideal width, half of it the minimum.
  std::function<int(QWidget* list)> listWidth;
  // The initial update of the workbook view or the parameter list (each attaches to the workbook there).
  std::function<void(QWidget* view)> initialUpdate;
};

// The outer splitter holds two rows, the inner splitter (in the top row) two
// columns. Commands go to the current worksheet view first, then to the view
// with the focus, the workbook and the window itself (next and previous pane).
class CChildFrame : public QWidget, public platform::CommandTarget {
 public:
  static constexpr int kMessageRow = 1;

  explicit CChildFrame(QWidget* parent = nullptr);
  ~CChildFrame() override;

  // Splits the window and creates the workbook view, the parameter list and
  // the message window in that order, then runs their initial updates in the
  // same order. False, with nothing left made, when a view cannot be made.
  bool OnCreateClient(CYAWorkbookDoc& workbook, const ChildFrameViews& views);
  // The frame owns the workbook from here; it goes after the views.
  void TakeWorkbook(std::unique_ptr<CYAWorkbookDoc> workbook);

  // Called by the workbook view when the current worksheet changes; null between views.
  void SetCurrentView(QWidget* view) { currentView_ = view; }
  QWidget* CurrentView() const { return currentView_; }
  // The worksheet the current view shows; null when there is no current view or it shows no worksheet.
  CYADoc* GetActiveDocument() const;
  CYAWorkbookDoc* Workbook() const { return workbook_; }

  QSplitter* OuterSplitter() const { return outer_; }
  QSplitter* InnerSplitter() const { return inner_; }
  QWidget* WorkbookView() const { return workbookView_; }
  QWidget* ParameterList() const { return parameterList_; }
  TextLoggingView* MessageWindow() const { return messageWindow_; }

  // The menu the workbook brings to the main frame while this window is active; empty keeps the frame's.
  void SetDocumentMenu(platform::MenuBar menu) { menu_ = std::move(menu); }
  const platform::MenuBar& DocumentMenu() const { return menu_; }

  int OnCommand(unsigned id, int code, platform::CommandState* state, void* handlerInfo) override;
  // Moves the focus to the next (or previous) of the three panes.
  void ActivateNextPane(bool previous);

 protected:
  // The window closes only when its workbook may close (the save prompt may keep it).
  void closeEvent(QCloseEvent* event) override;

 private:
  void DestroyViews();

  QSplitter* outer_ = nullptr;
  QSplitter* inner_ = nullptr;
  QWidget* workbookView_ = nullptr;
  QWidget* parameterList_ = nullptr;
  TextLoggingView* messageWindow_ = nullptr;
  QWidget* currentView_ = nullptr;
  CYAWorkbookDoc* workbook_ = nullptr;
  std::unique_ptr<CYAWorkbookDoc> ownedWorkbook_;
  platform::MenuBar menu_;
};
