// The character stream behind a message window: collects what writers put on it and hands it on in pieces.
#pragma once

#include <array>
#include <functional>
#include <streambuf>
#include <string>

// Writers see an ordinary std::ostream. The buffer holds up to 80
// characters; when they fill it, on a flush and on every synchronisation it
// hands what it holds to the window, carriage returns dropped (a line feed
// alone ends a line on this desktop), and starts empty again.
class LogWindowBuffer : public std::streambuf {
 public:
  static constexpr int kPutAreaSize = 80;

  // `append` receives each piece of text; it must outlive the buffer.
  explicit LogWindowBuffer(std::function<void(const std::string&)> append);
  ~LogWindowBuffer() override;
  LogWindowBuffer(const LogWindowBuffer&) = delete;
  LogWindowBuffer& operator=(const LogWindowBuffer&) = delete;

 protected:
  int_type overflow(int_type ch) override;
  int sync() override;

 private:
  void Drain();

  std::array<char, kPutAreaSize> area_{};
  std::function<void(const std::string&)> append_;
};
