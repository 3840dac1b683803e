// The colour keywords and the three colour-text forms.
#include "controls/CXNamedColors.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

// Turns a colour text into a packed colour by trying three forms in a fixed order: a comma means
// decimal parts, otherwise a '#' means six hex digits, otherwise the text is looked up in a table
// of keywords. Each entry of that table pairs a keyword with its colour. The first form that
// applies decides alone, and a text that fails in it is not tried as another. The result is stored
// only once a form has been read completely, so a failure leaves the black the member starts with.
struct NamedColour {
  const char* name;
  ColourRef colour;
};

// Being constexpr, this lets the whole table be computed at compile time. Red lands in the low
// byte: 255, 128, 0 becomes 0x000080FF.
constexpr ColourRef C(int r, int g, int b) { return MakeColourRef(r, g, b); }

// The HTML colour keywords in their usual order; BlanchedAlmond, Gray and
// YellowGreen keep the values texts written for this program were made with.
constexpr NamedColour kNamed[] = {
    {"AliceBlue", C(240, 248, 255)},
    {"AntiqueWhite", C(250, 235, 215)},
    {"Aqua", C(0, 255, 255)},
    {"Aquamarine", C(127, 255, 212)},
    {"Azure", C(240, 255, 255)},
    {"Beige", C(245, 245, 220)},
    {"Bisque", C(255, 228, 196)},
    {"Black", C(0, 0, 0)},
    {"BlanchedAlmond", C(255, 255, 205)},
    {"Blue", C(0, 0, 255)},
    {"BlueViolet", C(138, 43, 226)},
    {"Brown", C(165, 42, 42)},
    {"Burlywood", C(222, 184, 135)},
    {"CadetBlue", C(95, 158, 160)},
    {"Chartreuse", C(127, 255, 0)},
    {"Chocolate", C(210, 105, 30)},
    {"Coral", C(255, 127, 80)},
    {"CornflowerBlue", C(100, 149, 237)},
    {"Cornsilk", C(255, 248, 220)},
    {"Crimson", C(220, 20, 60)},
    {"Cyan", C(0, 255, 255)},
    {"DarkBlue", C(0, 0, 139)},
    {"DarkCyan", C(0, 139, 139)},
    {"DarkGoldenRod", C(184, 134, 11)},
    {"DarkGray", C(169, 169, 169)},
    {"DarkGreen", C(0, 100, 0)},
    {"DarkKhaki", C(189, 183, 107)},
    {"DarkMagenta", C(139, 0, 139)},
    {"DarkOliveGreen", C(85, 107, 47)},
    {"DarkOrange", C(255, 140, 0)},
    {"DarkOrchid", C(153, 50, 204)},
    {"DarkRed", C(139, 0, 0)},
    {"DarkSalmon", C(233, 150, 122)},
    {"DarkSeaGreen", C(143, 188, 143)},
    {"DarkSlateBlue", C(72, 61, 139)},
    {"DarkSlateGray", C(47, 79, 79)},
    {"DarkTurquoise", C(0, 206, 209)},
    {"DarkViolet", C(148, 0, 211)},
    {"DeepPink", C(255, 20, 147)},
    {"DeepSkyBlue", C(0, 191, 255)},
    {"DimGray", C(105, 105, 105)},
    {"DodgerBlue", C(30, 144, 255)},
    {"FireBrick", C(178, 34, 34)},
    {"FloralWhite", C(255, 250, 240)},
    {"ForestGreen", C(34, 139, 34)},
    {"Fuchsia", C(255, 0, 255)},
    {"Gainsboro", C(220, 220, 220)},
    {"GhostWhite", C(248, 248, 255)},
    {"Gold", C(255, 215, 0)},
    {"GoldenRod", C(218, 165, 32)},
    {"Gray", C(127, 127, 127)},
    {"Green", C(0, 128, 0)},
    {"GreenYellow", C(173, 255, 47)},
    {"HoneyDew", C(240, 255, 240)},
    {"HotPink", C(255, 105, 180)},
    {"IndianRed", C(205, 92, 92)},
    {"Indigo", C(75, 0, 130)},
    {"Ivory", C(255, 255, 240)},
    {"Khaki", C(240, 230, 140)},
    {"Lavender", C(230, 230, 250)},
    {"LavenderBlush", C(255, 240, 245)},
    {"Lawngreen", C(124, 252, 0)},
    {"LemonChiffon", C(255, 250, 205)},
    {"LightBlue", C(173, 216, 230)},
    {"LightCoral", C(240, 128, 128)},
    {"LightCyan", C(224, 255, 255)},
    {"LightGoldenRodYellow", C(250, 250, 210)},
    {"LightGreen", C(144, 238, 144)},
    {"LightGrey", C(211, 211, 211)},
    {"LightPink", C(255, 182, 193)},
    {"LightSalmon", C(255, 160, 122)},
    {"LightSeaGreen", C(32, 178, 170)},
    {"LightSkyBlue", C(135, 206, 250)},
    {"LightSlateGray", C(119, 136, 153)},
    {"LightSteelBlue", C(176, 196, 222)},
    {"LightYellow", C(255, 255, 224)},
    {"Lime", C(0, 255, 0)},
    {"LimeGreen", C(50, 205, 50)},
    {"Linen", C(250, 240, 230)},
    {"Magenta", C(255, 0, 255)},
    {"Maroon", C(128, 0, 0)},
    {"MediumAquamarine", C(102, 205, 170)},
    {"MediumBlue", C(0, 0, 205)},
    {"MediumOrchid", C(186, 85, 211)},
    {"MediumPurple", C(147, 112, 219)},
    {"MediumSeaGreen", C(60, 179, 113)},
    {"MediumSlateBlue", C(123, 104, 238)},
    {"MediumSpringGreen", C(0, 250, 154)},
    {"MediumTurquoise", C(72, 209, 204)},
    {"MediumVioletRed", C(199, 21, 133)},
    {"MidnightBlue", C(25, 25, 112)},
    {"MintCream", C(245, 255, 250)},
    {"MistyRose", C(255, 228, 225)},
    {"Moccasin", C(255, 228, 181)},
    {"NavajoWhite", C(255, 222, 173)},
    {"Navy", C(0, 0, 128)},
    {"OldLace", C(253, 245, 230)},
    {"Olive", C(128, 128, 0)},
    {"OliveDrab", C(107, 142, 35)},
    {"Orange", C(255, 165, 0)},
    {"OrangeRed", C(255, 69, 0)},
    {"Orchid", C(218, 112, 214)},
    {"PaleGoldenRod", C(238, 232, 170)},
    {"PaleGreen", C(152, 251, 152)},
    {"PaleTurquoise", C(175, 238, 238)},
    {"PaleVioletRed", C(219, 112, 147)},
    {"PapayaWhip", C(255, 239, 213)},
    {"PeachPuff", C(255, 218, 185)},
    {"Peru", C(205, 133, 63)},
    {"Pink", C(255, 192, 203)},
    {"Plum", C(221, 160, 221)},
    {"PowderBlue", C(176, 224, 230)},
    {"Purple", C(128, 0, 128)},
    {"Red", C(255, 0, 0)},
    {"RosyBrown", C(188, 143, 143)},
    {"RoyalBlue", C(65, 105, 225)},
    {"SaddleBrown", C(139, 69, 19)},
    {"Salmon", C(250, 128, 114)},
    {"SandyBrown", C(244, 164, 96)},
    {"SeaGreen", C(46, 139, 87)},
    {"SeaShell", C(255, 245, 238)},
    {"Sienna", C(160, 82, 45)},
    {"Silver", C(192, 192, 192)},
    {"SkyBlue", C(135, 206, 235)},
    {"SlateBlue", C(106, 90, 205)},
    {"SlateGray", C(112, 128, 144)},
    {"Snow", C(255, 250, 250)},
    {"SpringGreen", C(0, 255, 127)},
    {"SteelBlue", C(70, 130, 180)},
    {"Tan", C(210, 180, 140)},
    {"Teal", C(0, 128, 128)},
    {"Thistle", C(216, 191, 216)},
    {"Tomato", C(255, 99, 71)},
    {"Turquoise", C(64, 224, 208)},
    {"Violet", C(238, 130, 238)},
    {"Wheat", C(245, 222, 179)},
    {"White", C(255, 255, 255)},
    {"WhiteSmoke", C(245, 245, 245)},
    {"Yellow", C(255, 255, 0)},
    {"YellowGreen", C(139, 205, 50)},
};
// Stops the build when an entry is lost or added by accident; change the number together with the
// table. Two names may share a colour, as Aqua and Cyan do, because the lookup goes by name.
static_assert(std::size(kNamed) == 140);

// Compares without regard to case but otherwise exactly: "gray" finds Gray, while " Gray" with a
// leading blank does not, as blanks are not trimmed.
bool SameName(const std::string& a, const char* b) {
  // Equal lengths are required first, which keeps b[i] inside the keyword in the loop and stops a
  // mere prefix, such as "Dark", from matching.
  if (a.size() != std::strlen(b)) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Gives 0 to 15 for a hex digit of either case and -1 for any other character, which the caller
// takes as a failure. For 'F' the lowered 'f' gives 5 + 10 = 15.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF, which a plain char above 127 can be.
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The integer a part of "r,g,b" starts with, taken modulo 256 as a byte would hold it.
int Component(const char* p) { return static_cast<int>(std::strtol(p, nullptr, 10) & 0xFF); }

}  // namespace

CXNamedColors::CXNamedColors(const std::string& text) {
  const std::size_t comma = text.find(',');
  // One comma is enough to choose this form, and it always yields a colour. A part that does not
  // start with a number counts as 0, so "red,10,20" becomes 0, 10, 20.
  if (comma != std::string::npos) {
    const std::size_t second = text.find(',', comma + 1);
    // No part needs cutting out, since strtol stops at the first character that is not a digit,
    // here the next comma. Each value then wraps to a byte: 300 gives 44 and -1 gives 255.
    const int red = Component(text.c_str());
    const int green = Component(text.c_str() + comma + 1);
    // With only two parts blue is 0, so "255,128" is read as 255, 128, 0. After a third comma the
    // rest is ignored.
    const int blue = second == std::string::npos ? 0 : Component(text.c_str() + second + 1);
    color_ = MakeColourRef(red, green, blue);
    return;
  }
  // A '#' anywhere ends the search here, even when the text is refused. That loses no match, since
  // no keyword contains one.
  if (text.find('#') != std::string::npos) {
    // Only '#' followed by exactly six characters is accepted; the three-digit short form stays
    // black. The length check also keeps text[i + 1] in range below.
    if (text.size() != 7 || text[0] != '#') return;
    int digits[6];
    // All six digits are checked before the colour is set, so one bad digit cannot leave a
    // half-read colour.
    for (int i = 0; i < 6; ++i)
      if ((digits[i] = HexDigit(text[i + 1])) < 0) return;
    // Each pair is a high and a low digit: "#FF8000" gives 15 * 16 + 15 = 255, then 8 * 16 + 0 =
    // 128, then 0. The text puts red first although the packed value holds it in the low byte.
    color_ =
        MakeColourRef(digits[0] * 16 + digits[1], digits[2] * 16 + digits[3], digits[4] * 16 + digits[5]);
    return;
  }
  // A plain search from the top that stops at the first match. An empty text also gets this far,
  // matches no keyword and stays black.
  for (const NamedColour& n : kNamed)
    if (SameName(text, n.name)) {
      color_ = n.colour;
      return;
    }
}
