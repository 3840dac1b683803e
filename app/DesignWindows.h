// The design document's template: a design opened from a file or made by File New in a window of its own.
#pragma once

#include <memory>
#include <string>

class CYAApp;
class PLLWorkbookDoc;
class QMdiSubWindow;

// The worksheet view as the page of every worksheet a workbook view shows.
void RegisterDesignViews();
// Reads the file into a new design document and shows it; false, after a message saying why, when it
// cannot be read or its design cannot be shown. A file already open brings its window to the front.
bool OpenDesignFile(CYAApp& app, const std::string& path);
// The window of the open design saved under `path` (the same file by any name); null when none.
QMdiSubWindow* FindDesignWindow(CYAApp& app, const std::string& path);
// The file of the design in front; empty when none is open or it was never saved.
std::string ActiveDesignPath(CYAApp& app);
// A new design from the application's pending design record.
bool OpenNewDesign(CYAApp& app);
// The window of a design: workbook view, parameter list and message window in the main frame, the window
// owning the document. False, with the document gone, when there is no main frame or no window.
bool ShowDesignWindow(CYAApp& app, std::unique_ptr<PLLWorkbookDoc> design);
