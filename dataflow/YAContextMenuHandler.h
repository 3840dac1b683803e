// The right-click menu face of parameters and tables: build and show the menu, answer its commands.
#pragma once

#include "platform/core/Commands.h"

// Commands reach the handler in the routing form (number, code, state,
// handler information); a handler answers only the numbers of its own block.
class YAContextMenuHandler : public platform::CommandTarget {
 public:
  // Builds the menu and shows it at (x, y), in screen coordinates, over the host.
  virtual void ShowContextMenu(int x, int y, platform::MenuHost* host) = 0;
  virtual int OnContextCommand(unsigned number, int code, platform::CommandState* state,
                               void* handlerInfo) = 0;
  // A query of the routing that parameters do not take part in.
  virtual int OnContextQuery(int, int) { return 0; }

  int OnCommand(unsigned id, int code, platform::CommandState* state, void* handlerInfo) override {
    return OnContextCommand(id, code, state, handlerInfo);
  }
};
