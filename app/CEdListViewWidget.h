// The parameter list on the desktop: a scrolling, owner-drawn window over the headless CEdListView, with
// in-place editors, tooltips, the message tip, help, printing and the right-click menus.
#pragma once

#include <QPointer>
#include <memory>

#include "app/CEdListPages.h"
#include "app/CEdListViewDelegate.h"
#include "app/ContextHelp.h"
#include "app/YAScrollView.h"
#include "controls/EdListPainter.h"
#include "dataflow/CEdListView.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/PopupMenus.h"

class CYAWorkbookDoc;
class CYADesktopWorkbookDoc;
class CListEditCtrl;
class QPrinter;
class CComboInListView;
class InPlaceEditing;

namespace platform::gui {
class InfoTip;
}

// The window holds no value: it draws what the list lays out and turns Qt's
// events into the list's calls. Rows, columns and styles are set through the
// CEdListView face, as by the components and documents.
class CEdListViewWidget : public YAScrollView, public CEdListView, public HelpHitTarget {
 public:
  // The commands the list answers itself.
  static constexpr unsigned kCommandPrint = 57607, kCommandPrintDirect = 57608, kCommandPrintPreview = 57609,
                            kCommandHelp = 57670;

  explicit CEdListViewWidget(QWidget* parent = nullptr);
  ~CEdListViewWidget() override;

  // The initial update: the list becomes the workbook's parameter list (the last of its three windows to
  // attach makes it initialise, which fills the list).
  void OnInitialUpdate(CYADesktopWorkbookDoc* document);
  using YAScrollView::OnInitialUpdate;
  CYAWorkbookDoc* GetWorkbook() const { return workbook_; }

  // The open in-place editor, or null.
  QWidget* Editor() const { return editor_; }
  CListEditCtrl* TextEditor() const;
  CComboInListView* ChoiceEditor() const;
  // The message tip's text, empty while none is shown.
  QString InfoTipText() const;
  const platform::gui::InfoTip* InfoTipWindow() const { return tip_.get(); }
  // The list as printed pages (print, print preview).
  platform::PageSource& Pages() { return pages_; }
  // The host face of objects shown in the list.
  ViewDelegate* GetViewDelegate() { return &delegate_; }
  // Paints the rows wholly inside a band of the laid-out list (not only the visible part) with a context
  // mapped as SetEdListMapping says.
  void PaintRows(platform::DrawContext& dc, int fromY, int toY, bool withCursor);

  // CEdListView's window part.
  void Invalidate() override;
  void InvalidateListRect(const EdListRect& r) override;
  bool OpenTextEditor(ELStringSubItem* cell, const EdListRect& rect, const std::string& text,
                      unsigned format) override;
  bool OpenChoiceEditor(ELStringSubItem* cell, const EdListRect& rect,
                        const std::vector<std::string>& options, int current, bool editable,
                        const std::string& text, int dropRows) override;
  void OnCellDeleted(ELStringSubItem* cell) override;
  bool TakeFocusFromEditor() override;
  bool EditorHasFocus() const override { return editor_ != nullptr; }
  void TakeFocus() override;
  void ShowInfoTip(const EdListRect& rect, const std::string& title, const std::string& text,
                   int autoHide) override;
  void HideInfoTip() override;
  platform::MenuHost* GetMenuHost() override { return &MenuHost(); }
  // Both faces hold the menu's handler; the scroll view's routes the commands.
  void SetContextMenuHandler(YAContextMenuHandler* handler) override;
  void ForgetContextMenuHandler(YAContextMenuHandler* handler) override;
  YAContextMenuHandler* GetContextMenuHandler() const { return YAScrollView::GetContextMenuHandler(); }
  // The list's tab, when the workbook view shows the list as a page.
  void SetTabVisible(int visible) override;
  // Print, print preview and help, after the current menu handler.
  int OnViewCommand(unsigned id, int code, platform::CommandState* state, void* handlerInfo) override;
  void OnScrolled() override;
  void FitPaneWidth() override;
  // Context help: the help id of the row under a screen point, 0 off the rows.
  int HelpHitTest(const QPoint& globalPos) const override;
  using CEdListView::HelpHitTest;
  void OnLaidOut() override;

 protected:
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  EdListPaintStyle PaintStyle() const;
  void LoadImages();
  void SyncScrollBars();
  QRect ToWidget(const EdListRect& r) const;
  QPoint ToList(const QPoint& p) const;
  void Hook(InPlaceEditing& editing, QWidget* editor);

  CYAWorkbookDoc* workbook_ = nullptr;  // not owned
  QPointer<QWidget> editor_;
  InPlaceEditing* editing_ = nullptr;  // the editor's face, valid while editor_ is
  std::unique_ptr<platform::gui::InfoTip> tip_;
  bool tipAutoHide_ = false;
  QPoint tipMouse_;
  QString pendingText_;  // the character of the key that opened an editor
  std::unique_ptr<platform::gui::ImageList> rowImages_, stateImages_;
  std::unique_ptr<QPrinter> printer_;  // without an application's printer
  CEdListViewDelegate delegate_{*this};
  CEdListPages pages_{*this};
  bool syncing_ = false;
};
