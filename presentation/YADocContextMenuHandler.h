// The context-menu handler of a plot object's selection: routes the plot's menu commands to its plot
// document.
#pragma once

#include "dataflow/YAContextMenuHandler.h"

class PlotDocument;
class ViewDelegate;

class YADocContextMenuHandler : public YAContextMenuHandler {
 public:
  YADocContextMenuHandler(PlotDocument* document, ViewDelegate* view) : document_(document), view_(view) {}

  // The plot object tracks its own menu; the handler shows none.
  void ShowContextMenu(int, int, platform::MenuHost*) override {}
  // Only the numbers of the context-menu block reach the plot; the rest go on to the view.
  int OnContextCommand(unsigned number, int code, platform::CommandState* state, void* handlerInfo) override;

  PlotDocument* GetDocument() const { return document_; }
  ViewDelegate* GetView() const { return view_; }

 private:
  PlotDocument* document_;
  ViewDelegate* view_;
};
