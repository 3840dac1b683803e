// The base of the workbook's scrolling pages (worksheet and list views): the horizontal scroll bar lent by
// the tab strip, command routing through the current context-menu handler first, the view's own menu and tab.
#pragma once

#include <QAbstractScrollArea>
#include <QPointer>
#include <QScrollBar>
#include <memory>

#include "app/ActionDelegate.h"
#include "dataflow/YAContextMenuHandler.h"
#include "platform/core/Commands.h"
#include "platform/gui/PopupMenus.h"

class CYAWorkbookView;

class YAScrollView : public QAbstractScrollArea, public YAContextMenuHost, public platform::CommandTarget {
 public:
  explicit YAScrollView(QWidget* parent = nullptr);
  // Detaches the current handler, which then forgets this view.
  ~YAScrollView() override;

  // The handler is not owned: the selection entry or parameter that made it owns it.
  void SetContextMenuHandler(YAContextMenuHandler* handler) override;
  void ForgetContextMenuHandler(YAContextMenuHandler* handler) override;
  YAContextMenuHandler* GetContextMenuHandler() const { return handler_; }
  // Shows the current handler's menu at a screen point over this view; the
  // chosen command comes back through OnCommand. False without a handler.
  bool ShowHandlerMenu(const QPoint& globalPos);
  // The window the handlers' menus are shown over (tests choose an item through its runner).
  platform::gui::WidgetMenuHost& MenuHost() { return menuHost_; }
  // The host of the menus the view's drawing objects track: a command goes to
  // the object's own target first, then to the view (Copy copies the selection).
  platform::MenuHost& ObjectMenuHost() { return objectHost_; }

  // Every command goes to the current handler first, then to OnViewCommand.
  int OnCommand(unsigned id, int code, platform::CommandState* state, void* handlerInfo) final;
  virtual int OnViewCommand(unsigned, int, platform::CommandState*, void*) { return 0; }

  // The workbook view runs it the first time it brings the view to the front.
  virtual void OnInitialUpdate() {}

  // The tab strip's bar stands in for the view's own horizontal bar, which
  // stays hidden but keeps the range and position; the two follow each other.
  // Null gives the bar back.
  void SetScrollBarCtrl(QScrollBar* bar);
  QScrollBar* GetScrollBarCtrl(Qt::Orientation orientation) const {
    return orientation == Qt::Horizontal ? lentBar_.data() : nullptr;
  }

  // -1 for a view without a menu of its own.
  void SetViewMenuIndex(int index) { viewMenuIndex_ = index; }
  int GetViewMenuIndex() const { return viewMenuIndex_; }
  void SetTabManaged(int managed) { tabManaged_ = managed; }
  int IsTabManaged() const { return tabManaged_; }
  void SetWorkbookView(CYAWorkbookView* view) { workbookView_ = view; }
  CYAWorkbookView* GetWorkbookView() const { return workbookView_; }
  // Through the workbook view, only for a view whose tab it manages.
  void SetTabVisible(int show);

  // What the view runs each time the workbook view brings it to the front; null for nothing.
  void SetActivationAction(std::unique_ptr<ActionDelegate> action) { activation_ = std::move(action); }
  ActionDelegate* GetActivationAction() const { return activation_.get(); }
  void RunActivationAction();

 private:
  // The handler's menu comes back through the view's routing, not to the handler directly.
  class RoutingMenuHost : public platform::MenuHost {
   public:
    explicit RoutingMenuHost(YAScrollView& view) : view_(view) {}
    bool TrackPopupMenu(const platform::PopupMenu& menu, int x, int y, platform::CommandTarget*) override;

   private:
    YAScrollView& view_;
  };

  class ObjectRoutingHost : public platform::MenuHost {
   public:
    explicit ObjectRoutingHost(YAScrollView& view) : view_(view) {}
    bool TrackPopupMenu(const platform::PopupMenu& menu, int x, int y,
                        platform::CommandTarget* target) override;

   private:
    YAScrollView& view_;
  };

  YAContextMenuHandler* handler_ = nullptr;  // not owned
  QPointer<QScrollBar> lentBar_;
  int viewMenuIndex_ = -1;
  int tabManaged_ = 0;
  CYAWorkbookView* workbookView_ = nullptr;  // not owned
  std::unique_ptr<ActionDelegate> activation_;
  platform::gui::WidgetMenuHost menuHost_{this};
  RoutingMenuHost routingHost_{*this};
  ObjectRoutingHost objectHost_{*this};
};
