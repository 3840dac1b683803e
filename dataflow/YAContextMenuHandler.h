// The right-click menu face of parameters, tables and plots: build and show the menu, answer its
// commands; and the link to the view that shows the menu.
#pragma once

#include "platform/core/Commands.h"

class YAContextMenuHandler;

// A view that shows handlers' menus and routes commands to its current
// handler first. It holds one handler at a time and owns none.
class YAContextMenuHost {
 public:
  virtual ~YAContextMenuHost() = default;
  // Detaches the current handler (it forgets this host) and takes `handler`,
  // which learns this host; null only detaches.
  virtual void SetContextMenuHandler(YAContextMenuHandler* handler) = 0;
  // A handler that goes away while current: the host forgets it without
  // calling it again.
  virtual void ForgetContextMenuHandler(YAContextMenuHandler* handler) = 0;
};

// Commands reach the handler in the routing form (number, code, state,
// handler information); a handler answers only the numbers of its own block.
class YAContextMenuHandler : public platform::CommandTarget {
 public:
  // The block of menu command numbers handlers draw their offsets from.
  static constexpr unsigned kFirstCommand = 32900;
  static constexpr unsigned kLastCommand = 32999;
  static bool IsContextCommand(unsigned number) { return number >= kFirstCommand && number <= kLastCommand; }

  // With a host, the handler makes itself that host's current handler.
  explicit YAContextMenuHandler(YAContextMenuHost* host = nullptr);
  // A copy shows its menu nowhere until a host takes it.
  YAContextMenuHandler(const YAContextMenuHandler&) : platform::CommandTarget(), host_(nullptr) {}
  YAContextMenuHandler& operator=(const YAContextMenuHandler&) { return *this; }
  // Tells the host to forget it, so no view keeps a handler that is gone.
  ~YAContextMenuHandler() override;

  // Builds the menu and shows it at (x, y), in screen coordinates, over the host.
  virtual void ShowContextMenu(int x, int y, platform::MenuHost* host) = 0;
  virtual int OnContextCommand(unsigned number, int code, platform::CommandState* state,
                               void* handlerInfo) = 0;
  // A query of the routing that parameters do not take part in.
  virtual int OnContextQuery(int, int) { return 0; }

  int OnCommand(unsigned id, int code, platform::CommandState* state, void* handlerInfo) override {
    return OnContextCommand(id, code, state, handlerInfo);
  }

  // Called by the host that takes the handler, and by that host when it drops
  // the handler or is destroyed.
  void SetHost(YAContextMenuHost* host) { host_ = host; }
  void ClearHost() { host_ = nullptr; }
  YAContextMenuHost* GetHost() const { return host_; }

 private:
  YAContextMenuHost* host_ = nullptr;  // not owned
};
