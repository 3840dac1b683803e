// Web links of library data: the address check and the current link sink.
#include "platform/core/WebLink.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

// Only `text` is lowered, so `prefix` must be given in lower case. The cast matters because
// std::tolower is undefined for negative char values.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char p, char t) { return p == std::tolower(static_cast<unsigned char>(t)); });
}

class IgnoringSink : public WebLinkSink {
 public:
  void OpenUrl(const std::string&) override {}
};

IgnoringSink ignoring;
WebLinkSink* current = nullptr;

}  // namespace

std::optional<std::string> WebLinkAddress(const std::string& text) {
  // Library texts are data: one address, never something a shell could split or run.
  for (char c : text)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f || c == '"' || c == '\\') return std::nullopt;
  std::string address;
  std::size_t hostStart = 0;
  if (StartsWithNoCase(text, "http://")) {
    address = text;
    hostStart = 7;
  } else if (StartsWithNoCase(text, "https://")) {
    address = text;
    hostStart = 8;
  } else {
    // A colon before the first slash counts as a scheme: "mailto:x" is refused, "example.com/a:b"
    // passes. With neither character both searches give npos, and the text passes.
    if (text.find("://") != std::string::npos || text.find(':') < text.find('/')) return std::nullopt;
    address = "http://" + text;
    hostStart = 7;
  }
  const std::size_t hostEnd = address.find_first_of("/?#", hostStart);
  const std::string host =
      address.substr(hostStart, hostEnd == std::string::npos ? hostEnd : hostEnd - hostStart);
  if (host.empty() || host.find('@') != std::string::npos) return std::nullopt;
  return address;
}

WebLinkSink& CurrentWebLinkSink() { return current ? *current : ignoring; }

WebLinkSink* SetWebLinkSink(WebLinkSink* sink) {
  // The result is null when no sink was installed, so a caller can pass it back later to restore
  // the earlier state.
  WebLinkSink* old = current;
  current = sink;
  return old;
}

// True means the address was accepted and handed on, which also holds while the ignoring sink is
// in place.
bool OpenWebLink(const std::string& text) {
  const std::optional<std::string> address = WebLinkAddress(text);
  if (!address) return false;
  CurrentWebLinkSink().OpenUrl(*address);
  return true;
}

}  // namespace platform
