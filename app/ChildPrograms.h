// The argument vectors of the programs the application starts, and the wait for a child program.
#pragma once

#include <string>
#include <vector>

class AppFolders;
class QWidget;

// The library editor, in the installation's "bin" folder.
std::string LibraryEditorProgram(const AppFolders& folders);
// The "Reference Library Editor" command: the editor in reference mode, no library.
std::vector<std::string> ReferenceEditorCommand(const AppFolders& folders);
// The "VCO Library Editor" command: the editor alone.
std::vector<std::string> VCOEditorCommand(const AppFolders& folders);
// The editor on one model of a library: [editor, library, mode joined to the model].
std::vector<std::string> LibraryEditorOnModel(const AppFolders& folders, const std::string& library,
                                              const std::string& mode, const std::string& model);
// The chip-programming tool on the design's settings file, passed exactly as it stands.
std::vector<std::string> ChipToolCommand(const std::string& program, const std::string& settingsFile);

// Runs the program and waits for it to end, `window` (when given) hidden
// meanwhile. The wait runs its own event loop so that the program's windows
// keep painting, but it takes no user input: nothing can be started from
// them while the child runs, and there is no Cancel. False when the program
// could not be started; `error` then says why.
bool RunChildAndWait(const std::vector<std::string>& argv, QWidget* window, std::string* error = nullptr);
