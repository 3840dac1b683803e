// The process-wide message and help sinks and their stand-ins before the GUI exists.
#include "platform/core/MessageSink.h"

#include <cstdio>

#include "platform/core/HelpSink.h"

namespace platform {

namespace {

// Fallback until a GUI sink is installed: it cannot wait for a user, so it prints the box and
// derives the answer from the buttons alone. Icon and help id are not printed.
class StandardErrorSink : public MessageSink {
 public:
  MessageAnswer Show(const MessageBox& box) override {
    if (box.caption.empty())
      std::fprintf(stderr, "%s\n", box.text.c_str());
    else
      std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), box.text.c_str());
    return CautiousAnswer(box.buttons);
  }
};

class IgnoringHelpSink : public HelpSink {
 public:
  void ShowHelp(int) override {}
  void ShowHelpKeyword(const std::string&) override {}
};

StandardErrorSink standardErrorSink;
IgnoringHelpSink ignoringHelpSink;
// Neither pointer is ever null: both start at the static fallbacks and the setters turn null into
// them, so callers dereference without a check. The sinks are not owned, and no lock guards the
// pointers.
MessageSink* currentMessageSink = &standardErrorSink;
HelpSink* currentHelpSink = &ignoringHelpSink;

}  // namespace

MessageAnswer CautiousAnswer(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok:
      return MessageAnswer::Ok;
    case MessageButtons::YesNo:
      return MessageAnswer::No;
    case MessageButtons::AbortRetryIgnore:
      return MessageAnswer::Abort;
    // These three all offer Cancel, so they share the final return.
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
    case MessageButtons::RetryCancel:
      break;
  }
  return MessageAnswer::Cancel;
}

MessageSink& CurrentMessageSink() { return *currentMessageSink; }

// The first call returns the standard-error sink rather than null, so passing the result back
// later restores the earlier state.
MessageSink* SetMessageSink(MessageSink* sink) {
  MessageSink* previous = currentMessageSink;
  currentMessageSink = sink != nullptr ? sink : &standardErrorSink;
  return previous;
}

MessageAnswer ShowMessageBox(const MessageBox& box) { return currentMessageSink->Show(box); }

MessageAnswer ShowMessageBox(const std::string& text, MessageButtons buttons, int helpId) {
  MessageBox box;
  box.text = text;
  box.buttons = buttons;
  box.helpId = helpId;
  return ShowMessageBox(box);
}

HelpSink& CurrentHelpSink() { return *currentHelpSink; }

HelpSink* SetHelpSink(HelpSink* sink) {
  HelpSink* previous = currentHelpSink;
  currentHelpSink = sink != nullptr ? sink : &ignoringHelpSink;
  return previous;
}

}  // namespace platform
