// What the message window's properties hold, and the checks its dialog makes on OK.
#pragma once

#include <string>

struct MessageWindowSettings {
  bool autoShow = true;
  // Lines "Show" opens the pane to.
  int lines = 10;
  // Kept and checked; nothing times the pane with it.
  int showForMs = 2000;
};

// The fields as typed in the dialog (C-locale numbers).
struct MessageWindowFields {
  std::string lines;
  std::string seconds;
};

// Which field a refusal names.
enum class MessageWindowField { None, Lines, Seconds };

struct MessageWindowCheck {
  MessageWindowField field = MessageWindowField::None;
  std::string message;
};

constexpr const char* kLinesRefused = "Number of lines to display must be > 0 and <= 20";
constexpr const char* kTimeoutRefused = "Timeout must be > 0 and <= 20 seconds";

// Reads both fields into *out, lines first; on the first refusal *out is left as it was.
MessageWindowCheck ReadMessageWindowFields(const MessageWindowFields& fields, MessageWindowSettings* out);
