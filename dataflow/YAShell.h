// The application's services the engine calls: message boxes, help, program folders, the busy cursor.
#pragma once

#include <string>

// The application installs its own; without one a quiet headless shell answers
// (message boxes go to the standard error stream, help and cursors do nothing,
// folders are empty).
class YAShell {
 public:
  virtual ~YAShell();
  // The string-table text of id followed by detail, with a Help button for context id.
  virtual void ShowMessageWithHelp(int id, const std::string& detail) = 0;
  // The string-table text of id alone.
  virtual void ShowStringMessage(int id) = 0;
  // A literal text with an OK button.
  virtual void ShowTextMessage(const std::string& text) = 0;
  // Help at a context id.
  virtual void ShowHelpContext(int id) = 0;
  // Help at the topic indexed under keyword.
  virtual void ShowHelpKeyword(const std::string& keyword) = 0;
  // A program folder ending in a separator; empty for a kind without a folder.
  virtual std::string GetAppPath(int kind) = 0;
  virtual void BeginWaitCursor() {}
  virtual void EndWaitCursor() {}
};

YAShell& GetShell();
// Installs the application's shell (not owned); null restores the headless one.
void SetShell(YAShell* shell);

void ShowMessageWithHelp(int id, const char* detail);
std::string GetAppPath(int kind);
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
