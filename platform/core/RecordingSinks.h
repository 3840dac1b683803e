// Message and help sinks that record what they are given, for tests of any folder.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/core/Commands.h"
#include "platform/core/HelpSink.h"
#include "platform/core/MessageSink.h"

namespace platform {

// Records every box. Answers with the queued answers in order; with none
// queued, with the first button of the box (Ok, Yes, Retry or Abort), as if
// the user pressed Enter.
class RecordingMessageSink : public MessageSink {
 public:
  MessageAnswer Show(const MessageBox& box) override;
  void QueueAnswer(MessageAnswer answer) { answers_.push_back(answer); }

  const std::vector<MessageBox>& Shown() const { return shown_; }
  // The text of every box shown, in order.
  std::vector<std::string> Texts() const;
  void Clear() { shown_.clear(); }

 private:
  std::vector<MessageBox> shown_;
  std::deque<MessageAnswer> answers_;
};

class RecordingHelpSink : public HelpSink {
 public:
  void ShowHelp(int contextId) override { contexts_.push_back(contextId); }
  void ShowHelpKeyword(const std::string& keyword) override { keywords_.push_back(keyword); }

  const std::vector<int>& Contexts() const { return contexts_; }
  const std::vector<std::string>& Keywords() const { return keywords_; }

 private:
  std::vector<int> contexts_;
  std::vector<std::string> keywords_;
};

// Records every menu with the command states it would show, and chooses
// `choice` (0: the menu is dismissed) through the target, as a user would.
class RecordingMenuHost : public MenuHost {
 public:
  bool TrackPopupMenu(const PopupMenu& menu, int x, int y, CommandTarget* target) override;

  struct Shown {
    PopupMenu menu;
    std::vector<CommandState> states;
    int x = 0;
    int y = 0;
  };
  const std::vector<Shown>& Menus() const { return shown_; }
  unsigned choice = 0;
  bool fail = false;  // the menu cannot be shown

 private:
  std::vector<Shown> shown_;
};

// Makes a sink current for one scope and puts the previous one back.
class ScopedMessageSink {
 public:
  explicit ScopedMessageSink(MessageSink& sink) : previous_(SetMessageSink(&sink)) {}
  ~ScopedMessageSink() { SetMessageSink(previous_); }
  ScopedMessageSink(const ScopedMessageSink&) = delete;
  ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;

 private:
  MessageSink* previous_;
};

class ScopedHelpSink {
 public:
  explicit ScopedHelpSink(HelpSink& sink) : previous_(SetHelpSink(&sink)) {}
  ~ScopedHelpSink() { SetHelpSink(previous_); }
  ScopedHelpSink(const ScopedHelpSink&) = delete;
  ScopedHelpSink& operator=(const ScopedHelpSink&) = delete;

 private:
  HelpSink* previous_;
};

}  // namespace platform
