// Escaping of data texts for rich-text lines.
#include "presentation/RichTextEscape.h"

std::string EscapeRichText(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + 8);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += c;
    } else if (c == '\r') {
      // Half of a line end: the line feed alone makes the break, and a kept carriage return would
      // break the paragraph a second time where it is shown.
    } else if (byte >= 0x80 || (byte < 0x20 && c != '\t' && c != '\n')) {
      // A literal control byte is no text to a reader, which drops it.
      out += "\\'";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}
