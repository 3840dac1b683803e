// The handler's side of the link to the view that shows its menu.
#include "dataflow/YAContextMenuHandler.h"

YAContextMenuHandler::YAContextMenuHandler(YAContextMenuHost* host) {
  if (host) host->SetContextMenuHandler(this);
}

YAContextMenuHandler::~YAContextMenuHandler() {
  if (YAContextMenuHost* host = host_) {
    host_ = nullptr;
    host->ForgetContextMenuHandler(this);
  }
}
