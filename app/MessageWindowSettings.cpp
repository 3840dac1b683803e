// The message window properties' checks.
#include "app/MessageWindowSettings.h"

#include <cmath>
#include <optional>

#include "platform/core/NumberText.h"

namespace {

// The whole field as one number, blanks around it allowed.
std::optional<double> ReadNumber(const std::string& text) {
  const char* end = nullptr;
  const double value = platform::ParseDoubleC(text.c_str(), &end);
  // An end still at the start means no number was read, as for an empty field.
  if (end == text.c_str()) return std::nullopt;
  while (*end == ' ' || *end == '\t') ++end;
  // Text after the number, as in "5 lines", refuses the whole field. Infinity and NaN are refused
  // too, so the callers' range checks compare finite values.
  if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

MessageWindowCheck ReadMessageWindowFields(const MessageWindowFields& fields, MessageWindowSettings* out) {
  MessageWindowSettings read = *out;
  const std::optional<double> lines = ReadNumber(fields.lines);
  // The floor test refuses fractions, so 10.5 fails although it lies in range, while "10.0"
  // passes.
  if (!lines || *lines != std::floor(*lines) || *lines <= 0 || *lines > 20)
    return {MessageWindowField::Lines, kLinesRefused};
  read.lines = static_cast<int>(*lines);
  const std::optional<double> seconds = ReadNumber(fields.seconds);
  if (!seconds || *seconds <= 0 || *seconds > 20) return {MessageWindowField::Seconds, kTimeoutRefused};
  // The cast drops any part of a millisecond: 1.2345 seconds becomes 1234.
  read.showForMs = static_cast<int>(*seconds * 1000);
  *out = read;
  return {};
}
