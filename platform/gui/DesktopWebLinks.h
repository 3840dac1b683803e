// The web-link sink on the desktop: checked addresses go to the user's browser.
#pragma once

#include "platform/core/WebLink.h"

namespace platform::gui {

class DesktopWebLinks : public WebLinkSink {
 public:
  void OpenUrl(const std::string& address) override;
};

}  // namespace platform::gui
