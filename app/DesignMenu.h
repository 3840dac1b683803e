// DesignMenu: the menu a design window brings to the main frame while it is active.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/CommandBarLayout.h"

// The design's own commands beside the application's: File with saving and printing, Edit, Recalc, the
// design's PLL commands, Tools, Libraries, Links, the current worksheet's Sheet, View and Help (the last two,
// where a worksheet's own menu goes before them).
platform::MenuBar DesignMenu(const std::vector<std::string>& recentFiles);
// A pop-up of the items in order, an item with a null text standing for a separator.
platform::PopupMenu MenuPopupOf(std::initializer_list<std::pair<unsigned, const char*>> items);
// The File pop-up's end, in both menus: the recent files (a disabled placeholder when there are none) and
// Exit.
void AddRecentFilesAndExit(platform::PopupMenu& file, const std::vector<std::string>& recentFiles);
