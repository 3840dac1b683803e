// The logical-to-device mapping and the blocks of text every backend shares.
#include "platform/core/DrawContext.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Keeps the linear mapping between logical and device coordinates, and lays out blocks of text
// with the measuring and drawing a backend supplies. SetMapping derives the scales and offsets
// that the conversions read. DrawTextInRect and TextBlockExtent both take their lines from
// BreakLines, which measures in the current font, so the font has to be set before either is
// called.
void DrawContext::SetMapping(const LogicalRect& l, const DeviceRect& d) {
  const double w = l.right - l.left;
  const double h = l.top - l.bottom;
  // An empty side on either rectangle falls back to a scale of 1 (-1 for y), which keeps the
  // inverse in ToLogical and UnitsPerPixel from dividing by zero.
  sx_ = w != 0 && d.width != 0 ? d.width / w : 1;
  sy_ = h != 0 && d.height != 0 ? -d.height / h : -1;
  // The left edge lands on d.x and the bottom edge on the device's lower edge. With logical y 0 to
  // 5 on 100 pixels from y 0, sy_ is -20 and oy_ 100, so y 5 maps to 0.
  ox_ = d.x - l.left * sx_;
  oy_ = d.y + d.height - l.bottom * sy_;
}

DeviceRect DrawContext::ToDevice(const LogicalRect& r) const {
  const DevicePoint a = ToDevice(r.left, r.top), b = ToDevice(r.right, r.bottom);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

double DrawContext::UnitsPerPixel() const { return 1.0 / std::fabs(sx_); }

double DrawContext::UnitsPerPixelY() const { return 1.0 / std::fabs(sy_); }

int QuarterTurns(int angle) {
  // The remainder keeps the sign of the angle, hence the correction below: -90 gives -1 and then
  // 3, while 450 gives 5 and then 1.
  const int q = static_cast<int>(std::lround(angle / 90.0)) % 4;
  return q < 0 ? q + 4 : q;
}

std::vector<std::string> DrawContext::BreakLines(const std::string& text, double wrapWidth) const {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Runs once per paragraph, even for an empty text, so there is at least one line; a newline at
  // the end adds an empty one.
  while (true) {
    std::size_t end = text.find('\n', start);
    std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    if (wrapWidth <= 0 || TextExtent(paragraph).x <= wrapWidth) {
      lines.push_back(paragraph);
    } else {
      // Greedy: as many words as fit, the spaces between them kept; the
      // spaces at a break are dropped.
      std::string line;
      std::size_t i = 0;
      while (i < paragraph.size()) {
        const std::size_t wordStart = paragraph.find_first_not_of(' ', i);
        if (wordStart == std::string::npos) break;
        std::size_t wordEnd = paragraph.find(' ', wordStart);
        if (wordEnd == std::string::npos) wordEnd = paragraph.size();
        const std::string word = paragraph.substr(wordStart, wordEnd - wordStart);
        const std::string joined = line.empty() ? word : line + paragraph.substr(i, wordEnd - i);
        // The first word of a line is taken without measuring; otherwise a word wider than the
        // limit would push out an empty line before it.
        if (line.empty() || TextExtent(joined).x <= wrapWidth) {
          line = joined;
        } else {
          lines.push_back(line);
          line = word;
        }
        // Stops at the word's end, not past the blanks, so the next join can copy them as they
        // were typed.
        i = wordEnd;
      }
      lines.push_back(line);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

LogicalPoint DrawContext::TextBlockExtent(const std::string& text, double wrapWidth) const {
  const std::vector<std::string> lines = BreakLines(text, wrapWidth);
  double width = 0;
  for (const std::string& line : lines) width = std::max(width, TextExtent(line).x);
  return {width, GetTextMetrics().height * static_cast<double>(lines.size())};
}

double DrawContext::DrawTextInRect(const LogicalRect& r, const std::string& text, unsigned format) {
  const Font font = font_;
  // The layout below steps straight down in y, which suits only upright text. The caller's font is
  // put back at the end.
  if (QuarterTurns(font.angle) != 0) {
    Font upright = font;
    upright.angle = 0;
    SetFont(upright);
  }
  const std::vector<std::string> lines =
      BreakLines(text, (format & TextAlign::WordWrap) ? r.right - r.left : 0);
  const double lineHeight = GetTextMetrics().height;
  const double block = lineHeight * static_cast<double>(lines.size());
  // This is the y of the first line's top. For a rectangle from 0 to 100 and three lines of 10,
  // Bottom starts at 30 and Middle at 65.
  double top = r.top;
  if (format & TextAlign::Bottom)
    top = r.bottom + block;
  else if (format & TextAlign::Middle)
    top = (r.top + r.bottom) / 2 + block / 2;
  double x = r.left;
  unsigned align = TextAlign::Top;
  if (format & TextAlign::Centre) {
    x = (r.left + r.right) / 2;
    align |= TextAlign::Centre;
  } else if (format & TextAlign::Right) {
    x = r.right;
    align |= TextAlign::Right;
  }
  for (const std::string& line : lines) {
    DrawText(x, top, line, align);
    top -= lineHeight;
  }
  if (QuarterTurns(font.angle) != 0) SetFont(font);
  return block;
}

// The qualified call assigns the base members only, so a backend's own device fields are
// untouched.
void DrawContext::CopyStateFrom(const DrawContext& other) { DrawContext::operator=(other); }

void DrawContext::DrawCached(DrawLayer&, const std::function<void(DrawContext&)>& draw) { draw(*this); }

}  // namespace platform
