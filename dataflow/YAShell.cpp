// Shell service access and the headless shell used when no application is installed.
#include "dataflow/YAShell.h"

#include <cstdio>

#include "dataflow/RecalcMessageTexts.h"

namespace {

std::string StringTableText(int id) {
  const char* text = RecalcMessageText(id);
  return text ? std::string(text) : std::string();
}

class HeadlessShell : public YAShell {
 public:
  void ShowMessageWithHelp(int id, const std::string& detail) override {
    std::fprintf(stderr, "%s%s\n", StringTableText(id).c_str(), detail.c_str());
  }
  void ShowStringMessage(int id) override { std::fprintf(stderr, "%s\n", StringTableText(id).c_str()); }
  void ShowTextMessage(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
  void ShowHelpContext(int) override {}
  void ShowHelpKeyword(const std::string&) override {}
  std::string GetAppPath(int) override { return std::string(); }
};

HeadlessShell g_headless;
YAShell* g_shell = nullptr;

}  // namespace

YAShell::~YAShell() = default;

YAShell& GetShell() { return g_shell ? *g_shell : g_headless; }

void SetShell(YAShell* shell) { g_shell = shell; }

void ShowMessageWithHelp(int id, const char* detail) {
  GetShell().ShowMessageWithHelp(id, detail ? detail : "");
}

std::string GetAppPath(int kind) { return GetShell().GetAppPath(kind); }

void ShowHelpKeyword(const char* keyword) { GetShell().ShowHelpKeyword(keyword ? keyword : ""); }

YAHelpContext::~YAHelpContext() = default;

void YAHelpContext::ShowHelp(int) {
  if (helpId_ != 0) GetShell().ShowHelpContext(helpId_);
}
