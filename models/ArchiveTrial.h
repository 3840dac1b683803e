// A copy of what is left to read in an archive, for reading a record once into a scratch object first.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/MessageSink.h"

// A record that fails half-way must not leave its object half-loaded: the reader tries the copy on a
// scratch object and reads the real archive only when that succeeded.
inline platform::Archive TrialCopy(const platform::Archive& ar) {
  const std::vector<std::uint8_t>& bytes = ar.Bytes();
  return platform::Archive::FromBytes(
      std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(ar.Position()), bytes.end()),
      ar.Name());
}

// The trial read says nothing: a stray stored choice is the real read's to report, once. Boxes raised
// while one lives are answered as no user were there; the sink before it comes back at its end.
class SilentTrial : private platform::MessageSink {
 public:
  SilentTrial() : previous_(platform::SetMessageSink(this)) {}
  ~SilentTrial() override { platform::SetMessageSink(previous_); }
  SilentTrial(const SilentTrial&) = delete;
  SilentTrial& operator=(const SilentTrial&) = delete;

 private:
  platform::MessageAnswer Show(const platform::MessageBox& box) override {
    return platform::CautiousAnswer(box.buttons);
  }
  platform::MessageSink* previous_;
};
