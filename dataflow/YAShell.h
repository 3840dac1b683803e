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
// "Fatal error: " and the string-table text of id, with help for the fatal
// error. It returns: the caller goes on without what is missing, and every
// open design can still be saved.
void ShowErrorAndAbort(int id);

// String-table ids of the application's messages.
constexpr int kFatalErrorId = 1112;
constexpr int kMissingSchematicLibId = 1113;
constexpr int kMissingChipSchematicLibId = 1114;

// Help-topic lookup for a parameter or dialog.
class YAHelpContext {
 public:
  YAHelpContext() = default;
  virtual ~YAHelpContext();
  // A nonzero id marks the context set; a later 0 does not unmark it.
  void SetHelpId(int id) {
    helpId_ = id;
    if (id != 0) idSet_ = true;
  }
  int GetHelpId() const { return helpId_; }
  // With an id set, opens help at it (false when it is 0); without one,
  // opens the contents when forced, else nothing (false).
  bool ShowHelp(bool force);
  // Opens help at the id only when one is set and it is not 0.
  bool ShowHelpIfSet();

 private:
  int helpId_ = 0;
  bool idSet_ = false;
};

// Shows the busy cursor for the life of the object.
class YAWaitCursor {
 public:
  YAWaitCursor() { GetShell().BeginWaitCursor(); }
  ~YAWaitCursor() { GetShell().EndWaitCursor(); }
  YAWaitCursor(const YAWaitCursor&) = delete;
  YAWaitCursor& operator=(const YAWaitCursor&) = delete;
};
