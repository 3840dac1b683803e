// Where the design file dialogs start and the name they propose.
#pragma once

#include <string>

// The folder of designs the user keeps: the desktop's documents folder, else the home folder.
std::string UserDesignsFolder();
// The folder of a design's file; for a design without one, the user's designs folder.
std::string DesignDialogFolder(const std::string& designPath);
// A new design's file name from its title: the title with ".pll" unless it has it.
std::string ProposedFileName(const std::string& title);
