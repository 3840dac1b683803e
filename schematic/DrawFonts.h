// The fonts of drawing texts by role: the application installs its font manager's lookup here.
#pragma once

#include <functional>
#include <optional>

#include "platform/core/DrawTypes.h"

// The font a role stands for, or none when the role is unknown.
using DrawFontLookup = std::function<std::optional<platform::Font>(int role)>;

// Installs the lookup and returns the one it replaces; an empty lookup knows no role.
DrawFontLookup SetDrawFontLookup(DrawFontLookup lookup);
std::optional<platform::Font> DrawFontOfRole(int role);

// What a text without a font of its role is drawn in: the desktop's small dialog font.
platform::Font DefaultGuiFont();
