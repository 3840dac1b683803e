// Builds a whole rich-text document in memory, line by line, for the design report.
#pragma once

#include <memory>
#include <string>

class RichTextControl;

// Texts go in unchanged, so that callers can embed control words such as
// "\b " in a line; a text that comes from data must pass through
// EscapeRichText (RichTextEscape.h) first.
class RichTextReport {
 public:
  static constexpr int kGrowth = 4096;
  // The last bytes of the buffer are never written.
  static constexpr int kReserve = 10;
  static constexpr const char* kStreamFailed = "RichEdit Stream Unsuccessful";

  explicit RichTextReport(int capacity);
  virtual ~RichTextReport();
  RichTextReport(const RichTextReport&) = delete;
  RichTextReport& operator=(const RichTextReport&) = delete;

  // Starts the document again at the start of the buffer.
  void WriteHeader();
  void SetFontSize(int points);
  void SetBold(int on);
  // A null text writes an empty line.
  void WriteLine(const char* text);
  // One line per piece between line feeds; a final line feed adds no empty line.
  void WriteLines(const char* text);
  // colour 1 is the light red of the colour table; alignment 1 centres, 2 right-aligns.
  void WriteParagraph(const char* text, int colour, int alignment, int points, int bold);
  // count stops at spacing, 2 x spacing, ... (twips), for the current paragraph.
  void SetTabStops(int count, int spacing);
  void WriteEnd();
  // Streams what was written into the control; 0 after the failure message.
  int StreamTo(RichTextControl& control);

  const char* Data() const { return buffer_.get(); }
  int Size() const { return position_; }
  int Capacity() const { return capacity_; }
  std::string Text() const { return std::string(buffer_.get(), static_cast<std::size_t>(position_)); }
  int FontHalfPoints() const { return halfPoints_; }
  int Bold() const { return bold_; }

 private:
  void Append(const std::string& text);
  int Room() const { return capacity_ - kReserve - position_; }

  std::unique_ptr<char[]> buffer_;
  int capacity_ = 0;
  int position_ = 0;
  int halfPoints_ = 24;
  std::string sizeWord_ = "\\fs24 ";
  int bold_ = 0;
  std::string boldWord_ = "\\b0";
};
