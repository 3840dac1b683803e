// The report's rich-text writer: fixed header, one font, two colours, bold and size state, tab stops.
#include "presentation/RichTextReport.h"

#include <cstring>

#include "platform/core/MessageSink.h"
#include "presentation/RichEditTransfer.h"

// Collects rich text in one growing buffer that stays null-terminated, with position_ as the end
// of the text. A caller writes the header first, then lines, paragraphs and tab stops, then the
// closing brace, and only then streams the result into a control. Bold and size are kept as ready
// control words that WriteLine puts before its text, while WriteParagraph carries its own and
// leaves that state alone.
RichTextReport::RichTextReport(int capacity) {
  capacity_ = capacity > kReserve ? capacity : kGrowth;
  buffer_ = std::make_unique<char[]>(static_cast<std::size_t>(capacity_));
  buffer_[0] = '\0';
}

RichTextReport::~RichTextReport() = default;

void RichTextReport::Append(const std::string& text) {
  const int length = static_cast<int>(text.size());
  // Room already leaves out the reserve, and the extra one is the terminator. At capacity 4096 and
  // position 4000 a text of 100 needs 101 but finds 86, so the buffer grows to 8192.
  if (Room() < length + 1) {
    int capacity = capacity_;
    while (capacity - kReserve - position_ < length + 1) capacity += kGrowth;
    auto grown = std::make_unique<char[]>(static_cast<std::size_t>(capacity));
    std::memcpy(grown.get(), buffer_.get(), static_cast<std::size_t>(position_));
    buffer_ = std::move(grown);
    capacity_ = capacity;
  }
  std::memcpy(buffer_.get() + position_, text.data(), text.size());
  buffer_[position_ + length] = '\0';
  position_ += length;
}

void RichTextReport::WriteHeader() {
  position_ = 0;
  Append(
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n"
      "\\viewkind4\\uc1\\pard\\lang3081\\par"
      "{\\colortbl ;\\red255\\green155\\blue155;}");
}

void RichTextReport::SetFontSize(int points) {
  halfPoints_ = 2 * points;
  sizeWord_ = "\\fs" + std::to_string(halfPoints_) + " ";
}

void RichTextReport::SetBold(int on) {
  bold_ = on;
  boldWord_ = on ? "\\b" : "\\b0";
}

void RichTextReport::WriteLine(const char* text) {
  // The size word goes last because its trailing space ends the control words before the text.
  std::string line = "\\f0" + boldWord_ + sizeWord_;
  if (text) line += text;
  line += " \\par\n";
  Append(line);
}

void RichTextReport::WriteLines(const char* text) {
  if (!text || !*text) {
    WriteLine(nullptr);
    return;
  }
  const char* start = text;
  while (*start) {
    const char* end = std::strchr(start, '\n');
    if (!end) {
      WriteLine(start);
      return;
    }
    WriteLine(std::string(start, end).c_str());
    start = end + 1;
  }
}

void RichTextReport::WriteParagraph(const char* text, int colour, int alignment, int points, int bold) {
  std::string paragraph = "\\pard";
  paragraph += bold ? "\\b" : "\\b0";
  paragraph += "\\fs" + std::to_string(2 * points) + " ";
  if (colour == 1) paragraph += "\\cf1 ";
  if (alignment == 1) paragraph += "\\qc ";
  if (alignment == 2) paragraph += "\\qr ";
  if (text) paragraph += text;
  paragraph += " \\par";
  // Colour and alignment are put back because WriteLine sets neither and would inherit them.
  if (colour == 1) paragraph += "\\cf0 ";
  if (alignment == 1 || alignment == 2) paragraph += "\\ql ";
  paragraph += "\n";
  Append(paragraph);
}

void RichTextReport::SetTabStops(int count, int spacing) {
  std::string stops;
  // With 3 and 720 the stops are 720, 1440 and 2160; a later WriteParagraph clears them with its
  // \pard.
  for (int i = 1; i <= count; ++i) stops += "\\tx" + std::to_string(i * spacing);
  if (!stops.empty()) Append(stops);
}

void RichTextReport::WriteEnd() { Append("}\n"); }

int RichTextReport::StreamTo(RichTextControl& control) {
  RichEditTransfer transfer;
  transfer.SetData(buffer_.get(), position_);
  if (transfer.StreamInto(control)) return 1;
  platform::ShowMessageBox(kStreamFailed, platform::MessageButtons::Ok);
  return 0;
}
