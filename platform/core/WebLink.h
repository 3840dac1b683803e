// Web links of library data: which texts may be opened, and the desktop service that opens them.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The address to hand to the desktop for a link text of library data: an
// address without scheme gets "http://"; only http and https addresses with a
// host and without blanks or control characters are opened. Nothing for any
// other text (another scheme, an empty host, a second address after a blank).
std::optional<std::string> WebLinkAddress(const std::string& text);

class WebLinkSink {
 public:
  virtual ~WebLinkSink() = default;
  // Opens one checked address in the user's browser.
  virtual void OpenUrl(const std::string& address) = 0;
};

// Until the GUI installs its own sink, links are not opened.
WebLinkSink& CurrentWebLinkSink();
// Installs `sink` (not owned) and returns the one it replaces; null puts the ignoring sink back.
WebLinkSink* SetWebLinkSink(WebLinkSink* sink);

// Opens the link text when it is a web address; false when it is refused.
bool OpenWebLink(const std::string& text);

}  // namespace platform
