// The session printer's chosen page.
#include "platform/gui/SessionPrinter.h"

namespace platform::gui {

// A page counts as chosen only once the printer accepts it; a refused layout leaves an earlier
// choice standing, and plain printers report none.
bool SessionPrinter::ChoosePage(const QPageLayout& layout) {
  if (!layout.isValid() || !setPageLayout(layout)) return false;
  pageChosen_ = true;
  return true;
}

bool KeepsChosenPage(const QPrinter& printer) {
  const auto* session = dynamic_cast<const SessionPrinter*>(&printer);
  return session && session->PageChosen();
}

}  // namespace platform::gui
