// The message window's stream buffer.
#include "app/LogWindowBuffer.h"

#include <utility>

// Text gathers in area_ until overflow() or sync() calls Drain, which hands it to append_ in one
// piece.
LogWindowBuffer::LogWindowBuffer(std::function<void(const std::string&)> append)
    : append_(std::move(append)) {
  setp(area_.data(), area_.data() + area_.size());
}

LogWindowBuffer::~LogWindowBuffer() = default;

void LogWindowBuffer::Drain() {
  std::string text;
  text.reserve(static_cast<std::size_t>(pptr() - pbase()));
  for (const char* c = pbase(); c != pptr(); ++c)
    if (*c != '\r') text += *c;
  // The area is emptied before append_ runs, so that text written to this stream from inside the
  // callback starts in an empty area.
  setp(area_.data(), area_.data() + area_.size());
  if (!text.empty()) append_(text);
}

LogWindowBuffer::int_type LogWindowBuffer::overflow(int_type ch) {
  Drain();
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  *pptr() = traits_type::to_char_type(ch);
  pbump(1);
  return ch;
}

int LogWindowBuffer::sync() {
  Drain();
  return 0;
}
