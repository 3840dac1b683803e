// DesignMenu: the menu a design window brings to the main frame while it is active.
#pragma once

#include <string>
#include <vector>

#include "platform/core/CommandBarLayout.h"

// The design's own commands beside the application's: File with saving and printing, Edit, Recalc, the
// design's PLL commands, Tools, Libraries, Links, View and Help (the last two, where a worksheet's own menu
// goes before them).
platform::MenuBar DesignMenu(const std::vector<std::string>& recentFiles);
