// Where the engine's help requests go: an interface the GUI implements, and the process-wide current one.
#pragma once

#include <string>

namespace platform {

class HelpSink {
 public:
  virtual ~HelpSink() = default;
  // Opens help at a context identifier.
  virtual void ShowHelp(int contextId) = 0;
  // Opens help at the topic indexed under a keyword.
  virtual void ShowHelpKeyword(const std::string& keyword) = 0;
};

// The sink in use; until the GUI installs its own, help requests are ignored.
HelpSink& CurrentHelpSink();
// Installs `sink` (not owned) and returns the one it replaces; null puts the
// ignoring sink back.
HelpSink* SetHelpSink(HelpSink* sink);

}  // namespace platform
