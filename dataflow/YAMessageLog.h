// The document's message window as the engine sees it; the application's window implements it.
#pragma once

#include <string>

class YAMessageLog {
 public:
  // Help context ids of remembered messages are the message id plus this.
  static constexpr int kHelpContextOffset = 0x30000;
  // Messages remembered for "Message Help"; later ones get no entry.
  static constexpr int kMaxRememberedMessages = 50;

  virtual ~YAMessageLog();
  // One line: prefix, the string-table text of id, then detail; remembers id for message help.
  virtual void WriteHelpMessage(const char* prefix, int id, const char* detail) = 0;
  // A raw line on the window's text stream.
  virtual void WriteLine(const std::string& line) = 0;
  // Empties the text and forgets the remembered messages.
  virtual void Clear() = 0;
  // Whether a remembered message carries this id.
  virtual bool HasMessage(int id) const = 0;
  // Shows the pane when it holds text.
  virtual void AutoShow() = 0;
};
