// Shell services: string-table message boxes and help through the platform sinks, folders, cursor.
#include "dataflow/YAShell.h"

#include "dataflow/RecalcMessageTexts.h"
#include "platform/core/HelpSink.h"
#include "platform/core/MessageSink.h"

namespace {

// Passes the engine's messages and help requests to the platform sinks, and folder and cursor
// requests to the installed shell. Box texts are looked up by id here, and the help id is derived
// from the same id. An id without a text gives an empty string, so the box still appears.
std::string StringTableText(int id) {
  const char* text = RecalcMessageText(id);
  return text ? std::string(text) : std::string();
}

class HeadlessShell : public YAShell {
 public:
  std::string GetAppPath(int) override { return std::string(); }
};

HeadlessShell g_headless;
YAShell* g_shell = nullptr;

}  // namespace

YAShell::~YAShell() = default;

// This never yields null. Code that saves this address and reinstalls it later may install
// g_headless itself, which acts the same as null.
YAShell& GetShell() { return g_shell ? *g_shell : g_headless; }

void SetShell(YAShell* shell) { g_shell = shell; }

// For id 1113 the help id is 0x30000 + 1113 = 197721; a null detail adds nothing.
void ShowMessageWithHelp(int id, const char* detail) {
  platform::ShowMessageBox(StringTableText(id) + (detail ? detail : ""), platform::MessageButtons::Ok,
                           id + kMessageHelpOffset);
}

void ShowStringMessage(int id) {
  platform::ShowMessageBox(StringTableText(id), platform::MessageButtons::Ok, id + kMessageHelpOffset);
}

void ShowTextMessage(const std::string& text) {
  platform::ShowMessageBox(text, platform::MessageButtons::Ok, 0);
}

void ShowErrorAndAbort(int id) {
  platform::MessageBox box;
  box.text = StringTableText(kFatalErrorId) + StringTableText(id);
  box.icon = platform::MessageIcon::Error;
  // Help is tied to the fatal error, not to id, so it is 197720 for every call.
  box.helpId = kFatalErrorId + kMessageHelpOffset;
  platform::ShowMessageBox(box);
}

std::string GetAppPath(int kind) { return GetShell().GetAppPath(kind); }

void ShowHelpKeyword(const char* keyword) {
  platform::CurrentHelpSink().ShowHelpKeyword(keyword ? keyword : "");
}

YAHelpContext::~YAHelpContext() = default;

// After SetHelpId(5) and then SetHelpId(0) the context is still marked set, so even a forced call
// answers false instead of opening the contents.
bool YAHelpContext::ShowHelp(bool force) {
  if (idSet_) {
    if (helpId_ == 0) return false;
    platform::CurrentHelpSink().ShowHelp(helpId_);
    return true;
  }
  if (!force) return false;
  platform::CurrentHelpSink().ShowHelp(0);
  return true;
}

bool YAHelpContext::ShowHelpIfSet() {
  if (!idSet_ || helpId_ == 0) return false;
  platform::CurrentHelpSink().ShowHelp(helpId_);
  return true;
}
