// Hands a block of rich-text bytes, from memory or read whole from a file, to a rich-text control.
#pragma once

#include <cstdint>
#include <memory>

// The record a control is given for a stream-in: it calls `callback` with
// `cookie` until the callback answers nonzero or delivers nothing, and leaves
// a nonzero `error` when it could not take the stream.
struct RichEditStream {
  void* cookie = nullptr;
  std::uint32_t error = 0;
  int (*callback)(void* cookie, char* destination, int requested, int* transferred) = nullptr;
};

// Anything that replaces its whole content with a rich-text stream (the
// pages' document model, the GUI's control).
class RichTextControl {
 public:
  virtual ~RichTextControl() = default;
  virtual void StreamIn(RichEditStream& stream) = 0;
};

class RichEditTransfer {
 public:
  RichEditTransfer();
  virtual ~RichEditTransfer();
  RichEditTransfer(const RichEditTransfer&) = delete;
  RichEditTransfer& operator=(const RichEditTransfer&) = delete;

  // The bytes are not copied: they must outlive the streaming.
  void SetData(const char* data, int length);
  // 0 when the file cannot be read whole; the data is then left as it was.
  int LoadFile(const char* path);
  // 1 when the control took the stream without error.
  int StreamInto(RichTextControl& control);
  // Copies up to `requested` bytes; 1 with nothing delivered once no data is left.
  int ReadCallback(char* destination, int requested, int* transferred);

  int LastCount() const { return lastCount_; }
  int Remaining() const { return remaining_; }
  RichEditStream& Stream() { return stream_; }

 private:
  const char* data_ = nullptr;
  const char* readPosition_ = nullptr;
  int remaining_ = 0;
  int lastCount_ = 0;
  RichEditStream stream_;
  std::unique_ptr<char[]> fileBuffer_;
};
