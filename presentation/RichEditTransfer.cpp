// Memory and file sources of a rich-text stream-in.
#include "presentation/RichEditTransfer.h"

#include <algorithm>
#include <climits>
#include <fstream>

#include "platform/core/ReadFile.h"

namespace {

// Feeds a block of bytes to a rich-text control piece by piece. The constructor ties the stream
// record to its own object, and this function leads the control's calls back to ReadCallback.
// SetData or LoadFile must come before StreamInto, and each streaming uses the data up.
int TransferCallback(void* cookie, char* destination, int requested, int* transferred) {
  return static_cast<RichEditTransfer*>(cookie)->ReadCallback(destination, requested, transferred);
}

}  // namespace

RichEditTransfer::RichEditTransfer() {
  stream_.cookie = this;
  stream_.callback = &TransferCallback;
}

RichEditTransfer::~RichEditTransfer() = default;

void RichEditTransfer::SetData(const char* data, int length) {
  data_ = data;
  readPosition_ = data;
  remaining_ = length < 0 ? 0 : length;
}

int RichEditTransfer::LoadFile(const char* path) {
  if (!path) return 0;
  std::string bytes;
  if (!platform::ReadFileBytes(path, bytes) || bytes.size() >= static_cast<std::size_t>(INT_MAX)) return 0;
  const auto size = static_cast<std::streamoff>(bytes.size());
  // The extra byte stays zero and is not counted in the length.
  auto buffer = std::make_unique<char[]>(static_cast<std::size_t>(size) + 1);
  std::copy(bytes.begin(), bytes.end(), buffer.get());
  fileBuffer_ = std::move(buffer);
  SetData(fileBuffer_.get(), static_cast<int>(size));
  return 1;
}

int RichEditTransfer::StreamInto(RichTextControl& control) {
  // An error from an earlier streaming must not fail this one.
  stream_.error = 0;
  control.StreamIn(stream_);
  return stream_.error == 0 ? 1 : 0;
}

int RichEditTransfer::ReadCallback(char* destination, int requested, int* transferred) {
  if (!data_ || remaining_ <= 0) {
    if (transferred) *transferred = 0;
    lastCount_ = 0;
    return 1;
  }
  int count = 0;
  // With 5000 bytes left and 4096 requested, the calls deliver 4096, then 904, then report the
  // end.
  while (count < requested && remaining_ > 0) {
    destination[count++] = *readPosition_++;
    --remaining_;
  }
  if (transferred) *transferred = count;
  lastCount_ = count;
  return 0;
}
