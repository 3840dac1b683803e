// Colours named in texts: an HTML colour keyword, "#RRGGBB" or "r,g,b".
#pragma once

#include <cstdint>
#include <string>

// A colour as 0x00BBGGRR, red in the low byte.
using ColourRef = std::uint32_t;

constexpr ColourRef MakeColourRef(int red, int green, int blue) {
  return static_cast<ColourRef>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(ColourRef c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(ColourRef c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(ColourRef c) { return static_cast<int>((c >> 16) & 0xFF); }

// Reads a colour text; whatever it cannot read is black.
class CXNamedColors {
 public:
  CXNamedColors() = default;
  explicit CXNamedColors(const std::string& text);
  virtual ~CXNamedColors() = default;

  ColourRef GetColor() const { return color_; }

 private:
  ColourRef color_ = 0;
};
