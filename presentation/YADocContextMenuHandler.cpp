// Command routing from a plot's context menu to its plot document.
#include "presentation/YADocContextMenuHandler.h"

#include "presentation/PlotDocument.h"

int YADocContextMenuHandler::OnContextCommand(unsigned number, int code, platform::CommandState* state,
                                              void* handlerInfo) {
  if (!document_ || number < PlotCommand::kFirst || number > PlotCommand::kLast) return 0;
  return document_->OnCommand(number, code, state, handlerInfo);
}
