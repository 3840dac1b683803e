// The application's services the engine calls: message boxes and help with string-table texts,
// program folders, the busy cursor.
#pragma once

#include <string>

// Message boxes and help go to platform/core's current sinks; this interface
// holds what the application adds. Without one installed, a headless shell
// answers: folders are empty and the cursor does nothing.
class YAShell {
 public:
  virtual ~YAShell();
  // A program folder ending in a separator; empty for a kind without a folder.
  virtual std::string GetAppPath(int kind) = 0;
  virtual void BeginWaitCursor() {}
  virtual void EndWaitCursor() {}
};

YAShell& GetShell();
// Installs the application's shell (not owned); null restores the headless one.
void SetShell(YAShell* shell);

// Help context of a box raised with a string-table id.
constexpr int kMessageHelpOffset = 0x30000;

// The string-table text of id followed by detail, with a Help button for the id.
void ShowMessageWithHelp(int id, const char* detail);
// The string-table text of id alone, with a Help button for the id.
void ShowStringMessage(int id);
// A literal text with an OK button and no help.
void ShowTextMessage(const std::string& text);
std::string GetAppPath(int kind);
// Help at the topic indexed under keyword.
void ShowHelpKeyword(const char* keyword);

// Help-topic lookup for a parameter or dialog.
class YAHelpContext {
 public:
  YAHelpContext() = default;
  virtual ~YAHelpContext();
  void SetHelpId(int id) { helpId_ = id; }
  int GetHelpId() const { return helpId_; }
  // Opens help at the stored id; nothing when none is set.
  void ShowHelp(int how);

 private:
  int helpId_ = 0;
};

// Shows the busy cursor for the life of the object.
class YAWaitCursor {
 public:
  YAWaitCursor() { GetShell().BeginWaitCursor(); }
  ~YAWaitCursor() { GetShell().EndWaitCursor(); }
  YAWaitCursor(const YAWaitCursor&) = delete;
  YAWaitCursor& operator=(const YAWaitCursor&) = delete;
};
