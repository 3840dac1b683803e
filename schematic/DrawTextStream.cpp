// Text-form primitives of drawing objects.
#include "schematic/DrawTextStream.h"

#include <istream>
#include <ostream>

#include "foundation/Exceptions.h"
#include "schematic/SheetRange.h"

namespace {

// Whitespace-skipping extraction of characters whose values are not checked.
void SkipChars(std::istream& is, int count) {
  char c;
  for (int i = 0; i < count; ++i) is >> c;
}

// A number that does not parse leaves the stream failed for the next brace test; one that parses
// but lies outside the sheet is refused here.
int ReadCoordinate(std::istream& is, const char* what) {
  // The wide type lets a number too big for an int, such as 3000000000, still parse, so it reaches
  // CheckSheetCoordinate and is refused with a reason.
  long long v = 0;
  if (!(is >> v)) return 0;
  return CheckSheetCoordinate(v, what);
}

}  // namespace

void ExpectTextBrace(std::istream& is, char brace, const char* what) {
  char c = 0;
  if (!(is >> c) || c != brace) throw PWS_error(what);
}

void WriteTextString(std::ostream& os, const std::string& s) { os << '{' << s.size() << ' ' << s << '}'; }

// Reads what WriteTextString wrote: for "{2 R1}" the length is 2, the blank is skipped, two bytes
// are taken and the closing brace must follow.
std::string ReadTextString(std::istream& is) {
  ExpectTextBrace(is, '{', "string");
  long long length = 0;
  is >> length;
  is >> std::ws;
  std::string s;
  for (long long i = 0; i < length && is; ++i) {
    const int c = is.peek();
    // Input that ends early or holds a zero byte stops the copy here, and the brace test below
    // then throws. A negative length copies nothing.
    if (c == std::char_traits<char>::eof() || c == 0) break;
    s += static_cast<char>(is.get());
  }
  ExpectTextBrace(is, '}', "string");
  return s;
}

void WriteTextPoint(std::ostream& os, DrawPoint p) { os << "{x:" << p.x << ",y:" << p.y << '}'; }

DrawPoint ReadTextPoint(std::istream& is) {
  ExpectTextBrace(is, '{', "point");
  DrawPoint p;
  // Steps over "x:", and below over ",y:". The characters are counted, not compared, so the counts
  // must follow WriteTextPoint.
  SkipChars(is, 2);
  p.x = ReadCoordinate(is, "point");
  SkipChars(is, 3);
  p.y = ReadCoordinate(is, "point");
  ExpectTextBrace(is, '}', "point");
  return p;
}

void WriteTextRect(std::ostream& os, const DrawRect& r) {
  os << "{l:" << r.left << ",t:" << r.top << ",r:" << r.right << ",b:" << r.bottom << '}';
}

DrawRect ReadTextRect(std::istream& is) {
  ExpectTextBrace(is, '{', "rect");
  int v[4];
  // The first three numbers are each followed by a comma; the fourth is followed by the brace, so
  // it is read after the loop.
  for (int i = 0; i < 3; ++i) {
    SkipChars(is, 2);
    v[i] = ReadCoordinate(is, "rect");
    SkipChars(is, 1);
  }
  SkipChars(is, 2);
  v[3] = ReadCoordinate(is, "rect");
  ExpectTextBrace(is, '}', "rect");
  return {v[0], v[1], v[2], v[3]};
}

void WriteTextSize(std::ostream& os, DrawSize s) { os << "{cx:" << s.cx << ",cy:" << s.cy << '}'; }

DrawSize ReadTextSize(std::istream& is) {
  ExpectTextBrace(is, '{', "size");
  DrawSize s;
  SkipChars(is, 3);
  s.cx = ReadCoordinate(is, "size");
  SkipChars(is, 4);
  s.cy = ReadCoordinate(is, "size");
  ExpectTextBrace(is, '}', "size");
  return s;
}

// A text of "a", a line feed and "b" comes out as ~a\nb~, with the break as two characters.
std::string EscapeDrawText(const std::string& text) {
  std::string out = "~";
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  out += '~';
  return out;
}

std::string UnescapeDrawText(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash before any other character, or at the very end, is kept as it stands.
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 'r')) {
      out += text[i + 1] == 'n' ? '\n' : '\r';
      ++i;
    } else {
      out += text[i];
    }
  }
  // A text with no leading mark is returned whole. A lone "~" is empty after the erase, hence the
  // second test before pop_back.
  if (!out.empty() && out.front() == '~') {
    out.erase(0, 1);
    if (!out.empty()) out.pop_back();
  }
  return out;
}
