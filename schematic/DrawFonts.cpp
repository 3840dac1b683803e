// The installed font lookup of drawing texts.
#include "schematic/DrawFonts.h"

#include <utility>

namespace {

DrawFontLookup& Lookup() {
  static DrawFontLookup lookup;
  return lookup;
}

}  // namespace

DrawFontLookup SetDrawFontLookup(DrawFontLookup lookup) { return std::exchange(Lookup(), std::move(lookup)); }

std::optional<platform::Font> DrawFontOfRole(int role) {
  const DrawFontLookup& lookup = Lookup();
  return lookup ? lookup(role) : std::nullopt;
}

// Eight points, about 2.9 mm from the top of the ascent to the bottom of the descent.
platform::Font DefaultGuiFont() {
  platform::Font font;
  font.height = 29;
  return font;
}
