// Where the engine's message boxes go: an interface the GUI implements, and the process-wide current one.
#pragma once

#include <string>

namespace platform {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct MessageBox {
  std::string text;
  std::string caption;  // empty: the program's own title
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::None;
  int helpId = 0;  // help context of the box's Help button; 0 for none
};

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // Shows the box and returns the button chosen.
  virtual MessageAnswer Show(const MessageBox& box) = 0;
};

// The sink in use. Until the GUI installs its own, boxes go to standard error
// and are answered with the most cautious button (Ok for a lone Ok, else
// Cancel, No or Abort), so that nothing is confirmed without a user.
MessageSink& CurrentMessageSink();
// Installs `sink` (not owned; it must outlive its use) and returns the one it
// replaces; null puts the standard-error sink back.
MessageSink* SetMessageSink(MessageSink* sink);

// Shows a box through the current sink.
MessageAnswer ShowMessageBox(const MessageBox& box);
MessageAnswer ShowMessageBox(const std::string& text, MessageButtons buttons = MessageButtons::Ok,
                             int helpId = 0);

// The answer of a box whose buttons cannot be pressed: Ok for Ok alone, else
// the button that declines.
MessageAnswer CautiousAnswer(MessageButtons buttons);

}  // namespace platform
